// The movement name, missing rounds, match length, board-set size and board choice
// dialogs on the offscreen platform, driven by keys and clicks.
#include "platform/ui/WindowPlacement.h"
#include "tests/movements/MovementFixture.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/Scripted.h"

#include "program/movements/WizardSettings.h"
#include "program/foundation/Trace.h"
#include "program/movements/windows/ChooseBoardsWindow.h"
#include "program/movements/windows/MissingRoundsWindow.h"
#include "program/movements/windows/MovementNameWindow.h"
#include "program/movements/windows/NewBpmWindow.h"
#include "program/movements/windows/SetBsgSizesWindow.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFile>
#include <QGroupBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

// Takes each dialog through the cycle its callers use: Initialise loads it, the user's keys and
// clicks change it, and Cancelled tells whether the result counts. Initialise sets Cancelled to
// true and OK clears it, so a dialog object can be used again after another Initialise. The
// dialogs differ in where the choice goes: missing rounds and board-set sizes are written to the
// movement on OK, while the name, match length and first board stay in the dialog for the caller
// to fetch. The fixtures build the movements whose round and board counts give the expected texts.
TEST(MovementNameWindow, OKNeedsANameAndBlanksAreKept)
{
    frmMovementName dialog;
    dialog.Initialise();
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Specify Movement Name");
    EXPECT_EQ(dialog.Prompt->text(),
              "Please specify a descriptive name for this movement in the box below (eg. 5 Table Howell)");
    EXPECT_TRUE(dialog.mName->text().isEmpty());
    EXPECT_FALSE(dialog.OK->isEnabled());

    QTest::keyClicks(dialog.mName, "x");
    EXPECT_TRUE(dialog.OK->isEnabled());
    QTest::keyClick(dialog.mName, Qt::Key_Backspace);
    EXPECT_FALSE(dialog.OK->isEnabled());

    // Blanks count as a name: three spaces enable OK, and the text comes back untrimmed.
    QTest::keyClicks(dialog.mName, "   ");
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.mName->text(), "   ");

    // The next use starts empty, with OK disabled again.
    dialog.Initialise();
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_TRUE(dialog.mName->text().isEmpty());
    EXPECT_FALSE(dialog.OK->isEnabled());
}

// A window manager draws the title bold beside the bar's icon and three buttons: the
// dialog opens wide enough for all of it.
TEST(MovementNameWindow, OpensWideEnoughForItsWholeTitle)
{
    frmMovementName dialog;
    dialog.Initialise();
    // The width is read after PlaceWindow, without showing the dialog.
    PlaceWindow(dialog);
    QFont bold = dialog.font();
    bold.setBold(true);
    // One icon and three buttons at 28 pixels each, 112 in all, on top of the title's width.
    constexpr int kIconAndButtons = 4 * 28;
    EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + kIconAndButtons);
}

