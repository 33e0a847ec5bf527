#pragma once
// What the exchange's files read of the event beyond one call: the seats of a
// movement's tables, the team of a competitor, a table's rounds as the app numbers
// them (the one rule for the event file it is given and the results it sends back)
// and the boards of the current session.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class EventModel;
class cBoard;
class cCompetition;
class cMovement;

namespace trickpost {

// The competitor in a seat (1 North or North-South, 2 East-West or East, 3 South,
// 4 West) at the table in the round; tables and rounds count from 1.
int AtTable(const cMovement& movement, int table, int round, int seat);
// The number of the team holding the competitor; 0 for none.
int TeamContaining(const cCompetition& competition, int competitorNumber);
// The rounds of a table as the app numbers them: on from session 1 over the sessions
// up to the last given, each session's movement of the section adding the rounds it
// plays at the table (a session without one adds none). Each session's movement is
// handed over with the app's number of its round 1; the walk stops when it answers
// true.
void WalkAppRounds(const cCompetition& competition, int section, int table, int lastSession,
                   const std::function<bool(int session, cMovement& movement, int firstRound)>& visit);
// The session and the round within it of the app's round at a table; nullopt when no
// session of the event plays a round of that number there.
std::optional<std::pair<int, int>> SessionOfAppRound(const cCompetition& competition, int section, int table,
                                                     int appRound);
// The boards of a session, every section's whichever the director shows, by box and
// number.
std::vector<cBoard*> SessionBoards(const EventModel& event, int session);

}  // namespace trickpost
}  // namespace qm
