// Filling the name picker with 50,000 members in name order, then its first paint
// (every text measured, the columns laid out, the visible ones drawn).
#include "bench/BenchMain.h"
#include "components/namepicker/NamePicker.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

// Both benchmarks generate their names before timing starts and then fill a new picker in every
// iteration, so no entries carry over and the picker's construction and destruction are part of
// the time. One also renders the picker, the other stops after the adds, so the two at 50,000
// names show what the paint costs. The numbers are zero-padded to six digits, as in "Member
// 000042, Alex", because text order would otherwise put 10 before 9.
QStringList MemberNames(int count)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Member %1, %2").arg(i, 6, 10, QLatin1Char('0')).arg(QStringLiteral("Alex"));
    return names;
}

void AddAndFirstPaint(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QStringList names = MemberNames(count);
    // The same size as the picker, so the whole widget is drawn; it is allocated once, outside the
    // timing.
    QImage image(800, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        qm::NamePicker picker;
        picker.setDiagnosticsFolder(QString());
        picker.resize(800, 400);
        for (int i = 0; i < count; ++i)
            picker.AddPlayer(names[i], i, 50);
        picker.render(&image);
        benchmark::DoNotOptimize(picker.Count());
    }
    // Reports the rate in names rather than iterations, which makes the two sizes comparable.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AddAndFirstPaint)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void AddOnly(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QStringList names = MemberNames(count);
    for (auto _ : state) {
        qm::NamePicker picker;
        for (int i = 0; i < count; ++i)
            picker.AddPlayer(names[i], i, 50);
        benchmark::DoNotOptimize(picker.Count());
    }
}
BENCHMARK(AddOnly)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv);
}
