// A file that another program holds locked, and files that are damaged or no database:
// a clear error, and the file untouched.
#include "platform/Error.h"
#include "tests/wirelessdb/DatabaseLocker.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <functional>

namespace qm {
namespace {

// The test's locker over a file.
class Locker : public DatabaseLocker {
public:
    // With writer set, other programs can still open and read the file but not write to it; by
    // default they cannot even open it. The tests below expect a different error text for each.
    explicit Locker(const QString& path, bool writer = false) : DatabaseLocker(QStringLiteral(QM_LOCKER), path, writer)
    {}
};

// The error is the open failure naming the path, ending in the given paragraph.
void ExpectOpenFailure(const Error& e, const QString& path, const QString& lastParagraph)
{
    EXPECT_EQ(e.number(), -2147221504);
    EXPECT_EQ(e.source(), QStringLiteral("cDatabase"));
    EXPECT_TRUE(e.description().startsWith(QStringLiteral("Failed to open BridgeMate database ") + path + u':'))
        << e.description().toStdString();
    // The reason has to be a paragraph of its own at the very end; what stands between it and the
    // path is left open.
    EXPECT_TRUE(e.description().endsWith(QStringLiteral("\n\n") + lastParagraph)) << e.description().toStdString();
}

// A second process running one member of a Tabulink object on a file.
class Worker {
public:
    // The process is started and not waited for, so that two workers, or a worker and the test,
    // run at the same time.
    explicit Worker(const QStringList& arguments) { process_.start(QStringLiteral(QM_WORKER), arguments); }
    // True once it has ended, waiting up to ms for it.
    bool finished(int ms) { return process_.waitForFinished(ms) || process_.state() == QProcess::NotRunning; }
    // What it printed once it ended: "ok", or "error" and the error's lines.
    QStringList result()
    {
        // waitForFinished also gives false for a process that has already ended, for instance
        // after finished() returned true. kill() then does nothing and the output can still be
        // read. A worker still running after 30 seconds is ended, so that the test cannot hang.
        if (!process_.waitForFinished(30000))
            process_.kill();
        // Without trimmed() the closing line break would give split() an empty last element, and a
        // one-line answer would not equal a list of one.
        return QString::fromLocal8Bit(process_.readAllStandardOutput()).trimmed().split(u'\n');
    }

private:
    QProcess process_;
};

class LockTest : public WirelessTest {};

TEST_F(LockTest, TwoProgramsGrowingOneSectionAddEachTableOnce)
{
    // The section starts with 2 tables, so both workers set out to add the same 398.
    primed(eventPath())->CreateSection(1, 2);
    const QStringList arguments{eventPath(), QStringLiteral("ResetNumberOfTables"), QStringLiteral("1"),
                                QStringLiteral("400")};
    Worker first(arguments);
    Worker second(arguments);
    // Both have to end with "ok": the one that finds the file busy waits its turn and then sees
    // the tables the other has added.
    EXPECT_EQ(first.result(), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(second.result(), QStringList{QStringLiteral("ok")});
    // A table added by both would show as more than 400 rows here, or as fewer than 400 distinct
    // numbers below.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Tables WHERE Section = 1")).toInt(), 400);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(DISTINCT \"Table\") FROM Tables")).toInt(), 400);
    // Each table has four player places, and 400 times 4 is 1600.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM PlayerNumbers WHERE Section = 1")).toInt(),
              1600);
}

TEST_F(LockTest, AnotherWritersLockGivesTheInUseErrorAndNothingIsWritten)
{
    auto object = primed(eventPath());
    object->CreateSection(1, 2);
    // Kept for comparison, since a refused write must not leave a new column or table behind
    // either.
    const QString schema = Schema(eventPath());
    {
        Locker locker(eventPath(), true);
        ASSERT_TRUE(locker.locked());
        // Here the file can be opened and only the write is refused, so the description is this
        // one sentence, without the path and the text of a failed opening.
        const auto expectInUse = [](const std::function<void()>& member) {
            try {
                member();
                ADD_FAILURE() << "another program holds the write lock";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), -2147221504);
                EXPECT_EQ(e.source(), QStringLiteral("cDatabase"));
                EXPECT_EQ(e.description(), QStringLiteral("The file is in use by another program."));
            }
        };
        expectInUse([&] { object->CreateSection(2, 4); });
        expectInUse([&] { object->SetSectionDescription(1, QStringLiteral("Upstairs")); });
        // One table with one round for pairs 1 and 2, so that SetMovement has something to write
        // and is refused because of the lock, not because of empty input.
        bmSectionInfo movement;
        bmTableMovement table;
        table.TableNumber = 1;
        bmProRound round;
        round.NSPair = 1;
        round.EWPair = 2;
        table.SetRound(1, round);
        movement.AddOrUpdate(table);
        expectInUse([&] { object->SetMovement(movement); });
        EXPECT_EQ(object->NumberOfTables(1), 2);  // reading goes on
        // Each of the three refused writes must have given back its opening and its transaction,
        // or the object would go on holding the file.
        EXPECT_EQ(object->Database().OpenCount(), 0);
        EXPECT_EQ(object->Database().TransactionDepth(), 0);
    }
    // The file still has one section with two tables and an empty description, so neither section
    // 2 nor "Upstairs" was written even in part.
    EXPECT_EQ(Schema(eventPath()), schema);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Section")).toInt(), 1);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Tables")).toInt(), 2);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT Description FROM Section")).toString(), QString());
}

