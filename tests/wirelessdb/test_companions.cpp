// The database in a folder others write into: whatever is planted under the names of
// the engine's own files beside it (journal, write-ahead log, its index) is set aside
// and traced before the engine looks, and a database name that is itself planted is
// refused; neither ever blocks, nor writes through to a file elsewhere.
#include "tests/wirelessdb/WirelessFixture.h"

#include "tests/support/PlantedNames.h"

#include "platform/Error.h"
#include "program/foundation/SharedFolder.h"
#include "wirelessdb/Database.h"
#include "wirelessdb/FolderVfs.h"
#include "wirelessdb/Tabulink.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qm {
namespace {

class CompanionTest : public WirelessTest {
protected:
    void SetUp() override { primed(eventPath()); }

    // A file outside the folder with a link of the kind to it under name; a FIFO has
    // none (empty path).
    QString plant(Planted kind, const QString& name, const QByteArray& bytes)
    {
        return PlantName(kind, at(name), outside.filePath(name + QStringLiteral(".outside")), bytes);
    }

    // Runs the work on a thread of its own with its own connection. Should it hang on a
    // FIFO, the FIFO's other end is opened after a generous limit, as often as it takes
    // to let the work end, and the test fails; the limit is a guard, not a measure.
    void runGuarded(const std::function<void()>& work, const QString& fifo, const std::string& what)
    {
        std::future<void> done = std::async(std::launch::async, work);
        if (done.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
            ADD_FAILURE() << what << ": the call blocked";
            // Every open of the FIFO meets a writer that goes at once, until it ends.
            while (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout) {
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        done.get();
    }

    QTemporaryDir outside{QDir::tempPath() + QStringLiteral("/outside-XXXXXX")};
};

TEST_F(CompanionTest, NamesPlantedBesideTheDatabaseAreSetAsideTracedAndNeverWrittenThrough)
{
    // A journal's header as a crashed writer leaves it: played back, it would be taken in.
    const QByteArray outsideBytes("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7 OUTSIDE FILE", 20);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        for (const Planted kind : {Planted::kSymbolicLink, Planted::kHardLink, Planted::kFifo}) {
            const QString name = QStringLiteral("Event.bws") + QLatin1StringView(suffix);
            const std::string what = name.toStdString() + " as a " + PlantedName(kind);
            const QString target = plant(kind, name, kind == Planted::kHardLink ? QByteArray() : outsideBytes);
            bool written = false;
            runGuarded(
                [&] {
                    cDatabase db(&trace, busyTimeoutMs);
                    db.SetDatabaseFilePath(eventPath());
                    try {
                        cDatabase::Transaction t(db);
                        db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Planted (Kind TEXT)"));
                        db.Execute(QStringLiteral("INSERT INTO Planted (Kind) VALUES (?)"),
                                   {QString::fromStdString(what)});
                        t.Commit();
                        written = true;
                    } catch (const Error& e) {
                        ADD_FAILURE() << what << ": " << e.description().toStdString();
                    }
                },
                at(name), what);
            EXPECT_TRUE(written) << what << ": the work goes on";
            if (!target.isEmpty()) {
                EXPECT_EQ(FileBytes(target), kind == Planted::kHardLink ? QByteArray() : outsideBytes) << what;
                EXPECT_EQ(PlantedMode(target) & 07777, 0604u) << what;
            }
            const QString bad = at(name + QStringLiteral(".bad"));
            const mode_t kept = PlantedMode(bad);
            EXPECT_TRUE(kind == Planted::kSymbolicLink ? S_ISLNK(kept)
                        : kind == Planted::kFifo       ? S_ISFIFO(kept)
                                                       : S_ISREG(kept))
                << what << ": kept as it was, for the director";
            EXPECT_TRUE(traced(SetAsideLine(dir.path(), name, PlantedReason(kind), name + QStringLiteral(".bad"))))
                << what;
            EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Planted WHERE Kind = ?"),
                             {QString::fromStdString(what)})
                          .toInt(),
                      1)
                << what;
            // Out of the way for the next case.
            for (const QString& left : {bad, at(name), target})
                ::unlink(QFile::encodeName(left).constData());
        }
    }
}

