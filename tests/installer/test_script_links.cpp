// Symbolic links on the way of what a script writes, makes or deletes, and what a
// refused or stopped install leaves behind: nothing.
#include "installer/DrtCommands.h"
#include "platform/Components.h"
#include "platform/DesktopFileTypes.h"
#include "platform/Files.h"
#include "platform/Secrets.h"
#include "platform/TreeWriter.h"
#include "program/foundation/Registry.h"
#include "program/scoring/MPCalculators.h"
#include "tests/installer/ScriptWorld.h"
#include "tests/support/DesktopToolStandIns.h"
#include "tests/support/MemorySecretBackend.h"
#include "tests/support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <utility>
#include <vector>

namespace qm {
namespace {

QStringList Snapshot(const QString& folder)
{
    return TreeSnapshot(folder);
}

bool WriteText(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct ThroughLinkCase {
    const char* name;
    int command;
    const char* text;
};

TEST(ScriptLinks, DeletionsAndFoldersThroughALinkInThePrefixAreRefusedAndChangeNothingOutside)
{
    const ThroughLinkCase cases[] = {
        {"delete", drt::DRT_DELETE, "sub\\victim2.txt"},
        {"delete by pattern", drt::DRT_DELETE, "sub\\*.txt"},
        {"delete at the end", drt::DRT_DEL_ON_REBOOT, "sub\\victim2.txt"},
        {"delete a folder at the end", drt::DRT_DEL_ON_REBOOT, "sub\\inner\\"},
        {"unregister", drt::DRT_UNREGISTER, "sub\\victim2.txt"},
        {"make a folder", drt::DRT_MAKEDIR, "C:\\sub\\newdir"},
        {"start-in folder", drt::DRT_STARTIN, "C:\\sub\\newdir"},
        {"remove an empty folder", drt::DRT_DEL_IF_EMPTY, "C:\\sub\\empty"},
    };
    for (const ThroughLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld world;
        const QString outside = world.root.filePath(QStringLiteral("outside"));
        ASSERT_TRUE(WriteText(outside + QStringLiteral("/dir/victim2.txt"), "victim\n"));
        ASSERT_TRUE(WriteText(outside + QStringLiteral("/dir/inner/kept.txt"), "kept\n"));
        ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/dir/empty")));
        ASSERT_TRUE(QDir().mkpath(world.prefix));
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dir"), world.prefix + QStringLiteral("/sub")));
        const QStringList outsideBefore = Snapshot(outside);
        const QStringList prefixBefore = Snapshot(world.prefix);

        PackageBuilder script;
        script.addText(drt::DRT_TEMP, "C:\\");
        script.addFile(drt::DRT_FILE, "a", "a");
        script.addText(c.command, c.text);
        ASSERT_TRUE(world.run(script));
        EXPECT_EQ(world.state(), RunState::Stopped);
        EXPECT_TRUE(world.channel.lines.contains(
            QStringLiteral("Refused to write through the symbolic link %1/sub").arg(world.prefix)))
            << JoinedLines(world.channel.lines);
        EXPECT_EQ(Snapshot(outside), outsideBefore);
        EXPECT_EQ(Snapshot(world.prefix), prefixBefore);
    }
}

TEST(ScriptLinks, ADeletionAtTheLinkItselfTakesTheLinkNotWhatItPointsTo)
{
    ScriptWorld world;
    const QString outside = world.root.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(WriteText(outside + QStringLiteral("/dir/victim.txt"), "victim\n"));
    ASSERT_TRUE(QDir().mkpath(world.prefix));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dir"), world.prefix + QStringLiteral("/sub")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dir/victim.txt"), world.prefix + QStringLiteral("/file")));
    const QStringList outsideBefore = Snapshot(outside);

    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\");
    script.addText(drt::DRT_DELETE, "file");
    script.addText(drt::DRT_DEL_ON_REBOOT, "sub\\");
    ASSERT_TRUE(world.run(script));
    EXPECT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);
    EXPECT_FALSE(QFileInfo(world.prefix + QStringLiteral("/file")).isSymLink());
    EXPECT_FALSE(QFileInfo(world.prefix + QStringLiteral("/sub")).isSymLink());
    EXPECT_EQ(Snapshot(outside), outsideBefore);
}

TEST(ScriptLinks, TheUsersOwnFolderLinkIsFollowedButOneMadeDuringTheRunIsRefused)
{
    ScriptWorld world;
    const QString data = world.root.filePath(QStringLiteral("data/share"));
    ASSERT_TRUE(WriteText(data + QStringLiteral("/old.txt"), "old\n"));
    ASSERT_TRUE(QDir().mkpath(world.prefix));
    ASSERT_TRUE(QFile::link(data, world.prefix + QStringLiteral("/share")));

    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\");
    script.addFile(drt::DRT_FILE, "share\\quillmark\\charges.txt", "charges");
    script.addText(drt::DRT_MAKEDIR, "C:\\share\\quillmark\\made");
    script.addText(drt::DRT_DELETE, "share\\old.txt");
    ASSERT_TRUE(world.run(script));
    EXPECT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/quillmark/charges.txt")).isFile())
        << JoinedLines(world.channel.lines);
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/quillmark/made")).isDir());
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/old.txt")));

    // The prefix's lib made a link by a program of the package: not the user's.
    const QString outside = world.root.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    PackageBuilder linking;
    linking.addText(drt::DRT_TEMP, "C:\\");
    linking.addFile(drt::DRT_RUNNOW, "mklink", QByteArray("#!/bin/sh\nln -s ") + outside.toUtf8() + " lib\n");
    linking.addFile(drt::DRT_FILE, "lib\\x.so", "x");
    ASSERT_TRUE(world.run(linking));
    EXPECT_EQ(world.state(), RunState::Stopped);
    EXPECT_TRUE(world.channel.lines.contains(
        QStringLiteral("Refused to write through the symbolic link %1/lib").arg(world.prefix)))
        << JoinedLines(world.channel.lines);
    EXPECT_TRUE(QDir(outside).isEmpty());
}

TEST(ScriptLinks, AMenuEntryOfARefusedRunIsTakenBackWithItsFiles)
{
    ScriptWorld world;
    const QString menu = world.root.filePath(QStringLiteral("home/applications"));
    LinkPlaces places;
    places.userStartMenu = menu;
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\");
    script.addFile(drt::DRT_FILE, "bin\\quillmark", "#!/bin/sh\n");
    script.addText(drt::DRT_LINK, "Quillmark");
    script.addText(drt::DRT_DELETE, "..\\outside.txt");
    // The run's own check finds the illegal name first: a package built so is refused whole.
    ASSERT_FALSE(world.open(script));

    PackageBuilder late;
    late.addText(drt::DRT_TEMP, "C:\\");
    late.addFile(drt::DRT_FILE, "bin\\quillmark", "#!/bin/sh\n");
    late.addText(drt::DRT_LINK, "Quillmark");
    late.addSetVar(1, "..\\outside.txt");
    late.addText(drt::DRT_DELETE, "\x01\x01\x01");
    ASSERT_TRUE(world.open(late));
    world.session->options().startMenu = LinkChoice::CurrentUser;
    world.session->options().desktop = LinkChoice::None;
    ScriptInterpreter interpreter(ScriptMachine{world.folders, world.sources, world.store, places});
    interpreter.RunScript(*world.session, world.channel);
    EXPECT_EQ(world.state(), RunState::Stopped);
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Illegal file name in install file: ..\\outside.txt")))
        << JoinedLines(world.channel.lines);
    EXPECT_FALSE(QFileInfo::exists(menu)) << "the menu entry and its folder stay";
    EXPECT_EQ(Snapshot(world.prefix), QStringList());
}

struct RefusedCase {
    const char* name;
    PackageBuilder script;
    bool refusedBeforeTheRun;
    const char* reason;
};

TEST(ScriptLinks, ARefusedOrDamagedInstallLeavesThePrefixAsItWas)
{
    const auto start = [] {
        PackageBuilder script;
        script.addText(drt::DRT_TEMP, "C:\\");
        script.addText(drt::DRT_LOGNAME, "setup.txt");
        script.addFile(drt::DRT_FILE, "a", "a");
        script.addFile(drt::DRT_FILE, "sub\\b", "b");
        return script;
    };
    std::vector<RefusedCase> cases;
    cases.push_back(
        {"delete outside", start(), true, "Illegal file name in install file: ..\\..\\outside\\victim.txt"});
    cases.back().script.addText(drt::DRT_DELETE, "..\\..\\outside\\victim.txt");
    cases.push_back({"delete at the end outside", start(), true, "Illegal file name in install file: ..\\victim.txt"});
    cases.back().script.addText(drt::DRT_DEL_ON_REBOOT, "..\\victim.txt");
    cases.push_back({"log outside", start(), true, "Illegal file name in install file: ..\\log.txt"});
    cases.back().script.addText(drt::DRT_LOGNAME, "..\\log.txt");
    cases.push_back(
        {"name made illegal by a variable", start(), false, "Illegal file name in install file: ..\\victim.txt"});
    cases.back().script.addSetVar(1, "..\\victim.txt");
    cases.back().script.addFile(drt::DRT_FILE, "\x01\x01\x01", "x");
    cases.push_back({"bad escape", start(), false, "Error in install file (string substitution): "});
    cases.back().script.addText(drt::DRT_MSGBOX, "\x01\x09");
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld world;
        ASSERT_TRUE(WriteText(world.root.filePath(QStringLiteral("victim.txt")), "victim\n"));
        ASSERT_TRUE(WriteText(world.prefix + QStringLiteral("/there.txt"), "there\n"));
        const QStringList before = Snapshot(world.root.path());
        if (c.refusedBeforeTheRun) {
            EXPECT_FALSE(world.open(c.script));
            EXPECT_TRUE(world.session->reader().LastError().ToQString().startsWith(QLatin1String(c.reason)))
                << world.session->reader().LastError().Text();
        } else {
            ASSERT_TRUE(world.run(c.script));
            EXPECT_EQ(world.state(), RunState::Stopped);
            EXPECT_TRUE(JoinedLines(world.channel.lines).find(c.reason) != std::string::npos)
                << JoinedLines(world.channel.lines);
        }
        EXPECT_EQ(Snapshot(world.root.path()), before);
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A new user's home holding only ~/.local/bin, the prefix ~/.local, with the settings
// store, the menu and the desktop's file types where the program keeps them, and a
// decoy tree outside the home that nothing may write into or delete from.
struct NewHome {
    QTemporaryDir outer;
    QString home = outer.filePath(QStringLiteral("home"));
    QString share = home + QStringLiteral("/.local/share");
    QString config = home + QStringLiteral("/.config");
    QString decoy = outer.filePath(QStringLiteral("decoy"));
    ScriptWorld world{home + QStringLiteral("/.local")};
    // The prefix the next runs install in and remove from: the world's, or another's in the same home.
    ScriptWorld* at = &world;
    FolderMap map = FolderMap::UnderRoot(outer.filePath(QStringLiteral("unused")));
    LinkPlaces places;
    XdgDesktopFileTypes fileTypes{share, config};
    SecretBackend* keyring = nullptr;

    NewHome() { SetUp(); }
    // The home in a folder made under the folder given (a file system of a test's own).
    explicit NewHome(const QString& under) : outer(under + QStringLiteral("/home-XXXXXX")) { SetUp(); }
    // A home whose desktop data and settings live elsewhere (XDG_DATA_HOME and
    // XDG_CONFIG_HOME set, in a folder xdg beside it), with nothing of the prefix in it;
    // with local, an empty ~/.local.
    struct Elsewhere {
        bool local;
    };
    explicit NewHome(Elsewhere elsewhere)
        : share(outer.filePath(QStringLiteral("xdg/data"))), config(outer.filePath(QStringLiteral("xdg/config")))
    {
        SetUp();
        QDir(home + QStringLiteral("/.local")).removeRecursively();
        QDir().mkpath(elsewhere.local ? home + QStringLiteral("/.local") : home);
        QDir().mkpath(outer.filePath(QStringLiteral("xdg")));
    }
    void SetUp()
    {
        QDir().mkpath(home + QStringLiteral("/.local/bin"));
        QDir().mkpath(decoy);
        WriteText(decoy + QStringLiteral("/quillmark/EBUChargeCodes.txt"), "someone else's\n");
        map.set(Folder::UserConfig, config + QStringLiteral("/quillmark"));
        map.set(Folder::MachineConfig, share + QStringLiteral("/quillmark/machine/registry"));
        map.set(Folder::XdgDataHome, share);
        map.set(Folder::XdgConfigHome, config);
        places.userStartMenu = share + QStringLiteral("/applications");
        WriteText(files(QStringLiteral("bin/quillmark")), "#!/bin/sh\n");
        WriteText(files(QStringLiteral("share/quillmark/charges.txt")), "charges\n");
        WriteText(files(QStringLiteral("share/uninstall/remove")), "#!/bin/sh\n");
    }
    QString files(const QString& name) const { return outer.filePath(QStringLiteral("files/") + name); }
    // Lines the package carries after its own files, and the removal's lines for what
    // they put there, run before it deletes the folders.
    QString moreFiles;
    QString moreDeletes;
    // The package also unpacks a zip file of documents into the prefix.
    void AddZip()
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                     "z.writestr('share/quillmark/docs/readme.txt', 'read me')\n"
                                     "z.close()\n"),
                      files(QStringLiteral("share/quillmark/docs.zip"))});
        EXPECT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().data();
        moreFiles = QStringLiteral("DRT_UNZIP share\\quillmark\\docs.zip\n");
        moreDeletes = QStringLiteral(
            "DRT_DELETE share\\quillmark\\docs.zip\n"
            "DRT_DELETE share\\quillmark\\docs\\readme.txt\n"
            "DRT_DEL_IF_EMPTY C:\\share\\quillmark\\docs\n");
    }
    // The package also carries regcomp and a component it registers, as a release does
    // (with mastered, the master-point calculator too).
    void AddComponent(bool mastered = false)
    {
        EXPECT_TRUE(QDir().mkpath(files(QStringLiteral("lib/quillmark"))));
        EXPECT_TRUE(QFile::copy(QStringLiteral(QM_REGCOMP), files(QStringLiteral("bin/regcomp"))));
        EXPECT_TRUE(QFile::copy(QStringLiteral(QM_TEST_COMPONENT), files(QStringLiteral("lib/quillmark/echo.so"))));
        moreFiles += QStringLiteral("DRT_FILE bin\\regcomp\nDRT_REGISTER lib\\quillmark\\echo.so\n");
        QString unregister = QStringLiteral("DRT_UNREGISTER lib\\quillmark\\echo.so\n");
        if (mastered) {
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(QM_MP_COMPONENT), files(QStringLiteral("lib/quillmark/ZelMP_EBU.so"))));
            moreFiles += QStringLiteral("DRT_REGISTER lib\\quillmark\\ZelMP_EBU.so\n");
            unregister += QStringLiteral("DRT_UNREGISTER lib\\quillmark\\ZelMP_EBU.so\n");
        }
        moreDeletes += unregister
                       + QStringLiteral(
                           "DRT_DELETE bin\\regcomp\n"
                           "DRT_DEL_IF_EMPTY C:\\lib\\quillmark\n"
                           "DRT_DEL_IF_EMPTY C:\\lib\n");
    }
    // A program the package runs that puts a link to the decoy tree at place.
    void Plant(const QString& place)
    {
        WriteText(files(QStringLiteral("plant")),
                  QStringLiteral("#!/bin/sh\nmkdir -p '%1'\nrm -rf '%2'\nln -s '%3' '%2'\n")
                      .arg(QFileInfo(place).path(), place, decoy)
                      .toUtf8());
    }
    // The settings as a run read them when it started, before it waited for the prefix:
    // the next run's, once.
    SettingsStore* read = nullptr;
    RunState Run(const QString& lines, std::uint32_t flags)
    {
        return Open(*at, lines, flags) ? Interpret(*at, fileTypes) : RunState::Running;
    }
    // The run of lines opened in a world; false when it would not open.
    bool Open(ScriptWorld& in, const QString& lines, std::uint32_t flags)
    {
        PackageBuilder script;
        QString error;
        EXPECT_TRUE(script.addScript(lines, outer.filePath(QStringLiteral("files")), &error)) << error.toStdString();
        return in.open(script, {}, flags);
    }
    // The run opened in a world carried out, with the settings as the files hold them and
    // the desktop's file types given.
    RunState Interpret(ScriptWorld& in, DesktopFileTypes& types)
    {
        InstallFolders folders(map, in.session->prefix(), home);
        SettingsStore own(map.path(Folder::UserConfig), map.path(Folder::MachineConfig));
        SettingsStore* store = read != nullptr ? std::exchange(read, nullptr) : &own;
        in.session->options().startMenu = LinkChoice::CurrentUser;
        in.session->options().desktop = LinkChoice::None;
        ScriptInterpreter interpreter(ScriptMachine{folders, in.sources, store, places, &types, keyring});
        interpreter.RunScript(*in.session, in.channel);
        return in.state();
    }
    // The package's version: its title's and its entry's.
    QByteArray version = "1.2";
    RunState Install(const char* before = "")
    {
        at->title = "Quillmark vn " + version;
        return Run(InstallLines(before), 0);
    }
    QString InstallLines(const char* before = "") const
    {
        return QString::fromUtf8(before)
               + QStringLiteral(
                   "DRT_TEMP C:\\\n"
                   "DRT_FILE bin\\quillmark\n"
                   "DRT_LINK Quillmark\n"
                   "DRT_FILE share\\quillmark\\charges.txt\n")
               + moreFiles
               + QStringLiteral(
                   "DRT_REGSTRING HKEY_CLASSES_ROOT 1 .prs||Quillmark.Results\n"
                   "DRT_REGSTRING HKEY_CLASSES_ROOT 1 "
                   "Quillmark.Results\\shell\\open\\command||\"%x01%x04P/bin/quillmark\" \"%%1\"\n"
                   "DRT_FILE share\\uninstall\\remove\n"
                   "DRT_PLANT_UI share\\uninstall\\remove||")
               + QString::fromUtf8(version) + QLatin1Char('\n');
    }
    // The removal's script, with more lines run after all it deletes.
    RunState Remove(const QString& more = QString())
    {
        at->title = "Quillmark";
        return Run(QStringLiteral("DRT_TEMP C:\\\n"
                                  "DRT_DELETE bin\\quillmark\n"
                                  "DRT_DEL_LINK quillmark\n"
                                  "DRT_DELETE share\\quillmark\\charges.txt\n")
                       + moreDeletes
                       + QStringLiteral("DRT_DELETE share\\uninstall\\remove\n"
                                        "DRT_DELETE_UI\n"
                                        "DRT_DEREGISTER .prs\n"
                                        "DRT_DEL_IF_EMPTY C:\\share\\quillmark\n"
                                        "DRT_DEL_IF_EMPTY C:\\share\\uninstall\n"
                                        "DRT_DEL_IF_EMPTY C:\\share\n"
                                        "DRT_DEL_IF_EMPTY C:\\bin\n")
                       + more,
                   1);
    }
    QString Said() const { return at->channel.lines.join(QLatin1Char('\n')); }
};

