#include "program/mainwindow/windows/MainReturnsWindows.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/exports/EcatsSettings.h"
#include "program/exports/windows/EcatsWindow.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"

namespace qm {

bool MainReturnsWindows::ShowEcatsSettings(EcatsSettings& settings)
{
    frmEcats window(settings, ui_, state_.program.registry, state_.DefaultDirectory, parent_);
    window.Initialise();
    return ui_.dialogs.run(window) == QDialog::Accepted && !settings.Cancelled;
}

}  // namespace qm
