/*
 * Pins down the behaviour of the string class from its storage up to searching, replacing, cutting
 * and the settings store. Each test builds its own strings, so the order of tests does not matter,
 * but inside a test the steps often build on the text left by the step before. The search and
 * replace rules are tables of cases run through one parameterised body each. Two things run
 * through many tests: a string may have no buffer at all, and its case flag decides comparisons
 * unless a call overrides it.
 */
#include "stringlib/ZelString.h"

#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace qm {
namespace {

using Z = ZelString;

TEST(ZelStringStorage, GrowsInWholeGranulesAndNeverShrinks)
{
    ZelString s;
    // The granularity is set before the first reservation so that it shapes the block: 17 rounds
    // up to two granules of 16, which is 32, and 20 still fits there without a move.
    s.setGranularity(16);
    ASSERT_TRUE(s.Reserve(17));
    EXPECT_EQ(s.capacity(), 32u);
    const char* block = s.Text();
    ASSERT_TRUE(s.Reserve(20));
    EXPECT_EQ(s.capacity(), 32u);
    EXPECT_EQ(s.Text(), block);
    ASSERT_TRUE(s.Reserve(3));
    EXPECT_EQ(s.capacity(), 32u);

    // Copies carry the case flag and the granularity.
    s.setCaseSensitive(false);
    ZelString copy(s);
    EXPECT_FALSE(copy.caseSensitive());
    EXPECT_EQ(copy.granularity(), 16u);
}

TEST(ZelStringStorage, ARefusedReservationKeepsTheText)
{
    ZelString s("keep me");
    const std::size_t capacity = s.capacity();
    // A refused reservation must leave text, length and capacity as they were; the append that
    // follows shows that the string can still grow.
    EXPECT_FALSE(s.Reserve(kMaxAllocation + 1));
    EXPECT_STREQ(s.Text(), "keep me");
    EXPECT_EQ(s.Length(), 7u);
    EXPECT_EQ(s.capacity(), capacity);
    s.Append("!");
    EXPECT_STREQ(s.Text(), "keep me!");
}

TEST(ZelStringStorage, LengthStopsAtTheReservedLength)
{
    ZelString s;
    // With the default granularity the block holds exactly the 4 characters asked for, so filling
    // it leaves no room for a terminator. Length must then stop at the capacity instead of looking
    // further for a zero byte.
    char* buffer = s.GetBuffer(4);
    ASSERT_NE(buffer, nullptr);
    buffer[0] = 'a', buffer[1] = 'b', buffer[2] = 'c', buffer[3] = 'd';  // no terminator
    EXPECT_EQ(s.Length(), 4u);
    s.TrimRight();  // nothing is written past the block
    s.RemoveWhiteSpace();
    s.CollapseWhiteSpace();
    EXPECT_EQ(s.capacity(), 4u);
    // The terminator goes behind the four characters, not over the last one, so "abcd" reads back
    // whole.
    s.Terminate();
    EXPECT_STREQ(s.Text(), "abcd");

    ZelString none;
    // A string without a buffer still answers every query: Text gives an empty text rather than
    // null, and LastChar gives a zero character.
    EXPECT_FALSE(none.hasBuffer());
    EXPECT_EQ(none.Length(), 0u);
    EXPECT_STREQ(none.Text(), "");
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.LastChar(), '\0');
    EXPECT_TRUE(ZelString(" \t").IsEmpty(true));
    EXPECT_FALSE(ZelString(" \t").IsEmpty(false));
}

TEST(ZelStringBuilding, AppendsPrependsAndConvertsNumbers)
{
    ZelString s;
    s.Append(nullptr);
    EXPECT_FALSE(s.hasBuffer());
    s.Prepend("world");  // an empty string simply takes the text
    s.PrependChar(' ');
    s.PrependString(ZelString("hello"));
    s.AppendChar('!');
    EXPECT_STREQ(s.Text(), "hello world!");
    // The argument points into the buffer that is about to grow, so the 12 characters must be
    // copied correctly even if the old block moves or its terminator is overwritten.
    s.Append(s.Text());  // its own text, while the buffer grows
    EXPECT_STREQ(s.Text(), "hello world!hello world!");

    ZelString n("Error ");
    n.AppendUnsigned(4294967295u);
    n.AppendChar(' ');
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal with a
    // minus sign would have a wider type than int.
    n.AppendSigned(-2147483647 - 1);
    n.AppendChar(' ');
    n.AppendUnsigned64(18446744073709551615ull);
    EXPECT_STREQ(n.Text(), "Error 4294967295 -2147483648 18446744073709551615");
}

