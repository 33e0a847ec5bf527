// Rescoring a 400-pair event: 25 sections of 8 tables, 27 boards, 5,400 score
// lines, once with a board box per section (top 14) and once with every section
// sharing box 1 (top 398). The yardstick is one std::sort of all the score lines
// by board and North-South score.
#include "bench/LargeEvent.h"
#include "program/scoring/ScoringDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Event : bench::LargeEvent {
    explicit Event(bool sharedBox) : LargeEvent(sharedBox) {}

    bool Rescore()
    {
        qm::ScoringDriverServices services;
        services.env = &env;
        services.results = result.get();
        return qm::cScoringDriver(services).ScoreUp();
    }
};

void Rescore(benchmark::State& state)
{
    Event event(state.range(0) != 0);
    if (!event.Rescore() || event.result->TopForSession(1) != (state.range(0) ? 398 : 14))
        state.SkipWithError("the event did not score as built");
    for (auto _ : state)
        benchmark::DoNotOptimize(event.Rescore());
}
BENCHMARK(Rescore)->ArgName("sharedBox")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void SortAllScoreLines(benchmark::State& state)
{
    Event event(false);
    struct Entry {
        int board;
        const qm::cScoreLine* line;
    };
    std::vector<Entry> base;
    for (const qm::BoardPtr& entry : *event.result->AllBoards) {
        const qm::cBoard& board = qm::BoardOf(*entry);
        for (int i = 1; i <= board.ScoreLines(); ++i)
            base.push_back(Entry{board.boardNo, board.ScoreLine(i).get()});
    }
    std::shuffle(base.begin(), base.end(), std::mt19937(7));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Entry> work = base;
        state.ResumeTiming();
        std::sort(work.begin(), work.end(), [](const Entry& a, const Entry& b) {
            return a.board != b.board ? a.board < b.board : a.line->NSScore() < b.line->NSScore();
        });
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["lines"] = static_cast<double>(base.size());
}
BENCHMARK(SortAllScoreLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
