#pragma once
// What the exchange's files read of the event beyond one call: the movement of a
// section, the seats and instructions of its tables as the app numbers them, and the
// boards of the current session.

#include <QString>

#include <vector>

namespace qm {

class EventModel;
class cBoard;
class cCompetition;
class cMovement;

namespace trickpost {

// The full movement of a section in a session; null when there is none there.
cMovement* MovementOf(const cCompetition& competition, int section, int session);
// The sections of the current session.
int SectionsNow(const cCompetition& competition);
// Which: 1 North-South, 2 East-West, 3 South, 4 West, 0 the boards.
QString MovementInstructions(const cMovement& movement, int table, int which);
// The competitor in a seat (1 North or North-South, 2 East-West or East, 3 South,
// 4 West) at the table in the round; tables and rounds count from 1.
int AtTable(const cMovement& movement, int table, int round, int seat);
// The number of the team holding the competitor; 0 for none.
int TeamContaining(const cCompetition& competition, int competitorNumber);
// The boards of the current session, in the board index's order.
std::vector<cBoard*> CurrentSessionBoards(const EventModel& event);

}  // namespace trickpost
}  // namespace qm
