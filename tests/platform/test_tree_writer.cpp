// The one writer of the user's tree: a link recorded at the start is followed while it
// points where it did; one made later, pointed elsewhere, or (a removal) not recorded by
// the install is refused before anything is written or deleted; the user's link to their
// own file stays a link; modes are set on the descriptor.
#include "platform/TreeWriter.h"
#include "tests/support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

bool Put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A home with a folder "data" that is the user's link to "dotfiles", and a decoy tree.
struct Tree {
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString data = home + QStringLiteral("/data");
    QString dotfiles = root.filePath(QStringLiteral("dotfiles"));
    QString decoy = root.filePath(QStringLiteral("decoy"));
    TreeWriter writer{root.filePath(QStringLiteral("elsewhere"))};

    Tree()
    {
        QDir().mkpath(home + QStringLiteral("/plain"));
        QDir().mkpath(dotfiles);
        QDir().mkpath(decoy);
        QFile::link(dotfiles, data);
    }
    void Repoint(const QString& link, const QString& to) const
    {
        QFile::remove(link);
        QFile::link(to, link);
    }
};

struct RuleCase {
    const char* name;
    std::function<void(Tree&)> after;  // what happens between the record and the write
    const char* trusted;               // a removal's trust: "" none, "same", "other", "unsaid"
    bool refused;
};

TEST(TreeWriter, AUserLinkIsFollowedOnlyWhileItPointsWhereItDidAndTheRunMayTrustIt)
{
    const std::vector<RuleCase> cases{
        {"recorded and unchanged", [](Tree&) {}, nullptr, false},
        {"pointed elsewhere", [](Tree& t) { t.Repoint(t.data, t.decoy); }, nullptr, true},
        {"a plain folder made a link",
         [](Tree& t) {
             QDir(t.home + QStringLiteral("/plain")).removeRecursively();
             QFile::link(t.decoy, t.home + QStringLiteral("/plain"));
         },
         nullptr, true},
        {"trusted with where it pointed", [](Tree&) {}, "same", false},
        {"trusted, the install recorded another target", [](Tree&) {}, "other", true},
        {"trusted by an entry that does not say where", [](Tree&) {}, "unsaid", false},
        {"not among the links trusted", [](Tree&) {}, "", true},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        t.writer.Record({t.data + QStringLiteral("/x/file"), t.home + QStringLiteral("/plain/file")});
        if (c.trusted != nullptr) {
            QHash<QString, QString> links;
            if (QByteArray(c.trusted) == "same")
                links.insert(t.data, t.dotfiles);
            else if (QByteArray(c.trusted) == "other")
                links.insert(t.data, t.decoy);
            else if (QByteArray(c.trusted) == "unsaid")
                links.insert(t.data, QString());
            t.writer.TrustOnly(links);
        }
        c.after(t);
        const bool plain = QFileInfo(t.home + QStringLiteral("/plain")).isSymLink();
        const QString folder = plain ? t.home + QStringLiteral("/plain") : t.data + QStringLiteral("/x");
        EXPECT_EQ(!t.writer.MakeFolders(folder), c.refused) << t.writer.error().toStdString();
        EXPECT_EQ(!t.writer.WriteFile(folder + QStringLiteral("/file"), "new\n"), c.refused);
        EXPECT_TRUE(Entries(t.decoy).isEmpty());
        if (c.refused) {
            EXPECT_TRUE(t.writer.error().startsWith(QStringLiteral("Refused to write through the symbolic link ")))
                << t.writer.error().toStdString();
            EXPECT_TRUE(Entries(t.dotfiles).isEmpty());
        } else {
            EXPECT_TRUE(QFileInfo(t.dotfiles + QStringLiteral("/x/file")).isFile());
        }
    }
}

