// The results poll: what the tables sent taken into the event's boards on a tick, the
// questions it asks, and the end of the session.
#include "program/competition/Result.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ResultEntryData.h"
#include "program/scoring/ScoreLine.h"
#include "platform/Error.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFile.h"
#include "program/wireless/TableLogoff.h"
#include "program/wireless/windows/ForceLogoffWindow.h"
#include "program/names/SqliteMemberStore.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/QuietReaderHost.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "tests/wirelessdb/DatabaseLocker.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/Tabulink.h"

#include <QPushButton>
#include <QTest>

#include <map>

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
              const QString& seat = QStringLiteral("N"), const QString& lead = QStringLiteral("H7"))
    {
        session->Link().SetResultEx(1, 1, 1, static_cast<qint16>(table), static_cast<qint16>(board),
                                    static_cast<qint16>(ns), static_cast<qint16>(ew), 0, seat, contract, result, lead);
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
    // The terminals' server as a second connection to the database: it waits at most
    // half a second for a lock, as the servers do.
    std::unique_ptr<Tabulink> Terminals()
    {
        terminalSettings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, PathFolder(Db()));
        terminalSettings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue, PathFileName(Db()));
        return std::make_unique<Tabulink>(
            TabulinkEnvironment{terminalSettings, t.clock, nullptr, QStringLiteral("TERMINALS"), 500});
    }
    SettingsStore terminalSettings;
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

// A director's award keyed at a table (the remark a terminals' server writes) reads as
// the same award typed into a result cell: a percentage stays that percentage, and an
// award that does not read is asked about, naming the board and the pairs.
TEST_F(WirelessPollTest, AnAwardKeyedAtATableReadsAsTheSameAwardTyped)
{
    const struct {
        const char* remarks;
        bool stored;
        qint16 ns;
        qint16 ew;
    } cases[] = {
        {"30%-70%", true, award::kPercentZero + 30, award::kPercentZero + 70},
        {"60%-40%", true, award::kAveragePlus, award::kAverageMinus},
        {"45%-50%", true, award::kPercentZero + 45, award::kAverage},
        {"30%-70%-50%", false, 0, 0},
        {"130%-70%", false, 0, 0},
        {"30-70%", false, 0, 0},
    };
    int board = 1;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.remarks);
        Sent(1, board, 1, 4, QString(), QString());
        LastRow(QStringLiteral("Remarks = '%1'").arg(QString::fromLatin1(k.remarks)));
        if (!k.stored)
            t.prompter.expect(QStringLiteral("Wireless Scoring Error"),
                              QStringLiteral("board %1, ").arg(board) + SessionTitle(1, false)
                                  + QStringLiteral(", section 1, 1 v. 4\r\n\r\nDirector's award "),
                              MsgAnswer::No);
        session->ProcessResults();
        t.prompter.verifyDone();
        const cScoreLine* line = Line(board++, 1);
        ASSERT_EQ(line != nullptr, k.stored);
        if (!line)
            continue;
        EXPECT_EQ(line->NSScore(), nsscore::kAwarded);
        EXPECT_EQ(line->Award(1), k.ns);
        EXPECT_EQ(line->Award(2), k.ew);
    }
    EXPECT_TRUE(session->Connected());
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
    EXPECT_EQ(host.menuStates, (std::vector<bool>{false, true, false}));
}

// A row is stored as it reads or asked about: a contract without its level is no
// board not played, and a lead that is no card is not stored as the lead.
TEST_F(WirelessPollTest, ARowIsStoredAsItReadsOrAskedAbout)
{
    const struct {
        const char* contract;  // as the terminal leaves it in the row
        const char* lead;
        bool stored;
        qint16 score;  // boards 1 to 3: none, North-South, East-West vulnerable
        bool leadKept;
    } cases[] = {
        {"3NT", "H7", true, 400, true}, {"3NT", "ZZ", true, 600, false}, {"3NT", "10S", true, 400, true},
        {"NT", "H7", false, 0, false},  {"N4S", "H7", false, 0, false},  {"X4S", "H7", false, 0, false},
        {"P4S", "H7", false, 0, false},
    };
    int board = 1;
    for (const auto& k : cases) {
        SCOPED_TRACE((QString::fromLatin1(k.contract) + " lead " + k.lead).toStdString());
        Sent(1, board, 1, 4, QStringLiteral("3NT"), QStringLiteral("="), QStringLiteral("N"),
             QString::fromLatin1(k.lead));
        LastRow(QStringLiteral("Contract = '%1'").arg(QString::fromLatin1(k.contract)));
        if (!k.stored)
            t.prompter.expect(QStringLiteral("Wireless Scoring Error"), MsgAnswer::No);
        session->ProcessResults();
        const cScoreLine* line = Line(board++, 1);
        ASSERT_EQ(line != nullptr, k.stored) << (line ? line->ContractEtc.toStdString() : std::string());
        if (!line)
            continue;
        EXPECT_EQ(line->NSScore(), k.score);
        EXPECT_EQ(line->LeadCard.isEmpty(), !k.leadKept) << line->LeadCard.toStdString();
    }
}

