/*
 * Answers questions about a section's movement and passes a typed line on to its board. The
 * movement queries keep no state: each call reads the movement again, so an answer holds only
 * until the movement changes. Two of them collect pairings through one shared walk over the table
 * cards, tables first and rounds within them, which fixes the order of their results. The others
 * run their own loops, and numbering starts at 1 throughout.
 */
#include "program/entry/EntrySeams.h"

#include "program/competition/Neighbours.h"
#include "program/foundation/IntegerList.h"
#include "program/scoring/Board.h"

#include <algorithm>

namespace qm {

qint32 BoardLineStore::AddScoreInformingWirelessSystem(cBoard& board, int ns, int ew, qint16 score,
                                                       const QString& description, std::span<const qint16> awards,
                                                       int south, int west, const QString& lead)
{
    return board.AddScoreInformingWirelessSystem(ns, ew, score, description, awards, true, south, west, 0, lead);
}

namespace {

// Calls visit(pairing, boards) for every table card of the box whose pairing is
// present, tables in order and each table's rounds in order.
template <typename Visit>
void VisitTravellerCards(const MovementView& movement, int box, Visit visit)
{
    for (int table = 1; table <= movement.MaxTableNo(); ++table) {
        if (movement.BoxNoAtTable(table) != box)
            continue;
        for (int round = 1; round <= movement.RoundsAtTable(table); ++round) {
            // A fresh pairing for each card, so no number from the round before can carry over.
            TravellerPairing p;
            if (movement.GetTableCardInfo(table, round, p.ns, p.ew, p.south, p.west))
                visit(p, movement.BoardsAtTable(table, round));
        }
    }
}

}  // namespace

std::vector<TravellerPairing> TableCardMovementQueries::GetTravellerInfo(const MovementView& movement, int board,
                                                                         int box, bool sorted) const
{
    std::vector<TravellerPairing> pairings;
    // The board number is narrowed to 16 bits for the lookup, so callers must pass one that fits.
    VisitTravellerCards(movement, box, [&](const TravellerPairing& p, const cIntegerList& boards) {
        if (boards.Contains(static_cast<qint16>(board)))
            pairings.push_back(p);
    });
    // The sort is stable: pairings with the same North-South number stay in table and round order.
    if (sorted)
        std::stable_sort(pairings.begin(), pairings.end(),
                         [](const TravellerPairing& a, const TravellerPairing& b) { return a.ns < b.ns; });
    return pairings;
}

std::map<int, std::vector<TravellerPairing>> TableCardMovementQueries::TravellersByBoard(const MovementView& movement,
                                                                                         int box) const
{
    std::map<int, std::vector<TravellerPairing>> byBoard;
    // A board that no card of the box lists gets no key, so callers must be ready for a failed
    // lookup rather than an empty list.
    VisitTravellerCards(movement, box, [&](const TravellerPairing& p, const cIntegerList& boards) {
        for (int i = 1; i <= boards.Count(); ++i)
            byBoard[boards.Item(i)].push_back(p);
    });
    return byBoard;
}

bool TableCardMovementQueries::PairsMeetOnBoard(const MovementView& movement, int board, int box, int a, int b) const
{
    // With a forced Mitchell the sides are not interchangeable: for a = 3 and b = 5, a card with 5
    // North-South and 3 East-West counts only when this is true.
    const bool eitherWay = !movement.ForcedMitchell();
    for (int table = 1; table <= movement.MaxTableNo(); ++table) {
        // Only a negative box switches the test off; box 0 is compared like any other number.
        if (box >= 0 && movement.BoxNoAtTable(table) != box)
            continue;
        for (int round = 1; round <= movement.RoundsAtTable(table); ++round) {
            TravellerPairing p;
            if (!movement.GetTableCardInfo(table, round, p.ns, p.ew, p.south, p.west))
                continue;
            const bool seated = (p.ns == a && p.ew == b) || (eitherWay && p.ns == b && p.ew == a);
            if (seated && movement.BoardsAtTable(table, round).Contains(static_cast<qint16>(board)))
                return true;
        }
    }
    return false;
}

int TableCardMovementQueries::HighestKnownBoard(const MovementView& movement) const
{
    // Stays 0 when the movement has no tables or rounds.
    int highest = 0;
    for (int table = 1; table <= movement.MaxTableNo(); ++table)
        for (int round = 1; round <= movement.RoundsAtTable(table); ++round)
            highest = std::max<int>(highest, movement.BoardsAtTable(table, round).Largest());
    return highest;
}

int TableCardMovementQueries::MaxBoxNo(const MovementView& movement) const
{
    // The movement fills this list; if it adds nothing, the answer is 0.
    cIntegerList boxes;
    movement.AddBoxNos(boxes);
    int highest = 0;
    for (int i = 1; i <= boxes.Count(); ++i)
        highest = std::max<int>(highest, boxes.Item(i));
    return highest;
}

}  // namespace qm
