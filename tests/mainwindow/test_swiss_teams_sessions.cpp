// Swiss teams events over several sessions, run from the main window as a director
// runs them: File > New > Teams, results made by Tools > Test, Result, then
// Session/Sections > New Session with the real teams wizard. A cancelled wizard
// leaves the event as it was; a team withdrawn or added for the new session plays
// from that session on, and the earlier sessions keep theirs; long threesomes; the
// wireless hand-over; the caption while a new event's wizard is open.

#include "TeamsEventFixture.h"

#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/files/ResultsFile.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainPanes.h"
#include "program/reports/EventQueries.h"
#include "program/reports/OutputSink.h"
#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "program/movements/Movement.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace qm {
namespace {

class SwissTeamsSessions : public TeamsEventFixture {
protected:
    // File > New > Teams of four, Swiss match play unless `fill` says otherwise.
    void NewTeams(int teams, const std::function<void(frmTeamWizard&)>& fill = {})
    {
        TeamsEventFixture::NewTeams(TeamSize::kFour, teams, fill);
    }

    // Tools > Test > Create Test Results (every session afresh), then Result.
    void PlaySession(quint64 seed)
    {
        CreateTestResults(seed);
        Score();
    }

    // For every session, the cumulative list in the pane with that session in view,
    // and as the text and HTML the reports write, holds the standings `after` it.
    void ExpectCumulativeLists(const std::vector<std::map<int, TeamStanding>>& after)
    {
        const int sessions = static_cast<int>(after.size()) - 1;
        PositionsProducer& positions = window.panes().positions;
        for (int s = 1; s <= sessions; ++s) {
            SCOPED_TRACE(testing::Message() << "after session " << s);
            ExpectStandings(TextStandings(positions.DoGetPositions(nullptr, 3, s, true, false, "", false, 0)),
                            after[size_t(s)]);
            StringHtmlSink html;
            positions.DoGetPositions(&html, 3, s, true, false, "", false, 0);
            ExpectStandings(HtmlStandings(html.text), after[size_t(s)]);
        }
        for (int s = 1; s <= sessions; ++s) {
            SCOPED_TRACE(testing::Message() << "pane, after session " << s);
            ExpectStandings(TextStandings(QString::fromStdString(Positions(s))), after[size_t(s)]);
        }
    }

    // Sessions 1 and 2 played, and session 3 drawn with teams 3 and 6 dropped; the
    // anomalies box of the runs to come is answered OK.
    void PlayTwoSessionsAndDrawTheThirdWithoutTeams3And6()
    {
        PlaySession(20121215);
        NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
        PlaySession(20121216);
        NewSession([&](frmTeamWizard& wizard) {
            TeamListCommand(wizard, 3, &frmTeamWizard::mnuDropTeam);
            TeamListCommand(wizard, 6, &frmTeamWizard::mnuDropTeam);
            QTest::mouseClick(wizard.OK, Qt::LeftButton);
        });
        ASSERT_EQ(Competition().NumberOfSessions(), 3);
        t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [](AnomaliesWindow&) { return int(QDialog::Accepted); });
    }

    // Every line of a session between teams a and b taken out, as if never typed.
    void DeleteMatch(int session, int a, int b)
    {
        ForEachBoard(session, [&](cBoard* board) {
            std::vector<int> northSouth;
            for (int i = 1; i <= board->ScoreLines(); ++i) {
                const ScoreLinePtr line = board->ScoreLine(i);
                if (std::set<int>{TeamOf(line->PlayerInSeat(1)), TeamOf(line->PlayerInSeat(2))} == std::set<int>{a, b})
                    northSouth.push_back(line->PlayerInSeat(1));
            }
            for (const int pair : northSouth)
                EXPECT_TRUE(board->DeleteScoreFor(pair, false)) << "board " << board->boardNo << ", pair " << pair;
        });
    }