TEST(MovementNameWindow, CancelAndEscapeGiveUp)
{
    frmMovementName dialog;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        dialog.Initialise();
        dialog.show();
        // With a name typed OK is enabled, so the dialog could have been accepted; leaving by
        // Escape or Cancel must still count as giving up.
        QTest::keyClicks(dialog.mName, "5 Table Howell");
        if (escape)
            QTest::keyClick(dialog.mName, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
        EXPECT_TRUE(dialog.Cancelled);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

class MissingRoundsTest : public MovementTest {
protected:
    std::shared_ptr<cMovement> Mitchell(int tables, int section = 1, int session = 1)
    {
        // Only the number of tables is set, the other wizard settings keep their defaults; seven
        // tables then give seven rounds.
        auto m = std::make_shared<cMovement>(Context());
        WizardSettings s;
        s.Mitchell.Tables = tables;
        m->InitialiseFromWizard(1, s);
        // The dialog is given the competition and not a movement, so the movement has to be
        // installed here before Initialise looks for it. The returned pointer shares the same
        // object, which lets a test read MissingRounds after the dialog has written it.
        competition.SetMovement(section, session, m);
        return m;
    }
    static QStringList Items(const QComboBox& box)
    {
        // Collecting the entries in a list lets one comparison check their text, number and order.
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items;
    }

    // Holds the current session, which decides whose movement the dialog works on; the
    // later-session test moves it to 2.
    AttachedResults results{competition, registry};
    ScriptedPrompter prompter;
};

TEST_F(MissingRoundsTest, OffersTheLastRoundsLeavingTwoPlayed)
{
    // Seven rounds less the two that stay played leave five choices, from one missing round to
    // five.
    const auto seven = Mitchell(7);
    ASSERT_EQ(seven->MaxRoundsPerTable(), 7);
    frmMissingRounds dialog(competition, prompter);
    dialog.Initialise(1);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Movement not complete");
    EXPECT_EQ(dialog.Prompt->text(), "In this competition, competitors will not be playing:");
    EXPECT_EQ(dialog.None->text(), "No missing rounds");
    EXPECT_EQ(Items(*dialog.nMissing), (QStringList{"the last round", "the last 2 rounds", "the last 3 rounds",
                                                    "the last 4 rounds", "the last 5 rounds"}));
    // No entry stands for zero missing rounds, so a complete movement shows nothing selected.
    EXPECT_EQ(dialog.nMissing->currentIndex(), -1);

    // Three rounds: only the last round is offered (at least two stay played, but
    // the last round always is).
    Mitchell(3);
    // The new movement has replaced the old one in the section, and only another Initialise
    // rebuilds the list from it.
    dialog.Initialise(1);
    EXPECT_EQ(Items(*dialog.nMissing), QStringList{"the last round"});
}

TEST_F(MissingRoundsTest, ChoosingWritesTheMovementNoneClearsItCancelKeepsIt)
{
    const auto m = Mitchell(7);
    // Set before Initialise, which selects the entry for a value already in the movement.
    m->MissingRounds = 3;
    frmMissingRounds dialog(competition, prompter);
    dialog.Initialise(1);
    dialog.show();
    EXPECT_EQ(dialog.nMissing->currentText(), "the last 3 rounds");

    // Down a line and OK: four rounds missing.
    dialog.nMissing->setFocus();
    // Entry 0 stands for one missing round, so the step from index 2 to 3 turns three rounds into
    // four.
    QTest::keyClick(dialog.nMissing, Qt::Key_Down);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 4);

    dialog.Initialise(1);
    dialog.show();
    EXPECT_EQ(dialog.nMissing->currentText(), "the last 4 rounds");
    // Moves the selection to three rounds, so Cancel has a real change to drop and the movement
    // must keep 4.
    QTest::keyClick(dialog.nMissing, Qt::Key_Up);
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 4);

    dialog.Initialise(1);
    dialog.show();
    // None is a button that finishes the dialog by itself: it writes 0 and counts as accepted,
    // without a click on OK.
    QTest::mouseClick(dialog.None, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 0);
}

TEST_F(MissingRoundsTest, OKWithNothingChosenMeansNoRoundsMissing)
{
    const auto m = Mitchell(7);
    frmMissingRounds dialog(competition, prompter);
    dialog.Initialise(1);
    m->MissingRounds = 2;  // changed behind the open dialog: it is read again at OK
    dialog.show();
    // The selection was made in Initialise, so the later change to 2 does not show in the list. OK
    // must then write 0 over that 2.
    ASSERT_EQ(dialog.nMissing->currentIndex(), -1);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 0);
}

TEST_F(MissingRoundsTest, ALaterSessionIsNamedAndItsSectionIsUsed)
{
    SessionPtr second;
    // The second session has to exist before a section and its movements can be put in it.
    competition.AddSession(second);
    competition.MakeSureSectionExists(2, 2);
    // The two sections get different table counts so that the length of the list shows which one
    // was read: five tables would offer three choices, seven offer five.
    const auto a = Mitchell(5, 1, 2);
    const auto b = Mitchell(7, 2, 2);
    results.SetCurrentSession(2);
    frmMissingRounds dialog(competition, prompter);
    dialog.Initialise(2);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Movement not complete in 2nd Session");
    ASSERT_EQ(dialog.nMissing->count(), 5);
    // Index 1 is the last 2 rounds. The value must reach section 2 alone and leave section 1 at 0.
    dialog.nMissing->setCurrentIndex(1);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_EQ(b->MissingRounds, 2);
    EXPECT_EQ(a->MissingRounds, 0);
}

TEST_F(MissingRoundsTest, AOneSectionSessionIgnoresTheSectionGiven)
{
    const auto m = Mitchell(5);
    frmMissingRounds dialog(competition, prompter);
    // There is no section 3 here; the three choices counted below come from the five rounds of the
    // only section's movement.
    dialog.Initialise(3);
    dialog.show();
    ASSERT_EQ(dialog.nMissing->count(), 3);
    dialog.nMissing->setCurrentIndex(0);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 1);
}

// ---- The match length of the next session -------------------------------------------

