// Start-up of the program to its main window's first paint, and on to the moment it is
// ready for the director's first key (what start-up left for after the first paint
// done, the event loop idle), against the floor (bench_startup_floor: the least Qt
// Widgets program showing a main window with a line of text, linked with every shared
// library the program is linked with): the goal is the program within 1.2 times the
// floor, to the first paint and to ready. Two more yardsticks are started beside them:
// the least program (bench_startup_minimal: an application object and an empty main
// window) and the least program with a line of text (bench_startup_text: the font
// database loaded, as for any text), which part what the fonts cost from what the
// libraries cost. The four are started as processes in turn, on the same platform
// plugin (offscreen unless QT_QPA_PLATFORM says otherwise, e.g. xcb under xvfb-run, the
// benchmark then keeping the display open throughout), with
// QUILLMARK_EXIT_AFTER_FIRST_PAINT set: each says "first paint" once its window has
// painted, then "ready" with the time from the paint to the idle loop, and closes its
// window as File > Exit does (platform/ui/FirstPaintExit.h). The program starts in a
// prepared home where the results files are registered, so no question waits. Reported
// as medians of the alternated starts: elapsed time to the first paint and to ready,
// from the "ready" line to the end of the process, and the processor time of the whole
// process.
// A second case starts the program on an evening's results file (a 7-table Mitchell
// of 21 boards, every player named, 147 results, scored as the file is opened) and
// reports the same figures, the exit being the one a director sees after the evening.
#include "bench/BenchMain.h"
#include "platform/AppContext.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/entry/EntrySeams.h"
#include "program/files/EventModel.h"
#include "program/files/ResultsFile.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/FileTypeRegistration.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/TestResults.h"
#include "program/movements/Movement.h"
#include "program/movements/MovementHost.h"
#include "program/movements/WizardSettings.h"
#include "program/names/Membership.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kRounds = 15;
constexpr int kTimeoutMs = 60000;

struct Start {
    double paintMs = 0;  // from the start of the process to "first paint"
    double readyMs = 0;  // from the start of the process to the idle loop after the paint
    double exitMs = 0;   // from the "ready" line to the end of the process
    double cpuMs = 0;    // user and system time of the whole process
};

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Waits for a line beginning with the word, or for the process to end or the time to run
// out; the rest of the line, once seen. What was read past the line stays in seen.
std::optional<std::string> ReadLine(int fd, std::string& seen, const std::string& word)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    for (;;) {
        const size_t at = seen.find(word);
        const size_t end = at == std::string::npos ? at : seen.find('\n', at);
        if (end != std::string::npos) {
            std::string rest = seen.substr(at + word.size(), end - at - word.size());
            seen.erase(0, end + 1);
            return rest;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return std::nullopt;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        seen.append(buffer, static_cast<size_t>(n));
    }
}

