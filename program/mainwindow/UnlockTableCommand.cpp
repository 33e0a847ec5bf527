#include "program/mainwindow/UnlockTableCommand.h"

#include "program/files/EventModel.h"
#include "program/mainwindow/MainNeighbours.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "platform/AppContext.h"
#include "platform/Interaction.h"

namespace qm {

void UnlockTableCommand::RegisterCommands(MenuBarModel& menus)
{
    menus.commands.Register(
        {QStringLiteral("mnuWirelessUnlock"), QStringLiteral("Unlock Table"), {}, [this] { mnuUnlockTable_Click(); }});
}

void UnlockTableCommand::mnuUnlockTable_Click()
{
    ProgramContext& program = state_.program;
    Prompter& prompter = program.app.prompter();
    WirelessControl& wireless = *program.wireless;
    Tabulink* bm = wireless.Connected() ? wireless.ConnectedLink() : nullptr;
    if (!bm) {
        prompter.warn(QStringLiteral("Cannot unlock table"), QStringLiteral("Wireless scoring not active."));
        return;
    }
    TableLogoff logoff(*bm, devices, &program.trace);
    EventModel& event = program.Event();
    if (!windows_.ShowForceLogoff(logoff, event.competition, event.result.CurrentSession()))
        prompter.ask(QStringLiteral("Force log off"), QStringLiteral("No logged on tables"), MsgIcon::Information);
}

}  // namespace qm
