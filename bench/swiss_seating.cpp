// The fewest-replays proposal of a Swiss pairs session: a pool of 200 or 1,000 pairs
// in ranking order after ten earlier sessions of random matches (each pair met one
// other pair on 3 boards a session, a few twice), the problem built from the replay
// history, solved by matching and seated.
#include "bench/BenchCompetition.h"
#include "program/wizards/PairingStrategy.h"
#include "program/wizards/SwissReplays.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct SwissField : bench::BenchCompetition {
    explicit SwissField(int pairs) : BenchCompetition(false, false, 0)
    {
        for (int n = 1; n <= pairs; ++n)
            pool.push_back(result->MakeSureCompetitorExists(n, false));
        std::mt19937 random(56);
        std::vector<int> order(static_cast<size_t>(pairs));
        std::iota(order.begin(), order.end(), 1);
        for (int session = 1; session <= 10; ++session) {
            std::shuffle(order.begin(), order.end(), random);
            for (size_t i = 0; i + 1 < order.size(); i += 2)
                replays.AddReplays(order[i], order[i + 1], 3);
        }
    }

    std::vector<qm::CompetitorPtr> pool;
    qm::SwissReplays replays;
};

void FewestReplaysProposal(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    SwissField field(pairs);
    for (auto _ : state) {
        for (const qm::CompetitorPtr& c : field.pool)
            c->SwissSeatCode = qm::kSwissNotYetSeated;
        qm::cPairingStrategy strategy;
        strategy.getBestPairings(field.pool, field.replays, 1, pairs / 2, nullptr);
        benchmark::DoNotOptimize(strategy.BestScore());
    }
}
BENCHMARK(FewestReplaysProposal)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
