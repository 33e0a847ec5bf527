// Teams events run from the main window as a director runs them: File > New, the
// players-per-team dialog and the teams wizard, names, results made by Tools > Test,
// Result, and what the positions, the reports and the print then show. Every match is
// checked from both sides, and the ranking against a computation of its own from the
// stored results. Last, the menus of each kind of event: every greyed item says why.

#include "TeamsEventFixture.h"

#include "platform/Files.h"

#include "program/competition/RankingData.h"
#include "program/competition/Team.h"
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "program/names/windows/EditTeamWindow.h"
#include "program/names/windows/GetNamesWindow.h"
#include "program/reports/windows/ChooseTeamWindow.h"
#include "program/reports/windows/HTMLInfoWindow.h"
#include "program/exports/windows/UploadWindow.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "program/wizards/windows/MovementWizardWindow.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolTip>
#include <QTableWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>

namespace qm {
namespace {

class TeamsEvening : public TeamsEventFixture {
protected:
    // Every match of session 1, seen from both teams, has one result: one team's IMPs
    // for are the other's against, the victory points share the scale's 20, and the
    // event's ranking holds the session's.
    void ExpectOneResultEachMatch(const std::string& where)
    {
        int matches = 0;
        for (const TeamPtr& team : Competition().AllTeams) {
            SCOPED_TRACE(where + ", team " + std::to_string(team->TeamNo()));
            const RankingDataPtr session = team->GetSessionScore(1, false);
            const RankingDataPtr event = team->GetSessionScore(1, true);
            ASSERT_TRUE(session && session->MatchResults && event);
            for (const MatchResultPtr& match : *session->MatchResults) {
                const TeamPtr opponents = Competition().Team(match->OpposingTeam);
                ASSERT_TRUE(opponents);
                const MatchResultPtr theirs = opponents->GetMatchResult(1, team->TeamNo());
                ASSERT_TRUE(theirs) << "against " << match->OpposingTeam;
                EXPECT_EQ(match->IMPPlus, theirs->IMPMinus) << "against " << match->OpposingTeam;
                EXPECT_EQ(match->IMPMinus, theirs->IMPPlus) << "against " << match->OpposingTeam;
                EXPECT_EQ(match->VPScore + theirs->VPScore, 20) << "against " << match->OpposingTeam;
                ++matches;
            }
            EXPECT_EQ(event->TotalIMP(0), session->TotalIMP(0));
            EXPECT_EQ(event->TotalVP(0), session->TotalVP(0));
            EXPECT_DOUBLE_EQ(event->RankingScore(), session->RankingScore());
        }
        EXPECT_GT(matches, 0) << where;
    }

    // The names window from the wizard's "Edit names": every pair of `pairs` typed,
    // North-South first, then East-West.
    void EnterNames(frmTeamWizard& wizard, const std::vector<std::array<QString, 2>>& ns,
                    const std::vector<std::array<QString, 2>>& ew)
    {
        t.dialogs.on<GetNames>("GetNames", [&](GetNames& w) {
            w.show();
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            for (const auto* direction : {&ns, &ew}) {
                for (const std::array<QString, 2>& pair : *direction) {
                    w.Names->setFocus();
                    QTest::keyClicks(w.Names, pair[0]);
                    w.Player2Name->setFocus();
                    QTest::keyClicks(w.Player2Name, pair[1]);
                    t.prompter.expect("Explicit name typed", MsgAnswer::OK)
                        .expect("Explicit name typed", MsgAnswer::OK);
                    QTest::keyClick(w.Player2Name, Qt::Key_Return);
                }
                QTest::mouseClick(w.Done, Qt::LeftButton);
            }
            return w.result();
        });
        QTest::mouseClick(wizard.DoNames, Qt::LeftButton);
    }

    // "Edit team" from the wizard's team list: the members it lists, the name typed.
    QStringList EditTeam(frmTeamWizard& wizard, int row, const QString& name)
    {
        QStringList members;
        t.dialogs.on<frmEditTeam>("frmEditTeam", [&](frmEditTeam& w) {
            w.show();
            for (int i = 0; i < w.lbMembers->count(); ++i)
                members << w.lbMembers->item(i)->text();
            w.tbTeamName->selectAll();
            QTest::keyClicks(w.tbTeamName, name);
            QTest::mouseClick(w.OK, Qt::LeftButton);
            return w.result();
        });
        wizard.ShowPopup = [&](QMenu&, const QPoint&) { wizard.mnuEditTeam->trigger(); };
        QTableWidget* list = wizard.TeamsList;
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(row - 1, 0)).center());
        return members;
    }

    static void ChooseBoards(frmTeamWizard& wizard, const QString& text)
    {
        const int index = wizard.cBoardsPerMatch->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        wizard.cBoardsPerMatch->setCurrentIndex(index);
        emit wizard.cBoardsPerMatch->activated(index);
    }

    // The positions pane, a line a row.
    QStringList Positions() const
    {
        QStringList lines;
        const QAbstractItemModel* model = window.resultPanes()->positionsView()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            lines << model->index(r, 0).data().toString();
        return lines;
    }

    // The line typed as not played (an N), as the entry window stores it.
    static void TypeNotPlayed(cBoard& board, int i)
    {
        static constexpr std::array<qint16, 4> kNotPlayed{award::kDidNotPlay, award::kDidNotPlay, award::kDidNotPlay,
                                                          award::kDidNotPlay};
        const ScoreLinePtr line = board.ScoreLine(i);
        ASSERT_EQ(board.ReplaceScoreLineNo(i, line->NS(), line->EW, nsscore::kNotPlayed, QStringLiteral("Not Played"),
                                           kNotPlayed, line->SouthPlayer, line->WestPlayer, QString()),
                  boardcode::kStored);
    }

    // The teams' own reports, every team's page written into the test's folder.
    void WriteTeamPages()
    {
        t.dialogs.on<frmChooseTeam>("frmChooseTeam", [&](frmChooseTeam& d) {
            d.DestFolder->setText(t.root());
            d.SelectAll->click();
            d.OK->click();
            return d.result();
        });
        t.prompter.expect("Teams Report Completed", MsgAnswer::No);
        Trigger("mnuTeamResult");
    }

    // Export > Result to HTML into `path`; the page written.
    QString ExportHtml(const QString& path)
    {
        t.dialogs.on<HTMLInfo>("HTMLInfo", [](HTMLInfo& d) {
            for (QPushButton* button : d.findChildren<QPushButton*>())
                if (button->text() == "OK")
                    button->click();
            return d.result();
        });
        t.dialogs.on<frmUpload>("frmUpload", [](frmUpload& d) {
            static_cast<QDialog&>(d).reject();
            return d.result();
        });
        t.files.answer(path);
        Trigger("mnuExportHTML");
        return QString::fromUtf8(ReadWholeFile(path));
    }

