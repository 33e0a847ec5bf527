// Seating a later session of a Swiss pairs event by the ranking after the session
// before: movement number 1 stands for the leader, 2 for the next, and so on, so
// that the leaders meet at table 1.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <set>

namespace qm {

namespace {

const cMovement* MovementAt(const cCompetition& competition, int section, int session)
{
    return dynamic_cast<const cMovement*>(competition.GetMovement(section, session).get());
}

void AddAll(cIntegerList& to, const cIntegerList& from)
{
    for (qint16 n : from.items())
        to.Add(n);
}

}  // namespace

std::vector<cCompetitorID> cMovement::RankedCompetitors(cResult& results, bool ew, const cIntegerList& used) const
{
    const cCompetition& c = Competition();
    const int session = sessionNo_;
    const bool unique = c.UniqueNumbersAcrossSections();
    auto eligible = [&](const cCompetitor& comp) {
        return (unique || comp.SectionNo(session) == sectionNo_) && !used.Contains(comp.SectionAndNumber);
    };
    std::vector<cCompetitorID> list;
    std::set<QString> listed;
    const std::shared_ptr<RankingPool> ranking = results.RankingList(session - 1, true, ew, true);
    const int ranked = ranking ? static_cast<int>(ranking->size()) : 0;
    if (ranking)
        for (const CompetitorPtr& comp : *ranking)
            if (comp && eligible(*comp)) {
                comp->Processed = false;
                const cCompetitorID id = comp->GetID();
                if (listed.insert(id.CollectionKey(c)).second)
                    list.push_back(id);
            }
    // Those in the pool but not ranked go into the middle of the field (NS), or at
    // its end (EW). Each goes in straight after the middle, so they end up in
    // reverse pool order; a middle of 0 is the front.
    const int half = RoundToInt16(ranked / 2.0, kMovementSource);
    for (const CompetitorPtr& comp : results.GetPool(ew)) {
        if (!comp || !eligible(*comp))
            continue;
        const cCompetitorID id = comp->GetID();
        if (!listed.insert(id.CollectionKey(c)).second)
            continue;
        const auto at = ew ? list.end() : list.begin() + std::min<size_t>(static_cast<size_t>(half), list.size());
        list.insert(at, id);
    }
    return list;
}

CompetitorIDCollection cMovement::SeatsFromList(cResult& results, bool ew, const std::vector<cCompetitorID>& list) const
{
    const cCompetition& c = Competition();
    const int side = ew ? 2 : 1;
    const cIntegerList seated = PlayerNumberSet(side, false);
    // The highest number any seat of the side holds, a seat marked missing included.
    int highest = usesSwissTriples() ? SwissTriplesPair(false) : 0;
    const bool individual = Competition().Individual();
    for (const TableRecord& table : tables_)
        for (int s = 1; s <= table.NS.size(); ++s) {
            if (!forcedMitchell_ || !ew)
                highest = std::max<int>({highest, table.NS.at(s), individual ? table.South.at(s) : 0});
            if (!forcedMitchell_ || ew)
                highest = std::max<int>({highest, table.EW.at(s), individual ? table.West.at(s) : 0});
        }
    CompetitorIDCollection mapping;
    size_t p = 0;
    for (int n = 1; n <= highest; ++n) {
        cCompetitorID id;
        if (!seated.Contains(ToInt16(n, kMovementSource))) {
            // A gap in the numbering or a seat marked missing: it takes nobody, so
            // the pair facing it sits out. The placeholder can stand for no
            // competitor.
            id = cCompetitorID(-n, ew, forcedMitchell_);
        } else if (p < list.size()) {
            id = list[p++];
        } else {
            id = results.NextAvailableCompId(sectionNo_, ew);
            results.MakeSureCompetitorExists(id.SectionAndNumber(), ew);
        }
        mapping.add(id.CollectionKey(c), id);
    }
    return mapping;
}

cIntegerList cMovement::SeatedInOtherSections(const cCompetition& c, int section, int session, int side)
{
    cIntegerList seated;
    if (!c.UniqueNumbersAcrossSections())
        return seated;
    for (int k = 1; k <= c.NumberOfSections(ToInt16(session, kMovementSource)); ++k) {
        const cMovement* other = k == section ? nullptr : MovementAt(c, k, session);
        if (other && (other->SeatingSetByUser || k < section))
            AddAll(seated, other->PlayerNumberSet(side, true));
    }
    return seated;
}

void cMovement::SetByRanking(cResult& results)
{
    const int session = sessionNo_;
    if (SeatingSetByUser || session < 2)
        return;
    const cCompetition& c = Competition();

    const cIntegerList usedNS = SeatedInOtherSections(c, sectionNo_, session, 1);
    const cIntegerList usedEW = forcedMitchell_ ? SeatedInOtherSections(c, sectionNo_, session, 2) : cIntegerList();

    // Everyone who played in the session before is in the pools.
    for (int k = 1; k <= c.NumberOfSections(ToInt16(session - 1, kMovementSource)); ++k) {
        const cMovement* before = MovementAt(c, k, session - 1);
        if (!before)
            continue;
        const cIntegerList ns = before->PlayerNumberSet(1, true);
        for (qint16 n : ns.items())
            results.MakeSureCompetitorExists(n, false);
        if (!forcedMitchell_)
            continue;
        const cIntegerList ew = before->PlayerNumberSet(2, true);
        for (qint16 n : ew.items())
            results.MakeSureCompetitorExists(n, true);
    }

    const std::vector<cCompetitorID> ns = RankedCompetitors(results, false, usedNS);
    std::optional<std::vector<cCompetitorID>> ew;
    if (forcedMitchell_)
        ew = RankedCompetitors(results, true, usedEW);
    // The seats marked missing are movement numbers: the old mapping must not turn
    // them into the competitors it seated.
    nsCompetitors_.reset();
    ewCompetitors_.reset();
    nsCompetitors_ = SeatsFromList(results, false, ns);
    if (ew)
        ewCompetitors_ = SeatsFromList(results, true, *ew);
}

}  // namespace qm
