// Printing a section's travellers and table cards: the print dialog, the tables to
// reprint and a printer's failure.

#include "SetupFixture.h"
#include "program/reports/OutputSink.h"
#include "tests/support/RecordingPrintSurface.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Checks what reaches the printer when a section's travellers or table cards are printed, with the
// dialogs and the printer replaced by a recording fake. Each test queues the answers the print
// dialog and the table choice will give, runs a command, and then reads what the fake counted and
// recorded. A question with no queued answer counts as cancelled. Drawn renders the same
// travellers through the command table, to compare them with the printed ones.
class SectionPrint : public SetupWithFakes {
protected:
    void SetUp() override
    {
        SetupWithFakes::SetUp();
        Cards({2});
        Settle();
    }
    MovementCommands& Commands() { return state.Movements(); }
    static SectionPrintSettings Settings(bool selectedTables = false)
    {
        SectionPrintSettings s;
        s.caption = "Club Pairs";
        s.selectedTablesOnly = selectedTables;
        return s;
    }
    // The travellers the registered output draws of a section with Settings().
    QStringList Drawn(int section)
    {
        // The choices keep only a pointer to these settings, so they must live until WriteOutput
        // has returned.
        const SectionPrintSettings settings = Settings();
        OutputChoices choices;
        choices.section = section;
        choices.sectionPrint = &settings;
        StringHtmlSink text;
        RecordingPrintSurface surface;
        OutputTarget target{text, surface, QString()};
        state.Menus.commands.WriteOutput(QStringLiteral("mnuMovePrint"), target, choices);
        QStringList drawn;
        for (const auto& op : surface.Texts())
            drawn << op.text;
        return drawn;
    }
};

TEST_F(SectionPrint, ACancelledDialogPrintsNothing)
{
    // No settings are queued, so both dialogs are asked for and both are cancelled.
    Commands().PrintTravellersForSection(1);
    Commands().PrintTableCardsForSection(1);
    EXPECT_EQ(printing->asked, 2);
    EXPECT_TRUE(printing->printed.empty());

    // Reprinting chosen tables, and the table choice cancelled.
    printing->settings = {Settings(true)};
    // The print dialog is confirmed with selected tables only, but no table choice is queued; that
    // second cancel must also stop the printing.
    Commands().PrintTableCardsForSection(1);
    EXPECT_EQ(printing->tablesAsked, 1);
    EXPECT_TRUE(printing->printed.empty());
}

TEST_F(SectionPrint, AllTablesPassNoListAndChosenTablesTheirs)
{
    printing->settings = {Settings(false), Settings(true)};
    printing->tableChoices = {Sections({2, 3})};
    Commands().PrintTableCardsForSection(1);
    Commands().PrintTableCardsForSection(1);
    ASSERT_EQ(printing->printed.size(), 2u);
    // All tables is expressed by an absent list, not by a list naming every table.
    EXPECT_FALSE(printing->printed[0].tables.has_value());
    // Two print runs but one question: the tables are asked for only when the settings limit the
    // run to selected ones.
    EXPECT_EQ(printing->tablesAsked, 1);
    ASSERT_TRUE(printing->printed[1].tables.has_value());
    EXPECT_EQ(printing->printed[1].tables->Count(), 2);
}

TEST_F(SectionPrint, TheSectionGivenIsPrintedWhateverTheSelectorShows)
{
    // Pins down the starting point: the selector is on section 1 while section 2 is printed below.
    EXPECT_EQ(state.SelectedSection(), 1);
    printing->settings = {Settings()};
    Commands().PrintTravellersForSection(2);
    ASSERT_EQ(printing->printed.size(), 1u);
    EXPECT_EQ(printing->printed[0].section, 2);
    // What it drew is the item's registered output of section 2.
    EXPECT_EQ(printing->printed[0].texts, Drawn(2));
    // The two sections must draw different texts, or the comparison above would also pass with the
    // wrong section printed.
    EXPECT_NE(printing->printed[0].texts, Drawn(1));

    // The menu item prints the section the selector shows.
    printing->settings = {Settings()};
    state.Menus.commands.Find("mnuMovePrint")->run();
    ASSERT_EQ(printing->printed.size(), 2u);
    EXPECT_EQ(printing->printed[1].section, 1);
}

TEST_F(SectionPrint, APrinterFailureIsShownUnderPrintFailed)
{
    printing->failure = "The page is too small for the table cards";
    // Two settings, because each command asks its own print dialog before it reaches the failing
    // printer.
    printing->settings = {Settings(), Settings()};
    t.prompter.expect("Print failed", "The page is too small for the table cards", MsgAnswer::OK);
    Commands().PrintTableCardsForSection(1);
    t.prompter.expect("Print failed", "The page is too small", MsgAnswer::OK);
    Commands().PrintTravellersForSection(1);
    EXPECT_TRUE(printing->printed.empty());
}

}  // namespace
}  // namespace qm
