/*
 * Checks the numeric and date helpers at the places where a wrong rule would show: halves, the
 * ends of the integer ranges, NaN and a desktop locale that writes decimal commas. Rounding is
 * tested twice, first against a table of expected results and then by comparing the quick routine
 * with the digit-based one over thousands of generated values. The remaining tests stand alone,
 * and the locale test puts back the process-wide default it changes. Failures are expected either
 * as a thrown Error, as a cleared ok flag or as an empty optional, depending on the helper.
 */
#include "platform/Error.h"
#include "platform/Numbers.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <bit>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

namespace qm {
namespace {

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

// GoogleTest finds this function through the argument's type and uses it to print a failing row,
// which would otherwise appear as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << c.value << " to " << c.decimals << " places";
}

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, RoundsHalvesToTheEvenNeighbour)
{
    const RoundCase c = GetParam();
    EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals << " places";
}

// Halves are judged by the decimal digits, not by the stored binary value: 2.675 is held as
// slightly less than 2.675, yet it must give 2.68, the even neighbour, and not 2.67.
INSTANTIATE_TEST_SUITE_P(Table, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{2.5, 0, 2.0}, RoundCase{3.5, 0, 4.0}, RoundCase{-2.5, 0, -2.0},
                                           RoundCase{-12.5, 0, -12.0}, RoundCase{0.5, 0, 0.0}, RoundCase{1.5, 0, 2.0},
                                           RoundCase{2.4999, 0, 2.0}, RoundCase{2.5001, 0, 3.0},
                                           RoundCase{2.675, 2, 2.68}, RoundCase{2.665, 2, 2.66},
                                           RoundCase{-2.675, 2, -2.68}, RoundCase{1.005, 2, 1.0},
                                           RoundCase{12.345, 1, 12.3}, RoundCase{0.125, 2, 0.12},
                                           RoundCase{99.995, 2, 100.0}, RoundCase{0.0004, 2, 0.0},
                                           RoundCase{1234.5, 1, 1234.5}));

TEST(RoundHalfEven, AgreesBitForBitWithRoundingByTheDigits)
{
    // Scores, their halves and near-halves, percentages and sums of thirds at every
    // number of places, as scoring rounds them.
    std::mt19937_64 random(20261213);
    // The generator's seed is fixed, so a failing value turns up again on the next run.
    std::uniform_real_distribution<double> anywhere(-5000.0, 5000.0);
    std::vector<double> values{0.0, -0.0, 1e-9, -1e-9, 0.5, 2.5, -2.5, 2.675, 2.665, 1.005, 99.995, 1e13, 123456.78901};
    for (int i = 0; i < 5000; ++i) {
        const double v = anywhere(random);
        values.push_back(v);
        values.push_back(std::round(v * 1000) / 1000 + 0.0005);  // a half in the fourth place
        // This lands one representable step short of a half in the third place: 1.2344 gives 1.23,
        // then 1.235, then the next double towards zero. Such values show whether both routines
        // agree on what still counts as a half.
        values.push_back(std::nextafter(std::round(v * 100) / 100 + 0.005, 0.0));
        values.push_back(static_cast<double>(i % 997) / 3.0);
    }
    for (double v : values)
        for (int decimals = 1; decimals <= 6; ++decimals) {
            const double quick = RoundHalfEven(v, decimals);
            const double digits = RoundHalfEvenByDigits(v, decimals);
            // Comparing the bits also tells -0.0 from 0.0, which == would treat as equal, and
            // allows no difference in the last place.
            ASSERT_EQ(std::bit_cast<quint64>(quick), std::bit_cast<quint64>(digits))
                << std::setprecision(17) << v << " to " << decimals << " places: " << quick << " against " << digits;
        }
}

TEST(CheckedArithmetic, SixteenBitOverflowRaisesTheOverflowError)
{
    EXPECT_EQ(Add16(32766, 1), 32767);
    EXPECT_TRUE(ExpectError([] { Add16(32767, 1, QStringLiteral("cBoard")); }, err::Overflow, "Overflow",
                            QStringLiteral("cBoard")));
    EXPECT_THROW(Sub16(-32768, 1), Error);
    // 200 times 200 is 40000, beyond the 16-bit maximum of 32767, although both factors fit.
    EXPECT_THROW(Mul16(200, 200), Error);
    EXPECT_THROW(ToInt16(32768), Error);
    EXPECT_EQ(ToInt16(-32768), -32768);
    EXPECT_THROW(ToInt32(qint64(1) << 31), Error);
}

