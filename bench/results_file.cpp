// Saving and reading the results file at the sizes clubs meet: one club evening (a
// section of 8 tables, 27 boards played at every table: 216 score lines), ten of them
// as the sessions of one file (2,160 lines), a hundred as 50 sessions of two sections
// (21,600 lines: a file holds at most 99 sessions), and the large
// event (20 sessions of 400 pairs in 20 ten-table sections of 25 boards each: 100,000
// lines), all with contract texts and named pairs. Saving includes the atomic replace
// of the file on disk; the save's serialisation alone (the bytes in memory) is the
// read's yardstick; reading starts from the bytes in memory and builds a fresh event.
// The goal is a read within 1.2 serialisations at every size.
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/foundation/Registry.h"
#include "program/files/EventModel.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFile.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/QuietReaderHost.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <stdexcept>

namespace {

// The size of a file: sessions, sections a session, tables a section, the rounds of a
// session and the boards of a round (every board is played at every table).
struct Size {
    int sessions, sections, tables, rounds, boardsPerRound;
    int boards() const { return rounds * boardsPerRound; }
};
constexpr Size kEvening{1, 1, 8, 9, 3};
constexpr Size kLargeEvent{20, 20, 10, 5, 5};

Size SizeOf(const benchmark::State& state)
{
    if (state.range(0) == 0)
        return kLargeEvent;
    Size size = kEvening;
    const int evenings = static_cast<int>(state.range(0));
    size.sections = evenings > 10 ? 2 : 1;
    size.sessions = evenings / size.sections;
    return size;
}

// The club's one, ten and a hundred evenings, then the large event (0).
void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("evenings");
    for (int evenings : {1, 10, 100, 0})
        b->Arg(evenings);
}

constexpr std::array<qint16, 6> kScores{420, 450, -50, 170, 620, -100};
const std::array<QString, 6> kContracts{QStringLiteral("4S= N"),  QStringLiteral("4S+1 N"), QStringLiteral("4S-1 N"),
                                        QStringLiteral("2H+1 S"), QStringLiteral("4H= S"),  QStringLiteral("3N-2 N")};

class NoQuestions : public qm::Prompter {
public:
    using Prompter::ask;
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::No; }
};

struct Program {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    NoQuestions prompter;
    qm::QuietReaderHost host{EventWith()};
    qm::P2PReportInfo report;
    qm::LinDataStore plays;
    qm::ResultsFileServices services;
    Size size = kLargeEvent;

    Program()
    {
        services.registry = &registry;
        services.prompter = &prompter;
        services.host = &host;
        services.report = &report;
        services.playRecords = &plays;
    }
    qm::EventServices EventWith()
    {
        qm::EventServices s;
        s.registry = &registry;
        s.prompter = &prompter;
        return s;
    }

    // A Mitchell in the section's own box: North-South 1 to T stay, East-West T + 1 to
    // 2T move up a table a round, each round a set of boards.
    void AddMovement(int session, int section)
    {
        qm::cCompetition& c = host.Event().competition;
        auto m = std::make_shared<qm::cMovement>(qm::MovementContext{&c, &registry, nullptr, &host.Event().env});
        qm::MovementBuilder b(*m);
        const int tables = size.tables;
        for (int r = 1; r <= size.rounds; ++r)
            for (int t = 1; t <= tables; ++t)
                b.Slot(t, {.set = (t + r - 2) % size.rounds + 1,
                           .box = section,
                           .ns = t,
                           .ew = tables + 1 + (t + r) % tables});
        m->BuildBoardSetGroups(size.boards());
        c.SetMovement(section, session, m);
    }

    void Build(const Size& wanted)
    {
        size = wanted;
        qm::EventModel& e = host.Event();
        qm::cCompetition& c = e.competition;
        c.SetUniqueNumbersAcrossSections(false);
        for (int s = 1; s <= size.sessions; ++s)
            c.MakeSureSectionExists(s, size.sections);
        for (int s = 1; s <= size.sessions; ++s)
            for (int t = 1; t <= size.sections; ++t)
                AddMovement(s, t);
        for (int t = 1; t <= size.sections; ++t)
            for (int p = 1; p <= 2 * size.tables; ++p)
                e.result.MakeSureCompetitorExists(c.MakeSectionAndNumber(t, p), false)
                    ->CompetitorName(QStringLiteral("Player %1 & Player %2").arg(2 * p).arg(2 * p + 1));
        int k = 0;
        for (int s = 1; s <= size.sessions; ++s)
            for (int t = 1; t <= size.sections; ++t)
                for (int b = 1; b <= size.boards(); ++b) {
                    qm::cBoard& board = qm::BoardOf(*e.result.Board(b, t, s, true));
                    for (int table = 1; table <= size.tables; ++table, ++k) {
                        const int ns = c.MakeSectionAndNumber(t, table);
                        const int ew = c.MakeSectionAndNumber(t, size.tables + 1 + (table + b) % size.tables);
                        const size_t pick = static_cast<size_t>(k) % kScores.size();
                        if (board.AddScore(ns, ew, kScores[pick], kContracts[pick], {}, false, 0, 0, table,
                                           QStringLiteral("SA"))
                            != 0)
                            throw std::logic_error("a line was not stored");
                    }
                }
    }
    double Lines() const { return double(size.sessions) * size.sections * size.tables * size.boards(); }
};

void BM_SaveResultsFile(benchmark::State& state)
{
    Program program;
    program.Build(SizeOf(state));
    const QString path = program.home.filePath(QStringLiteral("big.prs"));
    for (auto _ : state)
        qm::SaveResultsFile(path, program.host.Event(), qm::kResultsFileVersion, program.services);
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    state.counters["lines"] = program.Lines();
}
BENCHMARK(BM_SaveResultsFile)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The save's serialisation alone, the bytes in memory: the read's yardstick.
void BM_WriteResultsFile(benchmark::State& state)
{
    Program program;
    program.Build(SizeOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::WriteResultsFile(program.host.Event(), qm::kResultsFileVersion, program.services));
    state.counters["lines"] = program.Lines();
}
BENCHMARK(BM_WriteResultsFile)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_ReadResultsFile(benchmark::State& state)
{
    Program source;
    source.Build(SizeOf(state));
    const QByteArray bytes = qm::WriteResultsFile(source.host.Event(), qm::kResultsFileVersion, source.services);
    Program program;
    for (auto _ : state) {
        state.PauseTiming();  // the last read's event goes first
        program.host.ReplaceEvent(program.host.NewEvent());
        state.ResumeTiming();
        if (!qm::ReadResultsBytes(bytes, QStringLiteral("big.prs"), qm::ReadMode::Open, program.services))
            state.SkipWithError("the file did not read");
    }
    state.counters["lines"] = source.Lines();
}
BENCHMARK(BM_ReadResultsFile)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
