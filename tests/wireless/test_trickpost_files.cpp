// The files written for the app, byte for byte: the event, names, competitors, hands,
// board results, ranking and competition state.
#include "tests/wireless/TrickpostFixture.h"

#include "program/foundation/ScoreCodes.h"
#include "program/names/SqliteMemberStore.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/QStringPrinter.h"
#include "wirelessdb/HandRecords.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <ostream>

namespace qm {
namespace {

// An unset variable or a missing golden file gives an empty array rather than a read error, so
// either shows up in the calling test as a mismatch with the bytes written.
QByteArray TrickpostGolden(const char* name)
{
    QFile file(qEnvironmentVariable("QUILLMARK_SOURCE_DIR") + QStringLiteral("/tests/wireless/golden/")
               + QLatin1StringView(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names and results suites below are aliases of this class, so its helpers serve them too and
// a change here reaches them. The aliases just give those tests a suite name of their own. A test
// builds its movement with a helper, starts the exchange, has a file written and compares the
// bytes.
class TrickpostEventTest : public TrickpostTest {
protected:
    // Section 1's two tables of two rounds in a session, two board sets a round: sets 1
    // and 3 of two boards, 2, 4 and 5 of one, so that the rounds play 1-3, 4-6 and 1-2, 7.
    cMovement& twoTables(int session, int firstPair)
    {
        // With set 1 as boards 1-2, set 2 as 3, set 3 as 4-5, set 4 as 6 and set 5 as 7, a round
        // given sets {3, 4} plays 4-6 and one given {1, 5} plays 1-2 and 7. The last has a gap, so
        // the file can't describe it as one run of boards.
        cMovement& m = host.NewMovement(1, session);
        MovementBuilder(m).SetsPerRound(2);
        TrickpostEventHost::BoardSets(m, QStringLiteral("1;2;0;1,3;0;1|1;1;0;2,4,5;0;1"));
        // Each Seat call adds the next round at its table, so the order of calls is the order of
        // rounds. With firstPair 5, table 1 has 5 v 6 then 5 v 7, and table 2 has 7 v 8 then 6 v
        // 8.
        TrickpostEventHost::Seat(m, 1, firstPair, firstPair + 1, {1, 2});
        TrickpostEventHost::Seat(m, 1, firstPair, firstPair + 2, {3, 4});
        TrickpostEventHost::Seat(m, 2, firstPair + 2, firstPair + 3, {3, 4});
        TrickpostEventHost::Seat(m, 2, firstPair + 1, firstPair + 3, {1, 5});
        return m;
    }
    // Section 1's tables in a session, each with its rounds, pairs 2t - 1 and 2t at
    // table t; round r plays board set r of one board.
    cMovement& oneBoard(int session, std::initializer_list<int> roundsAtTables)
    {
        // For {7, 1}, table 1 seats pairs 1 and 2 for seven rounds on sets 1 to 7, and table 2
        // seats pairs 3 and 4 for one round on set 1. Tables thus share a set wherever their round
        // numbers meet. The sets made here stop at 9, so a table can't be given more rounds than
        // that.
        cMovement& m = host.NewMovement(1, session);
        TrickpostEventHost::BoardSets(m, QStringLiteral("1;1;0;1-9;0;1"));
        int table = 0;
        for (int rounds : roundsAtTables) {
            ++table;
            for (int r = 1; r <= rounds; ++r)
                TrickpostEventHost::Seat(m, table, 2 * table - 1, 2 * table, {r});
        }
        return m;
    }
    // Teams are made of two pairs each, which is what puts pair 3 in team 2. Call this before
    // building a movement, because a new format discards the sessions there are.
    void format(bool individual, bool teams) { host.event.competition.SetFormat(individual, false, teams ? 2 : 0, 0); }

    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    // The assertion checks that the board stored the score. Being fatal, it has to sit in a
    // function returning void, and it leaves just this helper: the calling test carries on with
    // the result missing.
    static void Add(cBoard& board, int ns, int ew, qint16 nsScore, const char* contract,
                    std::array<qint16, 4> awards = kPlayed, const char* lead = "")
    {
        ASSERT_EQ(board.AddScore(ns, ew, nsScore, QLatin1StringView(contract), awards, true, 0, 0, 0,
                                 QLatin1StringView(lead)),
                  boardcode::kStored);
    }
};

// The whole event file is compared with a golden copy, so a change to any option, name, round or
// owner set up here needs the golden file changed as well.
TEST_F(TrickpostEventTest, TheEventFileGivesTablesRoundsAndOwners)
{
    link->CreateSection(1, 2);
    // The name holds an ampersand, an apostrophe and angle brackets, to take each of them through
    // the escaping of an attribute.
    host.event.competition.SetName(QStringLiteral("Ben & Jerry's <Cup>"));
    host.event.result.SetScoring(ScoringMethod::kImps);
    host.event.result.SetIMPCalculationMethod(5);
    // The first session went as a forced Mitchell: the event has two winners.
    twoTables(1, 1).SetForcedMitchell(true);
    // Session 1 seats pairs 1 to 4 and session 2 pairs 5 to 8, so pair numbers in the file tell
    // which session they came from.
    cMovement& second = twoTables(2, 5);
    second.SetMovementName(QStringLiteral("Howell & Co"));
    for (int table = 1; table <= 2; ++table) {
        MovementBuilder(second).Table(table).NSInstructions = QStringLiteral("Stay");
        MovementBuilder(second).Table(table).EWInstructions = QStringLiteral("Move up");
    }
    MovementBuilder(second).Table(1).BoardInstructions = QStringLiteral("Move <down>");
    host.event.result.SetCurrentSession(2);
    // Table 1 has an owner before the file is written and table 2 has none, so the golden file
    // covers both forms of a table.
    link->LogOnTableEx(1, 1, true, QStringLiteral("DEV-1"));
    trickpost.Initialise(QStringLiteral("3.2.1"));
    trickpost.StartInterface(eventPath(), folder(), false, false);
    // The options are filled by position, so adding or moving a field of the struct changes what
    // these values mean. They are set before the write below so that the file compared carries
    // them.
    trickpost.SetEventOptions(TrickpostEventOptions{true, true, false, false, true, QStringLiteral("1234"), false, 2});
    trickpost.WriteEventInfoFile();

    EXPECT_EQ(bytes(QStringLiteral("tpInfo.xml")), TrickpostGolden("tpInfo.xml"));
    // The golden comparison covers this too, but the separate check says plainly that the
    // apostrophe must not reach the file as it is.
    EXPECT_FALSE(bytes(QStringLiteral("tpInfo.xml")).contains("Jerry'"));
    // The copy may be absent, so this has to be a fatal check: the next line dereferences it.
    ASSERT_TRUE(trickpost.CopyTableOwners());
    // Two entries although just table 1 has logged on: a table without an owner is counted as
    // well.
    EXPECT_EQ(trickpost.CopyTableOwners()->size(), 2u);
    EXPECT_FALSE(trickpost.HaveTableOwnersChanged(trickpost.CopyTableOwners()));
    // A log-on after the event file was written makes a fresh copy of the owners differ, which is
    // how the exchange can tell that the file is out of date.
    link->LogOnTableEx(1, 2, true, QStringLiteral("DEV-2"));
    EXPECT_TRUE(trickpost.HaveTableOwnersChanged(trickpost.CopyTableOwners()));
    // Having no copy of the owners counts as a change, not as a match.
    EXPECT_TRUE(trickpost.HaveTableOwnersChanged(std::nullopt));
}

TEST_F(TrickpostEventTest, EventKindAndScoringAttributes)
{
    // Each row pairs one format and scoring with the attributes it must give. Method 5 of IMP
    // scoring is the one that raises ivn to 3. Aggregate scoring goes out as MP. Teams,
    // individuals and Swiss pairs have one winner where the plain pairs here have two.
    const struct {
        ScoringMethod scoring;
        int method;
        bool individual, teams, swiss, last;
        const char* expected;
    } cases[] = {
        {ScoringMethod::kImps, 5, false, false, false, false,
         R"(ivn="3" type="Pairs" winners="2" scoring="head2head" swiss="N")"},
        {ScoringMethod::kImps, 1, false, false, false, false,
         R"(ivn="2" type="Pairs" winners="2" scoring="crossimp" swiss="N")"},
        {ScoringMethod::kImps, 4, false, true, false, false,
         R"(ivn="2" type="Teams" winners="1" scoring="impvmedian" swiss="N")"},
        {ScoringMethod::kImps, 2, true, false, false, false,
         R"(ivn="2" type="Individual" winners="1" scoring="impvmean" swiss="N")"},
        {ScoringMethod::kAggregate, 0, false, false, false, false,
         R"(ivn="2" type="Pairs" winners="2" scoring="MP" swiss="N")"},
        {ScoringMethod::kMatchPoints, 0, false, false, true, false,
         R"(ivn="2" type="Pairs" winners="1" scoring="MP" swiss="Y")"},
        {ScoringMethod::kMatchPoints, 0, false, false, true, true,
         R"(ivn="2" type="Pairs" winners="1" scoring="MP" swiss="L")"},
    };
    link->CreateSection(1, 1);
    start();
    for (const auto& c : cases) {
        // A new format starts the sessions afresh: the movement comes after it.
        format(c.individual, c.teams);
        // The Swiss mark comes from the movement and the last round from the competition. The file
        // needs both to say "L"; with the movement's mark alone it says "Y".
        MovementBuilder(oneBoard(1, {1})).SwissFlags(c.swiss ? 1 : 0);
        host.event.result.SetScoring(c.scoring);
        host.event.result.SetIMPCalculationMethod(c.method);
        host.event.competition.SwissLastRound = c.last;
        trickpost.WriteEventInfoFile();
        // The attributes are looked for as one run of text, so their order and the spaces between
        // them are tested along with the values.
        EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains(c.expected)) << c.expected;
    }
    format(false, false);
    oneBoard(1, {1});
    host.event.competition.SetForcedMitchell(true);
    trickpost.WriteEventInfoFile();
    EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains(R"(winners="2")"));
}

// Three sessions of seven rounds must come out as rounds 1 to 21 of one table, with the warning
// flag worked out for each round from whether another table has its board.
TEST_F(TrickpostEventTest, RoundsCountOnAcrossSessions)
{
    link->CreateSection(1, 2);
    // Table 1 plays seven rounds a session; table 2 shares its board in the first.
    for (int s = 1; s <= 3; ++s)
        oneBoard(s, {7, 1});
    host.event.result.SetCurrentSession(3);
    start();
    // Both tables have rounds, so the text is cut where table 2 begins. Without the cut, table 2's
    // rounds would be matched and counted too.
    const auto tableOne = [&] {
        return QString::fromLatin1(bytes(QStringLiteral("tpInfo.xml")))
            .section(QStringLiteral("<table number=\"2\""), 0, 0);
    };
    const QString text = tableOne();
    QStringList numbers;
    // Number and flag are joined into one item, such as 8n, so that a single list comparison
    // checks the numbering, the flags and the order together.
    for (const auto& m :
         QRegularExpression(QStringLiteral("<round number=\"(\\d+)\" boowarning=\"(.)\">")).globalMatch(text))
        numbers << m.captured(1) + m.captured(2);
    QStringList expected;
    // Table 2 plays in the first round of each session, so rounds 1, 8 and 15 share their board
    // and carry n. In the other rounds table 1 has its board to itself and carries y.
    for (int r = 1; r <= 21; ++r)
        expected << QString::number(r) + ((r - 1) % 7 == 0 ? u'n' : u'y');
    EXPECT_EQ(numbers, expected);

    // A session without a movement moves nothing on.
    host.event.competition.GetSession(2).Section(1).SetMovement(nullptr);
    trickpost.WriteEventInfoFile();
    // Sessions 1 and 3 are left with seven rounds each, 14 in all. Session 3 now starts at 8
    // instead of 15, so its last round is 14: the gap in the middle uses up no numbers.
    EXPECT_EQ(tableOne().count(QStringLiteral("<round ")), 14);
    EXPECT_TRUE(tableOne().contains(QStringLiteral("<round number=\"14\"")));
}

TEST_F(TrickpostEventTest, BoardOrderWarningOptions)
{
    // Two tables share the board of their one round.
    link->CreateSection(1, 2);
    cMovement& shared = host.NewMovement();
    TrickpostEventHost::BoardSets(shared, QStringLiteral("1;1;0;1;0;1"));
    TrickpostEventHost::Seat(shared, 1, 1, 2, {1});
    TrickpostEventHost::Seat(shared, 2, 3, 4, {1});
    start();
    // The one round's board is shared by both tables. Option 1 warns in spite of that, while
    // options 0 and 2 both leave the round at n.
    for (int option : {0, 1, 2}) {
        TrickpostEventOptions options;
        options.booWarning = option;
        trickpost.SetEventOptions(options);
        trickpost.WriteEventInfoFile();
        EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains(option == 1 ? "boowarning=\"y\"" : "boowarning=\"n\""))
            << option;
    }
}

// Fifteen days is old enough to go and three days is not; the test leaves open where between them
// the limit lies.
TEST_F(TrickpostEventTest, OldAuditFilesGoWhenTheEventFileIsWritten)
{
    seatTables(1);
    for (const char* name : {"audit_Old.txt", "audit_New.txt"})
        PutFileBytes(dir.filePath(QLatin1StringView(name)), QByteArray());
    // The ages are counted back from the fixture's clock, not from today, so the result doesn't
    // depend on the day the test is run. They must be set before the start, since the start is
    // what clears the old files.
    SetModified(dir.filePath(QStringLiteral("audit_Old.txt")), clock.now().addDays(-15));
    SetModified(dir.filePath(QStringLiteral("audit_New.txt")), clock.now().addDays(-3));
    start();
    EXPECT_FALSE(app.exists(QStringLiteral("audit_Old.txt")));
    EXPECT_TRUE(app.exists(QStringLiteral("audit_New.txt")));
    // The name is made of the same identifier the other files carry as compid, so each competition
    // has an audit file of its own.
    EXPECT_EQ(trickpost.AuditFilePath(), dir.filePath(QStringLiteral("audit_SpringPairs010225.txt")));
}

using TrickpostNamesTest = TrickpostEventTest;

// Element text is escaped for the app and then again for XML: "&" becomes "&amp;" and then
// "&amp;amp;", and "ë" becomes "&euml;" and then "&amp;euml;". An attribute such as the club's
// name gets the XML step alone, so its "&" is written "&amp;".
TEST_F(TrickpostNamesTest, NamesAreEscapedTwiceInElementContent)
{
    seatTables(1);
    host.membership.SetClubName(QStringLiteral("Bath & District"));
    host.membership.Add(12, QStringLiteral("Brontë & Co"), QStringLiteral("4411"));
    // This member has no national number: the club list shows it with an empty one and the
    // national list leaves the member out.
    host.membership.Add(13, QStringLiteral("Ann <Lee> Zee"));
    host.membership.Add(14, QStringLiteral("Zoë Zoo"), QStringLiteral("7788"));
    start();
    trickpost.WriteNamesFiles(true, false);
    EXPECT_EQ(bytes(QStringLiteral("tpNames.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<club name=\"Bath &amp; District\">\r\n"
                         "\t<member number=\"12\" ebu=\"4411\">Bront&amp;euml; &amp;amp; Co</member>\r\n"
                         "\t<member number=\"13\" ebu=\"\">Ann &amp;lt;Lee&amp;gt; Zee</member>\r\n"
                         "\t<member number=\"14\" ebu=\"7788\">Zo&amp;euml; Zoo</member>\r\n"
                         "</club>\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("tpEBUNames.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<club name=\"EBU members\">\r\n"
                         "\t<member ebu=\"4411\">Bront&amp;euml; &amp;amp; Co</member>\r\n"
                         "\t<member ebu=\"7788\">Zo&amp;euml; Zoo</member>\r\n"
                         "</club>\r\n"));

    // The club list goes once a run.
    Unplant(dir.filePath(QStringLiteral("tpNames.xml")));
    trickpost.WriteNamesFiles(false, false);
    EXPECT_FALSE(app.exists(QStringLiteral("tpNames.xml")));
}

// Whatever the names hold, every file written for the app reads back with an XML
// parser: a club, a member and their national numbers, players, a movement, a pair, the
// director's key and a table's owner another program wrote, each with "&", a double
// quote and "<". Names keep the app's escaping within the XML text.
TEST_F(TrickpostNamesTest, EveryFileReadsBackAsXmlWhateverTheNamesHold)
{
    const QString hostile = QStringLiteral("Bath & \"District\" <Club>");
    seatTables(1);
    host.membership.SetClubName(hostile);
    host.membership.Add(12, QStringLiteral("Ann \"Q\" <Lee> & Co"), QStringLiteral("44&\"<11"));
    host.movement().SetMovementName(hostile);
    const CompetitorPtr pair = host.event.result.MakeSureCompetitorExists(1, false);
    // The player's name and the pair's name are set apart because different files use them: the
    // competitors file takes the first and the ranking file the second.
    pair->Player1Name = hostile;
    pair->SetEBUNumber(false, QStringLiteral("9<\"&9"));
    pair->PairName = hostile;
    pair->RankingRecord(-1).SetPosition(true, 1);
    host.Ranked(RankingPool{pair});
    Add(host.board(1), 1, 2, 420, "4S", kPlayed, "s10");
    bmHandRecords hands;
    hands.newBoard(1).NorthHand().SetSpadeHolding(QStringLiteral("AKQ"));
    // The session start takes no hands as an argument, so they are stored in the database for it
    // to find.
    hands.WriteToDatabase(*link);
    link->LogOnTableEx(1, 1, true, QStringLiteral("Pad \"1\" & <2>"));
    trickpost.Initialise(QStringLiteral("3.2.1"));
    trickpost.StartInterface(eventPath(), folder(), false, false);
    trickpost.SetCompetitionID(host.main.date, host.event.competition.Name());
    TrickpostEventOptions options;
    // Without validated leads the session start writes no hands file, and the count of eight files
    // below would fail.
    options.inputLead = options.validateLead = true;
    options.directorKey = QStringLiteral("1\"&<2");
    trickpost.SetEventOptions(options);
    trickpost.WriteSessionStartFiles(true);

    // Each file whole, and the first value of each attribute and element text named.
    std::map<QString, QString> read;
    const QStringList files = SharedFolder(folder()).list({QStringLiteral("*.xml")});
    EXPECT_EQ(files.size(), 8) << files.join(u' ').toStdString();
    for (const QString& name : files) {
        QXmlStreamReader reader(bytes(name));
        QString element;
        // The reader also counts as being at the end after an error, so broken XML ends the loop
        // early instead of hanging it. The error check after the loop is what tells the two apart.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                // The name stays set after the element ends, so later text counts under the last
                // element opened. Skipping white space keeps the line breaks between elements from
                // being stored that way.
                element = reader.name().toString();
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    read.try_emplace(name + u' ' + element + u'@' + attribute.name().toString(),
                                     attribute.value().toString());
            } else if (reader.isCharacters() && !reader.isWhitespace()) {
                read.try_emplace(name + u' ' + element, reader.text().toString());
            }
        }
        EXPECT_FALSE(reader.hasError()) << name.toStdString() << ": " << reader.errorString().toStdString()
                                        << " at line " << reader.lineNumber();
    }
    // Attributes must read back exactly as entered. In the member and comp elements the text still
    // holds entities after parsing, because the parser undoes the XML escaping and leaves the
    // app's.
    const std::pair<const char*, QString> values[] = {
        {"tpNames.xml club@name", hostile},
        {"tpNames.xml member", QStringLiteral("Ann &quot;Q&quot;&lt;Lee&gt;&amp; Co")},  // as the list gives the name
        {"tpNames.xml member@ebu", QStringLiteral("44&\"<11")},
        {"tpEBUNames.xml member@ebu", QStringLiteral("44&\"<11")},
        {"tpComps.xml comp", QStringLiteral("Bath &amp; &quot;District&quot; &lt;Club&gt;")},
        {"tpComps.xml comp@ebu", QStringLiteral("9<\"&9")},
        {"tpInfo.xml movement@name", hostile},
        {"tpInfo.xml options@dirkey", QStringLiteral("1\"&<2")},
        {"tpInfo.xml table@owner", QStringLiteral("Pad \"1\" & <2>")},
        {"tpRanking.xml rank@names", hostile},
    };
    for (const auto& [where, value] : values)
        EXPECT_EQ(read[QLatin1StringView(where)], value) << where;
}

// The national list from the text lists and from the club database, the same bytes:
// accented and marked-up names, empty names and blanks, members of the same name
// (in the order of their numbers) and a member without a national number.
TEST_F(TrickpostNamesTest, TheNationalListIsTheSameFromTheTextListsAndTheClubDatabase)
{
    // The rows are out of order on purpose, by name and by number, so that the order in the file
    // must come from the export and not from the order of adding.
    const struct {
        qint32 id;
        const char* first;
        const char* middle;
        const char* last;
        const char* number;
    } listed[] = {
        {9, "Anne", "", "Smith", "5009"},
        {1, "Zoë", "", "Ångström", "5001"},
        {3, "anne", "", "SMITH", "5003"},
        {4, "", "", "O'Neil", "5004"},
        {5, "Bob", "", "", "5005"},
        {6, "José", "María", "Dvořák", "5006"},
        {7, "Brontë & Co", "", "<Lee>", "5007"},
        {8, "Ann", "", "Smith", ""},
        {2, "Anne", "", "Smith", "5002"},
        {10, " Ed", "", "Ash ", "5010"},
        {11, "", "", "", "5011"},
        {12, "Ann", "", "Müller", "5012"},
    };
    // The store is looked up at each call, so the same lambda fills whichever store the membership
    // has at the time. Adding goes between Begin and Commit, and the export comes after the
    // commit.
    const auto written = [&] {
        host.membership.Store().Begin();
        for (const auto& m : listed)
            host.membership.Store().AddMember(MemberRecord{.id = m.id,
                                                           .first = QString::fromUtf8(m.first),
                                                           .middle = QString::fromUtf8(m.middle),
                                                           .last = QString::fromUtf8(m.last),
                                                           .nationalNo = QString::fromUtf8(m.number)});
        host.membership.Store().Commit();
        trickpost.WriteNamesFiles(true, true);
        return bytes(QStringLiteral("tpEBUNames.xml"));
    };
    seatTables(1);
    start();
    const QByteArray fromTextLists = written();
    // The order is by last name, with empty ones first and "Ångström" after "Smith". The three
    // Anne Smiths differ at most in case, so their numbers 2, 3 and 9 decide. Blanks around " Ed"
    // and "Ash " are dropped, a member with no name becomes an empty element, and member 8,
    // without a national number, is missing: eleven lines from twelve members.
    EXPECT_EQ(fromTextLists,
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<club name=\"EBU members\">\r\n"
                         "\t<member ebu=\"5011\"/>\r\n"
                         "\t<member ebu=\"5005\">Bob</member>\r\n"
                         "\t<member ebu=\"5007\">Bront&amp;euml; &amp;amp; Co &amp;lt;Lee&amp;gt;</member>\r\n"
                         "\t<member ebu=\"5010\">Ed Ash</member>\r\n"
                         "\t<member ebu=\"5006\">Jos&amp;eacute; Mar&amp;iacute;a Dvo&amp;aacute;k</member>\r\n"
                         "\t<member ebu=\"5012\">Ann M&amp;uuml;ller</member>\r\n"
                         "\t<member ebu=\"5004\">O'Neil</member>\r\n"
                         "\t<member ebu=\"5002\">Anne Smith</member>\r\n"
                         "\t<member ebu=\"5003\">anne SMITH</member>\r\n"
                         "\t<member ebu=\"5009\">Anne Smith</member>\r\n"
                         "\t<member ebu=\"5001\">Zo&amp;euml; &amp;Aring;ngstr&amp;ouml;m</member>\r\n"
                         "</club>\r\n"));

