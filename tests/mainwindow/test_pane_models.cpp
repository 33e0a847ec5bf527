// The panes' models over a small real event, and the positions pane beside the list
// it opens with.

#include "PanesFixture.h"

#include "program/mainwindow/PaneModels.h"
#include "program/reports/OutputSink.h"
#include "program/reports/ScoreGrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace qm {
namespace {

class ScoreGridTest : public PanesTest {
protected:
    // Boards 1-3 of a one-session match-pointed pairs event, pairs 3 and 6 without
    // a score on board 2.
    void ThreeBoards() { TypeThreeBoardsBoardTwoShort(Event()); }
};

class PositionsTest : public PanesTest {
protected:
    QString List(HtmlSink* sink, int session, bool cumulative, bool links = false, bool pageBreak = false)
    {
        panes.scoring.ScoreUp();
        return panes.positions.DoGetPositions(sink, 3, session, cumulative, links, "", pageBreak, 0);
    }
    // Six pairs at three tables over boards 1-6 of the session: one ranking list.
    void Howell(int session = 1) { TypeHowell(Event(), session); }
};

TEST_F(ScoreGridTest, OneCollectedGridFillsTheModel)
{
    ScoreGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    ThreeBoards();
    panes.scoring.ScoreUp();
    model.SetGrid(CollectGrid(panes.queries, 1, false));
    ASSERT_EQ(model.rowCount(), 6);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), "3");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toInt(), 3);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "4");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "-");

    // Lines stored on board 4 give it a column.
    Type(Event(), 4, 1, 4, 100);
    Type(Event(), 4, 2, 5, 50);
    panes.scoring.ScoreUp();
    model.SetGrid(CollectGrid(panes.queries, 1, false));
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "3.5");  // factored up from two lines

    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(PositionsModel, ALinePerRow)
{
    PositionsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetText("Final ranking\r\n\r\nPosition Pair");
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1)).toString(), "");
    EXPECT_EQ(model.data(model.index(2)).toString(), "Position Pair");
    model.SetText("Session ranking");
    EXPECT_EQ(model.rowCount(), 1);
    model.SetText("");
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PositionsTest, GroupHeadingRowOverTheColumns)
{
    Sessions(3);
    Howell(1);
    Howell(2);
    Event().result.SetCurrentSession(2);
    // A cumulative list before the last session; the title overhangs the first
    // columns and "Totals " opens the all-sessions group.
    const QStringList lines = PaneLines(List(nullptr, 2, true));
    EXPECT_EQ(lines[0], "Cumulative ranking    |Totals               ");
    EXPECT_EQ(lines[1], "Position Pair Names   | Total Played Overall");
    // The pane of session 2 of 3 opens with that list.
    panes.views.ScoreUp_Click();
    EXPECT_EQ(PaneLines(panes.views.PositionsText()).mid(0, 2), lines.mid(0, 2));

    StringHtmlSink html;
    List(&html, 2, true);
    EXPECT_TRUE(
        html.text.startsWith("<table><tr><th colspan=6>Cumulative ranking</th><th colspan=3>Totals</th>"
                             "</tr>\r\n<tr>"))
        << html.text.toStdString();
}

}  // namespace
}  // namespace qm
