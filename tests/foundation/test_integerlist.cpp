// cIntegerList: its text forms, set operations and edges.

#include "program/foundation/IntegerList.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace qm {
namespace {

// Goes through Add for every item, so the items may be given in any order and the list sorts them.
cIntegerList ListOf(std::initializer_list<qint16> items)
{
    cIntegerList list;
    for (qint16 item : items)
        list.Add(item);
    return list;
}

struct SetToCase {
    const char* text;
    std::vector<qint16> items;
};

class IntegerListSetToTest : public ::testing::TestWithParam<SetToCase> {};

TEST_P(IntegerListSetToTest, ReadsTheText)
{
    // The 99 is in no expected result, so a SetTo that added to the old items instead of replacing
    // them would fail in every case.
    cIntegerList list = ListOf({99});
    list.SetTo(QLatin1String(GetParam().text));
    EXPECT_EQ(list.items(), GetParam().items) << GetParam().text;
}

// A blank text gives no items, but an empty item between or after separators counts as 0. A number
// is read as far as its digits go, so "x" is 0 and "3x" is 3. A range may run downwards, its
// missing end is 0, and anything after the second number is dropped: "3-5-7" is 3 to 5. A minus at
// the start of a number is its sign, so "-5--3" runs from -5 to -3. Ranges that end at 32767 must
// stop there without wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerListSetToTest,
    ::testing::Values(
        SetToCase{"1-3,5&7", {1, 2, 3, 5, 7}}, SetToCase{"5-3", {3, 4, 5}}, SetToCase{" 2 - 4 ", {2, 3, 4}},
        SetToCase{"", {}}, SetToCase{"   ", {}}, SetToCase{"1,,3", {0, 1, 3}}, SetToCase{"1,3,", {0, 1, 3}},
        SetToCase{"x", {0}}, SetToCase{"3x", {3}}, SetToCase{"3-5-7", {3, 4, 5}}, SetToCase{"5-", {0, 1, 2, 3, 4, 5}},
        SetToCase{"-3", {-3}}, SetToCase{"-5--3", {-5, -4, -3}}, SetToCase{"1-3, 5, 7-8", {1, 2, 3, 5, 7, 8}},
        SetToCase{"32760-32767", {32760, 32761, 32762, 32763, 32764, 32765, 32766, 32767}},
        SetToCase{"-32768", {-32768}}, SetToCase{"-32768--32766&32767", {-32768, -32767, -32766, 32767}}));

// SetTo stores items as it reads, so a failure leaves the list partly filled: 4 is in, 32768
// throws, and 6 is never reached.
TEST(IntegerListTest, OverflowKeepsTheItemsReadBefore)
{
    cIntegerList list;
    try {
        list.SetTo(QStringLiteral("4,32768,6"));
        ADD_FAILURE() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    EXPECT_EQ(list.items(), std::vector<qint16>{4});

    // Only a minus sign makes room for 32768.
    for (const char* text : {"32768", "-32769", "1-32768"}) {
        // In "1-32768" the minus separates the ends of a range, so the end is a positive 32768 and
        // overflows like the first text.
        try {
            list.SetTo(QLatin1String(text));
            ADD_FAILURE() << "no overflow for " << text;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::Overflow) << text;
        }
    }
}

TEST(IntegerListTest, TextFormsRoundTrip)
{
    // Given out of order on purpose: both texts must come out ascending. The readable one joins
    // neighbours, so 1, 2, 3 becomes "1-3" and 7, 8 becomes "7-8".
    const cIntegerList list = ListOf({8, 1, 3, 2, 7, 5});
    EXPECT_EQ(list.ToString(), QStringLiteral("1&2&3&5&7&8"));
    EXPECT_EQ(list.ToPrettyString(), QStringLiteral("1-3, 5, 7-8"));
    for (const QString& text : {list.ToString(), list.ToPrettyString()}) {
        cIntegerList back;
        back.SetTo(text);
        EXPECT_EQ(back, list) << text.toStdString();
    }
    EXPECT_EQ(ListOf({-3, 12}).ToString(), QStringLiteral("-3&12"));
    EXPECT_EQ(cIntegerList().ToString(), QString());
    EXPECT_EQ(cIntegerList().ToPrettyString(), QString());
    EXPECT_EQ(ListOf({4}).ToPrettyString(), QStringLiteral("4"));
    EXPECT_EQ(ListOf({4, 5}).ToPrettyString(), QStringLiteral("4-5"));
    // One negative item empties the whole readable text, the 2 included, so this form loses data
    // for such lists and ToString must be used.
    EXPECT_EQ(ListOf({-1, 2}).ToPrettyString(), QString());
    // No 16-bit value follows 32767, so the search for the end of a run must not step past it.
    EXPECT_EQ(ListOf({32765, 32766, 32767}).ToPrettyString(), QStringLiteral("32765-32767"));
    EXPECT_EQ(ListOf({1, 32767}).ToPrettyString(), QStringLiteral("1, 32767"));
}

