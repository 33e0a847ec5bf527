/*
 * Runs the two returns windows over the main window's state. For the results service it first
 * looks for a hand-record file without showing the session window, then gives the upload that
 * file, and lets the upload window ask for another through the hands chooser. A file found by the
 * first search is also stored in the state, while one picked through the chooser is only returned
 * to its caller.
 */
#include "program/mainwindow/windows/MainReturnsWindows.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/exports/BridgewebsUpload.h"
#include "program/exports/EcatsSettings.h"
#include "program/exports/windows/BridgewebsWindow.h"
#include "program/exports/windows/EcatsWindow.h"
#include "program/hands/DealFiles.h"
#include "program/hands/windows/HandFileDialogs.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"

namespace qm {

namespace {

// Asks the state at each call instead of keeping a date, so the state must outlive it.
class ReturnsCompetitionDate : public CompetitionDateSource {
public:
    explicit ReturnsCompetitionDate(const MainState& state) : state_(state) {}
    QDate compDate() const override { return state_.Date.Get(); }

private:
    const MainState& state_;
};

// The dealing machine's session window, with PBN hand-record files.
class ReturnsHandsChooser : public BridgewebsHandsChooser {
public:
    ReturnsHandsChooser(const UiContext& ui, MainState& state, QWidget* parent)
        : ui_(ui), state_(state), parent_(parent)
    {}

    std::optional<QString> ChooseHandsFile() override
    {
        const ReturnsCompetitionDate date(state_);
        frmDuplimate window(state_.program.registry, date, &state_.program.trace, parent_);
        // No value comes back both when Initialise answers false, with the window never run, and
        // when the user cancels.
        if (!window.Initialise(true, false, true))
            return std::nullopt;
        ui_.dialogs.run(window);
        if (window.Cancelled())
            return std::nullopt;
        // Only returned: the state's current hand-record path is not changed here.
        return window.DuplimateHandsFilePath();
    }

private:
    const UiContext& ui_;
    MainState& state_;
    QWidget* parent_;
};

}  // namespace

bool MainReturnsWindows::ShowEcatsSettings(EcatsSettings& settings)
{
    frmEcats window(settings, ui_, state_.program.registry, state_.DefaultDirectory, parent_);
    window.Initialise();
    // An accepted dialog is not enough; settings marked Cancelled also make the answer false.
    return ui_.dialogs.run(window) == QDialog::Accepted && !settings.Cancelled;
}

void MainReturnsWindows::ShowBridgewebs(const QString& reportFile, const QString& lastImportedFile)
{
    ProgramContext& program = state_.program;
    // The dealing machine's file of the competition's date, found without asking.
    const ReturnsCompetitionDate date(state_);
    DuplimateSessionChooser session(program.registry, date, &program.trace);
    // A failed search gives an empty path. The state then keeps its earlier path, but the upload
    // below still receives the empty one, not that earlier path.
    const QString sessionHands = session.Initialise(false, false, true) ? session.DuplimateHandsFilePath : QString();
    // The session's file found becomes the program's current hand-record file.
    if (!sessionHands.isEmpty())
        state_.DuplimateHandsFilePath = sessionHands;
    // The upload gets plain pointers to objects that the program keeps owning.
    BridgewebsUpload upload({&program.registry, program.credentials.get(), &ui_.prompter(), &program.trace});
    upload.Initialise(reportFile, sessionHands, lastImportedFile);
    // The chooser and the upload are declared before the window that uses them, so they are
    // destroyed after it.
    ReturnsHandsChooser hands(ui_, state_, parent_);
    frmBridgewebs window(upload, ui_, hands, parent_);
    window.Initialise();
    ui_.dialogs.run(window);
}

}  // namespace qm
