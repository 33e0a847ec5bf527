// The built-in victory-point sets and the choice of a set for a match.
#include "program/foundation/StandardVpScales.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Checks the built-in victory-point sets at chosen margins and then which set is picked for a kind
// of match. The first two tests ask the sets directly, and the last goes through the choice
// functions and compares their answers with the set they should have used. Each test builds its
// own StandardVpScales, and the sets are reached by reference as parts of it, so they live no
// longer than that object.
struct VpCase {
    double margin;
    int boards;
    int winner;
    int loser;
};

void ExpectBothSides(const cVpScaleSet& set, const std::vector<VpCase>& cases, const char* name)
{
    // Each margin is scored twice, once from either side. A margin of 0 asks the same question
    // both times, so its two results have to be equal.
    for (const VpCase& c : cases) {
        EXPECT_EQ(set.VPScore(c.margin, static_cast<qint16>(c.boards)), c.winner)
            << name << " " << c.margin << " over " << c.boards;
        EXPECT_EQ(set.VPScore(-c.margin, static_cast<qint16>(c.boards)), c.loser)
            << name << " " << -c.margin << " over " << c.boards;
    }
}

TEST(StandardVpScales, TheIMPSetsGiveBothSidesTheirVPs)
{
    const StandardVpScales sets;
    // The board count selects the row of the scale: 1 IMP over 8 boards is 11-9, but over 10
    // boards it is still 10-10.
    ExpectBothSides(sets.Standard(), {{0, 8, 10, 10}, {1, 8, 11, 9}, {39, 8, 20, 0}, {1, 10, 10, 10}, {12, 24, 13, 7}},
                    "standard");
    // The two sides need not add up to 30 here. The winner stops at 25 while the loser keeps
    // falling, to 4 at 34 IMPs and to 0 at 51.
    ExpectBothSides(sets.Ebl25(), {{1, 8, 15, 15}, {30, 8, 25, 5}, {34, 8, 25, 4}, {51, 8, 25, 0}}, "25-VP");
    ExpectBothSides(sets.Threesome(), {{4, 8, 6, 4}, {28, 40, 10, 0}}, "10-VP");
    ExpectBothSides(sets.LargeMargin(), {{4, 8, 11, 9}, {126, 30, 20, 0}}, "large-margin");
    EXPECT_EQ(sets.Ebl25().VPScoreForDraw(8), 15);
    EXPECT_EQ(sets.Threesome().VPScoreForDraw(8), 5);
    // Every row carved its own range out of the first one.
    EXPECT_EQ(sets.Standard().ScaleCount(), 9);
    // Scales are numbered from 1 in order of board count: the first covers 0 to 4 boards and the
    // ninth starts at 28.
    EXPECT_EQ(sets.Standard().Scale(1).MinBoards, 0);
    EXPECT_EQ(sets.Standard().Scale(1).MaxBoards, 4);
    EXPECT_EQ(sets.Standard().Scale(9).MinBoards, 28);
    EXPECT_EQ(sets.Threesome().ScaleCount(), 7);
    EXPECT_EQ(sets.LargeMargin().ScaleCount(), 7);
    EXPECT_EQ(sets.Ebl25().ScaleCount(), 9);
}

TEST(StandardVpScales, ThePercentageSetComparesToTheHundredth)
{
    const StandardVpScales sets;
    // The score passed here is a percentage, not a signed margin, so 50 is the middle. The pair
    // 34.29 and 34.30 gives 1 and 2, so a rounding error of a hundredth would change the result.
    const std::vector<std::pair<double, int>> cases{{49.50, 10}, {50.50, 10}, {50.75, 11}, {31.25, 0},
                                                    {31.50, 1},  {68.75, 20}, {34.29, 1},  {34.30, 2},
                                                    {39.29, 3},  {0, 0},      {100, 20}};
    for (const auto& [percentage, vps] : cases)
        EXPECT_EQ(sets.Percentage().VPScore(percentage, 7), vps) << percentage;
}