    // Each team's victory points worked out from the stored lines of session 1.
    std::map<int, int> ExpectedVictoryPoints()
    {
        StandardVictoryPoints& scale = *program.Event().result.services().victoryPoints;
        std::map<int, int> vps;
        for (const auto& [teams, match] : ExpectedMatches(1)) {
            vps[teams.first] += scale.GetVPScore(match.imps, match.boards, false, false);
            vps[teams.second] += scale.GetVPScore(-match.imps, match.boards, false, false);
        }
        return vps;
    }

    // "won/drawn" of each team, counted from its matches of sessions `first` to
    // `last` as its ranking data hold them. Each match is first checked from the other
    // side: one team's win is the other's loss.
    std::map<int, QString> WonDrawnOfMatches(int first, int last)
    {
        std::map<int, std::pair<int, int>> counts;
        for (const TeamPtr& team : Competition().AllTeams) {
            counts[team->TeamNo()];
            for (int s = first; s <= last; ++s) {
                const RankingDataPtr data = team->GetSessionScore(s, false);
                if (!data || !data->MatchResults)
                    continue;
                for (const MatchResultPtr& match : *data->MatchResults) {
                    const MatchResultPtr theirs =
                        Competition().Team(match->OpposingTeam)->GetMatchResult(s, team->TeamNo());
                    EXPECT_TRUE(theirs && theirs->TotalIMP() == -match->TotalIMP())
                        << "session " << s << ", " << team->TeamNo() << " v " << match->OpposingTeam;
                    if (match->TotalIMP() > 0)
                        ++counts[team->TeamNo()].first;
                    else if (match->TotalIMP() == 0)
                        ++counts[team->TeamNo()].second;
                }
            }
        }
        std::map<int, QString> texts;
        for (const auto& [team, count] : counts)
            texts[team] = QStringLiteral("%1/%2").arg(count.first).arg(count.second);
        return texts;
    }

