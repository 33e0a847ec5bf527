// The adjustment windows on the offscreen platform with a real competition and
// results: the list with its delete question and keys, and the editor's controls,
// preview and refusals.
#include "platform/Interaction.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/windows/AdjustmentWindows.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/OneKeyTypos.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace qm {
namespace {

// Both windows work through the context, which points at this class's own list, not the
// adjustments list inherited from DriverFixture. What a window did shows in three places: the
// entries in list, hooks.fileChanges and scored.
class AdjustmentWindowsTest : public DriverFixture {
protected:
    AdjustmentWindowsTest()
    {
        // With unique numbers a pair's number carries no section, so the 7 typed into a box is
        // also the 7 in SectionAndNumber and in the wording.
        competition.SetUniqueNumbersAcrossSections(true);
        result.services().membership = &members;
        context.list = &list;
        context.results = &result;
        context.env = &env;
        context.prompter = &prompter;
        context.dialogs = &dialogs;
        context.hooks = &hooks;
        // Counts the requests to score and runs no scoring, so a test can tell one rescore from
        // none or two.
        context.scoreUp = [this] { ++scored; };
    }
    // The editor refuses a number that no competitor holds, so a test creates its pairs before
    // typing them. False asks for the North-South side, which matters once the directions are
    // numbered apart.
    CompetitorPtr Pair(int number) { return result.MakeSureCompetitorExists(number, false); }

    ClubMembers members;
    cAdjustments list{result};
    ScriptedDialogRunner dialogs;
    FakeMainWindow hooks;
    int scored = 0;
    // Declared last because it holds pointers to the members above: it is destroyed before them,
    // and the inherited result, env and prompter outlive them all.
    AdjustmentWindowContext context;
};

TEST_F(AdjustmentWindowsTest, ANewAdjustmentStartsAsATotalInTheCurrentSession)
{
    AddSession();
    // Session 2 and not 1, so that a window which ignored the current session and started at the
    // first would fail here.
    result.SetCurrentSession(2);
    EditAdjustWindow window(context);
    // -1 asks for a new adjustment; a number from 1 up opens that entry of the list for editing.
    window.Initialise(-1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("New Director Adjustment"));
    EXPECT_TRUE(window.TotalAdjustment->isChecked());
    EXPECT_EQ(window.TotalAdjustment->text(), QStringLiteral("Adjust total score (+ for award, - for fine)"));
    EXPECT_EQ(window.SessionScroll->value(), 2);
    EXPECT_EQ(window.lSession->text(), QStringLiteral("2nd Session"));
    EXPECT_EQ(window.PlayerOrPairPrompt->text(), QStringLiteral("Pair number:"));
    EXPECT_TRUE(window.PartnerToo->isHidden());
    EXPECT_TRUE(window.Bno->isHidden());
    // WhyNot gives one reason at a time. Competitor, points and board are all unfilled or unused
    // here, and the competitor is asked for first.
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please specify existing competitor no."));
    EXPECT_FALSE(window.OK->isEnabled());
}

// Greyed, the partner box says why; enabled, it says nothing.
TEST_F(AdjustmentWindowsTest, InAnIndividualEventThePartnerBoxStartsClearAndDisabled)
{
    // The format is set before the window opens, since the prompt and the presence of the partner
    // box depend on it.
    competition.SetFormat(true, false, 0, 0);
    EditAdjustWindow window(context);
    window.Initialise(-1);
    EXPECT_EQ(window.PlayerOrPairPrompt->text(), QStringLiteral("Player number:"));
    EXPECT_FALSE(window.PartnerToo->isHidden());
    EXPECT_FALSE(window.PartnerToo->isChecked());
    EXPECT_FALSE(window.PartnerToo->isEnabled());
    EXPECT_FALSE(window.PartnerToo->toolTip().isEmpty()) << "greyed without a reason";
    // The kind of adjustment decides whether the partner box can be used: a total and a deletion
    // grey it, a discount frees it. The tip has to come and go with each change.
    window.Discount->click();
    EXPECT_TRUE(window.PartnerToo->isEnabled());
    EXPECT_TRUE(window.PartnerToo->toolTip().isEmpty());
    window.DeletePlayer->click();
    EXPECT_FALSE(window.PartnerToo->isEnabled());
    EXPECT_FALSE(window.PartnerToo->toolTip().isEmpty()) << "greyed without a reason";
}

TEST_F(AdjustmentWindowsTest, TypedTextIsKeptAndThePreviewSaysWhatIsMissingOrRefused)
{
    Pair(7);
    EditAdjustWindow window(context);
    window.Initialise(-1);
    QTest::keyClicks(window.Pno, QStringLiteral("7"));
    // The pair exists, so the reason moves on to the next thing missing.
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please specify number of points"));
    QTest::keyClicks(window.Amount, QStringLiteral("-3"));
    // The sign chooses the verb and then drops out of the text: -3 reads as fined 3 points, where
    // 3 would be awarded.
    EXPECT_EQ(window.StringVersion->text(), QStringLiteral("Pair 7 fined 3 points."));
    EXPECT_TRUE(window.OK->isEnabled());

    // A fine switched to an overrule keeps its sign and is refused: it is no award.
    window.Overrule->click();
    EXPECT_EQ(window.Amount->text(), QStringLiteral("-3"));
    EXPECT_EQ(window.AmountCaption->text(), QStringLiteral("Points awarded:"));
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Points awarded on a board carry no sign"));
    // The same reason must reach three places: the line in the window, the tip on the greyed OK
    // and the tip on the box at fault.
    EXPECT_EQ(window.OK->toolTip(), window.WhyNot->text());
    EXPECT_FALSE(window.OK->isEnabled());
    EXPECT_EQ(window.Amount->toolTip(), window.WhyNot->text());

    // Without its sign the amount is acceptable, and the board number that an overrule needs
    // becomes the missing item.
    window.Amount->setText(QStringLiteral("3"));
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please board number"));
    QTest::keyClicks(window.Bno, QStringLiteral("12x"));
    EXPECT_EQ(window.Bno->text(), QStringLiteral("12x"));
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("\"12x\" is not a board number"));
    EXPECT_FALSE(window.OK->isEnabled());
    // Taking off the x leaves 12. The preview returns at once, without the box being left first.
    QTest::keyClick(window.Bno, Qt::Key_Backspace);
    EXPECT_EQ(window.StringVersion->text(), QStringLiteral("Pair 7: awarded 3 points for board 12."));

