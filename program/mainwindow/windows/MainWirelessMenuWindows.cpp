/*
 * Opens the wireless windows for the main window's menu commands and turns their outcome into
 * plain answers. Configuration and tidy-up use a window local to the call, while the progress
 * window is made on its first showing and then reused, so refreshing or hiding it before that does
 * nothing. The credential store is made on demand and left in the shared ProgramContext.
 */
#include "program/mainwindow/windows/MainWirelessMenuWindows.h"

#include "platform/AppContext.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/wireless/windows/ConfigureDBWindow.h"
#include "program/wireless/windows/ProgressWindow.h"
#include "program/wireless/windows/SelectWirelessTypeWindow.h"
#include "program/wireless/windows/TidyFilesWindow.h"

namespace qm {

MainWirelessMenuWindows::MainWirelessMenuWindows(const UiContext& ui, MainState& state, QWidget* parent)
    : ui_(ui), state_(state), parent_(parent)
{}

// Defined here because the header only declares frmProgress, and destroying the unique_ptr needs
// the full type.
MainWirelessMenuWindows::~MainWirelessMenuWindows() = default;

bool MainWirelessMenuWindows::ShowConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder)
{
    const FolderMap& folders = state_.program.app.folders();
    frmConfigureDB window(ui_, store, defaultFolder, BridgemateProServerPath(folders), BridgepadServerPath(folders),
                          parent_);
    // Both tests must pass: an accepted dialog whose Cancelled flag is set still returns false.
    return ui_.dialogs.run(window) == QDialog::Accepted && !window.Cancelled;
}

void MainWirelessMenuWindows::ShowTidy(const QString& folder, const QSet<QString>& protectedPaths)
{
    // remover is dereferenced on each call, so a replacement must never be null.
    frmTidyFiles window(ui_, *remover, parent_);
    if (window.Initialise(folder, protectedPaths))
        ui_.dialogs.run(window);
}

void MainWirelessMenuWindows::ShowProgress(const WirelessProgress& progress)
{
    // progress is used only when the window is first made; later calls reopen that window and
    // ignore the argument.
    if (!progress_)
        progress_ = std::make_unique<frmProgress>(progress, parent_);
    progress_->Open();
}

void MainWirelessMenuWindows::RefreshProgress()
{
    if (progress_)
        progress_->Refresh();
}

void MainWirelessMenuWindows::HideProgress()
{
    if (progress_)
        progress_->hide();
}

std::optional<WirelessSystemChoice> MainWirelessMenuWindows::AskWirelessType()
{
    ProgramContext& program = state_.program;
    // The context below dereferences the store, so it must exist first.
    if (!program.credentials)
        program.credentials = std::make_unique<CredentialStore>(program.app.folders(), program.app.settings(), nullptr);
    return frmSelectWirelessType::Choose(WirelessDialogContext{ui_, program.registry,
                                                               program.Event().result.CurrentCompType(),
                                                               *program.credentials, &program.trace, parent_});
}

}  // namespace qm
