// The window caption and the menus rebuilt from the program's state: recent files,
// sessions, the club-database items, the initial menu state and the diagnostics key.

#include "MainFixture.h"

#include "program/foundation/Paths.h"
#include "tests/support/FakeMovement.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Checks the caption text and the menu item states that the main state derives from the event, the
// recent files and the membership mode. A test runs Start(), changes the event or its file name,
// then calls the matching refresh method itself, such as ResetFormCaption or SetSessionMenuItems,
// and reads state.Caption or an item of state.Menus. What start-up itself reads, the recent files
// in the registry and the membership mode, has to be in place before Start(). The MenuCommands
// tests need no started program: they work on a bare MenuBarModel and its command registry.
class Captions : public MainStateTest {
protected:
    // A fatal failure here makes gtest skip the test body, so no caption is judged on a program
    // that did not start.
    void SetUp() override { ASSERT_EQ(Start(), MainState::Outcome::Run); }
    // The version is asked of the program, so a new version number breaks no expected caption. The
    // text ends in two spaces, and what a test appends starts right after them.
    QString Prefix() const { return "Quillmark vn " + MainState::VersionText() + ".  "; }
};

TEST_F(Captions, ANewPairsEventShowsItsDefaultFileName)
{
    // No file has been opened or saved, yet the caption already names one, made from the format
    // and the event's date. The date is literal, so the test relies on a start dated 5 March 2012,
    // not on the day it is run.
    EXPECT_EQ(state.Caption, Prefix() + "Pairs Results: Mar 5, 2012.prs");
    EXPECT_FALSE(state.HandicapsButtonVisible);
}

struct CaptionCase {
    const char* name;
    // Runs on the event of a program already started, before the caption is rebuilt.
    std::function<void(EventModel&)> setUp;
    // An empty string stands for an event with no results file name, which has captions of its
    // own.
    QString file;
    QString caption;  // after "Quillmark vn <version>.  "
};

// Takes its parameter through WithParamInterface because Captions already brings in testing::Test;
// TestWithParam would add that base a second time.
class CaptionTable : public Captions, public testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTable, Reads)
{
    GetParam().setUp(Event());
    state.ResultsFileName = GetParam().file;
    // The caption is built from the event and the file name as they stand at this call, so both
    // are set first.
    state.ResetFormCaption();
    EXPECT_EQ(state.Caption, Prefix() + GetParam().caption);
}

// Sets IMP scoring with one calculation method. The number of extremes shows in the caption under
// method 3 alone: 2 gives "(-2 extremes)" and 1 gives "(-extremes)", while method 2 with the
// default of 1 reads plain "Average Butler".
void Imps(EventModel& e, int method, int extremes = 1)
{
    e.result.SetScoring(ScoringMethod::kImps);
    e.result.SetIMPCalculationMethod(method);
    e.result.SetExtremesToIgnore(extremes);
}

