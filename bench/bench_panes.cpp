// The main window's panes on a large field: 400 pairs in 25 sections of 8 tables,
// a board box each, 27 boards, 5,400 score lines, typed through the real boards of
// a real event. Filling the grid (collect, text, model reset), and a whole
// rescore-and-refresh cycle (the scoring run, grid, positions, board list and the
// three model resets) as the main window's "&Result" button runs it.
#include "platform/AppContext.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/foundation/ScoreCodes.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/scoring/Board.h"
#include "tests/support/FakeMovement.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

constexpr int kSections = 25;
constexpr int kTables = 8;
constexpr int kBoards = 27;
constexpr std::array<qint16, 12> kScores{420, 450, 400, -50, -100, 170, 140, 620, 650, -200, 100, 110};

// Nothing is asked on the way: every question gets OK.
class QuietPrompter : public qm::Prompter {
public:
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::OK; }
};

class Hooks : public qm::MainWindowHooks {
public:
    QDate GetCompetitionDate() const override { return QDate(2026, 12, 13); }
    void SetCompetitionDate(const QDate&) override {}
    void CompetitionFormatChange() override {}
    void EntryCompetitionTypeChanged() override {}
};

class Windows : public qm::ResultViewsWindows {
public:
    void ShowAnomalies() override {}
    bool ChooseSections(const QString&, std::vector<int>&) override { return false; }
    void SelectSection(int) override {}
    void GridTextChanged() override {}
};

qm::Services QuietServices()
{
    qm::Services services;
    services.prompter = std::make_unique<QuietPrompter>();
    return services;
}

struct Field {
    QTemporaryDir home;
    qm::AppContext app{qm::FolderMap::UnderRoot(home.path()), std::make_unique<qm::SettingsStore>(), QuietServices()};
    qm::ProgramContext program{app};
    Hooks hooks;
    Windows windows;
    std::unique_ptr<qm::MainPanes> panes;

    Field()
    {
        qm::EventModel& event = program.NewEvent();
        qm::cCompetition& competition = event.competition;
        competition.SetUniqueNumbersAcrossSections(false);
        competition.MakeSureSectionExists(1, kSections);
        std::mt19937 random(20261213);
        std::uniform_int_distribution<size_t> pick(0, kScores.size() - 1);
        constexpr std::array<qint16, 4> played{qm::award::kPlayed, qm::award::kPlayed, qm::award::kPlayed,
                                               qm::award::kPlayed};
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
                qm::cBoard& b = qm::BoardOf(*event.result.Board(board, section, 1, true));
                for (int table = 1; table <= kTables; ++table)
                    if (b.AddScore(offset + table, offset + kTables + table, kScores[pick(random)], QString(), played,
                                   true, 0, 0, 0, QString())
                        != qm::boardcode::kStored)
                        throw std::runtime_error("result refused");
            }
        }
        panes = std::make_unique<qm::MainPanes>(program, hooks, windows);
        if (!panes->scoring.ScoreUp())
            throw std::runtime_error("the event did not score");
    }
};

void FillGrid(benchmark::State& state)
{
    Field field;
    qm::ResultViews& views = field.panes->views;
    for (auto _ : state) {
        qm::CollectedGrid grid = qm::CollectGrid(field.panes->queries, 1, false);
        QString text = qm::GridText(grid, true);
        benchmark::DoNotOptimize(text);
        views.gridModel.SetGrid(std::move(grid));
    }
    state.counters["rows"] = views.gridModel.rowCount();
    state.counters["columns"] = views.gridModel.columnCount();
}
BENCHMARK(FillGrid)->Unit(benchmark::kMillisecond);

void RescoreAndRefresh(benchmark::State& state)
{
    Field field;
    qm::ResultViews& views = field.panes->views;
    for (auto _ : state) {
        views.ScoreUp_Click();
        benchmark::DoNotOptimize(views.PositionsText());
    }
    state.counters["positionLines"] = views.positionsModel.rowCount();
    state.counters["boardItems"] = views.boardListModel.rowCount();
}
BENCHMARK(RescoreAndRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
