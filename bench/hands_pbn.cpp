// Reading a PBN file of 1,000 boards (one game per board, results tags included).
#include "program/hands/HandSet.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

// All the games hold the same deal and results; only the board number changes, from 1 to 1000, and
// an empty line ends each game.
QByteArray ThousandBoards()
{
    QByteArray file;
    for (int board = 1; board <= 1000; ++board) {
        file += "[Event \"Club\"]\r\n[Board \"" + QByteArray::number(board) + "\"]\r\n[Dealer \"N\"]\r\n"
                "[Vulnerable \"None\"]\r\n"
                "[Deal \"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4\"]\r\n"
                "[Contract \"4S\"]\r\n[Declarer \"W\"]\r\n[Result \"10\"]\r\n\r\n";
    }
    return file;
}

void BM_ReadThousandBoardPbn(benchmark::State& state)
{
    // Built once before the loop, so the timing leaves out the making of the text.
    const QByteArray file = ThousandBoards();
    for (auto _ : state) {
        // A new set for each pass, so the count of 1000 below reflects this read alone; its
        // construction and destruction are timed too.
        qm::cHandSet set;
        const QString errors = set.RestoreFromPBN(file, 0, 1, false, nullptr);
        benchmark::DoNotOptimize(errors);
        if (set.Deals().size() != 1000)
            state.SkipWithError("not every board was read");
    }
}
BENCHMARK(BM_ReadThousandBoardPbn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