// Each row pins one wording. Folders are dropped from the file name for both kinds of separator,
// so "C:\\Bridge\\Results\\Old.prs" shows as "Old.prs". With no file, an individual event still
// gets a sentence but a pairs event gets nothing after the prefix. The last argument turns the
// row's name into the test's name, which gtest wants unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Events, CaptionTable,
    testing::Values(
        CaptionCase{"AverageButlerTwoExtremes", [](EventModel& e) { Imps(e, 3, 2); }, "/r/Club.prs",
                    "Average Butler (-2 extremes) Pairs Results: Club.prs"},
        CaptionCase{"AverageButlerOneExtreme", [](EventModel& e) { Imps(e, 3, 1); }, "/r/Club.prs",
                    "Average Butler (-extremes) Pairs Results: Club.prs"},
        CaptionCase{"AverageButler", [](EventModel& e) { Imps(e, 2); }, "/r/Club.prs",
                    "Average Butler Pairs Results: Club.prs"},
        CaptionCase{"HalfwayButler", [](EventModel& e) { Imps(e, 4); }, "/r/Club.prs",
                    "Halfway Butler Pairs Results: Club.prs"},
        CaptionCase{"FieldButler", [](EventModel& e) { Imps(e, 1); }, "/r/Club.prs",
                    "Field Butler Pairs Results: Club.prs"},
        CaptionCase{"Aggregate", [](EventModel& e) { e.result.SetScoring(ScoringMethod::kAggregate); }, "/r/Club.prs",
                    "Aggregate scored Pairs Results: Club.prs"},
        CaptionCase{"TeamsOfFour", [](EventModel& e) { e.competition.SetFormat(false, false, 2, 6); }, "/r/Match.prs",
                    "Teams of 4 Results: Match.prs"},
        CaptionCase{"ForcedMitchell", [](EventModel& e) { e.competition.SetFormat(false, true, 0, 0); }, "/r/Club.prs",
                    "(Mitchell) Pairs Results: Club.prs"},
        CaptionCase{"Individual", [](EventModel& e) { e.competition.SetFormat(true, false, 0, 0); }, "/r/Club.prs",
                    "Individual Results: Club.prs"},
        CaptionCase{"IndividualWithoutAFile", [](EventModel& e) { e.competition.SetFormat(true, false, 0, 0); }, "",
                    "Individual Competition."},
        CaptionCase{"PairsWithoutAFile", [](EventModel&) {}, "", ""},
        CaptionCase{
            "Movement",
            [](EventModel& e) { e.competition.SetMovement(1, 1, FakeMovement::Pairs(1, 3, 1, 2, "3-Table Mitchell")); },
            "/r/Club.prs", "Pairs Results: Club.prs.  Movement: 3-Table Mitchell"},
        CaptionCase{"ThreeSessions",
                    [](EventModel& e) {
                        // A new event has one session already, so two additions give the "3
                        // sessions." expected below.
                        SessionPtr none;
                        e.competition.AddSession(none);
                        SessionPtr another;
                        e.competition.AddSession(another);
                    },
                    "/r/Club.prs", "Pairs Results: Club.prs  3 sessions."},
        CaptionCase{"WindowsStylePath", [](EventModel&) {}, "C:\\Bridge\\Results\\Old.prs", "Pairs Results: Old.prs"}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

TEST_F(Captions, HandicappedComesFirstAndShowsTheHandicapsButton)
{
    Event().competition.IsHandicapped = true;
    // Method 4 supplies "Halfway Butler", which shows that the handicap word goes ahead of the
    // scoring words.
    Imps(Event(), 4);
    state.ResetFormCaption();
    EXPECT_EQ(state.Caption, Prefix() + "Handicapped Halfway Butler Pairs Results: Mar 5, 2012.prs");
    EXPECT_TRUE(state.HandicapsButtonVisible);

    Event().competition.IsHandicapped = false;
    // ResetFormCaption renews the button along with the caption, and it must be able to hide the
    // button again as well as show it.
    state.ResetFormCaption();
    EXPECT_FALSE(state.HandicapsButtonVisible);
}

// ---- Menus --------------------------------------------------------------------

class Menus : public MainStateTest {
protected:
    const MenuItem& Item(const QString& name) const { return state.Menus.Item(name); }
    // Slots count from 1 to 10 and are part of the item's name.
    QString Recent(int slot) const { return Item(QStringLiteral("mnuRecentFile%1").arg(slot)).caption; }
    bool RecentShown(int slot) const { return Item(QStringLiteral("mnuRecentFile%1").arg(slot)).visible; }
    // Brings the event to exactly n sessions from either side; at most one of the two loops runs.
    // The menu is refreshed at the end because the sessions are changed in the event directly. The
    // tests ask for 1 to 10.
    void SetSessions(int n)
    {
        cCompetition& c = Event().competition;
        while (c.NumberOfSessions() > n)
            c.DeleteLastSession();
        while (c.NumberOfSessions() < n) {
            SessionPtr none;
            c.AddSession(none);
        }
        state.SetSessionMenuItems();
    }
};

TEST_F(Menus, RecentFilesAreNumberedWithTheirAccessKeys)
{
    // Written before Start(), because start-up fills the submenu from these values and the test
    // makes no refresh of its own.
    for (int i = 1; i <= 10; ++i)
        program.registry.SetRegString(Hive::CurrentUser, kProgramKey + "\\RecentFiles", QStringLiteral("F%1").arg(i),
                                      QStringLiteral("/r/week %1.prs").arg(i));
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_TRUE(Item("mnuFileRecent").enabled);
    EXPECT_EQ(Recent(1), "&1 /r/week 1.prs");
    EXPECT_EQ(Recent(9), "&9 /r/week 9.prs");
    // The tenth slot takes 0 as its access key, since 1 already belongs to the first slot; the
    // ampersand therefore stands between the two digits.
    EXPECT_EQ(Recent(10), "1&0 /r/week 10.prs");
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(RecentShown(i)) << i;
}

TEST_F(Menus, EmptyRecentSlotsAreHidden)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    // The menu asks this function for the path of each slot, and an empty path hides the slot.
    // With slot 3 alone filled, the file keeps its number 3 and does not move up to 1.
    state.UpdateRecentFilesMenu([](int slot) { return slot == 3 ? QStringLiteral("/r/three.prs") : QString(); });
    EXPECT_TRUE(Item("mnuFileRecent").enabled);
    EXPECT_EQ(Recent(3), "&3 /r/three.prs");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(RecentShown(i), i == 3) << i;
}

