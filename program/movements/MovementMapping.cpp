// Finding the competitors of one movement again in another: who plays a board in a
// round, the proposed map from this movement's competitors to a new movement's, and
// whether the movement's numbers stand for a competitor.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"
#include "platform/Error.h"

namespace qm {

// Finds who meets on a board in one round by going through the tables that use the box and
// comparing the sets in that round's slots with the board's set. The answer is null when the board
// belongs to no set, when no table plays it in the round, or when two tables do, so callers must
// test for null. Without a scoring context it throws, because the score line is built on that
// context.
ScoreLinePtr cMovement::FindCompetitors(int board, int box, int round) const
{
    if (!context_.scoring)
        throw Error::Runtime(err::ObjectNotSet, kMovementSource);
    const std::optional<cBoardRange> range = FindBoardRange(board, box, false);
    if (!range)
        return nullptr;
    int foundTable = 0;
    int foundSlot = 0;
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& record = Table(t);
        if (record.BoxNo != box)
            continue;
        const int first = FirstSlotOfRound(round);
        // A round fills boardSetsPerRound_ consecutive slots. A table with fewer slots ends the
        // search early, so a table that has finished is passed over.
        for (int s = first; s < first + boardSetsPerRound_ && record.BoardSet.has(s); ++s) {
            if (record.BoardSet.at(s) != range->SetNumber)
                continue;
            if (foundTable)
                return nullptr;  // two tables share the board in the round
            foundTable = t;
            foundSlot = s;
            // Leaving the slot loop here counts a table once per round, so only a different table
            // can trigger the shared-board exit above.
            break;
        }
    }
    if (!foundTable)
        return nullptr;
    const TableRecord& record = Table(foundTable);
    auto line = std::make_shared<cScoreLine>(*context_.scoring);
    line->SessionNo = static_cast<qint16>(sessionNo_);
    line->SetNS(static_cast<qint16>(CompetitorNoForSeat(record.NS.at(foundSlot), false, false)));
    line->EW = static_cast<qint16>(CompetitorNoForSeat(record.EW.at(foundSlot), true, false));
    // South and West are filled only for an individual event, and only when both lists reach this
    // slot; otherwise the score line keeps its own initial values.
    if (Competition().Individual() && record.South.has(foundSlot) && record.West.has(foundSlot)) {
        line->SouthPlayer = static_cast<qint16>(CompetitorNoForSeat(record.South.at(foundSlot), false, false));
        line->WestPlayer = static_cast<qint16>(CompetitorNoForSeat(record.West.at(foundSlot), true, false));
    }
    return line;
}

