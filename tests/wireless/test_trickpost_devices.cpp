// What the app's devices send: table requests, players and results read from the shared
// folder into a real wireless database, the answers written back, the club's device
// names, and files that are hostile or cannot be read.
#include "tests/support/CodePageNames.h"
#include "tests/wireless/TrickpostFixture.h"
#include "tests/wirelessdb/DatabaseLocker.h"

#include <gtest/gtest.h>

#include <QFile>

namespace qm {
namespace {

// Table 3 is free, so the competition ID is the one reason to refuse. The file is deleted all the
// same, or it would come up again at each poll.
TEST_F(TrickpostDeviceTest, ADeviceFileOfAnotherEventIsIgnoredAndDeleted)
{
    app.setCompetitionID(QStringLiteral("Other010225"));
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3"));
    trickpost.PollDeviceAndResultFiles();
    EXPECT_TRUE(owner(3).isEmpty());
    EXPECT_FALSE(app.exists(QStringLiteral("tpDevice-DEV1.txt")));
    EXPECT_TRUE(logged(QStringLiteral("Device file for DEV1 ignored - wrong competition ID")));
}

// One poll reads the request, gives the device the table and writes the event file again, so the
// app finds its ID beside table 3 as the answer. "#1:3" asks for table 3 of section 1.
TEST_F(TrickpostDeviceTest, ADeviceTakesAFreeTableAndTheEventFileShowsIt)
{
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3"), {}, QStringLiteral("V2.5 beta"));
    trickpost.PollDeviceAndResultFiles();
    EXPECT_EQ(owner(3), QStringLiteral("DEV1"));
    EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains("<table number=\"3\" owner=\"DEV1\">"));
    EXPECT_TRUE(logged(QStringLiteral("Device file for DEV1 running Trickpost Vn. 2.5 (Beta)")));
    EXPECT_TRUE(logged(QStringLiteral("  Allocating table 3 to DEV1")));
    EXPECT_TRUE(logged(QStringLiteral("Device file processed OK")));

    // Table 0 gives it back.
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:0"));
    trickpost.PollDeviceAndResultFiles();
    EXPECT_TRUE(owner(3).isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("Deallocating table A3 owned by DEV1")));
    // The second release finds no table owned by the device. This is logged and changes nothing.
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:0"));
    trickpost.PollDeviceAndResultFiles();
    EXPECT_TRUE(
        logged(QStringLiteral("Unable to deallocate table owned by DEV1 as the device doesn't own any tables")));
}

// The version line lacks the leading V that the accepted request above has, and such a device
// counts as obsolete. It gets the answer X, the director is shown a message, and the free table it
// asked for isn't given out.
TEST_F(TrickpostDeviceTest, AnObsoleteAppIsToldSo)
{
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3"), {}, QStringLiteral("2.5"));
    trickpost.PollDeviceAndResultFiles();
    EXPECT_EQ(app.answer(QStringLiteral("DEV1")), QStringLiteral("X"));
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("Device DEV1 is using an obsolete version of Trickpost")});
    EXPECT_TRUE(owner(3).isEmpty());
}

// The table belongs to a terminal and not to a device of the app, and all four seats are filled.
// The director sees who started it, the device gets no error file, and the owner stays as it was.
TEST_F(TrickpostDeviceTest, ATableStartedByATerminalIsShownToTheDirector)
{
    link->LogOnTableEx(1, 3, true, QStringLiteral("BridgeMate"));
    for (const auto& [seat, name] : {std::pair{"N", "Ann"}, {"S", "Bob"}, {"E", "Cy"}, {"W", "Di"}})
        link->SetPlayerName(1, 3, QLatin1StringView(seat), QLatin1StringView(name), 0);
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3"));
    trickpost.PollDeviceAndResultFiles();
    EXPECT_FALSE(app.exists(QStringLiteral("tpErr-DEV1.txt")));
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("Table A3 already started by Ann; Bob; Cy; Di")});
    EXPECT_EQ(owner(3), QStringLiteral("BridgeMate"));
}

