#pragma once
// A board's neighbours for the fuzz targets of the results-file records: the
// a real competition, and the results container, desk, Trickpost state and play
// records as plain fakes, and a prompter that declines.

#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/scoring/Board.h"
#include "program/scoring/ScoringNeighbours.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/FakePlayRecords.h"
#include "tests/support/FakeScoringResults.h"
#include "tests/support/FakeTrickpostState.h"

namespace qm::fuzz {

struct ScoringWorld {
    explicit ScoringWorld(bool individual)
    {
        competition.SetFormat(individual, false, 0, 0);
        competition.SetUniqueNumbersAcrossSections(false);
        env.competition = &competition;
        env.results = &results;
        env.desk = &desk;
        env.trickpost = &trickpost;
        env.playRecords = &playRecords;
        env.prompter = &prompter;
        results.env = &env;
    }
    ScoringWorld(const ScoringWorld&) = delete;
    ScoringWorld& operator=(const ScoringWorld&) = delete;

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr, {}}};
    FakeScoringResults results;
    FakeScoringDesk desk;
    FakeTrickpostState trickpost;
    FakePlayRecords playRecords;
    QuietPrompter prompter;
    ScoringEnv env;
};

// The results-file format numbers the records know, from the first byte.
inline int FormatNumber(uint8_t byte)
{
    static constexpr int kFormats[] = {38, 33, 20, 16, 12, 11, 8, 4, 2, 1, 0};
    return kFormats[(byte & 0x7F) % (sizeof kFormats / sizeof kFormats[0])];
}

}  // namespace qm::fuzz
