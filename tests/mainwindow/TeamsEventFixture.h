#pragma once
// A main window over a test context for teams events made from the menus: File > New
// > Teams through the players-per-team dialog and the teams wizard, results made by
// Tools > Test, and Result.

#include "ImpScale.h"
#include "MainFixture.h"

#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/files/ResultsFile.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm {

enum class TeamSize { kFour = 0, kEight = 1 };  // rows of the players-per-team list

class TeamsEventFixture : public ::testing::Test {
protected:
    TeamsEventFixture()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(19, 0)));
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        window.show();
    }
    ~TeamsEventFixture() override
    {
        t.prompter.verifyDone();
        t.files.verifyDone();
    }

    cCompetition& Competition() { return program.Event().competition; }

    void Trigger(const QString& item)
    {
        QAction* action = window.action(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        action->trigger();
    }

    // File > New > Teams: the size and the number of teams in the players-per-team
    // dialog, then the wizard as `fill` leaves it, and OK.
    void NewTeams(TeamSize size, int teams, const std::function<void(frmTeamWizard&)>& fill = {})
    {
        t.dialogs.on<frmPlayersPerTeam>("frmPlayersPerTeam", [&](frmPlayersPerTeam& dialog) {
            dialog.show();
            QListWidget* sizes = dialog.TeamOptions;
            QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {},
                              sizes->visualItemRect(sizes->item(static_cast<int>(size))).center());
            dialog.tbnTeams->selectAll();
            QTest::keyClicks(dialog.tbnTeams, QString::number(teams));
            QTest::mouseClick(dialog.OK, Qt::LeftButton);
            return dialog.result();
        });
        t.dialogs.on<frmTeamWizard>("frmTeamWizard", [&](frmTeamWizard& wizard) {
            wizard.show();
            if (fill)
                fill(wizard);
            QTest::mouseClick(wizard.OK, Qt::LeftButton);
            return wizard.result();
        });
        Trigger(QStringLiteral("mnuNewTeams"));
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

    // Each match of `session` worked out from the stored lines: the two tables of a
    // match compared board by board, keyed by its teams, lower-numbered first.
    struct Match {
        int imps = 0;  // for the lower-numbered team
        int boards = 0;
        bool operator==(const Match&) const = default;
    };
    std::map<std::pair<int, int>, Match> ExpectedMatches(int session)
    {
        std::map<std::pair<int, int>, Match> matches;
        const auto teamOf = [&](int pair) { return Competition().FindTeamContaining(pair)->TeamNo(); };
        cBoardIndex index(program.Event().env);
        for (index.BOF(session, false, 0, 0, 0, false); !index.AtEOF(); index.NextBoard()) {
            cBoard* board = index.CurrentBoard(false);
            if (!board)
                continue;
            std::map<std::pair<int, int>, int> nsScore;  // (NS team, EW team) -> North-South score
            for (int i = 1; i <= board->ScoreLines(); ++i) {
                const ScoreLinePtr line = board->ScoreLine(i);
                nsScore[{teamOf(line->PlayerInSeat(1)), teamOf(line->PlayerInSeat(2))}] = line->NSScore();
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
        }
        return matches;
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

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

}  // namespace qm
