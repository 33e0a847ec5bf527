// The access layer: literals, path pieces, the nesting count, field readers and the
// column helpers.
#include "platform/Error.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/Database.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace qm {
namespace {

// The literals are compared as whole strings, quotes included, so a change in quoting, padding or
// date layout shows here.
TEST(WirelessLiterals, QuoteTextsFlagsAndDates)
{
    struct Case {
        QString text;
        bool ensureNotEmpty;
        QString quoted;
    };
    // Each apostrophe inside the text is doubled and one is added at either end: a text of two
    // apostrophes becomes four, and the outer pair makes six. ensureNotEmpty matters for empty
    // text, which becomes one blank between quotes; the fourth row shows that it leaves other text
    // alone.
    const Case cases[] = {
        {QStringLiteral("a'b"), false, QStringLiteral("'a''b'")},
        {QString(), false, QStringLiteral("''")},
        {QString(), true, QStringLiteral("' '")},
        {QStringLiteral("''"), true, QStringLiteral("''''''")},
        {QStringLiteral("O'Neill's"), false, QStringLiteral("'O''Neill''s'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cDatabase::SQLString(c.text, c.ensureNotEmpty), c.quoted) << c.text.toStdString();
    // True is written as 1, but IndividualFlag below stores -1 and still reads true, so a flag
    // read back must not be compared with 1.
    EXPECT_EQ(cDatabase::SQLBool(true), 1);
    EXPECT_EQ(cDatabase::SQLBool(false), 0);
    // One-digit months, days, hours, minutes and seconds are padded to two digits. The midnight
    // case after it shows that the time is written even when it is all zeros.
    EXPECT_EQ(cDatabase::SQLDateTime(QDateTime(QDate(2014, 3, 5), QTime(18, 7, 9))),
              QStringLiteral("'2014-03-05 18:07:09'"));
    EXPECT_EQ(cDatabase::SQLDateTime(QDateTime(QDate(2009, 11, 20), QTime(0, 0, 0))),
              QStringLiteral("'2009-11-20 00:00:00'"));
}

TEST(WirelessPaths, FolderAndFileName)
{
    struct Case {
        QString path, folder, file;
    };
    // The folder keeps its closing separator, so folder and file name joined give the path back:
    // "C:" and "Event.bws" make "C:Event.bws". The split comes after the last slash, backslash or
    // drive colon. A path that ends in a separator has an empty file name, and one without a
    // separator has an empty folder.
    const Case cases[] = {
        {QStringLiteral("/data/Event.bws"), QStringLiteral("/data/"), QStringLiteral("Event.bws")},
        {QStringLiteral("Event.bws"), QString(), QStringLiteral("Event.bws")},
        {QStringLiteral("C:\\Data\\Event.bws"), QStringLiteral("C:\\Data\\"), QStringLiteral("Event.bws")},
        {QStringLiteral("C:Event.bws"), QStringLiteral("C:"), QStringLiteral("Event.bws")},
        {QStringLiteral("/data/"), QStringLiteral("/data/"), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathFolder(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(PathFileName(c.path), c.file) << c.path.toStdString();
    }
}

// Each test starts with a prepared event file and a cDatabase that knows its path but has not
// opened it. The tests open it through OpenDB, a Hold, a Transaction or a member that opens and
// closes for itself.
class DatabaseTest : public WirelessTest {
protected:
    void SetUp() override
    {
        // The Tabulink that primed() returns is dropped at once, which leaves db as the object the
        // tests work with.
        primed(eventPath());
        db.SetDatabaseFilePath(eventPath());
    }
    // trace belongs to the base fixture, which is built before db and destroyed after it, so the
    // pointer stays valid for as long as db lives.
    cDatabase db{&trace, 500};
};

TEST_F(DatabaseTest, NestedOpenAndClose)
{
    db.OpenDB();
    db.OpenDB();
    // The first close takes the count from 2 to 1 and leaves the file open; only the second one,
    // down to 0, closes it.
    db.CloseDB();
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.OpenCount(), 1);
    db.CloseDB();
    EXPECT_FALSE(db.IsOpen());
    // A close too many is ignored. If the count went to -1, the next OpenDB would bring it only to
    // 0 while the file was open.
    db.CloseDB();
    EXPECT_EQ(db.OpenCount(), 0);
    EXPECT_FALSE(db.IsOpen());

    db.OpenDB();
    db.OpenDB();
    db.OpenDB();
    // The forced close gives up all three levels at once, where a plain one would leave the count
    // at 2.
    db.CloseDB(true);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.OpenCount(), 0);
    db.OpenDB();  // opens again after a forced close
    EXPECT_TRUE(db.IsOpen());
    db.CloseDB();
}

TEST_F(DatabaseTest, ErrorInsideAHoldRestoresTheCount)
{
    // This opening makes the count 1 and the Hold makes it 2, so a restored count of 1 can be told
    // from one reset to 0 or left at 2.
    db.OpenDB();
    try {
        cDatabase::Hold hold(db);
        EXPECT_EQ(db.OpenCount(), 2);
        // The exception leaves the block while hold is in scope. Its destructor runs during
        // unwinding, before the body of the catch, and takes back its own level only.
        db.Execute(QStringLiteral("SELECT * FROM NoSuchTable"));
        ADD_FAILURE() << "the statement should have failed";
    } catch (const Error& e) {
        // An error from the engine carries the source "SQLite" and the engine's text, while a
        // failed open, as in OpeningWithoutPathOrFile, names cDatabase.
        EXPECT_EQ(e.source(), QStringLiteral("SQLite"));
        EXPECT_TRUE(e.description().contains(QStringLiteral("NoSuchTable"))) << e.description().toStdString();
    }
    EXPECT_EQ(db.OpenCount(), 1);
    EXPECT_TRUE(db.IsOpen());
    db.CloseDB();
    EXPECT_FALSE(db.IsOpen());

    // A forced close inside a hold ends it: the hold does not count down the next opening.
    {
        // outer counts 1, the forced close takes that to 0 and OpenDB counts a new 1. At the end
        // of the block outer has to notice that its own opening is gone; otherwise it would take
        // the new count to 0 and close the file under its user.
        cDatabase::Hold outer(db);
        db.CloseDB(true);
        db.OpenDB();
    }
    EXPECT_EQ(db.OpenCount(), 1);
    db.CloseDB();
}

TEST_F(DatabaseTest, TransactionsNestAsSavepoints)
{
    // Only the ID varies, so the IDs found in the file tell which of the steps below were kept.
    const QString insert = QStringLiteral("INSERT INTO Section (ID, Letter, Tables) VALUES (?, 'A', 2)");
    // The rows are read by file path and not through db, and only after the outermost transaction
    // has ended, so they show what reached the file.
    const auto sections = [this] {
        QList<qint32> ids;
        for (const QVariantList& row : Rows(eventPath(), QStringLiteral("SELECT ID FROM Section ORDER BY ID")))
            ids << row.front().toInt();
        return ids;
    };
    {
        // Nothing has called OpenDB: the transaction opens the file itself and closes it at its
        // end, as the checks after the block confirm.
        cDatabase::Transaction outer(db);
        db.Execute(insert, {1});
        {
            cDatabase::Transaction inner(db);  // rolled back: its row goes, the outer's stays
            EXPECT_EQ(db.TransactionDepth(), 2);
            db.Execute(insert, {2});
        }
        {
            cDatabase::Transaction inner(db);
            db.Execute(insert, {3});
            // An inner commit only hands row 3 to the outer transaction. Without outer.Commit() it
            // would be lost, as row 4 is further down.
            inner.Commit();
        }
        EXPECT_EQ(db.TransactionDepth(), 1);
        outer.Commit();
    }
    EXPECT_EQ(sections(), (QList<qint32>{1, 3}));
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_FALSE(db.IsOpen());
    {
        // An inner commit is undone by the outer rollback.
        cDatabase::Transaction outer(db);
        // Locals are destroyed in reverse order, so inner ends before outer and the levels unwind
        // from the inside out.
        cDatabase::Transaction inner(db);
        db.Execute(insert, {4});
        inner.Commit();
    }
    EXPECT_EQ(sections(), (QList<qint32>{1, 3}));
    // The next outermost transaction starts afresh.
    {
        cDatabase::Transaction outer(db);
        db.Execute(insert, {5});
        outer.Commit();
    }
    EXPECT_EQ(sections(), (QList<qint32>{1, 3, 5}));
}

TEST_F(DatabaseTest, PathChangeClosesTheOpenFile)
{
    // The count is 1 when the path changes and has to fall to 0 with the closing. If it stayed,
    // the next OpenDB would make it 2 and one CloseDB would leave the new file open.
    db.OpenDB();
    db.SetDatabaseFilePath(at(QStringLiteral("Other.bws")));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.OpenCount(), 0);
}

TEST_F(DatabaseTest, OpeningWithoutPathOrFile)
{
    // With no path set, OpenDB fails with a message and source of its own, different from those of
    // a file that cannot be opened.
    cDatabase unnamed;
    try {
        unnamed.OpenDB();
        ADD_FAILURE() << "no path";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -2147221504);
        EXPECT_EQ(e.source(), QStringLiteral("cDatabase.Open"));
        EXPECT_EQ(e.description(), QStringLiteral("BridgeMate database file name not set."));
    }
    const QString missing = at(QStringLiteral("Missing.bws"));
    db.SetDatabaseFilePath(missing);
    try {
        db.OpenDB();
        ADD_FAILURE() << "no file";
    } catch (const Error& e) {
        EXPECT_EQ(e.source(), QStringLiteral("cDatabase"));
        // Only the start is compared here; ExpectOpenFailure in the lock tests also checks how
        // such a description ends.
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Failed to open BridgeMate database ") + missing + u':'));
    }
    // A failed opening must not be counted, or the next successful one would need two closes.
    EXPECT_EQ(db.OpenCount(), 0);
    // SQLite by default creates a file that is not there. A wrong path has to raise instead and
    // leave no empty database behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(DatabaseTest, FieldReadersGiveTheDefaultForNullOrNoRowOnly)
{
    // The recordset reads from the open file, so the hold lasts for the whole test.
    cDatabase::Hold hold(db);
    // The row is made of literals, which gives a null, a numeric text, a non-numeric text, a
    // number too large and a fraction without a table.
    Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT 5 AS n, NULL AS z, '12' AS t, 'abc' AS bad, 3000000000 AS big, 2.5 AS half, 'x' AS s"));
    // The default 7 is equal to none of the stored values, so a 7 can only be the default.
    EXPECT_EQ(cDatabase::GetNumericField(rs, QStringLiteral("n"), 7), 5);
    EXPECT_EQ(cDatabase::GetNumericField(rs, QStringLiteral("N"), 7), 5);  // names without regard to case
    EXPECT_EQ(cDatabase::GetNumericField(rs, QStringLiteral("z"), 7), 7);
    // Text that holds a number is converted. 'abc' further down raises and does not fall back to
    // 7, so a default never hides bad data.
    EXPECT_EQ(cDatabase::GetNumericField(rs, QStringLiteral("t"), 7), 12);
    EXPECT_EQ(cDatabase::GetNumericField(rs, QStringLiteral("half"), 7), 2);  // halves to even
    // QString() equals any empty string in Qt, so this does not tell a null result from an empty
    // one.
    EXPECT_EQ(cDatabase::GetTextField(rs, QStringLiteral("z")), QString());
    EXPECT_EQ(cDatabase::GetTextField(rs, QStringLiteral("s")), QStringLiteral("x"));
    // A stored 5 counts as true, and the null in z gives the default passed in.
    EXPECT_TRUE(cDatabase::GetBooleanField(rs, QStringLiteral("n"), false));
    EXPECT_TRUE(cDatabase::GetBooleanField(rs, QStringLiteral("z"), true));

    // Expects the numeric reader to throw an Error with the given number; a read that returns is
    // marked as a failure, with the field's name.
    const auto raises = [&](const QString& field, qint32 number) {
        try {
            cDatabase::GetNumericField(rs, field, 7);
            ADD_FAILURE() << field.toStdString() << " should raise";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), number) << field.toStdString();
        }
    };
    raises(QStringLiteral("nosuch"), kUserError);
    raises(QStringLiteral("bad"), err::TypeMismatch);
    // 3000000000 is above 2147483647, the largest signed 32-bit number, so it raises and does not
    // wrap round to a negative one.
    raises(QStringLiteral("big"), err::Overflow);
    EXPECT_THROW(cDatabase::GetTextField(rs, QStringLiteral("nosuch")), Error);

    // After the only row, known columns give their defaults, yet an unknown name still raises: a
    // misspelt column is an error whether or not there is a row.
    rs.MoveNext();
    ASSERT_TRUE(rs.AtEnd());
    EXPECT_EQ(cDatabase::GetNumericField(rs, QStringLiteral("n"), 7), 7);
    EXPECT_EQ(cDatabase::GetTextField(rs, QStringLiteral("s")), QString());
    EXPECT_FALSE(cDatabase::GetBooleanField(rs, QStringLiteral("n"), false));
    raises(QStringLiteral("nosuch"), kUserError);
}

TEST_F(DatabaseTest, MakeSureFieldExistsAddsOnlyWhatIsMissing)
{
    Exec(eventPath(), {QStringLiteral("INSERT INTO Section (ID, Tables) VALUES (1, 3)"),
                       QStringLiteral("INSERT INTO Section (ID, Tables) VALUES (2, 4)")});

    // Present already (in other letter case): no default is written into it.
    db.MakeSureFieldExists(QStringLiteral("Section"), QStringLiteral("TABLES"), QStringLiteral("Integer"), 10, true,
                           QStringLiteral("9"));
    // A 9 here would mean that the default had been written over a column that was already there.
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Tables FROM Section ORDER BY ID")),
              (QList<QVariantList>{{3}, {4}}));

