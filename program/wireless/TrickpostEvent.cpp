/*
 * Answers questions about seats, teams, rounds and boards from the event's own objects, changing
 * nothing itself and keeping no state between calls. Round numbering rests on one walk over the
 * sessions, which adds up the rounds played at a table and hands each movement to a callback. The
 * search for an app round is such a callback, so both directions of the numbering follow the same
 * sum.
 */
#include "program/wireless/TrickpostEvent.h"

#include "program/files/EventModel.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/competition/Result.h"

#include <algorithm>
#include <array>

namespace qm::trickpost {

int AtTable(const cMovement& movement, int table, int round, int seat)
{
    std::array<int, 4> seats{};
    movement.GetTableCardInfo(table, round, seats[0], seats[1], seats[2], seats[3]);
    // A seat outside 1 to 4 is brought to the nearest end, so the index stays within the array.
    return seats[static_cast<size_t>(std::clamp(seat, 1, 4) - 1)];
}

int TeamContaining(const cCompetition& competition, int competitorNumber)
{
    const TeamPtr team = competition.FindTeamContaining(competitorNumber);
    return team ? team->TeamNo() : 0;
}

void WalkAppRounds(const cCompetition& competition, int section, int table, int lastSession,
                   const std::function<bool(int session, cMovement& movement, int firstRound)>& visit)
{
    int offset = 0;
    for (int session = 1; session <= lastSession; ++session) {
        cMovement* played = FullMovementOf(competition, section, session);
        if (!played)
            continue;
        if (visit(session, *played, offset + 1))
            return;
        offset += played->RoundsAtTable(table);
    }
}

std::optional<std::pair<int, int>> SessionOfAppRound(const cCompetition& competition, int section, int table,
                                                     int appRound)
{
    std::optional<std::pair<int, int>> found;
    WalkAppRounds(competition, section, table, competition.NumberOfSessions(),
                  [&](int session, cMovement& movement, int firstRound) {
                      // With 9 rounds in session 1, session 2 starts at 10, so round 11 gives 11 -
                      // 10 + 1 = 2. In session 1 it gives 11, beyond its 9, and the walk goes on.
                      const int round = appRound - firstRound + 1;
                      if (round >= 1 && round <= movement.RoundsAtTable(table))
                          found = std::make_pair(session, round);
                      return found.has_value();
                  });
    return found;
}

std::vector<cBoard*> SessionBoards(const EventModel& event, int session)
{
    // Every section's boards, by box and number, whichever section the director shows:
    // the tables of every section play from the files.
    std::vector<ResultBoard*> entries;
    for (const BoardPtr& entry : *event.result.AllBoards)
        if (entry->SessionNo() == session)
            entries.push_back(entry.get());
    // Stable, so boards that collate equal keep their order in AllBoards.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ResultBoard* a, const ResultBoard* b) { return a->CollateBefore(*b); });
    std::vector<cBoard*> boards;
    for (ResultBoard* entry : entries)
        boards.push_back(&BoardOf(*entry));
    return boards;
}

}  // namespace qm::trickpost
