// Default members for a large teams event: 200 two-pair teams, each made, added to the
// competition and given the first two pairs of section 1 that no team holds yet. Each
// team asks the competition for the team of every pair below its own.
#include "bench/BenchCompetition.h"
#include "program/competition/Team.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTeams = 200;

struct Event : bench::BenchCompetition {
    Event() : BenchCompetition(false, false, 2) {}
};

void DefaultMembersOfTwoHundredTeams(benchmark::State& state)
{
    Event event;
    for (auto _ : state) {
        event.competition->AllTeams = {};
        for (int k = 1; k <= kTeams; ++k) {
            auto team = std::make_shared<qm::CompetitionTeam>(*event.competition);
            team->SetTeamNo(k);
            event.competition->AddTeam(team);
            team->GetDefaultMembers();
        }
        benchmark::DoNotOptimize(event.competition->FindTeamContaining(2 * kTeams));
    }
}
BENCHMARK(DefaultMembersOfTwoHundredTeams)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
