#pragma once
// A main window over a test context for teams events made from the menus: File > New
// > Teams through the players-per-team dialog and the teams wizard, results made by
// Tools > Test, and Result.

#include "ImpScale.h"
#include "MainFixture.h"

#include "program/competition/Team.h"
#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <utility>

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

    // Scoring > Options: the teams ranked on victory points.
    void RankOnVictoryPoints()
    {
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

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

}  // namespace qm
