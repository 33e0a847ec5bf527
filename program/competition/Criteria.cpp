// Selection of competitors, and their place in the results container's pools.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "platform/Error.h"

namespace qm {

// Every test must pass for a match: the side first, then the three flag bits, then the section.
// Session -1 stands for the whole event and combines Poles from index 1 on; index 0 is skipped.
bool cCompetitor::MatchesCriteria(quint8 flags, int pole, int section, int session) const
{
    int played = 0;
    if (session == -1) {
        for (size_t s = 1; s < SessionScores.size(); ++s)
            played |= SessionScores[s].Poles;
    } else {
        played = Session(session).Poles;
    }
    if (pole == 1 || pole == 2) {
        if (competition().ForcedMitchell()) {
            if (IsEW != (pole == 2))
                return false;
        } else if (played != pole) {
            // The match is exact: a competitor with pole 1 in one session and 2 in another has 1 |
            // 2 = 3 over the event, and so fits neither side.
            return false;
        }
    }
    if ((flags & 1) && played == 0)
        return false;
    if ((flags & 2) && !HasID())
        return false;
    // Bit 4 is the looser test: an ID or some play is enough, where bits 1 and 2 each demand their
    // own.
    if ((flags & 4) && !HasID() && played == 0)
        return false;
    if (section > 0) {
        if (session == -1)
            throw Error::User(QStringLiteral("cCompetitor"),
                              QStringLiteral("Cannot check section without specifying session"));
        return SectionNo(session) == section;
    }
    return true;
}

void cCompetitor::AddToPool(CompetitorPool& pool)
{
    int position = pool.size();
    for (int i = 0; i < pool.size(); ++i) {
        if (pool.items()[static_cast<size_t>(i)]->SectionAndNumber > SectionAndNumber) {
            position = i;
            break;
        }
    }
    pool.insert(position, PoolKey(SectionAndNumber), shared_from_this());
}

void cCompetitor::RemoveFromPool(CompetitorPool& pool) const
{
    // The key comes from the current number, so take a competitor out before renumbering it, or
    // its old entry will not be found.
    pool.remove(PoolKey(SectionAndNumber));
}

cCompetitorID cCompetitor::GetID() const
{
    return cCompetitorID(SectionAndNumber, IsEW, competition().ForcedMitchell());
}

int cCompetitor::SectionNo(int session) const
{
    return competition().GetPlayersSection(SectionAndNumber, session);
}

}  // namespace qm