    QTemporaryDir club;
    // The new store starts in an empty directory, so the second list can hold just what the lambda
    // adds to it. The membership takes over ownership of the store.
    host.membership.UseStore(std::make_unique<SqliteMemberStore>(club.path()), true);
    EXPECT_EQ(written(), fromTextLists);
}

TEST_F(TrickpostNamesTest, AClubListThatKeepsFailingIsShownAtTheNinthFailureAndNotTriedAgain)
{
    seatTables(1);
    start();
    // A thousand failures are far more than the test uses up, so the rename can't start to succeed
    // part of the way through.
    disk.failRenamesTo[QStringLiteral("tpNames.xml")] = 1000;
    disk.failWith = TrickpostFolder::RenameResult::kOther;
    trickpost.WriteNamesFiles(false, false);
    // The call above was the first failure, so the loop starts at 2. Its seven ticks bring the
    // count to eight, and nothing has been shown to the user yet.
    for (int tick = 2; tick <= 8; ++tick)
        trickpost.CheckIfNeedToRetryMovement();
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_EQ(trickpost.ClubListRetryCount(), 8);
    // The ninth failure gives the message and sets the count back to 0, which ends the retries.
    trickpost.CheckIfNeedToRetryMovement();
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("Failed to export Club Membership List")});
    EXPECT_EQ(trickpost.ClubListRetryCount(), 0);
    // What is left of the planned failures serves as a count of rename attempts: if it doesn't
    // move during another tick, nothing was tried.
    const int renames = disk.failRenamesTo[QStringLiteral("tpNames.xml")];
    trickpost.CheckIfNeedToRetryMovement();
    EXPECT_EQ(disk.failRenamesTo[QStringLiteral("tpNames.xml")], renames);  // no more tries
}

