/*
 * Checks cContract from typed text to score. Texts are parsed into a canonical form or an error
 * message, the setters and edit-box calls then change the parsed contract, and ScoreToNS turns it
 * into a signed North-South score. Parsing and scoring examples run as parameter tables, while the
 * state rules have tests of their own. At the end every level, denomination, doubling and trick
 * count is compared with a separate calculation of the duplicate scoring table, so a slip in
 * cContract is not repeated in the expected value.
 */
#include "program/scoring/Contract.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace qm {
namespace {

// ---- Parsing ---------------------------------------------------------------------

struct ParseCase {
    const char* typed;
    const char* error;      // "" when the text is valid
    const char* canonical;  // ToString when valid
};

// GoogleTest finds this overload through the namespace of ParseCase and prints the typed text for
// a failing parameter, not the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}

class ContractParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ContractParse, GivesCanonicalTextOrTheMessage)
{
    const ParseCase& c = GetParam();
    cContract contract;
    contract.SetScoreAsString(QString::fromLatin1(c.typed));
    EXPECT_EQ(contract.LastError(), QString::fromLatin1(c.error));
    // An empty error column means the text must parse, so one field decides both the expected
    // message and the branch taken below.
    EXPECT_EQ(contract.ParsedOK(), QByteArray(c.error).isEmpty());
    if (contract.ParsedOK()) {
        EXPECT_EQ(contract.ToString(), QString::fromLatin1(c.canonical));
    } else {
        // A failed text stays as typed (without blanks) and scores as not entered.
        EXPECT_EQ(contract.ToString(), QString::fromLatin1(c.typed).remove(QLatin1Char(' ')));
        // 101 is the marker for no usable contract. Real scores are multiples of 10, so it cannot
        // be mistaken for a result.
        EXPECT_EQ(contract.ScoreToNS(1), 101);
    }
}

// Case, blanks and the order of declarer and result do not matter. X or D doubles, XX or R
// redoubles. A bare number after the declarer is the total of tricks: 3NTN9 needs 3 + 6 = 9 and so
// becomes "=", and 2HRE8 is likewise just made. A signed number is relative: 4HN+9 would be 10 + 9
// = 19 tricks and 4HN-11 would be -1, both impossible. The last two cases show that an oversized
// number and 32767, the largest 16-bit value, fail with different messages.
INSTANTIATE_TEST_SUITE_P(
    Texts, ContractParse,
    ::testing::Values(
        ParseCase{"4s*-2n", "", "4S*-2 N"}, ParseCase{"4S*N-2", "", "4S*-2 N"}, ParseCase{"4SDN-2", "", "4S*-2 N"},
        ParseCase{"4 S * N - 2", "", "4S*-2 N"}, ParseCase{"3NS=", "", "3NT= S"}, ParseCase{"3NTS=", "", "3NT= S"},
        ParseCase{"3NTN9", "", "3NT= N"}, ParseCase{"3nt w +1", "", "3NT+1 W"}, ParseCase{"7c**s=", "", "7C**= S"},
        ParseCase{"2HRE8", "", "2H**= E"}, ParseCase{"4SXE-2", "", "4S*-2 E"}, ParseCase{"4sxxe-2", "", "4S**-2 E"},
        ParseCase{"4HXN=*", "Duplicate double specification", ""},
        ParseCase{"4HN", "Number of tricks made not specified", ""}, ParseCase{"4H=", "Declarer not specified", ""},
        ParseCase{"4H=N=", "Duplicate tricks made", ""}, ParseCase{"4H*N=R", "Duplicate double specification", ""},
        ParseCase{"4HNS=", "Duplicate declarer", ""}, ParseCase{"4HN=?", "Illegal character in contract/result", ""},
        ParseCase{"8NT= N", "Illegal contract level", ""}, ParseCase{"", "Illegal contract level", ""},
        ParseCase{"4XN=", "Illegal denomniation", ""}, ParseCase{"4", "Illegal denomniation", ""},
        ParseCase{"4HN+9", "Impossible number of tricks", ""}, ParseCase{"4HN-11", "Impossible number of tricks", ""},
        ParseCase{"4HN+", "Overtrick count missing after +", ""},
        ParseCase{"4HN-", "Undertrick count missing after -", ""},
        ParseCase{"4HN+99999", "Numerical value too large", ""}, ParseCase{"4HN+32767", "Illegal result format", ""}));

