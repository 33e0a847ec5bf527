// The competition commands over scripted names windows, options dialog and the
// main window's own windows: result entry with the boards per set, deleting a
// board, names, handicaps, strata, Evenwright and the options.

#include "SetupFixture.h"

#include "program/competition/Competitor.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/ScoringMethods.h"
#include "program/mainwindow/BoardList.h"
#include "tests/support/FakeCompetitionWindows.h"

#include <QObject>

namespace qm {
namespace {

// Runs the competition commands through the menu items or state.Competition(), with fakes standing
// in for the windows they open. A fake is told beforehand how to answer, and records its calls;
// the prompter holds the message boxes expected, in order. The tests then compare three things:
// which windows were opened and in what order, what changed in the event, and how many rescores
// and list refills were announced through the notifier. Those counters keep adding up within a
// test unless it resets them.
class CompetitionCommandsTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        Connect();
        QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [this] { ++rescores; });
        QObject::connect(&program.notifier, &EventNotifier::resultsChanged, [this] { ++boardListRefills; });
    }

    // Puts the fakes in: the names windows and the options dialog unless told not to.
    void Connect(bool withNames = true, bool withOptions = true)
    {
        // Ownership of the fakes passes to the state below, so plain pointers are kept first for
        // the tests to script and read. A pointer is null when its fake is left out. Calling
        // Connect again replaces the fakes, with fresh call lists and default answers.
        std::unique_ptr<FakeNamesWindows> n;
        if (withNames)
            n = std::make_unique<FakeNamesWindows>();
        names = n.get();
        std::unique_ptr<FakeOptionsDialog> o;
        if (withOptions)
            o = std::make_unique<FakeOptionsDialog>();
        options = o.get();
        auto w = std::make_unique<FakeCompetitionWindows>();
        windows = w.get();
        state.SetCompetitionWindows(std::move(n), std::move(o), std::move(w));
    }

    // A competitor that has played in session 1, with a name when given one.
    void Played(int number, const QString& name = {})
    {
        CompetitorPtr c = Event().result.MakeSureCompetitorExists(number, false);
        c->SetPole(1, 1);
        // Without a name the competitor exists and has played but stays unnamed, a case several
        // commands treat differently from having nobody at all.
        if (!name.isEmpty())
            c->CompetitorName(name);
    }

    bool BoardThere(int board, int box, int session) { return Event().result.BoardExists(board, box, session); }

    // Not owned: these point into what the state holds and are renewed by Connect.
    FakeNamesWindows* names = nullptr;
    FakeOptionsDialog* options = nullptr;
    FakeCompetitionWindows* windows = nullptr;
    // Counts the requests for a rescore, not the scoring itself.
    int rescores = 0;
    int boardListRefills = 0;
};

// ---- Delete board ----

TEST_F(CompetitionCommandsTest, DeleteBoardRemovesTheBoardOfItsBoxFromTheCurrentSessionOnly)
{
    Cards({1, 1, 1});
    // The same three boards go into every session, so that a deletion reaching the wrong session
    // or the wrong box would be noticed. Boards 3 of box 2 and box 0 differ in their box alone.
    for (int session = 1; session <= 3; ++session) {
        Event().result.Board(7, 0, session, true);
        Event().result.Board(3, 2, session, true);
        Event().result.Board(3, 0, session, true);
    }
    Event().result.SetCurrentSession(3);
    // Cleared so that the flag found set later can come only from the deletion.
    state.ResultsChangedSinceSave = false;

    // No: nothing changes.
    windows->selectedTag = "3!B:3";
    // The tag "3!B:3" reads as session 3, box B, board 3; the question shows just the part after
    // the exclamation mark.
    t.prompter.expect({"Delete Board", "Delete board B:3?", MsgAnswer::No});
    Run("mnuBoardDelete");
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Question);
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(BoardThere(3, 2, 3));
    EXPECT_EQ(rescores, 0);

    t.prompter.expect({"Delete Board", "Delete board B:3?", MsgAnswer::Yes});
    Run("mnuBoardDelete");
    EXPECT_FALSE(BoardThere(3, 2, 3));
    EXPECT_TRUE(BoardThere(3, 0, 3));  // board 3 of the default box is another board
    EXPECT_TRUE(BoardThere(3, 2, 1) && BoardThere(3, 2, 2));
    // The refused question refilled nothing, so the one refill belongs to the confirmed deletion.
    EXPECT_EQ(boardListRefills, 1);
    EXPECT_EQ(rescores, 1);
    EXPECT_TRUE(state.ResultsChangedSinceSave && state.ResultsChangedSinceAutosave);

    // The board list's Delete key runs the same for its item.
    t.prompter.expect("Delete Board", "Delete board 7?", MsgAnswer::Yes);
    state.Competition().DeleteBoard("3!7");
    EXPECT_FALSE(BoardThere(7, 0, 3));
    EXPECT_TRUE(BoardThere(7, 0, 1) && BoardThere(7, 0, 2));

    // A board of an earlier session is refused; with nothing selected the director is
    // told to select a board, and nothing changes.
    t.prompter.expect(
        {"Board not from this session", "You cannot delete boards from earlier sessions.", MsgAnswer::OK});
    state.Competition().DeleteBoard("1!7");
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(BoardThere(7, 0, 1));
    windows->selectedTag.clear();
    t.prompter.expect({"Delete Board", "No board is selected. Select the board to delete", MsgAnswer::OK});
    Run("mnuBoardDelete");
    // One rescore for B:3 and one for board 7. The answer No, the board of session 1 and the empty
    // selection add none.
    EXPECT_EQ(rescores, 2);
    EXPECT_TRUE(BoardThere(3, 0, 3));
}

