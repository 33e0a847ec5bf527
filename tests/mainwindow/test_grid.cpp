// The score grid: its collection, its text and its HTML.

#include "FakePaneQueries.h"

#include "program/mainwindow/PaneModels.h"
#include "program/mainwindow/ScoreGrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace qm {
namespace {

// Boards 1-3 of a one-session match-pointed pairs event, each played by two lines;
// pairs 7 and 3, pair 7 without a score on board 2.
FakePaneQueries ThreeBoards()
{
    FakePaneQueries q;
    for (int b = 1; b <= 3; ++b)
        q.AddBoard(b, {1, 1});
    // Rows come out in the order given here, so pair 7 stands above pair 3 in the tests that use
    // this.
    q.competitors = {{7, false}, {3, false}};
    q.Score(7, false, 1, "12");
    q.Score(7, false, 3, "4.5");
    // A score of "0" is still a score: it must print as 0, where pair 7's missing one on board 2
    // prints as a dash.
    q.Score(3, false, 1, "0");
    q.Score(3, false, 2, "8");
    q.Score(3, false, 3, "7.5");
    return q;
}

QStringList Lines(const QString& text)
{
    // The split keeps empty parts, so a line break at the end of the text would show up as one
    // more, empty line in the size checks.
    return text.split("\r\n");
}

TEST(ScoreGridText, OneSessionMatchPointedPairs)
{
    const FakePaneQueries q = ThreeBoards();
    const QString text = GetGrid(q, 1, false, true, nullptr, false);
    EXPECT_FALSE(text.endsWith("\r\n"));
    const QStringList lines = Lines(text);
    // Two heading lines, the rule and a row for each of the two pairs.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "     | Board:");
    EXPECT_EQ(lines[1], " Pair|   1   2   3|Pair");
    // The rule is as long as the heading above it: 5 for " Pair", 1 for the bar, 3 columns of 4,
    // and 5 for "|Pair" make 23. The rows are one longer, as their number at the right is padded
    // to 5.
    EXPECT_EQ(lines[2], QString(23, '-'));
    EXPECT_EQ(lines[3], "    7|  12   - 4.5|    7");
    EXPECT_EQ(lines[4], "    3|   0   8 7.5|    3");

    // Without numbers at the right, and scored otherwise: an empty cell is blank.
    FakePaneQueries imps = ThreeBoards();
    imps.matchPoints = false;
    const QStringList plain = Lines(GetGrid(imps, 1, false, false, nullptr, false));
    EXPECT_EQ(plain[1], " Pair|   1   2   3");
    EXPECT_EQ(plain[3], "    7|  12     4.5");
}

TEST(ScoreGridText, ColumnWidths)
{
    struct Case {
        const char* what;
        int highestBoard;
        QString score;   // pair 1 on board 1
        int extraSpace;  // of board 1
        QString header;
        QString row;
    };
    // Board 1000 widens both columns to 5, but a long score widens just its own: "-1430" fills 5
    // characters while board 9 stays at 4. Extra space is added to the width of its own column, so
    // 4 + 2 puts board 1 in 6.
    const Case cases[] = {
        {"boards below 1000: 4 wide", 999, "1", 0, " Pair|   1 999", "    1|   1   -"},
        {"board 1000: 5 wide", 1000, "1", 0, " Pair|    1 1000", "    1|    1    -"},
        {"a longer score widens its column", 9, "-1430", 0, " Pair|    1   9", "    1|-1430   -"},
        {"extra space", 9, "1", 2, " Pair|     1   9", "    1|     1   -"},
    };
    for (const Case& c : cases) {
        FakePaneQueries q;
        q.AddBoard(1, {1, 1}).extraSpace = c.extraSpace;
        q.AddBoard(c.highestBoard, {1, 1});
        q.competitors = {{1, false}};
        // The higher board gets no score, so its cell shows the dash and its width comes from the
        // board number alone.
        q.Score(1, false, 1, c.score);
        const QStringList lines = Lines(GetGrid(q, 1, false, false, nullptr, false));
        EXPECT_EQ(lines[1], c.header) << c.what;
        EXPECT_EQ(lines[3], c.row) << c.what;
    }
}

TEST(ScoreGridText, ForcedMitchellRowsMarkTheFirstOfEachDirection)
{
    FakePaneQueries q = ThreeBoards();
    q.forcedMitchell = true;
    // The flag tells the two directions apart: the same numbers 1 and 2 come back with it set, and
    // the letter changes from N to E at the third row.
    q.competitors = {{1, false}, {2, false}, {1, true}, {2, true}};
    const QStringList lines = Lines(GetGrid(q, 1, false, false, nullptr, false));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[3].startsWith("   1N|"));
    // Rows after the first of a direction hold a space where the letter would be, which keeps the
    // bars in line.
    EXPECT_TRUE(lines[4].startsWith("   2 |"));
    EXPECT_TRUE(lines[5].startsWith("   1E|"));
    EXPECT_TRUE(lines[6].startsWith("   2 |"));

    StringHtmlSink html;
    // Given a sink, GetGrid writes the HTML there and returns an empty string. The HTML names the
    // direction in full, NS or EW, where the text has one letter.
    EXPECT_EQ(GetGrid(q, 1, false, false, &html, false), "");
    EXPECT_TRUE(html.text.contains("<tr><td align=right><b>1NS</b></td>"));
    EXPECT_TRUE(html.text.contains("<tr><td align=right><b>2</b></td>"));
    EXPECT_TRUE(html.text.contains("<tr><td align=right><b>1EW</b></td>"));
}

