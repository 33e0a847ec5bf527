// Rescoring and the result views: what the panes show after a scoring run,
// when the anomalies are shown, and choosing the sections on show.

#include "FakePaneQueries.h"
#include "FakePositions.h"

#include "platform/Error.h"
#include "program/foundation/Anomalies.h"
#include "program/mainwindow/ResultViews.h"
#include "tests/support/FakeMainNeighbours.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace qm {
namespace {

class FakeDriver : public ScoringDriver {
public:
    bool results = false;
    int session = 1;
    int filter = 0;
    int scoreUps = 0;
    qint16 anomaly = 0;  // the seriousness a run notes
    Anomalies* anomalies = nullptr;

    bool ScoreUp() override
    {
        ++scoreUps;
        anomalies->Clear();
        if (anomaly > 0)
            anomalies->AddItem("Board 3: a line too many", anomaly);
        return results;
    }
    int CurrentSession() const override { return session; }
    int SectionFilter() const override { return filter; }
    void SetSectionFilter(int s) override { filter = s; }
    void ToggleSortOrder(bool save) override { sorts.append(save); }
    QList<bool> sorts;
};

class FakeViewsWindows : public ResultViewsWindows {
public:
    const ResultViews* views = nullptr;
    int anomaliesShown = 0;
    bool cancelVisibleWhenShown = true;
    const Anomalies* anomalies = nullptr;
    bool cancelChoice = false;
    std::vector<int> choice;
    QString caption;
    QList<int> selected;
    bool populatingWhenSelected = false;
    bool selectorFails = false;
    int gridChanges = 0;

    void ShowAnomalies() override
    {
        ++anomaliesShown;
        cancelVisibleWhenShown = anomalies->CancelVisible;
    }
    bool ChooseSections(const QString& c, std::vector<int>& chosen) override
    {
        caption = c;
        chosen = choice;
        return !cancelChoice;
    }
    void SelectSection(int listIndex) override
    {
        selected.append(listIndex);
        populatingWhenSelected = views->PopulatingControls;
        if (selectorFails)
            throw Error(380, "WhichSection", "Invalid property value");
    }
    void GridTextChanged() override { ++gridChanges; }
};

// A pairs event of one session: boards 1-2 played twice by pairs 1 and 2.
struct Views {
    FakeDriver driver;
    FakePaneQueries grid;
    FakePaneQueries boards;
    FakePaneQueries ranks;
    FakeRankingColumns columns{ranks};
    ScriptedPrompter prompter;
    FakeMainWindow mainWindow;
    PositionsProducer positions{ranks, columns, prompter, mainWindow, nullptr};
    Anomalies anomalies;
    FakeWireless wireless;
    FakeViewsWindows windows;
    ResultViews views{driver, grid, boards, positions, anomalies, wireless, windows, nullptr};