    // The lines of the last round at a session's three-team tables taken out, so the
    // threesome still has boards to play; the teams of the threesome.
    std::set<int> LeaveTheThreesomeUnfinished(int session)
    {
        const cMovement& movement = MovementOf(session);
        std::set<std::pair<int, int>> unplayed;  // (NS pair, board)
        std::set<int> teams;
        for (int table = 1; table <= movement.MaxTableNo(); ++table) {
            if (!movement.IsTeamsThreesome(table))
                continue;
            const int round = movement.RoundsAtTable(table);
            int ns = 0, ew = 0, south = 0, west = 0;
            if (!movement.GetTableCardInfo(table, round, ns, ew, south, west))
                continue;
            teams.insert({TeamOf(ns), TeamOf(ew)});
            const cIntegerList boards = movement.BoardsAtTable(table, round);
            for (const qint16 board : boards.items())
                unplayed.insert({ns, board});
        }
        ForEachBoard(session, [&](cBoard* board) {
            for (const auto& [pair, number] : unplayed)
                if (number == board->boardNo)
                    board->DeleteScoreFor(pair, false);
        });
        return teams;
    }

    const cMovement& MovementOf(int session)
    {
        return dynamic_cast<const cMovement&>(*Competition().GetMovement(1, session));
    }

    // The team seated at each table of a session's first round, by the pairs there.
    std::map<int, std::set<int>> TeamsAtTables(int session)
    {
        const cMovement& movement = MovementOf(session);
        std::map<int, std::set<int>> seated;
        for (int table = 1; table <= movement.MaxTableNo(); ++table) {
            int ns = 0, ew = 0, south = 0, west = 0;
            if (!movement.GetTableCardInfo(table, 1, ns, ew, south, west))
                continue;
            for (const int pair : {ns, ew})
                if (const TeamPtr team = Competition().FindTeamContaining(pair))
                    seated[table].insert(team->TeamNo());
        }
        return seated;
    }
    std::set<int> SeatedTeams(int session)
    {
        std::set<int> teams;
        for (const auto& [table, at] : TeamsAtTables(session))
            teams.insert(at.begin(), at.end());
        return teams;
    }

    // The matches of a session's movement, each as its teams.
    std::vector<std::set<int>> Matches(int session)
    {
        const cMovement& movement = MovementOf(session);
        std::vector<std::set<int>> matches;
        for (const TeamPtr& a : Competition().AllTeams)
            for (const TeamPtr& b : Competition().AllTeams)
                if (a->TeamNo() < b->TeamNo() && movement.TeamsHavePlayed(a->TeamNo(), b->TeamNo()))
                    matches.push_back({a->TeamNo(), b->TeamNo()});
        return matches;
    }
};

// A team dropped or added in the wizard of New Session, then Cancel: the event is
// exactly as it was, file and ranking alike.
class CancelledWizard : public SwissTeamsSessions, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(CancelledWizard, LeavesTheEventAsItWas)
{
    const int teams = GetParam().first;
    const bool add = GetParam().second;  // else the last team is dropped
    NewTeams(teams, BoardsUpTo(36));
    ASSERT_TRUE(Competition().IsSwissTeams());
    PlaySession(20121215);
    const QByteArray before = ResultsFile();
    const std::string ranking = Positions(1);
    ASSERT_FALSE(ranking.empty());