TEST_F(Menus, NoRecentFilesDisableTheSubmenu)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    // With nothing to list, the submenu's own item is greyed and the slots are hidden.
    EXPECT_FALSE(Item("mnuFileRecent").enabled);
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(RecentShown(i)) << i;

    // A file added later enables it again.
    state.UpdateRecentFilesMenu([](int slot) { return slot == 1 ? QStringLiteral("/r/a.prs") : QString(); });
    EXPECT_TRUE(Item("mnuFileRecent").enabled);
}

TEST_F(Menus, SessionItemsFollowTheNumberOfSessions)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    // One session leaves nothing to choose between, so neither the separator nor the first
    // session's item shows.
    EXPECT_FALSE(Item("mnuSessionSep2").visible);
    EXPECT_FALSE(Item("mnuSessionSelect1").visible);

    SetSessions(3);
    EXPECT_TRUE(Item("mnuSessionSep2").visible);
    EXPECT_EQ(Item("mnuSessionSelect1").caption, "&1st Session");
    EXPECT_EQ(Item("mnuSessionSelect2").caption, "&2nd Session");
    EXPECT_EQ(Item("mnuSessionSelect3").caption, "&3rd Session");
    EXPECT_EQ(state.SessionMenuItemsLoaded, 3);

    SetSessions(10);
    // Access keys stop at the single digits: the ninth session has one and the tenth is plain
    // text.
    EXPECT_EQ(Item("mnuSessionSelect9").caption, "&9th Session");
    EXPECT_EQ(Item("mnuSessionSelect10").caption, "10th Session");
    EXPECT_EQ(state.SessionMenuItemsLoaded, 10);

    SetSessions(2);
    // Going from 10 sessions to 2 hides items 3 to 10 but does not unload them.
    EXPECT_TRUE(Item("mnuSessionSelect2").visible);
    for (int i = 3; i <= 10; ++i)
        EXPECT_FALSE(Item(QStringLiteral("mnuSessionSelect%1").arg(i)).visible) << i;

    SetSessions(1);
    EXPECT_FALSE(Item("mnuSessionSep2").visible);
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(Item(QStringLiteral("mnuSessionSelect%1").arg(i)).visible) << i;
    // The count records how many items have been loaded so far, not how many show: it went 3, then
    // 10, and stays at 10 with one session left.
    EXPECT_EQ(state.SessionMenuItemsLoaded, 10);
}

// One membership state and what the menus show in it. The rows fill this by position, so the order
// of the fields matters.
struct ClubCase {
    const char* name;
    bool database;
    // True when database mode has been on at some time, even if it is off when the program starts.
    bool library;
    bool label, club, switchItem, separator, checkMembers;
};

class ClubMenus : public Menus, public testing::WithParamInterface<ClubCase> {};

