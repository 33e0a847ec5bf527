#pragma once
// The Trickpost exchange: counts the state changes reported to it.

#include "program/scoring/ScoringNeighbours.h"

namespace qm {

struct FakeTrickpostState : TrickpostState {
    int changes = 0;
    void SetCompetitionStateChanged() override { ++changes; }
};

}  // namespace qm
