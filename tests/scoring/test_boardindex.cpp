#include "program/scoring/BoardIndex.h"

#include "tests/scoring/ScoringFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

using Position = std::pair<int, int>;  // (board, box)

class BoardIndexTest : public ScoringFixture {
protected:
    BoardIndexTest()
    {
        ExtraBoxes({1, 2});  // boxes of every session beyond box 0
        for (int b = 1; b <= 8; ++b)
            MakeBoard(b, 1);
        for (int b = 1; b <= 4; ++b)
            MakeBoard(b, 2);
    }

    // A line on the board: without a movement a walk goes up to a box's highest
    // played board.
    void Play(int board, int box, int session = 1) { Add(NewBoardIn(results, board, box, session), 1, 2, 100); }

    // Every position the walk stops at, with whether it had a board.
    std::vector<Position> Walk(int session, bool includeMissing, int minPlays, int boardFilter,
                               std::vector<bool>* present = nullptr)
    {
        cBoardIndex index(env);
        std::vector<Position> visited;
        for (cBoard* board = index.BOF(session, includeMissing, minPlays, 0, boardFilter, false); !index.AtEOF();
             board = index.NextBoard()) {
            visited.emplace_back(index.boardNo(), index.boxNo());
            if (present)
                present->push_back(board != nullptr);
            if (board) {
                EXPECT_EQ(board->boardNo, index.boardNo());
                EXPECT_EQ(board->boxNo, index.boxNo());
            }
        }
        EXPECT_EQ(index.NextBoard(), nullptr);
        return visited;
    }
};

TEST_F(BoardIndexTest, WalksBoxByBoxThenBoardByBoard)
{
    Play(8, 1);
    Play(4, 2);
    std::vector<Position> expected;
    for (int b = 1; b <= 8; ++b)
        expected.emplace_back(b, 1);
    for (int b = 1; b <= 4; ++b)
        expected.emplace_back(b, 2);
    EXPECT_EQ(Walk(1, false, 0, 0), expected);
}

TEST_F(BoardIndexTest, FiltersByBoardNumberAndPlays)
{
    EXPECT_EQ(Walk(1, false, 0, 5), (std::vector<Position>{{5, 1}}));
    BoardIn(results, 4, 2, 1, false);  // exists
    MakeBoard(5, 2);
    EXPECT_EQ(Walk(1, false, 0, 5), (std::vector<Position>{{5, 1}, {5, 2}}));

    Add(*BoardIn(results, 3, 1, 1, false), 1, 2, 100);
    Add(*BoardIn(results, 2, 2, 1, false), 1, 2, 100);
    EXPECT_EQ(Walk(1, false, 1, 0), (std::vector<Position>{{3, 1}, {2, 2}}));
}

TEST_F(BoardIndexTest, MissingBoardsOfTheMovementAreVisited)
{
    Play(10, 3);

    // Without a movement the request is ignored: box 3 has board 10 only.
    std::vector<Position> inBox3;
    for (const Position& p : Walk(1, true, 0, 0))
        if (p.second == 3)
            inBox3.push_back(p);
    EXPECT_EQ(inBox3, (std::vector<Position>{{10, 3}}));

    Seat(1, 1, {FakeSeating{1, 1, 1, 2, 9, 10}}, 3, false);  // a partial movement of boards 9-10
    ASSERT_EQ(competition.MovementType(), MovementKind::kPartial);
    std::vector<bool> present;
    EXPECT_EQ(Walk(1, true, 0, 0, &present), (std::vector<Position>{{9, 3}, {10, 3}}));
    EXPECT_EQ(present, (std::vector<bool>{false, true}));
}

TEST_F(BoardIndexTest, AllSessionsWalkEachSessionInTurn)
{
    AddSession();  // two sessions need a full movement in each
    for (int session : {1, 2})
        Seat(1, session, {FakeSeating{1, 1, 1, 2, 1, 2}}, 1);
    for (int b = 1; b <= 10; ++b)  // more boards than the current session has
        MakeBoard(b, 1, 2);
    Play(8, 1);
    Play(4, 2);
    Play(10, 1, 2);
    cBoardIndex index(env);
    std::vector<std::tuple<int, int, int>> visited;
    for (cBoard* board = index.BOF(-1, false, 0, 0, 0, false); !index.AtEOF(); board = index.NextBoard()) {
        ASSERT_NE(board, nullptr);
        visited.emplace_back(index.SessionNo(), index.boxNo(), index.boardNo());
    }
    ASSERT_EQ(visited.size(), 22u);
    EXPECT_EQ(visited[11], std::make_tuple(1, 2, 4));
    EXPECT_EQ(visited[12], std::make_tuple(2, 1, 1));
    EXPECT_EQ(visited[21], std::make_tuple(2, 1, 10));
}

