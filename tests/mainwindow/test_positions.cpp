// The positions: which lists, in which order, their headings and columns.

#include "FakePositions.h"

#include "program/mainwindow/Positions.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Checks the results pane's text and HTML against exact expected strings. A PairsEvent bundles a
// producer with fakes for its queries, columns, prompts and window. A test changes the query fake
// first, then builds the pane through Pane() or one list through DoGetPositions, because the
// producer reads that state during the call. What comes back is judged in three places: the
// returned text cut into lines, the HTML collected by a sink, and the column codes recorded by the
// columns fake.
QStringList Lines(const QString& text)
{
    // Text that ends in a line break yields a final empty element, so "a\r\n" gives two lines, "a"
    // and "". Exact comparisons and size checks below count that element.
    return text.split("\r\n");
}

// A one-session match-pointed pairs event: pair 12 alone first, pair 3 second.
struct PairsEvent {
    FakePaneQueries q;
    FakeRankingColumns columns{q};
    ScriptedPrompter prompter;
    FakeMainWindow window;
    // Members are constructed in declaration order, so the four fakes must stay above the producer
    // that receives them, and q above columns.
    PositionsProducer producer{q, columns, prompter, window, nullptr};

    PairsEvent()
    {
        // Both percentages share one maximum of 216: 123 / 216 is 56.94% and 99 / 216 is 45.83%.
        // The lower pair number has the lower rank, so a list sorted by number would show up as
        // wrong.
        q.field[12] = {"Smith - Jones", 1, false, 123, 24, 56.94};
        q.field[3] = {"Brown - Green", 2, false, 99, 24, 45.83};
    }
    // The null sink makes GetPositions return plain text. q.current is read at the time of the
    // call, so a test may still change it after constructing the event.
    QString Pane() { return producer.GetPositions(q.current, nullptr, 3, false, "", false, true); }
};

TEST(Positions, SingleSessionList)
{
    PairsEvent e;
    const QString text = e.Pane();
    const QStringList lines = Lines(text);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Position Pair Names         Score Played Percent");
    EXPECT_EQ(lines[1], "    1      12 Smith - Jones  123    24    56.94 ");
    EXPECT_EQ(lines[2], "    2       3 Brown - Green   99    24    45.83 ");
    EXPECT_EQ(e.columns.asked, QStringList{"r_c_n_s1bphf"});
    EXPECT_TRUE(e.prompter.asked().empty());
}

TEST(Positions, SessionsOfACompetitionOfSeveral)
{
    PairsEvent e;
    e.q.sessions = 2;
    e.q.current = 2;
    e.q.field[12].sessions = {1, 2};
    e.q.field[3].sessions = {1, 2};
    const QStringList lines = Lines(e.Pane());
    // The final list, then session 2's own, then session 1's, an empty line apart;
    // each group heading row starts with the list's title.
    const QStringList expected = {
        "Final ranking                |Totals               ",
        "Position Pair Names          | Total Played Overall",
        "    1      12 Smith - Jones  |  123    24    56.94 ",
        "    2       3 Brown - Green  |   99    24    45.83 ",
        "",
        "Session ranking             2nd Session          ",
        "Position Pair Names         Score Played Percent",
        "    1      12 Smith - Jones  123    24    56.94 ",
        "    2       3 Brown - Green   99    24    45.83 ",
        "",
        "Session ranking             1st Session          ",
        "Position Pair Names         Score Played Percent",
        "    1      12 Smith - Jones  123    24    56.94 ",
        "    2       3 Brown - Green   99    24    45.83 ",
        "",
    };
    EXPECT_EQ(lines, expected);
    // One entry is recorded per list, in the order the lists are written. The extra parentheses
    // are needed because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ(e.columns.asked, (QStringList{"o_c_n_|a1bphf", "r_c_n_s1bphf", "r_c_n_s1bphf"}));

    // At session 1 of 2: one list, the session's own.
    PairsEvent first;
    first.q.sessions = 2;
    const QStringList one = Lines(first.Pane());
    EXPECT_TRUE(one[0].startsWith("Session ranking"));
    EXPECT_EQ(first.columns.asked, QStringList{"r_c_n_s1bphf"});
    EXPECT_EQ(one.filter("ranking").size(), 1);
}

