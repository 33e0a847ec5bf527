/*
 * Runs the dialogs that the report commands need, each built over the main window's state for one
 * call and gone afterwards. The methods that return bool tell the command whether to go on, while
 * the upload and e-mail windows report nothing back. Choosing a session has its effect through the
 * state instead: the two file paths stored there are what later report options start from.
 */
#include "program/mainwindow/windows/MainReportWindows.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/competition/Result.h"
#include "program/exports/windows/EmailAddressesWindow.h"
#include "program/exports/windows/UploadWindow.h"
#include "program/files/EventModel.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/hands/windows/HandFileDialogs.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/WaitCursor.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/TeamChooser.h"
#include "program/reports/windows/ChooseTeamWindow.h"
#include "program/reports/windows/HTMLInfoWindow.h"

namespace qm {

namespace {

// Reads the date from the state at each compDate call, so a window holding this source sees the
// current date rather than a copy. It keeps a reference, so the state must outlive it.
class MainStateDate : public CompetitionDateSource {
public:
    explicit MainStateDate(const MainState& state) : state_(state) {}
    QDate compDate() const override { return state_.Date.Get(); }

private:
    const MainState& state_;
};

}  // namespace

bool MainReportWindows::RunHtmlOptions(HtmlReportOptions& options)
{
    HTMLInfo dialog(options, ui_, {state_.Date.Text(), state_.DuplimateHandsFilePath, state_.DefaultDirectory},
                    parent_);
    // Both tests must pass: an accepted dialog still counts as refused if the options are marked
    // Cancelled.
    return ui_.dialogs.run(dialog) == QDialog::Accepted && !options.Cancelled;
}

void MainReportWindows::ChooseDuplimateSession()
{
    const MainStateDate date(state_);
    frmDuplimate window(state_.program.registry, date, &state_.program.trace, parent_);
    // When Initialise answers false the window is not run and both stored paths stay as they were.
    if (!window.Initialise(true, true, false))
        return;
    ui_.dialogs.run(window);
    if (window.Cancelled())
        return;
    // Reached only after a choice that was not cancelled, so the hands path and the PDF path
    // change together, from the same window.
    state_.DuplimateHandsFilePath = window.DuplimateHandsFilePath();
    state_.DuplimatePdfFilePath = window.DuplimatePdfFilePath();
}

void MainReportWindows::ShowBusyPointer(bool busy)
{
    ShowWaitCursor(busy);
}

bool MainReportWindows::ShowAnomalies()
{
    AnomaliesWindow window(state_.program.anomalies, parent_);
    window.MakeDisplayList();
    // Here the dialog's result decides, and the Cancelled mark of the anomalies is not consulted.
    return window.ShowModal(ui_.dialogs) == QDialog::Accepted;
}

bool MainReportWindows::ChooseTeams(TeamChooser& chooser)
{
    frmChooseTeam window(chooser, ui_, parent_);
    return ui_.dialogs.run(window) == QDialog::Accepted && !chooser.Cancelled;
}

void MainReportWindows::RunUpload(const QString& infoText, const QStringList& files)
{
    ProgramContext& program = state_.program;
    // The credentials are dereferenced, so they must be set; the competition type is taken from
    // the event as it stands now.
    frmUpload window(program.registry, *program.credentials, ui_, program.Event().result.CurrentCompType(), nullptr,
                     parent_);
    window.Initialise(infoText, files);
    ui_.dialogs.run(window);
}

void MainReportWindows::RunEmailAddresses(EmailAddresses& addresses)
{
    frmEmailAddresses window(addresses, ui_, parent_);
    ui_.dialogs.run(window);
}

}  // namespace qm