TEST(ZelStringBuilding, FormatMeasuresEveryConversion)
{
    ZelString s;
    // The star takes its width, 4, from the arguments ahead of the value 12. The result is the
    // number of characters written: 31, brackets and bars included.
    EXPECT_EQ(s.Format("[%-5s|%+d|%*u|%04x|%08X|%c]", "ab", 7, 4, 12u, 0xbeefu, 0xABCDu, 'z'), 31);
    EXPECT_STREQ(s.Text(), "[ab   |+7|  12|beef|0000ABCD|z]");

    // A value that needs more than any fixed reservation still fits.
    const int written = s.Format("%f", -1e200);
    // The double nearest to 1e200 lies slightly below it, which is why there are 200 digits before
    // the point and not 201.
    EXPECT_EQ(written, 208);  // sign, 200 digits, point and 6 decimals
    EXPECT_EQ(s.Length(), 208u);
    EXPECT_TRUE(s.EndsWith(".000000"));

    // Its own text as an argument.
    s.Assign("ab");
    // All three arguments point into the string being overwritten, so the result has to be
    // complete before the old text is lost.
    s.Format("%s-%s-%s", s.Text(), s.Text(), s.Text());
    EXPECT_STREQ(s.Text(), "ab-ab-ab");
}

// The "I64" size prefix takes a 64-bit argument, whatever flags, width and precision
// come before it; the arguments after it stay in step.
TEST(ZelStringBuilding, FormatReadsTheI64SizePrefix)
{
    struct Case {
        const char* format;  // through a variable: the compiler's own check knows no I64
        const char* expected;
    };
    // The number needs more than 32 bits, and the 7 passed after it shows whether the whole
    // argument was consumed: a wrong size could garble either one.
    const long long big = 1234567890123LL;
    // In the third case the precision pads 13 digits to 15 and the plus sign comes on top. In the
    // last, the doubled percent sign is a literal one, so the first I64d stays as text and the
    // number goes to I64x.
    const Case cases[] = {{"%I64d|%d", "1234567890123|7"},
                          {"%-16I64d|%d", "1234567890123   |7"},
                          {"%+.15I64d|%d", "+001234567890123|7"},
                          {"%%I64d %I64x|%d", "%I64d 11f71fb04cb|7"}};
    for (const Case& c : cases) {
        ZelString s;
        const char* format = c.format;
        EXPECT_EQ(s.Format(format, big, 7), static_cast<int>(std::strlen(c.expected))) << c.format;
        EXPECT_STREQ(s.Text(), c.expected) << c.format;
    }
    ZelString u;
    const char* unsignedFormat = "%I64u";
    u.Format(unsignedFormat, 18446744073709551615ull);
    EXPECT_STREQ(u.Text(), "18446744073709551615");
}

TEST(ZelStringBuilding, HexadecimalTexts)
{
    ZelString s("id=");
    const unsigned char bytes[] = {0x00, 0x9f, 0xA0};
    // The digits are added behind the text already there, two per byte, so 0x00 gives "00" and not
    // a single zero. The returned string is a copy of the whole text, "id=" included.
    ZelString copy = s.HexOfBytes(bytes, sizeof bytes, true);
    EXPECT_STREQ(s.Text(), "id=009FA0");
    EXPECT_STREQ(copy.Text(), "id=009FA0");
    // Unlike the call for bytes, this one replaces the text: nothing of "id=009FA0" is left in
    // front.
    EXPECT_STREQ(s.HexOfNumber(0x1234ABCDu).Text(), "1234ABCD");
}

TEST(ZelStringBuilding, ConvertsToAndFromQString)
{
    const QString name = QStringLiteral("Zoë Brontë");
    ZelString s(name);
    // Ten characters, but each of the two accented letters takes two bytes: 10 + 2 = 12.
    EXPECT_EQ(s.Length(), 12u);  // UTF-8 bytes
    EXPECT_EQ(s.ToQString(), name);
    const char16_t wide[] = u"Ångström";
    // The count given is in UTF-16 units and the result in UTF-8 bytes: three units are read, and
    // the first of them becomes two bytes, so 4 is returned.
    EXPECT_EQ(s.AssignWide(wide, 3), 4);
    EXPECT_EQ(s.ToQString(), QStringLiteral("Ång"));
}

TEST(ZelStringBuilding, SystemErrorTexts)
{
    ZelString s;
    s.AssignSystemError(ENOENT);
    EXPECT_STREQ(s.Text(), "No such file or directory");
    // Set directly before the call that reads it, since other library calls in between may change
    // errno.
    errno = EACCES;
    s.AssignLastError();
    EXPECT_STREQ(s.Text(), "Permission denied");
    s.AssignSystemError(123456);  // no such code: no text
    EXPECT_STREQ(s.Text(), "");
}

