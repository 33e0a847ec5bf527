#pragma once
// The windows a wireless session opens over the main window: the session's options,
// the start-up log, the suspicious-result question (through the dialog runner), the
// app's error window, the waits for the server programs.

#include "program/mainwindow/WirelessCommands.h"

#include <QPointer>

class QWidget;

namespace qm {

class ProgramContext;
class frmWirelessStartupProgress;
class frmtpError;
struct UiContext;

class MainWirelessWindows : public WirelessWindows {
public:
    MainWirelessWindows(const UiContext& ui, ProgramContext& program, QWidget* owner);
    ~MainWirelessWindows() override;

    WirelessStartOptions AskStartOptions() override;
    void ShowStartupLog(const QString& text) override;
    void HideStartupLog() override;
    bool AskSuspectResult(const QString& text, bool& repeat) override;
    void Wait(int milliseconds) override;
    void ReviewAwards(int, int) override {}
    void ShowTrickpostError(TrickpostInterface& trickpost, const QString& text) override;
    void CloseTrickpostError() override;

    frmWirelessStartupProgress* StartupLog() const { return log_; }
    frmtpError* TrickpostError() const;

private:
    const UiContext& ui_;
    ProgramContext& program_;
    QWidget* owner_;
    QPointer<frmWirelessStartupProgress> log_;
    QPointer<frmtpError> error_;
    TrickpostInterface* errorExchange_ = nullptr;
};

}  // namespace qm
