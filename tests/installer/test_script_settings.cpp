// The script's settings commands over the settings store.
#include "installer/DrtCommands.h"
#include "tests/installer/ScriptWorld.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>

#include <cstring>

namespace qm {
namespace {

// Runs small packages against a ScriptWorld and checks what they leave in its settings store, its
// message lines and its prefix folder. The settings tests mostly write script lines as text and
// let SettingsScript turn them into a package, while the uninstall tests add records to a
// PackageBuilder by hand. A world lives as long as its test, so a later run starts from the
// settings and files the earlier runs left. That makes the order of runs part of what is tested: a
// value is set before it is refused, and an entry is planted before it is removed.
const QString kQuillmarkKey = QStringLiteral("Software\\Vantrow\\Quillmark");

// Uses EXPECT rather than ASSERT because gtest's fatal checks can't be used in a function that
// returns a value. A script that fails to parse is therefore reported with its error text, and the
// caller still gets a builder.
PackageBuilder SettingsScript(const QString& lines, const QString& folder)
{
    PackageBuilder script;
    QString error;
    EXPECT_TRUE(script.addScript(lines, folder, &error)) << error.toStdString();
    return script;
}

TEST(ScriptSettings, ValuesAreSetOnceUnlessOverwrittenAndSectionsGoWhole)
{
    ScriptWorld world;
    world.verbose = true;
    const QString folder = world.root.path();
    struct Case {
        const char* line;
        const char* said;
        const char* value;  // Data Folder afterwards; "" for none
    };
    // The rows build on each other and can't be reordered. With flag 0 the stored /one survives
    // the attempt to write /two, and with flag 1 /three replaces it. The HKEY_USERS row reports an
    // error and leaves the current user's value alone. The last row deletes a section that is
    // already gone and expects the same message as the first deletion.
    const Case cases[] = {
        {"DRT_REGSTRING HKEY_CURRENT_USER 0 Software\\Vantrow\\Quillmark|Data Folder|/one",
         "Registry value Data Folder set OK", "/one"},
        {"DRT_REGSTRING HKEY_CURRENT_USER 0 Software\\Vantrow\\Quillmark|Data Folder|/two",
         "Registry value Data Folder already set", "/one"},
        {"DRT_REGSTRING HKEY_CURRENT_USER 1 Software\\Vantrow\\Quillmark|Data Folder|/three",
         "Registry value Data Folder set OK", "/three"},
        {"DRT_REGSTRING HKEY_USERS 1 Software\\Vantrow\\Quillmark|Data Folder|/four",
         "Error 0x00000002 opening registry section Software\\Vantrow\\Quillmark", "/three"},
        {"DRT_DEL_REG_VALUE HKEY_CURRENT_USER Software\\Vantrow\\Quillmark|Data Folder",
         "Removed registry key Data Folder", ""},
        {"DRT_DEL_REG_SECTION HKEY_CURRENT_USER Software\\Vantrow\\Quillmark",
         "Deleted registry section Software\\Vantrow\\Quillmark", ""},
        {"DRT_DEL_REG_SECTION HKEY_CURRENT_USER Software\\Vantrow\\Quillmark",
         "Deleted registry section Software\\Vantrow\\Quillmark", ""},
    };
    // A neighbour under Software, outside the Quillmark key, to show that deleting a section
    // doesn't reach its siblings.
    world.settings.setDword(Hive::CurrentUser, QStringLiteral("Software\\Other"), QStringLiteral("Kept"), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // ASSERT ends the whole test here, since the later rows would be judged against a store
        // this row failed to prepare.
        ASSERT_TRUE(world.run(SettingsScript(QString::fromUtf8(c.line), folder)));
        EXPECT_TRUE(world.channel.lines.contains(QString::fromUtf8(c.said))) << JoinedLines(world.channel.lines);
        // A missing value reads as an empty string, so this can't tell a removed value from a
        // removed section. The keyExists check after the loop does that.
        EXPECT_EQ(world.settings.stringValue(Hive::CurrentUser, kQuillmarkKey, QStringLiteral("Data Folder")),
                  QString::fromUtf8(c.value));
        // Holds for the HKEY_USERS row too: a section that can't be opened is reported, but the
        // run goes on to its end.
        EXPECT_EQ(world.state(), RunState::Completed);
    }
    EXPECT_FALSE(world.settings.keyExists(Hive::CurrentUser, kQuillmarkKey));
    EXPECT_EQ(world.settings.dwordValue(Hive::CurrentUser, QStringLiteral("Software\\Other"), QStringLiteral("Kept")),
              7u);
}

TEST(ScriptSettings, NumbersAndExpandedNamesAreWrittenAndAShortRecordStopsTheRun)
{
    ScriptWorld world;
    // Line one sets variable 1 to Counts. In line two, %x01%x01%x01 stands for the escape byte,
    // the code for a variable and the variable's number, so the key becomes Software\Counts. The
    // number is given in hex, and 0x10 is stored as 16.
    PackageBuilder script =
        SettingsScript(QStringLiteral("DRT_SETVAR 1 Counts\n"
                                      "DRT_REGDWORD HKEY_LOCAL_MACHINE 0 Software\\%x01%x01%x01|N|0x10\n"),
                       world.root.path());
    ASSERT_TRUE(world.run(script));
    EXPECT_EQ(world.settings.dwordValue(Hive::LocalMachine, QStringLiteral("Software\\Counts"), QStringLiteral("N")),
              16u);

    PackageBuilder shortRecord;
    PackageRecord record;
    record.command = drt::DRT_REGSTRING;
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // The 16 bytes are 8 leading ones, Key with its zero, and the four letters of Name, which
    // leaves out the zero the compiler puts after the literal.
    record.data = QByteArray("\x01\x00\x00\x80\x00\x00\x00\x00Key\0Name", 16);  // the name never ends
    shortRecord.add(record);
    // A true result from run doesn't mean the script got through: this run returns true and still
    // ends as Stopped, so the state has to be checked as well.
    ASSERT_TRUE(world.run(shortRecord));
    EXPECT_TRUE(world.channel.lines.contains(
        QStringLiteral("Read fail on installation file whilst reading registry setting data.")));
    EXPECT_EQ(world.state(), RunState::Stopped);
}

TEST(ScriptUninstallEntry, TheEntryRunsACopyOfTheRemovalProgramWithThePrefixAndGoesAgainByItsName)
{
    ScriptWorld world;
    // The title serves twice: the entry's files are named by the part before " vn ", giving
    // Quillmark.ini and Quillmark.sh, while DisplayName keeps the full text.
    world.title = "Quillmark vn 1.2";
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\Apps");
    // Writes its own path and its arguments to the file named by OUT, which lets the test see from
    // outside what was started and how.
    const QByteArray remover = "#!/bin/sh\necho \"$0|$*\" > \"$OUT\"\n";
    script.addFile(drt::DRT_FILE, "remove", remover);
    // Three zero-ended strings: program, icon and version. They take 7 + 9 + 4 = 20 bytes. The
    // literal is split before 1.2 because \0 followed directly by the digit 1 would be read as one
    // octal escape.
    script.add(PackageRecord{drt::DRT_PLANT_UI,
                             "",
                             0,
                             QByteArray("remove\0icon.png\0"
                                        "1.2\0",
                                        20),
                             {},
                             {}});
    ASSERT_TRUE(world.run(script));
    const QString base = world.prefix + QStringLiteral("/share/uninstall/Quillmark");
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Creating uninstall information for package Quillmark")));
    QFile ini(base + QStringLiteral(".ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The whole text is compared, so the order of keys counts, and so do the totals:
    // CreatedFolders=4 stands before four CreatedFolder lines and OwnFiles=1 before one OwnFile
    // line. That last line holds the SHA-256 of the program's bytes, a blank and its path.
    EXPECT_EQ(ini.readAll().toStdString(),
              (QStringLiteral("[Uninstall]\nUninstallString=%1\nDisplayIcon=%2\nDisplayName=Quillmark vn "
                              "1.2\nDisplayVersion=1.2\nPublisher=Pellmont\nNoRepair=1\n")
                   .arg(world.apps(QStringLiteral("remove")), world.apps(QStringLiteral("icon.png")))
               // The prefix itself, made by the install, first; then the entry's folder, made
               // for the journal before anything else.
               + QStringLiteral("CreatedFolders=4\nCreatedFolder=%2\nCreatedFolder=%2/share\n"
                                "CreatedFolder=%2/share/uninstall\nCreatedFolder=%1\nRecordedLinks=0\nOwnFiles=1\n"
                                "OwnFile=%3 %4\n")
                     .arg(world.apps(), world.prefix,
                          QString::fromLatin1(QCryptographicHash::hash(remover, QCryptographicHash::Sha256).toHex()),
                          world.apps(QStringLiteral("remove"))))
                  .toStdString());
    QProcess removal;
    // Setting a process environment replaces the inherited one, so OUT is added to a copy of the
    // system's instead of standing alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString out = world.root.filePath(QStringLiteral("args.txt"));
    env.insert(QStringLiteral("OUT"), out);
    removal.setProcessEnvironment(env);
    removal.start(base + QStringLiteral(".sh"), {QStringLiteral("--unattended"), QStringLiteral("a b")});
    ASSERT_TRUE(removal.waitForFinished(5000));
    EXPECT_EQ(removal.exitCode(), 0);
    QFile args(out);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QList<QByteArray> parts = args.readAll().trimmed().split('|');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_NE(parts[0], world.apps(QStringLiteral("remove")).toUtf8());  // a copy runs
    EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(parts[0])));        // and goes once it has run
    // A removal that ends in failure (refused, or finding the program gone) takes its copy along too.
    const QByteArray failing = "#!/bin/sh\necho \"$0\" > \"$OUT\"\nexit 3\n";
    {
        // The inner block closes the file, and so flushes it, before the program is started again.
        QFile program(world.apps(QStringLiteral("remove")));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly | QIODevice::Truncate)
                    && program.write(failing) == failing.size());
    }
    // The same QProcess keeps its environment, so OUT names the same file, which the shell's
    // redirection empties first. The first run's output is already held in parts.
    removal.start(base + QStringLiteral(".sh"), {QStringLiteral("--unattended")});
    ASSERT_TRUE(removal.waitForFinished(5000));
    EXPECT_EQ(removal.exitCode(), 3);
    QFile failed(out);
    ASSERT_TRUE(failed.open(QIODevice::ReadOnly));
    const QString copy = QString::fromUtf8(failed.readAll().trimmed());
    // An empty name would also count as not existing, and the next check would then pass without
    // showing anything.
    EXPECT_FALSE(copy.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
    EXPECT_EQ(parts[1], ("--prefix " + world.prefix + " --unattended a b").toUtf8());

    // The removal matches the title as it stands, without cutting off the version, so "Quillmark
    // vn 1.2" leaves the entry in place although it was planted under that title. The matching
    // title must come last, as the files are gone after it.
    for (const char* title : {"", "../Quillmark", "Quillmark vn 1.2", "Quillmark"}) {
        SCOPED_TRACE(title);
        world.title = title;
        PackageBuilder removing;
        removing.addText(drt::DRT_DELETE_UI, "");
        ASSERT_TRUE(world.run(removing));
        EXPECT_EQ(QFileInfo::exists(base + QStringLiteral(".ini")), std::strcmp(title, "Quillmark") != 0);
        EXPECT_EQ(QFileInfo::exists(base + QStringLiteral(".sh")), std::strcmp(title, "Quillmark") != 0);
    }
}

TEST(ScriptUninstallEntry, TheRemovalTakesAwayOnlyTheFoldersItsInstallCreated)
{
    ScriptWorld world;
    ASSERT_TRUE(QDir().mkpath(world.prefix + QStringLiteral("/bin")));  // there before, and empty
    world.title = "Quillmark vn 1.2";
    const PackageBuilder install = ProgramWithUninstallEntry();
    ASSERT_TRUE(world.run(install));
    // Installed again over itself: the entry still knows which folders the first made.
    ASSERT_TRUE(world.run(install));
    ASSERT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);

