#pragma once
// The wireless windows as the main window's commands open them: the configuration and
// the tidy-up through the dialog runner, the progress window modeless and kept for the
// life of the main window.

#include "program/mainwindow/WirelessMenuCommands.h"
#include "program/wireless/WirelessFileTidy.h"

#include <memory>

class QWidget;

namespace qm {

class frmProgress;
class MainState;
struct UiContext;

class MainWirelessMenuWindows : public WirelessMenuWindows {
public:
    MainWirelessMenuWindows(const UiContext& ui, MainState& state, QWidget* parent);
    ~MainWirelessMenuWindows() override;

    bool ShowConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder) override;
    void ShowTidy(const QString& folder, const QSet<QString>& protectedPaths) override;
    void ShowProgress(const WirelessProgress& progress) override;
    void RefreshProgress() override;
    void HideProgress() override;
    // frmSelectWirelessType over the main window.
    std::optional<WirelessSystemChoice> AskWirelessType() override;

    // The progress window; null before its first opening.
    frmProgress* ProgressWindow() const { return progress_.get(); }
    // Where the tidy-up deletes; tests put in their own.
    std::unique_ptr<FileRemover> remover = std::make_unique<DiskFileRemover>();

private:
    const UiContext& ui_;
    MainState& state_;
    QWidget* parent_;
    std::unique_ptr<frmProgress> progress_;
};

}  // namespace qm