// The home with the program's second prefix in it, ~/opt/quillmark: each prefix's install
// opens the type with its own program.
struct TwoPrefixes : NewHome {
    ScriptWorld other;
    // With second, the second prefix's folder in the home (~/.local/qm2: inside the first).
    explicit TwoPrefixes(const char* second = "/opt/quillmark") : other(home + QLatin1String(second))
    {
        world.sources.programs = world.prefix;
        other.sources.programs = other.prefix;
    }
};

// The package's round trip in a new user's home that holds only ~/.local/bin: the
// settings store, the menu, the file types and the install itself make folders under
// ~/.local/share and ~/.config, and the removal takes every one of them away again.
TEST(ScriptRemoval, ANewUsersHomeIsLeftAsItWasAndTheLinesSayNothingUntrue)
{
    struct Case {
        const char* what;
        std::optional<NewHome::Elsewhere> elsewhere;  // the desktop's data and settings homes elsewhere
    };
    const Case cases[] = {
        {"a new user's home with ~/.local/bin", std::nullopt},
        {"the desktop's homes elsewhere, no ~/.local", NewHome::Elsewhere{false}},
        {"the desktop's homes elsewhere, an empty ~/.local", NewHome::Elsewhere{true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<NewHome> made =
            c.elsewhere ? std::make_unique<NewHome>(*c.elsewhere) : std::make_unique<NewHome>();
        NewHome& h = *made;
        const QStringList before = Snapshot(h.outer.path());
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        ASSERT_TRUE(QFileInfo::exists(h.share + QStringLiteral("/applications/Quillmark.desktop")));

        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_EQ(Snapshot(h.outer.path()).join(QLatin1Char('\n')).toStdString(),
                  before.join(QLatin1Char('\n')).toStdString());
        for (const QString& line : std::as_const(h.world.channel.lines)) {
            EXPECT_FALSE(line.startsWith(QLatin1String("Failed"))) << line.toStdString();
            if (line.startsWith(QLatin1String("Kept folder")))
                EXPECT_EQ(
                    line,
                    QStringLiteral("Kept folder %1/bin: it was there before the installation").arg(h.world.prefix));
        }
        EXPECT_TRUE(h.world.channel.lines.contains(QStringLiteral("Removed folder %1/share").arg(h.world.prefix)))
            << h.Said().toStdString();
    }
}

// Other programs of the user at work throughout an install and its removal: one saves a
// launcher, a MIME package and a default of its own in mimeapps.list as each desktop tool
// starts, and leaves the half-made tables of its own run of the MIME tool in the live
// folder (aimed); another saves launchers and writes tables of the MIME tool in the live
// folder all along, each under its ".new" name first, as its own runs of the tool do
// (unaimed). Every file and edit of theirs stands at the end,
// both runs say they completed, naming what they left as found
// and nothing as failed, and after the removal nothing of the program is left.
TEST(ScriptRemoval, OtherProgramsAtWorkMeanwhileKeepAllTheySaved)
{
    NewHome h;
    const auto Contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString applications = h.share + QStringLiteral("/applications");
    const QString mimeapps = h.home + QStringLiteral("/.config/mimeapps.list");
    const DesktopToolStandIns tools(h.outer.filePath(QStringLiteral("bin")));
    // What another program's run of the MIME tool has made in the live folder so far
    // (aimed), and the tables its runs write and then move into place all along (unaimed).
    const QStringList half{QStringLiteral("types.new"), QStringLiteral("icons.new")};
    const QStringList moved{QStringLiteral("aliases"), QStringLiteral("generic-icons")};
    QString theirTables;
    for (const QString& name : half)
        theirTables += QStringLiteral("echo theirs > '%1/mime/%2'\n").arg(h.share, name);
    // And the other program's own run of the real MIME tool in the live folder, once the
    // run has read its inputs and started its tool (aimed): the media files it makes there
    // for its types stand.
    const QString realMime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    const QString theirRun = realMime.isEmpty()
                                 ? QString()
                                 : QStringLiteral("echo $n >> '%1/mime-runs'\nflock '%1/mime-lock' '%2' '%3/mime'\n")
                                       .arg(h.outer.path(), realMime, h.share);
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        const QString real = QStandardPaths::findExecutable(QLatin1String(tool));
        // A new number each start: theirs-N.desktop, theirs-N.xml and x-scheme-handler/theirsN.
        ASSERT_TRUE(tools.Set(
            tool,
            QStringLiteral("n=$(($(cat '%1/count' 2>/dev/null || echo 0) + 1)); echo $n > '%1/count'\n"
                           "mkdir -p '%2' '%3/mime/packages' \"$(dirname '%4')\"\n"
                           "printf '[Desktop Entry]\\nType=Application\\nName=Theirs\\nExec=theirs\\n' "
                           "> '%2/theirs-'$n.desktop\n"
                           "printf '<?xml version=\"1.0\"?>\\n<mime-info xmlns=\"http://www.freedesktop.org/"
                           "standards/shared-mime-info\"><mime-type type=\"text/x-theirs'$n'\"><glob "
                           "pattern=\"*.theirs'$n'\"/></mime-type></mime-info>\\n' > '%3/mime/packages/theirs-'$n.xml\n"
                           "printf 'x-scheme-handler/theirs'$n'=theirs-'$n'.desktop\\n' >> '%4'\n"
                           "%5")
                    .arg(h.outer.path(), applications, h.share, mimeapps,
                         QLatin1String(tool) == QLatin1String("update-mime-database") ? theirRun + theirTables
                                                                                      : QString())
                + (real.isEmpty() ? QString() : QStringLiteral("exec '%1' \"$@\"\n").arg(real))));
    }
    std::atomic<bool> done{false};
    std::atomic<int> saved{0};
    std::atomic<int> lost{0};
    ASSERT_TRUE(QDir().mkpath(h.share + QStringLiteral("/mime")));
    // The other program's runs of the MIME tool take turns with each other (the real tool's
    // run above writes the same ".new" names), never with ours: they share a lock of their own.
    const int theirLock = ::open(QFile::encodeName(h.outer.filePath(QStringLiteral("mime-lock"))).constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(theirLock, 0);
    std::thread other([&] {
        QDir().mkpath(applications);
        // A bounded number, enough to land throughout both runs.
        while (!done && saved < 60) {
            const int n = ++saved;
            WriteText(applications + QStringLiteral("/unaimed-%1.desktop").arg(n), "[Desktop Entry]\nName=Unaimed\n");
            const QString table = h.share + QStringLiteral("/mime/") + moved[n % moved.size()];
            ::flock(theirLock, LOCK_EX);
            if (!WriteText(table + QStringLiteral(".new"), "theirs\n")
                || std::rename(QFile::encodeName(table + QStringLiteral(".new")).constData(),
                               QFile::encodeName(table).constData())
                       != 0)
                ++lost;
            ::flock(theirLock, LOCK_UN);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    const RunState installed = h.Install();
    const QString installSaid = h.Said();
    const RunState removed = h.Remove();
    done = true;
    other.join();
    ::close(theirLock);
    for (const QString& name : half)
        EXPECT_TRUE(QFileInfo::exists(h.share + QStringLiteral("/mime/") + name)) << name.toStdString();
    EXPECT_EQ(lost, 0) << "another program's table was taken away before it moved it into place";
    // The media-type folder the MIME tool made for the program's type alone goes with it.
    EXPECT_FALSE(QFileInfo::exists(h.share + QStringLiteral("/mime/application")));
    EXPECT_EQ(installed, RunState::Completed) << installSaid.toStdString();
    EXPECT_TRUE(installSaid.contains(QStringLiteral("Installation completed."))) << installSaid.toStdString();
    EXPECT_EQ(removed, RunState::Completed) << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(QStringLiteral("Deinstallation completed."))) << h.Said().toStdString();
    for (const QString& said : {installSaid, h.Said()})
        EXPECT_FALSE(said.contains(QLatin1String("Failed")) || said.contains(QLatin1String("not its to write")))
            << said.toStdString();
    EXPECT_TRUE(installSaid.contains(
        QStringLiteral("%1/mime/packages/theirs-1.xml was saved while update-mime-database ran; it was left as it is")
            .arg(h.share)))
        << installSaid.toStdString();
    // Its type is missing from the tables the run built from what it read before: the run
    // says what brings them up to date.
    EXPECT_TRUE(
        installSaid.contains(QStringLiteral("The desktop's tables may not hold %1/mime/packages/theirs-1.xml "
                                            "yet: run \"update-mime-database %1/mime\" to bring them up to date")
                                 .arg(h.share)))
        << installSaid.toStdString();
    EXPECT_TRUE(installSaid.contains(
        QStringLiteral("%1/theirs-2.desktop was saved while update-desktop-database ran; it was left as it is")
            .arg(applications)))
        << installSaid.toStdString();
    const int starts = Contents(h.outer.filePath(QStringLiteral("count"))).trimmed().toInt();
    EXPECT_GE(starts, 2);
    // Each type whose package was saved before the other program's last run of the tool
    // has its media file, as that run made it.
    const QList<QByteArray> mimeRuns = Contents(h.outer.filePath(QStringLiteral("mime-runs"))).trimmed().split('\n');
    if (!realMime.isEmpty()) {
        ASSERT_GE(mimeRuns.size(), 2);
        for (int n = 1; n <= mimeRuns.last().toInt(); ++n)
            EXPECT_TRUE(QFileInfo::exists(h.share + QStringLiteral("/mime/text/x-theirs%1.xml").arg(n))) << n;
    }
    const QByteArray list = Contents(mimeapps);
    for (int n = 1; n <= starts; ++n) {
        EXPECT_TRUE(QFileInfo::exists(applications + QStringLiteral("/theirs-%1.desktop").arg(n))) << n;
        EXPECT_TRUE(QFileInfo::exists(h.share + QStringLiteral("/mime/packages/theirs-%1.xml").arg(n))) << n;
        EXPECT_TRUE(list.contains(QStringLiteral("x-scheme-handler/theirs%1=theirs-%1.desktop\n").arg(n).toUtf8()))
            << n;
    }
    for (int n = 1; n <= saved; ++n)
        EXPECT_TRUE(QFileInfo::exists(applications + QStringLiteral("/unaimed-%1.desktop").arg(n))) << n;
    EXPECT_FALSE(list.contains("quillmark")) << list.constData();
    EXPECT_EQ(
        QDir(applications)
            .entryList({QStringLiteral("*uillmark*"), QStringLiteral(".quillmark-*")}, QDir::AllEntries | QDir::Hidden),
        QStringList());
    EXPECT_EQ(QDir(h.share + QStringLiteral("/mime/packages")).entryList({QStringLiteral("*quillmark*")}),
              QStringList());
    EXPECT_FALSE(QFileInfo::exists(h.world.prefix + QStringLiteral("/bin/quillmark")));
}

// Two removals at once: the second waited for the prefix while the first removed the
// program (its settings read before). It says the program is not installed there,
// changes nothing (no settings written again, no folder made again) and stops; so does
// a removal in a prefix that is gone.
TEST(ScriptRemoval, ASecondRemovalFindsTheProgramGoneAndChangesNothing)
{
    for (const bool prefixGone : {false, true}) {
        SCOPED_TRACE(prefixGone ? "the prefix gone too" : "the prefix left");
        NewHome h;
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        SettingsStore waiting(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
        ASSERT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        if (prefixGone)
            ASSERT_TRUE(QDir(h.world.prefix).removeRecursively());
        const QStringList removed = Snapshot(h.outer.path());
        h.read = &waiting;
        EXPECT_EQ(h.Remove(), RunState::Stopped) << h.Said().toStdString();
        EXPECT_EQ(h.world.channel.lines,
                  QStringList{QStringLiteral("Quillmark is not installed in ") + h.world.prefix});
        EXPECT_EQ(h.world.session->ExitStatus(SetupSession::Opening::Ready, h.world.state()), 1);
        EXPECT_EQ(Snapshot(h.outer.path()), removed);
    }
}

// The disc fills after the install (a small file system, filled up): the removal stops
// without deleting anything, saying what it could not write and that the disc is full,
// never a catch-all; with room again it completes.
TEST(ScriptRemoval, ARemovalOnAFullDiscSaysSoAndPutsEverythingBack)
{
    QTemporaryDir disc;
    const QByteArray where = QFile::encodeName(disc.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    const std::unique_ptr<const char, void (*)(const char*)> mounted(where.constData(),
                                                                     [](const char* at) { ::umount(at); });
    NewHome h(disc.path());
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    const QStringList installed = Snapshot(h.home);
    const QString filler = disc.path() + QStringLiteral("/filler");
    {
        QFile fill(filler);
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    EXPECT_EQ(h.Remove(), RunState::Stopped) << h.Said().toStdString();
    EXPECT_FALSE(h.Said().contains(QLatin1String("Unexpected exception"))) << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(QLatin1String("No space left on device"))) << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(
        QLatin1String("Nothing has been removed: what the removal had taken away is back in its place.")));
    EXPECT_EQ(Snapshot(h.home), installed);
    QFile::remove(filler);
    EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_FALSE(QFileInfo::exists(h.world.prefix + QStringLiteral("/bin/quillmark")));
}

// The program's state (its recovery record, the auto-save copies of unsaved results) is
// never the removal's to delete: it stays, and the removal names it as left.
TEST(ScriptRemoval, TheProgramsStateStaysAndIsNamed)
{
    NewHome h;
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    const QString state = QFileInfo(h.map.path(Folder::Diagnostics)).path();
    const QString record = state + QStringLiteral("/recovery/record");
    ASSERT_TRUE(WriteText(record, "an unsaved result\n"));
    EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_TRUE(QFileInfo::exists(record));
    EXPECT_TRUE(h.Said().contains(QStringLiteral("Left in place: %1 (the program's state").arg(state)))
        << h.Said().toStdString();
}

// The program has run once in a home whose machine-wide data lies under the prefix's
// share folder: its own settings file keeps that folder, and the removal names it as the
// program's settings left in place, not as files of other programs.
TEST(ScriptRemoval, AFolderHoldingOnlyTheProgramsOwnSettingsIsNamedSo)
{
    NewHome h;
    h.map.set(Folder::CommonAppData, h.world.prefix + QStringLiteral("/share/quillmark/machine"));
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    ASSERT_TRUE(
        WriteText(h.world.prefix + QStringLiteral("/share/quillmark/machine/Pellmont/Settings.xml"), "<settings/>\n"));
    ASSERT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_TRUE(h.world.channel.lines.contains(
        QStringLiteral("Kept folder %1/share/quillmark: it holds the program's own settings, left in place")
            .arg(h.world.prefix)))
        << h.Said().toStdString();
    EXPECT_FALSE(
        h.Said().contains(h.world.prefix + QStringLiteral("/share/quillmark: it holds files of other programs")))
        << h.Said().toStdString();
    EXPECT_TRUE(QFileInfo::exists(h.world.prefix + QStringLiteral("/share/quillmark/machine/Pellmont/Settings.xml")));
}

// A removal killed part way left its staging folders, with what it was removing, in the
// program's folder and in the menu's: the next removal deletes them, says so, and leaves
// the home as it was before the install.
TEST(ScriptRemoval, WhatAKilledRemovalLeftIsDeletedByTheNext)
{
    NewHome h;
    const QStringList before = Snapshot(h.home);
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    const QStringList left{h.world.prefix + QStringLiteral("/bin/.quillmark-removal-x1"),
                           h.share + QStringLiteral("/applications/.quillmark-removal-x2")};
    for (const QString& folder : left)
        ASSERT_TRUE(WriteText(folder + QStringLiteral("/1"), "what it was removing"));

    EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    for (const QString& folder : left)
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Deleted %1, left by a removal that did not finish").arg(folder)))
            << h.Said().toStdString();
    EXPECT_EQ(Snapshot(h.home), before);
}

// A removal that stops after it has deleted everything (the user cancels its last
// question, or a program it runs fails) puts all of it back: the files and the folders
// it removed, the lists it rewrote, no file it made and no staging folder left. Where a
// file cannot go back (its place was taken meanwhile) it says so, naming it, and a second
// removal finishes.
TEST(ScriptRemoval, ARemovalThatStopsPartWayPutsEverythingBack)
{
    struct Case {
        const char* name;
        const char* more;
        const char* plant;  // what the program the removal runs writes, if any
    };
    const Case cases[] = {
        {"the user cancels", "DRT_ASK Go on?\n", nullptr},
        {"a program fails to start", "DRT_RUNNOW plant\n", "#!/nowhere/sh\n"},
        {"a place is taken meanwhile", "DRT_RUNNOW plant\nDRT_ASK Go on?\n",
         "#!/bin/sh\necho theirs > \"$PWD/bin/quillmark\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewHome h;
        const QStringList before = Snapshot(h.home);
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        QStringList installed = Snapshot(h.home);
        if (c.plant != nullptr)
            ASSERT_TRUE(WriteText(h.files(QStringLiteral("plant")), c.plant));
        h.world.channel.answer = MsgAnswer::Cancel;

        EXPECT_EQ(h.Remove(QString::fromUtf8(c.more)), RunState::Stopped) << h.Said().toStdString();
        const QString taken = h.world.prefix + QStringLiteral("/bin/quillmark");
        QStringList now = Snapshot(h.home);
        if (QByteArray(c.name).contains("taken")) {
            EXPECT_TRUE(h.Said().contains(QStringLiteral("could not put back"))) << h.Said().toStdString();
            EXPECT_TRUE(h.world.channel.lines.contains(QStringLiteral("Removed: ") + taken)) << h.Said().toStdString();
            EXPECT_EQ(ScriptWorld::Lines(taken), QStringList{QStringLiteral("theirs\n")});
            // The file in its place is the one put there, not the one removed.
            const QRegularExpression program(QStringLiteral("^/.local/bin/quillmark file "));
            installed.removeIf([&program](const QString& line) { return program.match(line).hasMatch(); });
            now.removeIf([&program](const QString& line) { return program.match(line).hasMatch(); });
        } else {
            EXPECT_TRUE(h.world.channel.lines.contains(
                QStringLiteral("Nothing has been removed: what the removal had taken away is back in its place.")))
                << h.Said().toStdString();
        }
        EXPECT_EQ(now.join(QLatin1Char('\n')).toStdString(), installed.join(QLatin1Char('\n')).toStdString());

        h.world.channel.answer = MsgAnswer::OK;
        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        QStringList after = Snapshot(h.home);
        if (QByteArray(c.name).contains("taken")) {
            // The file put in the program's place is not the install's: the second run
            // keeps it, naming it, and the menu entry that starts it.
            EXPECT_TRUE(h.Said().contains(QStringLiteral("Kept ") + taken)) << h.Said().toStdString();
            EXPECT_EQ(ScriptWorld::Lines(taken), QStringList{QStringLiteral("theirs\n")});
            after.removeIf([](const QString& line) {
                return line.startsWith(QLatin1String("/.local/bin/quillmark ")) || line.startsWith("/.local/share");
            });
        }
        EXPECT_EQ(after.join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
    }
}

// An upgrade killed while it wrote the program, a file of its data and the menu entry left
// each half written under the writer's temporary name beside it, and the desktop tools'
// own folders: the next install and the removal delete them, saying so of the first, and
// the removal leaves the home as it was before the install. A file of the user's named alike, but not as the writer names its
// temporaries, stays.
TEST(ScriptRemoval, TheTemporariesOfAKilledRunAreDeletedByTheNext)
{
    {
        SCOPED_TRACE("the first install killed");
        NewHome h;
        const QStringList before = Snapshot(h.home);
        const QString left = h.world.prefix + QStringLiteral("/bin/.quillmark.k3x9q0z7ab");
        ASSERT_TRUE(WriteText(left, "half"));
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        EXPECT_FALSE(QFileInfo::exists(left));
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Deleted %1, left by a run that did not finish").arg(left)))
            << h.Said().toStdString();
        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
    }
    struct Case {
        const char* name;
        bool reinstall;  // the next run installs again before the removal
        bool tools;      // the desktop tools are on the path of the removal
    };
    const Case cases[] = {
        {"the next run removes", false, true},
        {"the next run installs again", true, true},
        {"the next run removes, the desktop tools not on its path", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewHome h;
        const QStringList users{h.share + QStringLiteral("/applications/.Quillmark.desktop.my notes"),
                                h.share + QStringLiteral("/applications/.quillmark-tool-My notes/kept")};
        for (const QString& path : users)
            ASSERT_TRUE(WriteText(path, "the user's\n"));
        const QStringList before = Snapshot(h.home);
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        // Beside each file the installer's writer writes: the program's, the entry's (and
        // its journal's), the registry's and the desktop's shared files.
        const QString uninstall = h.world.prefix + QStringLiteral("/share/uninstall/");
        const QStringList left{h.world.prefix + QStringLiteral("/bin/.quillmark.k3x9q0z7ab"),
                               h.world.prefix + QStringLiteral("/share/quillmark/.charges.txt.0p2r8s"),
                               h.share + QStringLiteral("/applications/.Quillmark.desktop.zz81m4q2"),
                               uninstall + QStringLiteral(".Quillmark.ini.4b7x2k9q"),
                               uninstall + QStringLiteral(".Quillmark.sh.w8e2r5t1"),
                               uninstall + QStringLiteral(".Quillmark.journal.9m3n6b1v"),
                               h.map.path(Folder::MachineConfig) + QStringLiteral("/.classes.reg.json.a1s2d3f4"),
                               h.config + QStringLiteral("/.mimeapps.list.q1w2e3r4"),
                               h.share + QStringLiteral("/applications/.quillmark.desktop.z9x8c7v6"),
                               h.share + QStringLiteral("/mime/packages/.application-x-quillmark-results.xml.p0o9i8")};
        for (const QString& path : left)
            ASSERT_TRUE(WriteText(path, "half"));
        // A desktop tool's own folders, with what it built, left by a run hung up as it ran.
        QStringList toolFolders;
        for (const char* folder : {"applications", "mime"}) {
            toolFolders << h.share + QLatin1Char('/') + QLatin1String(folder)
                               + QStringLiteral("/.quillmark-tool-q7w2e9");
            ASSERT_TRUE(WriteText(toolFolders.last() + QStringLiteral("/built"), "half"));
        }
        if (c.reinstall) {
            EXPECT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
            for (const QString& path : left + toolFolders)
                EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        }
        const QString installSaid = h.Said();
        const QByteArray path = qgetenv("PATH");
        if (!c.tools)
            qputenv("PATH", QFile::encodeName(h.outer.filePath(QStringLiteral("no-tools"))));
        const RunState removed = h.Remove();
        qputenv("PATH", path);
        EXPECT_EQ(removed, RunState::Completed) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QLatin1String("Deinstallation completed."))) << h.Said().toStdString();
        for (const QString& gone : left + toolFolders) {
            EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
            EXPECT_TRUE((c.reinstall ? installSaid : h.Said())
                            .contains(QStringLiteral("Deleted %1, left by a run that did not finish").arg(gone)))
                << gone.toStdString();
        }
        // Without the tools the type stays in the desktop's cache until they next run.
        if (c.tools)
            EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(),
                      before.join(QLatin1Char('\n')).toStdString());
        for (const QString& kept : users)
            EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    }
}

// The program installed in two prefixes of one home: the file type (its keys, its package,
// its entry, its default) is the user's, shared by both. The first removal, in either
// order, leaves it for the other prefix; the last takes it away, leaving the home as it
// was. An install of an earlier release recorded no prefix: it is the one that made the type.
TEST(ScriptRemoval, TheFileTypeOfTwoPrefixesGoesWithTheLastRemoval)
{
    struct Case {
        const char* name;
        bool otherFirst;       // the second prefix is removed first
        bool firstUnrecorded;  // the first install kept no record of its prefix
    };
    const Case cases[] = {
        {"the first prefix removed first", false, false},
        {"the second prefix removed first", true, false},
        {"the first install recorded no prefix", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPrefixes h;
        ScriptWorld& other = h.other;
        const QStringList before = Snapshot(h.home);
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        if (c.firstUnrecorded) {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            ASSERT_TRUE(store.keyExists(Hive::ClassesRoot, QStringLiteral("Quillmark.Results\\InstalledIn")));
            store.deleteKey(Hive::ClassesRoot, QStringLiteral("Quillmark.Results\\InstalledIn"));
        }
        h.at = &other;
        // Without the first's record, its menu entry is not the second's to replace: the
        // second install keeps it and ends incomplete, saying so.
        const RunState second = h.Install();
        if (c.firstUnrecorded) {
            EXPECT_EQ(second, RunState::Stopped) << h.Said().toStdString();
            EXPECT_TRUE(h.Said().contains(QLatin1String("not Quillmark's own"))) << h.Said().toStdString();
        } else {
            ASSERT_EQ(second, RunState::Completed) << h.Said().toStdString();
        }
        const QStringList types{h.share + QStringLiteral("/mime/packages/application-x-quillmark-results.xml"),
                                h.share + QStringLiteral("/applications/quillmark.desktop")};
        // The type opens the program of the prefix installed last (one that recorded no
        // prefix is known to no other install).
        if (!c.firstUnrecorded)
            EXPECT_TRUE(ReadWholeFile(types.last(), 1 << 20)
                            .contains(QFile::encodeName(other.prefix + QStringLiteral("/bin/quillmark"))))
                << h.Said().toStdString();
        h.at = c.otherFirst ? &other : &h.world;
        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        for (const QString& file : types)
            EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            EXPECT_EQ(store.stringValue(Hive::ClassesRoot, QStringLiteral(".prs"), QString()),
                      QStringLiteral("Quillmark.Results"));
        }
        QFile list(h.config + QStringLiteral("/mimeapps.list"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        EXPECT_TRUE(list.readAll().contains("application/x-quillmark-results=quillmark.desktop"));
        // The first removed again: it is gone there, whatever the other's settings hold.
        const QStringList between = Snapshot(h.home);
        EXPECT_EQ(h.Remove(), RunState::Stopped) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Quillmark is not installed in ") + h.at->prefix))
            << h.Said().toStdString();
        EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(),
                  between.join(QLatin1Char('\n')).toStdString());
        h.at = c.otherFirst ? &h.world : &other;
        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QLatin1String("Deinstallation completed."))) << h.Said().toStdString();
        // No file of either is left; the folders the first install made for the desktop
        // stay when its removal is not the last (they are not the second's).
        const QStringList after = Snapshot(h.home);
        if (c.otherFirst)
            EXPECT_EQ(after.join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
        for (const QString& line : after)
            EXPECT_TRUE(line.endsWith(QLatin1String(" folder"))) << line.toStdString();
    }
}

// The program installed in two prefixes of one home, one of them removed: opening a
// results file, and the menu entry, start the program that stays, whichever prefix was
// installed last, and the removal says so; the last removal then leaves nothing of either.
TEST(ScriptRemoval, ARemovalThatLeavesAnotherPrefixHandsItTheTypeAndTheMenuEntry)
{
    struct Case {
        const char* name;
        bool lastFirst;   // the prefix installed last is the one removed
        bool bareRecord;  // the record of the prefix that stays holds no command, as an earlier release's
    };
    const Case cases[] = {
        {"the prefix installed last removed", true, false},
        {"the prefix installed first removed", false, false},
        {"the prefix that stays recorded without its command", true, true},
    };
    // The program an entry's Exec line starts, its quotes taken off.
    const auto Starts = [](const QString& entry) {
        const QString text = QString::fromUtf8(ReadWholeFile(entry, 1 << 20));
        const QRegularExpressionMatch exec =
            QRegularExpression(QStringLiteral("^Exec=\"?([^\" ]*)"), QRegularExpression::MultilineOption).match(text);
        return exec.hasMatch() ? exec.captured(1) : QStringLiteral("<no Exec line>");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPrefixes h;
        ScriptWorld& other = h.other;
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        h.at = &other;
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        ScriptWorld& gone = c.lastFirst ? other : h.world;
        ScriptWorld& stays = c.lastFirst ? h.world : other;
        const QString applications = h.share + QStringLiteral("/applications");
        const QString menu = applications + QStringLiteral("/Quillmark.desktop");
        // The menu entry, as the type, starts the program installed last: the first
        // install's entry is the program's, not a file of the user's kept.
        EXPECT_EQ(Starts(menu).toStdString(), (other.prefix + QStringLiteral("/bin/quillmark")).toStdString());
        EXPECT_FALSE(h.Said().contains(QLatin1String("not Quillmark's own"))) << h.Said().toStdString();
        const bool menuStartedGone = Starts(menu) == gone.prefix + QStringLiteral("/bin/quillmark");
        if (c.bareRecord) {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            store.setString(Hive::ClassesRoot, QStringLiteral("Quillmark.Results\\InstalledIn"), stays.prefix,
                            QString());
        }
        h.at = &gone;
        ASSERT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        const QString program = stays.prefix + QStringLiteral("/bin/quillmark");
        {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            EXPECT_EQ(store
                          .stringValue(Hive::ClassesRoot, QStringLiteral("Quillmark.Results\\shell\\open\\command"),
                                       QString())
                          .toStdString(),
                      (QLatin1Char('"') + program + QStringLiteral("\" \"%1\"")).toStdString());
        }
        for (const QString& entry : {applications + QStringLiteral("/quillmark.desktop"), menu})
            EXPECT_EQ(Starts(entry).toStdString(), program.toStdString()) << entry.toStdString();
        QFile list(h.config + QStringLiteral("/mimeapps.list"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        EXPECT_TRUE(list.readAll().contains("application/x-quillmark-results=quillmark.desktop"));
        // What it handed over it says; a menu entry that started the program staying was
        // not its to change.
        const QString said = QStringLiteral("Kept %1 for Quillmark in %2: it %3 %4 now");
        EXPECT_TRUE(gone.channel.lines.contains(
            said.arg(QStringLiteral("file type .prs"), stays.prefix, QStringLiteral("opens"), program)))
            << h.Said().toStdString();
        EXPECT_EQ(gone.channel.lines.contains(
                      said.arg(QStringLiteral("menu entry ") + menu, stays.prefix, QStringLiteral("starts"), program)),
                  menuStartedGone)
            << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QLatin1String("Failed"))) << h.Said().toStdString();

        h.at = &stays;
        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QLatin1String("Deinstallation completed."))) << h.Said().toStdString();
        EXPECT_EQ(QDir(applications).entryList({QStringLiteral("*uillmark*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
        EXPECT_EQ(QDir(h.share + QStringLiteral("/mime/packages")).entryList({QStringLiteral("*quillmark*")}),
                  QStringList());
    }
}

// The program installed in two prefixes of one home (the second beside the first, or
// inside it), then removed from each in each order: every per-user thing the two share
// (the component registry's classes, the program's settings, the type's keys, package
// and entry, the menu entry, the default in mimeapps.list) stands for the installation
// that stays, its classes created from its own libraries and its master-point calculator
// found, and the last removal takes them all.
TEST(ScriptRemoval, WhatTwoPrefixesShareStandsForTheOneLeftAndGoesWithTheLast)
{
    struct Case {
        const char* name;
        const char* second;  // the second prefix's folder in the home
        bool lastFirst;      // the prefix installed last is removed first
    };
    const Case cases[] = {
        {"beside, the last installed removed first", "/opt/quillmark", true},
        {"beside, the first installed removed first", "/opt/quillmark", false},
        {"inside the first, the last installed removed first", "/.local/qm2", true},
        {"inside the first, the first installed removed first", "/.local/qm2", false},
    };
    const QString section = QStringLiteral("Software\\Vantrow\\Quillmark");
    const QString removeSection =
        QStringLiteral("DRT_DEL_REG_SECTION HKEY_CURRENT_USER ") + section + QLatin1Char('\n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPrefixes h(c.second);
        h.AddComponent(true);
        // regcomp takes its folders from the environment: this home's.
        qputenv("HOME", h.home.toUtf8());
        for (const char* variable : {"QUILLMARK_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            qunsetenv(variable);
        const QStringList before = Snapshot(h.home);
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        h.at = &h.other;
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        ScriptWorld& gone = c.lastFirst ? h.other : h.world;
        ScriptWorld& stays = c.lastFirst ? h.world : h.other;
        std::vector<ComponentInfo> installed;
        {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            installed = ComponentRegistry(store, {}).classes();
            store.setString(Hive::CurrentUser, section, QStringLiteral("Governing Body"), QStringLiteral("EBU"));
        }
        ASSERT_GE(installed.size(), 2U);
        const QString applications = h.share + QStringLiteral("/applications");
        const QStringList shared{applications + QStringLiteral("/Quillmark.desktop"),
                                 applications + QStringLiteral("/quillmark.desktop"),
                                 h.share + QStringLiteral("/mime/packages/application-x-quillmark-results.xml")};
        const QString program = stays.prefix + QStringLiteral("/bin/quillmark");

        h.at = &gone;
        ASSERT_EQ(h.Remove(removeSection), RunState::Completed) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QLatin1String("Deleted registry section"))) << h.Said().toStdString();
        {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            ComponentRegistry components(store, {stays.prefix + QStringLiteral("/lib/quillmark")});
            const std::vector<ComponentInfo> left = components.classes();
            EXPECT_EQ(left.size(), installed.size());
            for (const ComponentInfo& info : left) {
                EXPECT_EQ(QFileInfo(info.libraryPath).path().toStdString(),
                          (stays.prefix + QStringLiteral("/lib/quillmark")).toStdString())
                    << info.progId.toStdString();
                EXPECT_NO_THROW(components.create(info.progId)) << info.progId.toStdString();
            }
            const Registry registry(h.map, store);
            cMPCalculators calculators(components, registry);
            EXPECT_EQ(calculators.Count(),
                      std::count_if(installed.begin(), installed.end(), [](const ComponentInfo& i) {
                          return i.progId.startsWith(QLatin1String("ZelMP_"));
                      }));
            EXPECT_EQ(calculators.DefaultGovAcronym(), QStringLiteral("EBU"));
            EXPECT_EQ(store.stringValue(Hive::CurrentUser, section, QStringLiteral("Governing Body")),
                      QStringLiteral("EBU"));
            EXPECT_EQ(store.stringValue(Hive::ClassesRoot, QStringLiteral(".prs"), QString()),
                      QStringLiteral("Quillmark.Results"));
            EXPECT_TRUE(store
                            .stringValue(Hive::ClassesRoot, QStringLiteral("Quillmark.Results\\shell\\open\\command"),
                                         QString())
                            .contains(program));
        }
        // The classes that named the removed prefix's libraries are said to be the other's again.
        EXPECT_EQ(
            gone.channel.lines.contains(
                QStringLiteral("Kept component ZelMP_EBU.Calculator.1 for Quillmark in %1: it is created from %2 now")
                    .arg(stays.prefix, stays.prefix + QStringLiteral("/lib/quillmark/ZelMP_EBU.so"))),
            c.lastFirst)
            << h.Said().toStdString();
        for (const QString& file : shared)
            EXPECT_TRUE(ReadWholeFile(file, 1 << 20)
                            .contains(QFile::encodeName(file.endsWith(QLatin1String(".xml")) ? QStringLiteral("*.prs")
                                                                                             : program)))
                << file.toStdString();
        EXPECT_TRUE(ReadWholeFile(h.config + QStringLiteral("/mimeapps.list"), 1 << 20)
                        .contains("application/x-quillmark-results=quillmark.desktop"));

        h.at = &stays;
        ASSERT_EQ(h.Remove(removeSection), RunState::Completed) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Deleted registry section ") + section)) << h.Said().toStdString();
        {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            EXPECT_TRUE(ComponentRegistry(store, {}).classes().empty());
            EXPECT_FALSE(store.keyExists(Hive::CurrentUser, section));
            EXPECT_FALSE(store.keyExists(Hive::ClassesRoot, QStringLiteral(".prs")));
        }
        for (const QString& file : shared)
            EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
        const QString list = h.config + QStringLiteral("/mimeapps.list");
        EXPECT_FALSE(QFileInfo::exists(list) && ReadWholeFile(list, 1 << 20).contains("quillmark"));
        // Nothing of either is left but folders and the settings' own files, named as left
        // in place for a reinstall.
        for (const QString& line : Snapshot(h.home)) {
            if (!before.contains(line) && !line.endsWith(QLatin1String(" folder")))
                EXPECT_TRUE(line.startsWith(QLatin1String("/.config/quillmark/"))
                            || line.startsWith(QLatin1String("/.local/share/quillmark/machine/registry/")))
                    << line.toStdString();
        }
    }
}

// Runs in two prefixes of one home at the same moment: the first holds the user's
// settings for its first change while the second starts and comes to its own. What each
// run did to the settings stands at the end: two installs leave a type that records both
// prefixes, and two removals (in the package's order, the type deregistered first)
// leave no type behind that opens a program no longer there.
TEST(ScriptInstall, RunsInTwoPrefixesAtOnceKeepEachOthersSettings)
{
    struct Case {
        const char* name;
        bool removals;  // both installed one after the other first, then both removed at once
    };
    const Case cases[] = {
        {"two installs at once", false},
        {"two removals at once", true},
    };
    const QString removal = QStringLiteral(
        "DRT_TEMP C:\\\n"
        "DRT_DEREGISTER .prs\n"
        "DRT_DELETE bin\\quillmark\n"
        "DRT_DEL_LINK quillmark\n"
        "DRT_DELETE share\\quillmark\\charges.txt\n"
        "DRT_DELETE share\\uninstall\\remove\n"
        "DRT_DELETE_UI\n"
        "DRT_DEL_IF_EMPTY C:\\share\\quillmark\n"
        "DRT_DEL_IF_EMPTY C:\\share\\uninstall\n"
        "DRT_DEL_IF_EMPTY C:\\share\n"
        "DRT_DEL_IF_EMPTY C:\\bin\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPrefixes h;
        ScriptWorld& other = h.other;
        ScriptWorld* runs[] = {&h.world, &other};
        if (c.removals) {
            for (ScriptWorld* world : runs) {
                h.at = world;
                ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
            }
        }
        for (ScriptWorld* world : runs) {
            world->title = c.removals ? QByteArray("Quillmark") : "Quillmark vn " + h.version;
            ASSERT_TRUE(h.Open(*world, c.removals ? removal : h.InstallLines(), c.removals ? 1 : 0));
        }
        // The first run is held once it holds the settings for its first change; it goes on
        // once the second waits for them, or has ended without waiting.
        std::mutex lock;
        std::condition_variable changed;
        bool firstHeld = false, firstGoesOn = false, secondWaits = false, secondEnded = false, overlapped = false;
        SetSettingsHook([&](const QString& prefix, SettingsHold hold) {
            std::unique_lock<std::mutex> held(lock);
            if (prefix == h.world.prefix && hold == SettingsHold::Held && !firstGoesOn && !firstHeld) {
                firstHeld = true;
                changed.notify_all();
                changed.wait(held, [&] { return firstGoesOn; });
            } else if (prefix == other.prefix) {
                secondWaits = secondWaits || hold == SettingsHold::Waiting;
                overlapped = overlapped || (hold == SettingsHold::Held && !firstGoesOn);
                changed.notify_all();
            }
        });
        XdgDesktopFileTypes firstTypes{h.share, h.config};
        XdgDesktopFileTypes secondTypes{h.share, h.config};
        RunState firstState = RunState::Running;
        RunState secondState = RunState::Running;
        std::thread first([&] { firstState = h.Interpret(h.world, firstTypes); });
        {
            std::unique_lock<std::mutex> held(lock);
            EXPECT_TRUE(changed.wait_for(held, std::chrono::minutes(5), [&] { return firstHeld; }))
                << "the first run never held the settings";
        }
        std::thread second([&] {
            secondState = h.Interpret(other, secondTypes);
            const std::lock_guard<std::mutex> held(lock);
            secondEnded = true;
            changed.notify_all();
        });
        {
            std::unique_lock<std::mutex> held(lock);
            changed.wait_for(held, std::chrono::minutes(5), [&] { return secondWaits || secondEnded; });
            firstGoesOn = true;
            changed.notify_all();
        }
        first.join();
        second.join();
        SetSettingsHook(nullptr);
        EXPECT_FALSE(overlapped) << "the second run changed the settings while the first held them";
        EXPECT_EQ(firstState, RunState::Completed) << JoinedLines(h.world.channel.lines);
        // Two first installs at once: the menu entry the first saved starts the first's
        // program, not the second's to replace (no entry of the first's records it yet), so
        // the second keeps it and ends incomplete, naming it, never saying it completed.
        const QString menu = h.share + QStringLiteral("/applications/Quillmark.desktop");
        const bool menuKept = other.channel.lines.contains(QStringLiteral("  ") + menu);
        EXPECT_EQ(secondState, !c.removals && menuKept ? RunState::Stopped : RunState::Completed)
            << JoinedLines(other.channel.lines);
        if (menuKept)
            EXPECT_TRUE(other.channel.lines.contains(
                QStringLiteral("Error creating link: The file %1 is not Quillmark's own: it was kept as it is. "
                               "Move it elsewhere and try again.")
                    .arg(menu)))
                << JoinedLines(other.channel.lines);
        SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
        if (c.removals) {
            EXPECT_EQ(store.subKeys(Hive::ClassesRoot, QString()), QStringList());
            EXPECT_EQ(QDir(h.share + QStringLiteral("/mime/packages")).entryList({QStringLiteral("*quillmark*")}),
                      QStringList());
        } else {
            QStringList recorded =
                store.valueNames(Hive::ClassesRoot, QStringLiteral("Quillmark.Results\\InstalledIn"));
            recorded.sort();
            QStringList both{h.world.prefix, other.prefix};
            both.sort();
            EXPECT_EQ(recorded, both);
            EXPECT_EQ(store.stringValue(Hive::ClassesRoot, QStringLiteral(".prs"), QString()),
                      QStringLiteral("Quillmark.Results"));
        }
    }
}

// A run in one prefix held once it has made its temporary copy of the shared menu entry
// (by the writer's seam), while the program is installed again in another prefix: the
// other run leaves the live run's temporary alone, as it is not left over, and the held
// run then saves its menu entry and completes. Each run's words are true.
TEST(ScriptInstall, ARunInAnotherPrefixLeavesALiveRunsTemporaryAlone)
{
    TwoPrefixes h;
    ScriptWorld& other = h.other;
    h.at = &other;
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    h.world.title = "Quillmark vn " + h.version;
    ASSERT_TRUE(h.Open(h.world, h.InstallLines(), 0));
    std::mutex lock;
    std::condition_variable changed;
    QString held;
    bool goesOn = false;
    TreeWriter::SetTemporaryHook([&](const QString& path) {
        std::unique_lock<std::mutex> waiting(lock);
        if (!held.isEmpty() || !QFileInfo(path).fileName().startsWith(QLatin1String(".Quillmark.desktop.")))
            return;
        held = path;
        changed.notify_all();
        changed.wait(waiting, [&] { return goesOn; });
    });
    XdgDesktopFileTypes firstTypes{h.share, h.config};
    RunState firstState = RunState::Running;
    std::thread first([&] { firstState = h.Interpret(h.world, firstTypes); });
    {
        std::unique_lock<std::mutex> waiting(lock);
        EXPECT_TRUE(changed.wait_for(waiting, std::chrono::minutes(5), [&] { return !held.isEmpty(); }))
            << "the run never made its temporary copy of the menu entry";
    }
    const RunState secondState = h.Install();
    const bool stillThere = QFileInfo::exists(held);
    {
        const std::lock_guard<std::mutex> waiting(lock);
        goesOn = true;
        changed.notify_all();
    }
    first.join();
    TreeWriter::SetTemporaryHook(nullptr);
    EXPECT_TRUE(stillThere) << held.toStdString() << "\n" << h.Said().toStdString();
    EXPECT_FALSE(h.Said().contains(held)) << h.Said().toStdString();
    EXPECT_EQ(secondState, RunState::Completed) << h.Said().toStdString();
    EXPECT_EQ(firstState, RunState::Completed) << JoinedLines(h.world.channel.lines);
    EXPECT_EQ(JoinedLines(h.world.channel.lines).find("Error creating link"), std::string::npos)
        << JoinedLines(h.world.channel.lines);
    EXPECT_TRUE(QFileInfo::exists(h.share + QStringLiteral("/applications/Quillmark.desktop")));
}

// An install whose menu entry is refused (a launcher of the user's under its name) or
// could not be saved goes on, but ends incomplete, naming the entry, and never says it
// completed.
TEST(ScriptInstall, AnInstallWhoseMenuEntryWasNotSavedEndsIncomplete)
{
    NewHome h;
    const QString entry = h.share + QStringLiteral("/applications/Quillmark.desktop");
    ASSERT_TRUE(WriteText(entry, "[Desktop Entry]\nName=the user's own\n"));
    EXPECT_EQ(h.Install(), RunState::Stopped) << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(QLatin1String("Error creating link"))) << h.Said().toStdString();
    EXPECT_TRUE(h.world.channel.lines.contains(QStringLiteral("  ") + entry)) << h.Said().toStdString();
    EXPECT_FALSE(h.Said().contains(QLatin1String("Installation completed."))) << h.Said().toStdString();
    EXPECT_EQ(ReadWholeFile(entry, 1 << 20), QByteArray("[Desktop Entry]\nName=the user's own\n"));
}

// Another program sets a default of its own in mimeapps.list after the removal took the
// program's default away; then the removal stops. It puts back its own line alone: the
// other program's edit stands, and so do the user's lines. A list that held the
// program's line alone went with it; another program then made a new one: the line goes
// back into that, and the removal never says the list was lost.
TEST(ScriptRemoval, ARemovalThatStopsTakesBackOnlyItsOwnLineOfTheDefaults)
{
    struct Case {
        const char* name;
        const char* users;   // the list before the install, none when null
        const char* theirs;  // what the other program adds to the list (or makes it with)
    };
    const Case cases[] = {
        {"the list holds the user's lines", "[Default Applications]\ntext/plain=editor.desktop\n",
         "text/x-theirs=theirs.desktop\n"},
        {"the list held the program's line alone", nullptr, "[Default Applications]\ntext/x-theirs=theirs.desktop\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewHome h;
        const QString mimeapps = h.config + QStringLiteral("/mimeapps.list");
        if (c.users != nullptr)
            ASSERT_TRUE(WriteText(mimeapps, c.users));
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        ASSERT_TRUE(
            WriteText(h.files(QStringLiteral("plant")),
                      QStringLiteral("#!/bin/sh\nprintf '%1' >> '%2'\n")
                          .arg(QString::fromLatin1(c.theirs).replace(QLatin1Char('\n'), QLatin1String("\\n")), mimeapps)
                          .toUtf8()));
        h.world.channel.answer = MsgAnswer::Cancel;
        EXPECT_EQ(h.Remove(QStringLiteral("DRT_RUNNOW plant\nDRT_ASK Go on?\n")), RunState::Stopped)
            << h.Said().toStdString();
        QFile list(mimeapps);
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        const QByteArray now = list.readAll();
        if (c.users != nullptr)
            EXPECT_TRUE(now.startsWith(c.users)) << now.constData();
        EXPECT_TRUE(now.contains("text/x-theirs=theirs.desktop\n")) << now.constData();
        EXPECT_TRUE(now.contains("application/x-quillmark-results=quillmark.desktop\n")) << now.constData();
        EXPECT_FALSE(h.Said().contains(QLatin1String("Not put back"))) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QStringLiteral("Removed: ") + mimeapps)) << h.Said().toStdString();
        EXPECT_TRUE(h.world.channel.lines.contains(
            QStringLiteral("Nothing has been removed: what the removal had taken away is back in its place.")))
            << h.Said().toStdString();
    }
}

// An install refused after it set the program's default in mimeapps.list (a desktop tool
// puts a link in the place of the settings' folder as it runs) takes back what it made
// and its own line with it: the user's defaults stand as they were, and whatever the
// user had as the type's default is theirs again.
TEST(ScriptInstall, AnInstallRefusedAfterItSetTheDefaultTakesItsLineBack)
{
    for (const bool hadOne : {false, true}) {
        SCOPED_TRACE(hadOne ? "the type had another default, the settings a class" : "the type had none");
        NewHome h;
        const QString mimeapps = h.config + QStringLiteral("/mimeapps.list");
        const QByteArray list = QByteArray("[Default Applications]\ntext/plain=editor.desktop\n")
                                + (hadOne ? "application/x-quillmark-results=viewer.desktop\n" : "");
        ASSERT_TRUE(WriteText(mimeapps, list));
        // The machine's settings held a class of a component already, or nothing.
        const QString classes = h.map.path(Folder::MachineConfig) + QStringLiteral("/classes.reg.json");
        if (hadOne) {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            store.setString(Hive::ClassesRoot, QStringLiteral("CLSID\\{5E1F0C2A}\\InprocServer32"), QString(),
                            QStringLiteral("/opt/other/echo.so"));
        }
        const QByteArray classesBefore = hadOne ? ReadWholeFile(classes, 1 << 20) : QByteArray();
        const QString settings = h.map.path(Folder::UserConfig);
        const DesktopToolStandIns tools(h.outer.filePath(QStringLiteral("bin")));
        ASSERT_TRUE(tools.Set(
            "update-mime-database",
            QStringLiteral("mkdir -p '%1' && mv '%1' '%1.moved' && ln -s '%2' '%1'\n").arg(settings, h.decoy)));
        ASSERT_TRUE(tools.Set("update-desktop-database", QString()));
        EXPECT_EQ(h.Install(), RunState::Stopped) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Refused to write through the symbolic link ") + settings))
            << h.Said().toStdString();
        QFile now(mimeapps);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_EQ(now.readAll(), list);
        // Nor does the file type stay in the settings: they hold what they held.
        EXPECT_EQ(QFileInfo::exists(classes), hadOne);
        if (hadOne)
            EXPECT_EQ(ReadWholeFile(classes, 1 << 20).toStdString(), classesBefore.toStdString());
    }
}

// Sets or clears a file's immutable flag (which even root cannot delete or rename
// through); false where the file system does not keep it.
bool SetImmutable(const QString& path, bool on)
{
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

// A deletion that fails although the removal's look ahead found its folder writable (here
// a file made immutable) stops the removal: everything goes back, it says so, and the
// uninstall entry stays, so that a second run, once the file may go, finishes.
TEST(ScriptRemoval, ADeletionThatFailsStopsTheRemovalAndPutsEverythingBack)
{
    NewHome h;
    const QStringList before = Snapshot(h.home);
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    const QStringList installed = Snapshot(h.home);
    const QString stuck = h.world.prefix + QStringLiteral("/share/quillmark/charges.txt");
    if (!SetImmutable(stuck, true))
        GTEST_SKIP() << "the file system keeps no immutable flag";
    const RunState state = h.Remove();
    SetImmutable(stuck, false);
    EXPECT_EQ(state, RunState::Stopped) << h.Said().toStdString();
    EXPECT_FALSE(h.Said().contains(QStringLiteral("Deinstallation completed."))) << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(QStringLiteral("Failed to delete ") + stuck)) << h.Said().toStdString();
    EXPECT_TRUE(h.world.channel.lines.contains(
        QStringLiteral("Nothing has been removed: what the removal had taken away is back in its place.")))
        << h.Said().toStdString();
    EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(), installed.join(QLatin1Char('\n')).toStdString());

    EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
}

// An install that cannot write all it was to says what stands, truly. The program itself
// not written (a folder stands in its place, as a full disc refuses it): nothing starts a
// program that is not there, for what the run made is taken back, and the run says the
// program is not installed. The component tool not written: it is never started, and the
// run names why the library is not registered. An upgrade whose entry cannot be rewritten:
// the earlier version's removal is still in place, and the run says so rather than that
// the program has no removal.
TEST(ScriptInstall, AnInstallThatCouldNotWriteAllSaysWhatStands)
{
    struct Case {
        const char* name;
        bool upgrade;
        const char* stuck;   // under the prefix: a folder there, or (upgrade) a file made immutable
        const char* said;    // a line of what the run says, "%1" the prefix
        const char* unsaid;  // never said
        bool takenBack;      // what the run made is gone
    };
    const Case cases[] = {
        {"the program", false, "bin/quillmark", "Quillmark is not installed", "removal is not", true},
        {"the component tool", false, "bin/regcomp",
         "Not registered: %1/lib/quillmark/echo.so, for %1/bin/regcomp could not be written",
         "Failed to register COM component.", false},
        {"the upgrade's entry", true, "share/uninstall/Quillmark.ini",
         "Quillmark is installed, but its entry could not be brought up to date: the removal of the earlier version "
         "is still in place",
         "removal is not", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewHome h;
        h.AddComponent();
        qputenv("HOME", h.home.toUtf8());
        for (const char* variable : {"QUILLMARK_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            qunsetenv(variable);
        const QString stuck = h.world.prefix + QLatin1Char('/') + QLatin1String(c.stuck);
        if (c.upgrade) {
            ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
            if (!SetImmutable(stuck, true))
                GTEST_SKIP() << "the file system keeps no immutable flag";
            h.version = "1.3";
        } else {
            ASSERT_TRUE(QDir().mkpath(stuck + QStringLiteral("/held")));
        }
        const QStringList before = Snapshot(h.home);
        int regcomp = 0;
        SetProgramStartHook(
            [&regcomp](const QString& program) { regcomp += program.endsWith(QLatin1String("/regcomp")); });
        const RunState state = h.Install();
        SetProgramStartHook(nullptr);
        if (c.upgrade)
            SetImmutable(stuck, false);
        EXPECT_EQ(state, RunState::Stopped) << h.Said().toStdString();
        const QString said = QString::fromLatin1(c.said).arg(h.world.prefix);
        EXPECT_TRUE(h.Said().contains(said)) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QLatin1String(c.unsaid))) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QLatin1String("Installation completed."))) << h.Said().toStdString();
        if (QLatin1String(c.stuck) == QLatin1String("bin/regcomp"))
            EXPECT_EQ(regcomp, 0);
        // Nothing is left that starts the program, nor a removal of it.
        for (const QString& made : {h.share + QStringLiteral("/applications/Quillmark.desktop"),
                                    h.share + QStringLiteral("/applications/quillmark.desktop"),
                                    h.share + QStringLiteral("/mime/packages/application-x-quillmark-results.xml"),
                                    h.world.prefix + QStringLiteral("/share/uninstall/Quillmark.ini"),
                                    h.world.prefix + QStringLiteral("/share/quillmark/charges.txt")})
            EXPECT_EQ(QFileInfo::exists(made), !c.takenBack) << made.toStdString();
        // Taken back, the home is as it was: the file type's keys in the settings too.
        if (c.takenBack)
            EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(),
                      before.join(QLatin1Char('\n')).toStdString());
    }
}

// The program's own data and library folders may be links the user made too (a dotfile
// manager keeps them elsewhere): the install writes into the link's target, records that
// it followed the link, and the removal follows it again.
TEST(ScriptRemoval, TheProgramsOwnFoldersMayBeTheUsersLinks)
{
    for (const char* folder : {"share/quillmark", "lib/quillmark"}) {
        SCOPED_TRACE(folder);
        ScriptWorld world;
        const QString kept = world.root.filePath(QStringLiteral("dotfiles/") + QLatin1String(folder));
        ASSERT_TRUE(QDir().mkpath(kept));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(world.prefix + QLatin1Char('/') + QLatin1String(folder)).path()));
        ASSERT_TRUE(QFile::link(kept, world.prefix + QLatin1Char('/') + QLatin1String(folder)));
        const QByteArray file = QByteArray(folder).replace('/', '\\') + "\\data.txt";

        world.title = "Quillmark vn 1.2";
        PackageBuilder install = ProgramWithUninstallEntry();
        install.addFile(drt::DRT_FILE, file, "data");
        ASSERT_TRUE(world.run(install));
        ASSERT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);
        EXPECT_TRUE(QFileInfo(kept + QStringLiteral("/data.txt")).isFile());

        world.title = "Quillmark";
        PackageBuilder removal;
        removal.addText(drt::DRT_TEMP, "C:\\");
        removal.addText(drt::DRT_DELETE, "bin\\quillmark");
        removal.addText(drt::DRT_DELETE, file);
        ASSERT_TRUE(world.run(removal, {}, 1));
        EXPECT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);
        EXPECT_FALSE(QFileInfo::exists(kept + QStringLiteral("/data.txt")));
        EXPECT_TRUE(QFileInfo(world.prefix + QLatin1Char('/') + QLatin1String(folder)).isSymLink());
    }
}

