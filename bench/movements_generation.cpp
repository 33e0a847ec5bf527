// A 30-table Mitchell with an arrow switch at round 16 and 60 boards: generated
// from the wizard's settings, checked (every competitor meets each board set once,
// the expected scores of every board, the shared-board flags of every table and
// round), written as card bytes and read back. And a 100-table Swiss pairs match,
// its boards circulating round groups of 10 tables, generated for a second session
// and its 200 pairs seated by the ranking after the first.
#include "bench/BenchCompetition.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Interaction.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

class Host : public qm::MovementHost {
public:
    int GetDefaultTotalBoards() const override { return 60; }
    bool ConnectedToBridgematePro() const override { return false; }
    void ShowBoardSetSizes(qm::cMovement&) override {}
};

// A Mitchell card asks nothing; any question is answered No.
class NoPrompter : public qm::Prompter {
public:
    using qm::Prompter::ask;
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::No; }
};

void BM_GenerateCheckAndRoundTripMitchell(benchmark::State& state)
{
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    qm::cCompetition competition{qm::CompetitionServices{&registry, nullptr}};
    Host host;
    NoPrompter prompter;
    const qm::MovementContext context{&competition, &registry, &host};

    qm::WizardSettings settings;
    settings.Mitchell.Tables = 30;
    settings.Mitchell.Switches = qm::cSwitchSchedule{16};
    for (auto _ : state) {
        qm::cMovement movement(context);
        movement.InitialiseFromWizard(1, settings);
        movement.CheckValidity();
        int expected = 0;
        for (const qm::cBoardRange& range : movement.BoardRanges())
            for (int board = range.LowBoardNo; board <= range.HighBoardNo; ++board)
                expected += movement.ExpectedScores(board, range.boxNo);
        int shared = 0;
        for (int t = 1; t <= movement.MaxTableNo(); ++t)
            for (int r = 1; r <= movement.RoundsAtTable(t); ++r)
                shared += movement.usingSharedBoards(t, r) ? 1 : 0;
        const QByteArray card = movement.MovementCardBytes();
        qm::cMovement back(context);
        back.ParseMovementCard(card, prompter);
        benchmark::DoNotOptimize(shared);
        if (expected != 60 * movement.MaxRoundsPerTable() || movement.TotalBoards() != 60 || back.MaxTableNo() != 30
            || back.MovementCardBytes() != card)
            state.SkipWithError("the movement did not come out as generated");
    }
}
BENCHMARK(BM_GenerateCheckAndRoundTripMitchell)->Unit(benchmark::kMillisecond);

void BM_GenerateAndSeatSwissPairs(benchmark::State& state)
{
    bench::BenchCompetition event(false, false, 0);
    Host host;
    const qm::MovementContext context{event.competition.get(), &event.registry, &host};
    qm::WizardSettings settings;
    settings.Choice = qm::WizardChoice::SwissPairs;
    settings.Swiss.Tables = 100;
    settings.Swiss.GroupSize = 10;
    settings.Swiss.BoardsPerMatch = 30;
    settings.Swiss.SkipOwnBoards = true;

    // Session 1 seated pairs 1 to 200; they are ranked from the highest number down.
    auto first = std::make_shared<qm::cMovement>(context);
    first->InitialiseFromWizard(1, settings);
    event.competition->SetMovement(1, 1, first);
    qm::SessionPtr second;
    event.competition->AddSession(second);
    event.result->ResetSessionScoringInfo(2);
    auto ranking = std::make_shared<qm::RankingPool>();
    for (int pair = 1; pair <= 200; ++pair)
        event.result->MakeSureCompetitorExists(pair, false);
    for (int pair = 200; pair >= 1; --pair)
        ranking->push_back(event.result->MakeSureCompetitorExists(pair, false));
    event.result->SessionInfo(1).OverallRanking = ranking;

    for (auto _ : state) {
        qm::cMovement movement(context);
        movement.InitialiseFromWizard(1, settings);
        movement.SetSessionNo(2);
        movement.SetByRanking(*event.result);
        if (movement.MaxRoundsPerTable() != 9 || movement.NSAtTable(1, 1, false) != 200
            || movement.EWAtTable(100, 9, false) != 1)
            state.SkipWithError("the match did not come out as generated and seated");
    }
}
BENCHMARK(BM_GenerateAndSeatSwissPairs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
