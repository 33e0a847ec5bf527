// The shared folder as others may leave it: links planted under the names the program
// reads and writes, device files without a usable ID, files a stopped poll left claimed,
// board files cut short, and the modes of the folder and its files.
#include "program/foundation/SetAside.h"
#include "program/foundation/SharedFolder.h"
#include "program/wireless/Seatmock.h"
#include "program/wireless/SharedFolderFile.h"
#include "tests/support/PlantedNames.h"
#include "tests/support/ScratchFolder.h"
#include "tests/wireless/TrickpostFixture.h"
#include "tests/wireless/WirelessSessionFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

unsigned ModeOf(const QString& path)
{
    return PlantedMode(path) & 07777;
}

bool IsRegularFile(const QString& path)
{
    return S_ISREG(PlantedMode(path));
}

class SharedFolderTest : public TrickpostDeviceTest {
protected:
    // Both logs as they stand (a name that is not a regular file holds none of them).
    QString logs() const
    {
        QByteArray all;
        for (const QString& name : {QStringLiteral("tpLog01022025.txt"), QStringLiteral("tpTickLog.txt")})
            if (IsRegularFile(dir.filePath(name)))
                all += bytes(name);
        return QString::fromLatin1(all);
    }
    // A file outside the folder (on the same file system), readable by others, with a
    // link of the kind to it under name; a FIFO has no file outside (empty path).
    QString plant(Planted kind, const QString& name, const QByteArray& bytes)
    {
        return PlantName(kind, dir.filePath(name), outside.filePath(name + QStringLiteral(".outside")), bytes);
    }

    QTemporaryDir outside{QDir::tempPath() + QStringLiteral("/outside-XXXXXX")};
};

TEST_F(SharedFolderTest, NamesPlantedInTheFolderAreRefusedLoggedKeptAsBadAndNeverFollowed)
{
    const QByteArray secret = "SECRET-LINE-ONE\r\nSECRET-LINE-TWO\r\n";
    const struct {
        QString name;
        QByteArray bytes;  // what the link leads to
        std::function<void()> act;
        bool keptAsBad;  // the club's own device list stays where it is
    } cases[] = {
        {QStringLiteral("tpLog01022025.txt"), secret,
         [&] {
             app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3"),
                              {QStringLiteral("N:0:0:0:x;touch /tmp/owned #")});
             trickpost.PollDeviceAndResultFiles();
         },
         true},
        {QStringLiteral("tpTickLog.txt"), secret, [&] { trickpost.WriteTickLogLine(QStringLiteral("tick")); }, true},
        {QStringLiteral("audit_SpringPairs010225.txt"), secret,
         [&] {
             app.sendResult(QStringLiteral("1"), QStringLiteral("1:2:1:3:2:2:0:0:4S:S:=;touch /tmp/owned #:"));
             trickpost.PollDeviceAndResultFiles();
         },
         true},
        {QStringLiteral("tpBoard-7.txt"), "SpringPairs010225\r\n1:2:1:3:2:2:0:0:4S:S:=:SECRET-LINE-ONE\r\n",
         [&] { trickpost.PollDeviceAndResultFiles(); }, true},
        {QStringLiteral("tpDevice-DEV2.txt"), "SpringPairs010225\r\nv2.5\r\n#1:4\r\nN:0:0:0:SECRET-LINE-ONE\r\n",
         [&] { trickpost.PollDeviceAndResultFiles(); }, true},
        {QStringLiteral("AndroidDeviceList.txt"), "DEV9=SECRET-LINE-ONE\r\n",
         [&] {
             trickpost.LoadDeviceNameTable(dir.filePath(QStringLiteral("AndroidDeviceList.txt")), true);
             trickpost.WriteLogLine(trickpost.DeviceDisplayName(QStringLiteral("DEV9")));
         },
         false},
        {QStringLiteral("tpInfo.xml.skTemp"), secret, [&] { trickpost.WriteEventInfoFile(); }, true},
    };
    for (const Planted kind : {Planted::kSymbolicLink, Planted::kHardLink, Planted::kFifo}) {
        for (const auto& c : cases) {
            const QString target = plant(kind, c.name, c.bytes);
            c.act();
            const std::string what = c.name.toStdString() + " as a " + PlantedName(kind);
            if (!target.isEmpty()) {
                EXPECT_EQ(FileBytes(target), c.bytes) << what;
                EXPECT_EQ(ModeOf(target), 0604u) << what;
            }
            const QString all = logs();
            EXPECT_FALSE(all.contains(QStringLiteral("SECRET"))) << what;
            EXPECT_TRUE(all.contains(c.name) && all.contains(PlantedReason(kind)))
                << what << ": the refusal is logged as what it is";
            if (c.keptAsBad) {
                EXPECT_TRUE(NameExists(dir.filePath(c.name + QStringLiteral(".bad")))) << what;
                EXPECT_FALSE(NameExists(dir.filePath(c.name)) && !IsRegularFile(dir.filePath(c.name))) << what;
            }
            EXPECT_TRUE(owner(4).isEmpty()) << what;
            // Out of the way for the next case, with the logs.
            for (const QString& name : {c.name, c.name + QStringLiteral(".bad"), QStringLiteral("tpLog01022025.txt"),
                                        QStringLiteral("tpTickLog.txt")})
                Unplant(dir.filePath(name));
        }
    }
    // What was sent meanwhile from the app itself is taken.
    EXPECT_EQ(owner(3), QStringLiteral("DEV1"));
}

