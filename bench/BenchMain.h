#pragma once
// The benchmarks' main: Qt's application object, then every registered benchmark.
// Benchmarks that paint pass QApplication (their source includes it) and run on the
// offscreen platform.

#include <QCoreApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <type_traits>

namespace bench {

template <class Application = QCoreApplication>
int RunBenchmarks(int argc, char** argv)
{
    if constexpr (!std::is_same_v<Application, QCoreApplication>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
