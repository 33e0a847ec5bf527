// Award codes, assigned-score encoding by scoring method, and score texts.

#include "program/foundation/ScoreCodes.h"
#include "program/foundation/ScoringMethods.h"
#include "platform/Error.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Builds a competition that differs from the default only in the two settings the score functions
// are tested on.
FakeCompetitionView Scored(ScoringMethod method, qint16 decimals = 2)
{
    FakeCompetitionView competition;
    competition.scoring = method;
    competition.decimals = decimals;
    return competition;
}

TEST(ScoreKindTest, KindByRange)
{
    // The cases sit on the edges of each range: 10000 to 10100 is kind 2, 10150 to 10152 kind 4,
    // 10153 to 10156 kind 5 and 20000 to 29999 kind 1. The single code 11000 gives -1, and the
    // codes just outside these ranges give 0.
    const std::pair<qint16, int> cases[] = {{10000, 2}, {10100, 2}, {10101, 0},  {10149, 0}, {10150, 4}, {10152, 4},
                                            {10153, 5}, {10156, 5}, {10157, 0},  {10171, 0}, {19999, 0}, {20000, 1},
                                            {29999, 1}, {30000, 0}, {11000, -1}, {9999, 0},  {-102, 0}};
    for (auto [code, kind] : cases)
        EXPECT_EQ(ScoreKind(code), kind) << code;
}

TEST(ScoreKindTest, PercentToAverage)
{
    // Percentages up to 44 become 10150, 45 to 54 become 10151, and 55 upwards become 10152. The
    // last two codes are no percentages and must come back unchanged.
    const std::pair<qint16, qint16> cases[] = {{10044, 10150}, {10045, 10151}, {10054, 10151},
                                               {10055, 10152}, {10151, 10151}, {20003, 20003}};
    for (auto [code, average] : cases)
        EXPECT_EQ(PercentToAverageCode(code), average) << code;
}

// Each row is checked in both directions, so a code has to decode to exactly the score it was made
// from.
struct EncodingCase {
    ScoringMethod method;
    int score;
    qint16 code;
};

class AssignedScoreTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(AssignedScoreTest, EncodesAndDecodes)
{
    const FakeCompetitionView competition = Scored(GetParam().method);
    EXPECT_EQ(AwardedScoreToCode(competition, GetParam().score), GetParam().code);
    EXPECT_EQ(CodeToAwardedScore(competition, GetParam().code), GetParam().score);
}

// Match points add the score to 20000. Imps do so up to 5000 and put negative scores at 25000 plus
// their size, so -3 gives 25003. Aggregate scores here are multiples of 10, which leaves the last
// digit free to mark the sign: -50 gives 20000 + 50 + 1 = 20051.
INSTANTIATE_TEST_SUITE_P(Methods, AssignedScoreTest,
                         ::testing::Values(EncodingCase{ScoringMethod::kMatchPoints, 0, 20000},
                                           EncodingCase{ScoringMethod::kMatchPoints, 60, 20060},
                                           EncodingCase{ScoringMethod::kImps, -3, 25003},
                                           EncodingCase{ScoringMethod::kImps, 3, 20003},
                                           EncodingCase{ScoringMethod::kImps, 5000, 25000},
                                           EncodingCase{ScoringMethod::kImps, -4999, 29999},
                                           EncodingCase{ScoringMethod::kAggregate, -50, 20051},
                                           EncodingCase{ScoringMethod::kAggregate, 0, 20000},
                                           EncodingCase{ScoringMethod::kAggregate, 50, 20050},
                                           EncodingCase{ScoringMethod::kAggregate, -9990, 29991}));

TEST(AssignedScoreTest, RefusalsAndOverflow)
{
    // Caught by hand because the number, source and text of the error are all checked, not just
    // that one is thrown.
    try {
        AwardedScoreToCode(Scored(ScoringMethod::kMatchPoints), -1);
        ADD_FAILURE() << "negative award accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kUserError);
        EXPECT_EQ(e.source(), QStringLiteral("Globals"));
        EXPECT_EQ(e.description(), QStringLiteral("Negative awards not allowed at pairs"));
    }
    // A method this version does not know, as a later version may store it.
    const ScoringMethod unknown = static_cast<ScoringMethod>(7);
    // An unknown method yields 0 in both directions without an error, even for a negative score
    // that match points would refuse.
    EXPECT_EQ(AwardedScoreToCode(Scored(unknown), -5), 0);
    EXPECT_EQ(CodeToAwardedScore(Scored(unknown), 20050), 0);
    // Both sums land one past the 16-bit maximum of 32767: 20000 + 12768 and 25000 + 7768 are each
    // 32768.
    EXPECT_THROW(AwardedScoreToCode(Scored(ScoringMethod::kMatchPoints), 12768), Error);
    EXPECT_THROW(AwardedScoreToCode(Scored(ScoringMethod::kImps), -7768), Error);
    // Decoding stays in 16 bits: a code far below the assigned range overflows
    // instead of wrapping round to a plausible score.
    for (ScoringMethod method : {ScoringMethod::kMatchPoints, ScoringMethod::kImps, ScoringMethod::kAggregate}) {
        try {
            // For match points this would be -32768 - 20000 = -52768, which does not fit in 16
            // bits.
            CodeToAwardedScore(Scored(method), -32768);
            ADD_FAILURE() << "method " << StoredScoring(method);
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::Overflow) << StoredScoring(method);
        }
    }
}

