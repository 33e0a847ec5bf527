// Board boxes: the box of a table or a competitor, the boxes a movement uses, and
// which board sets are played where and by whom.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "platform/Error.h"

#include <algorithm>

namespace qm {

// A table number outside 1 to MaxTableNo() gives 0, which a caller cannot tell from a table whose
// BoxNo is 0.
int cMovement::BoxNoAtTable(int table) const
{
    if (table < 1 || table > MaxTableNo())
        return 0;
    return Table(table).BoxNo;
}

int cMovement::MaxBoxNo() const
{
    if (!IsFullMovement())
        return 0;
    int highest = 0;
    for (const TableRecord& table : tables_)
        highest = std::max<int>(highest, table.BoxNo);
    return highest;
}

cIntegerList cMovement::BoxesUsed() const
{
    cIntegerList boxes;
    // Without a full movement the list holds just box 0, the one box for which
    // BoardSetsUsedFromBox then returns sets.
    if (!IsFullMovement()) {
        boxes.Add(0);
        return boxes;
    }
    for (const TableRecord& table : tables_)
        boxes.Add(table.BoxNo);
    return boxes;
}

void cMovement::AddBoxNos(cIntegerList& boxes) const
{
    boxes.Add(0);
    for (const cBoardSetGroup& group : groups_)
        boxes.MergeIn(group.GetAllBoxNos());
}

bool cMovement::UsesMultipleBoxes() const
{
    for (const cBoardSetGroup& group : groups_) {
        const cIntegerList boxes = group.GetAllBoxNos();
        // A single box numbered above 0 counts too: a group with {0} does not decide the answer,
        // while {2} or {0, 1} makes it true.
        if (boxes.Count() >= 2 || (boxes.Count() == 1 && boxes.Item(1) > 0))
            return true;
    }
    return false;
}

cIntegerList cMovement::BoardSetsUsedFromBox(int box) const
{
    cIntegerList sets;
    if (!IsFullMovement()) {
        // A score sheet names no boxes, so box 0 gets sets 1 up to the number of sheet lines and
        // another box gets an empty list.
        if (box == 0)
            sets.SetToAllIntegersUpTo(static_cast<qint16>(boardSetPlays_.size()));
        return sets;
    }
    for (const TableRecord& table : tables_)
        if (table.BoxNo == box)
            for (qint16 setNo : table.BoardSet)
                sets.Add(setNo);
    return sets;
}

int cMovement::BoxPlayedBy(int competitor, bool ew) const
{
    if (!IsFullMovement())
        return 0;
    const int m = MovementNoFor(competitor, ew, false);
    for (const TableRecord& table : tables_)
        for (int s = 1; s <= table.NS.size(); ++s) {
            // With forcedMitchell_ an NS pair and an EW pair can share a number, so the direction
            // has to match as well; otherwise the number is looked for in both seats.
            const bool match = forcedMitchell_ ? (ew ? table.EW.at(s) == m : table.NS.at(s) == m)
                                               : (table.NS.at(s) == m || table.EW.at(s) == m);
            if (match)
                return table.BoxNo;
        }
    return 0;
}

bool cMovement::BoardSetUsedLaterAtTable(int round, int table, int setNo) const
{
    if (round >= RoundsAtTable(table))
        return false;
    const OneBased<qint16>& sets = Table(table).BoardSet;
    // Round r ends at slot boardSetsPerRound_ * r, so with 2 sets a round and round 3 the search
    // starts at slot 7.
    for (int s = boardSetsPerRound_ * round + 1; s <= sets.size(); ++s)
        if (sets.at(s) == setNo)
            return true;
    return false;
}

bool cMovement::LastUseOfBoardSet(int table, int round) const
{
    if (!IsFullMovement() || table < 1 || table > MaxTableNo() || round < 1 || round > RoundsAtTable(table))
        return false;
    const OneBased<qint16>& sets = Table(table).BoardSet;
    const qint16 box = Table(table).BoxNo;
    for (int k = 1; k <= boardSetsPerRound_; ++k) {
        // With 2 sets a round, round 3 covers slots 5 and 6. One set still needed later makes the
        // answer false for the whole round.
        const int slot = (round - 1) * boardSetsPerRound_ + k;
        if (!sets.has(slot))
            continue;
        // A set of the same number from another box holds other boards.
        for (int t = 1; t <= MaxTableNo(); ++t)
            if (Table(t).BoxNo == box && BoardSetUsedLaterAtTable(round, t, sets.at(slot)))
                return false;
    }
    return true;
}

void cMovement::RemoveSeatOccupant(CompetitorIDCollection& collection, int movementNo, bool ew) const
{
    // The collection is looked up by the ID's CollectionKey, so the seat number is first turned
    // into a competitor number and then into an ID of this section.
    const cCompetitorID id(Competition().InSection(sectionNo_, CompetitorNoForSeat(movementNo, ew, false)), ew,
                           forcedMitchell_);
    collection.remove(id.CollectionKey(Competition()));
}

CompetitorIDCollection cMovement::WhoDoesntPlayBoardSet(int setNo, int box) const
{
    CompetitorIDCollection left;
    AddCompetitorsToCollection(left);
    const bool individual = Competition().Individual();
    // Set once the board set turns up in play. If it stays false the result is empty, so a set
    // that is not played is not reported as missed by the whole field.
    bool found = false;
    if (IsFullMovement()) {
        for (int t = 1; t <= MaxTableNo(); ++t) {
            const TableRecord& table = Table(t);
            if (table.BoxNo != box)
                continue;
            // The slots of the last MissingRounds rounds do not count: with 10 slots, 2 sets a
            // round and one such round, the loop stops at slot 8.
            const int last = table.NS.size() - MissingRounds * boardSetsPerRound_;
            for (int e = 1; e <= last; ++e) {
                // The round that holds slot e.
                if (MissingPlayersAtTable(t, (e - 1) / boardSetsPerRound_ + 1))
                    continue;
                if (!table.BoardSet.has(e) || table.BoardSet.at(e) != setNo)
                    continue;
                found = true;
                RemoveSeatOccupant(left, table.NS.at(e), false);
                RemoveSeatOccupant(left, table.EW.at(e), true);
                if (individual) {
                    RemoveSeatOccupant(left, table.South.at(e), false);
                    RemoveSeatOccupant(left, table.West.at(e), true);
                }
            }
        }
    } else if (boardSetPlays_.has(setNo)) {
        found = true;
        const OneBased<BoardPlay>& plays = boardSetPlays_.at(setNo).Plays;
        const int last = plays.size() - MissingRounds;
        for (int p = 1; p <= last; ++p) {
            const BoardPlay& play = plays.at(p);
            // One missing side voids the whole play: neither pair is struck off, so both stay in
            // the result unless another play removes them.
            if (IsMissing(play.NS, false) || IsMissing(play.EW, true))
                continue;
            RemoveSeatOccupant(left, play.NS, false);
            RemoveSeatOccupant(left, play.EW, true);
            if (individual && !IsMissing(play.South, false) && !IsMissing(play.West, true)) {
                RemoveSeatOccupant(left, play.South, false);
                RemoveSeatOccupant(left, play.West, true);
            }
        }
    }
    return found ? left : CompetitorIDCollection();
}

}  // namespace qm
