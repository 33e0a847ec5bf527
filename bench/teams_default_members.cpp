// Default members for a large teams event: 200 two-pair teams, each made, added to the
// competition and given the first two pairs of section 1 that no team holds yet. Each
// team asks the competition for the team of every pair below its own.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/Registry.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kTeams = 200;

struct Event {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    std::unique_ptr<qm::cCompetition> competition;
    std::unique_ptr<qm::cResult> result;

    Event()
    {
        competition = std::make_unique<qm::cCompetition>(qm::CompetitionServices{&registry, nullptr, {}});
        qm::ResultServices services;
        services.competition = competition.get();
        services.registry = &registry;
        result = std::make_unique<qm::cResult>(std::move(services));
        competition->AttachResults(result.get());
        competition->SetFormat(false, false, 2, 0);
    }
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
