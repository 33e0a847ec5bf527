#pragma once
// A pairs event of one session and one section with its results container and real
// boards, wired as start-up wires it, and movements of that event.

#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/Teams.h"

#include <memory>

namespace qm {

// A pairs event of one session and one section, wired as start-up wires it.
struct Event {
    explicit Event(Prompter& prompter)
    {
        env.competition = &competition;
        env.results = &result;
        env.prompter = &prompter;
        competition.AttachResults(&result);
        result.Clear(true);
    }

    cBoard& Board(int number) { return BoardOf(*result.Board(number, 0, 1, true)); }

    // A movement of this event: context, competition and boards.
    std::shared_ptr<cMovement> NewMovement()
    {
        return std::make_shared<cMovement>(MovementContext{&competition, &registry, nullptr, &env});
    }

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    ScoringEnv env;
    cResult result{ResultServices{&competition, &registry, ContainerBoardFactory(env)}};
};

}  // namespace qm