    // Missing: added, and every existing row gets the default.
    db.MakeSureFieldExists(QStringLiteral("Section"), QStringLiteral("Notes"), QStringLiteral("memo"), 10, true,
                           QString());
    db.MakeSureFieldExists(QStringLiteral("Section"), QStringLiteral("Weight"), QStringLiteral("Integer"), 10, true,
                           QStringLiteral("2"));
    // Called without a default, so the existing rows keep a null in Plain, which the query below
    // turns into 1.
    db.MakeSureFieldExists(QStringLiteral("Section"), QStringLiteral("Plain"), QStringLiteral("Bit"));
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Notes, Weight, Plain IS NULL FROM Section ORDER BY ID")),
              (QList<QVariantList>{{QString(), 2, 1}, {QString(), 2, 1}}));
    // Text matches without regard to case in an added text column too.
    Exec(eventPath(), {QStringLiteral("UPDATE Section SET Notes = 'Heat' WHERE ID = 1")});
    // SQLite compares text exactly unless the column has another collation, so 'HEAT' finds 'Heat'
    // only if the column was added with one that ignores case.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Section WHERE Notes = 'HEAT'")).toInt(), 1);
    EXPECT_FALSE(db.FieldCreateFailure);

    // A table that is not there: traced, flagged, and the operation ends normally.
    EXPECT_NO_THROW(db.MakeSureFieldExists(QStringLiteral("Nowhere"), QStringLiteral("X"), QStringLiteral("Bit")));
    // No exception reaches the caller, so this flag is how it learns that a column could not be
    // added.
    EXPECT_TRUE(db.FieldCreateFailure);
    // back() on an empty list is undefined, so the test has to stop here if nothing was traced.
    ASSERT_FALSE(traceLines().isEmpty());
    EXPECT_TRUE(traceLines().back().startsWith(QStringLiteral("Failed to create field X in table Nowhere: ")));
    // The members open and close the file for themselves, and the failed addition gives its
    // opening back too.
    EXPECT_EQ(db.OpenCount(), 0);
}