// A file renamed into a name of the folder: the app's stale temporary file finished
// under its own name, and the program's file for the app published under its name.
// Whatever is planted under that name is set aside and logged, never followed (a link
// to a missing file gets nothing made outside) nor written through, and the file takes
// its place, so the devices still get it.
TEST_F(SharedFolderTest, WhatIsPlantedUnderANameRenamedIntoIsSetAsideAndTheFileTakesItsPlace)
{
    const auto stale = [&](const QString& name) {
        ASSERT_TRUE(PutFileBytes(dir.filePath(name), "SpringPairs010225\r\nv2.5\r\n#1:4\r\n"));
        ASSERT_TRUE(SetModified(dir.filePath(name), clock.now().addSecs(-180)));
    };
    const struct {
        QString name;
        std::function<void()> act;
        QByteArray startsWith;  // what the file under the name then begins with
    } cases[] = {
        {QStringLiteral("tpDevice-DEV5.txt"),
         [&] {
             stale(QStringLiteral("tpDevice-DEV5.txt.tmp"));
             trickpost.RenameOldTempFiles();
         },
         "SpringPairs010225"},
        {QStringLiteral("tpInfo.xml"), [&] { trickpost.WriteEventInfoFile(); }, "<?xml"},
    };
    for (const Planted kind : kEveryPlant) {
        for (const auto& c : cases) {
            const std::string what = c.name.toStdString() + " as a " + PlantedName(kind);
            const QString target = plant(kind, c.name, "OUTSIDE");
            c.act();
            if (kind == Planted::kDanglingLink)
                EXPECT_FALSE(NameExists(target)) << what << ": nothing made outside";
            else if (!target.isEmpty()) {
                EXPECT_EQ(FileBytes(target), QByteArray("OUTSIDE")) << what;
                EXPECT_EQ(ModeOf(target), 0604u) << what;
            }
            EXPECT_TRUE(IsRegularFile(dir.filePath(c.name))) << what;
            EXPECT_TRUE(bytes(c.name).startsWith(c.startsWith)) << what;
            EXPECT_TRUE(IsPlantedKind(kind, PlantedMode(dir.filePath(c.name + QStringLiteral(".bad"))))) << what;
            EXPECT_TRUE(
                logs().contains(SetAsideLine(dir.path(), c.name, PlantedReason(kind), c.name + QStringLiteral(".bad"))))
                << what;
            for (const QString& name : {c.name, c.name + QStringLiteral(".bad")})
                Unplant(dir.filePath(name));
        }
    }
}

