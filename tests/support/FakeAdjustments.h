#pragma once
// The director's adjustments list for the competition's tests: a count, the awards
// recorded, and the clears and mappings applied.

#include "program/competition/CompetitorMap.h"
#include "program/competition/ResultNeighbours.h"

#include <array>
#include <vector>

namespace qm {

class FakeAdjustments : public DirectorAdjustments {
public:
    int count = 0;
    int clearCalls = 0;
    std::vector<int> mappedSections;  // the section of each map applied
    // (board, session, North-South, East-West) of each award.
    std::vector<std::array<int, 4>> awards;

    int Count() const override { return count; }
    void Clear() override
    {
        count = 0;
        awards.clear();
        ++clearCalls;
    }
    bool AwardsExistFor(int board, int session, int northSouth, int eastWest) const override
    {
        for (const auto& a : awards)
            if (a == std::array<int, 4>{board, session, northSouth, eastWest})
                return true;
        return false;
    }
    void ProcessMapping(const cCompetitorMap& map) override { mappedSections.push_back(map.SectionNo); }
    std::vector<TotalAdjustmentEntry> TotalAdjustments() const override { return {}; }
};

}  // namespace qm
