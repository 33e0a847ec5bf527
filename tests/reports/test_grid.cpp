// The score grid over a small real event: its collection, its text and its HTML.

#include "tests/reports/ScoredEventFixture.h"

#include "program/reports/ScoreGrid.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

class ScoreGridTest : public ScoredEventTest {
protected:
    // Boards 1-3 of a one-session match-pointed pairs event, pairs 3 and 6 without
    // a score on board 2.
    void ThreeBoards() { TypeThreeBoardsBoardTwoShort(Event()); }
    QString Grid(int session = 1, bool numbersAtBothEnds = false, HtmlSink* sink = nullptr, bool pageBreak = false)
    {
        run.ScoreUp();
        return GetGrid(queries, session, false, numbersAtBothEnds, sink, pageBreak);
    }
};

TEST_F(ScoreGridTest, OneSessionMatchPointedPairs)
{
    ThreeBoards();
    const QString text = Grid(1, true);
    EXPECT_FALSE(text.endsWith("\r\n"));
    // Match points on a top of 4, board 2's factored up from its two lines; a missing
    // score is "-".
    EXPECT_EQ(PaneLines(text),
              QStringList({"     | Board:", " Pair|   1   2   3|Pair", QString(23, '-'), "    1|   2   2   2|    1",
                           "    2|   4   2   4|    2", "    3|   0   -   0|    3", "    4|   2   2   2|    4",
                           "    5|   0   2   0|    5", "    6|   4   -   4|    6"}));

    // Without numbers at the right, and scored otherwise: an empty cell is blank.
    Event().result.SetScoring(ScoringMethod::kImps);
    Event().result.SetBasicScoringMethod(BasicScoring::kPairsImps);
    const QStringList plain = PaneLines(Grid());
    EXPECT_EQ(plain[1], " Pair|   1   2   3");
    EXPECT_EQ(plain[5].mid(10, 4), "    ") << plain[5].toStdString();
    EXPECT_NE(plain[3].mid(10, 4).trimmed(), "") << plain[3].toStdString();
}

TEST_F(ScoreGridTest, ColumnWidths)
{
    struct Case {
        const char* what;
        int highestBoard;
        bool aggregate;
        QString header;
        QString row;  // pair 1
    };
    const Case cases[] = {
        {"boards below 1000: 4 wide", 999, false, " Pair|   1 999", "    1|   2   2"},
        {"board 1000: 5 wide", 1000, false, " Pair|    1 1000", "    1|    2    2"},
        // Aggregate scores need 2 more than the longest score on the board ("-1430").
        {"aggregate: the longer score and extra space", 9, true, " Pair|      1      9", "    1|    420    420"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewEvent();
        if (c.aggregate)
            Event().result.SetScoring(ScoringMethod::kAggregate);
        for (int board : {1, c.highestBoard}) {
            Type(Event(), board, 1, 2, 420);
            Type(Event(), board, 3, 4, -1430);
        }
        const QStringList lines = PaneLines(Grid());
        EXPECT_EQ(lines[1], c.header);
        EXPECT_EQ(lines[3], c.row);
    }
}

TEST_F(ScoreGridTest, ForcedMitchellRowsMarkTheFirstOfEachDirection)
{
    Event().competition.SetForcedMitchell(true);
    ThreeBoards();
    ASSERT_TRUE(Event().competition.ForcedMitchell());
    const QStringList lines = PaneLines(Grid());
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[3].startsWith("   1N|")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith("   2 |"));
    EXPECT_TRUE(lines[5].startsWith("   3 |"));
    EXPECT_TRUE(lines[6].startsWith("   4E|")) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].startsWith("   5 |"));

    StringHtmlSink html;
    EXPECT_EQ(Grid(1, false, &html), "");
    EXPECT_TRUE(html.text.contains("<tr><td align=right><b>1NS</b></td>")) << html.text.toStdString();
    EXPECT_TRUE(html.text.contains("<tr><td align=right><b>2</b></td>"));
    EXPECT_TRUE(html.text.contains("<tr><td align=right><b>4EW</b></td>"));
}