// A folder of the prefix turned into a link after the install (moved elsewhere and linked
// back, or pointed at someone else's folder): the removal does not follow it, since the
// install did not, and stops before it deletes anything, saying what to do, also when
// the folder is one only its script's last line names. Once the folder is back, the
// removal completes.
TEST(ScriptRemoval, APrefixFolderTurnedIntoALinkAfterTheInstallStopsTheRemovalBeforeAnyDeletion)
{
    for (const char* folder : {"bin", "share", "share/uninstall", "docs"}) {
        SCOPED_TRACE(folder);
        ScriptWorld world;
        world.title = "Quillmark vn 1.2";
        PackageBuilder install = ProgramWithUninstallEntry();
        install.addFile(drt::DRT_FILE, "share\\quillmark\\charges.txt", "charges");
        install.addFile(drt::DRT_FILE, "docs\\readme.txt", "readme");
        ASSERT_TRUE(world.run(install));
        ASSERT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);

        const QString place = world.prefix + QLatin1Char('/') + QLatin1String(folder);
        const QString moved = world.root.filePath(QStringLiteral("moved"));
        ASSERT_TRUE(QDir().rename(place, moved));
        ASSERT_TRUE(QFile::link(moved, place));
        const QStringList movedBefore = Snapshot(moved);
        const QStringList prefixBefore = Snapshot(world.prefix);

        world.title = "Quillmark";
        PackageBuilder removal;
        removal.addText(drt::DRT_TEMP, "C:\\");
        removal.addText(drt::DRT_DELETE, "bin\\quillmark");
        removal.addText(drt::DRT_DELETE, "share\\quillmark\\charges.txt");
        removal.addText(drt::DRT_DEL_IF_EMPTY, "C:\\share\\quillmark");
        removal.addText(drt::DRT_DELETE, "docs\\readme.txt");
        ASSERT_TRUE(world.run(removal, {}, 1));
        EXPECT_EQ(world.state(), RunState::Stopped);
        const QString said = QStringLiteral(
                                 "Refused to write through the symbolic link %1: it was made after the "
                                 "installation, so nothing has been removed. Put the folder back in its "
                                 "place and run the removal again.")
                                 .arg(place);
        EXPECT_TRUE(world.channel.lines.contains(said)) << JoinedLines(world.channel.lines);
        EXPECT_EQ(Snapshot(moved), movedBefore);
        EXPECT_EQ(Snapshot(world.prefix), prefixBefore);

        ASSERT_TRUE(QFile::remove(place));
        ASSERT_TRUE(QDir().rename(moved, place));
        world.channel.lines.clear();
        ASSERT_TRUE(world.run(removal, {}, 1));
        EXPECT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);
        EXPECT_FALSE(QFileInfo::exists(world.prefix + QStringLiteral("/bin/quillmark")));
        EXPECT_FALSE(QFileInfo::exists(world.prefix + QStringLiteral("/share/quillmark")));
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A link the user made on the way before the install, recorded then, and pointed at
// another tree afterwards (one holding another install's files and, or not, an entry):
// the removal stops before it deletes anything, there or in the home.
TEST(ScriptRemoval, ARecordedLinkPointedElsewhereAfterTheInstallStopsTheRemoval)
{
    for (const bool decoyHasEntry : {true, false}) {
        SCOPED_TRACE(decoyHasEntry ? "the other tree holds an entry" : "the other tree holds no entry");
        NewHome h;
        const QString dotfiles = h.outer.filePath(QStringLiteral("dotfiles/share"));
        ASSERT_TRUE(QDir().mkpath(dotfiles));
        ASSERT_TRUE(QFile::link(dotfiles, h.share));
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        ASSERT_TRUE(QFileInfo(dotfiles + QStringLiteral("/quillmark/charges.txt")).isFile());
        if (decoyHasEntry) {
            ASSERT_TRUE(QDir().mkpath(h.decoy + QStringLiteral("/uninstall")));
            ASSERT_TRUE(QFile::copy(dotfiles + QStringLiteral("/uninstall/Quillmark.ini"),
                                    h.decoy + QStringLiteral("/uninstall/Quillmark.ini")));
            ASSERT_TRUE(WriteText(h.decoy + QStringLiteral("/uninstall/remove"), "#!/bin/sh\n"));
        }
        ASSERT_TRUE(QFile::remove(h.share));
        ASSERT_TRUE(QFile::link(h.decoy, h.share));
        const QStringList decoyBefore = Snapshot(h.decoy);
        const QStringList dotfilesBefore = Snapshot(dotfiles);
        const QStringList homeBefore = Snapshot(h.home);

        EXPECT_EQ(h.Remove(), RunState::Stopped);
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Refused to write through the symbolic link %1: it was made "
                                                     "after the installation, so nothing has been removed.")
                                          .arg(h.share)))
            << h.Said().toStdString();
        EXPECT_EQ(Snapshot(h.decoy), decoyBefore);
        EXPECT_EQ(Snapshot(dotfiles), dotfilesBefore);
        EXPECT_EQ(Snapshot(h.home), homeBefore);

        // Pointed back where it was, the removal finishes.
        ASSERT_TRUE(QFile::remove(h.share));
        ASSERT_TRUE(QFile::link(dotfiles, h.share));
        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_FALSE(QFileInfo::exists(dotfiles + QStringLiteral("/quillmark/charges.txt")));
        EXPECT_TRUE(QFileInfo(h.home + QStringLiteral("/.local/bin")).isDir());
    }
}

