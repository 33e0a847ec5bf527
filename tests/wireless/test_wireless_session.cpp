// A new wireless session: its database named after the competition date, filled with
// the event's sections, movements, players and terminal options, and the server
// programs started on it.
#include "program/competition/Result.h"
#include "program/competition/Competition.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SharedFolder.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"
#include "program/scoring/Board.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// An empty file, made through its folder's gateway as a peer's would be: the traced run
// takes a file of the folder named by a path for the program's.
void TouchFile(const QString& path)
{
    // The path is split into folder and name because create takes a name within the folder it was
    // opened on. The caller's folder has to exist already, which is why the tests call mkpath
    // first.
    SharedFolder folder(SharedFolder::FolderOf(path));
    const SharedFolder::Opened made = folder.create(SharedFolder::NameOf(path), O_WRONLY, 0660, true);
    // A fatal assertion in a helper returns from the helper alone: the test is marked failed but
    // carries on. It also keeps a negative descriptor from reaching close.
    ASSERT_GE(made.fd, 0) << path.toStdString();
    ::close(made.fd);
}

// Walks the whole sequence of names by taking each one in turn: the plain date, then A to Z, then
// A1 to A9974. NewDatabasePath only proposes a name and makes nothing, so asking again with the
// folder unchanged gives the same answer.
TEST_F(WirelessSessionTest, NamesTheDatabaseAfterTheDateWithTheFirstFreeSuffix)
{
    QDir().mkpath(Folder());
    const QDate date(2012, 3, 7);
    EXPECT_EQ(WirelessSession::FormattedDate(date), QStringLiteral("Mar 7, 2012"));
    EXPECT_EQ(WirelessSession::NewDatabasePath(Folder(), date), Folder() + QStringLiteral("/Mar 7, 2012.bws"));
    // Whatever stands under a name takes it, a link to nothing or a FIFO as much as a file.
    const QString plain = Folder() + QStringLiteral("/Mar 7, 2012.bws");
    // A check that follows links would find nothing behind this one and call the name free, so the
    // expected answer is the A suffix.
    PlantName(Planted::kDanglingLink, plain, t.root() + QStringLiteral("/nowhere"), {});
    EXPECT_EQ(WirelessSession::NewDatabasePath(Folder(), date), Folder() + QStringLiteral("/Mar 7, 2012 A.bws"));
    PlantName(Planted::kFifo, plain, {}, {});
    EXPECT_EQ(WirelessSession::NewDatabasePath(Folder(), date), Folder() + QStringLiteral("/Mar 7, 2012 A.bws"));
    // Frees the plain name again, so that the next check rests on an ordinary file alone.
    Unplant(plain);
    TouchFile(Folder() + QStringLiteral("/Mar 7, 2012.bws"));
    EXPECT_EQ(WirelessSession::NewDatabasePath(Folder(), date), Folder() + QStringLiteral("/Mar 7, 2012 A.bws"));
    // With the plain name and all 26 letters taken, the next name carries a number after the
    // letter, starting at A1.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        TouchFile(Folder() + QStringLiteral("/Mar 7, 2012 ") + QLatin1Char(letter) + QStringLiteral(".bws"));
    EXPECT_EQ(WirelessSession::NewDatabasePath(Folder(), date), Folder() + QStringLiteral("/Mar 7, 2012 A1.bws"));
    // One call a name (the program runs traced): an empty file made in the folder.
    const SharedFolder folder(Folder());
    // With the 26 letters this makes 26 + 9974 = 10000 suffixed names. mknodat fails on a name
    // that exists, so the success at n = 1 also shows that the call above returned A1 without
    // creating it.
    for (int n = 1; n <= 9974; ++n)
        ASSERT_EQ(
            ::mknodat(folder.descriptor(), QFile::encodeName(QStringLiteral("Mar 7, 2012 A%1.bws").arg(n)).constData(),
                      S_IFREG | 0660, 0),
            0);
    // Every name taken: refused rather than priming over the last one.
    EXPECT_EQ(WirelessSession::NewDatabasePath(Folder(), date), std::nullopt);
}

