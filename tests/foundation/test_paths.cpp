/*
 * Checks path handling from plain text operations, through the making of real folders, to the
 * questions asked before an output file is accepted. The text cases are worked out while their
 * table is built and then compared in one shared body. Tests that touch the disk get a fresh
 * temporary folder from a fixture. Those for CheckOutputFile also script the user: the answers are
 * queued first, the call runs, and then its result, the path it may have replaced and the requests
 * it made are compared.
 */
#include "platform/Error.h"
#include "platform/Folders.h"
#include "program/foundation/Paths.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace qm {
namespace {

// The result is computed when the table of cases is built, before any test body runs; the test
// only compares. The label is what a failure shows, since the call itself is no longer visible
// there.
struct PathCase {
    const char* what;
    QString result;
    QString expected;
};

class PathText : public testing::TestWithParam<PathCase> {};

TEST_P(PathText, Gives)
{
    EXPECT_EQ(GetParam().result, GetParam().expected) << GetParam().what;
}

// StripTrailingSlashes changes its argument, so this works on a copy and returns it, which lets
// the call stand inside the table below.
QString Stripped(QString path, bool keepRoot)
{
    StripTrailingSlashes(path, keepRoot);
    return path;
}

// Both slashes separate, whatever the platform, and a colon never does, so "C:b.txt" is all file
// name. JoinPath adds its separator, "/" by default, only where the folder is not empty and does
// not end with one. The folder of a file in the root comes out empty, not as "/". An extension is
// looked for after the last separator only, which keeps the dot of "/m.d/wiz" out of it. With
// keepRoot, stripping stops at one last slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathText,
    testing::Values(PathCase{"join", JoinPath("/data", "a.prs"), "/data/a.prs"},
                    PathCase{"join after slash", JoinPath("/data/", "a.prs"), "/data/a.prs"},
                    PathCase{"join after backslash", JoinPath("C:\\Data\\", "a.prs"), "C:\\Data\\a.prs"},
                    PathCase{"join empty folder", JoinPath("", "a.prs"), "a.prs"},
                    PathCase{"join own separator", JoinPath("C:\\Data", "a.prs", "\\"), "C:\\Data\\a.prs"},
                    PathCase{"folder", FolderOf("/a/b.txt"), "/a"},
                    PathCase{"folder of a Windows path", FolderOf("C:\\a\\b.txt"), "C:\\a"},
                    PathCase{"folder of root file", FolderOf("/b.txt"), ""},
                    PathCase{"folder none", FolderOf("b.txt"), ""},
                    PathCase{"folder colon is ordinary", FolderOf("C:b.txt"), ""},
                    PathCase{"file name", FileNameOf("/a/b.txt"), "b.txt"},
                    PathCase{"file name mixed separators", FileNameOf("C:\\x/y\\b.txt"), "b.txt"},
                    PathCase{"file name colon is ordinary", FileNameOf("C:b.txt"), "C:b.txt"},
                    PathCase{"file name of folder", FileNameOf("/a/"), ""},
                    PathCase{"extension in folder only", ExtensionOf("/x.y/file"), ""},
                    PathCase{"extension last dot", ExtensionOf("a.b.txt"), "txt"},
                    PathCase{"extension trailing dot", ExtensionOf("file."), ""},
                    PathCase{"extension backslash folder", ExtensionOf("C:\\x.y\\file"), ""},
                    PathCase{"change", ChangeExtension("/m/wiz.movement", "jeanie"), "/m/wiz.jeanie"},
                    PathCase{"change with dot", ChangeExtension("/m/wiz.movement", ".jeanie"), "/m/wiz.jeanie"},
                    PathCase{"change adds", ChangeExtension("/m/wiz", "jeanie"), "/m/wiz.jeanie"},
                    PathCase{"change ignores folder dot", ChangeExtension("/m.d/wiz", "jeanie"), "/m.d/wiz.jeanie"},
                    PathCase{"strip", Stripped("/data//", false), "/data"},
                    PathCase{"strip mixed", Stripped("C:\\Data\\/", false), "C:\\Data"},
                    PathCase{"strip root kept", Stripped("/", true), "/"},
                    PathCase{"strip root gone", Stripped("/", false), ""},
                    PathCase{"strip to root", Stripped("//", true), "/"}));

