// The positions over a small real event: which lists, in which order, their
// headings and columns.

#include "tests/support/ImpScale.h"
#include "tests/reports/ScoredEventFixture.h"

#include "program/foundation/TypeOptions.h"
#include "program/reports/Positions.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace qm {
namespace {

class PositionsTest : public ScoredEventTest {
protected:
    // Six pairs at three tables over boards 1-6 of the session: one ranking list.
    void Howell(int session = 1) { TypeHowell(Event(), session); }
    QString Pane()
    {
        run.ScoreUp();
        return positions.GetPositions(Event().result.CurrentSession(), nullptr, 3, false, "", false, true);
    }
    QString List(HtmlSink* sink, int session, bool cumulative, bool links = false, bool pageBreak = false)
    {
        run.ScoreUp();
        return positions.DoGetPositions(sink, 3, session, cumulative, links, "", pageBreak, 0);
    }
    // The column headings of a list's text.
    QString Headings(int session, bool cumulative)
    {
        const QStringList lines = PaneLines(List(nullptr, session, cumulative));
        for (const QString& line : lines)
            if (line.startsWith("Position"))
                return line.simplified();
        return QString();
    }
};

const QString kHeading = "Position Pair Names  Score Played Percent";
// After the first session the boards played are headed "Off".
const QString kLaterHeading = "Position Pair Names  Score Off Percent";

TEST_F(PositionsTest, SingleSessionList)
{
    Howell();
    const QStringList lines = PaneLines(Pane());
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], kHeading);
    EXPECT_EQ(lines[1], "    1       2 Pair 2   23     6    95.83 ");
    EXPECT_EQ(lines[6], "    6       5 Pair 5    1     6     4.17 ");
    EXPECT_TRUE(t.prompter.asked().empty());
}

TEST_F(PositionsTest, SessionsOfACompetitionOfSeveral)
{
    Sessions(2);
    Howell(1);
    Howell(2);
    Event().result.SetCurrentSession(2);
    const QStringList lines = PaneLines(Pane());
    // The final list, then session 2's own, then session 1's, an empty line apart;
    // each group heading row starts with the list's title.
    ASSERT_EQ(lines.size(), 27) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[0], "Final ranking         |Totals               ");
    EXPECT_EQ(lines[1], "Position Pair Names   | Total Played Overall");
    EXPECT_EQ(lines[2], "    1       2 Pair 2  |   46    12    95.83 ");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "Session ranking      2nd Session       ");
    EXPECT_EQ(lines[10], kLaterHeading);
    EXPECT_EQ(lines[18], "Session ranking      1st Session          ");
    EXPECT_EQ(lines[19], kHeading);
    EXPECT_EQ(lines.filter("ranking").size(), 3);

    // At session 1 of 2: one list, the session's own.
    Event().result.SetCurrentSession(1);
    const QStringList one = PaneLines(Pane());
    EXPECT_TRUE(one[0].startsWith("Session ranking")) << one[0].toStdString();
    EXPECT_EQ(one[1], kHeading);
    EXPECT_EQ(one.filter("ranking").size(), 1);
}

// The standings after each session of three, worked out here from the typed
// scores, with a fine of 0.5 on pair 1 in session 1: under match points 2 for each
// score beaten and 1 for each tie; under cross-IMPs the average of the IMPs against
// every other score of the board, rounded to whole IMPs; under aggregate the points
// scored. Each session's scores are turned a table on.
struct Standing {
    double total = 0;
    int boards = 0;
    QString position;
};

qint16 SessionScore(int session, int board, int k)
{
    return kThreeBoardScores[size_t(board - 1)][size_t((k + session) % 3)];
}

// The North-South score of a line on a board of three lines, in the method's unit.
double LineScore(ScoringMethod scoring, int score, const std::vector<std::tuple<int, int, int>>& lines)
{
    double points = 0;
    for (const auto& other : lines) {
        const int against = std::get<2>(other);
        if (scoring == ScoringMethod::kMatchPoints)
            points += score > against ? 2 : score == against ? 1 : 0;
        else
            points += ImpsOf(score - against);
    }
    if (scoring == ScoringMethod::kMatchPoints)
        return points - 1;  // the line's tie with itself
    if (scoring == ScoringMethod::kImps)
        return std::nearbyint(points / double(lines.size() - 1));  // halves to even
    return score;
}

