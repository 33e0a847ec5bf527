// Result entry from the main window (offscreen): the boards-per-set question, the
// "More &Scores" button and "Input &Results", the board list's double-click, and a
// director typing results that reach the panes.

#include "MainFixture.h"

#include "program/entry/ScoreCalculation.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/entry/windows/ScoreCalculator.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/windows/AskBPSWindow.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/windows/AdjustmentWindows.h"
#include "tests/support/FakeMovement.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QPointer>
#include <QTest>

#include <functional>

namespace qm {
namespace {

// ---- The boards-per-set question ----

struct BpsCase {
    const char* name;
    bool isTeams;
    int pairsPerTeam;
    // Plays the director on the shown dialog, by clicks and keys.
    std::function<void(frmAskBPS&)> director;
    // Stays true until an answer is accepted, so it also covers a director who only pressed
    // something without effect.
    bool cancelled;
    // Zero stands both for "unknown" and for no answer, so it means something only together with
    // the cancelled flag. The value follows the box while typing, and can be set although the
    // dialog was never accepted.
    int selected;
    // Whether the dialog ended on the number box instead of the quick buttons.
    bool boxShown;
};

TEST(AskBPSWindow, AnswersFromButtonsKeysAndTheBox)
{
    // The key goes to the Unknown button, not to the dialog itself, so a digit has to work as a
    // shortcut while a button receives it.
    const auto key = [](int k) { return [k](frmAskBPS& d) { QTest::keyClick(d.Unknown, Qt::Key(k)); }; };
    const BpsCase cases[] = {
        {"quick button", false, 0, [](frmAskBPS& d) { d.SelectBPS[4]->click(); }, false, 4, false},
        {"key 7", false, 0, key(Qt::Key_7), false, 7, false},
        {"key 0 does nothing", false, 0, key(Qt::Key_0), true, 0, false},
        {"unknown", false, 0, [](frmAskBPS& d) { d.Unknown->click(); }, false, 0, false},
        {"cancel", false, 0, [](frmAskBPS& d) { d.Cancel->click(); }, true, 0, false},
        {"more then OK on the 2", false, 0,
         [](frmAskBPS& d) {
             // The first click is on "More" and swaps the buttons for the box; the second, on the
             // same button now reading "OK", accepts the 2 offered there.
             d.OK->click();
             d.OK->click();
         },
         false, 2, true},
        {"a number typed in the box", false, 0,
         [](frmAskBPS& d) {
             d.OK->click();
             // The box opens with a number already in it, so it is emptied first; otherwise the
             // typed digits would join the offered one.
             d.tbBps->clear();
             QTest::keyClicks(d.tbBps, "16");
             d.OK->click();
         },
         false, 16, true},
        {"a slip of a key in the box is refused, not read as 16", false, 0,
         [](frmAskBPS& d) {
             d.OK->click();
             d.tbBps->clear();
             QTest::keyClicks(d.tbBps, "1x6");
             // The stray letter stays visible in the text, so the director can see why OK is
             // greyed.
             EXPECT_EQ(d.tbBps->text(), "1x6");
             EXPECT_FALSE(d.OK->isEnabled());
             EXPECT_FALSE(d.OK->toolTip().isEmpty());
             // A click on a disabled button does nothing in Qt, so the dialog remains unanswered
             // with 0 selected.
             d.OK->click();
         },
         true, 0, true},
        {"keys in the box are the box's", false, 0,
         [](frmAskBPS& d) {
             d.OK->click();
             // In the box a digit is text and not a shortcut: the 5 joins the offered 2 to make
             // 25, and the dialog stays open and counts as cancelled.
             QTest::keyClick(d.tbBps, Qt::Key_5);
         },
         true, 25, true},
        {"teams of three pairs", true, 3,
         [](frmAskBPS& d) {
             // The offer for a team is 24 boards shared among its pairs: 24 / 3 = 8.
             d.OK->click();
             d.OK->click();
         },
         false, 8, true},
    };
    for (const BpsCase& c : cases) {
        SCOPED_TRACE(c.name);
        frmAskBPS dialog;
        dialog.Initialise(false, c.isTeams, c.pairsPerTeam);
        // Shown without exec(), so the director's part runs straight away in the test and no
        // nested event loop has to be ended.
        dialog.show();
        EXPECT_EQ(dialog.OK->text(), "More");
        c.director(dialog);
        EXPECT_EQ(dialog.Cancelled, c.cancelled);
        EXPECT_EQ(dialog.SelectedBPS, c.selected);
        EXPECT_EQ(dialog.BoxShown(), c.boxShown);
    }
}

// One dialog object is initialised three times, which checks that nothing of an earlier question
// leaks into the next.
TEST(AskBPSWindow, TheBoxOffersTheTeamsShareAndAnEmptyBoxDisablesOK)
{
    frmAskBPS dialog;
    dialog.Initialise(false, true, 5);
    dialog.show();
    dialog.OK->click();
    EXPECT_EQ(dialog.OK->text(), "OK");
    EXPECT_TRUE(dialog.BoxFrame->isVisible());
    EXPECT_FALSE(dialog.ButtonsFrame->isVisible());
    EXPECT_EQ(dialog.tbBps->text(), "5");  // 4.8 offered whole, not read as 48
    EXPECT_TRUE(dialog.OK->isEnabled());
    EXPECT_TRUE(dialog.OK->toolTip().isEmpty());
    dialog.tbBps->clear();
    EXPECT_FALSE(dialog.OK->isEnabled());
    EXPECT_EQ(dialog.OK->toolTip(), "Type the number of boards per set first.");
    // OK is disabled while the box is empty, so this click must not accept anything.
    dialog.OK->click();
    EXPECT_TRUE(dialog.Cancelled);

    // The next use starts with the buttons and a "More" that works.
    dialog.Initialise(false, false, 0);
    // Without teams the offer returns to 2, replacing both the earlier 5 and the emptied text.
    EXPECT_EQ(dialog.tbBps->text(), "2");
    EXPECT_FALSE(dialog.BoxShown());
    EXPECT_TRUE(dialog.OK->isEnabled());
    // With the first argument true the question starts at the box, and the button reads "OK"
    // without a "More" step.
    dialog.Initialise(true, false, 0);
    EXPECT_TRUE(dialog.BoxShown());
    EXPECT_EQ(dialog.OK->text(), "OK");
}

TEST(AskBPSWindow, TheTeamsShareIsOfferedWhole)
{
    // 24 divided by the pairs, rounded to the nearest whole number and never below 1: 24 / 7 = 3.4
    // gives 3, 24 / 16 = 1.5 gives 2, and 24 / 100 = 0.24 is raised to 1.
    const struct {
        int pairsPerTeam;
        const char* offered;
    } cases[] = {{5, "5"}, {7, "3"}, {2, "12"}, {3, "8"}, {16, "2"}, {48, "1"}, {100, "1"}};
    frmAskBPS dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pairsPerTeam);
        dialog.Initialise(true, true, c.pairsPerTeam);
        EXPECT_EQ(dialog.tbBps->text(), c.offered);
        EXPECT_TRUE(dialog.OK->isEnabled());
        // The offer counts as the selection as soon as the dialog is initialised, before any key
        // or click.
        EXPECT_EQ(dialog.SelectedBPS, QString::fromLatin1(c.offered).toInt());
    }
}