// First a plain request, which is refused with the name of a player at the table, then the same
// request forced by ":f", which takes the table over and logs the old owner off.
TEST_F(TrickpostDeviceTest, ATableHeldByAnotherDeviceIsRefusedUnlessForced)
{
    link->LogOnTableEx(1, 3, true, QStringLiteral("OLD"));
    for (const auto& [seat, name] : {std::pair{"S", "Bob"}, {"E", " "}, {"W", "Di"}})
        link->SetPlayerName(1, 3, QLatin1StringView(seat), QLatin1StringView(name), 0);
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3"), {QStringLiteral("N:0:0:0:Eve")});
    trickpost.PollDeviceAndResultFiles();
    // The answer carries one name: N is empty, so it is Bob's from S. Di, who also sits there,
    // isn't mentioned.
    EXPECT_EQ(app.answer(QStringLiteral("DEV1")), QStringLiteral("T:Bob"));
    EXPECT_EQ(owner(3), QStringLiteral("OLD"));
    for (const QVariantList& row : players())  // the refused device's players are not taken
        EXPECT_NE(row.value(3).toString(), QStringLiteral("Eve"));

    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3:f"));
    trickpost.PollDeviceAndResultFiles();
    // The old owner finds an X in its own error file, which tells it that the table is gone.
    EXPECT_EQ(app.answer(QStringLiteral("OLD")), QStringLiteral("X"));
    EXPECT_EQ(owner(3), QStringLiteral("DEV1"));
    EXPECT_TRUE(logged(QStringLiteral("  Director has chosen allocated table 3. Logging off previous owner OLD")));
}

// An entry holds the seat, a flag, two numbers and the name. The first number counts unless it is
// 0, as with E's 77; then the second does, as with W's 5550. N's "abc" is no number and is stored
// as -1. Names are trimmed, and an entry without number or name, like S's, clears the seat and
// leaves no row.
TEST_F(TrickpostDeviceTest, PlayerEntriesAreStored)
{
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:2:C"),
                     {QStringLiteral("N:0:0:abc:Jane Smith"), QStringLiteral("S:0:0::"),
                      QStringLiteral("E:1:77:0: Al "), QStringLiteral("W:0:0:5550"), QStringLiteral("W:0:0:5550:Wu")});
    trickpost.PollDeviceAndResultFiles();
    const QList<QVariantList> expected{
        {2, QStringLiteral("E"), QStringLiteral("77"), QStringLiteral("Al")},
        {2, QStringLiteral("N"), QStringLiteral("-1"), QStringLiteral("Jane Smith")},
        {2, QStringLiteral("W"), QStringLiteral("5550"), QStringLiteral("Wu")},
    };
    // The database may hand back other variant types than the expected rows hold, so each row is
    // rebuilt from its first four columns in fixed types before the comparison.
    QList<QVariantList> rows = players();
    for (QVariantList& row : rows)
        row = {row.value(0).toInt(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString()};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(logged(QStringLiteral("  Section 1 table 2 sitting S: Request clear name entry")));
    EXPECT_TRUE(logged(QStringLiteral("  Section 1 table 2 sitting N: Jane Smith (-1)")));
}

// The app's files and the logs are Windows-1252: a player's name with every character
// the code page holds in bytes 80 to 9F is stored and logged as typed, and written as
// those bytes to the table it is seated at twice.
TEST_F(TrickpostDeviceTest, APlayersNameInTheCodePagesOwnCharactersKeepsThem)
{
    // Two names, for a name is kept to its first 20 characters.
    const QByteArray sent = codepage::DifferingBytes();
    // The characters are split over N and S, 14 in the first part and the rest in the second, so
    // that neither name is cut. The code page has one byte to a character, so cutting the bytes
    // and cutting the text at 14 give the same parts.
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3:C"),
                     "N:0:0:abc:" + sent.left(14) + "\r\nS:0:0:abc:" + sent.mid(14) + "\r\n");
    trickpost.PollDeviceAndResultFiles();
    QStringList stored;
    for (const QVariantList& row : players())
        stored << row.value(3).toString();
    EXPECT_EQ(stored, (QStringList{codepage::DifferingText().left(14), codepage::DifferingText().mid(14)}));
    // The log must hold the very bytes the device sent, not a UTF-8 form of them.
    EXPECT_TRUE(bytes(QStringLiteral("tpLog01022025.txt")).contains(sent.left(14)));

    // Table 5 already has member 1234 at N. The request for table 2 seats the same number under a
    // name in the code page's own characters, so the message to DEV5 has to carry that name out
    // again byte for byte.
    link->LogOnTableEx(1, 5, true, QStringLiteral("DEV5"));
    link->SetPlayerName(1, 5, QStringLiteral("N"), QStringLiteral("J Smith"), 1234);
    app.requestTable(QStringLiteral("DEV2"), QStringLiteral("#1:2"),
                     "S:0:1234:0:" + codepage::DifferingNameBytes() + "\r\n");
    trickpost.PollDeviceAndResultFiles();
    EXPECT_EQ(app.read(QStringLiteral("tpErr-DEV5.txt")), "P:2:N:" + codepage::DifferingNameBytes() + "\r\n");
}