TEST(NewBpmWindow, UpAddsBoardsAndEscapeCancels)
{
    frmNewBpm dialog;
    dialog.Initialise(12);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Match Length for Next Session");
    EXPECT_EQ(dialog.Prompt->text(), "Boards per match in the next session:");
    EXPECT_EQ(dialog.SwissBpMatch->text(), "12");
    EXPECT_TRUE(dialog.Cancelled);
    // The keys go to the scroll bar and the text follows it, one board for each press: 12, 13, 14.
    QTest::keyClick(dialog.SwissBpmScroll, Qt::Key_Up);
    QTest::keyClick(dialog.SwissBpmScroll, Qt::Key_Up);
    EXPECT_EQ(dialog.SwissBpMatch->text(), "14");
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.BoardsPerMatch(), 14);

    dialog.Initialise(12);
    dialog.show();
    // Escape is pressed on the scroll bar, not on the dialog, and must still close it.
    QTest::keyClick(dialog.SwissBpmScroll, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // A match length outside the scroll bar's 1 to 20 starts at its nearer end.
    for (const auto& [total, shown] : {std::pair{0, "1"}, std::pair{26, "20"}}) {
        dialog.Initialise(total);
        EXPECT_EQ(dialog.SwissBpMatch->text(), shown) << total;
    }
}

// ---- Board-set sizes ---------------------------------------------------------------------

class BoardSetSizesTest : public MovementTest {
protected:
    // Four tables over eight rounds: sets 1-4 in rounds 1-4, sets 5-8 in rounds 5-8,
    // 3 boards each.
    cMovement& TwoStanzas()
    {
        cMovement& m = Make();
        MovementBuilder b(m);
        Mitchell(b, 4, 4);
        // The last two arguments are the first round and the number of sets to skip: this block
        // starts in round 5 and uses sets 5-8.
        Mitchell(b, 4, 4, 5, 4);
        // 24 boards over eight sets give the 3 boards a set that the tests start from.
        m.BuildBoardSetGroups(24);
        m.MakeBoardRangeTable();
        return m;
    }

    // The order of these members matters: trace is built from dir and clock, so it must come after
    // them, and it is then also destroyed before them.
    QTemporaryDir dir;
    FakeClock clock;
    Trace trace{dir.path(), clock};
};

TEST_F(BoardSetSizesTest, PlusRaisesAStanzaUntilTheBoxIsFull)
{
    cMovement& m = TwoStanzas();
    ASSERT_EQ(m.NumberOfBoardSetGroups(), 2);
    frmSetBsgSizes dialog(&trace);
    dialog.Initialise(m);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Set board counts");
    EXPECT_EQ(dialog.Description[0]->text(), "Stanza 1: Played over 4 rounds(1-4). 3 boards per set.");
    EXPECT_EQ(dialog.Description[1]->text(), "Stanza 2: Played over 4 rounds(5-8). 3 boards per set.");
    // The dialog has three rows. With two stanzas the third row is hidden and the slider has
    // nothing to scroll.
    EXPECT_TRUE(dialog.Description[2]->isHidden());
    EXPECT_TRUE(dialog.Increment[2]->isHidden());
    EXPECT_TRUE(dialog.Slider->isHidden());
    EXPECT_EQ(dialog.lbBoardsRequired->text(), "24");
    EXPECT_TRUE(dialog.lbDuration->isHidden());

    // Six clicks take stanza 1 from 3 to 9 boards a set, which makes 4 x 9 + 4 x 3 = 48 boards. A
    // tenth would make 52, so the button must then be disabled. The check before each click is
    // needed because a click on a disabled button does nothing.
    for (int click = 1; click <= 6; ++click) {
        ASSERT_TRUE(dialog.Increment[0]->isEnabled()) << click;
        QTest::mouseClick(dialog.Increment[0], Qt::LeftButton);
    }
    EXPECT_EQ(dialog.Description[0]->text(), "Stanza 1: Played over 4 rounds(1-4). 9 boards per set.");
    EXPECT_EQ(dialog.lbBoardsRequired->text(), "48");
    EXPECT_FALSE(dialog.Increment[0]->isEnabled());
    EXPECT_EQ(dialog.Increment[0]->toolTip(), "One more board a set would make too many boards.");
    // Nothing reaches the movement before OK.
    EXPECT_EQ(m.BoardSetGroups().front().BoardsPerSet, 3);

    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(m.BoardSetGroups().front().BoardsPerSet, 9);
    // OK also renumbers the boards: the four sets of stanza 1 now take boards 1-36, so set 5
    // starts at 37.
    EXPECT_EQ(m.FirstBoardOfSet(5, 0), 37);
    // The file is read while trace is still alive, so the line must have been written out already.
    QFile file(trace.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("frmSetBsgSizes::btnOK_Click Making board range table."));
}