TEST(ScoreGridCollect, ColumnsAreBoardsTwoLinesOfTheFilteredSectionPlayed)
{
    FakePaneQueries q;
    q.AddBoard(1, {1, 1, 2});
    q.AddBoard(2, {1});     // played once: no column yet
    q.AddBoard(3, {2, 2});  // section B only
    q.AddBoard(4, {});
    q.competitors = {{1, false}, {9, false}};

    // Without a filter the lines of all sections count together, so board 3 has its two lines
    // although both are in section 2.
    EXPECT_EQ(Lines(GetGrid(q, 1, false, false, nullptr, false))[1], " Pair|   1   3");

    // A section filter keeps that section's boards, but every row of the session.
    q.filter = 2;
    // Board 1 has three lines but just one in section 2, so it loses its column; board 3 has two
    // there and stays.
    const QStringList lines = Lines(GetGrid(q, 1, false, false, nullptr, false));
    EXPECT_EQ(lines[1], " Pair|   3");
    EXPECT_EQ(lines.size(), 5);

    // The second line arrives: the board gets its column.
    q.filter = 0;
    // Index 1 is board 2, the second one added. It goes from one line to two, which is what a
    // column takes.
    q.boards[1].lineSections.append(1);
    EXPECT_EQ(Lines(GetGrid(q, 1, false, false, nullptr, false))[1], " Pair|   1   2   3");
}

TEST(ScoreGridCollect, SessionsHeadTheGrid)
{
    FakePaneQueries q = ThreeBoards();
    q.sessions = 2;
    // The last argument is the session: this is a second board 1, separate from the one in session
    // 1.
    q.AddBoard(1, {1, 1}, 2);
    EXPECT_EQ(Lines(GetGrid(q, 2, false, false, nullptr, false))[0], "     | 2nd Session, Board:");
    StringHtmlSink html;
    // The last argument asks for the page break before the heading.
    GetGrid(q, 2, false, false, &html, true);
    EXPECT_TRUE(html.text.startsWith("<h3 style=\"page-break-before:always\">2nd Session</h3>\r\n"));

    // A Swiss event shows every session, apart, under a heading that names none.
    q.swiss = true;
    q.Score(7, false, 1, "3", 2);
    const QStringList lines = Lines(GetGrid(q, 2, false, false, nullptr, false));
    EXPECT_EQ(lines[0], "     | All Sessions, Board:");
    // The final column is board 1 of session 2. Pair 7 has 12 on the first board 1 and 3 on this
    // one, so the two must not be merged.
    EXPECT_EQ(lines[1], " Pair|   1   2   3   1");
    EXPECT_EQ(lines[3], "    7|  12   - 4.5   3");
}

TEST(ScoreGridHtml, TableOfOneSession)
{
    const FakePaneQueries q = ThreeBoards();
    StringHtmlSink html;
    GetGrid(q, 1, false, true, &html, false);
    // The markup is compared whole, line breaks included. Board numbers are padded to the text's
    // width of 4 with hard spaces, and the score pair 7 lacks on board 2 becomes a black cell
    // instead of a dash.
    EXPECT_EQ(html.text,
              "<table border=1><tr><th colspan=4>Board</th></tr><tr><th></th>\r\n"
              "<th align=\"right\">&nbsp;&nbsp;&nbsp;1</th>\r\n"
              "<th align=\"right\">&nbsp;&nbsp;&nbsp;2</th>\r\n"
              "<th align=\"right\">&nbsp;&nbsp;&nbsp;3</th>\r\n"
              "<th>Pair</th>\r\n"
              "<tr><td align=right><b>7</b></td><td align=right>12</td><td bgcolor=black>&nbsp;</td>"
              "<td align=right>4.5</td><td align=right><b>7</b></td>\r\n"
              "<tr><td align=right><b>3</b></td><td align=right>0</td><td align=right>8</td>"
              "<td align=right>7.5</td><td align=right><b>3</b></td>\r\n"
              "</table>\r\n");
}

TEST(ScoreGridCollect, SessionWithoutBoardsGivesHeadingsAndRows)
{
    FakePaneQueries q;
    q.competitors = {{5, false}};
    // With no columns the two bars meet, and the rule shrinks with the heading to 5 + 1 + 5 = 11.
    EXPECT_EQ(GetGrid(q, 1, false, true, nullptr, false),
              "     | Board:\r\n Pair||Pair\r\n-----------\r\n    5||    5");
    // The line breaks are not counted: the longest line is "abcd".
    EXPECT_EQ(LongestLineLength("ab\r\nabcd\r\n"), 4);
}

TEST(ScoreGridModel, OneCollectedGridFillsIt)
{
    ScoreGridModel model;
    // The tester watches the model from here on and aborts the run at the first breach of the item
    // model rules, so SetGrid and Clear must also announce their changes properly.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    FakePaneQueries q = ThreeBoards();
    model.SetGrid(CollectGrid(q, 1, false));
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    // Pair numbers and boards are in the headers, so the columns are the three boards alone.
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "7");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toInt(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "12");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "-");

    // A stored line on board 4 gives it a column.
    q.AddBoard(4, {1, 1});
    q.Score(7, false, 4, "1");
    // The grid is collected afresh after the change and handed over whole, replacing the one
    // before.
    model.SetGrid(CollectGrid(q, 1, false));
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "1");

    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(PositionsModel, ALinePerRow)
{
    PositionsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The blank line in the middle must keep a row of its own, or the lines below it would move
    // up.
    model.SetText("Final ranking\r\n\r\nPosition Pair");
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1)).toString(), "");
    EXPECT_EQ(model.data(model.index(2)).toString(), "Position Pair");
    model.SetText("Session ranking");
    EXPECT_EQ(model.rowCount(), 1);
    // Splitting an empty string gives one empty part, yet an empty text must leave no row at all.
    model.SetText("");
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace qm
