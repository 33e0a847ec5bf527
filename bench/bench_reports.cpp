// The HTML result report on a large field: 400 pairs in 25 sections of 8 tables,
// every section's boards in box 1 (200 lines a board), scored once. Each run
// writes the whole report (heading, grid, ranking lists with links to the
// personal pages, footer) to a file, as the Export menu's HTML command does; with
// every board's traveller before it (27 boards of 200 lines); and the score cards
// of all 400 pairs into one open page, held in memory.
#include "bench/BenchMain.h"
#include "bench/PanesField.h"
#include "program/mainwindow/MainState.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ReportCommands.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/Report.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// The main state stands for the main window: the report reads its folders.
struct Field : bench::PanesField {
    std::unique_ptr<qm::MainState> state;
    Field() : PanesField(true)
    {
        state = std::make_unique<qm::MainState>(program);
        Score(state.get());
    }
    ~Field() { panes.reset(); }  // the panes speak to the state
};

// Argument 1: every board's traveller first, in the same page.
void HtmlResultReport(benchmark::State& bench)
{
    const bool travellers = bench.range(0) != 0;
    Field field;
    qm::EventModel& event = field.program.Event();
    qm::EventReportSources sources(*field.state);
    const qm::RankingLists lists{field.panes->queries, field.panes->positions};
    qm::HtmlReportOptions options(field.program.registry, event.result.CurrentCompType());
    options.ResetTexts(QString(), QString());
    const QString path = field.home.filePath(QStringLiteral("Club Night.htm"));
    for (auto _ : bench) {
        qm::cReport report(event.result, event.competition, sources, &options, &lists);
        report.UseBoards(event.env, *event.scoreText);
        report.OpenReport(path, qm::ReportKind::kHtmlFile, travellers);
        if (travellers) {
            report.FullDetailsReport(QStringLiteral("Club Night.htm"));
            report.LeaveGap();
        }
        report.ResultReport(true, false, QString(), QString(), QString(), !travellers, QStringLiteral("Club Night"));
    }
    bench.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(HtmlResultReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ScoreCardsOfEveryPair(benchmark::State& bench)
{
    Field field;
    qm::EventModel& event = field.program.Event();
    qm::EventReportSources sources(*field.state);
    const QString path = field.home.filePath(QStringLiteral("cards.htm"));
    std::vector<qm::CompetitorPtr> pairs;
    for (const qm::CompetitorPtr& c : event.result.GetCompetitorSet(1, 0, 0, event.result.CurrentSession(), false))
        pairs.push_back(c);
    for (auto _ : bench) {
        qm::cReport report(event.result, event.competition, sources, nullptr);
        report.UseBoards(event.env, *event.scoreText);
        report.OpenReport(path, qm::ReportKind::kHtmlFile, false);
        for (const qm::CompetitorPtr& pair : pairs)
            report.ScoreCardReport(0, pair, true);
        bench.PauseTiming();
        report.CloseReport();
        bench.ResumeTiming();
    }
    bench.counters["cards"] = static_cast<double>(pairs.size());
    bench.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(ScoreCardsOfEveryPair)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