// Whichever road sets aside what stands under a name of the folder (the exchange's own
// files, Seatmock's movement file, the database's look at its companions, the logs
// themselves), the folder's gateway tells the exchange's log, once, in the words the
// trace gets: no road says it itself, and none is left unsaid.
TEST_F(SharedFolderTest, EverySetAsideInTheFolderIsLoggedOnceInTheGatewaysWords)
{
    const QString daily = QStringLiteral("tpLog01022025.txt");
    const struct {
        QString name;
        QString log;  // the log that says so
        std::function<void()> act;
    } roads[] = {
        {QStringLiteral("tpInfo.xml"), daily, [&] { trickpost.WriteEventInfoFile(); }},
        {QStringLiteral("Mar 7, 2012.skTemp"), daily,
         [&] { EXPECT_TRUE(WriteSeatmockInfoFile(dir.filePath(QStringLiteral("Mar 7, 2012")), {}).isEmpty()); }},
        {QStringLiteral("Other.bws-journal"), daily,
         [&] { EXPECT_TRUE(SetAside(dir.filePath(QStringLiteral("Other.bws-journal"))).done()); }},
        {QStringLiteral("tpTickLog.txt"), QStringLiteral("tpTickLog.txt"),
         [&] { trickpost.WriteTickLogLine(QStringLiteral("tick")); }},
        {QStringLiteral("audit_SpringPairs010225.txt"), daily,
         [&] {
             app.sendResult(QStringLiteral("1"), QStringLiteral("1:2:1:3:2:2:0:0:4S:S:=:"));
             trickpost.PollDeviceAndResultFiles();
         }},
        {daily, daily, [&] { trickpost.WriteLogLine(QStringLiteral("a line")); }},
    };
    for (const auto& road : roads) {
        const std::string what = road.name.toStdString();
        plant(Planted::kSymbolicLink, road.name, "OUTSIDE");
        road.act();
        const QString line = SetAsideLine(dir.path(), road.name, PlantedReason(Planted::kSymbolicLink),
                                          road.name + QStringLiteral(".bad"));
        EXPECT_EQ(logLines(road.log).count(line), 1) << what << "\n" << bytes(road.log).toStdString();
        EXPECT_TRUE(traced(line)) << what;
        const QString all = logs();
        EXPECT_EQ(all.count(road.name + QStringLiteral(".bad")), 1) << what << ": said by one place only";
    }
}

// A file of the folder that cannot be opened because what stands under its name could
// not be set aside says so in the words the gateway traced.
TEST_F(SharedFolderTest, AFileWhoseNameCouldNotBeClearedSaysWhyAsTheGatewayDid)
{
    const QString name = QStringLiteral("tpNames.xml.tmp");
    plant(Planted::kFifo, name, {});
    ASSERT_TRUE(MakeFolderIn(dir.filePath(name + QStringLiteral(".bad"))));
    for (int n = 1; n <= kSetAsideNumberedNames; ++n)
        ASSERT_TRUE(MakeFolderIn(dir.filePath(name + QStringLiteral(".bad.%1").arg(n))));
    SharedFolder::SetNumberSource([] { return quint64{7}; });
    for (const auto access : {SharedFolderFile::Access::kCreateNew, SharedFolderFile::Access::kAppend}) {
        SharedFolderFile file(dir.filePath(name), access);
        EXPECT_FALSE(file.isOpen());
        const QString why =
            QStringLiteral("it is a FIFO, and it could not be set aside: no free name to keep it under");
        EXPECT_EQ(file.errorText(), why);
        EXPECT_TRUE(traced(QStringLiteral("File ") + name + QStringLiteral(" in ") + dir.path()
                           + QStringLiteral(" refused: ") + why));
    }
    SharedFolder::SetNumberSource(nullptr);
}