TEST(CheckedArithmetic, ConversionsRoundOrTruncateThenCheckTheRange)
{
    EXPECT_EQ(RoundToInt16(32767.4), 32767);
    // The range is checked after rounding: the even neighbour of 32767.5 is 32768, one too many,
    // while 32767.4 above still fits.
    EXPECT_THROW(RoundToInt16(32767.5), Error);  // 32768 after rounding
    EXPECT_EQ(RoundToInt16(-32768.5), -32768);   // half to even stays in range
    EXPECT_EQ(RoundToInt16(4.5), 4);
    EXPECT_EQ(RoundToInt16(7.5), 8);
    EXPECT_EQ(TruncToInt16(-7.9), -7);
    EXPECT_THROW(TruncToInt16(40000.0), Error);
    // NaN compares false with every bound, so a check that asks just for "too small" or "too
    // large" would let it through.
    EXPECT_THROW(RoundToInt16(std::numeric_limits<double>::quiet_NaN()), Error);
}

TEST(CLocaleText, NumbersAndDatesIgnoreTheDesktopLocale)
{
    // A default-constructed QLocale takes the current default, which the last line puts back,
    // since later cases in the same process would otherwise run in German.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberText(7.5), QStringLiteral("7.5"));
    EXPECT_EQ(NumberText(7.0), QStringLiteral("7"));
    EXPECT_EQ(NumberText(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(NumberText(1234567.0), QStringLiteral("1234567"));
    EXPECT_EQ(FixedText(7.5, 2), QStringLiteral("7.50"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(ParseNumberC(QStringLiteral(" 12.25 "), &ok), 12.25);
    EXPECT_TRUE(ok);
    // ok is still true from the parse before, so the call itself has to clear it.
    ParseNumberC(QStringLiteral("12,25"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DateText(QDate(2026, 3, 7), QStringLiteral("MMM d, yyyy")), QStringLiteral("Mar 7, 2026"));
    EXPECT_EQ(ParseDateC(QStringLiteral("07/03/2026"), QStringLiteral("dd/MM/yyyy")), QDate(2026, 3, 7));
    QLocale::setDefault(saved);
}

TEST(ErrorType, CarriesNumberSourceAndDescription)
{
    const Error user = Error::User(QStringLiteral("cMovement"), QStringLiteral("Too many rounds specified."));
    // The number has its top bit set, so it is compared as unsigned.
    EXPECT_EQ(static_cast<quint32>(user.number()), 0x80040000u);
    EXPECT_TRUE(user.isUserError());
    EXPECT_STREQ(user.what(), "cMovement: Too many rounds specified.");
    EXPECT_EQ(Error::Runtime(err::SubscriptOutOfRange).description(), QStringLiteral("Subscript out of range"));
    EXPECT_EQ(Error::Runtime(err::FileNotFound).description(), QStringLiteral("File not found"));
}

TEST(DateSerials, CountDaysFromTheLastDaysOf1899)
{
    struct Case {
        double serial;
        QDate date;
    };
    // The fraction is dropped towards zero, also for negative serials: -1.5 is the same day as -1,
    // 29 December 1899, where rounding down would give the 28th.
    for (const Case& c :
         {Case{40973.0, QDate(2012, 3, 5)}, Case{40973.75, QDate(2012, 3, 5)}, Case{0.0, QDate(1899, 12, 30)},
          Case{1.0, QDate(1899, 12, 31)}, Case{-1.5, QDate(1899, 12, 29)}, Case{2958465.0, QDate(9999, 12, 31)},
          Case{-657434.0, QDate(100, 1, 1)}}) {
        EXPECT_EQ(SerialToDate(c.serial), c.date) << c.serial;
        // A serial with a fraction can't be recovered from its date, so the way back is tried for
        // whole serials from zero up.
        if (c.serial == std::floor(c.serial) && c.serial >= 0)
            EXPECT_EQ(DateToSerial(c.date), c.serial);
    }
    // 2958466 and -657435 lie one day outside the two ends accepted above. 1e300 would not fit an
    // integer day count at all.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             2958466.0, -657435.0, 1e300})
        EXPECT_EQ(SerialToDate(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace qm
