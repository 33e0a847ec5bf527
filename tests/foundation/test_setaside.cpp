// Setting aside what stands under a name of a shared folder: never over what was kept
// before, whatever stands under the kept names, and a link moved as itself.
#include "program/foundation/SetAside.h"

#include "program/foundation/SharedFolder.h"
#include "program/foundation/Trace.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// Plants files, folders, links and FIFOs in temporary directories, sets them aside, and checks the
// kept name, the bytes, the reason given and the trace. The kept name is the old one with ".bad",
// then ".bad.1" and onwards up to kSetAsideNumberedNames, and after those a drawn number; when
// that is taken too, the result is EEXIST and nothing moves. The trace and the number source are
// set on SharedFolder itself and outlast a test unless they are put back. The closing test
// compares paths through SharedFolder and sets nothing aside.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
    // the expected bytes fails in a readable way.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion leaves only this helper. The calling test is marked as failed but runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool IsLink(const QString& path)
{
    struct stat info {};
    // lstat looks at the name itself, where stat would follow the link and describe its target. A
    // link whose target is gone therefore still counts as a link, and a missing name gives false.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(SetAside, NeverReplacesWhatWasKeptBeforeAndTakesTheNextFreeName)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("tpTickLog.txt"));
    // Three times over: each plant is kept beside the ones before.
    for (int round = 0; round < 3; ++round) {
        // Each round writes different bytes, so the checks after the loop can tell which round
        // ended up under which name.
        Write(log, "round " + QByteArray::number(round));
        const SetAsideResult kept = SetAside(log);
        ASSERT_TRUE(kept.done()) << kept.errorText().toStdString();
        // Round 0 takes ".bad", round 1 ".bad.1" and round 2 ".bad.2": the first kept name carries
        // no number.
        EXPECT_EQ(kept.keptAs, log + (round == 0 ? QStringLiteral(".bad") : QStringLiteral(".bad.%1").arg(round)));
        EXPECT_FALSE(QFile::exists(log));
    }
    EXPECT_EQ(Bytes(log + QStringLiteral(".bad")), "round 0");
    EXPECT_EQ(Bytes(log + QStringLiteral(".bad.1")), "round 1");
    EXPECT_EQ(Bytes(log + QStringLiteral(".bad.2")), "round 2");
}

TEST(SetAside, AFolderOrLinkUnderTheKeptNameIsPassedOverAndALinkMovesAsItself)
{
    QTemporaryDir dir;
    // The links' target lives in a directory of its own, so a move or a write that followed a link
    // would show there.
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("secret.txt"));
    Write(target, "SECRET");
    const QString name = dir.filePath(QStringLiteral("audit.txt"));
    // With a folder on ".bad" and a link on ".bad.1", the first free name is ".bad.2". Both count
    // as taken, although neither is a regular file.
    ASSERT_TRUE(QDir().mkdir(name + QStringLiteral(".bad")));
    ASSERT_TRUE(QFile::link(target, name + QStringLiteral(".bad.1")));
    ASSERT_TRUE(QFile::link(target, name));

    const SetAsideResult kept = SetAside(name);
    ASSERT_TRUE(kept.done()) << kept.errorText().toStdString();
    EXPECT_EQ(kept.keptAs, name + QStringLiteral(".bad.2"));
    // The link itself was renamed. Had its target been copied or moved instead, the kept name
    // would hold a regular file.
    EXPECT_TRUE(IsLink(kept.keptAs));
    EXPECT_TRUE(QFileInfo(name + QStringLiteral(".bad")).isDir());
    EXPECT_TRUE(IsLink(name + QStringLiteral(".bad.1")));
    EXPECT_EQ(Bytes(target), "SECRET");
}

TEST(SetAside, AClaimedFileIsKeptUnderItsOwnName)
{
    QTemporaryDir dir;
    const QString board = dir.filePath(QStringLiteral("tpBoard-7.txt"));
    Write(board + QStringLiteral(".bad"), "first");
    Write(board + QStringLiteral(".claimed"), "second");
    // The first argument is the file that moves, the second the name its kept names are built
    // from. Since ".bad" is taken, the file becomes "tpBoard-7.txt.bad.1", with no trace of
    // ".claimed" in the name.
    const SetAsideResult kept = SetAsideAs(board + QStringLiteral(".claimed"), board);
    EXPECT_EQ(kept.keptAs, board + QStringLiteral(".bad.1"));
    EXPECT_EQ(Bytes(board + QStringLiteral(".bad")), "first");
    EXPECT_EQ(Bytes(board + QStringLiteral(".bad.1")), "second");
}

