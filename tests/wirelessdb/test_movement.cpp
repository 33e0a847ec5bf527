// A section's movement: writing it for a session, reading it back, and the changes
// made while play goes on (reload rounds, renumbered results).
#include "platform/Error.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/CompetitorMap.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

// A two-winner movement of section 1: table t seats NS t against EW 2 + ((t + r) mod
// tables) + 1 in round r and plays boards 2b-1 and 2b, b = (t + r) mod rounds + 1.
// howell seats pair 1 EW at table 2 in round 1.
bmSectionInfo Movement(qint16 tables, qint16 rounds, qint16 session = 1, bool howell = false)
{
    bmSectionInfo info;
    info.MovementName = QStringLiteral("Mitchell %1").arg(tables);
    info.SessionNo = session;
    info.PairNoMap = QStringLiteral("1-4");
    info.ArrowRoundString = QStringLiteral("3&5");
    info.BoardsPerSet = 2;
    info.Flags = 6;
    for (qint16 t = 1; t <= tables; ++t) {
        bmTableMovement table;
        table.TableNumber = t;
        table.BoxNo = t;
        table.NSMovementInstructions = QStringLiteral("Stay at %1").arg(t);
        table.EWMovementInstructions = QStringLiteral("Move up");
        table.BoardMovementInstructions = QStringLiteral("Move down");
        for (qint16 r = 1; r <= rounds; ++r) {
            // RoundNo repeats the key later passed to SetRound. Rounds count from 1 within the
            // session, whatever round numbers the rows in the file end up with.
            bmProRound round;
            round.RoundNo = r;
            round.NSPair = t;
            // The offset is the table count, so EW numbers follow straight on from the NS ones.
            // With 2 tables, table 2 in round 1 gets 2 + (3 mod 2) + 1 = 4 and table 1 gets 2 + 0
            // + 1 = 3; with 3 tables the EW pairs are 4 to 6.
            round.EWPair = static_cast<qint16>(tables + (t + r) % tables + 1);
            // Pair 1 also sits NS at table 1 in this round, so the result could not be played. It
            // serves to put one pair in both directions, which is what makes the movement read
            // back as a one-winner one.
            if (howell && t == 2 && r == 1)
                round.EWPair = 1;
            // With 3 rounds, table 1 gets sets 3, 1 and 2 in turn, so boards 5-6, 1-2 and 3-4.
            // Tests below rely on these numbers, such as boards 1-2 at table 2 in round 1.
            const qint16 set = static_cast<qint16>((t + r) % rounds + 1);
            round.SetFirstBoard(static_cast<qint16>(2 * set - 1));
            round.SetLastBoard(static_cast<qint16>(2 * set));
            table.SetRound(r, round);
        }
        info.AddOrUpdate(table);
    }
    return info;
}

// Calls go through object, while the checks mostly read the event file with plain SQL. An error
// shared by SetMovement and GetMovement therefore cannot hide itself.
class MovementTest : public WirelessTest {
protected:
    void SetUp() override { object = primed(eventPath()); }

