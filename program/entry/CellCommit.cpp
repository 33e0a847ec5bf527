/*
 * Takes the text of one edited cell and either refuses it with a message or writes it to the grid.
 * CommitCellText first sorts out emptied and unchanged cells, then handles a lead, a competitor or
 * a result by its column. Accepted text ends in Completeness, which looks at the row as just
 * written, so cells must be set before it is called. A refusal returns before anything is written.
 */
#include "program/entry/CellCommit.h"

#include "program/entry/ScoreText.h"
#include "program/entry/AwardText.h"
#include "program/foundation/CardText.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/TextFilters.h"

#include <cstdlib>

namespace qm {

namespace {

constexpr int kBlankLine = 2;

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lead column may lie between the result columns, but a lead is read by its own rules and is
// no result.
bool IsResultCell(const EntryColumns& c, int column)
{
    return column >= c.ResultCol && column <= c.EWScoreCol && column != c.LeadCol;
}

bool IsCompetitorCell(const EntryColumns& c, int column)
{
    if (column == c.NSCol || column == c.EWCol)
        return true;
    return c.individual && (column == c.SouthCol || column == c.WestCol);
}

void EmptyResultCells(GridCells& grid, const EntryColumns& c, int row)
{
    for (int column = c.ResultCol; column <= c.EWScoreCol; ++column)
        grid.SetCellText(row, column, QString());
}

// One side's cell is filled and the other emptied: 420 shows under NS, -50 shows as 50 under EW,
// and 0 shows under both. A value that is not a multiple of ten is no points score, so both cells
// are emptied.
void WriteScore(GridCells& grid, const EntryColumns& c, int row, qint16 score)
{
    QString ns;
    QString ew;
    if (IsMultipleOf10(score)) {
        if (score == 0) {
            ns = QStringLiteral("0");
            ew = QStringLiteral("0");
        } else if (score > 0) {
            ns = QString::number(score);
        } else {
            ew = QString::number(std::abs(score));
        }
    }
    grid.SetCellText(row, c.NSScoreCol, ns);
    grid.SetCellText(row, c.EWScoreCol, ew);
}

// Looks for the first empty seat, in the order NS, EW, South, West. On a stored or suggested line
// that seat is named in a message and the outcome stays Nothing.
CellCommit Completeness(const GridCells& grid, const EntryColumns& c, int row, int lineType)
{
    CellCommit commit;
    commit.changed = true;
    std::vector<int> seats{c.NSCol, c.EWCol};
    if (c.individual) {
        seats.push_back(c.SouthCol);
        seats.push_back(c.WestCol);
    }
    // A lead alone does not count here, so a new line with a lead but a seat missing still waits
    // for its result.
    bool anyResult = false;
    for (int column = c.ResultCol; column <= c.EWScoreCol; ++column)
        if (column != c.LeadCol && !grid.CellText(row, column).isEmpty())
            anyResult = true;
    for (int column : seats) {
        if (!grid.CellText(row, column).isEmpty())
            continue;
        if (lineType == kBlankLine) {
            // A new line without a result waits for it; one with a result goes to the
            // line check, which names the seat missing, rather than look stored.
            commit.outcome = anyResult ? CommitOutcome::ReadyToCheck : CommitOutcome::NoResult;
        } else {
            commit.message = c.ColumnName(column) + QStringLiteral(" not specified");
            commit.messageColumn = column;
        }
        return commit;
    }
    commit.outcome = CommitOutcome::NoResult;
    for (int column = c.ResultCol; column <= c.EWScoreCol; ++column)
        if (!grid.CellText(row, column).isEmpty())
            commit.outcome = CommitOutcome::ReadyToCheck;
    return commit;
}

}  // namespace

CellCommit CommitCellText(GridCells& grid, const EntryColumns& c, int row, int column, const QString& text,
                          int lineType, ScoreTextParser& parser)
{
    CellCommit commit;
    const QString old = grid.CellText(row, column);
    QString typed = text.trimmed();
    if (typed.isEmpty()) {
        if (lineType == kBlankLine) {
            grid.SetCellText(row, column, QString());
            commit.outcome = CommitOutcome::NoResult;
        } else if (IsResultCell(c, column) && !old.isEmpty()) {
            EmptyResultCells(grid, c, row);
            commit.outcome = CommitOutcome::ReadyToCheck;
        }
        return commit;
    }
    if (SameText(typed, old))
        return commit;
    if (column >= c.ResultCol && column != c.LeadCol) {
        // Turned round first, so that both comparisons below and the parser work from the
        // North-South side.
        if (column == c.EWScoreCol)
            typed = NegateText(typed);
        // Typing again what the line already shows is no change, and must not read the result
        // anew.
        if (SameText(typed, grid.CellText(row, c.ResultCol)) || typed == c.LineNSScoreText(grid, row))
            return commit;
    }

    if (column == c.LeadCol) {
        const LeadReading lead = ReadLeadCard(typed);
        if (!lead.ok()) {
            // Not taken: the text stays in the editor, as typed, for the director to mend.
            commit.outcome = CommitOutcome::IllegalResult;
            commit.message = QStringLiteral("Illegal lead: ") + lead.refusal;
            commit.messageColumn = column;
            return commit;
        }
        grid.SetCellText(row, column, lead.card);
    } else if (IsCompetitorCell(c, column)) {
        grid.SetCellText(row, column, text);
    } else if (IsResultCell(c, column)) {
        QString description;
        const qint16 score = parser.ValidateScore(typed, description, 0);
        QString reason;
        if (score == kIllegalScore)
            reason = parser.RefusalReason(typed);
        else if (score == nsscore::kAwarded)
            reason = AwardTextProblem(typed, c.individual);
        if (score == kIllegalScore || !reason.isEmpty()) {
            // Nothing is stored: the text stays in the editor, as typed, for the
            // director to mend.
            commit.outcome = CommitOutcome::IllegalResult;
            commit.message = QStringLiteral("Illegal or incomplete result");
            if (!reason.isEmpty())
                commit.message += QStringLiteral(": ") + reason;
            commit.messageColumn = column;
            return commit;
        }
        if (score == nsscore::kAwarded) {
            // An award is read in capitals without blanks ("a+ / a-" is "A+/A-").
            description = typed.toUpper();
            description.remove(QLatin1Char(' '));
        }
        WriteScore(grid, c, row, score);
        grid.SetCellText(row, c.ResultCol, description);
        CellCommit complete = Completeness(grid, c, row, lineType);
        // Set on the result of Completeness, which starts from a fresh CellCommit and knows
        // nothing of the text.
        complete.resultRead = typed;
        return complete;
    }
    return Completeness(grid, c, row, lineType);
}

}  // namespace qm
