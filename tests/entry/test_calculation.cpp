// The Score Calculator's sums: the score of the contract its buttons show, and the
// reading of a result cell into the buttons.
#include "program/entry/ScoreCalculation.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qm {
namespace {

// The values are the declarer numbers the calculator uses, with South as 1 and East as 2, so they
// do not run clockwise. Reordering them would change the side that scores.
enum Seat { North, South, East, West };
enum Vul { LoveAll, NSVul, EWVul, GameAll };

struct CalculatorScoreCase {
    // Level 0 means that no level is selected; for suit, declarer and vulnerability that value is
    // -1, because 0 is a real choice there: clubs, North and love all.
    int level;
    int suit;
    int doubling;  // 0, 1 doubled, 2 redoubled
    int declarer;
    int vulnerability;
    // A signed number counts from the contract, an unsigned one is the total of tricks made. 1C
    // needs seven tricks, so "9" is written back as +2.
    const char* outcome;
    // Seen from North-South: 3NT made by East is -600, and 4S two down by East is +200.
    qint16 score;
    const char* text;
};

class CalculatorScoreTest : public ::testing::TestWithParam<CalculatorScoreCase> {};

// The duplicate scoring table, as the laws of the game lay it down.
TEST_P(CalculatorScoreTest, ScoresTheContractForNorthSouth)
{
    const CalculatorScoreCase& c = GetParam();
    // Not const, because scoring can rewrite the outcome in the contract it is given.
    CalculatorContract contract{
        c.level, c.suit, c.doubling == 1, c.doubling == 2, c.declarer, c.vulnerability, QString::fromLatin1(c.outcome)};
    const CalculatorScore score = ScoreCalculatorContract(contract);
    // Stops here on a refusal, since the score and text would mean nothing.
    ASSERT_TRUE(score.ok) << score.message.toStdString();
    EXPECT_EQ(score.score, c.score);
    EXPECT_EQ(score.contractAndResult, QString::fromLatin1(c.text));
    EXPECT_EQ(score.message, QStringLiteral("NS Score: ") + QString::number(c.score));
}

// Two rows worked through: 2D doubled with an overtrick, not vulnerable, is 80 for the tricks, 50
// for the part score, 50 for making it doubled and 100 for the overtrick, 280 in all. 7NT
// redoubled and thirteen down, vulnerable, is twice 200 + 12 x 300, or 7600, which still fits a
// qint16.
INSTANTIATE_TEST_SUITE_P(Contracts, CalculatorScoreTest,
                         ::testing::Values(CalculatorScoreCase{4, 3, 0, North, LoveAll, "=", 420, "4S= N"},
                                           CalculatorScoreCase{3, 4, 0, East, EWVul, "=", -600, "3NT= E"},
                                           CalculatorScoreCase{2, 2, 1, North, NSVul, "-1", -200, "2H*-1 N"},
                                           CalculatorScoreCase{7, 4, 2, South, GameAll, "=", 2980, "7NT**= S"},
                                           CalculatorScoreCase{4, 3, 0, East, EWVul, "-2", 200, "4S-2 E"},
                                           CalculatorScoreCase{1, 0, 0, West, LoveAll, "9", -110, "1C+2 W"},
                                           CalculatorScoreCase{2, 1, 1, South, LoveAll, "+1", 280, "2D*+1 S"},
                                           // With no vulnerability button selected nobody is vulnerable.
                                           CalculatorScoreCase{6, 2, 0, North, -1, "=", 980, "6H= N"},
                                           CalculatorScoreCase{7, 4, 2, North, GameAll, "-13", -7600, "7NT**-13 N"},
                                           CalculatorScoreCase{1, 0, 0, North, LoveAll, "-7", -350, "1C-7 N"}));

TEST(CalculatorScore, EmptyResultCountsAsJustMade)
{
    CalculatorContract contract{4, 3, false, false, North, LoveAll, QStringLiteral("  ")};
    const CalculatorScore score = ScoreCalculatorContract(contract);
    EXPECT_TRUE(score.ok);
    EXPECT_EQ(score.score, 420);
    // The outcome is filled in as well as scored, so the caller can show the "=" that was assumed.
    EXPECT_EQ(contract.outcome, QStringLiteral("="));
}

TEST(CalculatorScore, RefusalsNameTheirControl)
{
    struct Case {
        CalculatorContract contract;
        const char* message;
        CalculatorFocus focus;
    };
    // Each row has one thing wrong, so the order of the checks is not tested. The tricks must come
    // to between 0 and 13: 1C with -8 gives 7 - 8 = -1, and 7NT with +1 gives 14. A blank between
    // digits does not join them, so "1 0" is not ten. The last row is too large for an int and
    // must be refused, not wrapped round to a small number.
    const Case cases[] = {
        {{0, 3, false, false, North, LoveAll, "="}, "Level not specified", CalculatorFocus::Level},
        {{4, -1, false, false, North, LoveAll, "="}, "Suit not specified", CalculatorFocus::Suit},
        {{4, 3, false, false, -1, LoveAll, "="}, "Declarer not specified", CalculatorFocus::Declarer},
        {{1, 0, false, false, North, LoveAll, "14"}, "Illegal or impossible result.", CalculatorFocus::Outcome},
        {{1, 0, false, false, North, LoveAll, "-8"}, "Illegal or impossible result.", CalculatorFocus::Outcome},
        {{7, 4, false, false, North, LoveAll, "+1"}, "Illegal or impossible result.", CalculatorFocus::Outcome},
        {{4, 3, false, false, North, LoveAll, "+x"}, "Illegal or impossible result.", CalculatorFocus::Outcome},
        {{4, 3, false, false, North, LoveAll, "1 0"}, "Illegal or impossible result.", CalculatorFocus::Outcome},
        {{4, 3, false, false, North, LoveAll, "+1 1"}, "Illegal or impossible result.", CalculatorFocus::Outcome},
        {{4, 3, false, false, North, LoveAll, "99999999999"},
         "Illegal or impossible result.",
         CalculatorFocus::Outcome},
    };
    for (const Case& c : cases) {
        // A copy, because the cases are const and the function takes a contract it may change.
        CalculatorContract contract = c.contract;
        const CalculatorScore score = ScoreCalculatorContract(contract);
        EXPECT_FALSE(score.ok) << c.message;
        EXPECT_EQ(score.message, QString::fromLatin1(c.message));
        EXPECT_EQ(score.focus, c.focus) << c.message;
    }
}

// ---- Presets from a result cell --------------------------------------------

struct PresetCase {
    const char* cell;
    CalculatorContract expected;
};

class PresetTest : public ::testing::TestWithParam<PresetCase> {};

// Each preset starts from buttons left by an earlier use: level 6, spades,
// redoubled, declarer North, game all, result "+1".
TEST_P(PresetTest, ReadsTheCellIntoTheButtons)
{
    const PresetCase& c = GetParam();
    // No field starts at its empty value, so a field the preset leaves alone can be told from one
    // it clears.
    CalculatorContract contract{6, 3, false, true, North, GameAll, QStringLiteral("+1")};
    PresetFromCell(contract, QString::fromLatin1(c.cell));
    EXPECT_EQ(contract.level, c.expected.level);
    EXPECT_EQ(contract.suit, c.expected.suit);
    EXPECT_EQ(contract.doubled, c.expected.doubled);
    EXPECT_EQ(contract.redoubled, c.expected.redoubled);
    EXPECT_EQ(contract.declarer, c.expected.declarer);
    EXPECT_EQ(contract.vulnerability, GameAll);  // never touched by a preset
    EXPECT_EQ(contract.outcome, c.expected.outcome);
}

// Both "P" and an empty cell keep the old spades and clear the doubling, declarer and result, but
// "P" also sets the level to 0 while the empty cell keeps 6. An unknown suit ends the reading:
// 4X=N keeps the level 4, sets the suit to -1 and takes neither the declarer nor the "=". After
// the suit, D means doubled and R redoubled, so in 2HDS9 the S is the declarer.
INSTANTIATE_TEST_SUITE_P(Cells, PresetTest,
                         ::testing::Values(PresetCase{"2D*W+1", {2, 1, true, false, West, GameAll, "+1"}},
                                           PresetCase{"4S*", {4, 3, true, false, -1, GameAll, ""}},
                                           PresetCase{"P", {0, 3, false, false, -1, GameAll, ""}},
                                           PresetCase{"3NT-10E", {3, 4, false, false, East, GameAll, "-10"}},
                                           PresetCase{"3NT=S0", {3, 4, false, false, -1, GameAll, "="}},
                                           PresetCase{"4S=N", {4, 3, false, false, North, GameAll, "="}},
                                           PresetCase{"4SN=", {4, 3, false, false, North, GameAll, "="}},
                                           PresetCase{"4s*n-1", {4, 3, true, false, North, GameAll, "-1"}},
                                           PresetCase{"1cR e 13", {1, 0, false, true, East, GameAll, "13"}},
                                           PresetCase{"2H**S-14", {2, 2, false, true, South, GameAll, "-1"}},
                                           PresetCase{"2HDS9", {2, 2, true, false, South, GameAll, "9"}},
                                           PresetCase{"4X=N", {4, -1, false, false, -1, GameAll, ""}},
                                           PresetCase{"", {6, 3, false, false, -1, GameAll, ""}}));

// The standard text the calculator writes is read back unchanged.
TEST(PresetTest, StandardFormRoundTrips)
{
    // 7NT**-13 and 1D-7 both come to no tricks at all, the lowest result that can be scored, and
    // the first also needs a two-digit result read back.
    for (const char* text : {"4S*-1 E", "3NT+1 S", "6C**= W", "7NT**-13 N", "1D-7 S"}) {
        CalculatorContract contract;
        PresetFromCell(contract, QString::fromLatin1(text));
        // Set by hand because a preset leaves the vulnerability alone. It has no part in the text
        // compared below.
        contract.vulnerability = LoveAll;
        const CalculatorScore score = ScoreCalculatorContract(contract);
        ASSERT_TRUE(score.ok) << text;
        EXPECT_EQ(score.contractAndResult, QString::fromLatin1(text));
    }
}

}  // namespace
}  // namespace qm
