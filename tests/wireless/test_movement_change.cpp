// Sections and movements changed while a wireless session is connected, over a real
// database: the competitors carried over to a new movement and the database following
// (tables, movement, renumbered received results), the poll timer off from the first
// tick to the end, sections and sessions added, and the check that a database found on
// disk suits the competition.
#include "platform/Error.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/foundation/IntegerList.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/wireless/WirelessMovementChange.h"
#include "tests/support/ExpectError.h"
#include "tests/support/MovementBuilder.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/Tabulink.h"

namespace qm {
namespace {

// The session as the change reaches it, counting the app's information files written.
class InfoCountingControl : public WirelessControl {
public:
    explicit InfoCountingControl(WirelessSession& session) : session_(session) {}
    int infoFiles = 0;
    void Initialise(const QString&) override {}
    bool Connected() const override { return session_.Connected(); }
    void StopInterface() override {}
    QString DatabaseFolder() const override { return session_.DatabaseFolder(); }
    void SetDatabaseFolder(const QString&) override {}
    Tabulink* ConnectedLink() override { return session_.ConnectedLink(); }
    void WriteTrickpostInfoFile() override { ++infoFiles; }

private:
    WirelessSession& session_;
};

class MovementChangeTest : public WirelessSessionTest {
protected:
    MovementChangeTest()
    {
        // The event with the club's members, as the program's events have them.
        EventServices services = Services();
        services.membership = &host.members;
        event = std::make_unique<EventModel>(services);
        host.event = event.get();
        host.options.UseBridgemate = false;
    }
    void Connect()
    {
        Start();
        ASSERT_TRUE(session->Connected());
        host.calls.clear();
    }
    WirelessMovementChange Change() { return WirelessMovementChange(host, *session, notifier); }
    void Changed(std::initializer_list<int> sections)
    {
        cIntegerList list;
        for (int s : sections)
            list.Add(static_cast<qint16>(s));
        Change().WirelessMovementsChanged(list);
    }
    // A row as a table of the section sends it in round 1.
    void Sent(int section, int table, int board, int ns, int ew)
    {
        session->Link().SetResultEx(static_cast<qint16>(section), 1, 1, static_cast<qint16>(table),
                                    static_cast<qint16>(board), static_cast<qint16>(ns), static_cast<qint16>(ew), 0,
                                    QStringLiteral("N"), QStringLiteral("3NT"), QStringLiteral("="),
                                    QStringLiteral("H7"));
    }
    // "board:NS-EW" of every received row of the section, by board.
    QStringList Received(int section = 1)
    {
        QStringList seen;
        for (const QVariantList& r : Rows(Db(),
                                          QStringLiteral("SELECT Board, PairNS, PairEW FROM ReceivedData WHERE "
                                                         "Section = ? ORDER BY Board, ID"),
                                          {section}))
            seen << r[0].toString() + QLatin1Char(':') + r[1].toString() + QLatin1Char('-') + r[2].toString();
        return seen;
    }
    int LinesOn(int board)
    {
        BoardPtr b = event->result.Board(board, 0, 1, false);
        if (!b)
            b = event->result.Board(board, 1, 1, false);
        return b ? BoardOf(*b).ScoreLines() : 0;
    }
    int NSOnFirstLine(int board)
    {
        BoardPtr b = event->result.Board(board, 0, 1, false);
        if (!b)
            b = event->result.Board(board, 1, 1, false);
        return b && BoardOf(*b).ScoreLines() > 0 ? BoardOf(*b).NSPair(1) : 0;
    }
};

// Round 1 of the 3-table Mitchell: table 1 1 v 4 (boards 1-2), table 2 2 v 5 (3-4),
// table 3 3 v 6 (5-6).

TEST_F(MovementChangeTest, WithNothingEnteredNoMapIsMadeAndTheDatabaseTakesTheLargerMovement)
{
    Mitchell(3, 6);
    Connect();
    // A result already taken in elsewhere: the tick reads nothing, the event stays empty.
    session->Link().SetProcessedResult(1, 1, 1, 1, 1, 4, 0, QStringLiteral("N"), QStringLiteral("3NT"),
                                       QStringLiteral("="), QStringLiteral("H7"));
    Mitchell(5, 10);  // five tables, five rounds: the session grows
    Changed({1});

    EXPECT_EQ(host.calls, (QStringList{"tick", "off", "on", "off", "results", "on"}));
    EXPECT_EQ(session->Link().NumberOfTables(1), 5);
    const std::optional<bmSectionInfo> written = session->Link().GetMovement(1, 1);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->NumberOfTables(), 5);
    EXPECT_EQ(written->MaxRounds(), 5);