std::optional<Start> StartOnce(const std::string& program, const std::string& file = std::string())
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), file.empty() ? nullptr : const_cast<char*>(file.c_str()),
                    nullptr};
    pid_t pid = 0;
    const auto begin = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string seen;
    const bool painted = ReadLine(out[0], seen, "first paint").has_value();
    const auto paint = Clock::now();
    const std::optional<std::string> ready = painted ? ReadLine(out[0], seen, "ready ") : std::nullopt;
    const auto readyLine = Clock::now();
    if (!ready)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = Clock::now();
    close(out[0]);
    if (!ready || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    const double paintMs = MsBetween(begin, paint);
    return Start{paintMs, paintMs + std::strtod(ready->c_str(), nullptr), MsBetween(readyLine, end),
                 ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> paint, ready, exit, cpu;
    void Add(const Start& s)
    {
        paint.push_back(s.paintMs);
        ready.push_back(s.readyMs);
        exit.push_back(s.exitMs);
        cpu.push_back(s.cpuMs);
    }
};

void BM_StartUpToFirstPaint(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("QUILLMARK_HOME", home.path().toLocal8Bit());
    qputenv("QUILLMARK_EXIT_AFTER_FIRST_PAINT", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString folder = QCoreApplication::applicationDirPath();
    const std::string minimal = (folder + QStringLiteral("/bench_startup_minimal")).toStdString();
    const std::string text = (folder + QStringLiteral("/bench_startup_text")).toStdString();
    const std::string floor = (folder + QStringLiteral("/bench_startup_floor")).toStdString();
    const std::string program = (folder + QStringLiteral("/quillmark")).toStdString();
    // Registration answered: the start-up asks nothing.
    qm::XdgResultsFileTypes(qm::FolderMap::FromEnvironment(), QString::fromStdString(program)).Register();

    Series least, texted, floored, quillmark;
    for (auto _ : state) {
        // One start of each first, unmeasured, so each reads its libraries from the cache.
        if (!StartOnce(minimal) || !StartOnce(text) || !StartOnce(floor) || !StartOnce(program)) {
            state.SkipWithError("a program did not reach its first paint");
            return;
        }
        for (int round = 0; round < kRounds; ++round) {
            const auto a = StartOnce(minimal);
            const auto t = StartOnce(text);
            const auto f = StartOnce(floor);
            const auto b = StartOnce(program);
            if (!a || !t || !f || !b) {
                state.SkipWithError("a program did not reach its first paint");
                return;
            }
            least.Add(*a);
            texted.Add(*t);
            floored.Add(*f);
            quillmark.Add(*b);
        }
    }
    state.counters["minimal_ms"] = Median(least.paint);
    state.counters["quillmark_ms"] = Median(quillmark.paint);
    state.counters["ratio"] = Median(quillmark.paint) / Median(least.paint);
    state.counters["text_ms"] = Median(texted.paint);
    state.counters["text_ratio"] = Median(texted.paint) / Median(least.paint);
    state.counters["floor_ms"] = Median(floored.paint);
    state.counters["floor_ratio"] = Median(floored.paint) / Median(least.paint);
    // The goal's figures: the program over the floor, to the first paint and to ready.
    state.counters["quillmark_ready_ms"] = Median(quillmark.ready);
    state.counters["floor_ready_ms"] = Median(floored.ready);
    state.counters["over_floor"] = Median(quillmark.paint) / Median(floored.paint);
    state.counters["ready_over_floor"] = Median(quillmark.ready) / Median(floored.ready);
    state.counters["minimal_cpu_ms"] = Median(least.cpu);
    state.counters["quillmark_cpu_ms"] = Median(quillmark.cpu);
    state.counters["minimal_exit_ms"] = Median(least.exit);
    state.counters["quillmark_exit_ms"] = Median(quillmark.exit);
}
BENCHMARK(BM_StartUpToFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every question gets OK.
class EveningPrompter : public qm::Prompter {
public:
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::OK; }
};

class EveningMovementHost : public qm::MovementHost {
public:
    int GetDefaultTotalBoards() const override { return 21; }
    bool ConnectedToBridgematePro() const override { return false; }
    void ShowBoardSetSizes(qm::cMovement&) override {}
};

// The evening's results file, written as the program saves it: a 7-table Mitchell of
// 21 boards, every player named, a result on every board of every round (147).
QString WriteEvening(const QString& folder)
{
    qm::Services services;
    services.prompter = std::make_unique<EveningPrompter>();
    services.clock = std::make_unique<qm::SystemClock>();
    qm::AppContext app(qm::FolderMap::UnderRoot(folder), std::make_unique<qm::SettingsStore>(), std::move(services));
    qm::ProgramContext program(app);
    program.membership =
        std::make_unique<qm::Membership>(program.registry, program.trace, qm::ClubDataFolder(app.folders()), true);
    qm::MainState state(program);
    qm::EventModel& event = program.NewEvent();
    EveningMovementHost host;
    qm::WizardSettings settings;
    settings.Mitchell.Tables = 7;
    auto movement =
        std::make_shared<qm::cMovement>(qm::MovementContext{&event.competition, &program.registry, &host, &event.env});
    movement->InitialiseFromWizard(1, settings);
    event.competition.SetMovement(1, 1, movement);
    event.competition.SetName(QStringLiteral("Evening Pairs"));
    qm::BoardLineStore store;
    qm::SeededRandomSource random(20261215);
    qm::TestResultsGenerator generator(event, store, random);
    generator.CreateTestResults(1, 1);
    generator.NameCompetitors();
    const QString path = folder + QStringLiteral("/Evening Pairs.prs");
    qm::SaveResultsFile(path, event, qm::kResultsFileVersion, state.Commands().Services());
    return path;
}

void BM_ExitAfterAnEvening(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("QUILLMARK_HOME", home.path().toLocal8Bit());
    qputenv("QUILLMARK_EXIT_AFTER_FIRST_PAINT", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string program = (QCoreApplication::applicationDirPath() + QStringLiteral("/quillmark")).toStdString();
    qm::XdgResultsFileTypes(qm::FolderMap::FromEnvironment(), QString::fromStdString(program)).Register();
    const std::string evening = WriteEvening(home.path()).toStdString();

    Series runs;
    for (auto _ : state) {
        if (!StartOnce(program, evening)) {
            state.SkipWithError("the program did not open the evening");
            return;
        }
        for (int round = 0; round < kRounds; ++round) {
            const auto run = StartOnce(program, evening);
            if (!run) {
                state.SkipWithError("the program did not open the evening");
                return;
            }
            runs.Add(*run);
        }
    }
    state.counters["paint_ms"] = Median(runs.paint);
    state.counters["ready_ms"] = Median(runs.ready);
    state.counters["exit_ms"] = Median(runs.exit);
    state.counters["cpu_ms"] = Median(runs.cpu);
}
BENCHMARK(BM_ExitAfterAnEvening)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Under X the benchmark holds a connection to the display while it starts the
    // programs. A display server left without a client resets itself (compiles its
    // keyboard map and reads its fonts again), and the next program started would wait
    // for that: a wait of the server's, not of the program's, added to every start alike,
    // which would bring every ratio nearer 1.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("xcb")))
        return bench::RunBenchmarks<QGuiApplication, bench::Platform::AsTheEnvironmentSays>(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
