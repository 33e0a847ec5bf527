// The results poll: what the tables sent taken into the event's boards on a tick, the
// questions it asks, and the end of the session.
#include "program/competition/Result.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoreLine.h"
#include "tests/support/MovementBuilder.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/Tabulink.h"

namespace qm {
namespace {

class WirelessPollTest : public WirelessSessionTest {
protected:
    void SetUp() override
    {
        // Rounds 1-3, two boards a round; round 1: table 1 1 v 4 (boards 1-2), table 2 2 v 5,
        // table 3 3 v 6 (pair 6 missing).
        movement = Mitchell(3, 6);
        MovementBuilder(*movement).Missing(6, true);
        host.options.UseBridgemate = false;
        Start();
        ASSERT_TRUE(session->Connected());
        host.timer.clear();
    }
    std::shared_ptr<cMovement> movement;
    // A row as the table sends it, at round 1 of session 1.
    void Sent(int table, int board, int ns, int ew, const QString& contract, const QString& result,
              const QString& seat = QStringLiteral("N"))
    {
        session->Link().SetResultEx(1, 1, 1, static_cast<qint16>(table), static_cast<qint16>(board),
                                    static_cast<qint16>(ns), static_cast<qint16>(ew), 0, seat, contract, result,
                                    QStringLiteral("H7"));
    }
    void LastRow(const QString& assignments)
    {
        Exec(Db(), {QStringLiteral("UPDATE ReceivedData SET ") + assignments
                    + QStringLiteral(" WHERE ID = (SELECT MAX(ID) FROM ReceivedData)")});
    }
    // Every result the movement expects (pair 6's are not), awards on the boards given.
    void SendAll(std::initializer_list<int> awarded = {})
    {
        for (int round = 1; round <= 3; ++round)
            for (int table = 1; table <= 3; ++table) {
                const int ns = movement->NSAtTable(table, round, false);
                const int ew = movement->EWAtTable(table, round, false);
                if (ns == 6 || ew == 6)
                    continue;
                const cIntegerList boards = movement->BoardsAtTable(table, round);
                for (int i = 1; i <= boards.Count(); ++i) {
                    const int board = boards.Item(i);
                    const bool award = std::find(awarded.begin(), awarded.end(), board) != awarded.end();
                    session->Link().SetResultEx(1, 1, static_cast<qint16>(round), static_cast<qint16>(table),
                                                static_cast<qint16>(board), static_cast<qint16>(ns),
                                                static_cast<qint16>(ew), 0, QStringLiteral("N"),
                                                award ? QString() : QStringLiteral("3NT"),
                                                award ? QString() : QStringLiteral("="), QStringLiteral("H7"));
                    if (award)
                        LastRow(QStringLiteral("Remarks = '60%-40%'"));
                }
            }
    }
    cScoreLine* Line(int board, int ns)
    {
        BoardPtr b = event->result.Board(board, 0, 1, false);
        if (!b)
            b = event->result.Board(board, 1, 1, false);
        if (!b)
            return nullptr;
        cBoard& cb = BoardOf(*b);
        for (int line = 1; line <= cb.ScoreLines(); ++line)
            if (cb.NSPair(line) == ns)
                return cb.ScoreLine(line).get();
        return nullptr;
    }
};

TEST_F(WirelessPollTest, TakesInResultsAndAwards)
{
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    Sent(1, 2, 1, 4, QString(), QString());
    LastRow(QStringLiteral("Remarks = '60%'"));  // "A+" alone
    Sent(2, 1, 2, 5, QString(), QString());
    LastRow(QStringLiteral("Remarks = 'ARBITRAL'"));  // "A" typed at the table
    session->ProcessResults();
    EXPECT_EQ(host.resultsArrived, 1);
    EXPECT_EQ(host.rescores, 1);
    EXPECT_EQ(host.resultsStored, 3) << "each stored result bars the session's deletion";
    EXPECT_EQ(host.timer, (std::vector<bool>{false, true}));

    cScoreLine* played = Line(1, 1);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->NSScore(), 400);
    cScoreLine* awarded = Line(2, 1);
    ASSERT_NE(awarded, nullptr);
    EXPECT_EQ(awarded->NSScore(), -102);
    EXPECT_EQ(awarded->ContractEtc, QStringLiteral("Awarded"));
    EXPECT_EQ(awarded->LeadCard, QString());  // "NoChange"
    EXPECT_EQ(awarded->Award(1), award::kAveragePlus);
    EXPECT_EQ(awarded->Award(2), award::kAverage);
    cScoreLine* average = Line(1, 2);
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(average->NSScore(), -102);
    EXPECT_EQ(average->Award(1), award::kAverage);
    EXPECT_EQ(average->Award(2), award::kAverage);

