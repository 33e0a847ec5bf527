// The database in a folder others write into: whatever is planted under the names of
// the engine's own files beside it (journal, write-ahead log, its index) is set aside
// and traced before the engine looks, and a database name that is itself planted is
// refused; neither ever blocks, nor writes through to a file elsewhere.
#include "tests/wirelessdb/WirelessFixture.h"

#include "tests/support/PlantedNames.h"

#include "platform/Error.h"
#include "wirelessdb/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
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
            EXPECT_TRUE(traceLines().contains(QStringLiteral("Wireless database file ") + name
                                              + QStringLiteral(" refused: it is a link or not a regular file. Kept as ")
                                              + name + QStringLiteral(".bad")))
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

}  // namespace
}  // namespace qm
