// The deals of the boards in the HandRecord table, and the sample results that fill
// the boards still without one.
#include "tests/support/ExpectError.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(HandRecordClasses, HoldingsAreNormalisedAndIllegalCardsRefused)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    // A holding is stored without blanks, in capitals, from the ace down, with the ten as T. "q 10
    // k2 a" holds Q, T, K, 2 and A and becomes AKQT2. A lone 1 also means the ten, and a card
    // given twice is kept once.
    const Case cases[] = {{"q 10 k2 a", "AKQT2"},
                          {"kk", "K"},
                          {"2345", "5432"},
                          {"1", "T"},
                          {"10", "T"},
                          {"A A", "A"},
                          {"AKQJT98765432", "AKQJT98765432"},
                          {"", ""}};
    for (const Case& c : cases) {
        bmHand hand;
        hand.SetHeartHolding(QString::fromLatin1(c.given));
        EXPECT_EQ(hand.HeartHolding(), QString::fromLatin1(c.stored)) << c.given;
    }
    // A 0 is refused on its own although "10" is accepted, and in "AK1Z" the illegal letter comes
    // after cards that are legal.
    for (const char* bad : {"x", "A-K", "0", "AK1Z"}) {
        bmHand hand;
        // A holding is set first, so that the check at the end shows a refused text changing
        // nothing: "AK1Z" must not leave AK behind.
        hand.SetClubHolding(QStringLiteral("K2"));
        EXPECT_TRUE(ExpectError([&] { hand.SetClubHolding(QString::fromLatin1(bad)); }, kUserError,
                                QStringLiteral("Illegal card specified"), QStringLiteral("bmHand")))
            << bad;
        EXPECT_EQ(hand.ClubHolding(), QStringLiteral("K2"));
    }
}

TEST(HandRecordClasses, HandNamesDealsAndTheSet)
{
    bmHand hand;
    // Names are stored in full whatever form was given: "south" becomes South and "Nth" becomes
    // North.
    hand.SetHandName(QStringLiteral("south"));
    EXPECT_EQ(hand.HandName(), QStringLiteral("South"));
    hand.SetHandName(QStringLiteral("Nth"));
    EXPECT_EQ(hand.HandName(), QStringLiteral("North"));
    // An empty name is refused like an unknown one, and the name set before stays.
    for (const QString& bad : {QStringLiteral("Z"), QString()}) {
        EXPECT_TRUE(ExpectError([&] { hand.SetHandName(bad); }, kUserError,
                                QStringLiteral("Illegal hand name specified"), QStringLiteral("bmHand")));
    }
    EXPECT_EQ(hand.HandName(), QStringLiteral("North"));

    // A new deal is in section 1 with board number 0, and its hands already have their names and
    // hold no cards.
    const bmDeal deal;
    EXPECT_EQ(deal.SectionNo, 1);
    EXPECT_EQ(deal.BoardNumber, 0);
    EXPECT_EQ(deal.WestHand().HandName(), QStringLiteral("West"));
    EXPECT_EQ(deal.EastHand().SpadeHolding(), QString());

    bmHandRecords records;
    // newBoard returns a reference to the stored deal, so the spades set through it are found
    // again by getBoardNo below.
    records.newBoard(5, 1).SouthHand().SetSpadeHolding(QStringLiteral("AK"));
    // Board and section together form the key: board 5 is refused a second time in section 1 but
    // accepted in section 2.
    EXPECT_TRUE(ExpectError([&] { records.newBoard(5, 1); }, err::KeyAlreadyExists,
                            QStringLiteral("This key is already associated with an element of this collection")));
    records.newBoard(5, 2);
    EXPECT_EQ(records.numberOfBoards(), 2);
    // Without a section, getBoardNo looks in section 1. A board that is not there gives a null
    // pointer and no exception, so a caller has to test for it.
    EXPECT_EQ(records.getBoardNo(5)->SouthHand().SpadeHolding(), QStringLiteral("AK"));
    EXPECT_EQ(records.getBoardNo(6), nullptr);
    // Deal takes a position counted from 1, not a board number. With two boards, position 3
    // raises, unlike an absent board in getBoardNo.
    EXPECT_EQ(records.Deal(2).SectionNo, 2);
    EXPECT_TRUE(
        ExpectError([&] { records.Deal(3); }, err::SubscriptOutOfRange, QStringLiteral("Subscript out of range")));
}

class HandRecordsTest : public WirelessTest {
protected:
    // The Tabulink is kept here, because the deals are written and read through it.
    void SetUp() override { object = primed(eventPath()); }
    std::unique_ptr<Tabulink> object;
};

