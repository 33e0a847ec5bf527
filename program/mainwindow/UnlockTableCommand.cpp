/*
 * Opens the window that releases a table of the connected wireless session. Each click builds a
 * short-lived TableLogoff from the live link and the device functions, hands it to the window and
 * reports when no table is owned.
 */
#include "program/mainwindow/UnlockTableCommand.h"

#include "program/files/EventModel.h"
#include "program/mainwindow/MainNeighbours.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/WirelessControl.h"
#include "platform/AppContext.h"
#include "platform/Interaction.h"

namespace qm {

void UnlockTableCommand::RegisterCommands(MenuBarModel& menus)
{
    menus.commands.Register(
        {QStringLiteral("mnuWirelessUnlock"), QStringLiteral("Unlock Table"), {}, [this] { mnuUnlockTable_Click(); }});
}

TableLogoff::Devices UnlockTableCommand::SessionDevices(WirelessControl& wireless) const
{
    // Works on a copy: functions borrowed from the running exchange never enter the member, so a
    // later click takes them from whichever exchange runs then.
    TableLogoff::Devices found = devices;
    // Gives null both when there is no exchange and when it is of another kind; the copy then goes
    // back with its unset functions still unset.
    auto* trickpost = dynamic_cast<TrickpostInterface*>(wireless.TrickpostExchange());
    if (!trickpost)
        return found;
    // The app's devices by the names the club gave them; the old owner is told.
    if (!found.lookupDeviceName)
        found.lookupDeviceName = [trickpost](const QString& ownerID) {
            return trickpost->LookupDeviceName(ownerID, true);
        };
    // Each function is filled in on its own, so one set beforehand is kept while the other comes
    // from the exchange. The closures hold a bare pointer and are valid only while that exchange
    // lives.
    if (!found.writeDeviceErrorFile)
        found.writeDeviceErrorFile = [trickpost](const QString& ownerID, const QString& text) {
            trickpost->WriteDeviceErrorFile(ownerID, text);
        };
    return found;
}

void UnlockTableCommand::mnuUnlockTable_Click()
{
    ProgramContext& program = state_.program;
    Prompter& prompter = program.app.prompter();
    WirelessControl& wireless = *program.wireless;
    // The link is asked for only while connected, and a null link is treated like no connection.
    Tabulink* bm = wireless.Connected() ? wireless.ConnectedLink() : nullptr;
    if (!bm) {
        prompter.warn(QStringLiteral("Cannot unlock table"), QStringLiteral("Wireless scoring not active."));
        return;
    }
    TableLogoff logoff(*bm, SessionDevices(wireless), &program.trace);
    EventModel& event = program.Event();
    // The tables of the session played, whichever session the director shows.
    const int played = wireless.TablesSession();
    // A played session below 1 means none is known: with 0 and session 2 on show, session 2 is
    // used.
    if (!windows_.ShowForceLogoff(logoff, event.competition, played >= 1 ? played : event.result.CurrentSession()))
        prompter.ask(QStringLiteral("Force log off"), QStringLiteral("No logged on tables"), MsgIcon::Information);
}

}  // namespace qm
