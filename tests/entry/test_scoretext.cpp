// Score texts: the one reader of every score text, the contract parser behind it,
// numbers typed as digits and pure numeric contract codes.
#include "program/entry/ScoreText.h"
#include "program/foundation/Keys.h"
#include "program/scoring/Contract.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qm {
namespace {

const QString kUntouched = QStringLiteral("(as the last parse left it)");

struct ScoreCase {
    const char* text;
    qint16 score;
    const char* description;
    // The parser's message afterwards; null when the text must not reach the parser.
    const char* parsingError;
};

class ValidateScoreTest : public ::testing::TestWithParam<ScoreCase> {};

// Board 1, pure numeric input off. Letter and number texts leave the parser's
// fields as they were.
TEST_P(ValidateScoreTest, GivesScoreAndDescription)
{
    const ScoreCase& c = GetParam();
    ScoreTextParser parser;
    parser.ParsingError = kUntouched;
    parser.ContractDetails = kUntouched;
    QString description = QStringLiteral("stale");

    EXPECT_EQ(parser.ValidateScore(QString::fromLatin1(c.text), description, 1), c.score);
    EXPECT_EQ(description, QString::fromLatin1(c.description));
    if (c.parsingError) {
        EXPECT_EQ(parser.ParsingError, QString::fromLatin1(c.parsingError));
    } else {
        EXPECT_EQ(parser.ParsingError, kUntouched);
        EXPECT_EQ(parser.ContractDetails, kUntouched);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValidateScoreTest,
    ::testing::Values(
        // Only the first character counts for the letter codes; an award keeps its text.
        ScoreCase{"a+", -102, "a+", nullptr}, ScoreCase{".", -102, ".", nullptr},
        ScoreCase{"A60%/40%", -102, "A60%/40%", nullptr}, ScoreCase{"n", -103, "Not Played", nullptr},
        ScoreCase{"Not played", -103, "Not Played", nullptr}, ScoreCase{"x", -109, "Not Played", nullptr},
        ScoreCase{"p", 0, "Passed Out", nullptr}, ScoreCase{"PASS", 0, "Passed Out", nullptr},
        // Numbers: multiples of 10, rounded half to even first.
        ScoreCase{"420", 420, "", nullptr}, ScoreCase{"-620", -620, "", nullptr},
        ScoreCase{"0", 0, "Passed Out", nullptr}, ScoreCase{"0.4", 0, "Passed Out", nullptr},
        ScoreCase{"120.4", 120, "", nullptr}, ScoreCase{" 50", 50, "", nullptr}, ScoreCase{"+50 ", 50, "", nullptr},
        ScoreCase{"425", 1, "", nullptr}, ScoreCase{"-105", 1, "", nullptr}, ScoreCase{"15.5", 1, "", nullptr},
        ScoreCase{"4", 1, "", nullptr},
        // Nothing beyond the largest score there is, nor beyond 16 bits.
        ScoreCase{"-7600", -7600, "", nullptr}, ScoreCase{"7600", 7600, "", nullptr}, ScoreCase{"7610", 1, "", nullptr},
        ScoreCase{"-7610", 1, "", nullptr}, ScoreCase{"32760", 1, "", nullptr}, ScoreCase{"33000", 1, "", nullptr},
        ScoreCase{"99999999999999999999", 1, "", nullptr},
        // Everything else is a contract and result.
        ScoreCase{"", 1, "", "Illegal contract level"}, ScoreCase{"4SN=", 420, "4S= N", ""},
        ScoreCase{"3nt*-2 e", 300, "3NT*-2 E", ""}, ScoreCase{"8S=N", 1, "", "Illegal contract level"},
        ScoreCase{"4QN=", 1, "", "Illegal denomniation"}, ScoreCase{"1e3", 1, "", "Illegal denomniation"},
        ScoreCase{"4S=", 1, "", "Declarer not specified"}));

// A board below 1 means the board the entry window shows, or board 1 without one.
TEST(ValidateScore, BoardFallsBackToTheCurrentBoardThenBoardOne)
{
    ScoreTextParser parser;
    QString description;
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("3NTS="), description, 0), 400);  // board 1, love all
    parser.SetCurrentBoard(2);
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("3NTS="), description, 0), 600);  // board 2, NS vulnerable
    EXPECT_EQ(parser.LastParsedBoard(), 2);
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("3NTS="), description, 1), 400);  // a given board wins
    EXPECT_EQ(description, QStringLiteral("3NT= S"));
}

