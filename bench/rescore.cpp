// Rescoring an event at the sizes clubs meet, against one sort of its score lines' keys:
// one club evening (a section of 8 tables and 27 boards, 216 score lines), ten of them as
// the sessions of one event (2,160 lines), a hundred as 50 sessions of two sections
// (21,600 lines; a results file holds at most 99 sessions), and the large
// event of 400 pairs in 25 sections of one session (5,400 lines), once with a board box
// per section (top 14) and once with every section sharing box 1 (top 398). The
// yardstick sorts the lines' keys held by value (the board's place, the North-South
// score: eight bytes a line), so it stays in one regime across the sizes; the goal is a
// rescore within 1.5 sorts at every size. Each iteration meets input it has not seen:
// the sort a fresh shuffle of the keys, the rescore an event whose boards' scores have
// changed places among their lines, each made outside the timing, so that neither is
// timed on a pattern the processor has learnt.
#include "bench/LargeEvent.h"
#include "program/scoring/ScoringDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Event : bench::LargeEvent {
    Event(bool sharedBox, int sections, int sessions) : LargeEvent(sharedBox, {}, sections, sessions) {}

    bool Rescore()
    {
        qm::ScoringDriverServices services;
        services.env = &env;
        services.results = result.get();
        return qm::cScoringDriver(services).ScoreUp();
    }

    // A change of results as the director makes them between two rescores: on every
    // board the North-South scores change places among its lines, so each board keeps
    // its scores (and its top) and every line's match points move.
    void ChangeResults(std::mt19937& random)
    {
        std::vector<qint16> scores;
        for (const qm::BoardPtr& entry : *result->AllBoards) {
            qm::cBoard& board = qm::BoardOf(*entry);
            scores.clear();
            for (int i = 1; i <= board.ScoreLines(); ++i)
                scores.push_back(board.ScoreLine(i)->NSScore());
            std::shuffle(scores.begin(), scores.end(), random);
            for (int i = 1; i <= board.ScoreLines(); ++i)
                board.ScoreLine(i)->SetNSScore(scores[static_cast<size_t>(i - 1)]);
        }
    }
};

// (sessions, sections, shared box): the sizes measured.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"sessions", "sections", "sharedBox"});
    b->Args({1, 1, 0});
    b->Args({10, 1, 0});
    b->Args({50, 2, 0});
    b->Args({1, bench::kSections, 0});
    b->Args({1, bench::kSections, 1});
}

void Rescore(benchmark::State& state)
{
    const bool shared = state.range(2) != 0;
    Event event(shared, static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    const int top = shared ? 2 * static_cast<int>(state.range(1)) * bench::kTables - 2 : 2 * bench::kTables - 2;
    if (!event.Rescore() || event.result->TopForSession(1) != top)
        state.SkipWithError("the event did not score as built");
    std::mt19937 random(11);
    for (auto _ : state) {
        state.PauseTiming();
        event.ChangeResults(random);
        state.ResumeTiming();
        benchmark::DoNotOptimize(event.Rescore());
    }
    state.counters["lines"] = static_cast<double>(state.range(0) * state.range(1) * bench::kTables * bench::kBoards);
}
BENCHMARK(Rescore)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Outside the unnamed namespace and kept out of line, so that an instruction count can be
// taken of the sort alone by its exact name, which no function it calls shares (the
// sort's own functions carry its name inside theirs, so a pattern such as '*SortKeys*'
// also matches them):
// valgrind --tool=callgrind --toggle-collect='bench::SortKeys(std::vector<bench::Key, std::allocator<bench::Key> >&)'
namespace bench {

// A score line's key as a sort holds it: its board's place among the event's boards and
// its North-South score, by value.
struct Key {
    int board;
    int nsScore;
};

[[gnu::noinline]] void SortKeys(std::vector<Key>& keys)
{
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.board != b.board ? a.board < b.board : a.nsScore < b.nsScore;
    });
}

}  // namespace bench

namespace {

void SortScoreLineKeys(benchmark::State& state)
{
    Event event(state.range(2) != 0, static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    std::vector<bench::Key> base;
    int place = 0;
    for (const qm::BoardPtr& entry : *event.result->AllBoards) {
        const qm::cBoard& board = qm::BoardOf(*entry);
        ++place;
        for (int i = 1; i <= board.ScoreLines(); ++i)
            base.push_back(bench::Key{place, board.ScoreLine(i)->NSScore()});
    }
    std::mt19937 random(7);
    std::vector<bench::Key> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = base;
        std::shuffle(work.begin(), work.end(), random);
        state.ResumeTiming();
        bench::SortKeys(work);
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["lines"] = static_cast<double>(base.size());
}
BENCHMARK(SortScoreLineKeys)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
