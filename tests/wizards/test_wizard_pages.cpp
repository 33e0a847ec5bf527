// The wizard's Howell, Swiss pairs and revolving pages in the window on the
// offscreen platform, driven by keys and clicks: a Howell evening with the grid
// checked as it is typed, the arrow-switch controls, the Howell rover box, the
// Swiss groupings and the revolving teams movement.
#include "program/wizards/windows/HowellSettingsPage.h"
#include "program/wizards/windows/RevolvingSettingsPage.h"
#include "program/wizards/windows/RoverDetailsWindow.h"
#include "program/wizards/windows/SwissPairsPage.h"
#include "tests/support/MovementChecker.h"
#include "tests/wizards/WizardWindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace qm {
namespace {

// Drives three of the wizard's settings pages through the real window and checks what the page
// shows, what the wizard's state holds and what movement OK makes. The fixture's Window() replaces
// the base one with a window that is shown, and the page accessors go through it. The helpers
// type, choose and tick as a user would and then let pending events run, so the checks that follow
// see the page updated. Tests that press OK queue the save dialog's answer first, an empty name
// meaning that it is cancelled.
class WizardPagesTest : public WizardWindowTest {
protected:
    // The window shown, as the pages' controls show only then.
    frmMovementWizard& Window()
    {
        // The base class is named outright, since a plain Window() would call this method again
        // without end.
        WizardWindowTest::Window().show();
        return *window;
    }
    HowellSettingsPage& Howell() { return *Window().HowellControls; }
    SwissPairsPage& Swiss() { return *Window().SwissPairsFrame; }
    static void TypeAndSettle(QLineEdit* box, const QString& text)
    {
        Type(box, text);
        QCoreApplication::processEvents();
    }
    // Chooses the entry of a drop-down list as the director's click does.
    static void Choose(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // Setting the index alone does not emit activated, which Qt keeps for a user's choice, so
        // the signal is sent by hand on the next line. The ASSERT above leaves only this helper
        // when the text is missing; the test itself goes on.
        box->setCurrentIndex(index);
        emit box->activated(index);
        QCoreApplication::processEvents();
    }
    // A check box or option takes clicks on its mark and caption only.
    static void Tick(QAbstractButton* button)
    {
        // Six pixels from the left edge and halfway down falls on the mark; the middle of a wide
        // button could lie beyond its caption.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QCoreApplication::processEvents();
    }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    static QStringList Selected(const QListWidget* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                items << list->item(i)->text();
        return items;
    }
    void EditCell(int row, int column, const QString& text)
    {
        // The cell is clicked first because all cells are typed through the one InputBox, and
        // Return then enters the text. Row is the table number and column 1 its first board.
        ClickCell(row, column);
        TypeAndSettle(Window().InputBox, text);
        QTest::keyClick(Window().InputBox, Qt::Key_Return);
        Settle();
    }
};

TEST_F(WizardPagesTest, AHowellEveningThroughThePage)
{
    QTest::mouseClick(Window().BasicType->tabBar(), Qt::LeftButton, {},
                      Window().BasicType->tabBar()->tabRect(1).center());
    Settle();
    EXPECT_EQ(Howell().HowellTables->text(), "5");
    EXPECT_TRUE(Howell().RoundLimit->isVisible());
    TypeAndSettle(Howell().HowellTables, QStringLiteral("4"));
    EXPECT_EQ(Window().MovTitle->text(), "4 table Howell");
    EXPECT_FALSE(Howell().RoundLimit->isVisible());
    EXPECT_FALSE(Howell().HowellArrowFrame->isVisible());
    // Four tables seat 8 pairs, who need 7 rounds to meet each other; with 3 boards a round that
    // makes 21.
    EXPECT_EQ(Howell().TotalBoards->currentText(), "21 boards");
    EXPECT_EQ(Howell().Assume2->text(), "Pair 8 remains stationary.");
    // A row is a table's first board and its two pairs. Sets of 3 boards start at 1, 4, 7, 10 and
    // so on, and each of the 8 pairs sits once.
    const char* layout[4][3] = {{"1", "8", "1"}, {"4", "5", "6"}, {"7", "2", "4"}, {"13", "3", "7"}};
    for (int t = 1; t <= 4; ++t)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(Cell(t, c), layout[t - 1][c - 1]) << t << "," << c;

    // Board 5 is the middle of the set 4 to 6, so the grid is refused until the 4 is typed back.
    EditCell(2, 1, QStringLiteral("5"));
    EXPECT_EQ(Window().ErrorMsg->text(), "First board at table 2 is not first in set.");
    EXPECT_FALSE(Window().OK->isEnabled());
    EditCell(2, 1, QStringLiteral("4"));
    EXPECT_TRUE(Window().OK->isEnabled()) << Window().ErrorMsg->text().toStdString();

    wizardHost.fileNames << CardPath("howell.mov");
    QTest::mouseClick(Window().OK, Qt::LeftButton);
    ASSERT_EQ(Window().result(), QDialog::Accepted) << Window().ErrorMsg->text().toStdString();
    ASSERT_NE(Window().NewMovement(), nullptr);
    EXPECT_EQ(Window().NewMovement()->MovementName(), "4 table Howell");
    EXPECT_EQ(Window().NewMovement()->TotalBoards(), 21);
    // CheckMovement gives a list of complaints, so an empty list is the pass. Over 7 rounds each
    // of the 8 pairs must meet the 7 others once.
    EXPECT_EQ(CheckMovement(*Window().NewMovement(), {.meetings = Meetings::ExactlyOnce}), QStringList());
    EXPECT_TRUE(QFile::exists(CardPath("howell.mov")));
}

TEST_F(WizardPagesTest, RoundLimitsAndArrowControlsThroughThePage)
{
    Window().BasicType->setCurrentIndex(1);
    TypeAndSettle(Howell().HowellTables, QStringLiteral("8"));
    EXPECT_EQ(Items(Howell().RoundLimit).front(), "Full Howell");
    EXPECT_EQ(Items(Howell().RoundLimit).back(), "\u00BE Howell: 14 Rounds");
    // Eight tables seat 16 pairs. With 11 rounds the pairs 1 to 11 move and the remaining 5, 12 to
    // 16, stay; 2 boards a round give the 22 boards checked below.
    Choose(Howell().RoundLimit, QStringLiteral("\u00BE Howell: 11 Rounds"));
    EXPECT_EQ(Window().MovTitle->text(), "8 table 3/4 Howell");
    EXPECT_EQ(Howell().Assume2->text(), "Pairs 12-16 remain stationary.");
    EXPECT_EQ(Howell().TotalBoards->currentText(), "22 boards");
    ASSERT_TRUE(Howell().HowellArrowFrame->isVisible());
    EXPECT_TRUE(Howell().oSwitchTogether->isChecked());
    EXPECT_EQ(Howell().PairsCaption->text(), "Pairs");
    EXPECT_EQ(Howell().HowellArrowPairs->text(), "12-16");
    EXPECT_EQ(Howell().HowellArrowPairs->toolTip(), "Switch rounds 8 & last 2");
    EXPECT_EQ(Selected(Howell().HowellArrowRounds), (QStringList{"Round 8", "Round 9", "Round 10"}));
    EXPECT_TRUE(Window().OK->isEnabled()) << Window().ErrorMsg->text().toStdString();

    // The pairs drop down at once; pair 14 leaves and the list closes.
    QTest::mouseClick(Howell().ChangeArrowPairs, Qt::LeftButton);
    QListWidget* pairs = Howell().HowellStationaryPairs;
    ASSERT_TRUE(pairs->isVisible());
    // The list holds the stationary pairs from 12 on, so index 2 is pair 14. A click on a selected
    // pair takes it out.
    QTest::mouseClick(pairs->viewport(), Qt::LeftButton, {}, pairs->visualItemRect(pairs->item(2)).center());
    Settle();
    QTest::mouseClick(Howell().ChangeArrowPairs, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(pairs->isVisible());
    EXPECT_EQ(Howell().HowellArrowPairs->text(), "12, 13, 15 & 16");
    // A pair without switches has no list at all, hence null and not an empty list.
    EXPECT_EQ(Window().State().GetSwitchList(14), nullptr);

    // The last round too, for them all.
    QListWidget* rounds = Howell().HowellArrowRounds;
    QTest::mouseClick(rounds->viewport(), Qt::LeftButton, {}, rounds->visualItemRect(rounds->item(9)).center());
    Settle();
    EXPECT_EQ(Howell().HowellArrowPairs->toolTip(), "Switch rounds 8 & 10");
    ASSERT_NE(Window().State().GetSwitchList(16), nullptr);
    // Three rounds were selected and the click added one. Pair 16 is looked up to see that the
    // change reached the pairs switched together and not just the first.
    EXPECT_EQ(Window().State().GetSwitchList(16)->Count(), 4);

    // A schedule a pair: the scroller shows pair 12's, then 14's, which is empty.
    Tick(Howell().oSwitchTogether);
    EXPECT_TRUE(Howell().HowellPairScroll->isVisible());
    EXPECT_FALSE(Howell().ChangeArrowPairs->isVisible());
    EXPECT_EQ(Howell().PairsCaption->text(), "Pair:");
    EXPECT_EQ(Howell().HowellArrowPairs->text(), "12");
    EXPECT_EQ(Selected(rounds).size(), 4);
    // The scroller's value is the pair number itself. Pair 14 was taken out of the group earlier,
    // so its schedule has no rounds.
    Howell().HowellPairScroll->setValue(14);
    Settle();
    EXPECT_EQ(Howell().HowellArrowPairs->text(), "14");
    EXPECT_EQ(Howell().HowellArrowPairs->toolTip(), "No switches");
    EXPECT_TRUE(Selected(rounds).isEmpty());
    EXPECT_TRUE(Window().OK->isEnabled()) << Window().ErrorMsg->text().toStdString();
}

TEST_F(WizardPagesTest, TheHowellRoverBoxRunsTheRoverDialog)
{
    bool cancel = true;
    // The handler answers whenever the page opens the rover dialog. It holds cancel by reference,
    // so changing the variable later changes the answer without a second handler.
    runner.on<frmRoverDetails>(QStringLiteral("frmRoverDetails"), [&cancel](frmRoverDetails& d) {
        (cancel ? d.Cancel : d.OK)->click();
        return d.result();
    });
    Window().BasicType->setCurrentIndex(1);
    TypeAndSettle(Howell().HowellTables, QStringLiteral("3"));
    EXPECT_FALSE(Howell().HowellRover->isEnabled());
    EXPECT_EQ(Howell().HowellRover->toolTip(), "A rover needs at least 4 tables: type the number of tables.");
    TypeAndSettle(Howell().HowellTables, QStringLiteral("4"));
    ASSERT_TRUE(Howell().HowellRover->isEnabled());
    EXPECT_TRUE(Howell().HowellRover->toolTip().isEmpty());
    Tick(Howell().HowellRover);
    Settle();
    // The click ticks the box and opens the dialog; cancelling must leave the box clear and the
    // rover's table at 0, which stands for no rover.
    EXPECT_FALSE(Howell().HowellRover->isChecked());
    EXPECT_EQ(Window().State().Howell().roverTable, 0);

    cancel = false;
    Tick(Howell().HowellRover);
    Settle();
    EXPECT_TRUE(Howell().HowellRover->isChecked());
    // OK is pressed with nothing changed in the dialog, so these three values are the ones it
    // proposes for 4 tables.
    EXPECT_EQ(Window().State().Howell().roverTable, 2);
    EXPECT_FALSE(Window().State().Howell().roverNS);
    EXPECT_EQ(Window().State().Howell().roverStartRound, 2);
    EXPECT_EQ(Window().MovTitle->text(), "4 table Howell with Rover");

    // A new table count drops the rover.
    TypeAndSettle(Howell().HowellTables, QStringLiteral("5"));
    EXPECT_FALSE(Howell().HowellRover->isChecked());
    EXPECT_EQ(Window().MovTitle->text(), "5 table Howell");
    TypeAndSettle(Howell().HowellTables, QStringLiteral("3"));
    EXPECT_FALSE(Howell().HowellRover->isEnabled());
    EXPECT_TRUE(Howell().ThreeTableHowell->isVisible());
    EXPECT_FALSE(Window().BoardInitData->isVisible());
    EXPECT_FALSE(Howell().TotalBoards->isVisible());
}

TEST_F(WizardPagesTest, SwissPairsThroughThePage)
{
    // Opens the wizard on the Swiss page through its defaults and not by a click on the tab.
    Window().SetToDefaults(0, MovementWizardState::SwissTabNo());
    Settle();
    EXPECT_EQ(Window().BasicType->currentIndex(), 2);
    EXPECT_EQ(Window().MovTitle->text(), "6 table Swiss");
    EXPECT_EQ(Swiss().SwissTables->text(), "6");
    EXPECT_EQ(Swiss().SwissBpMatch->text(), "4");
    EXPECT_EQ(Swiss().SwissHabno->text(), "24");
    EXPECT_EQ(Swiss().cbGroupings->count(), 5);
    EXPECT_EQ(Swiss().cbGroupings->currentText(), "Table groupings not required");
    EXPECT_FALSE(Swiss().oSwissSkipBoardsDealt->isEnabled());

    Swiss().SwissTablesScroll->setValue(12);
    Swiss().SwissBpmScroll->setValue(9);
    Settle();
    EXPECT_EQ(Swiss().cbGroupings->currentText(), "Tables in groups of 6");
    Choose(Swiss().cbGroupings,
           QStringLiteral("Tables in groups of 6 arranged as two parallel rows with 3 tables per row"));
    // Checked before the click because a disabled button ignores the mouse; the option became
    // available with the grouping in two parallel rows.
    ASSERT_TRUE(Swiss().oSwissSkipBoardsDealt->isEnabled());
    Tick(Swiss().oSwissSkipBoardsDealt);
    Settle();
    EXPECT_TRUE(Window().State().Swiss().SkipDealt());

    Tick(Swiss().cbTriple);
    Settle();
    // With the triple, 9 boards already divide by 3 and stay, while the 10 set below is raised to
    // 12.
    EXPECT_EQ(Swiss().SwissBpMatch->text(), "9");
    EXPECT_EQ(Window().MovTitle->text(), "12 table Swiss with triple");
    Swiss().SwissBpmScroll->setValue(10);
    Settle();
    EXPECT_EQ(Swiss().SwissBpMatch->text(), "12");

    // Without duplicated boards a match has two boards at least.
    Tick(Swiss().cbTriple);
    Tick(Swiss().oSingleBox);
    Swiss().SwissBpmScroll->setValue(1);
    Settle();
    EXPECT_EQ(Swiss().SwissBpMatch->text(), "2");
    // findText gives -1 when no entry matches, so the choice without groupings has left the list.
    EXPECT_EQ(Swiss().cbGroupings->findText("Table groupings not required"), -1);

    // The save dialog is cancelled, and the movement must still be handed over.
    wizardHost.fileNames << QString();
    ASSERT_TRUE(Window().OK->isEnabled()) << Window().ErrorMsg->text().toStdString();
    QTest::mouseClick(Window().OK, Qt::LeftButton);
    ASSERT_NE(Window().NewMovement(), nullptr) << Window().ErrorMsg->text().toStdString();
    EXPECT_TRUE(Window().NewMovement()->IsSwissPairs());
    EXPECT_EQ(Window().NewMovement()->MaxTableNo(), 12);
}

TEST_F(WizardPagesTest, TheRevolvingPageNeedsNoChoices)
{
    Window().BasicType->setCurrentIndex(3);
    Settle();
    EXPECT_EQ(Window().MovTitle->text(), "2 table revolving teams");
    // The table is found by its object name among the page's children; findChild gives null if
    // none matches, hence the fatal check.
    auto* drawn = Window().RevolvingSettings->findChild<QTableWidget*>(QStringLiteral("RevolvingTable"));
    ASSERT_NE(drawn, nullptr);
    // Rows and columns count from 0, so this is the third cell of the third row.
    EXPECT_EQ(drawn->item(2, 2)->text(), "3");
    EXPECT_TRUE(Window().OK->isEnabled()) << Window().ErrorMsg->text().toStdString();
    wizardHost.fileNames << QString();
    QTest::mouseClick(Window().OK, Qt::LeftButton);
    ASSERT_NE(Window().NewMovement(), nullptr);
    EXPECT_EQ(Window().NewMovement()->MaxRoundsPerTable(), 3);
}

// Every scroller of the wizard's pages counts up: its upper arrow and the up key
// raise the value, the down key lowers it.
TEST_F(WizardPagesTest, EveryScrollerRaisesItsValueOnTheUpArrow)
{
    // Collects the scrollers really tried, so a run in which the filter below skips them cannot
    // pass unnoticed.
    QStringList tried;
    for (const WizardPage page : {WizardPage::Mitchell, WizardPage::Howell, WizardPage::SwissPairs}) {
        Window().BasicType->setCurrentIndex(static_cast<int>(page) - 1);
        QCoreApplication::processEvents();
        for (QScrollBar* bar : Window().findChildren<QScrollBar*>()) {
            // findChildren also returns the bars inside lists and grids, which the name's ending
            // leaves out. A hidden bar takes no clicks, and one whose ends are equal cannot move.
            if (!bar->objectName().endsWith(QStringLiteral("Scroll")) || !bar->isVisible()
                || bar->minimum() == bar->maximum())
                continue;
            SCOPED_TRACE(bar->objectName().toStdString());
            tried << bar->objectName();
            // The middle leaves room both ways, and the two rises need two steps above it: with
            // steps of one, a bar from 1 to 5 starts at 3 and reaches 4, then 5.
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
            QCoreApplication::processEvents();
            // Read back and not computed, since the page may change the value in answer to it.
            const int start = bar->value();
            // Two pixels below the top edge lies within the upper arrow of a vertical bar.
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));
            EXPECT_GT(bar->value(), start) << "the upper arrow";
            const int raised = bar->value();
            QTest::keyClick(bar, Qt::Key_Up);
            EXPECT_GT(bar->value(), raised) << "the up key";
            const int up = bar->value();
            QTest::keyClick(bar, Qt::Key_Down);
            EXPECT_LT(bar->value(), up) << "the down key";
        }
    }
    // A scroller that is renamed, hidden or left without a range would be skipped above and is
    // caught here by name.
    for (const char* name :
         {"TableScroll", "HwlTableScroll", "SwissTablesScroll", "SwissBpmScroll", "SwissHabNoScroll"})
        EXPECT_TRUE(tried.contains(QString::fromLatin1(name))) << name;
}

}  // namespace
}  // namespace qm
