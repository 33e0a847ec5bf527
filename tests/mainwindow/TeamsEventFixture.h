#pragma once
// A main window over a test context for teams events made from the menus: File > New
// > Teams through the players-per-team dialog and the teams wizard, results made by
// Tools > Test, and Result; the matches and standings worked out from the stored
// lines, and the standings read back from the lists and the print.

#include "MainFixture.h"
#include "StartedWindowFixture.h"

#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/competition/VpScaleChoice.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/windows/CountSpin.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/PrintRunners.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "program/scoring/Board.h"
#include "tests/support/ImpScale.h"
#include "program/scoring/BoardIndex.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qm {

enum class TeamSize { kFour = 0, kEight = 1 };  // rows of the players-per-team list

// A team's standing after a session as a list shows it: position, won/drawn, the
// total the event ranks on (IMPs, or victory points), and whether it is marked as
// withdrawn.
struct TeamStanding {
    QString position;
    QString wonDrawn;
    double total = 0;
    bool withdrawn = false;
    bool operator==(const TeamStanding&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TeamStanding& s)
{
    return os << s.position.toStdString() << ' ' << s.wonDrawn.toStdString() << ' ' << s.total
              << (s.withdrawn ? " withdrawn" : "");
}

// A list's row read from its cells (the text's words or the HTML's cells, blanks
// left out): position and team first; the won/drawn cell; the total last. Rows
// that are not a team's are left out.
inline void ReadStanding(QStringList cells, std::map<int, TeamStanding>& rows)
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
    rows[number] = {cells[0], found[0], cells.back().toDouble(),
                    cells.join(u' ').contains(QStringLiteral("(withdrawn)"))};
}

inline std::map<int, TeamStanding> TextStandings(const QString& list)
{
    std::map<int, TeamStanding> rows;
    for (const QString& line : list.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (line.trimmed().isEmpty() && !rows.empty())
            break;  // the first list only
        ReadStanding(QString(line).replace(u'|', u' ').split(u' ', Qt::SkipEmptyParts), rows);
    }
    return rows;
}

inline std::map<int, TeamStanding> HtmlStandings(const QString& html)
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

// A list's standings against those expected: teams level on their totals are
// placed by the tie-breaks, so a position read must lie within the places they
// share; everything else alike.
inline void ExpectStandings(std::map<int, TeamStanding> read, const std::map<int, TeamStanding>& expected)
{
    ASSERT_EQ(read.size(), expected.size());
    for (auto& [team, standing] : read) {
        const auto wanted = expected.find(team);
        ASSERT_NE(wanted, expected.end()) << "team " << team;
        int level = 0;
        for (const auto& [other, theirs] : expected)
            level += theirs.total == wanted->second.total ? 1 : 0;
        const int shown = QString(standing.position).remove(u'=').toInt();
        const int first = wanted->second.position.toInt();
        EXPECT_TRUE(shown >= first && shown < first + level) << "team " << team << ": " << standing;
        standing.position = wanted->second.position;
    }
    EXPECT_EQ(read, expected);
}

class TeamsEventFixture : public StartedWindowFixture {
protected:
    TeamsEventFixture() : StartedWindowFixture(QTime(19, 0)) {}