TEST_F(TrickpostNamesTest, CompetitorsOfAForcedMitchell)
{
    link->CreateSection(1, 1);
    link->CreateSection(2, 1);
    // Section 1 has no movement yet; section 2's one table seats 1001 against 1003.
    host.event.competition.SetForcedMitchell(true);
    // The section exists but has nobody seated, and must still appear in the file as an empty
    // section element.
    host.event.competition.MakeSureSectionExists(1, 2);
    cMovement& sectionB = host.NewMovement(2, 1);
    sectionB.SetForcedMitchell(true);
    TrickpostEventHost::BoardSets(sectionB, QStringLiteral("1;1;0;1;0;1"));
    TrickpostEventHost::Seat(sectionB, 1, 1001, 1003, {1});
    const CompetitorPtr pair = host.event.result.MakeSureCompetitorExists(1001, false);
    // Player 1 gets a club number and player 2 does not, so the file shows both 12 and the -1 that
    // stands for none.
    pair->SetPlayer1ID(12);
    pair->SetEBUNumber(false, QStringLiteral("4411"));
    pair->Player1Name = QStringLiteral("Brontë & Co");
    // The flag picks the player: false is player 1, true is player 2. A national number of "0"
    // looks the same in the file as one that was not set, as the lines for pair 1003 show.
    pair->SetEBUNumber(true, QStringLiteral("0"));
    pair->Player2Name = QStringLiteral("Guest");
    start();
    trickpost.WriteCompetitorsFile();
    EXPECT_EQ(bytes(QStringLiteral("tpComps.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<competitors compid=\"SpringPairs010225\">\r\n"
                         "\t<section number=\"1\">\r\n"
                         "\t</section>\r\n"
                         "\t<section number=\"2\">\r\n"
                         "\t\t<comp number=\"1001\" p=\"1\" clubno=\"12\" ebu=\"4411\" ew=\"n\">Bront&amp;euml; "
                         "&amp;amp; Co</comp>\r\n"
                         "\t\t<comp number=\"1001\" p=\"2\" clubno=\"-1\" ebu=\"0\" ew=\"n\">Guest</comp>\r\n"
                         "\t\t<comp number=\"1003\" p=\"1\" clubno=\"-1\" ebu=\"0\" ew=\"y\"/>\r\n"
                         "\t\t<comp number=\"1003\" p=\"2\" clubno=\"-1\" ebu=\"0\" ew=\"y\"/>\r\n"
                         "\t</section>\r\n"
                         "</competitors>\r\n"));
}

TEST_F(TrickpostNamesTest, TeamsAndIndividualCompetitors)
{
    link->CreateSection(1, 1);
    // One table seats pair (or player) 3 North-South and nobody East-West.
    const auto seatThree = [&] {
        cMovement& m = host.NewMovement();
        TrickpostEventHost::BoardSets(m, QStringLiteral("1;1;0;1;0;1"));
        TrickpostEventHost::Seat(m, 1, 3, 0, {1});
    };
    // Two teams of two pairs: pairs 3 and 4 are team 2.
    format(false, true);
    seatThree();
    start();
    trickpost.WriteCompetitorsFile();
    // This is the line of the pair's second player. With two pairs to a team, pairs 1 and 2 make
    // team 1 and pairs 3 and 4 team 2.
    EXPECT_TRUE(bytes(QStringLiteral("tpComps.xml"))
                    .contains("<comp number=\"3\" team=\"2\" p=\"2\" clubno=\"-1\" ebu=\"0\"/>"));
    format(true, false);
    seatThree();
    trickpost.WriteCompetitorsFile();
    // An individual is one player, so one line is written where a pair has two, and the empty
    // East-West seat adds none. The blank after "comp" keeps the competitors element out of the
    // count.
    EXPECT_EQ(bytes(QStringLiteral("tpComps.xml")).count("<comp "), 1);
}

TEST_F(TrickpostNamesTest, ADeletedCompetitorsFileComesBackAtTheNextTick)
{
    seatTables(1);
    start();
    // The file has to be written once first: the tick then finds a file missing that it knows it
    // wrote.
    trickpost.WriteCompetitorsFile();
    ASSERT_TRUE(app.exists(QStringLiteral("tpComps.xml")));
    Unplant(dir.filePath(QStringLiteral("tpComps.xml")));
    trickpost.Poll();
    EXPECT_TRUE(app.exists(QStringLiteral("tpComps.xml")));
    EXPECT_TRUE(dailyLog().contains(QStringLiteral("tpComps.xml not found - recreating it.")));
}

TEST_F(TrickpostNamesTest, ASessionStartWritesEveryFile)
{
    seatTables(1);
    cBoard& board = host.board(1);
    Add(board, 1, 2, 420, "4S");
    // An empty ranking still counts as a ranking, so the file is written. With no ranking at all
    // it would not be.
    host.Ranked(RankingPool{});
    bmHandRecords hands;
    // A board without any cards set is enough to have the hands file written.
    hands.newBoard(1);
    hands.WriteToDatabase(*link);
    trickpost.Initialise(QStringLiteral("3.2.1"));
    trickpost.StartInterface(eventPath(), folder(), false, false);
    trickpost.SetCompetitionID(host.main.date, host.event.competition.Name());
    TrickpostEventOptions options;
    options.inputLead = options.validateLead = true;
    trickpost.SetEventOptions(options);
    trickpost.WriteSessionStartFiles(true);
    for (const char* name : {"tpNames.xml", "tpEBUNames.xml", "tpInfo.xml", "tpCompState.xml", "tpComps.xml",
                             "tpResults-1.xml", "tpRanking.xml", "tpHands.xml"})
        EXPECT_TRUE(app.exists(QLatin1StringView(name))) << name;
    // Writing the board's traveller must also mark the board as published, or it would be sent
    // again.
    EXPECT_TRUE(board.IsPublished());

    // Without validated leads there is no hands file.
    Unplant(dir.filePath(QStringLiteral("tpHands.xml")));
    // The default options don't ask for validated leads. The file was removed first, so that its
    // absence shows this call left it out.
    trickpost.SetEventOptions(TrickpostEventOptions{});
    trickpost.WriteSessionStartFiles(false);
    EXPECT_FALSE(app.exists(QStringLiteral("tpHands.xml")));
}

TEST_F(TrickpostNamesTest, HandRecords)
{
    seatTables(1);
    start();
    bmHandRecords hands;
    // Cards are given to North alone, so the golden file also fixes how the other hands look
    // without any. The ten is entered as T.
    bmDeal& deal = hands.newBoard(4);
    deal.NorthHand().SetSpadeHolding(QStringLiteral("AKQ"));
    deal.NorthHand().SetHeartHolding(QStringLiteral("T98"));
    deal.NorthHand().SetDiamondHolding(QStringLiteral("7654"));
    deal.NorthHand().SetClubHolding(QStringLiteral("32"));
    trickpost.WriteHandsFile(hands);
    EXPECT_EQ(bytes(QStringLiteral("tpHands.xml")), TrickpostGolden("tpHands.xml"));
}

using TrickpostResultsTest = TrickpostEventTest;

TEST_F(TrickpostResultsTest, BoardResultLines)
{
    seatTables(1);
    // The board is in section 2, which puts a "B:" before its number in the file's name. A board
    // in section 1 has the bare number, as in tpResults-1.xml.
    cBoard& board = host.board(7, 2);
    // The results are added for pairs 3, 1 and 4, and the file must list them by North-South pair:
    // 1, 3, 4. The first two awards are those of North-South and East-West, in that order.
    Add(board, 3, 5, nsscore::kAwarded, "",
        {award::kAveragePlus, award::kAverageMinus, award::kPlayed, award::kPlayed});
    // The app has its own notation: the doubled contract "4Sx" becomes "4S*" and the lead "s10"
    // becomes "TS", rank before suit.
    Add(board, 1, 2, -420, "4Sx", kPlayed, "s10");
    Add(board, 4, 6, nsscore::kNotPlayed, "X");
    start();
    trickpost.WriteUnpublishedBoardResults();
    // A played result has its score, an awarded one has the two awards instead, and one not played
    // has "-" as its score. The double blank before ew and the one before some closing slashes
    // belong to the format, since the bytes are compared.
    EXPECT_EQ(bytes(QStringLiteral("tpResults-B:7.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<board number=\"7\" compid=\"SpringPairs010225\">\r\n"
                         "\t<result ns=\"1\"  ew=\"2\" contract=\"4S*\" lead=\"TS\" score=\"-420\"/>\r\n"
                         "\t<result ns=\"3\"  ew=\"5\" contract=\"Awarded\" awardns=\"A+\" awardew=\"A-\" />\r\n"
                         "\t<result ns=\"4\"  ew=\"6\" contract=\"X\" score=\"-\"/>\r\n"
                         "</board>\r\n"));
    EXPECT_TRUE(board.IsPublished());
}

TEST_F(TrickpostResultsTest, AFailedBoardStaysUnpublishedAndIsReported)
{
    seatTables(1);
    cBoard& one = host.board(1);
    cBoard& two = host.board(2);
    Add(one, 1, 2, 420, "4S");
    Add(two, 1, 2, 420, "4S");
    start();
    // Just the first board's file fails, so the test can show that the board after it is still
    // written and marked.
    disk.failRenamesTo[QStringLiteral("tpResults-1.xml")] = 1000;
    trickpost.WriteUnpublishedBoardResults();
    // The mark is withheld on failure, so the board still counts as unpublished and is not lost to
    // later writing.
    EXPECT_FALSE(one.IsPublished());
    EXPECT_TRUE(two.IsPublished());
    ASSERT_EQ(host.shown, QStringList{QStringLiteral("Errors reported writing board result files")});
    // Three tries of the rename, then eight more of it, each logged.
    EXPECT_EQ(disk.failRenamesTo[QStringLiteral("tpResults-1.xml")], 1000 - 27);
    EXPECT_EQ(dailyLog().count(QStringLiteral("Error: Board 1: -2147221504 Permission denied")), 8);
}

TEST_F(TrickpostResultsTest, RankingFile)
{
    seatTables(1);
    // Twelve results still to come.
    for (int board = 1; board <= 12; ++board) {
        cExpectedResult item;
        item.Create(0, board, 1, 2, false, false, 0, 0, 1);
        host.expected.Add(item);
    }
    // Pair 3 first on 62 per cent.
    const CompetitorPtr pair = host.event.result.MakeSureCompetitorExists(3, false);
    pair->PairName = QStringLiteral("Brontë & Co");
    pair->RankingRecord(-1).SetPosition(true, 1);
    pair->RankingRecord(-1).SetNumberOnThisScore(true, 1);
    // The percentage is the total over the maximum: 124 / 200 = 62%.
    pair->SessionScores.at(1).SessionTotal = 124;
    pair->SessionScores.at(1).ExactTotal = 124;
    pair->SessionScores.at(1).SessionMaximum = 200;
    // Two pools give a two-winner ranking. The East-West one is empty, and its element is written
    // all the same.
    host.Ranked(RankingPool{pair}, RankingPool{});
    start();
    trickpost.WriteRankingFile();
    EXPECT_EQ(bytes(QStringLiteral("tpRanking.xml")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<rankings compid=\"SpringPairs010225\" waitingfor = \"12\" >\r\n"
                         "\t<ns>\r\n"
                         "\t\t<rank place=\"1\" comp=\"3\" score=\"62%\" names=\"Bront&euml; &amp; Co\" >\r\n"
                         "Bront&euml; &amp; Co</rank>\r\n"
                         "\t</ns>\r\n"
                         "\t<ew>\r\n"
                         "\t</ew>\r\n"
                         "</rankings>\r\n"));
    // A single pool means one ranking for the whole field, so the ew element must go altogether
    // rather than be left empty.
    host.Ranked(RankingPool{pair});
    trickpost.WriteRankingFile();
    EXPECT_FALSE(bytes(QStringLiteral("tpRanking.xml")).contains("<ew>"));
    // Without a North-South list the old file stays.
    host.Ranked(std::nullopt);
    // The expected results are emptied as well, so a file written now could not say 12. Finding 12
    // therefore proves that the old file was left alone.
    host.expected = ExpectedResults();
    trickpost.WriteRankingFile();
    EXPECT_TRUE(bytes(QStringLiteral("tpRanking.xml")).contains("waitingfor = \"12\""));
}

// The next round is counted over the sessions: six rounds of session 1, two finished in session 2,
// so round 3 of that session is next and the file says 6 + 3 = 9.
TEST_F(TrickpostResultsTest, StateFileCountsRoundsAcrossSessions)
{
    link->CreateSection(1, 1);
    // Six rounds a session; in session 2 the results of rounds 1 and 2 are in.
    oneBoard(1, {6});
    const cMovement& now = oneBoard(2, {6});
    host.event.result.SetCurrentSession(2);
    // The expected results come from session 2's movement alone, hence six and not twelve.
    now.GetExpectedResults(host.expected);
    ASSERT_EQ(host.expected.Count(), 6);
    // The keys as the movement made them, whichever way it ranks the directions.
    for (int round = 1; round <= 2; ++round)
        for (bool mitchell : {false, true}) {
            cExpectedResult item;
            item.Create(0, round, 1, 2, mitchell, false, 0, 0, round);
            host.expected.MarkReceived(1, item.getKey(), true);
        }
    ASSERT_EQ(host.expected.NotReceived(), 4);
    start();
    trickpost.WriteCompetitionStateFile(false);
    EXPECT_EQ(bytes(QStringLiteral("tpCompState.xml")), QByteArray("<?xml version=\"1.0\"?>\r\n"
                                                                   "<compstate compid=\"SpringPairs010225\">\r\n"
                                                                   "\t<section number=\"1\">\r\n"
                                                                   "\t\t<table number=\"1\" nextround=\"9\"/>\r\n"
                                                                   "\t</section>\r\n"
                                                                   "</compstate>\r\n"));
    // Writing the file clears the mark that the state has changed.
    EXPECT_FALSE(trickpost.CompetitionStateChanged());
    Unplant(dir.filePath(QStringLiteral("tpCompState.xml")));
    // With true the file is written just when a change is marked, so the removed file stays away
    // until the mark is set again. The first call, with false, wrote it without asking.
    trickpost.WriteCompetitionStateFile(true);
    EXPECT_FALSE(app.exists(QStringLiteral("tpCompState.xml")));
    trickpost.SetCompetitionStateChanged();
    trickpost.WriteCompetitionStateFile(true);
    EXPECT_TRUE(app.exists(QStringLiteral("tpCompState.xml")));
}

// The tables play one session while the director shows the other (session 1 played on
// while session 2 is set up, or session 2 played while session 1 is looked back at).
// Each session seats its own two pairs, with their own names, at its one table, and
// each has a result on board 1 that an earlier run of the exchange published. Started
// again, the exchange gives the app the session played: its competitors and their names,
// and its board's traveller, written anew as the start clears the old files; nothing of
// the session shown.
struct SessionsSeen {
    int played;
    int shown;
};

// GoogleTest finds this function through the type's namespace, so it must stay in the same one.
// Without it a failing case would be described by the raw bytes of the struct.
void PrintTo(const SessionsSeen& seen, std::ostream* out)
{
    *out << "session " << seen.played << " played, " << seen.shown << " shown";
}

// The base class is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in the test base class a second time.
class TrickpostSessionPlayedTest : public TrickpostEventTest, public ::testing::WithParamInterface<SessionsSeen> {
protected:
    // Pairs 1 and 2 play session 1, pairs 3 and 4 session 2, board 1 a round.
    void Sessions()
    {
        link->CreateSection(1, 1);
        for (int session = 1; session <= 2; ++session) {
            // Session 1 has pairs 1 and 2 and session 2 pairs 3 and 4. With no pair in both
            // sessions, a pair number found in a file tells which session it was written from.
            const int ns = FirstPair(session);
            cMovement& m = host.NewMovement(1, session);
            TrickpostEventHost::BoardSets(m, QStringLiteral("1;1;0;1-9;0;1"));
            TrickpostEventHost::Seat(m, 1, ns, ns + 1, {1});
            for (int pair = ns; pair <= ns + 1; ++pair) {
                const CompetitorPtr competitor = host.event.result.MakeSureCompetitorExists(pair, false);
                competitor->Player1Name = Name(pair, 1);
                competitor->Player2Name = Name(pair, 2);
            }
            cBoard& board = BoardOf(*host.event.result.Board(1, 0, session, true));
            Add(board, ns, ns + 1, static_cast<qint16>(session == 1 ? 420 : -100), session == 1 ? "4S" : "3NT");
            // Marked as published, the board would be passed over by a writer that looks just for
            // unpublished ones. The traveller can appear only if the start offers the board again.
            board.MarkAsPublished(true);
        }
    }
    static int FirstPair(int session) { return 2 * session - 1; }
    // The name holds both pair and player, such as "Player 3-1", so no two of them are alike and a
    // name under the wrong pair is noticed.
    static QString Name(int pair, int player) { return QStringLiteral("Player %1-%2").arg(pair).arg(player); }
};

TEST_P(TrickpostSessionPlayedTest, TheAppIsGivenTheSessionPlayedNotTheOneShown)
{
    const SessionsSeen seen = GetParam();
    Sessions();
    // The two settings are kept at different sessions, and both are made before the start, which
    // is when the exchange clears the old files and offers boards again.
    host.played = seen.played;
    host.event.result.SetCurrentSession(seen.shown);
    start();
    trickpost.SetCompetitionID(host.main.date, host.event.competition.Name());
    trickpost.WriteSessionStartFiles(false);
    // The exchange must reach the played session's data without leaving the director's view moved
    // to it.
    ASSERT_EQ(host.event.result.CurrentSession(), seen.shown);

    const QByteArray competitors = bytes(QStringLiteral("tpComps.xml"));
    for (int session = 1; session <= 2; ++session)
        for (int pair = FirstPair(session); pair <= FirstPair(session) + 1; ++pair) {
            const bool played = session == seen.played;
            // A seated pair has a line for each of its two players, so the session played gives
            // two and the other none.
            EXPECT_EQ(competitors.count(QStringLiteral("<comp number=\"%1\" ").arg(pair).toLatin1()), played ? 2 : 0)
                << pair << "\n"
                << competitors.constData();
            for (int player = 1; player <= 2; ++player)
                EXPECT_EQ(competitors.contains('>' + Name(pair, player).toLatin1() + "</comp>"), played)
                    << pair << "\n"
                    << competitors.constData();
        }

    const int ns = FirstPair(seen.played);
    ASSERT_TRUE(app.exists(QStringLiteral("tpResults-1.xml")));
    const QByteArray traveller = bytes(QStringLiteral("tpResults-1.xml"));
    // Both sessions have a result on board 1, so a second line here would mean that the other
    // session's result had been mixed in.
    EXPECT_EQ(traveller.count("<result "), 1) << traveller.constData();
    EXPECT_TRUE(traveller.contains(QStringLiteral("<result ns=\"%1\"  ew=\"%2\" ").arg(ns).arg(ns + 1).toLatin1()))
        << traveller.constData();
    // The board was marked before the start as well, so this shows that it ends up marked again
    // once its file has been written anew.
    EXPECT_TRUE(BoardOf(*host.event.result.Board(1, 0, seen.played, false)).IsPublished());
}

INSTANTIATE_TEST_SUITE_P(BothWays, TrickpostSessionPlayedTest,
                         ::testing::Values(SessionsSeen{1, 2}, SessionsSeen{2, 1}),
                         [](const ::testing::TestParamInfo<SessionsSeen>& info) {
                             // GoogleTest allows just letters, digits and underscores in these
                             // names, so the session numbers are built into plain words, giving
                             // Played1Shown2 and Played2Shown1.
                             return "Played" + std::to_string(info.param.played) + "Shown"
                                    + std::to_string(info.param.shown);
                         });

}  // namespace
}  // namespace qm
