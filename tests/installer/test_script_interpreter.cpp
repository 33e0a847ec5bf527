// The script interpreter: sections, the diagnostic listing, installed files with their
// inventory, dependencies with the abandon and its tidy-up, and programs.
#include "installer/DrtCommands.h"
#include "tests/installer/ScriptWorld.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qm {
namespace {

// Each test builds a package with PackageBuilder, has a ScriptWorld interpret it, and then
// compares three results: the lines collected in world.channel, the files under the prefix and the
// final run state. Most tests use world.run; those that must act between the two steps call
// world.open and then world.interpret. Running one world again meets the files its earlier runs
// left, which the update, disc-full and locking tests rely on. The cancel tests interpret on the
// test's own thread while a second thread asks for the cancel through the session's reader, so
// open has to come before that thread starts.
constexpr std::uint64_t kDay = 864000000000ULL;                // one day in FILETIME units
// FILETIME counts steps of 100 nanoseconds, so a second is 10,000,000 of them and the day above is
// 86,400 times that.
constexpr std::uint64_t kSecond = 10000000ULL;                 // one second
constexpr std::uint64_t kPackageDate = 133500000000000000ULL;  // late 2023

// A file that cannot be opened gives "<no file>", not an empty array, so a comparison can tell a
// missing file from an empty one.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The files have distinct names so that each section's outcome shows separately. If the data of a
// skipped file record were not passed over too, the reader would take it for the next record and
// everything after it would go wrong.
TEST(ScriptSections, FalseSectionsSkipTheirRecordsWithTheirDataAndKeepTheOutputFolder)
{
    ScriptWorld world;
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\Apps");
    // From here the outer section is false until its own DRT_ELSE. The inner DRT_IF, DRT_ELSE and
    // DRT_ENDIF only keep the nesting in step, so neither a.txt nor b.txt is written.
    script.addText(drt::DRT_IF, "0");
    script.addText(drt::DRT_IF, "1");  // inside a false section: false, not evaluated
    script.addFile(drt::DRT_FILE, "a.txt", "a");
    script.addText(drt::DRT_ELSE, "");  // "00" stays false
    script.addFile(drt::DRT_FILE, "b.txt", "b");
    script.addText(drt::DRT_ENDIF, "");
    // Still in the false outer section, so this folder change must not take effect: c.txt and
    // d.txt are expected under Apps, and Elsewhere must never be made.
    script.addText(drt::DRT_TEMP, "C:\\Elsewhere");
    // This belongs to the outer DRT_IF, the inner one having been closed, and turns its section
    // true, so c.txt is written.
    script.addText(drt::DRT_ELSE, "");
    script.addFile(drt::DRT_FILE, "c.txt", "c");
    script.addText(drt::DRT_ENDIF, "");
    // A condition need not be a number: "yes" counts as true.
    script.addText(drt::DRT_IF, "yes");
    script.addFile(drt::DRT_FILE, "d.txt", "d");
    script.addText(drt::DRT_ENDIF, "");
    ASSERT_TRUE(world.run(script));
    EXPECT_FALSE(QFileInfo::exists(world.apps(QStringLiteral("a.txt"))));
    EXPECT_FALSE(QFileInfo::exists(world.apps(QStringLiteral("b.txt"))));
    EXPECT_FALSE(QFileInfo::exists(world.prefix + QStringLiteral("/Elsewhere")));
    EXPECT_EQ(Contents(world.apps(QStringLiteral("c.txt"))), "c");
    EXPECT_EQ(Contents(world.apps(QStringLiteral("d.txt"))), "d");
    EXPECT_EQ(world.state(), RunState::Completed);
    EXPECT_EQ(world.channel.lines.last(), QStringLiteral("Installation completed."));
}

TEST(ScriptSections, TheDiagnosticListingNamesEveryRecordAndWritesNothing)
{
    ScriptWorld world;
    // The script below names a.txt, so an empty one is made in the folder handed to addScript. The
    // temporary QFile closes it at the end of the statement.
    QFile(world.root.filePath(QStringLiteral("a.txt"))).open(QIODevice::WriteOnly);
    PackageBuilder script;
    QString error;
    ASSERT_TRUE(script.addScript(QStringLiteral("DRT_TEMP C:\\Apps\n"
                                                "DRT_IF 0\n"
                                                "DRT_REGSTRING HKEY_CURRENT_USER 0 Software\\X|Y|text\n"
                                                "DRT_DEL_REG_SECTION HKEY_CURRENT_USER Software\\X\n"
                                                "DRT_DEREGISTER .prs; quillmark ;;\n"
                                                "DRT_DEREGISTER .pairs\n"
                                                "DRT_ENDIF\n"
                                                "DRT_FILE a.txt\n"),
                                 world.root.path(), &error))
        << error.toStdString();
    // With "-d" the records are listed instead of carried out. Those inside DRT_IF 0 are listed as
    // well, so the listing does not follow conditions.
    ASSERT_TRUE(world.run(script, {QStringLiteral("-d")}, 2));
    // The whole output is compared, so order counts. The registry records show root, key and value
    // name joined by backslashes, without the text to be stored. The list ".prs; quillmark ;;"
    // comes out as ".prs;quillmark", its blanks and empty entries dropped. DRT_END closes the
    // listing though the script text does not contain it.
    EXPECT_EQ(
        JoinedLines(world.channel.lines),
        JoinedLines({QStringLiteral("Diagnostic mode.  Nothing will be installed."),
                     QStringLiteral("List of installation steps follows..."), QStringLiteral("Immediate mode selected"),
                     QStringLiteral("DRT_TEMP (C:\\Apps)"), QStringLiteral("DRT_IF (0)"),
                     QStringLiteral("DRT_REGSTRING (HKEY_CURRENT_USER\\Software\\X\\Y)"),
                     QStringLiteral("DRT_DEL_REG_SECTION (HKEY_CURRENT_USER\\Software\\X)"),
                     QStringLiteral("DRT_DEREGISTER (.prs;quillmark)"), QStringLiteral("DRT_DEREGISTER (.pairs)"),
                     QStringLiteral("DRT_ENDIF ()"), QStringLiteral("DRT_FILE (a.txt)"), QStringLiteral("DRT_END ()"),
                     QStringLiteral("End of command list")}));
    // Not even the prefix folder may be made, yet a listing that reaches its end still counts as a
    // completed run.
    EXPECT_FALSE(QFileInfo::exists(world.prefix));
    EXPECT_EQ(world.state(), RunState::Completed);
}

// The first run installs two files dated kPackageDate; the later runs offer data.txt again under
// other dates with DRT_UPDATE, which makes the date decide whether it is replaced.
TEST(ScriptFiles, TheInventoryListsWhatWasWrittenAndUpdatesReplaceOnlyOlderFiles)
{
    ScriptWorld world;
    PackageBuilder first;
    first.addText(drt::DRT_TEMP, "C:\\Apps");
    first.addFile(drt::DRT_FILE, "bin\\tool", "#!/bin/sh\n", kPackageDate);
    first.addFile(drt::DRT_FILE, "data.txt", "old", kPackageDate);
    ASSERT_TRUE(world.run(first));
    const QString data = world.apps(QStringLiteral("data.txt"));
    const QString tool = world.apps(QStringLiteral("bin/tool"));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Installing files to: ") + QFileInfo(data).path()))
        << world.channel.lines.join(u'|').toStdString();
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Recreating file: ") + data));
    // Compared as a whole: the heading, an empty line, then the files in the order they were
    // written, each indented by two spaces and given by its full path, with the package's
    // backslash turned into a slash.
    EXPECT_EQ(world.inventory(), QStringList({QStringLiteral("The following files were created when installing "
                                                             "Quillmark:"),
                                              QString(), QStringLiteral("  ") + tool, QStringLiteral("  ") + data}));
    // The installed file carries the package's date, not the time of the install. The update cases
    // below depend on this, since it is the date they are compared with.
    EXPECT_EQ(PackageTimeOfFile(data), kPackageDate);
    // The shell script gets the owner's execute permission and the plain text file does not,
    // though neither record asks for it.
    EXPECT_EQ(QFileInfo(tool).permissions() & QFileDevice::ExeOwner, QFileDevice::ExeOwner);
    EXPECT_EQ(QFileInfo(data).permissions() & QFileDevice::ExeOwner, 0);
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("A list of the components installed has been saved in:")));

    struct Case {
        std::uint64_t date;
        const char* bytes;
        bool replaced;
    };
    // The order matters. The first two cases leave data.txt alone, so it still has kPackageDate
    // when the third arrives, and one second more is then enough to replace it. Were the newer
    // case first, the others would be compared with its later date.
    for (const Case& c : {Case{kPackageDate, "same date", false}, Case{kPackageDate - kDay, "older", false},
                          Case{kPackageDate + kSecond, "newer", true}}) {
        SCOPED_TRACE(c.bytes);
        const QByteArray before = Contents(data);
        PackageBuilder update;
        update.addText(drt::DRT_TEMP, "C:\\Apps");
        update.addText(drt::DRT_UPDATE, "");
        update.addFile(drt::DRT_FILE, "data.txt", c.bytes, c.date);
        ASSERT_TRUE(world.run(update));
        EXPECT_EQ(Contents(data), c.replaced ? QByteArray(c.bytes) : before);
        // The line is expected exactly when the file was kept. The last case expects none, so
        // lines from the earlier runs must not linger in the channel.
        EXPECT_EQ(world.channel.lines.contains(QStringLiteral("Already up to date: ") + data), !c.replaced);
        // The inventory tells what the latest run wrote: a file that was left alone is not in it,
        // although the first install had listed it.
        EXPECT_EQ(world.inventory().contains(QStringLiteral("  ") + data), c.replaced);
    }
}