TEST_F(SharedFolderTest, ALogOfTheProgramsOwnIsAppendedTo)
{
    trickpost.WriteTickLogLine(QStringLiteral("first"));
    trickpost.WriteTickLogLine(QStringLiteral("second"));
    const QStringList lines = logLines(QStringLiteral("tpTickLog.txt"));
    EXPECT_TRUE(lines.contains(QStringLiteral("first")) && lines.contains(QStringLiteral("second")));
    EXPECT_FALSE(NameExists(dir.filePath(QStringLiteral("tpTickLog.txt.bad"))));
    EXPECT_FALSE(logs().contains(QStringLiteral("refused")));
}

// A log of the program's own found as a file of another account (put there by a member
// of the folder's group) is set aside, and the log says so as it is: not "a link".
TEST_F(SharedFolderTest, ALogOfAnotherAccountIsSetAsideAndSaidToBeSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another account";
    const struct {
        QString name;
        std::function<void()> act;
    } cases[] = {
        {QStringLiteral("tpTickLog.txt"), [&] { trickpost.WriteTickLogLine(QStringLiteral("tick")); }},
        {QStringLiteral("audit_SpringPairs010225.txt"),
         [&] {
             app.sendResult(QStringLiteral("1"), QStringLiteral("1:2:1:3:2:2:0:0:4S:S:=:"));
             trickpost.PollDeviceAndResultFiles();
         }},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(PutFileBytes(path, "THEIRS\r\n"));
        const InFolder at(path);
        ASSERT_EQ(::fchownat(at.fd(), at.name(), 65534, 65534, AT_SYMLINK_NOFOLLOW), 0);
        c.act();
        EXPECT_EQ(FileBytes(path + QStringLiteral(".bad")), QByteArray("THEIRS\r\n")) << c.name.toStdString();
        EXPECT_TRUE(IsRegularFile(path)) << c.name.toStdString();
        EXPECT_TRUE(logs().contains(SetAsideLine(dir.path(), c.name, QStringLiteral("it is a file of another account"),
                                                 c.name + QStringLiteral(".bad"))))
            << logs().toStdString();
        EXPECT_FALSE(logs().contains(SharedFolderFile::RefusalText())) << c.name.toStdString();
    }
}