// ---- In the main window ----

class ResultEntryTest : public ::testing::Test {
protected:
    ResultEntryTest()
    {
        // The clock is set before StartUp, so that start-up already runs at the fixed time.
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        EXPECT_TRUE(window.StartUp({}));
        window.resize(900, 700);
        window.show();
    }
    // Runs after each test body while the members still exist, and checks that the questions
    // announced to the prompter were dealt with.
    ~ResultEntryTest() override { t.prompter.verifyDone(); }

    // The boards-per-set question answered by the director's part.
    void AnswerBps(const std::function<void(frmAskBPS&)>& director)
    {
        // The handler outlives this call, so it holds its own copy of the director's part. A later
        // AnswerBps takes the place of the earlier answer, while the count in asked runs on.
        t.dialogs.on<frmAskBPS>("frmAskBPS", [director, this](frmAskBPS& d) {
            ++asked;
            director(d);
            return d.result();
        });
    }
    // Looked up through the program on each call, because NewEvent puts another event in place; a
    // reference kept across that would point at the old competition.
    cCompetition& Competition() { return program.Event().competition; }
    // Null until entry is first opened, and again after a refresh that finds the event replaced.
    EnterResultsWindow* Entry() const { return window.resultEntry(); }
    void TypeLine(const char* text)
    {
        // Fills one cell, not a whole score line: Return commits the text and moves the editor on.
        // In a pairs event a line takes three calls, for example "1", "2" and "4SN=".
        QTest::keyClicks(Entry()->inputBox(), QString::fromLatin1(text));
        QTest::keyClick(Entry()->inputBox(), Qt::Key_Return);
    }

