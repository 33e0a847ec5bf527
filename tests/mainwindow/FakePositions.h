/*
 * Turns the code letters of a ranking list into columns, one call of CheckColumn for each letter,
 * and has each column print its heading and cells. A column writes padded text to a buffer, or
 * table cells to a sink when it is given one. The letters must come in list order, because the
 * scope set by one letter carries over to the letters after it through the shared template. Cells
 * look the competitor up in the queries when printed, so later changes to the field show in
 * columns already made.
 */
#pragma once
// Ranking-table columns built to the column definitions' headings, widths and
// formats for the codes the lists of pairs events use, over the ranked field of a
// FakePaneQueries.

#include "program/foundation/Text.h"
#include "program/mainwindow/Positions.h"
#include "FakePaneQueries.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace qm {

// One column: heading, width, alignments (0 left, 1 right, 2 centre) and the cell.
class FakeColumn : public RankingColumn {
public:
    QString heading;
    int width = 0;
    int headAlign = 1;
    int cellAlign = 1;
    bool marker = false;
    bool separator = false;
    bool allSessions = false;
    bool html = false;
    // Must be set unless the column is a marker or a separator, since OutputCol calls it for any
    // other and an empty function throws.
    std::function<QString(const RankedCompetitor&)> cell;

    bool MarkerColumn() const override { return marker; }
    bool IsSeparator() const override { return separator; }
    bool AllSessions() const override { return allSessions; }
    int ColumnWidth() const override { return width; }
    // Adds to the width rather than replacing it; only text output uses the width.
    void Widen(int n) override { width += n; }
    void OutputHeader(QString& buffer, HtmlSink* sink) const override
    {
        if (marker)
            return;
        if (sink)
            sink->Print("<th" + HtmlAlignAttribute(headAlign) + ">" + heading.trimmed() + "</th>", false);
        else
            buffer += PadText(heading, width, headAlign, false);
    }
    void OutputCol(QString& buffer, HtmlSink* sink, const RankedCompetitor& c, bool, const QString&, int) const override
    {
        if (marker)
            return;
        // A separator has no cell function and repeats its heading in each row.
        if (separator) {
            OutputHeader(buffer, sink);
            return;
        }
        const QString text = cell(c);
        if (sink)
            sink->Print("<td" + HtmlAlignAttribute(cellAlign) + ">" + text.trimmed() + "</td>", false);
        else
            buffer += PadText(text, width, cellAlign, false);
    }
};

class FakeRankingColumns : public RankingColumns {
public:
    explicit FakeRankingColumns(const FakePaneQueries& q) : q_(q) {}

    // Codes r, c, n, then o, c leave "rcn" and "oc".
    QStringList asked;  // the code string of each list, in order

    std::unique_ptr<RankingColumn> CheckColumn(QChar code, ColumnTemplate& t) override
    {
        if (code == 'r' || code == 'o')  // every list's codes begin with its position
            asked.append(QString());
        // Recorded before the switch, so a code answered with no column is still listed. The list
        // must already have an entry, so the first code ever asked has to be r or o.
        asked.last() += code;
        auto col = std::make_unique<FakeColumn>();
        col->html = t.html;
        // The lambdas below refer to the queries object itself, not to this factory, so the
        // queries must outlive the columns.
        const FakePaneQueries& q = q_;
        switch (code.unicode()) {
        case 'a':
        case 's':
            // The scope stays in the template for the codes that follow: 1 after a is headed
            // "Total", and 1 after s "Score".
            t.allSessions = code == 'a';
            col->marker = true;
            col->allSessions = t.allSessions;
            return col;
        case '|':
            // The bar exists only in text lists, and the blank column below only in HTML ones.
            if (t.html)
                return nullptr;
            col->heading = "|";
            col->width = 2;
            col->separator = true;
            return col;
        case '_':
            if (!t.html)
                return nullptr;
            col->cell = [](const RankedCompetitor&) { return QString(); };
            return col;
        case 'r':
        case 'o':
            col->heading = "Position";
            col->cell = [&q](const RankedCompetitor& c) {
                // The const lookup returns a temporary, which this reference keeps alive to the
                // end of the cell.
                const FakeRanked& r = q.field[c.number];
                // Both endings are three characters long, so "4=  " and "4   " line up when
                // aligned right; HTML output trims them.
                return QString::number(r.position) + (r.tied ? "=  " : "   ");
            };
            break;
        case 'c':
            col->heading = "Pair";
            col->width = 4;
            col->cell = [](const RankedCompetitor& c) { return QString::number(c.number); };
            break;
        case 'n':
            col->heading = "Names";
            col->width = t.LongestCompetitorNameLength;
            col->headAlign = col->cellAlign = 0;
            col->cell = [&q](const RankedCompetitor& c) { return q.field[c.number].name; };
            break;
        case '1':
            col->heading = t.allSessions ? "Total" : "Score";
            col->headAlign = 2;
            col->cell = [&q](const RankedCompetitor& c) {
                return QString::number(q.field[c.number].score, 'f', 0) + " ";
            };
            break;
        case 'b':
            col->heading = "Played";
            col->cell = [&q](const RankedCompetitor& c) { return QString::number(q.field[c.number].played) + "  "; };
            break;
        case 'p':
            col->heading = t.allSessions ? "Overall" : "Percent";
            col->cell = [&q](const RankedCompetitor& c) {
                // Two decimals and a space that parts it from the next column: 54.167 gives "54.17
                // ".
                return QString::number(q.field[c.number].percent, 'f', 2) + " ";
            };
            break;
        case 'h':
        case 'f':
            // Decided when the column is made, so turning handicaps on later needs the columns
            // built again.
            if (!q.handicapped)
                return nullptr;
            col->heading = code == 'h' ? "H'cap" : "Adjusted";
            col->cell = [](const RankedCompetitor&) { return QString("0.00"); };
            break;
        default:
            return nullptr;
        }
        col->allSessions = t.allSessions;
        // Widens a column to fit its heading: "Position" raises 0 to 8, while names keep a longest
        // length above 5. Markers, separators and blanks have returned before this.
        col->width = std::max(col->width, int(col->heading.size()));
        return col;
    }

private:
    const FakePaneQueries& q_;
};

}  // namespace qm