std::map<int, Standing> StandingsAfter(int last, ScoringMethod scoring = ScoringMethod::kMatchPoints)
{
    std::map<int, Standing> standings;
    for (int s = 1; s <= last; ++s)
        for (int b = 1; b <= 3; ++b)
            for (const bool turned : {false, true}) {
                // The three lines of the board: North-South, East-West and score.
                std::vector<std::tuple<int, int, int>> lines;
                for (int table = 1; table <= 3; ++table)
                    lines.emplace_back(turned ? table + 3 : table, turned ? table : table + 3,
                                       SessionScore(s, b, turned ? table : table - 1));
                for (const auto& [ns, ew, score] : lines) {
                    const double points = LineScore(scoring, score, lines);
                    standings[ns].total += points;
                    standings[ew].total += scoring == ScoringMethod::kMatchPoints ? 4 - points : -points;
                    ++standings[ns].boards;
                    ++standings[ew].boards;
                }
            }
    standings[1].total -= 0.5;
    for (auto& [pair, standing] : standings) {
        int above = 0;
        int level = 0;
        for (const auto& [other, theirs] : standings) {
            above += theirs.total > standing.total + 1e-9 ? 1 : 0;
            level += std::fabs(theirs.total - standing.total) < 1e-9 ? 1 : 0;
        }
        standing.position = QString::number(above + 1) + (level > 1 ? "=" : "");
    }
    return standings;
}

// A total as the lists show it: no trailing zeros, no point for a whole number.
QString TotalText(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// A list's rows by pair: the position, then the columns after the separator as
// printed (under match points total, boards and percentage; first the total under
// the others).
std::map<int, QStringList> ListRows(const QString& text, qsizetype columns)
{
    std::map<int, QStringList> rows;
    for (const QString& line : PaneLines(text)) {
        const QStringList halves = line.split(u'|');
        if (halves.size() != 2)
            continue;
        const QStringList left = halves[0].split(u' ', Qt::SkipEmptyParts);
        const QStringList right = halves[1].split(u' ', Qt::SkipEmptyParts);
        bool number = false;
        const int pair = left.value(1).toInt(&number);
        if (number && right.size() >= columns)
            rows[pair] = QStringList{left[0]} + right.mid(0, columns);
    }
    return rows;
}

TEST_F(PositionsTest, TheCumulativeListOfEachSessionShowsTheStandingsAfterIt)
{
    Sessions(3);
    for (int s = 1; s <= 3; ++s)
        for (int b = 1; b <= 3; ++b)
            for (int table = 1; table <= 3; ++table) {
                Type(Event(), b, table, table + 3, SessionScore(s, b, table - 1), s);
                Type(Event(), b + 3, table + 3, table, SessionScore(s, b, table), s);
            }
    CompetitorPtr pair1 = Event().result.GetCompetitor(1, false);
    ASSERT_TRUE(pair1);
    Event().Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *pair1, false, 0, 1, -0.5, "fined");
    for (const ScoringMethod scoring : {ScoringMethod::kMatchPoints, ScoringMethod::kImps, ScoringMethod::kAggregate}) {
        SCOPED_TRACE(testing::Message() << "scoring " << static_cast<int>(scoring));
        Event().result.SetScoring(scoring);
        if (scoring == ScoringMethod::kImps)
            Event().result.SetIMPCalculationMethod(1);  // cross-IMPs
        const bool matchPoints = scoring == ScoringMethod::kMatchPoints;
        // The text gives every total the places of the most exact: the fine's one.
        const auto expected = [&](int s) {
            std::map<int, QStringList> rows;
            for (const auto& [pair, standing] : StandingsAfter(s, scoring)) {
                rows[pair] = {standing.position, QString::number(standing.total, 'f', 1)};
                if (matchPoints)
                    rows[pair] << QString::number(standing.boards)
                               << QString::number(standing.total * 100 / (24 * s), 'f', 2);
            }
            return rows;
        };
        const qsizetype columns = matchPoints ? 3 : 1;
        // The lists of the report, written after the last session.
        Event().result.SetCurrentSession(3);
        run.ScoreUp();
        for (int s = 2; s <= 3; ++s) {
            SCOPED_TRACE(s);
            const QString list = positions.DoGetPositions(nullptr, 3, s, true, false, "", false, 0);
            EXPECT_EQ(ListRows(list, columns), expected(s)) << list.toStdString();
            // HTML shows each total as it is: no trailing zeros.
            StringHtmlSink html;
            positions.DoGetPositions(&html, 3, s, true, false, "", false, 0);
            const QStringList htmlRows = html.text.split(QStringLiteral("<tr>"));
            for (const auto& [pair, standing] : StandingsAfter(s, scoring)) {
                const QStringList row = htmlRows.filter(QStringLiteral(">Pair %1<").arg(pair));
                ASSERT_EQ(row.size(), 1) << pair << " " << html.text.toStdString();
                QStringList cells{standing.position, TotalText(standing.total)};
                if (matchPoints)
                    cells << QString::number(standing.boards)
                          << QString::number(standing.total * 100 / (24 * s), 'f', 2);
                for (const QString& cell : cells)
                    EXPECT_TRUE(row[0].contains(u'>' + cell + u'<'))
                        << cell.toStdString() << " in " << row[0].toStdString();
            }
        }
        EXPECT_EQ(Event().result.CurrentSession(), 3);
        // The pane with an earlier session in view opens with its standings.
        for (int s = 2; s <= 3; ++s) {
            SCOPED_TRACE(s);
            Event().result.SetCurrentSession(s);
            EXPECT_EQ(ListRows(PaneLines(Pane()).mid(0, 9).join(kPanesCrLf), columns), expected(s));
        }
    }
}

