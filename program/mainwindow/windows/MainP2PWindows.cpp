/*
 * Opens the pay-to-play windows modally over the parent, each a local that is gone when its method
 * returns. The two that ask work directly on the caller's object, and answer true only if the
 * dialog was accepted and that object is not marked Cancelled.
 */
#include "program/mainwindow/windows/MainP2PWindows.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/exports/windows/P2PInfoWindow.h"
#include "program/exports/windows/PlayerEBUNosWindow.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"

namespace qm {

bool MainP2PWindows::ShowP2PInfo(P2PReportInfo& info)
{
    // These are addresses into the live program and event, so the event must stay in place while
    // the window runs.
    const frmP2PInfo::Targets targets{&state_.program.registry, &state_.program.Event().competition,
                                      &state_.DefaultP2PDirectory};
    frmP2PInfo window(info, ui_, targets, parent_);
    return ui_.dialogs.run(window) == QDialog::Accepted && !info.Cancelled;
}

bool MainP2PWindows::ShowPlayerNumbers(PlayerNumbersCheck& check)
{
    ProgramContext& program = state_.program;
    // The membership is dereferenced here, so it must be set before this is called.
    frmPlayerEBUNos window(
        check, *program.membership, ui_, program.Event().competition.Individual(), [this] { state_.SetFileChanged(); },
        parent_);
    return ui_.dialogs.run(window) == QDialog::Accepted && !check.Cancelled;
}

void MainP2PWindows::ShowImportAnomalies()
{
    AnomaliesWindow window(state_.program.anomalies, parent_);
    window.MakeDisplayList();
    window.ShowModal(ui_.dialogs);
}

}  // namespace qm
