#pragma once
// A board's neighbours for tests that make real boards: a real competition, and the
// results container, desk, Trickpost state and play records as plain fakes, wired into
// one scoring environment. The owner sets the prompter (and the trace, if any).

#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/scoring/Board.h"
#include "program/scoring/ScoringNeighbours.h"
#include "tests/support/FakePlayRecords.h"
#include "tests/support/FakeScoringResults.h"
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
        results.env = &env;
    }
    ScoringWorld(const ScoringWorld&) = delete;
    ScoringWorld& operator=(const ScoringWorld&) = delete;

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    FakeScoringResults results;
    FakeScoringDesk desk;
    FakeTrickpostState trickpost;
    FakePlayRecords playRecords;
    ScoringEnv env;
};

}  // namespace qm