// Each folder the writer opens, swapped for a link to a decoy tree at each moment it is
// opened (the folder moved aside): nothing is written, made or deleted in the decoy
// tree, a refusal names the link, and what the run made is taken back only while it is
// still what it made: the link put in its place stays, named.
TEST(TreeWriter, AFolderSwappedForALinkOnceOpenedLeadsNothingOutside)
{
    const auto run = [](Tree& t) {
        t.writer.Record({t.home + QStringLiteral("/a/b/c/file"), t.home + QStringLiteral("/a/other")});
        return t.writer.MakeFolders(t.home + QStringLiteral("/a/b/c"))
               && t.writer.WriteFile(t.home + QStringLiteral("/a/b/c/file"), "new\n")
               && t.writer.WriteFile(t.home + QStringLiteral("/a/other"), "other\n")
               && t.writer.Remove(t.home + QStringLiteral("/a/other"));
    };
    QStringList opened;  // every opening of a folder below the home, in order
    {
        Tree t;
        TreeWriter::SetFolderHook([&](const QString& folder) {
            if (folder.startsWith(t.home + QLatin1Char('/')))
                opened << folder.mid(t.home.size());
        });
        ASSERT_TRUE(run(t)) << t.writer.error().toStdString();
        TreeWriter::SetFolderHook(nullptr);
    }
    for (const char* folder : {"/a", "/a/b", "/a/b/c"})
        ASSERT_TRUE(opened.contains(QLatin1String(folder))) << opened.join(' ').toStdString();
    for (qsizetype moment = 0; moment < opened.size(); ++moment) {
        SCOPED_TRACE((opened[moment] + QStringLiteral(" at opening ") + QString::number(moment)).toStdString());
        Tree t;
        ASSERT_TRUE(Put(t.decoy + QStringLiteral("/theirs/file"), "theirs\n"));
        const QStringList decoyBefore = TreeSnapshot(t.decoy);
        const QString place = t.home + opened[moment];
        qsizetype seen = 0;
        bool swapped = false;
        TreeWriter::SetFolderHook([&](const QString& folder) {
            if (folder.startsWith(t.home + QLatin1Char('/')) && seen++ == moment)
                swapped = QDir().rename(place, place + QStringLiteral(".moved")) && QFile::link(t.decoy, place);
        });
        const bool done = run(t);
        TreeWriter::SetFolderHook(nullptr);
        ASSERT_TRUE(swapped);
        if (!done)
            EXPECT_EQ(t.writer.refused(), place) << t.writer.error().toStdString();
        const QStringList left = t.writer.TakeBackMade();
        EXPECT_EQ(TreeSnapshot(t.decoy), decoyBefore);
        EXPECT_TRUE(QFileInfo(place).isSymLink()) << "the link put in the way is deleted";
        EXPECT_TRUE(left.contains(place + QStringLiteral(": another program put it there")))
            << left.join(QLatin1Char('\n')).toStdString();
    }
}

// The removal's own places: a link made after the start is refused for a deletion too,
// and a deletion at a link takes the link, never what it points to.
TEST(TreeWriter, DeletionsPassNoNewLinkAndTakeALinkItself)
{
    Tree t;
    ASSERT_TRUE(Put(t.decoy + QStringLiteral("/theirs.txt"), "theirs\n"));
    t.writer.Record({t.home + QStringLiteral("/plain/sub")});
    ASSERT_TRUE(QFile::link(t.decoy, t.home + QStringLiteral("/plain/sub")));
    EXPECT_FALSE(t.writer.Remove(t.home + QStringLiteral("/plain/sub/theirs.txt")));
    EXPECT_EQ(t.writer.refused(), t.home + QStringLiteral("/plain/sub"));
    EXPECT_TRUE(t.writer.Remove(t.home + QStringLiteral("/plain/sub")));
    EXPECT_TRUE(QFileInfo(t.decoy + QStringLiteral("/theirs.txt")).isFile());
}

// A link put on the way while a file is written stops it before it takes the name.
TEST(TreeWriter, ALinkPutOnTheWayWhileAFileIsWrittenStopsItsCommit)
{
    Tree t;
    const QString folder = t.home + QStringLiteral("/plain");
    t.writer.Record({folder + QStringLiteral("/file")});
    std::optional<TreeWriter::StagedFile> staged = t.writer.Stage(folder + QStringLiteral("/file"));
    ASSERT_TRUE(staged.has_value());
    staged->device().write("new\n");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(t.decoy, folder));
    EXPECT_FALSE(staged->Commit(0644));
    EXPECT_TRUE(Entries(t.decoy).isEmpty());
}