// A link to the decoy tree put during the install, by a program the package runs, where
// the file types, the default application and the settings are written next: the
// install stops there, refusing it, and nothing lands in the decoy tree.
TEST(ScriptLinks, ALinkMadeDuringTheInstallWhereTheDesktopAndTheSettingsWriteIsRefused)
{
    for (const char* place : {".local/share/mime", ".local/share/mime/packages", ".config",
                              ".local/share/quillmark/machine", ".local/share/applications"}) {
        SCOPED_TRACE(place);
        NewHome h;
        const QString planted = h.home + QLatin1Char('/') + QLatin1String(place);
        h.Plant(planted);
        const QStringList decoyBefore = Snapshot(h.decoy);
        EXPECT_EQ(h.Install("DRT_TEMP C:\\\nDRT_RUNNOW plant\n"), RunState::Stopped) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Refused to write through the symbolic link ") + planted))
            << h.Said().toStdString();
        EXPECT_EQ(Snapshot(h.decoy), decoyBefore);
        EXPECT_FALSE(QFileInfo::exists(h.home + QStringLiteral("/.local/bin/quillmark")));
    }
}

// Every folder the install opens in the home, swapped for a link to the decoy tree the
// moment the writer has opened it the first time (the folder moved aside): nothing
// lands in or leaves the decoy tree, and the link put in the way stays; a refused
// install names it.
TEST(ScriptLinks, EachFolderSwappedForALinkOnceOpenedLeadsNothingOutside)
{
    QStringList folders;
    // A desktop tool's own folder has a new name each run: one name stands for all.
    const auto named = [](QString folder) {
        static const QRegularExpression kToolFolder(QStringLiteral("/\\.quillmark-tool-[^/]*"));
        return folder.replace(kToolFolder, QStringLiteral("/.quillmark-tool-*"));
    };
    {
        NewHome h;
        TreeWriter::SetFolderHook([&](const QString& folder) {
            if (folder.startsWith(h.home + QLatin1Char('/')) && !folders.contains(named(folder.mid(h.home.size()))))
                folders << named(folder.mid(h.home.size()));
        });
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        TreeWriter::SetFolderHook(nullptr);
    }
    for (const char* folder : {"/.local/share/applications", "/.local/share/mime/packages", "/.local/share/quillmark",
                               "/.local/bin", "/.config"})
        ASSERT_TRUE(folders.contains(QLatin1String(folder))) << folders.join(' ').toStdString();
    for (const QString& folder : std::as_const(folders)) {
        SCOPED_TRACE(folder.toStdString());
        NewHome h;
        const QStringList decoyBefore = Snapshot(h.decoy);
        QString place = h.home + folder;
        bool swapped = false;
        TreeWriter::SetFolderHook([&](const QString& opened) {
            if (!swapped && named(opened) == place) {
                place = opened;
                swapped = QDir().rename(place, place + QStringLiteral(".moved")) && QFile::link(h.decoy, place);
            }
        });
        const RunState state = h.Install();
        TreeWriter::SetFolderHook(nullptr);
        ASSERT_TRUE(swapped);
        EXPECT_EQ(Snapshot(h.decoy), decoyBefore);
        // A link put in a desktop tool's own folder goes with that folder; any other stays.
        if (folder.contains(QLatin1String("/.quillmark-tool-*/")))
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(place).path())) << "a tool's folder was left";
        else
            EXPECT_TRUE(QFileInfo(place).isSymLink()) << "the link put in the way is deleted";
        if (state != RunState::Completed)
            EXPECT_TRUE(h.Said().contains(QStringLiteral("symbolic link ") + place)) << h.Said().toStdString();
    }
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// The user's own file under each name the install writes on the desktop (a menu
// editor's copy of the menu entry or of the type's entry, a MIME package of the same
// name): the install never replaces it, and says so; the removal leaves it with its
// bytes. A file the install made and the user changed afterwards is theirs too: the
// removal keeps it, naming it with the command that removes it, and takes the rest. So
// does the removal under an entry an earlier release wrote, which records no files of its
// own (nor, earlier still, its menu entries): what it made is proved its own only by the
// bytes the releases wrote there, and what it made as it made it goes.
TEST(ScriptRemoval, TheUsersOwnFileUnderTheInstallsNameIsNeverReplacedNorRemoved)
{
    // The lines an earlier release's entry does not have (notInTheEntry).
    const char* kEarliest = "(OwnFiles?|MenuEntry|RecordedLinks|FollowedLink|FollowedLinkTarget)=";
    struct Case {
        const char* what;
        bool before;   // the user's file was there before the install
        bool changed;  // else the user changed the file the install made
        const char* notInTheEntry;
    };
    const Case cases[] = {
        {"there before", true, true, nullptr},
        {"changed after", false, true, nullptr},
        {"changed after, an earlier release's entry", false, true, "OwnFiles?="},
        {"changed after, an entry naming no menu entry", false, true, kEarliest},
        {"as installed, an earlier release's entry", false, false, "OwnFiles?="},
        {"as installed, an entry naming no menu entry", false, false, kEarliest},
    };
    const QStringList names{QStringLiteral("applications/quillmark.desktop"),
                            QStringLiteral("applications/Quillmark.desktop"),
                            QStringLiteral("mime/packages/application-x-quillmark-results.xml")};
    for (const Case& c : cases) {
        // Under an earlier release's entry every name is looked at in one run.
        QList<QStringList> runs;
        for (const QString& name : names)
            runs << QStringList{name};
        if (c.notInTheEntry != nullptr)
            runs = {names};
        for (const QStringList& touched : std::as_const(runs)) {
            SCOPED_TRACE(touched.join(QLatin1String(", ")).toStdString() + ", " + c.what);
            NewHome h;
            QHash<QString, QByteArray> theirs;
            for (const QString& name : touched) {
                theirs[name] = "[Desktop Entry]\nName=the user's own\n";
                if (c.before)
                    ASSERT_TRUE(WriteText(h.share + QLatin1Char('/') + name, theirs[name]));
            }
            const RunState installed = h.Install();
            if (c.before) {
                const QString path = h.share + QLatin1Char('/') + touched.first();
                EXPECT_EQ(ReadBytes(path), theirs[touched.first()]);
                EXPECT_TRUE(h.Said().contains(QStringLiteral("The file %1 is not Quillmark's own").arg(path)))
                    << h.Said().toStdString();
                // The install completes, and says when the type was not made.
                if (touched.first() != QLatin1String("applications/Quillmark.desktop"))
                    EXPECT_TRUE(
                        h.Said().contains(QStringLiteral("Installation completed.\nThe file types "
                                                         "application/x-quillmark-results were not registered on "
                                                         "the desktop: the reason is given above.")))
                        << h.Said().toStdString();
            } else {
                ASSERT_EQ(installed, RunState::Completed) << h.Said().toStdString();
            }
            if (c.notInTheEntry != nullptr) {
                const QString ini = h.world.prefix + QStringLiteral("/share/uninstall/Quillmark.ini");
                QString text = QString::fromUtf8(ReadBytes(ini));
                ASSERT_TRUE(text.contains(QStringLiteral("MenuEntry=")));
                text.remove(QRegularExpression(QLatin1String(c.notInTheEntry) + QStringLiteral("[^\n]*\n")));
                ASSERT_TRUE(WriteText(ini, text.toUtf8()));
            }
            for (const QString& name : touched) {
                if (!c.before && c.changed) {
                    // A menu editor's copy: the file as installed, with a line of the user's.
                    theirs[name] = ReadBytes(h.share + QLatin1Char('/') + name) + "X-Edited-By-The-User=true\n";
                    ASSERT_TRUE(WriteText(h.share + QLatin1Char('/') + name, theirs[name]));
                }
            }
            const RunState removed = h.Remove();
            EXPECT_FALSE(QFileInfo::exists(h.world.prefix + QStringLiteral("/bin/quillmark")))
                << h.Said().toStdString();
            if (!c.changed) {
                EXPECT_EQ(removed, RunState::Completed);
                for (const QString& made : names)
                    EXPECT_FALSE(QFileInfo::exists(h.share + QLatin1Char('/') + made)) << h.Said().toStdString();
                EXPECT_TRUE(h.Said().contains(QStringLiteral("Deinstallation completed."))) << h.Said().toStdString();
                EXPECT_FALSE(h.Said().contains(QStringLiteral("Kept ") + h.share)) << h.Said().toStdString();
                continue;
            }
            for (const QString& name : touched) {
                const QString path = h.share + QLatin1Char('/') + name;
                EXPECT_EQ(ReadBytes(path), theirs[name]) << h.Said().toStdString();
                if (!c.before)  // named once, with the command that removes it
                    EXPECT_EQ(h.world.channel.lines
                                  .filter(QStringLiteral("Kept %1: it is not the installation's own as it was "
                                                         "installed. If it is no longer wanted, remove it with: rm -- "
                                                         "'%1'")
                                              .arg(path))
                                  .size(),
                              1)
                        << h.Said().toStdString();
            }
        }
    }
}

