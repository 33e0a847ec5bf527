// The deal model: holdings, the calculated seat, checks, turning the deal, and the
// HTML diagram.
#include "HandFixtures.h"

#include <gtest/gtest.h>

namespace qm::test {
namespace {

struct CountCase {
    const char* holding;
    int cards;
};

class CardCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CardCountTest, CountsEachCardOnceInTheFirstFourSuits)
{
    EXPECT_EQ(cHand::CardCount(QString::fromLatin1(GetParam().holding)), GetParam().cards);
}

// A repeated card counts once, so AAK gives 2. In "kqx;1;t;" the x is dropped while a lone 1 and a
// t both mean a ten: 2 + 1 + 1 = 4. In the five-part holding the last part is ignored, which
// leaves 4, and dashes count as no cards.
INSTANTIATE_TEST_SUITE_P(Holdings, CardCountTest,
                         ::testing::Values(CountCase{"AKQ;;;", 3}, CountCase{"AAK", 2},
                                           CountCase{"AK;QJT9;8765;432", 13}, CountCase{"10 9 8;;;", 3},
                                           CountCase{"kqx;1;t;", 4}, CountCase{"A;K;Q;J;T", 4},
                                           CountCase{"-;-;-;-", 0}));

TEST(NormaliseSuit, ReadsTensAnyWayAndDropsOtherCharacters)
{
    EXPECT_EQ(hands::NormaliseSuit(QStringLiteral("10 9 8")), QStringLiteral("T98"));
    EXPECT_EQ(hands::NormaliseSuit(QStringLiteral("kqx")), QStringLiteral("KQ"));
    EXPECT_EQ(hands::NormaliseSuit(QStringLiteral("1")), QStringLiteral("T"));
    // The cards also come back in rank order, and in the next check a holding with two suits is
    // padded to four.
    EXPECT_EQ(hands::NormaliseSuit(QStringLiteral("t2a")), QStringLiteral("AT2"));
    EXPECT_EQ(hands::NormaliseHolding(QStringLiteral("a;k")), QStringLiteral("A;K;;"));
}

struct BoardCase {
    int board;
    const char* dealer;
    const char* vulnerability;
    const char* pbn;
};

class DealerTest : public ::testing::TestWithParam<BoardCase> {};

TEST_P(DealerTest, FollowsTheSixteenBoardCycle)
{
    cHand hand;
    hand.boardNo = static_cast<qint16>(GetParam().board);
    EXPECT_EQ(hand.Dealer(), QString::fromLatin1(GetParam().dealer));
    EXPECT_EQ(hand.Vulnerability(), QString::fromLatin1(GetParam().vulnerability));
    EXPECT_EQ(hand.PBNVulnerability(), QString::fromLatin1(GetParam().pbn));
}

// The dealer moves on one seat per board, so board 7 has the third dealer, South. Vulnerability
// also moves one step per board but skips one more after every fourth: board 5 would repeat board
// 2's, and board 7 is 6 + 1 = 7 steps from board 1, which modulo 4 is the fourth state, both.
// Boards 17 and 32 repeat 1 and 16.
INSTANTIATE_TEST_SUITE_P(
    Boards, DealerTest,
    ::testing::Values(BoardCase{1, "North", "Love All", "None"}, BoardCase{2, "East", "NS Vulnerable", "NS"},
                      BoardCase{3, "South", "EW Vulnerable", "EW"}, BoardCase{4, "West", "Both Vulnerable", "All"},
                      BoardCase{7, "South", "Both Vulnerable", "All"}, BoardCase{9, "North", "EW Vulnerable", "EW"},
                      BoardCase{13, "North", "Both Vulnerable", "All"}, BoardCase{16, "West", "EW Vulnerable", "EW"},
                      BoardCase{17, "North", "Love All", "None"}, BoardCase{32, "West", "EW Vulnerable", "EW"}));

TEST(CalculatedSeat, IsWorkedOutFromTheOtherThree)
{
    for (bool west : {false, true}) {
        cHand hand = MakeDeal(1, west);
        EXPECT_TRUE(hand.Complete());
        EXPECT_TRUE(hand.IsValid(false)) << hand.LastError().toStdString();
        EXPECT_EQ(hand.GetHand(QStringLiteral("E"), false), kEast);
        EXPECT_EQ(hand.GetHand(QStringLiteral("W"), false), kWest);
        // L stands for whichever of East and West was entered and not calculated, so it changes
        // with the setting.
        EXPECT_EQ(hand.GetHand(QStringLiteral("L"), false), west ? kEast : kWest);
        EXPECT_EQ(hand.CalculatedHand(), west ? kWest : kEast);
        // Hand number 2 is the entered one of the East and West pair and number 3 the calculated
        // one. These numbers therefore do not stand for fixed seats.
        EXPECT_EQ(hand.GetHandName(2), west ? QStringLiteral("East") : QStringLiteral("West"));
        EXPECT_EQ(hand.GetHandName(3), west ? QStringLiteral("West") : QStringLiteral("East"));
    }
}

TEST(CalculatedSeat, CannotBeSetByAnyName)
{
    cHand hand;
    for (const char* seat : {"E", "East", "e"}) {
        EXPECT_EQ(ErrorText([&] { SetSeat(hand, QString::fromLatin1(seat), QStringLiteral("A;;;")); }),
                  QStringLiteral("Attempting to set calculated hand."));
        EXPECT_EQ(
            ErrorText([&] { hand.UpdateHolding(QString::fromLatin1(seat), QStringLiteral("S"), QStringLiteral("A")); }),
            QStringLiteral("Attempting to set calculated hand."));
    }
    // The refused calls must leave nothing behind, so the hand is still empty after all six
    // attempts.
    EXPECT_TRUE(hand.IsEmpty());
    EXPECT_EQ(ErrorText([&] { hand.GetHand(QStringLiteral("X"), false); }), QStringLiteral("Illegal hand name."));
    EXPECT_EQ(
        ErrorText([&] { hand.UpdateHolding(QStringLiteral("N"), QStringLiteral("Trumps"), QStringLiteral("A")); }),
        QStringLiteral("Illegal suit name Trumps"));
}

TEST(CalculatedSeat, IncompleteDealNamesTheShortHand)
{
    cHand hand;
    SetSeat(hand, QStringLiteral("N"), kNorth);
    // East can be worked out only from three full hands. South is checked before West, so South is
    // named while both are short, and West once South has been filled.
    EXPECT_EQ(ErrorText([&] { hand.GetHand(QStringLiteral("E"), true); }),
              QStringLiteral("South hand doesn't contain 13 cards"));
    SetSeat(hand, QStringLiteral("S"), kSouth);
    EXPECT_EQ(ErrorText([&] { hand.GetHand(QStringLiteral("E"), true); }),
              QStringLiteral("West hand doesn't contain 13 cards"));
}

TEST(UpdateHolding, ReportsWhetherTheSuitChanged)
{
    cHand hand;
    EXPECT_TRUE(hand.UpdateHolding(QStringLiteral("north"), QStringLiteral("hearts"), QStringLiteral("10 x 9")));
    // Both texts are compared after they are normalised: "10 x 9" and "t9" both stand for ten and
    // nine, so the second call changes nothing and returns false.
    EXPECT_FALSE(hand.UpdateHolding(QStringLiteral("N"), QStringLiteral("H"), QStringLiteral("t9")));
    EXPECT_EQ(hand.GetHand(QStringLiteral("N"), false), QStringLiteral("-;109;-;-"));
    EXPECT_EQ(hand.GetHand(QStringLiteral("N"), true), QStringLiteral(";109;;"));
    EXPECT_TRUE(hand.SomeCardsSpecified());
    EXPECT_FALSE(hand.IsEmpty());
}

TEST(Validation, DuplicateTenOfHeartsIsFound)
{
    cHand hand;
    hand.boardNo = 1;
    // All three entered hands have 13 cards, and the ten of hearts is in both North and South.
    // Complete goes by the card counts and is therefore true; IsValid finds the duplicate. The ten
    // is typed as 10 in one hand and T in the other, and the message writes it as 10.
    SetSeat(hand, QStringLiteral("N"), QStringLiteral("AKQJ;AK10;AKQ;AKQ"));
    SetSeat(hand, QStringLiteral("S"), QStringLiteral("1098;QJ10;JT9;JT98"));
    SetSeat(hand, QStringLiteral("W"), QStringLiteral("7654;9876;876;65"));
    EXPECT_TRUE(hand.Complete());
    EXPECT_FALSE(hand.IsValid(false));
    EXPECT_EQ(hand.LastError(), QStringLiteral("Duplicate card: H10"));
}

struct ShortCase {
    const char* north;
    bool ewBeforeSouth;
    const char* message;
};

class ShortHandTest : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortHandTest, NamesTheFirstHandWithoutThirteenCards)
{
    cHand hand;
    SetSeat(hand, QStringLiteral("N"), QString::fromLatin1(GetParam().north));
    SetSeat(hand, QStringLiteral("S"), QStringLiteral("AKQ;;;"));
    EXPECT_FALSE(hand.IsValid(GetParam().ewBeforeSouth));
    EXPECT_EQ(hand.LastError(), QString::fromLatin1(GetParam().message));
}