// A dotfile manager's link to the user's own file: the file it points to is replaced
// whole, the link stays, and the mode is the one asked for.
TEST(TreeWriter, TheUsersLinkToTheirOwnFileStaysAndItsTargetIsReplaced)
{
    Tree t;
    const QString own = t.dotfiles + QStringLiteral("/mimeapps.list");
    const QString list = t.home + QStringLiteral("/plain/mimeapps.list");
    ASSERT_TRUE(Put(own, "old\n"));
    ASSERT_TRUE(QFile::link(own, list));
    t.writer.Record({list});
    ASSERT_TRUE(t.writer.WriteFile(list, "new\n", 0600)) << t.writer.error().toStdString();
    EXPECT_EQ(QFileInfo(list).symLinkTarget(), own);
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new\n"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(Entries(t.dotfiles), QStringList{QStringLiteral("mimeapps.list")});

    // A link to a file made after the start is not the user's: refused, the file it
    // points to untouched.
    const QString later = t.home + QStringLiteral("/plain/later.list");
    ASSERT_TRUE(Put(t.decoy + QStringLiteral("/later.list"), "theirs\n"));
    ASSERT_TRUE(QFile::link(t.decoy + QStringLiteral("/later.list"), later));
    EXPECT_FALSE(t.writer.WriteFile(later, "new\n"));
    EXPECT_FALSE(t.writer.SetMode(later, 0777));
    ASSERT_EQ(::stat(QFile::encodeName(t.decoy + QStringLiteral("/later.list")).constData(), &info), 0);
    EXPECT_NE(info.st_mode & 07777, 0777u);
}

// What an outside tool is given: the folder as the writer recorded it, the user's
// links resolved as they pointed at the start.
TEST(TreeWriter, AToolIsGivenTheFolderAsRecorded)
{
    Tree t;
    t.writer.Record({t.data + QStringLiteral("/mime")});
    EXPECT_EQ(t.writer.Resolved(t.data + QStringLiteral("/mime")), t.dotfiles + QStringLiteral("/mime"));
    EXPECT_EQ(t.writer.UserLinks().value(t.data), t.dotfiles);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A removal's deletions held back: files moved aside, an emptied folder marked, a list
// rewritten and a file made on the way. Put back, the tree is as it was; committed, it is
// as the deletions left it, with no staging folder anywhere.
TEST(TreeWriter, AStagedRemovalPutsEverythingBackOrCommitsWithoutATrace)
{
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "put back");
        Tree t;
        const QString app = t.home + QStringLiteral("/app");
        ASSERT_TRUE(Put(app + QStringLiteral("/bin/program"), "program"));
        ASSERT_TRUE(Put(app + QStringLiteral("/share/data.txt"), "data"));
        ASSERT_TRUE(Put(t.data + QStringLiteral("/list"), "old list"));
        ASSERT_TRUE(QFile::link(QStringLiteral("program"), app + QStringLiteral("/bin/alias")));
        t.writer.Record({app + QStringLiteral("/share/data.txt"), t.data + QStringLiteral("/list")});
        const QStringList before = TreeSnapshot(t.home);
        const QStringList dotfilesBefore = TreeSnapshot(t.dotfiles);

        t.writer.BeginStaging();
        EXPECT_TRUE(t.writer.Remove(app + QStringLiteral("/bin/program")));
        EXPECT_TRUE(t.writer.Remove(app + QStringLiteral("/bin/alias")));
        EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/bin/program")));
        EXPECT_FALSE(t.writer.RemoveFolder(app + QStringLiteral("/share")));  // not empty yet
        EXPECT_EQ(t.writer.errorCode(), ENOTEMPTY);
        EXPECT_TRUE(t.writer.Remove(app + QStringLiteral("/share/data.txt")));
        EXPECT_TRUE(t.writer.RemoveFolder(app + QStringLiteral("/share")));
        EXPECT_TRUE(t.writer.RemoveFolder(app + QStringLiteral("/bin")));
        EXPECT_TRUE(t.writer.Gone(app + QStringLiteral("/share")));
        EXPECT_TRUE(t.writer.WriteFile(t.data + QStringLiteral("/list"), "new list"));
        EXPECT_TRUE(t.writer.WriteFile(t.data + QStringLiteral("/made"), "made"));
        EXPECT_FALSE(t.writer.Remove(app));  // a folder is never taken as a file
        EXPECT_TRUE(t.writer.StagedAny());

        if (!commit) {
            EXPECT_EQ(t.writer.PutBackStaged(), QStringList());
            EXPECT_EQ(TreeSnapshot(t.home), before);
            EXPECT_EQ(TreeSnapshot(t.dotfiles), dotfilesBefore);
            continue;
        }
        EXPECT_EQ(t.writer.CommitStaged(), QStringList());
        EXPECT_EQ(Entries(t.home),
                  (QStringList{QStringLiteral("app"), QStringLiteral("data"), QStringLiteral("plain")}));
        EXPECT_EQ(Entries(app), QStringList());
        EXPECT_EQ(Entries(t.dotfiles), (QStringList{QStringLiteral("list"), QStringLiteral("made")}));
        EXPECT_EQ(ReadAll(t.dotfiles + QStringLiteral("/list")), "new list");
    }
}