// A lead is kept as the terminal keyed it; the board's rows (the traveller, the entry
// grid) read it back as the card it is, a ten keyed as "T" included.
TEST_F(WirelessPollTest, ALeadKeyedAtTheTableReadsBackAsTheCardKeyed)
{
    const struct {
        const char* keyed;
        const char* shown;
    } cases[] = {{"HT", "10H"}, {"TH", "10H"}, {"H10", "10H"}, {"SQ", "QS"}, {"CX", "xC"}};
    int board = 1;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.keyed);
        Sent(1, board, 1, 4, QStringLiteral("3NT"), QStringLiteral("="), QStringLiteral("N"),
             QString::fromLatin1(k.keyed));
        session->ProcessResults();
        BoardPtr b = event->result.Board(board++, 0, 1, false);
        ASSERT_TRUE(b);
        const std::optional<cResultEntryData> row = BoardOf(*b).GetResultData(1, 0, false);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->LeadString(), QString::fromLatin1(k.shown));
    }
}

TEST_F(WirelessPollTest, AScoreTheBoardRefusesIsReportedWithItsReason)
{
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    session->ProcessResults();
    // East-West pair 4 again on board 1, against another pair: the poll asks nothing and
    // stores nothing, and says which line it clashes with.
    Sent(2, 1, 2, 4, QStringLiteral("4S"), QStringLiteral("="));
    t.prompter.expect(QStringLiteral("Wireless Scoring Error"),
                      QStringLiteral(", Section 1, 2 v. 4:\r\n\r\nEW pair 4 has already played this board\r\n\r\n"
                                     "Result of 2 v. 4 on board 1 clashes with the result of 1 v. 4 and has not been "
                                     "stored"),
                      MsgAnswer::OK);
    // The same pair both ways.
    Sent(2, 2, 2, 2, QStringLiteral("4S"), QStringLiteral("="));
    t.prompter.expect(QStringLiteral("Wireless Scoring Error"),
                      QStringLiteral(", Section 1, 2 v. 2:\r\n\r\nSame pair number for NS and EW"), MsgAnswer::OK);
    session->ProcessResults();
    EXPECT_EQ(Line(1, 2), nullptr);
}

// A table's correction that would give a pair a second line on the board (its
// East-West pair mistyped as another table's) is not stored, whatever the terminals
// send next: the board keeps one result per pair, and the report names the board, the
// pairs and every line the result clashes with.
TEST_F(WirelessPollTest, ACorrectionThatWouldGiveAPairTwoLinesIsNotStoredAndIsNamed)
{
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    Sent(2, 1, 2, 5, QStringLiteral("4S"), QStringLiteral("="));
    session->ProcessResults();
    // Table 1 corrects its result, keying pair 5 for pair 4.
    Sent(1, 1, 1, 5, QStringLiteral("3NT"), QStringLiteral("+1"));
    t.prompter.expect(QStringLiteral("Wireless Scoring Error"),
                      QStringLiteral("NS pair 1 has already played this board\r\n\r\nResult of 1 v. 5 on board 1 "
                                     "clashes with the results of 1 v. 4 and 2 v. 5 and has not been stored"),
                      MsgAnswer::OK);
    session->ProcessResults();
    t.prompter.verifyDone();
    EXPECT_EQ(host.notStored, QStringList{QStringLiteral("Result of 1 v. 5 on board 1 clashes with the results of 1 v. "
                                                         "4 and 2 v. 5 and has not been stored")});
    BoardPtr b = event->result.Board(1, 0, 1, false);
    ASSERT_TRUE(b);
    const cBoard& board = BoardOf(*b);
    ASSERT_EQ(board.ScoreLines(), 2);
    EXPECT_EQ((std::pair<int, int>{board.NSPair(1), board.EWPair(1)}), (std::pair<int, int>{1, 4}));
    EXPECT_EQ((std::pair<int, int>{board.NSPair(2), board.EWPair(2)}), (std::pair<int, int>{2, 5}));
    EXPECT_EQ(board.NSScore(1), 400);
    // The correction of the same pairs is the table's own line: it replaces it.
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("+1"));
    session->ProcessResults();
    EXPECT_EQ(board.NSScore(1), 430);
    EXPECT_EQ(board.ScoreLines(), 2);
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

