// Rebuilding the entry list of one board of a 400-pair event: 25 sections of 8
// tables, a board box each, 27 boards, with "All Sections" shown. Six of each
// section's eight results are stored, so every section merges stored lines into the
// pairings its movement expects.
#include "bench/LargeEvent.h"
#include "program/entry/EntryController.h"
#include "program/entry/ScoreText.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using bench::kSections;
using bench::kTables;
constexpr int kStoredTables = 6;

void AddLines(qm::cBoard& b, int offset)
{
    for (int table = 1; table <= kStoredTables; ++table)
        if (b.AddScore(offset + table, offset + kTables + table, 420, QString(), {}, true, 0, 0, 0, QString())
            != qm::boardcode::kStored)
            throw std::runtime_error("result refused");
}

struct Event : bench::LargeEvent {
    Event() : LargeEvent(false, AddLines) {}
    qm::ScoreTextParser parser;
};

void UpdateSummaryAllSections(benchmark::State& state)
{
    Event event;
    qm::EntryServices services;
    services.competition = &event.competition;
    services.result = event.result.get();
    services.env = &event.env;
    services.scoreText = &event.parser;
    services.registry = &event.registry;
    qm::EntryController entry(services);
    entry.Load();
    entry.Initialise(0);
    entry.SetBoardNo(14, false);
    if (entry.SectionShown != 0 || entry.Lines.size() != kSections * kTables + 1)
        state.SkipWithError("the board's list is not as built");
    for (auto _ : state) {
        entry.UpdateSummary(false);
        benchmark::DoNotOptimize(entry.Lines.data());
    }
    state.counters["lines"] = static_cast<double>(entry.Lines.size());
}
BENCHMARK(UpdateSummaryAllSections)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