// Only the first character counts, and either slash will do.
TEST(PathText, StartsWithSlash)
{
    EXPECT_TRUE(StartsWithSlash("/x"));
    EXPECT_TRUE(StartsWithSlash("\\\\server"));
    EXPECT_FALSE(StartsWithSlash("x/"));
    EXPECT_FALSE(StartsWithSlash(""));
}

// A name cut to what a file system takes: whole characters (one to four bytes each in
// the file system's encoding), no blank left before the tail, the tail whole.
TEST(PathText, FitFileNameCutsTheHeadToWholeCharacters)
{
    // The tail starts with a blank, so a head cut just after a blank would leave two in a row;
    // that is why the kept part must not end with one.
    const QString tail = QStringLiteral(" Mar 5, 2012.prs");
    const struct {
        const char* what;
        QString unit;  // repeated to 300 characters and more
        int bytesPerUnit;
    } cases[] = {{"one byte", QStringLiteral("a"), 1},
                 {"two bytes", QStringLiteral("\u00e9"), 2},
                 {"three bytes", QStringLiteral("\u20ac"), 3},
                 {"a surrogate pair", QString::fromUcs4(U"\U0001F0A1"), 4},
                 {"blanks between", QStringLiteral("ab "), 1}};
    // The surrogate pair takes two QChars for one character, so a cut by QChar index could part
    // it. "ab " brings blanks to the place of the cut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString head = c.unit.repeated(300);
        const QString fitted = FitFileName(head, tail);
        const QByteArray bytes = QFile::encodeName(fitted);
        EXPECT_LE(bytes.size(), kFileNameMaxBytes);
        // The cut must not take more than it needs. A character that does not fit leaves at most
        // bytesPerUnit - 1 bytes unused and a dropped blank one more. The bound is a little
        // looser: for four bytes up to 8 may be missing.
        EXPECT_GT(bytes.size(), kFileNameMaxBytes - 2 * c.bytesPerUnit - 1);
        ASSERT_TRUE(fitted.endsWith(tail));
        // What is left without the tail must be an unchanged beginning of the head.
        const QString kept = fitted.chopped(tail.size());
        EXPECT_TRUE(head.startsWith(kept));
        EXPECT_FALSE(kept.endsWith(u' '));
        // Half a character would not survive the way to bytes and back, so the decoded name would
        // differ.
        EXPECT_EQ(QString::fromUtf8(bytes), fitted) << "a character cut in two";
    }
    // A name that fits is joined as it is.
    EXPECT_EQ(FitFileName(QStringLiteral("Club Pairs"), tail), QStringLiteral("Club Pairs") + tail);
}

// GoogleTest builds a new fixture for each test, so each one has its own folder, which
// QTemporaryDir removes at the end.
class FileSystemTest : public testing::Test {
protected:
    QString at(const QString& relative) const { return dir.filePath(relative); }
    // The file is closed when f goes out of scope, so it is on disk when the helper returns. A
    // failed ASSERT leaves only this helper, not the test.
    void makeFile(const QString& path) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QTemporaryDir dir;
};

// Each check is for its own kind: a folder is no file, a file is no folder, and an empty path is
// neither.
TEST_F(FileSystemTest, FileAndFolderExist)
{
    makeFile(at("f.txt"));
    EXPECT_TRUE(FileExists(at("f.txt")));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(at("none")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FolderExists(dir.path()));
    EXPECT_FALSE(FolderExists(at("f.txt")));
    EXPECT_FALSE(FolderExists(""));
}

TEST_F(FileSystemTest, CreateHierarchyMakesEveryLevel)
{
    const QString deep = at("A/B/C");
    CreateHierarchy(deep);
    EXPECT_TRUE(FolderExists(at("A")));
    EXPECT_TRUE(FolderExists(deep));
    CreateHierarchy(at("A\\B\\D\\"));  // Windows separators, trailing separator, existing levels
    EXPECT_TRUE(FolderExists(at("A/B/D")));
}

