// Rescoring a 400-pair event: 25 sections of 8 tables, 27 boards, 5,400 score
// lines, once with a board box per section (top 14) and once with every section
// sharing box 1 (top 398). The yardstick is one std::sort of all the score lines
// by board and North-South score.
#include "LargeEvent.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using bench::kTables;
constexpr std::array<qint16, 12> kScores{420, 450, 400, -50, -100, 170, 140, 620, 650, -200, 100, 110};

struct Event : bench::LargeEvent {
    explicit Event(bool sharedBox) : LargeEvent(sharedBox, AddLines()) {}

    static std::function<void(qm::cBoard&, int)> AddLines()
    {
        auto random = std::make_shared<std::mt19937>(20261213);
        return [random](qm::cBoard& b, int offset) {
            std::uniform_int_distribution<size_t> pick(0, kScores.size() - 1);
            constexpr std::array<qint16, 4> played{qm::award::kPlayed, qm::award::kPlayed, qm::award::kPlayed,
                                                   qm::award::kPlayed};
            for (int table = 1; table <= kTables; ++table)
                if (b.AddScore(offset + table, offset + kTables + table, kScores[pick(*random)], QString(), played,
                               true, 0, 0, 0, QString())
                    != qm::boardcode::kStored)
                    throw std::runtime_error("result refused");
        };
    }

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