    // Takes the first column of each row. A Null or a text that is no number comes out as 0, so
    // expected lists with 0 in them cannot tell these apart.
    QList<int> column(const QString& sql)
    {
        QList<int> values;
        for (const QVariantList& row : Rows(eventPath(), sql))
            values << row.front().toInt();
        return values;
    }
    // The text is pasted straight after FROM, so callers may append a WHERE clause to the table
    // name.
    int count(const QString& table)
    {
        return Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
    // Every row of every table, to show that nothing changed.
    QString contents()
    {
        // The schema comes first, so an added column or table shows up as a difference even when
        // it holds no rows.
        QString text = Schema(eventPath());
        for (const QVariantList& table :
             Rows(eventPath(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
            // Ordering by rowid makes two snapshots comparable; without it SQLite promises no row
            // order.
            for (const QVariantList& row :
                 Rows(eventPath(),
                      QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table.front().toString()))) {
                QStringList values;
                // Null is spelled out because toString gives an empty text for it, and a column
                // changed from Null to '' would go unnoticed.
                for (const QVariant& v : row)
                    values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
                text += u'\n' + values.join(u'|');
            }
        }
        return text;
    }

    std::unique_ptr<Tabulink> object;
};

// Writes the same movement twice over a leftover row and expects one set of rows each time: 2
// tables by 3 rounds make 6 rows, and one instruction row per table.
TEST_F(MovementTest, FirstSessionWritesEveryRow)
{
    // A row left from an earlier movement of the section, before any session row.
    object->CreateSection(1, 2);
    // The leftover sits on a seat and round that the movement also fills. If it were kept beside
    // the new row, the count below would be 7.
    Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair) "
                                      "VALUES (1, 1, 2, 7, 8)")});
    object->SetMovement(Movement(2, 3));
    EXPECT_EQ(count(QStringLiteral("RoundData")), 6);
    object->SetMovement(Movement(2, 3));  // again: the same rows
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Section, Session, NumberOfRounds FROM ZelSession")),
              (QList<QVariantList>{{1, 1, 3}}));
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Name, ArrowRounds, Flags, CompNoMap FROM ZelMovementInfo")),
              (QList<QVariantList>{{QStringLiteral("Mitchell 2"), QStringLiteral("3&5"), 6, QStringLiteral("1-4")}}));
    EXPECT_EQ(count(QStringLiteral("ZelMovementInstructions")), 2);
    EXPECT_EQ(count(QStringLiteral("ZelCompetitionDetails")), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Round FROM RoundData ORDER BY Round, \"Table\"")),
              (QList<int>{1, 1, 2, 2, 3, 3}));
    // Traced through Movement: set (2 + 1) mod 3 + 1 = 1 gives boards 1-2, and EW is pair 4. No
    // pair is missing, so the Real columns equal the playing ones.
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT BoxNo, NSPair, EWPair, LowBoard, HighBoard, RealNS, RealEW "
                                               "FROM RoundData WHERE \"Table\" = 2 AND Round = 1")),
              (QList<QVariantList>{{2, 2, 4, 1, 2, 2, 4}}));
    EXPECT_EQ(object->NumberOfTables(1), 2);
}

// Rounds are numbered through the whole event in RoundData. Session 1 has 7 rounds, so the 3
// rounds of session 2 are stored as 8, 9 and 10, and a write may clear just that range.
TEST_F(MovementTest, SecondSessionReplacesOnlyItsOwnRounds)
{
    sessionRows({{1, 7}});
    object->CreateSection(1, 2);
    QStringList statements;
    // Rounds 7 and 11 lie directly outside the range of session 2, and 8 and 10 are its two ends,
    // so a bound wrong by one changes the result.
    for (int round : {1, 7, 8, 10, 11})
        statements << QStringLiteral(
                          "INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair) "
                          "VALUES (1, 9, %1, 0, 0)")
                          .arg(round);
    Exec(eventPath(), statements);
    object->SetMovement(Movement(2, 3, 2));
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Session, NumberOfRounds FROM ZelSession ORDER BY Session")),
              (QList<QVariantList>{{1, 7}, {2, 3}}));
    EXPECT_EQ(column(QStringLiteral("SELECT Round FROM RoundData ORDER BY Round, \"Table\"")),
              (QList<int>{1, 7, 8, 8, 9, 9, 10, 10, 11}));
    // Table 9 is not part of the new movement, yet its rows in rounds 8 and 10 are gone. Clearing
    // goes by round, not by the tables being written; rounds 1, 7 and 11 remain.
    EXPECT_EQ(count(QStringLiteral("RoundData WHERE \"Table\" = 9")), 3);

    // A Swiss session written twice holds one set of its rows.
    bmSectionInfo swiss = Movement(2, 3, 2);
    // The repeat is checked for Swiss too: the second write must replace the 6 round rows and 2
    // instruction rows, not add to them.
    swiss.isSwiss = true;
    object->SetMovement(swiss);
    object->SetMovement(swiss);
    EXPECT_EQ(count(QStringLiteral("RoundData WHERE Round BETWEEN 8 AND 10")), 6);
    EXPECT_EQ(count(QStringLiteral("ZelMovementInstructions WHERE Session = 2")), 2);
}