// A full disc, as the writes of this process see it: a file grown past the size given
// fails with EFBIG, the signal it raises ignored. The limit goes with the object.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights. The limit holds for the whole process, every
    // thread included.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Left at its default action, SIGXFSZ would end the test process at the first oversized
        // write; ignored, it lets the write fail with EFBIG, an error the interpreter can report.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit goes back before the signal handler. The other way round, there would be a moment
    // when an oversized write could kill the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while the original is
    // still meant to hold them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A package file that cannot be written: the disc fills while the removal program is
// written, or a folder on its way cannot be made (a file stands there). The run names the
// file with the system's reason and goes on to the end, but says it is incomplete, never
// that it completed, exits non-zero, and writes no uninstall entry offering a removal
// whose program is not there.
TEST(ScriptFiles, AFileThatCannotBeWrittenFailsTheRunAndNoEntryNamesAMissingRemoval)
{
    struct UnwrittenCase {
        const char* name;
        const char* unwritten;  // under the prefix
        const char* reason;     // the failure line's start, after the prefix where it has one
        bool discFull;
        bool entry;  // the removal program is there, so the entry is too
    };
    // In the first case only the removal program is too large: its file would have to grow past
    // 65,536 bytes, while the others fit. In the second, a plain file named bin keeps
    // bin/quillmark from being written, but the removal program is, so its entry is expected.
    const UnwrittenCase cases[] = {
        {"the disc fills", "share/uninstall/remove", "", true, false},
        {"a file where a folder goes", "bin/quillmark", "Not a folder: ", false, true},
    };
    for (const UnwrittenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld world;
        // Opened apart from interpreting, so that the size limit can be laid around the
        // interpretation alone.
        ASSERT_TRUE(world.open(ProgramWithUninstallEntry(QByteArray(256 * 1024, '#'))));
        if (!c.discFull)
            ASSERT_TRUE(QDir().mkpath(world.prefix)
                        && QFile(world.prefix + QStringLiteral("/bin")).open(QIODevice::WriteOnly));
        {
            // The optional holds a limit only in the disc-full case, and builds it in place
            // because the class cannot be copied. The braces end it right after the
            // interpretation, so that the second install below has room again.
            std::optional<FileSizeLimit> full;
            if (c.discFull)
                full.emplace(64 * 1024);
            world.interpret();
        }
        const QString unwritten = world.prefix + QLatin1Char('/') + QLatin1String(c.unwritten);
        // A reference, not a copy: the second install further down changes what it shows, so the
        // checks on the failed run come before it.
        const QStringList& lines = world.channel.lines;
        const QStringList failed = lines.filter(QRegularExpression(QStringLiteral("^Failed to recreate file: ")));
        // Exactly one failure is expected, which shows that the run went on past it and wrote the
        // other files. It must be an assertion, as the checks below take the first element.
        ASSERT_EQ(failed.size(), 1) << JoinedLines(lines);
        if (*c.reason != '\0')
            EXPECT_TRUE(failed.first().startsWith(QStringLiteral("Failed to recreate file: ") + QLatin1String(c.reason)
                                                  + world.prefix))
                << failed.first().toStdString();
        // Error 2 is the system's code for a missing file, which is the cause in neither case; the
        // line has to give the real one.
        EXPECT_FALSE(failed.first().contains(QStringLiteral("Error 2"))) << failed.first().toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("Installation completed.")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Installation incomplete: these files could not be written:")));
        EXPECT_TRUE(lines.contains(QStringLiteral("  ") + unwritten)) << JoinedLines(lines);
        // Without its entry the program cannot be removed: the last line says so, and how to finish.
        EXPECT_EQ(lines.last(), c.entry ? QStringLiteral("  ") + unwritten
                                        : QStringLiteral("Quillmark is installed but its removal is not. Running the "
                                                         "installer again once there is room (or once the files above "
                                                         "can be written) finishes it."))
            << JoinedLines(lines);
        EXPECT_EQ(world.state(), RunState::Stopped);
        EXPECT_EQ(world.session->ExitStatus(SetupSession::Opening::Ready, world.state()), 1);
        // Holds when nothing is there and also when an empty file is; what must not remain is a
        // file with some of the content.
        EXPECT_FALSE(QFileInfo(unwritten).isFile() && QFileInfo(unwritten).size() > 0);
        const QString entry = UninstallFolderOf(world.prefix) + QStringLiteral("/Quillmark");
        // The two files of the entry stand or fall together: both are there when the removal
        // program was written, neither when it was not.
        EXPECT_EQ(QFileInfo::exists(entry + QStringLiteral(".ini")), c.entry);
        EXPECT_EQ(QFileInfo::exists(entry + QStringLiteral(".sh")), c.entry);
        if (c.discFull) {
            // With room again, running the installer again finishes it, as the run said.
            ASSERT_TRUE(world.run(ProgramWithUninstallEntry(QByteArray(256 * 1024, '#'))));
            EXPECT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);
            EXPECT_TRUE(QFileInfo::exists(entry + QStringLiteral(".sh")));
            EXPECT_FALSE(QFileInfo::exists(entry + QStringLiteral(".journal")));
        }
    }
}