TEST_F(CompanionTest, AJournalOfTheFilesOwnIsLeftForTheEngine)
{
    // A regular file of one name under the journal's name may be the journal of a writer
    // that stopped half way: the engine needs it to undo that writer's work.
    {
        QFile journal(at(QStringLiteral("Event.bws-journal")));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    }
    cDatabase db(&trace, busyTimeoutMs);
    db.SetDatabaseFilePath(eventPath());
    db.Execute(QStringLiteral("CREATE TABLE Kept (X INTEGER)"));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("Event.bws-journal.bad"))));
    for (const QString& line : traceLines())
        EXPECT_FALSE(line.contains(QStringLiteral("refused"))) << line.toStdString();
}

TEST_F(CompanionTest, APlantedDatabaseNameIsRefusedUnread)
{
    const QByteArray database = FileBytes(eventPath());
    for (const Planted kind : {Planted::kSymbolicLink, Planted::kHardLink, Planted::kFifo}) {
        const std::string what = std::string("the database as a ") + PlantedName(kind);
        const QString name = QStringLiteral("Planted.bws");
        const QString target = plant(kind, name, database);
        QString description;
        runGuarded(
            [&] {
                cDatabase db(&trace, busyTimeoutMs);
                db.SetDatabaseFilePath(at(name));
                try {
                    db.Execute(QStringLiteral("CREATE TABLE Planted (X INTEGER)"));
                } catch (const Error& e) {
                    description = e.description();
                }
            },
            at(name), what);
        EXPECT_TRUE(description.startsWith(QStringLiteral("Failed to open BridgeMate database ") + at(name)))
            << what << ": " << description.toStdString();
        EXPECT_TRUE(description.endsWith(wdb::kDamagedText)) << what;
        if (!target.isEmpty()) {
            EXPECT_EQ(FileBytes(target), database) << what;
            EXPECT_EQ(PlantedMode(target) & 07777, 0604u) << what;
        }
        EXPECT_FALSE(QFileInfo::exists(at(name + QStringLiteral("-journal")))) << what;
        QFile::remove(at(name));
    }
}

// While a connection is held, the engine opens the journal again at every write
// transaction: whatever is planted under its name between two of them is set aside and
// traced there and then, never followed, written through or waited on.
TEST_F(CompanionTest, NamesPlantedWhileTheConnectionIsHeldAreSetAsideAtEveryTransaction)
{
    const QString name = QStringLiteral("Event.bws-journal");
    const QByteArray outsideBytes("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7 OUTSIDE FILE", 20);
    // The connection belongs to the thread that made it: all of it runs guarded.
    runGuarded(
        [&] {
            cDatabase db(&trace, busyTimeoutMs);
            db.SetDatabaseFilePath(eventPath());
            cDatabase::Hold hold(db);
            db.Execute(QStringLiteral("CREATE TABLE Planted (Kind TEXT)"));
            for (const Planted kind : kEveryPlant) {
                const std::string what =
                    std::string("the journal as a ") + PlantedName(kind) + " under a held connection";
                const QString target = plant(kind, name, kind == Planted::kHardLink ? QByteArray() : outsideBytes);
                try {
                    cDatabase::Transaction t(db);
                    db.Execute(QStringLiteral("INSERT INTO Planted (Kind) VALUES (?)"), {QString::fromStdString(what)});
                    t.Commit();
                } catch (const Error& e) {
                    ADD_FAILURE() << what << ": " << e.description().toStdString();
                }
                if (kind == Planted::kDanglingLink)
                    EXPECT_FALSE(QFileInfo::exists(target)) << what << ": nothing made outside";
                else if (!target.isEmpty()) {
                    EXPECT_EQ(FileBytes(target), kind == Planted::kHardLink ? QByteArray() : outsideBytes) << what;
                    EXPECT_EQ(PlantedMode(target) & 07777, 0604u) << what;
                }
                EXPECT_TRUE(IsPlantedKind(kind, PlantedMode(at(name + QStringLiteral(".bad"))))) << what;
                EXPECT_TRUE(traced(SetAsideLine(dir.path(), name, PlantedReason(kind), name + QStringLiteral(".bad"))))
                    << what;
                EXPECT_EQ(PlantedMode(at(name)), 0u) << what << ": the journal went at the commit";
                for (const QString& left : {at(name + QStringLiteral(".bad")), at(name), target})
                    Unplant(left);
            }
        },
        at(name), "plants under a held connection");
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Planted")).toInt(), 5);
}

