// Questions about the movements of a session or of the whole event.
#include "CompetitionFixture.h"

#include <type_traits>

namespace qm {
namespace {

// Most questions take a session and a section, and several accept 0 to mean all sections. The
// expected answers depend on the movements and results each test sets up for itself.
class QueriesTest : public CompetitionTest {};

// The board is the input; set, low and high are the range expected for it.
struct RangeCase {
    int perSet;
    int board;
    int set;
    int low;
    int high;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << "board " << c.board << " per set " << c.perSet;
}

class BoardRangeTest : public CompetitionTest, public ::testing::WithParamInterface<RangeCase> {};

// The box is handed through unchanged, while set and range come from the default set size alone.
TEST_P(BoardRangeTest, WithoutAMovementSetsFollowTheDefaultSize)
{
    const RangeCase& t = GetParam();
    cCompetition& c = Make();
    c.SetDefaultBoardsPerSet(t.perSet);
    const cBoardRange range = c.BoardRangeInfo(1, 1, t.board, 2);
    EXPECT_EQ(range.SetNumber, t.set);
    EXPECT_EQ(range.LowBoardNo, t.low);
    EXPECT_EQ(range.HighBoardNo, t.high);
    EXPECT_EQ(range.boxNo, 2);
}

// With 4 boards per set, board 9 is in set (9 - 1) / 4 + 1 = 3, which runs from 9 to 12. Boards 3
// and 4 sit on either side of a set boundary, and a size of 0 counts as 1.
INSTANTIATE_TEST_SUITE_P(Queries, BoardRangeTest,
                         ::testing::Values(RangeCase{4, 9, 3, 9, 12}, RangeCase{0, 1, 1, 1, 1},
                                           RangeCase{3, 3, 1, 1, 3}, RangeCase{3, 4, 2, 4, 6}));

// The movement plays 2 boards per set and overrides the default of 3. Board 6 is then in set 3,
// boards 5-6; by the default it would be in set 2, boards 4-6.
TEST_F(QueriesTest, BoardRangesComeFromTheMovementOnceThereIsOne)
{
    cCompetition& c = Make();
    EXPECT_FALSE(c.BoardsPerSetKnown());
    c.SetDefaultBoardsPerSet(3);
    EXPECT_TRUE(c.BoardsPerSetKnown());
    c.SetMovement(1, 1, FakeMovement::Pairs(1, 3, 4, 2));
    const cBoardRange range = c.BoardRangeInfo(1, 1, 6, 0);
    EXPECT_EQ(range.SetNumber, 3);
    EXPECT_EQ(range.LowBoardNo, 5);
    EXPECT_EQ(range.HighBoardNo, 6);
}

// countPart decides whether a table that is not full counts, which is rounding up instead of down.
struct TablesCase {
    bool individual;
    int played;
    bool countPart;
    int tables;
};

void PrintTo(const TablesCase& c, std::ostream* os)
{
    *os << c.played << (c.individual ? " players" : " pairs");
}

class TablesWithoutMovementTest : public CompetitionTest, public ::testing::WithParamInterface<TablesCase> {};

// With no movement the tables are worked out from the competitors who have a score in the session,
// two pairs or four players to a table.
TEST_P(TablesWithoutMovementTest, CountsFromWhoHasPlayed)
{
    const TablesCase& t = GetParam();
    cCompetition& c = Make();
    c.SetFormat(t.individual, false, 0, 0);
    // The competitors who played a board of the session, and one who sat out.
    for (int number = 1; number <= t.played + 1; ++number) {
        results->MakeSureCompetitorExists(number, false)->Reset(1);
        if (number <= t.played)
            results->UpdateScoreCard(number, false, 1, 10171, 1, 0, 0, 0, 1);
    }
    EXPECT_EQ(c.TablesInPlay(1, 0, t.countPart), t.tables);
}

// 7 pairs make 3 full tables and a half one; 9 players make 2 full tables and one left over.
INSTANTIATE_TEST_SUITE_P(Queries, TablesWithoutMovementTest,
                         ::testing::Values(TablesCase{false, 7, false, 3}, TablesCase{false, 7, true, 4},
                                           TablesCase{true, 9, false, 2}, TablesCase{true, 9, true, 3},
                                           TablesCase{false, 0, true, 0}));

// Section 0 adds up both sections, 7 + 6 = 13. A missing pair breaks up one table of section 1,
// leaving 6 full tables or 7 with the broken one.
TEST_F(QueriesTest, TablesAndRoundsOfFullMovements)
{
    cCompetition& c = Make();
    c.SetNumberOfSections(1, 2);
    auto first = Seat(1, 1, 1, 7);
    Seat(1, 2, 15, 6);
    EXPECT_EQ(c.TablesInPlay(1, 0, false), 13);
    // Seat returns the movement the competition holds, so a change made after seating is seen by
    // the next question.
    first->MissingPlayer(3, false, false);
    EXPECT_EQ(c.TablesInPlay(1, 1, false), 6);
    EXPECT_EQ(c.TablesInPlay(1, 1, true), 7);
    EXPECT_EQ(c.MaxTablesInSection(1, 1, 0), 7);
    // A section that does not exist has no tables and is not an error.
    EXPECT_EQ(c.MaxTablesInSection(3, 1, 0), 0);
    EXPECT_EQ(c.MaxRoundsInSectionInSession(2, 1), 1);
}

// The answer falls back in steps: the movements first, then the default set size, then 1 when
// nothing is known. -1 with 0 asks for the whole event, so the smaller of 3 and 2 wins, while 1
// with 1 looks at the first movement alone.
TEST_F(QueriesTest, FewestBoardsPerOpponent)
{
    cCompetition& c = Make();
    EXPECT_EQ(c.MinBoardsPerOpponent(-1, 0), 1);
    c.SetDefaultBoardsPerSet(4);
    EXPECT_EQ(c.MinBoardsPerOpponent(-1, 0), 4);
    c.MakeSureSectionExists(2, 1);
    c.SetMovement(1, 1, FakeMovement::Pairs(1, 3, 2, 3));
    c.SetMovement(1, 2, FakeMovement::Pairs(1, 3, 2, 2));
    EXPECT_EQ(c.MinBoardsPerOpponent(-1, 0), 2);
    EXPECT_EQ(c.MinBoardsPerOpponent(1, 1), 3);
}

// The movement codes pass between the subsystems as themselves, never as numbers.
static_assert(!std::is_convertible_v<MovementKind, int> && !std::is_convertible_v<int, MovementKind>);
// A plain enum would fail the first half of this check, since it converts to int by itself; a
// scoped one does not.
static_assert(!std::is_convertible_v<SeatingFormat, int> && !std::is_convertible_v<int, SeatingFormat>);

// With no movement the format comes from the competition, the box is 0 and the session is not
// complete.
TEST_F(QueriesTest, FormatsAndBoxesWithoutAMovement)
{
    cCompetition& c = Make();
    EXPECT_EQ(c.MovementFormat(1, 1), SeatingFormat::kPairs);
    EXPECT_EQ(c.BoxPlayedBy(3, false, 1), 0);
    // Starts as true so that the call is seen to clear it, not merely to leave it alone.
    bool flag = true;
    EXPECT_EQ(c.FirstIncompleteSessionInSection(1, flag), 1);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(c.SessionComplete(1, flag));
    c.SetFormat(true, false, 0, 0);
    EXPECT_EQ(c.MovementFormat(1, 1), SeatingFormat::kIndividual);
}

// Pair 3 exists in both sections. 1003 leads to section B and its box 4, while plain 3 is section
// A, which keeps box 0.
TEST_F(QueriesTest, BoxOfACompetitorFollowsItsSection)
{
    cCompetition& c = Lettered(2);
    Seat(1, 1, 1, 2);
    auto second = Seat(1, 2, 1, 2);
    second->boxForTables = 4;
    EXPECT_EQ(c.BoxPlayedBy(1003, false, 1), 4);
    EXPECT_EQ(c.BoxPlayedBy(3, false, 1), 0);
}

// The second argument adds boxes known only from boards. Box 5 counts there even though its board
// has no results, but it never raises the highest movement box.
TEST_F(QueriesTest, BoxesOfASession)
{
    cCompetition& c = Make();
    results->BoardWith(1, 5, 1, {});  // a board of box 5, not in any movement
    EXPECT_EQ(c.BoxNos(1, false).ToString(), "0");
    EXPECT_EQ(c.BoxNos(1, true).ToString(), "0&5");
    EXPECT_EQ(c.MaxMovementBox(1), 0);
    c.SetNumberOfSections(1, 2);
    Seat(1, 1, 1, 2);
    Seat(1, 2, 5, 2)->boxForTables = 2;
    EXPECT_EQ(c.BoxNos(1, true).ToString(), "0&2&5");
    EXPECT_EQ(c.MaxMovementBox(1), 2);
}

// Section A plays all three sessions and section B only the second. A section is complete when its
// own pairs have results, so the lines of pairs 5 and 6 do not help section A in session 2.
TEST_F(QueriesTest, CompletionWalksSessionsAndSections)
{
    cCompetition& c = Make();
    c.MakeSureSectionExists(3, 1);
    c.MakeSureSectionExists(2, 2);
    // One table, one round on boards 1 and 2: pairs 1 and 2 in section A, 5 and 6 in section B.
    for (int session : {1, 2, 3})
        Seat(session, 1, 1, 1);
    Seat(2, 2, 5, 1);
    for (int board : {1, 2}) {
        results->BoardWith(board, 0, 1, {{1, 2}});
        results->BoardWith(board, 0, 2, {{5, 6}});  // section A has not played session 2
        results->BoardWith(board, 0, 3, {{1, 2}});
    }
    bool flag = true;
    EXPECT_EQ(c.FirstIncompleteSessionInSection(1, flag), 2);
    EXPECT_FALSE(flag);
    // Section B has nothing left to play, and the answer is then its last session, not a number
    // past it.
    EXPECT_EQ(c.FirstIncompleteSessionInSection(2, flag), 2) << "the last session of section B";
    EXPECT_TRUE(c.SessionComplete(1, flag));
    EXPECT_FALSE(c.SessionComplete(2, flag));
    // Sessions are judged on their own: session 3 is complete although session 2 before it is not.
    EXPECT_TRUE(c.SessionComplete(3, flag));
    EXPECT_FALSE(flag);
}

// Table 2 of session 1 is a three-team table and has no lines. That does not hold up the walk to
// session 2, but it is reported through the flag.
TEST_F(QueriesTest, CompletionReportsTheThreeTeamTablesOfThePreviousSession)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 0);
    c.MakeSureSectionExists(2, 1);
    Seat(1, 1, 1, 2)->threesomeTables = {2};
    Seat(2, 1, 1, 1);
    for (int session : {1, 2})
        for (int board : {1, 2})
            results->BoardWith(board, 0, session, {{1, 2}});
    bool flag = false;
    EXPECT_TRUE(c.SessionComplete(2, flag));
    EXPECT_TRUE(flag) << "the three-team table of session 1 has no lines";
    // Cleared so that the second question has to set it itself.
    flag = false;
    EXPECT_EQ(c.FirstIncompleteSessionInSection(1, flag), 2);
    EXPECT_TRUE(flag);
}

