// The fewest-replays proposal of a Swiss pairs session: a pool of 200 or 1,000 pairs
// in ranking order after ten earlier sessions of random matches (each pair met one
// other pair on 3 boards a session, a few twice), the problem built from the replay
// history, solved by matching and seated. The matcher and seating alone, and the
// whole proposal the seat-assignment window makes when it opens: the pool from the
// ranking, the history from the earlier sessions' records, the matcher and the
// seating.
#include "bench/BenchCompetition.h"
#include "program/competition/Competitor.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/wizards/PairingStrategy.h"
#include "program/wizards/SwissReplays.h"
#include "program/wizards/SwissSeating.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct SwissField : bench::BenchCompetition {
    explicit SwissField(int pairs) : BenchCompetition(false, false, 0)
    {
        for (int n = 1; n <= pairs; ++n)
            pool.push_back(result->MakeSureCompetitorExists(n, false));
        std::mt19937 random(56);
        std::vector<int> order(static_cast<size_t>(pairs));
        std::iota(order.begin(), order.end(), 1);
        for (int session = 1; session <= 10; ++session) {
            std::shuffle(order.begin(), order.end(), random);
            for (size_t i = 0; i + 1 < order.size(); i += 2)
                replays.AddReplays(order[i], order[i + 1], 3);
        }
    }

    std::vector<qm::CompetitorPtr> pool;
    qm::SwissReplays replays;
};

void FewestReplaysProposal(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    SwissField field(pairs);
    for (auto _ : state) {
        for (const qm::CompetitorPtr& c : field.pool)
            c->SwissSeatCode = qm::kSwissNotYetSeated;
        qm::cPairingStrategy strategy;
        strategy.getBestPairings(field.pool, field.replays, 1, pairs / 2, nullptr);
        benchmark::DoNotOptimize(strategy.BestScore());
    }
}
BENCHMARK(FewestReplaysProposal)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// A Swiss pairs event of eleven sessions, each a one-round match at every table; the
// first ten played (each pair's record names its opponent on boards 1 to 3) and
// ranked in a random order after the tenth.
struct SwissEvent : bench::BenchCompetition {
    explicit SwissEvent(int pairs) : BenchCompetition(false, false, 0)
    {
        constexpr int kSessions = 11;
        while (competition->NumberOfSessions() < kSessions) {
            qm::SessionPtr next;
            competition->AddSession(next);
        }
        result->ResetSessionScoringInfo(kSessions);
        for (int session = 1; session <= kSessions; ++session) {
            qm::WizardSettings settings;
            settings.Choice = qm::WizardChoice::SwissPairs;
            settings.Swiss.Tables = pairs / 2;
            settings.Swiss.BoardsPerMatch = 3;
            auto movement = std::make_shared<qm::cMovement>(qm::MovementContext{competition.get(), &registry});
            movement->InitialiseFromWizard(1, settings);
            competition->SetMovement(1, session, movement);
        }
        std::vector<qm::CompetitorPtr> pool;
        for (int n = 1; n <= pairs; ++n)
            pool.push_back(result->MakeSureCompetitorExists(n, false));
        std::mt19937 random(56);
        std::vector<size_t> order(pool.size());
        std::iota(order.begin(), order.end(), size_t{0});
        for (int session = 1; session < kSessions; ++session) {
            std::shuffle(order.begin(), order.end(), random);
            for (size_t i = 0; i + 1 < order.size(); i += 2)
                for (int board = 1; board <= 3; ++board) {
                    Met(*pool[order[i]], session, board) = pool[order[i + 1]]->SectionAndNumber;
                    Met(*pool[order[i + 1]], session, board) = pool[order[i]]->SectionAndNumber;
                }
        }
        std::shuffle(order.begin(), order.end(), random);
        auto ranking = std::make_shared<qm::RankingPool>();
        for (size_t i : order)
            ranking->push_back(pool[i]);
        result->SessionInfo(kSessions - 1).OverallRanking = ranking;
        result->SetSwissAvoidRematches(true);
    }

    // The opponent a pair's record names on a board of a session.
    static qint16& Met(qm::cCompetitor& c, int session, int board)
    {
        if (c.SessionScores.size() <= size_t(session))
            c.SessionScores.resize(size_t(session) + 1);
        qm::SessionData& d = c.SessionScores[size_t(session)];
        if (d.Boards.size() <= size_t(board))
            d.Boards.resize(size_t(board) + 1);
        return d.Boards[size_t(board)].Opponent;
    }
};

void WholeSeatAssignmentsProposal(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    SwissEvent event(pairs);
    for (auto _ : state) {
        qm::SwissSeating seating(*event.result, *event.competition);
        seating.Initialise(1, 11);
        seating.ReseatFrom(1, 1);
        benchmark::DoNotOptimize(seating.CheckSeatedOnce());
    }
}
BENCHMARK(WholeSeatAssignmentsProposal)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
