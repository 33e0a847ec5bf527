#pragma once
// The large field the scoring and pane benchmarks share: 400 pairs in 25 sections
// of 8 tables, each table playing all 27 boards once, 5,400 score lines typed
// through the real boards, the scores drawn from a fixed seed. The boards lie in a
// box per section, or all in box 1.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/FakeMovement.h"

#include <array>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace bench {

inline constexpr int kSections = 25;
inline constexpr int kTables = 8;
inline constexpr int kBoards = 27;

inline void FillLargeEvent(qm::cCompetition& competition, qm::cResult& result, bool sharedBox)
{
    constexpr std::array<qint16, 12> kScores{420, 450, 400, -50, -100, 170, 140, 620, 650, -200, 100, 110};
    competition.SetUniqueNumbersAcrossSections(false);
    competition.MakeSureSectionExists(1, kSections);
    std::mt19937 random(20261213);
    std::uniform_int_distribution<size_t> pick(0, kScores.size() - 1);
    constexpr std::array<qint16, 4> played{qm::award::kPlayed, qm::award::kPlayed, qm::award::kPlayed,
                                           qm::award::kPlayed};
    for (int section = 1; section <= kSections; ++section) {
        std::vector<qm::FakeSeating> seating;
        for (int table = 1; table <= kTables; ++table)
            seating.push_back(qm::FakeSeating{table, 1, table, kTables + table, 1, kBoards});
        auto movement = std::make_shared<qm::FakeMovement>(QStringLiteral("Bench"), seating);
        movement->competition = &competition;
        movement->boxForTables = sharedBox ? 1 : section;
        competition.SetMovement(section, 1, movement);
        const int offset = (section - 1) * 1000;
        for (int board = 1; board <= kBoards; ++board) {
            qm::cBoard& b = qm::BoardOf(*result.Board(board, movement->boxForTables, 1, true));
            for (int table = 1; table <= kTables; ++table)
                if (b.AddScore(offset + table, offset + kTables + table, kScores[pick(random)], QString(), played, true,
                               0, 0, 0, QString())
                    != qm::boardcode::kStored)
                    throw std::runtime_error("result refused");
        }
    }
}

}  // namespace bench
