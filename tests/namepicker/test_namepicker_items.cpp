// The list behind the picker, through the control's own members: order, lookups
// and the defaults for indexes that name no item.
#include "components/namepicker/NamePicker.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Fills a fresh NamePicker in each test and reads it back by index, with no painting or mouse
// involved. An index is a place in the sorted list, not the order of adding, so the expected
// numbers follow from how the texts compare. Selection, lookup by id and the retired mark are all
// checked against those places.
TEST(NamePickerList, SortsWithOnlyAToZFolded)
{
    NamePicker picker;
    // Folded to lower case, letters start at 0x61, so "_" (0x5F) comes before them; É (0xC9) is
    // not folded and lands after "z" (0x7A).
    for (const char* name : {"zeta", "_x", "Beta", "alpha", "\u00C9clair"})
        picker.AddPlayer(QString::fromUtf8(name), 1, 50);
    const QStringList expected{QStringLiteral("_x"), QStringLiteral("alpha"), QStringLiteral("Beta"),
                               QStringLiteral("zeta"), QString::fromUtf8("\u00C9clair")};
    ASSERT_EQ(picker.Count(), expected.size());
    for (int i = 0; i < picker.Count(); ++i)
        EXPECT_EQ(picker.Text(i), expected[i]) << i;
}

TEST(NamePickerList, TextsDifferingOnlyInCaseKeepTheirOrder)
{
    NamePicker picker;
    picker.AddPlayer(QStringLiteral("Smith, Jo"), 1, 50);
    picker.AddPlayer(QStringLiteral("Adams, Al"), 3, 50);
    picker.AddPlayer(QStringLiteral("SMITH, JO"), 2, 50);
    // Adams sorts to 0; the two Smiths compare equal and stay as added, id 1 before id 2.
    EXPECT_EQ(picker.MemberID(1), 1);
    EXPECT_EQ(picker.MemberID(2), 2);

    picker.SelectFirstStarting(QStringLiteral("SMI"));
    EXPECT_EQ(picker.SelectedItem(), 1);
    EXPECT_EQ(picker.SelectCount(), 1);
    // No entry starts with the text: the selection stays.
    picker.SelectFirstStarting(QStringLiteral("Q"));
    EXPECT_EQ(picker.SelectedItem(), 1);
    picker.SelectFirstStarting(QString());  // empty matches the first entry
    EXPECT_EQ(picker.SelectedItem(), 0);
}

TEST(NamePickerList, IndexesNamingNoItemGiveTheDefaults)
{
    NamePicker picker;
    picker.AddPlayer(QStringLiteral("Brown"), 12, 48.5);
    picker.Retired(5, 1);  // nothing to do
    picker.setSelectedItem(0);
    // One before the list, one just past its single item, and one far outside.
    for (int index : {-1, 1, 99}) {
        EXPECT_DOUBLE_EQ(picker.ParScore(index), 50.0) << index;
        EXPECT_EQ(picker.MemberID(index), -1) << index;
        EXPECT_EQ(picker.PartnerID(index), -1) << index;
        EXPECT_EQ(picker.Text(index), QString()) << index;
        EXPECT_EQ(picker.IsPair(index), 0) << index;
        EXPECT_EQ(picker.Retired(index), 0) << index;
        EXPECT_EQ(picker.SelectedItemArray(index), -1) << index;
    }
    EXPECT_EQ(picker.SelectedItemArray(0), 0);
    EXPECT_DOUBLE_EQ(picker.ParScore(0), 48.5);
    picker.setSelectedItem(7);  // names no item: clears the selection
    EXPECT_EQ(picker.SelectedItem(), -1);
    EXPECT_EQ(picker.SelectCount(), 0);
}

TEST(NamePickerList, PairsCarryBothPlayersAndAreNeverFoundAsPlayers)
{
    NamePicker picker;
    // "Jones & Smith" sorts before "Smith", so the pair is item 0 and the player item 1.
    picker.AddPair(QStringLiteral("Jones & Smith"), 7, QStringLiteral("Jones"), 8, QStringLiteral("Smith"), 52.5);
    picker.AddPlayer(QStringLiteral("Smith"), 7, 50);
    EXPECT_EQ(picker.IsPair(0), 1);
    EXPECT_EQ(picker.PartnerID(0), 8);
    EXPECT_EQ(picker.IsPair(1), 0);
    EXPECT_EQ(picker.PartnerID(1), -1);
    // Id 7 is also the pair's first member, yet the search passes over the pair; id 8 exists only
    // inside it and is not found.
    EXPECT_EQ(picker.FindPlayer(7), 1);
    EXPECT_EQ(picker.FindPlayer(8), -1);

    // Any non-zero value, here 5, reads back as 1.
    picker.Retired(1, 5);
    EXPECT_EQ(picker.Retired(1), 1);
    picker.Retired(1, 0);
    EXPECT_EQ(picker.Retired(1), 0);
    picker.Clear();
    EXPECT_EQ(picker.Count(), 0);
}

}  // namespace
}  // namespace qm