TEST_F(PositionsTest, MitchellHalvesAndNotes)
{
    TypeThreeBoards(Event());
    cAdjustments& adjustments = *Event().Adjustments();
    CompetitorPtr pair3 = Event().result.GetCompetitor(3, false);
    ASSERT_TRUE(pair3);
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *pair3, false, 0, 1, -1, "slow play (<10 min)");
    // Pair 3 did not play board 9: the award is not applied and has no note.
    adjustments.AddOrUpdate(-1, adjustkind::kOverrule, *pair3, false, 9, 1, 1, "not applied");
    const QStringList lines = PaneLines(Pane());
    const QString heading = "Position Pair Names  Score Played Percent";
    EXPECT_EQ(lines.mid(0, 2), QStringList({"Results for NS Pairs:", heading}));
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines.mid(6, 2), QStringList({"Results for EW Pairs:", heading}));
    EXPECT_TRUE(lines[8].contains("Pair 6")) << lines[8].toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"Notes:", "Pair 3 fined 1 point: slow play (<10 min)."}))
        << lines.join("\n").toStdString();

    StringHtmlSink html;
    EXPECT_EQ(positions.GetPositions(1, &html, 3, false, "", false, true), "");
    EXPECT_TRUE(html.text.contains("Results for NS Pairs:<br>\r\n<table><tr>"));
    EXPECT_TRUE(
        html.text.endsWith("Notes:<br><ul style=\"margin-top:0;margin-bottom:0\">\r\n"
                           "<li><small>Pair 3 fined 1 point: slow play (&lt;10 min).</small></li>\r\n</ul>\r\n"))
        << html.text.toStdString();
}