    // The members are built in this order and destroyed in reverse: the program needs the context,
    // the fakes need the program, and the window needs both the context and the program.
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
    int asked = 0;
};

// The question is answered in three ways in turn, cancelled, unknown and 3, each starting from the
// state the previous answer left. Only the number is stored and ends the asking.
TEST_F(ResultEntryTest, TheBoardsPerSetAnswerGoesOnTheCompetitionBeforeEntryOpens)
{
    ASSERT_TRUE(window.dataEntryButton()->isEnabled());
    EXPECT_TRUE(window.action("mnuBoardInput")->isEnabled());
    EXPECT_TRUE(window.action("mnuBoardDelete")->isEnabled());
    EXPECT_TRUE(window.action("mnuBoardSortByPair")->isEnabled());

    // Cancelled: nothing stored, no entry.
    AnswerBps([](frmAskBPS& d) { d.Cancel->click(); });
    window.dataEntryButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_FALSE(Competition().BoardsPerSetKnown());

    // Unknown: entry opens and the question comes again next time.
    AnswerBps([](frmAskBPS& d) { d.Unknown->click(); });
    window.action("mnuBoardInput")->trigger();
    ASSERT_NE(Entry(), nullptr);
    EXPECT_TRUE(Entry()->isVisible());
    EXPECT_EQ(Entry()->windowTitle(), "Enter Scores for Board 1");
    EXPECT_FALSE(Competition().BoardsPerSetKnown());
    EXPECT_EQ(window.state().Header.bpsText, "?");
    // Hidden so that the visibility check after the next answer proves that entry was opened
    // again.
    Entry()->hide();

    AnswerBps([](frmAskBPS& d) { d.SelectBPS[3]->click(); });
    window.dataEntryButton()->click();
    // The count is cumulative: one question each for cancelled, unknown and 3.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 3);
    EXPECT_EQ(window.state().Header.bpsText, "3");
    EXPECT_TRUE(Entry()->isVisible());

    // Known now: no more questions.
    window.dataEntryButton()->click();
    EXPECT_EQ(asked, 3);
}