TEST_F(DatabaseTest, MakeSureTableExistsCreatesOrCompletes)
{
    db.MakeSureTableExists(QStringLiteral("Extra"), QStringLiteral("ID"), QStringLiteral("integer"));
    EXPECT_EQ(Columns(eventPath(), QStringLiteral("Extra")), QStringList{QStringLiteral("ID")});
    // There already: its first column is made sure of instead.
    db.MakeSureTableExists(QStringLiteral("Extra"), QStringLiteral("Code"), QStringLiteral("Text"), 4);
    // Code is added after ID, so the table was completed and not made anew.
    EXPECT_EQ(Columns(eventPath(), QStringLiteral("Extra")),
              (QStringList{QStringLiteral("ID"), QStringLiteral("Code")}));
    EXPECT_FALSE(db.FieldCreateFailure);
    // Names are plain names, never SQL.
    EXPECT_THROW(db.MakeSureTableExists(QStringLiteral("X; DROP TABLE Section"), QStringLiteral("ID"),
                                        QStringLiteral("integer")),
                 Error);
    // A double quote would end a quoted name early, so such a name raises. A table that is merely
    // absent only sets FieldCreateFailure.
    EXPECT_THROW(db.MakeSureFieldExists(QStringLiteral("Section"), QStringLiteral("a\"b"), QStringLiteral("Bit")),
                 Error);
    // Section still has its columns, so the text after the semicolon was not run.
    EXPECT_FALSE(Columns(eventPath(), QStringLiteral("Section")).isEmpty());
}

