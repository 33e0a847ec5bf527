// The result list's pop-up menu and the box dialog on the offscreen platform: a
// director's right clicks on the headings and on lines.

#include "EntryFixture.h"

#include "program/competition/Result.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/Keys.h"
#include "program/entry/windows/ChooseBoxWindow.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "tests/support/FakeMovement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

// Seeds an event with stored lines and a sort order, opens a real EnterResultsWindow on it and
// works the menus with simulated mouse clicks. Menu items are found by object name and triggered.
// Results are then read back from the list's cells and, through BoardIn, from the results store
// itself. Whatever a triggered item will ask must be answered in advance: a message by an
// expectation on the prompter, the box dialog by a handler given to the dialog runner.
class LineMenuWindow : public EntryFixture {
protected:
    // Runs before the window member is destroyed, so the menus are still there to hide, also when
    // a failed ASSERT left a test early with one open.
    ~LineMenuWindow() override
    {
        // Null when a test stopped before OpenWindow.
        if (window) {
            window->lineMenu()->hide();
            window->headingMenu()->hide();
        }
    }
    // Sort order, movement and stored lines are set before this call, since Sync fills the list
    // from the controller here. A test that changes the sort order later has to update the summary
    // and sync again itself.
    EntryController& OpenWindow(int board = 1)
    {
        window = std::make_unique<EnterResultsWindow>(Services(), t.prompter);
        window->SetDialogRunner(&t.dialogs);
        window->controller().Initialise(0);
        window->controller().SetBoardNo(board, false);
        window->Sync();
        window->show();
        // Clicks are aimed by the geometry of the list's cells, so the window has to be on screen
        // first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window->controller();
    }
    // Rows count from 1 as a director would, while the table counts from 0: row 2 is item(1, 0).
    void RightClickRow(int row)
    {
        QTableWidget* list = window->resultList();
        const QRect cell = list->visualItemRect(list->item(row - 1, 0));
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the table around it.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cell.center());
    }
    void RightClickHeadings()
    {
        QHeaderView* header = window->resultList()->horizontalHeader();
        QTest::mouseClick(header, Qt::RightButton, {}, QPoint(10, header->height() / 2));
    }
    QAction* Item(QMenu* menu, const char* name) const
    {
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // Runs "Force different &Box" on the row with the director's part in the dialog.
    void ForceBox(int row, const std::function<void(frmChooseBox&)>& director)
    {
        // Registered before the trigger because the dialog runs inside it. The director's part
        // ends by clicking OK or Cancel, which settles the result handed back here.
        t.dialogs.on<frmChooseBox>("frmChooseBox", [director](frmChooseBox& d) {
            director(d);
            return d.result();
        });
        RightClickRow(row);
        Item(window->lineMenu(), "mnuChangeBox")->trigger();
    }

    // A member of the derived class, so it is destroyed before the fixture's services, prompter
    // and dialog runner that it was built on.
    std::unique_ptr<EnterResultsWindow> window;
};