// A session's lists stand in the layout its own run ranked them in: the first session,
// a Mitchell, lists both its halves in the report's text and HTML whether it is shown
// or a later session (a Howell) is.
TEST_F(PositionsTest, AnEarlierMitchellListsBothHalvesWhileALaterSessionIsShown)
{
    Sessions(2);
    TypeThreeBoards(Event(), 1);
    TypeHowell(Event(), 2);
    const auto report = [&](int shown) {
        Event().result.SetCurrentSession(shown);
        run.ScoreUp();
        StringHtmlSink html;
        positions.GetPositions(1, &html, 3, false, "", false, false);
        return std::pair{positions.GetPositions(1, nullptr, 3, false, "", false, false), html.text};
    };
    const auto [text, html] = report(1);
    ASSERT_TRUE(text.contains("Results for EW Pairs:")) << text.toStdString();
    for (int pair = 1; pair <= 6; ++pair)
        EXPECT_TRUE(text.contains(QStringLiteral("Pair %1 ").arg(pair))) << pair;
    const auto [laterText, laterHtml] = report(2);
    EXPECT_EQ(laterText, text);
    EXPECT_EQ(laterHtml, html);
}

TEST_F(PositionsTest, StrataWithCompetitorsGetTheirOwnLists)
{
    Howell();
    Event().competition.SetStratified(true);
    CompetitorPtr c = Event().result.GetCompetitor(3, false);
    ASSERT_TRUE(c);
    c->Player1Stratum = 3;
    c->Player2Stratum = 3;
    const QStringList lines = PaneLines(Pane());
    EXPECT_EQ(lines[0], "Overall results");
    EXPECT_EQ(lines[1], kHeading);
    const qsizetype cList = lines.indexOf("Results for C stratum");
    ASSERT_GT(cList, 0) << lines.join("\n").toStdString();
    // Stratum C's list leaves out the competitors of higher strata.
    EXPECT_EQ(lines[cList + 1], kHeading);
    EXPECT_TRUE(lines[cList + 2].contains("Pair 3")) << lines[cList + 2].toStdString();
    EXPECT_EQ(lines.size(), cList + 4) << lines.join("\n").toStdString();
    EXPECT_FALSE(lines.join("\n").contains("B stratum"));
}

// A stratum's list places its competitors within the stratum, a place shared only
// when a competitor of the stratum ties with it: in a one-session event as in the
// final list of several sessions.
TEST_F(PositionsTest, AStratumListPlacesItsCompetitorsWithinTheStratum)
{
    for (const int sessions : {1, 2}) {
        SCOPED_TRACE(sessions);
        NewEvent();
        Sessions(sessions);
        for (int s = 1; s <= sessions; ++s)
            Howell(s);
        Event().result.SetCurrentSession(sessions);
        Event().competition.SetStratified(true);
        for (const int pair : {3, 5}) {
            CompetitorPtr c = Event().result.GetCompetitor(pair, false);
            ASSERT_TRUE(c) << pair;
            c->Player1Stratum = 3;
            c->Player2Stratum = 3;
        }
        const QStringList lines = PaneLines(Pane());
        const QString text = lines.join("\n");
        // Each list of stratum C (the final one, then each session's) places pair 3
        // first and pair 5 second, neither shared.
        int lists = 0;
        for (qsizetype at = lines.indexOf("Results for C stratum"); at >= 0;
             at = lines.indexOf("Results for C stratum", at + 1)) {
            ++lists;
            const QStringList rows = lines.mid(at + 1).filter(QRegularExpression("^ +[0-9]"));
            ASSERT_GE(rows.size(), 2) << text.toStdString();
            EXPECT_TRUE(rows[0].startsWith("    1       3 Pair 3")) << text.toStdString();
            EXPECT_TRUE(rows[1].startsWith("    2       5 Pair 5")) << text.toStdString();
        }
        EXPECT_EQ(lists, sessions == 1 ? 1 : 3) << text.toStdString();
    }
}