TEST_F(DatabaseTest, RoundDataQueries)
{
    // A section without rows gives 0 and no error; section 3 below shows the same once other
    // sections have rows.
    EXPECT_EQ(HighestRoundInSection(db, 1), 0);
    Exec(eventPath(),
         {QStringLiteral(
              "INSERT INTO RoundData (Section, \"Table\", Round, BoxNo, South, West) VALUES (1, 2, 3, 4, 15, 16)"),
          QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, BoxNo) VALUES (1, 1, 7, 2)"),
          QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round) VALUES (2, 1, 9)")});
    // The highest round of section 1 is 7, at table 1, although table 2 has a row as well. A query
    // that ignored the section would give 9 for both sections.
    EXPECT_EQ(HighestRoundInSection(db, 1), 7);
    EXPECT_EQ(HighestRoundInSection(db, 2), 9);
    EXPECT_EQ(HighestRoundInSection(db, 3), 0);

    cDatabase::Hold hold(db);
    // None of the calls below gives -1, so any other value afterwards was written by the call.
    qint32 south = -1, west = -1;
    // The table comes first in the arguments and the section second, the reverse of the insert
    // above: 2, 1, 3 finds Section 1, Table 2, Round 3 with box 4.
    EXPECT_EQ(db.ReadExtraInfoFromMovement(2, 1, 3, south, west), 4);
    EXPECT_EQ(south, 15);
    EXPECT_EQ(west, 16);
    EXPECT_EQ(db.ReadExtraInfoFromMovement(1, 1, 7, south, west), 2);  // Null seats read as 0
    EXPECT_EQ(south, 0);
    EXPECT_EQ(west, 0);
    // Set back to -1, so that the zeros of the call before cannot pass for this one's. No row
    // matches table 5, and the call still has to write both seats.
    south = west = -1;
    EXPECT_EQ(db.ReadExtraInfoFromMovement(5, 1, 3, south, west), 0);
    EXPECT_EQ(south, 0);
    EXPECT_EQ(west, 0);
}

