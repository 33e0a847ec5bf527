// Board plays: who plays a board and where, in order of play; the empty traveller,
// the expected scores of a board and who sits at a table for its table card.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"
#include "platform/Error.h"

#include <algorithm>
#include <vector>

namespace qm {

// Tables may have different numbers of slots, so the longest one sets how far a walk through the
// slots has to go. With no tables the result is 0.
int cMovement::MaxSlotCount() const
{
    int most = 0;
    for (const TableRecord& table : tables_)
        most = std::max(most, table.BoardSet.size());
    return most;
}

// Lists the plays of a board in order of play. A movement that is not full returns the plays
// stored for the board's set; a full one works them out from the tables, slot by slot. A board
// outside every range, or a set without stored plays, gives an empty list. The traveller, the
// sheet line count and the expected scores all rest on this order and count.
BoardSetPlays cMovement::GetBoardPlays(int board, int box) const
{
    BoardSetPlays result;
    const std::optional<cBoardRange> range = FindBoardRange(board, box, false);
    if (!range)
        return result;
    if (!IsFullMovement()) {
        if (boardSetPlays_.has(range->SetNumber))
            return boardSetPlays_.at(range->SetNumber);
        return result;
    }
    const bool individual = Competition().Individual();
    // The slots of missing rounds are cut from the end. With 14 slots, 2 sets per round and 1
    // missing round, the walk stops at slot 12.
    const int lastSlot = MaxSlotCount() - boardSetsPerRound_ * MissingRounds;
    for (int k = 1; k <= lastSlot; ++k) {
        std::vector<int> playing;
        for (int t = 1; t <= MaxTableNo(); ++t) {
            const TableRecord& record = Table(t);
            if (record.BoardSet.has(k) && record.BoxNo == box && record.BoardSet.at(k) == range->SetNumber)
                playing.push_back(t);
        }
        const int c = static_cast<int>(playing.size());
        if (c == 0)
            continue;
        // Tables sharing a set start at different boards unless entry follows the
        // barometer order.
        int i = 1;
        if (c >= 2 && !Competition().BarometerEntryOrder) {
            // Picks the table that starts at this board. With boards 1 to 4 at two tables, per is
            // 2: boards 1 and 2 give table 1 of the list, boards 3 and 4 give table 2. The min
            // keeps the index within the list.
            const double per = double(range->BoardsInSet()) / c;
            i = std::min(static_cast<int>((board - range->LowBoardNo) / per) + 1, c);
        }
        for (int n = 0; n < c; ++n) {
            const int t = playing[static_cast<size_t>(i) - 1];
            int r = k;
            // At such a table the board may be played in round k, k + 1 or k + 2. The first two
            // are tested, and k + 2 is taken when neither holds the board.
            if (isSwissPairsTripleTable(t))
                while (r <= k + 1 && !BoardsAtTable(t, r).Contains(static_cast<qint16>(board)))
                    ++r;
            // Turns the slot into a round, rounding up: with 2 sets per round, slots 3 and 4 both
            // become round 2. The seat lookups below take a round, not a slot.
            if (boardSetsPerRound_ > 1)
                r = (boardSetsPerRound_ + r - 1) / boardSetsPerRound_;
            BoardPlay play;
            play.NS = static_cast<qint16>(NSAtTable(t, r, false));
            play.EW = static_cast<qint16>(EWAtTable(t, r, false));
            play.TableNo = static_cast<qint16>(t);
            if (individual) {
                play.South = static_cast<qint16>(SAtTable(t, r, false));
                play.West = static_cast<qint16>(WAtTable(t, r, false));
            }
            result.Plays.append(play);
            // The order goes backwards through the tables and wraps round: with three tables and a
            // start at 2 it is 2, 1, 3.
            if (--i < 1)
                i = c;
        }
    }
    return result;
}

// A play is missing when a seat it needs has number 0 or when someone in it is marked missing.
// South is tested as an NS number and West as an EW number, and both count only in an individual
// event.
bool cMovement::PlayIsMissing(const BoardPlay& play) const
{
    const bool individual = Competition().Individual();
    if (play.NS == 0 || play.EW == 0 || (individual && (play.South == 0 || play.West == 0)))
        return true;
    for (const cCompetitorID& id : missingPlayers_) {
        if (id.Matches(Competition(), play.NS, false) || id.Matches(Competition(), play.EW, true))
            return true;
        if (individual && (id.Matches(Competition(), play.South, false) || id.Matches(Competition(), play.West, true)))
            return true;
    }
    return false;
}

// A null board means nothing has been entered yet, so each play that is not missing still awaits
// its score. Otherwise one player or pair who already has part in the board is enough to rule the
// play out, even if the score was against someone else.
bool cMovement::PlayAwaitsScore(const cBoard* board, const BoardPlay& play) const
{
    if (PlayIsMissing(play))
        return false;
    if (!board)
        return true;
    if (board->HasParticipated(play.NS, false) || board->HasParticipated(play.EW, true))
        return false;
    if (Competition().Individual())
        return !board->HasParticipated(play.South, false) && !board->HasParticipated(play.West, true);
    return true;
}

// Builds one empty score line per play that is not missing, with the numbers turned into
// competition numbers by InSection. With awaitingOnly, plays that PlayAwaitsScore rejects are left
// out too. Results may be absent, and then no play is left out for being scored; the scoring
// context itself is required.
std::vector<ScoreLinePtr> cMovement::GetTravellerInfo(int board, int box, bool awaitingOnly, bool sorted) const
{
    if (!context_.scoring)
        throw Error::Runtime(err::ObjectNotSet, kMovementSource);
    const ScoringEnv& env = *context_.scoring;
    const BoardSetPlays plays = GetBoardPlays(board, box);
    const cBoard* played = env.results ? BoardIn(*env.results, board, box, 0, false) : nullptr;
    // Lines are kept in a list rather than by NS number, so two plays with one NS
    // number both appear.
    std::vector<ScoreLinePtr> lines;
    for (const BoardPlay& play : plays.Plays) {
        if (PlayIsMissing(play))
            continue;
        if (awaitingOnly && !PlayAwaitsScore(played, play))
            continue;
        auto line = std::make_shared<cScoreLine>(env);
        line->SessionNo = sessionNo_;
        const cCompetition& competition = Competition();
        line->SetNS(competition.InSection(sectionNo_, play.NS));
        line->EW = static_cast<qint16>(competition.InSection(sectionNo_, play.EW));
        line->SouthPlayer = static_cast<qint16>(competition.InSection(sectionNo_, play.South));
        line->WestPlayer = static_cast<qint16>(competition.InSection(sectionNo_, play.West));
        // Unsorted lines keep the order of play. When sorted, a line goes before the first one
        // with an equal or higher NS: 5 goes between 3 and 7, and a second 3 lands ahead of the
        // first.
        auto at = lines.end();
        if (sorted)
            at = std::find_if(lines.begin(), lines.end(),
                              [&](const ScoreLinePtr& other) { return other->NS() >= line->NS(); });
        lines.insert(at, std::move(line));
    }
    return lines;
}

// Counts the plays with missing players too, so it can be higher than ExpectedScores for the same
// board.
int cMovement::SheetLineCount(int board, int box) const
{
    return GetBoardPlays(board, box).Plays.size();
}

int cMovement::ExpectedScores(int board, int box) const
{
    const BoardSetPlays plays = GetBoardPlays(board, box);
    return static_cast<int>(std::count_if(plays.Plays.begin(), plays.Plays.end(),
                                          [this](const BoardPlay& play) { return !PlayIsMissing(play); }));
}

// Despite the name, lineNo is a line of the board's sheet, not a round of the movement. Only the
// upper end is tested, so callers must pass numbers from 1 up.
bool cMovement::IsValidRoundNo(int board, int box, int lineNo) const
{
    return lineNo <= SheetLineCount(board, box);
}

// A line number outside the sheet is reported as missing, so the caller needs no range test of its
// own before asking.
bool cMovement::IncludesMissingPlayer(int board, int box, int lineNo) const
{
    const BoardSetPlays plays = GetBoardPlays(board, box);
    if (!plays.Plays.has(lineNo))
        return true;
    const BoardPlay& play = plays.Plays.at(lineNo);
    if (IsMissing(play.NS, false) || IsMissing(play.EW, true))
        return true;
    return Competition().Individual() && (IsMissing(play.South, false) || IsMissing(play.West, true));
}

// Returns whether everyone at the table is present, and hands back the numbers even when someone
// is not. South and west are written only if the table has a South entry for the slot, so callers
// should set them beforehand.
bool cMovement::GetTableCardInfo(int table, int round, int& ns, int& ew, int& south, int& west) const
{
    // At such a table three rounds share one card: rounds 1 to 3 give card round 1, and rounds 4
    // to 6 give 2.
    const int cardRound = isSwissPairsTripleTable(table) ? (round + 2) / 3 : round;
    const int slot = FirstSlotOfRound(cardRound);
    const TableRecord& record = Table(table);
    ns = CompetitorNoForSeat(record.NS.at(slot), false, false);
    ew = CompetitorNoForSeat(record.EW.at(slot), true, false);
    bool present = !IsMissing(ns, false) && !IsMissing(ew, true);
    if (record.South.has(slot)) {
        south = CompetitorNoForSeat(record.South.at(slot), false, false);
        west = CompetitorNoForSeat(record.West.at(slot), true, false);
        present = present && !IsMissing(south, false) && !IsMissing(west, true);
    }
    return present;
}

}  // namespace qm