    Views()
    {
        driver.anomalies = &anomalies;
        windows.views = &views;
        windows.anomalies = &anomalies;
        grid.AddBoard(1, {1, 1});
        grid.AddBoard(2, {1, 2});
        grid.competitors = {{1, false}, {2, false}};
        grid.Score(1, false, 1, "2");
        grid.Score(2, false, 1, "0");
        boards.Add(1, 2);
        boards.Add(2, 2);
        ranks.field[1] = {"Ann - Bob", 1, false, 4, 2, 100};
        ranks.field[2] = {"Cy - Di", 2, false, 0, 2, 0};
    }
};

TEST(Rescoring, PanesFollowTheResults)
{
    Views v;
    QAbstractItemModelTester gridTester(&v.views.gridModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester listTester(&v.views.boardListModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester posTester(&v.views.positionsModel, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // No results in session 1: both panes and the list are empty.
    FakePaneQueries unplayed;
    unplayed.Add(1, 0);
    ResultViews empty{v.driver, v.grid, unplayed, v.positions, v.anomalies, v.wireless, v.windows, nullptr};
    empty.ScoreUp_Click();
    EXPECT_EQ(empty.GridText(), "");
    EXPECT_EQ(empty.gridModel.rowCount(), 0);
    EXPECT_EQ(empty.PositionsText(), "");
    EXPECT_EQ(empty.boardListModel.rowCount(), 0);

    // Results: the grid with numbers at both ends, the positions, the board list.
    v.driver.results = true;
    v.views.ScoreUp_Click();
    EXPECT_TRUE(v.views.GridText().startsWith("     | Board:\r\n Pair|   1   2|Pair\r\n"));
    EXPECT_EQ(v.views.gridModel.rowCount(), 2);
    EXPECT_TRUE(v.views.PositionsText().startsWith("Position Pair Names     Score Played Percent\r\n"));
    EXPECT_EQ(v.views.boardListModel.rowCount(), 2);
    EXPECT_GE(v.windows.gridChanges, 1);

    // Session 2 before any of its results.
    v.driver.results = false;
    v.driver.session = 2;
    v.views.ScoreUp_Click();
    EXPECT_EQ(v.views.GridText(), "");
    EXPECT_EQ(v.views.gridModel.rowCount(), 0);
    EXPECT_EQ(v.views.PositionsText(), "No results yet available for 2nd Session");
}

TEST(Rescoring, AnomaliesShownWhenGraverThan10)
{
    struct Case {
        qint16 seriousness;
        bool wireless;
        int shown;
    };
    const Case cases[] = {{0, false, 0}, {10, false, 0}, {11, false, 1}, {40, false, 1}, {40, true, 0}};
    for (const Case& c : cases) {
        Views v;
        v.driver.anomaly = c.seriousness;
        v.wireless.connected = c.wireless;
        v.views.ScoreUp_Click();
        EXPECT_EQ(v.windows.anomaliesShown, c.shown) << c.seriousness << " wireless " << c.wireless;
        if (c.shown) {
            EXPECT_FALSE(v.windows.cancelVisibleWhenShown) << "only OK remains";
        }
    }
}

TEST(Rescoring, ChoosingTheSectionsOnShow)
{
    Views v;
    v.driver.results = true;
    v.driver.filter = 2;
    v.windows.choice = {3};
    v.views.ResultsBySection();
    EXPECT_EQ(v.windows.caption, "to score");
    EXPECT_EQ(v.windows.selected, QList<int>{2});  // section C
    EXPECT_TRUE(v.windows.populatingWhenSelected);
    EXPECT_FALSE(v.views.PopulatingControls);
    EXPECT_EQ(v.driver.filter, 3);
    EXPECT_EQ(v.driver.scoreUps, 1);

    // A selector that fails still gets the filter applied.
    v.windows.selectorFails = true;
    v.windows.choice = {1};
    v.views.ResultsBySection();
    EXPECT_EQ(v.driver.filter, 1);
    EXPECT_EQ(v.driver.scoreUps, 2);
    EXPECT_FALSE(v.views.PopulatingControls);

    // Cancelled, or nothing chosen: nothing changes.
    v.windows.selectorFails = false;
    v.windows.cancelChoice = true;
    v.windows.choice = {2};
    v.views.ResultsBySection();
    v.windows.cancelChoice = false;
    v.windows.choice.clear();
    v.views.ResultsBySection();
    EXPECT_EQ(v.driver.filter, 1);
    EXPECT_EQ(v.driver.scoreUps, 2);
    EXPECT_EQ(v.windows.selected.size(), 2);

    v.views.CombinedResults();
    EXPECT_EQ(v.driver.filter, 0);
    EXPECT_EQ(v.driver.scoreUps, 3);

    // The sort command keeps its new order as the default.
    v.views.mnuBoardSort_Click();
    EXPECT_EQ(v.driver.sorts, QList<bool>{true});
}

}  // namespace
}  // namespace qm
