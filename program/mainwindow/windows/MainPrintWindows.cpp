/*
 * Puts the print command's questions to the user and supplies the runner that prints. Both dialogs
 * are built afresh for each call over the program's shared objects.
 */
#include "program/mainwindow/windows/MainPrintWindows.h"

#include "platform/AppContext.h"
#include "program/files/EventModel.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/WaitCursor.h"
#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/PrintRunners.h"

namespace qm {

// The runner is declared before the private members and so is initialised first; it therefore uses
// the parameters, not program_ or parent_.
MainPrintWindows::MainPrintWindows(DialogRunner& dialogs, ProgramContext& program, const QString& dateText,
                                   QWidget* parent)
    : runner(std::make_unique<PreviewPrintRunner>(parent, program.app.folders().path(Folder::BridgeDocuments))),
      dialogs_(dialogs), program_(program), dateText_(dateText), parent_(parent)
{}

void MainPrintWindows::ShowBusyPointer(bool busy)
{
    ShowWaitCursor(busy);
}

bool MainPrintWindows::ShowAnomalies()
{
    Anomalies& anomalies = program_.anomalies;
    anomalies.CancelVisible = true;
    AnomaliesWindow window(anomalies, parent_);
    window.MakeDisplayList();
    window.ShowModal(dialogs_);
    // The answer comes from the Anomalies object the window worked on; ShowModal's own result is
    // not used.
    return !anomalies.Cancelled;
}

std::optional<PrintChoices> MainPrintWindows::AskPrintInfo(PrintSettings& settings)
{
    // dateText_ refers to the header's text, so the date passed is the one standing there now.
    return RunPrintInfo(dialogs_, program_.registry, program_.Event().result.CurrentCompType(), settings, dateText_,
                        parent_);
}

}  // namespace qm
