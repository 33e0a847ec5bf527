// A board's read-only face: line accessors with their defaults, the traveller rows
// with each side's score and points texts, and the participants of the lines.
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "tests/scoring/ScoringFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Builds boards with known lines and puts points on them directly, so the rows can be checked
// without running the scoring.
class TravellerTest : public ScoringFixture {
protected:
    // An individual line: North, East, South, West.
    static void AddIndividual(cBoard& board, int n, int e, int s, int w, qint16 score)
    {
        // AddScore takes South and West after the flag, apart from North and East. A failing
        // ASSERT leaves this helper alone, and the test itself goes on.
        ASSERT_EQ(board.AddScore(n, e, score, QString(), kNoAwards, true, s, w, 0, QString()), boardcode::kStored);
    }
    static void Award(cBoard& board, int ns, int ew, qint16 nsCode, qint16 ewCode)
    {
        // Seats 3 and 4 are kPlayed, since a pairs line has codes for two sides.
        const std::array<qint16, 4> awards{nsCode, ewCode, award::kPlayed, award::kPlayed};
        ASSERT_EQ(board.AddScore(ns, ew, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, QString()),
                  boardcode::kStored);
    }
    // Sets what scoring would have left on a seat: its points and the type that decides how they
    // are written. The line must already exist, and both numbers count from 1.
    static void SetSeat(cBoard& board, int line, int seat, double points, qint16 type)
    {
        board.ScoreLine(line)->SetCompetitorScore(seat, points);
        board.ScoreLine(line)->SetResultType(seat, type);
    }
};

TEST_F(TravellerTest, AccessorsGiveTheirDefaultsOutsideTheLines)
{
    cBoard& board = MakeBoard(1);
    EXPECT_FALSE(board.IncludesLeadCards());
    EXPECT_EQ(board.HighestPairNo(), 0);
    // The lead card is typed with blanks around it and must come back trimmed.
    ASSERT_EQ(board.AddScore(1, 2, 420, QStringLiteral("4S= N"), kNoAwards, true, 0, 0, 0, QStringLiteral(" HK ")),
              boardcode::kStored);
    EXPECT_EQ(board.NSScore(1), 420);
    // Line numbers start at 1, so 2 lies past the end and 0 before the start. The accessors answer
    // with a default there, and GetResultData gives an empty optional.
    EXPECT_EQ(board.NSScore(2), nsscore::kNotPlayed);
    EXPECT_EQ(board.NSPair(0), 0);
    EXPECT_EQ(board.ContractInformation(1), QStringLiteral("4S= N"));
    EXPECT_EQ(board.ContractInformation(0), QString());
    EXPECT_EQ(board.LeadCard(1), QStringLiteral("HK"));
    EXPECT_EQ(board.LeadCard(2), QString());
    EXPECT_TRUE(board.IncludesLeadCards());
    EXPECT_FALSE(board.GetResultData(2, 0, false).has_value());
    EXPECT_FALSE(board.GetResultData(0, 0, false).has_value());
}

// One North-South score, the output form, and the text expected on each side.
struct TravellerScoreCase {
    qint16 score;
    bool html;
    const char* ns;
    const char* ew;
};

TEST_F(TravellerTest, TheScoreIsWrittenOnTheSideThatScoredIt)
{
    const TravellerScoreCase cases[] = {
        {0, false, "0", "0"},           // passed out: the same on both sides, as typed
        {0, true, "0", "0"},            // the same in HTML
        {-420, false, "", "420"},       // East-West scored
        {620, false, "620", ""},        // North-South scored
        {-420, true, "&nbsp;", "420"},  // HTML: the blank side is a non-breaking space
        {620, true, "620", "&nbsp;"},
    };
    for (const TravellerScoreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << (c.html ? " html" : ""));
        cBoard& board = MakeBoard(1);
        Add(board, 1, 2, c.score);
        // The sign picks the side and is then dropped: -420 becomes 420 under East-West.
        const auto row = board.GetResultData(1, 0, c.html);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->OriginalNSScore, QString::fromLatin1(c.ns));
        EXPECT_EQ(row->OriginalEWScore, QString::fromLatin1(c.ew));
        EXPECT_EQ(row->ScoreLineNo, 1);
        EXPECT_EQ(row->OriginalNS, QStringLiteral("A1"));
        EXPECT_EQ(row->OriginalEW, QStringLiteral("A2"));
        EXPECT_FALSE(row->isAwarded());
        board.DeleteScore(1);
    }
}

TEST_F(TravellerTest, AnAwardLineCopiesItsCodesAndLeavesTheScoresBlank)
{
    cBoard& board = MakeBoard(3, 2);
    // Percentages are codes counted up from kPercentZero, so the two sides hold 60 and 40 percent.
    Award(board, 1, 2, award::kPercentZero + 60, award::kPercentZero + 40);
    const auto row = board.GetResultData(1, 0, false);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->boxNo(), 2);
    // The score of this line is kAwarded, a code and not a result, so it must not appear as a
    // number.
    EXPECT_EQ(row->OriginalNSScore, QString());
    EXPECT_EQ(row->OriginalEWScore, QString());
    ASSERT_TRUE(row->isAwarded());
    EXPECT_EQ(row->Award(1), award::kPercentZero + 60);
    EXPECT_EQ(row->Award(2), award::kPercentZero + 40);
    EXPECT_EQ(row->Award(3), award::kPlayed);
    EXPECT_EQ(row->Award(4), award::kPlayed);
}