TEST(Positions, GroupHeadingRowOverTheColumns)
{
    PairsEvent e;
    e.q.sessions = 3;
    e.q.current = 2;
    // A cumulative list before the last session; the title overhangs the first
    // columns and "Totals " opens the all-sessions group.
    const QStringList lines = Lines(e.producer.DoGetPositions(nullptr, 3, 2, true, false, "", false, 0));
    EXPECT_EQ(lines[0], "Cumulative ranking           |Totals               ");
    EXPECT_EQ(lines[1], "Position Pair Names          | Total Played Overall");

    StringHtmlSink html;
    e.producer.DoGetPositions(&html, 3, 2, true, false, "", false, 0);
    // The title cell spans six columns and the Totals cell three, the latter matching Total,
    // Played and Overall in the text form.
    EXPECT_TRUE(
        html.text.startsWith("<table><tr><th colspan=6>Cumulative ranking</th><th colspan=3>Totals</th>"
                             "</tr>\r\n<tr>"))
        << html.text.toStdString();
}

TEST(Positions, MitchellHalvesAndNotes)
{
    PairsEvent e;
    e.q.mitchell = true;
    e.q.field[3].ew = true;
    // A note must be flagged true and have text to be printed: of these three, the second fails on
    // the flag and the third on its empty text.
    e.q.adjustments = {{true, "Pair 3 fined for slow play (<10 min)"}, {false, "Not applied"}, {true, ""}};
    const QStringList lines = Lines(e.Pane());
    const QStringList expected = {
        "Results for NS Pairs:",
        "Position Pair Names         Score Played Percent",
        "    1      12 Smith - Jones  123    24    56.94 ",
        "",
        "Results for EW Pairs:",
        "Position Pair Names         Score Played Percent",
        "    2       3 Brown - Green   99    24    45.83 ",
        "",
        "Notes:",
        "Pair 3 fined for slow play (<10 min)",
    };
    // Pair 3 keeps position 2 although it stands alone in its direction's list. The notes close
    // without a line break, so no empty last element follows them.
    EXPECT_EQ(lines, expected);

    StringHtmlSink html;
    // With a sink given, the output goes there and the returned string is empty. The note's "<" is
    // escaped in HTML but left as typed in the text form.
    EXPECT_EQ(e.producer.GetPositions(1, &html, 3, false, "", false, true), "");
    EXPECT_TRUE(html.text.contains("Results for NS Pairs:<br>\r\n<table><tr>"));
    EXPECT_TRUE(
        html.text.endsWith("Notes:<br><ul style=\"margin-top:0;margin-bottom:0\">\r\n"
                           "<li><small>Pair 3 fined for slow play (&lt;10 min)</small></li>\r\n</ul>\r\n"));
}

TEST(Positions, StrataWithCompetitorsGetTheirOwnLists)
{
    PairsEvent e;
    e.q.stratified = true;
    e.q.strata = {{1, "A"}, {2, "B"}, {3, "C"}};
    e.q.field[3].stratum = 3;
    const QStringList lines = Lines(e.Pane());
    EXPECT_EQ(lines[0], "Overall results");
    EXPECT_TRUE(lines[1].startsWith("Position"));
    EXPECT_EQ(lines[4], "Results for C stratum");
    // Stratum C's list leaves out the competitors of higher strata.
    EXPECT_EQ(lines[6], "    2       3 Brown - Green   99    24    45.83 ");
    // Four lines for the overall list, three for stratum C, and the empty element after the last
    // line break. No empty line separates the two lists, unlike session lists.
    EXPECT_EQ(lines.size(), 8);
    EXPECT_FALSE(lines.join("\n").contains("B stratum"));
}

// The column codes a list asks for follow its kind, the scoring method and the
// session awards.
TEST(Positions, ColumnCodesOfEachListAndScoring)
{
    struct Case {
        const char* what;
        BasicScoring method;
        int sessions;
        int session;
        bool cumulative;
        bool swissPairs, vpSwissPairs, sessionMPs, perSessionMPs, rankingMPs;
        const char* codes;
    };
    // The first two rows pass cumulative as true yet get the single-session codes, since there is
    // just one session to total. The teams IMPs row has all three award flags on but no award
    // codes, because session 2 of 3 is not the last; at session 2 of 2 the award codes "km"
    // appear.
    const Case cases[] = {
        {"single, awards per session and for ranking", BasicScoring::kMatchPoints, 1, 1, true, false, false, false,
         true, true, "r_c_n_s1bphfmk|am"},
        {"single, awards per session only", BasicScoring::kMatchPoints, 1, 1, true, false, false, false, true, false,
         "r_c_n_s1bphfam"},
        {"single, aggregate", BasicScoring::kAggregate, 1, 1, false, false, false, false, false, false, "r_c_n_s1"},
        {"session with awards, pairs IMPs", BasicScoring::kPairsImps, 2, 1, false, false, false, true, false, false,
         "r_c_n_s12bv_qm"},
        {"session, Swiss pairs", BasicScoring::kMatchPoints, 2, 1, false, true, false, false, false, false,
         "r_c_n_s/1bphf"},
        {"session, VP'd Swiss pairs", BasicScoring::kMatchPoints, 2, 1, false, true, true, false, false, false,
         "r_c_n_s/1bphfw"},
        {"cumulative, teams IMPs", BasicScoring::kTeamsImps, 3, 2, true, false, false, true, true, true, "r_c_n_|a/+1"},
        {"final, victory points, both awards", BasicScoring::kTeamsVps, 2, 2, true, false, false, false, true, true,
         "o_c_n_|a/+i1km"},
        {"final, match points, no awards", BasicScoring::kMatchPoints, 2, 2, true, false, false, false, false, false,
         "o_c_n_|a1bphf"},
    };
    for (const Case& c : cases) {
        // A fresh event per case keeps the recorded codes from piling up, so exactly one entry is
        // expected.
        PairsEvent e;
        e.q.method = c.method;
        e.q.sessions = c.sessions;
        e.q.current = c.session;
        e.q.swissPairs = c.swissPairs;
        e.q.vpSwissPairs = c.vpSwissPairs;
        e.q.sessionMPs = c.sessionMPs;
        e.q.perSessionMPs = c.perSessionMPs;
        e.q.rankingMPs = c.rankingMPs;
        e.producer.DoGetPositions(nullptr, 3, c.session, c.cumulative, false, "", false, 0);
        EXPECT_EQ(e.columns.asked, QStringList{c.codes}) << c.what;
    }
}

