// A pair's score card over a real scored event: one row a board it has a line on,
// "Not Played" across the card for a line marked not played, the other table's
// result while every board was played twice, the totals and the closing paragraph.

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/entry/ScoreText.h"
#include "program/reports/Report.h"
#include "program/scoring/Adjustments.h"
#include "tests/scoring/DriverFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

// Enters results, writes one competitor's card as HTML and checks the lines of the page. Scored or
// the fixture's own helpers fill the boards, then Card scores the event, opens a report, writes
// the card and reads the file back; fines, handicaps and the current session must therefore be set
// before Card is called. BoardRows picks out the line that starts each board's row, which holds
// the board and the opponents, while the score and points stand on the line after it. The
// fixture's result and competition are shared by all the steps of a test, so loops over cases
// clear the results first.
class ScoreCardTest : public DriverFixture {
protected:
    // Two tables of a Mitchell, two boards a round: pair 1 meets 3 then 4.
    void Scored(int tables, const std::function<std::optional<qint16>(int, int, int)>& score)
    {
        // With two boards a round, three tables give three rounds and six boards, each played
        // three times.
        const auto movement = Seat(1, 1, tables, 2, 0);
        Play(*movement, 1, 1, score);
    }
    // The card as written after scoring; method, when given, stands for the scoring
    // the card reads.
    QStringList Card(int pair, std::optional<BasicScoring> method = std::nullopt)
    {
        // A fatal assertion cannot be used in a function that returns a value, so a failed scoring
        // is recorded and the card is still written.
        if (!Driver().ScoreUp())
            ADD_FAILURE() << "not scored";
        // Comes after ScoreUp on purpose: the boards keep the points of the original scoring, and
        // just the card's layout follows the new method.
        if (method)
            result.SetBasicScoringMethod(*method);
        cReport report(result, competition, sources, nullptr);
        report.UseBoards(env, parser);
        const QString path = dir.filePath(QStringLiteral("card.htm"));
        report.OpenReport(path, ReportKind::kHtmlFile, false);
        report.CompetitorScoreCard(result.GetCompetitor(static_cast<qint16>(pair), false), false);
        // The file must be closed before it is read back, since that is when it is written.
        report.CloseReport();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    // The closing bracket in the prefix matters: fine, total and session rows start with a td that
    // has a colspan and are left out.
    static QStringList BoardRows(const QStringList& lines)
    {
        QStringList rows;
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("<tr><td>")))
                rows << line;
        return rows;
    }

    QTemporaryDir dir;
    ScoreTextParser parser;
    NoReportSources sources;
};

TEST_F(ScoreCardTest, AMitchellPairCardShowsEachBoardItsPointsAndTheClosingParagraph)
{
    // Pair 1's 450 beats two scores of 420 for 4 points, and its 400 loses to both for 0. Three
    // boards of each kind make 12 of 24, or 50%.
    Scored(3, [](int ns, int, int board) -> std::optional<qint16> {
        return static_cast<qint16>(ns == 1 ? (board <= 3 ? 450 : 400) : 420);
    });
    const QStringList lines = Card(1);
    EXPECT_TRUE(lines.contains(QStringLiteral("<tr><th colspan=6>Pair 1: </th></tr>")));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "<tr><th>Board</th><th>Against</th><th>Result</th><th>Score</th><th>Points</th><th>Percent</th></tr>")));
    const QStringList rows = BoardRows(lines);
    ASSERT_EQ(rows.size(), 6) << lines.join('\n').toStdString();
    // The opponents show when they change only.
    EXPECT_EQ(rows[0], QStringLiteral("<tr><td>1</td><td>4</td>"));
    EXPECT_EQ(rows[1], QStringLiteral("<tr><td>2</td><td></td>"));
    // The rest of the row is on the next line, found by position because its text could occur on
    // more than one board.
    const qsizetype second = lines.indexOf(rows[1]);
    EXPECT_EQ(lines[second + 1], QStringLiteral("<td></td><td align=\"right\">450</td><td align=\"right\">4     </td>"
                                                "<td align=\"center\">&nbsp;100%&nbsp;</td></tr>"));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<tr><td colspan=2></td><td colspan=2 align=\"right\"></td>"
                                      "<td align=\"right\">12</td><td align=\"center\">50.00%</td>")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<p>Scored 12 of a possible 24 off 6 boards.  Final percentage: 50.00%")));
}

