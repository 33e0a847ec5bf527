// A team's score card over a real scored teams match: two teams of two pairs at two
// tables, four boards. Each member's seat, player, result and score a board, the
// team's IMPs, the match total, the totals of every match, the director's
// adjustments and the final score; a pair's own card in the team layout.

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/entry/ScoreText.h"
#include "program/reports/Report.h"
#include "program/scoring/Adjustments.h"
#include "tests/scoring/DriverFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

// Plays a small teams match, scores it and compares the lines of the HTML card that comes out. The
// constructor builds the movement, the teams and the names; Play enters the scores, and Card runs
// the scoring driver, writes a report to a temporary file and returns its lines. Play has to come
// before Card, because the card shows what the scoring left in the shared result. Adjustments sit
// in one list that the result, the driver and the tests share.
class TeamScoreCardTest : public DriverFixture {
protected:
    TeamScoreCardTest()
    {
        competition.SetFormat(false, false, 2, 0);
        result.SetBasicScoringMethod(BasicScoring::kTeamsImps);
        // Team 1 (pairs 1 and 4) meets team 2 (pairs 2 and 3): pair 1 sits North-South
        // at table 1, its twin 4 East-West at table 2.
        auto movement = std::make_shared<FakeMovement>(
            QStringLiteral("Teams"), std::vector<FakeSeating>{{1, 1, 1, 3, 1, 4}, {2, 1, 2, 4, 1, 4}});
        movement->competition = &competition;
        competition.SetMovement(1, 1, movement);
        competition.AllTeams = {};
        // The names carry the edge cases: team 1 has an ampersand that must be escaped, and team 2
        // has none, so it must appear as "Team 2".
        for (const auto& [number, members, name] :
             {std::tuple{1, std::vector<int>{1, 4}, "Aces & Kings"}, std::tuple{2, std::vector<int>{2, 3}, ""}}) {
            auto team = std::make_shared<CompetitionTeam>(competition);
            team->SetTeamNo(number);
            team->SetName(QString::fromUtf8(name));
            for (const int m : members)
                team->Add(m);
            competition.AddTeam(team);
        }
        result.MakeSureCompetitorExists(1, false)->CompetitorName(QStringLiteral("Ann <Smith>"));
        result.MakeSureCompetitorExists(4, false)->CompetitorName(QStringLiteral("Bob Jones"));
        list.Attach(result);
        result.services().adjustments = &list;
    }
    // The list is a member of this class and is destroyed before the base fixture's result, so the
    // pointer to it is taken out of the result's services first.
    ~TeamScoreCardTest() override { result.services().adjustments = nullptr; }

