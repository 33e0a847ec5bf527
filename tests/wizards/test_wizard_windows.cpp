// The wizard's windows on the offscreen platform: the rover dialogs as keys reach
// them, the round-1 grid and its cell editor, and a Mitchell evening through the
// window with a scripted main window.
#include "program/foundation/windows/FigureBox.h"
#include "program/wizards/windows/HowellSettingsPage.h"
#include "program/wizards/windows/MitchellRoverMovementWindow.h"
#include "program/wizards/windows/MovementWizardWindow.h"
#include "program/wizards/windows/RoverDetailsWindow.h"
#include "tests/support/MovementChecker.h"
#include "tests/wizards/WizardWindowFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

// Separates two kinds of objection. A text that is no valid sequence greys OK, while a valid but
// unusual one only brings a warning. Cancelled starts out true and turns false only through OK, so
// closing the dialog in any other way counts as cancelling.
TEST(MitchellRoverWindow, SequenceIsReadWholeAndHandedOverOnOK)
{
    frmMitchellRoverMovement dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mitchell Rover Seating Position"));
    dialog.Initialise(6);
    // The default lists the odd tables and then the even ones after a first round sat out: for six
    // tables 1, 3, 5, 2, 4.
    EXPECT_EQ(dialog.RoverSeatList->text(), QStringLiteral("-,1,3,5,2,4"));
    EXPECT_EQ(dialog.ErrorPrompt->text(), QString());
    EXPECT_TRUE(dialog.OK->isEnabled());

    // Keys that make no sequence over six tables stay where they are typed; leaving
    // the box shows it refused and greys OK, which hands nothing over.
    const struct {
        // The first text joins the final 4 to make 47, a table that does not exist, and adds a
        // trailing comma; the second is no number; the third gives a seventh entry where six are
        // wanted.
        const char* typed;  // after the default sequence
        const char* kept;
    } refused[] = {{"7,", "-,1,3,5,2,47,"}, {"x", "-,1,3,5,2,4x"}, {",6", "-,1,3,5,2,4,6"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        dialog.Initialise(6);
        // Puts the cursor at the end with nothing selected, so that the keys are added to the
        // default sequence and do not replace it.
        dialog.RoverSeatList->end(false);
        QTest::keyClicks(dialog.RoverSeatList, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.RoverSeatList->text(), QString::fromLatin1(c.kept));
        // Return commits the text, which is the moment the box judges it. The tooltip on OK must
        // then give the same reason as the box.
        QTest::keyClick(dialog.RoverSeatList, Qt::Key_Return);
        EXPECT_FALSE(FigureRefusal(*dialog.RoverSeatList).isEmpty());
        EXPECT_FALSE(dialog.OK->isEnabled());
        EXPECT_EQ(dialog.OK->toolTip(), FigureRefusal(*dialog.RoverSeatList));
        EXPECT_TRUE(dialog.Cancelled());
    }
    // Initialise also clears a refusal left by earlier typing, so a dialog used again starts with
    // OK enabled.
    dialog.Initialise(6);
    EXPECT_TRUE(FigureRefusal(*dialog.RoverSeatList).isEmpty());
    EXPECT_TRUE(dialog.OK->isEnabled());

    // The first three entries of the warnings show which comes first: "3,3" also has the rover
    // playing round 1, but it is the repeated table that is named.
    const struct {
        const char* typed;
        const char* warning;
    } cases[] = {
        {"3,3", "Rover visits table 3 more than once"},
        {"1,2,1,2", "Rover visits tables 1-2 more than once"},
        {"2,-", "Rover normally sits out round 1.  You have them down to play."},
    };
    for (const auto& c : cases) {
        Type(dialog.RoverSeatList, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.RoverSeatList->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.ErrorPrompt->text(), QString::fromLatin1(c.warning)) << c.typed;
    }

    dialog.Initialise(6);
    EXPECT_TRUE(dialog.Cancelled());
    // OK hands over the direction chosen as well as the tables, and the dash of the default
    // sequence arrives as 0.
    dialog.optEW->setChecked(true);
    dialog.OK->click();
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_FALSE(dialog.SitsNS());
    EXPECT_EQ(dialog.RoverTables(), (std::vector<int>{0, 1, 3, 5, 2, 4}));
}

// The seats handed over are those the sequence read as: a space beside a comma is
// nothing, a no-break space is no blank the list is parted by, and it is refused
// rather than read as a round sat out.
TEST(MitchellRoverWindow, TheSeatsHandedOverAreThoseTheSequenceReadAs)
{
    // Looks like a blank on the screen but is a different character from the ordinary space.
    const QChar noBreak(0x00a0);
    const struct {
        QString typed;
        // The one field serves two checks, since a refused dialog hands over an empty list: OK
        // must be enabled, and the dialog not cancelled, just when the list has entries.
        std::vector<int> seats;  // empty: refused
    } cases[] = {
        {QStringLiteral("-,1,3,5,7, 2,4"), {0, 1, 3, 5, 7, 2, 4}},
        {QStringLiteral("-,1,3,5,7,") + noBreak + QStringLiteral("2,4"), {}},
        {QStringLiteral("-,1,3,5,7,2") + noBreak + QStringLiteral(",4"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        frmMitchellRoverMovement dialog;
        dialog.Initialise(7);
        Type(dialog.RoverSeatList, c.typed);
        EXPECT_EQ(dialog.RoverSeatList->text(), c.typed);
        QTest::keyClick(dialog.RoverSeatList, Qt::Key_Return);
        EXPECT_EQ(dialog.OK->isEnabled(), !c.seats.empty());
        // On a disabled button click() does nothing, so in the refused cases this line shows that
        // no seats get out.
        dialog.OK->click();
        EXPECT_EQ(dialog.Cancelled(), c.seats.empty());
        EXPECT_EQ(dialog.RoverTables(), c.seats);
    }
}

// The check box is ticked by the click before the dialog has been answered. Cancelling has to take
// the tick back and leave no rover rounds in the state; OK keeps the tick and stores all seven.
TEST_F(WizardWindowTest, CancellingTheRoverDialogUnticksTheRover)
{
    int tables = 0;
    // The script captures this by reference, so changing it later switches the same script from
    // Cancel to OK.
    bool cancel = true;
    runner.on<frmMitchellRoverMovement>(QStringLiteral("frmMitchellRoverMovement"), [&](frmMitchellRoverMovement& d) {
        // Entries are one more than commas; 7 shows that the dialog was set up for the page's own
        // table count.
        tables = static_cast<int>(d.RoverSeatList->text().count(u',')) + 1;
        (cancel ? d.Cancel : d.OK)->click();
        return d.result();
    });
    Window().MitchellRover->click();
    EXPECT_EQ(tables, 7);
    EXPECT_FALSE(Window().MitchellRover->isChecked());
    EXPECT_EQ(Window().State().MitchellRoverRounds(), 0);

    cancel = false;
    Window().MitchellRover->click();
    // Lets the pending check run; the title and OK are brought up to date by it and not by the
    // click itself.
    Settle();
    EXPECT_TRUE(Window().MitchellRover->isChecked());
    EXPECT_EQ(Window().State().MitchellRoverRounds(), 7);
    EXPECT_EQ(Window().MovTitle->text(), QStringLiteral("7 table two-winner Mitchell with Rover"));
}

// A rover chosen on the Howell page belongs to the Howell: the Mitchell made after
// it, its name and its pairs carry no rover.
TEST_F(WizardWindowTest, AHowellRoverIsNamedOnlyOnTheHowell)
{
    runner.on<frmRoverDetails>(QStringLiteral("frmRoverDetails"), [](frmRoverDetails& d) {
        d.OK->click();
        return d.result();
    });
    Howell4();
    Window().HowellControls->HowellRover->click();
    Settle();
    EXPECT_EQ(Window().MovTitle->text(), QStringLiteral("4 table Howell with Rover"));

    const struct {
        int page;
        const char* title;
    } cases[] = {{0, "7 table two-winner Mitchell"}, {2, "6 table Swiss"}, {1, "4 table Howell with Rover"}};
    // Page 0 is the Mitchell, 1 the Howell and 2 the Swiss. The Howell comes last to show that its
    // rover was set aside during the visits to the other pages, not thrown away.
    for (const auto& c : cases) {
        Window().BasicType->setCurrentIndex(c.page);
        Settle();
        EXPECT_EQ(Window().MovTitle->text(), QString::fromLatin1(c.title)) << c.page;
    }

    // The Howell still holds its rover at this point, so the movement made from the Mitchell page
    // proves that the generator gets the settings of the current page only.
    Window().BasicType->setCurrentIndex(0);
    Settle();
    wizardHost.fileNames << CardPath("plain.mov");
    Window().OK->click();
    ASSERT_NE(Window().NewMovement(), nullptr);
    EXPECT_EQ(Window().NewMovement()->MovementName(), QStringLiteral("7 table two-winner Mitchell"));
    EXPECT_EQ(CheckMovement(*Window().NewMovement(), {.meetings = Meetings::AtMostOnce}), QStringList());
}

// For 9 tables the usual sequence has a rover sitting NS meet EW 16 twice: the
// dialog offers one that fits, for the pole chosen, and OK is then enabled.
TEST_F(WizardWindowTest, TheRoverDialogOffersASequenceThatFitsTheMitchell)
{
    Window().show();
    Type(Window().MitchellTables, QStringLiteral("9"));
    Settle();
    QString offeredNS;
    QString offeredEW;
    // The script tries both directions and reads the sequence after each, as every change of
    // direction makes a new offer. It goes back to North-South before OK, so that is the rover the
    // window takes.
    runner.on<frmMitchellRoverMovement>(QStringLiteral("frmMitchellRoverMovement"), [&](frmMitchellRoverMovement& d) {
        d.optNS->click();
        offeredNS = d.RoverSeatList->text();
        d.optEW->click();
        offeredEW = d.RoverSeatList->text();
        d.optNS->click();
        d.OK->click();
        return d.result();
    });
    Window().MitchellRover->click();
    Settle();
    // The usual sequence would have been refused for this direction. The offers must also equal
    // the state's own, so dialog and state cannot drift apart.
    EXPECT_NE(offeredNS, QStringLiteral("-,1,5,9,2,4,7,3,6"));
    EXPECT_EQ(offeredNS, Window().State().MitchellRoverDefault(true));
    EXPECT_EQ(offeredEW, Window().State().MitchellRoverDefault(false));
    EXPECT_TRUE(Window().MitchellRover->isChecked());
    EXPECT_EQ(Window().ErrorMsg->text(), QString());
    EXPECT_TRUE(Window().OK->isEnabled());
}

// The expected first boards come from sets of 21 / 7 = 3: table 4 starts with the fifth set, at 4
// x 3 + 1 = 13. With 14 boards the sets shrink to 2 and the same table starts at 4 x 2 + 1 = 9.
TEST_F(WizardWindowTest, GridShowsTheLayoutAndFollowsTheTotal)
{
    Howell4();
    const int firstBoards[] = {1, 4, 7, 13};
    const int ns[] = {8, 5, 2, 3};
    const int ew[] = {1, 6, 4, 7};
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(Cell(t, 0), QString::number(t));
        EXPECT_EQ(Cell(t, 1), QString::number(firstBoards[t - 1]));
        EXPECT_EQ(Cell(t, 2), QString::number(ns[t - 1]));
        EXPECT_EQ(Cell(t, 3), QString::number(ew[t - 1]));
    }
    Window().State().SetTotalBoards(14);
    // The state was changed directly and not through a control, so the window has to be told to
    // show it.
    Window().ShowState();
    EXPECT_EQ(Cell(4, 1), QStringLiteral("9"));

    Window().State().SetHowell(12, 0, 23);
    Window().ShowState();
    Settle();
    EXPECT_EQ(Window().BoardInitData->rowCount(), 12);
    EXPECT_EQ(Cell(12, 0), QStringLiteral("12"));
    EXPECT_EQ(Cell(12, 1), QString());
    // A blank cell reads as -1, which keeps it apart from any board number.
    EXPECT_EQ(Window().State().Grid().GetFirstBoard(5), -1);
    EXPECT_EQ(Window().ErrorMsg->text(), QStringLiteral("Please specify initial boards for table 1"));
    EXPECT_FALSE(Window().OK->isEnabled());
}

// Covers what the editor accepts, where Return moves it, and which ways of leaving a cell store
// the value. There are 21 boards here, so 30 and 0 both lie outside the range.
TEST_F(WizardWindowTest, CellEditorTakesOnlyNumbersThatFit)
{
    Howell4();
    ClickCell(2, 1);
    ASSERT_TRUE(Window().InputBox->isVisible());
    EXPECT_EQ(Window().InputBox->text(), QStringLiteral("4"));
    // A board past the total stays as typed, pink, and is never stored.
    QTest::keyClicks(Window().InputBox, QStringLiteral("30"));
    EXPECT_EQ(Window().InputBox->text(), QStringLiteral("30"));
    EXPECT_EQ(Window().InputBox->palette().color(QPalette::Base), QColor(255, 192, 192));

    Type(Window().InputBox, QStringLiteral("0"));
    EXPECT_EQ(Window().InputBox->palette().color(QPalette::Base), QColor(255, 192, 192));
    QTest::keyClick(Window().InputBox, Qt::Key_Return);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("4"));  // never stored
    // The editor judges only the range, so 5 is taken and Return goes on to the North-South
    // column. That it is not the first board of a set is for the page's check to say.
    Type(Window().InputBox, QStringLiteral("5"));
    QTest::keyClick(Window().InputBox, Qt::Key_Return);
    EXPECT_EQ(Window().State().Grid().EditColumn(), RoundOneGrid::kNS);

    // Escape closes the editor without storing the 6, so the cell keeps pair 5.
    Type(Window().InputBox, QStringLiteral("6"));
    QTest::keyClick(Window().InputBox, Qt::Key_Escape);
    EXPECT_FALSE(Window().InputBox->isVisible());
    EXPECT_EQ(Cell(2, 2), QStringLiteral("5"));

    // From the last column Return goes to the first editable column of the next table. In the last
    // cell of the last table there is nowhere to go, and the editor stays where it is.
    ClickCell(3, 3);
    QTest::keyClick(Window().InputBox, Qt::Key_Return);
    EXPECT_EQ(Window().State().Grid().EditRow(), 4);
    EXPECT_EQ(Window().State().Grid().EditColumn(), RoundOneGrid::kFirstBoard);
    ClickCell(4, 3);
    QTest::keyClick(Window().InputBox, Qt::Key_Return);
    EXPECT_EQ(Window().State().Grid().EditRow(), 4);
    EXPECT_EQ(Window().State().Grid().EditColumn(), RoundOneGrid::kEW);

    // A value typed and committed by moving on reaches the grid and the check.
    ClickCell(2, 1);
    Type(Window().InputBox, QStringLiteral("5"));
    QTest::keyClick(Window().InputBox, Qt::Key_Down);
    // The grid holds the value as soon as the editor moves on, but the message comes from the
    // check that runs afterwards.
    Settle();
    EXPECT_EQ(Cell(2, 1), QStringLiteral("5"));
    EXPECT_EQ(Window().ErrorMsg->text(), QStringLiteral("First board at table 2 is not first in set."));
}

// A slip of a key in a cell ("1O") is refused with the reason on the cell and on OK:
// OK makes no movement from the cell's old value, leaving the cell (by the focus or by a
// key that moves on) does not drop what was typed, and Escape puts the old value back.
TEST_F(WizardWindowTest, ARefusedCellHoldsOKBackWithItsReason)
{
    Howell4();
    ASSERT_TRUE(Window().OK->isEnabled());
    ClickCell(2, 2);
    const QString before = Cell(2, 2);
    // A figure 1 followed by the letter O, not the number ten.
    Type(Window().InputBox, QStringLiteral("1O"));
    EXPECT_EQ(Window().InputBox->text(), QStringLiteral("1O"));
    EXPECT_FALSE(Window().InputBox->toolTip().isEmpty());
    EXPECT_FALSE(Window().OK->isEnabled());
    EXPECT_EQ(Window().OK->toolTip(), Window().InputBox->toolTip());

    QTest::mouseClick(Window().OK, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(Window().isVisible());
    // Rejected is also the result of a dialog that has not been finished, so it is read together
    // with the window still being visible.
    EXPECT_EQ(Window().result(), QDialog::Rejected);
    EXPECT_TRUE(Window().InputBox->isVisible());
    EXPECT_EQ(Window().InputBox->text(), QStringLiteral("1O"));
    EXPECT_EQ(Cell(2, 2), before);
    // Moving the focus would normally commit and close the editor; with a refused text it has to
    // stay open and keep what was typed.
    Window().MovTitle->setFocus();
    Settle();
    EXPECT_TRUE(Window().InputBox->isVisible());
    EXPECT_EQ(Window().InputBox->text(), QStringLiteral("1O"));
    // Nor does a key that moves on: the text stays in its cell's editor, with the reason.
    Window().InputBox->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(Window().InputBox, key);
        EXPECT_TRUE(Window().InputBox->isVisible()) << key;
        EXPECT_EQ(Window().InputBox->text(), QStringLiteral("1O")) << key;
        EXPECT_EQ(Window().State().Grid().EditRow(), 2) << key;
        EXPECT_EQ(Window().State().Grid().EditColumn(), RoundOneGrid::kNS) << key;
        EXPECT_FALSE(Window().OK->isEnabled()) << key;
    }

    Window().InputBox->setFocus();
    QTest::keyClick(Window().InputBox, Qt::Key_Escape);
    EXPECT_FALSE(Window().InputBox->isVisible());
    EXPECT_EQ(Cell(2, 2), before);
    EXPECT_TRUE(Window().OK->isEnabled());
}

// Runs the whole way as a user would, from ticking a round to the saved file, and then uses the
// same window again to show that Cancel hands back nothing from the earlier run.
TEST_F(WizardWindowTest, MitchellEveningThroughTheWindow)
{
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Movement Wizard"));
    EXPECT_EQ(Window().MitchellTables->text(), QStringLiteral("7"));
    EXPECT_EQ(Window().ArrowList->count(), 7);
    // List rows count from 0, so item 6 is round 7, the last one.
    Window().ArrowList->item(6)->setCheckState(Qt::Checked);
    // A change greys OK at once and the check that may enable it again runs later. This keeps OK
    // from acting on settings not yet checked.
    EXPECT_FALSE(Window().OK->isEnabled());  // until the check has run
    Settle();
    EXPECT_TRUE(Window().OK->isEnabled());
    EXPECT_EQ(Window().FirstEWPair->text(), QStringLiteral("8"));
    EXPECT_EQ(Window().MovTitle->text(), QStringLiteral("7 table Mitchell, arrow switch last round"));

    wizardHost.fileNames << CardPath("window.mov");
    Window().OK->click();
    EXPECT_EQ(Window().result(), QDialog::Accepted);
    ASSERT_NE(Window().NewMovement(), nullptr);
    EXPECT_EQ(Window().NewMovement()->MovementName(), QStringLiteral("7 table Mitchell, arrow switch last round"));
    EXPECT_TRUE(QFile::exists(CardPath("window.mov")));
    EXPECT_EQ(CheckMovement(*Window().NewMovement(), {.meetings = Meetings::AtMostOnce}), QStringList());

    // The window still holds the accepted movement; the reset has to drop it, or the Cancel that
    // follows would appear to return one.
    Window().SetToDefaults(0, 0);
    EXPECT_EQ(Window().NewMovement(), nullptr);
    Window().Cancel->click();
    EXPECT_EQ(Window().NewMovement(), nullptr);
    EXPECT_EQ(Window().result(), QDialog::Rejected);
}

// Drives each control and reads the result back from the window. Settle is needed after each
// change, since messages, titles and enabled boxes are updated by the delayed check.
TEST_F(WizardWindowTest, TypedTablesAndTitleGoThroughTheState)
{
    Type(Window().MitchellTables, QStringLiteral("100"));
    EXPECT_EQ(Window().MitchellTables->text(), QStringLiteral("100"));
    Settle();
    EXPECT_EQ(Window().ErrorMsg->text(), QStringLiteral("Type a number from 0 to 99"));
    EXPECT_FALSE(Window().OK->isEnabled());
    Type(Window().MitchellTables, QStringLiteral("2"));
    Settle();
    EXPECT_EQ(Window().ErrorMsg->text(), QStringLiteral("Please select at least 3 tables"));
    EXPECT_FALSE(Window().OK->isEnabled());
    EXPECT_FALSE(Window().MitchellRover->isEnabled());

    Type(Window().MitchellTables, QStringLiteral("8"));
    Settle();
    EXPECT_TRUE(Window().EvenTablesFrame->isEnabled());
    EXPECT_EQ(Window().SkipMovement->text(), QStringLiteral("Moving pairs skip after 4 rounds"));
    Window().SkipMovement->click();
    Settle();
    // A skip with 8 tables leaves 7 rounds, so the list loses its last row.
    EXPECT_EQ(Window().ArrowList->count(), 7);
    EXPECT_EQ(Window().MovTitle->text(), QStringLiteral("8 table two-winner skip Mitchell"));

    Type(Window().MovTitle, QStringLiteral("Club night"));
    // Moving the boards up rebuilds the settings but leaves a typed title alone; the scroll bar
    // below replaces it with the automatic one.
    Window().BoardsUp->click();
    Settle();
    EXPECT_EQ(Window().MovTitle->text(), QStringLiteral("Club night"));
    Window().TableScroll->setValue(9);
    Settle();
    EXPECT_EQ(Window().MovTitle->text(), QStringLiteral("9 table two-winner Mitchell"));

    Window().SamePairNos->click();
    Settle();
    EXPECT_EQ(Window().FirstEWPair->text(), QStringLiteral("1"));
    EXPECT_FALSE(Window().FirstEWPair->isEnabled());
}

// The helper runs the wizard once and returns its movement, or null after Cancel. The last
// argument is the section: 2 puts "Section B" in the caption.
TEST_F(WizardWindowTest, RunMovementWizardReturnsTheMovementOrNone)
{
    competition.MakeSureSectionExists(1, 2);
    QString caption;
    runner.on<frmMovementWizard>(QStringLiteral("frmMovementWizard"), [&caption](frmMovementWizard& w) {
        caption = w.windowTitle();
        w.ArrowList->item(6)->setCheckState(Qt::Checked);
        // OK stays greyed until the check has run, and a click on a disabled button does nothing.
        // Without handling the pending events here the wizard would end without a movement.
        QCoreApplication::processEvents();
        w.OK->click();
        return w.result();
    });
    // The save is declined, and the movement must come back all the same.
    wizardHost.fileNames << QString();
    std::shared_ptr<cMovement> made = RunMovementWizard(wizardHost, Context(), results, prompter, runner, nullptr, 2);
    EXPECT_EQ(caption, QStringLiteral("Movement Wizard  (Section B)"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->MovementName(), QStringLiteral("7 table Mitchell, arrow switch last round"));

    // Takes the place of the earlier script for the same window, so the second run is cancelled.
    runner.on<frmMovementWizard>(QStringLiteral("frmMovementWizard"), [](frmMovementWizard& w) {
        w.Cancel->click();
        return w.result();
    });
    EXPECT_EQ(RunMovementWizard(wizardHost, Context(), results, prompter, runner, nullptr, 0), nullptr);
}

// Supplies the rover dialog's tests with a Howell of a given size and with readers for its two
// lists.
class RoverDetailsTest : public WizardTest {
protected:
    static QStringList Items(const QListWidget& list)
    {
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items << list.item(i)->text();
        return items;
    }
    static QString Current(const QListWidget& list)
    {
        // Gives an empty string when no row is current, so a missing choice fails the comparison
        // without a null pointer being followed.
        return list.currentItem() ? list.currentItem()->text() : QString();
    }
    void Howell(int tables)
    {
        Wizard().SelectPage(WizardPage::Howell);
        // The default number of boards is taken for 2 x tables - 1 rounds, for example 7 rounds
        // with 4 tables, so the layout is one the page accepts.
        Wizard().SetHowell(tables, 0, MovementWizardState::DefaultTotalBoards(2 * tables - 1));
    }
    // The dialog's answer given to the wizard, as its rover box does.
    void GiveToWizard(const frmRoverDetails& dialog)
    {
        // Starts from the wizard's current values and changes only the rover's three, so the
        // tables, boards and stationary pairs stay as they were.
        HowellValues values = Wizard().Howell();
        values.roverTable = dialog.RoverTable;
        values.roverNS = dialog.RoverNS;
        values.roverStartRound = dialog.RoverStartRound;
        Wizard().SetHowellValues(values);
    }
};

// Takes the dialog's own suggestion unchanged through the wizard into a finished movement, so a
// suggested seat or round that did not work would be caught here.
TEST_F(RoverDetailsTest, AFourTableHowellOffersTheMovingPairsSeats)
{
    Howell(4);
    frmRoverDetails dialog(Wizard());
    dialog.Initialise();
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Rover Pair Details");
    // Pair 8 stays at table 1: none of its seats is offered.
    EXPECT_EQ(Items(*dialog.RoverSeat),
              (QStringList{"Table 2NS", "Table 2EW", "Table 3NS", "Table 3EW", "Table 4NS", "Table 4EW"}));
    // Table 2 seats North-South pair 5 against East-West pair 6; the seat suggested is that of
    // pair 6, whose number is one above its opponent's.
    EXPECT_EQ(Current(*dialog.RoverSeat), "Table 2EW");
    EXPECT_EQ(Items(*dialog.StartRound),
              (QStringList{"Round 1", "Round 2", "Round 3", "Round 4", "Round 5", "Round 6", "Round 7"}));
    EXPECT_EQ(Current(*dialog.StartRound), "Round 2");

    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.RoverTable, 2);
    EXPECT_FALSE(dialog.RoverNS);
    EXPECT_EQ(dialog.RoverStartRound, 2);

    GiveToWizard(dialog);
    EXPECT_EQ(Wizard().Title(), "4 table Howell with Rover");
    ASSERT_TRUE(Wizard().OKEnabled()) << Wizard().ErrorMsg().toStdString();
    wizardHost.fileNames << CardPath("rover.mov");
    ASSERT_TRUE(Wizard().OK()) << Wizard().ErrorMsg().toStdString();
    cMovement& m = *Wizard().NewMovement;
    // Pair 9 takes the East-West seat of table 2 from round 2 on.
    for (int round = 1; round <= 7; ++round) {
        int ns = 0, ew = 0, south = 0, west = 0;
        m.GetTableCardInfo(2, round, ns, ew, south, west);
        // Compared as an equality, so it fails both if the rover is missing from round 2 on and if
        // it already sits there in round 1.
        EXPECT_EQ(ew == 9, round >= 2) << round;
    }
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());

    // A stationary pair moved opposite the rover's seat.
    Wizard().Grid().SetCell(1, RoundOneGrid::kNS, QStringLiteral("5"));
    // Pairs 5 and 8 change places, so each pair still has exactly one seat and the only thing
    // wrong is that pair 8 now faces the rover at table 2.
    Wizard().Grid().SetCell(2, RoundOneGrid::kNS, QStringLiteral("8"));
    Wizard().GridChanged();
    EXPECT_EQ(Wizard().ErrorMsg(), "Rover pair cannot oppose a stationary pair.");
}

