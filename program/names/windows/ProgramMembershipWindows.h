#pragma once
// The program's windows of the players' membership checks: the number-mismatch
// question, kept for the run so that its repeat box holds across reads, and the
// verification dialog over the current event.

#include "program/competition/MembershipWindows.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace qm {

class DialogRunner;
class NamesWindowsEvent;
class PlayerNamePushes;
class Prompter;
class frmMembershipNumberMismatch;

class ProgramMembershipWindows : public MembershipWindows {
public:
    // pushes: where the players' membership numbers go after a check (the program's
    // wireless control).
    ProgramMembershipWindows(NamesWindowsEvent& event, PlayerNamePushes& pushes, Prompter& prompter,
                             DialogRunner& dialogs, QWidget* owner);
    ~ProgramMembershipWindows() override;

    bool UseDatabaseNumber(const QString& name, qint32 inFile, qint32 inDatabase) override;
    void ReviewMembership() override;

    frmMembershipNumberMismatch& MismatchWindow();

private:
    NamesWindowsEvent& event_;
    PlayerNamePushes& pushes_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    QPointer<QWidget> owner_;
    std::unique_ptr<frmMembershipNumberMismatch> mismatch_;
};

}  // namespace qm
