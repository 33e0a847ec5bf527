// The wizard's Swiss pairs page (the groupings proposed and chosen, the triple's
// boards, skipping the boards dealt) and the two-table revolving teams page, with
// the movements the real generators make from them.
#include "tests/wizards/WizardFixture.h"

#include "tests/support/MovementChecker.h"

namespace qm {
namespace {

// The texts keep the page's order, so a position in this list is also the index that
// ChooseGrouping takes.
QStringList GroupingTexts(const SwissPage& page)
{
    QStringList texts;
    for (const SwissGrouping& g : page.Groupings())
        texts << g.text;
    return texts;
}

// A negative index becomes a null string before the cast to size_t, so a page with nothing chosen
// fails a comparison instead of making at() throw.
QString Chosen(const SwissPage& page)
{
    return page.ChosenGrouping() < 0 ? QString() : page.Groupings().at(static_cast<size_t>(page.ChosenGrouping())).text;
}

// Matches the whole text and gives -1 when it is absent. "Tables in groups of 4" therefore doesn't
// find the longer entry for four tables in two parallel rows.
int IndexOf(const SwissPage& page, const QString& text)
{
    return static_cast<int>(GroupingTexts(page).indexOf(text));
}

TEST(SwissPage, GroupingsFitTheTablesAndTheBoards)
{
    SwissPage page;
    EXPECT_EQ(page.Tables(), 6);
    EXPECT_EQ(page.BoardsPerMatch(), 4);
    EXPECT_EQ(GroupingTexts(page),
              (QStringList{"Table groupings not required", "Tables in groups of 2 (not recommended)",
                           "Tables in groups of 3", "Tables in groups of 4",
                           "Tables in groups of 4 arranged as two parallel rows with 2 tables per row"}));
    EXPECT_EQ(Chosen(page), "Table groupings not required");
    EXPECT_FALSE(page.SkipDealtEnabled());

    // The page lists and chooses its groupings again after these setters. With 12 tables of 12
    // boards the choice moves to groups of 6 without a call to ChooseGrouping.
    page.SetTables(12);
    page.SetBoardsPerMatch(12);
    EXPECT_EQ(Chosen(page), "Tables in groups of 6");
    // A group of 11 would leave one of the 12 tables alone, whereas 10, the largest size looked
    // for below, still leaves two.
    EXPECT_EQ(IndexOf(page, "Tables in groups of 11"), -1);
    for (int g : {5, 7, 8, 9, 10})
        EXPECT_NE(IndexOf(page, "Tables in groups of " + QString::number(g)), -1) << g;

    page.SetTables(7);
    page.SetBoardsPerMatch(6);
    page.SetUsage(SwissBoardUsage::SingleBox);
    // Playing without groups is offered at the defaults above but goes once there is a single box,
    // and the choice falls on a grouping still in the list.
    EXPECT_EQ(IndexOf(page, "Table groupings not required"), -1);
    for (int g : {2, 3, 6})
        EXPECT_EQ(IndexOf(page, "Tables in groups of " + QString::number(g)), -1) << g;
    EXPECT_EQ(Chosen(page), "Tables in groups of 4");
    EXPECT_FALSE(page.SkipDealtEnabled());
}

TEST(SwissPage, NoViableGroupingGivesNoGroupAndNoSkipping)
{
    SwissPage page;
    page.SetTables(5);  // raised to the least the page takes
    EXPECT_EQ(page.Tables(), 6);
    // The usage has to be set before the boards: the minimum of 2 that raises the 1 below holds
    // only without duplicated boards.
    page.SetUsage(SwissBoardUsage::SingleBox);
    page.SetTables(7);
    page.SetBoardsPerMatch(1);  // raised to 2 without duplicated boards
    EXPECT_EQ(page.BoardsPerMatch(), 2);
    EXPECT_EQ(GroupingTexts(page), QStringList{"No viable table groupings for these settings"});
    // The message that nothing is viable is itself entry 0, so an index of 0 doesn't prove that a
    // real grouping was chosen. SwissGroupSize tells them apart by giving size 0.
    EXPECT_EQ(page.ChosenGrouping(), 0);
    bool rows = false;
    // Starts at -1 so that the 0 expected below can only have been written by the page.
    int size = -1;
    page.SwissGroupSize(rows, size);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(rows);
    page.SetSkipDealt(true);
    EXPECT_FALSE(page.SkipDealt());
}

TEST(SwissPage, SkippingTheBoardsDealtNeedsTheBoardsToGoRoundARow)
{
    SwissPage page;
    page.SetTables(12);
    // Nine boards divide evenly over a row of 3 tables, 3 to each, but not over the 6 tables of a
    // single group. The two groupings chosen in this test differ in just that.
    page.SetBoardsPerMatch(9);
    const int rows = IndexOf(page, "Tables in groups of 6 arranged as two parallel rows with 3 tables per row");
    ASSERT_NE(rows, -1);
    page.ChooseGrouping(rows);
    EXPECT_TRUE(page.SkipDealtEnabled());
    page.SetSkipDealt(true);
    EXPECT_TRUE(page.SkipDealt());
    // Both values start out different from the expected ones, so a call that wrote nothing would
    // fail.
    bool twoRows = false;
    int size = 0;
    page.SwissGroupSize(twoRows, size);
    EXPECT_EQ(size, 6);
    EXPECT_TRUE(twoRows);
    EXPECT_TRUE(page.Settings().SkipOwnBoards);

    // Nobody calls SetSkipDealt(false) here: moving to a grouping that can't skip clears the
    // earlier request as well as disabling the option.
    page.ChooseGrouping(IndexOf(page, "Tables in groups of 6"));
    EXPECT_FALSE(page.SkipDealtEnabled());
    EXPECT_FALSE(page.SkipDealt());
}

TEST(SwissPage, ATripleRoundsTheBoardsToMultiplesOfThree)
{
    SwissPage page;
    page.SetTriple(true);
    EXPECT_EQ(page.BoardsPerMatch(), 3);  // from 4
    // Rounding follows the direction of the change, not the nearest multiple: 9 to 8 gives 6, and
    // 6 to 7 gives 9. The ends hold, so 3 stays the least and 18 the most.
    const struct {
        int from, to, expected;
    } moves[] = {{6, 7, 9}, {9, 8, 6}, {3, 2, 3}, {3, 1, 3}, {18, 19, 18}, {18, 20, 18}, {12, 13, 15}};
    for (const auto& move : moves) {
        // One page serves all the moves, so each must first be brought to its starting count.
        // These are multiples of three, which the page keeps as they are.
        page.SetBoardsPerMatch(move.from);
        ASSERT_EQ(page.BoardsPerMatch(), move.from);
        page.SetBoardsPerMatch(move.to);
        EXPECT_EQ(page.BoardsPerMatch(), move.expected) << move.from << " to " << move.to;
    }
}

TEST_F(WizardTest, TheSwissPageNamesItsTitleAndMakesTheMovement)
{
    Wizard().SetToDefaults(0, MovementWizardState::SwissTabNo());
    Wizard().SwissTablesScrolled(8);
    Wizard().SetSwissTriple(true);
    EXPECT_EQ(Wizard().Title(), "8 table Swiss with triple");
    EXPECT_EQ(Wizard().Swiss().BoardsPerMatch(), 3);
    ASSERT_TRUE(Wizard().OKEnabled()) << Wizard().ErrorMsg().toStdString();

    // The file name is queued before OK is called. An empty one doesn't stop OK from succeeding
    // and leaving the movement in NewMovement.
    wizardHost.fileNames << QString();
    ASSERT_TRUE(Wizard().OK()) << Wizard().ErrorMsg().toStdString();
    cMovement& m = *Wizard().NewMovement;
    EXPECT_EQ(m.MovementName(), "8 table Swiss with triple");
    EXPECT_TRUE(m.IsSwissPairs());
    EXPECT_TRUE(m.usesSwissTriples());
    EXPECT_EQ(m.MaxTableNo(), 8);
    // The default of 4 boards became 3 when the triple was switched on, and the movement made
    // holds the same 3.
    EXPECT_EQ(m.TotalBoards(), 3);
}

TEST_F(WizardTest, HighestBoardIsRememberedOnOK)
{
    // The stored value is in place before the wizard is first used, and the page starts from it.
    registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"), 36);
    Wizard().SelectPage(WizardPage::SwissPairs);
    EXPECT_EQ(Wizard().Swiss().HighestBoard(), 36);
    Wizard().SwissHighestBoardScrolled(40);
    wizardHost.fileNames << QString();
    ASSERT_TRUE(Wizard().OK()) << Wizard().ErrorMsg().toStdString();
    // The default of 0 is returned if the value is missing, so only a stored 40 passes.
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"), 0), 40);
}

TEST_F(WizardTest, TheRevolvingPageMakesTheDrawnMovement)
{
    Wizard().SelectPage(WizardPage::TwoTableRevolving);
    EXPECT_EQ(Wizard().Title(), "2 table revolving teams");
    ASSERT_TRUE(Wizard().OKEnabled()) << Wizard().ErrorMsg().toStdString();
    wizardHost.fileNames << QString();
    ASSERT_TRUE(Wizard().OK()) << Wizard().ErrorMsg().toStdString();
    cMovement& m = *Wizard().NewMovement;
    EXPECT_NO_THROW(m.CheckValidity());
    // Each round seats the numbers 1 to 4 once, and over three rounds each two of them meet once:
    // 1v2 and 4v3, 1v3 and 2v4, then 1v4 and 3v2. Rounds count from 1 in the movement and from 0
    // in these arrays.
    const int ns1[] = {1, 1, 1}, ew1[] = {2, 3, 4}, ns2[] = {4, 2, 3}, ew2[] = {3, 4, 2};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(m.Table(1).NS.at(r), ns1[r - 1]) << r;
        EXPECT_EQ(m.Table(1).EW.at(r), ew1[r - 1]) << r;
        EXPECT_EQ(m.Table(2).NS.at(r), ns2[r - 1]) << r;
        EXPECT_EQ(m.Table(2).EW.at(r), ew2[r - 1]) << r;
    }
}

}  // namespace
}  // namespace qm