TEST(ZelStringCompare, FollowsTheCaseFlag)
{
    ZelString none;
    EXPECT_TRUE(none.Equals(""));
    // Without a buffer the string equals both an empty text and null. A string with text, further
    // down, does not equal null.
    EXPECT_TRUE(none.Equals(nullptr));
    ZelString s("ABC");
    EXPECT_FALSE(s.Equals("abc"));
    EXPECT_TRUE(s.NotEquals("abc"));
    // Byte order puts 'A' (65) before 'a' (97), so "ABC" is the smaller one while case counts.
    EXPECT_FALSE(s.GreaterThan("abc"));
    s.setCaseSensitive(false);
    EXPECT_TRUE(s.Equals("abc"));
    EXPECT_FALSE(s.NotEqualsString(ZelString("aBc")));
    EXPECT_TRUE(s.GreaterThan("abb"));
    EXPECT_FALSE(s.Equals(nullptr));
}

TEST(ZelStringCompare, StartsEndsAndAbbreviations)
{
    const ZelString s("Bridge");
    EXPECT_TRUE(s.StartsWith("Bri"));
    EXPECT_FALSE(s.StartsWith("bri"));
    EXPECT_TRUE(s.StartsWith("bri", false));
    EXPECT_TRUE(s.StartsWith(""));
    EXPECT_FALSE(ZelString().StartsWith("a"));
    EXPECT_TRUE(s.EndsWith("DGE", false));
    EXPECT_FALSE(s.EndsWith("xBridge"));
    EXPECT_TRUE(s.StartsWithChar('b', false));
    EXPECT_TRUE(s.EndsWithChar('e'));
    // LastChar gives a zero character for an empty string, but that must not count as ending with
    // one.
    EXPECT_FALSE(ZelString("").EndsWithChar('\0'));

    // The text must be a beginning of the word in either case, no longer than the word and at
    // least as long as the minimum. An empty text fails even with a minimum of 0.
    EXPECT_TRUE(ZelString("del").IsAbbreviationOf("DELETE", 3));
    EXPECT_FALSE(ZelString("de").IsAbbreviationOf("DELETE", 3));
    EXPECT_FALSE(ZelString("deletes").IsAbbreviationOf("DELETE", 3));
    EXPECT_TRUE(ZelString("GO").IsAbbreviationOf("go", 3));  // shorter than the minimum: whole word
    EXPECT_FALSE(ZelString("g").IsAbbreviationOf("go", 3));
    EXPECT_FALSE(ZelString().IsAbbreviationOf("go", 0));
}

TEST(ZelStringCompare, FindGivesTheLengthWhenAbsent)
{
    const ZelString s("Hello");
    EXPECT_EQ(s.Find("ll"), 2u);
    EXPECT_EQ(s.Find("LL"), 5u);
    EXPECT_EQ(s.Find("LL", false), 2u);
    EXPECT_EQ(s.FindChar('o'), 4u);
    EXPECT_EQ(s.FindChar('H', true), 0u);
    EXPECT_EQ(s.FindChar('x'), 5u);
    // For an empty string "absent" is 0, the same number as a match at the start. Compare the
    // result with Length to tell whether something was found.
    EXPECT_EQ(ZelString().Find("a"), 0u);
    EXPECT_EQ(ZelString("").FindChar('a'), 0u);
}

// One row of the search table: the input, then what must come back. Both options and caseFlag bear
// on case; an explicit option wins over the string's flag.
struct SearchCase {
    const char* text;
    char delimiter;
    const char* quotes;
    unsigned options;
    bool caseFlag;
    bool found;
    const char* head;
    const char* rest;
};

// GoogleTest finds this by the argument's type and uses it to show the case in its messages, so it
// must stay in the same namespace as the struct.
void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" at '" << c.delimiter << "' options " << c.options;
}

class SearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTest, CutsTheFirstFieldOutsideQuotes)
{
    const SearchCase c = GetParam();
    ZelString s(c.text);
    s.setCaseSensitive(c.caseFlag);
    // Starts with a marker text so that a search that finds nothing can be seen to leave the head
    // alone.
    ZelString head("untouched");
    EXPECT_EQ(s.Search(c.delimiter, &head, c.options, c.quotes), c.found);
    EXPECT_STREQ(head.Text(), c.head);
    EXPECT_STREQ(s.Text(), c.rest);
}