TEST_F(ScoreCardTest, AMatchPointCardShowsTheDirectorsFineSoThatItsPointsAddUp)
{
    // The adjustments must be attached before scoring, or the fine would not reach the total.
    result.services().adjustments = &adjustments;
    Scored(3, [](int ns, int, int board) -> std::optional<qint16> {
        return static_cast<qint16>(ns == 1 ? (board <= 3 ? 450 : 400) : 420);
    });
    // Added after the results and before Card, whose ScoreUp takes the 2 points off. The reason
    // holds markup characters so that the escaping is tested too.
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *result.MakeSureCompetitorExists(1, false), false, 0, 1, -2,
                            QStringLiteral("Slow play <warned> & fined"));
    const QStringList lines = Card(1);
    // Six boards of 4 or 0 points make 12; the fine brings the total to 10.
    const QString fine = QStringLiteral(
        "<tr><td colspan=4 align=\"right\">Pair 1 fined 2 points: Slow play &lt;warned&gt; &amp; fined.</td>"
        "<td align=\"right\">-2</td><td>&nbsp;</td></tr>");
    // The fine's place matters: it stands directly above the totals row, so a reader can add the
    // column downwards to 10.
    const qsizetype at = lines.indexOf(fine);
    EXPECT_GT(at, 0) << lines.join('\n').toStdString();
    EXPECT_TRUE(
        lines.value(at + 1).startsWith(QStringLiteral("<tr><td colspan=2></td><td colspan=2 align=\"right\">"
                                                      "</td><td align=\"right\">10</td>")))
        << lines.join('\n').toStdString();
    // The fine is told once, in its row, and not again in the closing paragraph.
    EXPECT_EQ(lines.filter(QStringLiteral("fined")).size(), 1);
}

TEST_F(ScoreCardTest, ALineMarkedNotPlayedSpansTheCard)
{
    Scored(3, [](int ns, int, int board) -> std::optional<qint16> {
        // This is a score value, so the line exists and keeps its row; returning nullopt would
        // leave no line at all.
        return static_cast<qint16>(ns == 1 && board == 3 ? nsscore::kNotPlayed : 420);
    });
    const QStringList rows = BoardRows(Card(1));
    ASSERT_EQ(rows.size(), 6);
    // The board cell and a span of 5 fill the six columns of the heading.
    EXPECT_EQ(rows[2], QStringLiteral("<tr><td>3</td><td colspan=5>Not Played</td>"));
}

TEST_F(ScoreCardTest, TheOtherTableShowsWhileEveryBoardHasTwoLines)
{
    struct Case {
        const char* what;
        int pair;
        // The count on board 2 decides for the whole card: a third line there takes the other
        // table's column away from board 1 as well.
        int linesOnBoard2;
        QString firstRowEnd;  // the line after board 1's row start, or "" without the other table
    };
    const Case cases[] = {
        {"North-South", 1, 2,
         "<td></td><td align=\"right\">420</td><td align=\"right\">0     </td>"
         "<td align=\"center\">&nbsp;0%&nbsp;</td><td></td><td>450</td></tr>"},
        {"East-West, scores turned round", 101, 2,
         "<td></td><td align=\"right\">-420</td><td align=\"right\">2     </td>"
         "<td align=\"center\">&nbsp;100%&nbsp;</td><td></td><td>-450</td></tr>"},
        {"a board of three lines", 1, 3, ""},
    };
    for (const Case& c : cases) {
        // Empties the boards so that the lines of the previous case do not add to the counts of
        // this one.
        result.Clear(true);
        Lines(1, 2);
        Lines(2, c.linesOnBoard2);
        const QStringList lines = Card(c.pair);
        const qsizetype first = lines.indexOf(BoardRows(lines).value(0));
        ASSERT_GT(first, 0) << c.what;
        // Both must agree: the heading appears exactly when the case expects a result from the
        // other table.
        EXPECT_EQ(lines.join('\n').contains(QStringLiteral("Other table")), !c.firstRowEnd.isEmpty()) << c.what;
        if (!c.firstRowEnd.isEmpty())
            EXPECT_EQ(lines[first + 1], c.firstRowEnd) << c.what;
    }
}