    // The cells of the column headed `heading` (its last such column when
    // `last`), by team, in each ranking table of an HTML page that has one.
    static std::vector<std::map<int, QString>> ColumnInHtml(const QString& html, const QString& heading,
                                                            bool last = false)
    {
        static const QRegularExpression table(QStringLiteral("<table>(.*?)</table>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression cell(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"),
                                             QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        std::vector<std::map<int, QString>> found;
        for (const QRegularExpressionMatch& t : table.globalMatch(html)) {
            std::vector<QStringList> rows;
            for (const QRegularExpressionMatch& r : row.globalMatch(t.captured(1))) {
                QStringList cells;
                for (const QRegularExpressionMatch& c : cell.globalMatch(r.captured(1)))
                    cells << c.captured(1).remove(tag).trimmed();
                rows.push_back(cells);
            }
            // The headings' row is the first that names the team column.
            size_t head = 0;
            while (head < rows.size() && !rows[head].contains(QStringLiteral("Team")))
                ++head;
            if (head == rows.size())
                continue;
            const qsizetype at = last ? rows[head].lastIndexOf(heading) : rows[head].indexOf(heading);
            const qsizetype teamAt = rows[head].indexOf(QStringLiteral("Team"));
            if (at < 0)
                continue;
            std::map<int, QString> cells;
            for (size_t i = head + 1; i < rows.size(); ++i)
                if (rows[i].size() > std::max(at, teamAt))
                    cells[rows[i][teamAt].toInt()] = rows[i][at];
            found.push_back(cells);
        }
        return found;
    }
    static std::vector<std::map<int, QString>> WonDrawnInHtml(const QString& html)
    {
        return ColumnInHtml(html, QStringLiteral("Won/Drawn"));
    }
};

// Teams of four and of eight pairs' worth of players, six teams in match play, under
// each way of scoring the pairs: one result a match. Teams of eight rotate their
// opponents within a match, so one team's twins do not sit opposite the other's.
TEST_F(TeamsEvening, EachMatchHasOneResultWhateverTheTeamsSizeAndScoringMethod)
{
    for (const TeamSize size : {TeamSize::kEight, TeamSize::kFour}) {
        if (size == TeamSize::kFour) {  // the results of the first event are dropped
            t.prompter.expect("Quillmark: New Result", MsgAnswer::No);
            t.prompter.expect("Keep competitor names?", MsgAnswer::No);
        }
        NewTeams(size, 6);
        ASSERT_EQ(Competition().PairsPerTeam(), size == TeamSize::kEight ? 4 : 2);
        const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
        ASSERT_NE(movement, nullptr);
        ASSERT_TRUE(movement->MatchPlay());
        CreateTestResults(20121215);
        for (const int method : {0, 1, 2}) {
            Competition().TeamsScoringMethod = TeamsScoringFromStored(method);
            Score();
            ExpectOneResultEachMatch("teams of " + std::to_string(2 * Competition().PairsPerTeam()) + ", method "
                                     + std::to_string(method));
        }
    }
}

// A round robin of six teams of four, named in the wizard, scored, reported, printed
// and saved; then a two-team match as a second event in the same run.
TEST_F(TeamsEvening, ARoundRobinNamedInTheWizardThenASecondEventInTheSameRun)
{
    const std::vector<std::array<QString, 2>> ns{{"Alice Archer", "Bob Baker"}, {"Carl Cox", "Dora Dunn"},
                                                 {"Emil Eyre", "Fay Fox"},      {"Gil Gray", "Hana Hill"},
                                                 {"Ida Ives", "Jon Judd"},      {"Kay Kerr", "Len Lamb"}};
    const std::vector<std::array<QString, 2>> ew{{"Mia Moss", "Ned North"}, {"Olga Orr", "Pip Pike"},
                                                 {"Quin Quail", "Rob Rye"}, {"Sid Sykes", "Tess Toft"},
                                                 {"Uma Udall", "Val Vine"}, {"Wes Webb", "Xena Yates"}};
    QStringList members;
    t.files.answer(QString());  // "Select movement file": not saved
    NewTeams(TeamSize::kFour, 6, [&](frmTeamWizard& wizard) {
        QTest::mouseClick(wizard.oRoundRobin, Qt::LeftButton);
        ChooseBoards(wizard, QStringLiteral("20 (from 24 in circulation)"));
        EnterNames(wizard, ns, ew);
        members = EditTeam(wizard, 1, QStringLiteral("Archers"));
        EXPECT_EQ(wizard.TeamsList->item(0, 0)->text(), "1: Archers");
    });
    EXPECT_EQ(members, (QStringList{"Alice Archer  (cap.) & Bob Baker", "Mia Moss & Ned North"}));
    ASSERT_TRUE(Competition().ForcedMitchell());
    ASSERT_EQ(Competition().NumberOfTeams(1, 1), 6);
    CreateTestResults(20121215);
    // Ranked on victory points, as the competition options' "Use VPs" sets it.
    constexpr qint32 kRankTeamsOnVps = 1 << 28;
    SetTypeOptions(program.registry, CompType{BasicScoring::kTeamsImps, false}, kRankTeamsOnVps, kRankTeamsOnVps);
    Score();

    // The ranking on screen, in HTML and in print is the one worked out here.
    const std::map<int, int> expected = ExpectedVictoryPoints();
    ASSERT_EQ(expected.size(), 6u);
    int total = 0;
    for (const auto& [team, vps] : expected) {
        total += vps;
        const RankingDataPtr event = Competition().Team(team)->GetSessionScore(1, true);
        ASSERT_TRUE(event) << team;
        EXPECT_EQ(event->TotalVP(0), vps) << "team " << team;
    }
    EXPECT_EQ(total, 300);
    ExpectOneResultEachMatch("round robin");
    const QStringList positions = Positions();
    const QString shown = positions.join(u'\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("Archers"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Carl Cox's team"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Pair 1NS"))) << shown.toStdString();
    for (const auto& [team, vps] : expected) {
        const QString name = team == 1 ? QStringLiteral("Archers") : Competition().Team(team)->GetName(false);
        const QStringList rows = positions.filter(QStringLiteral(" ") + name + QStringLiteral(" "));
        ASSERT_EQ(rows.size(), 1) << name.toStdString() << "\n" << shown.toStdString();
        EXPECT_TRUE(rows.front().endsWith(QStringLiteral(" %1").arg(vps))) << rows.front().toStdString();
    }

    const QString html = ExportHtml(t.root() + QStringLiteral("/teams-rr.htm"));
    EXPECT_TRUE(html.contains(QStringLiteral(">Archers<"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("Alice Archer &amp; Bob Baker</a></td>"))) << html.toStdString();
    const QString printed = Print(t.root() + QStringLiteral("/teams-rr.pdf"));
    // The team layout: position, team number, IMPs, VPs and the team's name.
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Position +Team +IMP +VP +Name"))))
        << printed.toStdString();
    EXPECT_TRUE(
        printed.contains(QRegularExpression(QStringLiteral(" 1 +%1 +%2 +Archers\\n")
                                                .arg(Competition().Team(1)->GetSessionScore(1, true)->TotalIMP(0))
                                                .arg(expected.at(1)))))
        << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Results for EW pairs"))) << printed.toStdString();

    // Each team's own report ends on the same score.
    WriteTeamPages();
    for (const auto& [team, vps] : expected) {
        const QString page = QString::fromUtf8(ReadWholeFile(t.root() + QStringLiteral("/Team%1.htm").arg(team)));
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Final Score:.*<b>%1</b></td></tr>").arg(vps))))
            << "team " << team << "\n"
            << page.toStdString();
        // Both pairs of the team are its members, the East-West pair second: each its
        // seat, player, result and score a board.
        EXPECT_TRUE(
            page.contains(QStringLiteral("<th>Sat</th><th>Played</th><th>Result</th><th>Score</th>"
                                         "<th>Sat</th><th>Played</th><th>Result</th><th>Score</th>")))
            << "team " << team << "\n"
            << page.toStdString();
        EXPECT_TRUE(
            page.contains(QRegularExpression(QStringLiteral("<td>NS</td><td>[^<]+</td><td>[^<]*</td><td "
                                                            "align=\"right\">[^<]*</td><td>EW</td>"))))
            << "team " << team << "\n"
            << page.toStdString();
    }
    const QString archers = QString::fromUtf8(ReadWholeFile(t.root() + QStringLiteral("/Team1.htm")));
    EXPECT_TRUE(archers.contains(QStringLiteral("Mia Moss &amp; Ned North"))) << archers.toStdString();

    // Save As with a name typed bare writes the results file Open lists.
    t.files.answer(t.root() + QStringLiteral("/teams-rr"));
    Trigger("mnuSaveAs");
    ASSERT_TRUE(QFile::exists(t.root() + QStringLiteral("/teams-rr.prs")));
    EXPECT_FALSE(QFile::exists(t.root() + QStringLiteral("/teams-rr")));
    t.prompter.expect("Results already exist", MsgAnswer::Yes);
    t.files.answer(t.root() + QStringLiteral("/teams-rr.prs"));
    Trigger("mnuOpen");
    EXPECT_TRUE(t.files.requests().back().filter.contains(QStringLiteral("*.prs")));
    Score();
    for (const auto& [team, vps] : expected)
        EXPECT_EQ(Competition().Team(team)->GetSessionScore(1, true)->TotalVP(0), vps) << "reopened, team " << team;
    EXPECT_EQ(Competition().Team(1)->GetName(false), "Archers");

    // The second event: no name, member or line-up of the first is left.
    t.prompter.expect("Keep competitor names?", MsgAnswer::No);
    QStringList boardsOffered;
    NewTeams(TeamSize::kFour, 2, [&](frmTeamWizard& wizard) {
        EXPECT_EQ(wizard.TeamsList->item(0, 0)->text(), "1");
        EXPECT_EQ(wizard.TeamsList->item(0, 1)->text(), "1, 2");
        EXPECT_EQ(wizard.TeamsList->item(1, 1)->text(), "3, 4");
        for (int i = 0; i < wizard.cBoardsPerMatch->count(); ++i)
            boardsOffered << wizard.cBoardsPerMatch->itemText(i);
        ChooseBoards(wizard, QStringLiteral("8"));
    });
    EXPECT_FALSE(boardsOffered.join(u' ').contains(QStringLiteral("circulation")))
        << boardsOffered.join(u'|').toStdString();
    EXPECT_FALSE(Competition().ForcedMitchell());
    for (const TeamPtr& team : Competition().AllTeams)
        EXPECT_TRUE(team->GetName(true).isEmpty()) << team->TeamNo();
    const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->TotalBoards(), 8);
    for (int table = 1; table <= movement->MaxTableNo(); ++table)
        for (int round = 1; round <= movement->RoundsAtTable(table); ++round) {
            EXPECT_NE(movement->NSAtTable(table, round, false), 0) << "table " << table << " round " << round;
            EXPECT_NE(movement->EWAtTable(table, round, false), 0) << "table " << table << " round " << round;
        }
    CreateTestResults(7);
    Score();
    ExpectOneResultEachMatch("second event");
    const std::map<int, int> second = ExpectedVictoryPoints();
    ASSERT_EQ(second.size(), 2u);
    const QString shownAfter = Positions().join(u'\n');
    for (const auto& [team, vps] : second) {
        EXPECT_EQ(Competition().Team(team)->GetSessionScore(1, true)->TotalVP(0), vps) << "team " << team;
        const QString name = Competition().Team(team)->GetName(false);
        EXPECT_FALSE(name.isEmpty()) << team;
        EXPECT_TRUE(shownAfter.contains(name)) << name.toStdString() << "\n" << shownAfter.toStdString();
    }
}