// South has three cards and West none in every case, so the message depends on North and on the
// order of the checks. A spade suit of 13 plus the ace of hearts makes 14. Once North has 13
// cards, false names South next and true names West, the entered seat of the East and West pair.
INSTANTIATE_TEST_SUITE_P(Messages, ShortHandTest,
                         ::testing::Values(ShortCase{"AKQJT98765432;A;;", false, "North has 14 cards."},
                                           ShortCase{"A;;;", false, "North only has 1 card."},
                                           ShortCase{"", false, "North  has no cards."},
                                           ShortCase{"AKQJT98765432;;;", false, "South only has 3 cards."},
                                           ShortCase{"AKQJT98765432;;;", true, "West  has no cards."}));

TEST(ChangeCalculatedSeat, IsFreeUntilEastWestCardsAreEntered)
{
    cHand empty;
    // With no cards entered there is nothing to convert, so the seat can go either way.
    empty.SetCalculateWest(true);
    empty.SetCalculateWest(false);
    EXPECT_FALSE(empty.CalculateWest());

    cHand partial;
    SetSeat(partial, QStringLiteral("N"), kNorth);
    // East cannot be worked out while the deal is incomplete, so this single West card could not
    // be exchanged for an East hand. The change is refused and the setting stays as it was.
    SetSeat(partial, QStringLiteral("W"), QStringLiteral("Q;;;"));
    EXPECT_FALSE(partial.CanSwitchEW());
    EXPECT_EQ(ErrorText([&] { partial.SetCalculateWest(true); }),
              QStringLiteral("Cannot change calculated seat after entering East or West cards."));
    EXPECT_FALSE(partial.CalculateWest());

    cHand full = MakeDeal();
    // In a complete deal the calculated East hand is worked out and takes the place of the entered
    // West hand; West is calculated from then on. The four hands themselves stay the same.
    full.SetCalculateWest(true);
    EXPECT_EQ(full.GetHand(QStringLiteral("E"), false), kEast);
    EXPECT_EQ(full.GetHand(QStringLiteral("W"), false), kWest);
    // East is now entered and kept in stored form, ready for every writer.
    EXPECT_EQ(full.StoredHolding(2), QStringLiteral("AK87;QT4;AK98;95"));
}