// A loop plants a FIFO and links under the journal's name as fast as it can while a held
// connection writes: no transaction waits on a FIFO, nothing outside changes, and a
// transaction that met a plant either wrote or failed with an error.
TEST_F(CompanionTest, ALoopPlantingUnderTheJournalNeverBlocksNorReachesOutside)
{
    const QString name = QStringLiteral("Event.bws-journal");
    const QString outsideFile = outside.filePath(QStringLiteral("outside"));
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("OUTSIDE");
    }
    ::chmod(QFile::encodeName(outsideFile).constData(), 0604);
    Exec(eventPath(), {QStringLiteral("CREATE TABLE Looped (N INTEGER)")});
    std::atomic<bool> stop{false};
    std::thread planter([&] {
        const QByteArray journal = QFile::encodeName(at(name));
        const QByteArray link = QFile::encodeName(outsideFile);
        // A bounded loop: each plant the program meets takes one of the names things are
        // set aside under, and those are not endless.
        for (int n = 0; !stop && n < 60; ++n) {
            if (n % 3 == 0)
                ::mkfifo(journal.constData(), 0660);
            else if (n % 3 == 1)
                ::symlink(link.constData(), journal.constData());
            else
                ::link(link.constData(), journal.constData());
        }
    });
    int written = 0;
    runGuarded(
        [&] {
            cDatabase db(&trace, busyTimeoutMs);
            db.SetDatabaseFilePath(eventPath());
            for (int n = 0; n < 40; ++n) {
                try {
                    cDatabase::Hold hold(db);
                    cDatabase::Transaction t(db);
                    db.Execute(QStringLiteral("INSERT INTO Looped (N) VALUES (?)"), {n});
                    t.Commit();
                    ++written;
                } catch (const Error&) {
                    // Met a plant it could not set aside in time: the next one goes on.
                }
            }
            // However the race went, once the planting stops the connection goes on,
            // past whatever the last plant left under the journal's name.
            stop = true;
            planter.join();
            cDatabase::Hold hold(db);
            cDatabase::Transaction t(db);
            db.Execute(QStringLiteral("INSERT INTO Looped (N) VALUES (?)"), {40});
            t.Commit();
            ++written;
        },
        at(name), "a loop planting under the journal");
    stop = true;
    if (planter.joinable())
        planter.join();
    EXPECT_EQ(FileBytes(outsideFile), QByteArray("OUTSIDE"));
    EXPECT_EQ(PlantedMode(outsideFile) & 07777, 0604u);
    EXPECT_GT(written, 0);
    Unplant(at(name));
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Looped")).toInt(), written);
}

// The connection keeps the rollback journal: a database another program switched to the
// write-ahead log is refused with a message, and no file beside it is made.
TEST_F(CompanionTest, ADatabaseSwitchedToTheWriteAheadLogIsRefused)
{
    Exec(eventPath(), {QStringLiteral("PRAGMA journal_mode = WAL")});
    for (const char* suffix : {"-wal", "-shm"})
        Unplant(eventPath() + QLatin1StringView(suffix));
    cDatabase db(&trace, busyTimeoutMs);
    db.SetDatabaseFilePath(eventPath());
    try {
        db.OpenDB();
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(wdb::kWalText)) << e.description().toStdString();
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_EQ(PlantedMode(eventPath() + QLatin1StringView(suffix)), 0u) << suffix;
}

