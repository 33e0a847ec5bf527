#include "program/mainwindow/windows/MainWirelessWindows.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/WindowPlacement.h"
#include "program/wireless/windows/DoubtfulResultWindow.h"
#include "program/wireless/windows/WirelessStartupProgressWindow.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QTimer>

namespace qm {

MainWirelessWindows::MainWirelessWindows(DialogRunner& dialogs, QWidget* owner) : dialogs_(dialogs), owner_(owner) {}

MainWirelessWindows::~MainWirelessWindows() = default;

WirelessStartOptions MainWirelessWindows::AskStartOptions()
{
    // The options dialog is not built yet: the configured servers' terminals.
    return WirelessStartOptions{false, true, false, 2};
}

void MainWirelessWindows::ShowStartupLog(const QString& text)
{
    if (!log_)
        log_ = new frmWirelessStartupProgress(owner_);
    log_->ShowLog(text);
    if (!log_->isVisible())
        ShowWindow(*log_);
}

void MainWirelessWindows::HideStartupLog()
{
    if (log_)
        log_->hide();
}

bool MainWirelessWindows::AskSuspectResult(const QString& text, bool& repeat)
{
    frmSuspectResult window(owner_);
    window.Initialise(text);
    // Shown again until one of its own buttons closes it.
    do
        dialogs_.run(window);
    while (!window.ClosedTidily);
    repeat = window.cbRepeat->isChecked();
    return window.YesResponse;
}

void MainWirelessWindows::Wait(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace qm
