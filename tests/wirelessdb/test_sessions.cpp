// The session table: running rounds of each section's sessions, filling and sizing it
// with the rounds and results it moves, and a table's reload round.
#include "platform/Error.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/SessionTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

// Checks how running rounds, counted through a whole section, map to a session and a round within
// it, and what adding, clearing and resizing sessions does to the stored rows. Each test begins
// with the object primed in SetUp, plants rows with raw SQL and then calls either a cSessionTable
// or the main object. Where stored results matter they are read back with SQL, so the file is
// judged and not the object's own view of it. The planting helpers only insert, so a test that
// runs several cases on one file must empty the tables between them.
class SessionTest : public WirelessTest {
protected:
    void SetUp() override { object = primed(eventPath()); }

    // ZelSession rows of section 1: sessions 1 and 2 of the given sizes.
    void twoSessions(int first, int second)
    {
        // Neither insert replaces an existing row, so a second call in one test needs the old
        // ZelSession rows deleted first.
        Exec(eventPath(),
             {QStringLiteral("INSERT INTO ZelSession (Section, Session, NumberOfRounds) VALUES (1, 1, %1)").arg(first),
              QStringLiteral("INSERT INTO ZelSession (Section, Session, NumberOfRounds) VALUES (1, 2, %1)")
                  .arg(second)});
    }
    // One RoundData row of table 1 in section 1 for every running round up to last.
    void roundData(int section, int last)
    {
        // All rows go to the file in one Exec. The pairs are 1 and 2 in every row, which is enough
        // because the checks here look at the Round column only.
        QStringList statements;
        for (int round = 1; round <= last; ++round)
            statements << QStringLiteral(
                              "INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair) "
                              "VALUES (%1, 1, %2, 1, 2)")
                              .arg(section)
                              .arg(round);
        Exec(eventPath(), statements);
    }
    // Section 1 is fixed. Round is the running round as stored, not the round within a session.
    void received(int round, int board = 1, int table = 1)
    {
        Exec(eventPath(),
             {QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board) VALUES (1, %1, %2, %3)")
                  .arg(table)
                  .arg(round)
                  .arg(board)});
    }
    // Takes the first field of each row in the order the query gives, so a caller that compares
    // lists must have its own ORDER BY.
    QList<int> column(const QString& sql)
    {
        QList<int> values;
        for (const QVariantList& row : Rows(eventPath(), sql))
            values << row.front().toInt();
        return values;
    }
    // The ordering makes the result comparable with a literal list, whatever order the rows were
    // written in.
    QList<QVariantList> sessionRows()
    {
        return Rows(eventPath(), QStringLiteral("SELECT Section, Session, NumberOfRounds FROM ZelSession "
                                                "ORDER BY Section, Session"));
    }
    // Makes a new table object on each call, so a check after a change does not lean on anything
    // an earlier object has read. The section must be set before the first lookup, or the lookup
    // raises.
    cSessionTable sessionsOf(qint16 section)
    {
        cSessionTable sessions(object->Database(), &trace);
        sessions.SetSectionNumber(section);
        return sessions;
    }
    // Passes only if the call throws Error with exactly this source and text. An exception of
    // another type is not caught here, and GoogleTest then fails the test.
    void expectError(const std::function<void()>& call, const QString& source, const QString& text)
    {
        try {
            call();
            ADD_FAILURE() << "expected " << text.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(e.source(), source);
            EXPECT_EQ(e.description(), text);
        }
    }

    std::unique_ptr<Tabulink> object;
};