TEST_F(ResultEntryTest, TheBoardListOpensEntryAtTheBoardOverTheCurrentEvent)
{
    window.setGeometry(40, 60, 760, 600);  // within the screen
    // With the number known beforehand the double-click opens entry without the question, which
    // the count of 0 below confirms.
    Competition().SetDefaultBoardsPerSet(2);
    // The board is the number after the mark, as the window title shows.
    window.panes().BoardDoubleClicked("1!4");
    ASSERT_NE(Entry(), nullptr);
    // Kept to check by address that the next double-click reuses this window instead of building
    // another.
    EnterResultsWindow* first = Entry();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Enter Scores for Board 4");
    EXPECT_EQ(asked, 0);

    // It opens centred over the main window.
    const QPoint off = first->frameGeometry().center() - window.frameGeometry().center();
    EXPECT_TRUE(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1)
        << first->frameGeometry().x() << "," << first->frameGeometry().y() << " " << first->frameGeometry().width()
        << "x" << first->frameGeometry().height() << " over " << window.frameGeometry().x() << ","
        << window.frameGeometry().y() << " " << window.frameGeometry().width() << "x"
        << window.frameGeometry().height();

    // The open window moves to the board asked for, and stays where the director put it.
    first->move(15, 25);
    window.panes().BoardDoubleClicked("1!2");
    EXPECT_EQ(Entry(), first);
    EXPECT_EQ(Entry()->windowTitle(), "Enter Scores for Board 2");
    EXPECT_EQ(first->pos(), QPoint(15, 25));

    // A new event: the window is built again over it.
    Entry()->hide();
    // The number belongs to the competition, so the new event needs its own before entry can open
    // without asking.
    program.NewEvent().competition.SetDefaultBoardsPerSet(2);
    window.panes().BoardDoubleClicked("1!3");
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->windowTitle(), "Enter Scores for Board 3");
    TypeLine("1");
    TypeLine("2");
    // "?" in the result opens the Score Calculator over the cell; closed, it leaves the cell.
    CalculatorContract preset;
    // Records what the calculator was opened with and then rejects it, so no result is handed back
    // to the cell.
    t.dialogs.on<ScoreCalculator>("ScoreCalculator", [&](ScoreCalculator& c) {
        preset = c.Shown();
        return int(QDialog::Rejected);
    });
    // The question mark acts as it is typed, without Return, and is not kept: the cell still reads
    // "4SN" when the calculator closes.
    QTest::keyClicks(Entry()->inputBox(), "4SN?");
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(t.dialogs.runs().size(), 1u);
    EXPECT_EQ(t.dialogs.runs()[0].className, "ScoreCalculator");
    EXPECT_EQ(Entry()->inputBox()->text(), "4SN");
    // The contract is read from the unfinished text: level 4, suit 3 for spades, declarer 0 for
    // North.
    EXPECT_EQ(QString("%1 %2 %3 %4").arg(preset.level).arg(preset.suit).arg(preset.declarer).arg(preset.vulnerability),
              "4 3 0 2");  // board 3: East-West vulnerable
    // The sign joins the "4SN" still in the cell, so "4SN=" is committed and completes the line
    // for pairs 1 and 2.
    TypeLine("=");
    // The last argument, false, looks the board up without creating it, so a null pointer would
    // mean that nothing was stored.
    ASSERT_NE(program.Event().result.Board(3, 0, 1, false), nullptr);
    EXPECT_EQ(BoardOf(*program.Event().result.Board(3, 0, 1, false)).ScoreLines(), 1);
}

TEST_F(ResultEntryTest, AReplacedEventTakesTheOpenEntryWindowWithIt)
{
    Competition().SetDefaultBoardsPerSet(2);
    window.panes().BoardDoubleClicked("1!4");
    ASSERT_NE(Entry(), nullptr);
    // A QPointer turns null when its object is destroyed, so it can be asked about the window
    // after the deletion, where a plain pointer would dangle.
    QPointer<EnterResultsWindow> old = Entry();
    ASSERT_TRUE(old->isVisible());

    // A file read puts a new event in place, and the window refreshes after the
    // command: the entry window over the old event must not stay.
    program.NewEvent();
    window.Refresh();
    EXPECT_EQ(Entry(), nullptr);
    // Deletion through deleteLater waits for an event loop, and none runs here, so the pending
    // deletions are delivered by hand. The window has already let go of the pointer before this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    // The next opening works on the new event.
    Competition().SetDefaultBoardsPerSet(2);
    window.panes().BoardDoubleClicked("1!1");
    ASSERT_NE(Entry(), nullptr);
    // A complete line is typed to show that the rebuilt window writes to the new event, which is
    // then asked for its board.
    TypeLine("1");
    TypeLine("2");
    TypeLine("4SN=");
    ASSERT_NE(program.Event().result.Board(1, 0, 1, false), nullptr);
    EXPECT_EQ(BoardOf(*program.Event().result.Board(1, 0, 1, false)).ScoreLines(), 1);
}

