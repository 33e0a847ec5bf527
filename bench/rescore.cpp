// Rescoring a 400-pair event: 25 sections of 8 tables, 27 boards, 5,400 score
// lines, once with a board box per section (top 14) and once with every section
// sharing box 1 (top 398). The yardstick is one std::sort of all the score lines
// by board and North-South score.
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringDriver.h"
#include "tests/support/FakeMovement.h"
#include "bench/LargeEvent.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Event {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    qm::cCompetition competition{qm::CompetitionServices{&registry, nullptr, {}}};
    qm::CompetitionForScoring competitionView{competition};
    qm::ScoringEnv env;
    std::unique_ptr<qm::cResult> result;
    std::unique_ptr<qm::ResultsForScoring> resultsView;

    explicit Event(bool sharedBox)
    {
        qm::ResultServices services;
        services.competition = &competition;
        services.registry = &registry;
        services.makeBoard = qm::ContainerBoardFactory(env);
        result = std::make_unique<qm::cResult>(std::move(services));
        resultsView = std::make_unique<qm::ResultsForScoring>(*result);
        env.competition = &competitionView;
        env.results = resultsView.get();
        competition.AttachResults(result.get());
        result->Clear(true);
        bench::FillLargeEvent(competition, *result, sharedBox);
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