// A log set aside twice keeps both sets of lines, and a folder planted under the kept
// name neither stops the log nor takes its place: the next free name is taken, even
// when every numbered one is.
TEST_F(SharedFolderTest, ALogSetAsideAgainKeepsWhatWasKeptBefore)
{
    const QString tick = dir.filePath(QStringLiteral("tpTickLog.txt"));
    const auto plantLink = [&](const QByteArray& lines) {
        const QString target = outside.filePath(QStringLiteral("lines.txt"));
        QFile::remove(target);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        file.close();
        Unplant(tick);
        const InFolder at(tick);
        ASSERT_EQ(::symlinkat(QFile::encodeName(target).constData(), at.fd(), at.name()), 0);
    };
    trickpost.WriteTickLogLine(QStringLiteral("first run"));
    // A link put in the log's place: kept as .bad.
    plantLink("LINK ONE\r\n");
    trickpost.WriteTickLogLine(QStringLiteral("second"));
    ASSERT_TRUE(IsRegularFile(tick));
    EXPECT_TRUE(logLines(QStringLiteral("tpTickLog.txt")).contains(QStringLiteral("second")));
    EXPECT_TRUE(S_ISLNK(PlantedMode(tick + QStringLiteral(".bad"))));

    // A folder under the next name: passed over.
    ASSERT_TRUE(MakeFolderIn(tick + QStringLiteral(".bad.1")));
    plantLink("LINK TWO\r\n");
    trickpost.WriteTickLogLine(QStringLiteral("third"));
    ASSERT_TRUE(IsRegularFile(tick));
    EXPECT_TRUE(logLines(QStringLiteral("tpTickLog.txt")).contains(QStringLiteral("third")));
    EXPECT_TRUE(S_ISLNK(PlantedMode(tick + QStringLiteral(".bad")))) << "the first kept stays";
    EXPECT_TRUE(S_ISDIR(PlantedMode(tick + QStringLiteral(".bad.1"))));
    EXPECT_TRUE(S_ISLNK(PlantedMode(tick + QStringLiteral(".bad.2"))));
    EXPECT_TRUE(bytes(QStringLiteral("tpTickLog.txt")).contains("Kept as tpTickLog.txt.bad.2"));
    EXPECT_EQ(FileBytes(outside.filePath(QStringLiteral("lines.txt"))), "LINK TWO\r\n");

    // Every numbered kept name taken: the link still goes, under a name no one could
    // plant beforehand, and the log goes on.
    plantLink("LINK THREE\r\n");
    for (int n = 3; n <= kSetAsideNumberedNames; ++n)
        ASSERT_TRUE(MakeFolderIn(tick + QStringLiteral(".bad.%1").arg(n)));
    trickpost.WriteTickLogLine(QStringLiteral("fourth"));
    EXPECT_EQ(FileBytes(outside.filePath(QStringLiteral("lines.txt"))), "LINK THREE\r\n");
    ASSERT_TRUE(IsRegularFile(tick));
    EXPECT_TRUE(logLines(QStringLiteral("tpTickLog.txt")).contains(QStringLiteral("fourth")));
    EXPECT_TRUE(
        QString::fromLatin1(bytes(QStringLiteral("tpTickLog.txt")))
            .contains(SetAsideLine(dir.path(), QStringLiteral("tpTickLog.txt"), QStringLiteral("it is a symbolic link"),
                                   QStringLiteral("tpTickLog.txt.bad."))));
}

TEST_F(SharedFolderTest, ADeviceFileWithoutAUsableIDChangesNoTable)
{
    app.requestTable(QStringLiteral("DEV1"), QStringLiteral("#1:3"), {QStringLiteral("N:0:0:0:Ann Owner")});
    trickpost.PollDeviceAndResultFiles();
    ASSERT_EQ(owner(3), QStringLiteral("DEV1"));
    for (const char* device : {"", "a b", "x!"}) {
        const QString name = QStringLiteral("tpDevice-") + QLatin1StringView(device) + QStringLiteral(".txt");
        app.drop(name, "SpringPairs010225\r\nv2.5\r\n#1:3\r\nN:0:0:0:Mallory\r\n");
        trickpost.PollDeviceAndResultFiles();
        EXPECT_EQ(owner(3), QStringLiteral("DEV1")) << device;
        const QList<QVariantList> seated = players();
        ASSERT_EQ(seated.size(), 1) << device;
        EXPECT_EQ(seated[0].value(3).toString(), QStringLiteral("Ann Owner")) << device;
        EXPECT_FALSE(app.exists(name)) << device;
        EXPECT_FALSE(app.exists(name + QStringLiteral(".claimed"))) << device;
        EXPECT_TRUE(
            dailyLog().contains(QStringLiteral("Device file ") + name + QStringLiteral(" ignored - invalid device ID")))
            << device;
    }
}

TEST_F(SharedFolderTest, FilesAStoppedPollLeftClaimedAreFinishedFirst)
{
    // As a poll stopped between its claim and its delete leaves them.
    app.drop(QStringLiteral("tpDevice-DEV2.txt.claimed"), "SpringPairs010225\r\nv2.5\r\n#1:4\r\n");
    app.drop(QStringLiteral("tpBoard-5.txt.claimed"), "SpringPairs010225\r\n1:2:1:3:2:2:0:0:4S:S:=:\r\n");
    trickpost.PollDeviceAndResultFiles();
    EXPECT_EQ(owner(4), QStringLiteral("DEV2"));
    const QList<QVariantList> rows = received();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(2).toInt(), 3);
    EXPECT_EQ(rows[0].value(7).toString(), QStringLiteral("4S"));
    EXPECT_FALSE(app.exists(QStringLiteral("tpDevice-DEV2.txt.claimed")));
    EXPECT_FALSE(app.exists(QStringLiteral("tpBoard-5.txt.claimed")));
    // Once only.
    trickpost.PollDeviceAndResultFiles();
    EXPECT_EQ(received().size(), 1);
}