TEST(BoardTags, TheLabelsLettersNameTheBox)
{
    struct Case {
        const char* tag;
        int session, board, box;
    };
    // Box letters count like spreadsheet columns, with A as 1: B is 2, Z is 26, AA is 26 + 1 = 27
    // and AB is 26 + 2 = 28. A tag with no letters means box 0, the default one.
    for (const Case& c : {Case{"1!7", 1, 7, 0}, Case{"3!B:3", 3, 3, 2}, Case{"2!Z:12", 2, 12, 26},
                          Case{"1!AA:4", 1, 4, 27}, Case{"1!AB:5", 1, 5, 28}}) {
        const BoardTagTarget target = ParseBoardTag(c.tag);
        EXPECT_EQ(target.session, c.session) << c.tag;
        EXPECT_EQ(target.board, c.board) << c.tag;
        EXPECT_EQ(target.box, c.box) << c.tag;
    }
}

// ---- More Scores ----

TEST_F(CompetitionCommandsTest, MoreScoresWritesTheAnsweredBoardsPerSetIntoTheBox)
{
    // The question is asked only while the number is unknown, so the test depends on starting that
    // way.
    ASSERT_FALSE(Event().competition.BoardsPerSetKnown());
    // Unknown: "?" and the question again next time.
    windows->boardsPerSet = {0, 3};
    Run("mnuBoardInput");
    EXPECT_EQ(state.Header.bpsText, "?");
    EXPECT_EQ(windows->entryOpened, 1);
    state.Competition().DoDataEntry();
    // An unknown answer is not remembered, so the second entry asks again; once 3 is given the
    // third does not.
    EXPECT_EQ(windows->bpsAsked, 2);
    EXPECT_EQ(state.Header.bpsText, "3");
    EXPECT_EQ(Event().competition.DefaultBoardsPerSet(), 3);
    EXPECT_EQ(windows->entryOpened, 2);

    // Known now: straight to entry.
    state.Competition().DoDataEntry();
    EXPECT_EQ(windows->bpsAsked, 2);
    EXPECT_EQ(windows->entryOpened, 3);
}

TEST_F(CompetitionCommandsTest, MoreScoresCancelledOpensNothing)
{
    // No answer was scripted, which the fake treats as Cancel. That differs from answering 0:
    // entry stays closed.
    state.Competition().DoDataEntry();
    EXPECT_EQ(windows->bpsAsked, 1);
    EXPECT_EQ(windows->entryOpened, 0);
    EXPECT_EQ(state.Header.bpsText, "?");
}

// ---- Names and handicaps ----