// The results files' type registered by the program itself (Tools > Register
// Application), with the record of what it wrote; entries: the install entries whose
// files it may replace.
void RegisterAsTheProgram(const NewHome& h, const QString& programPath, const QString& name, const QStringList& entries)
{
    FileTypeDescription type;
    type.mimeType = QStringLiteral("application/x-quillmark-results");
    type.globs = {QStringLiteral("*.prs")};
    type.packageName = QStringLiteral("quillmark-results");
    type.desktopFile = QStringLiteral("quillmark.desktop");
    type.applicationName = name;
    type.programPath = programPath;
    XdgFileTypes program(h.share, h.home + QStringLiteral("/.config"), {});
    program.KeepRecord(XdgFileTypes::RecordPath(h.share), entries);
    program.Register(type);
}

// The program registered its file types itself before the install, recording the files
// it wrote: the install replaces the entry the program made under the install's name, and
// the removal takes the install's entry away.
TEST(ScriptRemoval, AnEntryTheProgramRegisteredIsTheInstallsToReplace)
{
    NewHome h;
    RegisterAsTheProgram(h, QStringLiteral("/old/place/quillmark"), QStringLiteral("Quillmark"), {});
    const QString entry = h.share + QStringLiteral("/applications/quillmark.desktop");
    ASSERT_TRUE(ReadBytes(entry).contains("Exec=/old/place/quillmark %f\n"));

    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    EXPECT_FALSE(ReadBytes(entry).contains("/old/place/quillmark"));
    EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_FALSE(QFileInfo::exists(entry)) << h.Said().toStdString();
}