    world.title = "Quillmark";
    PackageBuilder removal;
    removal.addText(drt::DRT_TEMP, "C:\\");
    removal.addText(drt::DRT_DELETE, "bin\\quillmark");
    removal.addText(drt::DRT_DELETE, "share\\uninstall\\remove");
    // The entry's own files lie in share/uninstall, so they have to go before that folder can be
    // empty. The folders then follow from the inside out, share/uninstall before share.
    removal.addText(drt::DRT_DELETE_UI, "");
    for (const char* folder : {"C:\\share\\uninstall", "C:\\share", "C:\\bin"})
        removal.addText(drt::DRT_DEL_IF_EMPTY, folder);
    ASSERT_TRUE(world.run(removal, {}, 1));
    // Once its program is deleted, bin is as empty as share, so emptiness alone can't explain why
    // one stays and the other goes.
    EXPECT_TRUE(QFileInfo(world.prefix + QStringLiteral("/bin")).isDir()) << JoinedLines(world.channel.lines);
    EXPECT_FALSE(QFileInfo::exists(world.prefix + QStringLiteral("/share")));
    EXPECT_TRUE(world.channel.lines.contains(
        QStringLiteral("Kept folder %1/bin: it was there before the installation").arg(world.prefix)));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Removed folder %1/share").arg(world.prefix)));
}

}  // namespace
}  // namespace qm