// A round robin of six in which team 6 withdraws after its first two matches, the
// tables of its later ones typed as not played: those matches score nothing for
// either side (no victory points, no draw), in the ranking and on the team's page.
TEST_F(TeamsEvening, AWithdrawnTeamsUnplayedMatchesAreNoMatches)
{
    t.files.answer(QString());  // "Select movement file": not saved
    NewTeams(TeamSize::kFour, 6, [](frmTeamWizard& wizard) { QTest::mouseClick(wizard.oRoundRobin, Qt::LeftButton); });
    ASSERT_EQ(Competition().NumberOfTeams(1, 1), 6);
    CreateTestResults(20121215);
    constexpr qint32 kRankTeamsOnVps = 1 << 28;
    SetTypeOptions(program.registry, CompType{BasicScoring::kTeamsImps, false}, kRankTeamsOnVps, kRankTeamsOnVps);
    std::vector<int> met;  // team 6's opponents, in board order
    ForEachBoard(1, [&](cBoard* board) {
        for (int i = 1; i <= board->ScoreLines(); ++i) {
            const ScoreLinePtr line = board->ScoreLine(i);
            const int ns = TeamOf(line->PlayerInSeat(1));
            const int ew = TeamOf(line->PlayerInSeat(2));
            if (ns != 6 && ew != 6)
                continue;
            const int opponent = ns == 6 ? ew : ns;
            if (std::find(met.begin(), met.end(), opponent) == met.end())
                met.push_back(opponent);
            if (met.size() > 2 && opponent != met[0] && opponent != met[1])
                TypeNotPlayed(*board, i);
        }
    });
    ASSERT_EQ(met.size(), 5u);
    Score();

    const auto matches = ExpectedMatches(1);
    const std::map<int, int> expected = ExpectedVictoryPoints();
    int won = 0;
    int drawn = 0;
    for (const auto& [teams, match] : matches)
        if (teams.second == 6) {
            won += match.imps < 0 ? 1 : 0;
            drawn += match.imps == 0 ? 1 : 0;
        }
    ASSERT_EQ(matches.size(), 12u) << "fifteen matches, three not played";
    const CompetitorPtr scorer = Competition().Team(6)->ScoringMember(1);
    ASSERT_TRUE(scorer);
    EXPECT_EQ(scorer->WonDrawn(1), QStringLiteral("%1/%2").arg(won).arg(drawn));
    for (const int team : {met[2], met[3], met[4]}) {
        EXPECT_FALSE(Competition().Team(6)->GetMatchResult(1, team)) << "6 v " << team;
        EXPECT_FALSE(Competition().Team(team)->GetMatchResult(1, 6)) << team << " v 6";
    }
    for (const auto& [team, vps] : expected)
        EXPECT_EQ(Competition().Team(team)->GetSessionScore(1, true)->TotalVP(0), vps) << "team " << team;

    // Each team's page adds its matches up to the score it ends on.
    WriteTeamPages();
    static const QRegularExpression matchTotal(
        QStringLiteral("Match Total</b></td><td[^>]*><b>\\d+</b></td><td[^>]*><b>\\d+</b></td><td[^>]*><b>(\\d+)</b>"));
    for (const int team : {6, met[2]}) {
        const QString page = QString::fromUtf8(ReadWholeFile(t.root() + QStringLiteral("/Team%1.htm").arg(team)));
        int sum = 0;
        for (const QRegularExpressionMatch& row : matchTotal.globalMatch(page))
            sum += row.captured(1).toInt();
        EXPECT_EQ(sum, expected.at(team)) << "team " << team << "\n" << page.toStdString();
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Final Score:.*<b>%1</b></td></tr>").arg(sum))))
            << "team " << team << "\n"
            << page.toStdString();
    }
}

// Five teams of eight, one of the three-team round withdrawn before play, its tables
// typed as not played: it has no match, nor has either other team against it (no
// victory points, no draw); the match the other two played stands, and the two teams
// outside the round play theirs as before.
TEST_F(TeamsEvening, AThreeTeamRoundWithoutOneOfItsTeamsHasNoMatchAgainstIt)
{
    NewTeams(TeamSize::kEight, 5, BoardsUpTo(36));
    RankOnVictoryPoints();
    CreateTestResults(20121215);
    t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [](AnomaliesWindow&) { return int(QDialog::Accepted); });
    Score();
    std::vector<int> round;  // the three-team round's teams
    for (const TeamPtr& team : Competition().AllTeams)
        if (team->GetSessionScore(1, false)->MatchResults->size() == 2)
            round.push_back(team->TeamNo());
    ASSERT_EQ(round.size(), 3u);
    const int gone = round[0];
    ForEachBoard(1, [&](cBoard* board) {
        for (int i = 1; i <= board->ScoreLines(); ++i) {
            const ScoreLinePtr line = board->ScoreLine(i);
            if (TeamOf(line->PlayerInSeat(1)) == gone || TeamOf(line->PlayerInSeat(2)) == gone)
                TypeNotPlayed(*board, i);
        }
    });
    Score();

    EXPECT_EQ(Competition().Team(gone)->GetSessionScore(1, false)->MatchResults->size(), 0);
    EXPECT_EQ(Competition().Team(gone)->ScoringMember(1)->WonDrawn(1), QStringLiteral("0/0"));
    EXPECT_EQ(Competition().Team(gone)->GetSessionScore(1, true)->TotalVP(0), 0);
    for (const int team : {round[1], round[2]}) {
        EXPECT_EQ(Competition().Team(team)->GetSessionScore(1, false)->MatchResults->size(), 1) << "team " << team;
        EXPECT_FALSE(Competition().Team(team)->GetMatchResult(1, gone)) << "team " << team;
    }
    const MatchResultPtr played = Competition().Team(round[1])->GetMatchResult(1, round[2]);
    const MatchResultPtr back = Competition().Team(round[2])->GetMatchResult(1, round[1]);
    ASSERT_TRUE(played && back);
    EXPECT_EQ(played->TotalIMP(), -back->TotalIMP());
    std::vector<int> others;
    for (const TeamPtr& team : Competition().AllTeams)
        if (std::find(round.begin(), round.end(), team->TeamNo()) == round.end())
            others.push_back(team->TeamNo());
    ASSERT_EQ(others.size(), 2u);
    const MatchResultPtr result = Competition().Team(others[0])->GetMatchResult(1, others[1]);
    const MatchResultPtr theirs = Competition().Team(others[1])->GetMatchResult(1, others[0]);
    ASSERT_TRUE(result && theirs);
    EXPECT_FALSE(result->Threesome);
    EXPECT_EQ(result->VPScore + theirs->VPScore, 20);
}

