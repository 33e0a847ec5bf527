// quillmark-setup itself: alone it holds the marker in its image yet finds no
// package; with a package appended by mkpackage it runs unattended to the end.
#include "installer/DrtCommands.h"
#include "tests/installer/InstallerTestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <sys/stat.h>

namespace qm {
namespace {

// The built setup program is run as a child process, mostly with a package appended to a copy of
// its own bytes, and judged by its exit status, its output and the files it leaves. Tests of good
// packages expect status 0 and, in one, start the program that was installed. Tests of refused
// packages list the case folder and the prefix just before the run and compare both afterwards, so
// a stray write, deletion or change of mode beside the prefix shows up.
struct SetupRun {
    // Stays -1 when the program does not start, crashes or runs past the time limit. Since that
    // also differs from 0, the refusal tests check the text on stderr as well.
    int status = -1;
    QString errors;
    QString output;
};

SetupRun RunSetupProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Setting an environment replaces the inherited one, so the system's is copied first and one
    // variable added. The offscreen platform lets the Qt program run where there is no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    SetupRun run;
    // The exit code means something only after a normal exit, so a crash is kept apart from a
    // status the program chose. QProcess goes on buffering both output channels during the wait,
    // so a talkative child does not block on a full pipe.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

// Gives an empty array when the program cannot be read; the refusal tests assert against that
// before building on the image.
QByteArray SetupProgramImage()
{
    QFile file(QStringLiteral(QUILLMARK_SETUP_PROGRAM));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SetupProgram, AloneItFindsNoPackageThoughItsImageHoldsTheMarker)
{
    const QByteArray image = SetupProgramImage();
    // The marker is searched for by its stated size and not as a null-terminated string. It is
    // asserted first because the rest of the test means little unless the bare image contains it.
    ASSERT_GE(image.indexOf(QByteArray(drt::kAppendixMarker, drt::kAppendixMarkerSize)), 0);
    QTemporaryDir dir;
    const SetupRun run = RunSetupProgram(QStringLiteral(QUILLMARK_SETUP_PROGRAM),
                                         {QStringLiteral("--unattended"), QStringLiteral("--prefix"), dir.path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Diagnostics:Install information not found.")))
        << run.errors.toStdString();
}

TEST(SetupProgram, WithAnAppendedPackageItRunsUnattendedToTheEnd)
{
    PackageBuilder builder;
    builder.addText(drt::DRT_PROVIDER, "Pellmont");
    builder.addTitle("Quillmark", 0);
    // A message box would normally wait for someone to answer it. Reaching status 0 shows that the
    // unattended run gets past it by itself.
    builder.addText(drt::DRT_MSGBOX, "Hello");
    builder.addEnd();
    PackageFile package(builder.appendTo(SetupProgramImage()));
    // The package is written as an ordinary file, so it takes over the setup program's
    // permissions, among them the right to execute.
    QFile::setPermissions(package.path, QFile::permissions(QStringLiteral(QUILLMARK_SETUP_PROGRAM)));
    const SetupRun run = RunSetupProgram(package.path, {QStringLiteral("--unattended"), QStringLiteral("--prefix"),
                                                        package.folder(QStringLiteral("prefix"))});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    // Here the bare program is pointed at a package path that does not exist, which gives the same
    // status 2 as finding no package in itself.
    const SetupRun missing = RunSetupProgram(
        QStringLiteral(QUILLMARK_SETUP_PROGRAM),
        {QStringLiteral("--unattended"), QStringLiteral("--package"), package.folder(QStringLiteral("nothing.bin"))});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("not found"))) << missing.errors.toStdString();
}

TEST(SetupProgram, ItInstallsTheProgramWhichThenAnswersItsVersion)
{
    QFile program(QStringLiteral(QUILLMARK_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    PackageBuilder builder;
    builder.addTitle("Quillmark", 0);
    builder.addText(drt::DRT_TEMP, "C:\\");
    builder.addFile(drt::DRT_FILE, "bin\\quillmark", program.readAll());
    builder.addEnd();
    PackageFile package(builder.appendTo(SetupProgramImage()));
    QFile::setPermissions(package.path, QFile::permissions(QStringLiteral(QUILLMARK_SETUP_PROGRAM)));
    const QString prefix = package.folder(QStringLiteral("prefix"));
    const SetupRun run =
        RunSetupProgram(package.path, {QStringLiteral("--unattended"), QStringLiteral("--prefix"), prefix});
    // An assertion, because the next step starts the installed file. That step also proves the
    // file was left executable, as it could not run otherwise.
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const SetupRun version = RunSetupProgram(prefix + QStringLiteral("/bin/quillmark"), {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.toStdString(), "Quillmark " QUILLMARK_VERSION "\n");
}

// Everything under a folder but the prefix and the package: each file's kind, mode and bytes.
QMap<QString, QByteArray> FilesBeside(const QString& root, const QString& prefix)
{
    QMap<QString, QByteArray> files;
    // Hidden and System bring in dot files, broken links and special files, which a plain listing
    // would pass over. Links to folders are listed but not entered, as FollowSymlinks is not
    // given.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The slash after the prefix keeps the prefix folder itself in the map, with its mode, and
        // keeps a neighbour whose name merely begins the same way. What lies inside the prefix is
        // compared by PrefixEntries.
        if (path.startsWith(prefix + QLatin1Char('/')) || path.endsWith(QLatin1String("package.bin")))
            continue;
        // lstat describes a link and not its target, so a link replaced by a file would show. The
        // mode is in octal and includes the file type: a regular file readable and writable by its
        // owner alone gives "100600:" followed by its bytes.
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        QByteArray entry = QByteArray::number(info.st_mode, 8) + ':';
        QFile file(path);
        // Only regular files are read; opening something like a pipe could block the test.
        if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
            entry += file.readAll();
        files.insert(path, entry);
    }
    return files;
}

// Lists relative names without modes or contents: with the prefix /t/p, the entry /t/p/a/b becomes
// a/b. The names are sorted because QDirIterator promises no order, and two lists are compared
// directly.
QStringList PrefixEntries(const QString& prefix)
{
    QStringList entries;
    QDirIterator it(prefix, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(prefix.size() + 1);
    entries.sort();
    return entries;
}

// True only when the whole array was accepted, so a short write counts as failure. The folder must
// already exist, and an existing file is overwritten.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A crafted package run unattended in a case folder "<case>" holding the prefix two
// levels down and files beside it. Each script is: the install folder, a log, a good
// file "a", then the file named here (%CASE% standing for the case folder), then the
// record given, if any.
struct CraftedCase {
    const char* name;
    QByteArray fileName;
    int after;                 // a record after the file: none (0), a missing needed dependency, a program
    std::uint64_t dataLength;  // the file's declared data length, when not 0
    bool cut;                  // the package ends inside the file's data
    bool linkInPrefix;         // prefix/x is a link to <case>/victim.txt before the run
    const char* reason;        // what stderr names, %CASE% and %PREFIX% replaced
};

TEST(SetupProgram, CraftedPackagesAreRefusedWithTheirReasonAndChangeNothing)
{
    const QByteArray image = SetupProgramImage();
    ASSERT_FALSE(image.isEmpty());
    // Written as it stands into a list with one name per line, this single name would read as two:
    // the log's name and a path beside the prefix. The expected message shows the line feed as a
    // visible \n.
    const QByteArray victimName = "setup-log.txt\n %CASE%/victim.txt";
    // The line feed name is tried with two different records after it, and the refusal must be the
    // same. A declared length of 2^40 bytes runs past the end of the package just as a cut file
    // does, so both give the same reason.
    const CraftedCase cases[] = {
        {"line feed", victimName, drt::DRT_NEEDED, 0, false, false,
         "Illegal file name in install file: setup-log.txt\\n %CASE%/victim.txt"},
        {"line feed, a program at the end", victimName, drt::DRT_RUNATEND, 0, false, false,
         "Illegal file name in install file: setup-log.txt\\n %CASE%/victim.txt"},
        {"parent folder", "..\\x", 0, 0, false, false, "Illegal file name in install file: ..\\x"},
        {"parent folder, forward slash", "../x", 0, 0, false, false, "Illegal file name in install file: ../x"},
        {"absolute", "%CASE%/victim.txt", 0, 0, false, false, "Illegal file name in install file: %CASE%/victim.txt"},
        {"drive", "C:\\x", 0, 0, false, false, "Illegal file name in install file: C:\\x"},
        {"link in the prefix", "x", 0, 0, false, true, "Refused to write through the symbolic link %PREFIX%/x"},
        {"cut download", "big", 0, 0, true, false, "The download is incomplete"},
        {"data length of 2^40", "huge", 0, std::uint64_t(1) << 40, false, false, "The download is incomplete"},
    };
    for (const CraftedCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString caseFolder = dir.path();
        // The prefix lies deep enough that a name climbing out of it still ends inside the case
        // folder, where the snapshot sees it: ..\x would land in a/b/x.
        const QString prefix = caseFolder + QStringLiteral("/a/b/prefix");
        const auto expand = [&](QString text) {
            return text.replace(QStringLiteral("%CASE%"), caseFolder).replace(QStringLiteral("%PREFIX%"), prefix);
        };
        ASSERT_TRUE(QDir().mkpath(prefix));
        ASSERT_TRUE(WriteBytes(caseFolder + QStringLiteral("/victim.txt"), "victim\n"));
        // A known, narrow mode makes a change of permissions visible as well as a change of
        // contents.
        QFile::setPermissions(caseFolder + QStringLiteral("/victim.txt"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(WriteBytes(caseFolder + QStringLiteral("/a/beside.txt"), "beside\n"));
        // The package also installs a file called x, so following this link would overwrite
        // victim.txt. The link is made before the prefix is listed and so belongs to the expected
        // entries.
        if (c.linkInPrefix)
            ASSERT_TRUE(QFile::link(caseFolder + QStringLiteral("/victim.txt"), prefix + QStringLiteral("/x")));
        const QStringList prefixBefore = PrefixEntries(prefix);

        PackageBuilder builder;
        builder.addTitle("Quillmark", 0);
        builder.addText(drt::DRT_TEMP, "C:\\");
        builder.addText(drt::DRT_LOGNAME, "setup-log.txt");
        // A good file comes before the bad one. If it or the log were left behind after the
        // refusal, the prefix listing would differ.
        builder.addFile(drt::DRT_FILE, "a", "a");
        // The data begins with a text that can be found again in the finished package. The length
        // is changed through the returned record, which has to happen before appendTo produces the
        // bytes.
        PackageRecord& file = builder.addFile(drt::DRT_FILE, expand(QString::fromUtf8(c.fileName)).toUtf8(),
                                              QByteArray("cut here") + QByteArray(300000, 'q'));
        if (c.dataLength != 0)
            file.dataLength = c.dataLength;
        if (c.after == drt::DRT_NEEDED)
            builder.addText(drt::DRT_NEEDED, "missing.so");
        else if (c.after == drt::DRT_RUNATEND)
            builder.addFile(drt::DRT_RUNATEND, "end.sh", "#!/bin/sh\nexit 0\n");
        builder.addEnd();
        QByteArray bytes = builder.appendTo(image);
        // Searching from the end finds the file's data even if the program image held the same
        // text. Of its 300008 bytes 1000 remain, the 8 of the text and 992 of the filling, so the
        // package ends inside the file.
        if (c.cut)
            bytes.truncate(bytes.lastIndexOf("cut here") + 1000);
        const QString packagePath = caseFolder + QStringLiteral("/package.bin");
        ASSERT_TRUE(WriteBytes(packagePath, bytes));
        QFile::setPermissions(packagePath, QFile::permissions(QStringLiteral(QUILLMARK_SETUP_PROGRAM)));
        // Taken last, when the package and its permissions are in place, so that the run alone can
        // account for a difference.
        const QMap<QString, QByteArray> besideBefore = FilesBeside(caseFolder, prefix);

        const SetupRun run =
            RunSetupProgram(packagePath, {QStringLiteral("--unattended"), QStringLiteral("--prefix"), prefix});
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.errors.contains(expand(QString::fromUtf8(c.reason)))) << run.errors.toStdString();
        EXPECT_EQ(FilesBeside(caseFolder, prefix), besideBefore);
        EXPECT_EQ(PrefixEntries(prefix), prefixBefore);
    }
}

// A package whose deletion or folder goes through prefix/sub, a link to a folder beside
// the prefix, or out of the prefix by its name: refused, and nothing outside or in the
// prefix changes.
TEST(SetupProgram, DeletionsAndFoldersThroughALinkOrOutOfThePrefixChangeNothing)
{
    const QByteArray image = SetupProgramImage();
    ASSERT_FALSE(image.isEmpty());
    struct Case {
        const char* name;
        int command;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"delete", drt::DRT_DELETE, "sub\\victim2.txt", "Refused to write through the symbolic link %PREFIX%/sub"},
        {"delete at the end", drt::DRT_DEL_ON_REBOOT, "sub\\victim2.txt",
         "Refused to write through the symbolic link %PREFIX%/sub"},
        {"make a folder", drt::DRT_MAKEDIR, "C:\\sub\\newdir",
         "Refused to write through the symbolic link %PREFIX%/sub"},
        {"delete outside", drt::DRT_DELETE, "..\\..\\..\\victim.txt",
         "Illegal file name in install file: ..\\..\\..\\victim.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString caseFolder = dir.path();
        const QString prefix = caseFolder + QStringLiteral("/a/b/prefix");
        ASSERT_TRUE(QDir().mkpath(prefix));
        ASSERT_TRUE(QDir().mkpath(caseFolder + QStringLiteral("/dir")));
        ASSERT_TRUE(WriteBytes(caseFolder + QStringLiteral("/victim.txt"), "victim\n"));
        ASSERT_TRUE(WriteBytes(caseFolder + QStringLiteral("/dir/victim2.txt"), "victim2\n"));
        // Followed, this link would let the package delete victim2.txt or make a folder in dir.
        // The prefix listing holds just the link's name, while dir and its contents are covered by
        // the snapshot beside the prefix.
        ASSERT_TRUE(QFile::link(caseFolder + QStringLiteral("/dir"), prefix + QStringLiteral("/sub")));
        const QStringList prefixBefore = PrefixEntries(prefix);

        PackageBuilder builder;
        builder.addTitle("Quillmark", 0);
        builder.addText(drt::DRT_TEMP, "C:\\");
        builder.addFile(drt::DRT_FILE, "a", "a");
        builder.addText(c.command, c.text);
        builder.addEnd();
        const QString packagePath = caseFolder + QStringLiteral("/package.bin");
        ASSERT_TRUE(WriteBytes(packagePath, builder.appendTo(image)));
        QFile::setPermissions(packagePath, QFile::permissions(QStringLiteral(QUILLMARK_SETUP_PROGRAM)));
        const QMap<QString, QByteArray> besideBefore = FilesBeside(caseFolder, prefix);

        const SetupRun run =
            RunSetupProgram(packagePath, {QStringLiteral("--unattended"), QStringLiteral("--prefix"), prefix});
        EXPECT_NE(run.status, 0);
        // Just the prefix is filled in here, since none of these reasons mentions the case folder.
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.reason).replace(QStringLiteral("%PREFIX%"), prefix)))
            << run.errors.toStdString();
        EXPECT_EQ(FilesBeside(caseFolder, prefix), besideBefore);
        EXPECT_EQ(PrefixEntries(prefix), prefixBefore);
    }
}

}  // namespace
}  // namespace qm
