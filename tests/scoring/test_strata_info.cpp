// The strata of a stratified event: named by the calculator serving the level (or the
// built-in four), counted per direction while the rankings are built.
#include "program/competition/StrataInfo.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/FakeAwardCalculator.h"

namespace qm {
namespace {

class StrataInfoTest : public DriverFixture {
protected:
    // The calculator member is already constructed when this body runs, so its address can be
    // handed to the base fixture's masterPoints.
    StrataInfoTest()
    {
        masterPoints.levelCalculator = &calculator;
        result.MasterPointsLevel = 1;
    }
    FakeAwardCalculator calculator;
};

TEST_F(StrataInfoTest, ACalculatorWithoutStrataGivesTheBuiltInFour)
{
    calculator.version = 4;
    const cStrataInfo strata(result, &masterPoints);
    EXPECT_EQ(strata.MaxStratum(), 4);
    EXPECT_EQ(strata.DefaultStratum(), 1);
    QStringList names;
    // Runs one past both ends, where the description is a question mark.
    for (int k = 0; k <= 5; ++k)
        names << strata.StratumDescription(k);
    EXPECT_EQ(names.join(u','), QStringLiteral("?,A,B,C,D,?"));
    EXPECT_TRUE(strata.IsValidStratum(4));
    EXPECT_FALSE(strata.IsValidStratum(0));
    // Without master points the built-in names are used as well.
    const cStrataInfo none(result, nullptr);
    EXPECT_EQ(none.StratumDescription(3), QStringLiteral("C"));
}

TEST_F(StrataInfoTest, FieldsSumTheStratumAndTheOnesBelowIt)
{
    calculator.version = 4;
    cStrataInfo strata(result, &masterPoints);
    // The two-argument calls record a count, and the one-argument calls read it.
    for (int k = 1; k <= 4; ++k) {
        strata.NSCompsInStratum(k, k);       // 1, 2, 3, 4
        strata.EWCompsInStratum(k, 10 * k);  // 10, 20, 30, 40
    }
    result.SetMitchell(true);
    // A field runs from the given stratum to the last: 2 + 3 + 4 = 9, and for East-West from 3 it
    // is 30 + 40 = 70. Past the last stratum it is 0.
    EXPECT_EQ(strata.NSField(2), 9);
    EXPECT_EQ(strata.NSField(5), 0);
    EXPECT_EQ(strata.EWField(3), 70);
    EXPECT_EQ(strata.TotalField(4), 44);
    EXPECT_EQ(strata.CompsInStratum(2), 22);
    // The recorded East-West counts are now read as 0, so the total for stratum 2 falls from 22 to
    // 2.
    result.SetMitchell(false);  // a Howell ranks everyone together
    EXPECT_EQ(strata.EWCompsInStratum(2), 0);
    EXPECT_EQ(strata.EWField(1), 0);
    EXPECT_EQ(strata.CompsInStratum(2), 2);
}

TEST_F(StrataInfoTest, EachDirectionsRankingCountsIntoItsOwnList)
{
    calculator.version = 4;
    competition.SetStratified(true);
    std::shared_ptr<cStrataInfo> made;
    Lines(1, 4);
    Lines(2, 4);
    ScoringDriverServices services;
    services.env = &env;
    services.results = &result;
    // The driver asks for the strata itself. Keeping a shared pointer here lets the test read the
    // counts after the temporary driver is gone.
    services.makeStrata = [&] { return made = std::make_shared<cStrataInfo>(result, &masterPoints); };
    ASSERT_TRUE(cScoringDriver(services).ScoreUp());
    ASSERT_TRUE(made);
    // Without a Mitchell the East-West count would read as 0 whatever was counted.
    ASSERT_TRUE(result.Mitchell());
    // Nobody has a stratum yet: every pair counts in the first.
    EXPECT_EQ(made->NSCompsInStratum(1), 4);
    EXPECT_EQ(made->EWCompsInStratum(1), 4);
}

}  // namespace
}  // namespace qm