TEST(StandardVpScales, TheChoiceFollowsTheEventTheMatchAndTheOption)
{
    const StandardVpScales sets;
    const VpScaleChoice teams{true, TeamsScoring::kAddThenImp, 2, 0};
    const VpScaleChoice threePairsAdded{true, TeamsScoring::kCrossImp, 3, 0};
    const VpScaleChoice pairs{false, TeamsScoring::kAddThenImp, 0, 0};
    const VpScaleChoice ebl{true, TeamsScoring::kCrossImp, 3, kUseEblVpScale};
    struct Case {
        const char* name;
        VpScaleChoice choice;
        bool threesome;
        bool forIMPPairs;
        const cVpScaleSet* set;
        // Left null where no text is compared: GetVPScoreString takes no IMP pairs argument, and
        // for a plain pairs event it raises an error.
        const char* text;  // 4 IMPs over 8 boards
    };
    // In the teams rows the EBL option comes first, even for a threesome. Then a threesome has its
    // own scale, then three pairs with kCrossImp use the large margins, and what remains is
    // standard. In the pairs rows, IMP pairs use the standard or the EBL set, and other scoring
    // uses percentages.
    const std::vector<Case> cases{
        {"teams match", teams, false, false, &sets.Standard(), "12-8"},
        {"threesome", teams, true, false, &sets.Threesome(), "6-4"},
        {"three pairs adding IMPs", threePairsAdded, false, false, &sets.LargeMargin(), "11-9"},
        // A threesome's two matches are on its own scale under every method.
        {"threesome of three pairs adding IMPs", threePairsAdded, true, false, &sets.Threesome(), "6-4"},
        {"threesome of four pairs adding IMPs", VpScaleChoice{true, TeamsScoring::kCrossImp, 4, 0}, true, false,
         &sets.Threesome(), "6-4"},
        {"two pairs adding IMPs", VpScaleChoice{true, TeamsScoring::kCrossImp, 2, 0}, false, false, &sets.Standard(),
         "12-8"},
        {"EBL threesome", VpScaleChoice{true, TeamsScoring::kAddThenImp, 2, kUseEblVpScale}, true, false, &sets.Ebl25(),
         "16-14"},
        {"EBL three pairs", ebl, false, false, &sets.Ebl25(), "16-14"},
        {"IMP pairs", pairs, false, true, &sets.Standard(), nullptr},
        {"IMP pairs with EBL", VpScaleChoice{false, TeamsScoring::kAddThenImp, 0, kUseEblVpScale}, false, true,
         &sets.Ebl25(), nullptr},
        {"pairs", pairs, false, false, &sets.Percentage(), nullptr},
    };
    for (const Case& c : cases) {
        // Addresses are compared, so the choice must return the very set held by sets and not an
        // equal copy.
        EXPECT_EQ(&sets.CurrentVpScaleSet(c.choice, c.threesome, c.forIMPPairs), c.set) << c.name;
        EXPECT_EQ(sets.GetVPScore(c.choice, 4, 8, c.threesome, c.forIMPPairs), c.set->VPScore(4, 8)) << c.name;
        EXPECT_EQ(sets.GetVPScoreForDraw(c.choice, 8, c.threesome, c.forIMPPairs), c.set->VPScoreForDraw(8)) << c.name;
        if (c.text)
            EXPECT_EQ(sets.GetVPScoreString(c.choice, 4, 8, c.threesome), QString::fromLatin1(c.text)) << c.name;
    }
    // For a plain pairs event the second argument is read as a percentage, and 50.75 gives 11 as
    // in the test above.
    EXPECT_EQ(sets.GetVPScore(pairs, 50.75, 8, false, false), 11);
    EXPECT_TRUE(ExpectError([&] { sets.GetVPScoreString(pairs, 4, 8, false); }, kUserError,
                            QStringLiteral("Cannot get VPScoreString for Pairs range")));
    EXPECT_EQ(sets.IMPAndVPText(teams, 12), QStringLiteral("12 IMP (13-7)"));
    // The sign stays in front of the IMPs and the victory points change places, so the text is
    // written from the side whose margin was passed.
    EXPECT_EQ(sets.IMPAndVPText(teams, -12), QStringLiteral("-12 IMP (7-13)"));
    // A pairs event's margin is on the IMP pairs scale: its percentage scale has none.
    EXPECT_EQ(sets.IMPAndVPText(pairs, 18), QStringLiteral("18 IMP (14-6)"));
    EXPECT_EQ(sets.IMPAndVPText(pairs, -34), QStringLiteral("-34 IMP (4-16)"));
}

}  // namespace
}  // namespace qm
