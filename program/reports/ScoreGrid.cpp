/*
 * Builds the grid of competitors against boards, as plain text or as an HTML table. CollectGrid
 * asks the queries for everything once and settles the columns, cells and widths; GridText and
 * GridHtml then only lay out the collected result, and GetGrid picks between them by whether a
 * sink is given. A row's cells stand in the same order as the grid's columns, and the layouts
 * depend on that. Text columns use their own computed widths, while HTML uses only the base width,
 * to pad the board numbers.
 */
#include "program/reports/ScoreGrid.h"

#include "program/foundation/Text.h"

#include <algorithm>
#include <map>

namespace qm {

namespace {

// GridText joins its lines with this and LongestLineLength splits on it, so the two must stay the
// same.
const QString kScoreGridCrLf = QStringLiteral("\r\n");

// Pads on the left but does not cut: a text longer than width is kept whole and pushes the rest of
// its line to the right.
QString RightAligned(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

}  // namespace

// A filter of 0 counts the lines of all sections. With line sections 1, 1, 2 the result is 3 for
// filter 0, 2 for section 1 and 1 for section 2.
int GridBoard::ScoreLines(int sectionFilter) const
{
    if (sectionFilter == 0)
        return int(lineSections.size());
    return int(std::count(lineSections.begin(), lineSections.end(), sectionFilter));
}

CollectedGrid CollectGrid(const EventPaneQueries& q, int session, bool bracketAwards)
{
    CollectedGrid grid;
    const bool swiss = q.IsSwiss();
    // A single-session event leaves the heading empty, and both layouts then omit it. A session
    // below 1 stands for all sessions.
    if (q.NumberOfSessions() > 1)
        grid.heading = session < 1 ? QStringLiteral("All Sessions") : SessionTitle(session, false);
    grid.competitorTitle = q.CompetitorTitle();
    grid.matchPoints = q.ScoredByMatchPoints();

    const int filter = q.SectionFilter();
    const std::vector<GridBoard> boards = q.Boards(session);

    // The room a board number's scores need beyond the usual: the most any box's
    // board of that number asks for.
    std::map<std::pair<int, int>, int> extra;  // (session, number) -> extra space
    int highest = 0;
    for (const GridBoard& b : boards) {
        // Only a Swiss event keeps sessions apart; otherwise the key's session is 0 and boards
        // sharing a number share one entry. Boards too thinly played to become a column still
        // count towards the space.
        int& e = extra[{swiss ? b.session : 0, b.number}];
        e = std::max(e, b.extraSpace);
    }
    // The columns: boards that two or more lines of the filtered section played,
    // each session and number once.
    std::vector<std::pair<int, int>> seen;
    for (const GridBoard& b : boards) {
        // The lines are counted for each box's board by itself, so two boards of the same number
        // with one line each do not make a column.
        if (b.ScoreLines(filter) < 2)
            continue;
        const std::pair<int, int> key{swiss ? b.session : 0, b.number};
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        GridColumn c;
        // Outside a Swiss event the column carries the session asked for, which may be the
        // all-sessions value, and ScoreForGrid receives it as it is.
        c.session = swiss ? b.session : session;
        c.board = b.number;
        grid.columns.push_back(c);
        highest = std::max(highest, b.number);
    }
    // One place more than the highest number's digits, but at least 4: board 36 gives 4 and board
    // 1024 gives 5. Without columns highest is 0 and the width is still 4.
    grid.baseWidth = std::max(4, int(QString::number(highest).size()) + 1);

    const std::vector<GridCompetitor> competitors = q.Competitors(session);
    const bool forcedMitchell = q.ForcedMitchell();
    bool firstEwSeen = false;
    grid.rows.reserve(competitors.size());
    for (std::size_t i = 0; i < competitors.size(); ++i) {
        const GridCompetitor& who = competitors[i];
        GridRow row;
        if (!forcedMitchell) {
            row.idText = q.IDString(who, 0, false);
            row.idHtml = q.IDString(who, 0, true);
        } else {
            // In a forced Mitchell the first competitor and the first East-West one get the marked
            // form of the identifier. If the list opens with an East-West competitor, one mark
            // serves for both.
            bool marked = i == 0;
            if (who.ew && !firstEwSeen) {
                firstEwSeen = true;
                marked = true;
            }
            if (marked) {
                row.idText = q.IDString(who, 4, false);
                row.idHtml = q.IDString(who, 0, true);
            } else {
                row.idText = q.IDString(who, 2, false) + QLatin1Char(' ');
                row.idHtml = q.IDString(who, 2, true);
            }
        }
        row.cells.reserve(qsizetype(grid.columns.size()));
        // One cell is added for each column even when the score is empty, because the widths and
        // the text layout index the cells by column position.
        for (const GridColumn& c : grid.columns)
            row.cells.append(q.ScoreForGrid(who, c.board, c.session, bracketAwards));
        grid.rows.push_back(std::move(row));
    }

    // Widths need the finished rows, so this runs last. With base width 4, a longest cell of 3 and
    // extra space 1 the column is 5 wide; a longest cell of 6 without extra space gives 7. The key
    // into extra must be formed as above, since a mismatch would quietly insert a 0.
    for (std::size_t k = 0; k < grid.columns.size(); ++k) {
        GridColumn& c = grid.columns[k];
        int width = grid.baseWidth;
        int longest = 0;
        for (const GridRow& row : grid.rows)
            longest = std::max(longest, int(row.cells[qsizetype(k)].size()));
        // A blank at least before every cell, so that no two scores run together.
        c.width = std::max(std::max(width, longest) + extra[{swiss ? c.session : 0, c.board}], longest + 1);
    }
    return grid;
}

QString GridText(const CollectedGrid& grid, bool numbersAtBothEnds)
{
    QStringList lines;
    QString first = QStringLiteral("     | ");
    if (!grid.heading.isEmpty())
        first += grid.heading + QStringLiteral(", ");
    first += QStringLiteral("Board:");
    lines.append(first);

    QString second = RightAligned(grid.competitorTitle, 5) + QLatin1Char('|');
    for (const GridColumn& c : grid.columns)
        second += RightAligned(QString::number(c.board), c.width);
    if (numbersAtBothEnds)
        second += QLatin1Char('|') + grid.competitorTitle;
    lines.append(second);
    // The rule takes its length from the line above, so it must be added after any closing title.
    lines.append(QString(second.size(), QLatin1Char('-')));

    // An unplayed cell shows a dash under match points and stays blank otherwise.
    const QString empty = grid.matchPoints ? QStringLiteral("-") : QStringLiteral(" ");
    for (const GridRow& row : grid.rows) {
        QString line = RightAligned(row.idText, 5) + QLatin1Char('|');
        for (std::size_t k = 0; k < grid.columns.size(); ++k) {
            const QString& cell = row.cells[qsizetype(k)];
            line += RightAligned(cell.isEmpty() ? empty : cell, grid.columns[k].width);
        }
        if (numbersAtBothEnds)
            line += QLatin1Char('|') + RightAligned(row.idText, 5);
        lines.append(line);
    }
    return lines.join(kScoreGridCrLf);
}

// The page break is a style on the heading, so pageBreak has no effect when the heading is empty.
void GridHtml(const CollectedGrid& grid, bool numbersAtBothEnds, bool pageBreak, HtmlSink& sink)
{
    if (!grid.heading.isEmpty()) {
        sink.Print(pageBreak ? QStringLiteral("<h3 style=\"page-break-before:always\">") : QStringLiteral("<h3>"),
                   false);
        sink.Print(grid.heading + QStringLiteral("</h3>"), true);
    }
    sink.Print(QStringLiteral("<table border=1><tr><th colspan=") + QString::number(grid.columns.size() + 1)
                   + QStringLiteral(">Board</th></tr><tr><th></th>"),
               true);
    for (const GridColumn& c : grid.columns) {
        const QString number = QString::number(c.board);
        QString pad;
        // Browsers collapse ordinary blanks, so the padding uses non-breaking ones: board 7 with
        // base width 4 gets three. This keeps narrow columns from shrinking to a single digit.
        for (int i = int(number.size()); i < grid.baseWidth; ++i)
            pad += QStringLiteral("&nbsp;");
        sink.Print(QStringLiteral("<th align=\"right\">") + pad + number + QStringLiteral("</th>"), true);
    }
    if (numbersAtBothEnds)
        sink.Print(QStringLiteral("<th>") + grid.competitorTitle + QStringLiteral("</th>"), true);
    for (const GridRow& row : grid.rows) {
        // Built once, because the same cell also closes the row when the numbers stand at both
        // ends.
        const QString id = QStringLiteral("<td align=right><b>") + row.idHtml + QStringLiteral("</b></td>");
        QString line = QStringLiteral("<tr>") + id;
        for (const QString& cell : row.cells) {
            if (cell.isEmpty())
                line += QStringLiteral("<td bgcolor=black>&nbsp;</td>");
            else
                line += QStringLiteral("<td align=right>") + cell + QStringLiteral("</td>");
        }
        sink.Print(line, false);
        if (numbersAtBothEnds)
            sink.Print(id, true);
    }
    sink.Print(QStringLiteral("</table>"), true);
}

// With a sink the table is written there and the returned string is empty; without one the text is
// returned and pageBreak is ignored.
QString GetGrid(const EventPaneQueries& q, int session, bool bracketAwards, bool numbersAtBothEnds, HtmlSink* sink,
                bool pageBreak)
{
    const CollectedGrid grid = CollectGrid(q, session, bracketAwards);
    if (sink) {
        GridHtml(grid, numbersAtBothEnds, pageBreak, *sink);
        return QString();
    }
    return GridText(grid, numbersAtBothEnds);
}

// The measure covers each line, as the heading line can be longer than the board line when there
// are few columns. An empty text gives 0.
int LongestLineLength(const QString& text)
{
    int longest = 0;
    for (const QStringView line : QStringView(text).split(kScoreGridCrLf))
        longest = std::max(longest, int(line.size()));
    return longest;
}

}  // namespace qm
