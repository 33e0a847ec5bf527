/*
 * Decides which new number each competitor of an old movement takes. Initialise lists the
 * competitors and gives each a mapping; callers then propose weighted candidates or force a
 * choice, and Finalise settles what is still open. Each side holds an index into its mappings and
 * a count of choices per key, and SetMapping changes a choice and its count together, so
 * AlreadyMapsTo needs no scan. The identity snapshot is filled from Competitors and emptied by
 * Initialise, so it has to be taken after that call.
 */
#include "program/competition/CompetitorMap.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <limits>

namespace qm {

namespace {
const QString kForceSource = QStringLiteral("CCompetitorMap");
}  // namespace

// ---- One candidate and one mapping ---------------------------------------------------

void CMapPossibility::AddWeight(int amount)
{
    // Added in 64 bits and narrowed afterwards, so an overflow raises and leaves the old weight in
    // place.
    weight = ToInt16(qint64(weight) + amount, kCompetitorMapSource);
}

int cMapping::FindCandidate(const cCompetitorID& id) const
{
    for (size_t i = 0; i < candidates_.size(); ++i)
        if (candidates_[i].CompID == id)
            return static_cast<int>(i);
    return -1;
}

void cMapping::AddPossibility(int number, bool ew, int weight)
{
    isEW_ = ew;
    // Built with directional_ because FindCandidate compares whole identities. When directional_
    // is false the direction is dropped, and North-South 5 and East-West 5 share one candidate.
    const cCompetitorID id(number, ew, directional_);
    int at = FindCandidate(id);
    if (at >= 0) {
        candidates_[static_cast<size_t>(at)].AddWeight(weight);
    } else {
        candidates_.push_back(CMapPossibility{ToInt16(weight, kCompetitorMapSource), id});
        at = static_cast<int>(candidates_.size()) - 1;
    }
    // Only the candidate just touched can overtake the best, and a tie keeps the earlier one. With
    // 5 best at weight 2, a first 2 for 7 changes nothing; another 2 makes 7 the best at 4.
    if (best_ < 0 || candidates_[static_cast<size_t>(at)].weight > candidates_[static_cast<size_t>(best_)].weight)
        best_ = at;
}

void cMapping::RemovePossibility(int number, bool ew)
{
    const int at = FindCandidate(cCompetitorID(number, ew, directional_));
    if (at < 0)
        return;
    candidates_.erase(candidates_.begin() + at);
    // Erasing shifts the later positions, so best_ is worked out again even when some other
    // candidate was dropped.
    best_ = -1;
    for (size_t i = 0; i < candidates_.size(); ++i)
        if (best_ < 0 || candidates_[i].weight > candidates_[static_cast<size_t>(best_)].weight)
            best_ = static_cast<int>(i);
}

int cMapping::BiggestWeighting() const
{
    const CMapPossibility* best = Best();
    return best ? best->weight : 0;
}

// ---- The map ------------------------------------------------------------------------------

cCompetitorMap::cCompetitorMap(const cCompetition& competition) : competition_(competition) {}

void cCompetitorMap::Initialise(const MovementView& oldMovement, int section, bool identityFirst)
{
    SectionNo = ToInt16(section, kCompetitorMapSource);
    ns_ = Side{};
    ew_ = Side{};
    // SideFor reads this flag, so it must be set before the first mapping is added below.
    separate_ = oldMovement.ForcedMitchell();
    snapshot_.clear();
    Competitors = CompetitorIDCollection{};
    oldMovement.AddCompetitorsToCollection(Competitors);
    for (const cCompetitorID& id : Competitors) {
        cMapping& mapping = Add(id);
        if (identityFirst)
            SetMapping(SideFor(id.EW()), mapping, id);
    }
}

// The reference returned points into the side's vector. A later Add to the same side may move the
// mappings, so it must not be held across one.
cMapping& cCompetitorMap::Add(const cCompetitorID& old)
{
    Side& side = SideFor(old.EW());
    const int key = KeyOf(old);
    auto it = side.index.constFind(key);
    if (it != side.index.constEnd())
        return side.mappings[static_cast<size_t>(*it)];
    cMapping mapping(competition_.ForcedMitchell());
    // Weight 1 lets a competitor keep its own number when nothing else is proposed, yet loses to
    // any proposal, which weighs 2 or 4.
    mapping.AddPossibility(old.SectionAndNumber(), old.EW(), 1);
    side.mappings.push_back(std::move(mapping));
    side.index.insert(key, static_cast<int>(side.mappings.size()) - 1);
    return side.mappings.back();
}

const cMapping* cCompetitorMap::Find(const cCompetitorID& old) const
{
    const Side& side = SideFor(old.EW());
    auto it = side.index.constFind(KeyOf(old));
    return it == side.index.constEnd() ? nullptr : &side.mappings[static_cast<size_t>(*it)];
}

const cCompetitorID* cCompetitorMap::MappingFor(const cCompetitorID& old) const
{
    const cMapping* mapping = Find(old);
    return mapping ? mapping->Mapping() : nullptr;
}

// The side must be the one that holds the mapping. Choices are counted rather than flagged because
// forced mappings may share a number: with two on 12, moving one away leaves 12 still taken.
void cCompetitorMap::SetMapping(Side& side, cMapping& mapping, const std::optional<cCompetitorID>& id)
{
    if (mapping.mapping_) {
        const int before = KeyOf(*mapping.mapping_);
        if (--side.chosen[before] <= 0)
            side.chosen.remove(before);
    }
    mapping.mapping_ = id;
    if (id)
        ++side.chosen[KeyOf(*id)];
}

void cCompetitorMap::SetIdentityMapping(const cCompetitorID& identity)
{
    ForceMapping(identity, identity);
}

void cCompetitorMap::ForceMapping(const cCompetitorID& old, std::optional<cCompetitorID>& newId)
{
    if (!newId)
        newId = cCompetitorID(0, old.EW(), competition_.ForcedMitchell());
    ForceMapping(old, *newId);
}

void cCompetitorMap::ForceMapping(const cCompetitorID& old, const cCompetitorID& newId)
{
    // Tested before Add, which would otherwise leave a new mapping behind for a refused request.
    if (competition_.ForcedMitchell() && old.EW() != newId.EW())
        throw Error::User(kForceSource,
                          QStringLiteral("You cannot map a competitor into a different seat in a two winner Mitchell"));
    cMapping& mapping = Add(old);
    SetMapping(SideFor(old.EW()), mapping, newId);
}

void cCompetitorMap::AddPossibilityFor(const cCompetitorID& old, const cCompetitorID& newId, bool strong)
{
    Side& side = SideFor(old.EW());
    auto it = side.index.constFind(KeyOf(old));
    if (it == side.index.constEnd())
        throw Error::User(kCompetitorMapSource,
                          old.ToString(competition_) + QStringLiteral(" not found in old movement"));
    // Weights add up over calls, so two weak proposals for one number equal a strong one, and a
    // strong and a weak make 6.
    side.mappings[static_cast<size_t>(*it)].AddPossibility(newId.SectionAndNumber(), newId.EW(), strong ? 4 : 2);
}

bool cCompetitorMap::AlreadyMapsTo(int number, bool ew) const
{
    // The identity drops the direction when the competition does not number the two apart, so the
    // key agrees with the one SetMapping counted. Number 12 then has key 24 either way; with
    // directions apart, East-West 12 has key 25.
    const cCompetitorID id(number, ew, competition_.ForcedMitchell());
    return SideFor(ew).chosen.contains(KeyOf(id));
}

void cCompetitorMap::Finalise()
{
    Settle(ns_);
    // Without separate directions SideFor puts every mapping in ns_, and ew_ has nothing to
    // settle.
    if (separate_)
        Settle(ew_);
}

void cCompetitorMap::Settle(Side& side)
{
    // The heaviest unset mapping takes its best candidate, which no other mapping
    // may then take through its candidates.
    for (;;) {
        cMapping* picked = nullptr;
        // Starting at 0 passes over mappings without candidates, and the strict comparison gives
        // ties to the mapping added first. Each round sets one mapping, so the loop ends.
        int heaviest = 0;
        for (cMapping& mapping : side.mappings) {
            if (mapping.mapping_)
                continue;
            const int weight = mapping.BiggestWeighting();
            if (weight > heaviest) {
                heaviest = weight;
                picked = &mapping;
            }
        }
        if (!picked)
            break;
        const cCompetitorID chosen = picked->Best()->CompID;
        SetMapping(side, *picked, chosen);
        // The losers fall back on their next best. If old 3 and old 4 both want 5 at weight 4, old
        // 3 takes it, and old 4 is left with its own number at weight 1.
        for (cMapping& mapping : side.mappings)
            if (&mapping != picked)
                mapping.RemovePossibility(chosen.SectionAndNumber(), chosen.EW());
    }

    // The rest take the lowest numbers of the section nobody chose, in order.
    const bool directional = competition_.ForcedMitchell();
    const int first = FirstNumberOfSection();
    // One list can hold both directions when the competition numbers them apart but the old
    // movement did not, so each direction has its own counter.
    int spareNS = first;
    int spareEW = first;
    for (cMapping& mapping : side.mappings) {
        if (mapping.mapping_)
            continue;
        const bool ew = directional && mapping.IsEW();
        int& spare = ew ? spareEW : spareNS;
        // With 1001 and 1003 chosen in section 2, the first mapping left over takes 1002 and the
        // next 1004.
        while (AlreadyMapsTo(spare, ew))
            ++spare;
        SetMapping(side, mapping, cCompetitorID(spare, ew, directional));
        ++spare;
    }
}

int cCompetitorMap::FirstNumberOfSection() const
{
    // With numbers running on across sections a later section's numbers start after
    // the sections before it: at its lowest competitor, never at 1, which is section A's.
    if (!competition_.UniqueNumbersAcrossSections() || SectionNo <= 1 || Competitors.isEmpty())
        return competition_.MakeSectionAndNumber(SectionNo, 1);
    int lowest = std::numeric_limits<int>::max();
    for (const cCompetitorID& id : Competitors)
        lowest = std::min(lowest, id.SectionAndNumber());
    return lowest;
}

void cCompetitorMap::SnapshotIdentities(const cResult& results)
{
    snapshot_.clear();
    for (const cCompetitorID& id : Competitors) {
        const CompetitorPtr competitor = results.GetCompetitor(id.SectionAndNumber(), id.EW());
        // A competitor missing from the results still gets an entry with a blank identity, so
        // SnapshotOf can tell it from one that was never recorded.
        snapshot_.insert(KeyOf(id), competitor ? competitor->Identity() : cIdentity{});
    }
}

std::optional<cIdentity> cCompetitorMap::SnapshotOf(const cCompetitorID& old) const
{
    auto it = snapshot_.constFind(KeyOf(old));
    if (it == snapshot_.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<cIdentity> cCompetitorMap::GetNewIdentityFor(const cCompetitorID& old) const
{
    const cCompetitorID* mapped = MappingFor(old);
    if (!mapped)
        throw Error::Runtime(err::ObjectNotSet, kCompetitorMapSource);
    // Looks up the new number, not the old: if 3 maps to 7, this gives the names recorded for 7.
    return SnapshotOf(*mapped);
}

}  // namespace qm