TEST_F(CompetitionCommandsTest, NamesChangedInAHandicappedEventCheckMembershipAndOpenTheHandicaps)
{
    // Closed without changes: nothing more.
    state.Competition().GetPairNames();
    // The fake edits nothing unless given editNames, so this stands for a window closed unchanged,
    // and neither the membership check nor the handicaps follow.
    EXPECT_EQ(names->calls, QStringList{"names"});
    EXPECT_FALSE(state.ResultsChangedSinceSave);

    names->calls.clear();
    // Returning true reports that names were changed, which is what starts the steps after the
    // window.
    names->editNames = [this] {
        Played(1, "Ann & Bob");
        return true;
    };
    Event().competition.IsHandicapped = true;
    state.Competition().GetPairNames();
    // The order counts: members are checked against the new names before the handicaps are opened.
    EXPECT_EQ(names->calls, (QStringList{"names", "membership 0 0", "handicaps"}));
    EXPECT_TRUE(state.ResultsChangedSinceSave && state.ResultsChangedSinceAutosave);
    EXPECT_EQ(rescores, 2);  // after the handicaps, and after the names
}

TEST_F(CompetitionCommandsTest, HandicapsWithResultsButNoNamesOfferTheNamesScreen)
{
    EnterResults();
    Played(1);
    // Results exist, so No goes on to the handicaps and does not end the command. The fake names
    // nobody after Yes, which is why the second round meets the same question.
    for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        names->calls.clear();
        t.prompter.expect({"No competitors specified",
                           "No competitor names have yet been specified.  Entering handicaps is generally easier "
                           "after competitors have been named.\n\nWould you like to display the player names screen "
                           "before entering handicaps?",
                           answer});
        state.Competition().EditHandicapsButton();
        EXPECT_EQ(names->calls,
                  answer == MsgAnswer::Yes ? QStringList({"names", "handicaps"}) : QStringList({"handicaps"}));
    }
}

TEST_F(CompetitionCommandsTest, HandicapsWithNobodyKnownAskFirstAndStopWhenStillNobody)
{
    // Neither results nor competitors exist here, so No ends the command with no window opened.
    t.prompter.expect("No competitors specified", "You have not yet specified any player names", MsgAnswer::No);
    state.Competition().EditHandicapsButton();
    EXPECT_TRUE(names->calls.isEmpty());

    // Yes, but the names window leaves nobody known: the command ends there.
    t.prompter.expect("No competitors specified", "Would you like to display the player names screen now?",
                      MsgAnswer::Yes);
    state.Competition().EditHandicapsButton();
    EXPECT_EQ(names->calls, QStringList{"names"});

    // An empty list complains.
    names->calls.clear();
    Played(2, "Cy & Di");
    // Makes the fake report a handicap list with nobody in it. The named competitor gets the
    // command past the earlier question and as far as that window.
    names->handicapsListed = false;
    t.prompter.expect({"No Competitors or Results",
                       "You don't yet have any competitors to whom to apply handicaps.  Please enter some results "
                       "and/or competitors' names before attempting to assign handicaps.",
                       MsgAnswer::OK});
    state.Competition().EditHandicapsButton();
    EXPECT_EQ(names->calls, QStringList{"handicaps"});
}

TEST_F(CompetitionCommandsTest, ReviewHandicapsNeedsNamesAndMayMakeTheEventHandicapped)
{
    // A competitor without a name does not count: the command stops at the first box and does not
    // reach the question about handicapping.
    Played(1);
    t.prompter.expect({"Names not set.", "You need to specify the competitors' names before you can review handicaps.",
                       MsgAnswer::OK});
    Run("mnuReviewHandicaps");
    EXPECT_TRUE(names->calls.isEmpty());

    // One named competitor is enough, though number 1 is still unnamed.
    Played(2, "Cy & Di");
    t.prompter.expect("Handicaps not enabled", "Do you want to make it a handicapped competition?", MsgAnswer::No);
    Run("mnuReviewHandicaps");
    EXPECT_FALSE(Event().competition.IsHandicapped);
    EXPECT_TRUE(names->calls.isEmpty());

    // Yes: handicapped, even though the list closes unchanged.
    t.prompter.expect({"Handicaps not enabled",
                       "The current competition is not marked to be handicapped.\n\nDo you want to make it a "
                       "handicapped competition?",
                       MsgAnswer::Yes});
    Run("mnuReviewHandicaps");
    // The answer to the question makes the change, so it holds whatever is then done in the list.
    EXPECT_TRUE(Event().competition.IsHandicapped);
    EXPECT_EQ(names->calls, QStringList{"handicaps"});
}

