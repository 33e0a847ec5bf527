/*
 * Keeps the competition options state and its window between openings and runs them through the
 * dialog runner. State() builds the state with its wireless page opener, Window() builds the
 * window over that state, and Run() brings both up to date before showing them. The wireless page
 * comes back to Window() for its parent when it opens.
 */
#include "program/mainwindow/windows/ProgramOptionsDialog.h"

#include "platform/AppContext.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/Credentials.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/wireless/windows/Bm2OptionsWindow.h"

namespace qm {

namespace {

// The second wireless options page over the current competition type's settings.
class ProgramBm2Options : public Bm2OptionsWindow {
public:
    ProgramBm2Options(UiContext& ui, MainState& main, ProgramOptionsDialog& dialog)
        : ui_(ui), main_(main), dialog_(dialog)
    {}
    void EditOptions(bool leadInput) override
    {
        ProgramContext& program = main_.program;
        // Edit needs a store to refer to, so without one the page does not open.
        if (!program.credentials)
            return;
        frmBm2Options::Edit({ui_, program.registry, program.Event().result.CurrentCompType(), *program.credentials,
                             &program.trace, &dialog_.Window(), leadInput});
    }

private:
    UiContext& ui_;
    MainState& main_;
    ProgramOptionsDialog& dialog_;
};

}  // namespace

ProgramOptionsDialog::ProgramOptionsDialog(UiContext& ui, MainState& main, NamesWindows& names,
                                           MasterPointHost* calculators, QWidget* owner)
    : ui_(ui), main_(main), names_(names), calculators_(calculators), owner_(owner)
{}

ProgramOptionsDialog::~ProgramOptionsDialog()
{
    // The window was built over *state_, so it goes here, before the members are destroyed; its
    // destroyed handler also still finds this object alive.
    delete window_;
}

CompetitionOptions& ProgramOptionsDialog::State()
{
    if (!state_) {
        state_ = std::make_unique<CompetitionOptions>(main_, ui_.prompter(), *ui_.services().folderChooser, names_,
                                                      calculators_);
        bm2_ = std::make_unique<ProgramBm2Options>(ui_, main_, *this);
        state_->bm2 = bm2_.get();
        // Carries over an info window set before the state existed; SetP2PInfo covers the other
        // order.
        state_->p2pInfo = p2pInfo_;
    }
    return *state_;
}

void ProgramOptionsDialog::SetP2PInfo(P2PInfoWindow* info)
{
    p2pInfo_ = info;
    if (state_)
        state_->p2pInfo = info;
}

frmCompetitionOptions& ProgramOptionsDialog::Window()
{
    if (!window_) {
        window_ = new frmCompetitionOptions(State(), ui_.prompter(), owner_.data());
        // Its owner window, or whoever took it, may destroy it first.
        QObject::connect(window_, &QObject::destroyed, [this] { window_ = nullptr; });
    }
    return *window_;
}

bool ProgramOptionsDialog::Run()
{
    frmCompetitionOptions& window = Window();
    // Initialise comes before Refresh so that the window is brought up to date from the new state.
    // The dialog's return code is not used: the answer is the state's Cancelled flag.
    State().Initialise();
    window.Refresh();
    ui_.dialogs.run(window);
    return !State().Cancelled;
}

}  // namespace qm
