// Reading a 200 KB hand file whole, as the hand readers do, with the default limit
// and the largest one in use: its time, the bytes the returned buffer keeps and the
// process's peak resident size.
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

QByteArray HandFile()
{
    QByteArray file;
    for (int board = 1; file.size() < 200 * 1024; ++board) {
        file += "[Event \"Club\"]\r\n[Board \"" + QByteArray::number(board) + "\"]\r\n[Dealer \"N\"]\r\n"
                "[Vulnerable \"None\"]\r\n"
                "[Deal \"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4\"]\r\n\r\n";
    }
    return file;
}

double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void BM_ReadWholeHandFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hands.pbn"));
    qm::WriteFileAtomically(path, HandFile());
    const qint64 limit = state.range(0) * 1024 * 1024;
    qint64 kept = 0;
    for (auto _ : state) {
        const QByteArray bytes = qm::ReadWholeFile(path, limit);
        kept = bytes.capacity();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["file_KiB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
    state.counters["kept_KiB"] = static_cast<double>(kept) / 1024.0;
    state.counters["peak_RSS_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_ReadWholeHandFile)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
