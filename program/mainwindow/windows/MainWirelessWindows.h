#pragma once
// The windows a wireless session opens over the main window: the start-up log, the
// suspicious-result question (through the dialog runner), the waits for the server
// programs.

#include "program/mainwindow/WirelessCommands.h"

#include <QPointer>

class QWidget;

namespace qm {

class DialogRunner;
class frmWirelessStartupProgress;

class MainWirelessWindows : public WirelessWindows {
public:
    MainWirelessWindows(DialogRunner& dialogs, QWidget* owner);
    ~MainWirelessWindows() override;

    WirelessStartOptions AskStartOptions() override;
    void ShowStartupLog(const QString& text) override;
    void HideStartupLog() override;
    bool AskSuspectResult(const QString& text, bool& repeat) override;
    void Wait(int milliseconds) override;
    void ReviewAwards(int, int) override {}

    frmWirelessStartupProgress* StartupLog() const { return log_; }

private:
    DialogRunner& dialogs_;
    QWidget* owner_;
    QPointer<frmWirelessStartupProgress> log_;
};

}  // namespace qm
