#pragma once
// The pay-to-play report's commands of the main window: Competition > "&P2P Settings"
// fills the report information for the current competition and shows its window;
// Tools > "Check all &EBU Numbers" checks the players' national numbers.

#include "program/exports/P2PReportInfo.h"
#include "program/exports/PlayerNumbersCheck.h"

namespace qm {

class MainState;
class MenuBarModel;

// The report information window, shown modally.
class P2PInfoWindows {
public:
    virtual ~P2PInfoWindows() = default;
    // True when the director pressed OK.
    virtual bool ShowP2PInfo(P2PReportInfo& info) = 0;
    // The players' national numbers; true when the director pressed OK.
    virtual bool ShowPlayerNumbers(PlayerNumbersCheck& check) = 0;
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
    // What the players' numbers check reads, for the current event.
    PlayerNumbersSources NumberSources() const;
    // "Check all &EBU Numbers": the numbers window with the rate column when the report
    // information is rateable.
    void mnuCheckEBU_Click();

private:
    MainState& state_;
    P2PInfoWindows& windows_;
};

}  // namespace qm
