#pragma once
// The wireless scoring control as boards ask it: the wireless session's expected
// results, none outside a session.

#include "program/scoring/ExpectedResult.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

struct FakeScoringDesk : ScoringDesk {
    ExpectedResults* expected = nullptr;  // set for a wireless session

    ExpectedResults* ExpectedResultList() override { return expected; }
};

}  // namespace qm