TEST_F(LockTest, ResultsWrittenByAnotherProgramWhileThePollDrainsComeOnceInOrder)
{
    auto object = primed(eventPath());
    Worker terminals({eventPath(), QStringLiteral("SetResult"), QStringLiteral("300")});
    QList<qint32> ids;
    bool finished = false;
    // As the program polls: read the unread rows, then mark them; a database the other
    // program holds leaves this pass's rows to the next one. One pass more once the
    // other program has ended takes the last of them.
    for (;;) {
        // Taken before the read. If the worker's end were asked about after it, a result written
        // in between would be missed. The loop therefore ends only after a pass that began once
        // the worker had ended and found nothing.
        const bool lastPass = finished;
        bool drained = true;
        try {
            QList<qint64> read;
            const QList<ResultData> rows = object->UnreadResults(read);
            for (const ResultData& r : rows) {
                // A pass can read rows and then fail to mark them, and the next one gets them
                // again. They are noted once but still go into read, so that they are marked in
                // the end.
                if (!ids.contains(r.RowID()))
                    ids << r.RowID();
                read << r.RowID();
            }
            // Judged before the marking: a pass that had something to mark is not the last, even
            // if the marking succeeds.
            drained = read.isEmpty();
            object->MarkResultsRead(read);
        } catch (const Error& e) {
            // Only the in-use error may be passed over; any other ends the test. The pass then
            // counts as not drained, which makes the loop go round again.
            ASSERT_TRUE(IsInUseError(e)) << e.description().toStdString();
            drained = false;
        }
        if (lastPass && drained)
            break;
        // Waits up to 50 ms for the worker, which also spaces the passes. Once true, finished is
        // not asked for again.
        finished = finished || terminals.finished(50);
    }
    EXPECT_EQ(terminals.result(), QStringList{QStringLiteral("ok")});
    ASSERT_EQ(ids.size(), 300);
    // Each id has to be greater than the one before, which rules out both repeats and a wrong
    // order.
    for (qsizetype i = 1; i < ids.size(); ++i)
        ASSERT_LT(ids[i - 1], ids[i]) << "at " << i;
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM ReceivedData WHERE Processed1 = 0")).toInt(), 0);
}