struct ParseCase {
    qint16 board;
    const char* text;
    qint16 score;
    const char* details;
    const char* error;
};

class ParseScoreTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseScoreTest, ScoresForTheBoardsVulnerability)
{
    const ParseCase& c = GetParam();
    ScoreTextParser parser;
    EXPECT_EQ(parser.ParseScore(c.board, QString::fromLatin1(c.text)), c.score);
    EXPECT_EQ(parser.ContractDetails, QString::fromLatin1(c.details));
    EXPECT_EQ(parser.ParsingError, QString::fromLatin1(c.error));
}

INSTANTIATE_TEST_SUITE_P(Contracts, ParseScoreTest,
                         ::testing::Values(ParseCase{1, "3NT=S", 400, "3NT= S", ""},
                                           ParseCase{2, "3NTS=", 600, "3NT= S", ""},
                                           // Board 5: North-South vulnerable, so East declaring is not.
                                           ParseCase{5, "1C*-3 E", 500, "1C*-3 E", ""},
                                           ParseCase{1, "4S=", 101, "", "Declarer not specified"},
                                           ParseCase{1, "4SN", 101, "", "Number of tricks made not specified"},
                                           ParseCase{1, "4SN9-1", 101, "", "Duplicate tricks made"},
                                           ParseCase{1, "4SN+", 101, "", "Overtrick count missing after +"},
                                           ParseCase{1, "4SN14", 101, "", "Impossible number of tricks"},
                                           ParseCase{1, "4SN=?", 101, "", "Illegal character in contract/result"},
                                           ParseCase{1, "P", 0, "P", ""},
                                           // A board with no vulnerability is refused, not raised.
                                           ParseCase{0, "4SN=", 101, "", "Illegal board number"}));

TEST(ParseScore, RemembersTheLastBoardAccepted)
{
    ScoreTextParser parser;
    EXPECT_EQ(parser.LastParsedBoard(), 0);
    parser.ParseScore(1, QStringLiteral("3NT=S"));
    EXPECT_EQ(parser.LastParsedBoard(), 1);
    EXPECT_EQ(GetVulnerability(parser.LastParsedBoard()), QStringLiteral("L"));  // love all
    parser.ParseScore(6, QStringLiteral("3NT"));  // refused: the calculator keeps board 1
    EXPECT_EQ(parser.LastParsedBoard(), 1);
}

TEST(ParseScore, ValidContractAndResultMeansNoMessage)
{
    ScoreTextParser parser;
    EXPECT_TRUE(parser.IsValidContractAndResult(QStringLiteral("4S=N")));
    EXPECT_EQ(parser.ContractDetails, QStringLiteral("4S= N"));
    EXPECT_FALSE(parser.IsValidContractAndResult(QStringLiteral("4S=")));
    EXPECT_EQ(parser.ParsingError, QStringLiteral("Declarer not specified"));
}

// The parser works on the program's contract object when it is given one.
TEST(ParseScore, UsesTheProgramsContract)
{
    auto contract = std::make_shared<cContract>();
    ScoreTextParser parser(contract);
    parser.ParseScore(1, QStringLiteral("2H*-1N"));
    EXPECT_EQ(contract->ScoreAsString(), QStringLiteral("2H*-1 N"));
    EXPECT_EQ(&parser.Contract(), contract.get());
}

