// The hand set: keys and order, navigation, the summary and the calculated seat.
#include "HandFixtures.h"

#include <gtest/gtest.h>

namespace qm::test {
namespace {

// Puts a copy of board 1's deal under another key; short deals lose North's clubs.
void AddDeal(cHandSet& set, qint16 board, qint16 box, qint16 session, bool complete = true)
{
    // Selecting a board creates it if it is missing and makes it current, so this has to come
    // before CurrentBoard. East is never entered, so the set must still be calculating East;
    // otherwise setting West would raise an error.
    set.SelectBoard(board, box, session);
    HandPtr deal = set.CurrentBoard();
    SetSeat(*deal, QStringLiteral("N"), complete ? kNorth : QStringLiteral("65;A53;J107;"));
    SetSeat(*deal, QStringLiteral("S"), kSouth);
    SetSeat(*deal, QStringLiteral("W"), kWest);
}

TEST(HandSet, NewSetHoldsOneEmptyBoardAndReportsNone)
{
    cHandSet set;
    EXPECT_FALSE(set.AnyBoardsSet());
    EXPECT_EQ(set.GetStats(), QStringLiteral("None"));
    ASSERT_EQ(set.Deals().size(), 1u);
    EXPECT_EQ(set.CurrentBoard()->Key(), QStringLiteral("B1S1B0"));
    EXPECT_EQ(set.BoardNumber(), 1);
}

TEST(HandSet, KeepsDealOrderAndReplacesInPlace)
{
    cHandSet set;
    AddDeal(set, 3, 1, 1);
    AddDeal(set, 2, 0, 2);
    AddDeal(set, 5, 0, 1);
    QStringList keys;
    for (const HandPtr& d : set.Deals())
        keys << d->Key();
    // The deals were added as boards 3, 2 and 5, but box 1 sorts after box 0 whatever its board,
    // and session 2 after session 1.
    EXPECT_EQ(keys.join(u' '), QStringLiteral("B1S1B0 B5S1B0 B2S2B0 B3S1B1"));

    auto replacement = std::make_shared<cHand>();
    replacement->boardNo = 5;
    // Insert puts the new object in the place of the deal with the same key and leaves the count
    // at four. The current board is then the new object too, not the one selected here.
    set.SelectBoard(5, 0, 1);
    set.Insert(replacement);
    EXPECT_EQ(set.Deals().at(1), replacement);
    EXPECT_EQ(set.CurrentBoard(), replacement);
    EXPECT_EQ(set.Deals().size(), 4u);

    EXPECT_EQ(set.GetHand(9, 0, 1), nullptr);
    EXPECT_EQ(ErrorText([&] { set.SelectBoard(0, 0, 1); }), QStringLiteral("Illegal board number 0"));
}

TEST(HandSet, NavigationCreatesMissingBoards)
{
    cHandSet set;
    AddDeal(set, 4, 2, 1);
    EXPECT_EQ(set.BoardID(), QStringLiteral("B:4"));
    // The neighbour is created and returned, but the current board stays at 4. On board 1 there is
    // no lower number, so PreviousBoard returns board 1 itself.
    HandPtr next = set.NextBoard();
    EXPECT_EQ(next->Key(), QStringLiteral("B5S1B2"));
    EXPECT_TRUE(next->IsEmpty());
    EXPECT_EQ(set.BoardNumber(), 4);
    EXPECT_EQ(set.PreviousBoard()->Key(), QStringLiteral("B3S1B2"));
    set.SelectBoard(1, 0, 1);
    EXPECT_EQ(set.PreviousBoard()->Key(), QStringLiteral("B1S1B0"));

    // Board 5 is last only because NextBoard created it above. FirstBoardInSession likewise
    // creates its board, which raises the number of sessions to 3.
    EXPECT_EQ(set.LastBoardInSession(1)->Key(), QStringLiteral("B5S1B2"));
    EXPECT_EQ(set.FirstBoardInSession(3)->Key(), QStringLiteral("B1S3B0"));
    EXPECT_EQ(set.LastBoardInBox(2, 1)->Key(), QStringLiteral("B5S1B2"));
    EXPECT_EQ(set.NumberOfSessions(), 3);
    EXPECT_EQ(set.LastBoxnoInSession(1), 2);
    EXPECT_TRUE(set.BoxNoExists(1, 2));
    EXPECT_TRUE(set.AnyBoardsSetIn(2, 1));
    EXPECT_FALSE(set.AnyBoardsSetOtherThanIn(2, 1));
    // The empty boards created on the way do not count as active; board 4 is the one with cards.
    EXPECT_EQ(set.ActiveBoards().size(), 1u);
    EXPECT_EQ(set.GetBoardNumbers(1, 2).ToString(), QStringLiteral("4"));

    set.ClearBoxAndSession(2, 1);
    EXPECT_FALSE(set.AnyBoardsSet());
    EXPECT_EQ(set.CurrentBoard()->Key(), QStringLiteral("B1S1B0"));
}

TEST(HandSet, StatsForTwoSessions)
{
    cHandSet set;
    for (qint16 b = 1; b <= 24; ++b) {
        AddDeal(set, b, 0, 1);
        AddDeal(set, b, 0, 2, b <= 22);
    }
    // In session 2, boards 23 and 24 lack North's clubs, so they get a line of their own.
    EXPECT_EQ(set.GetStats(), QStringLiteral("1st Session 1-24\r\n2nd Session 1-22\r\n2nd Session Incomplete 23-24"));
}

TEST(HandSet, StatsLabelBoxesAboveOne)
{
    cHandSet set;
    AddDeal(set, 1, 1, 1);
    AddDeal(set, 2, 1, 1);
    AddDeal(set, 4, 1, 1);
    AddDeal(set, 1, 2, 1);
    AddDeal(set, 2, 2, 1, false);
    // Box 1 is listed without a label; from box 2 on, the letter is put before the board number.
    EXPECT_EQ(set.GetStats(), QStringLiteral("1-2, 4\r\nB:1\r\nIncomplete B:2"));
}

TEST(HandSet, CalculatedSeatChangesForEveryDealOrNone)
{
    cHandSet set;
    AddDeal(set, 1, 0, 1);
    AddDeal(set, 2, 0, 1);
    set.SetCalculateWest(true);
    EXPECT_TRUE(set.GetHand(2, 0, 1)->CalculateWest());
    EXPECT_EQ(set.GetHand(2, 0, 1)->GetHand(QStringLiteral("W"), false), kWest);
    // A board created later takes over the set's calculated seat.
    EXPECT_TRUE(set.NextBoard()->CalculateWest());

    // A partly entered East hand blocks the change.
    set.SelectBoard(9, 0, 1);
    // West is calculated by now, so East can be entered. One card leaves the deal incomplete, and
    // West cannot be worked out to replace it.
    SetSeat(*set.CurrentBoard(), QStringLiteral("E"), QStringLiteral("A;;;"));
    EXPECT_FALSE(set.CanChangeCalculateWest());
    EXPECT_EQ(ErrorText([&] { set.SetCalculateWest(false); }),
              QStringLiteral("Hand set contains one or more hands which cannot be set to the desired entry order."));

    // A complete deal with a duplicated card fails part way: nothing changes.
    cHandSet dup;
    // Board 1 is good and comes first, so it could already have been changed when board 2 fails.
    // The checks below show that it keeps its old seat.
    AddDeal(dup, 1, 0, 1);
    dup.SelectBoard(2, 0, 1);
    SetSeat(*dup.CurrentBoard(), QStringLiteral("N"), kNorth);
    SetSeat(*dup.CurrentBoard(), QStringLiteral("S"), kNorth);
    SetSeat(*dup.CurrentBoard(), QStringLiteral("W"), kWest);
    EXPECT_EQ(ErrorText([&] { dup.SetCalculateWest(true); }), QStringLiteral("Duplicate card: S6"));
    EXPECT_FALSE(dup.CalculateWest());
    EXPECT_FALSE(dup.GetHand(1, 0, 1)->CalculateWest());
}

TEST(HandSet, SwapEWBySession)
{
    cHandSet set;
    AddDeal(set, 1, 0, 1);
    AddDeal(set, 1, 0, 2);
    // A session number limits the swap to that session, while -1 takes in all of them. Session 2
    // is thus swapped twice and ends as it began, while session 1 stays swapped.
    set.SwapEW(2);
    EXPECT_EQ(set.GetHand(1, 0, 1)->GetHand(QStringLiteral("W"), false), kWest);
    EXPECT_EQ(set.GetHand(1, 0, 2)->GetHand(QStringLiteral("W"), false), kEast);
    set.SwapEW(-1);
    EXPECT_EQ(set.GetHand(1, 0, 1)->GetHand(QStringLiteral("W"), false), kEast);
    EXPECT_EQ(set.GetHand(1, 0, 2)->GetHand(QStringLiteral("W"), false), kWest);

    // A complete deal with a duplicated card stops the swap: no deal is swapped.
    SetSeat(*set.GetHand(1, 0, 2), QStringLiteral("S"), kNorth);
    EXPECT_EQ(ErrorText([&] { set.SwapEW(-1); }), QStringLiteral("Duplicate card: S6"));
    // Session 1's deal comes before the faulty one and is complete, yet it must not have been
    // swapped.
    EXPECT_EQ(set.GetHand(1, 0, 1)->GetHand(QStringLiteral("W"), false), kEast);
}

}  // namespace
}  // namespace qm::test
