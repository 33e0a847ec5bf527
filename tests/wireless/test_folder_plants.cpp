// A whole wireless session (a new database, the app's files, results from the terminals
// and the app polled in, the tidy-up, the end) in a folder where another account plants
// a link, a link to nothing, a hard link, a FIFO or a folder under every name the
// folder's gateway was seen to act on: before the session, between two ticks while the
// connection is held, and from a loop while it runs. No call waits on a FIFO, no file
// outside changes, the session goes on, and every name the session made, renamed or
// removed is one the gateway acted on.
#include "program/foundation/SharedFolder.h"
#include "program/wireless/WirelessFileTidy.h"
#include "tests/support/PlantedNames.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/Tabulink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

namespace qm {
namespace {

class FolderPlantTest : public WirelessSessionTest {
protected:
    void SetUp() override
    {
        SharedFolder::SetRecorder([this](const QString& folder, const QString& name) {
            if (QDir::cleanPath(folder) != QDir::cleanPath(Folder()))
                return;
            std::lock_guard<std::mutex> lock(recordedLock_);
            recorded_.insert(name);
        });
        Mitchell(3, 6);
        host.bmProPath = t.root() + QStringLiteral("/BMPro");
        QFile(host.bmProPath).open(QIODevice::WriteOnly);
        host.options = WirelessStartOptions{false, true, true, 2};
        QDir().mkpath(Folder());
    }
    void TearDown() override { SharedFolder::SetRecorder(nullptr); }