// A stratified Mitchell: each stratum's heading once, over its North-South and its
// East-West list, each half leaving out the pairs of higher strata.
TEST_F(PositionsTest, AStratifiedMitchellHeadsEachStratumOnceOverBothHalves)
{
    TypeThreeBoards(Event());
    Event().competition.SetStratified(true);
    for (const int pair : {3, 6}) {
        CompetitorPtr c = Event().result.GetCompetitor(pair, pair > 3);
        ASSERT_TRUE(c) << pair;
        c->Player1Stratum = 3;
        c->Player2Stratum = 3;
    }
    const QStringList lines = PaneLines(Pane());
    const QString text = lines.join("\n");
    EXPECT_EQ(lines.value(0), "Overall results") << text.toStdString();
    EXPECT_EQ(lines.filter("Overall results").size(), 1) << text.toStdString();
    EXPECT_EQ(lines.filter("Results for C stratum").size(), 1) << text.toStdString();
    EXPECT_EQ(lines.filter("Results for NS Pairs:").size(), 2) << text.toStdString();
    EXPECT_EQ(lines.filter("Results for EW Pairs:").size(), 2) << text.toStdString();
    // Stratum C's halves: pair 3 alone, then pair 6 alone.
    const qsizetype c = lines.indexOf("Results for C stratum");
    ASSERT_GT(c, 0) << text.toStdString();
    const QStringList stratumC = lines.mid(c);
    EXPECT_EQ(stratumC.filter(QRegularExpression(" Pair [1-6] ")).join("|").count("Pair"), 2) << text.toStdString();
    EXPECT_TRUE(stratumC.join("\n").contains(" Pair 3 ")) << text.toStdString();
    EXPECT_TRUE(stratumC.join("\n").contains(" Pair 6 ")) << text.toStdString();
    EXPECT_GT(stratumC.indexOf(QRegularExpression("^Results for EW Pairs:")),
              stratumC.indexOf(QRegularExpression("^Results for NS Pairs:")));
}