// A level that cannot be made (a file stands there) leaves the folder unmade: that is
// an error with the system's reason, never a silent return.
TEST_F(FileSystemTest, CreateHierarchyThatCannotMakeTheFolderSaysWhy)
{
    // A plain file cannot hold folders, so the first level below it fails. The message names that
    // level, "blocker/sub", and not the full path that was asked for.
    makeFile(at("blocker"));
    try {
        CreateHierarchy(at("blocker/sub/deeper"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.source(), "CreateHierarchy");
        EXPECT_EQ(e.description(), QStringLiteral("Cannot make the folder %1: Not a directory").arg(at("blocker/sub")));
    }
    EXPECT_FALSE(FolderExists(at("blocker/sub")));
}

struct HierarchyError {
    QString path;
    bool localOnly;
    QString message;
};

class CreateHierarchyRefuses : public testing::TestWithParam<HierarchyError> {};

TEST_P(CreateHierarchyRefuses, WithTheUserError)
{
    // A refused path is a user error, which callers can tell from other errors by isUserError.
    try {
        CreateHierarchy(GetParam().path, true, GetParam().localOnly);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isUserError());
        EXPECT_EQ(e.source(), "CreateHierarchy");
        EXPECT_EQ(e.description(), GetParam().message);
    }
}

// Whatever does not start with a slash is relative, "C:\A" and the empty path included; the latter
// leaves two blanks in the message. With localOnly the wording changes, and a path with two
// leading slashes is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateHierarchyRefuses,
    testing::Values(
        HierarchyError{"data/x", false,
                       "Path data/x is a relative path.  An absolute path (starting with /) is required"},
        HierarchyError{"C:\\A", false,
                       "Path C:\\A is a relative path.  An absolute path (starting with /) is required"},
        HierarchyError{"", false, "Path  is a relative path.  An absolute path (starting with /) is required"},
        HierarchyError{"data", true, "Path data doesn't start with /.  An absolute path (starting with /) is required"},
        HierarchyError{
            "//server/share", true,
            "Path //server/share indicates a networked resource.  A local path, starting with /, is required"}));

// Without localOnly a network path is neither an error nor made. The last check would catch a
// double slash taken for one, which would put a "server" folder in the root.
TEST(CreateHierarchy, SkipsNetworkPaths)
{
    EXPECT_NO_THROW(CreateHierarchy("\\\\server\\share\\x", true, false));
    EXPECT_NO_THROW(CreateHierarchy("//server/share/x", true, false));
    EXPECT_FALSE(QFileInfo::exists("/server"));
}

class CheckOutputFileTest : public FileSystemTest {
protected:
    // Runs after every test of this fixture, so no test has to check for itself that both scripts
    // have been worked through.
    void TearDown() override
    {
        prompter.verifyDone();
        chooser.verifyDone();
    }
    ScriptedPrompter prompter;
    ScriptedFileChooser chooser;
};

