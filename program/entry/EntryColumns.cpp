/*
 * Works out where each column of the result entry list stands and turns lines into cell texts and
 * back. ArrangeEntryColumns numbers the columns once from the layout, and the EntryColumns methods
 * then read those indexes, so headings, widths and cells agree only while they come from the same
 * arrangement. LineCells goes from a stored line to texts; LineResultText and LineNSScoreText go
 * the other way, reading a grid row as North-South's result. Nothing is kept outside the
 * EntryColumns value, so a changed layout needs a new arrangement.
 */
#include "program/entry/EntryColumns.h"

#include "program/foundation/Keys.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/foundation/TextFilters.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/scoring/ResultEntryData.h"

namespace qm {

namespace {

constexpr int kLeadWidth = 800;
constexpr int kCompetitorWidth = 600;
constexpr int kResultWidth = 960;

void Put(QStringList& cells, int column, const QString& text)
{
    // An absent column has index -1, so its text is dropped here and callers can put every column
    // without asking whether the list has it.
    if (column >= 0 && column < cells.size())
        cells[column] = text;
}

}  // namespace

bool WestBeforeEast(qint32 typeOptions)
{
    return (typeOptions & kSeatOrderMask) == kOrderNSWE;
}

EntryColumns ArrangeEntryColumns(const EntryColumnLayout& layout)
{
    EntryColumns c;
    c.individual = layout.individual;
    // With no box column the -1 also serves the sum below: NSCol becomes 0, otherwise 1.
    c.BoxCol = layout.boxColumn ? 0 : -1;
    c.NSCol = c.BoxCol + 1;
    // In individual events NSCol holds North and EWCol holds East. Without a box column and with
    // West first, the order is North 0, South 1, West 2, East 3, Result 4.
    if (layout.individual) {
        c.SouthCol = c.NSCol + 1;
        c.EWCol = c.NSCol + (layout.westBeforeEast ? 3 : 2);
        c.WestCol = c.NSCol + (layout.westBeforeEast ? 2 : 3);
        c.ResultCol = c.NSCol + 4;
    } else {
        c.SouthCol = -1;
        c.WestCol = -1;
        c.EWCol = c.NSCol + 1;
        c.ResultCol = c.NSCol + 2;
    }
    c.LeadCol = layout.showLeads ? c.ResultCol + 1 : -1;
    // A shown lead pushes the scores one place right. Pairs with leads and no box column give
    // Result 2, Lead 3, scores 4 and 5, points 6 and 7, Count 8.
    c.NSScoreCol = c.ResultCol + (layout.showLeads ? 2 : 1);
    c.EWScoreCol = c.NSScoreCol + 1;
    c.NSPointsCol = c.NSScoreCol + 2;
    c.EWPointsCol = c.NSScoreCol + 3;
    c.Count = c.EWPointsCol + 1;
    return c;
}

QString NSPointsHeading(ScoringMethod scoring)
{
    return scoring == ScoringMethod::kImps ? QStringLiteral("NS IMP") : QStringLiteral("NS Points");
}

QString EWPointsHeading(ScoringMethod scoring)
{
    return scoring == ScoringMethod::kImps ? QStringLiteral("EW IMP") : QStringLiteral("EW Points");
}

QStringList EntryColumns::Headings(ScoringMethod scoring) const
{
    // The list starts with Count empty texts, since Put fills existing places and never appends.
    QStringList headings(Count);
    Put(headings, BoxCol, QStringLiteral("Box"));
    Put(headings, ResultCol, QStringLiteral("Result"));
    Put(headings, NSScoreCol, QStringLiteral("NS Score"));
    Put(headings, EWScoreCol, QStringLiteral("EW Score"));
    Put(headings, NSPointsCol, NSPointsHeading(scoring));
    Put(headings, EWPointsCol, EWPointsHeading(scoring));
    Put(headings, LeadCol, QStringLiteral("Lead"));
    if (individual) {
        Put(headings, NSCol, QStringLiteral("N"));
        Put(headings, SouthCol, QStringLiteral("S"));
        Put(headings, EWCol, QStringLiteral("E"));
        Put(headings, WestCol, QStringLiteral("W"));
    } else {
        Put(headings, NSCol, QStringLiteral("NS"));
        Put(headings, EWCol, QStringLiteral("EW"));
    }
    return headings;
}

int EntryColumns::Width(int column) const
{
    // Tested first because the lead column lies right of Result and would otherwise get the result
    // width.
    if (column == LeadCol)
        return kLeadWidth;
    return column < ResultCol ? kCompetitorWidth : kResultWidth;
}

int EntryColumns::Alignment(int column) const
{
    return column == LeadCol ? kAlignCentreCentre : kAlignGeneral;
}

QStringList EntryColumns::LineCells(const cResultEntryData& line) const
{
    QStringList cells(Count);
    // Boxes past Z have letters of their own ("AA"), not the characters after "Z".
    Put(cells, BoxCol, SectionLetters(line.boxNo()));
    Put(cells, NSCol, line.OriginalNS);
    Put(cells, EWCol, line.OriginalEW);
    if (individual) {
        Put(cells, SouthCol, line.OriginalSouth);
        Put(cells, WestCol, line.OriginalWest);
    }
    Put(cells, ResultCol, line.getContractDetails());
    Put(cells, LeadCol, line.LeadString());
    Put(cells, NSScoreCol, line.OriginalNSScore);
    Put(cells, EWScoreCol, line.OriginalEWScore);
    Put(cells, NSPointsCol, line.OriginalNSPts);
    Put(cells, EWPointsCol, line.OriginalEWPts);
    return cells;
}

QString ScoreAsText(qint16 score, const QString& contract)
{
    // The special codes and zero are tested before the contract, so a contract passed with them is
    // not shown.
    if (score == nsscore::kNotPlayed || score == nsscore::kNotPlayedToo)
        return QStringLiteral("Not Played");
    if (score == nsscore::kAwarded)
        return QStringLiteral("Awarded Scores");
    if (score == 0)
        return QStringLiteral("Passed Out");
    if (!contract.isEmpty())
        return contract;
    return QString::number(score);
}

QString EntryColumns::ColumnName(int column) const
{
    if (column < 0)
        return QString();
    if (!individual) {
        if (column == NSCol)
            return QStringLiteral("NS");
        if (column == EWCol)
            return QStringLiteral("EW");
        return QString();
    }
    if (column == NSCol)
        return QStringLiteral("North");
    if (column == SouthCol)
        return QStringLiteral("South");
    if (column == EWCol)
        return QStringLiteral("East");
    if (column == WestCol)
        return QStringLiteral("West");
    return QString();
}

QString EntryColumns::LineResultText(const GridCells& grid, int row) const
{
    QString result = grid.CellText(row, ResultCol);
    if (!result.isEmpty())
        return result;
    QString ns = grid.CellText(row, NSScoreCol);
    if (!ns.isEmpty())
        return ns;
    // Only East-West's score needs turning round: "50" there reads as "-50", and "-420" as "420".
    // Text that is not a whole number gives an empty result.
    const QString ew = grid.CellText(row, EWScoreCol).trimmed();
    return IsInteger(ew, true) ? NegateText(ew) : QString();
}

QString EntryColumns::LineNSScoreText(const GridCells& grid, int row) const
{
    // Here the EW Score cell comes first, the reverse of LineResultText: "420" in it gives "-420"
    // even when the NS Score cell is filled.
    const QString ew = grid.CellText(row, EWScoreCol);
    if (IsInteger(ew, false))
        return u'-' + ew;
    return grid.CellText(row, NSScoreCol);
}

QString NegateText(const QString& text)
{
    if (!IsInteger(text, true))
        return text;
    // "+420" typed from East-West's side is North-South's -420, not "-+420".
    if (text.startsWith(u'-'))
        return text.mid(1);
    return u'-' + (text.startsWith(u'+') ? text.mid(1) : text);
}

std::array<qint16, 4> AverageAwardCodes(bool ns, bool ew, bool south, bool west, bool individual)
{
    const auto code = [](bool present) { return present ? award::kAverage : award::kDidNotPlay; };
    // Outside individual events the south and west flags are ignored, so those seats get
    // did-not-play whatever the caller passes.
    return {code(ns), code(ew), individual ? code(south) : award::kDidNotPlay,
            individual ? code(west) : award::kDidNotPlay};
}

}  // namespace qm
