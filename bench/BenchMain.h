#pragma once
// The benchmarks' main: Qt's application object, then every registered benchmark.
// Benchmarks that paint pass QApplication (their source includes it) and run on the
// offscreen platform; one that starts programs on the platform the environment names
// passes QGuiApplication and Platform::AsTheEnvironmentSays.

#include <QCoreApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <type_traits>

namespace bench {

enum class Platform { Offscreen, AsTheEnvironmentSays };

template <class Application = QCoreApplication, Platform platform = Platform::Offscreen>
int RunBenchmarks(int argc, char** argv)
{
    if constexpr (!std::is_same_v<Application, QCoreApplication> && platform == Platform::Offscreen)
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
