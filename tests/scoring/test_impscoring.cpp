// IMP scoring of a board (the Butler datums and cross-IMPs), teams boards, the IMP
// tally and aggregate scoring.
#include "program/foundation/ImpTable.h"
#include "program/scoring/IMPScore.h"
#include "program/scoring/WeightedScores.h"
#include "tests/scoring/ScoringFixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace qm {
namespace {

// Scores single boards directly, without the driver, and checks the lines, the score cards and the
// reported anomalies. A test builds a board, adds awards or splits, and calls the fixture's
// scoring helper, which readies the cards before the board is scored. Derived fixtures switch the
// same helpers to teams and to aggregate scoring. Tests that score several boards give each its
// own number, so cards can be read back by board.
constexpr double kTolerance = 1e-9;

class ImpScoringTest : public ScoringFixture {
protected:
    ImpScoringTest() { results.PrivilegedSetImpCalculationMethod(2); }  // IMPs, Average Butler

    // NS pairs 1, 2, ... against EW pairs 11, 12, ..., one line each.
    cBoard& BoardWith(const std::vector<int>& nsScores, int number = 1)
    {
        // Line n holds pair n against pair n + 10, so the tests can use a pair number as a line
        // number. Awards and splits added later follow these lines.
        cBoard& board = MakeBoard(number);
        int pair = 1;
        for (int score : nsScores) {
            Add(board, pair, pair + 10, static_cast<qint16>(score));
            ++pair;
        }
        return board;
    }
    bool Score(cBoard& board)
    {
        // The cards are readied before every run, a second scoring of the same board included.
        ReadyScoreCards();
        return board.ScoreUp(0, competition.Scoring(), 0);
    }
};

// ---- Datums -------------------------------------------------------------------------

TEST_F(ImpScoringTest, AverageButlerScoresEachSeatAgainstItsSidesDatum)
{
    // The datum is 1460 / 4 = 365. The differences 55, 85 and -195 are worth 2, 3 and -5 IMPs, and
    // East-West take the same figures with the sign turned.
    cBoard& board = BoardWith({420, 420, 450, 170});
    ASSERT_TRUE(Score(board));
    EXPECT_TRUE(board.IsScored());
    EXPECT_EQ(board.DatumValue(), 365);
    const std::vector<int> imps{2, 2, 3, -5};
    const std::vector<int> differences{55, 55, 85, -195};
    for (int i = 0; i < 4; ++i) {
        const cScoreLine& line = *board.ScoreLine(i + 1);
        const size_t k = static_cast<size_t>(i);
        EXPECT_EQ(line.CompetitorScore(1), imps[k]) << i;
        EXPECT_EQ(line.PointsDifference(1), differences[k]) << i;
        EXPECT_EQ(line.CompetitorScore(2), -imps[k]) << i;
        EXPECT_EQ(line.PointsDifference(2), -differences[k]) << i;
        const auto ns = Card(i + 1, false);
        EXPECT_EQ(ns.points, imps[k]);
        EXPECT_EQ(ns.difference, differences[k]);
        EXPECT_EQ(line.IMPScoreCount(1), 1) << i;
        EXPECT_EQ(ns.opponent, i + 11);
        EXPECT_EQ(ns.resultType, award::kPlayed);
        EXPECT_EQ(Card(i + 11, true).points, -imps[k]);
    }
}

// The extremes count matters to method 3 here: the two-score cases under method 2 also set it to
// 1, yet keep both scores in their mean.
struct DatumCase {
    const char* name;
    int method;
    int extremes;
    std::vector<int> scores;
    int datum;
};

TEST_F(ImpScoringTest, TheDatumIsTheMeanTrimmedMeanOrMedianMadeWholeHalvesToEven)
{
    // 12.5 goes down to 12 and 13.5 up to 14, so rounding halves upwards would fail the first
    // case. Dropping 100 and 600 leaves 200, and the even median is (200 + 600) / 2 = 400.
    const std::vector<DatumCase> cases{
        {"mean 12.5", 2, 1, {10, 15}, 12},
        {"mean 13.5", 2, 1, {10, 17}, 14},
        {"unknown method scores as Average Butler", 7, 1, {10, 17}, 14},
        {"one extreme dropped at each end", 3, 1, {100, 200, 600}, 200},
        {"median of an even field", 4, 1, {100, 200, 600, 700}, 400},
        {"Law 78B: 620 and -100", 2, 1, {620, -100}, 260},
        {"Law 78B: 1430 and -50", 2, 1, {1430, -50}, 690},
    };
    int number = 1;
    for (const DatumCase& c : cases) {
        results.PrivilegedSetImpCalculationMethod(c.method);
        results.SetExtremesToIgnore(c.extremes);
        cBoard& board = BoardWith(c.scores, number++);
        ASSERT_TRUE(Score(board)) << c.name;
        EXPECT_EQ(board.DatumValue(), c.datum) << c.name;
    }
}

TEST_F(ImpScoringTest, TwoResultsAgainstTheirMeanSwingEqualIMPsBothWays)
{
    // 620 and -100: datum 260, 360 either side is 8 IMPs; 1430 and -50: 740 is 12.
    const std::vector<std::pair<std::vector<int>, int>> cases{{{620, -100}, 8}, {{1430, -50}, 12}};
    int number = 1;
    for (const auto& [scores, imps] : cases) {
        cBoard& board = BoardWith(scores, number++);
        ASSERT_TRUE(Score(board));
        // Both seats of both lines are read, so a datum that favoured one side or one direction
        // would show as unequal swings.
        EXPECT_EQ(board.ScoreLine(1)->CompetitorScore(1), imps);
        EXPECT_EQ(board.ScoreLine(2)->CompetitorScore(1), -imps);
        EXPECT_EQ(board.ScoreLine(1)->CompetitorScore(2), -imps);
        EXPECT_EQ(board.ScoreLine(2)->CompetitorScore(2), imps);
    }
}

// ---- Awards, cross-IMPs and splits ------------------------------------------------------

TEST_F(ImpScoringTest, AwardsScoreIMPsByTheirKind)
{
    struct Case {
        qint16 code;
        int imps;
        int difference;
    };
    // The outcome changes between 10044 and 10045 and again between 10054 and 10055, and the cases
    // stand on both sides of each step. The difference of 105 lies in the 90 to 120 band that is
    // worth 3 IMPs.
    const std::vector<Case> cases{{10044, -3, -105},       {10045, 0, 0},
                                  {10054, 0, 0},           {10055, 3, 105},
                                  {20003, 3, 105},         {award::kAverageMinus, -3, -105},
                                  {award::kAverage, 0, 0}, {award::kAveragePlus, 3, 105}};
    int number = 1;
    for (const Case& c : cases) {
        cBoard& board = BoardWith({420, 170}, number);
        ASSERT_EQ(Award(board, 5, 15, c.code, award::kAverage), boardcode::kStored);
        ASSERT_TRUE(Score(board));
        const cScoreLine& line = *board.ScoreLine(3);
        EXPECT_EQ(line.CompetitorScore(1), c.imps) << c.code;
        EXPECT_EQ(line.PointsDifference(1), c.difference) << c.code;
        EXPECT_EQ(line.IMPScoreCount(1), 1) << c.code;
        EXPECT_EQ(Card(5, false, number).resultType, c.code) << "the card keeps the award code";
        ++number;
    }
}

TEST_F(ImpScoringTest, FieldButlerComparesEachResultWithEveryOther)
{
    results.PrivilegedSetImpCalculationMethod(1);
    cBoard& board = BoardWith({420, 450, 170});
    ASSERT_TRUE(Score(board));
    // -30 is -1 IMP and +250 is +6: 2.5 on average, 2 with no decimals.
    const cScoreLine& line = *board.ScoreLine(1);
    EXPECT_EQ(line.CompetitorScore(1), 2);
    // The differences are summed, -30 + 250 = 220, while the IMPs are averaged over the two
    // comparisons that the count records.
    EXPECT_EQ(line.PointsDifference(1), 220);
    EXPECT_EQ(line.IMPScoreCount(1), 2);
    EXPECT_EQ(line.CompetitorScore(2), -2);
    EXPECT_EQ(Card(1, false).difference, 220);
}

TEST_F(ImpScoringTest, ASplitScoreTakesTheWeightedAverageOfItsLinesIMPs)
{
    // Mean (1850 + 0.6 x 450 + 0.4 x 170) / 6 = 364.67: datum 365.
    cBoard& board = BoardWith({420, 420, 450, 170, 390});
    // The split is 60 percent of 450 and 40 percent of 170, and it enters the datum as one result
    // with those weights.
    cWeightedScores* set = &AddSplit(board, 6, 16, 450, 170);

    ASSERT_TRUE(Score(board));
    EXPECT_EQ(board.DatumValue(), 365);
    const cScoreLine& line = *board.ScoreLine(6);
    // 450 is 85 above the datum for 3 IMPs and 170 is 195 below for -5, so the line gets 0.6 x 3 -
    // 0.4 x 5 = -0.2. The difference is weighted alike: 51 - 78 = -27. The set keeps each line's
    // own unweighted IMPs.
    EXPECT_NEAR(line.CompetitorScore(1), -0.2, kTolerance);
    EXPECT_EQ(line.PointsDifference(1), -27);
    EXPECT_EQ(line.IMPScoreCount(1), 1);
    EXPECT_EQ(set->CompetitionPoints(1, 1), 3);
    EXPECT_EQ(set->CompetitionPoints(2, 1), -5);
    EXPECT_NEAR(line.CompetitorScore(2), 0.2, kTolerance);
    EXPECT_EQ(set->CompetitionPoints(2, 2), 5);
}

TEST_F(ImpScoringTest, ASplitIsOneComparisonWhateverItsShares)
{
    // A share of one half or less alone makes no whole comparison; the shares together
    // make one, for both pairs and on both score cards.
    const std::vector<std::vector<qint16>> splits{{50, 50}, {30, 30, 40}, {60, 40}};
    int number = 1;
    for (const std::vector<qint16>& shares : splits) {
        cBoard& board = BoardWith({420, 420, 450, 170}, number);
        cWeightedScores& set = AddSplit(board, 6, 16, 450, 170);
        // Replaces the shares that the split was made with, before scoring. A third share becomes
        // a further line with a score of 420, and each list adds up to 100.
        set.Line(1).Percent = shares[0];
        set.Line(2).Percent = shares[1];
        for (size_t i = 2; i < shares.size(); ++i)
            set.AddLine(shares[i], QString(), 420);
        ASSERT_TRUE(Score(board));
        const cScoreLine& line = *board.ScoreLine(5);
        EXPECT_EQ(line.IMPScoreCount(1), 1) << shares[0];
        EXPECT_EQ(line.IMPScoreCount(2), 1) << shares[0];
        ++number;
    }
}

TEST_F(ImpScoringTest, ABoardNobodyPlayedIsNotScoredAndNotPublished)
{
    cBoard& board = MakeBoard(2);
    // Both flags are set beforehand so that the test sees the scoring clear them, not merely leave
    // them unset.
    board.SetScored(true);
    board.MarkAsPublished(true);
    EXPECT_FALSE(Score(board));
    EXPECT_FALSE(board.IsScored());
    EXPECT_FALSE(board.IsPublished());
    EXPECT_FALSE(AnyCardPosted());
}

TEST_F(ImpScoringTest, RescoringStartsTheTotalsAfresh)
{
    cBoard& board = BoardWith({420, 420, 450, 170});
    ASSERT_TRUE(Score(board));
    ASSERT_TRUE(Score(board));
    EXPECT_EQ(board.ScoreLine(4)->CompetitorScore(1), -5);
    EXPECT_EQ(board.ScoreLine(4)->PointsDifference(1), -195);
    EXPECT_EQ(board.ScoreLine(4)->IMPScoreCount(1), 1);
}

// ---- Teams ---------------------------------------------------------------------------

// Team 1 (pairs 1, 2, 3) sits North-South at table 1 and East-West at tables 2 and 3,
// against team 2 (pairs 4, 5, 6); the twins 1-2 and 4-5 meet at tables 1 and 2.
class TeamsBoardTest : public ImpScoringTest {
protected:
    // Three pairs a team leave one pair without a twin in each team, which the later tests rely
    // on. The team list is emptied before the two teams are added, so no others take part.
    TeamsBoardTest()
    {
        competition.SetFormat(false, false, 3, 2);
        competition.AllTeams = {};
        results.PrivilegedSetImpCalculationMethod(5);
        competition.SetUniqueNumbersAcrossSections(true);  // plain numbers in the messages
        AddTeam(1, {1, 2, 3});
        AddTeam(2, {4, 5, 6});
    }
    cBoard& Match(int number = 1)
    {
        cBoard& board = MakeBoard(number);
        Add(board, 1, 4, 420);
        Add(board, 5, 2, 170);
        Add(board, 6, 3, 600);
        return board;
    }
};

TEST_F(TeamsBoardTest, EachMethodTurnsTheComparisonsIntoIMPs)
{
    // Pair 1 against the other tables: +250 (6 IMPs, its twin's) and -180 (-5).
    const std::vector<std::pair<int, int>> cases{{0, 2}, {1, 6}, {2, 1}};
    int number = 1;
    for (const auto& [method, imps] : cases) {
        competition.TeamsScoringMethod = TeamsScoringFromStored(method);
        cBoard& board = Match(number);
        ASSERT_TRUE(Score(board));
        const cScoreLine& line = *board.ScoreLine(1);
        EXPECT_EQ(line.CompetitorScore(1), imps) << method;
        EXPECT_EQ(line.CompetitorScore(2), -imps) << method;
        EXPECT_EQ(Card(1, false, number).points, imps) << method;
        EXPECT_EQ(Card(4, true, number).points, -imps) << method;
        // At teams the card names the opposing team, not the pair met: pair 1 sat against pair 4
        // but shows 2.
        EXPECT_EQ(Card(1, false, number).opponent, 2);
        EXPECT_EQ(Card(4, true, number).opponent, 1);
        ++number;
    }
    EXPECT_EQ(Card(1, false, 1).difference, 70);
    EXPECT_EQ(Card(1, false, 2).difference, 250);
    // Under method 2 the difference is derived back from the IMPs, not summed from the scores.
    EXPECT_EQ(Card(1, false, 3).difference, IMPsToScoreDifference(1));
}

TEST_F(TeamsBoardTest, APairWithoutATwinIsReportedAndGetsNoOppositeNumberComparison)
{
    competition.TeamsScoringMethod = TeamsScoring::kOppositeNumber;
    cBoard& board = Match();
    ASSERT_TRUE(Score(board));
    // The board as a whole still scores. Pair 3 gets a report and a zero with no comparison
    // counted, so the zero does not pass for a level result.
    EXPECT_TRUE(HasAnomaly(QStringLiteral("Pair 3 have no twin in session 1")));
    const cScoreLine& table3 = *board.ScoreLine(3);
    EXPECT_EQ(table3.CompetitorScore(2), 0);
    EXPECT_EQ(table3.IMPScoreCount(2), 0);
}

TEST_F(TeamsBoardTest, AwardsScoreByTheirKindAndATwinsAwardGivesNoComparison)
{
    competition.TeamsScoringMethod = TeamsScoring::kOppositeNumber;
    cBoard& board = MakeBoard(1);
    Add(board, 1, 4, 420);
    // Pair 2, the twin of pair 1, holds this award. The award itself scores by its code, 0 for
    // 10053 and 3 for 10060, but leaves pair 1 no result to compare with.
    ASSERT_EQ(Award(board, 5, 2, 10053, 10060), boardcode::kStored);
    Add(board, 6, 3, 600);
    ASSERT_TRUE(Score(board));
    EXPECT_EQ(board.ScoreLine(2)->CompetitorScore(1), 0);
    EXPECT_EQ(board.ScoreLine(2)->CompetitorScore(2), 3);
    const cScoreLine& table1 = *board.ScoreLine(1);
    EXPECT_EQ(table1.CompetitorScore(1), 0);
    EXPECT_EQ(table1.IMPScoreCount(1), 0) << "the twin's table holds an award";
}

TEST_F(TeamsBoardTest, InconsistentTeamsAreReportedOnceAndSkipped)
{
    // Adds pairs 10 and 11 to team 1, so that it can meet team 3 twice and also the pair that is
    // in no team.
    SetMembers(*competition.Team(1), {1, 2, 3, 10, 11});
    AddTeam(3, {8, 9});
    cBoard& board = MakeBoard(3);
    Add(board, 1, 4, 420);
    Add(board, 5, 2, 170);
    Add(board, 8, 3, 600);  // team 1 meets team 3 as well as team 2, twice
    Add(board, 9, 11, 650);
    Add(board, 7, 10, 100);  // pair 7 is in no team
    ASSERT_TRUE(Score(board));
    EXPECT_TRUE(HasAnomaly(QStringLiteral("Competitor 7 has results for board 3 but is not in any team")));
    EXPECT_TRUE(HasAnomaly(QStringLiteral("Team 1 played against oppponents on board 3 who were not in any team")));
    EXPECT_EQ(board.ScoreLine(5)->CompetitorScore(1), 0);
    EXPECT_EQ(board.ScoreLine(5)->IMPScoreCount(1), 1) << "method 0 posts 0 IMPs";
    int mixed = 0;
    // Counted by exact text. Team 1 meets team 3 at two tables, and the conflict must still be
    // reported once for the board.
    for (const AnomalyItem& item : anomalies.Items())
        if (item.text == QStringLiteral("Members of team 1 played against different opposing teams on board 3"))
            ++mixed;
    EXPECT_EQ(mixed, 1);
    // Pair 1 is compared with team 2's table only: 420 - 170 is 6 IMPs.
    EXPECT_EQ(board.ScoreLine(1)->CompetitorScore(1), 6);
}

TEST_F(TeamsBoardTest, AResultAgainstTheSameTeamIsReportedAndNotCompared)
{
    cBoard& board = MakeBoard(1);
    Add(board, 1, 4, 420);
    // Pairs 3 and 2 are both in team 1. Were this line compared, pair 1 would gain 420 - 170 =
    // 250, or 6 IMPs, instead of 0.
    Add(board, 3, 2, 170);
    ASSERT_TRUE(Score(board));
    EXPECT_TRUE(HasAnomaly(
        QStringLiteral("Team 1 recorded results playing against another member of the same team on board 1")));
    EXPECT_EQ(board.ScoreLine(1)->CompetitorScore(1), 0);
    EXPECT_EQ(board.ScoreLine(1)->PointsDifference(1), 0);
}

TEST_F(TeamsBoardTest, ASplitScoreIsNotScoredAtTeams)
{
    cBoard& board = Match();
    ASSERT_EQ(Award(board, 5, 2, award::kWeightedFirst, award::kWeightedFirst), boardcode::kStored);
    ASSERT_TRUE(Score(board));
    EXPECT_TRUE(HasAnomaly(QStringLiteral("Weighted scores currently not supported at teams")));
    EXPECT_EQ(board.ScoreLine(2)->IMPScoreCount(1), 0);
}

TEST(IMPScore, WinsAndLossesAreTalliedApart)
{
    cIMPScore score;
    EXPECT_TRUE(score.IsZero());
    score.Add(5);
    score.Add(-3);
    // A zero adds to neither side, so the tally stays at 5 for and 3 against.
    score.Add(0);
    EXPECT_EQ(score.IMPFor(), 5);
    EXPECT_EQ(score.IMPAgainst(), 3);
    EXPECT_EQ(score.IMPTotal(), 2);
    EXPECT_FALSE(score.IsZero());
    // Replaces the tally and does not add to it: the 5 for is gone, and -2 is held as 2 against.
    score.SetTo(-2);
    EXPECT_EQ(score.IMPFor(), 0);
    EXPECT_EQ(score.IMPAgainst(), 2);
    EXPECT_EQ(score.IMPTotal(), -2);
    score.Zeroise();
    EXPECT_TRUE(score.IsZero());
}

// ---- Aggregate -------------------------------------------------------------------------

class AggregateTest : public ImpScoringTest {
protected:
    AggregateTest() { results.SetScoring(ScoringMethod::kAggregate); }
};

TEST_F(AggregateTest, AwardsAreValuedAgainstTheirSidesFieldMean)
{
    for (const bool rounding : {false, true}) {
        RoundAggregate(rounding);
        const int number = rounding ? 2 : 1;
        cBoard& board = BoardWith({420, 450, 170, 100}, number);  // M = 285, East-West -285
        // Awards stay out of the mean, which comes from the four played results: 1140 / 4 = 285.
        // Average plus takes 1.2 times the mean of its own side and average minus 0.8 times, so
        // North-South get 342 or 228.
        Award(board, 5, 15, award::kAveragePlus, award::kAverageMinus);
        Award(board, 6, 16, award::kAverageMinus, award::kAveragePlus);
        Award(board, 7, 17, 10060, 10060);
        ASSERT_TRUE(Score(board));
        struct Expect {
            int line;
            int seat;
            double plain;
            double rounded;
        };
        const std::vector<Expect> expected{{5, 1, 342, 340}, {5, 2, -228, -230}, {6, 1, 228, 230}, {6, 2, -342, -340},
                                           {7, 1, 342, 340}, {7, 2, -342, -340}, {1, 1, 420, 420}, {3, 2, -170, -170}};
        for (const Expect& e : expected) {
            const double want = rounding ? e.rounded : e.plain;
            EXPECT_NEAR(board.ScoreLine(e.line)->CompetitorScore(e.seat), want, kTolerance)
                << "line " << e.line << " seat " << e.seat << (rounding ? " rounded" : "");
        }
        EXPECT_NEAR(Card(5, false, number).points, rounding ? 340 : 342, kTolerance);
        EXPECT_EQ(Card(5, false, number).difference, 0);
    }
}

TEST_F(AggregateTest, RoundingTakesEveryScoreToTheNearestTenHalvesToEven)
{
    RoundAggregate(true);
    // 28.5 tens go down to 28 and 27.5 go up to 28, so both scores meet at 280.
    cBoard& board = BoardWith({285, 275});
    ASSERT_TRUE(Score(board));
    EXPECT_EQ(board.ScoreLine(1)->CompetitorScore(1), 280);
    EXPECT_EQ(board.ScoreLine(2)->CompetitorScore(1), 280);
    EXPECT_EQ(board.ScoreLine(1)->CompetitorScore(2), -280);
}

TEST_F(AggregateTest, AssignedAndSplitScoresTakeTheirOwnValues)
{
    for (const bool rounding : {false, true}) {
        RoundAggregate(rounding);
        cBoard& board = BoardWith({420}, rounding ? 2 : 1);
        Award(board, 2, 12, 20120, 20123);  // 120, and -120 stored with a non-zero last digit
        cWeightedScores* set = &AddSplit(board, 3, 13, 420, -100);
        // The split has to be one object for both seats, because the East-West points below are
        // read through the pointer taken here.
        ASSERT_EQ(set, board.ScoreLine(3)->GetWeightedScoresForSeat(2)) << "both seats share the split";
        ASSERT_TRUE(Score(board));
        EXPECT_EQ(board.ScoreLine(2)->CompetitorScore(1), 120);
        EXPECT_EQ(board.ScoreLine(2)->CompetitorScore(2), -120);
        // For East-West the split is 0.6 x -420 + 0.4 x 100 = -212, rounded to -210. The values
        // kept for its two lines, -420 and 100, are the same with rounding on or off.
        EXPECT_NEAR(board.ScoreLine(3)->CompetitorScore(2), rounding ? -210 : -212, kTolerance);
        EXPECT_NEAR(board.ScoreLine(3)->CompetitorScore(1), rounding ? 210 : 212, kTolerance);
        EXPECT_EQ(set->CompetitionPoints(1, 2), -420);
        EXPECT_EQ(set->CompetitionPoints(2, 2), 100);
    }
}

TEST_F(AggregateTest, ABoardWithoutLinesKeepsItsScoredFlag)
{
    cBoard& board = MakeBoard(4);
    // With no lines, aggregate scoring returns the flag as it stands, false at first and true once
    // set. IMP scoring of an empty board clears the flag instead.
    EXPECT_FALSE(Score(board));
    board.SetScored(true);
    EXPECT_TRUE(Score(board));
}

}  // namespace
}  // namespace qm