// Tools > Register Application run after the install: the program rewrites the menu entry
// and the MIME package the install made, recording them as its own. The removal takes
// them with the program, as the install would replace them, and leaves the home as it
// was; one the user changes after that stays, named.
TEST(ScriptRemoval, WhatTheProgramRegisteredAfterTheInstallGoesWithIt)
{
    for (const bool changedAfter : {false, true}) {
        SCOPED_TRACE(changedAfter ? "the user changed the entry after" : "as the program wrote it");
        NewHome h;
        const QStringList before = Snapshot(h.home);
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        RegisterAsTheProgram(h, h.world.prefix + QStringLiteral("/bin/quillmark"),
                             QStringLiteral("Quillmark (registered again)"),
                             {UninstallFolderOf(h.world.prefix) + QStringLiteral("/Quillmark.ini")});
        const QString entry = h.share + QStringLiteral("/applications/quillmark.desktop");
        const QString package = h.share + QStringLiteral("/mime/packages/quillmark-results.xml");
        ASSERT_TRUE(ReadBytes(entry).contains("registered again")) << ReadBytes(entry).toStdString();
        ASSERT_TRUE(QFileInfo::exists(package));
        if (changedAfter)
            ASSERT_TRUE(WriteText(entry, ReadBytes(entry) + "X-Edited-By-The-User=true\n"));

        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_FALSE(QFileInfo::exists(package)) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QStringLiteral("Kept ") + package)) << h.Said().toStdString();
        EXPECT_EQ(QFileInfo::exists(entry), changedAfter) << h.Said().toStdString();
        EXPECT_EQ(h.Said().contains(QStringLiteral("Kept ") + entry), changedAfter) << h.Said().toStdString();
        if (!changedAfter)
            EXPECT_EQ(Snapshot(h.home), before);
    }
}