    // Without a map the row keeps its numbers (the round-1 seats would have made pair 4 6).
    EXPECT_EQ(Received(), QStringList{"1:1-4"});
}

TEST_F(MovementChangeTest, AnUnmappedCompetitorLosesItsResultsAndTheDatabaseRenumbersTheRest)
{
    Mitchell(3, 6);
    for (int n : {1, 3})
        event->Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *event->result.MakeSureCompetitorExists(n, false),
                                          false, 0, 1, 2, QString());
    Connect();
    for (int board : {1, 2})
        Sent(1, 1, board, 1, 4);
    for (int board : {3, 4})
        Sent(1, 2, board, 2, 5);
    for (int board : {5, 6})
        Sent(1, 3, board, 3, 6);
    // The director leaves pair 3 out and gives pair 2 its number.
    host.review = [&](cCompetitorMap& map) {
        EXPECT_EQ(host.calls, (QStringList{"tick", "off", "results", "on", "off", "map 1"}))
            << "the timer is off during the review";
        EXPECT_EQ(LinesOn(5), 1) << "the tick took the results in first";
        std::optional<cCompetitorID> none;
        map.ForceMapping(cCompetitorID(3, false, false), none);
        map.ForceMapping(cCompetitorID(2, false, false), cCompetitorID(3, false, false));
    };
    Mitchell(3, 6);
    Changed({1});

    EXPECT_EQ(host.calls, (QStringList{"tick", "off", "results", "on", "off", "map 1", "results", "on"}));
    EXPECT_EQ(LinesOn(5), 0);
    EXPECT_EQ(LinesOn(6), 0);
    EXPECT_EQ(NSOnFirstLine(3), 3);
    EXPECT_EQ(NSOnFirstLine(1), 1);
    EXPECT_EQ(event->adjustments.Count(), 1);
    EXPECT_EQ(Received(), (QStringList{"1:1-4", "2:1-4", "3:3-5", "4:3-5"}));
}

TEST_F(MovementChangeTest, ASecondSectionKeepsItsReceivedResultsThroughTheMap)
{
    event->competition.SetUniqueNumbersAcrossSections(false);
    Mitchell(3, 6, 1);
    Mitchell(3, 6, 2);
    Connect();
    Sent(2, 1, 1, 1, 4);
    Mitchell(3, 6, 2);
    Changed({2});
    EXPECT_EQ(host.calls, (QStringList{"tick", "off", "results", "on", "off", "map 2", "results", "on"}));
    EXPECT_EQ(Received(2), QStringList{"1:1-4"});
}

TEST_F(MovementChangeTest, WithClubNamesThePlayersAreWrittenAtTheirNewSeats)
{
    Mitchell(3, 6);
    for (int n : {1, 2}) {
        CompetitorPtr c = event->result.MakeSureCompetitorExists(n, false);
        c->Player1Name = QStringLiteral("North %1").arg(n);
        c->Player2Name = QStringLiteral("South %1").arg(n);
        c->PairName = c->Player1Name + QStringLiteral(" & ") + c->Player2Name;
        c->SetPlayer1ID(100 + n);
        c->SetPlayer2ID(200 + n);
    }
    Connect();
    // Pairs 1 and 2 change places; the names follow them to their round-1 tables.
    // Names from the club database once the tick before the change has taken in what
    // the tables sent (a poll in that mode checks the keyed-in numbers too).
    host.review = [this](cCompetitorMap& map) {
        host.members.SetDatabaseMode(true);
        map.ForceMapping(cCompetitorID(1, false, false), cCompetitorID(2, false, false));
        map.ForceMapping(cCompetitorID(2, false, false), cCompetitorID(1, false, false));
    };
    Mitchell(3, 6);
    Changed({1});
    QStringList seen;
    for (const QVariantList& r :
         Rows(Db(), QStringLiteral("SELECT \"Table\", Direction, Name, Number FROM PlayerNumbers "
                                   "WHERE Name <> '' ORDER BY \"Table\", Direction")))
        seen << r[0].toString() + r[1].toString() + QLatin1Char(' ') + r[2].toString() + QLatin1Char(' ')
                    + r[3].toString();
    EXPECT_EQ(seen, (QStringList{"1N North 2 102", "1S South 2 202", "2N North 1 101", "2S South 1 201"}));
}

// After a membership check the players' club numbers reach the seats their pairs take
// in round one, East-West pairs included; only a club membership store has numbers to give.
TEST_F(MovementChangeTest, MembershipNumbersAfterACheckReachTheRoundOneSeats)
{
    Mitchell(3, 6);
    Connect();
    for (int n : {1, 4}) {
        CompetitorPtr c = event->result.MakeSureCompetitorExists(n, n == 4);
        c->SetPlayer1ID(100 + n);
        c->SetPlayer2ID(200 + n);
    }
    const auto numbersAtTableOne = [this] {
        QStringList seen;
        for (const char* seat : {"N", "S", "E", "W"})
            seen << QString::number(session->Link().MembershipNumber(1, 1, QString::fromLatin1(seat)));
        return seen;
    };
    const QStringList before = numbersAtTableOne();
    host.members.SetDatabaseMode(false);
    session->UpdateBridgematePlayerNos();
    EXPECT_EQ(numbersAtTableOne(), before);
    host.members.SetDatabaseMode(true);
    session->UpdateBridgematePlayerNos();
    EXPECT_EQ(numbersAtTableOne(), (QStringList{"101", "201", "104", "204"}));
}