// A member number seated at two tables is reported to both. Each message gives the other table,
// the seat at the reader's own table and the name used at the other: DEV5 reads "P:2:N:Jane
// Smith", where N is J Smith's seat at table 5.
TEST_F(TrickpostDeviceTest, AMemberSeatedTwiceIsReportedToBothTables)
{
    link->LogOnTableEx(1, 5, true, QStringLiteral("DEV5"));
    link->SetPlayerName(1, 5, QStringLiteral("N"), QStringLiteral("J Smith"), 1234);
    app.requestTable(QStringLiteral("DEV2"), QStringLiteral("#1:2"), {QStringLiteral("S:0:1234:0:Jane Smith")});
    trickpost.PollDeviceAndResultFiles();
    EXPECT_EQ(app.answer(QStringLiteral("DEV5")), QStringLiteral("P:2:N:Jane Smith"));
    EXPECT_EQ(app.answer(QStringLiteral("DEV2")), QStringLiteral("P:5:S:J Smith"));

    // With two sections the tables carry their letters; a table without an owner gets
    // no file.
    host.event.competition.SetNumberOfSections(1, 2);
    // Logging table 5 off takes away its owner but not its player, so DEV2 is still warned, now
    // about "A5". An empty owner ID would give the name "tpErr-.txt", which must not appear.
    link->LogOnTableEx(1, 5, false, QString());
    app.requestTable(QStringLiteral("DEV2"), QStringLiteral("#1:2"), {QStringLiteral("S:0:1234:0:Jane Smith")});
    trickpost.PollDeviceAndResultFiles();
    EXPECT_EQ(app.answer(QStringLiteral("DEV2")), QStringLiteral("P:A5:S:J Smith"));
    EXPECT_FALSE(app.exists(QStringLiteral("tpErr-.txt")));
}

// The session the tables play, whichever session the director shows: a table is named
// by that session's sections (session 1 has two, "A5" and "A2"; session 2 one, "5" and
// "2"), and a result of a round no session has (round 5: each session has one) is stored
// as that round of that session (the database numbers rounds on across the sessions:
// session 1's round 5 is round 5, session 2's round 6).
TEST_F(TrickpostDeviceTest, TablesAndStrayRoundsFollowTheSessionPlayed)
{
    // Session 1 gets two sections and session 2 one, so the letter before a table number shows
    // which session was used to name it.
    host.event.competition.SetNumberOfSections(1, 2);
    host.event.competition.MakeSureSectionExists(2, 1);
    host.event.result.ResetSessionScoringInfo(2);
    // One round in each session makes round 5 a round that neither has, and puts session 2's
    // rounds one further on in the database.
    for (qint16 session : {1, 2})
        link->SetRoundsInSectionInSession(1, session, 1);
    link->LogOnTableEx(1, 5, true, QStringLiteral("DEV5"));
    link->SetPlayerName(1, 5, QStringLiteral("N"), QStringLiteral("J Smith"), 1234);
    struct Case {
        int played;
        int shown;
        int board;  // of the result sent
        int round;  // it is stored under
        const char* toTableTwo;
        const char* toTableFive;
    };
    // The session shown is the other one in both cases, so using it by mistake would give the
    // wrong letters and the wrong round. Played session 2 stores the result's round 5 as 1 + 5 =
    // 6.
    for (const Case c : {Case{1, 2, 1, 5, "P:A5:S:J Smith", "P:A2:N:Jane Smith"},
                         Case{2, 1, 2, 6, "P:5:S:J Smith", "P:2:N:Jane Smith"}}) {
        SCOPED_TRACE(c.played);
        host.played = c.played;
        host.event.result.SetCurrentSession(c.shown);
        app.requestTable(QStringLiteral("DEV2"), QStringLiteral("#1:2"), {QStringLiteral("S:0:1234:0:Jane Smith")});
        // The result is for section 1, table 2, round 5. Each case sends its own board number, so
        // the query below finds the row of that case alone.
        app.sendResult(QStringLiteral("%1").arg(c.board), QStringLiteral("1:2:5:%1:2:2:0:0:3NT:N:=:").arg(c.board));
        trickpost.PollDeviceAndResultFiles();
        EXPECT_EQ(app.answer(QStringLiteral("DEV2")), QLatin1StringView(c.toTableTwo));
        EXPECT_EQ(app.answer(QStringLiteral("DEV5")), QLatin1StringView(c.toTableFive));
        EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Round FROM ReceivedData WHERE Board = %1").arg(c.board)),
                  (QList<QVariantList>{{c.round}}));
        // The poll must leave the director's choice of session as it found it.
        EXPECT_EQ(host.event.result.CurrentSession(), c.shown);
    }
}

