#pragma once
// The benchmarks' 400-pair event: 25 sections of 8 tables, 27 boards, each section
// a one-round movement in which table t seats pairs t and 8 + t for every board.
// The builder adds each board's lines.
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/FakeMovement.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace bench {

constexpr int kSections = 25;
constexpr int kTables = 8;
constexpr int kBoards = 27;

struct LargeEvent {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    qm::cCompetition competition{qm::CompetitionServices{&registry, nullptr, {}}};
    qm::CompetitionForScoring competitionView{competition};
    qm::ScoringEnv env;
    std::unique_ptr<qm::cResult> result;
    std::unique_ptr<qm::ResultsForScoring> resultsView;

    // addLines (board, its section's number offset) fills one board of a section.
    LargeEvent(bool sharedBox, const std::function<void(qm::cBoard&, int)>& addLines)
    {
        qm::ResultServices services;
        services.competition = &competition;
        services.registry = &registry;
        services.makeBoard = qm::ContainerBoardFactory(env);
        result = std::make_unique<qm::cResult>(std::move(services));
        resultsView = std::make_unique<qm::ResultsForScoring>(*result);
        env.competition = &competitionView;
        env.results = resultsView.get();
        competition.AttachResults(result.get());
        result->Clear(true);
        competition.SetUniqueNumbersAcrossSections(false);
        competition.MakeSureSectionExists(1, kSections);
        for (int section = 1; section <= kSections; ++section) {
            std::vector<qm::FakeSeating> seating;
            for (int table = 1; table <= kTables; ++table)
                seating.push_back(qm::FakeSeating{table, 1, table, kTables + table, 1, kBoards});
            auto movement = std::make_shared<qm::FakeMovement>(QStringLiteral("Bench"), seating);
            movement->competition = &competition;
            movement->boxForTables = sharedBox ? 1 : section;
            competition.SetMovement(section, 1, movement);
            for (int board = 1; board <= kBoards; ++board)
                addLines(qm::BoardOf(*result->Board(board, movement->boxForTables, 1, true)), (section - 1) * 1000);
        }
    }
};

}  // namespace bench
