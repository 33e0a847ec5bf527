#pragma once
// The connected wireless database as boards write their results into it: a result goes
// in as already read, at the running round of its session's round, and only where the
// database's movement has that table playing that round.

#include "program/scoring/ScoringNeighbours.h"

namespace qm {

class Tabulink;

class TabulinkResultLink : public WirelessResultLink {
public:
    explicit TabulinkResultLink(Tabulink& link) : link_(link) {}
    void SendProcessedResult(const WirelessResult& result) override;

private:
    Tabulink& link_;
};

}  // namespace qm
