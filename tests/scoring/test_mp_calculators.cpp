// The master-point calculators the program finds: every registered component whose
// ProgID begins with the calculators' prefix, in any case, created and asked for its
// acronym; the governing body's is the default.
#include "platform/Components.h"
#include "platform/Settings.h"
#include "program/foundation/Registry.h"
#include "program/foundation/TypeOptions.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/scoring/MPCalculators.h"
#include "program/competition/StrataInfo.h"
#include "tests/support/ExpectError.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

namespace qm {
namespace {

// Registers both calculator libraries before each test body runs. The bodies then build their own
// cMPCalculators, once the components and any stored governing body are in place.
class MPCalculatorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The libraries are looked for beside the test program, so the build has to put them
        // there.
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const char* library : {"ZelMP_EBU.so", "zelmp_fake.so"})
            t.app->components().registerLibrary(bin.filePath(QString::fromLatin1(library)));
    }
    void SetGoverningBody(const QString& acronym)
    {
        registry.SetRegString(Hive::CurrentUser, QStringLiteral("Software\\Vantrow\\Bridge\\ClubDatabase"),
                              QStringLiteral("Governing Body"), acronym);
    }
    static QString AcronymOf(QObject* calculator)
    {
        return calculator ? GetProperty(calculator, QStringLiteral("Acronym")).toString() : QStringLiteral("<none>");
    }

    TestContext t;
    // Declared after t because its initialiser uses t.app; members are initialised in the order
    // they are declared.
    Registry registry{t.app->folders(), t.app->settings()};
};

TEST_F(MPCalculatorsTest, FindsEveryCalculatorWhateverTheCaseOfItsPrefix)
{
    cMPCalculators calculators(t.app->components(), registry);
    EXPECT_TRUE(calculators.LoadedCleanly());
    // Stops here on a wrong count, as the lines below read items 1 and 2 and expect nothing at 0
    // and 3.
    ASSERT_EQ(calculators.Count(), 2);
    QStringList found;
    // Items are numbered from 1. The acronyms are sorted afterwards so that the order of discovery
    // does not matter.
    for (int i = 1; i <= calculators.Count(); ++i)
        found << AcronymOf(calculators.Item(i));
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("EBU"), QStringLiteral("FAKE")}));
    EXPECT_EQ(calculators.Item(0), nullptr);
    EXPECT_EQ(calculators.Item(3), nullptr);
    // IndexOf ignores case and gives a number that Item accepts, or -1 when no acronym matches.
    EXPECT_EQ(AcronymOf(calculators.Item(calculators.IndexOf(QStringLiteral("fake")))), QStringLiteral("FAKE"));
    EXPECT_EQ(calculators.IndexOf(QStringLiteral("ABC")), -1);
    EXPECT_EQ(AcronymOf(calculators.Find(QStringLiteral("ebu"), false)), QStringLiteral("EBU"));
    // The flag decides what a missing acronym does: true gives a null pointer, false raises a user
    // error naming the acronym.
    EXPECT_EQ(calculators.Find(QStringLiteral("ABC"), true), nullptr);
    EXPECT_TRUE(ExpectError([&] { calculators.Find(QStringLiteral("ABC"), false); }, kUserError,
                            QStringLiteral("Cannot find calculator for ABC Master Points"),
                            QStringLiteral("cMPCalculators")));
}

TEST_F(MPCalculatorsTest, TheGoverningBodyChoosesTheDefault)
{
    const struct {
        const char* stored;  // nullptr: nothing stored
        const char* expected;
    } cases[] = {{nullptr, "EBU"}, {"FAKE", "FAKE"}, {"fake", "FAKE"}, {"XYZ", "EBU"}};
    // The order of the cases matters: a stored value outlasts its case, so the one with nothing
    // stored has to run first. A stored acronym matches in any case, and XYZ, which no calculator
    // has, falls back to EBU.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        if (c.stored)
            SetGoverningBody(QString::fromLatin1(c.stored));
        cMPCalculators calculators(t.app->components(), registry);
        EXPECT_EQ(calculators.DefaultGovAcronym(), QString::fromLatin1(c.expected));
        EXPECT_EQ(AcronymOf(calculators.DefaultCalculator()), QString::fromLatin1(c.expected));
    }
}

TEST_F(MPCalculatorsTest, ALevelIsServedByTheFirstCalculatorListingIt)
{
    cMPCalculators calculators(t.app->components(), registry);
    EXPECT_EQ(AcronymOf(calculators.FindCalculatorFor(7)), QStringLiteral("FAKE"));
    EXPECT_EQ(calculators.CalculatorAcronymFor(7), QStringLiteral("FAKE"));
    EXPECT_EQ(AcronymOf(calculators.FindCalculatorFor(1)), QStringLiteral("EBU"));
    EXPECT_EQ(calculators.FindCalculatorFor(999), nullptr);
    EXPECT_EQ(calculators.CalculatorAcronymFor(999), std::nullopt);

    // The last level is the named body's, whichever body is the default.
    qint32 level = -1;
    qint32 colour = -1;
    ASSERT_TRUE(calculators.LastSavedLevel(QStringLiteral("fake"), 1, level, colour));
    EXPECT_EQ(level, 7);
    EXPECT_EQ(colour, 2);
    // No calculator is XYZ, so the call fails and leaves level at the 7 set by the call before.
    EXPECT_FALSE(calculators.LastSavedLevel(QStringLiteral("XYZ"), 1, level, colour));
    EXPECT_EQ(level, 7);
}

TEST_F(MPCalculatorsTest, TheRealCalculatorNamesFourStrata)
{
    cMPCalculators calculators(t.app->components(), registry);
    cCompetition competition{CompetitionServices{&registry, &calculators}};
    cResult result{ResultServices{&competition, &registry, {}}};
    // Level 1 belongs to the EBU calculator, as the test above shows, so the strata built next
    // from this result take their names from it.
    result.MasterPointsLevel = 1;
    const cStrataInfo strata(result, &calculators);
    ASSERT_EQ(strata.MaxStratum(), 4);
    EXPECT_EQ(strata.DefaultStratum(), 1);
    QStringList names;
    // Runs one past each end of strata 1 to 4: 0 and 5 give "?" rather than an error.
    for (int k = 0; k <= 5; ++k)
        names << strata.StratumDescription(k);
    EXPECT_EQ(names.join(u','), QStringLiteral("?,A,B,C,D,?"));
}

// A plain TEST without the fixture, so no library is registered.
TEST(MPCalculatorsNone, WithNothingInstalledThereIsNoDefault)
{
    TestContext t;
    Registry registry{t.app->folders(), t.app->settings()};
    cMPCalculators calculators(t.app->components(), registry);
    EXPECT_EQ(calculators.Count(), 0);
    EXPECT_TRUE(calculators.LoadedCleanly());
    EXPECT_EQ(calculators.DefaultCalculator(), nullptr);
    // The acronym falls back to EBU even with no calculator behind it, so having a default acronym
    // does not mean that DefaultCalculator is non-null.
    EXPECT_EQ(calculators.DefaultGovAcronym(), QStringLiteral("EBU"));
    qint32 level = 0;
    qint32 colour = 0;
    EXPECT_FALSE(calculators.LastSavedLevel(QStringLiteral("EBU"), 1, level, colour));
}

}  // namespace
}  // namespace qm
