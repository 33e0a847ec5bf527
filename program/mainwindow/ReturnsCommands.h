#pragma once
// The Export menu's returns that leave the program: Export > "ECats &Sims Files"
// writes the eCats files and mails them; Export > "Result to &BridgeWebs" writes the
// pay-to-play report and posts it to the results service.

#include "program/exports/EcatsExport.h"

namespace qm {

class EcatsSettings;
class MainPanes;
class MainState;
class MenuBarModel;
class P2PCommands;
class P2PInfoWindows;

// The windows these commands open, shown modally.
class ReturnsWindows {
public:
    virtual ~ReturnsWindows() = default;
    // The eCats settings window, after its Initialise; false when cancelled.
    virtual bool ShowEcatsSettings(EcatsSettings& settings) = 0;
    // The results service's window over the report just written.
    virtual void ShowBridgewebs(const QString& reportFile, const QString& lastImportedFile) = 0;
};

class ReturnsCommands : private EcatsHost {
public:
    // p2p: the pay-to-play commands whose report and numbers window these reuse.
    ReturnsCommands(MainState& state, P2PCommands& p2p, P2PInfoWindows& p2pWindows, ReturnsWindows& windows,
                    MainPanes* panes = nullptr)
        : state_(state), p2p_(p2p), p2pWindows_(p2pWindows), windows_(windows), panes_(panes)
    {}

    void RegisterCommands(MenuBarModel& menus);
    void mnuExportEcats_Click();
    void mnuExportBridgeWebs_Click();

private:
    // What the eCats export reads, as the event stands.
    EcatsSources Ecats() const;
    void ScoreUp() override;
    void ClearSectionFilter() override;
    void ShowPlayerNumbers() override;
    bool ShowEcatsSettings(EcatsSettings& settings) override;

    MainState& state_;
    P2PCommands& p2p_;
    P2PInfoWindows& p2pWindows_;
    ReturnsWindows& windows_;
    MainPanes* panes_;
};

}  // namespace qm
