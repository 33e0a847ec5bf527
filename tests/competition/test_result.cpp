// The results container: pools, boards, score-line order and options.
#include "tests/competition/test_result_fixture.h"

#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/SettingsWrappers.h"

#include <algorithm>

namespace qm {
namespace {

// ---- Pools -----------------------------------------------------------------------

TEST_F(ResultTest, PoolsOfAnEventNumberedTogetherAreOne)
{
    // GetPool returns a reference, so equal addresses mean one shared pool and not two with the
    // same contents.
    EXPECT_EQ(&result->GetPool(true), &result->GetPool(false));
    // Number 0 stands for no competitor: the call gives null and adds nothing to the pool.
    EXPECT_EQ(result->MakeSureCompetitorExists(0, false), nullptr);
    EXPECT_TRUE(result->GetPool(false).isEmpty());

    CompetitorPtr made = result->MakeSureCompetitorExists(5, true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsEW);
    EXPECT_EQ(Numbers(false), std::vector<int>{5});
    // The competitor keeps its East-West mark, but with a single pool the direction plays no part
    // in finding it.
    EXPECT_EQ(result->GetCompetitor(5, true), made);
    EXPECT_EQ(result->GetCompetitor(5, false), made);
    EXPECT_EQ(result->MakeSureCompetitorExists(5, false), made) << "an existing competitor is never made twice";
}

TEST_F(ResultTest, ForcedMitchellKeepsEastWestApart)
{
    ForcedMitchell();
    for (int n = 1; n <= 8; ++n)
        Pair(n, false);
    // Added from 9 down to 1, so the ascending order checked below can only come from the
    // insertion itself. Number 9 exists on this side alone, which shows that a lookup does not
    // fall back to the other pool.
    for (int n = 9; n >= 1; --n)
        Pair(n, true);

    EXPECT_EQ(Numbers(false), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Numbers(true), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "kept in number order";
    ASSERT_TRUE(result->GetCompetitor(9, true));
    EXPECT_TRUE(result->GetCompetitor(9, true)->IsEW);
    EXPECT_EQ(result->GetCompetitor(9, false), nullptr);
    EXPECT_NE(result->GetCompetitor(3, true), result->GetCompetitor(3, false));
}

TEST_F(ResultTest, CompetitorsAreFoundThroughInsertsInNumberOrderAndRemovals)
{
    // As a read makes them: in the order the lines name them, each put in number order.
    const std::vector<int> order{1, 12, 2, 11, 3005, 5, 3, 1004, 4, 3001, 13, 6};
    std::vector<int> made;
    for (int number : order) {
        const CompetitorPtr competitor = Pair(number);
        made.push_back(number);
        // Everything made so far is looked up again after each insert, so an index gone stale
        // through a shift is caught at the insert that caused it.
        for (int each : made) {
            const cCompetitor* found = result->FindCompetitor(each, false);
            ASSERT_TRUE(found) << each << " after " << number;
            EXPECT_EQ(found->SectionAndNumber, each);
            EXPECT_EQ(result->GetCompetitor(each, false)->SectionAndNumber, each);
        }
        // In the end 7 falls between 6 and 11, and 3002 between 3001 and 3005, so the search must
        // reject a neighbour as well as a number beyond the end.
        EXPECT_EQ(result->FindCompetitor(7, false), nullptr);
        EXPECT_EQ(result->GetCompetitor(3002, false), nullptr);
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(Numbers(false), made);

    // Removing 11 moves every competitor behind it one place forward, and these must still be
    // found by number afterwards.
    result->GetCompetitor(11, false)->RemoveFromPool(result->GetPool(false));
    EXPECT_EQ(result->FindCompetitor(11, false), nullptr);
    for (int each : made)
        if (each != 11)
            EXPECT_EQ(result->FindCompetitor(each, false)->SectionAndNumber, each) << each;
    // The pool's own lookup by key must agree with the new places: 3005 is the highest number and
    // so stays last.
    EXPECT_EQ(result->GetPool(false).indexOf(NumberKey(3005, 0)), result->GetPool(false).size() - 1);
}

struct NextIdCase {
    const char* name;
    // Section 1 uses plain numbers and section 2 those from 1001 up, so the numbers given here
    // also decide which section each pair belongs to.
    std::vector<int> present;
    int section;
    int expected;
};

class NextAvailableCompId : public ResultTest, public ::testing::WithParamInterface<NextIdCase> {};

TEST_P(NextAvailableCompId, IsOneAboveTheHighestOfTheSection)
{
    Sectioned(3);
    for (int n : GetParam().present)
        Pair(n);
    const cCompetitorID id = result->NextAvailableCompId(GetParam().section, false);
    EXPECT_EQ(id.SectionAndNumber(), GetParam().expected);
    EXPECT_FALSE(id.EW());
}

// With 1001 to 1008 present, section 2 gets 1009, and 2001 does not count because it belongs to
// section 3. An empty section starts at its first number, 1001 or 1. With 1 and 3 present the
// answer is 4, so the free 2 is not handed out.
INSTANTIATE_TEST_SUITE_P(Sections, NextAvailableCompId,
                         ::testing::Values(NextIdCase{"PairsOfBPresent",
                                                      {1, 2, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 2001},
                                                      2,
                                                      1009},
                                           NextIdCase{"SectionBEmpty", {1, 2, 3, 2001, 2002}, 2, 1001},
                                           NextIdCase{"NoCompetitors", {}, 1, 1},
                                           NextIdCase{"GapIsNotReused", {1, 3}, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTest, NextAvailableCompIdAcrossSectionsWhenNumbersAreUnique)
{
    // Two sections exist, but here the numbers run through both, so asking for section 2 gives one
    // above the highest of all: 11 + 1 = 12.
    competition->MakeSureSectionExists(1, 2);
    Pair(4);
    Pair(11);
    EXPECT_EQ(result->NextAvailableCompId(2, false).SectionAndNumber(), 12);
}

TEST_F(ResultTest, CompetitorsNoLongerInAnyMovementAreDropped)
{
    Seat(1, 1, 1, 2);  // pairs 1 to 4
    Pair(1);
    Pair(4);
    Pair(7);                                                       // not seated, no name, no result
    Pair(8)->CompetitorName(QStringLiteral("Ann Lee & Bob Ray"));  // not seated but named
    Pair(9)->SetPole(1, 2);                                        // not seated but played
    // The call only removes. Pairs 2 and 3 are seated but were never made, and they are still
    // absent afterwards. A seat, a name or a result is each enough to keep a competitor.
    result->DeleteNonExistentCompetitors();
    EXPECT_EQ(Numbers(false), (std::vector<int>{1, 4, 8, 9}));
}

// ---- Boards ----------------------------------------------------------------------

TEST_F(ResultTest, AllBoardsComeBackAsTheSameCollectionOnlyOnTheQuickPath)
{
    AddBoard(3, 0, 1);
    AddBoard(1, 0, 1);
    AddBoard(2, 0, 1, {});  // no score lines

    // With no sorting and no filter, the container's own collection is returned, the board without
    // score lines included. A caller that changes it changes the container.
    EXPECT_EQ(result->BoardsInSession(false, true, -1, 0), result->AllBoards);
    EXPECT_EQ(result->AllBoards->size(), 3);

    // The sorted list is a separate collection that leaves out board 2, which has no score lines.
    // The boards were added as 3, 1, 2 so that sorting has something to move.
    const BoardCollectionPtr sorted = result->BoardsInSession(true, true, -1, 0);
    ASSERT_EQ(sorted->size(), 2);
    EXPECT_EQ(sorted->items()[0]->boardNo(), 1);
    EXPECT_EQ(sorted->items()[1]->boardNo(), 3);
    // Keys still find their boards after one was placed ahead of another.
    EXPECT_EQ(sorted->find(BoardKey(1, 0, 1)), sorted->items()[0]);
    EXPECT_EQ(sorted->find(BoardKey(3, 0, 1)), sorted->items()[1]);
    EXPECT_EQ(result->MaxBoardNo(-1, 0, false), 3);
}

TEST_F(ResultTest, BoardsInSessionFiltersBySessionBoxAndSection)
{
    SessionPtr second;
    competition->AddSession(second);
    AddBoard(1, 0, 1);
    AddBoard(1, 1, 1);
    AddBoard(2, 0, 2);
    AddBoard(5, 0, 1, {{1, 2, 2, false}});  // played in section 2 only

    // Without the all-sessions flag only the current session 1 counts. Any box (-1) gives board 1
    // twice and board 5; box 1 gives one board. With the flag set, box 0 gives boards 1, 2 and 5
    // over both sessions.
    EXPECT_EQ(result->BoardsInSession(false, false, -1, 0)->size(), 3);
    EXPECT_EQ(result->BoardsInSession(false, false, 1, 0)->size(), 1);
    EXPECT_EQ(result->BoardsInSession(false, true, 0, 0)->size(), 3);
    result->SectionFilter = 2;
    EXPECT_EQ(result->BoardsInSession(false, false, -1, 2)->size(), 1);
    EXPECT_EQ(result->BoardsInSession(false, true, -1, 2)->size(), 1);
    result->SetCurrentSession(-1);
    // The section argument is 0, so the unfiltered collection itself comes back even though
    // SectionFilter is still 2.
    EXPECT_EQ(result->BoardsInSession(false, false, -1, 0), result->AllBoards) << "session -1 means all sessions";
}

TEST_F(ResultTest, BoardsAreMadeOnDemandAndDeletedQuietly)
{
    // Board number 0 is refused with null, and a lookup whose last argument is false makes
    // nothing. Neither may mark the file as changed.
    EXPECT_EQ(result->NewBoard(0, 0, 1, false), nullptr);
    EXPECT_EQ(result->Board(4, 0, 0, false), nullptr);
    EXPECT_EQ(hooks.fileChanges, 0);

    // Session 0 means the current session, so the new board reports session 1.
    BoardPtr made = result->Board(4, 2, 0, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->boardNo(), 4);
    EXPECT_EQ(made->boxNo(), 2);
    EXPECT_EQ(made->SessionNo(), 1);
    EXPECT_EQ(hooks.fileChanges, 1);
    EXPECT_EQ(result->NewBoard(4, 2, 1, false), nullptr) << "an existing board is not made again";
    EXPECT_TRUE(result->BoardExists(4, 2, 1));
    // Existing and having score lines are separate questions: a board just made has none.
    EXPECT_FALSE(result->BoardHasScoreLines(4, 2));

    // Deleting a board that does not exist must pass without an error.
    result->DeleteBoard(9, 0, true);  // not there
    result->DeleteBoard(4, 2, false);
    EXPECT_FALSE(result->BoardExists(4, 2, 0));
    // Box 2 held only the deleted board, so it is no longer listed as an extra box.
    EXPECT_EQ(result->GetExtraBoxes()->Count(), 0);
}

TEST_F(ResultTest, BoardsAreFoundByTheirNumbersThroughEveryChangeOfTheCollection)
{
    for (int board = 1; board <= 12; ++board)
        AddBoard(board, board % 3, 1);
    // Board 5 is in box 5 % 3 = 2. Removing it from the middle shifts the later boards, whose
    // places must still be right in the loop below.
    result->DeleteBoard(5, 2, true);  // a board from the middle
    for (int board = 1; board <= 12; ++board) {
        const BoardPtr found = result->Board(board, board % 3, 1, false);
        if (board == 5) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_TRUE(found) << board;
        EXPECT_EQ(found->boardNo(), board);
        EXPECT_EQ(result->Board(board, board % 3 + 1, 1, false), nullptr) << "another box";
    }
    // A board put in front moves every other one along.
    result->AllBoards->insert(0, BoardKey(20, 0, 1), result->Board(1, 1, 1, false));
    // The key decides, not the number on the board: board 1 was put in again under the key of
    // board 20, so asking for 20 returns the object of board 1.
    EXPECT_EQ(result->Board(20, 0, 1, false), result->Board(1, 1, 1, false));
    EXPECT_EQ(result->Board(12, 0, 1, false)->boardNo(), 12);
    EXPECT_EQ(result->Board(11, 2, 1, false)->boardNo(), 11);
    // A key of another shape is still found by its key, and the rest too.
    result->AllBoards->add(QStringLiteral("Odd key"), result->Board(1, 1, 1, false));
    EXPECT_EQ(result->Board(4, 1, 1, false)->boardNo(), 4);

    // A cleared container starts a new collection.
    result->Clear(false);
    // Nothing remembered from the old collection may answer after a clear. Board 4 is then made in
    // box 7, which no earlier board used.
    EXPECT_EQ(result->Board(4, 1, 1, false), nullptr);
    AddBoard(4, 7, 1);
    EXPECT_EQ(result->Board(4, 7, 1, false)->boxNo(), 7);
}

TEST_F(ResultTest, BoardsMadeOneAfterAnotherAreFoundAtOnceAndAfterwards)
{
    // As a file's read makes them: session by session, each board of a session before the
    // next session's, far more boards than are ever waiting to join the sorted index.
    for (int session = 1; session <= 3; ++session)
        for (int board = 60; board >= 1; --board) {
            // Each board is looked up before it is made, as a reader would do, so a miss must not
            // be remembered once the board exists. Counting down from 60 puts each new board ahead
            // of the previous one in number order.
            ASSERT_EQ(result->Board(board, board % 4, session, false), nullptr) << board;
            const BoardPtr made = result->Board(board, board % 4, session, true);
            ASSERT_TRUE(made);
            EXPECT_EQ(result->Board(board, board % 4, session, false), made) << session << " " << board;
        }
    for (int session = 1; session <= 3; ++session)
        for (int board = 1; board <= 60; ++board) {
            const BoardPtr found = result->Board(board, board % 4, session, false);
            ASSERT_TRUE(found) << session << " " << board;
            EXPECT_EQ(found->boardNo(), board);
            EXPECT_EQ(found->SessionNo(), session);
            // The next box was never used for this board and session, so the search has to compare
            // the box too and not stop at a matching board number.
            EXPECT_EQ(result->Board(board, board % 4 + 1, session, false), nullptr);
        }
    EXPECT_EQ(result->Board(61, 1, 1, false), nullptr);
}

TEST_F(ResultTest, KeysThatOnlyLookLikeBoardKeysNameNoOtherBoard)
{
    // A key is the board after the first B, the session after S and the box after the last B.
    // These have leading zeros, a minus zero, a plus sign, missing parts, a trailing letter or a
    // number too large, so none of them is the key B1S1B7.
    for (const char* odd : {"B01S1B7", "B1S01B7", "B1S1B07", "B-0S1B7", "B1S1B", "B1S1B7X", "BS1B7", "B1S1", "B1S+1B7",
                            "B1S1B99999999999"}) {
        result->Clear(false);
        AddBoard(4, 1, 1);
        const BoardPtr other = result->Board(4, 1, 1, false);
        result->AllBoards->add(QString::fromLatin1(odd), other);
        // Board 1, box 7, session 1 is what a lenient reading of most of these keys would give, so
        // finding anything here would mean that the key had been normalised.
        EXPECT_EQ(result->Board(1, 7, 1, false), nullptr) << odd;
        EXPECT_EQ(result->Board(4, 1, 1, false), other) << odd;
        EXPECT_EQ(result->Board(2, 1, 1, false), nullptr) << odd;
    }
    // A key written as the board's own is found by its numbers.
    result->Clear(false);
    AddBoard(4, 1, 1);
    result->AllBoards->add(QStringLiteral("b-3s2b-7"), result->Board(4, 1, 1, false));
    // The key is matched without regard to case, and negative numbers are allowed: b-3s2b-7 is
    // board -3, session 2, box -7.
    EXPECT_EQ(result->Board(-3, -7, 2, false), result->Board(4, 1, 1, false));
}

TEST_F(ResultTest, FindBoardLooksInTheBoxOfTheCompetitorsTable)
{
    AddBoard(3, 0, 1);
    AddBoard(3, 2, 1);
    EXPECT_EQ(result->FindBoard(3, 1, false, 0)->boxNo(), 0) << "without a movement";

    // Once competitor 1 is seated, its table is assigned box 2, so the same request now finds the
    // other board 3. Before that, box 0 was used.
    Seat(1, 1, 1, 2)->boxForTables = 2;
    EXPECT_EQ(result->FindBoard(3, 1, false, 0)->boxNo(), 2);
    EXPECT_EQ(result->FindBoard(4, 1, false, 0), nullptr);
}

TEST_F(ResultTest, AwardBoardsAndWeightedScoresAreFound)
{
    SessionPtr second;
    competition->AddSession(second);
    AddBoard(1, 0, 1);
    // The last value of the score line marks it as an award, while the weighted flag is set on the
    // board itself, so a single board serves both checks.
    AddBoard(2, 0, 2, {{1, 2, 1, true}}).weighted = true;
    std::vector<BoardPtr> found;
    cIntegerList sessions;
    // Both arguments are filled in by the call: the boards that hold awards and the numbers of
    // their sessions.
    EXPECT_TRUE(result->CheckAwardBoards(found, sessions));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->boardNo(), 2);
    EXPECT_TRUE(sessions.Contains(2));
    EXPECT_TRUE(result->IncludesWeightedScores(-1));
    EXPECT_FALSE(result->IncludesWeightedScores(1));
}

TEST_F(ResultTest, ScoresOfACompetitorAreDeletedFromEveryBoardOfTheSession)
{
    AddBoard(1, 0, 1, {{1, 2}, {3, 4}});
    AddBoard(2, 0, 1, {{3, 4}});
    EXPECT_TRUE(result->GotSomeScores());
    // Removing competitor 3 takes away the whole line it shares with 4. Board 1 keeps the line of
    // 1 against 2, and board 2 remains in place with no lines left.
    result->DeleteAllResultsFor(3, false, 1);
    EXPECT_EQ(result->Board(1, 0, 1, false)->ScoreLines(0), 1);
    EXPECT_EQ(result->Board(2, 0, 1, false)->ScoreLines(0), 0);
}

TEST_F(ResultTest, EmptinessCountsLinesAdjustmentsAndWhenAskedNames)
{
    EXPECT_TRUE(result->IsEmpty(true));
    Pair(1)->CompetitorName(QStringLiteral("Ann Lee"));
    EXPECT_TRUE(result->IsEmpty(false));
    EXPECT_FALSE(result->IsEmpty(true));
    // An adjustment counts as content even without boards. The count goes back to 0 afterwards so
    // that the last check depends on the score line alone.
    adjustments.count = 1;
    EXPECT_FALSE(result->IsEmpty(false));
    adjustments.count = 0;
    AddBoard(1, 0, 1);
    EXPECT_FALSE(result->IsEmpty(false));
}

// ---- Score-line order --------------------------------------------------------------

TEST_F(ResultTest, SettingTheSameSortOrderDoesNothing)
{
    AddBoard(1, 0, 1);
    // Clears what AddBoard and the set-up have recorded, so that the counts below come from
    // SetSortOrder alone.
    hooks = FakeMainWindow();
    // Setting the order already in force must stop early: no board is sorted again, the window is
    // not asked and the file is not marked as changed.
    result->SetSortOrder(result->SortOrder());
    EXPECT_EQ(boards[0]->sortCalls, 0);
    EXPECT_TRUE(hooks.sortChecks.empty());
    EXPECT_EQ(hooks.fileChanges, 0);

    result->SetSortOrder(1);
    EXPECT_EQ(boards[0]->lastSortOrder, 1);
    EXPECT_EQ(hooks.sortChecks, std::vector<bool>{false});
    EXPECT_EQ(hooks.fileChanges, 1);
}

TEST_F(ResultTest, DefaultSortOrderIsEntryOnlyForTheExactWord)
{
    const struct {
        const char* stored;
        int order;
    } cases[] = {{"Entry", 1}, {"entry", 0}, {"North", 0}, {"", 0}};
    for (const auto& c : cases) {
        // The setting is stored under the current competition type, which is also where
        // SetDefaultSortOrder looks for it. The comparison is case-sensitive, so entry with a
        // small e gives order 0.
        SetTypeSettingString(registry, result->CurrentCompType(), QStringLiteral("Score Sort Order"),
                             QString::fromLatin1(c.stored));
        result->SetDefaultSortOrder();
        EXPECT_EQ(result->SortOrder(), c.order) << c.stored;
    }
    // The last case above leaves order 0, so the toggle gives 1. Passing true also stores the new
    // order as the default, which the next check reads back.
    result->ToggleSortOrder(true);
    EXPECT_EQ(result->SortOrder(), 1);
    EXPECT_EQ(GetTypeSettingString(registry, result->CurrentCompType(), QStringLiteral("Score Sort Order"), QString(),
                                   QString(), QString(), QString(), QString()),
              QStringLiteral("Entry"));
}

// ---- Options ---------------------------------------------------------------------

TEST_F(ResultTest, ExtremesToIgnoreIsAtLeastOne)
{
    EXPECT_EQ(result->ExtremesToIgnore(), 1);
    // Values below one are raised to 1, so 0 and -3 both read back as 1, while 3 is kept as given.
    for (auto [value, stored] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {3, 3}}) {
        result->SetExtremesToIgnore(value);
        EXPECT_EQ(result->ExtremesToIgnore(), stored) << value;
    }
}

struct ImpSwitch {
    const char* name;
    int from;
    int to;
    bool withResults;
    const char* error;  // "" when it goes through
};

class ImpMethodSwitch : public ResultTest, public ::testing::WithParamInterface<ImpSwitch> {};

TEST_P(ImpMethodSwitch, TeamsScoringCannotBeSwitchedOnceResultsExist)
{
    const ImpSwitch& c = GetParam();
    // Puts the starting method in place without the check under test, so that a case can begin on
    // a teams method.
    result->PrivilegedSetImpCalculationMethod(c.from);
    if (c.withResults)
        AddBoard(1, 0, 1);
    const QString error = ErrorOf([&] { result->SetIMPCalculationMethod(c.to); });
    EXPECT_EQ(error, QString::fromLatin1(c.error));
    // A refused switch must leave the method as it was, not half changed. The scoring follows the
    // method: 0 means match points and any other value IMPs.
    const int expected = *c.error ? c.from : c.to;
    EXPECT_EQ(result->IMPCalculationMethod(), expected);
    EXPECT_EQ(result->Scoring(), expected != 0 ? ScoringMethod::kImps : ScoringMethod::kMatchPoints);
}

// Method 5 is teams scoring, while 1 and 2 are pairs methods. Once results exist, the line between
// teams and the rest cannot be crossed in either direction. Moving between pairs methods, or
// setting the same one again, is still allowed, and an empty competition can change freely.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImpMethodSwitch,
    ::testing::Values(ImpSwitch{"ToTeams", 1, 5, true, "Cannot switch to teams scoring"},
                      ImpSwitch{"FromMatchPointsToTeams", 0, 5, true, "Cannot switch to teams scoring"},
                      ImpSwitch{"FromTeams", 5, 1, true, "Cannot change IMP scoring method for a teams competition"},
                      ImpSwitch{"SameMethod", 5, 5, true, ""}, ImpSwitch{"BetweenPairsMethods", 1, 2, true, ""},
                      ImpSwitch{"ToTeamsWhileEmpty", 1, 5, false, ""}, ImpSwitch{"OffWhileEmpty", 5, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTest, TeamsSwitchErrorsCarryTheUserCode)
{
    result->PrivilegedSetImpCalculationMethod(1);
    // A single adjustment is enough to count as results, so the switch is refused although there
    // is no board.
    adjustments.count = 1;
    try {
        result->SetIMPCalculationMethod(5);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isUserError());
        EXPECT_EQ(e.source(), QStringLiteral("cResult"));
    }
}

TEST_F(ResultTest, ClearTakesTheHandicapFlagFromInitialOptions)
{
    // Only the lowest bit of the option decides: 1 and 3 are odd and turn the handicap on, 0 and 2
    // leave it off.
    for (auto [options, handicapped] : {std::pair{1, true}, {0, false}, {3, true}, {2, false}}) {
        SetLong(QStringLiteral("Initial Options"), options);
        // Set to the opposite of what is expected, so the check cannot pass unless Clear writes
        // the flag.
        competition->IsHandicapped = !handicapped;
        result->Clear(true);
        EXPECT_EQ(competition->IsHandicapped, handicapped) << options;
    }
}

TEST_F(ResultTest, ClearResetsScoringAndBoardsAndKeepsPoolsWhenAsked)
{
    // Everything is moved away from its starting value first, so that each check after the clear
    // tells a reset from a value that was never changed.
    result->PrivilegedSetImpCalculationMethod(2);
    result->SetCurrentSession(2);
    result->SectionFilter = 3;
    result->SetExtremesToIgnore(2);
    AddBoard(1, 0, 1);
    Pair(1);
    adjustments.count = 2;
    competition->RecordInDatabase = false;
    const auto strata = std::make_shared<StrataDefinitions>();
    result->StrataInfo = strata;

    // With false, the scoring, session, boards, adjustments and database flag go back to their
    // starting values. The section filter, the extremes to ignore, the competitors and the strata
    // are kept.
    result->Clear(false);
    EXPECT_EQ(result->Scoring(), ScoringMethod::kMatchPoints);
    EXPECT_EQ(result->IMPCalculationMethod(), 0);
    EXPECT_EQ(result->CurrentSession(), 1);
    EXPECT_TRUE(result->AllBoards->isEmpty());
    EXPECT_EQ(adjustments.count, 0);
    EXPECT_TRUE(competition->RecordInDatabase);
    EXPECT_EQ(result->SectionFilter, 3);
    EXPECT_EQ(result->ExtremesToIgnore(), 2);
    EXPECT_EQ(Numbers(false), std::vector<int>{1});
    EXPECT_EQ(result->StrataInfo, strata);

    result->Clear(true);
    // Passing true empties the pools as well, but even then the strata definitions remain the same
    // object.
    EXPECT_TRUE(result->GetPool(false).isEmpty());
    EXPECT_EQ(result->StrataInfo, strata);
}

TEST_F(ResultTest, ScoringAndSwissOptionAreStored)
{
    result->SetScoring(ScoringMethod::kAggregate);
    EXPECT_EQ(result->Scoring(), ScoringMethod::kAggregate);
    EXPECT_EQ(hooks.scoringMethodChanges, 1);
    EXPECT_EQ(hooks.fileChanges, 1);

    result->SetSwissAvoidRematches(true);
    EXPECT_TRUE(cCompTypeRegSettings(registry, result->CurrentCompType()).ExtendedOption(QStringLiteral("SA")));
    // Builds a new result container, so the option checked next can only have come from the
    // registry.
    MakeResult();
    EXPECT_TRUE(result->SwissAvoidRematches()) << "read back at construction";
}

TEST_F(ResultTest, MasterPointTypeComesFromTheLastSavedLevel)
{
    mpHost.hasSavedLevel = true;
    mpHost.savedLevel = 3;
    mpHost.savedColour = 2;
    result->SetMasterPointType();
    EXPECT_EQ(result->MasterPointsLevel, 3);
    EXPECT_EQ(result->DefaultMasterPointsColour, 2);
}

// The level is read under the competition type the options dialog saves it under,
// from the competition's own governing body.
TEST_F(ResultTest, MasterPointTypeIsAskedForTheCompetitionsOwnTypeAndBody)
{
    competition->GoverningBodyAcronym = QStringLiteral("FAKE");
    // The Mitchell setting has to be made before the call, because it changes the competition type
    // that is passed to the host.
    result->SetMitchell(true);
    result->SetMasterPointType();
    EXPECT_EQ(mpHost.savedLevelAsked, std::make_pair(QStringLiteral("FAKE"), result->GetMasterPointsCompetitionType()));
    // The literal number is checked too, since the line above takes its expected type from the
    // result itself and would still pass if that type were wrong.
    EXPECT_EQ(mpHost.savedLevelAsked.second, 3) << "a pairs Mitchell";
}

}  // namespace
}  // namespace qm