// The open window's columns and headings follow the scoring method and the format as
// they change, and its sections list follows a new section.
TEST_F(ResultEntryTest, AnOpenEntryWindowFollowsTheScoringMethodAndTheFormat)
{
    Competition().SetDefaultBoardsPerSet(2);
    window.panes().BoardDoubleClicked("1!1");
    ASSERT_NE(Entry(), nullptr);
    // Reads the headings from the table on each call, so every check sees the columns as they are
    // at that moment.
    const auto headings = [this] {
        QStringList shown;
        QTableWidget* list = Entry()->resultList();
        for (int column = 0; column < list->columnCount(); ++column)
            shown << list->horizontalHeaderItem(column)->text();
        return shown;
    };
    const QStringList pairs = {"NS", "EW", "Result", "NS Score", "EW Score"};
    EXPECT_EQ(headings(), pairs + QStringList({"NS Points", "EW Points"}));

    // Neither a refresh nor a scoring run is asked for between the change and the check; the open
    // window has to follow by itself.
    program.Event().result.SetScoring(ScoringMethod::kImps);
    EXPECT_EQ(headings(), pairs + QStringList({"NS IMP", "EW IMP"}));
    program.Event().result.SetScoring(ScoringMethod::kMatchPoints);
    EXPECT_EQ(headings(), pairs + QStringList({"NS Points", "EW Points"}));

    // As an individual the event names four players per line, so N, S, E and W replace the two
    // pair columns and the table grows from seven columns to nine.
    Competition().SetFormat(true, false, 0, 0);
    EXPECT_EQ(headings(),
              (QStringList{"N", "S", "E", "W", "Result", "NS Score", "EW Score", "NS Points", "EW Points"}));

    EXPECT_FALSE(Entry()->sectionsList()->isVisible());
    // A second section brings up the list, which is hidden while there is only one. Section B
    // stands at index 2, after two other entries.
    Competition().SetMovement(1, 1, FakeMovement::Pairs(1, 2));
    Competition().AddNewSection(-1);
    EXPECT_TRUE(Entry()->sectionsList()->isVisible());
    EXPECT_EQ(Entry()->sectionsList()->itemText(2), "Section B");
}

