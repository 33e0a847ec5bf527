// Saving and reading the results file of a large event: 20 sessions of 400 pairs in
// 20 ten-table sections, each section with its own board box of 25 boards played
// at every table, so 100,000 score lines with contract texts, and named pairs.
// Saving includes the atomic replace of the file on disk; reading starts from the
// bytes in memory and builds a fresh event.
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

constexpr int kSessions = 20;
constexpr int kSections = 20;
constexpr int kTables = 10;
constexpr int kBoards = 25;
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

    // A ten-table Mitchell in the section's own box: North-South 1 to 10 stay,
    // East-West 11 to 20 move up a table a round, five rounds of five boards.
    void AddMovement(int session, int section)
    {
        qm::cCompetition& c = host.Event().competition;
        auto m = std::make_shared<qm::cMovement>(qm::MovementContext{&c, &registry, nullptr, &host.Event().env});
        qm::MovementBuilder b(*m);
        for (int r = 1; r <= 5; ++r)
            for (int t = 1; t <= kTables; ++t)
                b.Slot(t, {.set = (t + r - 2) % 5 + 1, .box = section, .ns = t, .ew = kTables + 1 + (t + r) % kTables});
        m->BuildBoardSetGroups(kBoards);
        c.SetMovement(section, session, m);
    }

    void Build()
    {
        qm::EventModel& e = host.Event();
        qm::cCompetition& c = e.competition;
        c.SetUniqueNumbersAcrossSections(false);
        for (int s = 1; s <= kSessions; ++s)
            c.MakeSureSectionExists(s, kSections);
        for (int s = 1; s <= kSessions; ++s)
            for (int t = 1; t <= kSections; ++t)
                AddMovement(s, t);
        for (int t = 1; t <= kSections; ++t)
            for (int p = 1; p <= 2 * kTables; ++p)
                e.result.MakeSureCompetitorExists(c.MakeSectionAndNumber(t, p), false)
                    ->CompetitorName(QStringLiteral("Player %1 & Player %2").arg(2 * p).arg(2 * p + 1));
        int k = 0;
        for (int s = 1; s <= kSessions; ++s)
            for (int t = 1; t <= kSections; ++t)
                for (int b = 1; b <= kBoards; ++b) {
                    qm::cBoard& board = qm::BoardOf(*e.result.Board(b, t, s, true));
                    for (int table = 1; table <= kTables; ++table, ++k) {
                        const int ns = c.MakeSectionAndNumber(t, table);
                        const int ew = c.MakeSectionAndNumber(t, kTables + 1 + (table + b) % kTables);
                        const size_t pick = static_cast<size_t>(k) % kScores.size();
                        if (board.AddScore(ns, ew, kScores[pick], kContracts[pick], {}, false, 0, 0, table,
                                           QStringLiteral("SA"))
                            != 0)
                            throw std::logic_error("a line was not stored");
                    }
                }
    }
};

void BM_SaveResultsFile(benchmark::State& state)
{
    Program program;
    program.Build();
    const QString path = program.home.filePath(QStringLiteral("big.prs"));
    for (auto _ : state)
        qm::SaveResultsFile(path, program.host.Event(), qm::kResultsFileVersion, program.services);
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_SaveResultsFile)->Unit(benchmark::kMillisecond);

void BM_ReadResultsFile(benchmark::State& state)
{
    Program source;
    source.Build();
    const QByteArray bytes = qm::WriteResultsFile(source.host.Event(), qm::kResultsFileVersion, source.services);
    Program program;
    for (auto _ : state) {
        state.PauseTiming();  // the last read's event goes first
        program.host.ReplaceEvent(program.host.NewEvent());
        state.ResumeTiming();
        if (!qm::ReadResultsBytes(bytes, QStringLiteral("big.prs"), qm::ReadMode::Open, program.services))
            state.SkipWithError("the file did not read");
    }
}
BENCHMARK(BM_ReadResultsFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