// Each one kept beside those kept before, never over them.
TEST_F(SharedFolderTest, ABoardFileCutShortIsKeptAsBad)
{
    const struct {
        const char* what;
        QByteArray bytes;
        const char* keptAs;
    } cases[] = {
        {"cut inside line 2", "SpringPairs010225\r\n1:2:1:3:2\r\n", "tpBoard-6.txt.bad"},
        {"cut after line 1", "SpringPairs010225\r\n", "tpBoard-6.txt.bad.1"},
        {"binary", QByteArray("\x01\x02\xff\x00:\x10\n\x7f:\x00\x03", 12), "tpBoard-6.txt.bad.2"},
    };
    for (const auto& c : cases) {
        app.drop(QStringLiteral("tpBoard-6.txt"), c.bytes);
        trickpost.PollDeviceAndResultFiles();
        EXPECT_FALSE(app.exists(QStringLiteral("tpBoard-6.txt"))) << c.what;
        EXPECT_EQ(app.read(QString::fromLatin1(c.keptAs)), c.bytes) << c.what;
        EXPECT_EQ(app.read(QStringLiteral("tpBoard-6.txt.bad")), cases[0].bytes) << c.what << ": the first kept";
        EXPECT_TRUE(dailyLog().contains(QStringLiteral("Result file ")
                                        + dir.filePath(QStringLiteral("tpBoard-6.txt.claimed"))
                                        + QStringLiteral(" ignored - it holds no whole result")))
            << c.what;
        EXPECT_TRUE(received().isEmpty()) << c.what;
    }
}

using SharedFolderModesTest = WirelessSessionTest;

TEST_F(SharedFolderModesTest, TheFolderAndItsFilesAreForOwnerAndGroupWhateverTheUmask)
{
    Mitchell(3, 6);
    host.bmProPath = t.root() + QStringLiteral("/BMPro");
    QFile(host.bmProPath).open(QIODevice::WriteOnly);
    const struct {
        const char* what;
        WirelessStartOptions options;
    } cases[] = {
        {"the app only", WirelessStartOptions{false, false, true, 0}},
        {"the terminals only", WirelessStartOptions{false, true, false, 2}},
    };
    for (const auto& c : cases) {
        {
            const InFolder at(Folder());
            ScratchFolder::RemoveTree(at.fd(), at.name());
        }
        const mode_t old = ::umask(022);
        QDir().mkpath(Folder());
        host.options = c.options;
        Start();
        ::umask(old);
        ASSERT_TRUE(session->Connected()) << c.what;
        EXPECT_EQ(ModeOf(Folder()), 0770u) << c.what;
        QStringList files = NamesIn(Folder());
        files.removeIf([&](const QString& name) { return !S_ISREG(PlantedMode(QDir(Folder()).filePath(name))); });
        EXPECT_TRUE(files.contains(QFileInfo(Db()).fileName())) << c.what;
        if (c.options.UseAndroidTrickpost)
            for (const char* name : {"tpInfo.xml", "tpLog07032012.txt"})
                EXPECT_TRUE(files.contains(QLatin1StringView(name))) << c.what << ": " << name;
        for (const QString& name : files)
            EXPECT_EQ(ModeOf(QDir(Folder()).filePath(name)), 0660u) << c.what << ": " << name.toStdString();
        session->Disconnect();
    }
}

}  // namespace
}  // namespace qm
