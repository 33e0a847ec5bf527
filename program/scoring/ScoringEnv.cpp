/*
 * Forwards trace lines only when a trace is set, and takes the seat limit from the required
 * competition.
 */
#include "program/competition/Competition.h"
#include "program/foundation/Trace.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

void ScoringEnv::TraceLine(const QString& text) const
{
    if (trace)
        trace->TraceLine(text);
}

int ScoringEnv::MaxSeatNo() const
{
    return competition->Individual() ? 4 : 2;
}

}  // namespace qm
