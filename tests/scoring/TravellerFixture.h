#pragma once
// A board printing its traveller rows: the competitors named by number, the column
// right edges (index 0 unused), the block's place on the page, and awarded lines.

#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/TravellerSurface.h"
#include "tests/scoring/ScoringFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace qm {

struct NumberAndName : TravellerNames {
    QString NoAndName(const cBoard& board, int line, bool eastWest) const override
    {
        const int number = eastWest ? board.EWPair(line) : board.NSPair(line);
        return QStringLiteral("%1 name").arg(number);
    }
};

inline const std::vector<int> kTravellerColumns{0, 1400, 2800, 3600, 0, 4400, 5200, 6200, 6800};
constexpr int kTravellerX = 720;
constexpr int kTravellerY = 1440;
constexpr int kTravellerLine = 300;

class TravellerFixture : public ScoringFixture {
protected:
    void Award(cBoard& board, int ns, int ew, qint16 nsCode, qint16 ewCode)
    {
        const std::array<qint16, 4> awards{nsCode, ewCode, award::kPlayed, award::kPlayed};
        ASSERT_EQ(board.AddScore(ns, ew, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, QString()),
                  boardcode::kStored);
    }

    NumberAndName names;
};

}  // namespace qm
