/*
 * Puts the wireless entries of the main window's menus into the command registry and carries them
 * out. An entry runs its lambda, usually a call of its _Click handler, which reaches the
 * connection, the wireless windows or the reconnection helper through the shared main state.
 * UpdateProgress and FollowConnection stand outside the menus and keep the progress window in step
 * with the link. The lambdas hold this object and the menu model by address, so both must stay
 * alive while a command can still run.
 */
#include "program/mainwindow/WirelessMenuCommands.h"

#include "platform/AppContext.h"
#include "program/files/EventModel.h"
#include "program/foundation/CompetitionDate.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SharedFolder.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/wireless/WirelessFileTidy.h"
#include "program/wireless/WirelessSession.h"

namespace qm {

// The file chooser is dereferenced here, so the program's services must be in place before this
// object is made.
WirelessMenuCommands::WirelessMenuCommands(MainState& state)
    : state_(state), resume_(state.Wireless(), state.program.app.prompter(), *state.program.app.services().fileChooser,
                             state.program.registry, state.program.trace)
{}

WirelessProgress& WirelessMenuCommands::Progress()
{
    return state_.Wireless().Progress();
}

WirelessWindows& WirelessMenuCommands::Windows()
{
    return state_.Wireless().Windows();
}

void WirelessMenuCommands::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    commands.Register({QStringLiteral("mnuWirelessSetup"), QStringLiteral("Configure Wireless Scoring"), {}, [this] {
                           mnuWirelessSetup_Click();
                       }});
    // The third field is a test, not a stored answer, so the entry follows the connection as it
    // comes and goes. Entries with an empty test set no condition here; the handlers that need a
    // session look for one themselves.
    commands.Register({QStringLiteral("mnuWirelessCheck"), QStringLiteral("Wireless Communications Information"),
                       [this] { return state_.program.wireless->Connected(); }, [this] { mnuWirelessCheck_Click(); }});
    commands.Register({QStringLiteral("mnuWirelessTidy"), QStringLiteral("Tidy unwanted files"), {}, [this] {
                           mnuWirelessTidy_Click();
                       }});
    // A second way to the Tools menu's Seatmock command: it borrows that command's availability
    // and its action. The lookup is made at the time of use, so the two may be registered in
    // either order, and the click does nothing if the Tools command is not found.
    commands.Register({QStringLiteral("mnuWirelessSeatmock"), QStringLiteral("Seatmock"),
                       [&menus] { return menus.commands.Available(QStringLiteral("mnuToolsSeatmock")); },
                       [&menus] {
                           if (const MenuCommand* seatmock = menus.commands.Find(QStringLiteral("mnuToolsSeatmock")))
                               seatmock->run();
                       }});
    commands.Register({QStringLiteral("mnuViewProgress"), QStringLiteral("Progress Window"), {}, [this] {
                           mnuViewProgress_Click();
                       }});
    commands.Register({QStringLiteral("mnuWirelessReconnect"), QStringLiteral("Reconnect to Wireless"), {}, [this] {
                           mnuWirelessReconnect_Click();
                       }});
    commands.Register({QStringLiteral("mnuWirelessConnect"), QStringLiteral("Connect to Wireless"), {}, [this] {
                           mnuWirelessConnect_Click();
                       }});
    commands.Register(
        {QStringLiteral("mnuAddSessionBridgemate"), QStringLiteral("Add Session to Wireless"), {}, [this] {
             mnuAddSessionBridgemate_Click();
         }});
}

void WirelessMenuCommands::mnuWirelessReconnect_Click()
{
    // SessionOf gives null when there is no session, and the click then does nothing; the next two
    // handlers keep the same rule.
    if (WirelessSession* session = SessionOf(*state_.program.wireless))
        resume_.Resume(*session);
}

void WirelessMenuCommands::mnuWirelessConnect_Click()
{
    if (WirelessSession* session = SessionOf(*state_.program.wireless))
        resume_.ConnectAnother(*session);
}

void WirelessMenuCommands::mnuAddSessionBridgemate_Click()
{
    if (WirelessSession* session = SessionOf(*state_.program.wireless))
        resume_.AddSessions(*session);
}

void WirelessMenuCommands::mnuWirelessSetup_Click()
{
    Windows().ShowConfiguration(state_.Wireless(), state_.program.wireless->FolderText(), QString());
}

// Makes no check of its own that a link exists; the Connected() test given at registration does
// that.
void WirelessMenuCommands::mnuWirelessCheck_Click()
{
    state_.program.app.prompter().ask(
        QStringLiteral("Wireless Communications Information"),
        QStringLiteral("Communications folder is\r\n\r\n") + state_.program.wireless->DatabaseFullPath()
            + QStringLiteral("\r\n\r\nTrickpost communications files, if used, will be in the same folder."),
        MsgIcon::Information);
}

void WirelessMenuCommands::mnuWirelessTidy_Click()
{
    // The folder is handed on as its gateway: the window removes files by their names in it.
    WirelessControl& wireless = *state_.program.wireless;
    // The folder object is owned here and goes when the handler returns, so the window may use the
    // reference only during ShowTidy.
    const std::unique_ptr<SharedFolder> folder = OpenTidyFolder(wireless);
    Windows().ShowTidy(*folder, NamesInUse(wireless, state_.Date.Text()));
}

void WirelessMenuCommands::mnuViewProgress_Click()
{
    Tabulink* bm = state_.program.wireless->ConnectedLink();
    if (!bm) {
        // Also after a disconnection: the grid of a session that has ended is not shown again.
        state_.program.app.prompter().ask(
            QStringLiteral("Wireless scoring not started"),
            QStringLiteral("You need to start wireless scoring before you can monitor the competition state."),
            MsgIcon::Information);
        return;
    }
    WirelessProgress& progress = Progress();
    // Initialise runs once for a progress object; a later opening shows the grid as it stands,
    // kept up to date by UpdateProgress.
    if (!progress.hasBeenInitialised())
        progress.Initialise(*bm, state_.program.Event().competition);
    Windows().ShowProgress(progress);
}

// Without a link the update is skipped altogether, so a timer may call this at any time. The
// window is redrawn only when Update returns true.
void WirelessMenuCommands::UpdateProgress(bool verbose)
{
    Tabulink* bm = state_.program.wireless->ConnectedLink();
    if (bm && Progress().Update(*bm, state_.program.Event().competition, verbose))
        Windows().RefreshProgress();
}

// Only hides: a new connection does not bring the window back, the director opens it again from
// the menu.
void WirelessMenuCommands::FollowConnection()
{
    if (!state_.program.wireless->Connected())
        Windows().HideProgress();
}

}  // namespace qm