// The seat is chosen by a key and the round by the mouse, so both lists are shown to feed the
// values read after OK. Down from the suggested "Table 2EW" lands on "Table 3NS".
TEST_F(RoverDetailsTest, KeysAndClicksChooseTheSeatAndRoundCancelKeepsNothing)
{
    Howell(4);
    frmRoverDetails dialog(Wizard());
    dialog.Initialise();
    dialog.show();
    dialog.RoverSeat->setFocus();
    QTest::keyClick(dialog.RoverSeat, Qt::Key_Down);
    const QRect third = dialog.StartRound->visualItemRect(dialog.StartRound->item(2));
    // The click goes to the viewport, because that is the widget on which a Qt list receives the
    // mouse and in whose coordinates visualItemRect answers.
    QTest::mouseClick(dialog.StartRound->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.RoverTable, 3);
    EXPECT_TRUE(dialog.RoverNS);
    EXPECT_EQ(dialog.RoverStartRound, 3);

    // Without a seat or a round chosen OK is greyed and says why; Enter does nothing.
    const QString why = QStringLiteral("Choose the seat the rover pair takes and the round it starts from.");
    for (QListWidget* list : {dialog.RoverSeat, dialog.StartRound}) {
        // Brings back both suggested choices, so each pass clears one list only and shows that
        // either one missing is enough to grey OK.
        dialog.Initialise();
        dialog.show();
        EXPECT_TRUE(dialog.OK->isEnabled());
        list->clearSelection();
        EXPECT_FALSE(dialog.OK->isEnabled()) << list->objectName().toStdString();
        EXPECT_EQ(dialog.OK->toolTip(), why);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
    }
    // The round list was the last to be cleared, and its seat list still has a choice; picking a
    // round is therefore enough to enable OK again.
    dialog.StartRound->setCurrentRow(2);
    EXPECT_TRUE(dialog.OK->isEnabled());
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// With three tables the Howell leaves out only the North-South seat of table 1, whereas with four
// tables both seats there were missing. The Mitchell offers the East-West seats alone.
TEST_F(RoverDetailsTest, ThreeTablesAndTheMitchellPageOfferFixedSeats)
{
    Howell(3);
    frmRoverDetails dialog(Wizard());
    dialog.Initialise();
    EXPECT_EQ(Items(*dialog.RoverSeat), (QStringList{"Table 1EW", "Table 2NS", "Table 2EW", "Table 3NS", "Table 3EW"}));
    EXPECT_EQ(Current(*dialog.RoverSeat), "Table 1EW");
    // Three tables play 2 x 3 - 1 = 5 rounds, and the rover may start in any of them.
    EXPECT_EQ(dialog.StartRound->count(), 5);

    Wizard().SelectPage(WizardPage::Mitchell);
    TypeTables(QStringLiteral("3"));
    // The same dialog is set up again after the wizard has changed page, so its lists must be
    // refilled from the wizard and keep nothing of the Howell.
    dialog.Initialise();
    EXPECT_EQ(Items(*dialog.RoverSeat), (QStringList{"Table 1EW", "Table 2EW", "Table 3EW"}));
    EXPECT_EQ(Current(*dialog.RoverSeat), "Table 1EW");
    EXPECT_EQ(dialog.StartRound->count(), Wizard().ActualMitchellRounds());
}

TEST_F(RoverDetailsTest, TheSeatOfTheFollowedPairIsChosenTheLastTableWinning)
{
    Howell(4);
    // Table 3 seats NS pair 4 against EW pair 3, and no later table follows on.
    const struct {
        // Only table 3 has neighbouring numbers, 4 against 3, and the higher one sits North-South.
        // Tables 2 and 4, with 1 against 5 and 6 against 2, have none, so the suggestion moves
        // from its usual "Table 2EW" to "Table 3NS".
        int table, ns, ew;
    } layout[] = {{2, 1, 5}, {3, 4, 3}, {4, 6, 2}};
    for (const auto& row : layout) {
        Wizard().Grid().SetCell(row.table, RoundOneGrid::kNS, QString::number(row.ns));
        Wizard().Grid().SetCell(row.table, RoundOneGrid::kEW, QString::number(row.ew));
    }
    // Made after the grid has been changed, so that the suggestion is worked out from the new
    // seats.
    frmRoverDetails dialog(Wizard());
    dialog.Initialise();
    EXPECT_EQ(Current(*dialog.RoverSeat), "Table 3NS");
}

}  // namespace
}  // namespace qm
