// The main window's panes on a large field: 400 pairs in 25 sections of 8 tables,
// a board box each, 27 boards, 5,400 score lines, typed through the real boards of
// a real event. Filling the grid (collect, text, model reset), and a whole
// rescore-and-refresh cycle (the scoring run, grid, positions, board list and the
// three model resets) as the main window's "&Result" button runs it; the same cycle
// on the field stratified, its players spread over the four strata, at club level
// with the real master-point calculator awarding points.
#include "bench/BenchMain.h"
#include "bench/PanesField.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "tests/support/FakeMovement.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace {

struct Field : bench::PanesField {
    Field() : PanesField(false) { Score(); }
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

struct StratifiedAwardsField : bench::PanesField {
    StratifiedAwardsField() : PanesField(false, "ZelMP_EBU.so")
    {
        qm::EventModel& event = program.Event();
        event.competition.SetStratified(true);
        event.result.MasterPointsLevel = 1;
        event.result.DefaultMasterPointsColour = 0;
        int k = 0;
        for (bool ew : {false, true})
            for (const qm::CompetitorPtr& competitor : event.result.GetPool(ew).items()) {
                competitor->Player1Stratum = static_cast<qint16>(1 + k % 4);
                competitor->Player2Stratum = static_cast<qint16>(1 + (k / 4) % 4);
                ++k;
            }
        Score();
    }
};

void RescoreAndRefreshStratifiedWithAwards(benchmark::State& state)
{
    StratifiedAwardsField field;
    qm::ResultViews& views = field.panes->views;
    for (auto _ : state) {
        views.ScoreUp_Click();
        benchmark::DoNotOptimize(views.PositionsText());
    }
    double points = 0;
    for (bool ew : {false, true})
        for (const qm::CompetitorPtr& competitor : field.program.Event().result.GetPool(ew).items())
            for (const qm::MasterPointAwardPtr& award : competitor->MasterPointAwards)
                points += award->Points;
    if (points <= 0 || !views.PositionsText().contains(QStringLiteral("Results for D stratum")))
        state.SkipWithError("no master points awarded or no stratum lists");
    state.counters["positionLines"] = views.positionsModel.rowCount();
    state.counters["masterPoints"] = points;
}
BENCHMARK(RescoreAndRefreshStratifiedWithAwards)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