// Another program switches the file to the write-ahead log while the connection is held:
// the next statement fails with the same message as an open would give, not the
// engine's failure to open the log the layer refuses.
TEST_F(CompanionTest, ADatabaseSwitchedToTheWriteAheadLogUnderAHeldConnectionIsNamed)
{
    cDatabase db(&trace, busyTimeoutMs);
    db.SetDatabaseFilePath(eventPath());
    cDatabase::Hold hold(db);
    db.Execute(QStringLiteral("CREATE TABLE Held (N INTEGER)"));
    Exec(eventPath(), {QStringLiteral("PRAGMA journal_mode = WAL")});
    for (const char* sql : {"INSERT INTO Held (N) VALUES (1)", "SELECT count(*) FROM Held"}) {
        try {
            db.Execute(QString::fromLatin1(sql));
            ADD_FAILURE() << sql << ": ran";
        } catch (const Error& e) {
            EXPECT_EQ(e.description(), wdb::kWalText) << sql;
        }
    }
}

// The connection reaches its one database: a statement that would open another file by
// a name or URI of its own (an ATTACH, a VACUUM INTO) is refused, and nothing is made.
TEST_F(CompanionTest, TheConnectionAttachesNoOtherFile)
{
    cDatabase db(&trace, busyTimeoutMs);
    db.SetDatabaseFilePath(eventPath());
    cDatabase::Hold hold(db);
    const QString made = outside.filePath(QStringLiteral("made.db"));
    const QString statements[] = {
        QStringLiteral("ATTACH DATABASE '%1' AS other").arg(made),
        QStringLiteral("ATTACH DATABASE 'file:%1?vfs=unix' AS other").arg(made),
        QStringLiteral("ATTACH DATABASE 'file:%1?vfs=unix-none&mode=rwc' AS other").arg(made),
        QStringLiteral("VACUUM INTO '%1'").arg(made),
        QStringLiteral("VACUUM INTO 'file:%1?vfs=unix'").arg(made),
    };
    for (const QString& sql : statements) {
        EXPECT_THROW(db.Execute(sql), Error) << sql.toStdString();
        EXPECT_FALSE(QFileInfo::exists(made)) << sql.toStdString();
    }
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name = 'other'"))
                  .ValueAt(0)
                  .toInt(),
              0);
}

// Only a connection made through the shared folder's file layer passes the check the
// program makes before it uses the database.
TEST_F(CompanionTest, TheFileLayerInUseIsCheckedOnTheConnection)
{
    const wdb::GatewayName name(eventPath());
    {
        QSqlDatabase through = wdb::AddConnection(QStringLiteral("through-layer"), eventPath(), QString(), true);
        ASSERT_TRUE(through.open());
        EXPECT_TRUE(wdb::ConnectionUsesGateway(through));
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        plain.setDatabaseName(eventPath());
        ASSERT_TRUE(plain.open());
        EXPECT_FALSE(wdb::ConnectionUsesGateway(plain));
        through.close();
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("through-layer"));
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
}

// A new database is built under a name of its own and renamed in: whatever stands under
// its journal's name or its own (a folder, a link, a FIFO) is set aside and traced, never
// followed, and no file outside takes the new file's mode.
TEST_F(CompanionTest, ANewDatabaseSetsAsideWhatStandsUnderItsNamesAndTouchesNothingOutside)
{
    const QString target = at(QStringLiteral("New.bws"));
    for (const char* suffix : {"-journal", ""}) {
        for (const Planted kind : kEveryPlant) {
            const QString name = QStringLiteral("New.bws") + QLatin1StringView(suffix);
            const std::string what = name.toStdString() + " as a " + PlantedName(kind);
            const QString outsideFile = plant(kind, name, "OUTSIDE");
            runGuarded([&] { primed(target); }, at(name), what);
            EXPECT_EQ(Scalar(target, QStringLiteral("SELECT QZdbDesignVn FROM Settings")).toInt(), 3) << what;
            EXPECT_TRUE(S_ISREG(PlantedMode(target))) << what;
            if (kind == Planted::kDanglingLink)
                EXPECT_FALSE(QFileInfo::exists(outsideFile)) << what;
            else if (!outsideFile.isEmpty()) {
                EXPECT_EQ(FileBytes(outsideFile), QByteArray("OUTSIDE")) << what;
                EXPECT_EQ(PlantedMode(outsideFile) & 07777, 0604u) << what;
            }
            EXPECT_TRUE(IsPlantedKind(kind, PlantedMode(at(name + QStringLiteral(".bad"))))) << what;
            EXPECT_TRUE(traced(SetAsideLine(dir.path(), name, PlantedReason(kind), name + QStringLiteral(".bad"))))
                << what;
            for (const QString& left :
                 {at(name + QStringLiteral(".bad")), target, at(QStringLiteral("New.bws-journal"))})
                Unplant(left);
        }
    }
}

