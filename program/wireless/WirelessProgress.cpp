/*
 * Builds a grid of text and colour from the state of a wireless session and keeps it current.
 * Initialise must come first: it takes the state, sizes the grid and runs the first Update, and
 * until then Update returns false. Each later Update refreshes the same state object from the
 * database, then decides whether Redraw is due. Redraw recolours the table names, recomputes the
 * round cells and passes each round's status on to the section's movement where there is one.
 */
#include "program/wireless/WirelessProgress.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/foundation/Trace.h"
#include "program/movements/Movement.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

namespace {

// The cell of one round at a table and the status it notes.
ProgressCell ProgressRoundCell(const bmRoundState* round, int& status)
{
    // Status 0 goes with no play, 1 with not started, 2 with in progress and 3 with completed.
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
    // One board left is ambiguous, so the round's size decides: 1 of 1 to score is not started, 1
    // of 3 is in progress.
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
    // Division truncates toward zero, so times before the epoch are shifted to round down: -1 s
    // gives minute -1, not 0. Only boundaries count: 10:00:59 to 10:02:00 is 2, though just 61
    // seconds pass.
    const auto minuteOf = [](const QDateTime& t) {
        const qint64 s = t.toSecsSinceEpoch();
        return s >= 0 ? s / 60 : (s - 59) / 60;
    };
    return minuteOf(to) - minuteOf(from);
}

}  // namespace

WirelessProgress::WirelessProgress(const Clock& clock, const Trace* trace) : clock_(clock), trace_(trace) {}

void WirelessProgress::Initialise(Tabulink& bm, cCompetition& competition, const ProgressOwners& owners)
{
    initialised_ = true;
    state_ = bm.getCompetitionState();
    const int rounds = state_->MaxRounds();
    cells_.assign(std::size_t(state_->tableCount()) + 1, std::vector<ProgressCell>(std::size_t(rounds) + 1));
    cells_[0][0] = {QStringLiteral("Tbl"), ProgressColour::kHeading};
    for (int r = 1; r <= rounds; ++r)
        cells_[0][std::size_t(r)] = {QStringLiteral("Rd") + QString::number(r), ProgressColour::kHeading};
    for (qint16 t = 1; t <= state_->tableCount(); ++t)
        cells_[std::size_t(t)][0] = {state_->table(t).tableName(), ProgressColour::kNotOwned};
    // An invalid last redraw time and empty owners make the Update below redraw whatever the
    // scores say, which fills the blank round cells.
    lastRedraw_ = QDateTime();
    owners_.reset();
    Update(bm, competition, false, owners);
}

bool WirelessProgress::Update(Tabulink& bm, cCompetition& competition, bool verbose, const ProgressOwners& owners)
{
    if (!state_)
        return false;
    // One opening of the database for the whole tick, not one per table looked up.
    cDatabase::Hold hold(bm.Database());
    // Read before the refresh, which changes state_ in place; afterwards there would be no old
    // count to compare.
    const qint16 before = state_->scoresToCome();
    const bool ownersChanged = !owners_ || bm.haveTableOwnersChanged(*owners_);
    TraceIf(verbose, QStringLiteral("Requesting state update"));
    bm.updateCompetitionState(*state_);
    const QDateTime now = clock_.now();
    // Returning here leaves lastRedraw_ and owners_ alone, so the minutes and the owner comparison
    // still run from the last real redraw.
    if (state_->scoresToCome() == before && !ownersChanged && lastRedraw_.isValid()
        && ProgressMinutesBetween(lastRedraw_, now) < 2)
        return false;
    lastRedraw_ = now;
    owners_ = owners;
    Redraw(bm, competition, verbose);
    return true;
}

void WirelessProgress::Redraw(Tabulink& bm, cCompetition& competition, bool verbose)
{
    TraceIf(verbose, QStringLiteral("Update progress window"));
    // Statuses are reset in every section before the loop below notes the new ones.
    for (int s = 1; s <= competition.NumberOfSections(1); ++s)
        if (const auto movement = FullMovementOf(competition, s, 1))
            movement->InitialiseRoundStatus();
    TraceIf(verbose, QStringLiteral("Checking tables"));
    const int lastColumn = columns() - 1;
    // The grid keeps the size Initialise gave it, so rows() also bounds the table index.
    for (qint16 t = 1; t <= state_->tableCount() && t < rows(); ++t) {
        const bmTableState& table = state_->table(t);
        std::vector<ProgressCell>& row = cells_[std::size_t(t)];
        const bool owned = !bm.getTableOwnerID(table.sectionNumber(), table.TableNumber()).trimmed().isEmpty();
        row[0].colour = owned ? ProgressColour::kOwned : ProgressColour::kNotOwned;
        cMovement* movement = FullMovementOf(competition, table.sectionNumber(), 1);
        for (qint16 r = 1; r <= lastColumn; ++r) {
            int status = 0;
            row[std::size_t(r)] = ProgressRoundCell(table.roundState(r), status);
            if (movement)
                movement->noteRoundStatus(table.TableNumber(), r, status);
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
    // An empty grid has no rows, so any index throws before Initialise. The returned reference
    // lasts only until Initialise lays the grid out again.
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
