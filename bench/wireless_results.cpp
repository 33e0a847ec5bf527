// Draining the wireless results poll into the boards: a 30-table section of 23 rounds
// of 3 boards (every table plays the round's three boards; NS pair t stays at table t,
// EW pair 30 + ((t + r) mod 30) + 1 meets it in round r), with 2,000 unread results in
// the wireless database. Each iteration makes every result unread again, then takes
// them in as the program's poll does at a tick (every unread row in one read, each
// result checked as typed and added to its board, then the rows marked read).
#include "bench/LargeEvent.h"
#include "platform/Interaction.h"
#include "program/entry/ScoreText.h"
#include "wirelessdb/Tabulink.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kTables = 30;
// The movement offers 30 x 23 x 3 = 2,070 boards to play, enough for the 2,000 results; the last
// 70 stay without one.
constexpr int kRounds = 23;
constexpr int kBoardsPerRound = 3;
constexpr int kResults = 2000;

// Gives pairs 31 to 60. Table 1 in round 1 meets 30 + 2 + 1 = 33; table 30 in round 23 has 53 mod
// 30 = 23 and meets 54. Within a round the 30 tables get 30 different pairs, and with fewer than
// 30 rounds no pair comes back to a table.
int EastWestAt(int table, int round)
{
    return kTables + (table + round) % kTables + 1;
}

// The competition, result, store and home used below come from bench::EmptyEvent.
struct Event : bench::EmptyEvent {
    qm::SystemClock clock;
    std::unique_ptr<qm::Tabulink> wireless;
    qm::ScoreTextParser parser;

    Event()
    {
        competition.SetUniqueNumbersAcrossSections(false);
        competition.MakeSureSectionExists(1, 1);
        std::vector<qm::FakeSeating> seating;
        // These seats must agree with the RoundData rows that fillDatabase writes: same tables,
        // pairs and boards, both through EastWestAt. Round 2, for example, plays boards 4 to 6.
        for (int round = 1; round <= kRounds; ++round)
            for (int table = 1; table <= kTables; ++table)
                seating.push_back(qm::FakeSeating{table, round, table, EastWestAt(table, round),
                                                  (round - 1) * kBoardsPerRound + 1, round * kBoardsPerRound});
        auto movement = std::make_shared<qm::FakeMovement>(QStringLiteral("Bench"), seating);
        movement->competition = &competition;
        movement->boxForTables = 1;
        competition.SetMovement(1, 1, movement);

        // Stored before the Tabulink is made from this store, so that its folder setting already
        // names the temporary home.
        store.setString(qm::Hive::CurrentUser, qm::Tabulink::kSettingsKey, qm::Tabulink::kFolderValue,
                        home.path() + u'/');
        wireless = std::make_unique<qm::Tabulink>(qm::TabulinkEnvironment{store, clock, nullptr, QStringLiteral("PC")});
        // The database is primed first because fillDatabase inserts into its tables.
        wireless->PrimeDatabase();
        fillDatabase();
    }

    // Writes the section, its movement rows and then the results in a single transaction,
    // committed at the end.
    void fillDatabase()
    {
        qm::cDatabase& db = wireless->Database();
        qm::cDatabase::Transaction transaction(db);
        wireless->CreateSection(1, kTables);
        db.Execute(QStringLiteral("INSERT INTO ZelSession (Section, Session, NumberOfRounds) VALUES (1, 1, ?)"),
                   {kRounds});
        for (int round = 1; round <= kRounds; ++round)
            for (int table = 1; table <= kTables; ++table)
                db.Execute(QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, "
                                          "LowBoard, HighBoard, BoxNo) VALUES (1, ?, ?, ?, ?, ?, ?, 1)"),
                           {table, round, table, EastWestAt(table, round), (round - 1) * kBoardsPerRound + 1,
                            round * kBoardsPerRound});
        struct Played {
            const char* contract;
            const char* seat;
            const char* result;
        };
        // Six outcomes used in rotation, with made, overtrick, defeated, doubled and passed-out
        // boards among them. A passed-out board has an empty result.
        constexpr std::array<Played, 6> kPlayed{{{"4S", "N", "="},
                                                 {"3NT", "S", "+1"},
                                                 {"2H", "E", "-1"},
                                                 {"4HX", "W", "-2"},
                                                 {"1NT", "N", "="},
                                                 {"PASS", "N", ""}}};
        int written = 0;
        // All three loops test the limit, so writing stops in mid-round: 22 full rounds give 22 x
        // 90 = 1,980 rows, and the last 20 are tables 1 to 6 of round 23 and two boards at table
        // 7.
        for (int round = 1; round <= kRounds && written < kResults; ++round)
            for (int table = 1; table <= kTables && written < kResults; ++table)
                for (int b = 1; b <= kBoardsPerRound && written < kResults; ++b, ++written) {
                    // Row 0 takes the first outcome, row 5 the sixth and row 6 the first again.
                    const Played& p = kPlayed[static_cast<size_t>(written) % kPlayed.size()];
                    db.Execute(
                        QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS, "
                                       "PairEW, Declarer, \"NS/EW\", Contract, Result, LeadCard) "
                                       "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S2')"),
                        {table, round, (round - 1) * kBoardsPerRound + b, table, EastWestAt(table, round), table,
                         QString::fromLatin1(p.seat), QString::fromLatin1(p.contract), QString::fromLatin1(p.result)});
                }
        transaction.Commit();
    }

    // Every result unread again, then drained into the boards; the number stored.
    int Drain()
    {
        // One award for each of the four players, all of them as having played.
        constexpr std::array<qint16, 4> played{qm::award::kPlayed, qm::award::kPlayed, qm::award::kPlayed,
                                               qm::award::kPlayed};
        // Without this the second call would find no unread rows and measure an empty poll.
        wireless->ReprocessAll();
        QList<qint64> marks;
        const QList<qm::ResultData> rows = wireless->UnreadResults(marks);
        int stored = 0;
        for (const qm::ResultData& r : rows) {
            // The row is noted before its score is checked, so a result that cannot be scored is
            // marked read too and does not return at the next read.
            marks << r.RowID();
            QString description;
            const auto board = static_cast<qint16>(r.BoardNo());
            const qint16 score = parser.ValidateScore(r.Result(), description, board);
            // A score of 1 is taken as no usable score: the row is skipped and not counted, which
            // makes the check on kResults fail.
            if (score == 1)
                continue;
            qm::cBoard& target = qm::BoardOf(*result->Board(board, r.BoxNo(), r.Session(), true));
            if (target.AddScore(r.NS(), r.EW(), score, description, played, true, 0, 0, 0, r.LeadCard())
                == qm::boardcode::kStored)
                ++stored;
        }
        // Marked in one call after the loop, so an exception while adding scores leaves the rows
        // unread.
        wireless->MarkResultsRead(marks);
        return stored;
    }
};

void DrainTheResultsPoll(benchmark::State& state)
{
    Event event;
    // One drain outside the timing proves that all 2,000 rows parse and are stored; the count is
    // not tested again in the loop.
    if (event.Drain() != kResults)
        state.SkipWithError("not every result was stored");
    for (auto _ : state)
        benchmark::DoNotOptimize(event.Drain());
    state.counters["results"] = kResults;
}
BENCHMARK(DrainTheResultsPoll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
