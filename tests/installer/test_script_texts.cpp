// The script's texts: escapes, conditions, splitting and joining.
#include "installer/ScriptTexts.h"
#include "installer/StringList.h"
#include "tests/installer/InstallerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Checks how script texts are expanded, judged as conditions, split and joined, largely by running
// tables of inputs through one function at a time. ItemsOf copies a StringList into a vector so
// that a whole list can be compared and printed in one check. ExpansionOf turns a thrown message
// into text, so that errors and results fit in the same table. Script variables are kept in a
// StringList too, with variable 1 as its first item, which is why the list tests also cover
// SetScriptVariable.
std::vector<std::string> ItemsOf(const StringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.emplace_back(list.GetAt(i).Text());
    return items;
}

// ExpandEscapes reports a bad escape by throwing a ZelString. The prefix "error: " keeps such a
// message apart from an expansion that happens to have the same words.
std::string ExpansionOf(const char* text, const StringList& variables = StringList())
{
    KnownEscapeSources sources;
    try {
        return ExpandEscapes(ZelString(text), variables, sources).Text();
    } catch (const ZelString& message) {
        return std::string("error: ") + message.Text();
    }
}

TEST(ScriptConditions, ComparesNumbersOrTextsAndJudgesTheRestByItsFirstCharacter)
{
    struct Case {
        const char* text;
        bool holds;
    };
    // Two numbers compare by value: 10>9 holds, though as text 1 sorts before 9. Otherwise the
    // sides compare as text without regard to case, so a<B holds, and 0x=0 fails because 0x is no
    // number. Two empty sides are equal, as in a lone "=". Without an operator, 0x10 holds and 0
    // doesn't although they start alike, so the first character doesn't settle a number.
    const Case cases[] = {
        {"10>9", true},  {"a<B", true}, {"0x1F=31", true}, {"Yes", true},     {" true", true},  {"1 0 = 10", true},
        {"9<10", true},  {"B>a", true}, {"abc", false},    {"0", false},      {"", false},      {"0x=0", false},
        {"10<9", false}, {"no", false}, {"0x10", true},    {"ABC=abc", true}, {"2 = 02", true}, {"  ", false},
        {"x=", false},   {"=", true},   {"-1<0", true},    {"-2>-3", true},   {"0>-1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateCondition(ZelString(c.text)), c.holds) << '"' << c.text << '"';
}

TEST(ScriptConditions, NumbersLoseTheirBlanksAndHexKeepsThirtyTwoBits)
{
    struct Case {
        const char* text;
        bool number;
        int value;
    };
    // Blanks go wherever they stand, so "1 0" is 10 and "- 5" is -5. Hex digits beyond 32 bits are
    // dropped from the top: 0x1FFFFFFFF leaves 0xFFFFFFFF, which is -1 as an int. A fraction is
    // cut off, not rounded, while a trailing letter makes the text no number at all.
    const Case cases[] = {
        {"1 0", true, 10}, {"0x1f", true, 31}, {"0XFFFFFFFF", true, -1}, {"0x1FFFFFFFF", true, -1},
        {"0x", false, 0},  {"0xG", false, 0},  {"12a", false, 0},        {"", false, 0},
        {"+7", true, 7},   {"3.9", true, 3},   {" 42 ", true, 42},       {"- 5", true, -5},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseConditionNumber(ZelString(c.text), &value), c.number) << '"' << c.text << '"';
        // The value is compared for numbers alone; what a failed parse leaves in it is not laid
        // down here.
        if (c.number) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(ScriptEscapes, ExpandVariablesSettingsServicesAndFolders)
{
    StringList variables;
    // Setting variable 2 first makes the list two items long with an empty variable 1. A reference
    // to 1 therefore expands to nothing, while 3 lies past the end and is an error.
    SetScriptVariable(variables, 2, ZelString("two"));
    struct Case {
        const char* text;
        const char* expanded;
    };
    // Byte 1 starts an escape and the next byte chooses its kind. A variable takes one number byte
    // and a folder one letter. A setting takes a hive letter, then key, value name and default,
    // separated by newlines; the last newline may be missing at the end of the text, as in the row
    // for U. What follows the escape is kept, like the "!" after machine.
    const Case cases[] = {
        {"plain", "plain"},
        {"[\x01\x01\x02]", "[two]"},
        {"[\x01\x01\x01]", "[]"},
        {"\x01\x01\x03", "error: Illegal variable reference"},
        {"\x01\x01", "error: Illegal variable reference"},
        {"\x01\x02LKnown\nValue\ndef\n!", "machine!"},
        {"\x01\x02UKnown\nValue\ndef", "user"},
        {"\x01\x02LMissing\nValue\nthe default\n!", "the default!"},
        {"\x01\x02XKnown\nValue\ndef\n", "error: Unrecognised registry section."},
        {"\x01\x03sshd\n+", "0+"},
        {"\x01\x04M|\x01\x04P|\x01\x04S", "/docs|/prefix|/shared"},
        {"\x01\x04Q", "error: Unrecognised folder designation in install file"},
        {"\x01\x05", "error: Unrecognised escape code"},
        {"end\x01", "error: Unrecognised escape code"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpansionOf(c.text, variables), c.expanded) << c.text;
}

TEST(ScriptLists, SplitKeepsOrDropsEmptyItemsByItsOptions)
{
    struct Case {
        const char* text;
        const char* separator;
        unsigned options;
        const char* quotes;
        std::vector<std::string> items;
    };
    // With no options, one empty item after the last separator is dropped and other empty ones
    // stay: ";a;;b;;" gives "", a, "", b, "". kKeepInnerEmpty also drops those at both ends, and
    // kDropEmpty drops them all. A separator inside quotes doesn't split, and the quotes stay in
    // the item. With kLineEnds, CR LF counts as one line end.
    const Case cases[] = {
        {"a;;b;", ";", StringList::kDropEmpty, nullptr, {"a", "b"}},
        {"a;;b;", ";", StringList::kKeepInnerEmpty, nullptr, {"a", "", "b"}},
        {"a;;b;", ";", 0, nullptr, {"a", "", "b"}},
        {";a;;b;;", ";", StringList::kKeepInnerEmpty, nullptr, {"a", "", "b"}},
        {";a;;b;;", ";", 0, nullptr, {"", "a", "", "b", ""}},
        {"\"a;b\";c", ";", 0, "\"", {"\"a;b\"", "c"}},
        {"'x,y',\"p,q\"", ",", 0, "'\"", {"'x,y'", "\"p,q\""}},
        {"one AND two and three", " and ", 0, nullptr, {"one AND two", "three"}},
        {" a , b ", ",", StringList::kTrimItems, nullptr, {"a", "b"}},
        {"l1\r\nl2\rl3\n", "\n", StringList::kLineEnds, nullptr, {"l1", "l2", "l3"}},
        {"whole;text", "", 0, nullptr, {"whole;text"}},
        {"", "", StringList::kKeepInnerEmpty, nullptr, {}},
        {"", ";", 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        StringList list;
        list.Split(ZelString(c.text), c.separator, c.options, c.quotes);
        EXPECT_EQ(ItemsOf(list), c.items) << '"' << c.text << "\" at \"" << c.separator << "\" " << c.options;
    }
    StringList caseless;
    caseless.SetCaseSensitive(false);
    // Case is a setting of the list, not an option of the call: the table's case-sensitive list
    // leaves "one AND two" whole.
    caseless.Split(ZelString("one AND two"), " and ");
    EXPECT_EQ(ItemsOf(caseless), (std::vector<std::string>{"one", "two"}));
}

TEST(ScriptLists, SplitAtCharAndSplitAnyUseTheirOwnDefaults)
{
    StringList list;
    // For LF the CRs vanish along with the empty items at both ends, and the blank line between x
    // and y stays.
    list.SplitAtChar(ZelString("\r\nx\r\n\r\ny\r\n"), '\n');  // options 5 for LF
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"x", "", "y"}));
    // The earlier items are replaced, not added to. For another character the leading empty item
    // stays and the one after the last separator is dropped.
    list.SplitAtChar(ZelString(";x;"), ';');
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"", "x"}));
    StringList separators;
    separators.Add(ZelString(","));
    separators.Add(ZelString(";"));
    // Either separator splits, so the text falls into a, b, an empty item and c before the empty
    // one is dropped.
    list.SplitAny(ZelString("a,b;;c"), separators, StringList::kDropEmpty | StringList::kTrimItems);
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ScriptLists, JoinLeavesOutEmptyItemsOrTheLastSeparatorByItsOptions)
{
    StringList list;
    for (const char* item : {"a", "", "b"})
        list.Add(ZelString(item));
    EXPECT_STREQ(list.Join(",", 0).Text(), "a,,b");
    // In joining, kKeepInnerEmpty adds a separator after the last item, unlike its effect in
    // splitting.
    EXPECT_STREQ(list.Join(",", StringList::kKeepInnerEmpty).Text(), "a,,b,");
    EXPECT_STREQ(list.Join(",", StringList::kDropEmpty).Text(), "a,b");
    // JoinFrom leaves out the empty item, as Join does with kDropEmpty.
    EXPECT_STREQ(JoinFrom(list, ';').Text(), "a;b");
    EXPECT_STREQ(StringList().Join(", ").Text(), "");
}