TEST(SwapEW, ExchangesEastAndWestOfACompleteDeal)
{
    cHand hand = MakeDeal();
    // East is still the calculated seat after the swap, so the old East cards are now stored as
    // West's, under hand number 2.
    hand.SwapEW();
    EXPECT_EQ(hand.GetHand(QStringLiteral("W"), false), kEast);
    EXPECT_EQ(hand.GetHand(QStringLiteral("E"), false), kWest);
    EXPECT_EQ(hand.StoredHolding(2), QStringLiteral("AK87;QT4;AK98;95"));

    cHand partial;
    SetSeat(partial, QStringLiteral("W"), QStringLiteral("A;;;"));
    // An incomplete deal has no East hand to exchange; the call leaves it unchanged and raises no
    // error.
    partial.SwapEW();
    EXPECT_EQ(partial.GetHand(QStringLiteral("W"), true), QStringLiteral("A;;;"));
}

TEST(Rotation, TurnsTheDealAndComesBackRound)
{
    cHand hand = MakeDeal();
    // Direction 0 passes every hand on to the next seat clockwise: North's cards go to East,
    // East's to South, and so on. Four such turns restore the deal.
    hand.RotateHand(0);
    EXPECT_EQ(hand.GetHand(QStringLiteral("N"), false), kWest);
    EXPECT_EQ(hand.GetHand(QStringLiteral("E"), false), kNorth);
    EXPECT_EQ(hand.GetHand(QStringLiteral("S"), false), kEast);
    EXPECT_EQ(hand.GetHand(QStringLiteral("W"), false), kSouth);
    for (int i = 0; i < 3; ++i)
        hand.RotateHand(0);
    EXPECT_EQ(hand.GetHand(QStringLiteral("N"), false), kNorth);
    EXPECT_EQ(hand.GetHand(QStringLiteral("W"), false), kWest);

    // Direction 2 turns the other way, so North receives East's cards and a turn in direction 0
    // undoes it. Direction 1 is a half turn, and two of them restore the deal.
    hand.RotateHand(2);
    EXPECT_EQ(hand.GetHand(QStringLiteral("N"), false), kEast);
    hand.RotateHand(0);
    hand.RotateHand(1);
    EXPECT_EQ(hand.GetHand(QStringLiteral("N"), false), kSouth);
    EXPECT_EQ(hand.GetHand(QStringLiteral("E"), false), kWest);
    hand.RotateHand(1);
    hand.RotateHand(7);  // not a direction: nothing moves
    EXPECT_EQ(hand.GetHand(QStringLiteral("N"), false), kNorth);
    EXPECT_EQ(hand.GetHand(QStringLiteral("E"), false), kEast);

    cHand partial;
    partial.boardNo = 5;
    EXPECT_EQ(ErrorText([&] { partial.RotateHand(0); }),
              QStringLiteral("Board 5 isn't complete so cannot be rotated."));
}