// Scoring > Wireless scoring > Unlock Table, a table, Logoff, Yes: the seats of the
// table go from the terminals' database, and the names the director gave the pairs
// seated there (the moving East-West pair too) stay through the names poll after it. A
// table of a missing pair logged off is no sit-out entry either.
TEST_F(WirelessPollTest, ALogoffClearsTheTablesSeatsAndKeepsTheEventsNames)
{
    host.members.SetDatabaseMode(true);
    cCompetition& c = event->competition;
    const std::map<std::pair<int, bool>, std::pair<QString, QString>> names{
        {{1, false}, {QStringLiteral("Ann Able"), QStringLiteral("Bob Baker")}},
        {{4, true}, {QStringLiteral("Cy Cole"), QStringLiteral("Di Dunn")}},
        {{3, false}, {QStringLiteral("Ed Eyre"), QStringLiteral("Flo Ford")}},
    };
    const auto pair = [&](int number, bool ew) {
        return event->result.MakeSureCompetitorExists(c.MakeSectionAndNumber(1, static_cast<qint16>(number)), ew);
    };
    for (const auto& [who, players] : names) {
        pair(who.first, who.second)->Player1Name = players.first;
        pair(who.first, who.second)->Player2Name = players.second;
    }
    // The names window's Done writes them to the tables; the poll takes them back as written.
    session->WriteAllPlayerNames();
    session->ProcessResults();
    Tabulink& bm = session->Link();
    ASSERT_EQ(bm.getLoggedOnPlayerNames(1, 1), QStringLiteral("Ann Able;Bob Baker;Cy Cole;Di Dunn"));
    for (const qint16 table : {1, 3}) {
        SCOPED_TRACE(table);
        bm.LogOnTableEx(1, table, true, QStringLiteral("DEV-%1").arg(table));
        TableLogoff logoff(bm, {});
        frmForceLogoff window(logoff, t.prompter);
        bool hasTables = false;
        window.Initialise(c, 1, hasTables);
        ASSERT_TRUE(hasTables);
        window.PickRow(1);
        t.prompter.expect(QStringLiteral("Log off table"), QStringLiteral("Force log off of table A%1?").arg(table),
                          MsgAnswer::Yes);
        QTest::mouseClick(window.bOK, Qt::LeftButton);
        t.prompter.verifyDone();
        EXPECT_EQ(TableLogoff::TidyPlayerNames(bm.getLoggedOnPlayerNames(1, table)), QString());
        session->ProcessResults();
        t.prompter.verifyDone();
        for (const auto& [who, players] : names) {
            EXPECT_EQ(pair(who.first, who.second)->Player1Name, players.first) << who.first;
            EXPECT_EQ(pair(who.first, who.second)->Player2Name, players.second) << who.first;
        }
    }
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
    EXPECT_EQ(host.menuStates, (std::vector<bool>{false, true, false}));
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

// While the director reads any box of the poll, the database is free: the terminals'
// server writes a result (waiting at most half a second) and the next tick takes it in.
TEST_F(WirelessPollTest, ResultsSentWhileABoxIsShownGoInAndComeAtTheNextTick)
{
    std::unique_ptr<Tabulink> terminals = Terminals();
    int sentDuring = 0;
    // Each box writes one more board for pair 3, as table 3 plays it.
    const auto sendDuringBox = [&] {
        const auto board = static_cast<qint16>(20 + sentDuring++);
        EXPECT_NO_THROW(terminals->SetResultEx(1, 1, 1, 3, board, 3, 6, 0, QStringLiteral("N"), QStringLiteral("2H"),
                                               QStringLiteral("="), QStringLiteral("C2")));
    };
    host.whileSuspectShown = sendDuringBox;
    t.prompter.whileShown = [&](const Message&) { sendDuringBox(); };
    struct Case {
        const char* box;
        int boxes;  // shown in the tick
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"suspicious result", 1,
         [&] {
             Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
             LastRow(QStringLiteral("Round = 0, PairNS = 1, PairEW = 2"));
             host.suspectAnswers = {{true, false}};
         }},
        {"failed repair", 2,
         [&] {
             Sent(2, 9, 2, 5, QStringLiteral("3NT"), QStringLiteral("="));
             LastRow(QStringLiteral("Round = 0"));
             host.suspectAnswers = {{true, false}};
             t.prompter.expect(QStringLiteral("Failed to fix the problem"), MsgAnswer::OK);
         }},
        {"bad score", 1,
         [&] {
             Sent(1, 2, 1, 4, QStringLiteral("9ZZ"), QStringLiteral("="));
             t.prompter.expect(QStringLiteral("Wireless Scoring Error"), QStringLiteral("Suspend session?"),
                               MsgAnswer::No);
         }},
        {"refused score", 1,
         [&] {
             Sent(2, 4, 2, 2, QStringLiteral("4S"), QStringLiteral("="));
             t.prompter.expect(QStringLiteral("Wireless Scoring Error"), QStringLiteral("Same pair number"),
                               MsgAnswer::OK);
         }},
        {"clashing result", 1,
         [&] {
             Sent(2, 1, 2, 4, QStringLiteral("4S"), QStringLiteral("="));
             t.prompter.expect(QStringLiteral("Wireless Scoring Error"), QStringLiteral("clashes with"), MsgAnswer::OK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const int before = sentDuring;
        c.arrange();
        session->ProcessResults();
        ASSERT_EQ(sentDuring, before + c.boxes);
        t.prompter.verifyDone();
        EXPECT_TRUE(session->Connected());
        // The next tick takes in what was sent meanwhile, and asks nothing.
        session->ProcessResults();
        for (int board = 20 + before; board < 20 + sentDuring; ++board)
            EXPECT_NE(Line(board, 3), nullptr) << "board " << board;
    }
    EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM ReceivedData WHERE Processed1 = 0")).toInt(), 0);
}

// Another program holding the database beyond the poll's wait: the tick ends quietly,
// still connected with the timer on, and the rows come in once it lets go.
TEST_F(WirelessPollTest, ABusyDatabaseLeavesTheRowsToTheFirstTickAfterItIsFree)
{
    struct Case {
        const char* lock;
        bool writer;
    };
    for (const Case c : {Case{"exclusive", false}, Case{"writer's", true}}) {
        SCOPED_TRACE(c.lock);
        const int board = c.writer ? 2 : 1;
        Sent(1, board, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
        {
            DatabaseLocker locker(QStringLiteral(QM_LOCKER), Db(), c.writer);
            ASSERT_TRUE(locker.locked());
            host.timer.clear();
            EXPECT_NO_THROW(session->ProcessResults());
            EXPECT_TRUE(session->Connected());
            EXPECT_EQ(host.timer, (std::vector<bool>{false, true}));
            // Under a writer's lock the rows can still be read and are taken in; their
            // marks wait for the lock to go.
            EXPECT_EQ(Line(board, 1) != nullptr, c.writer);
            locker.release();
        }
        const int arrived = host.resultsArrived;
        session->ProcessResults();
        EXPECT_NE(Line(board, 1), nullptr);
        EXPECT_EQ(host.resultsArrived, arrived + (c.writer ? 0 : 1)) << "taken in once";
        EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM ReceivedData WHERE Processed1 = 0")).toInt(), 0);
    }
}

// A row read again, because its mark was never written (the program was stopped after
// taking it in), changes nothing: no question, no changed event, the same saved lines.
TEST_F(WirelessPollTest, ARowTakenInAgainChangesNothing)
{
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    Sent(1, 2, 1, 4, QString(), QString());
    LastRow(QStringLiteral("Remarks = '60%-40%'"));
    Sent(2, 3, 2, 5, QStringLiteral("4S"), QStringLiteral("+1"));
    Sent(2, 4, 2, 5, QStringLiteral("."), QString());
    session->ProcessResults();
    const auto lines = [this] {
        QStringList text;
        for (const auto& [board, ns] : {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 2}}) {
            const cScoreLine* line = Line(board, ns);
            if (!line) {
                text << QStringLiteral("none");
                continue;
            }
            text << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(line->NS())
                        .arg(line->EW)
                        .arg(line->NSScore())
                        .arg(line->ContractEtc, line->LeadCard)
                        .arg(line->Award(1))
                        .arg(line->Award(2));
        }
        return text;
    };
    const QStringList first = lines();
    const int arrived = host.resultsArrived;
    const int stored = host.resultsStored;
    const int changedFile = host.fileChanged;
    // A later row of the same table replaces an earlier one, as the tables send it.
    Sent(2, 3, 2, 5, QStringLiteral("4S"), QStringLiteral("="));
    session->ProcessResults();
    const QStringList replaced = lines();
    EXPECT_NE(replaced, first);
    const int arrivedAfterReplace = host.resultsArrived;
    // The event as a results file saves it.
    QuietReaderHost readerHost{Services()};
    P2PReportInfo report;
    LinDataStore plays;
    const ResultsFileServices files{&registry, &t.prompter, &readerHost, &report, &plays};
    const QByteArray saved = WriteResultsFile(*event, 38, files);
    // Every row unread again, as after a stop before the marks were written.
    Exec(Db(), {QStringLiteral("UPDATE ReceivedData SET Processed1 = 0")});
    session->ProcessResults();
    EXPECT_EQ(WriteResultsFile(*event, 38, files), saved);
    EXPECT_EQ(lines(), replaced);
    EXPECT_EQ(host.resultsArrived, arrivedAfterReplace) << "nothing new to rescore";
    EXPECT_EQ(host.resultsStored, stored + 1);
    EXPECT_EQ(host.fileChanged, changedFile);
    EXPECT_EQ(arrivedAfterReplace, arrived + 1);
}

// Players identified at the tables in a handicapped event get the pair's handicap.
TEST_F(WirelessPollTest, PlayersKeyedInGetTheirPairsHandicap)
{
    host.members.SetDatabaseMode(true);
    // Club members whose numbers are also their national numbers.
    host.members.Add(1234, QStringLiteral("Ann Able"), QStringLiteral("1234"), 30.0);
    host.members.Add(5678, QStringLiteral("Bob Baker"), QStringLiteral("5678"), 40.0);
    event->competition.IsHandicapped = true;
    session->Link().SetMemberNumber(1, 1, QStringLiteral("N"), 1234);
    session->Link().SetMemberNumber(1, 1, QStringLiteral("S"), 5678);
    session->ProcessResults();
    const CompetitorPtr pair =
        event->result.MakeSureCompetitorExists(event->competition.MakeSectionAndNumber(1, 1), false);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->Player1Name, QStringLiteral("Ann Able"));
    EXPECT_EQ(pair->Player1ID(), 1234);
    EXPECT_EQ(pair->Player2ID(), 5678);
    EXPECT_DOUBLE_EQ(pair->ParScore, 35.0);
}

// Another program holding the club database's write lock while a number keyed in at a
// table comes in: the tick shows no box and stays connected, the results are taken as
// ever, and the number waits in the database for the first tick after the lock goes.
// The director's own busy box and wait come back once the tick is done.
TEST_F(WirelessPollTest, ABusyClubDatabaseLeavesTheMembershipNumbersToALaterTickWithoutABox)
{
    const QString club = t.root() + QStringLiteral("/club");
    ASSERT_TRUE(host.members.SwitchDatabase(club));
    // A club member whose number is also her national number.
    const qint32 ann = host.members.Store().AddMember(MemberRecord{.id = 1234,
                                                                   .first = QStringLiteral("Ann"),
                                                                   .last = QStringLiteral("Able"),
                                                                   .nationalNo = QStringLiteral("1234")});
    ASSERT_EQ(ann, 1234);
    host.members.AskWhenBusy(t.prompter);
    ClubDatabaseBusyHandler* const directors = host.members.BusyHandler();
    const int directorsWait = host.members.Store().BusyWaitMs();
    session->Link().SetMemberNumber(1, 1, QStringLiteral("N"), 1234);
    Sent(1, 1, 1, 4, QStringLiteral("3NT"), QStringLiteral("="));
    const auto pair = [&] {
        return event->result.MakeSureCompetitorExists(event->competition.MakeSectionAndNumber(1, 1), false);
    };
    const auto unprocessed = [&] {
        return Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM PlayerNumbers WHERE Section = 1 AND \"Table\" = 1 "
                                           "AND Direction = 'N' AND Processed = 0"))
            .toInt();
    };
    {
        DatabaseLocker locker(QStringLiteral(QM_LOCKER), QDir(club).filePath(kClubDatabaseFile));
        ASSERT_TRUE(locker.locked());
        EXPECT_NO_THROW(session->ProcessResults());
        EXPECT_TRUE(session->Connected());
        EXPECT_TRUE(t.prompter.asked().empty()) << "no box from the timer";
        EXPECT_NE(Line(1, 1), nullptr) << "the results are taken as ever";
        EXPECT_NE(pair()->Player1ID(), ann);
        EXPECT_EQ(unprocessed(), 1);
        EXPECT_EQ(host.members.BusyHandler(), directors);
        EXPECT_EQ(host.members.Store().BusyWaitMs(), directorsWait);
        locker.release();
    }
    session->ProcessResults();
    EXPECT_TRUE(t.prompter.asked().empty());
    EXPECT_EQ(pair()->Player1ID(), ann);
    EXPECT_EQ(pair()->Player1Name, QStringLiteral("Ann Able"));
    EXPECT_EQ(unprocessed(), 0);
    EXPECT_TRUE(session->Connected());
}

}  // namespace
}  // namespace qm