// A missing pair is stored as 0 in the playing column while RealEW keeps its number, which is how
// the rows can still be found by pair 4.
TEST_F(MovementTest, MissingPairsAndFirstGenerationTerminals)
{
    bmSectionInfo info = Movement(2, 3);
    info.SetMissingPairsString(QStringLiteral("4"));
    const QString sql = QStringLiteral("SELECT NSPair, EWPair, RealEW FROM RoundData WHERE RealEW = 4 ORDER BY Round");
    object->SetMovement(info);
    const auto rows = Rows(eventPath(), sql);
    // Pair 4 sits EW where table plus round is odd: table 2 in round 1, table 1 in round 2 and
    // table 2 in round 3, which makes three rows.
    ASSERT_EQ(rows.size(), 3);
    // NSPair is compared with itself, so this loop checks EWPair and RealEW only; the count after
    // it shows that no NS pair was blanked.
    for (const QVariantList& row : rows)
        EXPECT_EQ(row, (QVariantList{row.front(), 0, 4}));
    EXPECT_EQ(count(QStringLiteral("RoundData WHERE NSPair = 0")), 0);

    // For version 1 the opponents of a missing pair are blanked as well, so both playing numbers
    // are 0 in the same three rows.
    object->SetBridgemateVersion(1);
    object->SetMovement(info);
    for (const QVariantList& row : Rows(eventPath(), sql))
        EXPECT_EQ(row, (QVariantList{0, 0, 4}));
    // This count also guards the loop above, which would pass without checking anything if the
    // query found no rows.
    EXPECT_EQ(count(QStringLiteral("RoundData WHERE NSPair = 0")), 3);
}

TEST_F(MovementTest, CustomBoardsAreWrittenAsAList)
{
    bmSectionInfo info = Movement(2, 3);
    // table and round are local objects, so the change has to be handed back at both levels:
    // SetRound into the table, then AddOrUpdate into the section.
    bmTableMovement table = info.TableMovement(1);
    bmProRound round = table.Round(2);
    round.SetBoardList(QStringLiteral("1,3-4"));
    table.SetRound(2, round);
    info.AddOrUpdate(table);
    object->SetMovement(info);
    // The range is written out in full, 1,3-4 becoming 1,3,4. LowBoard and HighBoard must be Null
    // then, as a list with gaps has no first-to-last range.
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT CustomBoards, LowBoard IS NULL, HighBoard IS NULL FROM "
                                               "RoundData WHERE \"Table\" = 1 AND Round = 2")),
              (QList<QVariantList>{{QStringLiteral("1,3,4"), 1, 1}}));
}

TEST_F(MovementTest, FailedWriteChangesNothing)
{
    sessionRows({{1, 7}});
    object->CreateSection(1, 2);
    // Taken after the setup, so both failing writes below are held against the same state.
    const QString before = contents();
    try {
        // 9 rounds do not fit a session row that says 7. The error must come before any row
        // changes, or the changes must be undone.
        object->SetMovement(Movement(2, 9));
        ADD_FAILURE() << "the session holds 7 rounds";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -2147221504);
        EXPECT_EQ(e.source(), QStringLiteral("BridgematePro"));
        EXPECT_EQ(e.description(), QStringLiteral("Attempt to set RoundsInSession without specifying section"));
    }
    EXPECT_EQ(contents(), before);

    // Tables 1 and 3: the record lacks table 2.
    bmSectionInfo gap = Movement(3, 3);
    bmSectionInfo lacking;
    // The numbering must run without a gap. The refusal is again checked against the first
    // snapshot, so it may leave no partial rows either.
    lacking.AddOrUpdate(gap.TableMovement(1));
    lacking.AddOrUpdate(gap.TableMovement(3));
    EXPECT_THROW(object->SetMovement(lacking), Error);
    EXPECT_EQ(contents(), before);
    // Failed calls have to give back their hold on the database just as successful ones do.
    EXPECT_EQ(object->Database().OpenCount(), 0);
}

