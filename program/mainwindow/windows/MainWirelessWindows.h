#pragma once
// The windows wireless scoring opens over the main window: a session's options, the
// start-up log, the suspicious-result question (through the dialog runner), the app's
// error window, the waits for the server programs; the commands' configuration and
// tidy-up through the dialog runner, the progress window modeless and kept for the life
// of the main window, the systems of a reconnected session.

#include "program/mainwindow/WirelessCommands.h"
#include "program/wireless/WirelessFileTidy.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace qm {

class ProgramContext;
class frmProgress;
class frmWirelessStartupProgress;
class frmtpError;
struct UiContext;
struct WirelessDialogContext;

class MainWirelessWindows : public WirelessWindows {
public:
    MainWirelessWindows(const UiContext& ui, ProgramContext& program, QWidget* owner);
    ~MainWirelessWindows() override;

    WirelessStartOptions AskStartOptions() override;
    void ShowStartupLog(const QString& text) override;
    void HideStartupLog() override;
    bool AskSuspectResult(const QString& text, bool& repeat) override;
    // frmBrowseForHands through the dialog runner.
    QString AskHandsFile() override;
    void Wait(int milliseconds) override;
    void ShowBusyPointer(bool busy) override;
    void ReviewAwards(int, int) override {}
    void ShowTrickpostError(TrickpostInterface& trickpost, const QString& text) override;
    void CloseTrickpostError() override;
    bool ShowConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder,
                           const QString& reason) override;
    void ShowTidy(SharedFolder& folder, const QSet<QString>& protectedNames) override;
    void ShowProgress(const WirelessProgress& progress) override;
    void RefreshProgress() override;
    void HideProgress() override;
    // frmSelectWirelessType over the main window.
    std::optional<WirelessSystemChoice> AskWirelessType() override;

    frmWirelessStartupProgress* StartupLog() const;
    frmtpError* TrickpostError() const;
    // The progress window; null before its first opening.
    frmProgress* ProgressWindow() const { return progress_.get(); }
    // Where the tidy-up deletes; tests put in their own.
    std::unique_ptr<FileRemover> remover = std::make_unique<DiskFileRemover>();

private:
    // The wireless dialogs' context over the current event; the keeper of the PIN made
    // when the program has none yet.
    WirelessDialogContext DialogContext();

    const UiContext& ui_;
    ProgramContext& program_;
    QWidget* owner_;
    QPointer<frmWirelessStartupProgress> log_;
    QPointer<frmtpError> error_;
    TrickpostInterface* errorExchange_ = nullptr;
    std::unique_ptr<frmProgress> progress_;
};

}  // namespace qm