TEST_F(ScoreCardTest, AtNoPercentTheParagraphNamesNoPossibleTotal)
{
    // Pair 1's 420 loses to the other table's 450, so it has 0 points, and the "of a possible"
    // part is left out.
    Lines(1, 2);
    const QStringList lines = Card(1);
    EXPECT_TRUE(lines.contains(QStringLiteral("<p>Scored 0 off 1 boards.  Final percentage: 0.00%")))
        << lines.join('\n').toStdString();
}

TEST_F(ScoreCardTest, AnAwardShowsItsKind)
{
    struct Case {
        qint16 award;
        QString score;
    };
    const Case cases[] = {
        {award::kAverageMinus, "A-"},     {award::kAverage, "Av."},
        {award::kAveragePlus, "A+"},      {static_cast<qint16>(award::kPercentZero + 60), "60%"},
        {award::kAssignedFirst, "Award"}, {award::kWeightedFirst, "Wgt."},
    };
    for (const Case& c : cases) {
        result.Clear(true);
        Lines(1, 2);
        Award(Board(2), 1, 101, c.award, c.award);
        // A second, ordinary line, so that board 2 has two lines just as board 1 has.
        Add(Board(2), 2, 102, 420);
        const QStringList lines = Card(1);
        // The opponents' cell is empty because pair 101 was also met on board 1, and opponents are
        // shown only when they change.
        const qsizetype row = lines.indexOf(QStringLiteral("<tr><td>2</td><td></td>"));
        ASSERT_GT(row, 0) << c.score.toStdString() << lines.join('\n').toStdString();
        EXPECT_TRUE(
            lines[row + 1].startsWith(QStringLiteral("<td>Awarded</td><td align=\"right\">") + c.score + "</td>"))
            << lines[row + 1].toStdString();
    }
}

// A card runs over every session: an award on a board of one session is shown with
// its own kind and points (of a top of 4: A+ 2.4, 70 % 2.8), not with those of the board
// of that number in the session current when the card is written, whichever that is.
TEST_F(ScoreCardTest, AnAwardShowsTheKindAndPointsOfItsOwnSession)
{
    AddSession();
    const struct {
        int board;
        qint16 award;
        qint16 opponentsAward;
    } awarded[2] = {{2, award::kAveragePlus, award::kAverageMinus},
                    {3, static_cast<qint16>(award::kPercentZero + 70), static_cast<qint16>(award::kPercentZero + 30)}};
    for (int session = 1; session <= 2; ++session) {
        const auto& a = awarded[session - 1];
        int opponent = 0;
        // One board a round and three tables give three boards a session, so the card has six
        // rows.
        Play(*Seat(session, 1, 3, 1, 0), session, 1, [&](int ns, int ew, int board) -> std::optional<qint16> {
            if (ns == 1 && board == a.board) {
                // The movement decides whom pair 1 meets on this board, so the opponent is noted
                // here for the award made after Play. Returning nullopt leaves the line free for
                // it.
                opponent = ew;
                return std::nullopt;
            }
            // On the ordinary boards pair 1's 420 ties with one table and loses to pair 2's 450: 1
            // point for the tie and 0 for the loss, the 1 expected below.
            return static_cast<qint16>(ns == 2 ? 450 : 420);
        });
        Award(Board(a.board, 0, session), 1, opponent, a.award, a.opponentsAward);
    }
    // Board 2 of the first session, board 3 of the second, and their namesakes.
    const QString ownScore = QStringLiteral("<td>Awarded</td><td align=\"right\">%1</td><td align=\"right\">%2</td>");
    const QString played = QStringLiteral("<td></td><td align=\"right\">420</td><td align=\"right\">1 ");
    const QStringList expected[2] = {{played, ownScore.arg("A+", "2.4000"), played},
                                     {played, played, ownScore.arg("70%", "2.8000")}};
    // Both choices of current session are tried, since a card that looked up awards in the current
    // one would be right for half of its rows either way.
    for (const int current : {2, 1}) {
        SCOPED_TRACE(current);
        result.SetCurrentSession(current);
        const QStringList lines = Card(1);
        QStringList rows;
        // Collects the line after each row start, where the award and points are; the bound keeps
        // i + 1 inside the list.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].startsWith(QStringLiteral("<tr><td>")))
                rows << lines[i + 1];
        ASSERT_EQ(rows.size(), 6) << lines.join('\n').toStdString();
        // Rows run session by session, three boards each: i = 4 is the second session's board 2.
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(rows[i].startsWith(expected[i / 3][i % 3])) << i << ": " << rows[i].toStdString();
    }
}

