// The next round's draw of a Swiss teams event of 200 teams after 9 sessions of 100
// matches each: the meetings so far are counted once, then the teams are paired in
// ranking order with no rematch allowed. The ranking puts the teams that met in the
// last session side by side, so most leaders pass over their first candidates.
#include "program/mainwindow/SessionCommands.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kTeams = 200;
constexpr int kSessions = 9;

// Session s pairs team t with team t + s (rounds of a rotation), teams 1 to 200.
std::vector<std::vector<std::pair<int, int>>> PastMatches()
{
    std::vector<std::vector<std::pair<int, int>>> sessions(kSessions);
    for (int s = 1; s <= kSessions; ++s) {
        std::vector<bool> drawn(kTeams + 1, false);
        for (int t = 1; t <= kTeams; ++t) {
            if (drawn[t])
                continue;
            int other = t + s;
            while (other <= kTeams && drawn[other])
                ++other;
            if (other > kTeams)
                break;
            drawn[t] = drawn[other] = true;
            sessions[s - 1].emplace_back(t, other);
        }
    }
    return sessions;
}

void DrawAfterNineSessions(benchmark::State& state)
{
    const auto sessions = PastMatches();
    std::vector<int> ranking;
    for (const auto& [a, b] : sessions.back()) {
        ranking.push_back(a);
        ranking.push_back(b);
    }
    for (int t = 1; t <= kTeams; ++t)
        if (std::find(ranking.begin(), ranking.end(), t) == ranking.end())
            ranking.push_back(t);
    for (auto _ : state) {
        qm::TeamMeetings met;
        for (const auto& session : sessions)
            for (const auto& [a, b] : session)
                met.Add(a, b);
        benchmark::DoNotOptimize(qm::DrawNextRound(ranking, met, 0));
    }
}
BENCHMARK(DrawAfterNineSessions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