TEST_F(BoardIndexTest, AllScoresPresentCountsTheEmergencyBoxPlayedForThisOne)
{
    // Two tables play board 1 in box 2; box 3 is an emergency box beyond the movement's.
    Seat(1, 1, {FakeSeating{1, 1, 1, 2, 1, 1}, FakeSeating{2, 1, 3, 4, 1, 1}}, 2);
    ExtraBoxes({3});
    ASSERT_EQ(competition.MovementType(), MovementKind::kFullCards);
    ASSERT_EQ(competition.MaxMovementBox(1), 2);

    cBoard& board = *BoardIn(results, 1, 2, 1, false);
    Add(board, 1, 2, 100);
    EXPECT_FALSE(board.AllScoresPresent(0));
    cBoard& spare = MakeBoard(1, 3);
    Add(spare, 5, 6, 100);  // a pair the movement does not seat in box 2
    EXPECT_FALSE(board.AllScoresPresent(0));
    spare.DeleteScoreFor(5, false);
    Add(spare, 3, 4, 100);  // the second table's pair, played in the emergency box
    EXPECT_TRUE(board.AllScoresPresent(0));

    competition.SetMovement(1, 1, nullptr);
    ASSERT_EQ(competition.MovementType(), MovementKind::kNone);
    EXPECT_TRUE(board.AllScoresPresent(1));
    EXPECT_FALSE(board.AllScoresPresent(2));
}

TEST_F(BoardIndexTest, AllScoresPresentAsksOnlyTheSectionsWhoseMovementsHoldTheBoard)
{
    // Section 1 plays boards 1-8 in box 1 and section 2 boards 1-4 in box 2, each
    // expecting two results a board; a section's lines count only for its own.
    competition.SetNumberOfSections(1, 2);
    Seat(1, 1, {FakeSeating{1, 1, 1, 2, 1, 8}, FakeSeating{2, 1, 3, 4, 1, 8}}, 1);
    Seat(2, 1, {FakeSeating{1, 1, 1, 2, 1, 4}, FakeSeating{2, 1, 3, 4, 1, 4}}, 2);

    cBoard& inBox2 = *BoardIn(results, 1, 2, 1, false);
    Add(inBox2, 1001, 1002, 100);
    Add(inBox2, 1, 2, 100);  // a section 1 line does not make up section 2's
    const cSectionsByBox sections(env, 1);
    for (bool walk : {false, true}) {
        auto present = [&](const cBoard& b) { return walk ? b.AllScoresPresent(0, sections) : b.AllScoresPresent(0); };
        EXPECT_FALSE(present(inBox2)) << walk;
        Add(inBox2, 1003, 1004, 100);
        EXPECT_TRUE(present(inBox2)) << walk;
        inBox2.DeleteScoreFor(1003, false);
    }

    // Board 6 of box 1 is section 1's alone; board 6 of box 2 is nobody's.
    cBoard& sixInBox1 = MakeBoard(6, 1);
    EXPECT_FALSE(sixInBox1.AllScoresPresent(0, sections));
    Add(sixInBox1, 3, 4, 100);
    Add(sixInBox1, 5, 6, 100);
    EXPECT_TRUE(sixInBox1.AllScoresPresent(0, sections));
    EXPECT_TRUE(MakeBoard(6, 2).AllScoresPresent(0, sections));
}

// The same with pairs numbered across the sections: a walk looks each number's
// section up once and answers as the board asked alone does.
TEST_F(BoardIndexTest, AllScoresPresentFindsTheSectionsOfPairsNumberedAcrossThem)
{
    competition.SetUniqueNumbersAcrossSections(true);
    competition.SetNumberOfSections(1, 2);
    Seat(1, 1, {FakeSeating{1, 1, 1, 2, 1, 8}, FakeSeating{2, 1, 3, 4, 1, 8}}, 1);
    Seat(2, 1, {FakeSeating{1, 1, 11, 12, 1, 4}, FakeSeating{2, 1, 13, 14, 1, 4}}, 2);

    cBoard& inBox2 = *BoardIn(results, 1, 2, 1, false);
    Add(inBox2, 11, 12, 100);
    Add(inBox2, 1, 2, 100);  // a section 1 line does not make up section 2's
    const cSectionsByBox sections(env, 1);
    for (bool walk : {false, true}) {
        auto present = [&](const cBoard& b) { return walk ? b.AllScoresPresent(0, sections) : b.AllScoresPresent(0); };
        EXPECT_FALSE(present(inBox2)) << walk;
        Add(inBox2, 13, 14, 100);
        EXPECT_TRUE(present(inBox2)) << walk;
        inBox2.DeleteScoreFor(13, false);
    }
}

// Section 1 plays boards 1-8 in box 1 and section 2 boards 4-6 in box 3, where no
// board has been made: a box's missing boards start at the first board of the
// sections that play it, not at another box's.
TEST_F(BoardIndexTest, EachBoxsMissingBoardsStartAtItsOwnMovementsFirstBoard)
{
    competition.SetNumberOfSections(1, 2);
    Seat(1, 1, {FakeSeating{1, 1, 1, 2, 1, 8}}, 1);
    Seat(2, 1, {FakeSeating{1, 1, 1, 2, 4, 6}}, 3);
    for (const int section : {0, 2}) {
        SCOPED_TRACE(section);
        cBoardIndex index(env);
        std::vector<Position> inBox3;
        for (index.BOF(1, true, 0, section, 0, false); !index.AtEOF(); index.NextBoard())
            if (index.boxNo() == 3)
                inBox3.emplace_back(index.boardNo(), index.boxNo());
        EXPECT_EQ(inBox3, (std::vector<Position>{{4, 3}, {5, 3}, {6, 3}}));
    }
    // One board asked for: board 2 of box 3 is nobody's; board 5 is section 2's.
    EXPECT_EQ(Walk(1, true, 0, 2), (std::vector<Position>{{2, 1}, {2, 2}}));
    EXPECT_EQ(Walk(1, true, 0, 5), (std::vector<Position>{{5, 1}, {5, 3}}));
}

}  // namespace
}  // namespace qm