TEST_F(SessionTest, RunningRoundsOfTwoSessions)
{
    // With 7 and 6 rounds, session 1 has the running rounds 1 to 7 and session 2 has 8 to 13.
    twoSessions(7, 6);
    cSessionTable sessions = sessionsOf(1);
    struct Case {
        qint16 running, session, round;
    };
    // 7 and 8 lie on either side of the border between the sessions. 20 is past the last round,
    // 13, and still counts in the last session: 20 - 7 = round 13 of session 2.
    for (const Case c : {Case{1, 1, 1}, Case{7, 1, 7}, Case{8, 2, 1}, Case{10, 2, 3}, Case{20, 2, 13}}) {
        // An output argument; 0 is no expected round, so a value that was never written shows up.
        qint16 round = 0;
        EXPECT_EQ(sessions.GetSessionAndRound(c.running, round), c.session) << c.running;
        EXPECT_EQ(round, c.round) << c.running;
        // The two reverse lookups must agree with the first: round 3 of session 2 gives 7 + 3 =
        // 10, and running round 10 gives 10 - 7 = 3.
        EXPECT_EQ(sessions.BMRoundNo(c.session, c.round), c.running);
        EXPECT_EQ(sessions.RoundWithinSession(c.session, c.running), c.round);
    }
    EXPECT_EQ(sessions.FirstRound(2), 8);
    EXPECT_EQ(sessions.LastRound(2), 13);
    EXPECT_EQ(sessions.NumberOfSessions(), 2);

    // The main object's GetSessionAndRound takes its section from the selection, while
    // BMRoundNumber is given section, session and round. Running round 9 is 9 - 7 = round 2 of
    // session 2.
    object->SetSelectedSection(1);
    qint16 round = 0;
    EXPECT_EQ(object->GetSessionAndRound(9, round), 2);
    EXPECT_EQ(round, 2);
    EXPECT_EQ(object->BMRoundNumber(1, 2, 3), 10);
}

TEST_F(SessionTest, SectionWithoutRowsAndAddingSessions)
{
    // A section with no rows acts as one session, so a running round is its own round number: 5
    // stays 5.
    cSessionTable empty = sessionsOf(3);
    qint16 round = 0;
    EXPECT_EQ(empty.GetSessionAndRound(5, round), 1);
    EXPECT_EQ(round, 5);
    EXPECT_EQ(empty.NumberOfSessions(), 1);
    // Here the missing row is really written, and the size given becomes the last round.
    empty.makeSureSessionExists(1, 7);
    EXPECT_EQ(empty.LastRound(1), 7);
    EXPECT_EQ(sessionRows(), (QList<QVariantList>{{3, 1, 7}}));

    // Session 2 without a size takes the rounds up to the highest of RoundData.
    Exec(eventPath(), {QStringLiteral("UPDATE ZelSession SET Section = 1")});
    // The update has moved the 7 round session to section 1. The highest round is 12, so session 2
    // gets 12 - 7 = 5 rounds, running from 8 to 12.
    roundData(1, 12);
    cSessionTable sessions = sessionsOf(1);
    sessions.makeSureSessionExists(2);
    EXPECT_EQ(sessions.FirstRound(2), 8);
    EXPECT_EQ(sessions.LastRound(2), 12);
    EXPECT_EQ(sessionRows(), (QList<QVariantList>{{1, 1, 7}, {1, 2, 5}}));

    // Made without SetSectionNumber, unlike the tables from sessionsOf, so the first lookup must
    // raise.
    cSessionTable none(object->Database(), &trace);
    expectError([&] { none.FirstRound(1); }, QStringLiteral("cSessionTable"),
                QStringLiteral("Attempt to use session table without selecting section."));
}

