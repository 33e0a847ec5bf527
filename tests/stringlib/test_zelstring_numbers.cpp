/*
 * Checks reading a decimal number from the start of a string, where the options decide whether bad
 * input gives a default, throws or is left unread. One table drives ParseNumber, which leaves its
 * string unchanged; TakeNumber is then shown removing the characters read. Errors arrive as a
 * thrown ZelString holding the message, so the tests catch that type.
 */
#include "stringlib/ZelString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace qm {
namespace {

using Z = ZelString;

// One row: the input, then either value and used count or the message expected. With maxDecimals
// at -1 a decimal point is not part of a number at all.
struct NumberCase {
    const char* text;
    unsigned options;
    int maxDecimals;
    double maximum;
    double expected;
    std::size_t used;
    const char* error;  // the thrown message, or null
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" options " << c.options << " decimals " << c.maxDecimals;
}

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, ReadsTheNumberOrThrowsItsMessage)
{
    const NumberCase c = GetParam();
    const ZelString s(c.text);
    // Starts at 99 so that rows expecting 0 prove the count is reset even when it is not reported.
    std::size_t used = 99;
    try {
        // The 3.0 is the default, returned by the lenient rows that find no number.
        const double value = s.ParseNumber(c.options, 3.0, c.maximum, c.maxDecimals, &used);
        ASSERT_EQ(c.error, nullptr) << "returned " << value;
        EXPECT_DOUBLE_EQ(value, c.expected);
        EXPECT_EQ(used, c.used);
    } catch (const ZelString& thrown) {
        ASSERT_NE(c.error, nullptr) << "threw " << thrown.Text();
        EXPECT_STREQ(thrown.Text(), c.error);
    }
}

// Strict reading gives this for a sign not allowed, a second sign, a second point, or a point when
// maxDecimals is -1. Other characters after the digits give the next message instead.
const char* const kIllegal = "Illegal character in numeric value";
const char* const kFollowing = "Illegal characters following decimal value";
const char* const kNone = "No decimal value";
const char* const kMaximum = "Decimal value exceeds maximum";

// In the first row two blanks and six characters make 8 used, while the value is cut to 12.34.
// Blanks after a number pass strict reading but are not counted, so "12 \t" uses 2. The maximum
// itself is allowed: 100 passes and 150 throws.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseNumberTest,
    ::testing::Values(
        // Leading blanks count as used; digits past the decimals are used but ignored.
        NumberCase{"  12.345", Z::kReportUsed, 2, 0, 12.34, 8, nullptr},
        NumberCase{"12.345", 0, 2, 0, 12.34, 0, nullptr},  // used only reported with option 4
        NumberCase{"12x", Z::kStrict, 0, 0, 0, 0, kFollowing}, NumberCase{"12 3", Z::kStrict, 0, 0, 0, 0, kFollowing},
        NumberCase{"12 \t", Z::kStrict | Z::kReportUsed, 0, 0, 12, 2, nullptr},
        NumberCase{"12x", Z::kReportUsed, 0, 0, 12, 2, nullptr}, NumberCase{"7.5", Z::kStrict, -1, 0, 0, 0, kIllegal},
        NumberCase{"7.5", Z::kReportUsed, -1, 0, 7, 1, nullptr}, NumberCase{"1.2.3", Z::kStrict, 2, 0, 0, 0, kIllegal},
        NumberCase{"", Z::kLenient, 0, 0, 3, 0, nullptr}, NumberCase{"", 0, 0, 0, 0, 0, kNone},
        NumberCase{"   ", Z::kStrict, 0, 0, 0, 0, kNone},
        NumberCase{"abc", Z::kLenient | Z::kReportUsed, 0, 0, 3, 0, nullptr},
        NumberCase{".5", Z::kLenient, -1, 0, 3, 0, nullptr},
        NumberCase{"+5", Z::kAllowSign | Z::kReportUsed, 0, 0, 5, 2, nullptr},
        NumberCase{"+5", Z::kStrict, 0, 0, 0, 0, kIllegal},
        // A sign is taken like "+": it counts as used and the value is that of the
        // digits, never negative.
        NumberCase{"-5", Z::kAllowSign, 0, 0, 5, 0, nullptr},
        NumberCase{"-5", Z::kAllowSign | Z::kStrict, 0, 0, 5, 0, nullptr},
        NumberCase{" -5", Z::kAllowSign | Z::kReportUsed, 0, 0, 5, 3, nullptr},
        NumberCase{"-5", Z::kAllowSign | Z::kLenient, 0, 0, 5, 0, nullptr},
        NumberCase{"--5", Z::kAllowSign | Z::kStrict, 0, 0, 0, 0, kIllegal},
        NumberCase{"-5", Z::kStrict, 0, 0, 0, 0, kIllegal}, NumberCase{"-5", 0, 0, 0, 0, 0, kNone},
        NumberCase{"5-", Z::kAllowSign | Z::kReportUsed, 0, 0, 5, 1, nullptr},
        NumberCase{"150", Z::kCheckMaximum, 0, 100, 0, 0, kMaximum},
        NumberCase{"100", Z::kCheckMaximum, 0, 100, 100, 0, nullptr}));

TEST(TakeNumber, RemovesTheCharactersUsedOnlyWhenTheyAreReported)
{
    ZelString s("  42 rest");
    // Two blanks and two digits are reported as used, so four characters go and the blank before
    // "rest" stays.
    EXPECT_DOUBLE_EQ(s.TakeNumber(Z::kReportUsed), 42);
    EXPECT_STREQ(s.Text(), " rest");

    ZelString script("9");
    // Without kReportUsed the count is 0, so nothing is removed and a caller has to step over the
    // number itself.
    EXPECT_DOUBLE_EQ(script.TakeNumber(Z::kAllowSign | Z::kStrict), 9);
    EXPECT_STREQ(script.Text(), "9");
    ZelString word("nine");
    EXPECT_THROW(word.TakeNumber(Z::kAllowSign | Z::kStrict), ZelString);
}

TEST(ThrowText, ThrowsAStringHoldingTheText)
{
    try {
        ZelString::ThrowText("Cannot open the package");
        FAIL() << "nothing thrown";
    } catch (const ZelString& thrown) {
        EXPECT_STREQ(thrown.Text(), "Cannot open the package");
    }
}

}  // namespace
}  // namespace qm