TEST(Positions, HtmlListWithLinksAndPageBreak)
{
    PairsEvent e;
    StringHtmlSink html;
    // The fifth argument turns on the links line and the seventh the page break; the teams call
    // below passes false for the latter, so its output starts at the links line.
    e.producer.DoGetPositions(&html, 3, 1, true, true, "", true, 0);
    EXPECT_TRUE(
        html.text.startsWith("<div style=\"page-break-before:always\"></div>\r\n"
                             "<p>Click any pair name or number for that pair's score card</p>\r\n<table><tr>"))
        << html.text.toStdString();
    // The heading row closes, then a row a competitor, in ranking order.
    const qsizetype first = html.text.indexOf("</th>\r\n</tr>\r\n<tr><td align=\"right\">1</td>");
    // indexOf gives -1 when the text is absent, so a positive index proves the match.
    EXPECT_GT(first, 0) << html.text.toStdString();
    EXPECT_GT(html.text.indexOf("<td align=\"left\">Brown - Green</td>"),
              html.text.indexOf("<td align=\"left\">Smith - Jones</td>"));
    EXPECT_TRUE(html.text.endsWith("</tr>\r\n</table>\r\n")) << html.text.toStdString();
    // One heading row plus two competitors; a group heading row would make it four.
    EXPECT_EQ(html.text.count("<tr>"), 3);

    // Teams: "team" in the links line.
    PairsEvent teams;
    teams.q.teams = true;
    StringHtmlSink teamsHtml;
    teams.producer.DoGetPositions(&teamsHtml, 3, 1, true, true, "", false, 0);
    EXPECT_TRUE(teamsHtml.text.startsWith("<p>Click any team name or number for that team's score card</p>"))
        << teamsHtml.text.toStdString();
}

TEST(Positions, FilteredSectionHeading)
{
    PairsEvent e;
    e.q.filter = 2;
    EXPECT_TRUE(e.Pane().startsWith("Results in B section:\r\nPosition"));
}

TEST(Positions, HandicappingOutsideMatchPointsIsSwitchedOffOnce)
{
    PairsEvent e;
    e.q.method = BasicScoring::kPairsImps;
    e.q.handicapped = true;
    e.q.sessions = 2;
    e.q.current = 2;
    // The answer has to be scripted before Pane(), since the question comes up while the lists are
    // being built.
    e.prompter.expect("Handicapping not available", MsgAnswer::OK);
    e.Pane();
    // Two sessions put more than one list in the pane, yet one message is allowed. It stops the
    // test here if none was asked, because last() is read next.
    ASSERT_EQ(e.prompter.asked().size(), 1u);
    EXPECT_EQ(e.prompter.last().icon, MsgIcon::Information);
    EXPECT_EQ(e.prompter.last().title + "|" + e.prompter.last().text,
              "Handicapping not available|Handicapping is currently only supported for match pointed pairs "
              "competitions.\n\nHandicapping has been disabled");
    // The producer writes the switch-off back to the event and reports one format change to the
    // window.
    EXPECT_FALSE(e.q.handicapped);
    EXPECT_EQ(e.window.formatChanges, 1);
    // Pairs IMPs never ask for the averaged columns.
    for (const QString& codes : e.columns.asked)
        EXPECT_FALSE(codes.contains("v12")) << codes.toStdString();
}

}  // namespace
}  // namespace qm