TEST_F(BoardSetSizesTest, MinusStopsAtTheSmallestAndCancelChangesNothing)
{
    cMovement& m = TwoStanzas();
    // Taken before the dialog opens, to compare every board range after Cancel and not just the
    // counts.
    const QString ranges = RangeText(m);
    frmSetBsgSizes dialog(&trace);
    dialog.Initialise(m);
    dialog.show();
    // Two clicks take stanza 2 from 3 boards a set to 1, the smallest count.
    QTest::mouseClick(dialog.Decrement[1], Qt::LeftButton);
    QTest::mouseClick(dialog.Decrement[1], Qt::LeftButton);
    EXPECT_EQ(dialog.Description[1]->text(), "Stanza 2: Played over 4 rounds(5-8). 1 board per set.");
    EXPECT_FALSE(dialog.Decrement[1]->isEnabled());
    EXPECT_EQ(dialog.Decrement[1]->toolTip(), "These sets already have the fewest boards they can.");
    // Stanza 1 is changed as well, so Cancel has a raised and a lowered count to drop.
    QTest::mouseClick(dialog.Increment[0], Qt::LeftButton);
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_EQ(m.BoardSetGroups().front().BoardsPerSet, 3);
    EXPECT_EQ(m.BoardSetGroups().back().BoardsPerSet, 3);
    EXPECT_EQ(RangeText(m), ranges);
}

TEST_F(BoardSetSizesTest, TheSliderBringsLaterStanzasIntoView)
{
    cMovement& m = Make();
    MovementBuilder b(m);
    // Each stanza takes the next three rounds and the next three sets; the last one, stanza = 4,
    // starts in round 13 and skips 12 sets.
    for (int stanza = 0; stanza < 5; ++stanza)
        Mitchell(b, 3, 3, 3 * stanza + 1, 3 * stanza);
    m.BuildBoardSetGroups(30);
    ASSERT_EQ(m.NumberOfBoardSetGroups(), 5);
    frmSetBsgSizes dialog(&trace);
    dialog.Initialise(m);
    dialog.show();
    EXPECT_FALSE(dialog.Slider->isHidden());
    EXPECT_EQ(dialog.Slider->minimum(), 1);
    // The slider holds the number of the stanza in the top row. Five stanzas in three rows put the
    // last useful top at 5 - 3 + 1 = 3, which shows stanzas 3 to 5.
    EXPECT_EQ(dialog.Slider->maximum(), 3);
    dialog.Slider->setValue(3);
    EXPECT_TRUE(dialog.Description[0]->text().startsWith("Stanza 3:"));
    EXPECT_TRUE(dialog.Description[2]->text().startsWith("Stanza 5:"));
}

// ---- The boards of a section -----------------------------------------------------------

TEST_F(MovementTest, ChooseBoardsOffersTheStartsThatFitTheBox)
{
    cMovement& m = Make();
    // The builder is a temporary that lives to the end of this statement, long enough to write the
    // Mitchell into m.
    Mitchell(*std::make_unique<MovementBuilder>(m), 4, 4);
    m.BuildBoardSetGroups(24);
    m.SetFirstBoardNo(7);
    frmChooseBoards dialog;
    dialog.Initialise(m, 2, 2);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Select boards to use in B section, 2nd Session");
    EXPECT_FALSE(dialog.BoardNoFrame->isHidden());
    EXPECT_EQ(dialog.FirstBoardScroll->minimum(), 1);
    EXPECT_EQ(dialog.FirstBoardScroll->maximum(), 12);
    // The range ends at the first board plus 24 less 1: 7 gives 30 and, after one step up, 8 gives
    // 31.
    EXPECT_EQ(dialog.lbFirstBoard->text(), "7-30");
    EXPECT_EQ(dialog.BoardNosCaption->text(), "Use board numbers");
    // The box text stays empty until a box is chosen; the first step up gives boxNo 1, shown as
    // A:.
    EXPECT_EQ(dialog.lbBoxNo->text(), "");
    QTest::keyClick(dialog.BoxNoScroll, Qt::Key_Up);
    EXPECT_EQ(dialog.lbBoxNo->text(), "A:");
    EXPECT_EQ(dialog.boxNo, 1);
    QTest::keyClick(dialog.FirstBoardScroll, Qt::Key_Up);
    EXPECT_EQ(dialog.lbFirstBoard->text(), "8-31");
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(dialog.FirstBoard, 8);
    EXPECT_EQ(m.FirstBoardNo(), 7) << "the caller applies the choice";

    // A movement of 36 boards needs the whole box: board 1, nothing to choose.
    m.SetTotalBoards(36);
    dialog.Initialise(m, 1, 1);
    EXPECT_TRUE(dialog.BoardNoFrame->isHidden());
    // The movement still has first board 7 from above, but a full box overrides it.
    EXPECT_EQ(dialog.FirstBoard, 1);
    // The last use ended with OK, so this shows that Initialise sets Cancelled again.
    EXPECT_TRUE(dialog.Cancelled);
}

}  // namespace
}  // namespace qm