TEST(SetAside, FailureSaysWhyAndLeavesTheNameAsItWas)
{
    QTemporaryDir dir;
    const SetAsideResult missing = SetAside(dir.filePath(QStringLiteral("nothing")));
    EXPECT_FALSE(missing.done());
    // The error is the errno of the failed step, so callers can tell a name that was not there
    // from other failures.
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(missing.errorText().isEmpty());

    // A name so long that no kept name can be made from it.
    const QString longest = dir.filePath(QString(253, u'n'));
    // Common Linux file systems allow 255 bytes in a name. The 253 letters fit, but with ".bad"
    // they come to 257, so the file can be created while no kept name for it can.
    Write(longest, "planted");
    const SetAsideResult tooLong = SetAside(longest);
    EXPECT_FALSE(tooLong.done());
    EXPECT_EQ(tooLong.error, ENAMETOOLONG);
    EXPECT_FALSE(tooLong.errorText().isEmpty());
    EXPECT_EQ(Bytes(longest), "planted");
    // EEXIST gets a wording of its own, because here it means that the names tried were all taken.
    EXPECT_EQ(SetAsideErrorText(EEXIST), QStringLiteral("no free name to keep it under"));
}

// Names planted beforehand under every numbered kept name cannot stop a set aside (and
// with it the evening): a name no planter can foresee is taken.
TEST(SetAside, EveryNumberedNameTakenStillLeavesAFreeName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("log.txt"));
    Write(name + QStringLiteral(".bad"), "kept");
    // Files stand on the even numbers and folders on the odd ones, so both kinds have to be passed
    // over. The checks at the end look at one of each.
    for (int n = 1; n <= kSetAsideNumberedNames; ++n) {
        const QString taken = name + QStringLiteral(".bad.%1").arg(n);
        if (n % 2 == 0)
            Write(taken, "kept");
        else
            ASSERT_TRUE(QDir().mkdir(taken));
    }
    // Three rounds show that running out of numbered names is no one-time escape: each round needs
    // a further free name, and the ones kept in earlier rounds stay where they are.
    for (int round = 0; round < 3; ++round) {
        Write(name, "planted " + QByteArray::number(round));
        const SetAsideResult kept = SetAside(name);
        ASSERT_TRUE(kept.done()) << kept.errorText().toStdString();
        const QString suffix = kept.keptAs.mid(name.size());
        bool numbered = false;
        // Skipping the five characters of ".bad." must leave a plain positive number. The
        // conversion sets numbered before the last operand reads it, so the order within this
        // condition matters.
        EXPECT_TRUE(suffix.startsWith(QStringLiteral(".bad.")) && suffix.mid(5).toULongLong(&numbered) > 0 && numbered)
            << suffix.toStdString();
        EXPECT_EQ(Bytes(kept.keptAs), "planted " + QByteArray::number(round));
        EXPECT_FALSE(QFile::exists(name));
    }
    EXPECT_EQ(Bytes(name + QStringLiteral(".bad")), "kept");
    EXPECT_EQ(Bytes(name + QStringLiteral(".bad.2")), "kept");
    EXPECT_TRUE(QFileInfo(name + QStringLiteral(".bad.1")).isDir());
}

