// A whole wireless session (a new database, the app's files, Seatmock's movement and
// results files, results from the terminals and the app polled in, the tidy-up window,
// the end) in a folder where another account plants a link, a link to nothing, a hard
// link, a FIFO or a folder under every name the folder's gateway was seen to act on:
// before the session, between two ticks while the connection is held, and from a loop
// while it runs. No call waits on a FIFO, no file outside changes, the session goes on,
// each plant met is set aside (or refused where it stands) and said so in the trace or
// a log, and every name the session made, opened, renamed or removed is one the gateway
// acted on (the kernel's own account of the folder, inotify, says which were).
#include "program/foundation/SharedFolder.h"
#include "program/wireless/Seatmock.h"
#include "program/wireless/SeatmockFiles.h"
#include "program/wireless/SeatmockScoreEntry.h"
#include "program/wireless/WirelessFileTidy.h"
#include "program/wireless/windows/TidyFilesWindow.h"
#include "tests/support/PlantedNames.h"
#include "tests/support/ScratchFolder.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/Tabulink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace qm {
namespace {

// The kernel's account of a folder while it is watched (inotify): every name in it that
// anything opened, made, wrote, changed the mode of, renamed or removed, the test's own
// acts included. A thread of its own reads the events as they come, so none is lost to a
// full queue while the session runs.
class FolderWatch {
public:
    explicit FolderWatch(const QString& folder)
        : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), stop_(::eventfd(0, EFD_CLOEXEC))
    {
        constexpr uint32_t kEvents =
            IN_OPEN | IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
        watch_ = fd_ >= 0 ? ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), kEvents) : -1;
        reader_ = std::thread([this] { run(); });
    }
    ~FolderWatch()
    {
        stop();
        ::close(fd_);
        ::close(stop_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool watching() const { return watch_ >= 0 && stop_ >= 0; }
    // Stops watching and reads what is left: the names seen.
    const std::set<QString>& stop()
    {
        if (reader_.joinable()) {
            const uint64_t one = 1;
            EXPECT_EQ(::write(stop_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
            reader_.join();
        }
        return names_;
    }
    // True when the kernel dropped events (its queue ran full).
    bool lostAny() const { return lost_; }

private:
    void run()
    {
        pollfd wait[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
        for (;;) {
            ::poll(wait, 2, -1);
            drain();
            if (wait[1].revents != 0)
                return;
        }
    }
    void drain()
    {
        alignas(inotify_event) char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_Q_OVERFLOW)
                    lost_ = true;
                else if (event->len > 0)
                    names_.insert(QFile::decodeName(event->name));
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    int fd_ = -1;
    int stop_ = -1;
    int watch_ = -1;
    std::set<QString> names_;
    bool lost_ = false;
    std::thread reader_;
};

class FolderPlantTest : public WirelessSessionTest {
protected:
    void SetUp() override
    {
        SharedFolder::SetRecorder([this](const QString& folder, const QString& name) {
            if (QDir::cleanPath(folder) != QDir::cleanPath(Folder()))
                return;
            std::lock_guard<std::mutex> lock(recordedLock_);
            recorded_.insert(name);
            recordedSincePlanted_.insert(name);
        });
        // Seatmock's own exchange, not the fixture's recording.
        session->SetSeatmock(std::make_unique<SeatmockFiles>(host, *session, t.prompter));
        seatmock = nullptr;
        Mitchell(3, 6);
        host.bmProPath = t.root() + QStringLiteral("/BMPro");
        QFile(host.bmProPath).open(QIODevice::WriteOnly);
        host.options = WirelessStartOptions{false, true, true, 2};
        QDir().mkpath(Folder());
    }
    void TearDown() override
    {
        SharedFolder::SetRecorder(nullptr);
        SharedFolder::SetNumberSource(nullptr);
    }

    std::set<QString> recorded()
    {
        std::lock_guard<std::mutex> lock(recordedLock_);
        return recorded_;
    }
    // The names acted on since the plants were made.
    std::set<QString> recordedSincePlanted()
    {
        std::lock_guard<std::mutex> lock(recordedLock_);
        return recordedSincePlanted_;
    }
    void markPlanted()
    {
        std::lock_guard<std::mutex> lock(recordedLock_);
        recordedSincePlanted_.clear();
    }
    void forgetRecorded()
    {
        std::lock_guard<std::mutex> lock(recordedLock_);
        recorded_.clear();
        recordedSincePlanted_.clear();
    }
    // Every name of the folder with what it is.
    std::map<QString, mode_t> listing() const
    {
        std::map<QString, mode_t> names;
        for (const QString& name : NamesIn(Folder()))
            names[name] = PlantedMode(QDir(Folder()).filePath(name)) & S_IFMT;
        return names;
    }
    // A tick of the main window's timer with a result from a table and a file of the app
    // waiting: the poll writes, so the engine opens its journal.
    void tick(int board)
    {
        session->Link().SetResultEx(1, 1, 1, 1, static_cast<qint16>(board), 1, 4, 0, QStringLiteral("N"),
                                    QStringLiteral("3NT"), QStringLiteral("="), QStringLiteral("H7"));
        const QString app = QStringLiteral("tpBoard-%1.txt").arg(board);
        if (PutFileBytes(QDir(Folder()).filePath(app), "OtherEvent010101\r\n1:2:1:3:2:2:0:0:4S:S:=:\r\n", true))
            written_.insert(app);
        // Seatmock's results of a table: its pairs seated, no score.
        SeatmockResultsFile seated;
        seated.section = 1;
        seated.table = static_cast<qint16>(board);
        seated.ns = static_cast<qint16>(board);
        seated.ew = static_cast<qint16>(board + 3);
        const QString results = QStringLiteral("Mar 7, 2012_1_%1.skResults").arg(board);
        if (PutFileBytes(QDir(Folder()).filePath(results), SeatmockResultsBytes(seated), true))
            written_.insert(results);
        host.RunTimerTick();
    }
    // Tools' tidy-up window as the director uses it: a click on the newest file's line
    // makes it the cut-off, and OK deletes every file listed.
    void tidyUp()
    {
        DiskFileRemover remover;
        frmTidyFiles window(t.ui, remover, nullptr);
        SharedFolder folder(Folder());
        if (!window.Initialise(folder, {QFileInfo(Db()).fileName()}))
            return;
        window.show();
        QListWidgetItem* newest = window.FileList->item(window.FileList->count() - 1);
        QTest::mouseClick(window.FileList->viewport(), Qt::LeftButton, {},
                          window.FileList->visualItemRect(newest).center());
        t.prompter.expect(QStringLiteral("File Tidy-up"), MsgAnswer::OK);
        QTest::mouseClick(window.OK, Qt::LeftButton);
    }
    // The session from its start to its end: the new database, two ticks, the tidy-up.
    // started runs once the session holds its connection; between runs after the first
    // tick, while the connection is held.
    void runSession(const std::function<void()>& between = {}, const std::function<void()>& started = {})
    {
        Start();
        ASSERT_TRUE(session->Connected());
        if (started)
            started();
        tick(1);
        if (between)
            between();
        tick(2);
        EXPECT_TRUE(session->Connected()) << "the session goes on";
        tidyUp();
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
                        const InFolder at(QDir(Folder()).filePath(name));
                        const int fd = ::openat(at.fd(), at.name(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW);
                        if (fd >= 0)
                            ::close(fd);
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        // A failure that throws out of the work is reported as the test's, after the
        // watchdog has ended.
        try {
            work();
        } catch (...) {
            done = true;
            watchdog.join();
            throw;
        }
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
    // What the trace says was set aside since the folder was emptied: by the name it was
    // kept under, the name it stood under and what it was.
    std::map<QString, std::pair<QString, QString>> keptInTrace() const
    {
        const QRegularExpression line(QStringLiteral("File (.+) in ") + QRegularExpression::escape(Folder())
                                      + QStringLiteral(" refused: (.+)\\. Kept as (.+)$"));
        std::map<QString, std::pair<QString, QString>> kept;
        for (const QString& traced : tracedSinceEmptied())
            if (const QRegularExpressionMatch match = line.match(traced); match.hasMatch())
                kept[match.captured(3)] = {match.captured(1), match.captured(2)};
        return kept;
    }
    // Name by name, what became of each plant: one the session acted on after it was
    // planted is set aside (kept under a ".bad" name, as it was) and the trace says so,
    // naming it (as it stood, or as the name it was kept under), what it is and where it
    // went; one it never met stands as planted.
    void expectEachPlantMet(Planted kind, const std::set<QString>& planted, const std::string& what)
    {
        const std::set<QString> acted = recordedSincePlanted();
        const std::map<QString, mode_t> now = listing();
        const std::map<QString, std::pair<QString, QString>> traced = keptInTrace();
        for (const QString& name : planted) {
            const std::string which = what + ": " + name.toStdString();
            if (!acted.count(name)) {
                EXPECT_TRUE(IsPlantedKind(kind, PlantedMode(QDir(Folder()).filePath(name))))
                    << which << ": never met, yet gone";
                continue;
            }
            bool keptAndTraced = false;
            QString standing;
            for (const auto& [other, mode] : now) {
                if (other.startsWith(name))
                    standing += other + QStringLiteral(" (%1) ").arg(mode, 0, 8);
                const auto said = traced.find(other);
                if (IsPlantedKind(kind, mode) && said != traced.end() && said->second.second == PlantedReason(kind)
                    && (said->second.first == name || other.startsWith(name + QStringLiteral(".bad"))))
                    keptAndTraced = true;
            }
            EXPECT_TRUE(keptAndTraced) << which << ": met, yet not set aside and traced; now "
                                       << standing.toStdString();
        }
    }
    // Every name something is kept under now was given by a set-aside the trace tells of.
    void expectEverySetAsideTraced(const std::string& what)
    {
        const std::map<QString, std::pair<QString, QString>> traced = keptInTrace();
        for (const auto& [name, mode] : listing())
            if (name.contains(QStringLiteral(".bad")))
                EXPECT_TRUE(traced.count(name))
                    << what << ": " << name.toStdString() << " kept with no line in the trace";
    }
    // The names whose entry changed between two listings (made, removed, or of another
    // kind) that the gateway was not asked for, but those the test made (its plants, the
    // app's and Seatmock's files): none may be.
    void expectOnlyRecordedChanged(const std::map<QString, mode_t>& before, const std::set<QString>& ours,
                                   const std::string& what)
    {
        const std::map<QString, mode_t> after = listing();
        const std::set<QString> acted = recorded();
        std::set<QString> changed;
        for (const auto& [name, mode] : before)
            if (!after.count(name) || after.at(name) != mode)
                changed.insert(name);
        for (const auto& [name, mode] : after)
            if (!before.count(name))
                changed.insert(name);
        for (const QString& name : changed)
            EXPECT_TRUE(acted.count(name) || ours.count(name) || written_.count(name))
                << what << ": " << name.toStdString() << " changed around the gateway";
    }
    std::set<QString> plantedNames(Planted kind, const std::set<QString>& names)
    {
        std::set<QString> planted;
        for (const QString& name : names)
            if (IsPlantedKind(kind, PlantedMode(QDir(Folder()).filePath(name))))
                planted.insert(name);
        return planted;
    }
    // The folder is made anew, as a director may between two evenings: the next start
    // opens it anew.
    void emptyFolder()
    {
        {
            const InFolder at(Folder());
            ScratchFolder::RemoveTree(at.fd(), at.name());
        }
        QDir().mkpath(Folder());
        forgetRecorded();
        written_.clear();
        tracedBefore_ = TraceFileLines(trace.filePath()).size();
    }
    // The trace's lines since the folder was last emptied (a kept name is used again by
    // the next run).
    QStringList tracedSinceEmptied() const { return TraceFileLines(trace.filePath()).mid(tracedBefore_); }

    // Seatmock's results files are taken at each poll: what is planted under one is put
    // aside at once, and the director told in a box.
    void expectSeatmockBoxes(const std::set<QString>& planted)
    {
        for (const QString& name : planted)
            if (name.endsWith(QStringLiteral(".skResults")))
                t.prompter.expect(kSeatmockErrorTitle, name, MsgAnswer::OK);
    }

    // The names a session acted on, learnt from a clean run; the folder is emptied after.
    std::set<QString> learnNames()
    {
        runSession();
        std::set<QString> names;
        for (const QString& name : recorded())
            if (!name.contains(QStringLiteral(".bad")))
                names.insert(name);
        emptyFolder();
        return names;
    }

    QTemporaryDir outside{QDir::tempPath() + QStringLiteral("/outside-XXXXXX")};
    std::set<QString> written_;  // names the test made as the app and Seatmock
    qsizetype tracedBefore_ = 0;

private:
    std::mutex recordedLock_;
    std::set<QString> recorded_;
    std::set<QString> recordedSincePlanted_;
};

TEST_F(FolderPlantTest, EveryNameTheSessionMadeOpenedRenamedOrRemovedWentThroughTheGateway)
{
    const std::map<QString, mode_t> before = listing();
    FolderWatch watch(Folder());
    ASSERT_TRUE(watch.watching());
    runSession();
    EXPECT_NE(listing(), before);
    expectOnlyRecordedChanged(before, {}, "a session without plants");
    // What the kernel saw touched: the gateway's names and the test's own files only.
    const std::set<QString> touched = watch.stop();
    EXPECT_FALSE(watch.lostAny());
    EXPECT_FALSE(touched.empty());
    const std::set<QString> acted = recorded();
    for (const QString& name : touched)
        EXPECT_TRUE(acted.count(name) || written_.count(name)) << name.toStdString() << " touched around the gateway";
    // Seatmock's road and the tidy-up window were taken: the movement file was written
    // and the results files taken in.
    for (const char* name : {"Mar 7, 2012.skTemp", "Mar 7, 2012.skInf", "Mar 7, 2012_1_1.skResults"})
        EXPECT_TRUE(acted.count(QString::fromLatin1(name))) << name;
    EXPECT_EQ(PlantedMode(QDir(Folder()).filePath(QStringLiteral("Mar 7, 2012_1_1.skResults"))), 0u);
}

TEST_F(FolderPlantTest, PlantsUnderEveryNameBeforeTheSessionAreNeverFollowedNorWaitedOn)
{
    const std::set<QString> names = learnNames();
    ASSERT_FALSE(names.empty());
    for (const Planted kind : kEveryPlant) {
        const std::string what = std::string("every name as a ") + PlantedName(kind) + " before the session";
        const std::vector<QString> targets = plantAll(kind, names);
        const std::set<QString> planted = plantedNames(kind, names);
        ASSERT_EQ(planted.size(), names.size()) << what;
        const std::map<QString, mode_t> before = listing();
        forgetRecorded();
        expectSeatmockBoxes(planted);
        runGuarded([&] { runSession(); }, what);
        expectOutsideUnchanged(kind, targets, what);
        expectEachPlantMet(kind, planted, what);
        expectEverySetAsideTraced(what);
        expectOnlyRecordedChanged(before, {}, what);
        emptyFolder();
    }
}

TEST_F(FolderPlantTest, PlantsBetweenTwoTicksAndFromALoopAreNeverFollowedNorWaitedOn)
{
    const std::set<QString> names = learnNames();
    ASSERT_FALSE(names.empty());
    for (const Planted kind : kEveryPlant) {
        const std::string what = std::string("every name as a ") + PlantedName(kind) + " between two ticks";
        std::vector<QString> targets;
        std::set<QString> planted;
        const std::map<QString, mode_t> before = listing();
        runGuarded(
            [&] {
                runSession([&] {
                    const std::set<QString> standing = plantedNames(kind, names);
                    targets = plantAll(kind, names);
                    for (const QString& name : plantedNames(kind, names))
                        if (!standing.count(name))
                            planted.insert(name);
                    markPlanted();
                    expectSeatmockBoxes(planted);
                });
            },
            what);
        expectOutsideUnchanged(kind, targets, what);
        expectEachPlantMet(kind, planted, what);
        expectEverySetAsideTraced(what);
        expectOnlyRecordedChanged(before, planted, what);
        emptyFolder();
    }
    // A loop plants each kind in turn (a FIFO, a link, a link to nothing, a hard link, a
    // folder) under every name that stands empty while the session runs (a bounded
    // number of times: what is set aside keeps its kept names). A plant
    // under a Seatmock results file's name is put aside at the poll that meets it, and
    // the director told in a box naming it: however many the loop's timing makes.
    const QString outsideFile = outside.filePath(QStringLiteral("looped"));
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("OUTSIDE");
    }
    ::chmod(QFile::encodeName(outsideFile).constData(), 0604);
    std::atomic<bool> stop{false};
    // The loop starts once the session has made its database: a folder planted under
    // the new database's name before then is a start refused, not a plant met while the
    // session runs.
    std::atomic<bool> started{false};
    const QString missing = outside.filePath(QStringLiteral("looped-missing"));
    std::thread planter([&] {
        const QByteArray link = QFile::encodeName(outsideFile);
        const QByteArray nowhere = QFile::encodeName(missing);
        while (!started && !stop)
            std::this_thread::yield();
        const SharedFolder folder(Folder());
        const int fd = folder.descriptor();
        for (int n = 0; !stop && n < 30; ++n)
            for (const QString& name : names) {
                const QByteArray path = QFile::encodeName(name);
                switch (n % 5) {
                case 0:
                    ::mkfifoat(fd, path.constData(), 0660);
                    break;
                case 1:
                    ::symlinkat(link.constData(), fd, path.constData());
                    break;
                case 2:
                    ::symlinkat(nowhere.constData(), fd, path.constData());
                    break;
                case 3:
                    ::linkat(AT_FDCWD, link.constData(), fd, path.constData(), 0);
                    break;
                default:
                    ::mkdirat(fd, path.constData(), 0770);
                }
            }
    });
    int seatmockBoxes = 0;
    t.prompter.whileShown = [&](const Message& box) {
        if (box.title != kSeatmockErrorTitle)
            return;
        EXPECT_TRUE(box.text.contains(QStringLiteral(".skResults"))) << box.text.toStdString();
        ++seatmockBoxes;
        t.prompter.expect(kSeatmockErrorTitle, MsgAnswer::OK);
    };
    try {
        runGuarded([&] { runSession({}, [&] { started = true; }); }, "a loop planting under every name");
    } catch (...) {
        stop = true;
        planter.join();
        throw;
    }
    stop = true;
    planter.join();
    t.prompter.whileShown = nullptr;
    expectOutsideUnchanged(Planted::kSymbolicLink, {outsideFile}, "a loop planting under every name");
    expectOutsideUnchanged(Planted::kDanglingLink, {missing}, "a loop planting under every name");
    expectEverySetAsideTraced("a loop planting under every name");
    // Seatmock's road met the loop's plants: each it put aside it told of.
    int seatmockKept = 0;
    for (const auto& [name, mode] : listing())
        if (name.contains(QStringLiteral(".skResults.bad")))
            ++seatmockKept;
    EXPECT_EQ(seatmockBoxes, seatmockKept);
}

// Every name what stands under a file of the app's could be kept under is taken (the
// random one foreseeably, here): it stays where it stands, nothing kept before is
// replaced, nothing outside changes, the trace and the app's log say why, and the
// session goes on, results and all.
TEST_F(FolderPlantTest, NoFreeNameToKeepAPlantUnderLeavesEverythingAndTheSessionGoesOn)
{
    const std::set<QString> names = learnNames();
    ASSERT_TRUE(names.count(QStringLiteral("tpInfo.xml")));
    const QString info = QDir(Folder()).filePath(QStringLiteral("tpInfo.xml"));
    const QString target = PlantName(Planted::kSymbolicLink, info, outside.filePath(QStringLiteral("info")), "OUTSIDE");
    QStringList taken{info + QStringLiteral(".bad"), info + QStringLiteral(".bad.4242")};
    for (int n = 1; n <= kSetAsideNumberedNames; ++n)
        taken << info + QStringLiteral(".bad.%1").arg(n);
    for (const QString& kept : taken)
        ASSERT_TRUE(PutFileBytes(kept, QFile::encodeName(kept)));
    SharedFolder::SetNumberSource([] { return quint64{4242}; });
    const std::string what = "no free name for a link under tpInfo.xml";
    runGuarded([&] { runSession(); }, what);

    EXPECT_TRUE(S_ISLNK(PlantedMode(info))) << "left where it stands";
    expectOutsideUnchanged(Planted::kSymbolicLink, {target}, what);
    for (const QString& kept : taken)
        EXPECT_EQ(FileBytes(kept), QFile::encodeName(kept)) << kept.toStdString();
    const QString why =
        QStringLiteral("it is a symbolic link, and it could not be set aside: no free name to keep it under");
    EXPECT_TRUE(AnyLineEndsWith(tracedSinceEmptied(),
                                QStringLiteral("File tpInfo.xml in ") + Folder() + QStringLiteral(" refused: ") + why));
    QString logs;
    for (const QString& log : SharedFolder(Folder()).list({QStringLiteral("tpLog*"), QStringLiteral("tpTickLog*")}))
        logs += QString::fromLatin1(FileBytes(QDir(Folder()).filePath(log)));
    EXPECT_TRUE(logs.contains(QStringLiteral("Failed to rename temporary file as tpInfo.xml: ") + why))
        << logs.toStdString();
    // The session went on: the results of both ticks were taken in from the app's files.
    for (const char* board : {"tpBoard-1.txt", "tpBoard-2.txt"})
        EXPECT_EQ(PlantedMode(QDir(Folder()).filePath(QLatin1StringView(board))), 0u) << board;
}

}  // namespace
}  // namespace qm