// In "'b,c',d" the comma at index 2 lies inside quotes and is skipped, so the cut is at index 5. A
// quote character of the other kind inside quotes opens nothing, and a quote never closed hides
// the delimiters after it. Without kDropDelimiter the delimiter stays as the first character of
// the rest.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchTest,
    ::testing::Values(SearchCase{"a,'b,c',d", ',', "'", Z::kDropDelimiter, true, true, "a", "'b,c',d"},
                      SearchCase{"a,'b,c',d", ',', "'", 0, true, true, "a", ",'b,c',d"},
                      SearchCase{"'b,c',d", ',', "'\"", Z::kDropDelimiter, true, true, "'b,c'", "d"},
                      SearchCase{"\"x'y\",z", ',', "'\"", Z::kDropDelimiter, true, true, "\"x'y\"", "z"},
                      SearchCase{" a , b ", ',', nullptr, Z::kTrimHead | Z::kTrimRest | Z::kDropDelimiter, true, true,
                                 "a", "b"},
                      SearchCase{"'a,b", ',', "'", 0, true, false, "untouched", "'a,b"},
                      SearchCase{"abc", ',', nullptr, 0, true, false, "untouched", "abc"},
                      SearchCase{"", ',', nullptr, 0, true, false, "untouched", ""},
                      SearchCase{"AXB", 'x', nullptr, 0, true, false, "untouched", "AXB"},
                      SearchCase{"AXB", 'x', nullptr, Z::kIgnoreCase, true, true, "A", "XB"},
                      SearchCase{"AXB", 'x', nullptr, 0, false, true, "A", "XB"},
                      SearchCase{"AXB", 'x', nullptr, Z::kMatchCase, false, false, "untouched", "AXB"}));

TEST(ZelStringSearch, WithoutAHeadOnlyCutsTheText)
{
    ZelString s("key=value");
    EXPECT_TRUE(s.Search('=', nullptr, Z::kDropDelimiter));
    EXPECT_STREQ(s.Text(), "value");
}

// One row of the replace table. A negative atMost sets no limit and 0 replaces nothing; count is
// the number of replacements made.
struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    bool caseSensitive;
    int atMost;
    const char* expected;
    int count;
};

void PrintTo(const ReplaceCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" " << c.find << " -> " << c.replacement << " at most " << c.atMost;
}

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTest, ReplacesFromTheStartWithoutSearchingInsertedText)
{
    const ReplaceCase c = GetParam();
    ZelString s(c.text);
    EXPECT_EQ(s.Replace(c.find, c.replacement, c.caseSensitive, c.atMost), c.count);
    EXPECT_STREQ(s.Text(), c.expected);
}

// "aaaa" with "aa" to "a" matches at 0 and 2 and gives "aa"; searching the result again would
// shrink it to "a". Likewise "a" to "aa" ends after two replacements instead of feeding on its own
// output. An empty search text matches nowhere.
INSTANTIATE_TEST_SUITE_P(Table, ReplaceTest,
                         ::testing::Values(ReplaceCase{"aaaa", "aa", "a", true, -1, "aa", 2},
                                           ReplaceCase{"aaaa", "aa", "a", true, 1, "aaa", 1},
                                           ReplaceCase{"aaaa", "aa", "a", true, 0, "aaaa", 0},
                                           ReplaceCase{"aaaa", "", "x", true, -1, "aaaa", 0},
                                           ReplaceCase{"aa", "a", "aa", true, -1, "aaaa", 2},
                                           ReplaceCase{"abcABC", "b", "xx", false, -1, "axxcAxxC", 2},
                                           ReplaceCase{"abcABC", "b", "xx", true, -1, "axxcABC", 1},
                                           ReplaceCase{"line\r\nnext\r\n", "\r\n", "\n", true, -1, "line\nnext\n", 2}));

TEST(ZelStringReplace, CharactersIgnoreCaseOnlyForLetters)
{
    ZelString s("aAbB");
    EXPECT_EQ(s.ReplaceChar('a', 'x', false), 2);
    EXPECT_STREQ(s.Text(), "xxbB");
    EXPECT_EQ(s.ReplaceChar('b', 'y', true), 1);
    EXPECT_STREQ(s.Text(), "xxyB");
    ZelString path("a/b/c");
    EXPECT_EQ(path.ReplaceChar('/', '\\', false, 1), 1);
    EXPECT_STREQ(path.Text(), "a\\b/c");
}