// The path travels inside square brackets in a server argument such as /f:[path], so a closing
// bracket within it would end it early. Spaces and commas are accepted, as the date in the name
// needs both; a line break or an empty path is refused.
TEST_F(WirelessSessionTest, RefusesADatabasePathTheCommandLineCannotCarry)
{
    struct Case {
        const char* path;
        bool passable;
    };
    for (const Case& c : {Case{"/home/td/Mar 7, 2012.bws", true}, Case{"/home/td]x/Mar 7, 2012.bws", false},
                          Case{"/home/td\n/Mar 7, 2012.bws", false}, Case{"", false}})
        EXPECT_EQ(WirelessSession::PassableDatabasePath(QString::fromUtf8(c.path)), c.passable) << c.path;
}

// Runs a whole start with the plain name already taken. The database gets the suffix A, while the
// Seatmock file is still named by the bare date.
TEST_F(WirelessSessionTest, StartsOnASuffixedDatabaseWithThePlainSeatmockName)
{
    Mitchell(3, 6);
    QDir().mkpath(Folder());
    TouchFile(Folder() + QStringLiteral("/Mar 7, 2012.bws"));
    host.bmProPath = t.root() + QStringLiteral("/BMPro");
    // This test goes through Start, so the program path names a file that exists. Tests calling
    // LaunchWirelessServer directly make do with a bare name.
    TouchFile(host.bmProPath);
    Start();
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(Db(), Folder() + QStringLiteral("/Mar 7, 2012 A.bws"));
    EXPECT_EQ(seatmock->infoPaths, QStringList{Folder() + QStringLiteral("/Mar 7, 2012")});
    // The menus follow the new database as it is made, and the connection.
    EXPECT_EQ(host.menuStates, (std::vector<bool>{false, true}));
    // The log is compared as one string, so both wording and order count: the database is primed
    // before movements go into it, and the server is launched before the connection. Lines are
    // joined by CR LF, with none after the last.
    EXPECT_EQ(session->StartupLog(),
              QStringLiteral("Selecting Wireless Database\r\nPriming database: Mar 7, 2012 A.bws\r\n"
                             "Adding session movement information\r\nCreating Seatmock file\r\n"
                             "Launching Bridgemate Pro\r\nConnecting to wireless system\r\n"
                             "Wireless scoring started"));
    // Three tables playing three rounds give 3 x 3 = 9 rows.
    EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM RoundData WHERE Section = 1")).toInt(), 9);
}

// One configuration of programs and options, with the launches it must lead to. An empty expected
// list means that nothing may be started.
struct LaunchCase {
    const char* name;
    int sections;
    bool bmPro;
    bool pad;
    bool useBridgemate;
    bool validateLeads;
    // Compared by position, so the order of launching is part of the expectation: BMPro comes
    // before Pad when both are set.
    std::vector<std::pair<QString, QStringList>> expected;  // program name, arguments
};