// Four results in one poll: a played contract, a full award, an award missing its second half and
// a line cut short. The first two are stored. A bad file must not hold up the good ones or be
// lost.
TEST_F(TrickpostDeviceTest, ResultsAreStoredAndAudited)
{
    // The fields are section, table, round, board, the two pairs, two zeros, contract, declarer,
    // result and lead. The contract and declarer come in small letters and are stored as "4SX" and
    // "S".
    app.sendResult(QStringLiteral("1"), QStringLiteral("1:2:1:3:2:2:0:0:4sx:s:=:10S"));
    // An "a" in the declarer's place marks a director's award. It isn't a seat, so the stored
    // declarer stays empty.
    app.sendResult(QStringLiteral("2"), QStringLiteral("1:2:1:2:2:2:0:0:A+/A-:a::"));
    app.sendResult(QStringLiteral("3"), QStringLiteral("1:2:1:1:2:2:0:0:+:A::"));
    app.sendResult(QStringLiteral("4"), QStringLiteral("1:2:1:1:2:2:0:3NT"));  // eight fields
    trickpost.PollDeviceAndResultFiles();
    QList<QVariantList> rows = received();
    ASSERT_EQ(rows.size(), 2);
    // Puts the rows in order of board, so board 2 is rows[0] and board 3 is rows[1] whatever order
    // the database returned them in.
    std::sort(rows.begin(), rows.end(),
              [](const QVariantList& a, const QVariantList& b) { return a.value(2).toInt() < b.value(2).toInt(); });
    EXPECT_EQ(rows[1].value(7).toString(), QStringLiteral("4SX"));
    EXPECT_EQ(rows[1].value(6).toString(), QStringLiteral("S"));
    EXPECT_EQ(rows[1].value(9).toString(), QStringLiteral("10S"));
    EXPECT_EQ(rows[0].value(6).toString(), QString());
    // The names the app wrote are gone for good and bad files alike, so a later poll can't take a
    // result twice.
    for (const char* name : {"tpBoard-1.txt", "tpBoard-2.txt", "tpBoard-3.txt", "tpBoard-4.txt"})
        EXPECT_FALSE(app.exists(QLatin1StringView(name))) << name;
    // The award without a second half reaches the database as "A+", which refuses it:
    // its file is kept aside, as is the file cut short, and the director is told.
    EXPECT_TRUE(logged(QStringLiteral("Read fail on result file ")
                       + dir.filePath(QStringLiteral("tpBoard-3.txt.claimed"))
                       + QStringLiteral(": Illegal director award +")));
    // The kept file has the full text as sent, so the result can still be read and entered by
    // hand. The ".claimed" name in the log is the one it had while being read.
    EXPECT_EQ(app.read(QStringLiteral("tpBoard-3.txt.bad")),
              QByteArray("SpringPairs010225\r\n1:2:1:1:2:2:0:0:+:A::\r\n"));
    EXPECT_TRUE(app.exists(QStringLiteral("tpBoard-4.txt.bad")));
    // The message names the table, round and board and the new file name. The line cut short adds
    // no message to this list.
    EXPECT_EQ(host.shown,
              QStringList{QStringLiteral("The result from table 2, round 1, board 1 was not stored: "
                                         "Illegal director award +. Its file was renamed tpBoard-3.txt.bad")});
    const QStringList audit = QString::fromLatin1(FileBytes(trickpost.AuditFilePath())).split(QStringLiteral("\r\n"));
    // The lines follow the order in which the files were sent. A result the database refused gets
    // its line too, marked NOT STORED, and the time is written as yymmdd hhmmss.
    ASSERT_GE(audit.size(), 4);
    EXPECT_EQ(audit[0], QStringLiteral("Section,Board,Received,Result"));
    EXPECT_EQ(audit[1], QStringLiteral("1,3,250201 193005,T2 R1 Brd3: N=2 E=2: 4SX by S made = lead 10S"));
    EXPECT_EQ(audit[2], QStringLiteral("1,2,250201 193005,T2 R1 Brd2: N=2 E=2: Awarded A+/A-"));
    EXPECT_EQ(audit[3], QStringLiteral("1,1,250201 193005,T2 R1 Brd1: N=2 E=2: Awarded + - NOT STORED"));
}