TEST(Contract, PassedOutTextKeepsItsTypingAndScoresNothing)
{
    // All spellings share the canonical "P" and score 0, which is a real result and differs from
    // the 101 of an unset contract.
    for (const char* typed : {"p", "Pass", "passed out", "P ass"}) {
        cContract contract;
        contract.SetScoreAsString(QString::fromLatin1(typed));
        EXPECT_TRUE(contract.ParsedOK()) << typed;
        EXPECT_TRUE(contract.PassedOut());
        EXPECT_EQ(contract.ToString(), QStringLiteral("P"));
        EXPECT_EQ(contract.ScoreToNS(1), 0);
    }
    // Only the words: a "P" in front of a contract or another word passes nothing.
    for (const char* typed : {"P x", "P4SN=", "Px4SN="}) {
        cContract contract;
        contract.SetScoreAsString(QString::fromLatin1(typed));
        EXPECT_FALSE(contract.ParsedOK()) << typed;
        EXPECT_FALSE(contract.PassedOut()) << typed;
    }
    cContract contract;
    contract.SetScoreAsString(QStringLiteral("Pass"));
    // ScoreAsString keeps the typed word, whereas ToString gave "P" for the same input.
    EXPECT_EQ(contract.ScoreAsString(), QStringLiteral("Pass"));
    // A later contract clears the passed-out state.
    contract.SetScoreAsString(QStringLiteral("1CN="));
    EXPECT_FALSE(contract.PassedOut());
    EXPECT_EQ(contract.ScoreToNS(1), 70);
}

TEST(Contract, FailureResetsToOneClubButKeepsTheTypedText)
{
    // A good contract is set first so that the checks can tell a reset from values that were
    // merely left over.
    cContract contract;
    contract.SetScoreAsString(QStringLiteral("6NTS+1"));
    ASSERT_TRUE(contract.ParsedOK());
    // 6NT needs 12 tricks, so +9 would make 21 and the text is rejected.
    contract.SetScoreAsString(QStringLiteral("6 NT S + 9"));
    EXPECT_EQ(contract.LastError(), QStringLiteral("Impossible number of tricks"));
    // The parts now read as level 1 in denomination 1, needing 7 tricks, with none made and no
    // double. Nothing of the earlier 6NT contract survives.
    EXPECT_EQ(contract.TricksRequired(), 7);
    EXPECT_EQ(contract.Denomination(), 1);
    EXPECT_EQ(contract.TricksMade(), 0);
    EXPECT_EQ(contract.WhetherDoubled(), 0);
    EXPECT_EQ(contract.ScoreAsString(), QStringLiteral("6NTS+9"));
}

TEST(Contract, NewObjectIsNotSet)
{
    cContract contract;
    EXPECT_EQ(contract.LastError(), QStringLiteral("Contract not yet set."));
    EXPECT_EQ(contract.ScoreToNS(1), 101);
    // Proves that the call throws. The try block below would pass silently if nothing were thrown,
    // so it serves just to inspect the error's fields.
    EXPECT_THROW(contract.SetPassedOut(false), Error);
    try {
        contract.SetPassedOut(false);
    } catch (const Error& e) {
        EXPECT_TRUE(e.isUserError());
        EXPECT_EQ(e.source(), QStringLiteral("cContract"));
        EXPECT_EQ(e.description(), QStringLiteral("Cannot explicitly set passed out false"));
    }
    // True is accepted on a contract that was never set, and the score moves from 101 to 0.
    contract.SetPassedOut(true);
    EXPECT_EQ(contract.ScoreToNS(1), 0);
}

TEST(Contract, SetDetailsChecksInOrderAndChangesOnlyTheMessageOnFailure)
{
    cContract contract;
    // The last argument is the total of tricks, not the difference: 8 tricks in a contract that
    // needs 10 give -2.
    contract.SetDetails(4, QStringLiteral("s"), true, false, QStringLiteral("n"), 8);
    ASSERT_TRUE(contract.ParsedOK());
    EXPECT_EQ(contract.ToString(), QStringLiteral("4S*-2 N"));
    EXPECT_EQ(contract.ScoreAsString(), QStringLiteral("4S*-2 N"));

    struct Bad {
        qint16 level;
        const char* denomination;
        const char* declarer;
        qint16 tricks;
        const char* message;
    };
    // Each case is also wrong in the arguments checked later, so its message shows which check
    // came first: level, denomination, declarer, then tricks. Full words such as "notrumps" and
    // "west" are accepted, and 14 tricks is one more than a hand has.
    for (const Bad& bad : {Bad{8, "X", "Q", 20, "Illegal Level."}, Bad{3, "X", "Q", 20, "Illegal Denomination."},
                           Bad{3, "notrumps", "Q", 20, "Illegal Declarer."},
                           Bad{3, "notrumps", "west", 14, "Impossible number of tricks"}}) {
        // Works on a copy, so every case starts from the same valid 4S*-2 by North.
        cContract c = contract;
        c.SetDetails(bad.level, QString::fromLatin1(bad.denomination), false, false, QString::fromLatin1(bad.declarer),
                     bad.tricks);
        EXPECT_EQ(c.LastError(), QString::fromLatin1(bad.message));
        // Still the 10 tricks of four spades. Unlike a failed SetScoreAsString, a failed
        // SetDetails leaves the contract as it was.
        EXPECT_EQ(c.TricksRequired(), 10);
        EXPECT_EQ(c.Declarer(), QStringLiteral("N"));
    }
}

