// Weighted (split) scores: weights kept at 100, results scored through the contract,
// copies, and the breakdown report.
#include "program/scoring/WeightedScores.h"
#include "tests/scoring/ScoringFixture.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Checks a set of weighted scores first by itself and then through the reports made for a score
// line and a board. The plain tests build a set with SetOf, change it through its own methods and
// read the weights back with Weights. The report tests get their set from a score line through
// SplitLine, call PrepareForScoring, enter competition points by hand and compare the report's
// exact text. Only the board summary test leaves the points to ScoreUp. Lines and seats are
// counted from 1 throughout.
std::vector<int> Weights(const cWeightedScores& set)
{
    std::vector<int> weights;
    for (int i = 1; i <= set.LineCount(); ++i)
        weights.push_back(set.Percent(i));
    return weights;
}

cWeightedScores SetOf(const std::vector<int>& weights)
{
    cWeightedScores set;
    set.Line(1).Percent = static_cast<qint16>(weights.front());
    for (size_t i = 1; i < weights.size(); ++i)
        set.AddLine(static_cast<qint16>(weights[i]), QString(), 420);
    return set;
}

// One call of SetPercent(line, value) on a set with the weights in before must leave the weights
// in after.
struct PercentCase {
    const char* name;
    std::vector<int> before;
    int line;
    int value;
    std::vector<int> after;
};

TEST(WeightedScores, SettingAWeightRebalancesTheLinesAfterIt)
{
    const std::vector<PercentCase> cases{
        {"a new split gains a line", {100}, 1, 60, {60, 40}},
        {"back to 100 drops it", {60, 40}, 1, 100, {100}},
        {"the next line is lowered, the rest dropped", {50, 30, 20}, 1, 80, {80, 20}},
        {"the last line takes the remainder", {50, 30, 20}, 2, 45, {50, 45, 5}},
        {"a weight above the most allowed is cut", {50, 30, 20}, 2, 70, {50, 50}},
        {"the last line set below its share adds one", {50, 50}, 2, 30, {50, 30, 20}},
    };
    for (const PercentCase& c : cases) {
        cWeightedScores set = SetOf(c.before);
        set.SetPercent(c.line, static_cast<qint16>(c.value));
        EXPECT_EQ(Weights(set), c.after) << c.name;
    }
    cWeightedScores split;
    split.SetPercent(1, 60);
    // The 40% line that SetPercent added has the score 101 and no result yet, so the set does not
    // count as complete.
    EXPECT_EQ(split.Score(2), 101);
    EXPECT_EQ(split.ResultString(2), QString());
    EXPECT_FALSE(split.Complete());
    EXPECT_DOUBLE_EQ(split.WeightAsFraction(1), 0.6);
}

TEST(WeightedScores, AWeightWithNoShareLeftIsRefusedAndTheLinesKept)
{
    cWeightedScores set = SetOf({100, 0});
    EXPECT_TRUE(ExpectError([&] { set.SetPercent(2, 10); }, kUserError,
                            QStringLiteral("Percentages in rows 1 to 1 exceed 99%"),
                            QStringLiteral("cWeightedScores")));
    // The refusal has to come before any weight is touched, or a failed call would leave a
    // half-balanced set.
    EXPECT_EQ(Weights(set), (std::vector<int>{100, 0}));
    cWeightedScores three = SetOf({60, 40, 0});
    EXPECT_EQ(three.MaxPercentForLine(2), 40);
    EXPECT_TRUE(ExpectError([&] { three.MaxPercentForLine(3); }, kUserError,
                            QStringLiteral("Percentages in rows 1 to 2 exceed 99%")));
}

TEST(WeightedScores, AResultKeepsItsTextAndScoreAndCopiesKeepTheLines)
{
    cWeightedScores set;
    set.boardNo = 1;
    set.SetPercent(1, 60);
    set.SetResult(1, QStringLiteral("4SN="), 420);
    EXPECT_EQ(set.Score(1), 420);
    EXPECT_EQ(set.ResultString(1), QStringLiteral("4SN="));
    set.SetResult(2, QStringLiteral("nonsense"), 101);
    EXPECT_EQ(set.ResultString(2), QStringLiteral("nonsense"));
    EXPECT_FALSE(set.Complete()) << "a text read as no result keeps the line incomplete";
    set.SetCompetitionPoints(1, 2, 7.5);

    const cWeightedScores copy = set.Clone();
    EXPECT_EQ(copy.boardNo, 1);
    EXPECT_EQ(Weights(copy), (std::vector<int>{60, 40}));
    EXPECT_EQ(copy.Score(1), 420);
    EXPECT_EQ(copy.CompetitionPoints(1, 2), 7.5);
    EXPECT_FALSE(copy.SeatScored(2)) << "which seats were scored is not copied";
    EXPECT_EQ(set.PrintReport(100, 200), 0);
}