TEST_F(LineMenuWindow, RightClicksOfferTheItemsOfTheRow)
{
    auto movement = FakeMovement::Pairs(1, 2, 1, 2);  // 1 v 2 and 3 v 4 play board 1
    event.competition.SetMovement(1, 1, movement);
    event.result.SetSortOrder(0);
    Store(1, 3, 4, 420, "4S= N");
    OpenWindow();
    // The stored 3 v 4 takes up one of the movement's two matches, leaving 1 v 2 as the only
    // suggestion. Sorted by NS pair, 1 comes before 3, so the stored result is row 2 in the clicks
    // below.
    ASSERT_EQ(window->controller().Lines.size(), 3u);  // the suggestion, the stored line, the blank line
    ASSERT_EQ(window->controller().Lines[1].OriginalNS, "3");

    RightClickHeadings();
    EXPECT_TRUE(window->headingMenu()->isVisible());
    EXPECT_FALSE(window->lineMenu()->isVisible());
    ASSERT_EQ(window->headingMenu()->actions().size(), 1);
    EXPECT_EQ(window->headingMenu()->actions()[0]->text(), "Results &Sorted by NS pair (N player) no.");
    EXPECT_TRUE(window->headingMenu()->actions()[0]->isChecked());
    window->headingMenu()->hide();

    RightClickRow(2);  // stored
    QMenu* menu = window->lineMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->toolTipsVisible());  // a greyed item's reason shows
    EXPECT_TRUE(Item(menu, "mnuDeleteScore")->isEnabled());
    EXPECT_TRUE(Item(menu, "mnuSorted")->isChecked());
    EXPECT_TRUE(Item(menu, "mnuSwap")->isEnabled());
    for (const char* hidden : {"mnuMoveUp", "mnuMoveDown", "mnuMoveSep"})  // a movement is loaded
        EXPECT_FALSE(Item(menu, hidden)->isVisible()) << hidden;
    menu->hide();

    RightClickRow(1);  // suggested by the movement
    EXPECT_FALSE(Item(menu, "mnuDeleteScore")->isEnabled());
    EXPECT_EQ(Item(menu, "mnuDeleteScore")->statusTip(), "This line holds no stored result to delete.");
    EXPECT_TRUE(Item(menu, "mnuNegate")->isEnabled());
    menu->hide();

    // Set while the window is open: the swap item was enabled for this same row above, so the menu
    // has to work out its state afresh at each right click.
    event.competition.SetForcedMitchell(true);
    RightClickRow(2);
    EXPECT_FALSE(Item(menu, "mnuSwap")->isEnabled());
    EXPECT_FALSE(Item(menu, "mnuSwapAndMove")->isEnabled());
    for (const char* swap : {"mnuSwap", "mnuSwapAndMove"})
        EXPECT_EQ(Item(menu, swap)->statusTip(),
                  "Not when North-South and East-West pairs share numbers (a two-winner Mitchell).");
    // Enabled items carry no reason.
    EXPECT_EQ(Item(menu, "mnuDeleteScore")->statusTip(), "");
}

TEST_F(LineMenuWindow, InEntryOrderWithoutAMovementTheLinesMove)
{
    // Entry order puts 3 v 5 in row 1 and 7 v 8 in row 2. With no movement there are no suggested
    // lines among them.
    event.result.SetSortOrder(1);
    Store(1, 3, 5, 420, "4S= N");
    Store(1, 7, 8, 100, "3NT= N");
    OpenWindow();
    QMenu* menu = window->lineMenu();
    RightClickRow(1);
    EXPECT_TRUE(Item(menu, "mnuMoveUp")->isVisible());
    EXPECT_FALSE(Item(menu, "mnuMoveUp")->isEnabled());
    EXPECT_EQ(Item(menu, "mnuMoveUp")->statusTip(), "Only a stored result below the first line can move up.");
    EXPECT_TRUE(Item(menu, "mnuMoveDown")->isEnabled());
    EXPECT_EQ(Item(menu, "mnuMoveDown")->statusTip(), "");
    EXPECT_FALSE(Item(menu, "mnuSorted")->isChecked());
    menu->hide();
    RightClickRow(2);
    EXPECT_TRUE(Item(menu, "mnuMoveUp")->isEnabled());
    EXPECT_EQ(Item(menu, "mnuMoveUp")->statusTip(), "");
    EXPECT_FALSE(Item(menu, "mnuMoveDown")->isEnabled());
    EXPECT_EQ(Item(menu, "mnuMoveDown")->statusTip(), "Only a stored result above the last one can move down.");
    Item(menu, "mnuMoveUp")->trigger();
    // Column 0 holds the NS number here, as no line is in a lettered box; once one is, the Box
    // column comes first.
    EXPECT_EQ(window->resultList()->item(0, 0)->text(), "7");

    // Delete from the menu asks first.
    t.prompter.expect("Delete Score", "Delete result of 7 v. 8?", MsgAnswer::Yes);
    // After the move up, row 1 is 7 v 8, the pairs named in the expected question.
    RightClickRow(1);
    Item(menu, "mnuDeleteScore")->trigger();
    EXPECT_EQ(BoardIn(*event.env.results, 1, 0, 1, false)->ScoreLines(), 1);
}

