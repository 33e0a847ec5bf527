// The adjustment windows on the offscreen platform with a real competition and
// results: the list with its delete question and keys, and the editor's controls,
// preview and refusals.
#include "platform/Interaction.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/windows/AdjustmentWindows.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMainWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qm {
namespace {

class AdjustmentWindowsTest : public DriverFixture {
protected:
    AdjustmentWindowsTest()
    {
        competition.SetUniqueNumbersAcrossSections(true);
        result.services().membership = &members;
        context.list = &list;
        context.results = &result;
        context.env = &env;
        context.prompter = &prompter;
        context.dialogs = &dialogs;
        context.hooks = &hooks;
        context.scoreUp = [this] { ++scored; };
    }
    CompetitorPtr Pair(int number) { return result.MakeSureCompetitorExists(number, false); }

    ClubMembers members;
    cAdjustments list{result};
    ScriptedDialogRunner dialogs;
    FakeMainWindow hooks;
    int scored = 0;
    AdjustmentWindowContext context;
};

TEST_F(AdjustmentWindowsTest, ANewAdjustmentStartsAsATotalInTheCurrentSession)
{
    AddSession();
    result.SetCurrentSession(2);
    EditAdjustWindow window(context);
    window.Initialise(-1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("New Director Adjustment"));
    EXPECT_TRUE(window.TotalAdjustment->isChecked());
    EXPECT_EQ(window.TotalAdjustment->text(), QStringLiteral("Adjust total score (+ for award, - for fine)"));
    EXPECT_EQ(window.SessionScroll->value(), 2);
    EXPECT_EQ(window.lSession->text(), QStringLiteral("2nd Session"));
    EXPECT_EQ(window.PlayerOrPairPrompt->text(), QStringLiteral("Pair number:"));
    EXPECT_TRUE(window.PartnerToo->isHidden());
    EXPECT_TRUE(window.Bno->isHidden());
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please specify existing competitor no."));
    EXPECT_FALSE(window.OK->isEnabled());
}

// Greyed, the partner box says why; enabled, it says nothing.
TEST_F(AdjustmentWindowsTest, InAnIndividualEventThePartnerBoxStartsClearAndDisabled)
{
    competition.SetFormat(true, false, 0, 0);
    EditAdjustWindow window(context);
    window.Initialise(-1);
    EXPECT_EQ(window.PlayerOrPairPrompt->text(), QStringLiteral("Player number:"));
    EXPECT_FALSE(window.PartnerToo->isHidden());
    EXPECT_FALSE(window.PartnerToo->isChecked());
    EXPECT_FALSE(window.PartnerToo->isEnabled());
    EXPECT_FALSE(window.PartnerToo->toolTip().isEmpty()) << "greyed without a reason";
    window.Discount->click();
    EXPECT_TRUE(window.PartnerToo->isEnabled());
    EXPECT_TRUE(window.PartnerToo->toolTip().isEmpty());
    window.DeletePlayer->click();
    EXPECT_FALSE(window.PartnerToo->isEnabled());
    EXPECT_FALSE(window.PartnerToo->toolTip().isEmpty()) << "greyed without a reason";
}

TEST_F(AdjustmentWindowsTest, TypingFiltersTheBoxesAndThePreviewSaysWhatIsMissing)
{
    Pair(7);
    EditAdjustWindow window(context);
    window.Initialise(-1);
    QTest::keyClicks(window.Pno, QStringLiteral("7"));
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please specify number of points"));
    QTest::keyClicks(window.Amount, QStringLiteral("-3"));
    EXPECT_EQ(window.StringVersion->text(), QStringLiteral("Pair 7 fined 3 points."));
    EXPECT_TRUE(window.OK->isEnabled());

    window.Overrule->click();
    EXPECT_EQ(window.Amount->text(), QStringLiteral("3"));
    EXPECT_EQ(window.AmountCaption->text(), QStringLiteral("Points awarded:"));
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please board number"));
    EXPECT_FALSE(window.OK->isEnabled());

    QTest::keyClicks(window.Bno, QStringLiteral("12x"));
    EXPECT_EQ(window.Bno->text(), QStringLiteral("12"));
    EXPECT_EQ(window.Bno->cursorPosition(), 2);
    EXPECT_EQ(window.StringVersion->text(), QStringLiteral("Pair 7: awarded 3 points for board 12."));

    window.Discount->click();
    window.Amount->clear();
    EXPECT_TRUE(window.Amount->isHidden());
    EXPECT_EQ(window.WhyNot->text(), QString());
    EXPECT_TRUE(window.OK->isEnabled());
    EXPECT_EQ(window.StringVersion->text(), QStringLiteral("Pair 7: score for board 12 discounted."));

    window.Pno->setText(QStringLiteral("8"));  // no such pair
    EXPECT_EQ(window.WhyNot->text(), QStringLiteral("Please specify existing competitor no."));
    EXPECT_FALSE(window.OK->isEnabled());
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
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Reason(1), QStringLiteral("Pair 7 awarded 4 points: slow play."));

