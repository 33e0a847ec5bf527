// The result panes over a real event: a competition, its results container and
// real boards, lines typed through the board. Rescoring fills the grid, the
// positions and the board list as the producers lay them out, and the window
// wires the "&Result" button, the View ticks and the board list's double-click.

#include "PanesFixture.h"

#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "program/movements/Movement.h"
#include "program/scoring/MPCalculators.h"
#include "platform/Components.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/ShortBoardEvenings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QTableView>

#include <array>

namespace qm {
namespace {

using EventPanesTest = PanesTest;

TEST_F(EventPanesTest, RescoringShowsTheGridPositionsAndBoardListOfTheTypedResults)
{
    TypeThreeBoards(Event());
    Type(Event(), 4, 1, 4, 420);  // played once so far: no column, a missing icon

    panes.views.ScoreUp_Click();

    // Match points on a top of 4: 2 per result beaten, 1 per result equalled.
    EXPECT_EQ(panes.views.GridText(),
              QStringList({"     | Board:", " Pair|   1   2   3|Pair", QString(23, '-'), "    1|   2   3   2|    1",
                           "    2|   4   3   4|    2", "    3|   0   0   0|    3", "    4|   2   1   2|    4",
                           "    5|   0   1   0|    5", "    6|   4   4   4|    6"})
                  .join(kPanesCrLf));
    EXPECT_EQ(panes.views.gridModel.rowCount(), 6);
    EXPECT_EQ(panes.views.gridModel.columnCount(), 3);

    // North-South and East-West sat apart all session: two lists.
    const QString heading = "Position Pair Names  Score Played Percent";
    EXPECT_EQ(
        panes.views.PositionsText(),
        QStringList({"Results for NS Pairs:", heading, "    1       2 Pair 2   11     3    91.67 ",
                     "    2       1 Pair 1    7     3    58.33 ", "    3       3 Pair 3    0     3     0.00 ", "",
                     "Results for EW Pairs:", heading, "    1       6 Pair 6   12     3   100.00 ",
                     "    2       4 Pair 4    5     3    41.67 ", "    3       5 Pair 5    1     3     8.33 ", ""})
            .join(kPanesCrLf));

    std::vector<QString> items;
    for (const BoardListItem& item : panes.views.boardListModel.Items())
        items.push_back(item.Text() + " " + item.Tag() + " " + QString::number(item.icon));
    EXPECT_EQ(items, (std::vector<QString>{"Board 1 1!1 3", "Board 2 1!2 3", "Board 3 1!3 3", "Board 4 1!4 1"}));

    // "Only one score on board 4" is serious enough to be shown.
    EXPECT_EQ(windows.anomaliesShown, 1);
}

TEST_F(EventPanesTest, MembersAreNamedFromTheClubDatabaseAndGuestsAsTyped)
{
    fakes.membership->Add(7, QStringLiteral("Ann Lee"));
    TypeThreeBoards(Event());
    Event().result.MakeSureCompetitorExists(1, false)->CompetitorName(QStringLiteral("Bob & Cy"));
    CompetitorPtr member = Event().result.MakeSureCompetitorExists(2, false);
    member->CompetitorName(QStringLiteral("Annie & Dee"));
    member->SetPlayer1ID(7);

    for (const bool database : {true, false}) {
        SCOPED_TRACE(database ? "database mode" : "text mode");
        fakes.membership->SetDatabaseMode(database);
        panes.views.ScoreUp_Click();
        const QString positions = panes.views.PositionsText();
        EXPECT_TRUE(positions.contains(database ? "Ann Lee & Dee" : "Annie & Dee")) << positions.toStdString();
        EXPECT_TRUE(positions.contains("Bob & Cy")) << "guests keep their typed names";
    }
}

TEST_F(EventPanesTest, ScoresAgainWhenALineChangesAndEmptiesWithoutResults)
{
    panes.views.ScoreUp_Click();
    EXPECT_EQ(panes.views.GridText(), "");
    EXPECT_EQ(panes.views.PositionsText(), "");
    EXPECT_TRUE(panes.views.boardListModel.Items().empty());

    TypeThreeBoards(Event());
    panes.views.ScoreUp_Click();
    ASSERT_TRUE(panes.views.PositionsText().contains("    1       2 Pair 2   11"));

    // Pair 3 now beats everybody on board 2.
    Type(Event(), 2, 3, 6, 200);
    panes.views.ScoreUp_Click();
    EXPECT_TRUE(panes.views.GridText().contains("    3|   0   4   0|    3"));
    EXPECT_TRUE(panes.views.PositionsText().contains(
        "    1       2 Pair 2    9     3    75.00 \r\n    2       1 Pair 1    5     3    41.67 "));

    // Reading another file replaces the event: the panes follow it.
    program.NewEvent();
    panes.views.ScoreUp_Click();
    EXPECT_EQ(panes.views.GridText(), "");
    EXPECT_TRUE(panes.views.boardListModel.Items().empty());
}

TEST_F(EventPanesTest, AFilteredSectionKeepsItsBoardsAndHeadsTheLists)
{
    TypeThreeBoards(Event());
    panes.views.ScoreUp_Click();
    panes.scoring.SetSectionFilter(1);
    panes.views.ScoreUp_Click();
    EXPECT_TRUE(panes.views.GridText().contains(" Pair|   1   2   3|Pair"));
    EXPECT_TRUE(panes.views.PositionsText().startsWith("Results for NS Pairs in A section:\r\n"));
    panes.views.CombinedResults();
    EXPECT_EQ(panes.scoring.SectionFilter(), 0);
    EXPECT_TRUE(panes.views.PositionsText().startsWith("Results for NS Pairs:\r\n"));
}

TEST_F(EventPanesTest, TheFinalRankingOfAFilteredSectionFollowsItsSessionLists)
{
    // Two sessions need their movements: three tables playing boards 1 to 3.
    Sessions(2);
    TypeThreeBoards(Event(), 1);
    TypeThreeBoards(Event(), 2);
    Event().result.SetCurrentSession(2);
    panes.scoring.SetSectionFilter(1);
    panes.views.ScoreUp_Click();
    // Over all sessions a competitor's section is the one it has in the session on show.
    const QString text = panes.views.PositionsText();
    const QStringList lines = text.split("\r\n");
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "Results in A section:");
    EXPECT_EQ(lines[1], "Final ranking         |Totals               ");
    EXPECT_EQ(lines[2], "Position Pair Names   | Total Played Overall");
    EXPECT_EQ(lines[3], "    1       6 Pair 6  |   24     6   100.00 ");
    EXPECT_TRUE(text.contains("\r\n\r\nResults in A section:\r\nSession ranking      2nd Session")) << qPrintable(text);
    // The first session was ranked as a Mitchell: its list stands in its two halves,
    // as it does with that session on show, each half listing its three pairs.
    for (const char* half : {"NS", "EW"})
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\nResults for %1 Pairs in A section:\r\n"
                                                 "Session ranking      1st Session")
                                      .arg(half)))
            << half << qPrintable(text);
    EXPECT_TRUE(text.contains("    1       6 Pair 6   12     3   100.00 ")) << qPrintable(text);
}

