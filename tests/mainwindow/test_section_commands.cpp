// The section commands: splitting a session into sections with the numbering
// scheme, and what follows the sections window.

#include "SetupFixture.h"

#include "program/mainwindow/SectionCommands.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

class SectionMenu : public SetupWithFakes {
protected:
    void SetUp() override
    {
        SetupWithFakes::SetUp();
        QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [this] { ++rescores; });
    }

    SectionCommands& Commands() { return state.SectionsCommands(); }
    int SectionCount(int session) const
    {
        return program.Event().competition.NumberOfSections(static_cast<qint16>(session));
    }

    int rescores = 0;
};

TEST_F(SectionMenu, TeamsAreNotSplit)
{
    Event().competition.SetFormat(false, false, 2, 8);
    t.prompter.expect("Feature not supported", "Multi-section Teams competitions are not currently supported.\n\n",
                      MsgAnswer::OK);
    Commands().Split();
    EXPECT_EQ(SectionCount(1), 1);
    EXPECT_EQ(dialogs->schemesAsked, 0);
}

TEST_F(SectionMenu, OneSessionAsksTheNumberingSchemeOnce)
{
    Cards({1});
    Commands().Split();  // the scheme cancelled
    EXPECT_EQ(dialogs->schemesAsked, 1);
    EXPECT_EQ(SectionCount(1), 1);
    EXPECT_TRUE(sections->reviewCalls.empty());

    dialogs->schemes = {true};
    sections->reviews = {Sections({})};  // OK in the window
    Commands().Split();
    EXPECT_EQ(dialogs->schemesAsked, 2);
    EXPECT_EQ(SectionCount(1), 2);
    EXPECT_TRUE(Event().competition.UniqueNumbersAcrossSections());
    ASSERT_EQ(sections->reviewCalls.size(), 1u);
    EXPECT_FALSE(Item("mnuGoMultiSection").visible);
    EXPECT_EQ(Item("mnuMoveMissing").caption, "&Missing Pairs");
}

TEST_F(SectionMenu, ARefusedSchemeAddsNoSection)
{
    Cards({2});
    Event().competition.SetUniqueNumbersAcrossSections(false);
    dialogs->schemes = {true};
    t.prompter.expect("Split into sections", "Cannot change numbering scheme", MsgAnswer::OK);
    Commands().Split();
    EXPECT_EQ(SectionCount(1), 2);
    EXPECT_TRUE(sections->reviewCalls.empty());
}

TEST_F(SectionMenu, TwoSessionsSplitWithoutAsking)
{
    Cards({1, 1});
    Event().result.SetCurrentSession(2);
    sections->reviews = {Sections({})};
    Commands().Split();
    EXPECT_EQ(dialogs->schemesAsked, 0);
    EXPECT_EQ(SectionCount(2), 2);
    EXPECT_EQ(SectionCount(1), 1);
}

// The split stands only once the window's OK confirms it: Cancel leaves the session
// with its one section and the numbering scheme it had, in a one-session event and in
// a later session alike.
TEST_F(SectionMenu, CancelInTheWindowUndoesTheSplit)
{
    Cards({1});
    ASSERT_FALSE(Event().competition.UniqueNumbersAcrossSections());
    dialogs->schemes = {true};  // numbers unique across the sections
    int shown = 0;
    sections->duringReview = [&] { shown = SectionCount(1); };
    Commands().Split();  // the window cancelled
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(SectionCount(1), 1);
    EXPECT_FALSE(Event().competition.UniqueNumbersAcrossSections());
    EXPECT_TRUE(Item("mnuGoMultiSection").visible);
    EXPECT_EQ(state.Header.sectionEntries.size(), 1);

    Cards({1, 1});
    Event().result.SetCurrentSession(2);
    Commands().Split();
    EXPECT_EQ(SectionCount(2), 1);
    EXPECT_EQ(SectionCount(1), 1);
    EXPECT_FALSE(Event().competition.UniqueNumbersAcrossSections());
}

TEST_F(SectionMenu, WithoutAFullCardOneIsLoadedFirst)
{
    t.prompter.expect("Movement Card Needed", "before you can go multi-section", MsgAnswer::OK);
    t.files.answer("");
    Commands().Split();
    EXPECT_EQ(SectionCount(1), 1);
    EXPECT_EQ(dialogs->schemesAsked, 0);
}

TEST_F(SectionMenu, DeletedSectionsAreNotNotified)
{
    Cards({3});
    Settle();
    // In the window: sections 2 and 3 got new movements, then section 3 was deleted.
    sections->duringReview = [this] { Event().competition.DeleteSectionsAfter(1, 2); };
    sections->reviews = {Sections({2, 3})};
    rescores = 0;
    Commands().ViewSections();
    EXPECT_EQ(rescores, 1);
    EXPECT_EQ(state.Header.sectionEntries, (QStringList{"A Section", "B Section"}));

    // Down to one section: the menus of one section return.
    sections->duringReview = [this] { Event().competition.DeleteSectionsAfter(1, 1); };
    sections->reviews = {Sections({2})};
    rescores = 0;
    Commands().ViewSections();
    EXPECT_EQ(rescores, 0);
    EXPECT_TRUE(Item("mnuGoMultiSection").visible);
    EXPECT_EQ(Item("mnuCompResults").caption, "&Results");
    EXPECT_EQ(Item("mnuMoveMissing").caption, "&Missing Pair");
}

// A later session split on its own: whichever session is shown, after a file is read or
// from the session menu, the menus and the section selector are those of its sections,
// and a section filter left from a session of two does not carry into a session of one.
TEST_F(SectionMenu, EachSessionShowsTheMenusOfItsOwnSections)
{
    Cards({1, 2});
    Settle();  // as after the file is read: its last session shown
    ASSERT_EQ(Event().result.CurrentSession(), 2);
    auto expectSections = [this](int sections) {
        const bool several = sections > 1;
        EXPECT_EQ(Item("mnuViewBySection").visible, several);
        EXPECT_EQ(Item("mnuCompResultsBySection").enabled, several);
        EXPECT_EQ(Item("mnuGoMultiSection").visible, !several);
        EXPECT_EQ(Item("mnuMoveMake").enabled, !several);
        EXPECT_EQ(Item("mnuMoveIncomplete").enabled, !several);
        EXPECT_EQ(Item("mnuCompResults").caption, several ? "&Results - all sections" : "&Results");
        EXPECT_EQ(Item("mnuMoveMissing").caption, several ? "&Missing Pairs" : "&Missing Pair");
        EXPECT_EQ(state.Header.sectionSelectorVisible, several);
        EXPECT_EQ(state.Header.sectionEntries.size(), sections);
    };
    expectSections(2);

    Event().result.SectionFilter = 2;  // Results by Section, B chosen
    state.ShowSectionInSelector(2);
    Run("mnuSessionSelect1");
    expectSections(1);
    EXPECT_EQ(Event().result.SectionFilter, 0);

    Run("mnuSessionSelect2");
    expectSections(2);
}

}  // namespace
}  // namespace qm