TEST(ZelStringCutting, TrimsDropsAndTruncates)
{
    ZelString s("abc");
    s.DropLeft(5, true);
    EXPECT_STREQ(s.Text(), "");
    s.Assign(" a b ");
    s.DropLeft(1, false);
    EXPECT_STREQ(s.Text(), "a b ");
    // Dropping nothing still trims when asked to, so the blank at the end goes.
    s.DropLeft(0, true);
    EXPECT_STREQ(s.Text(), "a b");
    s.DropRight(2);
    EXPECT_STREQ(s.Text(), "a");
    s.Assign("abc def");
    // The cut leaves "abc " and the trim then removes the blank; a length beyond the end, as in
    // the next call, changes nothing.
    s.Truncate(4, true);
    EXPECT_STREQ(s.Text(), "abc");
    s.Truncate(10);
    EXPECT_STREQ(s.Text(), "abc");

    ZelString w("  a\t\tb  \r\nc  ");
    // Each run of white space, line ends included, becomes one blank; runs at either end are
    // reduced too, not removed.
    w.CollapseWhiteSpace();
    EXPECT_STREQ(w.Text(), " a b c ");
    w.RemoveWhiteSpace();
    EXPECT_STREQ(w.Text(), "abc");
    ZelString t(" \tx y\n");
    t.TrimLeft();
    EXPECT_STREQ(t.Text(), "x y\n");
    t.TrimRight();
    EXPECT_STREQ(t.Text(), "x y");
}

TEST(ZelStringCutting, LeftMidAndSetAt)
{
    ZelString s("abcdef");
    s.setCaseSensitive(false);
    EXPECT_STREQ(s.Left(2).Text(), "ab");
    EXPECT_STREQ(s.Left(99).Text(), "abcdef");
    EXPECT_STREQ(s.Left(0).Text(), "");
    EXPECT_STREQ(s.Mid(2, 3).Text(), "cde");
    EXPECT_STREQ(s.Mid(4).Text(), "ef");
    // A count reaching past the end is cut to what is there, and a start equal to the length gives
    // an empty text.
    EXPECT_STREQ(s.Mid(4, 10).Text(), "ef");
    EXPECT_STREQ(s.Mid(6).Text(), "");
    EXPECT_FALSE(s.Mid(1, 2).caseSensitive());

    s.SetAt(0, 'A');
    s.SetAt(8, 'x');  // past the end without padding: no change
    EXPECT_STREQ(s.Text(), "Abcdef");
    // With padding, positions 6 and 7 are filled with blanks and the character lands at 8, making
    // the length 9.
    s.SetAt(8, 'x', true);
    EXPECT_STREQ(s.Text(), "Abcdef  x");
    s.MakeUpper();
    EXPECT_STREQ(s.Text(), "ABCDEF  X");
    s.MakeLower();
    EXPECT_STREQ(s.Text(), "abcdef  x");
}

TEST(ZelStringRegistry, ReadsStringValuesAndFallsBackToTheDefault)
{
    SettingsStore store;
    const QString key = QStringLiteral("Software\\Vantrow\\Deploma");
    ZelString s;
    // Starts at -1 so that the 0 reported for a missing value is seen to be written by the call.
    int type = -1;
    s.ReadRegistry(store, Hive::LocalMachine, key, QStringLiteral("Path"), "fallback", &type);
    EXPECT_STREQ(s.Text(), "fallback");
    EXPECT_EQ(type, 0);

    ZelString long_(QString(300, QLatin1Char('p')));
    ASSERT_TRUE(long_.WriteRegistry(store, Hive::LocalMachine, key, QStringLiteral("Path")));
    s.ReadRegistry(store, Hive::LocalMachine, key, QStringLiteral("Path"), "fallback", &type);
    EXPECT_EQ(s.Length(), 300u);  // long values are read whole
    EXPECT_EQ(type, ZelString::kRegSz);

    // A value of another type is treated like a missing one: the default text and type 0, with no
    // conversion of the number.
    store.setDword(Hive::LocalMachine, key, QStringLiteral("Count"), 4);
    s.ReadRegistry(store, Hive::LocalMachine, key, QStringLiteral("Count"), "none", &type);
    EXPECT_STREQ(s.Text(), "none");
    EXPECT_EQ(type, 0);

    EXPECT_FALSE(ZelString("x").WriteRegistry(store, Hive::LocalMachine, key, QStringLiteral("Bin"), 3));
    // A string without a buffer is stored as an empty string value, not skipped.
    EXPECT_TRUE(ZelString().WriteRegistry(store, Hive::CurrentUser, key, QStringLiteral("Blank")));
    EXPECT_EQ(store.value(Hive::CurrentUser, key, QStringLiteral("Blank")), RegValue::String(QString()));
}

}  // namespace
}  // namespace qm
