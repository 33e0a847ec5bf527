#pragma once
// A main window over a test context for teams events made from the menus: File > New
// > Teams through the players-per-team dialog and the teams wizard, results made by
// Tools > Test, and Result.

#include "MainFixture.h"

#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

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

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

}  // namespace qm
