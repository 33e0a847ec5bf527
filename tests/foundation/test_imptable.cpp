// The IMP table in both directions.
#include "program/foundation/ImpTable.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace qm {
namespace {

// The edges lie halfway between the multiples of ten of the scale: 10 gives 0 and 20 gives 1, so
// the step is at 15. Beyond the last band the result stays at 24 or -24.
TEST(ImpTable, BandEdgesKeepTheSignOfTheDifference)
{
    const std::array<std::pair<int, int>, 9> cases{
        {{0, 0}, {14, 0}, {15, 1}, {-15, -1}, {44, 1}, {45, 2}, {3994, 23}, {3995, 24}, {-9000, -24}}};
    for (const auto& [difference, imps] : cases)
        EXPECT_EQ(ScoreDiffToIMPs(difference), imps) << difference;
}

// 1 IMP covers 20 to 40, so 30; 2 covers 50 to 80, so 65. The band of 24 has no upper end and
// gives its lowest value, as does a larger count.
TEST(ImpTable, AnIMPCountGivesTheMiddleOfItsPublishedBand)
{
    const std::array<std::pair<int, int>, 7> cases{
        {{0, 0}, {1, 30}, {-2, -65}, {9, 395}, {23, 3745}, {24, 4000}, {30, 4000}}};
    for (const auto& [imps, difference] : cases)
        EXPECT_EQ(IMPsToScoreDifference(imps), difference) << imps;
}

// The published scale, band by band: 20-40 is 1 IMP, 50-80 2, ... 4000 and more 24.
TEST(ImpTable, EveryMultipleOfTenAgreesWithThePublishedScale)
{
    const std::array<int, 24> lowest{20,  50,  90,   130,  170,  220,  270,  320,  370,  430,  500,  600,
                                     750, 900, 1100, 1300, 1500, 1750, 2000, 2250, 2500, 3000, 3500, 4000};
    for (int difference = 0; difference <= 5000; difference += 10) {
        int expected = 0;
        // Counts the lower limits reached: 60 passes 20 and 50 but not 90, so 2. The test against
        // 24 comes first and keeps the index inside the array.
        while (expected < 24 && difference >= lowest[static_cast<size_t>(expected)])
            ++expected;
        EXPECT_EQ(ScoreDiffToIMPs(difference), expected) << difference;
        EXPECT_EQ(ScoreDiffToIMPs(-difference), -expected) << -difference;
    }
}

}  // namespace
}  // namespace qm
