// The stored play records: keys, storing, replacing and removing, and their piece of
// the results file.
#include "platform/Files.h"
#include "program/files/LinDataStore.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

namespace qm {

namespace {

// The bytes the store writes for itself, with nothing before or after, so tests can compare them
// or feed them straight to a reader.
QByteArray SavedPiece(const LinDataStore& store)
{
    BinaryWriter out;
    store.SaveLinData(out);
    return out.take();
}

}  // namespace

TEST(LinDataStore, KeysNameBoardSessionBoxAndNorthSouth)
{
    // The arguments run session, box, board, North-South number, but the key puts the board first:
    // (2, 3, 17, -4) gives B17S2B3N-4, a negative number keeping its sign.
    EXPECT_EQ(LinDataStore::LinDataKey(1, 1, 5, 12), "B5S1B1N12");
    EXPECT_EQ(LinDataStore::LinDataKey(2, 3, 17, -4), "B17S2B3N-4");
    const cLinData record{1, 1, 5, 12, QStringLiteral("pn|a|")};
    EXPECT_EQ(record.getKey(), "B5S1B1N12");
}

TEST(LinDataStore, StoresTrimmedReplacesAndRemovesOnBlank)
{
    LinDataStore store;
    EXPECT_FALSE(store.Present());
    EXPECT_EQ(store.GetLinData(1, 1, 5, 12), "");

    store.StoreLinData(1, 1, 5, 12, QStringLiteral("  pn|a|  "));
    store.StoreLinData(1, 1, 6, 12, QStringLiteral("pn|b|"));
    EXPECT_EQ(store.GetLinData(1, 1, 5, 12), "pn|a|");
    EXPECT_EQ(store.GetLinData(1, 2, 5, 12), "") << "another box is another key";

    store.StoreLinData(1, 1, 5, 12, QStringLiteral("pn|c|"));
    EXPECT_EQ(store.GetLinData(1, 1, 5, 12), "pn|c|");
    ASSERT_EQ(store.Records().size(), 2u) << "a second store replaces";

    // Text that is blank once trimmed removes the record instead of storing an empty one.
    store.StoreLinData(1, 1, 6, 12, QStringLiteral("   "));
    EXPECT_EQ(store.GetLinData(1, 1, 6, 12), "");
    EXPECT_EQ(store.GetLinData(1, 1, 5, 12), "pn|c|") << "the other record keeps its place";
    store.StoreLinData(1, 1, 9, 9, QString());  // nothing to remove
    EXPECT_EQ(store.Records().size(), 1u);
}

TEST(LinDataStore, PieceRoundTripsAndAnEmptyStoreSavesZero)
{
    LinDataStore empty;
    EXPECT_EQ(SavedPiece(empty), QByteArray::fromHex("0000"));

    LinDataStore store;
    store.StoreLinData(1, 1, 5, 12, QStringLiteral("pn|a|"));
    store.StoreLinData(2, 1, 3, 1004, QStringLiteral("pn|b|"));
    const QByteArray bytes = SavedPiece(store);
    // The values are 16-bit, low byte first: 2 records, then session 1, box 1, board 5,
    // North-South 12 (0c) and 5, the length of "pn|a|".
    EXPECT_EQ(bytes.left(12), QByteArray::fromHex("0200"
                                                  "0100"
                                                  "0100"
                                                  "0500"
                                                  "0c00"
                                                  "0500"));

    LinDataStore read;
    // A record the file does not hold, to show that restoring without append replaces what was
    // there.
    read.StoreLinData(7, 7, 7, 7, QStringLiteral("old"));
    BinaryReader in(bytes);
    // RestoreLinData only reads and hands back an action; the second pair of parentheses runs it
    // and changes the store.
    read.RestoreLinData(in, false)();
    EXPECT_EQ(read.Records(), store.Records());
    EXPECT_EQ(read.GetLinData(2, 1, 3, 1004), "pn|b|");
    EXPECT_EQ(read.GetLinData(7, 7, 7, 7), "") << "without append the store holds only the file's records";

    // A count of 0 leaves the store absent.
    BinaryReader zero(QByteArray::fromHex("0000"));
    read.RestoreLinData(zero, false)();
    EXPECT_FALSE(read.Present());
    EXPECT_EQ(read.GetLinData(1, 1, 5, 12), "");
}

TEST(LinDataStore, AppendKeepsAHeldKeyAndABadCountChangesNothing)
{
    LinDataStore store;
    store.StoreLinData(1, 1, 5, 12, QStringLiteral("held"));
    LinDataStore file;
    file.StoreLinData(1, 1, 5, 12, QStringLiteral("file"));
    file.StoreLinData(1, 1, 6, 12, QStringLiteral("new"));
    BinaryReader in(SavedPiece(file));
    // With append, 5/12 is in both stores and keeps "held", while 6/12 is only in the file and is
    // added, making two records.
    CommitAction commit = store.RestoreLinData(in, true);
    EXPECT_EQ(store.Records().size(), 1u) << "nothing changes before the commit";
    commit();
    EXPECT_EQ(store.GetLinData(1, 1, 5, 12), "held");
    EXPECT_EQ(store.GetLinData(1, 1, 6, 12), "new");

    // The count says 5 but a single 16-bit value follows, so the read is refused by an error
    // before there is any action to commit, and the two records stay.
    BinaryReader bad(
        QByteArray::fromHex("0500"
                            "0100"));
    EXPECT_TRUE(
        ExpectError([&] { store.RestoreLinData(bad, false); }, kUserError, "Bad play record count 5", "LinDataStore"));
    EXPECT_EQ(store.Records().size(), 2u);
}

}  // namespace qm
