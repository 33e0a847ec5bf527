#pragma once
// What the exchange's files read of the event beyond one call: the seats of a
// movement's tables, the team of a competitor and the boards of the
// current session.

#include <vector>

namespace qm {

class EventModel;
class cBoard;
class cCompetition;
class cMovement;

namespace trickpost {

// The sections of the current session.
int SectionsNow(const cCompetition& competition);
// The competitor in a seat (1 North or North-South, 2 East-West or East, 3 South,
// 4 West) at the table in the round; tables and rounds count from 1.
int AtTable(const cMovement& movement, int table, int round, int seat);
// The number of the team holding the competitor; 0 for none.
int TeamContaining(const cCompetition& competition, int competitorNumber);
// The boards of the current session, in the board index's order.
std::vector<cBoard*> CurrentSessionBoards(const EventModel& event);

}  // namespace trickpost
}  // namespace qm
