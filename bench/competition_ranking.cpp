// Ranking a large field: 400 North-South and 400 East-West pairs, each with 24
// match-pointed boards, placed in the eight ranking pools of a session (session
// and event, with and without tie-breaks, for each direction) through SetRankInPool.
#include "bench/BenchCompetition.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kPairs = 400;
constexpr int kBoards = 24;
constexpr int kTop = 10;

struct Field : bench::BenchCompetition {
    Field() : BenchCompetition(false, true, 0)
    {
        // Whole match points on each board, so many pairs tie.
        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> score(0, kTop);
        for (bool ew : {false, true}) {
            for (int n = 1; n <= kPairs; ++n) {
                qm::CompetitorPtr c = result->MakeSureCompetitorExists(n, ew);
                c->Reset(kBoards);
                for (int b = 1; b <= kBoards; ++b)
                    c->SetBoardScore(b, 1, 10171, score(random), 0, 0, 0);
                c->SetPole(1, ew ? 2 : 1);
                c->CalculateSpecialPercentagesAndScore(kTop);
            }
        }
    }
};

void RankSessionAndEvent(benchmark::State& state)
{
    Field field;
    for (auto _ : state) {
        for (bool ew : {false, true}) {
            const qm::CompetitorPool& members = field.result->GetPool(ew);
            for (const qm::CompetitorPtr& c : members)
                c->ClearRankingScore();
            qm::RankingPool pools[4];
            for (const qm::CompetitorPtr& c : members) {
                c->SetRankInPool(pools[0], true, true);
                c->SetRankInPool(pools[1], true, false);
                c->SetRankInPool(pools[2], false, true);
                c->SetRankInPool(pools[3], false, false);
            }
            benchmark::DoNotOptimize(pools[3].front());
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * kPairs);
}
BENCHMARK(RankSessionAndEvent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
