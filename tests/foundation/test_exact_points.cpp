// Exact points: fractions kept in lowest terms, a typed decimal read as itself, and
// the one rounding of every printed figure, halves away from zero.
#include "program/foundation/ExactPoints.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <limits>

namespace qm {
namespace {

TEST(ExactPoints, FractionsStayInLowestTermsAndOrderExactly)
{
    const ExactPoints tenths = ExactPoints::Ratio(23, 10) + ExactPoints::Ratio(111, 10);
    EXPECT_EQ(tenths, ExactPoints::Ratio(67, 5));
    EXPECT_EQ(tenths.Numerator(), 67);
    EXPECT_EQ(tenths.Denominator(), 5);
    EXPECT_EQ(ExactPoints::Ratio(3, -6), -ExactPoints::Ratio(1, 2));
    EXPECT_LT(ExactPoints::Ratio(1, 3), ExactPoints::Ratio(334, 1000));
    EXPECT_EQ(ExactPoints::Ratio(2514, 10) * 100 / 480, ExactPoints::Ratio(419, 8));
    // The sum a double gets wrong in board order is right here.
    ExactPoints sum;
    for (const qint64 tenth : {23, 111})
        sum += ExactPoints::Ratio(tenth, 10);
    EXPECT_EQ((sum + 238) * 100 / 480, ExactPoints::Ratio(419, 8));
}

TEST(ExactPoints, ADoubleIsReadAsTheDecimalItWasTypedAs)
{
    EXPECT_EQ(ExactPoints::OfDecimal(0.3), ExactPoints::Ratio(3, 10));
    EXPECT_EQ(ExactPoints::OfDecimal(-2.75), ExactPoints::Ratio(-11, 4));
    EXPECT_EQ(ExactPoints::OfDecimal(251.4), ExactPoints::Ratio(1257, 5));
    EXPECT_EQ(ExactPoints::OfDecimal(-0.0), ExactPoints());
    EXPECT_EQ(ExactPoints::OfDecimal(1e-30), ExactPoints()) << "a tail past eighteen decimals is rounded off";
}

TEST(ExactPoints, PrintedFiguresRoundHalvesAwayFromZero)
{
    struct Case {
        ExactPoints value;
        int decimals;
        const char* text;
        const char* halfEven;
    };
    const Case cases[] = {
        {ExactPoints::Ratio(419, 8), 2, "52.38", "52.38"},      // 52.375
        {ExactPoints::Ratio(477, 8), 2, "59.63", "59.62"},      // 59.625: a half on an even digit
        {ExactPoints::Ratio(353, 8), 2, "44.13", "44.12"},      // 44.125
        {ExactPoints::Ratio(-353, 8), 2, "-44.13", "-44.12"},   // away from zero both ways
        {ExactPoints::Ratio(10477, 200), 2, "52.39", "52.38"},  // 52.385, no double holds it
        {ExactPoints::Ratio(1, 3), 4, "0.3333", "0.3333"},
        // A trillionth below a half: no epsilon lifts it.
        {ExactPoints::Ratio(52374999999999, 1000000000000), 2, "52.37", "52.37"},
        {ExactPoints::Ratio(-1, 1000), 2, "0.00", "0.00"},  // no "-0.00"
        {ExactPoints::Ratio(5, 2), 0, "3", "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.FixedText(c.decimals), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(c.value.RoundedAwayFromZero(c.decimals).FixedText(c.decimals), QString::fromLatin1(c.text));
        EXPECT_EQ(c.value.RoundedHalfEven(c.decimals).FixedText(c.decimals), QString::fromLatin1(c.halfEven));
    }
    EXPECT_EQ(ExactPoints::Ratio(419, 8).ToDouble(), 52.375);
}

TEST(ExactPoints, AResultPastSixtyFourBitsRaisesOverflowAndADivisorOfNothingDivisionByZero)
{
    const ExactPoints huge = std::numeric_limits<qint64>::max();
    try {
        (void)(huge + 1);
        ADD_FAILURE() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    try {
        (void)ExactPoints::Ratio(1, 0);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::DivisionByZero);
    }
    // A sum reduced back into range is kept.
    EXPECT_EQ(ExactPoints::Ratio(std::numeric_limits<qint64>::max(), 3) * 3, huge);
}

}  // namespace
}  // namespace qm