TEST_P(ClubMenus, FollowTheMembershipMode)
{
    const ClubCase& c = GetParam();
    // The LibraryOnly row needs both calls: mode on here, then off again below, which leaves the
    // library made but the mode off. The Neither row skips this step and never turns the mode on.
    // Both calls come before Start(), which sets the items from the mode it finds.
    if (c.library)
        fakes.membership->SetDatabaseMode(true);  // the database library was made
    fakes.membership->SetDatabaseMode(c.database);
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.DatabaseActiveLabelVisible, c.label);
    EXPECT_EQ(Item("mnuToolsClub").visible, c.club);
    EXPECT_EQ(Item("mnuToolsSwitch").visible, c.switchItem);
    EXPECT_EQ(Item("mnuToolsClubSep").visible, c.separator);
    EXPECT_EQ(Item("mnuCheckMembers").visible, c.checkMembers);
}

// Read the LibraryOnly row as: not in database mode, library made, then label hidden, club item
// hidden, switch item and separator shown, member check hidden. Switching is offered wherever the
// library exists, while the other items need the mode itself.
INSTANTIATE_TEST_SUITE_P(States, ClubMenus,
                         testing::Values(ClubCase{"DatabaseOpen", true, true, true, true, true, true, true},
                                         ClubCase{"LibraryOnly", false, true, false, false, true, true, false},
                                         ClubCase{"Neither", false, false, false, false, false, false, false}),
                         [](const testing::TestParamInfo<ClubCase>& info) { return std::string(info.param.name); });

TEST_F(Menus, TheBarStartsAsDesigned)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    QStringList captions;
    // Hidden menus are left out, so the list compared is what the user sees, in bar order.
    for (const MenuItem& m : state.Menus.menus)
        if (m.visible)
            captions << m.caption;
    EXPECT_EQ(captions, (QStringList{"&File", "&Export", "&Movement", "Sess&ion/Sections", "&Board", "&View", "&Tools",
                                     "&Competition", "Sc&oring", "&Help"}));
    EXPECT_FALSE(Item("mnuDiag").visible);
    EXPECT_EQ(Item("mnuDeleteSession").caption, "&Delete last created session");
    EXPECT_FALSE(Item("mnuDeleteSession").enabled);
    EXPECT_EQ(Item("mnuMoveTeamMembers").caption, "S&elect Team Members");
    EXPECT_FALSE(Item("mnuMoveTeamMembers").visible);
    EXPECT_EQ(Item("mnuViewGrid").caption, "Results &Grid");
    EXPECT_TRUE(Item("mnuViewGrid").checked);
    for (const char* name : {"mnuBoardSortByPair", "mnuViewBoards", "mnuViewPositions"})
        EXPECT_TRUE(Item(name).checked) << name;
    for (const char* name : {"mnuExportPersonalMovement", "mnuMoveMissing", "mnuMoveIncomplete", "mnuMovePrint",
                             "mnuMovePrintTableCards", "mnuMoveMakePersonal", "mnuMoveDisplay", "mnuMoveWho",
                             "mnuWirelessDisconnect", "mnuWirelessReconnect", "mnuWirelessCheck"})
        EXPECT_FALSE(Item(name).enabled) << name;
    // Greyed without the windows: the match length is asked in one.
    EXPECT_FALSE(state.Menus.ShownEnabled(Item("mnuNewSessionLength")));
    EXPECT_TRUE(Item("mnuViewProgress").enabled);
    EXPECT_FALSE(Item("mnuViewProgress").checked);
    EXPECT_EQ(Item("mnuExit").caption, "E&xit");
    // The File commands register with the state; Exit, the reports and the
    // pay-to-play import register with the window.
    EXPECT_TRUE(state.Menus.HasCommand("mnuOpen"));
    EXPECT_FALSE(state.Menus.HasCommand("mnuImportP2P"));
    EXPECT_FALSE(state.Menus.HasCommand("mnuExportHTML"));
}

