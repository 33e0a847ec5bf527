#pragma once
// The pay-to-play report's windows as the main window's commands open them.

#include "program/mainwindow/P2PCommands.h"

class QWidget;

namespace qm {

class MainState;
struct UiContext;

class MainP2PWindows : public P2PInfoWindows {
public:
    MainP2PWindows(const UiContext& ui, MainState& state, QWidget* parent) : ui_(ui), state_(state), parent_(parent) {}

    bool ShowP2PInfo(P2PReportInfo& info) override;
    bool ShowPlayerNumbers(PlayerNumbersCheck& check) override;
    void ShowImportAnomalies() override;

private:
    const UiContext& ui_;
    MainState& state_;
    QWidget* parent_;
};

}  // namespace qm
