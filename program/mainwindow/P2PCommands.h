#pragma once
// The pay-to-play report's commands of the main window: Competition > "&P2P Settings"
// fills the report information for the current competition and shows its window.

#include "program/exports/P2PReportInfo.h"

namespace qm {

class MainState;
class MenuBarModel;

// The report information window, shown modally.
class P2PInfoWindows {
public:
    virtual ~P2PInfoWindows() = default;
    // True when the director pressed OK.
    virtual bool ShowP2PInfo(P2PReportInfo& info) = 0;
};

class P2PCommands {
public:
    P2PCommands(MainState& state, P2PInfoWindows& windows) : state_(state), windows_(windows) {}

    void RegisterCommands(MenuBarModel& menus);
    // What the report information fills itself from, for the current event.
    P2PInfoSources Sources() const;
    // "&P2P Settings": the information in report mode; the competition's options count
    // as viewed whether OK or Cancel closed it.
    void mnuCompP2P_Click();

private:
    MainState& state_;
    P2PInfoWindows& windows_;
};

}  // namespace qm
