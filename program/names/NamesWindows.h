#pragma once
// The windows of names, membership and handicaps that the main window's commands
// open, each shown modally over the main window. The program's are in
// program/names/windows; tests use a fake.

#include <QString>

namespace qm {

class NamesWindows {
public:
    virtual ~NamesWindows() = default;
    // The names window filled for the competition; true when any name changed.
    virtual bool EditNames() = 0;
    // The competition's name; the window stores it when confirmed.
    virtual void EditCompetitionName() = 0;
    // The same window for a competition that has no name, its box filled with the name
    // proposed; true when the director stored a name.
    virtual bool NameCompetition(const QString& proposed) = 0;
    // One team of a section in a session; bench enables the buttons that move
    // players between the team and the bench.
    virtual void EditTeam(int team, int section, int session, bool bench) = 0;
    // The players' membership check with the main window as owner: askFirst asks
    // "Review Membership?" instead of looking for duplicated members first; reviewNow
    // reviews at once (or says that no player names are given).
    virtual void CheckPlayerMembership(bool askFirst, bool reviewNow) = 0;
    // The handicap list; false when it has no competitors to list (nothing shown).
    virtual bool EditHandicaps() = 0;
    // The handicap-calculation settings of the club database.
    virtual void EvenwrightSettings() = 0;
    // The strata window; false when no competitor's players are known (nothing shown).
    virtual bool EditStrata() = 0;
};

// Shows none: where no names window is connected, each is cancelled.
class NoNamesWindows : public NamesWindows {
public:
    bool EditNames() override { return false; }
    void EditCompetitionName() override {}
    bool NameCompetition(const QString&) override { return false; }
    void EditTeam(int, int, int, bool) override {}
    void CheckPlayerMembership(bool, bool) override {}
    bool EditHandicaps() override { return false; }
    void EvenwrightSettings() override {}
    bool EditStrata() override { return false; }
};

}  // namespace qm
