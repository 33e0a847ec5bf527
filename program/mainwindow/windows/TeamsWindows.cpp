/*
 * Runs the two dialogs of a new teams competition and builds a movement from the accepted draw.
 * RunTeamsWizard prepares a default draw and hands it to RunWizard, which is also usable alone
 * with a draw of the caller's. Both dialogs are made on first use and initialised again for each
 * showing.
 */
#include "program/mainwindow/windows/TeamsWindows.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/movements/Movement.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"

namespace qm {

MainTeamsSetup::MainTeamsSetup(UiContext& ui, MainState& state, QWidget* owner)
    : ui_(ui), state_(state), owner_(owner), wizard_(state.program.notifier)
{}

MainTeamsSetup::~MainTeamsSetup() = default;

std::optional<NewTeamsSetup::PlayersPerTeam> MainTeamsSetup::AskPlayersPerTeam()
{
    if (!players_)
        players_ = std::make_unique<frmPlayersPerTeam>(ui_.prompter(), owner_);
    // Runs on every call, as the dialog object is kept from one question to the next.
    players_->Initialise();
    ui_.dialogs.run(*players_);
    if (players_->Cancelled)
        return std::nullopt;
    return PlayersPerTeam{players_->PairsPerTeam, players_->nTeams};
}

frmTeamWizard& MainTeamsSetup::Wizard()
{
    EventModel& event = state_.program.Event();
    if (!wizard_) {
        // The callback captures this local reference and so refers to the state itself, not to the
        // set-up object.
        MainState& state = state_;
        wizard_.emplace(
            event.competition, state_.program.registry, ui_.prompter(), state_.Names(),
            [&state] { state.SetFileChanged(); }, owner_);
    }
    return *wizard_;
}

// Returns null when the wizard is cancelled; no movement is created before the draw is accepted.
std::shared_ptr<cMovement> MainTeamsSetup::RunTeamsWizard(int totalBoards)
{
    EventModel& event = state_.program.Event();
    cCompetition& competition = event.competition;
    cTeamMovementInitialiser draw;
    draw.SessionNo = 1;
    draw.SectionNo = 1;
    draw.SetToDefault(competition, competition.DefaultRoundsPerMatch(-1), false);
    // The main window behind the wizard shows the new event's caption.
    if (auto* main = qobject_cast<MainWindow*>(owner_))
        main->Refresh();
    const std::optional<cTeamMovementInitialiser> accepted = RunWizard(draw, 1, 1, totalBoards, false);
    if (!accepted)
        return nullptr;
    auto movement =
        std::make_shared<cMovement>(MovementContext{&competition, &state_.program.registry, &state_, &event.env});
    movement->MakeFromTeamMoveInitialiser(*accepted, 26);
    movement->SetTotalBoards(accepted->BoardsPerMatch);
    return movement;
}

std::optional<cTeamMovementInitialiser> MainTeamsSetup::RunWizard(const cTeamMovementInitialiser& draw, int session,
                                                                  int section, int totalBoards, bool namesOnly)
{
    frmTeamWizard& wizard = Wizard();
    wizard.Initialise(draw, session, section, totalBoards, namesOnly, true);
    ui_.dialogs.run(wizard);
    // Checked before the draw is read, so edits in a cancelled wizard do not reach the caller.
    if (wizard.Cancelled())
        return std::nullopt;
    return wizard.Draw();
}

}  // namespace qm