// The Howell case is written over the Mitchell one in the same session, so reading it back also
// shows that nothing of the first movement lingers.
TEST_F(MovementTest, ReadingBackGivesWhatWasWritten)
{
    struct Case {
        const char* name;
        bool howell;
        bool twoWinner;
    };
    for (const Case c : {Case{"Mitchell", false, true}, Case{"Howell", true, false}}) {
        SCOPED_TRACE(c.name);
        bmSectionInfo written = Movement(2, 3, 1, c.howell);
        // Pair 4 is stored as 0 in the playing column, so reading back equal tables means its
        // number is recovered from the real one.
        written.SetMissingPairsString(QStringLiteral("4"));
        object->SetMovement(written);
        const std::optional<bmSectionInfo> read = object->GetMovement(1, 1);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Tables(), written.Tables());  // pairs (4 too), boards, boxes, texts
        EXPECT_EQ(read->MovementName, written.MovementName);
        EXPECT_EQ(read->PairNoMap, written.PairNoMap);
        EXPECT_EQ(read->ArrowRoundString, written.ArrowRoundString);
        EXPECT_EQ(read->Flags, 6);
        EXPECT_EQ(read->MissingPairsString(), QStringLiteral("4"));
        EXPECT_EQ(read->BoardSetsPerRound, 1);
        EXPECT_EQ(read->SectionNo(), 1);
        EXPECT_FALSE(read->ForcedMitchell());
        // Movement() does not set TwoWinner for either case; the two differ only in pair 1 sitting
        // both NS and EW.
        EXPECT_EQ(read->TwoWinner, c.twoWinner);
    }
    // An absent session or section gives an empty optional, not an error and not a record without
    // tables.
    EXPECT_FALSE(object->GetMovement(1, 2).has_value());
    EXPECT_FALSE(object->GetMovement(2, 1).has_value());
}

TEST_F(MovementTest, ReadingSparseAndLaterSessions)
{
    sessionRows({{1, 7}});
    object->SetMovement(Movement(3, 3, 2));
    // Table 2 loses its rows; an empty set count and a Null instruction are read as a
    // new record has them.
    Exec(eventPath(), {QStringLiteral("DELETE FROM RoundData WHERE \"Table\" = 2"),
                       QStringLiteral("UPDATE ZelMovementInfo SET BoardSetsPerRound = ''"),
                       QStringLiteral("UPDATE ZelMovementInstructions SET NSMovementInstructions = NULL")});
    // The rows hold rounds 8 to 10, and reading takes the 7 earlier rounds off again, so table 3
    // has rounds 1 to 3 as they were built.
    const std::optional<bmSectionInfo> read = object->GetMovement(1, 2);
    ASSERT_TRUE(read.has_value());
    // Table 2 still counts although it has no rows: it comes back as a table with 0 rounds, which
    // keeps the table numbering free of gaps.
    EXPECT_EQ(read->NumberOfTables(), 3);
    EXPECT_EQ(read->TableMovement(2).NumberOfRounds(), 0);
    EXPECT_EQ(read->TableMovement(3).NumberOfRounds(), 3);
    EXPECT_EQ(read->TableMovement(3).Round(1).RoundNo, 1);
    EXPECT_EQ(read->TableMovement(3).Round(3), Movement(3, 3).TableMovement(3).Round(3));
    EXPECT_EQ(read->BoardSetsPerRound, 1);
    // In Qt a null and an empty QString compare equal, so this accepts either.
    EXPECT_EQ(read->TableMovement(1).NSMovementInstructions, QString());
    EXPECT_EQ(read->SessionNo, 2);
}

