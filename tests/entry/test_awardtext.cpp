// The award text of a result line: whether it reads whole, and each seat's award.
#include "program/entry/AwardText.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// ---- Awards ----------------------------------------------------------------

struct AwardCase {
    const char* text;
    // False gives awards to two seats and leaves 10172 in the last two places; true uses all four.
    bool individual;
    // Codes follow the order of the text. A percentage is 10000 plus its number, so 60% is 10060.
    // A seat in play without an award gets 0, not 10172.
    std::array<qint16, 4> codes;
};

class AwardText : public ::testing::TestWithParam<AwardCase> {};

TEST_P(AwardText, GivesTheSeatsCodes)
{
    const AwardCase& c = GetParam();
    EXPECT_EQ(ReadAwardText(QString::fromLatin1(c.text), c.individual), c.codes);
}

// A slash and a repeated A are both optional: A60%/40% gives the second seat 10040, and A+A-
// splits at the second A. In A+A-AA+ the third A has no sign, so it reads as 10151 and the last
// award as 10152.
INSTANTIATE_TEST_SUITE_P(Texts, AwardText,
                         ::testing::Values(AwardCase{"A-", false, {10150, 0, 10172, 10172}},
                                           AwardCase{"A+/A-", false, {10152, 10150, 10172, 10172}},
                                           AwardCase{"a+ / a-", false, {10152, 10150, 10172, 10172}},
                                           AwardCase{"A60%/40%", false, {10060, 10040, 10172, 10172}},
                                           AwardCase{"A/A+", false, {10151, 10152, 10172, 10172}},
                                           AwardCase{"A+A-", false, {10152, 10150, 10172, 10172}},
                                           AwardCase{"A+A-AA+", true, {10152, 10150, 10151, 10152}},
                                           AwardCase{".", false, {0, 0, 10172, 10172}},
                                           AwardCase{"A+/A-/A/60%", true, {10152, 10150, 10151, 10060}},
                                           AwardCase{"A+", true, {10152, 0, 0, 0}}));

// Whether an award text reads whole, one award per seat at most, and why not.
TEST(AwardText, IsReadWholeOrRefusedSayingWhy)
{
    // An empty problem means the text is accepted. A6 is incomplete because it stops inside a
    // percentage; A6A is illegal because an A cannot follow the 6. Two awards are the limit with
    // individual false, four with it true.
    const struct {
        const char* text;
        bool individual;
        const char* problem;
    } cases[] = {
        {"A", false, ""},
        {".", false, ""},
        {"A+/A-", false, ""},
        {"a-/a+", false, ""},
        {"A+A-", false, ""},
        {"A60%/40%", false, ""},
        {"A50%/A", false, ""},
        {"A+/A-/A/60%", true, ""},
        {"A6", false, "Incomplete award"},
        {"A60%/4", false, "Incomplete award"},
        {"A+/", false, "Incomplete award"},
        {"A100%", false, "Illegal award"},
        {"A+X", false, "Illegal award"},
        {"A6A", false, "Illegal award"},
        {".5", false, "Illegal award"},
        {"A+/A-/A", false, "More awards than seats"},
        {"A/A/A/A/A", true, "More awards than seats"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AwardTextProblem(QString::fromLatin1(c.text), c.individual), QString::fromLatin1(c.problem))
            << c.text;
}

}  // namespace
}  // namespace qm