TEST_F(ResultEntryTest, TheBoardListsDeleteKeyDeletesTheSelectedBoard)
{
    Competition().SetDefaultBoardsPerSet(1);
    // Both sides are marked as having played the board, so the stored line is an ordinary result
    // and not an award.
    const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
    for (int board : {1, 2})
        ASSERT_EQ(BoardOf(*program.Event().result.Board(board, 0, 1, true))
                      .AddScore(1, 2, 420, "4S= N", played, false, 0, 0, 1, ""),
                  boardcode::kStored);
    // Two lines of one pair each make scoring note anomalies; they are not the point here.
    t.dialogs.on("AnomaliesWindow", [](QDialog&) { return int(QDialog::Rejected); });
    // A scoring run brings the directly added boards into the list. Its anomalies window is
    // answered by the handler registered above, which therefore has to come first.
    window.ScoreUp_Click();
    QListView* list = window.resultPanes()->boardList();
    ASSERT_EQ(list->model()->rowCount(), 2);
    // Rows count from 0 in board order, so row 1 is board 2, the one the question must name.
    list->setCurrentIndex(list->model()->index(1, 0));

    // Announced before the key press, because the question is asked and answered while the key is
    // being handled.
    t.prompter.expect("Delete Board", "Delete board 2?", MsgAnswer::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_FALSE(program.Event().result.BoardExists(2, 0, 1));
    EXPECT_TRUE(program.Event().result.BoardExists(1, 0, 1));
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_TRUE(window.state().ResultsChangedSinceSave);
}

TEST_F(ResultEntryTest, ChangesTheResultsReportAreKeptForTheSaveQuestion)
{
    // The strata, handicaps, team and adjustment windows report through the same hook
    // as the results container itself.
    for (const bool viaWindowHook : {false, true}) {
        // Cleared on each pass; flags left from the first pass would let the second succeed
        // without any report.
        window.state().ResultsChangedSinceSave = false;
        window.state().ResultsChangedSinceAutosave = false;
        if (viaWindowHook)
            static_cast<MainWindowHooks&>(window.state()).SetFileChanged();
        else
            program.Event().result.SetScoring(ScoringMethod::kImps);
        EXPECT_TRUE(window.state().ResultsChangedSinceSave) << viaWindowHook;
        EXPECT_TRUE(window.state().ResultsChangedSinceAutosave) << viaWindowHook;
    }
}

// Without names windows the Names and Handicaps buttons are greyed and say why.
TEST_F(ResultEntryTest, GreyedNamesButtonsSayWhy)
{
    // The unconnected case comes first, so the second pass also proves that the tooltip is emptied
    // again once the buttons work.
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "names windows" : "none");
        window.state().NamesButtonEnabled = connected;
        window.state().HandicapsButtonEnabled = connected;
        // The flags alone do not touch the buttons; Refresh carries them over to the widgets.
        window.Refresh();
        for (QPushButton* button : {window.namesButton(), window.handicapsButton()}) {
            EXPECT_EQ(button->isEnabled(), connected);
            EXPECT_EQ(button->toolTip(),
                      connected ? QString() : QStringLiteral("This copy of the program has no names windows."));
        }
    }
}

TEST_F(ResultEntryTest, TheAdjustmentsItemsShowTheAdjustmentsWithoutWaiting)
{
    EXPECT_TRUE(window.namesButton()->isEnabled());
    EXPECT_TRUE(window.handicapsButton()->isEnabled());  // the handicap list is connected
    window.action("mnuScoringAdjustments")->trigger();
    ASSERT_NE(window.adjustments(), nullptr);
    EXPECT_TRUE(window.adjustments()->isVisible());
    // Not modal, so trigger() returns with the window still open and the main window stays usable.
    EXPECT_FALSE(window.adjustments()->isModal());
    AdjustmentsWindow* first = window.adjustments();
    window.action("mnuToolsAdjustments")->trigger();
    // The Scoring and Tools items lead to the same window; the second one must not build another.
    EXPECT_EQ(window.adjustments(), first);
}

TEST_F(ResultEntryTest, TypedResultsReachTheGridAndPositions)
{
    AnswerBps([](frmAskBPS& d) { d.SelectBPS[3]->click(); });
    window.dataEntryButton()->click();
    ASSERT_NE(Entry(), nullptr);
    // The window is made active and waited for until it is exposed, so the keys and the click on
    // Done go to a window really on screen.
    Entry()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Entry()));
    EXPECT_EQ(Entry()->windowTitle(), "Enter Scores for Board 1");
    // Two complete lines: pair 1 makes its contract against pair 2, and pair 3 fails by one in the
    // same contract against pair 4.
    for (const char* text : {"1", "2", "4SN=", "3", "4", "4SN-1"})
        TypeLine(text);
    // Each stored line refreshed the board list.
    EXPECT_EQ(window.resultPanes()->boardList()->model()->rowCount(), 1);
    // The test never asks for a scoring run itself; the grid and the positions have to be up to
    // date once Done has closed the window.
    QTest::mouseClick(Entry()->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(Entry()->isVisible());

    QAbstractItemModel* grid = window.resultPanes()->gridView()->model();
    QAbstractItemModel* positions = window.resultPanes()->positionsView()->model();
    QStringList gridRows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        // The grid pads its cells for alignment, so they are trimmed before the comparison. The
        // positions below are compared with their spacing, which fixes the column layout too.
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << grid->index(row, column).data().toString().trimmed();
        gridRows << cells.join('|');
    }
    QStringList positionRows;
    for (int row = 0; row < positions->rowCount(); ++row)
        positionRows << positions->index(row, 0).data().toString();
    // Board 1 on a top of 2: 420 beats 400 for North-South 1 and East-West 4.
    EXPECT_EQ(gridRows, (QStringList{"2", "0", "0", "2"}));
    const QString heading = "Position Pair Names  Score Played Percent";
    EXPECT_EQ(positionRows, (QStringList{"Results for NS Pairs:", heading, "    1       1 Pair 1    2     1   100.00 ",
                                         "    2       3 Pair 3    0     1     0.00 ", "",
                                         "Results for EW Pairs:", heading, "    1       4 Pair 4    2     1   100.00 ",
                                         "    2       2 Pair 2    0     1     0.00 ", ""}));
}

