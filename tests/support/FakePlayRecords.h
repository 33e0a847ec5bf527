#pragma once
// Stored play records keyed by (session, box, board, North-South number).

#include "program/scoring/ScoringNeighbours.h"

#include <map>
#include <tuple>

namespace qm {

struct FakePlayRecords : PlayRecords {
    bool include = false;
    std::map<std::tuple<int, int, int, int>, QString> records;

    bool IncludePlayData() const override { return include; }
    QString GetLinData(int session, int box, int board, int northSouth) const override
    {
        auto it = records.find({session, box, board, northSouth});
        return it == records.end() ? QString() : it->second;
    }
};

}  // namespace qm
