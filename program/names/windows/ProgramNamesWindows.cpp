/*
 * Opens each names window as a local object: build it over the current event, initialise it, run
 * it through the dialog runner, then return what the caller needs. Windows whose Initialise can
 * refuse are not run in that case, and the caller gets false. The membership check opens nothing
 * itself but hands the event's results the windows to use.
 */
#include "program/names/windows/ProgramNamesWindows.h"

#include "platform/ui/DialogRunner.h"
#include "program/competition/Result.h"
#include "program/names/Membership.h"
#include "program/names/windows/CompNameWindow.h"
#include "program/names/windows/EditTeamWindow.h"
#include "program/names/windows/EvenwrightSettingsWindow.h"
#include "program/names/windows/GetNamesWindow.h"
#include "program/names/windows/HandicapsWindow.h"
#include "program/names/windows/StrataWindow.h"

#include <QLineEdit>

namespace qm {

// owner_ is a plain pointer and the rest are references, so whatever they refer to must outlive
// this object.
ProgramNamesWindows::ProgramNamesWindows(NamesWindowsEvent& event, MembershipWindows& checks, PlayerNamePushes& pushes,
                                         Prompter& prompter, DialogRunner& dialogs, QWidget* owner)
    : event_(event), checks_(checks), prompter_(prompter), dialogs_(dialogs), owner_(owner), pushes_(pushes)
{}

bool ProgramNamesWindows::EditNames()
{
    GetNames window(event_.Results(), event_.Members(), prompter_, pushes_, owner_);
    {
        // The window lists the club's members: without them it does not open.
        Membership::CancelGivesUp cancel(event_.Members(), QStringLiteral("leave the names window unopened"));
        // The inner block ends the cancel scope once the window is filled, so it is no longer in
        // force while the dialog runs.
        window.Initialise();
    }
    dialogs_.run(window);
    return window.SomeChanges();
}

void ProgramNamesWindows::EditCompetitionName()
{
    frmCompName window(event_.Results().competition(), owner_);
    window.Initialise();
    dialogs_.run(window);
}

bool ProgramNamesWindows::NameCompetition(const QString& proposed)
{
    cCompetition& competition = event_.Results().competition();
    frmCompName window(competition, owner_);
    window.Initialise();
    // Set after Initialise so that the proposed name stands whatever that call put in the box;
    // selecting it lets typing replace it.
    window.CompName->setText(proposed);
    window.CompName->selectAll();
    // Acceptance alone is not enough: the name is read back from the competition after the run,
    // and one of only spaces trims to empty and gives false.
    return dialogs_.run(window) == QDialog::Accepted && !competition.Name().trimmed().isEmpty();
}

void ProgramNamesWindows::EditTeam(int team, int section, int session, bool bench)
{
    frmEditTeam window(event_.Results(), event_.Members(), checks_, pushes_, prompter_, dialogs_, owner_);
    // Session and section change places here: this method takes section first, the window takes
    // session first. All are ints, so the compiler would not notice a mix-up.
    window.Initialise(team, session, section, bench);
    dialogs_.run(window);
}

bool ProgramNamesWindows::EditHandicaps()
{
    frmHandicaps window(event_.Results(), event_.Members(), prompter_, dialogs_, owner_);
    // False means the window was never shown. True means only that it was, not that the user
    // pressed OK.
    if (!window.Initialise())
        return false;
    dialogs_.run(window);
    return true;
}

void ProgramNamesWindows::EvenwrightSettings()
{
    frmEvenwrightSettings window(event_.Members(), event_.Results(), prompter_, owner_);
    window.Initialise(false);
    dialogs_.run(window);
}

bool ProgramNamesWindows::EditStrata()
{
    frmStrata window(event_.Results(), owner_);
    // The same contract as EditHandicaps: the dialog's own result is not passed on.
    if (!window.Initialise())
        return false;
    dialogs_.run(window);
    return true;
}

void ProgramNamesWindows::CheckPlayerMembership(bool askFirst, bool reviewNow)
{
    event_.Results().CheckPlayerMembership(checks_, prompter_, askFirst, reviewNow);
}

}  // namespace qm
