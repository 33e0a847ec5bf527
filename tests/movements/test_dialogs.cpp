// The movement name and missing rounds dialogs on the offscreen platform, driven by
// keys and clicks.
#include "tests/movements/MovementFixture.h"
#include "tests/support/FakeResults.h"
#include "tests/support/Scripted.h"

#include "program/movements/WizardSettings.h"
#include "program/movements/windows/MissingRoundsWindow.h"
#include "program/movements/windows/MovementNameWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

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

TEST(MovementNameWindow, CancelAndEscapeGiveUp)
{
    frmMovementName dialog;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        dialog.Initialise();
        dialog.show();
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
    MissingRoundsTest() { competition.AttachResults(&results); }

    std::shared_ptr<cMovement> Mitchell(int tables, int section = 1, int session = 1)
    {
        auto m = std::make_shared<cMovement>(Context());
        WizardSettings s;
        s.Mitchell.Tables = tables;
        m->InitialiseFromWizard(1, s);
        competition.SetMovement(section, session, m);
        return m;
    }
    static QStringList Items(const QComboBox& box)
    {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items;
    }

    FakeResults results;
    ScriptedPrompter prompter;
};

TEST_F(MissingRoundsTest, OffersTheLastRoundsLeavingTwoPlayed)
{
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
    EXPECT_EQ(dialog.nMissing->currentIndex(), -1);

    // Three rounds: only the last round is offered (at least two stay played, but
    // the last round always is).
    Mitchell(3);
    dialog.Initialise(1);
    EXPECT_EQ(Items(*dialog.nMissing), QStringList{"the last round"});
}

TEST_F(MissingRoundsTest, ChoosingWritesTheMovementNoneClearsItCancelKeepsIt)
{
    const auto m = Mitchell(7);
    m->MissingRounds = 3;
    frmMissingRounds dialog(competition, prompter);
    dialog.Initialise(1);
    dialog.show();
    EXPECT_EQ(dialog.nMissing->currentText(), "the last 3 rounds");

    // Down a line and OK: four rounds missing.
    dialog.nMissing->setFocus();
    QTest::keyClick(dialog.nMissing, Qt::Key_Down);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 4);

    dialog.Initialise(1);
    dialog.show();
    EXPECT_EQ(dialog.nMissing->currentText(), "the last 4 rounds");
    QTest::keyClick(dialog.nMissing, Qt::Key_Up);
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 4);

    dialog.Initialise(1);
    dialog.show();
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
    ASSERT_EQ(dialog.nMissing->currentIndex(), -1);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 0);
}

TEST_F(MissingRoundsTest, ALaterSessionIsNamedAndItsSectionIsUsed)
{
    SessionPtr second;
    competition.AddSession(second);
    competition.MakeSureSectionExists(2, 2);
    const auto a = Mitchell(5, 1, 2);
    const auto b = Mitchell(7, 2, 2);
    results.currentSession = 2;
    frmMissingRounds dialog(competition, prompter);
    dialog.Initialise(2);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Movement not complete in 2nd Session");
    ASSERT_EQ(dialog.nMissing->count(), 5);
    dialog.nMissing->setCurrentIndex(1);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_EQ(b->MissingRounds, 2);
    EXPECT_EQ(a->MissingRounds, 0);
}

TEST_F(MissingRoundsTest, AOneSectionSessionIgnoresTheSectionGiven)
{
    const auto m = Mitchell(5);
    frmMissingRounds dialog(competition, prompter);
    dialog.Initialise(3);
    dialog.show();
    ASSERT_EQ(dialog.nMissing->count(), 3);
    dialog.nMissing->setCurrentIndex(0);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.Cancelled);
    EXPECT_EQ(m->MissingRounds, 1);
}

}  // namespace
}  // namespace qm