    // Board by board the North-South score at tables 1 and 2.
    void Play(const std::vector<std::pair<qint16, qint16>>& scores)
    {
        // Boards are numbered from 1, so scores[0] goes to board 1. Pairs 1 and 3 meet at table 1,
        // pairs 2 and 4 at table 2, matching the movement.
        for (size_t b = 0; b < scores.size(); ++b) {
            Add(Board(static_cast<int>(b) + 1), 1, 3, scores[b].first);
            Add(Board(static_cast<int>(b) + 1), 2, 4, scores[b].second);
        }
    }
    // The card as written after scoring: of team teamNo, or of pair when teamNo is 0;
    // method, when given, stands for the scoring the card reads.
    QStringList Card(int teamNo, int pair = 0, std::optional<BasicScoring> method = std::nullopt)
    {
        ScoringDriverServices services;
        services.env = &env;
        services.results = &result;
        services.adjustments = &list;
        services.masterPoints = &masterPoints;
        services.makeStrata = [this] { return strata; };
        // A failure is only recorded here, as the ASSERT macros need a function that returns void;
        // the card is still written and read.
        if (!cScoringDriver(services).ScoreUp())
            ADD_FAILURE() << "not scored";
        // Set after ScoreUp, so the method changes how the card is laid out and not how this call
        // scored the match. It stays set, and a later call in the same test scores with it.
        if (method)
            result.SetBasicScoringMethod(*method);
        cReport report(result, competition, sources, nullptr);
        report.UseBoards(env, parser);
        const QString path = dir.filePath(QStringLiteral("card.htm"));
        report.OpenReport(path, ReportKind::kHtmlFile, false);
        // A team's card passes no competitor; a pair's card passes team number 0 and the pair
        // itself.
        report.ScoreCardReport(teamNo, pair ? result.GetCompetitor(static_cast<qint16>(pair), false) : nullptr, false);
        report.CloseReport();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The list holds lines as written, not table rows: a row written in two pieces takes two
        // entries. The file is closed before it is read, so the whole card is there.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }

    cAdjustments list;
    QTemporaryDir dir;
    ScoreTextParser parser;
    NoReportSources sources;
};

TEST_F(TeamScoreCardTest, ATeamCardShowsEachMemberEachBoardAndTheMatch)
{
    // Team 1 gets the table 1 score as it is and the table 2 score negated, because its pair 4
    // sits East-West there. The differences are 0, 620 - 170 = 450, -100 - 140 = -240 and 0, worth
    // 0, 10, -6 and 0 IMPs.
    Play({{420, 420}, {620, 170}, {-100, 140}, {400, 400}});
    const QStringList lines = Card(1);
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<tr><th colspan=2>Team 1: Aces &amp; Kings</th><th colspan=4>Ann "
                                      "&lt;Smith&gt;</th><th colspan=4>Bob Jones</th>"
                                      "<th colspan=2></th></tr>")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("<tr><th>Board</th><th>Against</th><th>Sat</th><th>Played</th><th>Result</th><th>Score</th>"
                       "<th>Sat</th><th>Played</th><th>Result</th><th>Score</th><th colspan=2>IMP</th></tr>")));
    // The opponents, seats and players show at a new opponent only; each member's
    // score from its own side; the team's IMPs of the board.
    const qsizetype board1 = lines.indexOf(QStringLiteral("<tr><td>1</td><td>Team 2</td>"));
    // The checks below count from this index, so it must exist. Each board takes two lines, its
    // opening cells and then the members' cells: board 2 starts at board1 + 2, and board 4 ends at
    // board1 + 7.
    ASSERT_GT(board1, 0);
    EXPECT_EQ(lines[board1 + 1],
              QStringLiteral("<td>NS</td><td>Ann &lt;Smith&gt;</td><td></td><td align=\"right\">420</td><td>EW</td>"
                             "<td>Bob Jones</td><td></td><td align=\"right\">-420</td>"
                             "<td colspan=2 align=\"center\">-</td></tr>"));
    EXPECT_EQ(lines[board1 + 2], QStringLiteral("<tr><td>2</td><td></td>"));
    // The second row repeats neither seats nor names, since the opponents are the same. The 10
    // IMPs stand in the first IMP cell, the team's own side.
    EXPECT_EQ(lines[board1 + 3],
              QStringLiteral("<td></td><td></td><td></td><td align=\"right\">620</td><td></td><td></td>"
                             "<td></td><td align=\"right\">-170</td><td align=\"right\">10</td>"
                             "<td>&nbsp;</td></tr>"));
    // IMPs lost go in the second cell, so board 3 shows its 6 there and leaves the first one
    // blank.
    EXPECT_TRUE(lines[board1 + 5].endsWith(QStringLiteral("<td>&nbsp;</td><td align=\"right\">6</td></tr>")));
    // The match ends at its last board; then every match and the final score.
    EXPECT_EQ(lines[board1 + 8],
              QStringLiteral("<tr><td colspan=10 align=\"right\"><b>Match Total</b></td>"
                             "<td align=\"right\"><b>10</b></td><td align=\"right\"><b>6</b></td></tr>"));
    // This line does not close its row, which is why the next row checked is at board1 + 11 and
    // not board1 + 10.
    EXPECT_EQ(lines[board1 + 9], QStringLiteral("<tr><td colspan=10 align=right><b>Total for all matches:</b></td>"
                                                "<td align=\"right\"><b>10</b></td><td align=\"right\"><b>6</b></td>"));
    // The final score is the net of the tally, 10 - 6, written with its sign.
    EXPECT_EQ(lines[board1 + 11], QStringLiteral("<tr><td colspan=10 align=\"right\"><b>Final Score:</b></td>"
                                                 "<td colspan=2 align=\"center\"><b>+4</b></td></tr>"));
    EXPECT_EQ(lines[board1 + 12], QStringLiteral("</table>"));
}

