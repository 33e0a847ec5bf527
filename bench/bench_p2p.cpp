// The pay-to-play report on a large field: 400 pairs in 25 sections of 8 tables,
// 5,400 traveller lines, scored once. Each run builds the whole document and its
// bytes in memory, as the report writer does before storing them.
#include "bench/BenchMain.h"
#include "bench/PanesField.h"
#include "program/exports/P2PReport.h"
#include "program/files/P2PReportInfo.h"

#include <benchmark/benchmark.h>

namespace {

void P2PReportOfALargeEvent(benchmark::State& bench)
{
    bench::PanesField field(false);
    field.Score();
    qm::EventModel& event = field.program.Event();
    event.competition.AttachMainWindow(&field.hooks);
    qm::P2PReportInfo& info = field.program.p2pReport;
    info.fields.clubName = QStringLiteral("Anytown Bridge Club");
    info.title = QStringLiteral("Pairs");
    const qm::P2PReportSources sources{&event, &info, &field.program.registry, QStringLiteral("0.1.0")};
    qsizetype size = 0;
    for (auto _ : bench) {
        qm::P2PReport report(sources);
        const QByteArray bytes = qm::P2PReport::Bytes(report.Text());
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    bench.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(P2PReportOfALargeEvent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