TEST_F(MovementChangeTest, AnEarlierSessionIsRefusedAndTheTimerComesBackOn)
{
    Mitchell(3, 6, 1, 1);
    Mitchell(3, 6, 1, 2);
    // Without a session an earlier session's movement may change: it is only rescored.
    event->result.SetCurrentSession(1);
    Mitchell(3, 6, 1, 1);
    Changed({1});
    EXPECT_EQ(host.calls, QStringList{"results"});
    host.calls.clear();

    Connect();
    event->result.SetCurrentSession(1);
    Mitchell(3, 6, 1, 1);
    EXPECT_TRUE(ExpectError([&] { Changed({1}); }, kUserError,
                            QStringLiteral("Cannot change movements in earlier sessions"), QStringLiteral("frmMain")));
    EXPECT_EQ(host.calls, (QStringList{"tick", "off", "on", "off", "on"}));
}

TEST_F(MovementChangeTest, SectionsAndSessionsAddedReachTheDatabase)
{
    event->competition.SetUniqueNumbersAcrossSections(false);
    Mitchell(3, 6, 1);
    Connect();
    Tabulink& bm = session->Link();

    // One session: the new section is created with its movement, the tables reload from round 1.
    Mitchell(4, 8, 2);
    InfoCountingControl control(*session);
    WirelessMovementChange(host, control, notifier).MovementSectionsChanged();
    EXPECT_EQ(control.infoFiles, 1);
    EXPECT_EQ(bm.NumberOfSections(), 2);
    EXPECT_EQ(bm.NumberOfTables(2), 4);
    ASSERT_TRUE(bm.GetMovement(2, 1).has_value());
    EXPECT_EQ(bm.GetMovement(2, 1)->NumberOfTables(), 4);
    EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM Tables WHERE Section = 2 AND UpdateFromRound = 1")), 4);
    // A section taken away goes from the database too.
    event->competition.DeleteSectionsAfter(1, 1);
    Change().MovementSectionsChanged();
    EXPECT_EQ(bm.NumberOfSections(), 1);
    EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM Tables WHERE Section = 2")), 0);

    // Several sessions: the current session's movements, from its first round on.
    Mitchell(3, 6, 1, 2);
    Mitchell(4, 8, 2, 2);
    event->result.SetCurrentSession(2);
    Change().MovementSectionsChanged();
    ASSERT_TRUE(bm.GetMovement(1, 2).has_value());
    ASSERT_TRUE(bm.GetMovement(2, 2).has_value());
    EXPECT_EQ(bm.GetMovement(2, 2)->NumberOfTables(), 4);
    // Session 2 of section 1 begins at running round 4.
    EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT MIN(UpdateFromRound) FROM Tables WHERE Section = 1")), 4);
}

// ---- The database found on disk against the competition

struct CompetitionTypeCase {
    const char* name;
    bool databaseIndividual;
    bool eventIndividual;
    int eventPairsPerTeam;
    bool tripleBit;
    const char* error;  // nullptr: passes
};

class CompetitionTypeTest : public WirelessSessionTest, public ::testing::WithParamInterface<CompetitionTypeCase> {};

TEST_P(CompetitionTypeTest, TheFirstDifferenceIsRaised)
{
    const CompetitionTypeCase& c = GetParam();
    auto movement = Mitchell(3, 6);
    host.options.UseBridgemate = false;
    Start();
    ASSERT_TRUE(session->Connected());
    bmSectionInfo info = movement->BridgemateFormat();
    info.Individual = c.databaseIndividual;
    if (c.tripleBit)
        info.Flags = static_cast<qint16>(info.Flags | 16);
    session->Link().SetMovement(info);
    const std::optional<bmSectionInfo> onDisk = session->Link().GetMovement(1, 1);
    ASSERT_TRUE(onDisk.has_value());

    event->competition.SetFormat(c.eventIndividual, false, c.eventPairsPerTeam, c.eventPairsPerTeam ? 2 : 0);
    const auto check = [&] { WirelessMovementChange::CheckWirelessCompetitionType(event->competition, *onDisk); };
    if (!c.error)
        check();
    else
        EXPECT_TRUE(ExpectError(check, kUserError, QString::fromLatin1(c.error), QStringLiteral("frmMain")));
}

INSTANTIATE_TEST_SUITE_P(
    Wireless, CompetitionTypeTest,
    ::testing::Values(CompetitionTypeCase{"Same", false, false, 0, false, nullptr},
                      CompetitionTypeCase{"IndividualBoth", true, true, 0, false, nullptr},
                      CompetitionTypeCase{"PairsDatabaseIndividualEvent", false, true, 0, false,
                                          "The selected wireless scoring file is for a pairs tournament."},
                      CompetitionTypeCase{"IndividualDatabasePairsEvent", true, false, 0, false,
                                          "The selected wireless scoring file is for an individual tournament."},
                      CompetitionTypeCase{"TripleBitNoTriple", false, false, 0, true,
                                          "The selected wireless scoring file includes a triple."},
                      CompetitionTypeCase{"NoPairsPerTeamTeamsEvent", false, false, 2, false,
                                          "The selected wireless scoring file is not for a teams competition."}),
    [](const ::testing::TestParamInfo<CompetitionTypeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
