#pragma once
// The standings after a session: a competitor's figures over sessions 1 to it, as
// the cumulative list of that session shows them once later sessions are played.

#include "program/foundation/ExactPoints.h"

namespace qm {

class cCompetitor;

// The main scores of sessions 1 to session, added exactly and converted once.
double MainScoreToSession(const cCompetitor& c, int session);
// The same unrounded, as scored: what the percentages are worked from.
ExactPoints ExactScoreToSession(const cCompetitor& c, int session);
// The boards played in sessions 1 to session.
int BoardsPlayedToSession(const cCompetitor& c, int session);

}  // namespace qm