    // File > New > Teams: the size and the number of teams in the players-per-team
    // dialog, then the wizard as `fill` leaves it, and OK. A wizard that refuses OK
    // fails the test and is cancelled; File > New then asks for the players again,
    // and that is cancelled too instead of going round once more.
    void NewTeams(TeamSize size, int teams, const std::function<void(frmTeamWizard&)>& fill = {})
    {
        auto refused = std::make_shared<bool>(false);
        t.dialogs.on<frmPlayersPerTeam>("frmPlayersPerTeam", [refused, size, teams](frmPlayersPerTeam& dialog) {
            if (*refused) {
                dialog.reject();
                return dialog.result();
            }
            dialog.show();
            QListWidget* sizes = dialog.TeamOptions;
            QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {},
                              sizes->visualItemRect(sizes->item(static_cast<int>(size))).center());
            dialog.tbnTeams->selectAll();
            QTest::keyClicks(dialog.tbnTeams, QString::number(teams));
            QTest::mouseClick(dialog.OK, Qt::LeftButton);
            return dialog.result();
        });
        t.dialogs.on<frmTeamWizard>("frmTeamWizard", [refused, &fill](frmTeamWizard& wizard) {
            wizard.show();
            if (fill)
                fill(wizard);
            QTest::mouseClick(wizard.OK, Qt::LeftButton);
            if (wizard.isVisible()) {
                ADD_FAILURE() << "The teams wizard refused OK";
                *refused = true;
                wizard.Cancel->click();
            }
            return wizard.result();
        });
        Trigger(QStringLiteral("mnuNewTeams"));
    }

    // A wizard's fill that sets the highest available board the club's boxes hold.
    // Each table of a threesome plays two of its three sets, so all three come from
    // one box: 36 boards for matches of 24, 72 when the threesome is long.
    static std::function<void(frmTeamWizard&)> BoardsUpTo(int highest)
    {
        return [highest](frmTeamWizard& wizard) { wizard.HabNoScroll->setValue(highest); };
    }

    void CreateTestResults(quint64 seed)
    {
        program.random = std::make_unique<SeededRandomSource>(seed);
        Trigger(QStringLiteral("mnuCreateTestResults"));
    }

    void Score()
    {
        ASSERT_TRUE(window.scoreUpButton()->isEnabled());
        QTest::mouseClick(window.scoreUpButton(), Qt::LeftButton);
    }

    int TeamOf(int pair) { return Competition().FindTeamContaining(pair)->TeamNo(); }

    // `visit` on each board of a session that holds lines.
    template <typename F>
    void ForEachBoard(int session, F visit)
    {
        cBoardIndex index(program.Event().env);
        for (index.BOF(session, false, 0, 0, 0, false); !index.AtEOF(); index.NextBoard())
            if (cBoard* board = index.CurrentBoard(false))
                visit(board);
    }

    // Each match of `session` worked out from the stored lines: the two tables of a
    // match compared board by board, keyed by its teams, lower-numbered first. A match
    // of which no board was played at both tables is none.
    struct Match {
        int imps = 0;  // for the lower-numbered team
        int boards = 0;
        bool operator==(const Match&) const = default;
    };
    std::map<std::pair<int, int>, Match> ExpectedMatches(int session)
    {
        std::map<std::pair<int, int>, Match> matches;
        ForEachBoard(session, [&](cBoard* board) {
            std::map<std::pair<int, int>, int> nsScore;  // (NS team, EW team) -> North-South score
            for (int i = 1; i <= board->ScoreLines(); ++i) {
                const ScoreLinePtr line = board->ScoreLine(i);
                if (!line->ContainsResults())
                    continue;  // a table that did not play the board
                nsScore[{TeamOf(line->PlayerInSeat(1)), TeamOf(line->PlayerInSeat(2))}] = line->NSScore();
            }
            for (const auto& [teams, score] : nsScore) {
                const auto [a, b] = teams;
                if (a > b)
                    continue;
                const auto other = nsScore.find({b, a});
                if (other == nsScore.end())
                    continue;
                Match& match = matches[{a, b}];
                match.imps += ImpsOf(score - other->second);
                ++match.boards;
            }
        });
        return matches;
    }

    // How many of the matches each team played: two in a three-team round.
    static std::map<int, int> MatchesPlayed(const std::map<std::pair<int, int>, Match>& matches)
    {
        std::map<int, int> played;
        for (const auto& [teams, match] : matches) {
            ++played[teams.first];
            ++played[teams.second];
        }
        return played;
    }

    // `visit` (team, its IMPs, the match) on both sides of each match.
    template <typename F>
    static void ForEachSide(const std::map<std::pair<int, int>, Match>& matches, F visit)
    {
        for (const auto& [teams, match] : matches) {
            visit(teams.first, match.imps, match);
            visit(teams.second, -match.imps, match);
        }
    }

    // A round robin of `teams` over two sessions, New Session making the second: each
    // session dealt its results, the second's changed by `second` before it is scored.
    void PlayRoundRobinOfTwoSessions(int teams, const std::function<void()>& second = {})
    {
        t.files.answer(QString());  // "Select movement file": the round robin's card not saved
        NewTeams(TeamSize::kFour, teams, [](frmTeamWizard& wizard) {
            BoardsUpTo(36)(wizard);
            wizard.oRoundRobin->click();
            wizard.cbAllowSwitch->click();  // pairs numbered apart, as several sessions need
        });
        CreateTestResults(20121215);
        Score();
        NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
        ASSERT_EQ(Competition().NumberOfSessions(), 2);
        CreateTestResults(20121216);
        if (second)
            second();
        Score();
    }

    // Each team's standing after each session to `sessions`, worked out from the
    // stored lines: its wins, draws and IMPs over its matches to date and their
    // victory points, a three-team round's two matches on the threesome's scale.
    // A team stands from its first match on, and still after it withdraws (from the
    // session `withdrawnFrom` gives).
    std::vector<std::map<int, TeamStanding>> ExpectedStandings(int sessions,
                                                               const std::map<int, int>& withdrawnFrom = {})
    {
        StandardVictoryPoints& scale = *program.Event().result.services().victoryPoints;
        const bool onVps = program.Event().result.BasicScoringMethod() == BasicScoring::kTeamsVps;
        struct Sum {
            int won = 0, drawn = 0, imps = 0, vps = 0;
        };
        std::map<int, Sum> sums;
        std::vector<std::map<int, TeamStanding>> after(static_cast<size_t>(sessions) + 1);
        for (int s = 1; s <= sessions; ++s) {
            const auto matches = ExpectedMatches(s);
            std::map<int, int> played = MatchesPlayed(matches);
            ForEachSide(matches, [&](int team, int imps, const Match& match) {
                Sum& sum = sums[team];
                sum.won += imps > 0 ? 1 : 0;
                sum.drawn += imps == 0 ? 1 : 0;
                sum.imps += imps;
                sum.vps += scale.GetVPScore(imps, match.boards, played[team] == 2, false);
            });
            for (const auto& [team, sum] : sums) {
                const int total = onVps ? sum.vps : sum.imps;
                int above = 0;
                for (const auto& [other, theirs] : sums)
                    above += (onVps ? theirs.vps : theirs.imps) > total ? 1 : 0;
                const auto withdrawn = withdrawnFrom.find(team);
                after[static_cast<size_t>(s)][team] = {
                    QString::number(above + 1), QStringLiteral("%1/%2").arg(sum.won).arg(sum.drawn), double(total),
                    withdrawn != withdrawnFrom.end() && s >= withdrawn->second};
            }
        }
        return after;
    }

    // Scoring > Options: the teams ranked on victory points, which the teams are then
    // scored on.
    void RankOnVictoryPoints()
    {
        StartedWindowFixture::RankOnVictoryPoints();
        ASSERT_EQ(program.Event().result.BasicScoringMethod(), BasicScoring::kTeamsVps);
    }

    // File > Print to a PDF; its text.
    QString Print(const QString& pdf)
    {
        window.printWindows().runner = std::make_unique<PdfFilePrintRunner>(pdf);
        t.dialogs.on<frmPrintInfo>("frmPrintInfo", [](frmPrintInfo& w) {
            w.accept();
            return int(QDialog::Accepted);
        });
        Trigger("mnuPrint");
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromUtf8(process.readAllStandardOutput());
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

    // The team list's teams, in its order.
    static std::vector<int> TeamListed(const frmTeamWizard& wizard)
    {
        std::vector<int> teams;
        for (int r = 0; r < wizard.TeamsList->rowCount(); ++r)
            teams.push_back(wizard.TeamsList->item(r, 0)->text().section(u':', 0, 0).toInt());
        return teams;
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

    // The teams in the order of a session's ranking, or of the event's after it.
    std::vector<int> Ranking(int session, bool overall = false)
    {
        std::vector<int> teams;
        const auto list = program.Event().result.RankingList(session, overall, false, false);
        if (list)
            for (const CompetitorPtr& competitor : *list)
                teams.push_back(Competition().FindTeamContaining(competitor->SectionAndNumber)->TeamNo());
        return teams;
    }
};

}  // namespace qm
