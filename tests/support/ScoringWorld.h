#pragma once
// A board's neighbours for tests that make real boards: a real competition and its
// real results container (of real boards), and the desk, Trickpost state and play
// records as plain fakes, wired into one scoring environment. The owner sets the
// prompter (and the trace, if any).

#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/FakePlayRecords.h"
#include "tests/support/FakeScoringDesk.h"
#include "tests/support/FakeTrickpostState.h"

namespace qm {

struct ScoringWorld {
    ScoringWorld()
    {
        env.competition = &competition;
        env.results = &results;
        env.desk = &desk;
        env.trickpost = &trickpost;
        env.playRecords = &playRecords;
        results.SetSortOrder(1);  // lines in entry order
    }
    ScoringWorld(const ScoringWorld&) = delete;
    ScoringWorld& operator=(const ScoringWorld&) = delete;

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    ScoringEnv env;
    AttachedResults results{competition, registry, ContainerBoardFactory(env)};
    FakeScoringDesk desk;
    FakeTrickpostState trickpost;
    FakePlayRecords playRecords;
};

}  // namespace qm