// With every name it could be kept under taken (the random one drawn foreseeably here),
// nothing moves, nothing kept before is replaced, and the trace says why; once a name is
// free the next set-aside takes it and the trace says where it went.
TEST(SetAside, NoFreeNameMovesNothingAndEveryOutcomeIsTraced)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    FakeClock clock;
    Trace trace(dir.filePath(QStringLiteral("diagnostics")), clock);
    ASSERT_TRUE(QDir().mkpath(trace.folder()));
    const QString folder = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Installs the trace and a fixed number source, and takes both out again in its destructor,
    // also when an assertion leaves the test early. It is declared after the trace and so
    // destroyed before it, which means SharedFolder never holds a pointer to a trace that is gone.
    struct Seams {
        explicit Seams(const Trace& trace) : trace_(trace)
        {
            SharedFolder::SetTrace(&trace_);
            // With the drawn number fixed at 4242, the name ".bad.4242" can be occupied
            // beforehand.
            SharedFolder::SetNumberSource([] { return quint64{4242}; });
        }
        ~Seams()
        {
            SharedFolder::SetNumberSource(nullptr);
            SharedFolder::UnsetTrace(&trace_);
        }
        const Trace& trace_;
    } seams(trace);

    const QString target = outside.filePath(QStringLiteral("secret.txt"));
    Write(target, "SECRET");
    const QString name = folder + QStringLiteral("/tpInfo.xml");
    ASSERT_TRUE(QFile::link(target, name));
    QStringList taken{name + QStringLiteral(".bad"), name + QStringLiteral(".bad.4242")};
    for (int n = 1; n <= kSetAsideNumberedNames; ++n)
        taken << name + QStringLiteral(".bad.%1").arg(n);
    // Each file holds its own path, so the later comparison reveals a file that was overwritten as
    // well as two that changed places.
    for (const QString& kept : taken)
        Write(kept, QFile::encodeName(kept));

    // Reads the trace file afresh on each call and compares only the end of each line, so whatever
    // the trace puts in front of the message does not matter.
    const auto tracedLineEnding = [&](const QString& end) {
        QString text = QString::fromLatin1(Bytes(trace.filePath()));
        text.remove(u'\r');
        const QStringList lines = text.split(u'\n');
        return std::any_of(lines.begin(), lines.end(), [&end](const QString& line) { return line.endsWith(end); });
    };
    const SetAsideResult full = SetAside(name);
    EXPECT_FALSE(full.done());
    // The plain name, the numbered names and the drawn one are all occupied, so the search ends
    // with EEXIST and the link stays under its old name.
    EXPECT_EQ(full.error, EEXIST);
    EXPECT_EQ(full.errorText(), QStringLiteral("no free name to keep it under"));
    EXPECT_TRUE(IsLink(name)) << "left where it stands";
    for (const QString& kept : taken)
        EXPECT_EQ(Bytes(kept), QFile::encodeName(kept)) << kept.toStdString();
    EXPECT_EQ(Bytes(target), "SECRET");
    // A refusal that could not be completed is traced in one line, with the reason for refusing
    // first and the reason the move failed after it.
    EXPECT_TRUE(tracedLineEnding(QStringLiteral("File tpInfo.xml in ") + folder
                                 + QStringLiteral(" refused: it is a symbolic link, and it could not be set aside: "
                                                  "no free name to keep it under")));

    // Only the drawn name is freed. The numbered ones are still occupied, so the next attempt
    // passes over them and reaches 4242 again.
    ASSERT_TRUE(QFile::remove(name + QStringLiteral(".bad.4242")));
    const SetAsideResult freed = SetAside(name);
    EXPECT_EQ(freed.keptAs, name + QStringLiteral(".bad.4242"));
    EXPECT_TRUE(IsLink(freed.keptAs));
    EXPECT_TRUE(tracedLineEnding(QStringLiteral("File tpInfo.xml in ") + folder
                                 + QStringLiteral(" refused: it is a symbolic link. Kept as tpInfo.xml.bad.4242")));
}