TEST(Contract, PropertyWritesRebuildTheText)
{
    cContract contract;
    contract.SetScoreAsString(QStringLiteral("4S*-2N"));
    // An unknown declarer is ignored without an error, and so is the unknown denomination "q"
    // below.
    contract.SetDeclarer(QStringLiteral("x"));
    EXPECT_EQ(contract.Declarer(), QStringLiteral("N"));
    contract.SetDeclarer(QStringLiteral("west"));
    contract.SetDenominationAsString(QStringLiteral("q"));
    contract.SetDenominationAsString(QStringLiteral("nt"));
    contract.SetWhetherDoubled(2);
    // Level and result survive the change of strain, declarer and doubling, so the text still says
    // 4 and -2.
    EXPECT_EQ(contract.ToString(), QStringLiteral("4NT**-2 W"));
    EXPECT_EQ(contract.Contract(), QStringLiteral("4NT**"));
    EXPECT_TRUE(contract.ContractWasRedoubled());
    EXPECT_FALSE(contract.DeclarerSitsNS());
}

TEST(Contract, ContractBoxSelectsTheParts)
{
    cContract contract;
    contract.SetScoreAsString(QStringLiteral("3NT*+1W"));  // "3NT*+1 W"
    ContractEdit box;
    struct Selection {
        const char* part;
        int start;
        int length;
    };
    // Offsets count characters of "3NT*+1 W": level at 0, suit at 1 and 2, double at 3, result at
    // 4 and 5, a blank at 6 and declarer at 7.
    for (const Selection& s : {Selection{"Level", 0, 1}, Selection{"Suit", 1, 2}, Selection{"Doubled", 3, 1},
                               Selection{"Tricks", 4, 2}, Selection{"By", 7, 1}}) {
        contract.SetAndSelect(box, QString::fromLatin1(s.part));
        EXPECT_EQ(box.text, QStringLiteral("3NT*+1 W"));
        EXPECT_EQ(box.selectionStart, s.start) << s.part;
        EXPECT_EQ(box.selectionLength, s.length) << s.part;
    }

    contract.SetScoreAsString(QStringLiteral("7HS="));
    // Seven is the highest level, so raising it changes nothing, but the box is still refreshed
    // with the level selected.
    contract.AdjustContract(box, 1);
    EXPECT_EQ(contract.Level(), 7);
    EXPECT_EQ(box.text, QStringLiteral("7H= S"));
    EXPECT_EQ(box.selectionStart, 0);
    EXPECT_EQ(box.selectionLength, 1);

    contract.AdjustTricks(box, -2);
    EXPECT_EQ(box.text, QStringLiteral("7H-2 S"));
    EXPECT_EQ(box.selectionStart, 2);
    EXPECT_EQ(box.selectionLength, 2);
    contract.SetJustMade(box);
    EXPECT_EQ(box.text, QStringLiteral("7H= S"));

    // Changing the level keeps the tricks taken. 7H= is 13 tricks and 2H needs 8, so the result
    // becomes +5.
    contract.SetLevel(box, 2);
    EXPECT_EQ(box.text, QStringLiteral("2H+5 S"));

    // Puts the bare sign in the box with the caret right after it, ready for a digit. "2H- S"
    // would not parse, so the contract keeps its last full result.
    contract.SetPlusMinus(box, QStringLiteral("-"));
    EXPECT_EQ(box.text, QStringLiteral("2H- S"));
    EXPECT_EQ(box.selectionStart, 3);
    EXPECT_EQ(box.selectionLength, 0);
    EXPECT_EQ(contract.ToString(), QStringLiteral("2H+5 S"));  // the contract itself is unchanged
}

// ---- Scores ----------------------------------------------------------------------

struct ScoreCase {
    const char* typed;
    int board;
    int score;
};

void PrintTo(const ScoreCase& c, std::ostream* os)
{
    *os << c.typed << " on board " << c.board;
}

class ContractScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ContractScore, ScoresToNorthSouth)
{
    cContract contract;
    contract.SetScoreAsString(QString::fromLatin1(GetParam().typed));
    ASSERT_TRUE(contract.ParsedOK()) << contract.LastError().toStdString();
    EXPECT_EQ(contract.ScoreToNS(GetParam().board), GetParam().score);
}