    // An idle tick changes nothing.
    session->ProcessResults();
    EXPECT_EQ(host.resultsArrived, 1);
}

TEST_F(WirelessPollTest, AnErasedResultRemovesTheLineAndMarksTheFileChanged)
{
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    session->ProcessResults();
    ASSERT_NE(Line(1, 1), nullptr);
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    LastRow(QStringLiteral("Erased = 1"));
    const int before = host.fileChanged;
    session->ProcessResults();
    EXPECT_EQ(Line(1, 1), nullptr);
    EXPECT_EQ(host.fileChanged, before + 1);
}

TEST_F(WirelessPollTest, ABadScoreAsksWhetherToSuspend)
{
    Sent(1, 1, 1, 4, QStringLiteral("9ZZ"), QStringLiteral("="));
    t.prompter.expect(QStringLiteral("Wireless Scoring Error"),
                      QStringLiteral("Bad score received from wireless scoring system, board 1, ")
                          + SessionTitle(1, false) + QStringLiteral(", section 1, 1 v. 4\r\n\r\nSuspend session?"),
                      MsgAnswer::No);
    session->ProcessResults();
    EXPECT_TRUE(session->Connected());
    EXPECT_EQ(Line(1, 1), nullptr);

    Sent(1, 2, 1, 4, QStringLiteral("9ZZ"), QStringLiteral("="));
    t.prompter.expect(QStringLiteral("Wireless Scoring Error"), MsgAnswer::Yes);
    session->ProcessResults();
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(host.menuStates, (std::vector<bool>{true, false}));
}

TEST_F(WirelessPollTest, AScoreTheBoardRefusesIsReportedWithItsReason)
{
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    session->ProcessResults();
    // East-West pair 4 again on board 1, against another pair: the board asks.
    Sent(2, 1, 2, 4, QStringLiteral("4S"), QStringLiteral("="));
    t.prompter.expect(QStringLiteral("Replace result?"), MsgAnswer::No);
    // The same pair both ways.
    Sent(2, 2, 2, 2, QStringLiteral("4S"), QStringLiteral("="));
    t.prompter.expect(QStringLiteral("Wireless Scoring Error"),
                      QStringLiteral(", Section 1, 2 v. 2:\r\n\r\nSame pair number for NS and EW"), MsgAnswer::OK);
    session->ProcessResults();
    EXPECT_EQ(Line(1, 2), nullptr);
}

TEST_F(WirelessPollTest, RepairsRoundZeroRowsAsTheDirectorAnswers)
{
    for (int board : {1, 2}) {
        Sent(1, board, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
        LastRow(QStringLiteral("Round = 0, PairNS = 1, PairEW = 2"));
    }
    host.suspectAnswers = {{true, true}};
    session->ProcessResults();
    ASSERT_EQ(host.suspectAsked.size(), 1u);
    EXPECT_EQ(host.suspectAsked[0], QStringLiteral("Board 1, Table 1: NS=1, EW=2"));
    EXPECT_NE(Line(1, 1), nullptr);
    EXPECT_NE(Line(2, 1), nullptr);

    // The next poll asks again; No adds the row as the table reported it.
    Sent(2, 3, 2, 5, QStringLiteral("3NT"), QStringLiteral("="));
    LastRow(QStringLiteral("Round = 0, PairNS = 2, PairEW = 9"));
    host.suspectAnswers = {{false, false}};
    session->ProcessResults();
    EXPECT_EQ(host.suspectAsked.size(), 2u);
    cScoreLine* asReported = Line(3, 2);
    ASSERT_NE(asReported, nullptr);
    EXPECT_EQ(asReported->EW, 9);
}

TEST_F(WirelessPollTest, ReportsUnknownMembershipNumbersAndSitOutEntries)
{
    host.members.SetDatabaseMode(true);
    session->Link().SetMemberNumber(1, 3, QStringLiteral("N"), 1234);
    session->Link().SetMemberNumber(1, 3, QStringLiteral("E"), 55);  // pair 6's seat
    t.prompter.expect(QStringLiteral("Invalid Membership Numbers Entered"),
                      QStringLiteral("The following membership/EBU numbers entered on wireless scoring devices were "
                                     "not recognised (each number is followed by @Table and Seat)\r\n\r\n"
                                     "1234@3North\r\n\r\nAlso, someone has entered a membership number for a "
                                     "sit-out position on their wireless scoring keypad.\r\n\r\nPlease check all "
                                     "competitor names settings."),
                      MsgAnswer::OK);
    session->ProcessResults();
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Information);
}

TEST_F(WirelessPollTest, AllResultsInOffersTheAwardsAndTheDisconnectionOncePerConnection)
{
    SendAll({3, 5});
    t.prompter.expect(QStringLiteral("Review Averages"),
                      QStringLiteral("During this session, averages were awarded on boards 3&5.  Do you wish to "
                                     "review these?"),
                      MsgAnswer::Yes);
    t.prompter.expect(QStringLiteral("Disconnect from Wireless Scoring System?"),
                      QStringLiteral("All expected results received.  Would you like to disconnect from the wireless "
                                     "scoring system"),
                      MsgAnswer::No);
    session->ProcessResults();
    EXPECT_EQ(host.membershipChecks, 1);
    EXPECT_EQ(host.reviews, (std::vector<std::pair<int, int>>{{1, 3}}));
    cScoreLine* awarded = Line(3, 1);
    ASSERT_NE(awarded, nullptr);
    EXPECT_EQ(awarded->Award(1), award::kAveragePlus);
    EXPECT_EQ(awarded->Award(2), award::kAverageMinus);
    EXPECT_TRUE(session->Connected());

    // Asked once for the connection.
    session->ProcessResults();
    EXPECT_EQ(host.membershipChecks, 1);
    EXPECT_EQ(host.timer.back(), true);
    EXPECT_EQ(host.sessionsFinished, 0) << "still connected";
}

TEST_F(WirelessPollTest, ASwissRoundAllInOffersTheNextRoundInsteadOfDisconnecting)
{
    MovementBuilder(*movement).SwissFlags(1);
    ASSERT_TRUE(event->competition.IsSwiss());
    SendAll();
    t.prompter.expect(QStringLiteral("Start next round?"),
                      QStringLiteral("All results for the current round have been received. Would you like to "
                                     "proceed to the next round?"),
                      MsgAnswer::Yes);
    session->ProcessResults();
    EXPECT_EQ(host.sessionsAdded, 1);
    EXPECT_TRUE(session->Connected());
    // Asked once for the connection.
    session->ProcessResults();
    EXPECT_EQ(host.sessionsAdded, 1);
}

TEST_F(WirelessPollTest, YesToTheDisconnectionEndsTheSession)
{
    SendAll();
    t.prompter.expect(QStringLiteral("Disconnect from Wireless Scoring System?"), MsgAnswer::Yes);
    session->ProcessResults();
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(host.menuStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.sessionsFinished, 1);
}

TEST_F(WirelessPollTest, ASuspendedPollKeepsTheRowsItReadMarked)
{
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    Sent(1, 2, 1, 4, QStringLiteral("9ZZ"), QStringLiteral("="));
    Sent(2, 3, 2, 5, QStringLiteral("3NT"), QStringLiteral("="));
    t.prompter.expect(QStringLiteral("Wireless Scoring Error"), MsgAnswer::Yes);
    session->ProcessResults();
    EXPECT_FALSE(session->Connected());
    EXPECT_NE(Line(1, 1), nullptr);
    EXPECT_EQ(Line(3, 2), nullptr);
    // The two rows read are marked, the third is left for the next poll.
    EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM ReceivedData WHERE Processed1 = 0")).toInt(), 1);
}

}  // namespace
}  // namespace qm
