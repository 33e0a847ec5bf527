#pragma once
// The windows of the eCats and results-service returns as the main window opens them.

#include "program/mainwindow/ReturnsCommands.h"

class QWidget;

namespace qm {

class MainState;
struct UiContext;

class MainReturnsWindows : public ReturnsWindows {
public:
    MainReturnsWindows(const UiContext& ui, MainState& state, QWidget* parent) : ui_(ui), state_(state), parent_(parent)
    {}

    bool ShowEcatsSettings(EcatsSettings& settings) override;
    void ShowBridgewebs(const QString& reportFile, const QString& lastImportedFile) override;

private:
    const UiContext& ui_;
    MainState& state_;
    QWidget* parent_;
};

}  // namespace qm