// The new database's own file swapped for a link to a file of the director's while it is
// built: the build fails, and the director's file keeps its bytes and mode.
TEST_F(CompanionTest, ANewDatabaseSwappedForALinkWhileBuiltChangesNothingOutside)
{
    const QString outsideFile = outside.filePath(QStringLiteral("director.txt"));
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("THE DIRECTOR'S");
    }
    ::chmod(QFile::encodeName(outsideFile).constData(), 0604);
    auto object = objectOn(at(QStringLiteral("Swapped.bws")));
    int swaps = 0;
    // The gateway tells each name as it acts on it: the file being built is swapped the
    // first time it is opened after being made.
    SharedFolder::SetRecorder([&](const QString& folder, const QString& name) {
        if (!name.startsWith(QStringLiteral(".Swapped.bws.")) || name.endsWith(QStringLiteral("-journal")))
            return;
        if (++swaps != 2)
            return;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        ::unlink(path.constData());
        ::symlink(QFile::encodeName(outsideFile).constData(), path.constData());
    });
    try {
        object->PrimeDatabase();
        ADD_FAILURE() << "built through a link";
    } catch (const Error& e) {
        EXPECT_EQ(e.source(), QStringLiteral("Tabulink"));
    }
    SharedFolder::SetRecorder(nullptr);
    EXPECT_GE(swaps, 2);
    EXPECT_EQ(FileBytes(outsideFile), QByteArray("THE DIRECTOR'S"));
    EXPECT_EQ(PlantedMode(outsideFile) & 07777, 0604u);
    EXPECT_EQ(PlantedMode(at(QStringLiteral("Swapped.bws"))), 0u);
}

// A connection through the layer that a static of the program holds open closes as the
// process ends, after statics made later have gone (a fuzz target ends so, its
// application object never destroyed, and the club database's store is held so); the
// close comes back into the layer, which must still hold its tables then. The child
// below makes the connection, held before the layer's first file is opened, and exits;
// the address sanitizer, which the test build runs under, fails the child's exit if the
// close touches freed memory.
constexpr const char* kOpenAtExitVariable = "QM_CONNECTION_OPEN_AT_EXIT";

TEST(ConnectionOpenAtExit, Child)
{
    if (qEnvironmentVariableIsEmpty(kOpenAtExitVariable))
        GTEST_SKIP() << "run as a child by CompanionTest.AConnectionLeftOpenAtExitClosesCleanly";
    static QSqlDatabase held;
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Event.bws"));
    QFile empty(path);  // an empty file is an empty database
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    static const wdb::GatewayName name(path);
    held = wdb::AddConnection(QStringLiteral("left-open"), path, QString(), false);
    ASSERT_TRUE(held.open());
    ASSERT_TRUE(wdb::ConnectionUsesGateway(held));
    QSqlQuery query(held);
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
    std::puts("left open");
    std::fflush(stdout);
    // As a fuzz target ends: the application object is never destroyed.
    std::exit(0);
}

TEST_F(CompanionTest, AConnectionLeftOpenAtExitClosesCleanly)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOpenAtExitVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ConnectionOpenAtExit.Child")});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray output = child.readAll();
    EXPECT_TRUE(output.contains("left open")) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains("AddressSanitizer")) << output.toStdString();
}

}  // namespace
}  // namespace qm