// An individual without a movement, boards in sets of two, typed N, S, E, W and the
// result per line: after each line the editor waits on the N cell of the next line;
// Page Down to the set's second board opens it on the result of the first line the
// set's first board seated, and Page Down to a new set on the N cell of its first line.
TEST_F(ResultEntryTest, InAnIndividualTheEditorOpensWhereTheNextNumberBelongs)
{
    // Comes before the question, because the command starts a new event and the number of boards
    // per set must land on that one.
    window.action("mnuNewIndividual")->trigger();
    ASSERT_TRUE(Competition().Individual());
    AnswerBps([](frmAskBPS& d) { d.SelectBPS[2]->click(); });
    window.dataEntryButton()->click();
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 2);
    Entry()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Entry()));
    // A reference to the live controller, so each later check reads the editor's present position.
    const EntryController& entry = Entry()->controller();
    // Checks the board, the line and the column together, and also that the input box is showing,
    // since a position alone would not let the director type.
    const auto expectEditorOn = [&](int board, int row, int column, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(entry.CurrentBoard, board);
        EXPECT_EQ(entry.EditRow, row);
        EXPECT_EQ(entry.EditColumn, column);
        EXPECT_TRUE(Entry()->inputBox()->isVisible());
    };
    // In an individual this column holds North's number. Both columns are read after the format is
    // set, because their places depend on it.
    const int north = entry.columns.NSCol;
    const int result = entry.columns.ResultCol;
    const auto pageDown = [&] { QTest::keyClick(Entry()->inputBox(), Qt::Key_PageDown); };
    expectEditorOn(1, 1, north, "at the start");

    // Five commits make one line: four players and the result. The last one stores it and moves
    // the editor to the next line.
    for (const char* text : {"1", "2", "3", "4", "4SN="})
        TypeLine(text);
    expectEditorOn(1, 2, north, "after the first line");
    for (const char* text : {"5", "6", "7", "8", "4SN-1"})
        TypeLine(text);
    expectEditorOn(1, 3, north, "after the second line");

    pageDown();
    // Boards 1 and 2 form a set, so the players seated on board 1 are carried over and only the
    // results are left to type.
    expectEditorOn(2, 1, result, "on the set's second board");
    EXPECT_EQ(Entry()->resultList()->item(0, north)->text(), "1");
    // With the players in place one commit completes the line, and the editor goes down to the
    // next result instead of back to the N cell.
    TypeLine("3NN=");
    expectEditorOn(2, 2, result, "after the first result of the second board");
    TypeLine("3NN+1");

    pageDown();
    // Board 3 opens the next set, where nobody is seated yet, so all four numbers have to be typed
    // again.
    expectEditorOn(3, 1, north, "on the first board of the next set");
    for (const char* text : {"1", "2", "3", "4", "2HS="})
        TypeLine(text);
    expectEditorOn(3, 2, north, "after the first line of the next set");
}

}  // namespace
}  // namespace qm