// A file whose place is taken while the removal runs is not put back over the newcomer:
// it is named, and the rest goes back.
TEST(TreeWriter, AFileWhosePlaceIsTakenIsNamedAndTheRestGoesBack)
{
    Tree t;
    const QString first = t.home + QStringLiteral("/plain/first");
    const QString second = t.home + QStringLiteral("/plain/second");
    ASSERT_TRUE(Put(first, "first"));
    ASSERT_TRUE(Put(second, "second"));
    t.writer.Record({first});
    t.writer.BeginStaging();
    ASSERT_TRUE(t.writer.Remove(first));
    ASSERT_TRUE(t.writer.Remove(second));
    ASSERT_TRUE(Put(first, "theirs"));
    EXPECT_EQ(t.writer.PutBackStaged(), QStringList{first});
    EXPECT_EQ(ReadAll(first), "theirs");
    EXPECT_EQ(ReadAll(second), "second");
    EXPECT_EQ(Entries(t.home + QStringLiteral("/plain")),
              (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

// A removal that stops takes back what it wrote (a file it replaced, a file it made) only
// while it is still the file it wrote: one another program changed since, in place or by
// putting another in its place, stays as that program left it and is named; the old
// content goes back only over the removal's own.
TEST(TreeWriter, APutBackTakesBackOnlyTheFilesTheRunWroteAsItWroteThem)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> meanwhile;
        bool changed;
    };
    const Case cases[] = {
        {"nobody touches them", [](const QString&) {}, false},
        {"another program appends in place",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(" theirs");
         },
         true},
        {"another program puts its own in the place",
         [](const QString& path) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(Put(path, "theirs"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        const QString replaced = t.home + QStringLiteral("/plain/list");
        const QString made = t.home + QStringLiteral("/plain/made");
        ASSERT_TRUE(Put(replaced, "old list"));
        t.writer.Record({replaced, made});
        t.writer.BeginStaging();
        ASSERT_TRUE(t.writer.WriteFile(replaced, "new list"));
        ASSERT_TRUE(t.writer.WriteFile(made, "made"));
        c.meanwhile(replaced);
        c.meanwhile(made);
        const QByteArray theirs = ReadAll(replaced);
        const QByteArray theirsMade = ReadAll(made);
        EXPECT_EQ(t.writer.PutBackStaged(), QStringList());
        if (c.changed) {
            EXPECT_EQ(ReadAll(replaced), theirs);
            EXPECT_EQ(ReadAll(made), theirsMade);
            EXPECT_EQ(t.writer.TakeLeftChanged(), (QStringList{made, replaced}));
        } else {
            EXPECT_EQ(ReadAll(replaced), "old list");
            EXPECT_FALSE(QFileInfo::exists(made));
            EXPECT_EQ(t.writer.TakeLeftChanged(), QStringList());
        }
        EXPECT_EQ(Entries(t.home + QStringLiteral("/plain")),
                  c.changed ? (QStringList{QStringLiteral("list"), QStringLiteral("made")})
                            : QStringList{QStringLiteral("list")});
    }
}

// An own file's checksum is the SHA-256 of all its bytes, whatever its length against
// the pieces it is read in; a byte changed at the end of a long one makes it the user's,
// and the removal keeps it while it deletes the others.
TEST(TreeWriter, AnOwnFilesChecksumCoversEveryByte)
{
    Tree t;
    t.writer.SetManifest({}, true);
    QStringList paths;
    for (const qsizetype size : {0, 1, 65535, 65536, 65537, 3 * 65536 + 7}) {
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131) ^ (i >> 8));
        const QString path = QDir::cleanPath(t.home + QStringLiteral("/plain/") + QString::number(size));
        ASSERT_TRUE(Put(path, bytes));
        t.writer.NoteOwn(path);
        EXPECT_EQ(t.writer.manifest().value(path), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())
            << size;
        paths << path;
    }
    QFile longest(paths.last());
    ASSERT_TRUE(longest.open(QIODevice::ReadWrite) && longest.seek(longest.size() - 1) && longest.write("!") == 1);
    longest.close();
    for (const QString& path : paths)
        ASSERT_TRUE(t.writer.Remove(path)) << path.toStdString();
    EXPECT_EQ(t.writer.kept(), QStringList{paths.last()});
    EXPECT_EQ(Entries(t.home + QStringLiteral("/plain")), QStringList{QFileInfo(paths.last()).fileName()});
}

QByteArray Sum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A removal with the install's entry and the program's own record of the files it
// rewrote since (registering its file types again): a file as either left it goes with
// the program, through Remove and RemoveOwnFile alike; one the user changed stays, named.
TEST(TreeWriter, ARemovalTakesWhatTheProgramsOwnRecordNamesAndKeepsTheUsersChange)
{
    struct OwnCase {
        const char* name;
        bool inEntry;      // the install's entry names the file
        const char* now;   // what the file holds: "installed", "program's", "user's"
        bool ownFileCall;  // removed through RemoveOwnFile, else Remove
        bool kept;
    };
    const OwnCase cases[] = {
        {"as installed", true, "installed", false, false},
        {"as the program rewrote it", true, "program's", false, false},
        {"as the program rewrote it, through the own-file test", true, "program's", true, false},
        {"made by the program alone", false, "program's", true, false},
        {"changed by the user", true, "user's", false, true},
        {"changed by the user, through the own-file test", true, "user's", true, true},
        {"the user's under a name the program recorded", false, "user's", true, true},
    };
    for (const OwnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        const QString path = t.home + QStringLiteral("/plain/quillmark.desktop");
        ASSERT_TRUE(Put(path, c.now));
        QHash<QString, QByteArray> entry;
        if (c.inEntry)
            entry.insert(path, Sum("installed"));
        t.writer.SetManifest(entry, true);
        t.writer.AlsoOwn({{path, Sum("program's")}});
        EXPECT_TRUE(c.ownFileCall ? t.writer.RemoveOwnFile(path) : t.writer.Remove(path));
        EXPECT_EQ(QFileInfo::exists(path), c.kept);
        EXPECT_EQ(t.writer.kept(), c.kept ? QStringList{path} : QStringList());
    }
}

// A folder held open and handed to another writer by its descriptor's name: what that
// writer makes and writes there lands in the folder held, though the folder's own path
// was swapped for a link to a decoy tree (and moved) once the writer had recorded it.
TEST(TreeWriter, AHeldFolderReachedByItsDescriptorsNameIsTheFolderHeld)
{
    Tree t;
    const QString folder = t.home + QStringLiteral("/plain");
    t.writer.Record({folder});
    const TreeWriter::Descriptor held = t.writer.Hold(folder);
    ASSERT_TRUE(held);
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(held.get());
    TreeWriter tool(t.home);
    tool.Record({name + QStringLiteral("/registry/classes.json")});
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".moved")) && QFile::link(t.decoy, folder));
    const QStringList decoyBefore = TreeSnapshot(t.decoy);
    EXPECT_TRUE(tool.Refused(name + QStringLiteral("/registry/classes.json")).isEmpty());
    ASSERT_TRUE(tool.MakeFolders(name + QStringLiteral("/registry"))) << tool.error().toStdString();
    ASSERT_TRUE(tool.WriteFile(name + QStringLiteral("/registry/classes.json"), "{}")) << tool.error().toStdString();
    EXPECT_EQ(ReadAll(folder + QStringLiteral(".moved/registry/classes.json")), QByteArray("{}"));
    EXPECT_EQ(TreeSnapshot(t.decoy), decoyBefore);
}