TEST_F(WirelessSessionTest, LaunchesTheConfiguredServersWithTheirArguments)
{
    // Sections only grow from case to case.
    const QString db = QStringLiteral("<db>");
    // The two programs take the path differently: BMPro gets it in bare brackets, Pad with quotes
    // inside them. Validated leads add /h with the section numbers, so three sections give
    // /h:[1,2,3].
    const std::vector<LaunchCase> cases{
        {"one section, leads validated",
         1,
         true,
         false,
         true,
         true,
         {{QStringLiteral("BMPro"), {"/f:[<db>]", "/s", "/r", "/h:[1]"}}}},
        {"Bridgepad", 1, false, true, true, false, {{QStringLiteral("Pad"), {"/f:[\"<db>\"]", "/s", "/r"}}}},
        {"both",
         1,
         true,
         true,
         true,
         false,
         {{QStringLiteral("BMPro"), {"/f:[<db>]", "/s", "/r"}},
          {QStringLiteral("Pad"), {"/f:[\"<db>\"]", "/s", "/r"}}}},
        {"the app only", 1, true, true, false, false, {}},
        {"three sections, leads validated",
         3,
         true,
         false,
         true,
         true,
         {{QStringLiteral("BMPro"), {"/f:[<db>]", "/s", "/r", "/h:[1,2,3]"}}}},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fake host, so started holds only that case's launches. The raw
        // pointer is taken before the move, since the session owns the host afterwards.
        auto fresh = std::make_unique<FakeServerHost>();
        servers = fresh.get();
        session->SetServerHost(std::move(fresh));
        // Sections made here stay for later cases, so the three-section case has to come last: a
        // one-section case after it would no longer see /h:[1].
        for (int s = 1; s <= c.sections; ++s)
            Mitchell(3, 6, s);
        // An empty path stands for a program that isn't configured, and that program is then
        // passed over.
        host.bmProPath = c.bmPro ? QStringLiteral("BMPro") : QString();
        host.padPath = c.pad ? QStringLiteral("Pad") : QString();
        host.options.UseBridgemate = c.useBridgemate;
        if (c.validateLeads)
            ExtendedOptions(QStringLiteral("BV"));
        Tabulink& bm = session->Link();
        QDir().mkpath(Folder());
        bm.SetDatabaseFullPath(Folder() + QStringLiteral("/launch.bws"));
        bm.PrimeDatabase();
        // The database argument is a placeholder, which the fake host merely records within the
        // arguments. The result is true even for the app alone: having nothing to launch is not a
        // failure.
        EXPECT_TRUE(session->LaunchWirelessServer(db, c.useBridgemate, false, false));
        // Fatal, because the loop below indexes started by the expected size and would run past
        // its end if fewer programs had been launched.
        ASSERT_EQ(servers->started.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(servers->started[i].program, c.expected[i].first);
            EXPECT_EQ(servers->started[i].arguments, c.expected[i].second);
        }
        // Takes the option off again; otherwise the next case, which expects no /h argument, would
        // inherit it.
        if (c.validateLeads)
            ExtendedOptions(QStringLiteral("BV"), false);
    }
}

// The options are set on the event first, then written to a database already primed, and read back
// straight from its Settings table.
TEST_F(WirelessSessionTest, WritesTheTerminalOptionsFromTheExtendedOptions)
{
    Mitchell(3, 6);
    ExtendedOptions(QStringLiteral("BR BN 2P"));
    event->result.SetBasicScoringMethod(BasicScoring::kMatchPoints);
    Tabulink& bm = session->Link();
    QDir().mkpath(Folder());
    bm.SetDatabaseFullPath(Folder() + QStringLiteral("/options.bws"));
    bm.PrimeDatabase();
    session->WriteTerminalOptions(bm, true);
    const QList<QVariantList> rows =
        Rows(bm.DatabaseFullPath(), QStringLiteral("SELECT ShowResults, ShowPercentage, ScorePoints, BM2Ranking, "
                                                   "BM2RemainingBoards, BM2PINcode, RepeatResults, MemberNumbers "
                                                   "FROM Settings"));
    // Priming and writing together must leave a single row. The checks below read its columns by
    // their position in the SELECT, so rows[0][5] is BM2PINcode.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(rows[0][2].toInt(), 0);
    EXPECT_EQ(rows[0][3].toInt(), 1);
    EXPECT_EQ(rows[0][4].toInt(), 1);
    EXPECT_EQ(rows[0][5].toString(), QStringLiteral("9153"));
    EXPECT_EQ(rows[0][6].toInt(), 0);
    EXPECT_EQ(rows[0][7].toInt(), 0);
}

