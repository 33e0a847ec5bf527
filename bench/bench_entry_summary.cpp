// Rebuilding the entry list of one board of a 400-pair event: 25 sections of 8
// tables, a board box each, 27 boards, with "All Sections" shown. Six of each
// section's eight results are stored, so every section merges stored lines into the
// pairings its movement expects.
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/entry/EntryController.h"
#include "program/entry/ScoreText.h"
#include "program/foundation/Registry.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/FakeMovement.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kSections = 25;
constexpr int kTables = 8;
constexpr int kBoards = 27;
constexpr int kStoredTables = 6;

struct Event {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    qm::cCompetition competition{qm::CompetitionServices{&registry, nullptr, {}}};
    qm::CompetitionForScoring competitionView{competition};
    qm::ScoringEnv env;
    std::unique_ptr<qm::cResult> result;
    std::unique_ptr<qm::ResultsForScoring> resultsView;
    qm::ScoreTextParser parser;

    Event()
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
        competition.SetUniqueNumbersAcrossSections(false);
        competition.MakeSureSectionExists(1, kSections);
        for (int section = 1; section <= kSections; ++section) {
            std::vector<qm::FakeSeating> seating;
            for (int table = 1; table <= kTables; ++table)
                seating.push_back(qm::FakeSeating{table, 1, table, kTables + table, 1, kBoards});
            auto movement = std::make_shared<qm::FakeMovement>(QStringLiteral("Bench"), seating);
            movement->competition = &competition;
            movement->boxForTables = section;
            competition.SetMovement(section, 1, movement);
            const int offset = (section - 1) * 1000;
            for (int board = 1; board <= kBoards; ++board) {
                qm::cBoard& b = qm::BoardOf(*result->Board(board, section, 1, true));
                for (int table = 1; table <= kStoredTables; ++table)
                    if (b.AddScore(offset + table, offset + kTables + table, 420, QString(), {}, true, 0, 0, 0,
                                   QString())
                        != qm::boardcode::kStored)
                        throw std::runtime_error("result refused");
            }
        }
    }
};

void UpdateSummaryAllSections(benchmark::State& state)
{
    Event event;
    qm::EntryServices services;
    services.competition = &event.competition;
    services.result = event.result.get();
    services.env = &event.env;
    services.scoreText = &event.parser;
    services.registry = &event.registry;
    qm::EntryController entry(services);
    entry.Load();
    entry.Initialise(0);
    entry.SetBoardNo(14, false);
    if (entry.SectionShown != 0 || entry.Lines.size() != kSections * kTables + 1)
        state.SkipWithError("the board's list is not as built");
    for (auto _ : state) {
        entry.UpdateSummary(false);
        benchmark::DoNotOptimize(entry.Lines.data());
    }
    state.counters["lines"] = static_cast<double>(entry.Lines.size());
}
BENCHMARK(UpdateSummaryAllSections)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