// Teams of eight: a team's match is all four of its pairs together, and Won/Drawn
// counts the team's matches under every way of scoring the pairs, on screen and in
// HTML, even where one pair's own match went the other way. Five teams play a
// three-team round as well.
TEST_F(TeamsEvening, WonAndDrawnCountTheTeamsOwnMatchesInTeamsOfEight)
{
    for (const int teams : {2, 5}) {
        if (teams == 5) {  // the results of the first event are dropped
            t.prompter.expect("Quillmark: New Result", MsgAnswer::No);
            t.prompter.expect("Keep competitor names?", MsgAnswer::No);
        }
        NewTeams(TeamSize::kEight, teams, BoardsUpTo(36));
        ASSERT_EQ(Competition().PairsPerTeam(), 4);
        CreateTestResults(20121215);
        for (const TeamsScoring method :
             {TeamsScoring::kAddThenImp, TeamsScoring::kOppositeNumber, TeamsScoring::kCrossImp}) {
            SCOPED_TRACE(std::to_string(teams) + " teams, method " + std::to_string(StoredTeamsScoring(method)));
            Competition().TeamsScoringMethod = method;
            // Whatever else the scoring notes is accepted.
            t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [](AnomaliesWindow&) { return int(QDialog::Accepted); });
            Score();
            const std::map<int, QString> expected = WonDrawnOfMatches(1, 1);
            ASSERT_EQ(expected.size(), static_cast<size_t>(teams));
            for (const auto& [team, text] : expected) {
                const CompetitorPtr scorer = Competition().Team(team)->ScoringMember(1);
                ASSERT_TRUE(scorer) << team;
                EXPECT_EQ(scorer->WonDrawn(1).toStdString(), text.toStdString()) << "team " << team;
            }
            const QString html =
                ExportHtml(t.root() + QStringLiteral("/eights-%1-%2.htm").arg(teams).arg(StoredTeamsScoring(method)));
            const std::vector<std::map<int, QString>> tables = WonDrawnInHtml(html);
            ASSERT_FALSE(tables.empty()) << html.toStdString();
            for (const std::map<int, QString>& shown : tables)
                EXPECT_EQ(shown, expected) << html.toStdString();
        }
    }
}

// Five teams of eight from boxes of boards to 36: the match plays its four rounds on
// boards of its own and the threesome, which the draw puts in the second box, on
// boards of that box; every pair of a team plays as many boards against a team as its
// team-mates.
TEST_F(TeamsEvening, FiveTeamsOfEightPlayTheBoardsTheDrawGivesThem)
{
    NewTeams(TeamSize::kEight, 5, BoardsUpTo(36));
    const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(movement, nullptr);
    ASSERT_EQ(movement->MaxTableNo(), 10);
    std::set<std::pair<int, int>> matchBoards;
    for (int table = 1; table <= 4; ++table) {
        std::set<std::pair<int, int>> played;
        for (int round = 1; round <= movement->RoundsAtTable(table); ++round) {
            const cIntegerList boards = movement->BoardsAtTable(table, round);
            for (const qint16 board : boards.items())
                played.insert({movement->Table(table).BoxNo, board});
        }
        EXPECT_EQ(played.size(), 24u) << "table " << table;
        matchBoards.insert(played.begin(), played.end());
    }
    std::set<int> threesomeSizes;
    for (int table = 5; table <= 10; ++table)
        for (int round = 1; round <= movement->RoundsAtTable(table); ++round) {
            const cIntegerList boards = movement->BoardsAtTable(table, round);
            threesomeSizes.insert(boards.Count());
            for (const qint16 board : boards.items())
                EXPECT_FALSE(matchBoards.contains({movement->Table(table).BoxNo, board}))
                    << "table " << table << " round " << round << " board " << board;
        }
    EXPECT_EQ(threesomeSizes.size(), 1u) << "one size of set for the threesome";

    CreateTestResults(20121215);
    t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [](AnomaliesWindow&) { return int(QDialog::Accepted); });
    Score();
    for (const AnomalyItem& item : program.anomalies.Items())
        EXPECT_FALSE(item.text.contains(QStringLiteral("different numbers of boards"))) << item.text.toStdString();
}

// An odd number of teams from boxes of 24 as the wizard opens, everything else as it
// comes: a threesome plays three sets from one box, so the wizard's own draw gives a
// match the most boards (of the 24 asked for) whose threesome that box holds, 16 (sets
// of 8) or with long threesomes 8 (sets of 8 again), and OK makes the event, every
// table on boards its box has.
struct DefaultDrawCase {
    TeamSize size;
    int teams;
    bool longThreesomes;
    const char* boardsPerMatch;
};

class TheWizardsDefaultDraw : public TeamsEvening, public ::testing::WithParamInterface<DefaultDrawCase> {};