// Collects evidence for each competitor of this movement and lets the map settle it in Finalise.
// Strong evidence comes from entered results, through FindCompetitors on the new movement; weak
// evidence comes from the round-1 seat. The strong part is left out when there is no scoring
// context or no results.
cCompetitorMap cMovement::CreateMapping(const cMovement& newMovement) const
{
    const cCompetition& competition = Competition();
    cCompetitorMap map(competition);
    map.Initialise(*this, sectionNo_, false);
    CompetitorIDCollection found;
    newMovement.AddCompetitorsToCollection(found);
    cResult* results = context_.scoring ? context_.scoring->results : nullptr;
    const bool individual = competition.Individual();

    // The loop runs over a copy, because the map itself is changed for each competitor on the way.
    const std::vector<cCompetitorID> old = map.Competitors.items();
    for (const cCompetitorID& c : old) {
        // A competitor whose key the new movement does not have is mapped to itself, and no
        // evidence is gathered for it.
        if (!found.contains(c.CollectionKey(competition))) {
            map.SetIdentityMapping(c);
            continue;
        }
        // Each result already entered points strongly at whoever now plays its board
        // in the same round at the same box.
        for (int t = 1; results && t <= MaxTableNo(); ++t) {
            const TableRecord& record = Table(t);
            for (int s = 1; s <= record.NS.size(); ++s) {
                const int ns = CompetitorNoForSeat(record.NS.at(s), false, false);
                const int ew = CompetitorNoForSeat(record.EW.at(s), true, false);
                bool sitsEW = false;
                // The NS number is tried first and then the EW number. A slot where neither
                // matches is not this competitor's, and sitsEW records the side for the lookup in
                // the new movement.
                if (!c.Matches(competition, competition.MakeSectionAndNumber(sectionNo_, ns), false)) {
                    if (!c.Matches(competition, competition.MakeSectionAndNumber(sectionNo_, ew), true))
                        continue;
                    sitsEW = true;
                }
                const cBoardRange* range = record.BoardSet.has(s)
                                               ? boardRanges_.find(NumberKey(record.BoardSet.at(s), record.BoxNo))
                                               : nullptr;
                if (!range)
                    continue;
                // Turns a slot into its round. With 2 sets per round, slots 3 and 4 both give
                // round 2: (3 - 1) / 2 + 1 and (4 - 1) / 2 + 1.
                const int round = (s - 1) / boardSetsPerRound_ + 1;
                const int south =
                    individual && record.South.has(s) ? CompetitorNoForSeat(record.South.at(s), false, false) : 0;
                const int west =
                    individual && record.West.has(s) ? CompetitorNoForSeat(record.West.at(s), true, false) : 0;
                // Each board of the set is judged alone, so a set with three usable results can
                // add three strong possibilities, and a board without a result adds none.
                for (int b = range->LowBoardNo; b <= range->HighBoardNo; ++b) {
                    cBoard* board = BoardIn(*results, b, record.BoxNo, 1, false);
                    if (!board)
                        continue;
                    const ScoreLinePtr line = board->FindScoreObject(ns, ew, south, west);
                    if (!line || line->NS() * line->EW == 0)
                        continue;
                    const ScoreLinePtr now = newMovement.FindCompetitors(b, record.BoxNo, round);
                    if (now)
                        map.AddPossibilityFor(
                            c, competition.MakeCompetitorID(sectionNo_, sitsEW ? now->EW : now->NS(), sitsEW), true);
                }
            }
        }
        // The round-1 seat points weakly at whoever sits there in the new movement.
        SeatFound seat;
        const int table = FindTableFor(c.SectionAndNumber(), c.EW(), 1, seat, false);
        // The seat can be compared only if the new movement also has this table and the table has
        // a first slot.
        if (table < 1 || table > newMovement.MaxTableNo() || !newMovement.Table(table).NS.has(1))
            continue;
        // Only the first letter of the seat decides the side. An empty seat gives a null character
        // that matches no letter, so number stays 0 and nothing is added.
        const QChar letter = seat.seat.isEmpty() ? QChar() : seat.seat.front().toUpper();
        int number = 0;
        bool ew = false;
        if (letter == u'N' || letter == u'S') {
            number = newMovement.NSAtTable(table, 1, false);
        } else if (letter == u'E' || letter == u'W') {
            number = newMovement.EWAtTable(table, 1, false);
            ew = true;
        }
        if (number > 0)
            map.AddPossibilityFor(c, competition.MakeCompetitorID(sectionNo_, number, ew), false);
    }
    // Must come after the loop, when the possibilities of all the competitors are in the map.
    map.Finalise();
    return map;
}

// Looks the competitor up under the same kind of key that SeatsFromList files its seats under.
// Without an NS mapping the answer is false at once; the EW mapping may be absent, as SetByRanking
// makes one only for a forced Mitchell.
bool cMovement::HasMapping(const cCompetitorID& competitor) const
{
    if (!nsCompetitors_)
        return false;
    const QString key = competitor.CollectionKey(Competition());
    return (ewCompetitors_ && ewCompetitors_->contains(key)) || nsCompetitors_->contains(key);
}

}  // namespace qm
