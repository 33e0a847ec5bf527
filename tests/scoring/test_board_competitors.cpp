// A board's questions about real competitors: the seat each one held and, in an
// individual event, who partnered whom.
#include "program/scoring/Board.h"
#include "tests/scoring/DriverFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

class BoardCompetitorsTest : public DriverFixture {
protected:
    // The seats go in as North, East, then South, West after the flag, which is the order AddScore
    // takes them. A failed ASSERT_EQ leaves this helper but not the test that called it.
    void AddIndividual(cBoard& board, int n, int e, int s, int w)
    {
        ASSERT_EQ(board.AddScore(n, e, 420, QString(), std::array<qint16, 4>{}, true, s, w, 0, QString()),
                  boardcode::kStored);
    }
    QString Seat(cBoard& board, int number, bool ew)
    {
        // Makes the competitor when the number is unknown, so asking for one who never played
        // gives an empty seat and not a null dereference.
        const CompetitorPtr c = result.MakeSureCompetitorExists(number, ew);
        return board.CompSeatString(*c);
    }
};

TEST_F(BoardCompetitorsTest, PairsHoldNorthSouthOrEastWest)
{
    cBoard& board = Board(1);
    Add(board, 1, 2, 420);
    EXPECT_EQ(Seat(board, 1, false), QStringLiteral("NS"));
    EXPECT_EQ(Seat(board, 2, false), QStringLiteral("EW"));
    EXPECT_EQ(Seat(board, 3, false), QString());
    // In a pairs event the competitor is the pair itself, so there is no partner to return even
    // though pair 1 has a line.
    EXPECT_EQ(board.PartnerOf(result.GetCompetitor(1, false).get()), nullptr);
}

TEST_F(BoardCompetitorsTest, SeparatelyNumberedPairsAreToldApartBySide)
{
    // Numbers 1 and 2 now each name two pairs, so the side flag is part of the key in the lookups
    // below.
    competition.SetForcedMitchell(true);
    cBoard& board = Board(1);
    Add(board, 2, 1, 420);  // NS 2 against EW 1
    Add(board, 1, 2, 100);  // NS 1 against EW 2
    EXPECT_EQ(Seat(board, 1, true), QStringLiteral("EW"));
    EXPECT_EQ(Seat(board, 1, false), QStringLiteral("NS"));
    // East-West 1 was added first but met North-South 2, whose line sorts after that of
    // North-South 1. The answer is therefore 2, counting lines from 1.
    EXPECT_EQ(board.ScoreLineContaining(1, true), 2);  // lines are kept in North-South order
}

TEST_F(BoardCompetitorsTest, IndividualSeatsAndPartners)
{
    competition.SetFormat(true, false, 0, 0);
    cBoard& board = Board(1);
    AddIndividual(board, 1, 2, 3, 4);
    // North and South are looked up with the flag false, East and West with it true. Partners
    // point at each other: 1 with 3, 2 with 4.
    const struct {
        int number;
        bool ew;
        const char* seat;
        int partner;
    } cases[] = {{1, false, "N", 3}, {3, false, "S", 1}, {2, true, "E", 4}, {4, true, "W", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Seat(board, c.number, c.ew), QString::fromLatin1(c.seat));
        const CompetitorPtr partner = board.PartnerOf(result.GetCompetitor(c.number, c.ew).get());
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->SectionAndNumber, c.partner);
    }
    // Competitor 9 exists but has no line on this board, which must give null just as a null
    // argument does.
    EXPECT_EQ(board.PartnerOf(result.MakeSureCompetitorExists(9, false).get()), nullptr);
    EXPECT_EQ(board.PartnerOf(nullptr), nullptr);
}

}  // namespace
}  // namespace qm