// Another program holding the database past the wait (a server writing a batch) is a
// passing state: a table request and the results wait in their files, unaudited, and
// are taken at a later poll.
TEST_F(TrickpostDeviceTest, FilesWaitWhileTheDatabaseIsBusy)
{
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3"));
    app.sendResult(QStringLiteral("1"), QStringLiteral("1:2:1:3:2:2:0:0:4S:S:=:"));
    app.sendResult(QStringLiteral("2"), QStringLiteral("1:2:1:2:2:2:0:0:3NT:N:+1:"));
    const char* const files[] = {"tpDevice-DEV1.txt", "tpBoard-1.txt", "tpBoard-2.txt"};
    {
        // The lock lasts for this block. The shortened wait is declared after it and so is undone
        // first, and the second poll below runs with the database free and the usual wait
        // restored.
        DatabaseLocker locker(QStringLiteral(QM_LOCKER), eventPath(), true);
        ASSERT_TRUE(locker.locked());
        cDatabase::ShortWait wait(link->Database(), 50);  // past the wait soon
        trickpost.PollDeviceAndResultFiles();
        // Each file must be back under its own name, or the next poll wouldn't find it.
        for (const char* name : files)
            EXPECT_TRUE(app.exists(QLatin1StringView(name))) << name;
        // A busy database will pass, so the director isn't troubled with it.
        EXPECT_TRUE(host.shown.isEmpty());
    }
    EXPECT_TRUE(owner(3).isEmpty());
    EXPECT_TRUE(received().isEmpty());
    // An audit line written now would be followed by a second one when the waiting result is
    // stored.
    EXPECT_FALSE(NameExists(trickpost.AuditFilePath()));

    trickpost.PollDeviceAndResultFiles();
    EXPECT_EQ(owner(3), QStringLiteral("DEV1"));
    // One row and one audit line for each result show that the poll that had to wait left nothing
    // half done.
    EXPECT_EQ(received().size(), 2);
    for (const char* name : files)
        EXPECT_FALSE(app.exists(QLatin1StringView(name))) << name;
    const QStringList audit = QString::fromLatin1(FileBytes(trickpost.AuditFilePath())).split(QStringLiteral("\r\n"));
    EXPECT_EQ(audit.size(), 4) << audit.join(u'|').toStdString();  // the heading, two lines, the last line's end
    EXPECT_TRUE(host.shown.isEmpty());
}

// The result is kept out of the database, but the log holds it in the audit file's form, so that
// it can still be found if the file was meant for this event after all.
TEST_F(TrickpostDeviceTest, AResultOfAnotherEventIsNotStored)
{
    app.setCompetitionID(QStringLiteral("Other"));
    app.sendResult(QStringLiteral("1"), QStringLiteral("1:2:1:3:2:2:0:0:4S:S:=:"));
    trickpost.PollDeviceAndResultFiles();
    EXPECT_TRUE(received().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("Result file ignored - wrong competition ID")));
    EXPECT_TRUE(logged(QStringLiteral("Ignored result was: 1,3,250201 193005,T2 R1 Brd3: N=2 E=2: 4S by S made =")));
}