TEST_F(LockTest, AResultWrittenUnderAnotherWritersLockRaisesAndKeepsTheOldRow)
{
    auto object = primed(eventPath());
    // The call under the lock differs from this one only in the contract, so it is meant for the
    // same row.
    object->SetProcessedResult(1, 1, 2, 3, 1, 2, 1, QStringLiteral("N"), QStringLiteral("4S"), QStringLiteral("="), {});
    {
        Locker locker(eventPath(), true);
        ASSERT_TRUE(locker.locked());
        try {
            object->SetProcessedResult(1, 1, 2, 3, 1, 2, 1, QStringLiteral("N"), QStringLiteral("5S"),
                                       QStringLiteral("="), {});
            ADD_FAILURE() << "another program holds the write lock";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(e.description(), QStringLiteral("The file is in use by another program."));
        }
        EXPECT_EQ(object->Database().OpenCount(), 0);
    }
    // If the old row had been removed in a step of its own before the new one was refused, the
    // table would be empty here.
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Contract FROM ReceivedData")),
              (QList<QVariantList>{{QStringLiteral("4S")}}));
}

TEST_F(LockTest, DamageBeyondTheFirstPageShowsAtTheFirstMember)
{
    primed(eventPath())->CreateSection(1, 4);
    QByteArray bytes = FileBytes(eventPath());
    // An SQLite file keeps its page size in bytes 16 and 17, high byte first: 0x10 and 0x00 give
    // 4096. The casts keep a byte of 0x80 or more from turning negative where char is signed.
    const int pageSize = (static_cast<quint8>(bytes.at(16)) << 8) | static_cast<quint8>(bytes.at(17));
    ASSERT_GE(bytes.size(), 4 * pageSize);
    // With pages of 4096 bytes this overwrites offsets 4096 to 12287, the second and third page.
    // The first page, with the header, stays whole, so the file still looks like a database at
    // first sight.
    for (int i = pageSize; i < 3 * pageSize; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    {
        QFile file(eventPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    std::unique_ptr<Tabulink> object;
    // Making the object must not throw; the caller learns of the damage from the first member that
    // needs the file.
    EXPECT_NO_THROW(object = objectOn(eventPath()));
    try {
        object->NumberOfTables(1);
        ADD_FAILURE() << "the file is damaged";
    } catch (const Error& e) {
        ExpectOpenFailure(e, eventPath(), QStringLiteral("The file is damaged or is not a wireless scoring database."));
    }
    // bytes holds the damaged contents, so the failed opening has neither repaired nor written
    // anything.
    EXPECT_EQ(FileBytes(eventPath()), bytes);
}

TEST_F(LockTest, LockedFileGivesTheInUseErrorAndIsNotWritten)
{
    auto object = primed(eventPath());
    {
        Locker locker(eventPath());
        ASSERT_TRUE(locker.locked());
        QElapsedTimer waited;
        // Started once the lock is known to be held, so that the starting of the locker is not
        // counted as waiting.
        waited.start();
        try {
            object->CreateSection(1, 4);
            ADD_FAILURE() << "the file is locked";
        } catch (const Error& e) {
            ExpectOpenFailure(e, eventPath(), QStringLiteral("The file is in use by another program."));
        }
        EXPECT_GE(waited.elapsed(), 400);  // it waited for the other program first
        EXPECT_EQ(object->Database().OpenCount(), 0);
        // Released by hand, so that the exit code can be checked while the locker object still
        // exists.
        locker.release();
        EXPECT_EQ(locker.exitCode(), 0);
    }
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Section")).toInt(), 0);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Tables")).toInt(), 0);
    // Once the other program lets go, the same object works.
    object->CreateSection(1, 4);
    EXPECT_EQ(object->NumberOfTables(1), 4);
}

TEST_F(LockTest, LockedOutCheckAddsNothing)
{
    primed(eventPath());
    // The file is made incomplete, without one column and with a lower QZdbDesignVn, so that a
    // check on it would have something to add.
    Exec(eventPath(), {QStringLiteral("ALTER TABLE RoundData DROP COLUMN RealW"),
                       QStringLiteral("UPDATE Settings SET QZdbDesignVn = 2")});
    const QString schema = Schema(eventPath());
    {
        Locker locker(eventPath());
        ASSERT_TRUE(locker.locked());
        std::unique_ptr<Tabulink> object;
        // The lock keeps the check from running, and that alone must not stop an object from being
        // made.
        EXPECT_NO_THROW(object = objectOn(eventPath()));
        EXPECT_EQ(object->Database().OpenCount(), 0);
        EXPECT_FALSE(object->Database().IsOpen());
    }
    EXPECT_EQ(Schema(eventPath()), schema);
    // Had the number been raised without the column being added, the file would claim a design it
    // does not have.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT QZdbDesignVn FROM Settings")).toInt(), 2);
}