TEST_F(TeamScoreCardTest, WithThreePairsEachMemberShowsItsIMPsAndAMemberThatMissedABoardNone)
{
    competition.SetFormat(false, false, 3, 0);
    competition.TeamsScoringMethod = TeamsScoring::kOppositeNumber;
    // The constructor has already added teams of two pairs, so they are dropped before those of
    // the new format go in.
    competition.AllTeams = {};
    for (const auto& [number, members] :
         {std::pair{1, std::vector<int>{1, 4, 5}}, std::pair{2, std::vector<int>{2, 3}}}) {
        auto team = std::make_shared<CompetitionTeam>(competition);
        team->SetTeamNo(number);
        for (const int m : members)
            team->Add(m);
        competition.AddTeam(team);
    }
    Play({{420, 420}, {620, 170}});
    const QStringList lines = Card(1);
    // Each member now has an IMP pair of its own, so it spans 4 + 2 columns and the row is 2 + 3 x
    // 6 + 2 = 22 wide. Pair 5 was given no name, and its heading cell stays empty.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("<tr><th colspan=2>Team 1</th><th colspan=6>Ann &lt;Smith&gt;</th><th colspan=6>Bob Jones</th>"
                       "<th colspan=6></th><th colspan=2></th></tr>")))
        << lines.join('\n').toStdString();
    // Pair 5 sat out board 2: no IMPs of its own.
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "<td></td><td></td><td></td><td align=\"right\">620</td><td align=\"right\">10</td><td>&nbsp;</td>"
        "<td></td><td></td><td></td><td align=\"right\">-170</td><td align=\"right\">10</td><td>&nbsp;</td>"
        "<td></td><td></td><td></td><td align=\"right\"></td><td>&nbsp;</td><td>&nbsp;</td>"
        "<td align=\"right\">10</td><td>&nbsp;</td></tr>")));
    // Each member's IMPs over the card, then the team's.
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "<tr><td align=right colspan=2><b>Totals</b></td><td colspan=4>&nbsp;</td><td align=\"right\">10</td>"
        "<td align=\"right\">0</td><td colspan=4>&nbsp;</td><td align=\"right\">10</td><td align=\"right\">0</td>"
        "<td colspan=4>&nbsp;</td><td align=\"right\">0</td><td align=\"right\">0</td>"
        "<td align=\"right\"><b>10</b></td><td align=\"right\"><b>0</b></td>")));
    // The label spans 20 of the 22 columns and leaves the last two for the team's IMPs. The total
    // is the team's 10, not the sum over its members.
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<tr><td colspan=20 align=\"right\"><b>Match Total</b></td>"
                                      "<td align=\"right\"><b>10</b></td><td align=\"right\"><b>0</b></td></tr>")));
}

TEST_F(TeamScoreCardTest, AnEvenMatchHasAnEmptyTallyAndAFinalScoreWithoutSign)
{
    // Both tables score the same on each board, so no IMPs are won either way. The total then
    // takes one cell over both IMP columns instead of two cells.
    Play({{420, 420}, {620, 620}});
    const QStringList lines = Card(2);
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<tr><td colspan=10 align=right><b>Total for all matches:</b></td>"
                                      "<td colspan=2><b>0</b></td>")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<tr><td colspan=10 align=\"right\"><b>Final Score:</b></td>"
                                      "<td colspan=2 align=\"center\"><b>0</b></td></tr>")));
}

