// Missing competitors and rovers, the competitor numbers a movement uses, the
// competitor mappings of a contiguous block and of a competitor map, and the check for replayed board sets.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/foundation/Keys.h"
#include "platform/Error.h"

#include <map>
#include <set>

namespace qm {

// ---- Missing competitors ----

QString cMovement::MissingRefusal(const QString& message) const
{
    // The section is named only when the session has two or more, where the user couldn't
    // otherwise tell which one is meant.
    if (Competition().NumberOfSections(sessionNo_) >= 2)
        return QStringLiteral("Error in section ") + SectionLetter(sectionNo_) + QStringLiteral(":\r\n\r\n") + message;
    return message;
}

// Records one competitor as absent. A movement with a Swiss triple refuses this whatever
// applyLimits says; the limits on how many may be absent hold only when applyLimits is set.
void cMovement::MissingPlayer(int numberWithinSection, bool ew, bool applyLimits)
{
    if (usesSwissTriples())
        throw Error::User(kMovementSource,
                          MissingRefusal(QStringLiteral(
                              "You cannot have missing pairs in a Swiss pairs movement that incorporates a triple.")));
    const cCompetitorID id(numberWithinSection, ew, forcedMitchell_);
    const QString key = id.CollectionKey(Competition());
    // Comes before the limits, so naming the same competitor twice is accepted and not counted as
    // a second absence.
    if (missingPlayers_.contains(key))
        return;
    // The count is taken before adding, so the first absence passes. Pairs and teams then refuse a
    // second, while an individual refuses a fourth, when three are already held.
    if (applyLimits && !missingPlayers_.isEmpty()) {
        if (!Competition().Individual())
            throw Error::User(
                kMovementSource,
                MissingRefusal(QStringLiteral("You cannot have more than one missing pair in pairs or teams.")));
        if (missingPlayers_.size() >= 3)
            throw Error::User(
                kMovementSource,
                MissingRefusal(QStringLiteral("You cannot have more than three missing players in an individual.")));
    }
    missingPlayers_.add(key, id);
}

// A number below 1 is an empty seat and counts as missing, so callers need no separate test for
// it.
bool cMovement::IsMissing(int number, bool ew) const
{
    if (number < 1)
        return true;
    // Most movements have nobody missing: no key to build.
    if (missingPlayers_.isEmpty())
        return false;
    const cCompetitorID id(number, Competition().ForcedMitchell() && ew, forcedMitchell_);
    return missingPlayers_.contains(id.CollectionKey(Competition()));
}

// Walks the seats of all tables and turns each movement number into the competitor it stands for.
// The collection key keeps a competitor who sits in many slots from being added twice; empty and
// missing seats are left out.
CompetitorIDCollection cMovement::AllCompetitorsInMovement() const
{
    CompetitorIDCollection all;
    const bool individual = Competition().Individual();
    auto add = [&](int movementNo, bool ew) {
        if (movementNo < 1 || SeatIsMissing(movementNo, ew))
            return;
        const int number = CompetitorNoForSeat(movementNo, ew, true);
        const cCompetitorID id(number, ew, forcedMitchell_);
        const QString key = id.CollectionKey(Competition());
        if (!all.contains(key))
            all.add(key, id);
    };
    for (const TableRecord& table : tables_)
        for (int s = 1; s <= table.NS.size(); ++s) {
            add(table.NS.at(s), false);
            add(table.EW.at(s), true);
            if (individual) {
                add(table.South.at(s), false);
                add(table.West.at(s), true);
            }
        }
    // The triples pair is added separately, so it is included even if no seat produced it; the key
    // test covers the case where one did.
    if (usesSwissTriples()) {
        const cCompetitorID id(SwissTriplesPair(true), false, false);
        const QString key = id.CollectionKey(Competition());
        if (!all.contains(key))
            all.add(key, id);
    }
    return all;
}

// Starts from everyone in the movement and takes out those seated in the round; whoever is left
// sits out.
CompetitorIDCollection cMovement::NotPlayingInRound(int round) const
{
    CompetitorIDCollection left = AllCompetitorsInMovement();
    const bool individual = Competition().Individual();
    // Seats are taken out as the competitors they stand for, as they were put in.
    auto remove = [&](int movementNo, bool ew) {
        const cCompetitorID id(CompetitorNoForSeat(movementNo, ew, true), ew, forcedMitchell_);
        left.remove(id.CollectionKey(Competition()));
    };
    // The round's first slot is taken to give the seating for the whole round, so its other board
    // sets aren't visited.
    const int slot = FirstSlotOfRound(round);
    for (const TableRecord& table : tables_) {
        // A table that plays fewer rounds has no such slot and seats nobody here.
        if (!table.NS.has(slot))
            continue;
        remove(table.NS.at(slot), false);
        remove(table.EW.at(slot), true);
        if (individual) {
            remove(table.South.at(slot), false);
            remove(table.West.at(slot), true);
        }
    }
    return left;
}

// ---- Competitor numbers ----

int cMovement::MovementNoFor(int competitor, bool ew, bool zeroWhenAbsent) const
{
    // EW has a mapping of its own only under forcedMitchell_; otherwise both directions share
    // nsCompetitors_.
    const std::optional<CompetitorIDCollection>& mapping = forcedMitchell_ && ew ? ewCompetitors_ : nsCompetitors_;
    if (!mapping)
        return competitor;
    // The position in the mapping is the movement number, which is why the mappings are filled in
    // order from 1 without gaps. With a block starting at 21, competitor 23 is the third entry and
    // gives 3.
    int i = 0;
    for (const cCompetitorID& id : *mapping) {
        ++i;
        if (id.SectionAndNumber() == competitor)
            return i;
    }
    // Zero lets a caller such as InvolvesCompetitor recognise a competitor from outside the
    // mapping. With no mapping at all the number comes back unchanged, whatever this flag says.
    return zeroWhenAbsent ? 0 : competitor;
}

// Direction 1 asks for NS, 2 for EW and 3 for both. With mapped set the list holds competitor
// numbers, otherwise the movement's own numbers.
cIntegerList cMovement::PlayerNumberSet(int direction, bool mapped) const
{
    // NS and EW share one set of numbers here, so a single direction could leave some of them out.
    if (!forcedMitchell_)
        direction = 3;
    const bool individual = Competition().Individual();
    cIntegerList numbers;
    auto add = [&](int n, bool ew) {
        if (SeatIsMissing(n, ew))
            return;
        numbers.Add(static_cast<qint16>(mapped ? CompetitorNoForSeat(n, ew, false) : n));
    };
    auto seats = [&](int ns, int ewNo, int south, int west) {
        if (direction != 2)
            add(ns, false);
        if (direction != 1)
            add(ewNo, true);
        if (individual) {
            add(south, false);
            add(west, true);
        }
    };
    // A movement that isn't full is read from its plays per board set instead of from the tables.
    if (!IsFullMovement()) {
        for (const BoardSetPlays& set : boardSetPlays_)
            for (const BoardPlay& play : set.Plays)
                seats(play.NS, play.EW, play.South, play.West);
    } else {
        for (const TableRecord& table : tables_)
            for (int s = 1; s <= table.NS.size(); ++s)
                seats(table.NS.at(s), table.EW.at(s), individual ? table.South.at(s) : 0,
                      individual ? table.West.at(s) : 0);
    }
    if (usesSwissTriples())
        numbers.Add(static_cast<qint16>(SwissTriplesPair(mapped)));
    return numbers;
}

// Never returns less than 1, even when the movement uses no numbers, so a mapping sized by it has
// at least one entry.
int cMovement::MaxPlayerNo(int direction, bool mapped) const
{
    const int largest = PlayerNumberSet(direction, mapped).Largest();
    return largest < 1 ? 1 : largest;
}

QString cMovement::PlayerList() const
{
    QString text = PlayerNumberSet(1, true).ToPrettyString();
    if (!Competition().UniqueNumbersAcrossSections())
        text = SectionLetters(sectionNo_) + text;
    // Without forcedMitchell_ the first list already covers both directions and needs no NS or EW
    // label.
    if (forcedMitchell_)
        text += QStringLiteral("NS; ") + PlayerNumberSet(2, true).ToPrettyString() + QStringLiteral("EW");
    return text;
}

bool cMovement::InvolvesCompetitor(int number, bool ew) const
{
    if (IsMissing(number, ew))
        return false;
    // Seats hold movement numbers, so the competitor is translated before the search; absence was
    // tested above under the competitor's own number.
    const int m = MovementNoFor(number, ew, true);
    if (m < 1)
        return false;
    const bool individual = Competition().Individual();
    if (!IsFullMovement()) {
        for (const BoardSetPlays& set : boardSetPlays_)
            for (const BoardPlay& play : set.Plays)
                if (play.NS == m || play.EW == m || (individual && (play.South == m || play.West == m)))
                    return true;
        return false;
    }
    for (const TableRecord& table : tables_)
        for (int s = 1; s <= table.NS.size(); ++s) {
            // With separate NS and EW sets the same number names two different competitors, so
            // only the column for the asked direction counts.
            if (forcedMitchell_) {
                if (ew ? table.EW.at(s) == m : table.NS.at(s) == m)
                    return true;
            } else if (table.NS.at(s) == m || table.EW.at(s) == m) {
                return true;
            }
            if (individual && (table.South.at(s) == m || table.West.at(s) == m))
                return true;
        }
    return false;
}

void cMovement::CheckValidity() const
{
    if (!IsFullMovement())
        return;
    std::map<int, std::set<int>> met;  // number -> board sets it has played
    const bool individual = Competition().Individual();
    // An empty seat and a slot without a board set cannot replay anything.
    auto note = [&](int number, int setNo, int slot) {
        if (number < 1 || setNo < 1)
            return;
        // A failed insert means the set was already there, so one call both records and detects.
        // The round comes from the slot: with two sets per round, slot 5 gives (5 - 1) / 2 + 1 =
        // 3.
        if (!met[number].insert(setNo).second)
            throw Error::User(kMovementSource,
                              QStringLiteral("Competitor %1 replays board set ").arg(number) + SectionLetters(setNo)
                                  + QStringLiteral(" in round %1").arg((slot - 1) / boardSetsPerRound_ + 1));
    };
    const int slotCount = boardSetsPerRound_ * maxRoundsPerTable_;
    // Slots are the outer loop, so the replay reported is the one in the earliest slot across all
    // tables. Tables may have fewer slots than the longest one, hence the has() tests.
    for (int k = 1; k <= slotCount; ++k)
        for (const TableRecord& table : tables_) {
            const int setNo = table.BoardSet.has(k) ? table.BoardSet.at(k) : 0;
            if (table.NS.has(k))
                note(table.NS.at(k), setNo, k);
            if (table.EW.has(k))
                note(table.EW.at(k), setNo, k);
            if (individual) {
                if (table.South.has(k))
                    note(table.South.at(k), setNo, k);
                if (table.West.has(k))
                    note(table.West.at(k), setNo, k);
            }
        }
}

// Gives the movement consecutive competitor numbers from first: with first = 21, movement number 3
// becomes 21 + 3 - 1 = 23. When numbers needn't be unique across sections the mappings are
// dropped, and MovementNoFor then returns numbers unchanged.
void cMovement::SetContiguousBlock(int first)
{
    if (!Competition().UniqueNumbersAcrossSections()) {
        nsCompetitors_.reset();
        ewCompetitors_.reset();
        return;
    }
    // Asks for unmapped numbers, because the block is sized by the movement's own numbering and
    // not by the mapping it replaces.
    const int highest = MaxPlayerNo(3, false);
    CompetitorIDCollection ns;
    std::optional<CompetitorIDCollection> ew;
    if (forcedMitchell_)
        ew.emplace();
    for (int n = 1; n <= highest; ++n) {
        const cCompetitorID nsId(first + n - 1, false, forcedMitchell_);
        ns.add(nsId.CollectionKey(Competition()), nsId);
        if (ew) {
            const cCompetitorID ewId(first + n - 1, true, forcedMitchell_);
            ew->add(ewId.CollectionKey(Competition()), ewId);
        }
    }
    nsCompetitors_ = std::move(ns);
    // Without forcedMitchell_ this is an empty optional, which clears an EW mapping left from
    // before.
    ewCompetitors_ = std::move(ew);
}

void cMovement::ApplyCompetitorMapping(const cCompetitorMap& map)
{
    const cCompetition& competition = Competition();
    // Built apart first: a duplicate competitor raises before anything changes. A
    // number the map does not place keeps standing for itself.
    auto build = [&](int highest, bool ew, bool directional) {
        CompetitorIDCollection list;
        // Numbers that no seat uses get an entry too, since skipping one would shift the positions
        // MovementNoFor relies on.
        for (int n = 1; n <= highest; ++n) {
            const cCompetitorID* mapped = map.MappingFor(cCompetitorID(n, ew, directional));
            // If the map sends 1 to 4 but doesn't place 4, both end up as 4 and the second add
            // meets a key already in the list.
            const cCompetitorID id(mapped ? mapped->SectionAndNumber() : n, ew, directional);
            list.add(id.CollectionKey(competition), id);
        }
        return list;
    };
    if (forcedMitchell_) {
        CompetitorIDCollection ns = build(MaxPlayerNo(1, false), false, true);
        // Built before the NS list is stored, so a failure here leaves both old mappings in place.
        CompetitorIDCollection ew = build(MaxPlayerNo(2, false), true, true);
        nsCompetitors_ = std::move(ns);
        ewCompetitors_ = std::move(ew);
    } else {
        nsCompetitors_ = build(MaxPlayerNo(3, false), false, false);
        ewCompetitors_.reset();
    }
}

}  // namespace qm
