// The menus and header controls that follow the competition's sections, sessions
// and movements, and the section selector.

#include "SetupFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using SetupMenus = SetupTest;

// No card is given to the section, so Settle works from an event without a movement. The 26 total
// boards are then what GetDefaultTotalBoards falls back on; once the next test has given the
// section a card, the same call returns 6.
TEST_F(SetupMenus, OneSectionWithoutAMovement)
{
    Settle();
    EXPECT_TRUE(Item("mnuGoMultiSection").visible);
    EXPECT_FALSE(Item("mnuGoMultiSection").enabled);
    EXPECT_EQ(Item("mnuMoveMissing").caption, "&Missing Pair");
    EXPECT_EQ(Item("mnuCompResults").caption, "&Results");
    for (const char* off : {"mnuMoveCancel", "mnuMoveMissing", "mnuMoveIncomplete", "mnuMovePrint",
                            "mnuMovePrintTableCards", "mnuMoveDisplay", "mnuMoveWho", "mnuCompResultsBySection"})
        EXPECT_FALSE(Item(off).enabled) << off;
    EXPECT_TRUE(Item("mnuMoveMake").enabled);
    EXPECT_FALSE(state.Menus.ShownEnabled(Item("mnuNewSessionLength")));
    EXPECT_FALSE(Item("mnuViewSections").visible);
    EXPECT_FALSE(Item("mnuViewBySection").visible);
    EXPECT_TRUE(state.Header.BpsFrameVisible);
    EXPECT_FALSE(state.Header.TotalBoardsFrameVisible);
    EXPECT_EQ(state.GetDefaultTotalBoards(), 26);
}

TEST_F(SetupMenus, OneSectionWithAFullCard)
{
    Cards({1});
    Settle();
    for (const char* on :
         {"mnuGoMultiSection", "mnuMoveCancel", "mnuMoveMissing", "mnuMoveIncomplete", "mnuMoveMake", "mnuMovePrint",
          "mnuMovePrintTableCards", "mnuMoveDisplay", "mnuMoveWho", "mnuMoveMakePersonal", "mnuExportPersonalMovement"})
        EXPECT_TRUE(Item(on).enabled) << on;
    EXPECT_TRUE(Item("mnuGoMultiSection").visible);
    EXPECT_FALSE(state.Header.BpsFrameVisible);
    EXPECT_TRUE(state.Header.TotalBoardsFrameVisible);
    EXPECT_FALSE(state.Header.sectionSelectorVisible);
    ASSERT_FALSE(state.Header.NoOfBoards.items.empty());
    EXPECT_EQ(state.GetDefaultTotalBoards(), 6);
}

TEST_F(SetupMenus, TwoSectionsWithFullCards)
{
    Cards({2});
    Settle();
    EXPECT_FALSE(Item("mnuGoMultiSection").visible);
    EXPECT_EQ(Item("mnuCompResults").caption, "&Results - all sections");
    EXPECT_EQ(Item("mnuMoveMissing").caption, "&Missing Pairs");
    EXPECT_TRUE(Item("mnuMoveMissing").enabled);
    EXPECT_TRUE(Item("mnuViewSections").visible);
    EXPECT_TRUE(Item("mnuViewBySection").visible);
    EXPECT_TRUE(Item("mnuCompResultsBySection").enabled);
    // Both sections have full cards, yet these three go off: the number of sections decides here,
    // not a missing movement. The same three are on in the test above with one section.
    for (const char* off : {"mnuMoveCancel", "mnuMoveIncomplete", "mnuMoveMake"})
        EXPECT_FALSE(Item(off).enabled) << off;
    EXPECT_EQ(state.Header.sectionEntries, (QStringList{"A Section", "B Section"}));
    EXPECT_TRUE(state.Header.sectionSelectorVisible);
    EXPECT_EQ(state.SelectedSection(), 1);
}

