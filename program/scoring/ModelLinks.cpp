#include "program/scoring/ModelLinks.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"

#include <tuple>
#include <typeinfo>

namespace qm {

namespace {
const QString kModelLinksBoardSource = QStringLiteral("cBoard");
const QString kResultSource = QStringLiteral("cResult");
}  // namespace

// ---- The container's boards -----------------------------------------------------------

ContainerBoard::ContainerBoard(const ScoringEnv& env, int board, int box, int session)
    : board_(env, ToInt16(board, kModelLinksBoardSource), ToInt16(box, kModelLinksBoardSource),
             ToInt16(session, kModelLinksBoardSource)),
      env_(env)
{}

bool ContainerBoard::WasPlayedInSection(int) const
{
    return board_.ScoreLines(env_.results->SectionFilter) > 0;
}

bool ContainerBoard::CollateBefore(const ResultBoard& other) const
{
    return std::tuple(SessionNo(), boxNo(), boardNo()) < std::tuple(other.SessionNo(), other.boxNo(), other.boardNo());
}

bool ContainerBoard::HoldsLineFor(int northSouth, int eastWest) const
{
    const ScoreLinePtr line = board_.FindScoreObject(northSouth, eastWest, 0, 0);
    return board_.FindScoreObjectIndex(line.get()) >= 1;
}

cWeightedScores* ContainerBoard::GetWeightedScoreByIndex(int line, int seat) const
{
    const int seats = env_.competition->Individual() ? 4 : 2;
    if (seat < 1 || seat > seats)
        return nullptr;
    const ScoreLinePtr held = board_.ScoreLine(line);
    return held ? held->GetWeightedScoresForSeat(seat) : nullptr;
}

BoardFactory ContainerBoardFactory(const ScoringEnv& env)
{
    return
        [&env](int board, int box, int session) { return std::make_shared<ContainerBoard>(env, board, box, session); };
}

cBoard& BoardOf(ResultBoard& entry)
{
    // The class is final: its exact type is all there is to check, quicker than a cast
    // through the hierarchy (a rescore asks it for every board).
    if (typeid(entry) != typeid(ContainerBoard))
        throw Error::Runtime(err::TypeMismatch, kResultSource);
    return static_cast<ContainerBoard&>(entry).board();
}

// ---- The results container's boards as boards -----------------------------------------

cBoard* BoardIn(cResult& results, int board, int box, int session, bool create)
{
    const BoardPtr entry = results.Board(board, box, session, create);
    return entry ? &BoardOf(*entry) : nullptr;
}

cBoard& NewBoardIn(cResult& results, int board, int box, int session)
{
    // The container's own NewBoard refuses a key already taken; boards want the
    // board under the key either way, and only a board number below 1 has none.
    const BoardPtr entry = results.Board(board, box, session, true);
    if (!entry)
        throw Error::Runtime(err::InvalidProcedureCall, kResultSource);
    return BoardOf(*entry);
}

}  // namespace qm