// Another run holds the prefix (it has the prefix's folder locked): a second install
// waits, then says so and stops having written nothing, not even deleting what the
// first run's removal staged there; once the first has ended, it installs.
TEST(ScriptRuns, OneRunAtATimeInAPrefix)
{
    ScriptWorld world;
    const QString staged = world.prefix + QStringLiteral("/bin/.quillmark-removal-x");
    ASSERT_TRUE(QDir().mkpath(staged));
    ASSERT_TRUE(QFile(staged + QStringLiteral("/1")).open(QIODevice::WriteOnly));
    // Hidden is needed to see names starting with a dot, but the listing covers only the prefix's
    // top level. That is why the staged file, two folders down, is checked by itself later.
    const QStringList before = QDir(world.prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // With no wait the refusal comes at once instead of after the usual delay. The setting
    // outlives this world, so it is set to 5000 again after the last run.
    SetPrefixLockWait(0);
    {
        // A flock lock belongs to the open descriptor, not to the process, so this second opening
        // of the folder shuts out the run just as another process would. O_CLOEXEC keeps programs
        // started meanwhile from inheriting the descriptor, which would hold the lock after the
        // close.
        const int other = ::open(QFile::encodeName(world.prefix).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        ASSERT_TRUE(world.run(ProgramWithUninstallEntry()));
        ::close(other);
    }
    EXPECT_EQ(world.state(), RunState::Stopped);
    EXPECT_EQ(world.session->ExitStatus(SetupSession::Opening::Ready, world.state()), 1);
    // The refusal is the only line: the run stops before it reports or does anything else.
    EXPECT_EQ(
        world.channel.lines,
        QStringList{QStringLiteral("Another installation or removal of Quillmark is running in ") + world.prefix});
    EXPECT_EQ(QDir(world.prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_TRUE(QFileInfo::exists(staged + QStringLiteral("/1")));
    EXPECT_FALSE(QFileInfo::exists(world.prefix + QStringLiteral("/bin/quillmark")));

    ASSERT_TRUE(world.run(ProgramWithUninstallEntry()));
    SetPrefixLockWait(5000);
    EXPECT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);
    EXPECT_TRUE(QFileInfo::exists(world.prefix + QStringLiteral("/bin/quillmark")));
}

TEST(ScriptDependencies, PresentInAnAlternativeFolderMissingAbandonsAndTidiesUp)
{
    ScriptWorld world;
    world.verbose = true;
    const QString lib = world.root.filePath(QStringLiteral("lib"));
    QDir().mkpath(lib);
    QFile(lib + QStringLiteral("/libx.so")).open(QIODevice::WriteOnly);
    // Gives the library the very date its DRT_NEEDED record carries; an equal date counts as up to
    // date.
    SetFileTimeFromPackage(lib + QStringLiteral("/libx.so"), kPackageDate);
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\Apps");
    script.addText(drt::DRT_LOGNAME, "setup");
    script.addFile(drt::DRT_FILE, "early.txt", "early");
    // Two folders separated by a semicolon. The second is quoted because its name has a comma in
    // it, and it does not exist, which must do no harm.
    script.addText(drt::DRT_ALT_DEST, ("C:" + lib).toUtf8() + ";'C:/nowhere,really'").fileDate = kPackageDate;
    script.addText(drt::DRT_NEEDED, "libx.so").fileDate = kPackageDate;
    script.addText(drt::DRT_NEEDED, "liby.so").fileDate = kPackageDate;
    script.addText(drt::DRT_URL, "https://example.org/liby");
    script.addText(drt::DRT_DESIRABLE, "libz.so");
    script.addFile(drt::DRT_FILE, "late.txt", "late");
    ASSERT_TRUE(world.run(script));
    const QString early = world.apps(QStringLiteral("early.txt"));
    // The log takes its name from DRT_LOGNAME, with .txt added, and is still there to be read
    // after the tidy-up, unlike the inventory.
    const QStringList log = ScriptWorld::Lines(world.apps(QStringLiteral("setup.txt")));
    SCOPED_TRACE(JoinedLines(log));
    EXPECT_TRUE(log.contains(QStringLiteral("Dependency libx.so is up to date.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Missing dependency: liby.so")));
    EXPECT_TRUE(log.contains(QStringLiteral("Aborting because mandatory omissions (6)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Installation abandoned because of missing dependencies")));
    const QStringList& lines = world.channel.lines;
    const qsizetype abandoned = lines.indexOf(QStringLiteral("Installation abandoned because some of the components"));
    ASSERT_GE(abandoned, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.value(abandoned + 1),
              QStringLiteral(" required to run this application are missing or out of date."));
    EXPECT_TRUE(lines.contains(QStringLiteral("Deleted ") + early));
    EXPECT_TRUE(lines.contains(QStringLiteral("Temporary files tidied-up.")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Installation completed.")));
    EXPECT_FALSE(QFileInfo::exists(early));
    EXPECT_FALSE(QFileInfo::exists(world.apps(QStringLiteral("late.txt"))));
    EXPECT_FALSE(QFileInfo::exists(world.apps(QStringLiteral("Installation Inventory.txt"))));
    const RunOutcome& outcome = world.session->outcome();
    EXPECT_TRUE(outcome.abandon);  // the later desirable one does not lift it
    // Both missing libraries count, so dependencies are still examined after liby.so has already
    // decided the abandon.
    EXPECT_EQ(outcome.missingCount, 2);
    EXPECT_EQ(outcome.missingList, QStringLiteral("liby.so, libz.so"));
    EXPECT_EQ(outcome.dependencyProgram, QStringLiteral("https://example.org/liby"));
    EXPECT_EQ(world.session->ExitStatus(SetupSession::Opening::Ready, world.state()), 1);
}

// A program that exits with 3 does not fail the install: its code goes into the inventory and the
// run still completes. Only a program that cannot be started brings the failure line.
TEST(ScriptPrograms, ProgramsReportTheirExitOrWhyTheyCouldNotStart)
{
    struct Case {
        const char* bytes;
        const char* inventoryTail;  // after the path; "" for none
        const char* abort;          // the last window line
    };
    const Case cases[] = {
        {"#!/bin/sh\nexit 0\n", " run OK", "Installation completed."},
        {"#!/bin/sh\nexit 3\n", " exited with code 3", "Installation completed."},
        {"plain text\n", "", "Failed to run executable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ScriptWorld world;
        PackageBuilder script;
        script.addText(drt::DRT_TEMP, "C:\\Apps");
        script.addFile(drt::DRT_RUNNOW, "prog", c.bytes);
        ASSERT_TRUE(world.run(script));
        const QString path = world.apps(QStringLiteral("prog"));
        EXPECT_TRUE(world.channel.lines.contains(QLatin1String(c.abort))) << JoinedLines(world.channel.lines);
        // For the program that could not start, three lines in a row are expected: the heading,
        // the path and the error. 0x0000000D is 13, the system's EACCES, hence "Permission
        // denied".
        if (*c.inventoryTail != '\0')
            EXPECT_TRUE(world.inventory().contains(path + QLatin1String(c.inventoryTail)));
        else
            EXPECT_EQ(world.channel.lines.mid(world.channel.lines.indexOf(QStringLiteral("Failed to run:")), 3),
                      QStringList({QStringLiteral("Failed to run:"), QStringLiteral("  ") + path,
                                   QStringLiteral("  Error 0x0000000D: Permission denied")}));
    }
}

TEST(ScriptPrograms, ACancelStopsTheWaitForARunningProgramAtOnce)
{
    ScriptWorld world;
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\Apps");
    // A program that runs until it is killed, saying where it is once it runs; it keeps
    // none of the test's output open.
    QTemporaryDir scratch;
    const QString pidFile = scratch.filePath(QStringLiteral("sleeper.pid"));
    // The shell writes its own process id and then, through exec, becomes the sleep, so the id in
    // the file is that of the sleeping program and not of a parent shell.
    script.addFile(
        drt::DRT_RUNNOW, "sleeper",
        "#!/bin/sh\necho $$ > '" + QFile::encodeName(pidFile) + "'\nexec sleep 600 </dev/null >/dev/null 2>&1\n");
    ASSERT_TRUE(world.open(script));
    PackageReader& reader = world.session->reader();
    // Gives 0 while the file is missing or still empty, so a result above 0 means that the program
    // has started.
    const auto sleeperPid = [&pidFile] {
        QFile file(pidFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    };
    // Set by the test's thread and read by the canceller. Without it, a program that never started
    // would leave the canceller looping and the join below waiting for ever.
    std::atomic<bool> interpreted = false;
    std::thread canceller([&] {
        // Cancel once the program runs (or the run has ended without running it).
        while (sleeperPid() <= 0 && !interpreted)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        reader.setRunState(RunState::CancelAsked);
    });
    world.interpret();
    interpreted = true;
    canceller.join();
    const pid_t sleeper = sleeperPid();
    // This must be an assertion: with 0 as the process id, the SIGKILL below would go to the
    // test's own process group.
    ASSERT_GT(sleeper, 0) << JoinedLines(world.channel.lines);
    // The run ended while the program still ran: it did not wait for it.
    EXPECT_EQ(::kill(sleeper, 0), 0);
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Aborted by user")));
    EXPECT_FALSE(world.channel.lines.contains(QStringLiteral("Installation completed.")));
    EXPECT_EQ(world.state(), RunState::Stopped);
}

TEST(ScriptFiles, FilesMarkedForDeletionGoWhenTheRunEnds)
{
    ScriptWorld world;
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\Apps");
    script.addFile(drt::DRT_FILE, "old\\a.txt", "a");
    script.addFile(drt::DRT_FILE, "old\\b.txt", "b");
    script.addFile(drt::DRT_FILE, "keep.txt", "k");
    // The trailing backslash names a folder: both files in it are marked, and the folder itself
    // goes with them.
    script.addText(drt::DRT_DEL_ON_REBOOT, "old\\");
    // No record installed this file, so marking it only yields a line saying that it is no longer
    // there.
    script.addText(drt::DRT_DEL_ON_REBOOT, "gone.txt");
    ASSERT_TRUE(world.run(script));
    const QString old = world.apps(QStringLiteral("old"));
    // contains() on a list matches whole lines, so the expected texts here must equal the run's
    // output letter for letter.
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Marked 2 files %1 for deletion").arg(old)))
        << JoinedLines(world.channel.lines);
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Madking %1 for deletion").arg(old)));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("File no longer exists: ")
                                             + world.apps(QStringLiteral("gone.txt"))));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(world.apps(QStringLiteral("keep.txt"))));
}

// The program's record comes before that of data.txt, which it reads, so done.txt can hold
// "payload" only if the program waited until the other files were written.
TEST(ScriptPrograms, TheEndProgramRunsLastAndTheFilesItNeededAreTidiedAway)
{
    ScriptWorld world;
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\Temp");
    // The relative names rely on the program being started in its own folder, Temp. It writes its
    // result one level up, in the prefix, where the tidy-up of Temp does not reach it.
    script.addFile(drt::DRT_RUNATEND, "setup.sh", "#!/bin/sh\ncat data.txt > ../done.txt\n");
    script.addFile(drt::DRT_FILE, "data.txt", "payload");
    ASSERT_TRUE(world.run(script));
    EXPECT_EQ(Contents(world.prefix + QStringLiteral("/done.txt")), "payload");
    const QString temp = world.prefix + QStringLiteral("/Temp");
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/setup.sh")));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/data.txt")));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/Installation Inventory.txt")));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Temporary files tidied-up.")));
    EXPECT_EQ(world.channel.lines.last(), QStringLiteral("Installation completed."));
    EXPECT_EQ(world.state(), RunState::Completed);
}

