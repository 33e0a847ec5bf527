// A competitor's default handicap, its players' strata and the pair's stratum.
#include "tests/competition/test_result_fixture.h"

namespace qm {
namespace {

// Googletest builds a new fixture object for each test, so options set in one test do not reach
// the next.
class HandicapTest : public ResultTest {
protected:
    // Players 1 (handicap 40) and 2 (handicap 60).
    CompetitorPtr Players(bool regular)
    {
        // The last two values are the handicap and the stratum; stratum 0 means it is not known.
        members.Add(1, QStringLiteral("Ann Lee"), QString(), 40.0, 3);
        members.Add(2, QStringLiteral("Bob Ray"), QString(), 60.0, 0);
        // The partnership's own 44 differs from the average (40 + 60) / 2 = 50, so a result shows
        // which of them was used.
        if (regular)
            members.AddPair(1, 2, 44.0);
        CompetitorPtr c = Pair(1);
        c->SetPlayer1ID(1);
        c->SetPlayer2ID(2);
        return c;
    }

    EvenwrightSettings options;
};

struct WeightCase {
    const char* name;
    bool regular;
    int weight;  // 0: no options
    double expected;
};

class DefaultHandicap : public HandicapTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(DefaultHandicap, BlendsThePartnershipsOwnHandicapWithTheAverage)
{
    CompetitorPtr c = Players(GetParam().regular);
    options.PartnerWeighting = static_cast<qint16>(GetParam().weight);
    // Passing -1 for both handicaps makes the competitor look them up from the members.
    EXPECT_DOUBLE_EQ(c->GetDefaultInitialHandicap(GetParam().weight ? &options : nullptr, -1, -1), GetParam().expected);
}

// For a regular pair the blend runs from the plain average at weight 50 to its own handicap at
// 100. Weight 75 lies halfway: 44 / 2 + 50 / 2 = 47. Other pairs get the average whatever the
// weight.
INSTANTIATE_TEST_SUITE_P(Weights, DefaultHandicap,
                         ::testing::Values(WeightCase{"RegularNoOptions", true, 0, 44},
                                           WeightCase{"Regular100", true, 100, 44},
                                           WeightCase{"Regular50", true, 50, 50}, WeightCase{"Regular75", true, 75, 47},
                                           WeightCase{"NotRegularNoOptions", false, 0, 50},
                                           WeightCase{"NotRegular100", false, 100, 50},
                                           WeightCase{"NotRegular75", false, 75, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandicapTest, OnlyNegativeHandicapsAreLookedUp)
{
    CompetitorPtr c = Players(false);
    int& reads = members.memory().memberReads;
    // The counter is reset after the setup, so it counts the reads of the handicap calls alone.
    // The second call looks up 40 for player 1 and gives (40 + 20) / 2 = 30.
    reads = 0;
    EXPECT_DOUBLE_EQ(c->GetDefaultInitialHandicap(nullptr, 0, 20), 10);
    EXPECT_EQ(reads, 0) << "0 is a valid handicap";
    EXPECT_DOUBLE_EQ(c->GetDefaultInitialHandicap(nullptr, -1, 20), 30);
    EXPECT_EQ(reads, 1);
}

TEST_F(HandicapTest, AdjustmentAppliesToRegularPartnershipsOnly)
{
    options.PartnerWeighting = 100;
    options.RegularPairAdder = 1.5;
    EXPECT_DOUBLE_EQ(Players(true)->GetDefaultInitialHandicap(&options, -1, -1), 45.5);
    // The pair stored by the first call must go, or the players would still count as regular and
    // get 44 + 1.5 = 45.5 again.
    members.DeletePair(1, 2);
    EXPECT_DOUBLE_EQ(Players(false)->GetDefaultInitialHandicap(&options, -1, -1), 50);
}

TEST_F(HandicapTest, IndividualHandicapIsThePlayers)
{
    Individual();
    // The stored pair's 44 and the average 50 are both passed over in favour of player 1's own 40.
    EXPECT_DOUBLE_EQ(Players(true)->GetDefaultInitialHandicap(&options, -1, -1), 40);
}

TEST_F(HandicapTest, StrataAreLookedUpOnceAndOnlyForMembers)
{
    int& reads = members.memory().memberReads;
    // No player is set on this pair, so there is nothing to look up and the stratum is 0 without a
    // read.
    CompetitorPtr none = Pair(5);
    EXPECT_EQ(none->Stratum(false), 0);
    EXPECT_EQ(reads, 0);

    CompetitorPtr c = Players(false);
    reads = 0;
    EXPECT_EQ(c->Stratum(false), 3);
    EXPECT_EQ(c->Stratum(false), 3);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(c->Stratum(true), 0) << "an unknown stratum is asked again next time";
    EXPECT_EQ(reads, 2);

    // Setting a stratum writes both to the competitor and to the member behind player 2, and
    // leaves player 1 alone.
    c->SetStratum(true, 7);
    EXPECT_EQ(c->Player2Stratum, 7);
    EXPECT_EQ(members.GetStratum(2), 7) << "the member's stratum is stored";
    EXPECT_EQ(members.GetStratum(1), 3);
    EXPECT_DOUBLE_EQ(c->CalculatedHandicap(), 50);
}

struct StratumCase {
    const char* name;
    int calculatorVersion;  // 0: no calculator for the level
    bool fails;
    qint16 s1, s2;
    std::optional<qint16> expected;
};

class PairStratum : public HandicapTest, public ::testing::WithParamInterface<StratumCase> {};

TEST_P(PairStratum, ComesFromTheCalculatorFromInterfaceVersion5)
{
    const StratumCase& k = GetParam();
    CompetitorPtr c = Pair(1);
    c->Player1Stratum = k.s1;
    c->Player2Stratum = k.s2;
    // Level 99 stands for one that the host does not serve, so no calculator is found for it.
    result->MasterPointsLevel = k.calculatorVersion ? mpHost.servedLevel : 99;
    mpHost.calculator.version = k.calculatorVersion;
    mpHost.calculator.fails = k.fails;
    EXPECT_EQ(c->PairStratum(), k.expected);
}

// Without a calculator, or with one older than version 5, the smaller stratum counts but never
// less than 1: 3 and 2 give 2, 3 and 0 give 1. From version 5 the calculator's answer is taken,
// and its failure gives no value rather than the smaller stratum.
INSTANTIATE_TEST_SUITE_P(Calculators, PairStratum,
                         ::testing::Values(StratumCase{"NoCalculatorLowIsRaisedToOne", 0, false, 3, 0, qint16(1)},
                                           StratumCase{"NoCalculatorSmaller", 0, false, 3, 2, qint16(2)},
                                           StratumCase{"Version4", 4, false, 3, 0, qint16(1)},
                                           StratumCase{"Version5", 5, false, 3, 2, qint16(30)},
                                           StratumCase{"Version5Fails", 5, true, 3, 2, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandicapTest, PairStratumOfAnIndividualIsThePlayers)
{
    Individual();
    CompetitorPtr c = Players(false);
    result->MasterPointsLevel = mpHost.servedLevel;
    // Player 1's 3 is the answer even though a calculator serves the level; player 2's unknown
    // stratum plays no part.
    EXPECT_EQ(c->PairStratum(), qint16(3));
}

}  // namespace
}  // namespace qm