TEST(MenuCommands, AnItemIsShownEnabledWhileItsCommandIsAvailable)
{
    MenuBarModel menus;
    // A reference into the model, so a change made later through another lookup of "mnuOpen" shows
    // here too.
    const MenuItem& open = menus.Item("mnuOpen");
    // The item's own state is not enough: without a registered command it is greyed.
    EXPECT_FALSE(menus.ShownEnabled(open));
    EXPECT_TRUE(menus.ItemsWithoutCommand().contains("mnuOpen"));

    // Captured by reference, so changing it shows that availability is asked at each ShownEnabled
    // call and not stored at registration.
    bool available = false;
    int runs = 0;
    menus.commands.Register({"mnuOpen", "Open", [&available] { return available; }, [&runs] { ++runs; }});
    // Being registered and being available are separate: the item leaves the list of those without
    // a command even while its command is unavailable.
    EXPECT_FALSE(menus.ItemsWithoutCommand().contains("mnuOpen"));
    EXPECT_FALSE(menus.ShownEnabled(open));
    available = true;
    EXPECT_TRUE(menus.ShownEnabled(open));
    // The item's own state still counts; a menu goes by its own state alone.
    menus.Item("mnuOpen").enabled = false;
    EXPECT_FALSE(menus.ShownEnabled(open));
    // The Export menu has no command at all and still counts as enabled.
    EXPECT_TRUE(menus.ShownEnabled(menus.Item("mnuExport")));

    // A second registration replaces the first.
    menus.commands.Register({"mnuOpen", "Open", {}, [&runs] { runs += 10; }});
    menus.commands.Find("mnuOpen")->run();
    // Exactly 10: had the first command survived beside the second, the total would be 11.
    EXPECT_EQ(runs, 10);
    // Find gives null for a name nobody registered, so its result needs a test before run() is
    // called on it.
    EXPECT_EQ(menus.commands.Find("mnuSave"), nullptr);
}

TEST(MenuCommands, TheItemsWithoutACommandAreListedInTheBarsOrder)
{
    MenuBarModel menus;
    QStringList all;
    // Walks the bar depth first to build the expected order. It is a std::function captured by
    // reference so that it can call itself. Submenu headings and separators are passed over, as
    // they carry no command.
    std::function<void(const std::vector<MenuItem>&)> collect = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.submenu)
                collect(item.items);
            else if (!item.separator)
                all << item.name;
        }
    };
    collect(menus.menus);
    EXPECT_EQ(menus.ItemsWithoutCommand(), all);
    // Names taken from different places in the bar, so that removing them also tests that the rest
    // keep their order.
    for (const char* name : {"mnuExit", "mnuViewBySection", "mnuRecentFile10"})
        menus.commands.Register({name, "x", {}, [] {}});
    for (const char* name : {"mnuExit", "mnuViewBySection", "mnuRecentFile10"})
        all.removeOne(name);
    EXPECT_EQ(menus.ItemsWithoutCommand(), all);
}

TEST_F(Menus, TheDiagnosticsKeyShowsTheDiagnosticsMenu)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    // Ctrl alone, Alt alone and the wrong letter are each turned down, and the menu has to stay
    // hidden after all three.
    EXPECT_FALSE(state.KeyReleased(Qt::Key_D, Qt::ControlModifier));
    EXPECT_FALSE(state.KeyReleased(Qt::Key_D, Qt::AltModifier));
    EXPECT_FALSE(state.KeyReleased(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_FALSE(Item("mnuDiag").visible);
    // Shift held as well does no harm: Ctrl and Alt are required but need not be the only
    // modifiers. True tells the caller that the key was used.
    EXPECT_TRUE(state.KeyReleased(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    EXPECT_TRUE(Item("mnuDiag").visible);
    EXPECT_EQ(Item("mnuDiag").caption, "Diagnostics");
}

TEST_F(Menus, AFormatChangeRenewsCaptionAndSessionsAndMarksTheResultsChanged)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    Event().competition.SetFormat(true, false, 0, 0);
    SessionPtr none;
    Event().competition.AddSession(none);
    // This one call must renew the caption and the session items and set both change flags; the
    // test refreshes nothing else.
    state.CompetitionFormatChange();
    EXPECT_TRUE(state.Caption.endsWith("Individual Results: Mar 5, 2012.prs  2 sessions."));
    EXPECT_TRUE(Item("mnuSessionSelect2").visible);
    EXPECT_TRUE(state.ResultsChangedSinceSave);
    EXPECT_TRUE(state.ResultsChangedSinceAutosave);
}

}  // namespace
}  // namespace qm