// Two launches meet a running server that refuses to close once. Retry leads to a second attempt
// and a normal launch; Abort makes LaunchWirelessServer return false.
TEST_F(WirelessSessionTest, AServerThatWillNotCloseAsksAbortRetryIgnore)
{
    Mitchell(3, 6);
    host.bmProPath = QStringLiteral("BMPro");
    servers->running[WirelessServerKind::kBridgematePro] =
        QStringLiteral("Bridgemate\u00AE Control Software - old.bws");
    servers->refuseClose = 1;
    Tabulink& bm = session->Link();
    QDir().mkpath(Folder());
    bm.SetDatabaseFullPath(Folder() + QStringLiteral("/close.bws"));
    bm.PrimeDatabase();
    // The answers are queued before the call, in the order the questions come: OK agrees to
    // closing the server, and Retry answers the refusal.
    t.prompter.expect(QStringLiteral("Bridgemate Pro Already Running"), MsgAnswer::OK);
    t.prompter.expect(QStringLiteral("Bridgemate Pro Still Running"),
                      QStringLiteral("Failed to stop Bridgemate Pro control program."), MsgAnswer::Retry);
    EXPECT_TRUE(session->LaunchWirelessServer(bm.DatabaseFullPath(), true, false, false));
    EXPECT_EQ(t.prompter.asked().at(1).buttons, MsgButtons::AbortRetryIgnore);
    // One refused close and one that worked after Retry; only then is the new server started, and
    // just once.
    EXPECT_EQ(servers->closes, 2);
    EXPECT_EQ(servers->started.size(), 1u);
    // The refused close was given its five checks; the server that went at once kept
    // nobody waiting.
    EXPECT_EQ(host.waitedMs, 5 * session->closeCheckMs);

    // Abort leaves the launch.
    servers->running[WirelessServerKind::kBridgematePro] = QStringLiteral("Bridgemate\u00AE Control Software - x");
    servers->refuseClose = 1;
    t.prompter.expect(QStringLiteral("Bridgemate Pro Already Running"), MsgAnswer::OK);
    t.prompter.expect(QStringLiteral("Bridgemate Pro Still Running"), MsgAnswer::Abort);
    EXPECT_FALSE(session->LaunchWirelessServer(bm.DatabaseFullPath(), true, false, false));
}