TEST(ScriptLists, ItemsAreReachedByIndexWithinTheListOnly)
{
    StringList list;
    list.Add(ZelString("Alpha"));
    list.Add(ZelString(""));
    // Reading past the end gives an empty text, the same as reading the real empty item at index
    // 1, so Count is needed to tell them apart. Writing or removing outside the list changes
    // nothing.
    EXPECT_STREQ(list.GetAt(5).Text(), "");
    list.SetAt(5, ZelString("x"));
    list.RemoveAt(-1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf("alpha", true), -1);
    EXPECT_EQ(list.IndexOf("alpha", false), 0);
    // The result is the number of items removed, here the empty one at index 1.
    EXPECT_EQ(list.RemoveEmpty(), 1);
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"Alpha"}));
    StringList variables;
    // Variable 3 in an empty list becomes item 2, and the two places before it are filled with
    // empty texts.
    SetScriptVariable(variables, 3, ZelString("c"));
    EXPECT_EQ(ItemsOf(variables), (std::vector<std::string>{"", "", "c"}));
    // Numbers start at 1, so 0 has no place in the list and the call leaves it as it was.
    SetScriptVariable(variables, 0, ZelString("never"));
    EXPECT_EQ(variables.Count(), 3);
}

}  // namespace
}  // namespace qm
