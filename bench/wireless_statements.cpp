// The cost of one statement of the wireless database, as the poll, a resume and the
// progress window run them: a primed file with one section of 10 tables and 5 rounds,
// held open. Each iteration runs the statement once with the next table's number
// bound, reading its rows through.
#include "bench/BenchMain.h"
#include "bench/PrimedWireless.h"
#include "wirelessdb/Tabulink.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStatementTables = 10;
constexpr int kStatementRounds = 5;

// Fills RoundData with 10 x 5 = 50 rows. East-West pair t + 10 stays at table t, and round r plays
// boards 2r - 1 and 2r, so round 5 has boards 9 and 10.
struct StatementEvent : bench::PrimedWireless {
    StatementEvent()
    {
        qm::cDatabase& db = wireless->Database();
        qm::cDatabase::Transaction transaction(db);
        wireless->CreateSection(1, kStatementTables);
        for (int round = 1; round <= kStatementRounds; ++round)
            for (int table = 1; table <= kStatementTables; ++table)
                db.Execute(QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, "
                                          "LowBoard, HighBoard, BoxNo) VALUES (1, ?, ?, ?, ?, ?, ?, 1)"),
                           {table, round, table, table + kStatementTables, 2 * round - 1, 2 * round});
        transaction.Commit();
    }
};

// The statement must have one placeholder, for the table number, and return one row per round of
// that table; otherwise the row check at the end fails.
void RunStatement(benchmark::State& state, const QString& sql)
{
    StatementEvent event;
    qm::cDatabase& db = event.wireless->Database();
    // Held for the whole loop, so that the time is that of the statement and not of opening the
    // file.
    qm::cDatabase::Hold hold(db);
    int table = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        // Runs 1 to 10 and back to 1, starting from 0, so successive iterations look up different
        // keys.
        table = table % kStatementTables + 1;
        for (qm::Recordset rs = db.OpenRecordset(sql, {table}); !rs.AtEnd(); rs.MoveNext())
            ++rows;
    }
    // Five rows for each iteration: 1,000 iterations must have read 5,000.
    if (rows != static_cast<qint64>(state.iterations()) * kStatementRounds)
        state.SkipWithError("a table's rounds were not all read");
}

void KeyedQueryOfAFewColumns(benchmark::State& state)
{
    RunStatement(state, QStringLiteral("SELECT Round, NSPair, EWPair FROM RoundData WHERE Section = 1 AND "
                                       "\"Table\" = ? ORDER BY Round"));
}
BENCHMARK(KeyedQueryOfAFewColumns)->Unit(benchmark::kMicrosecond);

// Reads the same rows as the query of a few columns, so the difference between the two times is
// the cost of the extra columns.
void KeyedQueryOfEveryColumn(benchmark::State& state)
{
    RunStatement(state, QStringLiteral("SELECT * FROM RoundData WHERE Section = 1 AND \"Table\" = ? ORDER BY Round"));
}
BENCHMARK(KeyedQueryOfEveryColumn)->Unit(benchmark::kMicrosecond);

// The table's number serves as both the new value and the key, so after the first ten iterations
// each update writes the value already there.
void KeyedUpdate(benchmark::State& state)
{
    StatementEvent event;
    qm::cDatabase& db = event.wireless->Database();
    qm::cDatabase::Hold hold(db);
    int table = 0;
    for (auto _ : state) {
        table = table % kStatementTables + 1;
        db.Execute(QStringLiteral("UPDATE Tables SET UpdateFromRound = ? WHERE Section = 1 AND \"Table\" = ?"),
                   {table, table});
    }
}
BENCHMARK(KeyedUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