TEST_P(TheWizardsDefaultDraw, GivesTheThreesomeBoardsTheBoxHoldsAndIsTakenAtOK)
{
    const DefaultDrawCase c = GetParam();
    QString chosen;
    NewTeams(c.size, c.teams, [&](frmTeamWizard& wizard) {
        ASSERT_EQ(wizard.HabNoScroll->value(), 24);
        if (wizard.cbLongThreesomes->isChecked() != c.longThreesomes)
            wizard.cbLongThreesomes->click();
        chosen = wizard.cBoardsPerMatch->currentText();
    });
    EXPECT_EQ(chosen.toStdString(), c.boardsPerMatch);
    const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(movement, nullptr) << "the wizard refused its own draw";
    // Two tables a match of teams of four and three its threesome; twice as many of eight.
    const int pairs = c.size == TeamSize::kFour ? 2 : 4;
    EXPECT_EQ(movement->MaxTableNo(), (c.teams - 3) / 2 * pairs + 3 * pairs / 2);
    for (int table = 1; table <= movement->MaxTableNo(); ++table) {
        for (int round = 1; round <= movement->RoundsAtTable(table); ++round) {
            const cIntegerList boards = movement->BoardsAtTable(table, round);
            for (const qint16 board : boards.items())
                EXPECT_TRUE(board >= 1 && board <= 24) << "table " << table << " round " << round << ": " << board;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OddTeams, TheWizardsDefaultDraw,
                         ::testing::Values(DefaultDrawCase{TeamSize::kFour, 5, false, "16"},
                                           DefaultDrawCase{TeamSize::kFour, 5, true, "8"},
                                           DefaultDrawCase{TeamSize::kFour, 7, false, "16"},
                                           DefaultDrawCase{TeamSize::kFour, 7, true, "8"},
                                           DefaultDrawCase{TeamSize::kEight, 5, false, "16"},
                                           DefaultDrawCase{TeamSize::kEight, 5, true, "8"},
                                           DefaultDrawCase{TeamSize::kEight, 7, false, "16"},
                                           DefaultDrawCase{TeamSize::kEight, 7, true, "8"}));

// Five teams of eight, 24 boards a match chosen from boxes of 24: the threesome's three
// sets of 12 are more boards than a box holds, so OK says so and the wizard stays
// open. Given boxes of boards to 36, the event is made with the 24 boards chosen, and
// every table plays boards its box has.
TEST_F(TeamsEvening, AThreesomeNoBoxHoldsIsRefusedAtOK)
{
    NewTeams(TeamSize::kEight, 5, [&](frmTeamWizard& wizard) {
        ASSERT_EQ(wizard.HabNoScroll->value(), 24);
        ChooseBoards(wizard, QStringLiteral("24"));
        t.prompter.expect(QStringLiteral("Error in team movement"),
                          QStringLiteral("Match 3 v 4 v 5 plays boards A:1-36, but the highest available board is 24."),
                          MsgAnswer::OK);
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
        t.prompter.verifyDone();
        EXPECT_TRUE(wizard.isVisible());
        wizard.HabNoScroll->setValue(36);
        EXPECT_EQ(wizard.cBoardsPerMatch->currentText(), QStringLiteral("24"));
    });
    const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(movement, nullptr);
    ASSERT_EQ(movement->MaxTableNo(), 10);
    for (int table = 1; table <= 10; ++table)
        for (int round = 1; round <= movement->RoundsAtTable(table); ++round) {
            const cIntegerList boards = movement->BoardsAtTable(table, round);
            for (const qint16 board : boards.items())
                EXPECT_TRUE(board >= 1 && board <= 36) << "table " << table << " round " << round << ": " << board;
        }
    EXPECT_EQ(movement->Table(10).BoxNo, 1);
}

// Five teams of eight with long threesomes, 8 boards a match from boxes of 24: the
// threesome's two groups of three tables play the same three sets, as the tables of a
// match of eight play the same boards, so its 24 boards fill the second box. The draw
// list shows them there and the movement plays them, both groups alike.
TEST_F(TeamsEvening, ALongThreesomeOfEightFitsTheBoxTheDrawGivesIt)
{
    QStringList shown;
    NewTeams(TeamSize::kEight, 5, [&](frmTeamWizard& wizard) {
        wizard.cbLongThreesomes->click();
        ChooseBoards(wizard, QStringLiteral("8"));
        for (int r = 0; r < wizard.MovementInfo->rowCount(); ++r)
            shown << wizard.MovementInfo->item(r, 2)->text();
    });
    EXPECT_EQ(shown, (QStringList{"1-8", "A:1-24"}));
    const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(movement, nullptr);
    ASSERT_EQ(movement->MaxTableNo(), 10);
    std::set<int> threesomeBoards;
    for (int table = 5; table <= 10; ++table)
        for (int round = 1; round <= movement->RoundsAtTable(table); ++round) {
            SCOPED_TRACE(testing::Message() << "table " << table << " round " << round);
            EXPECT_EQ(movement->Table(table).BoxNo, 1);
            const cIntegerList boards = movement->BoardsAtTable(table, round);
            EXPECT_EQ(boards.Count(), 8);
            for (const qint16 board : boards.items()) {
                EXPECT_TRUE(board >= 1 && board <= 24) << board;
                threesomeBoards.insert(board);
            }
            if (table <= 7)
                EXPECT_EQ(boards.items(), movement->BoardsAtTable(table + 3, round).items());
        }
    EXPECT_EQ(threesomeBoards.size(), 24u);
}

// Five teams of eight on victory points, under each way of scoring the pairs: the
// three-team round's matches share the threesome scale's 10 VPs each and the two-team
// match the standard 20, so the threesome's teams, with two matches each, stand on
// the footing of the match's; every team's VPs in the list are its matches' on those
// scales, and its place the one its total gives it.
TEST_F(TeamsEvening, AThreesomesMatchesAreOnTheThreesomeScaleUnderEveryMethod)
{
    NewTeams(TeamSize::kEight, 5, BoardsUpTo(36));
    RankOnVictoryPoints();
    CreateTestResults(20121215);
    t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [](AnomaliesWindow&) { return int(QDialog::Accepted); });
    StandardVictoryPoints& scale = *program.Event().result.services().victoryPoints;
    for (const TeamsScoring method :
         {TeamsScoring::kAddThenImp, TeamsScoring::kOppositeNumber, TeamsScoring::kCrossImp}) {
        SCOPED_TRACE("method " + std::to_string(StoredTeamsScoring(method)));
        Competition().TeamsScoringMethod = method;
        Score();
        std::map<int, int> totals;
        int threesomeTeams = 0;
        for (const TeamPtr& team : Competition().AllTeams) {
            const RankingDataPtr data = team->GetSessionScore(1, false);
            ASSERT_TRUE(data && data->MatchResults) << "team " << team->TeamNo();
            const bool threesome = data->MatchResults->size() == 2;
            threesomeTeams += threesome ? 1 : 0;
            int& total = totals[team->TeamNo()];
            for (const MatchResultPtr& match : *data->MatchResults) {
                const MatchResultPtr theirs =
                    Competition().Team(match->OpposingTeam)->GetMatchResult(1, team->TeamNo());
                ASSERT_TRUE(theirs) << team->TeamNo() << " v " << match->OpposingTeam;
                EXPECT_EQ(match->VPScore + theirs->VPScore, threesome ? 10 : 20)
                    << team->TeamNo() << " v " << match->OpposingTeam;
                EXPECT_EQ(match->VPScore, scale.GetVPScore(match->TotalIMP(), match->MatchLength, threesome, false))
                    << team->TeamNo() << " v " << match->OpposingTeam;
                total += match->VPScore;
            }
        }
        ASSERT_EQ(threesomeTeams, 3);

        const QString html = ExportHtml(t.root() + QStringLiteral("/eights-vp-%1.htm").arg(StoredTeamsScoring(method)));
        const std::vector<std::map<int, QString>> shown = ColumnInHtml(html, QStringLiteral("VP"));
        ASSERT_FALSE(shown.empty()) << html.toStdString();
        for (const auto& [team, total] : totals) {
            EXPECT_EQ(shown.front().at(team), QString::number(total)) << "team " << team;
            int above = 0;
            int level = 0;
            for (const auto& [other, theirs] : totals) {
                above += theirs > total ? 1 : 0;
                level += theirs == total ? 1 : 0;
            }
            const int position = Competition().Team(team)->ScoringMember(1)->RankingScore(-1)->Position(true);
            EXPECT_TRUE(position > above && position <= above + level) << "team " << team << " at " << position;
        }
    }
}

// Seven Swiss teams of four, a three-team round in each session: both matches of the
// threesome count, in the session and in the event to date, as the lines show them.
TEST_F(TeamsEvening, WonAndDrawnCountBothMatchesOfAThreesomeOverTwoSessions)
{
    NewTeams(TeamSize::kFour, 7, BoardsUpTo(36));
    ASSERT_TRUE(Competition().IsSwissTeams());
    CreateTestResults(20121215);
    Score();
    t.dialogs.on<frmTeamWizard>("frmTeamWizard", [](frmTeamWizard& wizard) {
        wizard.show();
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
        return wizard.result();
    });
    Trigger("mnuNewSession");
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    CreateTestResults(20121216);
    Score();

    int threesomes = 0;
    for (int s = 1; s <= 2; ++s) {
        // The matches the lines give agree with the teams' own.
        for (const auto& [teams, match] : ExpectedMatches(s)) {
            const MatchResultPtr result = Competition().Team(teams.first)->GetMatchResult(s, teams.second);
            ASSERT_TRUE(result) << "session " << s << ", " << teams.first << " v " << teams.second;
            EXPECT_EQ(result->TotalIMP() > 0, match.imps > 0) << teams.first << " v " << teams.second;
            EXPECT_EQ(result->TotalIMP() == 0, match.imps == 0) << teams.first << " v " << teams.second;
        }
        const std::map<int, QString> expected = WonDrawnOfMatches(s, s);
        for (const auto& [team, text] : expected) {
            const RankingDataPtr data = Competition().Team(team)->GetSessionScore(s, false);
            ASSERT_TRUE(data && data->MatchResults) << team;
            if (data->MatchResults->size() == 2)
                ++threesomes;
            EXPECT_EQ(Competition().Team(team)->ScoringMember(s)->WonDrawn(s), text)
                << "session " << s << ", team " << team;
        }
    }
    EXPECT_EQ(threesomes, 6) << "a three-team round in each session";

    const std::map<int, QString> total = WonDrawnOfMatches(1, 2);
    for (const auto& [team, text] : total)
        EXPECT_EQ(Competition().Team(team)->ScoringMember(2)->WonDrawn(-1), text) << "team " << team;
    const QString html = ExportHtml(t.root() + QStringLiteral("/swiss7.htm"));
    const std::vector<std::map<int, QString>> tables = WonDrawnInHtml(html);
    ASSERT_FALSE(tables.empty()) << html.toStdString();
    // Each session's table and the totals', in turn.
    ASSERT_EQ(tables.size(), 3u) << html.toStdString();
    EXPECT_EQ(tables[0], WonDrawnOfMatches(1, 1));
    EXPECT_EQ(tables[1], WonDrawnOfMatches(2, 2));
    EXPECT_EQ(tables[2], total);

    // The totals hold the threesomes' doubled IMPs, and say so as the session does;
    // IMPs for and against stand apart.
    const std::vector<std::map<int, QString>> nets = ColumnInHtml(html, QStringLiteral("IMP"), true);
    ASSERT_FALSE(nets.empty()) << html.toStdString();
    int marked = 0;
    for (const std::map<int, QString>& net : nets)
        for (const auto& [team, cell] : net) {
            marked += cell.endsWith(u'*') ? 1 : 0;
            EXPECT_TRUE(cell.endsWith(u'*') || !cell.contains(u'*')) << team;
        }
    EXPECT_GT(marked, 0) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("short 3s doubled"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral(">\\+\\d+-\\d")))) << html.toStdString();
    std::map<int, QString> expectedNet;
    for (const TeamPtr& team : Competition().AllTeams) {
        qint32 doubled = 0;
        bool shortThreesome = false;
        for (int s = 1; s <= 2; ++s)
            for (const MatchResultPtr& match : *team->GetSessionScore(s, false)->MatchResults) {
                doubled += match->TotalIMP();
                shortThreesome = shortThreesome || match->ShortThreesome;
            }
        expectedNet[team->TeamNo()] = QString::number(doubled) + (shortThreesome ? QStringLiteral("*") : QString());
    }
    EXPECT_TRUE(std::find(nets.begin(), nets.end(), expectedNet) != nets.end()) << html.toStdString();
}