// What was set aside is said as it is: a file of another account is not "a link".
TEST(SetAside, TheReasonSaysWhatStoodThere)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target"));
    Write(target, "outside");
    const QByteArray targetName = QFile::encodeName(target);
    // Each row plants one kind of thing with a system call that returns 0 on success. Hard links
    // cannot cross file systems, so the row that makes one relies on both temporary directories
    // being on the same one.
    const struct {
        const char* name;
        std::function<int(const QByteArray&)> plant;
        QString reason;
    } cases[] = {
        {"link", [&](const QByteArray& at) { return ::symlink(targetName.constData(), at.constData()); },
         QStringLiteral("it is a symbolic link")},
        {"folder", [](const QByteArray& at) { return ::mkdir(at.constData(), 0700); },
         QStringLiteral("it is a folder")},
        {"fifo", [](const QByteArray& at) { return ::mkfifo(at.constData(), 0600); }, QStringLiteral("it is a FIFO")},
        {"hard", [&](const QByteArray& at) { return ::link(targetName.constData(), at.constData()); },
         QStringLiteral("it is a file with other names (hard links)")},
        {"own", [](const QByteArray& at) { return ::close(::open(at.constData(), O_CREAT | O_WRONLY, 0600)); },
         QStringLiteral("it is a file in the way")},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1StringView(c.name));
        // A plant that failed would leave nothing to set aside, so the test stops here instead of
        // reporting a wrong reason.
        ASSERT_EQ(c.plant(QFile::encodeName(path)), 0) << c.name;
        const SetAsideResult kept = SetAside(path);
        ASSERT_TRUE(kept.done()) << c.name;
        EXPECT_EQ(kept.reason, c.reason) << c.name;
        EXPECT_EQ(kept.what(), c.reason) << c.name;
    }
    // Changing a file's owner needs root. The rows above have been checked by now, but without
    // root the whole test is still reported as skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another account";
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    Write(theirs, "theirs");
    // The owner is changed after writing, and any account other than the one running the test
    // would do.
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    EXPECT_EQ(SetAside(theirs).reason, QStringLiteral("it is a file of another account"));
}

TEST(SetAside, OnlyARegularFileOfOneNameIsTakenAsIs)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("db-journal"));
    // A name with nothing under it passes, so a true answer does not mean that the file exists.
    EXPECT_TRUE(IsMissingOrSingleRegularFile(file)) << "nothing there";
    Write(file, "pages");
    EXPECT_TRUE(IsMissingOrSingleRegularFile(file));
    const QString second = dir.filePath(QStringLiteral("second"));
    // The second hard link raises the link count of the file itself, so the very path that passed
    // a moment ago is now refused, though its bytes are unchanged.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()), 0);
    EXPECT_FALSE(IsMissingOrSingleRegularFile(file)) << "two names";
    const QString link = dir.filePath(QStringLiteral("db-wal"));
    ASSERT_TRUE(QFile::link(second, link));
    EXPECT_FALSE(IsMissingOrSingleRegularFile(link));
    const QString fifo = dir.filePath(QStringLiteral("db-shm"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0660), 0);
    EXPECT_FALSE(IsMissingOrSingleRegularFile(fifo));
    EXPECT_FALSE(IsMissingOrSingleRegularFile(dir.path()));
}

// The gateway tells whether two paths name one folder (or one file) by the folders
// themselves: a link to the folder, a "." step and a doubled separator are the same
// folder; another folder of the same contents, or a name differing in letter case, is
// not; where a folder is not there, the texts decide.
TEST(SharedFolderIdentity, SameFolderAndFileAreAskedOfTheFolders)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("bws"));
    const QString other = dir.filePath(QStringLiteral("copy"));
    const QString link = dir.filePath(QStringLiteral("link"));
    // Only the two folders and the link are made, never an Event.bws, so the file comparisons
    // below have to work from the folder and the name alone.
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(other));
    ASSERT_TRUE(QFile::link(folder, link));
    struct Case {
        QString a;
        QString b;
        bool sameFolder;
        bool sameFile;  // each with "/Event.bws" after it, the second's name as given
        QString name = QStringLiteral("Event.bws");
    };
    // The row with EVENT.BWS keeps the folder and changes only the case of the name, so SameFolder
    // is true and SameFile false. The last row names a folder that does not exist, where the two
    // texts agree once the "." step is dropped.
    const Case cases[] = {
        {folder, folder, true, true},
        {folder, link, true, true},
        {folder, folder + QStringLiteral("/."), true, true},
        {folder, dir.path() + QStringLiteral("//bws/"), true, true},
        {folder, other, false, false},
        {folder, folder, true, false, QStringLiteral("EVENT.BWS")},
        {folder + QStringLiteral("/away"), folder + QStringLiteral("/./away"), true, true},
    };
    for (const Case& c : cases) {
        // Both paths are added to any failure message, since the rows have no names.
        SCOPED_TRACE((c.a + QStringLiteral(" | ") + c.b).toStdString());
        EXPECT_EQ(SharedFolder::SameFolder(c.a, c.b), c.sameFolder);
        EXPECT_EQ(SharedFolder::SameFile(c.a + QStringLiteral("/Event.bws"), c.b + u'/' + c.name), c.sameFile);
    }
}

}  // namespace
}  // namespace qm
