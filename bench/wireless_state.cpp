// The progress of a wireless session: 4 sections of 25 tables, 10 rounds of 3 boards
// (every table plays the round's three boards; NS pair t stays at table t, EW pair
// 25 + ((t + r) mod 25) + 1 meets it in round r), with a result in the database for
// every board played: 3,000 results. getCompetitionState builds the tree from the
// movement rows and marks the results; updateCompetitionState marks them again in the
// tree the caller holds.
#include "bench/BenchMain.h"
#include "bench/PrimedWireless.h"
#include "wirelessdb/Tabulink.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStateSections = 4;
constexpr int kStateTables = 25;
constexpr int kStateRounds = 10;
constexpr int kStateBoardsPerRound = 3;

struct StateEvent : bench::PrimedWireless {
    StateEvent()
    {
        qm::cDatabase& db = wireless->Database();
        qm::cDatabase::Transaction transaction(db);
        for (int section = 1; section <= kStateSections; ++section) {
            wireless->CreateSection(static_cast<qint16>(section), kStateTables);
            for (int round = 1; round <= kStateRounds; ++round) {
                for (int table = 1; table <= kStateTables; ++table) {
                    const int low = (round - 1) * kStateBoardsPerRound + 1;
                    const int ew = kStateTables + (table + round) % kStateTables + 1;
                    db.Execute(QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, "
                                              "LowBoard, HighBoard, BoxNo) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                               {section, table, round, table, ew, low, low + kStateBoardsPerRound - 1});
                    for (int board = low; board < low + kStateBoardsPerRound; ++board)
                        db.Execute(QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, "
                                                  "PairNS, PairEW, Declarer, \"NS/EW\", Contract, Result) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?, 'N', '3NT', '=')"),
                                   {section, table, round, board, table, ew, table});
                }
            }
        }
        transaction.Commit();
    }
};

void BuildTheCompetitionState(benchmark::State& state)
{
    StateEvent event;
    if (event.wireless->getCompetitionState().scoresToCome() != 0)
        state.SkipWithError("a board is left to score");
    for (auto _ : state)
        benchmark::DoNotOptimize(event.wireless->getCompetitionState());
    state.counters["results"] = kStateSections * kStateTables * kStateRounds * kStateBoardsPerRound;
}
BENCHMARK(BuildTheCompetitionState)->Unit(benchmark::kMillisecond);

void UpdateTheCompetitionState(benchmark::State& state)
{
    StateEvent event;
    qm::bmCompState tree = event.wireless->getCompetitionState();
    for (auto _ : state) {
        event.wireless->updateCompetitionState(tree);
        benchmark::DoNotOptimize(tree);
    }
    if (tree.scoresToCome() != 0)
        state.SkipWithError("a board is left to score");
}
BENCHMARK(UpdateTheCompetitionState)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