// A save that posts the event to the club database: the file is whole on disk by
// the time the confirmation shows.
TEST_F(TeamsEvening, TheResultsFileIsOnDiskWhenTheDatabaseConfirmationShows)
{
    fakes.membership->SetDatabaseMode(true);
    NewTeams(TeamSize::kFour, 2, [](frmTeamWizard& wizard) { ChooseBoards(wizard, QStringLiteral("8")); });
    CreateTestResults(11);
    Score();
    Competition().SetName(QStringLiteral("Club Teams"));
    const QString path = t.root() + QStringLiteral("/match.prs");
    QByteArray onDisk;
    t.prompter.whileShown = [&](const Message& message) {
        if (message.title == "Database Updated")
            onDisk = QFile::exists(path) ? ReadWholeFile(path) : QByteArray();
    };
    t.prompter.expect("Database Updated", MsgAnswer::OK);
    t.files.answer(path);
    Trigger("mnuSaveAs");
    t.prompter.verifyDone();
    EXPECT_FALSE(onDisk.isEmpty());
    EXPECT_EQ(onDisk, ReadWholeFile(path));
}

// ---- Greyed menu items ----

// Whether a tip, shown as the menus show it, breaks into lines and fits in half of a
// 1280-pixel screen (the whole screen at double scale).
bool TipFitsANarrowScreen(const QString& tip)
{
    QToolTip::showText(QPoint(0, 0), tip);
    const QLabel* label = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("qtooltip_label") && top->isVisible())
            label = qobject_cast<QLabel*>(top);
    const bool fits = label && label->wordWrap() && label->width() <= 1280 / 2;
    QToolTip::hideText();
    return fits;
}

// The menu items shown greyed whose reason the director cannot see, each as
// "Menu > Item": a greyed item must carry a tip its menu shows. The items of a greyed
// submenu cannot be reached, so only the submenu itself counts.
void CollectGreyedWithoutReason(const QMenu& menu, const QString& path, QStringList& found)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString text = action->text().remove(QLatin1Char('&')).trimmed();
        const QString where = path + QStringLiteral(" > ") + text;
        if (!action->isEnabled()) {
            // Without a tip of its own, an action's tip is its text.
            const bool tipShown =
                menu.toolTipsVisible() && action->toolTip().remove(QLatin1Char('&')).trimmed() != text;
            if (!tipShown)
                found << where;
            else if (!TipFitsANarrowScreen(action->toolTip()))
                found << where + QStringLiteral(" (tip not wrapped to a narrow screen)");
            continue;
        }
        if (QMenu* sub = action->menu())
            CollectGreyedWithoutReason(*sub, where, found);
    }
}

