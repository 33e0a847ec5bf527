#pragma once
// A new teams competition as the main window sets it up: the players-per-team
// dialog, then the teams wizard over the default draw of section 1, session 1, and
// the movement built from the accepted draw. The wizard is kept while the event
// lasts, so its ticks survive from one opening to the next; it goes when the event ends.

#include "program/foundation/windows/EventBoundWindow.h"
#include "program/mainwindow/FileCommands.h"
#include "program/movements/TeamMovementInitialiser.h"

#include <memory>

class QWidget;

namespace qm {

class MainState;
class cCompetition;
class frmPlayersPerTeam;
class frmTeamWizard;
struct UiContext;

class MainTeamsSetup : public NewTeamsSetup {
public:
    MainTeamsSetup(UiContext& ui, MainState& state, QWidget* owner);
    ~MainTeamsSetup() override;

    std::optional<PlayersPerTeam> AskPlayersPerTeam() override;
    std::shared_ptr<cMovement> RunTeamsWizard(int totalBoards) override;

    // The wizard over the current event.
    frmTeamWizard& Wizard();
    // The wizard shown over a draw; the draw accepted, none when cancelled.
    std::optional<cTeamMovementInitialiser> RunWizard(const cTeamMovementInitialiser& draw, int session, int section,
                                                      int totalBoards, bool namesOnly);

private:
    UiContext& ui_;
    MainState& state_;
    QWidget* owner_;
    std::unique_ptr<frmPlayersPerTeam> players_;
    EventBoundWindow<frmTeamWizard> wizard_;
};

}  // namespace qm