// A card covers the whole event whichever session is shown, and says so: pair 1 tops
// every board of the first session (24 of 24) and scores nothing in the second (0 of
// 24), so its total, percentage and possible total are 24, 50 % and 48, with handicap
// 55 %, with either session shown.
TEST_F(ScoreCardTest, WithAnEarlierSessionShownTheCardKeepsTheWholeEventsFigures)
{
    AddSession();
    for (int session = 1; session <= 2; ++session)
        Play(*Seat(session, 1, 3, 2, 0), session, 1, [session](int ns, int, int) -> std::optional<qint16> {
            return static_cast<qint16>(ns != 1 ? 420 : session == 1 ? 620 : -100);
        });
    competition.IsHandicapped = true;
    competition.AdditiveHandicaps = true;
    result.SetCurrentSession(2);
    ASSERT_TRUE(Driver().ScoreUp());
    // Handicaps are additive here, so the distance from 50 to the par is added: 50 + (50 - 45) =
    // 55.
    result.GetCompetitor(1, false)->ParScore = 45;
    for (const int shown : {2, 1}) {
        SCOPED_TRACE(shown);
        result.SetCurrentSession(shown);
        const QStringList lines = Card(1);
        EXPECT_EQ(lines.filter(QStringLiteral("<td align=\"right\">24</td><td align=\"center\">50.00%</td>")).size(), 1)
            << lines.join('\n').toStdString();
        const qsizetype closing = lines.indexOf(
            QStringLiteral("<p>Scored 24 of a possible 48 off 12 boards, both sessions.  Final percentage: 50.00%"));
        ASSERT_GE(closing, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[closing + 1], QStringLiteral(" = 55.00% with handicap."));
        // Each session's boards follow a row naming it: board 1 of the second session
        // is another deal than the first's.
        const auto row = [&lines](const char* title) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].startsWith(QStringLiteral("<tr><td colspan="))
                    && lines[i].endsWith(QStringLiteral("><b>%1</b></td></tr>").arg(QLatin1String(title))))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype first = row("1st Session");
        const qsizetype second = row("2nd Session");
        ASSERT_GT(first, 0) << lines.join('\n').toStdString();
        // The sessions stand in playing order even when the first is the one shown.
        EXPECT_GT(second, first) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[first + 1].startsWith(QStringLiteral("<tr><td>1</td>"))) << lines[first + 1].toStdString();
        EXPECT_TRUE(lines[second + 1].startsWith(QStringLiteral("<tr><td>1</td>"))) << lines[second + 1].toStdString();
    }
}

TEST_F(ScoreCardTest, AnIMPCardShowsEachBoardsIMPsAndTheirTotals)
{
    Lines(1, 2);
    Lines(2, 2);
    // The method is set after scoring, so the 2 in the IMP cell below is the board's match points,
    // where -420 beats -450, and not a figure from the IMP scale.
    const QStringList lines = Card(101, BasicScoring::kPairsImps);
    const QString all = lines.join('\n');
    // The heading spans two cells, gains and losses. Pair 101 gains 2 on both boards, so the
    // totals are 4 and 0, and an IMP card has no closing paragraph.
    EXPECT_TRUE(all.contains(QStringLiteral("<th colspan=2>IMP</th></tr>"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("<th>Points</th>")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<td></td><td align=\"right\">-420</td><td></td><td>-450</td>"
                                      "<td align=\"right\">2</td><td>&nbsp;</td></tr>")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<tr><td colspan=2></td><td colspan=4 align=\"right\"><b>Totals:</b></td>"
                                      "<td align=\"right\">4     </td><td align=\"right\">0     </td>")));
    EXPECT_FALSE(all.contains(QStringLiteral("<p>Scored")));
}

}  // namespace
}  // namespace qm