TEST_F(TeamScoreCardTest, AdjustmentsGoToTheIMPsOrToTheVictoryPoints)
{
    struct Case {
        BasicScoring method;
        QString unit;
        QString adjustmentCells;
        QString finalCells;
    };
    const Case cases[] = {
        {BasicScoring::kTeamsImps, "IMP", "<td colspan=2 align=\"center\"><b>-3</b></td>",
         "<td colspan=2 align=\"center\"><b>+1</b></td>"},
        {BasicScoring::kTeamsVps, "VP",
         "<td colspan=2 align=\"center\"><b>&nbsp;</b></td><td align=\"right\"><b>-3</b></td>",
         "<td colspan=2 align=\"center\"><b>+4</b></td><td align=\"right\"><b>-3</b></td></tr>"},
    };
    Play({{420, 420}, {620, 170}, {-100, 140}, {400, 400}});
    // The fine is given to pair 4, but it shows on the card of team 1, to which the pair belongs.
    list.AddOrUpdate(1, adjustkind::kTotal, *result.MakeSureCompetitorExists(4, false), false, 0, 1, -3,
                     QStringLiteral("Slow <play>"));
    // The order of the cases matters, as Card leaves its method set. With the IMP case first, the
    // match is scored as kTeamsImps both times, and the 10 - 6 IMPs are the same in both.
    for (const Case& c : cases) {
        const QStringList lines = Card(1, 0, c.method);
        const QString card = lines.join('\n');
        EXPECT_TRUE(lines.contains(QStringLiteral("<tr><td colspan=10 align=\"right\"><b>Pair 4 fined 3 ") + c.unit
                                   + QStringLiteral(": Slow &lt;play&gt;.</b></td>") + c.adjustmentCells
                                   + QStringLiteral("</tr>")))
            << card.toStdString();
        // Under IMPs the fine is taken off the result, 4 - 3 = +1. Under victory points the +4
        // stays as it is and the -3 stands in the VP column. The search runs over the joined text
        // because the expected cells need not reach the end of a line.
        EXPECT_TRUE(
            card.contains(QStringLiteral("<tr><td colspan=10 align=\"right\"><b>Final Score:</b></td>") + c.finalCells))
            << card.toStdString();
    }
}

TEST_F(TeamScoreCardTest, APairOfATeamGetsTheTeamLayoutWithItselfAlone)
{
    Play({{420, 420}, {620, 170}, {-100, 140}, {400, 400}});
    const QStringList lines = Card(0, 4);
    // A pair's card has its own seat column next to the board, so the team's cell spans 3 columns
    // instead of 2. The row is 3 + 4 + 2 = 9 wide.
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "<tr><th colspan=3>Team 1: Aces &amp; Kings</th><th colspan=4>Bob Jones</th><th colspan=2></th></tr>")))
        << lines.join('\n').toStdString();
    const qsizetype board1 = lines.indexOf(QStringLiteral("<tr><td>1</td><td>EW</td><td>Team 2</td>"));
    ASSERT_GT(board1, 0);
    EXPECT_EQ(lines[board1 + 1], QStringLiteral("<td>EW</td><td>Bob Jones</td><td></td><td align=\"right\">-420</td>"
                                                "<td colspan=2 align=\"center\">-</td></tr>"));
    // The pair's card ends with the result of the whole team, the same +4 as on the team's card,
    // after a label over 9 - 2 = 7 columns.
    EXPECT_TRUE(
        lines.contains(QStringLiteral("<tr><td colspan=7 align=\"right\"><b>Final Score:</b></td>"
                                      "<td colspan=2 align=\"center\"><b>+4</b></td></tr>")));
}

TEST_F(TeamScoreCardTest, EveryTeamOfTheSessionGetsAPageEndingWithABackLink)
{
    Play({{420, 420}, {620, 170}, {-100, 140}, {400, 400}});
    // Called for its scoring alone; the returned lines are not used. The reports below read the
    // scored result.
    Card(1);
    cReport report(result, competition, sources, nullptr);
    report.UseBoards(env, parser);
    std::vector<QString> files;
    report.GenerateTeamsReports(dir.path(), nullptr, &files, QStringLiteral("Spring"));
    // Asserted, not merely expected, because both entries are opened by index below. The names
    // join the given prefix and the team number, in team order.
    ASSERT_EQ(files, (std::vector<QString>{dir.filePath(QStringLiteral("Spring_team_1.htm")),
                                           dir.filePath(QStringLiteral("Spring_team_2.htm"))}));
    QFile f(files[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Aces &amp; Kings results</title>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<hr><a href=\"Javascript:window.history.back();\">Back</a>")));
    // A team without a name of its own is headed as the team, not as its captain pair.
    QFile second(files[1]);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    const QString unnamed = QString::fromLatin1(second.readAll());
    EXPECT_TRUE(unnamed.contains(QStringLiteral("<title>Team 2 results</title>"))) << unnamed.toStdString();
}

}  // namespace
}  // namespace qm
