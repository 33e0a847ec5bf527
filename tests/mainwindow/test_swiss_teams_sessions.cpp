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
#include "program/files/ResultsFile.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainPanes.h"
#include "program/reports/OutputSink.h"
#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "program/movements/Movement.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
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

    // Session/Sections > New Session: the wizard as `use` leaves it; `use` presses OK
    // or Cancel itself.
    void NewSession(const std::function<void(frmTeamWizard&)>& use)
    {
        t.dialogs.on<frmTeamWizard>("frmTeamWizard", [&](frmTeamWizard& wizard) {
            wizard.show();
            use(wizard);
            return wizard.result();
        });
        Trigger(QStringLiteral("mnuNewSession"));
    }

    // The team list's pop-up item for a team: right-click its row, then the item.
    static void TeamListCommand(frmTeamWizard& wizard, int team, QAction* frmTeamWizard::*item)
    {
        QTableWidget* list = wizard.TeamsList;
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0)->text().section(u':', 0, 0) == QString::number(team))
                row = r;
        ASSERT_GE(row, 0) << "team " << team;
        QAction* action = wizard.*item;
        wizard.ShowPopup = [action](QMenu&, const QPoint&) {
            ASSERT_TRUE(action->isVisible()) << action->text().toStdString();
            action->trigger();
        };
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(row, 0)).center());
    }

    // The positions pane of a session, a line a row.
    std::string Positions(int session)
    {
        if (Competition().NumberOfSessions() > 1)
            Trigger(QStringLiteral("mnuSessionSelect%1").arg(session));
        QStringList lines;
        const QAbstractItemModel* model = window.resultPanes()->positionsView()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            lines << model->index(r, 0).data().toString();
        // The title line of an event of several sessions.
        if (!lines.isEmpty() && lines.front().startsWith(QStringLiteral("Session ranking")))
            lines.removeFirst();
        return lines.join(u'\n').toStdString();
    }

    QByteArray ResultsFile() { return WriteResultsFile(program.Event(), 38, window.state().Commands().Services()); }

    // The teams in the order of a session's ranking.
    std::vector<int> Ranking(int session)
    {
        std::vector<int> teams;
        const auto list = program.Event().result.RankingList(session, false, false, false);
        if (list)
            for (const CompetitorPtr& competitor : *list)
                teams.push_back(Competition().FindTeamContaining(competitor->SectionAndNumber)->TeamNo());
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
    NewTeams(teams);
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

// A team's standing after a session as a list shows it: position, won/drawn and the
// total the event ranks on (IMPs, or victory points).
struct TeamStanding {
    QString position;
    QString wonDrawn;
    double total = 0;
    bool operator==(const TeamStanding&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TeamStanding& s)
{
    return os << s.position.toStdString() << ' ' << s.wonDrawn.toStdString() << ' ' << s.total;
}

// A list's row read from its cells (the text's words or the HTML's cells, blanks
// left out): position and team first; the won/drawn cell; the total last. Rows
// that are not a team's are left out.
void ReadStanding(QStringList cells, std::map<int, TeamStanding>& rows)
{
    cells.removeAll(QString());
    cells.removeAll(QStringLiteral("*"));
    static const QRegularExpression position(QStringLiteral("^\\d+=?$"));
    static const QRegularExpression wonDrawn(QStringLiteral("^\\d+/\\d+$"));
    bool team = false;
    const int number = cells.value(1).toInt(&team);
    const QStringList found = cells.filter(wonDrawn);
    if (cells.size() < 5 || !position.match(cells[0]).hasMatch() || !team || found.size() != 1)
        return;
    rows[number] = {cells[0], found[0], cells.back().toDouble()};
}

std::map<int, TeamStanding> TextStandings(const QString& list)
{
    std::map<int, TeamStanding> rows;
    for (const QString& line : list.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (line.trimmed().isEmpty() && !rows.empty())
            break;  // the first list only
        ReadStanding(QString(line).replace(u'|', u' ').split(u' ', Qt::SkipEmptyParts), rows);
    }
    return rows;
}

std::map<int, TeamStanding> HtmlStandings(const QString& html)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    std::map<int, TeamStanding> rows;
    for (const QRegularExpressionMatch& r : row.globalMatch(html)) {
        QStringList cells;
        for (const QRegularExpressionMatch& c : cell.globalMatch(r.captured(1)))
            cells << c.captured(1).remove(tag).replace(QStringLiteral("&nbsp;"), QString()).trimmed();
        ReadStanding(cells, rows);
    }
    return rows;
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
    if (GetParam()) {
        t.dialogs.on<frmCompetitionOptions>("frmCompetitionOptions", [](frmCompetitionOptions& dialog) {
            dialog.show();
            auto* onVps = dialog.findChild<QAbstractButton*>(QStringLiteral("cbRankOnVP"));
            EXPECT_NE(onVps, nullptr);
            if (onVps && !onVps->isChecked())
                onVps->click();
            QTest::mouseClick(dialog.OK, Qt::LeftButton);
            return dialog.result();
        });
        Trigger(QStringLiteral("mnuScoringOptions"));
    }
    PlaySession(20121215);
    for (const quint64 seed : {20121216u, 20121217u}) {
        NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
        PlaySession(seed);
    }
    ASSERT_EQ(Competition().NumberOfSessions(), 3);

    StandardVictoryPoints& scale = *program.Event().result.services().victoryPoints;
    const bool onVps = program.Event().result.BasicScoringMethod() == BasicScoring::kTeamsVps;
    ASSERT_EQ(onVps, GetParam());
    struct Sum {
        int won = 0, drawn = 0, imps = 0, vps = 0;
    };
    std::map<int, Sum> sums;
    std::vector<std::map<int, TeamStanding>> after(4);
    for (int s = 1; s <= 3; ++s) {
        const auto matches = ExpectedMatches(s);
        ASSERT_EQ(matches.size(), 4u) << "session " << s;
        for (const auto& [teams, match] : matches)
            for (const auto& [team, imps] :
                 {std::pair{teams.first, match.imps}, std::pair{teams.second, -match.imps}}) {
                Sum& sum = sums[team];
                sum.won += imps > 0 ? 1 : 0;
                sum.drawn += imps == 0 ? 1 : 0;
                sum.imps += imps;
                sum.vps += scale.GetVPScore(imps, match.boards, false, false);
            }
        for (const auto& [team, sum] : sums) {
            const int total = onVps ? sum.vps : sum.imps;
            int above = 0;
            for (const auto& [other, theirs] : sums)
                above += (onVps ? theirs.vps : theirs.imps) > total ? 1 : 0;
            after[size_t(s)][team] = {QString::number(above + 1), QStringLiteral("%1/%2").arg(sum.won).arg(sum.drawn),
                                      double(total)};
        }
    }
    // Teams level on their totals are placed by the tie-breaks: the position read
    // must lie within the places they share.
    const auto check = [&](std::map<int, TeamStanding> read, int s, const char* where) {
        SCOPED_TRACE(testing::Message() << where << ", after session " << s);
        ASSERT_EQ(read.size(), 8u);
        for (auto& [team, standing] : read) {
            const TeamStanding& expected = after[size_t(s)][team];
            int level = 0;
            for (const auto& [other, theirs] : after[size_t(s)])
                level += theirs.total == expected.total ? 1 : 0;
            const int shown = QString(standing.position).remove(u'=').toInt();
            const int first = expected.position.toInt();
            EXPECT_TRUE(shown >= first && shown < first + level) << "team " << team << ": " << standing;
            standing.position = expected.position;
        }
        EXPECT_EQ(read, after[size_t(s)]);
    };
    PositionsProducer& positions = window.panes().positions;
    for (int s = 1; s <= 3; ++s) {
        check(TextStandings(positions.DoGetPositions(nullptr, 3, s, true, false, "", false, 0)), s, "text");
        StringHtmlSink html;
        positions.DoGetPositions(&html, 3, s, true, false, "", false, 0);
        check(HtmlStandings(html.text), s, "HTML");
    }
    for (int s = 1; s <= 3; ++s)
        check(TextStandings(QString::fromStdString(Positions(s))), s, "pane");
}

INSTANTIATE_TEST_SUITE_P(SwissTeams, CumulativeSwissLists, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnVictoryPoints" : "OnImps"; });

// Seven teams with long threesomes: a threesome whose boards are all played is over,
// so every team has a table and a match in every session, and no table is kept for
// a threesome that does not go on.
TEST_F(SwissTeamsSessions, EveryTeamPlaysEachSessionWhenTheLongThreesomeHasFinished)
{
    NewTeams(7, [](frmTeamWizard& wizard) { wizard.cbLongThreesomes->click(); });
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
    NewTeams(7);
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
