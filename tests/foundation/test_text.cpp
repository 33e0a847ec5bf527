// Names, ordinals, award texts, number texts, padding, the small text procedures,
// card reading, keyed look-up and the per-user settings.

#include "program/foundation/Text.h"
#include "program/foundation/AwardText.h"
#include "program/foundation/CardText.h"
#include "program/foundation/Collections.h"
#include "program/foundation/UserSettings.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>
#include <map>
#include <vector>

namespace qm {
namespace {

// Both texts are held as UTF-8 bytes and decoded with fromUtf8; read as Latin-1, the two bytes of
// the "á" in "tomás" would become two characters.
struct TextCase {
    const char* input;
    const char* expected;
};

class ProperCaseNameTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProperCaseNameTest, CapitalisesEachName)
{
    EXPECT_EQ(ProperCaseName(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// The first letter of a word is raised and the rest are lowered, and a word also starts after a
// hyphen or an apostrophe, as in "O'Brien-Smith". "Mc" raises the letter after it as well
// (McDonald), but "Mac" does not (Macdonald). An empty text stays empty.
INSTANTIATE_TEST_SUITE_P(Names, ProperCaseNameTest,
                         ::testing::Values(TextCase{"MCDONALD", "McDonald"}, TextCase{"o'brien-smith", "O'Brien-Smith"},
                                           TextCase{"macdonald", "Macdonald"},
                                           TextCase{"john smith & mary jones", "John Smith & Mary Jones"},
                                           TextCase{"", ""}, TextCase{"tomás kowalski", "Tomás Kowalski"},
                                           TextCase{"TOMÁS", "Tomás"}, TextCase{"françoise", "Françoise"},
                                           TextCase{"małgorzata", "Małgorzata"}, TextCase{"élodie", "Élodie"},
                                           TextCase{"łukasz o'brien", "Łukasz O'Brien"},
                                           // "a" followed by a combining acute accent
                                           TextCase{"toma\xcc\x81s", "Toma\xcc\x81s"},
                                           // letters beyond the Basic Multilingual Plane are letters
                                           TextCase{"𐐨𐐩x", "𐐀𐐩x"}, TextCase{"x𐐀 𐐨x", "X𐐨 𐐀x"},
                                           // a sigma ending a word takes its final form
                                           TextCase{"ΟΔΥΣΣΕΑΣ", "Οδυσσεας"},
                                           TextCase{"ΟΔΥΣΣΕΑΣ-ΣΟΦΙΑ", "Οδυσσεας-Σοφια"},
                                           // a digraph starting a word takes its title case
                                           TextCase{"ǆuro", "ǅuro"}, TextCase{"ǄURO", "ǅuro"}));

// A full name is cut at runs of blanks and tabs: the first word becomes the first name, the last
// one the surname, and whatever lies between the middle part.
TEST(NamePartsTest, SplitsAndJoinsFullNames)
{
    // The middle words are run together without a blank, so "Paul" and "George" give "PaulGeorge".
    // Splitting a name of four words and joining it again therefore does not bring back the
    // original.
    EXPECT_EQ(SplitFullName(QStringLiteral("  John\tPaul George  Smith ")),
              (NameParts{QStringLiteral("John"), QStringLiteral("PaulGeorge"), QStringLiteral("Smith")}));
    // A lone word counts as the first name, and the surname stays empty.
    EXPECT_EQ(SplitFullName(QStringLiteral("Cher")), (NameParts{QStringLiteral("Cher"), {}, {}}));
    EXPECT_EQ(SplitFullName(QStringLiteral("Ann Lee")), (NameParts{QStringLiteral("Ann"), {}, QStringLiteral("Lee")}));
    EXPECT_EQ(SplitFullName(QString()), NameParts{});
    // Parts are trimmed before they are joined, and an empty middle part leaves no second blank
    // behind.
    EXPECT_EQ(JoinNameParts(QStringLiteral(" Ann "), QString(), QStringLiteral("Lee")), QStringLiteral("Ann Lee"));
    // With false, a run of blanks at either end shrinks to one blank instead of vanishing, so the
    // result is not trimmed.
    EXPECT_EQ(CollapseWhitespace(QStringLiteral(" a \t\t b "), false), QStringLiteral(" a b "));
}

// The teens are decided by the last two digits, so 11, 12, 13 and 111 to 113 take "th" while 21
// and 101 go by their last digit. Zero and -1 take "th" too, which makes -1 read "-1th" and not
// "-1st".
TEST(OrdinalTest, SuffixesAndTitles)
{
    const struct {
        int n;
        const char* withNumber;
    } cases[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},   {11, "11th"},   {12, "12th"},
                 {13, "13th"},   {21, "21st"},   {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"},
                 {112, "112th"}, {113, "113th"}, {0, "0th"},   {-1, "-1th"}};
    for (const auto& c : cases)
        EXPECT_EQ(OrdinalSuffix(c.n, true), QLatin1String(c.withNumber)) << c.n;
    // With false only the suffix comes back, for callers that place the number themselves.
    EXPECT_EQ(OrdinalSuffix(11, false), QStringLiteral("th"));
    // With true the suffix is wrapped in HTML superscript tags; with false the title is plain
    // text.
    EXPECT_EQ(SessionTitle(2, true), QStringLiteral("2<sup>nd</sup> Session"));
    EXPECT_EQ(SessionTitle(1, false), QStringLiteral("1st Session"));
}

// One 16-bit code carries several kinds of award. From 10000 it is a percentage (10060 gives 60%),
// with 10150 to 10152 set apart for the averages. From 20000 it is a score (20007 gives 7), and
// past 25000 the excess is negative, so 25003 gives -3 while 25000 itself still gives 5000. An
// unknown code such as 10171 gives an empty text.
TEST(AwardTextTest, AwardToStringByCode)
{
    const struct {
        qint16 code;
        const char* text;
        bool averageOrPercent;
    } cases[] = {{10150, "A-", true},  {10151, "A", true},    {10152, "A+", true}, {10060, "60%", true},
                 {10000, "0%", true},  {10153, "Wgt", false}, {20007, "7", false}, {25000, "5000", false},
                 {25003, "-3", false}, {10171, "", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(AwardToString(c.code, false), QLatin1String(c.text)) << c.code;
        // The strict flag changes nothing for an average or a percentage; for the other codes it
        // turns a text, even an empty one, into an error.
        if (c.averageOrPercent) {
            EXPECT_EQ(AwardToString(c.code, true), QLatin1String(c.text));
        } else {
            // A try block is used in place of EXPECT_THROW because the number, source and
            // description of the error are checked as well. ADD_FAILURE catches the case where
            // nothing is thrown, which would otherwise pass unnoticed.
            try {
                AwardToString(c.code, true);
                ADD_FAILURE() << c.code << " passed the strict test";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), kUserError);
                EXPECT_EQ(e.source(), QStringLiteral("AwardToString"));
                EXPECT_EQ(e.description(), QStringLiteral("Not average or percent"));
            }
        }
    }
}

// The view decides how many awards are expected: two for pairs, four for an individual
// competition.
TEST(AwardTextTest, AwardsToStringForPairsAndIndividuals)
{
    FakeCompetitionView pairs;
    const QString failed = QStringLiteral("Awarded");
    const std::vector<qint16> averages{10151, 10151};
    const std::vector<qint16> percents{10060, 10040};
    const std::vector<qint16> weighted{10153, 10151};
    EXPECT_EQ(AwardsToString(pairs, averages, failed), QStringLiteral("A/A"));
    // For pairs a percentage result gets one leading "A" for the whole text, not one for each
    // side. Averages already read as "A" and get none.
    EXPECT_EQ(AwardsToString(pairs, percents, failed), QStringLiteral("A60%/40%"));
    // 10153 is "Wgt", neither an average nor a percentage, so the whole result falls back to the
    // caller's text even though the second award is a plain "A".
    EXPECT_EQ(AwardsToString(pairs, weighted, failed), failed);

    FakeCompetitionView individual;
    individual.individual = true;
    // Averages and percentages may be mixed, and here the 51% carries no leading "A" as it would
    // for pairs.
    const std::vector<qint16> four{10150, 10152, 10051, 10151};
    EXPECT_EQ(AwardsToString(individual, four, failed), QStringLiteral("A-/A+/51%/A"));
    // Two awards do not fit an individual view. This raises an error instead of giving the
    // fallback text, which is kept for awards that cannot be shown.
    EXPECT_THROW(AwardsToString(individual, averages, failed), Error);
}

// The second argument, 99, is the value given when no usable number is found. Leading blanks are
// consumed even then, so "  abc" leaves "abc". Blanks may follow the sign ("- 7x" gives -7), a
// lone "-" counts as 0, and a second sign ends the number. 99999 does not fit 16 bits and gives
// 99, yet its digits are still taken off the text.
TEST(NumberTextTest, TakeIntegerReadsAndConsumes)
{
    const struct {
        const char* text;
        qint16 value;
        const char* left;
    } cases[] = {
        {"  42 boards", 42, " boards"}, {"- 7x", -7, "x"}, {"abc", 99, "abc"}, {"  abc", 99, "abc"}, {"99999", 99, ""},
        {"32767", 32767, ""},           {"-", 0, ""},      {"12-3", 12, "-3"}};
    for (const auto& c : cases) {
        QString text = QLatin1String(c.text);
        EXPECT_EQ(TakeInteger(text, 99, true), c.value) << c.text;
        EXPECT_EQ(text, QLatin1String(c.left)) << c.text;
        // With false the value is the same but the caller's text must stay untouched, leading
        // blanks included.
        QString kept = QLatin1String(c.text);
        EXPECT_EQ(TakeInteger(kept, 99, false), c.value);
        EXPECT_EQ(kept, QLatin1String(c.text));
    }
}

TEST(NumberTextTest, IntegerTestsAndSignedDigits)
{
    EXPECT_TRUE(IsInteger(QStringLiteral("+12"), true));
    EXPECT_FALSE(IsInteger(QStringLiteral("+12"), false));
    EXPECT_FALSE(IsInteger(QStringLiteral("12.5"), true));
    EXPECT_FALSE(IsInteger(QString(), true));
    // A lone sign passes as an integer when signs are allowed, in line with TakeInteger, which
    // reads "-" as 0.
    EXPECT_TRUE(IsInteger(QStringLiteral("-"), true));
    // Other characters are dropped wherever they stand, but a minus survives only as the very
    // first character: "x-1" gives "1", not "-1".
    EXPECT_EQ(SignedDigits(QStringLiteral("-1a2"), true), QStringLiteral("-12"));
    EXPECT_EQ(SignedDigits(QStringLiteral("x-1"), true), QStringLiteral("1"));
    EXPECT_EQ(SignedDigits(QStringLiteral("-1a2"), false), QStringLiteral("12"));
}

// Blanks inside the number are skipped (" 1 2 . 5x" gives 12.5) and reading stops at the first
// character that cannot continue it, so "1,000" gives 1 and the unfinished exponent in "2e" is
// ignored. Text without a number gives 0, not the fallback -1.
TEST(NumberTextTest, LeadingNumberLikeATextBox)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12abc", 12}, {"abc", 0},   {" 1 2 . 5x", 12.5}, {"-3.25", -3.25}, {"1e3", 1000},
                 {"2e", 2},     {"1,000", 1}, {".5", 0.5},         {"", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextBoxNumber(QLatin1String(c.text), -1), c.value) << c.text;
    // The fallback comes back when the number is too large for a double, as 1e999 is.
    EXPECT_EQ(TextBoxNumber(QStringLiteral("1e999"), -1), -1);
}

// An entry that is no number becomes 0 instead of being dropped, so the later entries keep their
// positions in the list.
TEST(NumberTextTest, CommaIntegerLists)
{
    const std::vector<qint16> items = ParseCommaIntegers(QStringLiteral("3, 5,x"));
    EXPECT_EQ(items, (std::vector<qint16>{3, 5, 0}));
    EXPECT_EQ(CommaIntegers(items), QStringLiteral("3,5,0"));
    EXPECT_TRUE(ParseCommaIntegers(QString()).empty());
    EXPECT_EQ(CommaIntegers({}), QString());
    // Halves round to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    EXPECT_EQ(ParseCommaIntegers(QStringLiteral("2.5,3.5")), (std::vector<qint16>{2, 4}));
    // 40000 is above 32767, the largest qint16, and is refused rather than wrapped round to a
    // negative number.
    EXPECT_THROW(ParseCommaIntegers(QStringLiteral("40000")), Error);
}

TEST(NumberTextTest, NumberTextsIgnoreTheDesktopLocale)
{
    // A default-built QLocale copies the current default, which is put back at the end because it
    // is shared by the whole process and would reach later tests.
    const QLocale saved;
    // German writes a decimal comma and groups thousands with a dot, so a text made with the
    // default locale would read "2,5" or "1.000" and fail here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CountText(2.5, QStringLiteral("top"), QStringLiteral("tops"), true), QStringLiteral("2.5 tops"));
    EXPECT_EQ(CommaIntegers(std::vector<qint16>{1000, -2}), QStringLiteral("1000,-2"));
    EXPECT_DOUBLE_EQ(TextBoxNumber(QStringLiteral("1.5"), 0), 1.5);
    QLocale::setDefault(saved);
}

TEST(NumberTextTest, SmallProcedures)
{
    QString spaced = QStringLiteral("\ta  b\t\tc ");
    // Each run of blanks and tabs becomes one blank, at the ends too, so the text is not trimmed.
    TidySpaces(spaced);
    EXPECT_EQ(spaced, QStringLiteral(" a b c "));
    QString lines;
    AppendLine(lines, QStringLiteral("one"));
    AppendLine(lines, QStringLiteral("two"));
    // The CR LF pair goes between lines only: none before the first one and none after the last.
    EXPECT_EQ(lines, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(JoinWithSeparator(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(", ")),
              QStringLiteral("a, b"));
    // An empty first part drops the separator, so a list can be built in a loop without treating
    // its first item specially.
    EXPECT_EQ(JoinWithSeparator(QString(), QStringLiteral("b"), QStringLiteral(", ")), QStringLiteral("b"));
    EXPECT_EQ(NumberWithinSection(1012), 12);
    // The sign is kept, so the negative of a number gives the negative of its result.
    EXPECT_EQ(NumberWithinSection(-1012), -12);
    EXPECT_TRUE(IsNotPlayedScore(-109));
    EXPECT_FALSE(IsNotPlayedScore(-102));
    // Only the first character counts: a tab followed by a letter passes, and an empty text does
    // not.
    EXPECT_TRUE(IsWhitespace(QStringLiteral("\tx")));
    EXPECT_FALSE(IsWhitespace(QString()));
    EXPECT_EQ(DigitsOnly(QStringLiteral("a1b2")), QStringLiteral("12"));
}

// Padding for "ab" in width 7 is 5 blanks; centring puts the odd one on the left, giving 3 and 2.
// Alignment 9 gives the same result as right alignment, and a text wider than the field comes back
// whole. In HTML each "&nbsp;" counts as one place, whatever its length in characters.
TEST(LayoutTest, PadTextAlignsAndNeverCuts)
{
    const struct {
        const char* text;
        int width;
        int alignment;
        bool html;
        const char* expected;
    } cases[] = {{"ab", 7, kAlignCentre, false, "   ab  "},  {"ab", 7, kAlignRight, false, "     ab"},
                 {"ab", 7, kAlignLeft, false, "ab     "},    {"ab", 7, 9, false, "     ab"},
                 {"abcdef", 3, kAlignLeft, false, "abcdef"}, {"ab", 5, kAlignCentre, true, "&nbsp;&nbsp;ab&nbsp;"}};
    for (const auto& c : cases)
        EXPECT_EQ(PadText(QLatin1String(c.text), c.width, c.alignment, c.html), QLatin1String(c.expected)) << c.text;
    EXPECT_EQ(SpacePadding(2, true), QStringLiteral("&nbsp;&nbsp;"));
    // A negative count gives an empty text, so a caller may subtract a length from a width without
    // testing the result first.
    EXPECT_EQ(SpacePadding(-1, false), QString());
    EXPECT_EQ(PadNumber(-12, 5), QStringLiteral("  -12"));
    // Value 7 falls to centring here, whereas PadText treats 9 like right alignment; the two
    // functions do not share a default.
    EXPECT_EQ(HtmlAlignAttribute(7), QStringLiteral(" align=\"center\""));
}

TEST(SmallTextTest, CountsDigitsAndCards)
{
    EXPECT_EQ(CountText(1, QStringLiteral("board"), QStringLiteral("boards"), true), QStringLiteral("1 board"));
    // Zero takes the plural; only 1 takes the singular.
    EXPECT_EQ(CountText(0, QStringLiteral("board"), QStringLiteral("boards"), true), QStringLiteral("0 boards"));
    EXPECT_EQ(CountText(2, QStringLiteral("board"), QStringLiteral("boards"), false), QStringLiteral("boards"));

    // The sign is not counted. -32768 is listed because its positive counterpart does not fit a
    // qint16, so a count that negated the value in 16 bits would go wrong.
    const std::pair<qint16, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {-345, 3}, {32767, 5}, {-32768, 5}};
    for (auto [n, count] : digits)
        EXPECT_EQ(DigitCount(n), count) << n;

    // The suit letter may come before or after the rank ("h10", "qd") and is raised to a capital.
    // The rank is raised too, except "x", which stays small. Diamonds, hearts and spades give 1, 2
    // and 3; without a suit the result is -1, though a rank such as "7" is still handed back.
    const struct {
        const char* text;
        const char* suit;
        const char* rank;
        int index;
    } cards[] = {{"h10", "H", "10", 2}, {"sx", "S", "x", 3}, {"qd", "D", "Q", 1}, {"7", "", "7", -1}, {"", "", "", -1}};
    for (const auto& c : cards) {
        // The "?" shows that both outputs are overwritten, even when the text holds no suit or no
        // rank.
        QString suit = QStringLiteral("?");
        QString rank = QStringLiteral("?");
        EXPECT_EQ(ParseCard(QLatin1String(c.text), suit, rank), c.index) << c.text;
        EXPECT_EQ(suit, QLatin1String(c.suit));
        EXPECT_EQ(rank, QLatin1String(c.rank));
    }
}

TEST(SmallTextTest, PrefixesFirstCharsAndNationalNumbers)
{
    // Case is ignored, and an empty prefix matches any text. Null and empty strings must behave
    // alike, so each combination of the two is tried.
    EXPECT_TRUE(StartsWithText(QStringLiteral("Board 12"), QStringLiteral("board")));
    EXPECT_TRUE(StartsWithText(QStringLiteral("x"), QString()));
    EXPECT_TRUE(StartsWithText(QString(), QString()));
    EXPECT_TRUE(StartsWithText(QString(), QStringLiteral("")));
    EXPECT_TRUE(StartsWithText(QStringLiteral(""), QString()));
    EXPECT_FALSE(StartsWithText(QString(), QStringLiteral("b")));
    EXPECT_FALSE(StartsWithText(QStringLiteral("Bo"), QStringLiteral("board")));
    QString text = QStringLiteral("ab");
    // The character is returned and also removed from the caller's text; an empty text gives an
    // empty result.
    EXPECT_EQ(TakeFirstChar(text), QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("b"));
    QString empty;
    EXPECT_EQ(TakeFirstChar(empty), QString());
    EXPECT_EQ(TidyNationalNumber(QStringLiteral(" 00123 ")), QStringLiteral("123"));
    // A number made up of zeros ends up empty, not "0", because every leading zero is stripped.
    EXPECT_EQ(TidyNationalNumber(QStringLiteral("000")), QString());
}

TEST(SmallTextTest, OrdinalDateInTextAndHtml)
{
    const QLocale saved;
    // The default locale is fixed to English so that the expected month name does not depend on
    // the machine running the test, and it is restored afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(OrdinalDate(QDate(2025, 3, 21), false), QStringLiteral("21st March 2025"));
    // HTML wraps the suffix in superscript and small tags, unlike SessionTitle, which uses
    // superscript alone.
    EXPECT_EQ(OrdinalDate(QDate(2025, 3, 12), true), QStringLiteral("12<sup><small>th</small></sup> March 2025"));
    QLocale::setDefault(saved);
}

TEST(CollectionItemTest, MissingKeyOrCollectionGivesNothing)
{
    std::map<QString, int> items{{QStringLiteral("N1S1"), 7}};
    // ASSERT_NE ends the test when the key is not found; the next line would otherwise dereference
    // a null pointer.
    ASSERT_NE(CollectionItem(&items, QStringLiteral("N1S1")), nullptr);
    EXPECT_EQ(*CollectionItem(&items, QStringLiteral("N1S1")), 7);
    EXPECT_EQ(CollectionItem(&items, QStringLiteral("N2S1")), nullptr);
    // The null pointer needs a type, because a bare nullptr would not say which kind of collection
    // is meant.
    std::map<QString, int>* none = nullptr;
    EXPECT_EQ(CollectionItem(none, QStringLiteral("N1S1")), nullptr);

    const QHash<QString, QString> names{{QStringLiteral("C1"), QStringLiteral("Ann")}};
    ASSERT_NE(CollectionItem(&names, QStringLiteral("C1")), nullptr);
    EXPECT_EQ(*CollectionItem(&names, QStringLiteral("C1")), QStringLiteral("Ann"));
    EXPECT_EQ(CollectionItem(&names, QStringLiteral("C2")), nullptr);
}

TEST(UserSettingsTest, UserKnowledgeBitsAndStartupCompetition)
{
    SettingsStore settings;
    EXPECT_FALSE(UserKnows(settings, kKnowsProgramFilesWarning));
    // Each call adds its bit and keeps those already set: 4 and then the warning's bit are stored
    // together as 5.
    SetUserKnows(settings, 4);
    SetUserKnows(settings, kKnowsProgramFilesWarning);
    EXPECT_TRUE(UserKnows(settings, kKnowsProgramFilesWarning));
    EXPECT_EQ(settings.dwordValue(Hive::CurrentUser, QStringLiteral("Software\\Vantrow\\Quillmark"),
                                  QStringLiteral("User Knowledge")),
              5u);

    // Both flags start as true to show that they are cleared when nothing is stored, not merely
    // left alone.
    bool individual = true;
    bool mitchell = true;
    EXPECT_EQ(GetStartupCompetition(settings, individual, mitchell), 0);
    EXPECT_FALSE(individual);
    EXPECT_FALSE(mitchell);

    const QString key = QStringLiteral("Software\\Vantrow\\Quillmark");
    // The kind is compared without regard to case, as "mitchell" here and "INDIVIDUAL" below show.
    // The return value comes from the separate "Initial Options" number.
    settings.setString(Hive::CurrentUser, key, QStringLiteral("Startup Competition"), QStringLiteral("mitchell"));
    settings.setDword(Hive::CurrentUser, key, QStringLiteral("Initial Options"), 0x12);
    EXPECT_EQ(GetStartupCompetition(settings, individual, mitchell), 0x12);
    EXPECT_FALSE(individual);
    EXPECT_TRUE(mitchell);
    settings.setString(Hive::CurrentUser, key, QStringLiteral("Startup Competition"), QStringLiteral("INDIVIDUAL"));
    // The two flags exclude each other: the call sets one and must also clear the mitchell flag
    // left by the call before it.
    GetStartupCompetition(settings, individual, mitchell);
    EXPECT_TRUE(individual);
    EXPECT_FALSE(mitchell);
}

}  // namespace
}  // namespace qm