    NewSession([&](frmTeamWizard& wizard) {
        TeamListCommand(wizard, teams, add ? &frmTeamWizard::mnuAddTeam : &frmTeamWizard::mnuDropTeam);
        EXPECT_EQ(wizard.TeamsList->rowCount(), add ? teams + 1 : teams - 1);
        QTest::mouseClick(wizard.Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(Competition().NumberOfSessions(), 1);
    EXPECT_EQ(Competition().AllTeams.size(), teams);
    EXPECT_EQ(Positions(1), ranking);
    EXPECT_TRUE(ResultsFile() == before) << "the results file changed";
}

INSTANTIATE_TEST_SUITE_P(SwissTeams, CancelledWizard,
                         ::testing::Values(std::pair{8, false}, std::pair{6, true}, std::pair{7, false}));

// Begun as a round robin of four, the event goes on with a fifth team, whose session
// seats a short threesome: the totals mark the doubled IMPs and say why, as a Swiss
// event's do, in the list the pane and the reports share.
TEST_F(SwissTeamsSessions, ADoubledThreesomeOfALaterSessionIsMarked)
{
    t.files.answer(QString());  // "Select movement file": the round robin's card not saved
    NewTeams(4, [](frmTeamWizard& wizard) {
        wizard.oRoundRobin->click();
        wizard.cbAllowSwitch->click();
    });
    ASSERT_FALSE(Competition().IsSwiss());
    PlaySession(20121215);
    NewSession([](frmTeamWizard& wizard) {
        TeamListCommand(wizard, 1, &frmTeamWizard::mnuAddTeam);
        // The wizard opens on the event's round robin: the director makes it Swiss.
        wizard.oMatchPlay->click();
        BoardsUpTo(36)(wizard);
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
    });
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    PlaySession(20121216);
    int doubled = 0;
    for (const TeamPtr& team : Competition().AllTeams)
        for (const CompetitorPtr& c : team->GetAllMembers())
            if (TeamPlayedShortThreesome(Competition(), *c, 2)) {
                ++doubled;
                break;
            }
    ASSERT_GT(doubled, 0) << "no short threesome in the Swiss session";

    // The session's own list and the standings after it alike.
    const QString note = QStringLiteral("* IMP scores for teams playing short 3s doubled for comparison purposes");
    PositionsProducer& positions = window.panes().positions;
    for (const bool cumulative : {true, false}) {
        SCOPED_TRACE(cumulative ? "standings" : "session's list");
        StringHtmlSink html;
        positions.DoGetPositions(&html, 3, 2, cumulative, false, "", false, 0);
        EXPECT_TRUE(html.text.contains(note)) << html.text.toStdString();
        const QString text = positions.DoGetPositions(nullptr, 3, 2, cumulative, false, "", false, 0);
        EXPECT_TRUE(text.contains(note)) << text.toStdString();
        EXPECT_GT(text.count(QLatin1Char('*')), 1) << "no total is marked: " << text.toStdString();
    }
}

// Begun as a match of two teams, the event goes on with a third, whose session is a
// round robin of three: each team plays two matches there, but no short threesome, so
// no IMPs are doubled and no list marks any or says so, on screen, in text or in HTML.
TEST_F(SwissTeamsSessions, ARoundRobinOfThreeInALaterSessionMarksNoDoubledIMPs)
{
    NewTeams(2);
    PlaySession(20121215);
    NewSession([](frmTeamWizard& wizard) {
        TeamListCommand(wizard, 2, &frmTeamWizard::mnuAddTeam);
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
    });
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    ASSERT_EQ(Competition().AllTeams.size(), 3u);
    PlaySession(20121216);
    for (const TeamPtr& team : Competition().AllTeams) {
        const RankingDataPtr session = team->GetSessionScore(2, false);
        ASSERT_TRUE(session && session->MatchResults) << team->TeamNo();
        EXPECT_EQ(session->MatchResults->size(), 2) << "team " << team->TeamNo() << " meets both others";
    }

    PositionsProducer& positions = window.panes().positions;
    for (const bool cumulative : {false, true}) {
        SCOPED_TRACE(cumulative ? "standings" : "session's list");
        StringHtmlSink html;
        positions.DoGetPositions(&html, 3, 2, cumulative, false, "", false, 0);
        const QString text = positions.DoGetPositions(nullptr, 3, 2, cumulative, false, "", false, 0);
        for (const QString& list : {html.text, text}) {
            EXPECT_FALSE(list.contains(QStringLiteral("short 3s doubled"))) << list.toStdString();
            EXPECT_FALSE(list.contains(QLatin1Char('*'))) << list.toStdString();
        }
    }
    const QString pane = QString::fromStdString(Positions(2));
    EXPECT_FALSE(pane.contains(QLatin1Char('*'))) << pane.toStdString();
}

// Eight Swiss teams over three sessions, team 3 withdrawn for the third, a fine of
// session 2 and an award of session 3: each list, a session's own or the standings
// after it, in text and HTML, marks and notes only the adjustments its figures hold,
// and names a team withdrawn only after it has left. An adjustment added in another
// session leaves a list as it was.
TEST_F(SwissTeamsSessions, EachListMarksAndNotesOnlyTheAdjustmentsItsFiguresHold)
{
    NewTeams(8);
    ASSERT_NO_FATAL_FAILURE(PlayTwoSessionsAndDrawTheThirdWithoutTeams3And6());
    PlaySession(20121217);

    PositionsProducer& positions = window.panes().positions;
    using ListKey = std::pair<int, bool>;  // session, cumulative
    const auto lists = [&] {
        std::map<ListKey, QString> out;
        for (int s = 1; s <= 3; ++s)
            for (const bool cumulative : {false, true}) {
                StringHtmlSink html;
                positions.DoGetPositions(&html, 3, s, cumulative, false, "", false, 0);
                out[{s, cumulative}] =
                    positions.DoGetPositions(nullptr, 3, s, cumulative, false, "", false, 0) + html.text;
            }
        return out;
    };
    // The teams whose rows of the text end in the adjustment mark.
    const auto marked = [&](const ListKey& key) {
        std::set<int> teams;
        const QString text = positions.DoGetPositions(nullptr, 3, key.first, key.second, false, "", false, 0);
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            if (line.endsWith(QLatin1Char('*')))
                teams.insert(line.simplified().section(u' ', 1, 1).toInt());
        return teams;
    };
    const std::map<ListKey, QString> unadjusted = lists();
    for (const auto& [key, list] : unadjusted) {
        SCOPED_TRACE(testing::Message() << "session " << key.first << (key.second ? " standings" : " own list"));
        const bool standingsAfterTheLast = key == ListKey(3, true);
        EXPECT_EQ(list.contains(QStringLiteral("(withdrawn)")), standingsAfterTheLast) << list.toStdString();
    }

    cAdjustments& adjustments = *program.Event().Adjustments();
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *Competition().Team(5)->ScoringMember(3), false, 0, 3, 2,
                            QStringLiteral("award of session 3"));
    Score();
    const std::map<ListKey, QString> awarded = lists();
    for (const ListKey& key : {ListKey{1, false}, ListKey{1, true}, ListKey{2, false}, ListKey{2, true}})
        EXPECT_EQ(awarded.at(key), unadjusted.at(key)) << "session " << key.first << " " << key.second;

    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *Competition().Team(7)->ScoringMember(2), false, 0, 2, -1,
                            QStringLiteral("fine of session 2"));
    Score();
    const std::map<ListKey, QString> both = lists();
    for (const ListKey& key : {ListKey{1, false}, ListKey{1, true}})
        EXPECT_EQ(both.at(key), unadjusted.at(key)) << "session 1 " << key.second;
    const struct {
        ListKey list;
        bool fine;
        bool award;
    } notes[] = {
        {{2, false}, true, false}, {{2, true}, true, false}, {{3, false}, false, true}, {{3, true}, true, true}};
    for (const auto& k : notes) {
        SCOPED_TRACE(testing::Message() << "session " << k.list.first << (k.list.second ? " standings" : " own list"));
        const QString& list = both.at(k.list);
        EXPECT_EQ(list.contains(QStringLiteral("fine of session 2")), k.fine) << list.toStdString();
        EXPECT_EQ(list.contains(QStringLiteral("award of session 3")), k.award) << list.toStdString();
        std::set<int> expected;
        if (k.fine)
            expected.insert(7);
        if (k.award)
            expected.insert(5);
        EXPECT_EQ(marked(k.list), expected) << list.toStdString();
    }
    // The pane with session 2 in view holds its lists and notes as the reports do.
    const std::string pane = Positions(2);
    EXPECT_NE(pane.find("fine of session 2"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("award of session 3"), std::string::npos) << pane;
}

// Team 3 withdrawn for session 2 and a new team added: session 1 keeps team 3 and its
// result and knows nothing of team 9; session 2 is drawn from the ranking without
// team 3, with no match of session 1 played again, and ranks team 9 but not team 3.
TEST_F(SwissTeamsSessions, AWithdrawnTeamLeavesAndAnAddedTeamJoinsFromTheNewSessionOn)
{
    NewTeams(8);
    PlaySession(20121215);
    const std::string session1 = Positions(1);
    const std::vector<int> ranked = Ranking(1);
    ASSERT_EQ(ranked.size(), 8u);

    NewSession([&](frmTeamWizard& wizard) {
        TeamListCommand(wizard, 3, &frmTeamWizard::mnuDropTeam);
        QStringList rows;
        for (int r = 0; r < wizard.TeamsList->rowCount(); ++r)
            rows << wizard.TeamsList->item(r, 0)->text().section(u':', 0, 0);
        EXPECT_EQ(rows, (QStringList{"1", "2", "4", "5", "6", "7", "8"}));
        TeamListCommand(wizard, 8, &frmTeamWizard::mnuAddTeam);
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
    });
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    ASSERT_TRUE(Competition().Team(3));
    EXPECT_EQ(Positions(1), session1);
    Positions(2);

    // Session 2: every team but 3 has one match, none of them played before; the
    // best-ranked team leads.
    const std::vector<std::set<int>> matches1 = Matches(1);
    const std::vector<std::set<int>> matches2 = Matches(2);
    std::multiset<int> drawn;
    for (const std::set<int>& match : matches2) {
        drawn.insert(match.begin(), match.end());
        EXPECT_EQ(std::count(matches1.begin(), matches1.end(), match), 0)
            << "played again: " << *match.begin() << " v " << *match.rbegin();
    }
    EXPECT_EQ(drawn, (std::multiset<int>{1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(SeatedTeams(2), (std::set<int>{1, 2, 4, 5, 6, 7, 8, 9}));
    const int leader = ranked[0] == 3 ? ranked[1] : ranked[0];
    const int leaderTable = TeamsAtTables(2)[1].contains(leader) ? 1 : 0;
    EXPECT_EQ(leaderTable, 1) << "team " << leader << " leads the ranking";

    // Test results for both sessions afresh: session 2 ranks the teams that played it,
    // session 1 those that played that.
    PlaySession(20121216);
    std::vector<int> ranked2 = Ranking(2);
    std::sort(ranked2.begin(), ranked2.end());
    EXPECT_EQ(ranked2, (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9}));
    Positions(1);
    std::vector<int> ranked1 = Ranking(1);
    std::sort(ranked1.begin(), ranked1.end());
    EXPECT_EQ(ranked1, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const RankingDataPtr kept = Competition().Team(3)->GetSessionScore(1, false);
    ASSERT_TRUE(kept && kept->MatchResults);
    EXPECT_EQ(kept->MatchResults->size(), 1);
}

// Three sessions of eight Swiss teams, ranked on IMPs or on victory points: for every
// session the cumulative list, in the pane with that session in view and in the HTML
// and text the reports write after the last, holds the standings after it as worked
// out here from the stored lines.
class CumulativeSwissLists : public SwissTeamsSessions, public ::testing::WithParamInterface<bool> {};

TEST_P(CumulativeSwissLists, HoldTheStandingsAfterTheirSession)
{
    NewTeams(8);
    ASSERT_TRUE(Competition().IsSwissTeams());
    if (GetParam())
        RankOnVictoryPoints();
    PlaySession(20121215);
    for (const quint64 seed : {20121216u, 20121217u}) {
        NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
        PlaySession(seed);
    }
    ASSERT_EQ(Competition().NumberOfSessions(), 3);
    const bool onVps = program.Event().result.BasicScoringMethod() == BasicScoring::kTeamsVps;
    ASSERT_EQ(onVps, GetParam());
    for (int s = 1; s <= 3; ++s)
        ASSERT_EQ(ExpectedMatches(s).size(), 4u) << "session " << s;
    ExpectCumulativeLists(ExpectedStandings(3));
}

INSTANTIATE_TEST_SUITE_P(SwissTeams, CumulativeSwissLists, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnVictoryPoints" : "OnImps"; });

// Eight Swiss teams over three sessions on victory points, under each way of scoring
// the pairs: a match of session 2 never typed, and two teams withdrawn for session 3.
// The two teams without a match keep their earlier wins, draws and points in the
// lists of session 2 and after; the withdrawn teams stand in the lists after session
// 3 at the place their totals give them, marked as withdrawn, in the pane, the text,
// the HTML and the print, and are not in session 3's own ranking.
class SwissStandingsWithGaps : public SwissTeamsSessions, public ::testing::WithParamInterface<TeamsScoring> {};

TEST_P(SwissStandingsWithGaps, KeepEveryTeamThatPlayed)
{
    NewTeams(8);
    RankOnVictoryPoints();
    Competition().TeamsScoringMethod = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlayTwoSessionsAndDrawTheThirdWithoutTeams3And6());
    CreateTestResults(20121217);
    const auto session2 = ExpectedMatches(2);
    ASSERT_EQ(session2.size(), 4u);
    const auto [missingA, missingB] = session2.begin()->first;
    DeleteMatch(2, missingA, missingB);
    Score();
    ASSERT_EQ(ExpectedMatches(2).size(), 3u);
    ASSERT_EQ(ExpectedMatches(3).size(), 3u);
    ASSERT_EQ(Competition().TeamsScoringMethod, GetParam());

    const std::vector<std::map<int, TeamStanding>> after = ExpectedStandings(3, {{3, 3}, {6, 3}});
    ASSERT_EQ(after[3].size(), 8u);
    ExpectCumulativeLists(after);
    for (const int team : {missingA, missingB}) {
        const CompetitorPtr scorer = Competition().Team(team)->ScoringMember(2);
        ASSERT_TRUE(scorer) << "team " << team;
        EXPECT_EQ(scorer->WonDrawn(2), QStringLiteral("0/0")) << "team " << team;
        EXPECT_EQ(scorer->WonDrawn(-1), after[3].at(team).wonDrawn) << "team " << team;
    }
    std::vector<int> ranked3 = Ranking(3);
    std::sort(ranked3.begin(), ranked3.end());
    EXPECT_EQ(ranked3, (std::vector<int>{1, 2, 4, 5, 7, 8}));

    // The print: every team's row of the final list, the withdrawn marked.
    const QString printed = Print(t.root() + QStringLiteral("/swiss-withdrawn.pdf"));
    for (const auto& [team, standing] : after[3]) {
        const QRegularExpression row(QStringLiteral("^ *(?:\\d+(?:st|nd|rd|th)=? +)?%1 +-?[\\d.]+ +%2 +([A-Za-z].*)$")
                                         .arg(team)
                                         .arg(standing.total),
                                     QRegularExpression::MultilineOption);
        const QRegularExpressionMatch found = row.match(printed);
        ASSERT_TRUE(found.hasMatch()) << "team " << team << "\n" << printed.toStdString();
        EXPECT_EQ(found.captured(1).trimmed().endsWith(QStringLiteral("(withdrawn)")), standing.withdrawn)
            << found.captured(0).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SwissTeams, SwissStandingsWithGaps,
                         ::testing::Values(TeamsScoring::kAddThenImp, TeamsScoring::kOppositeNumber,
                                           TeamsScoring::kCrossImp),
                         [](const auto& info) { return "Method" + std::to_string(StoredTeamsScoring(info.param)); });

// Seven Swiss teams with long threesomes, on victory points: the threesome of session
// 1 is not over when session 2 is drawn, so it goes on and its teams have no match of
// session 2. Their wins, draws and points stand in the lists of session 2 as they
// were after session 1, with the threesome's matches on its own scale.
TEST_F(SwissTeamsSessions, ALongThreesomeGoingOnKeepsItsTeamsStandings)
{
    NewTeams(7, [](frmTeamWizard& wizard) {
        wizard.cbLongThreesomes->click();
        BoardsUpTo(72)(wizard);
    });
    RankOnVictoryPoints();
    t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [](AnomaliesWindow&) { return int(QDialog::Accepted); });
    CreateTestResults(20121215);
    const std::set<int> threesome = LeaveTheThreesomeUnfinished(1);
    ASSERT_EQ(threesome.size(), 3u);
    Score();
    NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    PlaySession(20121216);

    // Every match of session 1 is whole now; session 2 has none of the threesome's.
    for (const auto& [teams, match] : ExpectedMatches(2))
        EXPECT_FALSE(threesome.contains(teams.first) || threesome.contains(teams.second))
            << teams.first << " v " << teams.second;
    std::map<int, int> matches1;
    for (const auto& [teams, match] : ExpectedMatches(1)) {
        ++matches1[teams.first];
        ++matches1[teams.second];
    }
    for (const int team : threesome)
        EXPECT_EQ(matches1[team], 2) << "team " << team;

    const std::vector<std::map<int, TeamStanding>> after = ExpectedStandings(2);
    ASSERT_EQ(after[2].size(), 7u);
    ExpectCumulativeLists(after);
    for (const int team : threesome) {
        EXPECT_EQ(after[2].at(team).wonDrawn, after[1].at(team).wonDrawn) << "team " << team;
        EXPECT_EQ(after[2].at(team).total, after[1].at(team).total) << "team " << team;
        EXPECT_EQ(Competition().Team(team)->ScoringMember(2)->WonDrawn(-1), after[1].at(team).wonDrawn);
    }
}

// Seven teams with long threesomes: a threesome whose boards are all played is over,
// so every team has a table and a match in every session, and no table is kept for
// a threesome that does not go on.
TEST_F(SwissTeamsSessions, EveryTeamPlaysEachSessionWhenTheLongThreesomeHasFinished)
{
    NewTeams(7, [](frmTeamWizard& wizard) {
        wizard.cbLongThreesomes->click();
        BoardsUpTo(72)(wizard);
    });
    ASSERT_TRUE(MovementOf(1).LongThreesomes);
    for (int session = 1; session <= 3; ++session) {
        SCOPED_TRACE(testing::Message() << "session " << session);
        if (session > 1)
            NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
        ASSERT_EQ(Competition().NumberOfSessions(), session);
        PlaySession(20121215 + static_cast<quint64>(session));
        const std::map<int, std::set<int>> seated = TeamsAtTables(session);
        EXPECT_EQ(static_cast<int>(seated.size()), MovementOf(session).MaxTableNo()) << "a table is empty";
        EXPECT_EQ(SeatedTeams(session), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
        for (const TeamPtr& team : Competition().AllTeams) {
            const RankingDataPtr data = team->GetSessionScore(session, false);
            ASSERT_TRUE(data && data->MatchResults) << "team " << team->TeamNo();
            EXPECT_GE(data->MatchResults->size(), 1) << "team " << team->TeamNo();
        }
        EXPECT_EQ(Ranking(session).size(), 7u);
    }
}

// Seven Swiss teams over three sessions: no two teams meet twice, in the threesome or
// out of it, the wizard has no rematch to own up to, and the threesome goes round.
// After 1 v 2, 3 v 4 and 5 v 6 v 7 no threesome of fresh teams avoids a rematch, so
// one team sits in the second threesome again; no team sits in all three.
TEST_F(SwissTeamsSessions, TheDrawAvoidsRematchesAndSpreadsTheThreesome)
{
    NewTeams(7, BoardsUpTo(36));
    std::map<int, int> threesomes;
    for (int session = 1; session <= 3; ++session) {
        SCOPED_TRACE(testing::Message() << "session " << session);
        if (session > 1)
            NewSession([](frmTeamWizard& wizard) {
                EXPECT_FALSE(wizard.DrawNote->isVisible()) << wizard.DrawNote->text().toStdString();
                QTest::mouseClick(wizard.OK, Qt::LeftButton);
            });
        ASSERT_EQ(Competition().NumberOfSessions(), session);
        PlaySession(20121215 + static_cast<quint64>(session));
        for (int team = 1; team <= 7; ++team)
            if (MovementOf(session).SeatsTeamInThreesome(team))
                ++threesomes[team];
        const auto again = std::count_if(threesomes.begin(), threesomes.end(),
                                         [](const std::pair<const int, int>& seated) { return seated.second > 1; });
        if (session == 2)
            EXPECT_EQ(again, 1);
    }
    for (const auto& [team, times] : threesomes)
        EXPECT_LE(times, 2) << "team " << team;
    for (int a = 1; a <= 7; ++a)
        for (int b = a + 1; b <= 7; ++b) {
            int meetings = 0;
            for (int session = 1; session <= 3; ++session)
                meetings += MovementOf(session).TeamsHavePlayed(a, b) ? 1 : 0;
            EXPECT_LE(meetings, 1) << a << " v " << b;
        }
}

// With the tables connected, a new Swiss session goes to them at once, under the
// busy pointer, which is put back afterwards.
TEST_F(SwissTeamsSessions, ANewSwissSessionGoesToTheConnectedTables)
{
    NewTeams(6);
    PlaySession(20121215);
    fakes.wireless->connected = true;
    std::vector<std::pair<int, bool>> handed;  // (sessions then, busy pointer shown)
    window.state().Menus.commands.Register(
        {QStringLiteral("mnuAddSessionBridgemate"), QStringLiteral("Add Session to Wireless"), {}, [&] {
             const QCursor* cursor = QGuiApplication::overrideCursor();
             handed.emplace_back(Competition().NumberOfSessions(), cursor && cursor->shape() == Qt::WaitCursor);
         }});
    NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
    EXPECT_EQ(handed, (std::vector<std::pair<int, bool>>{{2, true}}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A cancelled session goes nowhere.
    PlaySession(20121216);
    NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.Cancel, Qt::LeftButton); });
    EXPECT_EQ(handed.size(), 1u);
    fakes.wireless->connected = false;
}

// File > New > Teams over an event read from a file: while the new event's wizard is
// open, the caption no longer names the old file.
TEST_F(SwissTeamsSessions, TheCaptionFollowsTheNewEventWhileItsWizardIsOpen)
{
    MainState& state = window.state();
    state.ResultsFileName = t.root() + QStringLiteral("/Old club night.prs");
    state.HasResultsFileName = true;
    state.ResetFormCaption();
    window.Refresh();
    ASSERT_TRUE(window.windowTitle().contains(QStringLiteral("Old club night")));
    QString shown;
    NewTeams(4, [&](frmTeamWizard&) { shown = window.windowTitle(); });
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(QStringLiteral("Old club night"))) << shown.toStdString();
}

}  // namespace
}  // namespace qm