// Board 1 has nobody vulnerable: 4S= is 4 * 30 + 300 = 420. On board 4 all are vulnerable, and
// 7S** by West is 7 * 30 * 4 = 840, plus 100, 500 and 1500, or 2940, negative because East-West
// score it. Vulnerability repeats every 16 boards, so board 17 scores like board 1 and board 18
// like board 2.
INSTANTIATE_TEST_SUITE_P(Examples, ContractScore,
                         ::testing::Values(ScoreCase{"4SN=", 1, 420}, ScoreCase{"3NTS+1", 2, 630},
                                           ScoreCase{"1C*E=", 3, -140}, ScoreCase{"6NTN=", 2, 1440},
                                           ScoreCase{"7S**W=", 4, -2940}, ScoreCase{"4H*N-4", 1, -800},
                                           ScoreCase{"4H**E-3", 3, 1600}, ScoreCase{"4SN=", 17, 420},
                                           ScoreCase{"4SN=", 18, 620}));

// The duplicate scoring table of the Laws, written out step by step.
int LawsScore(int level, int denomination, int doubling, bool vulnerable, int tricks)
{
    const int required = level + 6;
    // Multiplies trick values by 1, 2 or 4. Penalties and doubled overtricks below are listed at
    // their doubled rate, so there they use factor / 2, which is 1 doubled and 2 redoubled.
    const int factor = doubling == 0 ? 1 : (doubling == 1 ? 2 : 4);
    if (tricks < required) {
        int penalty = 0;
        // Adds the penalty one undertrick at a time because doubled rates rise. Four down doubled,
        // not vulnerable, is 100 + 200 + 200 + 300 = 800; three down redoubled, vulnerable, is 400
        // + 600 + 600 = 1600.
        for (int down = 1; down <= required - tricks; ++down) {
            if (doubling == 0)
                penalty += vulnerable ? 100 : 50;
            else if (vulnerable)
                penalty += (down == 1 ? 200 : 300) * factor / 2;
            else
                penalty += (down == 1 ? 100 : down <= 3 ? 200 : 300) * factor / 2;
        }
        return -penalty;
    }
    int trickScore = 0;
    for (int trick = 1; trick <= level; ++trick) {
        int odd = 0;
        switch (denomination) {
        case 1:
        case 2:
            odd = 20;
            break;
        case 3:
        case 4:
            odd = 30;
            break;
        default:
            // At no trump the first odd trick is worth 40 and the later ones 30, so 3NT makes 100
            // and reaches game.
            odd = trick == 1 ? 40 : 30;
            break;
        }
        trickScore += odd * factor;
    }
    int score = trickScore;
    const int over = tricks - required;
    if (doubling == 0)
        score += over * (denomination <= 2 ? 20 : 30);
    else
        score += over * (vulnerable ? 200 : 100) * factor / 2;
    if (doubling == 1)
        score += 50;
    if (doubling == 2)
        score += 100;
    // Game depends on the contracted tricks with doubling counted in, never on overtricks. 2S
    // doubled is 2 * 30 * 2 = 120 and earns the game bonus, while 2S with two overtricks earns 50.
    score += trickScore >= 100 ? (vulnerable ? 500 : 300) : 50;
    if (level == 6)
        score += vulnerable ? 750 : 500;
    if (level == 7)
        score += vulnerable ? 1500 : 1000;
    return score;
}

TEST(ContractScore, AgreesWithTheLawsOnEveryContract)
{
    const char* suits[] = {"C", "D", "H", "S", "NT"};
    const char* doubles[] = {"", "*", "**"};
    // (board, declarer, declarer vulnerable, sign for North-South)
    struct Seat {
        int board;
        const char* declarer;
        bool vulnerable;
        int sign;
    };
    // The four boards cover both vulnerabilities for each side. On board 2 North-South are
    // vulnerable, so East is not; on board 3 it is the other way round, so West is.
    const Seat seats[] = {{1, "N", false, 1}, {4, "S", true, 1}, {2, "E", false, -1}, {3, "W", true, -1}};
    for (const Seat& seat : seats)
        for (int level = 1; level <= 7; ++level)
            for (int d = 1; d <= 5; ++d)
                for (int doubling = 0; doubling <= 2; ++doubling)
                    for (int tricks = 0; tricks <= 13; ++tricks) {
                        cContract contract;
                        // Builds texts such as "4SN10", with the trick total last, so every count
                        // from 0 to 13 can be written without working out a sign.
                        const QString text = QString::number(level) + QString::fromLatin1(suits[d - 1])
                                             + QString::fromLatin1(doubles[doubling])
                                             + QString::fromLatin1(seat.declarer) + QString::number(tricks);
                        contract.SetScoreAsString(text);
                        ASSERT_TRUE(contract.ParsedOK()) << text.toStdString();
                        const int expected = seat.sign * LawsScore(level, d, doubling, seat.vulnerable, tricks);
                        // ASSERT stops at the first mismatch, which keeps a general fault from
                        // printing up to 5880 failures.
                        ASSERT_EQ(contract.ScoreToNS(seat.board), expected) << text.toStdString();
                    }
}

}  // namespace
}  // namespace qm
