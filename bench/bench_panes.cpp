// The main window's panes on a large field: 400 pairs in 25 sections of 8 tables,
// a board box each, 27 boards, 5,400 score lines, typed through the real boards of
// a real event. Filling the grid (collect, text, model reset), and a whole
// rescore-and-refresh cycle (the scoring run, grid, positions, board list and the
// three model resets) as the main window's "&Result" button runs it.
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

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