TEST_F(LineMenuWindow, TheBoxDialogOffersDefaultAndTheNextLetters)
{
    event.result.SetSortOrder(1);
    // Stored directly with a lead card, to show below that a forced box takes the whole line along
    // and not just its score.
    ASSERT_EQ(Board(1).AddScore(3, 5, 420, "4S= N", {}, true, 0, 0, 0, "SA"), 0);
    OpenWindow();
    QStringList items;
    // Both flags start opposite to what is expected, so the checks fail if the dialog never runs.
    bool applyEnabled = false;
    bool unavailableShown = true;
    ForceBox(1, [&](frmChooseBox& d) {
        for (int i = 0; i < d.cbBox->count(); ++i)
            items << d.cbBox->itemText(i);
        EXPECT_EQ(d.windowTitle(), "Select box number");
        EXPECT_EQ(d.Prompt->text(), "Board box for 3 v. 5:");
        EXPECT_EQ(d.cbBox->currentText(), "A");
        applyEnabled = d.cbApplyToAll->isEnabled();
        // isHidden reports whether the label itself was hidden; isVisible would also depend on the
        // dialog being on screen.
        unavailableShown = !d.lbUnavailable->isHidden();
        d.OK->click();
    });
    // Only the default box is in use, so the list is that box and the first free letter. The line
    // is already in the default box, which is why "A" was preselected.
    EXPECT_EQ(items, (QStringList{"default", "A"}));
    EXPECT_TRUE(applyEnabled);
    EXPECT_FALSE(unavailableShown);
    // Box A is number 1, the third argument; the default box is 0.
    cBoard* moved = BoardIn(*event.env.results, 1, 1, 1, false);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->ScoreLines(), 1);
    EXPECT_EQ(moved->LeadCard(1), "SA");
    EXPECT_EQ(window->resultList()->item(0, 0)->text(), "A");  // the Box column

    // Box A in use now: "B" is offered too; the box-A line preselects "default".
    // Sorted by NS pair, the option for the later lines is not offered.
    event.result.SetSortOrder(0);
    // The changed sort order reaches the list only through a new summary and a sync.
    window->controller().UpdateSummary(false);
    window->Sync();
    // The handler appends, so the first dialog's items have to go.
    items.clear();
    QString preselected;
    ForceBox(1, [&](frmChooseBox& d) {
        for (int i = 0; i < d.cbBox->count(); ++i)
            items << d.cbBox->itemText(i);
        preselected = d.cbBox->currentText();
        applyEnabled = d.cbApplyToAll->isEnabled();
        unavailableShown = !d.lbUnavailable->isHidden();
        d.Cancel->click();
    });
    EXPECT_EQ(items, (QStringList{"default", "A", "B"}));
    EXPECT_EQ(preselected, "default");
    EXPECT_FALSE(applyEnabled);
    EXPECT_TRUE(unavailableShown);
    EXPECT_EQ(BoardIn(*event.env.results, 1, 1, 1, false)->ScoreLines(), 1);  // cancelled: unchanged
}

// Boxes of boards run to Z, the last a results file holds: the box dialog offers the
// next letter up to Z and no further, whichever boxes the board is already in.
TEST_F(LineMenuWindow, TheBoxDialogOffersNoBoxPastTheLast)
{
    const int last = kFiledBoardBox.high;
    event.result.SetSortOrder(1);
    // Asking for each board creates it, so boxes 1 to last - 1 exist and only the last letter is
    // still free.
    for (int box = 1; box < last; ++box)
        Board(1, box);
    ASSERT_EQ(Board(1).AddScore(3, 5, 420, "4S= N", {}, true, 0, 0, 0, "SA"), 0);
    OpenWindow();
    QString offered;
    ForceBox(1, [&](frmChooseBox& d) {
        offered = d.cbBox->itemText(d.cbBox->count() - 1);
        // Taking the last entry moves the line into the last box, which puts every letter in use
        // for the second dialog.
        d.cbBox->setCurrentIndex(d.cbBox->count() - 1);
        d.OK->click();
    });
    EXPECT_EQ(offered, SectionLetters(last));
    ASSERT_NE(BoardIn(*event.env.results, 1, last, 1, false), nullptr);
    EXPECT_EQ(BoardIn(*event.env.results, 1, last, 1, false)->ScoreLines(), 1);

    // Every box to Z in use: still nothing past it.
    ForceBox(1, [&](frmChooseBox& d) {
        offered = d.cbBox->itemText(d.cbBox->count() - 1);
        d.Cancel->click();
    });
    EXPECT_EQ(offered, SectionLetters(last));
    // BoardIn gives null for a box that does not exist, so no box past the last was made along the
    // way.
    EXPECT_EQ(BoardIn(*event.env.results, 1, last + 1, 1, false), nullptr);
}

}  // namespace
}  // namespace qm