TEST_F(HandRecordsTest, DealsWrittenReadBackTheSame)
{
    EXPECT_FALSE(object->getHandRecords()) << "no table";
    bmHandRecords none;
    // Writing an empty set still creates the table; otherwise the count below would have nothing
    // to query.
    none.WriteToDatabase(*object);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM HandRecord")).toInt(), 0);
    EXPECT_FALSE(object->getHandRecords()) << "an empty table";

    bmHandRecords records;
    bmDeal& seven = records.newBoard(7);
    seven.NorthHand().SetSpadeHolding(QStringLiteral("AKQ"));
    seven.WestHand().SetClubHolding(QStringLiteral("T98"));
    records.newBoard(3, 2).EastHand().SetDiamondHolding(QStringLiteral("2"));
    records.WriteToDatabase(*object);
    const std::optional<bmHandRecords> read = object->getHandRecords();
    // Reading an empty optional is undefined, so the test stops here if no deals came back.
    ASSERT_TRUE(read);
    ASSERT_EQ(read->numberOfBoards(), 2);
    EXPECT_EQ(read->getBoardNo(7)->NorthHand().SpadeHolding(), QStringLiteral("AKQ"));
    EXPECT_EQ(read->getBoardNo(7)->WestHand().ClubHolding(), QStringLiteral("T98"));
    // A suit without cards is stored as empty text and not as null, since a single null, as set
    // below, makes the whole read fail.
    EXPECT_EQ(read->getBoardNo(7)->WestHand().SpadeHolding(), QString());
    EXPECT_EQ(read->getBoardNo(3, 2)->EastHand().DiamondHolding(), QStringLiteral("2"));

    // Only board 3 is changed, yet board 7 is not returned either: the read gives all the deals or
    // none.
    Exec(eventPath(), {QStringLiteral("UPDATE HandRecord SET WestClubs = NULL WHERE Board = 3")});
    EXPECT_FALSE(object->getHandRecords()) << "one null: none at all";
    Exec(eventPath(), {QStringLiteral("UPDATE HandRecord SET WestClubs = 'x' WHERE Board = 3")});
    EXPECT_FALSE(object->getHandRecords()) << "an illegal card";
}

TEST_F(HandRecordsTest, AFailedWriteKeepsTheOldDeals)
{
    bmHandRecords old;
    old.newBoard(1).NorthHand().SetSpadeHolding(QStringLiteral("A"));
    old.WriteToDatabase(*object);
    // A board the table refuses, after one it takes.
    Exec(eventPath(), {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON HandRecord WHEN NEW.Board = 9 "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
    // Board 2 is accepted before board 9 is refused. Unless the whole replacement is one
    // transaction, the file would be left with board 2 and without the old board 1.
    bmHandRecords next;
    next.newBoard(2);
    next.newBoard(9);
    EXPECT_THROW(next.WriteToDatabase(*object), Error);
    const std::optional<bmHandRecords> read = object->getHandRecords();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->numberOfBoards(), 1);
    EXPECT_EQ(read->Deal(1).NorthHand().SpadeHolding(), QStringLiteral("A"));
}

// ---------------------------------------------------------------- sample results

TEST_F(HandRecordsTest, DiagFillsTheBoardsWithoutResults)
{
    // Tables 1 and 2 have board 1 and table 3 has boards 1 and 2, of which board 2 already has an
    // erased row. Table 4 runs from board 9 to 7, an empty range. That leaves three boards to
    // fill: board 1 at tables 1, 2 and 3.
    Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, LowBoard, "
                                      "HighBoard) VALUES (1, 1, 1, 4, 14, 1, 1), (1, 2, 1, 5, 15, 1, 1), "
                                      "(1, 3, 1, 6, 16, 1, 2), (1, 4, 1, 7, 17, 9, 7)"),
                       QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, Erased) "
                                      "VALUES (1, 3, 1, 2, 1)")});
    object->Diag();
    // The second run finds a row for each board and must add none. The total of 4 at the end,
    // three samples and the erased row, confirms it.
    object->Diag();
    // The erased row was inserted without a contract, so this condition leaves only the samples.
    const QList<QVariantList> rows = Rows(
        eventPath(), QStringLiteral("SELECT \"Table\", Board, PairNS, Contract, Declarer, \"NS/EW\", Result, Processed "
                                    "FROM ReceivedData WHERE Contract IS NOT NULL ORDER BY \"Table\", Board"));
    ASSERT_EQ(rows.size(), 3);
    // The results follow the order of the tables: one down at table 1, just made at table 2, one
    // over at table 3.
    const char* results[] = {"-1", "=", "+1"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i][0].toInt(), i + 1);
        EXPECT_EQ(rows[i][1].toInt(), 1);
        EXPECT_EQ(rows[i][3].toString(), QStringLiteral("3 NT"));
        // The declarer is the pair sitting North-South, in line with the N expected in the next
        // column.
        EXPECT_EQ(rows[i][4].toInt(), rows[i][2].toInt());
        EXPECT_EQ(rows[i][5].toString(), QStringLiteral("N"));
        EXPECT_EQ(rows[i][6].toString(), QString::fromLatin1(results[i]));
        EXPECT_EQ(rows[i][7].toInt(), 0);
    }
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM ReceivedData")).toInt(), 4);
}

TEST_F(HandRecordsTest, TheSessionTableLockMembersRefuse)
{
    // Both are called without an object, so they have to be static. The unlocking member gives the
    // same text, which names LockSessionTable.
    for (auto member : {&Tabulink::LockSessionTable, &Tabulink::UnlockSessionTable}) {
        EXPECT_TRUE(ExpectError([&] { member(); }, wdb::kErrorNumber,
                                QStringLiteral("LockSessionTable should never be called"),
                                QStringLiteral("BridgematePro")));
    }
}

}  // namespace
}  // namespace qm