// An upgrade over a file of the earlier install that the club changed (its own charge
// codes): the file keeps the club's bytes, the new version goes beside it, both are
// named, and the removal takes the new version and keeps the club's file.
TEST(ScriptRemoval, AnUpgradeKeepsAFileTheUserChangedAndPutsTheNewOneBeside)
{
    NewHome h;
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    const QString charges = h.world.prefix + QStringLiteral("/share/quillmark/charges.txt");
    const QString beside = charges + QStringLiteral(".new");
    const QByteArray theirs = "XX,the club's own charge\n";
    ASSERT_TRUE(WriteText(charges, theirs));
    ASSERT_TRUE(WriteText(h.files(QStringLiteral("share/quillmark/charges.txt")), "charges, version 2\n"));

    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    EXPECT_EQ(ReadBytes(charges), theirs);
    EXPECT_EQ(ReadBytes(beside), QByteArray("charges, version 2\n"));
    EXPECT_TRUE(h.Said().contains(
        QStringLiteral("Kept %1: it was changed since it was installed. The new version is %2").arg(charges, beside)))
        << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(QStringLiteral("Installation completed."))) << h.Said().toStdString();
    // A file the user left as installed is simply replaced.
    EXPECT_FALSE(QFileInfo::exists(h.world.prefix + QStringLiteral("/bin/quillmark.new")));

    EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_EQ(ReadBytes(charges), theirs);
    EXPECT_FALSE(QFileInfo::exists(beside)) << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(QStringLiteral("Kept ") + charges)) << h.Said().toStdString();
    EXPECT_FALSE(h.Said().contains(QStringLiteral("Failed"))) << h.Said().toStdString();
}

// An upgrade stopped after it replaced the program's files and before its entry said so
// (the machine turned off): the next run takes the files it wrote as the install's own,
// keeping none as changed and putting nothing beside them, and so does the removal,
// which leaves nothing of the program.
TEST(ScriptRemoval, AnUpgradeStoppedPartWayIsFinishedByTheNextRunAndTheRemoval)
{
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "installed again, then removed" : "removed");
        NewHome h;
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        ASSERT_TRUE(WriteText(h.files(QStringLiteral("bin/quillmark")), "#!/bin/sh\n# version 2\n"));
        ASSERT_TRUE(WriteText(h.files(QStringLiteral("share/quillmark/charges.txt")), "charges, version 2\n"));
        ASSERT_TRUE(WriteText(h.files(QStringLiteral("stop")), "#!/bin/sh\n"));
        h.moreFiles = QStringLiteral("DRT_RUNNOW stop\n");
        SetProgramStartHook([&h](const QString&) { h.world.session->reader().setRunState(RunState::CancelAsked); });
        EXPECT_EQ(h.Install(), RunState::Stopped) << h.Said().toStdString();
        SetProgramStartHook(nullptr);
        h.moreFiles.clear();
        const QString charges = h.world.prefix + QStringLiteral("/share/quillmark/charges.txt");
        ASSERT_EQ(ReadBytes(charges), QByteArray("charges, version 2\n"));
        if (again) {
            EXPECT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
            EXPECT_FALSE(h.Said().contains(QStringLiteral("Kept ") + h.world.prefix)) << h.Said().toStdString();
            EXPECT_FALSE(QFileInfo::exists(charges + QStringLiteral(".new")));
        }
        EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QStringLiteral("Kept ") + h.world.prefix)) << h.Said().toStdString();
        EXPECT_FALSE(QFileInfo::exists(charges)) << h.Said().toStdString();
        EXPECT_FALSE(QFileInfo::exists(h.world.prefix + QStringLiteral("/bin/quillmark")));
        EXPECT_FALSE(QFileInfo::exists(h.world.prefix + QStringLiteral("/share/uninstall")));
    }
}

