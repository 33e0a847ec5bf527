#pragma once
// The program's names windows as the main window's commands open them: each built
// over the current event, run modally through the dialog runner and read back.

#include "program/competition/NamesEntry.h"
#include "program/names/NamesWindows.h"

class QWidget;

namespace qm {

class DialogRunner;
class Membership;
class MembershipWindows;
class Prompter;
class cResult;

// The results of the event the windows open over and the club's members, asked
// afresh each time one opens (reading a results file replaces the event; start-up
// makes the members after the windows).
class NamesWindowsEvent {
public:
    virtual ~NamesWindowsEvent() = default;
    virtual cResult& Results() = 0;
    virtual Membership& Members() = 0;
};

class ProgramNamesWindows : public NamesWindows {
public:
    // checks: the windows the membership checks open (ProgramMembershipWindows).
    // pushes: what the names window tells the table terminals (the program's wireless control).
    ProgramNamesWindows(NamesWindowsEvent& event, MembershipWindows& checks, PlayerNamePushes& pushes,
                        Prompter& prompter, DialogRunner& dialogs, QWidget* owner);

    bool EditNames() override;
    void EditCompetitionName() override;
    bool NameCompetition(const QString& proposed) override;
    void EditTeam(int team, int section, int session, bool bench) override;
    void CheckPlayerMembership(bool askFirst, bool reviewNow) override;
    bool EditHandicaps() override;
    void EvenwrightSettings() override;
    bool EditStrata() override;

private:
    NamesWindowsEvent& event_;
    MembershipWindows& checks_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    QWidget* owner_;
    PlayerNamePushes& pushes_;
};

}  // namespace qm