// A FIFO under a name the install writes, or under its entry's name: the checks answer
// at once (not the install's own; no record) rather than wait for someone to write to it.
// Should one wait, the test opens the FIFO for writing to let it go, and fails.
TEST(TreeWriter, AFifoUnderAnInstalledNameIsAnsweredAtOnce)
{
    Tree t;
    const QString fifo = t.home + QStringLiteral("/plain/quillmark.desktop");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    t.writer.SetManifest({{fifo, Sum("installed")}}, true);
    std::promise<std::pair<bool, qsizetype>> answered;
    std::thread check([&] {
        const bool may = t.writer.MayWriteOwn(fifo, "new");
        answered.set_value({may, OwnFilesOf(fifo).size()});
    });
    std::future<std::pair<bool, qsizetype>> answer = answered.get_future();
    const bool inTime = answer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    check.join();
    EXPECT_TRUE(inTime) << "a check waited on the FIFO";
    EXPECT_EQ(answer.get(), std::make_pair(false, qsizetype(0)));
    EXPECT_EQ(t.writer.foreign(), fifo);
}

// A removal killed part way leaves its staging folder, with what it was removing: the
// next run deletes it, and leaves a link under such a name, and what it points to, alone.
TEST(TreeWriter, AStagingFolderLeftByAKilledRemovalIsDeleted)
{
    Tree t;
    const QString folder = t.home + QStringLiteral("/plain");
    ASSERT_TRUE(Put(folder + QStringLiteral("/.quillmark-removal-left/1"), "the program"));
    ASSERT_TRUE(Put(folder + QStringLiteral("/.quillmark-removal-left/2"), "its list"));
    ASSERT_TRUE(Put(t.decoy + QStringLiteral("/1"), "theirs"));
    ASSERT_TRUE(QFile::link(t.decoy, folder + QStringLiteral("/.quillmark-removal-link")));
    ASSERT_TRUE(Put(folder + QStringLiteral("/kept.txt"), "kept"));
    const QStringList decoyBefore = TreeSnapshot(t.decoy);
    t.writer.Record({folder});
    EXPECT_EQ(t.writer.DiscardLeftStaging(folder), QStringList{folder + QStringLiteral("/.quillmark-removal-left")});
    EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral(".quillmark-removal-link"), QStringLiteral("kept.txt")}));
    EXPECT_EQ(TreeSnapshot(t.decoy), decoyBefore);
}

