/*
 * Answers the membership checks' two requests: which number to use for a player, and a review of
 * the whole event. The first goes through a single kept window whose state decides whether to ask
 * again; the second builds a new dialog each time and then pushes the player numbers.
 */
#include "program/names/windows/ProgramMembershipWindows.h"

#include "program/competition/PlayerNamePushes.h"

#include "platform/ui/DialogRunner.h"
#include "program/names/windows/DbNamesUpdateWindow.h"
#include "program/names/windows/MembershipNumberMismatchWindow.h"
#include "program/names/windows/ProgramNamesWindows.h"

#include <QCheckBox>

namespace qm {

ProgramMembershipWindows::ProgramMembershipWindows(NamesWindowsEvent& event, PlayerNamePushes& pushes,
                                                   Prompter& prompter, DialogRunner& dialogs, QWidget* owner)
    : event_(event), pushes_(pushes), prompter_(prompter), dialogs_(dialogs), owner_(owner)
{}

// Defined here, where the mismatch window's type is complete: the header only declares it, and
// unique_ptr needs the full type to delete it.
ProgramMembershipWindows::~ProgramMembershipWindows() = default;

frmMembershipNumberMismatch& ProgramMembershipWindows::MismatchWindow()
{
    // Made once and kept: no parent, so it outlives any window it was shown over.
    if (!mismatch_)
        mismatch_ = std::make_unique<frmMembershipNumberMismatch>();
    return *mismatch_;
}

bool ProgramMembershipWindows::UseDatabaseNumber(const QString& name, qint32 inFile, qint32 inDatabase)
{
    frmMembershipNumberMismatch& window = MismatchWindow();
    // With the box ticked the question is skipped and the last answer stands: after Yes with a
    // tick, Answer stays 6 and later players get true unasked.
    if (!window.cbRepeat->isChecked()) {
        window.Initialise(name, inFile, inDatabase);
        dialogs_.run(window);
    }
    return window.Answer == 6;
}

void ProgramMembershipWindows::ReviewMembership()
{
    frmDbNamesUpdate window(event_.Results(), event_.Members(), prompter_, dialogs_, owner_.data());
    if (window.Initialise())
        dialogs_.run(window);
    // The push happens even when Initialise returned false and no dialog was run.
    pushes_.UpdateBridgematePlayerNos();
}

}  // namespace qm
