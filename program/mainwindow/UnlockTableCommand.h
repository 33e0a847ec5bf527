#pragma once
// Scoring > Wireless scoring > "&Unlock Table": the tables of the connected wireless
// session that a device, a terminal or the program owns, one of which the director may
// release ("Force Table Log Off").

#include "program/wireless/TableLogoff.h"

namespace qm {

class MainState;
class MenuBarModel;
class WirelessControl;
class cCompetition;

// The window, shown modally.
class ForceLogoffWindows {
public:
    virtual ~ForceLogoffWindows() = default;
    // Fills the window for the session's owned tables and shows it when there is one;
    // false when no table is owned (nothing shown).
    virtual bool ShowForceLogoff(TableLogoff& logoff, const cCompetition& competition, int session) = 0;
};

class UnlockTableCommand {
public:
    UnlockTableCommand(MainState& state, ForceLogoffWindows& windows) : state_(state), windows_(windows) {}

    void RegisterCommands(MenuBarModel& menus);
    void mnuUnlockTable_Click();

    // The app's shared-folder exchange: the devices' names and the error file that tells
    // the old owner. What is unset here the session's running exchange supplies; without
    // one, owners show as their IDs and no file is written.
    TableLogoff::Devices devices;

private:
    TableLogoff::Devices SessionDevices(WirelessControl& wireless) const;

    MainState& state_;
    ForceLogoffWindows& windows_;
};

}  // namespace qm