// The results file holds whether the event is handicapped and stratified: switched on
// by their commands, the results are to be saved even when the window then opened
// changes nothing; refused, they are not.
TEST_F(CompetitionCommandsTest, HandicappingOrStratifyingTheEventIsMarkedForSaving)
{
    Played(1, "Cy & Di");
    // Leaves the strata window with nobody to show, so stratifying is the only change the last row
    // can make.
    names->strataKnown = false;
    const struct {
        const char* item;
        const char* question;
        MsgAnswer answer;
        const char* then;  // the box that follows, if any
        bool changed;
    } cases[] = {
        {"mnuReviewHandicaps", "Handicaps not enabled", MsgAnswer::No, nullptr, false},
        {"mnuReviewHandicaps", "Handicaps not enabled", MsgAnswer::Yes, nullptr, true},
        {"mnuCompStrata", "Competition Not Stratified", MsgAnswer::Cancel, nullptr, false},
        {"mnuCompStrata", "Competition Not Stratified", MsgAnswer::OK, "Competitor names not known.", true},
    };
    // The rows share one event and depend on their order. A refusal leaves the event as it was, so
    // the next row meets the same question; after an acceptance it would not be asked again.
    for (const auto& c : cases)
        ExpectMarkedForSaving(state, c.item, c.changed, [&] {
            t.prompter.expect(c.question, c.answer);
            // Just the last row has a second box; for the others an extra box would be unexpected.
            if (c.then)
                t.prompter.expect(c.then, MsgAnswer::OK);
            Run(c.item);
        });
    EXPECT_TRUE(Event().competition.IsHandicapped);
    EXPECT_TRUE(Event().competition.Stratified());
}

// ---- Strata, Evenwright, the name and teams ----

TEST_F(CompetitionCommandsTest, StrataAsksToStratifyAndKeepsItWhenNobodyIsKnown)
{
    t.prompter.expect({"Competition Not Stratified",
                       "Competition is not currently stratified. Would you like to switch to stratified results?",
                       MsgAnswer::Cancel});
    Run("mnuCompStrata");
    EXPECT_FALSE(Event().competition.Stratified());
    EXPECT_TRUE(names->calls.isEmpty());

    names->strataKnown = false;
    t.prompter.expect("Competition Not Stratified", MsgAnswer::OK);
    t.prompter.expect({"Competitor names not known.",
                       "Competitors' names or identities need to be known before you can set their strata.\n\n"
                       "Please set competitors' names (or wait until the competitors have identified themselves on an "
                       "electronic scoring system) then reselect the menu option to set strata.",
                       MsgAnswer::OK});
    Run("mnuCompStrata");
    // Agreeing to stratify stands even though the strata could not be set, and no rescore follows
    // until they have been.
    EXPECT_TRUE(Event().competition.Stratified());
    EXPECT_EQ(rescores, 0);

    // Stratified and known: the window, then a rescore.
    names->strataKnown = true;
    Run("mnuCompStrata");
    // Two entries because the list was not cleared: the first try also went to the strata window
    // and learned there that nobody was known.
    EXPECT_EQ(names->calls, (QStringList{"strata", "strata"}));
    EXPECT_EQ(rescores, 1);
}

TEST_F(CompetitionCommandsTest, EvenwrightOutsideTheClubDatabaseOnlyExplains)
{
    // Set explicitly, since the command chooses between explaining and opening its window by the
    // mode at the time it runs.
    fakes.membership->SetDatabaseMode(false);
    t.prompter.expect({"Feature requires club database",
                       "Evenwright is Quillmark's mechanism for calculating competitors' handicaps from previous "
                       "performance.\n\nIt is only available when operating in club database mode.",
                       MsgAnswer::OK});
    Run("mnuToolsEvenwright");
    EXPECT_TRUE(names->calls.isEmpty());

    fakes.membership->SetDatabaseMode(true);
    Run("mnuToolsEvenwright");
    EXPECT_EQ(names->calls, QStringList{"evenwright"});
}

TEST_F(CompetitionCommandsTest, TheNameTeamsAndMembershipCommandsOpenTheirWindows)
{
    // Changed in the event directly because the fake name window records its call and edits
    // nothing. The caption and the default file name take up the new name when the command
    // returns.
    Event().competition.SetName("Spring Pairs");
    Run("mnuCompName");
    EXPECT_TRUE(state.Caption.contains("Spring Pairs")) << state.Caption.toStdString();
    EXPECT_TRUE(state.ResultsFileName.contains("Spring Pairs"));
    Run("mnuCompTeamNames");
    Run("mnuCheckMembers");
    // The member check asked for from the menu passes 1 as its second value, where the one that
    // follows a change of names passes 0.
    EXPECT_EQ(names->calls, (QStringList{"name", "team 1 1 1 -", "membership 0 1"}));
    EXPECT_EQ(rescores, 1);  // after the team editor
}

