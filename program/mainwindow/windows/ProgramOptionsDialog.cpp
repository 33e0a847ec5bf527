#include "program/mainwindow/windows/ProgramOptionsDialog.h"

#include "platform/AppContext.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"

namespace qm {

ProgramOptionsDialog::ProgramOptionsDialog(UiContext& ui, MainState& main, NamesWindows& names,
                                           MasterPointHost* calculators, QWidget* owner)
    : ui_(ui), main_(main), names_(names), calculators_(calculators), owner_(owner)
{}

ProgramOptionsDialog::~ProgramOptionsDialog()
{
    delete window_;
}

CompetitionOptions& ProgramOptionsDialog::State()
{
    if (!state_)
        state_ = std::make_unique<CompetitionOptions>(main_, ui_.prompter(), *ui_.services().folderChooser, names_,
                                                      calculators_);
    return *state_;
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
    State().Initialise();
    window.Refresh();
    ui_.dialogs.run(window);
    return !State().Cancelled;
}

}  // namespace qm
