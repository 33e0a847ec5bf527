// Section letters, labels and keys, the vulnerability cycle and movement arithmetic.

#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// There is no digit for zero, so Z is 26 and AA follows it: 1 * 26 + 1 = 27. ZZ is 26 * 26 + 26 =
// 702.
TEST(SectionLettersTest, BijectiveBase26BothWays)
{
    const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},  {27, "AA"},  {28, "AB"},
                                                 {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (auto [n, letters] : cases) {
        EXPECT_EQ(SectionLetters(n), QLatin1String(letters)) << n;
        // TakeSectionLetters removes the letters from the text it is given and returns their
        // number, so the digits are what is left for the caller.
        QString text = QLatin1String(letters) + QStringLiteral("12");
        EXPECT_EQ(TakeSectionLetters(text), n) << letters;
        EXPECT_EQ(text, QStringLiteral("12"));
    }
    EXPECT_EQ(SectionLetters(0), QString());
    EXPECT_EQ(SectionLetters(-3), QString());
}

TEST(SectionLettersTest, TakeSectionLettersEdges)
{
    QString digits = QStringLiteral("12");
    // With no letters in front the result is 0 and the text stays whole.
    EXPECT_EQ(TakeSectionLetters(digits), 0);
    EXPECT_EQ(digits, QStringLiteral("12"));
    QString lower = QStringLiteral("a1");
    // The value is the character code less 64, without a check for capitals: 97 - 64 = 33.
    EXPECT_EQ(TakeSectionLetters(lower), 33);  // only capitals give 1 to 26
    QString longRun = QStringLiteral("ZZZZ");  // 475254: beyond 16 bits
    EXPECT_THROW(TakeSectionLetters(longRun), Error);
}

TEST(SectionLabelsTest, PrefixesNumbersAndLabels)
{
    EXPECT_EQ(SectionLetter(1), QStringLiteral("A"));
    EXPECT_EQ(SectionLetterOrBlank(0), QString());
    EXPECT_EQ(SectionLetterOrBlank(2), QStringLiteral("B"));
    // Section 0 stands for no section and gives neither letter nor colon.
    EXPECT_EQ(SectionPrefix(0), QString());
    EXPECT_EQ(SectionPrefix(27), QStringLiteral("AA:"));
    EXPECT_EQ(SectionedNumber(7, 3), QStringLiteral("C:7"));
    EXPECT_EQ(SectionedNumber(7, 0), QStringLiteral("7"));

    FakeCompetitionView competition;
    // Session 1 has one section and session 2 has two. The letter is shown only where it tells
    // sections apart, and without the colon that SectionedNumber writes.
    competition.sectionsBySession = {1, 2};
    competition.currentSession = 1;
    EXPECT_EQ(CompetitorLabel(competition, 2, 5), QStringLiteral("5"));
    competition.currentSession = 2;
    EXPECT_EQ(CompetitorLabel(competition, 2, 5), QStringLiteral("B5"));
}

TEST(KeysTest, BoardAndNumberKeys)
{
    // The arguments do not come in the order of the text: the third follows the S and the second
    // the last B.
    EXPECT_EQ(BoardKey(5, 1, 2), QStringLiteral("B5S2B1"));
    EXPECT_EQ(NumberKey(12, 2), QStringLiteral("N12S2"));
    EXPECT_EQ(NumberKey(12, 0), QStringLiteral("N12S0"));
    EXPECT_EQ(NumberKey(-3, 1), QStringLiteral("N-3S1"));
    // Every int is written whole, the extremes and zero too.
    EXPECT_EQ(BoardKey(0, -2147483647 - 1, 2147483647), QStringLiteral("B0S2147483647B-2147483648"));
    // The lowest int is written as a difference because 2147483648 by itself does not fit an int.
    EXPECT_EQ(NumberKey(-2147483647 - 1, -10), QStringLiteral("N-2147483648S-10"));
    EXPECT_EQ(NumberKey(1000000000, 0), QStringLiteral("N1000000000S0"));
}