TEST(ScriptPrograms, ACancelDuringACopyEndsTheRunWithoutThePartFile)
{
    ScriptWorld world;
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\Apps");
    // 64 MiB, so that the copy lasts long enough for the cancel to arrive while it is under way.
    script.addFile(drt::DRT_FILE, "big.bin", QByteArray(64 << 20, 'b'));
    script.addFile(drt::DRT_FILE, "after.txt", "after");
    ASSERT_TRUE(world.open(script));
    PackageReader& reader = world.session->reader();
    // This loop ends only when the channel reports a copy, so the script has to reach one, or the
    // join below would not return.
    std::thread canceller([&world, &reader] {
        // Asked once the copy has begun.
        while (!world.channel.copying)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reader.setRunState(RunState::CancelAsked);
    });
    world.interpret();
    canceller.join();
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Cancelled by user."))) << JoinedLines(world.channel.lines);
    EXPECT_FALSE(world.channel.lines.contains(QStringLiteral("Installation completed.")));
    EXPECT_FALSE(QFileInfo::exists(world.apps(QStringLiteral("big.bin"))));
    // The record after the cancelled one is not carried out either.
    EXPECT_FALSE(QFileInfo::exists(world.apps(QStringLiteral("after.txt"))));
    EXPECT_EQ(world.state(), RunState::Stopped);
}

}  // namespace
}  // namespace qm