// The path is passed by reference and may be replaced, so it is compared afterwards even where
// nothing should change.
TEST_F(CheckOutputFileTest, NewFileInExistingFolderAsksNothing)
{
    QString path = at("report.htm");
    EXPECT_TRUE(CheckOutputFile(path, prompter, chooser));
    EXPECT_EQ(path, at("report.htm"));
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(CheckOutputFileTest, FolderSelectedLeadsToAnotherFile)
{
    // A folder stands where the file should go. OK leads to the file chooser, whose answer
    // replaces the path.
    QDir(dir.path()).mkdir("out.htm");
    makeFile(at("other.htm"));
    prompter.expect("Folder Selected", "is a folder.  Would you like to select a different output file name?",
                    MsgAnswer::OK);
    chooser.answer(at("other.htm"));
    QString path = at("out.htm");
    EXPECT_TRUE(CheckOutputFile(path, prompter, chooser));
    EXPECT_EQ(path, at("other.htm"));
    ASSERT_EQ(chooser.requests().size(), 1u);
    // The request is made from the refused path: its folder, its name, and its extension for both
    // the filter and the default.
    const FileRequest& r = chooser.requests()[0];
    EXPECT_EQ(r.title, "Select alternative file");
    EXPECT_EQ(r.filter, "htm Files (*.htm)|All Files (*)");
    EXPECT_EQ(r.folder, dir.path());
    EXPECT_EQ(r.fileName, "out.htm");
    EXPECT_EQ(r.defaultExtension, "htm");
    // A Save box: the file is to be written, so a new name will do.
    EXPECT_EQ(r.mode, FileRequest::Mode::Save);
    EXPECT_FALSE(r.mustExist);
}

TEST_F(CheckOutputFileTest, MissingFolderNoThenANewNameInAnotherFolder)
{
    // Two levels are missing, so the search for a starting folder climbs from "missing/deeper"
    // past "missing" to the temporary folder. The chosen name does not exist yet and is accepted,
    // since its folder does.
    QDir(dir.path()).mkdir("other");
    prompter.expect("Folder not found", "does not exist.  Would you like to create it?", MsgAnswer::No);
    chooser.answer(at("other/new.htm"));
    QString path = at("missing/deeper/result.htm");
    EXPECT_TRUE(CheckOutputFile(path, prompter, chooser));
    EXPECT_EQ(path, at("other/new.htm"));
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(chooser.requests()[0].folder, dir.path()) << "the nearest folder that exists";
    EXPECT_EQ(chooser.requests()[0].fileName, "result.htm");
    EXPECT_FALSE(QFileInfo::exists(at("missing"))) << "No makes no folder";
}

// Cancel ends the check with false. No answer is queued for the chooser, because it should not be
// opened.
TEST_F(CheckOutputFileTest, FolderSelectedCancelled)
{
    QDir(dir.path()).mkdir("out.htm");
    prompter.expect("Folder Selected", MsgAnswer::Cancel);
    QString path = at("out.htm");
    EXPECT_FALSE(CheckOutputFile(path, prompter, chooser));
}

TEST_F(CheckOutputFileTest, ReadOnlyFileMayBeOverwritten)
{
    const QString file = at("ro.htm");
    makeFile(file);
    // Leaves the owner the read permission alone, so the file counts as read only for this user.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    prompter.expect("", "is read only.  Would you like to overwrite it?", MsgAnswer::Yes);
    QString path = file;
    EXPECT_TRUE(CheckOutputFile(path, prompter, chooser));
    // Yes does more than return true: the file gets its write permission back, so the caller can
    // open it for writing.
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);
    EXPECT_EQ(prompter.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(prompter.last().icon, MsgIcon::Question);
}

TEST_F(CheckOutputFileTest, ReadOnlyFileNoThenChooserCancelled)
{
    const QString file = at("ro.htm");
    makeFile(file);
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    prompter.expect("", "If you choose No you will be given the chance", MsgAnswer::No);
    // An empty answer is a cancelled chooser. The check then fails, and the file must still be
    // read only, since No gave no leave to change it.
    chooser.answer("");
    QString path = file;
    EXPECT_FALSE(CheckOutputFile(path, prompter, chooser));
    EXPECT_FALSE(QFile::permissions(file) & QFileDevice::WriteOwner);
}

// A file this process may not write counts as read only even when its owner may
// write it: the file of another user. Run as root, the check runs as "nobody"
// over a file of root's.
TEST_F(CheckOutputFileTest, FileOfAnotherUserIsReadOnly)
{
    // An ordinary user has this file at hand: it belongs to root and can normally be written by
    // root alone. Under root the test makes its own files instead.
    QString theirs = QStringLiteral("/etc/passwd");
    QString shared;
    if (::geteuid() == 0) {
        // QTemporaryDir gives access to its owner only. Others need to read and enter the folder,
        // or "nobody" could not reach the files in it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
        theirs = at("theirs.htm");
        makeFile(theirs);
        // Others may read this file but not write it, while the shared one below may be written by
        // anyone. The two differ in that permission alone.
        QFile::setPermissions(theirs, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        shared = at("shared.htm");
        makeFile(shared);
        QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                          | QFileDevice::WriteOther);
    } else if (::access("/etc/passwd", W_OK) == 0) {
        GTEST_SKIP() << "no file of another user that this process cannot write";
    }
    // The owner's write permission must be set, or the test would prove nothing: looking at that
    // bit alone would then give the right answer too.
    ASSERT_TRUE(QFile::permissions(theirs) & QFileDevice::WriteOwner);

    // User and group "nobody": with root's group the group's bits would decide.
    struct RunAsNobody {
        // Remembers whether the ids were changed, so that the destructor restores only what the
        // constructor did. An ordinary user switches nothing.
        bool switched = ::geteuid() == 0;
        RunAsNobody()
        {
            // The group goes first, because once the user is no longer root the process may not
            // change its group. If the user cannot be switched, the group is put back.
            if (switched && ::setegid(65534) != 0)
                switched = false;
            if (switched && ::seteuid(65534) != 0) {
                switched = false;
                EXPECT_EQ(::setegid(0), 0);
            }
        }
        ~RunAsNobody()
        {
            if (switched) {
                // The reverse order for the same reason: root must be back before the group can be
                // set. Only the effective ids were changed, which is what makes the way back
                // possible.
                EXPECT_EQ(::seteuid(0), 0);
                EXPECT_EQ(::setegid(0), 0);
            }
        }
    };
    {
        // The inner block ends the switch before TearDown and before the temporary folder is
        // removed, so both run under the original user again.
        RunAsNobody nobody;
        // Still root here means that the switch failed. Root may write any file, so the check
        // would have nothing to show.
        if (::geteuid() == 0)
            GTEST_SKIP() << "cannot run as another user";
        prompter.expect("", "is read only.  Would you like to overwrite it?", MsgAnswer::Cancel);
        QString path = theirs;
        EXPECT_FALSE(CheckOutputFile(path, prompter, chooser));
        // Only the run as root made this file; an ordinary user skips this half.
        if (!shared.isEmpty()) {
            path = shared;
            EXPECT_TRUE(CheckOutputFile(path, prompter, chooser));  // anyone may write it: no question
        }
    }
}

TEST_F(CheckOutputFileTest, MissingFolderIsCreatedOnYes)
{
    // Yes makes both missing levels, x and x/y, and the question names the full folder, not just
    // its last part.
    prompter.expect("Folder not found", "does not exist.  Would you like to create it?", MsgAnswer::Yes);
    QString path = at("x/y/report.htm");
    EXPECT_TRUE(CheckOutputFile(path, prompter, chooser));
    EXPECT_TRUE(FolderExists(at("x/y")));
    EXPECT_TRUE(prompter.last().text.contains(at("x/y")));
}

TEST_F(CheckOutputFileTest, MissingFolderNoThenChooserStartsInNearestExistingFolder)
{
    // The chosen file lies in the folder that exists, so no second question about a folder comes
    // up. No must leave x unmade.
    makeFile(at("chosen.htm"));
    prompter.expect("Folder not found", MsgAnswer::No);
    chooser.answer(at("chosen.htm"));
    QString path = at("x/y/report.htm");
    EXPECT_TRUE(CheckOutputFile(path, prompter, chooser));
    EXPECT_EQ(path, at("chosen.htm"));
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(chooser.requests()[0].folder, dir.path());
    EXPECT_FALSE(FolderExists(at("x")));
}

TEST_F(CheckOutputFileTest, MissingFolderCancelled)
{
    // Unlike No, Cancel does not go on to the chooser; the result is false and nothing is made.
    prompter.expect("Folder not found", MsgAnswer::Cancel);
    QString path = at("x/report.htm");
    EXPECT_FALSE(CheckOutputFile(path, prompter, chooser));
    EXPECT_FALSE(FolderExists(at("x")));
}

TEST_F(CheckOutputFileTest, RelativeFolderCannotBeCreated)
{
    // Yes is answered, but CreateHierarchy refuses a relative path. Its error must turn into a
    // second message and a false result instead of reaching the caller as an exception.
    prompter.expect("Folder not found", MsgAnswer::Yes);
    prompter.expect("Failed to create folder", "is a relative path", MsgAnswer::OK);
    QString path = "nowhere-relative/report.htm";
    EXPECT_FALSE(CheckOutputFile(path, prompter, chooser));
}

TEST(SpecialFolders, ComeFromTheFolderMap)
{
    QTemporaryDir root;
    // The map puts the special folders under a temporary root, so the test does not touch the
    // user's own.
    const FolderMap folders = FolderMap::UnderRoot(root.path());
    const QString documents = GetSpecialFolderPath(folders, 5, true);
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_TRUE(FolderExists(documents));
    EXPECT_FALSE(documents.endsWith('/'));
    EXPECT_FALSE(GetSpecialFolderPath(folders, 35, true).isEmpty());
    // An unknown number gives an empty path, not an error, so callers have to check for one.
    EXPECT_EQ(GetSpecialFolderPath(folders, 12345, true), QString());

    // Works on a copy of the map. With no folder set for CommonDocuments, number 46 falls back on
    // the path that number 5 gave.
    FolderMap noShared = folders;
    noShared.set(Folder::CommonDocuments, QString());
    EXPECT_EQ(GetSpecialFolderPath(noShared, 46, true), documents);
}

}  // namespace
}  // namespace qm
