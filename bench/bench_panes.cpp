// The main window's panes on a large field: 400 pairs in 25 sections of 8 tables,
// a board box each, 27 boards, 5,400 score lines, typed through the real boards of
// a real event. Filling the grid (collect, text, model reset), and a whole
// rescore-and-refresh cycle (the scoring run, grid, positions, board list and the
// three model resets) as the main window's "&Result" button runs it.
#include "bench/LargeEvent.h"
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

#include <memory>
#include <stdexcept>

namespace {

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
        bench::FillLargeEvent(event.competition, event.result, false);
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