// ---- Options ----

TEST_F(CompetitionCommandsTest, OptionsRewriteNamesAndGiveHandicapsOnlyWhenThoseChanged)
{
    EnterResults();
    CompetitorPtr pair = Event().result.MakeSureCompetitorExists(1, false);
    pair->CompetitorName("Ann Smith & Bob Jones");

    // One run of the options dialog: what is changed in it and which follow-up steps must result.
    struct Case {
        const char* what;
        std::function<void(cCompetition&)> change;  // none: cancelled
        bool namesRewritten;
        bool handicapsOpened;
        int rescores;
    };
    // The rows build on one another in a single event. The fourth switches handicapping on and the
    // fifth leaves it on, so the handicaps open in the fourth only: it is the change that opens
    // them, not the setting. Cancelling is the one row without a rescore.
    const std::vector<Case> cases = {
        {"cancelled", nullptr, false, false, 0},
        {"scoring only", [](cCompetition&) {}, false, false, 1},
        {"name format", [](cCompetition& c) { c.NameFormat = 1; }, true, false, 1},
        {"handicapped", [](cCompetition& c) { c.IsHandicapped = true; }, false, true, 1},
        {"still handicapped", [](cCompetition& c) { c.TransferSurname = !c.TransferSurname; }, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        names->calls.clear();
        rescores = 0;
        // Both values are markers. If the names are rewritten "typed" disappears, and if default
        // handicaps are given -999 does, so each step can be seen separately.
        pair->PairName = "typed";
        pair->ParScore = -999;
        // Calls the row's change when the fake dialog is confirmed; a null function makes the fake
        // cancel. The explicit std::function gives both branches of the conditional a common type.
        // The captured row lives until the command has run.
        options->confirm = c.change ? std::function<void()>([&] { c.change(Event().competition); }) : nullptr;
        Run("mnuCompOptions");
        EXPECT_EQ(pair->PairName != "typed", c.namesRewritten);
        EXPECT_EQ(names->calls.contains("handicaps"), c.handicapsOpened);
        EXPECT_EQ(pair->ParScore != -999, c.handicapsOpened);  // the default handicaps came first
        EXPECT_EQ(rescores, c.rescores);
    }
    // The cancelled run counts as well: the dialog opened in all five rows.
    EXPECT_EQ(options->runs, 5);
}

TEST_F(CompetitionCommandsTest, TheThreeOptionsItemsRunTheSameDialog)
{
    // The dialog is left to cancel each time, as the count of openings is all that matters here.
    for (const char* item : {"mnuCompOptions", "mnuScoringOptions", "mnuToolsOptions"})
        Run(item);
    EXPECT_EQ(options->runs, 3);
}

TEST_F(CompetitionCommandsTest, SetScoringMethodCarriesAssignedScoresAndTakesTheImpMethodOnlyUnderImps)
{
    EnterResults();
    state.Competition().SetScoringMethod(ScoringMethod::kImps, 2);
    EXPECT_EQ(Event().result.Scoring(), ScoringMethod::kImps);
    EXPECT_EQ(Event().result.IMPCalculationMethod(), 2);
    EXPECT_EQ(rescores, 1);
    state.Competition().SetScoringMethod(ScoringMethod::kAggregate, 3);
    EXPECT_EQ(Event().result.Scoring(), ScoringMethod::kAggregate);
    EXPECT_EQ(rescores, 2);

    // An assigned -50 is carried to IMPs; at match points it cannot be held, so the
    // method stays, with the reason, and nothing is rescored.
    const std::array<qint16, 2> assigned{20051, 20050};
    // Held as a reference so that the same line can be read again after each change of method.
    cBoard& board = BoardOf(*Event().result.Board(3, 0, 1, true));
    ASSERT_EQ(board.AddScore(1, 4, nsscore::kAwarded, QString(), assigned, false, 0, 0, 3, QString()),
              boardcode::kStored);
    state.Competition().SetScoringMethod(ScoringMethod::kImps, 1);
    // Changing the method rewrites the stored awards: the first goes from 20051 to 25050, while
    // the second, 20050, stays as it is.
    EXPECT_EQ(board.ScoreLine(1)->Award(1), 25050);
    EXPECT_EQ(board.ScoreLine(1)->Award(2), 20050);
    t.prompter.expect({"Scoring method not changed", "Negative awards not allowed at pairs", MsgAnswer::OK});
    state.Competition().SetScoringMethod(ScoringMethod::kMatchPoints, 0);
    // A refusal must leave everything as it was. Were the method changed without the awards, or
    // the awards without the method, the stored values would be read under the wrong rules.
    EXPECT_EQ(Event().result.Scoring(), ScoringMethod::kImps);
    EXPECT_EQ(board.ScoreLine(1)->Award(1), 25050);
    // Three successful changes, to IMPs, to aggregate and back to IMPs; the refused one adds
    // nothing.
    EXPECT_EQ(rescores, 3);
}

// ---- What is registered ----

TEST_F(CompetitionCommandsTest, TheItemsThatOpenAWindowWaitUntilTheWindowsAreConnected)
{
    // These items are registered only once the windows they open are connected. Those in the
    // second list are there from the start, since they can do something without the names windows
    // or the options dialog.
    const char* const opening[] = {"mnuCheckMembers", "mnuReviewHandicaps", "mnuCompName",       "mnuCompTeamNames",
                                   "mnuCompStrata",   "mnuCompOptions",     "mnuScoringOptions", "mnuToolsOptions"};
    const char* const always[] = {"mnuBoardDelete", "mnuBoardInput", "mnuToolsEvenwright", "mnuToolsAdjustments",
                                  "mnuScoringAdjustments"};
    // Replaces the full set that SetUp connected; names and options are null until Connect is
    // called again.
    Connect(false, false);
    // A menu model of its own, so the registrations already made in the state's menus cannot hide
    // what this call does.
    MenuBarModel fresh;
    CompetitionCommands commands(state, state.Context());
    commands.RegisterCommands(fresh);
    for (const char* item : opening)
        EXPECT_FALSE(fresh.HasCommand(item)) << item;
    for (const char* item : always)
        EXPECT_TRUE(fresh.HasCommand(item)) << item;
    EXPECT_FALSE(state.NamesButtonEnabled);
    EXPECT_FALSE(state.HandicapsButtonEnabled);

    // In the club database Evenwright opens its window, so it waits for it too.
    fakes.membership->SetDatabaseMode(true);
    // Availability follows the mode at the moment of asking: the same registration answers no in
    // database mode and yes outside it, where the command merely explains and needs no window.
    EXPECT_FALSE(fresh.commands.Available("mnuToolsEvenwright"));
    fakes.membership->SetDatabaseMode(false);
    EXPECT_TRUE(fresh.commands.Available("mnuToolsEvenwright"));

    Connect();
    // Another empty model, because the first still holds what was registered before the windows
    // were connected.
    MenuBarModel connected;
    commands.RegisterCommands(connected);
    for (const char* item : opening)
        EXPECT_TRUE(connected.HasCommand(item)) << item;
    EXPECT_TRUE(state.NamesButtonEnabled);
    EXPECT_TRUE(state.HandicapsButtonEnabled);
    fakes.membership->SetDatabaseMode(true);
    EXPECT_TRUE(connected.commands.Available("mnuToolsEvenwright"));
    connected.commands.Find("mnuToolsEvenwright")->run();
    EXPECT_EQ(names->calls, QStringList{"evenwright"});
}

TEST_F(CompetitionCommandsTest, TheBoardMenusSortTickFollowsTheLineOrder)
{
    // The tick shows the order kept in the event, so it has to follow a change made there by any
    // window and not just by this menu item.
    Event().result.SetSortOrder(1);
    EXPECT_FALSE(Item("mnuBoardSortByPair").checked);
    Event().result.ToggleSortOrder(false);  // as the entry window's sort items do
    EXPECT_TRUE(Item("mnuBoardSortByPair").checked);
}

TEST_F(CompetitionCommandsTest, BothAdjustmentsItemsShowTheAdjustments)
{
    Run("mnuToolsAdjustments");
    Run("mnuScoringAdjustments");
    // Two menu items lead to one window, and each must open it once.
    EXPECT_EQ(windows->adjustmentsShown, 2);
}

}  // namespace
}  // namespace qm