TEST_F(LockTest, DamagedFilesGiveTheDamagedErrorAndStayAsTheyWere)
{
    QByteArray random(4096, '\0');
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator generator(20141105);
    for (char& c : random)
        c = static_cast<char>(generator.bounded(256));
    QByteArray headed = random;
    // The length is given because QByteArray would otherwise stop at the zero that ends the header
    // text. Sixteen bytes replace sixteen, so the size stays 4096.
    headed.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // SQLite itself takes a file of no bytes for a new, empty database, so the last case needs a
    // refusal of its own.
    const Case cases[] = {
        {"random bytes", random},
        {"a database header over random bytes", headed},
        {"an empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = at(QStringLiteral("Damaged.bws"));
        {
            // The inner block closes the file, so that the bytes are written out before the object
            // opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        std::unique_ptr<Tabulink> object;
        EXPECT_NO_THROW(object = objectOn(path));
        try {
            object->NumberOfSections();
            ADD_FAILURE() << "the file is damaged";
        } catch (const Error& e) {
            ExpectOpenFailure(e, path, QStringLiteral("The file is damaged or is not a wireless scoring database."));
        }
        // Unlike NumberOfSections, this member answers false for a damaged file and does not
        // throw.
        EXPECT_FALSE(object->isDatabasePrimed());
        EXPECT_EQ(FileBytes(path), c.bytes);
        // A journal left beside the file would mean that a write had been started.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    }
}

// A reader in another program sees the old deals or the new, never an empty or a
// partial set while they are replaced.
TEST_F(LockTest, HandRecordsAreReplacedAtOnce)
{
    std::unique_ptr<Tabulink> object = primed(eventPath());
    const auto deals = [](int count) {
        bmHandRecords records;
        for (int board = 1; board <= count; ++board)
            records.newBoard(static_cast<qint16>(board)).NorthHand().SetSpadeHolding(QStringLiteral("AKQ"));
        return records;
    };
    // The sets differ in size, so a count alone tells whether a view was whole: 100 and 200 are,
    // any other number is not.
    const bmHandRecords hundred = deals(100);
    const bmHandRecords twoHundred = deals(200);
    hundred.WriteToDatabase(*object);
    // The first set is already in the file, so at no time would the reader be right to see none.
    Worker reader({eventPath(), QStringLiteral("HandRecords"), QStringLiteral("100")});
    int writes = 0;
    // finished(0) does not wait, so the sets are written one after another for as long as the
    // reader runs. 200 and 100 deals take turns, and each write changes the count.
    while (!reader.finished(0)) {
        (writes % 2 == 0 ? twoHundred : hundred).WriteToDatabase(*object);
        ++writes;
    }
    const QStringList result = reader.result();
    // The first line lists the counts seen and the second is the worker's "ok"; an error gives
    // other lines, and the test stops before using them.
    ASSERT_EQ(result.size(), 2) << result.join(u'|').toStdString();
    EXPECT_EQ(result.at(1), QStringLiteral("ok"));
    // Every view is a whole set; a read the writer's lock refused past the busy timeout
    // (on a loaded machine) saw nothing, but at least one read gets through.
    const QStringList seen = result.at(0).split(u' ');
    for (const QString& one : seen)
        EXPECT_TRUE(one == QStringLiteral("100") || one == QStringLiteral("200") || one == QStringLiteral("unread"))
            << one.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("100")) || seen.contains(QStringLiteral("200")))
        << result.at(0).toStdString();
    // With fewer than two writes the reader would hardly have met a replacement, and the checks
    // above would show little.
    EXPECT_GE(writes, 2);
}

}  // namespace
}  // namespace qm