// Whatever a file holds, a poll must neither read without limit nor write outside the folder, and
// one bad file must not stop the others from being dealt with.
TEST_F(TrickpostDeviceTest, HostileFilesStayBounded)
{
    // A huge device file is read up to its bound only.
    QByteArray huge = "SpringPairs010225\r\nv2\r\n#1:2\r\n";
    // Ten megabytes without a line end, so a reader that looked for the end of the line would take
    // in the whole file.
    huge += QByteArray(10 * 1024 * 1024, 'N');
    app.drop(QStringLiteral("tpDevice-BIG.txt"), huge);
    // An owner ID that would leave the folder names no file.
    trickpost.WriteDeviceErrorFile(QStringLiteral("../x"), QStringLiteral("X"));
    // Too many player lines and a number beyond 16 bits.
    QStringList many;
    // Seventeen player lines are more than one request may carry, so the whole file is refused.
    for (int i = 0; i < 17; ++i)
        many << QStringLiteral("N:0:0:0:P%1").arg(i);
    app.requestTable(QStringLiteral("MANY"), QStringLiteral("#1:4"), many);
    // 70000 is beyond 65535, the highest number 16 bits can hold. It must fail as unreadable and
    // not wrap round to some other table.
    app.requestTable(QStringLiteral("WIDE"), QStringLiteral("#1:70000"));
    trickpost.PollDeviceAndResultFiles();

    EXPECT_FALSE(app.exists(QStringLiteral("tpDevice-BIG.txt")));
    EXPECT_FALSE(app.exists(QStringLiteral("tpDevice-BIG.txt.claimed")));
    const QStringList log = dailyLog();
    // Tells whether the log reports a failed read for the device. It compares just the start of
    // the line, because the reason follows the file name and differs from case to case.
    const auto failed = [&](const QString& device) {
        const QString start = QStringLiteral("Read fail on device file ")
                              + dir.filePath(QStringLiteral("tpDevice-") + device + QStringLiteral(".txt.claimed"));
        return std::any_of(log.begin(), log.end(), [&](const QString& line) { return line.startsWith(start); });
    };
    EXPECT_TRUE(failed(QStringLiteral("BIG")));
    EXPECT_TRUE(failed(QStringLiteral("MANY")));
    EXPECT_TRUE(failed(QStringLiteral("WIDE")));
    // The refused owner ID "../x" must leave no error file, neither in the folder above nor under
    // a shortened name in this one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("../tpErr-x.txt"))));
    EXPECT_FALSE(NameExists(dir.filePath(QStringLiteral("tpErr-.."))));
}

// A temporary file that has lain for a while belongs to a writer that stopped before its rename.
// The app's board files are finished by renaming them, while the program's own tpInfo.xml.tmp is
// left alone.
TEST_F(TrickpostDeviceTest, OnlyTheAppsStaleTemporaryFilesAreFinished)
{
    // The age is set from the test's clock, three minutes back, so the file counts as old without
    // any waiting.
    const auto stale = [&](const QString& name) {
        PutFileBytes(dir.filePath(name), "stale\r\n");
        SetModified(dir.filePath(name), clock.now().addSecs(-180));
    };
    stale(QStringLiteral("tpInfo.xml.tmp"));
    stale(QStringLiteral("tpBoard-7.txt.tmp"));
    stale(QStringLiteral("tpBoard-8.txt.tmp"));
    // Here the finished file already exists. Renaming the old one over it would lose the newer
    // text, so both must stay.
    PutFileBytes(dir.filePath(QStringLiteral("tpBoard-8.txt")), "newer\r\n");
    trickpost.RenameOldTempFiles();
    EXPECT_TRUE(app.exists(QStringLiteral("tpInfo.xml.tmp")));
    EXPECT_TRUE(app.exists(QStringLiteral("tpBoard-7.txt")));
    EXPECT_EQ(app.read(QStringLiteral("tpBoard-8.txt")), QByteArray("newer\r\n"));
    EXPECT_TRUE(app.exists(QStringLiteral("tpBoard-8.txt.tmp")));
}

// A file that can't be opened may just be in use for a moment, so it stays for the next poll.
// After five failures it is set aside as ".bad" and the director is told once, so it can't come up
// for ever.
TEST_F(TrickpostDeviceTest, AnUnreadableBoardFileStaysUntilItsFifthPoll)
{
    app.sendResult(QStringLiteral("9"), QStringLiteral("1:2:1:3:2:2:0:0:4S:S:=:"));
    disk.unreadable.insert(QStringLiteral("tpBoard-9.txt"));
    // Four polls fail quietly: the file keeps its name and no message is shown.
    for (int poll = 1; poll <= 4; ++poll) {
        trickpost.PollDeviceAndResultFiles();
        EXPECT_TRUE(app.exists(QStringLiteral("tpBoard-9.txt"))) << poll;
    }
    EXPECT_TRUE(host.shown.isEmpty());
    trickpost.PollDeviceAndResultFiles();
    EXPECT_FALSE(app.exists(QStringLiteral("tpBoard-9.txt")));
    EXPECT_TRUE(app.exists(QStringLiteral("tpBoard-9.txt.bad")));
    EXPECT_EQ(host.shown.size(), 1);
}

