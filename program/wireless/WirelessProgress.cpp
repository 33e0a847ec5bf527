#include "program/wireless/WirelessProgress.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

namespace {

// The cell of one round at a table and the status it notes.
ProgressCell ProgressRoundCell(const bmRoundState* round, int& status)
{
    status = 0;
    if (!round || round->totalBoards() == 0)
        return {QString(), ProgressColour::kNoPlay};
    if (round->isSitOut())
        return {round->boardList(), ProgressColour::kNoPlay};
    const qint16 toScore = round->boardsToScore();
    if (toScore == 0) {
        status = 3;
        return {round->boardList(), ProgressColour::kCompleted};
    }
    if (toScore == 1) {
        status = round->totalBoards() == 1 ? 1 : 2;
        return {round->toScoreList(), status == 1 ? ProgressColour::kNotStarted : ProgressColour::kInProgress};
    }
    if (toScore == round->totalBoards()) {
        status = 1;
        return {round->boardList(), ProgressColour::kNotStarted};
    }
    status = 2;
    return {round->toScoreList(), ProgressColour::kInProgress};
}

// Minute boundaries between two times, as a clock on the wall counts them.
qint64 ProgressMinutesBetween(const QDateTime& from, const QDateTime& to)
{
    const auto minuteOf = [](const QDateTime& t) {
        const qint64 s = t.toSecsSinceEpoch();
        return s >= 0 ? s / 60 : (s - 59) / 60;
    };
    return minuteOf(to) - minuteOf(from);
}

}  // namespace

bmCompState TabulinkProgressSource::getCompetitionState()
{
    return bm_.getCompetitionState();
}

void TabulinkProgressSource::updateCompetitionState(bmCompState& state)
{
    bm_.updateCompetitionState(state);
}

QString TabulinkProgressSource::GetTableOwnerID(qint16 SectionNo, qint16 TableNo)
{
    return bm_.getTableOwnerID(SectionNo, TableNo);
}

bool TabulinkProgressSource::HaveTableOwnersChanged(const std::optional<std::vector<bmTableOwnership>>& previous)
{
    return !previous || bm_.haveTableOwnersChanged(*previous);
}

WirelessProgress::WirelessProgress(const Clock& clock, RoundStatusNotes& notes, const Trace* trace)
    : clock_(clock), notes_(notes), trace_(trace)
{}

void WirelessProgress::Initialise(ProgressSource& source)
{
    initialised_ = true;
    state_ = source.getCompetitionState();
    const int rounds = state_->MaxRounds();
    cells_.assign(std::size_t(state_->tableCount()) + 1, std::vector<ProgressCell>(std::size_t(rounds) + 1));
    cells_[0][0] = {QStringLiteral("Tbl"), ProgressColour::kHeading};
    for (int r = 1; r <= rounds; ++r)
        cells_[0][std::size_t(r)] = {QStringLiteral("Rd") + QString::number(r), ProgressColour::kHeading};
    for (qint16 t = 1; t <= state_->tableCount(); ++t)
        cells_[std::size_t(t)][0] = {state_->table(t).tableName(), ProgressColour::kNotOwned};
    lastRedraw_ = QDateTime();
    owners_.reset();
    Update(source, false);
}

bool WirelessProgress::Update(ProgressSource& source, bool verbose)
{
    if (!state_)
        return false;
    const qint16 before = state_->scoresToCome();
    const bool ownersChanged = source.HaveTableOwnersChanged(owners_);
    TraceIf(verbose, QStringLiteral("Requesting state update"));
    source.updateCompetitionState(*state_);
    const QDateTime now = clock_.now();
    if (state_->scoresToCome() == before && !ownersChanged && lastRedraw_.isValid()
        && ProgressMinutesBetween(lastRedraw_, now) < 2)
        return false;
    lastRedraw_ = now;
    owners_ = source.CopyTableOwners();
    Redraw(source, verbose);
    return true;
}

void WirelessProgress::Redraw(ProgressSource& source, bool verbose)
{
    TraceIf(verbose, QStringLiteral("Update progress window"));
    notes_.InitialiseRoundStatus();
    TraceIf(verbose, QStringLiteral("Checking tables"));
    const int lastColumn = columns() - 1;
    for (qint16 t = 1; t <= state_->tableCount() && t < rows(); ++t) {
        const bmTableState& table = state_->table(t);
        std::vector<ProgressCell>& row = cells_[std::size_t(t)];
        const bool owned = !source.GetTableOwnerID(table.sectionNumber(), table.TableNumber()).trimmed().isEmpty();
        row[0].colour = owned ? ProgressColour::kOwned : ProgressColour::kNotOwned;
        for (qint16 r = 1; r <= lastColumn; ++r) {
            int status = 0;
            row[std::size_t(r)] = ProgressRoundCell(table.roundState(r), status);
            notes_.noteRoundStatus(table.sectionNumber(), table.TableNumber(), r, status);
        }
    }
    ++redraws_;
    TraceIf(verbose, QStringLiteral("Done update"));
}

qint16 WirelessProgress::getResultsStillToCome() const
{
    return state_ ? state_->scoresToCome() : qint16(9999);
}

const ProgressCell& WirelessProgress::cell(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns())
        throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("WirelessProgress"));
    return cells_[std::size_t(row)][std::size_t(column)];
}

void WirelessProgress::TraceIf(bool verbose, const QString& text) const
{
    if (verbose && trace_)
        trace_->TraceLine(text);
}

}  // namespace qm