TEST_F(SessionTest, ClearSessionTableGivesOneSessionPerSection)
{
    // The old sizes 7 and 6 must not survive: the new size is the highest round in RoundData, 7
    // for section 1 and 9 for section 2, which had no session row before.
    twoSessions(7, 6);
    roundData(1, 7);
    roundData(2, 9);
    EXPECT_TRUE(object->ClearSessionTable());
    EXPECT_EQ(sessionRows(), (QList<QVariantList>{{1, 1, 7}, {2, 1, 9}}));
    // With no rounds left to go by, a single row remains, for section 1 with 0 rounds.
    Exec(eventPath(), {QStringLiteral("DELETE FROM RoundData")});
    EXPECT_TRUE(object->ClearSessionTable());
    EXPECT_EQ(sessionRows(), (QList<QVariantList>{{1, 1, 0}}));

    // A failure part way leaves the rows as they were.
    Exec(eventPath(), {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ZelSession "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
    // The failure comes back as false and not as an exception. In SQLite, ABORT undoes only the
    // statement that failed, so rows changed earlier in the call are kept only if the whole change
    // is rolled back.
    EXPECT_FALSE(object->ClearSessionTable());
    EXPECT_EQ(sessionRows(), (QList<QVariantList>{{1, 1, 0}}));
}

TEST_F(SessionTest, SessionMembersThatRaise)
{
    // No section has been selected since SetUp, so both members raise, and the source is the main
    // object's and not cSessionTable.
    expectError([&] { object->SetRoundsInSession(1, 7); }, QStringLiteral("BridgematePro"),
                QStringLiteral("Attempt to set RoundsInSession without specifying section"));
    expectError([&] { object->SessionNo(3); }, QStringLiteral("BridgematePro"),
                QStringLiteral("Attempt to get session details without specifying section"));
    // With ZelSession empty, the first and the last session are both 1.
    EXPECT_EQ(object->FirstSessionInDatabase(), 1);
    EXPECT_EQ(object->LastSessionInDatabase(), 1);
    twoSessions(7, 6);
    EXPECT_EQ(object->LastSessionInDatabase(), 2);
}

TEST_F(SessionTest, ResetSizeMovesRoundsAndResultsTogether)
{
    struct Case {
        qint16 size;
        QList<int> roundData;  // the rounds of RoundData afterwards
        QList<int> received;   // and of ReceivedData
        // The running round where session 2 begins afterwards, which is size + 1.
        qint16 secondStarts;
    };
    // Size 5 drops rounds 6 and 7 and moves session 2 down by 2: result 6 is lost, 8 becomes 6 and
    // 10 becomes 8. Size 9 moves session 2 up by 2, so 8 and 10 become 10 and 12, and RoundData
    // has a gap at 8 and 9. Size 7 changes nothing.
    const Case cases[] = {
        {5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {2, 6, 8}, 6},
        {9, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}, {2, 6, 10, 12}, 10},
        {7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {2, 6, 8, 10}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The cases share one file, and rows left from the case before would mix with the new
        // ones.
        Exec(eventPath(), {QStringLiteral("DELETE FROM ZelSession"), QStringLiteral("DELETE FROM RoundData"),
                           QStringLiteral("DELETE FROM ReceivedData"), QStringLiteral("DELETE FROM IntermediateData")});
        twoSessions(7, 6);
        roundData(1, 13);
        // Both tables get the same rounds, so one expected list serves for both. Rounds 2 and 6
        // belong to session 1, 8 and 10 to session 2.
        for (int round : {2, 6, 8, 10}) {
            received(round);
            Exec(eventPath(), {QStringLiteral("INSERT INTO IntermediateData (Section, \"Table\", Round, Board) "
                                              "VALUES (1, 1, %1, 1)")
                                   .arg(round)});
        }
        roundData(2, 3);  // another section's rounds stay
        object->SetRoundsInSectionInSession(1, 1, c.size);
        EXPECT_EQ(column(QStringLiteral("SELECT Round FROM RoundData WHERE Section = 1 ORDER BY Round")), c.roundData);
        EXPECT_EQ(column(QStringLiteral("SELECT Round FROM ReceivedData ORDER BY Round")), c.received);
        EXPECT_EQ(column(QStringLiteral("SELECT Round FROM IntermediateData ORDER BY Round")), c.received);
        EXPECT_EQ(column(QStringLiteral("SELECT Round FROM RoundData WHERE Section = 2 ORDER BY Round")),
                  (QList<int>{1, 2, 3}));
        EXPECT_EQ(sessionsOf(1).FirstRound(2), c.secondStarts);
        // Session 2 keeps its 6 rounds; only its starting point moves.
        EXPECT_EQ(sessionRows(), (QList<QVariantList>{{1, 1, c.size}, {1, 2, 6}}));
    }
}

TEST_F(SessionTest, ResetSizeThatFailsChangesNothing)
{
    twoSessions(7, 6);
    roundData(1, 13);
    for (int round : {2, 6, 8, 10})
        received(round);
    // Size 5 has to move result 10 to round 8, and just that update is refused, so the call fails
    // with its work under way.
    Exec(eventPath(), {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ReceivedData WHEN OLD.Round = 10 "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
    // Reads all three tables the resize touches, so that a change kept in one and undone in
    // another is seen.
    const auto before = [this] {
        return QList<QList<int>>{column(QStringLiteral("SELECT Round FROM RoundData ORDER BY Round")),
                                 column(QStringLiteral("SELECT Round FROM ReceivedData ORDER BY Round")),
                                 column(QStringLiteral("SELECT NumberOfRounds FROM ZelSession ORDER BY Session"))};
    };
    const auto rows = before();
    EXPECT_THROW(object->SetRoundsInSectionInSession(1, 1, 5), Error);
    EXPECT_EQ(before(), rows);
    // The failing path must close what it opened, or the count stays above 0.
    EXPECT_EQ(object->Database().OpenCount(), 0);
}

TEST_F(SessionTest, ResetTableWritesTheFirstIncompleteRunningRound)
{
    bmTableMovement table;
    table.TableNumber = 1;
    table.Section = 1;
    // Two boards a round: round r has boards 2r - 1 and 2r, so round 3 has 5 and 6.
    for (qint16 r = 1; r <= 5; ++r) {
        bmProRound round;
        round.SetFirstBoard(static_cast<qint16>(2 * r - 1));
        round.SetLastBoard(static_cast<qint16>(2 * r));
        table.SetRound(r, round);
    }
    struct Case {
        const char* name;
        qint16 session;
        int firstRunning;    // running round of the session's round 1
        QList<int> missing;  // rounds of the session without their second board
        int written;         // UpdateFromRound afterwards
    };
    // A gap in the last round alone writes 0, just like a complete table. With gaps in rounds 2
    // and 4 the first one counts. In session 2, round 2 is running round 8 + 2 - 1 = 9, and that
    // running number is what is stored.
    const Case cases[] = {
        {"complete", 1, 1, {}, 0},
        {"only the last round lacks one", 1, 1, {5}, 0},
        {"round 2 lacks one", 1, 1, {2, 4}, 2},
        {"session 2 after 7 rounds", 2, 8, {2}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object->CreateSection(1, 2);
        Exec(eventPath(), {QStringLiteral("DELETE FROM ZelSession"), QStringLiteral("DELETE FROM ReceivedData")});
        // For session 1 the session table stays empty, and running rounds then equal the session's
        // rounds.
        if (c.session == 2)
            twoSessions(7, 5);
        // At table 1 the first board of each round is present, and the second only if the round is
        // not listed as missing. Table 2 gets that second board every time, so a search that
        // ignored the table would find no gap.
        for (int r = 1; r <= 5; ++r) {
            received(c.firstRunning + r - 1, 2 * r - 1);
            if (!c.missing.contains(r))
                received(c.firstRunning + r - 1, 2 * r);
            received(c.firstRunning + r - 1, 2 * r, 2);  // another table's result counts not
        }
        object->ResetTable(table, c.session);
        // The 0 for table 2 shows that only the table that was asked for is written.
        EXPECT_EQ(column(QStringLiteral("SELECT UpdateFromRound FROM Tables WHERE Section = 1 ORDER BY \"Table\"")),
                  (QList<int>{c.written, 0}));
    }
}

}  // namespace
}  // namespace qm