// Statements are kept while the file is open and run again with fresh values; one
// that reads every column follows the columns added meanwhile, by this object or by
// another program, and a rollback or a closing lets the kept ones go.
TEST_F(DatabaseTest, KeptStatementsRunWithFreshValuesAndFollowTheColumns)
{
    Exec(eventPath(), {QStringLiteral("INSERT INTO Section (ID, Tables) VALUES (1, 3)"),
                       QStringLiteral("INSERT INTO Section (ID, Tables) VALUES (2, 4)")});
    // This text depends on the columns the table has at the moment, while the next one names its
    // column and does not.
    const QString every = QStringLiteral("SELECT * FROM Section WHERE ID = ?");
    const QString some = QStringLiteral("SELECT Tables FROM Section WHERE ID = ?");
    // The recordset is destroyed on return, so each call has ended its use of the statement before
    // the next begins. A missing column gives a text, so that its absence can be compared like a
    // value.
    const auto field = [this](const QString& sql, int id, const QString& name) {
        Recordset rs = db.OpenRecordset(sql, {id});
        return rs.IndexOf(name) < 0 ? QVariant(QStringLiteral("no column")) : rs.Value(name);
    };
    // Statements are kept only while the file is open; without this hold each call would close it
    // and start with none.
    cDatabase::Hold hold(db);
    // The second pass runs statements kept from the first. The ids alternate, so a value left over
    // from the run before would give 3 where 4 is due.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(field(some, 1, QStringLiteral("Tables")).toInt(), 3);
        EXPECT_EQ(field(some, 2, QStringLiteral("Tables")).toInt(), 4);
        EXPECT_EQ(field(every, 2, QStringLiteral("Tables")).toInt(), 4);
    }
    {
        // The same text twice at once: each recordset reads its own rows.
        Recordset first = db.OpenRecordset(some, {1});
        Recordset second = db.OpenRecordset(some, {2});
        EXPECT_EQ(first.Value(QStringLiteral("Tables")).toInt(), 3);
        EXPECT_EQ(second.Value(QStringLiteral("Tables")).toInt(), 4);
        // Both recordsets come from the same text, and closing one must not reset or end the
        // other.
        first.Close();
        EXPECT_TRUE(first.AtEnd());
        EXPECT_EQ(second.Value(QStringLiteral("Tables")).toInt(), 4);
    }

    // The statement over all columns has already run by now, so the next read shows whether it
    // notices the new column.
    db.MakeSureFieldExists(QStringLiteral("Section"), QStringLiteral("Weight"), QStringLiteral("Integer"), 10, true,
                           QStringLiteral("7"));
    EXPECT_EQ(field(every, 1, QStringLiteral("Weight")).toInt(), 7);
    // Another program adds a column while the file stays open: the rows of a query of
    // every column have room for it (the engine prepares the statement again only as
    // it runs, with more columns than it had when prepared).
    Exec(eventPath(), {QStringLiteral("ALTER TABLE Section ADD COLUMN Other INTEGER DEFAULT 5")});
    EXPECT_EQ(field(every, 2, QStringLiteral("Other")).toInt(), 5);
    EXPECT_EQ(field(every, 2, QStringLiteral("Tables")).toInt(), 4);
    {
        // SQLite rolls back changes to the schema too. Undone exists inside the block and is gone
        // after it, so a statement prepared in between must not be used again.
        cDatabase::Transaction transaction(db);
        db.Execute(QStringLiteral("ALTER TABLE Section ADD COLUMN Undone INTEGER DEFAULT 9"));
        EXPECT_EQ(field(every, 1, QStringLiteral("Undone")).toInt(), 9);
    }
    EXPECT_EQ(field(every, 1, QStringLiteral("Undone")).toString(), QStringLiteral("no column"));
    EXPECT_EQ(field(every, 1, QStringLiteral("Other")).toInt(), 5);
    // Added by another program just before a transaction begins.
    Exec(eventPath(), {QStringLiteral("ALTER TABLE Section ADD COLUMN Later INTEGER DEFAULT 8")});
    {
        cDatabase::Transaction transaction(db);
        EXPECT_EQ(field(every, 1, QStringLiteral("Later")).toInt(), 8);
        transaction.Commit();
    }

    // A kept statement is no way round a wrong count of values.
    EXPECT_THROW(db.OpenRecordset(some, {}), Error);
    EXPECT_THROW(db.OpenRecordset(some, {1, 2}), Error);
    // The refused calls leave the kept statement usable, with the right value for id 1.
    EXPECT_EQ(field(some, 1, QStringLiteral("Tables")).toInt(), 3);
    // SQLite takes a placeholder without a value as null, and ID = NULL matches no row. Without
    // the check this update would quietly change nothing.
    EXPECT_THROW(db.Execute(QStringLiteral("UPDATE Section SET Tables = ? WHERE ID = ?"), {6}), Error);
    // Execute returns the number of rows changed.
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE Section SET Tables = ? WHERE ID = ?"), {6, 1}), 1);
    EXPECT_EQ(field(some, 1, QStringLiteral("Tables")).toInt(), 6);

    // A recordset that outlives the file's closing reads no further rows.
    Recordset left = db.OpenRecordset(QStringLiteral("SELECT ID FROM Section ORDER BY ID"));
    // left still exists when the file closes and is destroyed after that, before hold. hold then
    // finds its opening ended and counts nothing down.
    db.CloseDB(true);
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(DatabaseTest, IndividualFlag)
{
    EXPECT_FALSE(db.isIndividual());
    Exec(eventPath(), {QStringLiteral("INSERT INTO ZelCompetitionDetails (Individual) VALUES (-1)")});
    // The row was added by file path between the two calls, so the answer is read again and not
    // remembered from the first.
    EXPECT_TRUE(db.isIndividual());
    // isIndividual opens the file for its read and closes it again, so the caller needs no hold.
    EXPECT_EQ(db.OpenCount(), 0);
}

}  // namespace
}  // namespace qm
