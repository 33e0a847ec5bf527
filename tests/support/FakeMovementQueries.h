#pragma once
// A section's movement as boards ask it: every answer is a field the test sets.

#include "program/scoring/ScoringNeighbours.h"

#include <map>
#include <utility>

namespace qm {

struct FakeMovementQueries : MovementQueries {
    int firstBoard = 1;
    int highestBoard = 0;  // in every box without its own entry
    std::map<int, int> highestBoardByBox;
    int expectedScores = 0;  // for every board without its own entry
    std::map<std::pair<int, int>, int> expectedByBoardAndBox;

    int ExpectedScores(int board, int box) const override
    {
        auto it = expectedByBoardAndBox.find({board, box});
        return it == expectedByBoardAndBox.end() ? expectedScores : it->second;
    }
    int FirstBoardNo() const override { return firstBoard; }
    int HighestKnownBoard(int box) const override
    {
        auto it = highestBoardByBox.find(box);
        return it == highestBoardByBox.end() ? highestBoard : it->second;
    }
};

}  // namespace qm