// The record of own files as written reads back whole; a line whose checksum is not a
// SHA-256 in hex, or that names no file, records nothing.
TEST(OwnFilesRecord, ReadsBackWhatWasWrittenAndNoLineOfAnotherForm)
{
    const QByteArray sum(64, 'a');
    const QHash<QString, QByteArray> files{{QStringLiteral("/p/bin/quillmark"), sum},
                                           {QStringLiteral("/p/share/a b.txt"), QByteArray(64, '0')}};
    bool said = false;
    EXPECT_EQ(OwnFilesIn(OwnFileLines(files).toUtf8(), &said), files);
    EXPECT_TRUE(said);

    struct Case {
        const char* line;
        const char* why;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"OwnFile=abc /p/f", "a checksum too short"},
             {"OwnFile=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA /p/f", "upper-case hex"},
             {"OwnFile=gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg /p/f", "not hex"},
             {"OwnFile=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "no file"},
             {"OwnFile= aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa /p/f", "a blank first"},
         }) {
        SCOPED_TRACE(c.why);
        bool found = true;
        EXPECT_TRUE(OwnFilesIn(QByteArray("OwnFiles=1\n") + c.line + '\n', &found).isEmpty());
        EXPECT_TRUE(found);
    }
    EXPECT_TRUE(OwnFilesIn(QByteArray(), &said).isEmpty());
    EXPECT_FALSE(said);
}

}  // namespace
}  // namespace qm