TEST_F(ScoreGridTest, ColumnsAreBoardsTwoLinesOfTheFilteredSectionPlayed)
{
    TwoSections(Event());
    Type(Event(), 1, 1, 2, 100);
    Type(Event(), 1, 3, 4, 100);
    Type(Event(), 1, 1001, 1002, 100);
    Type(Event(), 2, 1, 2, 100);  // played once: no column yet
    Type(Event(), 3, 1001, 1002, 100);
    Type(Event(), 3, 1003, 1004, 100);  // section B only

    EXPECT_EQ(PaneLines(Grid()), QStringList({"     | Board:", " Pair|   1   3", QString(14, '-'), "   A1|   2   -",
                                              "   A2|   2   -", "   A3|   2   -", "   A4|   2   -", "   B1|   2   2",
                                              "   B2|   2   2", "   B3|   -   2", "   B4|   -   2"}));

    // A section filter keeps that section's boards; the run over the section ranks
    // its pairs alone.
    run.SetSectionFilter(2);
    EXPECT_EQ(PaneLines(Grid()), QStringList({"     | Board:", " Pair|   3", QString(10, '-'), "   B1|   1",
                                              "   B2|   1", "   B3|   1", "   B4|   1"}));

    // The second line arrives: the board gets its column.
    run.SetSectionFilter(0);
    Type(Event(), 2, 3, 4, 100);
    EXPECT_EQ(PaneLines(Grid())[1], " Pair|   1   2   3");
}

TEST_F(ScoreGridTest, SessionsHeadTheGrid)
{
    Sessions(2);
    TypeThreeBoards(Event());
    TypeThreeBoards(Event(), 2);
    EXPECT_EQ(PaneLines(Grid(2))[0], "     | 2nd Session, Board:");
    StringHtmlSink html;
    Grid(2, false, &html, true);
    EXPECT_TRUE(html.text.startsWith("<h3 style=\"page-break-before:always\">2nd Session</h3>\r\n"))
        << html.text.toStdString();
}

TEST_F(ScoreGridTest, ASwissEventShowsEverySessionApart)
{
    // Swiss pairs: the grid of every session (as the pane and the whole event's report
    // ask for it) holds every session's boards apart, under a heading that names none;
    // a session's own grid (a report of part of the event) its boards alone.
    SeatThreeTables(Event(), 1, false, true);
    SessionPtr next;
    Event().competition.AddSession(next);
    SeatThreeTables(Event(), 2, false, true);
    TypeThreeBoards(Event());
    Type(Event(), 1, 1, 4, 420, 2);
    Type(Event(), 1, 2, 5, 400, 2);
    Event().result.SetCurrentSession(2);
    ASSERT_TRUE(Event().competition.IsSwiss());
    const QStringList lines = PaneLines(Grid(-1));
    EXPECT_EQ(lines[0], "     | All Sessions, Board:");
    EXPECT_EQ(lines[1], " Pair|   1   2   3   1");
    EXPECT_EQ(lines[3], "    1|   2   3   2   2");
    const QStringList second = PaneLines(Grid(2));
    EXPECT_EQ(second[0], "     | 2nd Session, Board:");
    EXPECT_EQ(second[1], " Pair|   1");
}

TEST_F(ScoreGridTest, HtmlTableOfOneSession)
{
    ThreeBoards();
    StringHtmlSink html;
    Grid(1, true, &html);
    const QString header =
        "<table border=1><tr><th colspan=4>Board</th></tr><tr><th></th>\r\n"
        "<th align=\"right\">&nbsp;&nbsp;&nbsp;1</th>\r\n"
        "<th align=\"right\">&nbsp;&nbsp;&nbsp;2</th>\r\n"
        "<th align=\"right\">&nbsp;&nbsp;&nbsp;3</th>\r\n"
        "<th>Pair</th>\r\n";
    EXPECT_TRUE(html.text.startsWith(header)) << html.text.toStdString();
    EXPECT_TRUE(
        html.text.contains("<tr><td align=right><b>1</b></td><td align=right>2</td><td align=right>2</td>"
                           "<td align=right>2</td><td align=right><b>1</b></td>\r\n"));
    // A missing score is a black cell.
    EXPECT_TRUE(
        html.text.contains("<tr><td align=right><b>3</b></td><td align=right>0</td><td bgcolor=black>&nbsp;</td>"
                           "<td align=right>0</td><td align=right><b>3</b></td>\r\n"));
    EXPECT_TRUE(html.text.endsWith("</table>\r\n"));
    EXPECT_EQ(html.text.count("<tr>"), 8);  // two heading rows and six competitors
}

TEST_F(ScoreGridTest, SessionWithoutBoardColumnsGivesHeadingsAndRows)
{
    // Board 1 played twice in section A and once in section B: scored over both
    // sections and shown for section B, the grid has no column but its rows.
    TwoSections(Event());
    Type(Event(), 1, 1, 2, 420);
    Type(Event(), 1, 3, 4, 400);
    Type(Event(), 1, 1001, 1002, 420);
    ASSERT_TRUE(run.ScoreUp());
    run.SetSectionFilter(2);
    const QStringList lines = PaneLines(GetGrid(queries, 1, false, true, nullptr, false));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"     | Board:", " Pair||Pair", "-----------", "   A1||   A1"}));
    EXPECT_EQ(LongestLineLength("ab\r\nabcd\r\n"), 4);
}

}  // namespace
}  // namespace qm