// The director's own Cancel at the server already running, or Abort when it will not
// close, ends the start as answered: not connected, and no "Missing component".
TEST_F(WirelessSessionTest, TheDirectorsCancelOfARunningServerEndsTheStartWithoutAMissingComponent)
{
    Mitchell(3, 6);
    host.bmProPath = t.root() + QStringLiteral("/BMPro");
    TouchFile(host.bmProPath);
    // Cancel at the first question means no close is attempted, so that case has no refusal and
    // expects no second prompt. Abort needs the OK first, then one refusal.
    const struct {
        const char* name;
        MsgAnswer already;
        int refuseClose;
    } cases[] = {{"Cancel", MsgAnswer::Cancel, 0}, {"Abort", MsgAnswer::OK, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        servers->running[WirelessServerKind::kBridgematePro] =
            QStringLiteral("Bridgemate\u00AE Control Software - old.bws");
        servers->refuseClose = c.refuseClose;
        t.prompter.expect(QStringLiteral("Bridgemate Pro Already Running"), c.already);
        if (c.refuseClose > 0)
            t.prompter.expect(QStringLiteral("Bridgemate Pro Still Running"), MsgAnswer::Abort);
        Start();
        // Checked within the loop, so that one case's prompts are settled before the next case
        // queues its own.
        t.prompter.verifyDone();
        EXPECT_FALSE(session->Connected());
        EXPECT_TRUE(servers->started.empty());
    }
}

// Three answers are told apart: an empty string when no server runs, a question mark when one runs
// but its caption names no file, and otherwise the text after the dash, with the trailing space
// trimmed.
TEST_F(WirelessSessionTest, ReadsTheServersOpenFileFromItsCaption)
{
    host.bmProPath = QStringLiteral("BMPro");
    EXPECT_EQ(session->GetCurrentBridgemateFile(), QString());
    servers->running[WirelessServerKind::kBridgematePro] = QStringLiteral("Bridgemate\u00AE Control Software");
    EXPECT_EQ(session->GetCurrentBridgemateFile(), QStringLiteral("?"));
    servers->running[WirelessServerKind::kBridgematePro] =
        QStringLiteral("Bridgemate\u00AE Control Software - /td/Mar 7, 2012.bws ");
    EXPECT_EQ(session->GetCurrentBridgemateFile(), QStringLiteral("/td/Mar 7, 2012.bws"));
}

// Section 2 plays in session 2 only. It must still be in the database from the start, with its 3
// tables and 3 x 3 = 9 round rows taken from that later movement.
TEST_F(WirelessSessionTest, ASectionTheFirstSessionLacksIsCreatedWithItsLaterMovement)
{
    Mitchell(3, 6, 1, 1);
    Mitchell(3, 6, 1, 2);
    Mitchell(3, 6, 2, 2);
    // With this off no server program is launched, so the test can connect without configuring
    // one.
    host.options.UseBridgemate = false;
    Start();
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT Tables FROM Section WHERE ID = 2")).toInt(), 3);
    EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM RoundData WHERE Section = 2")).toInt(), 9);
}

// A connection writes every score already held, every section's whichever section the
// director shows, and the list of results to come does not wait for them.
TEST_F(WirelessSessionTest, AConnectionTakesEverySectionsHeldScoresWhicheverIsShown)
{
    // The boards reach the session as the main window's desk has them reach it.
    struct SessionDesk : ScoringDesk {
        // Not owned: the desk only forwards to the fixture's session, which has to be set before
        // any board asks for it.
        WirelessSession* session = nullptr;
        ExpectedResults* ExpectedResultList() override { return session->ExpectedResultList(); }
        WirelessResultLink* WirelessResults() override { return session->WirelessResults(); }
    } desk;
    desk.session = session.get();
    event->env.desk = &desk;
    // Both sections then number their pairs from 1, so pair 4 exists twice and is told apart by
    // MakeSectionAndNumber.
    event->competition.SetUniqueNumbersAcrossSections(false);
    Mitchell(3, 6, 1);
    // Starts section 2 at box 1 as well, so that board 1 is played in both sections and a single
    // query can find both scores.
    Mitchell(3, 6, 2)->SetFirstBoxNo(1);
    const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
    for (const int section : {1, 2}) {
        // The section index is zero-based here, while MakeSectionAndNumber below takes the section
        // number itself. The scores are stored before any connection, so it is Start that has to
        // carry them over.
        cBoard& board = BoardOf(*event->result.Board(1, section - 1, 1, true));
        ASSERT_EQ(board.AddScore(event->competition.MakeSectionAndNumber(section, 1),
                                 event->competition.MakeSectionAndNumber(section, 4), 420, QStringLiteral("4S= N"),
                                 played, false, 0, 0, 1, QStringLiteral("SA")),
                  boardcode::kStored);
    }
    for (const int shown : {1, 2}) {
        SCOPED_TRACE(shown);
        event->result.SectionFilter = shown;
        host.options.UseBridgemate = false;
        Start();
        ASSERT_TRUE(session->Connected());
        // One row for each section makes 2, whichever is shown; a count of 1 would mean that the
        // filter had held back the other section's score.
        EXPECT_EQ(Scalar(Db(), QStringLiteral("SELECT COUNT(*) FROM ReceivedData WHERE Board = 1 AND PairNS = 1 "
                                              "AND PairEW = 4 AND Section IN (1, 2)"))
                      .toInt(),
                  2);
        // Held scores count as received, so fewer results are outstanding than the list contains.
        EXPECT_LT(session->Expected().NotReceived(), session->Expected().Count());
        session->Disconnect();
    }
    // The desk is a local object, so the event must let go of it before the test returns.
    event->env.desk = nullptr;
}

TEST_F(WirelessSessionTest, NamesFollowTheLastSessionWhenTheFirstIsUnset)
{
    // Pair 4 sits North at table 4 in session 1; in session 2's three tables number 4
    // is the East-West pair at table 1.
    Mitchell(4, 8, 1, 1);
    Mitchell(3, 6, 1, 2);
    CompetitorPtr pair = event->result.MakeSureCompetitorExists(4, false);
    pair->Player1Name = QStringLiteral("Ann");
    pair->Player2Name = QStringLiteral("Bob");
    host.options.UseBridgemate = false;
    Start();
    ASSERT_TRUE(session->Connected());
    ASSERT_EQ(session->FirstWirelessSession, 1);
    // Turns each named seat into text such as "4N Ann": table, direction, name. Empty seats are
    // left out, and the order is fixed so that lists can be compared.
    const auto seats = [this] {
        QStringList seen;
        for (const QVariantList& r : Rows(Db(), QStringLiteral("SELECT \"Table\" || Direction || ' ' || Name FROM "
                                                               "PlayerNumbers WHERE Name <> '' "
                                                               "ORDER BY \"Table\", Direction")))
            seen << r[0].toString();
        return seen;
    };
    EXPECT_EQ(seats(), (QStringList{QStringLiteral("4N Ann"), QStringLiteral("4S Bob")}));

    // No first session, or one beyond the event's: the last session's seats.
    for (const qint16 first : {qint16(0), qint16(3)}) {
        // A new name on each pass shows that the row was written by this pass and not left by the
        // one before.
        pair->Player1Name = QStringLiteral("Ann %1").arg(first);
        session->FirstWirelessSession = first;
        session->SetBridgematePlayerName(*pair);
        // Pair 4 is now written at table 1 East-West. The rows at table 4 keep the plain "Ann"
        // from the start, which shows that the call wrote no seat of session 1.
        EXPECT_EQ(seats(), (QStringList{QStringLiteral("1E Ann %1").arg(first), QStringLiteral("1W Bob"),
                                        QStringLiteral("4N Ann"), QStringLiteral("4S Bob")}));
    }
}

TEST_F(WirelessSessionTest, WritesPlayersAtTheirRoundOneSeatsAndSitOutsBelowZero)
{
    Mitchell(3, 6);
    // The movement has six pairs, so 7 is a competitor without a seat. Pairs 4 to 6 are given no
    // names and drop out of the query below.
    for (int n : {1, 2, 3, 7}) {  // pair 7 has no place in round 1
        CompetitorPtr c = event->result.MakeSureCompetitorExists(n, false);
        c->Player1Name = QStringLiteral("North %1").arg(n);
        c->Player2Name = QStringLiteral("South %1").arg(n);
    }
    host.options.UseBridgemate = false;
    Start();
    ASSERT_TRUE(session->Connected());
    const QList<QVariantList> rows = Rows(Db(), QStringLiteral("SELECT \"Table\", Direction, Name FROM PlayerNumbers "
                                                               "WHERE Name <> '' ORDER BY \"Table\", Direction"));
    QStringList seen;
    for (const QVariantList& r : rows)
        seen << r[0].toString() + r[1].toString() + QLatin1Char(' ') + r[2].toString();
    // A pair without a seat is filed under its own number negated, so 7 becomes table -7, still
    // with a North and a South player. It comes first because the table column sorts as a number.
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("-7N North 7"), QStringLiteral("-7S South 7"), QStringLiteral("1N North 1"),
                           QStringLiteral("1S South 1"), QStringLiteral("2N North 2"), QStringLiteral("2S South 2"),
                           QStringLiteral("3N North 3"), QStringLiteral("3S South 3")}));
}

}  // namespace
}  // namespace qm
