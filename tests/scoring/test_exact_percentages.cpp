// Percentages of evenings with boards played short, averages, a percentage award and
// an adjustment, held to the fractions worked from the Laws: every pair's percentage
// is the exact fraction, converted once, and printed from it rounded once.
#include "tests/scoring/DriverFixture.h"
#include "tests/support/ShortBoardEvenings.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using evenings::Evening;
using evenings::Fraction;

class ExactPercentagesTest : public DriverFixture, public ::testing::WithParamInterface<Evening> {
protected:
    void TypeEvening(const Evening& e)
    {
        competition.SetRoundingDecimals(e.decimals);
        for (const evenings::Line& l : evenings::Lines(e)) {
            if (l.score == nsscore::kAwarded)
                Award(Board(l.board), l.ns, l.ew, l.nsAward, l.ewAward);
            else
                Add(Board(l.board), l.ns, l.ew, l.score);
        }
        if (e.awards)
            adjustments.AddOrUpdate(-1, adjustkind::kTotal,
                                    *result.MakeSureCompetitorExists(evenings::kAdjustedPair, false), false, 0, 1,
                                    evenings::kAdjustment, QString());
    }
};

TEST_P(ExactPercentagesTest, EveryPercentageIsTheExactFractionRoundedOnce)
{
    const Evening& e = GetParam();
    TypeEvening(e);
    ASSERT_TRUE(Driver().ScoreUp());
    const int top = result.TopForSession(1);
    ASSERT_EQ(top, 20);
    const auto expected = evenings::Percentages(e, top);
    if (e.pairOne.n != 0) {
        const Fraction& one = expected.at({1, false});
        EXPECT_EQ(static_cast<long long>(one.n), static_cast<long long>(e.pairOne.n));
        EXPECT_EQ(static_cast<long long>(one.d), static_cast<long long>(e.pairOne.d));
    }
    for (const auto& [key, percentage] : expected) {
        const CompetitorPtr c = result.GetCompetitor(key.first, key.second);
        ASSERT_NE(c, nullptr) << key.first;
        const std::string who = std::to_string(key.first) + (key.second ? " EW" : " NS");
        // The exact fraction converted once, whichever way it is asked for.
        EXPECT_EQ(c->Percentage(1, false), percentage.Double()) << who;
        EXPECT_EQ(c->RankingScore(-1)->RankingScore(), percentage.Double()) << who;
        EXPECT_EQ(c->EventPercentage(false), percentage.Double()) << who;
    }
}

INSTANTIATE_TEST_SUITE_P(Evenings, ExactPercentagesTest, ::testing::ValuesIn(evenings::All()),
                         [](const ::testing::TestParamInfo<Evening>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
