// A score-sheet-only movement made from the results entered in the current session.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

namespace qm {

// Derives board-set plays from the scores already entered, without any tables or rounds. The
// current session is checked first, and Reset runs only once those checks have passed; then the
// first board of each set supplies the pairs that played it.
void cMovement::InitialiseFromCurrentResult()
{
    sharedBoardsKnown_ = false;
    cCompetition& competition = Competition();
    const int session = competition.CurrentSession();
    auto fail = [](const QString& message) { return Error(kUserError, kMovementSource, message); };
    if (competition.BoxNos(session, false).Count() >= 2)
        throw fail(QStringLiteral("You cannot make a score-sheet-only movement card from a movement which involves "
                                  "more than one box of boards."))
            .withHelpContext(99);
    if (!competition.BoardsPerSetKnown())
        throw fail(QStringLiteral("Number of boards per set is unknown."));
    if (!context_.scoring || !context_.scoring->results)
        throw Error::Runtime(err::ObjectNotSet, kMovementSource);
    cResult& results = *context_.scoring->results;
    const int perSet = competition.DefaultBoardsPerSet();
    int highest = 0;
    // Only the boards of box 0 count.
    for (const auto& [box, highestInBox] : results.MaxBoardNos(session))
        if (box == 0)
            highest = highestInBox;
    // Rounding is checked by multiplying back: 25 boards at 3 a set give 8 sets, and 8 * 3 is not
    // 25, so they are refused.
    const int sets = perSet > 0 ? RoundToInt16(double(highest) / perSet, kMovementSource) : 0;
    if (sets * perSet != highest)
        throw fail(QStringLiteral("Number of boards played is not a multiple of boards per set."));
    // No boards at all pass the test above, since 0 * perSet is 0.
    if (sets == 0)
        throw fail(QStringLiteral("No boards have been played."));

    Reset(false, true, true);
    // Zero rounds is what Details recognises as a score-sheet-only movement.
    maxRoundsPerTable_ = 0;
    boardSetPlays_.assign(sets);
    for (int s = 1; s <= sets; ++s) {
        // One board stands for its whole set: at 3 boards a set, set 3 is read from board 7.
        const int boardNo = (s - 1) * perSet + 1;
        cBoard* board = BoardIn(results, boardNo, 0, session, false);
        if (!board || board->ScoreLines() == 0) {
            // The sets filled so far are dropped, so a failure leaves no partial list.
            boardSetPlays_.clear();
            throw fail(QStringLiteral("Board %1 has no scores recorded.").arg(boardNo));
        }
        // The plays follow the order of entry, whatever order the travellers are shown in.
        const int order = results.SortOrder();
        if (order != 1)
            board->SortScores(1);
        OneBased<BoardPlay>& plays = boardSetPlays_.at(s).Plays;
        for (int i = 1; i <= board->ScoreLines(); ++i)
            plays.append(BoardPlay{
                ToInt16(board->NSPair(i), kMovementSource), ToInt16(board->EWPair(i), kMovementSource),
                ToInt16(board->SouthPlayer(i), kMovementSource), ToInt16(board->WestPlayer(i), kMovementSource), 0});
        // The board belongs to the results, so its display order is put back after reading.
        if (order != 1)
            board->SortScores(order);
    }
    forcedMitchell_ = competition.ForcedMitchell();
    BuildBoardSetGroups(26);
}

}  // namespace qm
