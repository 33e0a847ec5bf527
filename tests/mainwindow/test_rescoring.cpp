// Rescoring and the result views over a small real event: what the panes show
// after a scoring run, when the anomalies are shown, and choosing the sections on
// show.

#include "PanesFixture.h"

#include "program/mainwindow/ResultViews.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace qm {
namespace {

using RescoringTest = PanesTest;

// One views object is taken through three states in turn: a board without scores, three typed
// boards, and a second session. Each step relies on what the one before left in the event.
TEST_F(RescoringTest, PanesFollowTheResults)
{
    ResultViews& views = panes.views;
    // The testers watch the models until the test ends, and in Fatal mode abort as soon as a model
    // breaks the item-model rules, such as changing its rows without signalling it. They are
    // attached before the first scoring run so that no change escapes them.
    QAbstractItemModelTester gridTester(&views.gridModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester listTester(&views.boardListModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester posTester(&views.positionsModel, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // No results in session 1: both panes and the list are empty.
    Event().result.Board(1, 0, 1, true);
    views.ScoreUp_Click();
    EXPECT_EQ(views.GridText(), "");
    EXPECT_EQ(views.gridModel.rowCount(), 0);
    EXPECT_EQ(views.PositionsText(), "");
    EXPECT_EQ(views.boardListModel.rowCount(), 0);

    // Results: the grid with numbers at both ends, the positions, the board list.
    TypeThreeBoards(Event());
    // Read after the empty run, so the check below measures this run alone: one scoring run must
    // report exactly one grid change.
    const int changes = windows.gridChanges;
    views.ScoreUp_Click();
    EXPECT_TRUE(views.GridText().startsWith("     | Board:\r\n Pair|   1   2   3|Pair\r\n"))
        << views.GridText().toStdString();
    EXPECT_EQ(views.gridModel.rowCount(), 6);
    EXPECT_TRUE(
        views.PositionsText().startsWith("Results for NS Pairs:\r\nPosition Pair Names  Score Played Percent\r\n"))
        << views.PositionsText().toStdString();
    EXPECT_EQ(views.boardListModel.rowCount(), 3);
    EXPECT_EQ(windows.gridChanges, changes + 1);

    // Session 2 before any of its results.
    Sessions(2);
    Event().result.SetCurrentSession(2);
    // The board is created but holds no line, so the grid must drop session 1's figures instead of
    // keeping them.
    Event().result.Board(1, 0, 2, true);
    views.ScoreUp_Click();
    EXPECT_EQ(views.GridText(), "");
    EXPECT_EQ(views.gridModel.rowCount(), 0);
    EXPECT_EQ(views.PositionsText(), "No results yet available for 2nd Session");
}

TEST_F(RescoringTest, AnomaliesGraverThan10AreShownWithOnlyOk)
{
    struct Case {
        const char* what;
        std::function<void(EventModel&)> type;
        bool wireless;
        qint16 seriousness;
        int shown;
    };
    // Three tables are seated but only pairs 1 v 4 and 2 v 5 score on boards 1 to 3, so each board
    // lacks a result: seriousness 20.
    const auto twoTables = [](EventModel& e) {
        SeatThreeTables(e, 1);
        for (int b = 1; b <= 3; ++b)
            for (int table = 1; table <= 2; ++table)
                Type(e, b, table, table + 3, kThreeBoardScores[size_t(b - 1)][size_t(table - 1)]);
    };
    const auto oneLineOnBoard4 = [](EventModel& e) {
        TypeThreeBoards(e);
        Type(e, 4, 1, 4, 420);
    };
    // No board has a second score to compare with, which ranks at 40, above the 30 for a single
    // such board among complete ones.
    const auto oneLineEach = [](EventModel& e) {
        for (int b = 1; b <= 3; ++b)
            Type(e, b, 1, 4, 420);
    };
    // The last case repeats the third with wireless scoring connected: the seriousness is still
    // 30, and only the showing is held back.
    const Case cases[] = {
        {"every board complete", [](EventModel& e) { TypeThreeBoards(e); }, false, 0, 0},
        {"expected scores missing", twoTables, false, 20, 1},
        {"one score on a board", oneLineOnBoard4, false, 30, 1},
        {"no board scored twice", oneLineEach, false, 40, 1},
        {"one score on a board while wireless scoring runs", oneLineOnBoard4, true, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.NewEvent();
        // Set to true so that the check for a window with only OK proves that scoring turned it
        // off.
        program.anomalies.CancelVisible = true;
        windows.anomaliesShown = 0;
        fakes.wireless->connected = c.wireless;
        c.type(Event());
        panes.views.ScoreUp_Click();
        EXPECT_EQ(program.anomalies.Seriousness(), c.seriousness) << program.anomalies.DisplayText().toStdString();
        EXPECT_EQ(windows.anomaliesShown, c.shown);
        if (c.shown) {
            EXPECT_FALSE(windows.cancelVisibleWhenShown) << "only OK remains";
        }
    }
}

TEST_F(RescoringTest, ChoosingTheSectionsOnShow)
{
    TypeThreeBoards(Event());
    panes.scoring.SetSectionFilter(2);
    windows.cancelChoice = false;
    windows.choice = {3};
    const int runs = windows.gridChanges;
    panes.views.ResultsBySection();
    EXPECT_EQ(windows.caption, "to score");
    // The filter counts sections from 1 and the header's box from 0, so choice 3 selects entry 3 -
    // 1 = 2.
    EXPECT_EQ(windows.selected, QList<int>{2});  // section C
    // The flag is up while the box is set by code and down again afterwards, also when the
    // selector fails.
    EXPECT_TRUE(windows.populatingWhenSelected);
    EXPECT_FALSE(panes.views.PopulatingControls);
    EXPECT_EQ(Event().result.SectionFilter, 3);
    EXPECT_EQ(windows.gridChanges, runs + 1);

    // A selector that fails still gets the filter applied.
    windows.selectorFails = true;
    windows.choice = {1};
    panes.views.ResultsBySection();
    EXPECT_EQ(Event().result.SectionFilter, 1);
    EXPECT_EQ(windows.gridChanges, runs + 2);
    EXPECT_FALSE(panes.views.PopulatingControls);

    // Cancelled, or nothing chosen: nothing changes.
    windows.selectorFails = false;
    windows.cancelChoice = true;
    // Section 2 differs from the filter in force, 1, so a cancelled choice applied by mistake
    // would show.
    windows.choice = {2};
    panes.views.ResultsBySection();
    windows.cancelChoice = false;
    windows.choice.clear();
    panes.views.ResultsBySection();
    EXPECT_EQ(Event().result.SectionFilter, 1);
    EXPECT_EQ(windows.gridChanges, runs + 2);
    EXPECT_EQ(windows.selected.size(), 2);

    // The whole event shown: the header's box goes back to the first section, where the
    // grid starts, rather than naming the section the filter showed.
    panes.views.CombinedResults();
    EXPECT_EQ(Event().result.SectionFilter, 0);
    EXPECT_EQ(windows.gridChanges, runs + 3);
    EXPECT_EQ(windows.selected, (QList<int>{2, 0, 0}));
    EXPECT_TRUE(windows.populatingWhenSelected);
    // With the filter already at 0 the box is not selected again, so the record stays at three
    // entries.
    panes.views.CombinedResults();
    EXPECT_EQ(windows.selected.size(), 3);
}

// The order is 0 or 1, and the command flips it.
TEST_F(RescoringTest, TheSortCommandKeepsItsNewOrderAsTheDefault)
{
    const int before = Event().result.SortOrder();
    panes.views.mnuBoardSort_Click();
    EXPECT_EQ(Event().result.SortOrder(), 1 - before);
    program.NewEvent();
    // The new event is put back to the old order first; otherwise it might already hold the
    // flipped one and the last check would prove nothing about the default.
    Event().result.SetSortOrder(before);
    Event().result.SetDefaultSortOrder();
    EXPECT_EQ(Event().result.SortOrder(), 1 - before);
}

}  // namespace
}  // namespace qm
