/*
 * Opens the windows a wireless scoring session and its commands need, and hands their answers back
 * as values. Questions run as dialogs for one call, while the start-up log, the Trickpost error
 * window and the progress window are kept between calls and made when first needed. The log and
 * error window sit in QPointers, so one destroyed elsewhere reads as null and is made again.
 * DialogContext() supplies the two system-choice dialogs with the current event's competition type
 * and the program's credential store.
 */
#include "program/mainwindow/windows/MainWirelessWindows.h"

#include "platform/AppContext.h"
#include "platform/Interaction.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/WindowPlacement.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/hands/windows/HandFileDialogs.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/WaitCursor.h"
#include "program/wireless/windows/BridgemateOptionsWindow.h"
#include "program/wireless/windows/ConfigureDBWindow.h"
#include "program/wireless/windows/DoubtfulResultWindow.h"
#include "program/wireless/windows/ProgressWindow.h"
#include "program/wireless/windows/SelectWirelessTypeWindow.h"
#include "program/wireless/windows/TidyFilesWindow.h"
#include "program/wireless/windows/WirelessStartupProgressWindow.h"
#include "program/wireless/windows/tpErrorWindow.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QTimer>

namespace qm {

MainWirelessWindows::MainWirelessWindows(const UiContext& ui, ProgramContext& program, QWidget* owner)
    : ui_(ui), program_(program), owner_(owner)
{}

MainWirelessWindows::~MainWirelessWindows()
{
    // Only the error window is deleted by hand; if the QPointer is already cleared this deletes
    // null, which does nothing.
    delete error_;
}

WirelessStartOptions MainWirelessWindows::AskStartOptions()
{
    const std::optional<WirelessSystemChoice> choice = frmBridgemateOptions::Choose(DialogContext());
    // No choice gives default-made options, with none of the dialog's values in them.
    if (!choice)
        return WirelessStartOptions{};
    return WirelessStartOptions{false, choice->UseBridgemate, choice->UseAndroidTrickpost,
                                choice->SelectedBridgemateVersion};
}

void MainWirelessWindows::ShowStartupLog(const QString& text)
{
    if (!log_)
        log_ = new frmWirelessStartupProgress(owner_);
    log_->ShowLog(text);
    // A visible log just gets its new text; ShowWindow is for one that is new or hidden.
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
        ui_.dialogs.run(window);
    while (!window.ClosedTidily);
    // The tick is handed back whatever the answer, so repeat is overwritten on every call.
    repeat = window.cbRepeat->isChecked();
    return window.YesResponse;
}

QString MainWirelessWindows::AskHandsFile()
{
    // The chooser waits for the director: the ordinary pointer over it.
    const OrdinaryPointer ordinary;
    frmBrowseForHands window(ui_, program_.registry, owner_);
    window.Initialise();
    // A null string stands for no file, whether the dialog was not accepted or the window says it
    // was cancelled.
    if (ui_.dialogs.run(window) != QDialog::Accepted || window.Cancelled())
        return QString();
    return window.HandsFilePath();
}

void MainWirelessWindows::ShowBusyPointer(bool busy)
{
    ShowWaitCursor(busy);
}

void MainWirelessWindows::Wait(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // A nested event loop keeps timers, repaints and clicks going during the wait, so other
    // handlers can run before this returns. Wait(500) comes back after about half a second; zero
    // or less returns at once.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void MainWirelessWindows::ShowTrickpostError(TrickpostInterface& trickpost, const QString& text)
{
    DesktopOpener* opener = ui_.services().opener.get();
    if (!opener)
        return;
    // The window is bound to the exchange it was made for. A message from another exchange
    // replaces the window; one from the same exchange only changes its text.
    if (error_ && errorExchange_ != &trickpost)
        CloseTrickpostError();
    if (!error_) {
        error_ = new frmtpError(trickpost, *opener, owner_);
        errorExchange_ = &trickpost;
    }
    error_->SetMessage(text);
}

frmWirelessStartupProgress* MainWirelessWindows::StartupLog() const
{
    return log_;
}

frmtpError* MainWirelessWindows::TrickpostError() const
{
    return error_;
}

void MainWirelessWindows::CloseTrickpostError()
{
    delete error_;
    // The QPointer clears itself on the delete, but this raw pointer does not.
    errorExchange_ = nullptr;
}

bool MainWirelessWindows::ShowConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder,
                                            const QString& reason)
{
    const FolderMap& folders = program_.app.folders();
    frmConfigureDB window(ui_, store, defaultFolder, BridgemateProServerPath(folders), BridgepadServerPath(folders),
                          reason, owner_);
    return ui_.dialogs.run(window) == QDialog::Accepted && !window.Cancelled;
}

void MainWirelessWindows::ShowTidy(SharedFolder& folder, const QSet<QString>& protectedNames)
{
    frmTidyFiles window(ui_, *remover, owner_);
    if (window.Initialise(folder, protectedNames))
        ui_.dialogs.run(window);
}

void MainWirelessWindows::ShowProgress(const WirelessProgress& progress)
{
    if (!progress_)
        progress_ = std::make_unique<frmProgress>(progress, owner_);
    progress_->Open();
}

void MainWirelessWindows::RefreshProgress()
{
    if (progress_)
        progress_->Refresh();
}

void MainWirelessWindows::HideProgress()
{
    if (progress_)
        progress_->hide();
}

std::optional<WirelessSystemChoice> MainWirelessWindows::AskWirelessType()
{
    return frmSelectWirelessType::Choose(DialogContext());
}

WirelessDialogContext MainWirelessWindows::DialogContext()
{
    // Created once and left in the program context, where later dialogs find the same store.
    if (!program_.credentials)
        program_.credentials = std::make_unique<CredentialStore>(ui_.app.folders(), ui_.app.settings(), nullptr);
    return WirelessDialogContext{ui_,
                                 program_.registry,
                                 program_.Event().result.CurrentCompType(),
                                 *program_.credentials,
                                 &program_.trace,
                                 owner_,
                                 {}};
}

}  // namespace qm