class WeightedReportTest : public ScoringFixture {
protected:
    // A line of pairs 4 and 14 whose seats share a split of 60% 4SN= (420) and 40% 3NTN+1 (430).
    cScoreLine& SplitLine()
    {
        cBoard& board = MakeBoard(1);
        Award(board, 4, 14, award::kWeightedFirst, award::kWeightedFirst);
        cScoreLine& line = *board.ScoreLine(1);
        set = line.GetWeightedScoresForSeat(1);
        set->boardNo = 1;
        // The weight comes first, since it makes the second line that takes the 3NTN+1 result.
        set->SetPercent(1, 60);
        set->SetResult(1, QStringLiteral("4SN="), 420);
        set->SetResult(2, QStringLiteral("3NTN+1"), 430);
        return line;
    }
    // Null until SplitLine has run, so each test calls that before it uses the set.
    cWeightedScores* set = nullptr;
};

TEST_F(WeightedReportTest, TheHTMLReportShowsEachScoredSeatsShareOfEachLine)
{
    results.SetScoring(ScoringMethod::kImps);
    competition.SetRoundingDecimals(2);
    cScoreLine& line = SplitLine();
    set->PrepareForScoring();
    set->SetCompetitionPoints(1, 1, 3);
    set->SetCompetitionPoints(2, 1, 6.5);
    // The seat's score is the sum of its weighted lines: 60% of 3 is 1.8, 40% of 6.5 is 2.6,
    // together 4.4. Only seat 1 is given points, so the table has only the NS column.
    line.SetCompetitorScore(1, 4.4);
    EXPECT_EQ(set->Report(line, true),
              QStringLiteral("<table border=1>\r\n"
                             "<tr><th>Weight</th><th>Result</th><th>Score</th><th>NS (Pair 4)</th>\r\n"
                             "<tr><td>60%</td><td>4SN=</td><td>420</td><td>60% of 3 = 1.8</td></tr>\r\n"
                             "<tr><td>40%</td><td>3NTN+1</td><td>430</td><td>40% of 6.5 = 2.6</td></tr>\r\n"
                             "<tr><th align=right  colspan = 3>Total:</th><td align=right>4.4</td></tr>\r\n"
                             "</table>\r\n"));
}

TEST_F(WeightedReportTest, TheTextReportPutsTheTotalsAfterFourTabs)
{
    results.SetScoring(ScoringMethod::kImps);
    cScoreLine& line = SplitLine();
    set->SetPercent(1, 100);
    set->PrepareForScoring();
    set->SetCompetitionPoints(1, 1, 2.123456);
    set->SetCompetitionPoints(1, 2, -2);
    // The total is rounded to two decimals, 2.126 to 2.13, while the line's own points keep four,
    // 2.123456 to 2.1235.
    line.SetCompetitorScore(1, 2.126);
    line.SetCompetitorScore(2, -2);
    EXPECT_EQ(set->Report(line, false), QStringLiteral("\t100%\t4SN=\t420\t2.1235\t-2\r\n"
                                                       "\t\t\t\tTotal:\t\t2.13\t-2\r\n"));
}

TEST_F(WeightedReportTest, UnderMatchPointsALineIsShownAgainstTheRestOfTheField)
{
    cScoreLine& line = SplitLine();
    set->PrepareForScoring();
    // The split's own lines: 420 is no better than 60% of it, 430 than all of it.
    set->SetCompetitionPoints(1, 1, 2.6);
    // The report shows 3 and 5 where 2.6 and 5.6 were entered. The weighted total is the same
    // either way: 1.56 + 2.24 and 1.8 + 2 both make 3.8.
    set->SetCompetitionPoints(2, 1, 5.6);
    line.SetCompetitorScore(1, 3.8);
    const QString text = set->Report(line, false);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("\t60%\t4SN=\t420\t60% of 3 = 1.8\r\n\t40%\t3NTN+1\t430\t40% of 5 = 2\r\n")))
        << text.toStdString();
}

TEST_F(WeightedReportTest, TheBoardSummaryFollowsItsHeadingWithEachSplitsReport)
{
    results.SetScoring(ScoringMethod::kImps);
    cScoreLine& line = SplitLine();
    cBoard& board = *BoardIn(results, 1, 0, 1, false);
    Add(board, 1, 11, 420);
    results.PrivilegedSetImpCalculationMethod(2);
    ASSERT_TRUE(board.ScoreUp(0, ScoringMethod::kImps, 0));
    const QString html = board.WeightedScoresSummary(true);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<table><tr><th>Board 1</th></tr>\r\n<tr><td>\r\n<table border=1>\r\n")))
        << html.toStdString();
    // Both seats of the row share one set, so a summary that reported it for each seat would show
    // the table twice.
    EXPECT_EQ(html.count(QStringLiteral("<table border=1>")), 1) << "the set is reported once, by its owner";
    EXPECT_TRUE(html.endsWith(set->Report(line, true)));
    EXPECT_TRUE(board.WeightedScoresSummary(false).startsWith(QStringLiteral("Board 1\r\n\t60%\t4SN=\t420\t")));
}

}  // namespace
}  // namespace qm