// The columns a list shows follow its kind, the scoring method and the session
// awards.
TEST_F(PositionsTest, ColumnsOfEachListAndScoring)
{
    struct Case {
        const char* what;
        BasicScoring method;
        int sessions;
        int session;
        bool cumulative;
        bool swissPairs;
        bool vpSwissPairs;  // the competition type's option to give victory points
        int awards;         // 0 none, 1 per session, 2 for the ranking, 3 both
        const char* headings;
    };
    const Case cases[] = {
        {"single, awards per session and for ranking", BasicScoring::kMatchPoints, 1, 1, true, false, false, 3,
         "Position Pair Names Score Played Percent Session MPs Ranking MPs | Master Pts"},
        {"single, awards per session only", BasicScoring::kMatchPoints, 1, 1, true, false, false, 1,
         "Position Pair Names Score Played Percent Master Pts"},
        {"single, aggregate", BasicScoring::kAggregate, 1, 1, false, false, false, 0, "Position Pair Names Net+/-"},
        {"session with awards, pairs IMPs", BasicScoring::kPairsImps, 2, 1, false, false, false, 1,
         "Position Pair Names IMP Off 24brd Equivalent Session MPs"},
        {"session, Swiss pairs", BasicScoring::kMatchPoints, 2, 1, false, true, false, 0,
         "Position Pair Names Won/Drawn Score Played Percent"},
        {"session, VP'd Swiss pairs", BasicScoring::kMatchPoints, 2, 1, false, true, true, 0,
         "Position Pair Names Won/Drawn Score Played Percent VP"},
        {"cumulative, teams IMPs", BasicScoring::kTeamsImps, 3, 2, true, false, false, 3,
         "Position Pair Names | Won/Drawn IMP IMP"},
        {"final, victory points, both awards", BasicScoring::kTeamsVps, 2, 2, true, false, false, 3,
         "Position Pair Names | Won/Drawn IMP IMP VP Ranking MPs Master Pts"},
        {"final, match points, no awards", BasicScoring::kMatchPoints, 2, 2, true, false, false, 0,
         "Position Pair Names | Total Played Overall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewEvent();
        if (c.swissPairs) {
            for (int s = 1; s <= c.sessions; ++s) {
                if (s > 1) {
                    SessionPtr next;
                    Event().competition.AddSession(next);
                }
                SeatThreeTables(Event(), s, false, true);
            }
        } else {
            Sessions(c.sessions);
        }
        cCompTypeRegSettings(*Event().result.services().registry, Event().result.CurrentCompType())
            .ExtendedOption(QStringLiteral("SV"), c.vpSwissPairs);
        for (int s = 1; s <= c.sessions; ++s)
            Howell(s);
        Event().result.SetCurrentSession(c.session);
        run.ScoreUp();
        Event().result.SetBasicScoringMethod(c.method);
        if (c.awards) {
            Event().result.MasterPointsLevel = 1;
            for (int s = 1; s <= c.sessions; ++s)
                Event().competition.SetValidMasterPointsIn(s, 0, true);
            CompetitorPtr first = Event().result.GetCompetitor(2, false);
            if (c.awards & 1)
                first->MasterPointAwards.add(NumberKey(c.session, 0), std::make_shared<cMasterPointAward>(
                                                                          cMasterPointAward{6, 0, qint16(c.session)}));
            if (c.awards & 2)
                first->MasterPointAwards.add(NumberKey(0, 0),
                                             std::make_shared<cMasterPointAward>(cMasterPointAward{12, 0, 0}));
        }
        const QStringList lines =
            PaneLines(positions.DoGetPositions(nullptr, 3, c.session, c.cumulative, false, "", false, 0));
        QString headings;
        for (const QString& line : lines)
            if (line.startsWith("Position"))
                headings = line.simplified();
        EXPECT_EQ(headings, c.headings) << c.what;
    }
}

TEST_F(PositionsTest, HtmlListWithLinksAndPageBreak)
{
    Howell();
    StringHtmlSink html;
    List(&html, 1, true, true, true);
    EXPECT_TRUE(
        html.text.startsWith("<div style=\"page-break-before:always\"></div>\r\n"
                             "<p>Click any pair name or number for that pair's score card</p>\r\n<table><tr>"))
        << html.text.toStdString();
    // The heading row closes, then a row a competitor, in ranking order.
    const qsizetype first = html.text.indexOf("</th>\r\n</tr>\r\n<tr><td align=\"right\">1</td>");
    EXPECT_GT(first, 0) << html.text.toStdString();
    const qsizetype pair2 = html.text.indexOf(">Pair 2</a></td>");
    EXPECT_GT(pair2, first) << html.text.toStdString();
    EXPECT_GT(html.text.indexOf(">Pair 3</a></td>"), pair2);
    EXPECT_TRUE(html.text.endsWith("</tr>\r\n</table>\r\n")) << html.text.toStdString();
    EXPECT_EQ(html.text.count("<tr>"), 7);
}

TEST_F(PositionsTest, ATeamsListLinksToTheTeamsPages)
{
    Event().competition.SetFormat(false, false, 2, 4);
    ASSERT_TRUE(Event().competition.IsTeams());
    StringHtmlSink html;
    List(&html, 1, true, true);
    EXPECT_TRUE(html.text.startsWith("<p>Click any team name or number for that team's score card</p>"))
        << html.text.toStdString();
}

TEST_F(PositionsTest, FilteredSectionHeading)
{
    Howell();
    run.SetSectionFilter(1);
    EXPECT_TRUE(Pane().startsWith("Results in A section:\r\nPosition"));
}

TEST_F(PositionsTest, HandicappingOutsideMatchPointsIsSwitchedOffOnce)
{
    Sessions(2);
    Howell(1);
    Howell(2);
    Event().result.SetCurrentSession(2);
    Event().result.SetScoring(ScoringMethod::kImps);
    run.ScoreUp();
    Event().competition.IsHandicapped = true;
    t.prompter.expect("Handicapping not available", MsgAnswer::OK);
    const QString text = positions.GetPositions(2, nullptr, 3, false, "", false, true);
    ASSERT_EQ(t.prompter.asked().size(), 1u);
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Information);
    EXPECT_EQ(t.prompter.last().title + "|" + t.prompter.last().text,
              "Handicapping not available|Handicapping is currently only supported for match pointed pairs "
              "competitions.\n\nHandicapping has been disabled");
    EXPECT_FALSE(Event().competition.IsHandicapped);
    EXPECT_EQ(window.formatChanges, 1);
    // Pairs IMPs show neither the handicap columns nor the averaged ones.
    EXPECT_FALSE(text.contains("H'cap")) << text.toStdString();
    EXPECT_FALSE(text.contains("Adjusted")) << text.toStdString();
}

}  // namespace
}  // namespace qm