TEST_F(MovementTest, ReloadRounds)
{
    object->CreateSection(1, 2);
    object->CreateSection(2, 2);
    sessionRows({{1, 7}, {2, 6}});
    // The lists below run section 1 tables 1 and 2, then section 2 tables 1 and 2.
    const auto reload = [this] {
        return column(QStringLiteral("SELECT UpdateFromRound FROM Tables ORDER BY Section, \"Table\""));
    };
    // Round 1 of session 2 becomes round 8 of the event, after the 7 rounds of session 1. Both
    // tables of section 1 are marked and section 2 is left alone.
    object->UpdateMovementFromRoundEx(1, 2, 1);
    EXPECT_EQ(reload(), (QList<int>{8, 8, 0, 0}));
    // The Swiss call marks table 2 only, with 256 added to the event round: 256 + 8 = 264.
    object->UpdateSwissMovementFromRound(1, 2, 1, 2);
    EXPECT_EQ(reload(), (QList<int>{8, 264, 0, 0}));
    // Section 0 stands for all sections, and the last argument limits the call to table 1 in each.
    // Without it, as in the next call, every table is set and the 264 is overwritten.
    object->UpdateMovementFromRound(0, 3, 1);
    EXPECT_EQ(reload(), (QList<int>{3, 264, 3, 0}));
    object->UpdateMovementFromRound(0, 5);
    EXPECT_EQ(reload(), (QList<int>{5, 5, 5, 5}));
}

// A result is renumbered only if both its pairs have a mapping. Otherwise its row is removed and
// the pairs are written to the trace, so the loss can be followed up. Results of other sections
// stay.
TEST_F(MovementTest, ResetMovementRenumbersTheSessionsResults)
{
    object->SetMovement(Movement(2, 3));
    Exec(eventPath(), {QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS, PairEW) "
                                      "VALUES (1, 1, 1, 5, 3, 4)"),
                       QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS, PairEW) "
                                      "VALUES (1, 2, 1, 1, 3, 6)"),
                       QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS, PairEW) "
                                      "VALUES (2, 1, 1, 1, 3, 6)")});
    wdb::CompetitorMap map;
    map.Initialise(false);
    map.SetMappingFor(3, false, 5);
    // Pair 4 keeps its number but must still be entered: a pair without a mapping costs the result
    // its row, as pair 6 does here.
    map.SetMappingFor(4, true, 4);
    object->ResetMovement(Movement(2, 3), &map);
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Section, PairNS, PairEW FROM ReceivedData ORDER BY ID")),
              (QList<QVariantList>{{1, 5, 4}, {2, 3, 6}}));
    EXPECT_TRUE(traceLines().join(u'\n').contains(QStringLiteral("NS 3 EW 6")))
        << traceLines().join(u'\n').toStdString();
    // Table 1 has round 1's first board only: it reloads from round 1.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT UpdateFromRound FROM Tables WHERE Section = 1 AND "
                                                 "\"Table\" = 1")),
              1);

    // Without a map the results stay as they are.
    object->ResetMovement(Movement(2, 3), nullptr);
    EXPECT_EQ(count(QStringLiteral("ReceivedData")), 2);
}

// Needs no event file. Forced Mitchell is the case where NS and EW may both use number 3 for
// different pairs, so there the sides need maps of their own.
TEST(WirelessCompetitorMap, SidesShareOneMapOutsideAForcedMitchell)
{
    wdb::CompetitorMap map;
    // Writing before Initialise throws, while reading before it just gives 0, the answer for an
    // unmapped number.
    EXPECT_THROW(map.SetMappingFor(3, false, 5), Error);
    EXPECT_EQ(map.MappingFor(3, false), 0);
    map.Initialise(false);
    map.SetMappingFor(3, false, 5);
    map.SetMappingFor(3, false, 7);  // the second value stands
    EXPECT_EQ(map.MappingFor(3, false), 7);
    EXPECT_EQ(map.MappingFor(3, true), 7);
    // Initialise also drops earlier entries: the 7 set above is gone and the lookup gives 0.
    map.Initialise(true);
    EXPECT_EQ(map.MappingFor(3, false), 0);
    map.SetMappingFor(3, false, 5);
    map.SetMappingFor(3, true, 6);
    EXPECT_EQ(map.MappingFor(3, false), 5);
    EXPECT_EQ(map.MappingFor(3, true), 6);
}

}  // namespace
}  // namespace qm