TEST(ReadScoreNumber, BlanksSignDigitsAndFractionOnly)
{
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {{"420", true, 420}, {" -5.5 ", true, -5.5}, {"+50", true, 50}, {"5.", true, 5},
                          {"1e3", false, 0},  {"1,000", false, 0},    {"$50", false, 0}, {"+", false, 0},
                          {"", false, 0},     {"- 5", false, 0},      {"inf", false, 0}, {"5 0", false, 0},
                          {"0x10", false, 0}, {"12.5.1", false, 0}};
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(ReadScoreNumber(QString::fromLatin1(c.text), value), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

// ---- Pure numeric results --------------------------------------------------

TEST(ExpandNumericResult, RewritesOnlyWithTheOptionOn)
{
    struct Case {
        const char* text;
        const char* expanded;  // null: left as typed
    };
    const Case cases[] = {{"2147", "2CW7"},    {"217413", "2C*W13"}, {"4420", "4SS0"},
                          {"55968", "5N**E8"}, {"3480", "3SN0"},     {"420", nullptr},  // declarer 0: the score 420
                          {"1580", nullptr},                                            // a contract's score
                          {"1430", nullptr},                                            // declarer 3
                          {"8123", nullptr},                                            // level 8
                          {"4614", nullptr},                                            // denomination 6
                          {"21414", nullptr},                                           // 14 tricks
                          {"214", nullptr},                                             // no tricks typed
                          {"21", nullptr},                                              // too short
                          {"2147.5", nullptr},                                          // not digits
                          {" 2147", nullptr}};
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ExpandNumericResult(text, kPureNumericResults), c.expanded != nullptr) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.expanded ? c.expanded : c.text)) << c.text;

        QString off = QString::fromLatin1(c.text);
        EXPECT_FALSE(ExpandNumericResult(off, 0x7FFFFFFD)) << c.text;  // every other bit on
        EXPECT_EQ(off, QString::fromLatin1(c.text));
    }
}

TEST(ContractScores, AreTheScoresOfContractsOnly)
{
    for (const int points : {50, 70, 80, 1440, 1580, 2220, 7600})
        EXPECT_TRUE(IsContractScore(points)) << points;
    for (const int points : {0, 10, 60, 425, 3480, 4420, 7590, 7610, -1440})
        EXPECT_FALSE(IsContractScore(points)) << points;
}

TEST(ValidateScore, PureNumericCodesAreReadAsContracts)
{
    qint32 options = kPureNumericResults;
    ScoreTextParser parser(nullptr, [&options]() { return options; });
    QString description;
    // Two clubs by West making seven: one down, nobody vulnerable.
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("2147"), description, 1), 50);
    EXPECT_EQ(description, QStringLiteral("2C-1 W"));
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("420"), description, 1), 420);
    EXPECT_EQ(description, QString());
    // Without the tricks the code is no contract, and 214 is no score.
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("214"), description, 1), 1);
    // A contract's score is that score, not one spade by West making no tricks.
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("1440"), description, 1), 1440);
    EXPECT_EQ(description, QString());

    options = 0;
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("2147"), description, 1), 1);
    // Without the option the digits are a score, and no contract scores 4420.
    EXPECT_EQ(parser.ValidateScore(QStringLiteral("4420"), description, 1), 1);
    EXPECT_EQ(parser.RefusalReason(QStringLiteral("4420")), "No contract scores 4420");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Whatever arrives from a terminal or an import: no raise, and the answer is a code,
// the illegal-score 1 with no description, or a real score with its sign.
TEST(ValidateScore, AnyTextGivesACodeOrARealScore)
{
    const QString alphabet = QStringLiteral("0123456789+-=*.NSEWCDHTRPXA n\t%/e,");
    quint32 seed = 2024;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    qint32 options = kPureNumericResults;
    ScoreTextParser parser(nullptr, [&options]() { return options; });
    for (int n = 0; n < 20000; ++n) {
        QString text;
        const int length = static_cast<int>(next() % 10);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(static_cast<int>(next() % alphabet.size()));
        options = n % 2 ? kPureNumericResults : 0;
        QString description = QStringLiteral("stale");
        qint16 score = 0;
        ASSERT_NO_THROW(score = parser.ValidateScore(text, description, static_cast<qint16>(n % 40 - 4)))
            << text.toStdString();
        if (score == -102 || score == -103 || score == -109)
            continue;
        if (score == 1) {
            EXPECT_EQ(description, QString()) << text.toStdString();
            continue;
        }
        EXPECT_EQ(score % 10, 0) << text.toStdString();
        EXPECT_LE(std::abs(score), 7600) << text.toStdString();
        EXPECT_NE(description, QStringLiteral("stale")) << text.toStdString();
    }
}

}  // namespace
}  // namespace qm