// The list is kept by hand: each editor's line ends give the same entries.
TEST_F(TrickpostDeviceTest, DeviceNamesComeFromTheClubsList)
{
    const QStringList lines = {QStringLiteral("' the club's tablets"),
                               QStringLiteral("1F2E3D4C-5B6A-7980-A1B2-C3D4E5F60718=Table 7 tablet"),
                               QStringLiteral("0718=Blue tablet"),
                               QStringLiteral("\t718 = Red"),
                               QStringLiteral("no equals sign"),
                               QStringLiteral("ab"),
                               QStringLiteral("9999=a=b")};
    // Case and hyphens don't matter in an ID. An entry may give just its ending, so "0718" fits
    // AAAA-0718, while "718 = Red" gives x718 no name. The description starts after the first
    // equals sign, so "9999=a=b" is named "a=b".
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"1F2E3D4C-5B6A-7980-A1B2-C3D4E5F60718", "Table 7 tablet"},
        {"1f2e3d4c5b6a7980a1b2c3d4e5f60718", "Table 7 tablet"},
        {"AAAA-0718", "Blue tablet"},
        {"x718", ""},
        {"12349999", "a=b"},
    };
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // The line end is shown in hex, such as 0d0a, because the characters themselves couldn't
        // be read in a failure message.
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        // The list must be written before the start, which reads it. Each round of the loop
        // replaces it and starts again.
        ASSERT_TRUE(PutFileBytes(dir.filePath(QStringLiteral("AndroidDeviceList.txt")),
                                 (lines.join(QLatin1StringView(end)) + QLatin1StringView(end)).toLatin1()));
        trickpost.StartInterface(eventPath(), folder(), false, false);
        for (const auto& c : cases)
            EXPECT_EQ(trickpost.LookupDeviceName(QLatin1StringView(c.id), false), QLatin1StringView(c.name)) << c.id;
        // With true as the second argument an ID without a name comes back unchanged; with false
        // the result is empty, as in the cases above.
        EXPECT_EQ(trickpost.LookupDeviceName(QStringLiteral("x718"), true), QStringLiteral("x718"));
        EXPECT_EQ(trickpost.DeviceDisplayName(QStringLiteral("AAAA-0718")), QStringLiteral("AAAA-0718 (Blue tablet)"));
    }
    // Once for each kind of line end. A return and a line feed together must count as one end, or
    // the bad line would have another number in that round.
    EXPECT_EQ(dailyLog().count(QStringLiteral("Error in device name lookup table line 5")), 3);
}

// The list is Windows-1252 text: a description with the code page's characters in
// bytes 80 to 9F is shown with those characters.
TEST_F(TrickpostDeviceTest, ADescriptionInTheCodePagesOwnCharactersIsReadAsTyped)
{
    // The list holds eight characters without hyphens, and the ID looked up ends in the same eight
    // once its own hyphens are taken out.
    ASSERT_TRUE(PutFileBytes(dir.filePath(QStringLiteral("AndroidDeviceList.txt")),
                             "1F2E3D4C=" + codepage::DifferingNameBytes() + "\r\n"));
    trickpost.StartInterface(eventPath(), folder(), false, false);
    EXPECT_EQ(trickpost.LookupDeviceName(QStringLiteral("AAAA-1F2E-3D4C"), false), codepage::DifferingName());
}

// The list is optional. Without it the start goes on, the log says so, and a device is shown by
// its ID alone, with no empty brackets after it.
TEST_F(TrickpostDeviceTest, AMissingDeviceListIsLoggedOncePerStart)
{
    trickpost.StartInterface(eventPath(), folder(), false, false);
    const QString line = QStringLiteral("Device lookup file ") + dir.filePath(QStringLiteral("AndroidDeviceList.txt"))
                         + QStringLiteral(" not found");
    EXPECT_EQ(dailyLog().count(line), 2);  // SetUp's start and this one
    EXPECT_EQ(trickpost.DeviceDisplayName(QStringLiteral("DEV1")), QStringLiteral("DEV1"));
}

}  // namespace
}  // namespace qm
