#pragma once
// The wireless commands of the main window beside a session's start and end: Wireless >
// "S&et Up" (the configuration), "Check DB and  Comms &Folder" (while connected), "&Tidy
// unwanted files" and "Run Seat&mock", View > "P&rogress Window" over the connected
// session, and reconnecting: "&Reconnect to Wireless", "&Connect to a different wireless
// result set" and Session > "Add Session(s) to &Wireless". The windows are the
// main window's wireless windows; the host of a reconnection is the main window's.

#include "program/wireless/WirelessResume.h"

#include <QString>

namespace qm {

class MainState;
class MenuBarModel;
class WirelessProgress;
class WirelessWindows;

class WirelessMenuCommands {
public:
    explicit WirelessMenuCommands(MainState& state);

    void RegisterCommands(MenuBarModel& menus);

    void mnuWirelessSetup_Click();
    void mnuWirelessCheck_Click();
    void mnuWirelessTidy_Click();
    void mnuViewProgress_Click();
    void mnuWirelessReconnect_Click();
    void mnuWirelessConnect_Click();
    void mnuAddSessionBridgemate_Click();
    // The timer's refresh of the progress window while connected.
    void UpdateProgress(bool verbose = false);
    // Not connected: the progress window is put away.
    void FollowConnection();
    WirelessProgress& Progress();
    WirelessResume& Resume() { return resume_; }

private:
    WirelessWindows& Windows();

    MainState& state_;
    WirelessResume resume_;
};

}  // namespace qm