std::string GreyedWithoutReason(MainWindow& window)
{
    window.Refresh();
    QStringList found;
    for (QAction* action : window.menuBar()->actions())
        if (action->isVisible() && action->menu())
            CollectGreyedWithoutReason(*action->menu(), action->text().remove(QLatin1Char('&')), found);
    return found.join(QStringLiteral("; ")).toStdString();
}

// An item that cannot act in the event stays enabled and says why.
struct RefusedItem {
    const char* item;
    const char* title;
    const char* says;
};

// The wizard's entries for a round robin say what each team plays and what is in
// circulation, as the movement built plays it: a plain round robin plays a set against
// each other team of more sets than that; a Thurner and the four-team layout share
// every set among all the teams. Movement > Wizard over the event offers its own boards.
TEST_F(TeamsEvening, TheWizardsBoardsAreThoseEachTeamPlays)
{
    const struct {
        const char* name;
        int teams;
        bool thurner;
        const char* boards;
        int plays;  // the boards each team plays, counted from test results (0: not played out)
    } cases[] = {
        {"a round robin of eight", 8, false, "21 (from 24 in circulation)", 0},
        {"a Thurner of eight", 8, true, "21 (21 in circulation)", 0},
        {"a Thurner of six", 6, true, "25 (25 in circulation)", 25},
        {"four teams", 4, false, "12 (12 in circulation)", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (program.Event().result.GotSomeScores()) {  // the last case's results are dropped
            t.prompter.expect("Quillmark: New Result", MsgAnswer::No);
            t.prompter.expect("Keep competitor names?", MsgAnswer::No);
        }
        const QString boards = QString::fromLatin1(c.boards);
        t.files.answer(QString());  // the movement not saved as a card
        NewTeams(TeamSize::kFour, c.teams, [&](frmTeamWizard& wizard) {
            QTest::mouseClick(wizard.oRoundRobin, Qt::LeftButton);
            if (c.thurner)
                QTest::mouseClick(wizard.cbThurner, Qt::LeftButton);
            ChooseBoards(wizard, boards);
        });
        const auto* made = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->MovementName().contains(QStringLiteral("Thurner")), c.thurner);
        if (c.plays > 0) {
            CreateTestResults(20121215);
            std::map<int, std::set<int>> played;
            ForEachBoard(1, [&](cBoard* board) {
                for (int i = 1; i <= board->ScoreLines(); ++i)
                    for (const int seat : {1, 2})
                        played[TeamOf(board->ScoreLine(i)->PlayerInSeat(seat))].insert(board->boardNo);
            });
            ASSERT_EQ(played.size(), static_cast<size_t>(c.teams));
            for (const auto& [team, set] : played)
                EXPECT_EQ(static_cast<int>(set.size()), c.plays) << "team " << team;
        }

        QString offered;
        t.dialogs.on<frmTeamWizard>("frmTeamWizard", [&offered](frmTeamWizard& wizard) {
            wizard.show();
            offered = wizard.cBoardsPerMatch->currentText();
            wizard.Cancel->click();
            return wizard.result();
        });
        Trigger("mnuMoveWizard");
        EXPECT_EQ(offered.toStdString(), c.boards);
    }
}

// A pairs event with a Mitchell from the movement wizard, a Swiss pairs event, a
// round robin of teams and a Swiss teams event, each made from the menus: every menu
// item that is greyed says why, and the items that cannot act in the event answer
// with the reason.
TEST_F(TeamsEvening, EveryGreyedMenuItemSaysWhyInEachKindOfEvent)
{
    const RefusedItem notSwiss{"mnuNewSessionLength", "Feature not supported", "Swiss events only"};
    const RefusedItem teamsRefuse[] = {
        notSwiss,
        {"mnuMoveMissing", "Feature not supported", "Teams competitions"},
        {"mnuReviewHandicaps", "Feature not supported", "pairs competitions only"},
        {"mnuExportEcats", "Feature not supported", "pairs competitions only"},
    };
    const auto expectRefused = [&](const std::vector<RefusedItem>& items) {
        for (const RefusedItem& refused : items) {
            SCOPED_TRACE(refused.item);
            t.prompter.expect(QString::fromLatin1(refused.title), QString::fromLatin1(refused.says), MsgAnswer::OK);
            Trigger(refused.item);
            t.prompter.verifyDone();
        }
    };

    // Pairs: the movement wizard's Mitchell, saved as a card.
    t.files.answer(t.app->folders().path(Folder::Documents) + QStringLiteral("/mitchell.mov"));
    t.dialogs.on<frmMovementWizard>("frmMovementWizard", [](frmMovementWizard& wizard) {
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
        return wizard.result();
    });
    Trigger("mnuMoveWizard");
    ASSERT_NE(Competition().GetMovement(1, 1), nullptr);
    EXPECT_EQ(GreyedWithoutReason(window), "") << "pairs";
    expectRefused({notSwiss});

    // Swiss pairs from File > New.
    t.files.answer(QString());
    t.dialogs.on<frmMovementWizard>("frmMovementWizard", [](frmMovementWizard& wizard) {
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
        return wizard.result();
    });
    Trigger("mnuNewSwiss");
    ASSERT_TRUE(Competition().IsSwissPairs());
    EXPECT_EQ(GreyedWithoutReason(window), "") << "Swiss pairs";

    // A round robin of six teams, its movement not saved as a card; then six teams in
    // Swiss match play.
    t.files.answer(QString());
    NewTeams(TeamSize::kFour, 6, [](frmTeamWizard& wizard) { QTest::mouseClick(wizard.oRoundRobin, Qt::LeftButton); });
    ASSERT_TRUE(Competition().IsTeams());
    ASSERT_FALSE(Competition().IsSwiss());
    EXPECT_EQ(GreyedWithoutReason(window), "") << "teams";
    expectRefused({std::begin(teamsRefuse), std::end(teamsRefuse)});

    NewTeams(TeamSize::kFour, 6);
    ASSERT_TRUE(Competition().IsSwissTeams());
    EXPECT_EQ(GreyedWithoutReason(window), "") << "Swiss teams";
    expectRefused({std::begin(teamsRefuse) + 1, std::end(teamsRefuse)});
}

}  // namespace
}  // namespace qm
