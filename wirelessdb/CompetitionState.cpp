/*
 * Keeps a tree of event, tables and rounds and counts what is still to be scored. Writes go down
 * through bmTableState::round, which creates a round on demand, while lookups and markAsPlayed
 * leave a missing round missing. Counting runs the other way: boardsToScore per round,
 * countNotScored per table and scoresToCome for the event, with 16-bit sums. A table must be named
 * by setSectionAndTable before addTable, which copies it and indexes the copy under the name it
 * has then.
 */
#include "wirelessdb/CompetitionState.h"

#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <utility>

namespace qm {

namespace {

const QString kRoundStateSource = QStringLiteral("bmRoundState");
const QString kTableStateSource = QStringLiteral("bmTableState");
const QString kCompStateSource = QStringLiteral("bmCompState");

}  // namespace

// ---------------------------------------------------------------- bmRoundState

qint16 bmRoundState::boardsToScore() const
{
    return Sub16(boards_.Count(), played_.Count(), kRoundStateSource);
}

QString bmRoundState::toScoreList() const
{
    cIntegerList toScore;
    for (qint16 board : boards_.items()) {
        // Tests each board, so a marked board outside the round has no effect here, whereas
        // boardsToScore subtracts counts: boards 1-3 with 2 and 7 marked give "1, 3" here and 1
        // there.
        if (!played_.Contains(board))
            toScore.Add(board);
    }
    return toScore.ToPrettyString();
}

// ---------------------------------------------------------------- bmTableState

void bmTableState::setSectionAndTable(qint16 SectionNo, qint16 TableNo, bool isMultiSection)
{
    section_ = SectionNo;
    table_ = TableNo;
    name_ = QString::number(TableNo);
    // Section 3, table 12 gives 'A' + 2 = 'C' and so "C12".
    if (isMultiSection)
        name_.prepend(QChar(u'A' + (SectionNo - 1)));
}

void bmTableState::setTableName(const QString& /*newName*/)
{
    throw Error(kUserError, QStringLiteral("bmTableState::tableName"),
                QStringLiteral("Let method only present for binary compatibility of object. It should never be used."));
}

const bmRoundState* bmTableState::roundState(qint16 RoundNo) const
{
    // The range is tested before RoundNo - 1 serves as an index. The pointer returned leads into
    // rounds_, so it goes stale when round() enlarges the vector.
    if (RoundNo < 1 || RoundNo > nRounds() || !rounds_[RoundNo - 1])
        return nullptr;
    return &*rounds_[RoundNo - 1];
}

bmRoundState* bmTableState::roundState(qint16 RoundNo)
{
    return const_cast<bmRoundState*>(std::as_const(*this).roundState(RoundNo));
}

bmRoundState& bmTableState::round(qint16 RoundNo)
{
    if (RoundNo < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kTableStateSource);
    // Growing from 2 rounds to 5 leaves rounds 3 and 4 as empty slots, which count towards nRounds
    // but hold no state.
    if (RoundNo > nRounds())
        rounds_.resize(static_cast<size_t>(RoundNo));
    std::optional<bmRoundState>& slot = rounds_[RoundNo - 1];
    if (!slot)
        slot.emplace();
    return *slot;
}

void bmTableState::addRoundData(qint16 RoundNo, qint16 lowBoard, qint16 highBoard)
{
    round(RoundNo).add(lowBoard, highBoard);
}

void bmTableState::noteSitOut(qint16 RoundNo)
{
    round(RoundNo).setIsSitOut(true);
}

void bmTableState::markAsPlayed(qint16 RoundNo, qint16 BoardNo)
{
    if (bmRoundState* state = roundState(RoundNo))
        state->markAsPlayed(BoardNo);
}

qint16 bmTableState::countNotScored() const
{
    qint16 count = 0;
    for (const std::optional<bmRoundState>& state : rounds_) {
        // A round without boards also counts as a sit-out, so marks made in it are not subtracted
        // from the sum.
        if (state && !state->isSitOut())
            count = Add16(count, state->boardsToScore(), kTableStateSource);
    }
    return count;
}

// ---------------------------------------------------------------- bmCompState

void bmCompState::addTable(const bmTableState& NewTable)
{
    tables_.push_back(NewTable);
    // The hash holds positions, which stay right when push_back moves the tables; pointers and
    // references taken earlier from table or findTableByName do not.
    if (!byName_.contains(NewTable.tableName()))
        byName_.insert(NewTable.tableName(), static_cast<qsizetype>(tables_.size()) - 1);
}

const bmTableState& bmCompState::table(qint16 index) const
{
    if (index < 1 || index > tableCount())
        throw Error::Runtime(err::SubscriptOutOfRange, kCompStateSource);
    return tables_[static_cast<size_t>(index - 1)];
}

bmTableState& bmCompState::table(qint16 index)
{
    return const_cast<bmTableState&>(std::as_const(*this).table(index));
}

const bmTableState* bmCompState::findTableByName(const QString& tableName) const
{
    const auto found = byName_.constFind(tableName);
    return found == byName_.cend() ? nullptr : &tables_[static_cast<size_t>(*found)];
}

bmTableState* bmCompState::findTableByName(const QString& tableName)
{
    return const_cast<bmTableState*>(std::as_const(*this).findTableByName(tableName));
}

qint16 bmCompState::scoresToCome() const
{
    qint16 count = 0;
    for (const bmTableState& state : tables_)
        count = Add16(count, state.countNotScored(), kCompStateSource);
    return count;
}

qint16 bmCompState::MaxRounds() const
{
    qint16 most = 0;
    for (const bmTableState& state : tables_)
        most = std::max(most, state.nRounds());
    return most;
}

}  // namespace qm
