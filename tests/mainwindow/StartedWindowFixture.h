#pragma once
// The main window started over a fresh home with the main fixture's fakes and stand-in
// results files, shown as a director sees it; every prompt and file request a test
// queues must have been used by its end.
#include "MainFixture.h"
#include "program/competition/Competition.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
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

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

}  // namespace qm