// Boards 1 to 4 give L, N, E, G, and each group of four starts one letter further on: 5 with N, 13
// with G. After 16 the cycle repeats, so 17 equals 1 and 32 equals 16.
TEST(VulnerabilityTest, SixteenBoardCycle)
{
    const std::pair<int, const char*> cases[] = {{1, "L"}, {2, "N"},  {3, "E"},  {4, "G"},  {5, "N"},
                                                 {8, "L"}, {13, "G"}, {16, "E"}, {17, "L"}, {32, "E"}};
    for (auto [board, letter] : cases)
        EXPECT_EQ(GetVulnerability(board), QLatin1String(letter)) << board;
}

TEST(VulnerabilityTest, BoardBelowOneIsRefused)
{
    for (int board : {0, -1}) {
        try {
            GetVulnerability(board);
            ADD_FAILURE() << board;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), kUserError);
            EXPECT_EQ(e.source(), QStringLiteral("GetVulnerability"));
            EXPECT_EQ(e.description(), QStringLiteral("Illegal board number"));
        }
    }
}

// The arguments after the competition are board, section and session. With a single session the
// title is left out even though session 2 is passed.
TEST(BoardDescriptionTest, SessionTitleOnlyWithSeveralSessions)
{
    FakeCompetitionView competition;
    competition.sessions = 2;
    EXPECT_EQ(BoardDescription(competition, 7, 0, 2), QStringLiteral("board 7, 2nd Session"));
    EXPECT_EQ(BoardDescription(competition, 12, 2, 1), QStringLiteral("board B:12, 1st Session"));
    competition.sessions = 1;
    EXPECT_EQ(BoardDescription(competition, 7, 0, 2), QStringLiteral("board 7"));
}

// The number is changed in place: 1005 becomes 5 and the result is true. 1000 is not split, since
// nothing would be left, and with the flag off the number stays whole.
TEST(ThousandFlagTest, SplitsOnlyWhenEnabledAndAbove1000)
{
    const struct {
        qint16 number;
        bool enabled;
        bool split;
        qint16 after;
    } cases[] = {{1000, true, false, 1000}, {1005, true, true, 5}, {1005, false, false, 1005}, {7, true, false, 7}};
    for (const auto& c : cases) {
        qint16 number = c.number;
        EXPECT_EQ(SplitThousandFlag(number, c.enabled), c.split) << c.number;
        EXPECT_EQ(number, c.after);
    }
}

// Wrapping gives 1 to m, not 0 to m - 1: 0 and 7 both give 7, 8 gives 1, and -6 gives -6 + 7 = 1.
// Blocks count from 1 too, so the third block of 4 starts at 2 * 4 + 1 = 9.
TEST(MovementArithmeticTest, WrapBlocksAndOverflow)
{
    const struct {
        qint16 n, m, wrapped;
    } wraps[] = {{0, 7, 7}, {8, 7, 1}, {-6, 7, 1}, {-1, 7, 6}, {3, 7, 3}, {7, 7, 7}, {15, 7, 1}};
    for (const auto& w : wraps)
        EXPECT_EQ(WrapNumber(w.n, w.m), w.wrapped) << w.n;
    EXPECT_EQ(BlockNumber(4, 4), 1);
    EXPECT_EQ(BlockNumber(5, 4), 2);
    EXPECT_EQ(FirstOfBlock(3, 4), 9);

    // Throws although a result from 1 to 7 would fit, so the steps on the way are held to 16 bits
    // as well. The next one would reach 19999 * 4 + 1 = 79997.
    EXPECT_THROW(WrapNumber(-32768, 7), Error);
    EXPECT_THROW(FirstOfBlock(20000, 4), Error);
    // A modulus of 0 must arrive as an Error with its own number; a plain integer division by zero
    // is undefined in C++.
    try {
        WrapNumber(3, 0);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::DivisionByZero);
    }
    EXPECT_THROW(BlockNumber(3, 0), Error);
}

}  // namespace
}  // namespace qm
