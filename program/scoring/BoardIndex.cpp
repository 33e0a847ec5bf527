/*
 * Moves a cursor of session, box position and board number over a competition's boards. Starting a
 * walk resets that state, then puts the cursor just past the end of an imaginary box, so the first
 * step opens the first real one. Each step tries the next board number, then the next box, then,
 * when every session is walked, the next session, while a loop around it passes over positions
 * with nothing to show. How far a box reaches comes from the collected movements, or from the
 * recorded results when there are none. A null board is therefore ambiguous, and callers must test
 * for the end separately.
 */
#include "program/scoring/BoardIndex.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

#include <algorithm>
#include <limits>

namespace qm {

// The section filter must be set before this runs, and 0 takes every section. Calls add to the
// list, so a walk over all sessions pools their movements. The pointers are borrowed: the
// movements must stay alive as long as the walk.
void cBoardIndex::CollectMovements(int session)
{
    const cCompetition& competition = *env_->competition;
    const int sections = competition.NumberOfSections(static_cast<qint16>(session));
    for (int section = 1; section <= sections; ++section)
        if (sectionFilter_ == 0 || sectionFilter_ == section)
            if (const MovementQueries* movement = competition.GetMovement(section, session).get())
                movements_.push_back(movement);
}

namespace {

struct BoxBounds {
    int first = 0;  // 0: no movement plays the box
    int highest = 0;
};

// A box's boards run from the first board of the movements that play it: another
// section's first board, in another box, says nothing of this one's.
BoxBounds BoundsOfBox(const std::vector<const MovementQueries*>& movements, int box)
{
    BoxBounds bounds;
    for (const MovementQueries* movement : movements) {
        const int last = movement->HighestKnownBoard(box);
        // A movement with no known board in this box is left out before its first board can lower
        // the minimum.
        if (last < 1)
            continue;
        bounds.highest = std::max(bounds.highest, last);
        // Zero means not set yet, so the first movement found supplies the value. Movements
        // running 5 to 24 and 9 to 30 in the box give first 5 and highest 30.
        bounds.first = bounds.first == 0 ? movement->FirstBoardNo() : std::min(bounds.first, movement->FirstBoardNo());
    }
    return bounds;
}

}  // namespace

int FirstBoardOfBox(const ScoringEnv& env, int session, int box)
{
    const cCompetition& competition = *env.competition;
    std::vector<const MovementQueries*> movements;
    for (int section = 1; section <= competition.NumberOfSections(static_cast<qint16>(session)); ++section)
        if (const MovementQueries* movement = competition.GetMovement(section, session).get())
            movements.push_back(movement);
    const int first = BoundsOfBox(movements, box).first;
    return first == 0 ? 1 : first;
}

void cBoardIndex::MovementsBoundsOfBox()
{
    // A box no movement plays has no missing boards.
    const BoxBounds bounds = BoundsOfBox(movements_, boxNo_);
    // With the largest int as first board, no ordinary board number reaches it, so NextBoard never
    // stops at a gap in this box.
    firstBoardNo_ = bounds.first == 0 ? std::numeric_limits<int>::max() : bounds.first;
    if (boardNoFilter_ == 0)
        highestBoard_ = bounds.highest;
}

cBoard* cBoardIndex::BOF(int sessionNo, bool includeMissingBoards, int minPlays, int sectionFilter, int boardNoFilter,
                         bool ignoreEmergencyBoxes)
{
    const cCompetition& competition = *env_->competition;
    includeMissing_ = includeMissingBoards && competition.MovementType() != MovementKind::kNone;
    minPlays_ = minPlays;
    sectionFilter_ = sectionFilter;
    boardNoFilter_ = boardNoFilter;
    // Board number and highest board start equal, so the first Advance overshoots and opens box
    // position 1: without a filter 1 > 0, with filter 7 it is 8 > 7.
    boardNo_ = boardNoFilter;
    highestBoard_ = boardNoFilter;
    boxPosition_ = 0;
    boxNo_ = 0;
    allSessions_ = sessionNo == -1;
    sessionNo_ = allSessions_ ? 1 : sessionNo;

    movements_.clear();
    // Forgets the cached session, so a new walk asks the results again.
    highestByBoxSession_ = -1;
    firstBoardNo_ = 1;
    if (includeMissing_) {
        if (allSessions_)
            for (int s = 1; s <= competition.NumberOfSessions(); ++s)
                CollectMovements(s);
        else
            CollectMovements(sessionNo);
    }

    if (allSessions_) {
        boxes_.Clear();
        for (int s = 1; s <= competition.NumberOfSessions(); ++s)
            boxes_.MergeIn(competition.BoxNos(s, !ignoreEmergencyBoxes));
    } else {
        boxes_ = competition.BoxNos(sessionNo, !ignoreEmergencyBoxes);
    }
    return NextBoard();
}

bool cBoardIndex::AtEOF() const
{
    if (allSessions_)
        return sessionNo_ > env_->competition->NumberOfSessions();
    return boxPosition_ > boxes_.Count();
}

void cBoardIndex::Advance()
{
    ++boardNo_;
    if (boardNo_ <= highestBoard_)
        return;

    ++boxPosition_;
    if (boxPosition_ > boxes_.Count()) {
        if (!allSessions_)
            return;
        ++sessionNo_;
        if (sessionNo_ > env_->competition->NumberOfSessions())
            return;
        boxes_ = env_->competition->BoxNos(sessionNo_, true);
        boxPosition_ = 1;
        // Position 1 already lies beyond the empty list, so NextBoard skips this stop and the
        // following Advance goes on to the next session.
        if (boxes_.IsEmpty()) {  // nothing to visit in this session: let the next advance move on
            boxNo_ = 0;
            boardNo_ = highestBoard_ = 0;
            return;
        }
    }

    boxNo_ = boxes_.Item(boxPosition_);
    if (boardNoFilter_ != 0)
        boardNo_ = highestBoard_ = boardNoFilter_;
    else
        boardNo_ = 1;
    if (!movements_.empty()) {
        MovementsBoundsOfBox();
    } else if (boardNoFilter_ == 0) {
        // One query brings the highest boards of all boxes, so it is repeated only when the
        // session changes.
        if (highestByBoxSession_ != sessionNo_) {
            highestByBox_ = env_->results->MaxBoardNos(sessionNo_);
            highestByBoxSession_ = sessionNo_;
        }
        // A box absent from the list keeps 0, and NextBoard then passes over it because board 1 is
        // above that.
        highestBoard_ = 0;
        for (const auto& [box, highest] : highestByBox_)
            if (box == boxNo_)
                highestBoard_ = highest;
    }
}

cBoard* cBoardIndex::NextBoard()
{
    for (;;) {
        if (AtEOF())
            return nullptr;
        Advance();
        if (AtEOF())
            return nullptr;
        if (boxPosition_ > boxes_.Count() || boardNo_ < 1 || boardNo_ > highestBoard_)
            continue;
        cBoard* board = CurrentBoard(false);
        if (board) {
            // A board that exists but has too few lines is skipped, not treated as missing.
            if (minPlays_ < 1 || board->ScoreLines(sectionFilter_) >= minPlays_)
                return board;
        } else if (includeMissing_ && boardNo_ >= firstBoardNo_) {
            // Null here with AtEOF still false marks a missing board; the cursor stays on it, so
            // its number and box can be read.
            return nullptr;
        }
    }
}

cBoard* cBoardIndex::CurrentBoard(bool createIfNecessary) const
{
    return BoardIn(*env_->results, boardNo_, boxNo_, sessionNo_, createIfNecessary);
}

QString cBoardIndex::BoardIDString() const
{
    return SectionedNumber(boardNo_, boxNo_);
}

}  // namespace qm