    std::set<QString> recorded()
    {
        std::lock_guard<std::mutex> lock(recordedLock_);
        return recorded_;
    }
    // Every name of the folder with what it is.
    std::map<QString, mode_t> listing() const
    {
        std::map<QString, mode_t> names;
        for (const QString& name :
             QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            names[name] = PlantedMode(QDir(Folder()).filePath(name)) & S_IFMT;
        return names;
    }
    // A tick of the main window's timer with a result from a table and a file of the app
    // waiting: the poll writes, so the engine opens its journal.
    void tick(int board)
    {
        session->Link().SetResultEx(1, 1, 1, 1, static_cast<qint16>(board), 1, 4, 0, QStringLiteral("N"),
                                    QStringLiteral("3NT"), QStringLiteral("="), QStringLiteral("H7"));
        QFile app(QDir(Folder()).filePath(QStringLiteral("tpBoard-%1.txt").arg(board)));
        if (app.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            app.write("OtherEvent010101\r\n1:2:1:3:2:2:0:0:4S:S:=:\r\n");
        app.close();
        host.RunTimerTick();
    }
    // The session from its start to its end: the new database, two ticks, the tidy-up.
    // between runs after the first tick, while the session's connection is held.
    void runSession(const std::function<void()>& between = {})
    {
        Start();
        ASSERT_TRUE(session->Connected());
        tick(1);
        if (between)
            between();
        tick(2);
        EXPECT_TRUE(session->Connected()) << "the session goes on";
        WirelessFileTidy tidy;
        tidy.Find(Folder(), {Db()});
        DiskFileRemover remover;
        tidy.DeleteUpTo(QDate(2000, 1, 1), remover);
        session->Disconnect();
    }
    // Runs the work on this thread (the session's connection belongs to it); should it
    // wait on a FIFO, a watchdog opens the FIFOs' other ends after a generous limit until
    // it ends, and the test fails. The limit is a guard, not a measure.
    void runGuarded(const std::function<void()>& work, const std::string& what)
    {
        std::atomic<bool> done{false};
        std::atomic<bool> blocked{false};
        std::thread watchdog([&] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            while (!done && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            while (!done) {
                blocked = true;
                for (const auto& [name, mode] : listing())
                    if (S_ISFIFO(mode)) {
                        const int fd =
                            ::open(QFile::encodeName(QDir(Folder()).filePath(name)).constData(), O_WRONLY | O_NONBLOCK);
                        if (fd >= 0)
                            ::close(fd);
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        work();
        done = true;
        watchdog.join();
        EXPECT_FALSE(blocked) << what << ": a call blocked";
    }
    // Plants the kind under every name given that stands empty, each link to a file of
    // its own outside; the files outside.
    std::vector<QString> plantAll(Planted kind, const std::set<QString>& names)
    {
        std::vector<QString> targets;
        for (const QString& name : names) {
            const QString path = QDir(Folder()).filePath(name);
            if (PlantedMode(path) != 0)
                continue;
            const QString target =
                PlantName(kind, path, outside.filePath(name + QStringLiteral(".outside")), "OUTSIDE");
            if (!target.isEmpty())
                targets.push_back(target);
        }
        return targets;
    }
    void expectOutsideUnchanged(Planted kind, const std::vector<QString>& targets, const std::string& what)
    {
        for (const QString& target : targets) {
            if (kind == Planted::kDanglingLink) {
                EXPECT_EQ(PlantedMode(target), 0u) << what << ": " << target.toStdString() << " was made";
                continue;
            }
            EXPECT_EQ(FileBytes(target), QByteArray("OUTSIDE")) << what << ": " << target.toStdString();
            EXPECT_EQ(PlantedMode(target) & 07777, 0604u) << what << ": " << target.toStdString();
        }
    }
    // The names a session acted on, learnt from a clean run; the folder is emptied after.
    std::set<QString> learnNames()
    {
        runSession();
        std::set<QString> names;
        for (const QString& name : recorded())
            if (!name.contains(QStringLiteral(".bad")))
                names.insert(name);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        return names;
    }

    QTemporaryDir outside{QDir::tempPath() + QStringLiteral("/outside-XXXXXX")};

private:
    std::mutex recordedLock_;
    std::set<QString> recorded_;
};

TEST_F(FolderPlantTest, EveryNameTheSessionMadeRenamedOrRemovedWentThroughTheGateway)
{
    const std::map<QString, mode_t> before = listing();
    runSession();
    const std::map<QString, mode_t> after = listing();
    const std::set<QString> acted = recorded();
    std::set<QString> changed;
    for (const auto& [name, mode] : before)
        if (!after.count(name) || after.at(name) != mode)
            changed.insert(name);
    for (const auto& [name, mode] : after)
        if (!before.count(name))
            changed.insert(name);
    EXPECT_FALSE(changed.empty());
    for (const QString& name : changed)
        EXPECT_TRUE(acted.count(name)) << name.toStdString() << " changed around the gateway";
}

TEST_F(FolderPlantTest, PlantsUnderEveryNameBeforeTheSessionAreNeverFollowedNorWaitedOn)
{
    const std::set<QString> names = learnNames();
    ASSERT_FALSE(names.empty());
    for (const Planted kind : kEveryPlant) {
        const std::string what = std::string("every name as a ") + PlantedName(kind) + " before the session";
        const std::vector<QString> targets = plantAll(kind, names);
        runGuarded([&] { runSession(); }, what);
        expectOutsideUnchanged(kind, targets, what);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
    }
}

TEST_F(FolderPlantTest, PlantsBetweenTwoTicksAndFromALoopAreNeverFollowedNorWaitedOn)
{
    const std::set<QString> names = learnNames();
    ASSERT_FALSE(names.empty());
    for (const Planted kind : kEveryPlant) {
        const std::string what = std::string("every name as a ") + PlantedName(kind) + " between two ticks";
        std::vector<QString> targets;
        runGuarded([&] { runSession([&] { targets = plantAll(kind, names); }); }, what);
        expectOutsideUnchanged(kind, targets, what);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
    }
    // A loop plants FIFOs and links under every name that stands empty while the session
    // runs (a bounded number of times: what is set aside keeps its kept names).
    const QString outsideFile = outside.filePath(QStringLiteral("looped"));
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("OUTSIDE");
    }
    ::chmod(QFile::encodeName(outsideFile).constData(), 0604);
    std::atomic<bool> stop{false};
    std::thread planter([&] {
        const QByteArray link = QFile::encodeName(outsideFile);
        for (int n = 0; !stop && n < 30; ++n)
            for (const QString& name : names) {
                const QByteArray path = QFile::encodeName(QDir(Folder()).filePath(name));
                if (n % 2 == 0)
                    ::mkfifo(path.constData(), 0660);
                else
                    ::symlink(link.constData(), path.constData());
            }
    });
    runGuarded([&] { runSession(); }, "a loop planting under every name");
    stop = true;
    planter.join();
    expectOutsideUnchanged(Planted::kSymbolicLink, {outsideFile}, "a loop planting under every name");
}

}  // namespace
}  // namespace qm
