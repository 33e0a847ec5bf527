#pragma once
// A competition and its results container over a registry in a folder of their own,
// as the competition benchmarks build their fields on them.
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"

#include <QTemporaryDir>

#include <memory>

namespace bench {

struct BenchCompetition {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    std::unique_ptr<qm::cCompetition> competition;
    std::unique_ptr<qm::cResult> result;

    // The format as cCompetition::SetFormat takes it.
    BenchCompetition(bool individual, bool forcedMitchell, int pairsPerTeam)
    {
        competition = std::make_unique<qm::cCompetition>(qm::CompetitionServices{&registry, nullptr});
        qm::ResultServices services;
        services.competition = competition.get();
        services.registry = &registry;
        result = std::make_unique<qm::cResult>(std::move(services));
        competition->AttachResults(result.get());
        competition->SetFormat(individual, forcedMitchell, pairsPerTeam, 0);
    }
};

}  // namespace bench