// Runs the install in a child process that kills itself (SIGKILL) at its step-th step:
// the step-th line the run shows (each command says what it does before it does it) or
// program it starts, whichever comes. True when it was killed there; false when the run
// ended first.
bool InstallKilledAt(NewHome& h, int step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int steps = 0;
        const auto count = [&steps, step] {
            if (++steps == step)
                ::kill(::getpid(), SIGKILL);
        };
        h.world.channel.onLine = [&count](const QString&) { count(); };
        SetProgramStartHook([&count](const QString&) { count(); });
        h.Install();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// An upgrade (0.1.0 installed, then 0.3.0; with component, regcomp registering one too)
// killed at each of the steps given, or with none given at every step: the next run
// finishes it, takes no file for one the user changed and puts nothing beside one, and
// says it completed; the removal then completes, keeping nothing, and the home is as it
// was before the install.
void UpgradeKilledAtSteps(bool component, std::vector<int> steps = {})
{
    const bool every = steps.empty();
    int killed = 0;
    for (int step = 1; every || killed < static_cast<int>(steps.size()); ++step) {
        if (!every && step != steps[static_cast<std::size_t>(killed)])
            continue;
        SCOPED_TRACE("killed at step " + std::to_string(step));
        NewHome h;
        if (component)
            h.AddComponent();
        // regcomp takes its folders from the environment: this home's, with the prefix's
        // components.
        qputenv("HOME", h.home.toUtf8());
        for (const char* variable : {"QUILLMARK_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            qunsetenv(variable);
        const QStringList before = Snapshot(h.home);
        h.version = "0.1.0";
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        h.version = "0.3.0";
        ASSERT_TRUE(WriteText(h.files(QStringLiteral("bin/quillmark")), "#!/bin/sh\n# 0.3.0\n"));
        ASSERT_TRUE(WriteText(h.files(QStringLiteral("share/quillmark/charges.txt")), "charges 0.3.0\n"));
        if (!InstallKilledAt(h, step)) {
            ASSERT_TRUE(every) << "the run ended before the step";
            break;
        }
        ++killed;

        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Installation completed."))) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QStringLiteral("Kept "))) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QStringLiteral("Failed"))) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QStringLiteral("not Quillmark's own"))) << h.Said().toStdString();
        EXPECT_EQ(ReadBytes(h.world.prefix + QStringLiteral("/share/quillmark/charges.txt")), "charges 0.3.0\n");
        QDirIterator beside(h.home, {QStringLiteral("*.new")}, QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
        EXPECT_FALSE(beside.hasNext()) << beside.next().toStdString();

        ASSERT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Deinstallation completed."))) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QStringLiteral("Failed"))) << h.Said().toStdString();
        EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
    }
    EXPECT_GT(killed, 1);
}

// Here two steps: once the program's file is replaced, and once all its files are and the
// entry is not yet; every step, with a component registered, with the long tests
// (scripts/test -L long).
TEST(ScriptRemoval, AnUpgradeKilledAtAStepIsFinishedByTheNextRunAndTheRemoval)
{
    UpgradeKilledAtSteps(false, {3, 6});
}

// Runs the install (with the lines given first) in a child process that kills itself
// (SIGKILL) as the step after the menu entry's begins. True when it was killed there.
bool InstallKilledAfterTheMenuEntry(NewHome& h, const char* before = "")
{
    const pid_t child = ::fork();
    if (child == 0) {
        bool linked = false;
        h.world.channel.onLine = [&linked](const QString& line) {
            if (linked)
                ::kill(::getpid(), SIGKILL);
            linked = line.startsWith(QLatin1String("Creating start menu link"));
        };
        h.Install(before);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// An upgrade whose menu entry differs from the earlier one (its title) killed once it has
// written the entry, before its uninstall entry records it: the removal run straight
// after takes the new menu entry as the installation's own, as it takes the program's
// files, and completes keeping nothing.
TEST(ScriptRemoval, ARemovalAfterAnUpgradeKilledOnceItWroteTheMenuEntryTakesTheEntry)
{
    NewHome h;
    qputenv("HOME", h.home.toUtf8());
    for (const char* variable : {"QUILLMARK_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    const QStringList before = Snapshot(h.home);
    h.version = "0.1.0";
    ASSERT_EQ(h.Install("DRT_LINKTITLE Quillmark 0.1.0\n"), RunState::Completed) << h.Said().toStdString();
    const QString entry = h.share + QStringLiteral("/applications/Quillmark.desktop");
    const QByteArray earlier = ReadBytes(entry);
    h.version = "0.3.0";
    ASSERT_TRUE(WriteText(h.files(QStringLiteral("bin/quillmark")), "#!/bin/sh\n# 0.3.0\n"));
    ASSERT_TRUE(InstallKilledAfterTheMenuEntry(h, "DRT_LINKTITLE Quillmark 0.3.0\n"));
    ASSERT_NE(ReadBytes(entry), earlier) << "the upgrade was killed before it wrote the menu entry";

    EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(QStringLiteral("Deinstallation completed."))) << h.Said().toStdString();
    EXPECT_FALSE(h.Said().contains(QStringLiteral("not the installation's own"))) << h.Said().toStdString();
    EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
}

// A first install killed once it has written its menu entry, before its uninstall entry
// records it: the next install takes the entry as the installation's own (it starts this
// prefix's program) and completes, and the removal then takes it with the rest.
TEST(ScriptRemoval, AFirstInstallKilledOnceItWroteTheMenuEntryIsFinishedByTheNext)
{
    NewHome h;
    const QStringList before = Snapshot(h.home);
    const QString entry = h.share + QStringLiteral("/applications/Quillmark.desktop");
    ASSERT_TRUE(InstallKilledAfterTheMenuEntry(h));
    ASSERT_TRUE(QFileInfo::exists(entry)) << "the install was killed before it wrote the menu entry";

    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    EXPECT_FALSE(h.Said().contains(QLatin1String("not Quillmark's own"))) << h.Said().toStdString();
    EXPECT_FALSE(h.Said().contains(QLatin1String("Kept "))) << h.Said().toStdString();
    ASSERT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_TRUE(h.Said().contains(QStringLiteral("Deleted desktop and start menu links to quillmark")))
        << h.Said().toStdString();
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
}

// Runs a first install in a child process that kills itself (SIGKILL) as its writer makes
// the temporary copy of a file: the first whose name is given, or with none the
// count-th. True when it was killed there; false when the run ended first.
bool FirstInstallKilledAtWrite(NewHome& h, const QString& name, int count)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int writes = 0;
        TreeWriter::SetTemporaryHook([&](const QString& path) {
            const bool named =
                !name.isEmpty() && QFileInfo(path).fileName().startsWith(QLatin1Char('.') + name + QLatin1Char('.'));
            if (named || (name.isEmpty() && ++writes == count))
                ::kill(::getpid(), SIGKILL);
        });
        h.Install();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A first install killed as it writes one of its files (each by name; with none, at every
// write): the next install takes all it left as the install's, menu entry included, and
// completes, keeping nothing and saying nothing failed; the removal then completes and the
// home is as it was before the first install, no temporary or folder of the killed run left.
void FirstInstallKilledAtWrites(const QStringList& names)
{
    const bool every = names.isEmpty();
    int killed = 0;
    for (int step = 0; every || step < names.size(); ++step) {
        const QString name = every ? QString() : names[step];
        SCOPED_TRACE(every ? "killed at write " + std::to_string(step + 1) : "killed writing " + name.toStdString());
        NewHome h;
        const QStringList before = Snapshot(h.home);
        if (!FirstInstallKilledAtWrite(h, name, step + 1)) {
            ASSERT_TRUE(every) << "the run ended before that write";
            break;
        }
        ++killed;
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Installation completed."))) << h.Said().toStdString();
        for (const char* unsaid : {"Kept ", "Failed", "not Quillmark's own", "Error"})
            EXPECT_FALSE(h.Said().contains(QLatin1String(unsaid))) << h.Said().toStdString();
        ASSERT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
        EXPECT_TRUE(h.Said().contains(QStringLiteral("Deinstallation completed."))) << h.Said().toStdString();
        EXPECT_FALSE(h.Said().contains(QStringLiteral("Failed"))) << h.Said().toStdString();
        // What is left is what the removal names: only a folder made before anything could
        // record it (killed as it first wrote its journal) stays, named as kept.
        const QStringList after = Snapshot(h.home);
        for (const QString& line : before)
            EXPECT_TRUE(after.contains(line)) << line.toStdString();
        for (const QString& line : after) {
            if (before.contains(line))
                continue;
            const bool atTheFirstWrite = every ? step == 0 : name == QLatin1String("Quillmark.journal");
            EXPECT_TRUE(line.endsWith(QLatin1String(" folder")) && atTheFirstWrite) << line.toStdString();
            EXPECT_TRUE(
                h.Said().contains(QStringLiteral("Kept folder ") + h.home + line.section(QLatin1Char(' '), 0, 0)))
                << line.toStdString() << "\n"
                << h.Said().toStdString();
        }
    }
    EXPECT_GT(killed, 1);
}

TEST(ScriptRemoval, AFirstInstallKilledAsItWritesEachFileIsFinishedByTheNext)
{
    FirstInstallKilledAtWrites(
        {QStringLiteral("quillmark"), QStringLiteral("Quillmark.journal"), QStringLiteral("Quillmark.desktop"),
         QStringLiteral("charges.txt"), SettingsStore::FileName(Hive::ClassesRoot),
         QStringLiteral("application-x-quillmark-results.xml"), QStringLiteral("quillmark.desktop"),
         QStringLiteral("mimeapps.list"), QStringLiteral("Quillmark.ini"), QStringLiteral("Quillmark.sh")});
}

TEST(ScriptRemoval, DISABLED_LongAFirstInstallKilledAtEveryWrite)
{
    FirstInstallKilledAtWrites({});
}

TEST(ScriptRemoval, DISABLED_LongAnUpgradeKilledAtEveryStep)
{
    UpgradeKilledAtSteps(true);
}

// The install's files under its prefix, those it unpacks from a zip file among them,
// are recorded with their checksums: the removal takes those still as installed and
// keeps one the user changed since, naming it (and the folder that holds it), and never
// says it completed. Under an entry of an earlier release, without checksums, the
// program's own folder goes whole, but for a file whose bytes the releases fix (the
// charge-code list), kept once changed.
TEST(ScriptRemoval, AFileOfThePrefixChangedSinceTheInstallIsKept)
{
    struct Case {
        const char* what;
        const char* changed;  // the file the user changes, under the prefix
        const char* other;    // one left as installed
        const char* folder;   // the folder that holds the changed file
        bool releaseFixes;    // the bytes of the changed file are a release's, whatever it was built with
    };
    const Case cases[] = {
        {"a file of the package", "share/quillmark/charges.txt", "share/quillmark/docs/readme.txt", "share/quillmark",
         false},
        {"a file unpacked from the package's zip", "share/quillmark/docs/readme.txt", "share/quillmark/charges.txt",
         "share/quillmark/docs", false},
        {"the charge-code list", "share/quillmark/EBUChargeCodes.txt", "share/quillmark/charges.txt", "share/quillmark",
         true},
    };
    for (const Case& c : cases) {
        for (const bool earlierEntry : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (earlierEntry ? ", an entry without checksums" : ", with checksums"));
            NewHome h;
            h.AddZip();
            // The charge-code list as the releases carry it.
            QFile list(qEnvironmentVariable("QUILLMARK_SOURCE_DIR")
                       + QStringLiteral("/program/files/EBUChargeCodes.txt"));
            ASSERT_TRUE(list.open(QIODevice::ReadOnly));
            ASSERT_TRUE(WriteText(h.files(QStringLiteral("share/quillmark/EBUChargeCodes.txt")), list.readAll()));
            h.moreFiles += QStringLiteral("DRT_FILE share\\quillmark\\EBUChargeCodes.txt\n");
            h.moreDeletes.prepend(QStringLiteral("DRT_DELETE share\\quillmark\\EBUChargeCodes.txt\n"));
            ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
            const QString changed = h.world.prefix + QLatin1Char('/') + QLatin1String(c.changed);
            const QString other = h.world.prefix + QLatin1Char('/') + QLatin1String(c.other);
            const QString program = h.world.prefix + QStringLiteral("/bin/quillmark");
            const QString ini = h.world.prefix + QStringLiteral("/share/uninstall/Quillmark.ini");
            for (const QString& file : {changed, other, program})
                EXPECT_TRUE(OwnFilesOf(ini).contains(file)) << file.toStdString();
            if (earlierEntry) {
                QString text = QString::fromUtf8(ReadBytes(ini));
                text.remove(QRegularExpression(QStringLiteral("OwnFiles?=[^\n]*\n")));
                ASSERT_TRUE(WriteText(ini, text.toUtf8()));
            }
            const QByteArray theirs = "changed by the club\n";
            ASSERT_TRUE(WriteText(changed, theirs));

            EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
            EXPECT_FALSE(QFileInfo::exists(program)) << h.Said().toStdString();
            EXPECT_FALSE(QFileInfo::exists(other)) << h.Said().toStdString();
            // Under an earlier release's entry only a file whose bytes the releases fix is
            // known changed.
            if (earlierEntry && !c.releaseFixes) {
                EXPECT_FALSE(QFileInfo::exists(changed)) << h.Said().toStdString();
                EXPECT_TRUE(h.Said().contains(QStringLiteral("Deinstallation completed."))) << h.Said().toStdString();
                continue;
            }
            EXPECT_EQ(ReadBytes(changed), theirs);
            EXPECT_TRUE(h.Said().contains(QStringLiteral("Kept ") + changed)) << h.Said().toStdString();
            EXPECT_FALSE(h.Said().contains(QStringLiteral("Deleted file ") + changed)) << h.Said().toStdString();
            EXPECT_FALSE(h.Said().contains(QStringLiteral("Deinstallation completed."))) << h.Said().toStdString();
            EXPECT_FALSE(h.Said().contains(QStringLiteral("Failed"))) << h.Said().toStdString();
            const QString folder = h.world.prefix + QLatin1Char('/') + QLatin1String(c.folder);
            EXPECT_TRUE(h.Said().contains(QStringLiteral("Kept folder ") + QDir::toNativeSeparators(folder)))
                << h.Said().toStdString();
        }
    }
}

// The desktop's folders the user had before the install, empty, are there after the
// removal, as they were.
TEST(ScriptRemoval, TheFileTypesFoldersThatWereThereBeforeStay)
{
    NewHome h;
    ASSERT_TRUE(QDir().mkpath(h.share + QStringLiteral("/mime/packages")));
    ASSERT_TRUE(QDir().mkpath(h.share + QStringLiteral("/applications")));
    const QStringList before = Snapshot(h.home);
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    EXPECT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_EQ(Snapshot(h.home).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
}

// A folder of the desktop's file types made a link after the install: the removal stops
// before anything is deleted, and leaves the linked folder's files alone.
TEST(ScriptRemoval, ALinkMadeAfterTheInstallAmongTheFileTypesFoldersStopsTheRemoval)
{
    for (const char* place : {".local/share/mime", ".local/share/applications", ".config"}) {
        SCOPED_TRACE(place);
        NewHome h;
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        const QString folder = h.home + QLatin1Char('/') + QLatin1String(place);
        ASSERT_TRUE(WriteText(h.decoy + QStringLiteral("/globs2"), "theirs\n"));
        ASSERT_TRUE(WriteText(h.decoy + QStringLiteral("/packages/theirs.xml"), "theirs\n"));
        const QString moved = h.outer.filePath(QStringLiteral("moved"));
        ASSERT_TRUE(QDir().rename(folder, moved));
        ASSERT_TRUE(QFile::link(h.decoy, folder));
        const QStringList decoyBefore = Snapshot(h.decoy);
        const QStringList homeBefore = Snapshot(h.home);
        EXPECT_EQ(h.Remove(), RunState::Stopped);
        EXPECT_TRUE(h.Said().contains(QStringLiteral("nothing has been removed"))) << h.Said().toStdString();
        EXPECT_EQ(Snapshot(h.decoy), decoyBefore);
        EXPECT_EQ(Snapshot(h.home), homeBefore);
    }
}

// The user's own mimeapps.list is a link into their dotfiles: the install and the
// removal write the file it points to, and the link stays.
TEST(ScriptRemoval, TheUsersLinkToTheirOwnMimeappsListStaysALink)
{
    NewHome h;
    const QString own = h.outer.filePath(QStringLiteral("dotfiles/mimeapps.list"));
    ASSERT_TRUE(WriteText(own, "[Added Associations]\ntext/plain=editor.desktop\n"));
    ASSERT_TRUE(QDir().mkpath(h.home + QStringLiteral("/.config")));
    const QString list = h.home + QStringLiteral("/.config/mimeapps.list");
    ASSERT_TRUE(QFile::link(own, list));
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    EXPECT_EQ(QFileInfo(list).symLinkTarget(), own);
    QFile installed(own);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(installed.readAll().contains("application/x-quillmark-results="));
    ASSERT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    EXPECT_EQ(QFileInfo(list).symLinkTarget(), own);
    QFile removed(own);
    ASSERT_TRUE(removed.open(QIODevice::ReadOnly));
    EXPECT_EQ(removed.readAll().trimmed().toStdString(), "[Added Associations]\ntext/plain=editor.desktop");
}

// Folders an entry names outside the prefix and the program's own folders are the
// user's, however the lines came there, and a menu entry the install did not make is
// not the removal's: it leaves them.
TEST(ScriptRemoval, WhatTheEntryDoesNotNameAsTheInstallsStays)
{
    NewHome h;
    ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
    const QString stale = h.share + QStringLiteral("/applications/Other/old.desktop");
    ASSERT_TRUE(WriteText(stale, "[Desktop Entry]\nType=Application\nName=Old\nExec=/gone/quillmark\n"));
    const QStringList users{h.home + QStringLiteral("/Music"), h.outer.filePath(QStringLiteral("elsewhere/empty"))};
    for (const QString& folder : users)
        ASSERT_TRUE(QDir().mkpath(folder));
    QFile ini(h.world.prefix + QStringLiteral("/share/uninstall/Quillmark.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    for (const QString& folder : users)
        ini.write((QStringLiteral("CreatedFolder=") + folder + QLatin1Char('\n')).toUtf8());
    ini.close();
    ASSERT_EQ(h.Remove(), RunState::Completed) << h.Said().toStdString();
    for (const QString& folder : users)
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(stale).isFile());
    EXPECT_FALSE(QFileInfo::exists(h.share + QStringLiteral("/applications/Quillmark.desktop")));
    // What is left beside the user's own: the folders that hold the menu entry left.
    ASSERT_TRUE(QDir(QFileInfo(stale).path()).removeRecursively());
    const QStringList left{QStringLiteral("/.local folder"), QStringLiteral("/.local/bin folder"),
                           QStringLiteral("/.local/share folder"), QStringLiteral("/.local/share/applications folder"),
                           QStringLiteral("/Music folder")};
    EXPECT_EQ(Snapshot(h.home), left);
}

// The program's passwords live beside its settings (the per-user file of secrets and the
// keyring): when the removal deletes the program's settings section they go with it, and
// another program's stay. A removal that stops puts the file back and leaves the keyring
// alone; a link put where the file is rewritten stops the removal.
TEST(ScriptRemoval, TheProgramsSecretsGoWithItsSettingsSection)
{
    const QString section = QStringLiteral("Software\\Vantrow\\Quillmark");
    const QString lan = section + QStringLiteral("\\Connections\\LAN");
    const QString other = QStringLiteral("Software\\Other\\Tool\\FTP Password");
    struct Case {
        const char* name;
        const char* more;  // after the section is deleted
        bool plant;        // a program run first puts a link at the file
        RunState state;
    };
    const Case cases[] = {
        {"completed", "", false, RunState::Completed},
        {"the user cancels", "DRT_ASK Go on?\n", false, RunState::Stopped},
        {"a link at the file", "", true, RunState::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewHome h;
        std::map<QString, QString> entries{
            {section + QStringLiteral("\\TD Pin"), QStringLiteral("1234")},
            {lan + QStringLiteral("\\FTP Password"), QStringLiteral("pw")},
            {lan + QStringLiteral("\\FTP Account Password"), QStringLiteral("ac")},
            {section + QStringLiteral("\\Connections\\Home\\POP3 Password"), QStringLiteral("mail")},
            {other, QStringLiteral("theirs")}};
        const std::map<QString, QString> installed = entries;
        MemorySecretBackend keyring(entries);
        h.keyring = &keyring;
        ASSERT_EQ(h.Install(), RunState::Completed) << h.Said().toStdString();
        {
            SettingsStore store(h.map.path(Folder::UserConfig), h.map.path(Folder::MachineConfig));
            store.setString(Hive::CurrentUser, lan, QStringLiteral("FTP User Name"), QStringLiteral("club"));
            // The mail connection's key differs in case from the one the file names.
            store.setString(Hive::CurrentUser, section + QStringLiteral("\\Connections\\Home"),
                            QStringLiteral("POP3 User"), QStringLiteral("club"));
        }
        const QString file = SecretFilePath(h.map);
        SecretFileEntries kept{{other, SecretFileEntry{QStringLiteral("F2YP7fL9Tmwj"), true}}};
        SecretFileEntries all = kept;
        all[section + QStringLiteral("\\Bridgeweb Password")] = SecretFileEntry{QStringLiteral("FL9TmwjnoOKJ"), false};
        all[QStringLiteral("SOFTWARE\\VANTROW\\QUILLMARK\\Connections\\HOME\\POP3 Password")] =
            SecretFileEntry{QStringLiteral("2YP7fL9Tmwjn"), true};
        ASSERT_TRUE(WriteText(file, SecretFileBytes(all)));
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (c.plant)
            h.Plant(file);
        const QStringList decoyBefore = Snapshot(h.decoy);
        h.world.channel.answer = MsgAnswer::Cancel;

        const RunState state = h.Remove(QString::fromUtf8(c.plant ? "DRT_RUNNOW plant\n" : "")
                                        + QStringLiteral("DRT_DEL_REG_SECTION HKEY_CURRENT_USER ") + section
                                        + QLatin1Char('\n') + QString::fromUtf8(c.more));
        EXPECT_EQ(state, c.state) << h.Said().toStdString();
        EXPECT_EQ(Snapshot(h.decoy), decoyBefore);
        if (c.plant) {
            EXPECT_TRUE(h.Said().contains(QStringLiteral("Refused to write through the symbolic link ") + file))
                << h.Said().toStdString();
            EXPECT_EQ(entries, installed);
            continue;
        }
        EXPECT_EQ(ReadSecretFile(file), c.state == RunState::Completed ? kept : all);
        EXPECT_FALSE(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
        if (c.state == RunState::Completed) {
            const std::map<QString, QString> left{{other, QStringLiteral("theirs")}};
            EXPECT_EQ(entries, left);
            EXPECT_FALSE(h.Said().contains(QStringLiteral("Failed"))) << h.Said().toStdString();
        } else {
            EXPECT_EQ(entries, installed);
        }
    }
}

}  // namespace
}  // namespace qm