TEST_F(TravellerTest, PointsAppearOnlyOnceTheBoardIsScored)
{
    cBoard& board = MakeBoard(1);
    Add(board, 1, 2, 420);
    Award(board, 3, 4, award::kAveragePlus, award::kPercentZero + 40);
    Add(board, 5, 6, nsscore::kNotPlayed);
    // Points are stored before the board counts as scored, which lets the next check show that
    // they are held back.
    SetSeat(board, 1, 1, 6, award::kPlayed);
    SetSeat(board, 1, 2, 4, award::kPlayed);
    SetSeat(board, 2, 1, 8.4, award::kAveragePlus);
    SetSeat(board, 2, 2, 4, award::kPercentZero + 40);

    const auto unscored = board.GetResultData(2, 0, false);
    EXPECT_EQ(unscored->OriginalNSPts, QString());
    EXPECT_EQ(unscored->OriginalEWPts, QString());
    EXPECT_EQ(unscored->ActualNSPts, QString());

    // The flag alone releases the points. Nothing is calculated here.
    board.SetScored(true);
    const auto played = board.GetResultData(1, 0, false);
    EXPECT_EQ(played->OriginalNSPts, QStringLiteral("6"));
    EXPECT_EQ(played->OriginalEWPts, QStringLiteral("4"));
    EXPECT_EQ(played->ActualNSPts, QString());

    const auto awarded = board.GetResultData(2, 0, false);
    // For an award, the Original text shows the code and the Actual text can add the points, as
    // with A+ and 8.4. The 40% side leaves Actual blank although it holds 4 points.
    EXPECT_EQ(awarded->OriginalNSPts, QStringLiteral("A+"));
    EXPECT_EQ(awarded->ActualNSPts, QStringLiteral("8.4"));
    EXPECT_EQ(awarded->OriginalEWPts, QStringLiteral("40%"));
    EXPECT_EQ(awarded->ActualEWPts, QString());

    const auto notPlayed = board.GetResultData(3, 0, true);
    // A line that was not played stays blank even on a scored board, and in HTML the blank is a
    // non-breaking space.
    EXPECT_EQ(notPlayed->OriginalNSPts, QStringLiteral("&nbsp;"));
    EXPECT_EQ(notPlayed->OriginalEWPts, QStringLiteral("&nbsp;"));
}

TEST_F(TravellerTest, IndividualSidesJoinTheirTwoSeatsOnlyWhenTheyDiffer)
{
    SetIndividual(true);
    cBoard& board = MakeBoard(1);
    AddIndividual(board, 1, 2, 3, 4, 420);
    AddIndividual(board, 5, 6, 7, 8, 450);
    SetSeat(board, 1, 1, 6, award::kPlayed);
    SetSeat(board, 1, 3, 6, award::kPlayed);
    SetSeat(board, 1, 2, 2, award::kPlayed);
    // Gives West both other points and another type than East, so the two cannot be merged.
    SetSeat(board, 1, 4, 3, award::kAssignedFirst);
    board.SetScored(true);

    const auto row = board.GetResultData(1, 0, false);
    EXPECT_EQ(row->OriginalSouth, QStringLiteral("A3"));
    EXPECT_EQ(row->OriginalWest, QStringLiteral("A4"));
    // Both North-South seats have 6, so it is written once. East has 2 and West an assigned 3,
    // which gives 2/(3), with the brackets marking the assigned score.
    EXPECT_EQ(row->OriginalNSPts, QStringLiteral("6"));
    EXPECT_EQ(row->OriginalEWPts, QStringLiteral("2/(3)"));
    EXPECT_EQ(board.HighestPairNo(), 8);
    // Within a line the order is West, South, North, East, so 1, 2, 3, 4 comes out as 4, 3, 1, 2.
    EXPECT_EQ(board.Participants(), (std::vector<int>{4, 3, 1, 2, 8, 7, 5, 6}));
}

TEST_F(TravellerTest, ASectionCountsOnlyItsOwnLinesWithoutGaps)
{
    competition.SetNumberOfSections(1, 2);
    cBoard& board = MakeBoard(1);
    // Added out of order on purpose. Sorted by North-South number the lines become 1, 3, 1001 and
    // 1003.
    Add(board, 1001, 1002, 420);
    Add(board, 1, 2, 100);
    Add(board, 1003, 1004, -50);
    // A line without an East-West pair. Its 0 is still listed among the participants.
    Add(board, 3, 0, 200);
    // Kept in North-South order.
    EXPECT_EQ(board.Participants(), (std::vector<int>{1, 2, 3, 0, 1001, 1002, 1003, 1004}));
    EXPECT_EQ(board.HighestPairNo(), 1004);

    // Rows are counted within section 2, so its second row is 1003 against 1004, while ScoreLineNo
    // gives the place on the whole board, 4.
    const auto second = board.GetResultData(2, 2, true);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->ScoreLineNo, 4);
    EXPECT_EQ(second->OriginalEWScore, QStringLiteral("50"));
    EXPECT_EQ(second->OriginalNSScore, QString());  // made as for the screen
    // The board has four lines, but two belong to section 2, so a third row there does not exist.
    EXPECT_FALSE(board.GetResultData(3, 2, false).has_value());

    results.SectionFilter = 1;
    EXPECT_TRUE(board.ScoreLineToBeIncluded(1));
    EXPECT_FALSE(board.ScoreLineToBeIncluded(2));  // no East-West pair
    EXPECT_FALSE(board.ScoreLineToBeIncluded(3));
}

}  // namespace
}  // namespace qm
