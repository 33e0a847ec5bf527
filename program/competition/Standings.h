#pragma once
// The standings after a session: a competitor's figures over sessions 1 to it, as
// the cumulative list of that session shows them once later sessions are played.

namespace qm {

class cCompetitor;

// The main scores of sessions 1 to session.
double MainScoreToSession(const cCompetitor& c, int session);
// The same unrounded, as scored: what the percentages are worked from.
double ExactScoreToSession(const cCompetitor& c, int session);
// The boards played in sessions 1 to session.
int BoardsPlayedToSession(const cCompetitor& c, int session);

}  // namespace qm