    // A fine opened after an overrule keeps its sign.
    list.AddOrUpdate(-1, adjustkind::kOverrule, *Pair(7), false, 3, 1, 5, QString());
    list.AddOrUpdate(-1, adjustkind::kTotal, *Pair(7), false, 0, 1, -1.5, QString());
    window.Initialise(2);
    window.Initialise(3);
    EXPECT_EQ(window.Amount->text(), QStringLiteral("-1.5"));
    window.OK->click();
    EXPECT_EQ(list.Reason(3), QStringLiteral("Pair 7 fined 1.5 points."));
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
    prompter.expect(QStringLiteral("Are you sure"), QStringLiteral("cannot be restored"), MsgAnswer::No);
    window.OK->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(scored, 0);
    EXPECT_EQ(hooks.fileChanges, 0);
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
    ASSERT_EQ(window.AdjustmentsList->count(), 2);
    EXPECT_EQ(window.AdjustmentsList->item(1)->text(), QStringLiteral("Pair 4 fined 1 point."));
    EXPECT_EQ(window.AdjustmentsList->currentRow(), 0);
    EXPECT_TRUE(window.mnuBarDelete->isEnabled());

    prompter.expect(PromptExpectation{QStringLiteral("Are you sure?"),
                                      QStringLiteral("Delete adjustment:\r\n\r\nPair 7 awarded 3 points: slow play.?"),
                                      MsgAnswer::No});
    window.mnuBarDelete->trigger();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(scored, 0);

    prompter.expect(QStringLiteral("Are you sure?"), MsgAnswer::Yes);
    window.mnuBarDelete->trigger();
    EXPECT_EQ(prompter.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompter.last().icon, MsgIcon::Question);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Adjustment(1)->SectionAndNumber, 8);
    EXPECT_EQ(window.AdjustmentsList->count(), 1);
    EXPECT_EQ(hooks.fileChanges, 1);
    EXPECT_EQ(scored, 1);

    prompter.expect(QStringLiteral("Are you sure?"), MsgAnswer::Yes);
    window.mnuBarDelete->trigger();
    EXPECT_EQ(window.AdjustmentsList->count(), 0);
    EXPECT_FALSE(window.mnuBarEdit->isEnabled());
    EXPECT_FALSE(window.mnuBarDelete->isEnabled());
}

TEST_F(AdjustmentWindowsTest, InsertOpensANewAdjustment)
{
    Pair(7);
    AdjustmentsWindow window(context);
    window.RefreshList();
    int opened = 0;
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
    QTest::keyRelease(window.AdjustmentsList, Qt::Key_Insert);
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(window.AdjustmentsList->count(), 1);
    EXPECT_EQ(window.AdjustmentsList->item(0)->text(), QStringLiteral("Pair 7 awarded 1 point."));
}

}  // namespace
}  // namespace qm