    // A discount takes no points, so an empty amount must not count as missing. The pair and board
    // 12 carry over from the overrule.
    window.Discount->click();
    window.Amount->clear();
    EXPECT_TRUE(window.Amount->isHidden());
    EXPECT_EQ(window.WhyNot->text(), QString());
    EXPECT_TRUE(window.OK->isEnabled());
    EXPECT_EQ(window.StringVersion->text(), QStringLiteral("Pair 7: score for board 12 discounted."));

    // The competitor is checked again after the changes of kind, so a number that stops matching a
    // pair greys OK even when the rest is complete.
    window.Pno->setText(QStringLiteral("8"));  // no such pair
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please specify existing competitor no."));
    EXPECT_FALSE(window.OK->isEnabled());
}

// A box refused when left and then corrected shows no refusal any more, pink or tip,
// whether the correction is typed into it or comes from a change of kind.
TEST_F(AdjustmentWindowsTest, ACorrectedBoxLosesItsRefusalAtOnce)
{
    Pair(7);
    // Both corrections start from the same refusal, an overrule of -3 on board 2. The first
    // changes the text to 3; the second leaves -3 alone and changes the kind to one where a sign
    // is allowed.
    const struct {
        const char* what;
        std::function<void(EditAdjustWindow&)> correct;
    } corrections[] = {
        {"the amount retyped", [](EditAdjustWindow& w) { w.Amount->setText(QStringLiteral("3")); }},
        {"a total chosen, which may carry a sign", [](EditAdjustWindow& w) { w.TotalAdjustment->click(); }},
    };
    for (const auto& c : corrections) {
        SCOPED_TRACE(c.what);
        EditAdjustWindow window(context);
        window.Initialise(-1);
        window.show();
        window.Pno->setText(QStringLiteral("7"));
        window.Overrule->click();
        window.Bno->setText(QStringLiteral("2"));
        window.Amount->setText(QStringLiteral("-3"));
        // setText does not send editingFinished, so it is sent by hand to act out leaving the box.
        emit window.Amount->editingFinished();
        // Without this check the test would also pass if the box had never been refused.
        ASSERT_EQ(window.Amount->toolTip(), QStringLiteral("Points awarded on a board carry no sign"));
        c.correct(window);
        EXPECT_EQ(window.Amount->toolTip(), QString());
        // Compared with the application's own palette for this widget and not a fixed colour, so
        // the check holds under whatever style is in use.
        EXPECT_EQ(window.Amount->palette().color(QPalette::Base),
                  QApplication::palette(window.Amount).color(QPalette::Base));
        EXPECT_TRUE(window.OK->isEnabled());
    }
}