// Section B first appears in session 2, so there is no movement to look up for it in session 1.
// The missing one must leave the flag false and not stop the check.
TEST_F(QueriesTest, ASectionNewInTheSessionHasNoThreeTeamTablesBefore)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 0);
    c.MakeSureSectionExists(2, 2);
    Seat(1, 1, 1, 1);
    Seat(2, 1, 1, 1);
    Seat(2, 2, 5, 1);
    for (int board : {1, 2}) {
        results->BoardWith(board, 0, 1, {{1, 2}});
        results->BoardWith(board, 0, 2, {{1, 2}, {5, 6}});
    }
    bool flag = false;
    EXPECT_TRUE(c.SessionComplete(2, flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(c.FirstIncompleteSessionInSection(2, flag), 2) << "complete through its last session";
    EXPECT_FALSE(flag);
}

TEST_F(QueriesTest, CompetitorsOfTheMovements)
{
    cCompetition& c = Lettered(2);
    Seat(1, 1, 1, 2);
    Seat(1, 2, 1, 1);
    // Two tables of pairs seat four competitors, pairs 1 to 4.
    EXPECT_EQ(c.CompetitorsInMovement(1, 1).size(), 4);
    // Both sections seat pairs 1 and 2 under the same keys: each is listed once.
    EXPECT_EQ(c.CompetitorsInMovement(1, 0).size(), 4);
}

// With more than one section the names of the movements are left out and only the tables are added
// up, 7 + 6 = 13. Without a movement the text is empty.
TEST_F(QueriesTest, DescriptionOfSeveralSectionsCountsTables)
{
    cCompetition& c = Make();
    EXPECT_EQ(c.GetMovementDescription(1), "");
    c.SetNumberOfSections(1, 2);
    Seat(1, 1, 1, 7);
    Seat(1, 2, 15, 6);
    EXPECT_EQ(c.GetMovementDescription(1), "Movement: 13 tables in 2 sections");
}

// The word pair or player comes from the individual flag, and the numbers in missing are marked
// absent in the order given.
struct DescriptionCase {
    const char* name;
    bool individual;
    std::vector<int> missing;
    const char* expected;
};

void PrintTo(const DescriptionCase& c, std::ostream* os)
{
    *os << c.expected;
}

class DescriptionTest : public CompetitionTest, public ::testing::WithParamInterface<DescriptionCase> {};

// The movement is changed after it is seated, and the description is built from that later state.
TEST_P(DescriptionTest, NamesTheMovementAndWhoIsMissing)
{
    const DescriptionCase& t = GetParam();
    cCompetition& c = Make();
    c.SetFormat(t.individual, false, 0, 0);
    auto movement = Seat(1, 1, 1, 7, QString::fromLatin1(t.name));
    for (int n : t.missing)
        movement->MissingPlayer(n, false, false);
    EXPECT_EQ(c.GetMovementDescription(1), QString::fromLatin1(t.expected));
}

// The name is trimmed and its last character decides how the missing part joins on: a comma by
// default, nothing more after a colon, and a capital letter after a full stop. 12, 3 and 9 are
// listed in ascending order, and a blank name gives no text even with a pair missing.
INSTANTIATE_TEST_SUITE_P(
    Queries, DescriptionTest,
    ::testing::Values(DescriptionCase{"Howell 7 tables", false, {}, "Movement: Howell 7 tables"},
                      DescriptionCase{" Howell 7 tables ", false, {5}, "Movement: Howell 7 tables, missing pair 5."},
                      DescriptionCase{"Rota", true, {12, 3, 9}, "Movement: Rota, missing players 3, 9 and 12."},
                      DescriptionCase{"Rota", true, {4}, "Movement: Rota, missing player 4."},
                      DescriptionCase{"Mitchell:", false, {2}, "Movement: Mitchell: missing pair 2."},
                      DescriptionCase{"Short Howell.", false, {2}, "Movement: Short Howell. Missing pair 2."},
                      DescriptionCase{"  ", false, {2}, ""}));

}  // namespace
}  // namespace qm