TEST_F(SetupMenus, IndividualsAndTeamsNameTheirItems)
{
    Event().competition.SetFormat(true, false, 0, 0);
    Settle();
    EXPECT_EQ(Item("mnuMoveMissing").caption, "&Missing Players");
    EXPECT_FALSE(Item("mnuMoveTeamMembers").visible);

    Event().competition.SetFormat(false, false, 2, 8);
    Settle();
    EXPECT_TRUE(Item("mnuMoveTeamMembers").visible);
    EXPECT_TRUE(Item("mnuCompTeamNames").visible);
    // Enabled: in a teams event they say that they serve pairs events.
    EXPECT_TRUE(Item("mnuExportEcats").enabled);
    EXPECT_TRUE(Item("mnuReviewHandicaps").enabled);
}

TEST_F(SetupMenus, SelectedSectionFollowsTheSessionsSections)
{
    Cards({2});
    Settle();
    state.ShowSectionInSelector(2);
    EXPECT_EQ(state.SelectedSection(), 2);
    // The session loses its second section: the selector moves back to the last.
    Event().competition.DeleteSectionsAfter(1, 1);
    // Nothing is settled between the deletion and this read, so the selected section has to be
    // right at once. Sections count from 1 and selector rows from 0, which is why section 1 goes
    // with index 0.
    EXPECT_EQ(state.SelectedSection(), 1);
    EXPECT_EQ(state.Header.sectionIndex, 0);
}

TEST_F(SetupMenus, ChoosingASectionRefillsTheListAndFollowsTheFilter)
{
    Cards({2});
    // Section 2 gets a card of another length, so that the 9 read after the choice can come from
    // that section alone and not from a list left as it was.
    Event().competition.SetMovement(2, 1, Mitchell(9));
    Settle();
    int rescores = 0;
    QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [&] { ++rescores; });

    // Setting the index does not run the handler, so each choice is made in two steps: the index,
    // then WhichSection_Click. With the filter at 0 the choice refills the board list but neither
    // sets a filter nor asks for scoring.
    state.Header.sectionIndex = 1;
    state.WhichSection_Click();
    EXPECT_EQ(state.GetDefaultTotalBoards(), 9);
    EXPECT_EQ(Event().result.SectionFilter, 0);
    EXPECT_EQ(rescores, 0);

    // A filter already in force follows the selector. The selector still stands on section 2, so
    // the filter goes from 1 to 2 and scoring is asked for once.
    Event().result.SectionFilter = 1;
    state.WhichSection_Click();
    EXPECT_EQ(Event().result.SectionFilter, 2);
    EXPECT_EQ(rescores, 1);

    // While the controls are being filled a choice does nothing.
    state.Header.PopulatingControls() = true;
    state.Header.sectionIndex = 0;
    state.WhichSection_Click();
    state.Header.PopulatingControls() = false;
    // Index 0 would have turned the filter to 1 had the handler run in full, so a filter still at
    // 2 shows that it stopped at the flag.
    EXPECT_EQ(Event().result.SectionFilter, 2);
}

TEST_F(SetupMenus, AMovementChangeOfNoSectionDoesNothing)
{
    int rescores = 0;
    QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [&] { ++rescores; });
    // The movement is put straight into the competition, which leaves the menus as they were. They
    // catch up when NotifyMovementChange names a section: the empty list leaves mnuMoveWho off,
    // and the list holding section 1 turns it on and asks for scoring once.
    Event().competition.SetMovement(1, 1, Mitchell());
    state.NotifyMovementChange(cIntegerList{});
    EXPECT_FALSE(Item("mnuMoveWho").enabled);
    EXPECT_EQ(rescores, 0);
    cIntegerList one;
    one.Add(1);
    state.NotifyMovementChange(one);
    EXPECT_TRUE(Item("mnuMoveWho").enabled);
    EXPECT_EQ(rescores, 1);
}

}  // namespace
}  // namespace qm
