// Settling a large competitor map: 400 pairs in one section, pairs 201 to 400 each
// proposed for numbers 1 to 200, so pairs 1 to 200 lose their own numbers and take
// the spare numbers 201 to 400. Each iteration builds the map afresh (outside the
// timing) and times Finalise alone.
#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/foundation/Registry.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tests/support/FakeMovement.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kPairs = 400;

struct Event {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    qm::cCompetition competition{qm::CompetitionServices{&registry, nullptr}};
    std::shared_ptr<qm::FakeMovement> movement = qm::FakeMovement::Pairs(1, kPairs / 2);

    Event() { movement->competition = &competition; }
};

// The map with pairs 201 to 400 proposed for numbers 1 to 200, not yet settled.
void Propose(qm::cCompetitorMap& map, const Event& event)
{
    map.Initialise(*event.movement, 1, false);
    for (int n = kPairs / 2 + 1; n <= kPairs; ++n)
        map.AddPossibilityFor(qm::cCompetitorID(n, false, false), qm::cCompetitorID(n - kPairs / 2, false, false),
                              false);
}

void BM_FinaliseLargeMap(benchmark::State& state)
{
    Event event;
    for (auto _ : state) {
        state.PauseTiming();
        qm::cCompetitorMap map(event.competition);
        Propose(map, event);
        state.ResumeTiming();
        map.Finalise();
        benchmark::DoNotOptimize(map.MappingFor(qm::cCompetitorID(1, false, false)));
    }
    // Pair 1 took the first spare.
    qm::cCompetitorMap check(event.competition);
    Propose(check, event);
    check.Finalise();
    if (check.MappingFor(qm::cCompetitorID(1, false, false))->SectionAndNumber() != kPairs / 2 + 1)
        std::abort();
}
BENCHMARK(BM_FinaliseLargeMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