// A kind or a direction chosen through the accessibility interface (a screen reader's
// toggle, which checks the button without clicking it) is followed as a click is.
TEST_F(AdjustmentWindowsTest, AChoiceMadeThroughTheAccessibilityInterfaceIsFollowed)
{
    Pair(7);
    EditAdjustWindow window(context);
    window.Initialise(-1);
    window.show();
    window.Pno->setText(QStringLiteral("7"));
    window.Amount->setText(QStringLiteral("3"));
    // A failed ASSERT inside the lambda leaves only the lambda. The isChecked assertion after each
    // call is what then ends the test.
    const auto toggle = [](QWidget* button) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->actionInterface(), nullptr);
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    toggle(window.Overrule);
    ASSERT_TRUE(window.Overrule->isChecked());
    EXPECT_EQ(window.AmountCaption->text(), QStringLiteral("Points awarded:"));
    EXPECT_FALSE(window.Bno->isHidden());
    // Pair and amount are already valid, so the board number is the one thing the new kind still
    // lacks.
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please board number"));
    toggle(window.Discount);
    ASSERT_TRUE(window.Discount->isChecked());
    EXPECT_TRUE(window.Amount->isHidden());
}

// What a director means by a text in each of the editor's number boxes.
std::optional<double> SignedAmountReading(const QString& text)
{
    // An optional sign touching the number, then digits with or without a fraction, or a bare
    // fraction; spaces may stand at either end. So "1." reads as 1 and ".5" as 0.5, while "- 1.5",
    // "--1.5" and "1.2.5" read as nothing.
    static const QRegularExpression shape(QStringLiteral("^\\s*([+-]?)([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The second capture holds no sign, so the sign is applied afterwards: "-1.5" gives -1 times
    // 1.5.
    return (m.captured(1) == QStringLiteral("-") ? -1 : 1) * m.captured(2).toDouble();
}

// The reading for pair and board boxes, written apart from the editor so that its answers can be
// checked against it.
std::optional<int> WholeNumberReading(const QString& text)
{
    // One to four digits and no sign: " 10" and "010" both read as 10, while "-10", "1 0" and
    // "12345" read as nothing.
    static const QRegularExpression shape(QStringLiteral("^\\s*([0-9]{1,4})\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
}

// Each number box keeps every key typed; OK stores what the whole text reads as, and
// a text that reads as no value (every slip of a key that makes one) is refused where
// it stands: the box pink when left, OK greyed with the reason, nothing stored.
TEST_F(AdjustmentWindowsTest, NumberBoxesStoreWhatTheyReadOrRefuseIt)
{
    // 1 and 10 exist so that some slips of "10" still name a real pair, and 7 is the filler for
    // cases about another box.
    for (int number : {1, 7, 10})
        Pair(number);
    // The order matters: these values index the boxes, fillers and stored arrays below, which must
    // list pair, board and amount alike.
    enum Box { kPair, kBoard, kAmount };
    struct Case {
        Box box;
        QString text;
        std::optional<double> reading;  // pair, board or amount; nullopt: refused
    };
    // Cases picked by hand: a letter O typed for a zero, a second decimal point, and a plus sign
    // that is accepted and reads as plain 3.
    std::vector<Case> cases = {{kPair, "1O", std::nullopt},
                               {kBoard, "1O", std::nullopt},
                               {kAmount, "1.2.5", std::nullopt},
                               {kAmount, "+3", 3}};
    for (const QString& typo : OneKeyTypos(QStringLiteral("10"), QStringLiteral("01O -")))
        for (Box box : {kPair, kBoard}) {
            // The same text can have two outcomes. 100 would be refused as a pair, since only 1, 7
            // and 10 exist, but stored as a board.
            std::optional<int> n = WholeNumberReading(typo);
            if (box == kPair && n && *n != 1 && *n != 7 && *n != 10)
                n.reset();  // no such pair
            // This decides the board cases, where 0 reads as a number but is no board; a pair of 0
            // was already dropped above.
            if (n && *n == 0)
                n.reset();
            cases.push_back({box, typo, n ? std::optional<double>(*n) : std::nullopt});
        }
    // A slip is not always an error: "1.5" with its minus lost is a valid award and must be stored
    // as 1.5, whereas "-1..5" must be refused.
    for (const QString& typo : OneKeyTypos(QStringLiteral("-1.5"), QStringLiteral("-+.0O ")))
        cases.push_back({kAmount, typo, SignedAmountReading(typo)});
    // Runs over the finished list, so it covers the cases written by hand too. A reading of -0.0
    // equals 0 and is dropped as well.
    for (Case& c : cases)
        if (c.box == kAmount && c.reading && *c.reading == 0)
            c.reading.reset();  // no points: nothing to store
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " " + c.text.toStdString());
        // Entries are numbered from 1 and close up after a deletion, so removing the first until
        // none is left empties the list. Each case then counts from zero.
        while (list.Count() > 0)
            list.DeleteItem(1);
        EditAdjustWindow window(context);
        window.Initialise(-1);
        window.show();
        window.activateWindow();
        // Tab moves the focus, and the box hears of being left, only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // A new adjustment starts as a total, which has no board box; an overrule shows it.
        if (c.box == kBoard)
            window.Overrule->click();
        QLineEdit* boxes[] = {window.Pno, window.Bno, window.Amount};
        const char* fillers[] = {"7", "3", "2"};
        // The other boxes get acceptable values, pair 7, board 3 and 2 points, so that a refusal
        // can come only from the box under test.
        for (Box other : {kPair, kBoard, kAmount})
            if (other != c.box && boxes[other]->isEnabled())
                boxes[other]->setText(QString::fromLatin1(fillers[other]));
        QLineEdit* box = boxes[c.box];
        box->setFocus();
        QTest::keyClicks(box, c.text);
        EXPECT_EQ(box->text(), c.text) << "every key is kept";
        // Leaving the box by Tab must neither alter the text nor let a bad one through.
        QTest::keyClick(box, Qt::Key_Tab);
        // Clicking a greyed button does nothing, so one path serves both outcomes and the checks
        // below tell them apart.
        window.OK->click();
        if (!c.reading) {
            EXPECT_EQ(list.Count(), 0);
            EXPECT_FALSE(window.OK->isEnabled());
            EXPECT_FALSE(window.OK->toolTip().isEmpty());
            continue;
        }
        // Stops here when nothing was stored, since entry 1 is read next.
        ASSERT_EQ(list.Count(), 1);
        CompetitorPtr competitor;
        bool partnerToo = false;
        int board = 0, session = 0;
        double amount = 0;
        QString reason;
        list.GetAdjustmentDetails(1, competitor, partnerToo, board, session, amount, reason);
        // In the order of Box, so the box under test picks the value to compare. For "+3" in the
        // amount box that is stored[2], expected to be 3.
        const double stored[] = {double(competitor->SectionAndNumber), double(board), amount};
        EXPECT_DOUBLE_EQ(stored[c.box], *c.reading);
    }
}

TEST_F(AdjustmentWindowsTest, OkStoresTheAdjustmentAndRescoresOnce)
{
    Pair(7);
    EditAdjustWindow window(context);
    window.Initialise(-1);
    window.Pno->setText(QStringLiteral("7"));
    window.Amount->setText(QStringLiteral("2.5"));
    window.Why->setText(QStringLiteral("slow play"));
    window.OK->click();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Reason(1), QStringLiteral("Pair 7 awarded 2.5 points: slow play."));
    // One press of OK marks the file changed once and asks for one rescore.
    EXPECT_EQ(hooks.fileChanges, 1);
    EXPECT_EQ(scored, 1);
    EXPECT_EQ(window.result(), QDialog::Accepted);

    // Edited in place.
    window.Initialise(1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Edit Director Adjustment"));
    EXPECT_EQ(window.Pno->text(), QStringLiteral("7"));
    EXPECT_EQ(window.Amount->text(), QStringLiteral("2.5"));
    window.Amount->setText(QStringLiteral("4"));
    window.OK->click();
    // Still one entry: OK replaced the adjustment that was opened and did not add a second. The
    // reason typed the first time is kept.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Reason(1), QStringLiteral("Pair 7 awarded 4 points: slow play."));

    // A fine opened after an overrule keeps its sign.
    list.AddOrUpdate(-1, adjustkind::kOverrule, *Pair(7), false, 3, 1, 5, QString());
    list.AddOrUpdate(-1, adjustkind::kTotal, *Pair(7), false, 0, 1, -1.5, QString());
    // The same window opens the overrule and then the fine. Nothing of the overrule, which refuses
    // a sign, may linger and change the -1.5 loaded after it.
    window.Initialise(2);
    window.Initialise(3);
    EXPECT_EQ(window.Amount->text(), QStringLiteral("-1.5"));
    // OK with nothing edited must write back what was loaded.
    window.OK->click();
    EXPECT_EQ(list.Reason(3), QStringLiteral("Pair 7 fined 1.5 points."));
}

// With pairs numbered by direction, North-South 3 and East-West 3 are two pairs: an
// edited adjustment stays with the pair it was made for, whichever way that pair sat
// in the session on show, or whether it has played in it at all.
TEST_F(AdjustmentWindowsTest, EditingAnAdjustmentKeepsItOnItsOwnDirectionsPair)
{
    // Set before the pairs are created, so that number 3 makes a separate competitor in each
    // direction.
    competition.SetForcedMitchell(true);
    struct Case {
        const char* road;
        bool eastWest;
        bool played;
    };
    for (const Case& c : {Case{"East-West, not played", true, false}, Case{"East-West, played", true, true},
                          Case{"North-South, not played", false, false}}) {
        SCOPED_TRACE(c.road);
        list.Clear();
        const CompetitorPtr ns = result.MakeSureCompetitorExists(3, false);
        const CompetitorPtr ew = result.MakeSureCompetitorExists(3, true);
        ASSERT_NE(ns, ew);
        if (c.played) {
            cBoard& board = Board(1);
            // Number 3 sits both ways on this line, North-South against East-West, so the number
            // alone cannot tell which pair is meant.
            Add(board, 3, 3, 420);
            Add(board, 4, 4, 450);
            board.SetPlayerSeats(0);
        }
        list.AddOrUpdate(-1, adjustkind::kTotal, c.eastWest ? *ew : *ns, false, 0, 1, -3, QStringLiteral("slow play"));
        EditAdjustWindow window(context);
        window.Initialise(1);
        // The direction shown must come from the adjustment's own competitor.
        EXPECT_EQ(window.IsEWPair->isChecked(), c.eastWest);
        window.OK->click();
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Adjustment(1)->SectionAndNumber, 3);
        // Both pairs are number 3, so this flag is what shows that OK found the same pair again.
        EXPECT_EQ(list.Adjustment(1)->IsEW, c.eastWest);
    }
}

TEST_F(AdjustmentWindowsTest, NoToDeletingAllResultsKeepsTheWindowAsItWas)
{
    Lines(1, 2);
    EditAdjustWindow window(context);
    window.Initialise(-1);
    window.Pno->setText(QStringLiteral("1"));
    window.DeletePlayer->click();
    EXPECT_TRUE(window.StringVersion->text().startsWith(QStringLiteral("Delete ")));
    EXPECT_TRUE(window.ThisWillAppear->isHidden());
    EXPECT_TRUE(window.OK->isEnabled());
    window.show();
    // Queued before the click, because the question is asked and answered while the click is still
    // being handled.
    prompter.expect(QStringLiteral("Are you sure"), QStringLiteral("cannot be restored"), MsgAnswer::No);
    window.OK->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(scored, 0);
    EXPECT_EQ(hooks.fileChanges, 0);
    // The default is the second button, so a stray Enter does not choose the first.
    EXPECT_EQ(prompter.last().defaultButton, 2);
    EXPECT_EQ(Board(1).ScoreLines(), 2);
    EXPECT_TRUE(window.DeletePlayer->isChecked());
}

TEST_F(AdjustmentWindowsTest, TheListShowsWordedAdjustmentsAndDeletesOnYes)
{
    list.AddOrUpdate(-1, adjustkind::kTotal, *Pair(7), false, 0, 1, 3, QStringLiteral("slow play"));
    list.AddOrUpdate(-1, 7, *Pair(8), false, 0, 1, 3, QString());  // no wording: not listed
    list.AddOrUpdate(-1, adjustkind::kTotal, *Pair(4), false, 0, 1, -1, QString());
    AdjustmentsWindow window(context);
    window.RefreshList();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Director Awards and Adjustments"));
    // Three adjustments but two rows, so rows and entry numbers part: row 1, counted from 0, is
    // adjustment 3. The window has to keep track of which entry each row stands for.
    ASSERT_EQ(window.AdjustmentsList->count(), 2);
    EXPECT_EQ(window.AdjustmentsList->item(1)->text(), QStringLiteral("Pair 4 fined 1 point."));
    EXPECT_EQ(window.AdjustmentsList->currentRow(), 0);
    EXPECT_TRUE(window.mnuBarDelete->isEnabled());

    prompter.expect(PromptExpectation{QStringLiteral("Are you sure?"),
                                      QStringLiteral("Delete adjustment:\r\n\r\nPair 7 awarded 3 points: slow play.?"),
                                      MsgAnswer::No});
    window.mnuBarDelete->trigger();
    // No leaves the entries as they were and asks for no rescore.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(scored, 0);

    prompter.expect(QStringLiteral("Are you sure?"), MsgAnswer::Yes);
    window.mnuBarDelete->trigger();
    EXPECT_EQ(prompter.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompter.last().icon, MsgIcon::Question);
    ASSERT_EQ(list.Count(), 2);
    // The entry without wording has moved up to number 1, so the one row left, pair 4, now stands
    // for adjustment 2.
    EXPECT_EQ(list.Adjustment(1)->SectionAndNumber, 8);
    EXPECT_EQ(window.AdjustmentsList->count(), 1);
    EXPECT_EQ(hooks.fileChanges, 1);
    EXPECT_EQ(scored, 1);

    prompter.expect(QStringLiteral("Are you sure?"), MsgAnswer::Yes);
    window.mnuBarDelete->trigger();
    // Shows that the row was matched to its entry. Deleting adjustment 1 by mistake would have
    // removed the unlisted one and left pair 4 on show.
    EXPECT_EQ(window.AdjustmentsList->count(), 0);
    // The unlisted adjustment is still held, but with no row to choose there is nothing to edit or
    // delete.
    EXPECT_FALSE(window.mnuBarEdit->isEnabled());
    EXPECT_FALSE(window.mnuBarDelete->isEnabled());
}

// The dialog has no status line: why its menu bar's Edit and Delete are greyed is said
// by a line in the dialog itself, there only while they are.
TEST_F(AdjustmentWindowsTest, TheDialogSaysWhyEditAndDeleteAreGreyed)
{
    list.AddOrUpdate(-1, adjustkind::kTotal, *Pair(7), false, 0, 1, 3, QStringLiteral("slow play"));
    AdjustmentsWindow window(context);
    window.RefreshList();
    window.show();
    // Gives an empty text while the line is hidden, so one comparison checks both its presence and
    // its words. isVisible is true only inside a shown window, hence the show above.
    const auto says = [&window] { return window.WhyGreyed->isVisible() ? window.WhyGreyed->text() : QString(); };
    EXPECT_TRUE(window.mnuBarEdit->isEnabled());
    EXPECT_EQ(says(), QString());

    // Clearing the selection leaves the list's current row where it was, so the two actions must
    // follow the selection and not the current row.
    window.AdjustmentsList->clearSelection();
    EXPECT_FALSE(window.mnuBarEdit->isEnabled());
    EXPECT_FALSE(window.mnuBarDelete->isEnabled());
    EXPECT_EQ(says(), QStringLiteral("Edit and Delete: Choose an adjustment in the list first."));

    window.AdjustmentsList->setCurrentRow(0);
    EXPECT_TRUE(window.mnuBarDelete->isEnabled());
    EXPECT_EQ(says(), QString());
}

TEST_F(AdjustmentWindowsTest, InsertOpensANewAdjustment)
{
    Pair(7);
    AdjustmentsWindow window(context);
    window.RefreshList();
    int opened = 0;
    // The handler takes the place of the user at the modal editor, and is registered before the
    // key that opens it. It is called with the dialog of that name, which is what makes the cast
    // to EditAdjustWindow valid.
    dialogs.on(QStringLiteral("frmEditAdjust"), [&](QDialog& d) {
        auto& editor = static_cast<EditAdjustWindow&>(d);
        ++opened;
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("New Director Adjustment"));
        editor.Pno->setText(QStringLiteral("7"));
        editor.Amount->setText(QStringLiteral("1"));
        editor.OK->click();
        return QDialog::Accepted;
    });
    window.show();
    // Only the release is sent, so the list must act on Insert being let go.
    QTest::keyRelease(window.AdjustmentsList, Qt::Key_Insert);
    EXPECT_EQ(opened, 1);
    // The list shows the new entry after the editor closes, without the test calling RefreshList
    // again.
    ASSERT_EQ(window.AdjustmentsList->count(), 1);
    EXPECT_EQ(window.AdjustmentsList->item(0)->text(), QStringLiteral("Pair 7 awarded 1 point."));
}

}  // namespace
}  // namespace qm
