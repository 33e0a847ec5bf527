/*
 * Adds up a competitor's scores and boards from session 1 to a chosen one, summing scores exactly
 * and rounding at most once.
 */
#include "program/competition/Standings.h"

#include "program/competition/Competitor.h"

#include <algorithm>

namespace qm {

namespace {
// The last session of the competitor's record that counts up to session.
int LastCounted(const cCompetitor& c, int session)
{
    // Entry 0 is not a session: 4 entries hold sessions 1 to 3, so asking for 5 gives 3. An empty
    // record gives -1, and the sums stay zero.
    return std::min(static_cast<int>(c.SessionScores.size()) - 1, session);
}
}  // namespace

double MainScoreToSession(const cCompetitor& c, int session)
{
    ExactPoints sum;
    for (int s = 1; s <= LastCounted(c, session); ++s)
        sum += c.ExactMainScore(s);
    return sum.ToDouble();
}

ExactPoints ExactScoreToSession(const cCompetitor& c, int session)
{
    ExactPoints sum;
    for (int s = 1; s <= LastCounted(c, session); ++s)
        sum += c.SessionScores[static_cast<size_t>(s)].ExactTotal;
    return sum;
}

int BoardsPlayedToSession(const cCompetitor& c, int session)
{
    int count = 0;
    for (int s = 1; s <= LastCounted(c, session); ++s)
        count += c.BoardsPlayedInSession(s);
    return count;
}

}  // namespace qm