TEST(StoredScoringTest, NumbersMapBothWaysAndUnknownOnesNameNoMethod)
{
    const std::pair<int, ScoringMethod> known[] = {
        {0, ScoringMethod::kMatchPoints}, {1, ScoringMethod::kImps}, {2, ScoringMethod::kAggregate}};
    for (auto [stored, method] : known) {
        EXPECT_EQ(ScoringFromStored(stored), method) << stored;
        EXPECT_EQ(StoredScoring(method), stored) << stored;
    }
    for (int stored : {3, -1, 7})
        EXPECT_EQ(ScoringFromStored(stored), std::nullopt) << stored;
    // A value no reader makes is written as match points, never as stray bits.
    EXPECT_EQ(StoredScoring(static_cast<ScoringMethod>(7)), 0);
}

TEST(ScoreNumbersTest, MultiplesAndWholeNumbers)
{
    EXPECT_TRUE(IsMultipleOf10(-30));
    EXPECT_FALSE(IsMultipleOf10(25));
    // The two differ by 0.000009, which is within the tolerance. The same idea lets 2.999999 pass
    // as a whole number.
    EXPECT_TRUE(NearlyEqual(1.0, 1.000009));
    EXPECT_TRUE(IsWholeNumber(2.999999));
    EXPECT_FALSE(IsWholeNumber(2.5));
    // The value is whole, but it does not fit in 16 bits, so the check throws instead of
    // answering.
    EXPECT_THROW(IsWholeNumber(40000.0), Error);
}

struct ScoreTextCase {
    ScoringMethod method;
    double score;
    qint16 code;
    bool bracket;
    const char* text;
    const char* side;
};

class ScoreTextTest : public ::testing::TestWithParam<ScoreTextCase> {};

TEST_P(ScoreTextTest, ShowsTheBoardScore)
{
    const ScoreTextCase& c = GetParam();
    const FakeCompetitionView competition = Scored(c.method);
    // Starts with a leftover text to prove that the function sets the side text even when there is
    // nothing to show.
    QString side = QStringLiteral("stale");
    EXPECT_EQ(ScoreText(competition, c.score, c.code, side, c.bracket), QLatin1String(c.text));
    EXPECT_EQ(side, QLatin1String(c.side));
    EXPECT_EQ(ScoreGridText(competition, c.score, c.code, c.bracket), QLatin1String(c.text));
}

// The code picks the form and the score fills it in. Code 10060 shows as 60% at match points but
// as A+ at imps, where 10044 gives A-. With the bracket flag set, aggregate shows the score itself
// in brackets. Code 10151 shows Av. and moves the score to the side text, 10154 adds a w to one
// decimal, and 11000 shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScoreTextTest,
    ::testing::Values(ScoreTextCase{ScoringMethod::kMatchPoints, 7.125, 10171, false, "7.12", ""},  // half to even
                      ScoreTextCase{ScoringMethod::kMatchPoints, 7.5, 20007, false, "(7.5)", ""},
                      ScoreTextCase{ScoringMethod::kMatchPoints, 6, 10060, false, "60%", ""},
                      ScoreTextCase{ScoringMethod::kImps, 6, 10060, false, "A+", ""},
                      ScoreTextCase{ScoringMethod::kImps, 6, 10044, false, "A-", ""},
                      ScoreTextCase{ScoringMethod::kAggregate, 6, 10060, false, "60%", ""},
                      ScoreTextCase{ScoringMethod::kAggregate, 60, 10060, true, "(60)", ""},
                      ScoreTextCase{ScoringMethod::kMatchPoints, 5.456, 10151, false, "Av.", "5.46"},
                      ScoreTextCase{ScoringMethod::kImps, 2, 10152, false, "A+", ""},
                      ScoreTextCase{ScoringMethod::kAggregate, -30, 10150, true, "(-30)", ""},
                      ScoreTextCase{ScoringMethod::kMatchPoints, 3.45, 10154, false, "3.4w", ""},
                      ScoreTextCase{ScoringMethod::kMatchPoints, 3, 11000, false, "", ""}));

TEST(FormatScoreValueTest, ColumnsLineUp)
{
    // Three decimals are set here so that the row asking for -1 decimals, which means the
    // competition's own number, stands out: 1.2345 becomes 1.234.
    const FakeCompetitionView competition = Scored(ScoringMethod::kMatchPoints, 3);
    const struct {
        double value;
        bool blankZero;
        bool html;
        int decimals;
        const char* text;
    } cases[] = {{7, false, false, 2, "7   "},        {7.5, false, false, 2, "7.50"}, {7, false, true, 2, "7"},
                 {0, true, true, 2, "&nbsp;"},        {0.001, true, false, 2, ""},    {0, false, false, 2, "0   "},
                 {2.5, false, false, 0, "2"},         {3.5, false, false, 0, "4"},    {-1.25, false, false, 1, "-1.2"},
                 {1.2345, false, false, -1, "1.234"}, {0.5, false, false, 2, "0.50"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatScoreValue(competition, c.value, c.blankZero, c.html, c.decimals), QLatin1String(c.text))
            << c.value << " " << c.decimals;
    EXPECT_EQ(ScoreFormatPattern(Scored(ScoringMethod::kMatchPoints, 2)), QStringLiteral("0.00"));
    // The point stays in the pattern even when no decimals follow it.
    EXPECT_EQ(ScoreFormatPattern(Scored(ScoringMethod::kMatchPoints, 0)), QStringLiteral("0."));
}

}  // namespace
}  // namespace qm
