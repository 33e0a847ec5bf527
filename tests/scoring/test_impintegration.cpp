// IMP and aggregate boards scored by the run on the real competition and results
// container: the competitors' cards, the container's settings and anomalies.
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptions.h"
#include "tests/scoring/DriverFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Scores IMP and aggregate boards through the driver and reads the outcome from the competitors in
// the results container. The helper types the same scores on two boards, one table per score, so a
// figure can be checked on either board. Settings are made before each run, and a changed option
// shows only after scoring again. The last test needs no boards: it checks which victory point set
// follows from the settings.
class ImpRunTest : public DriverFixture {
protected:
    // Pairs 1 to 4 against 101 to 104 on boards 1 and 2.
    void Boards(const std::vector<int>& scores)
    {
        for (int board = 1; board <= 2; ++board)
            for (size_t i = 0; i < scores.size(); ++i)
                Add(Board(board), static_cast<int>(i) + 1, static_cast<int>(i) + 101, static_cast<qint16>(scores[i]));
    }
};

TEST_F(ImpRunTest, ButlerIMPsReachTheCompetitorsCards)
{
    result.SetScoring(ScoringMethod::kImps);
    result.SetIMPCalculationMethod(2);
    // The datum is 1460 / 4 = 365, so 170 is 195 below it and loses 5 IMPs, which pair 104 gains.
    Boards({420, 420, 450, 170});
    ASSERT_TRUE(Driver().ScoreUp());
    const CompetitorPtr fourth = result.GetCompetitor(4, false);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->Points(1, 1), -5);
    EXPECT_EQ(fourth->ScoreDifference(1), -195);
    EXPECT_EQ(result.GetCompetitor(104, false)->Points(2, 1), 5);
}

TEST_F(ImpRunTest, TheAggregateRoundingOptionIsTheTypesBit24)
{
    result.SetScoring(ScoringMethod::kAggregate);
    Boards({420, 450, 170, 100});
    // The field mean is 285, and the awards give 285 x 1.2 = 342 and -285 x 0.8 = -228. To the
    // nearest ten these are 340 and -230.
    Award(Board(1), 5, 105, award::kAveragePlus, award::kAverageMinus);
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_DOUBLE_EQ(result.GetCompetitor(5, false)->Points(1, 1), 342);

    SetTypeOptions(registry, result.CurrentCompType(), 1 << 24, 1 << 24);
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_DOUBLE_EQ(result.GetCompetitor(5, false)->Points(1, 1), 340);
    EXPECT_DOUBLE_EQ(result.GetCompetitor(105, false)->Points(1, 1), -230);
}

TEST_F(ImpRunTest, TheVPSetIsChosenFromTheCompetitionAndItsTypesOptions)
{
    const StandardVpScales sets;
    EXPECT_EQ(&sets.CurrentVpScaleSet(VpScaleChoiceOf(result), false, false), &sets.Percentage());
    competition.SetFormat(false, false, 3, 4);
    competition.TeamsScoringMethod = TeamsScoring::kCrossImp;
    VpScaleChoice choice = VpScaleChoiceOf(result);
    EXPECT_TRUE(choice.teams);
    EXPECT_EQ(choice.pairsPerTeam, 3);
    EXPECT_EQ(&sets.CurrentVpScaleSet(choice, false, false), &sets.LargeMargin());
    SetTypeOptions(registry, result.CurrentCompType(), kUseEblVpScale, kUseEblVpScale);
    // The choice is a value taken when asked for, so it is built again after the option changes.
    choice = VpScaleChoiceOf(result);
    EXPECT_EQ(choice.typeOptions & kUseEblVpScale, kUseEblVpScale);
    EXPECT_EQ(&sets.CurrentVpScaleSet(choice, true, false), &sets.Ebl25());
}

}  // namespace
}  // namespace qm
