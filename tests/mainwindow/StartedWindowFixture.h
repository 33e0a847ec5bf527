#pragma once
// The main window started over a fresh home with the main fixture's fakes and stand-in
// results files, shown as a director sees it; every prompt and file request a test
// queues must have been used by its end.
#include "MainFixture.h"
#include "program/competition/Competition.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QPushButton>
#include <QTest>
#include <QTime>

#include <memory>

namespace qm {

class StartedWindowFixture : public ::testing::Test {
protected:
    // The program starts on 5 March 2012 at the time given.
    explicit StartedWindowFixture(QTime startedAt = QTime(9, 0))
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), startedAt));
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        window.show();
    }
    ~StartedWindowFixture() override
    {
        t.prompter.verifyDone();
        t.files.verifyDone();
    }

    cCompetition& Competition() { return program.Event().competition; }

    // The menu item, as the director clicks it: it must be there and enabled.
    void Trigger(const QString& item)
    {
        QAction* action = window.action(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        action->trigger();
    }
    void Trigger(const char* item) { Trigger(QString::fromLatin1(item)); }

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

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

}  // namespace qm