TEST_F(EventPanesTest, DoubleClickOpensEntryAtTheBoard)
{
    std::vector<int> opened;
    panes.openResultEntry = [&](int board) { opened.push_back(board); };
    panes.BoardDoubleClicked("1!3");
    panes.BoardDoubleClicked("");
    EXPECT_EQ(opened, std::vector<int>{3});
}

TEST_F(EventPanesTest, AStratifiedHowellListsEachStratumThatHasPairs)
{
    // Three tables, every pair sitting both ways: one ranking of six pairs.
    for (int b = 1; b <= 3; ++b)
        for (int table = 1; table <= 3; ++table) {
            const qint16 score = kThreeBoardScores[size_t(b - 1)][size_t(table - 1)];
            Type(Event(), b, table, table + 3, score);
            Type(Event(), b + 3, table + 3, table, score);
        }
    Event().competition.SetStratified(true);
    // Pair 2 is B and C, pair 3 C and C; everyone else has no stratum and counts as A.
    const auto setStrata = [this](int pair, qint16 first, qint16 second) {
        CompetitorPtr c = Event().result.GetCompetitor(pair, false);
        ASSERT_TRUE(c);
        c->Player1Stratum = first;
        c->Player2Stratum = second;
    };
    setStrata(2, 2, 3);
    setStrata(3, 3, 3);

    panes.views.ScoreUp_Click();

    ASSERT_FALSE(Event().result.Mitchell());
    const QString text = panes.views.PositionsText();
    const qsizetype overall = text.indexOf(QStringLiteral("Overall results"));
    const qsizetype b = text.indexOf(QStringLiteral("Results for B stratum"));
    const qsizetype c = text.indexOf(QStringLiteral("Results for C stratum"));
    ASSERT_TRUE(overall >= 0 && b > overall && c > b) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("D stratum"))) << qPrintable(text);
    const QString bList = text.mid(b, c - b);
    const QString cList = text.mid(c);
    EXPECT_TRUE(bList.contains(QStringLiteral("Pair 2")) && bList.contains(QStringLiteral("Pair 3")))
        << qPrintable(text);
    EXPECT_FALSE(bList.contains(QStringLiteral("Pair 1")) || bList.contains(QStringLiteral("Pair 4")))
        << qPrintable(text);
    EXPECT_TRUE(cList.contains(QStringLiteral("Pair 3"))) << qPrintable(text);
    EXPECT_FALSE(cList.contains(QStringLiteral("Pair 2"))) << qPrintable(text);
}