// Random sets, with some of the extremes, read back from both text forms (the
// readable form only for sets without negative items, which it cannot write).
TEST(IntegerListTest, RandomSetsRoundTripThroughBothTextForms)
{
    // The fixed seed repeats the same rounds on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20261213);
    const qint16 extremes[] = {-32768, -32767, -1, 0, 1, 32766, 32767};
    for (int round = 0; round < 300; ++round) {
        // Even rounds draw from 0 upwards and check both forms; odd rounds use the full 16-bit
        // range and check ToString only.
        const bool nonNegative = round % 2 == 0;
        std::uniform_int_distribution<int> value(nonNegative ? 0 : -32768, 32767);
        cIntegerList list;
        for (qint16 extreme : extremes)
            if (random() % 2 && (!nonNegative || extreme >= 0))
                list.Add(extreme);
        // Up to 39 runs of one to four numbers. The count may be 0, and without extremes the empty
        // list is tested as well.
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            const int start = value(random);
            const int run = static_cast<int>(random() % 4);  // runs give the readable form its ranges
            // The counter is an int so that it can pass 32767 and end the loop. A start of 32766
            // with run 3 is cut to 32766 and 32767.
            for (int v = start; v <= std::min(start + run, 32767); ++v)
                list.Add(static_cast<qint16>(v));
        }
        cIntegerList back;
        back.SetTo(list.ToString());
        ASSERT_EQ(back, list) << list.ToString().toStdString();
        if (nonNegative) {
            cIntegerList pretty;
            pretty.SetTo(list.ToPrettyString());
            ASSERT_EQ(pretty, list) << list.ToPrettyString().toStdString();
        }
    }
}

TEST(IntegerListTest, AddRemoveAndQueries)
{
    cIntegerList list = ListOf({3, 7});
    // Adding an item that is there and removing one that is not both leave the list as it was,
    // without an error.
    list.Add(3);
    list.Remove(5);
    EXPECT_EQ(list.items(), (std::vector<qint16>{3, 7}));
    EXPECT_EQ(list.Count(), 2);
    // Positions count from 1, so 0 and Count() + 1 are the first ones refused.
    EXPECT_EQ(list.Item(1), 3);
    EXPECT_EQ(list.Item(2), 7);
    EXPECT_THROW(list.Item(0), Error);
    EXPECT_THROW(list.Item(3), Error);
    EXPECT_TRUE(list.Contains(7));
    EXPECT_FALSE(list.Contains(5));
    // The argument need not be in the list: the result is the smallest item above it, or 0 when
    // there is none.
    EXPECT_EQ(list.NextAfter(3), 7);
    EXPECT_EQ(list.NextAfter(0), 3);
    EXPECT_EQ(list.NextAfter(9), 0);
    list.Remove(3);
    EXPECT_EQ(list.items(), std::vector<qint16>{7});
}

TEST(IntegerListTest, NearestLargestSmallest)
{
    // 4 is equally far from 2 and 6, and the smaller item wins the tie.
    EXPECT_EQ(ListOf({2, 6}).NearestTo(4), 2);
    EXPECT_EQ(ListOf({2, 6}).NearestTo(5), 6);
    EXPECT_EQ(cIntegerList().NearestTo(4), 0);
    // The distance between these two items is 65535, so it has to be worked out in more than 16
    // bits.
    EXPECT_EQ(ListOf({-32768, 32767}).NearestTo(32767), 32767);
    EXPECT_EQ(ListOf({-32768, 32767}).NearestTo(-32768), -32768);
    EXPECT_EQ(cIntegerList().Largest(), -1);
    // The argument is the answer for an empty list only; with items 4 and 9 it plays no part and 4
    // is returned.
    EXPECT_EQ(cIntegerList().Smallest(5), 5);
    EXPECT_EQ(ListOf({4, 9}).Largest(), 9);
    EXPECT_EQ(ListOf({4, 9}).Smallest(5), 4);
    EXPECT_TRUE(cIntegerList().IsEmpty());
}

TEST(IntegerListTest, RangesMergesAndCopies)
{
    cIntegerList list = ListOf({7});
    // Adds to the list in spite of its name: the 7 stays. A limit of 0 adds nothing.
    list.SetToAllIntegersUpTo(3);
    EXPECT_EQ(list.items(), (std::vector<qint16>{1, 2, 3, 7}));
    list.SetToAllIntegersUpTo(0);
    EXPECT_EQ(list.Count(), 4);
    list.AddAllIntegersBetween(5, 3);
    EXPECT_EQ(list.items(), (std::vector<qint16>{1, 2, 3, 4, 5, 7}));

    cIntegerList other = ListOf({10, 2});
    // The 2 is in both lists, and the merge below still holds it once.
    EXPECT_TRUE(list.Overlaps(other));
    EXPECT_FALSE(list.Overlaps(ListOf({20})));
    EXPECT_FALSE(list.Overlaps(cIntegerList()));
    list.MergeIn(other);
    EXPECT_EQ(list.ToString(), QStringLiteral("1&2&3&4&5&7&10"));

    cIntegerList copy = list.Clone();
    // A clone shares no items with its source, so the 11 must not show up there.
    copy.Add(11);
    EXPECT_FALSE(list.Contains(11));
    EXPECT_EQ(list.AllItemsUpTo(4).ToString(), QStringLiteral("1&2&3&4"));

    cIntegerList all;
    // The limits may come in either order. The list can hold the full range, and only Count fails
    // on it; Smallest and Largest still work.
    all.AddAllIntegersBetween(32767, -32768);
    EXPECT_THROW(all.Count(), Error) << "65536 items do not fit a 16-bit count";
    EXPECT_EQ(all.Smallest(), -32768);
    EXPECT_EQ(all.Largest(), 32767);
}

}  // namespace
}  // namespace qm
