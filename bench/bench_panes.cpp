// The main window's panes on a large field: 400 pairs in 25 sections of 8 tables,
// a board box each, 27 boards, 5,400 score lines. Filling the grid (collect, text,
// model reset), and a whole rescore-and-refresh cycle (driver, grid, positions,
// board list and the three model resets). The competition is the tests' fakes.
#include "program/foundation/Anomalies.h"
#include "program/mainwindow/MainNeighbours.h"
#include "program/mainwindow/ResultViews.h"
#include "tests/mainwindow/FakeGrid.h"
#include "tests/mainwindow/FakePositions.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

constexpr int kSections = 25;
constexpr int kTables = 8;
constexpr int kBoards = 27;

struct Field {
    qm::FakeGridQueries grid;
    qm::FakeBoardListQueries boards;
    qm::FakePositionsQueries ranks;

    Field()
    {
        for (int section = 1; section <= kSections; ++section)
            for (int b = 1; b <= kBoards; ++b) {
                QList<int> lines(kTables, section);
                grid.AddBoard(b, lines, 1, section);
                boards.boards.push_back(grid.boards.back());
            }
        int position = 1;
        for (int section = 1; section <= kSections; ++section)
            for (int t = 1; t <= kTables; ++t)
                for (bool ew : {false, true}) {
                    const int number = section * 100 + t + (ew ? 50 : 0);
                    grid.competitors.push_back({number, ew});
                    for (int b = 1; b <= kBoards; ++b)
                        grid.Score(number, ew, b, QString::number((number + b) % 15));
                    ranks.field[number] = {QStringLiteral("Player %1 - Partner %1").arg(number),
                                           position++,
                                           false,
                                           double(number % 300),
                                           kBoards,
                                           50.0};
                }
    }
};

class Driver : public qm::ScoringDriver {
public:
    bool ScoreUp() override { return true; }
    int CurrentSession() const override { return 1; }
    int SectionFilter() const override { return 0; }
    void SetSectionFilter(int) override {}
    void ToggleSortOrder(bool) override {}
};

class Windows : public qm::ResultViewsWindows {
public:
    void ShowAnomalies() override {}
    bool ChooseSections(const QString&, std::vector<int>&) override { return false; }
    void SelectSection(int) override {}
    void GridTextChanged() override {}
};

void FillGrid(benchmark::State& state)
{
    Field field;
    qm::ScoreGridModel model;
    for (auto _ : state) {
        qm::CollectedGrid grid = qm::CollectGrid(field.grid, 1, false);
        QString text = qm::GridText(grid, true);
        benchmark::DoNotOptimize(text);
        model.SetGrid(std::move(grid));
    }
}
BENCHMARK(FillGrid)->Unit(benchmark::kMillisecond);

void RescoreAndRefresh(benchmark::State& state)
{
    Field field;
    qm::FakeRankingColumns columns{field.ranks};
    qm::FakePositionsWindow window;
    qm::PositionsProducer positions{field.ranks, columns, window, nullptr};
    qm::Anomalies anomalies;
    qm::NoWireless wireless;
    Driver driver;
    Windows windows;
    qm::ResultViews views{driver, field.grid, field.boards, positions, anomalies, wireless, windows, nullptr};
    for (auto _ : state) {
        columns.asked.clear();
        views.ScoreUp_Click();
        benchmark::DoNotOptimize(views.PositionsText());
    }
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