// The program's calculators, with the real one registered in the test's home,
// made before the event and the panes that ask them.
struct RegisteredCalculators {
    explicit RegisteredCalculators(TestContext& t, ProgramContext& program)
    {
        t.app->components().registerLibrary(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZelMP_EBU.so")));
        program.masterPoints = std::make_unique<cMPCalculators>(t.app->components(), program.registry);
        program.NewEvent();
    }
};

class RealCalculatorPanesTest : public ::testing::Test {
protected:
    ~RealCalculatorPanesTest() override { t.prompter.verifyDone(); }
    EventModel& Event() { return program.Event(); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    RegisteredCalculators calculators{t, program};
    FakeMainWindow hooks;
    FakeViewsWindows windows;
    MainPanes panes{program, hooks, windows};
};

TEST_F(RealCalculatorPanesTest, AClubMitchellShowsItsLevelAndAwardsTheFirstPlaces)
{
    // Seven tables, three boards a round: North-South 1 first, 2 and 3 level second.
    const std::array<int, 8> strength{0, 9, 7, 7, 5, 4, 3, 2};
    for (int board = 1; board <= 21; ++board) {
        const int round = (board - 1) / 3;
        for (int table = 1; table <= 7; ++table)
            Type(Event(), board, table, 8 + (table - 1 + round) % 7,
                 static_cast<qint16>(100 * strength[size_t(table)]));
    }
    Event().result.MasterPointsLevel = 1;
    Event().result.DefaultMasterPointsColour = 0;

    panes.views.ScoreUp_Click();

    EXPECT_TRUE(panes.views.PositionsText().startsWith(QStringLiteral("Master Points: Club Level (Local Points)")))
        << qPrintable(panes.views.PositionsText());
    const auto points = [this](int pair) {
        double total = 0;
        for (const MasterPointAwardPtr& award : Event().result.GetCompetitor(pair, false)->MasterPointAwards)
            total += award->Points;
        return total;
    };
    EXPECT_DOUBLE_EQ(points(1), 30);
    EXPECT_DOUBLE_EQ(points(2), 15);
    EXPECT_DOUBLE_EQ(points(3), 15);
    EXPECT_DOUBLE_EQ(points(4), 0);
}

// ---- In the window (offscreen) ----

// The panes over the main window's state, with no window: they follow the event
// notifier, so a results file read by Open shows in them.
class ReadIntoPanesTest : public MainStateTest {
protected:
    ReadIntoPanesTest()
    {
        state.files.reset();
        EXPECT_EQ(Start(), MainState::Outcome::Run);
    }
    FakeViewsWindows windows;
    MainPanes panes{program, state, windows};
};

TEST_F(ReadIntoPanesTest, OpeningAResultsFileRefreshesTheSubscribedPanes)
{
    TypeThreeBoards(Event());
    const QString path = t.root() + QStringLiteral("/three.prs");
    SaveResultsFile(path, Event(), kResultsFileVersion, state.Commands().Services());
    program.NewEvent();
    panes.views.ScoreUp_Click();
    ASSERT_EQ(panes.views.boardListModel.rowCount(), 0);
    ASSERT_EQ(panes.views.gridModel.rowCount(), 0);

    ASSERT_TRUE(state.Commands().OpenResultsFile(path));
    EXPECT_EQ(panes.views.boardListModel.rowCount(), 3);
    EXPECT_EQ(panes.views.gridModel.rowCount(), 6);
    EXPECT_EQ(panes.views.positionsModel.index(0, 0).data().toString(), "Results for NS Pairs:");
}

// The main window's positions pane over an evening whose boards 7 and 8 were played
// ten times against eleven, read from its file: pair 1's 251.4 of 480 is 52.375 %,
// shown 52.38 (a sum of doubles in board order shows 52.37), and every pair's
// percentage is the fraction worked from the Laws, rounded once.
TEST_F(ReadIntoPanesTest, ThePositionsPaneShowsThePercentagesOfTheExactMatchPoints)
{
    const evenings::Evening evening = evenings::All().front();
    Event().competition.SetRoundingDecimals(evening.decimals);
    for (const evenings::Line& l : evenings::Lines(evening))
        Type(Event(), l.board, l.ns, l.ew, l.score);
    const QString path = t.root() + QStringLiteral("/short.prs");
    SaveResultsFile(path, Event(), kResultsFileVersion, state.Commands().Services());
    program.NewEvent();
    ASSERT_TRUE(state.Commands().OpenResultsFile(path));
    panes.views.ScoreUp_Click();
    const auto expected = evenings::Percentages(evening, Event().result.TopForSession(1));
    std::map<QString, QString> shown;
    for (int row = 0; row < panes.views.positionsModel.rowCount(); ++row) {
        const QStringList cells = panes.views.positionsModel.index(row, 0).data().toString().simplified().split(u' ');
        if (cells.size() >= 5 && cells[0].front().isDigit() && cells[1].front().isDigit())
            shown[cells[1]] = cells.last();
    }
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(shown.at(QStringLiteral("1")), QStringLiteral("52.38"));
    for (const auto& [key, percentage] : expected)
        EXPECT_EQ(shown.at(QString::number(key.first)), percentage.Printed()) << key.first;
}

// Opening a two-session event shows its last session: the event is scored once, and
// what the scoring notes is shown once, not again for the reader's own scoring.
TEST_F(ReadIntoPanesTest, OpeningATwoSessionEventScoresItAndShowsItsAnomaliesOnce)
{
    cCompetition& c = Event().competition;
    for (int session = 1; session <= 2; ++session) {
        if (session == 2) {
            SessionPtr next;
            c.AddSession(next);
        }
        auto m = std::make_shared<cMovement>(MovementContext{&c, &program.registry, nullptr, &Event().env});
        MovementBuilder(*m)
            .Slot(1, {.set = 1, .ns = 1, .ew = 3})
            .Slot(2, {.set = 1, .ns = 2, .ew = 4})
            .Slot(1, {.set = 2, .ns = 1, .ew = 4})
            .Slot(2, {.set = 2, .ns = 2, .ew = 3});
        m->BuildBoardSetGroups(2);
        c.SetMovement(1, session, m);
    }
    for (int session = 1; session <= 2; ++session) {
        Type(Event(), 1, 1, 3, 420, session);
        Type(Event(), 1, 2, 4, 450, session);
        Type(Event(), 2, 1, 4, 100, session);
    }
    Type(Event(), 2, 2, 3, -50, 1);  // board 2 of the second session has one score
    const QString path = t.root() + QStringLiteral("/two sessions.prs");
    SaveResultsFile(path, Event(), kResultsFileVersion, state.Commands().Services());
    program.NewEvent();
    panes.views.ScoreUp_Click();
    windows.anomaliesShown = 0;

    ASSERT_TRUE(state.Commands().OpenResultsFile(path));
    EXPECT_EQ(Event().result.CurrentSession(), 2);
    EXPECT_GT(program.anomalies.Seriousness(), 10) << program.anomalies.DisplayText().toStdString();
    EXPECT_EQ(windows.anomaliesShown, 1);
    EXPECT_EQ(panes.views.boardListModel.rowCount(), 2);
    EXPECT_TRUE(panes.views.positionsModel.index(0, 0).data().toString().startsWith("Final ranking"))
        << panes.views.PositionsText().toStdString();
}

class WindowPanesTest : public ::testing::Test {
protected:
    WindowPanesTest() { t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0))); }
    ~WindowPanesTest() override { t.prompter.verifyDone(); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(WindowPanesTest, TheResultButtonScoresIntoThePanes)
{
    ASSERT_TRUE(window.StartUp({}));
    window.resize(900, 700);
    window.show();
    ResultPanes* panes = window.resultPanes();
    ASSERT_NE(panes, nullptr);
    EXPECT_EQ(panes->gridView()->model()->rowCount(), 0);

    TypeThreeBoards(program.Event());
    ASSERT_TRUE(window.scoreUpButton()->isEnabled());
    window.scoreUpButton()->click();
    EXPECT_EQ(panes->gridView()->model()->rowCount(), 6);
    EXPECT_EQ(panes->boardList()->model()->rowCount(), 3);
    EXPECT_EQ(panes->positionsView()->model()->index(0, 0).data().toString(), "Results for NS Pairs:");
}

TEST_F(WindowPanesTest, ViewTicksNeverHideGridAndPositionsTogether)
{
    ASSERT_TRUE(window.StartUp({}));
    window.show();
    ResultPanes* panes = window.resultPanes();
    for (const char* name : {"mnuViewBoards", "mnuViewGrid", "mnuViewPositions", "mnuViewCombined", "mnuCompResults"})
        EXPECT_TRUE(window.action(name)->isEnabled()) << name;
    EXPECT_TRUE(window.action("mnuViewProgress")->isEnabled()) << "it says itself when nothing is connected";

    window.action("mnuViewPositions")->trigger();
    EXPECT_FALSE(window.action("mnuViewPositions")->isChecked());
    EXPECT_FALSE(panes->positionsView()->isVisible());
    window.action("mnuViewGrid")->trigger();  // unticking the grid ticks the positions again
    EXPECT_FALSE(panes->gridView()->isVisible());
    EXPECT_TRUE(panes->positionsView()->isVisible());
    EXPECT_TRUE(window.action("mnuViewPositions")->isChecked());
    window.action("mnuViewBoards")->trigger();
    EXPECT_FALSE(panes->boardList()->isVisible());
}

TEST_F(WindowPanesTest, TheReadersAnomaliesReachTheWindowThroughTheNotifier)
{
    ASSERT_TRUE(window.StartUp({}));
    program.anomalies.AddItem(QStringLiteral("Noted while reading"), 30);
    program.anomalies.CancelVisible = false;
    bool cancelShown = true;
    t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [&](AnomaliesWindow& w) {
        cancelShown = w.cancelButton()->isVisibleTo(&w);
        return int(QDialog::Accepted);
    });
    emit window.state().Commands().Services().notifier->anomaliesToShow();  // as the reader says it
    ASSERT_EQ(t.dialogs.runs().size(), 1u);
    EXPECT_FALSE(cancelShown);
}

TEST_F(WindowPanesTest, SeriousAnomaliesShowTheirWindowWithOnlyOk)
{
    ASSERT_TRUE(window.StartUp({}));
    TypeThreeBoards(program.Event());
    Type(program.Event(), 4, 1, 4, 420);
    bool cancelShown = true;
    t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [&](AnomaliesWindow& w) {
        cancelShown = w.cancelButton()->isVisibleTo(&w);
        return int(QDialog::Accepted);
    });
    window.ScoreUp_Click();
    ASSERT_EQ(t.dialogs.runs().size(), 1u);
    EXPECT_FALSE(cancelShown);
}

}  // namespace
}  // namespace qm
