#pragma once
// The large field the scoring, pane and entry benchmarks share: 400 pairs in 25
// sections of 8 tables, each section a one-round movement in which table t seats
// pairs t and 8 + t for all 27 boards. By default every table's line is typed
// through the real boards, 5,400 in all, the scores drawn from a fixed seed; a
// benchmark may add its own lines instead. The boards lie in a box per section, or
// all in box 1.
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/FakeMovement.h"

#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace bench {

inline constexpr int kSections = 25;
inline constexpr int kTables = 8;
inline constexpr int kBoards = 27;

// Fills one board of a section; offset is the section's number offset.
using LineFiller = std::function<void(qm::cBoard&, int offset)>;

// Sets up the sections and their movements and fills every board; without a filler
// each table gets one line of a drawn score. A section of eight tables and 27 boards in
// one session is a club's evening (216 lines); the large event is 25 sections of it in
// one session; a club's ten or hundred evenings, as many sections in sessions.
inline void FillLargeEvent(qm::cCompetition& competition, qm::cResult& result, bool sharedBox,
                           const LineFiller& addLines = {}, int sections = kSections, int sessions = 1)
{
    constexpr std::array<qint16, 12> kScores{420, 450, 400, -50, -100, 170, 140, 620, 650, -200, 100, 110};
    std::mt19937 random(20261213);
    std::uniform_int_distribution<size_t> pick(0, kScores.size() - 1);
    constexpr std::array<qint16, 4> played{qm::award::kPlayed, qm::award::kPlayed, qm::award::kPlayed,
                                           qm::award::kPlayed};
    const LineFiller drawn = [&](qm::cBoard& b, int offset) {
        for (int table = 1; table <= kTables; ++table)
            if (b.AddScore(offset + table, offset + kTables + table, kScores[pick(random)], QString(), played, true, 0,
                           0, 0, QString())
                != qm::boardcode::kStored)
                throw std::runtime_error("result refused");
    };
    const LineFiller& fill = addLines ? addLines : drawn;
    competition.SetUniqueNumbersAcrossSections(false);
    for (int session = 1; session <= sessions; ++session) {
        competition.MakeSureSectionExists(session, sections);
        for (int section = 1; section <= sections; ++section) {
            std::vector<qm::FakeSeating> seating;
            for (int table = 1; table <= kTables; ++table)
                seating.push_back(qm::FakeSeating{table, 1, table, kTables + table, 1, kBoards});
            auto movement = std::make_shared<qm::FakeMovement>(QStringLiteral("Bench"), seating);
            movement->competition = &competition;
            movement->boxForTables = sharedBox ? 1 : section;
            competition.SetMovement(section, session, movement);
            for (int board = 1; board <= kBoards; ++board)
                fill(qm::BoardOf(*result.Board(board, movement->boxForTables, session, true)), (section - 1) * 1000);
        }
    }
    result.ResetSessionScoringInfo(sessions);
    result.SetCurrentSession(sessions);
}

// A registry, competition and results container of its own, with nothing in them.
struct EmptyEvent {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::Registry registry{qm::FolderMap::UnderRoot(home.path()), store};
    qm::cCompetition competition{qm::CompetitionServices{&registry, nullptr}};
    qm::ScoringEnv env;
    std::unique_ptr<qm::cResult> result;

    EmptyEvent()
    {
        qm::ResultServices services;
        services.competition = &competition;
        services.registry = &registry;
        services.makeBoard = qm::ContainerBoardFactory(env);
        result = std::make_unique<qm::cResult>(std::move(services));
        env.competition = &competition;
        env.results = result.get();
        competition.AttachResults(result.get());
        result->Clear(true);
    }
};

// The large event, or as many sections and sessions of it as asked.
struct LargeEvent : EmptyEvent {
    explicit LargeEvent(bool sharedBox, const LineFiller& addLines = {}, int sections = kSections, int sessions = 1)
    {
        FillLargeEvent(competition, *result, sharedBox, addLines, sections, sessions);
    }
};

}  // namespace bench