TEST(Order, BoxComesBeforeSessionBeforeBoard)
{
    // Deal a has the higher board and session but the lower box, so it comes first only if the box
    // is compared before the other two.
    cHand a, b;
    a.boardNo = 9;
    a.SessionNo = 2;
    a.boxNo = 0;
    b.boardNo = 1;
    b.SessionNo = 1;
    b.boxNo = 1;
    EXPECT_TRUE(a.ComesBefore(b));
    EXPECT_FALSE(b.ComesBefore(a));
    // A deal must not come before itself: sorting and ordered lookup need a strict order.
    EXPECT_FALSE(a.ComesBefore(a));
    EXPECT_EQ(a.Key(), QStringLiteral("B9S2B0"));
}

TEST(Symbols, SuitNamesAndSymbols)
{
    EXPECT_EQ(cHand::SuitIndex(QStringLiteral(" clubs")), 3);
    EXPECT_EQ(cHand::SuitIndex(QStringLiteral("Spades")), 0);
    EXPECT_EQ(ErrorText([] { cHand::SuitIndex(QStringLiteral("x")); }), QStringLiteral("Unrecognised suit name"));
    EXPECT_EQ(cHand::SuitSymbol(1), QStringLiteral("<font color=\"red\">&hearts;</font>"));
    // Suits run from 0 to 3, so 4 is the first index past the end.
    EXPECT_THROW(cHand::SuitSymbol(4), Error);
}

// ---------------------------------------------------------------------------
// HTML diagram

TEST(HtmlDiagram, LaysOutTheFourHandsRoundTheCentreBox)
{
    // North holds spades, South hearts and West diamonds, which leaves clubs for East.
    cHand hand = OneSuitEach(7, 0, 1, 2);
    hand.SessionNo = 2;
    hand.boxNo = 2;
    const QString html = hand.WriteAsHTML(true);
    const QStringList lines = html.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table>\r\n")));
    // The text begins with a line break, so the first piece of the split is empty and the markup
    // starts at index 1.
    EXPECT_EQ(lines.at(0), QString());
    EXPECT_EQ(lines.at(4), QStringLiteral("\t<tr><td></td><th align=right>North</th></tr>"));
    EXPECT_EQ(lines.at(9), QStringLiteral("\t<td><table>"));
    EXPECT_EQ(lines.at(10), QStringLiteral("<tr><td align=center>&spades;</td><td>AKQJ1098765432</td></tr>"));
    EXPECT_EQ(lines.at(11),
              QStringLiteral("<tr><td align=center><font color=\"red\">&hearts;</font></td><td>-</td></tr>"));
    // Box 2 puts the letter B before the board number, and the argument true adds the session
    // line. Board 7 has South as dealer and both sides vulnerable.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "\r\n<b><font color=yellow>2nd Session<br>Board B:7<br>Both Vulnerable<br>Dealer South</font></b>\r\n")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<td valign=top><table>\r\n<tr><td align=center>&spades;</td><td>-</td></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td align=center>&clubs;</td><td>AKQJ1098765432</td></tr>")));

    // Box 0 has no letter. The session number is still 2, but false leaves its line out.
    hand.boxNo = 0;
    const QString noSession = hand.WriteAsHTML(false);
    EXPECT_TRUE(noSession.contains(QStringLiteral("\r\n<b><font color=yellow>Board 7<br>")));

    // The diagram shows the four hands, so it must not change when the other seat is calculated.
    cHand west = hand;
    west.SetCalculateWest(true);
    EXPECT_EQ(west.WriteAsHTML(false), noSession);
}

TEST(HtmlDiagram, IncompleteDealRaisesAndWritesNothing)
{
    cHand hand;
    SetSeat(hand, QStringLiteral("N"), kNorth);
    // The assignment takes place only if WriteAsHTML returns, so an error leaves this string
    // empty.
    QString html;
    EXPECT_EQ(ErrorText([&] { html = hand.WriteAsHTML(false); }),
              QStringLiteral("South hand doesn't contain 13 cards"));
    EXPECT_TRUE(html.isEmpty());
}

}  // namespace
}  // namespace qm::test
