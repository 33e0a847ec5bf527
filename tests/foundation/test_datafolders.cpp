// Settling data folders left under the install prefix.
#include "program/foundation/DataFolders.h"
#include "program/foundation/Text.h"
#include "program/foundation/UserSettings.h"
#include "program/foundation/windows/ProgramFilesWarningWindow.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <functional>

#include <sys/stat.h>

namespace qm {
namespace {

// The owner's side: answers the warning as the test says and records the pointer.
struct ScriptedWarningView : ProgramFilesWarningView {
    std::function<void(ProgramFilesWarning&)> press;  // none: closed without a button
    // Counts windows, not folders checked, so a value of 1 after two CheckCopy calls proves the
    // second folder reused the first answer.
    int shown = 0;
    // Keeps each SetBusy argument in call order, so a test can see both that the pointer was
    // restored and how many copies turned it busy.
    std::vector<bool> pointer;

    // The press runs inside this call and gets the live warning object, so a test picks a button
    // by calling CopyToMy or CopyToShared on it. With no press set, the call returns with no
    // choice made.
    void ShowWarning(ProgramFilesWarning& warning) override
    {
        ++shown;
        if (press)
            press(warning);
    }
    void SetBusy(bool busy) override { pointer.push_back(busy); }
};

// The ASSERT needs a void function, and a failure ends only this helper: the calling test runs on
// with the failure recorded.
void WriteFile(const QString& path, const QByteArray& data)
{
    // Opening a QFile for writing does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The marker text keeps a file that cannot be opened apart from an empty one, and shows up plainly
// in a failed comparison.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class DataFolders : public ::testing::Test {
protected:
    TestContext t;
    // Must stay below t: members are initialised in declaration order, and this one needs
    // t.root().
    FolderMap folders = FolderMap::UnderRoot(t.root());
    ScriptedWarningView view;

    QString prefix() const { return folders.path(Folder::ProgramFiles); }
    QString shared() const { return folders.path(Folder::CommonDocuments); }
    QString documents() const { return folders.path(Folder::Documents); }
    // Each call starts a new run with no choice made yet, but all runs of one test share
    // t.settings, where a lasting dismissal is kept. Tests that change the folder map do so before
    // calling this.
    ProgramFilesWarning warning() { return ProgramFilesWarning(folders, t.settings, t.prompter); }
};

TEST_F(DataFolders, MissingFolderUnderThePrefixMovesWithoutAQuestion)
{
    ProgramFilesWarning w = warning();
    QString path = prefix() + QStringLiteral("/Results");
    // The path goes in by reference and is rewritten to the shared documents folder plus the
    // relative part. True tells the caller that the path has moved.
    EXPECT_TRUE(w.CheckCopy(view, path, QStringLiteral("Bridge/Results")));
    EXPECT_EQ(path, shared() + QStringLiteral("/Bridge/Results"));
    EXPECT_EQ(w.FinalPath, path);
    EXPECT_EQ(view.shown, 0);
    // The new folder is only named here; nothing is created on disk.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(w.TotalFilesCopied, 0);
}

TEST_F(DataFolders, PathsOutsideThePrefixAreLeftAlone)
{
    ProgramFilesWarning w = warning();
    QString path = t.root() + QStringLiteral("/elsewhere/Results");
    EXPECT_FALSE(w.CheckCopy(view, path, QStringLiteral("Bridge/Results")));
    EXPECT_EQ(path, t.root() + QStringLiteral("/elsewhere/Results"));
    // The prefix is matched without regard to case, so an upper-case spelling of it still counts
    // as inside.
    EXPECT_TRUE(w.PathIsWithinProgramFiles(prefix().toUpper() + QStringLiteral("/x")));
    // The stored prefix uses backslashes only and ends with one, while the paths these tests pass
    // in are built with forward slashes.
    EXPECT_TRUE(w.ProgramFiles.endsWith(QLatin1Char('\\')));
    EXPECT_FALSE(w.ProgramFiles.contains(QLatin1Char('/')));
}

// A program installed under the home folder (its prefix the home folder itself) finds
// the documents folders under its prefix. Data already there is where a copy would go:
// no question, no copy over itself (the open club database least of all); a folder of
// the prefix beside them is still settled.
TEST_F(DataFolders, DocumentsFoldersUnderThePrefixAreLeftWhereTheyAre)
{
    // With the root itself as prefix, both documents folders lie under it by path alone, which is
    // the clash this test needs.
    folders.set(Folder::ProgramFiles, t.root());
    const QString database = documents() + QStringLiteral("/Bridge/Database/ClubMembers.db");
    WriteFile(database, "members");
    WriteFile(shared() + QStringLiteral("/Bridge/Results/a.prs"), "a");
    WriteFile(t.root() + QStringLiteral("/shared-old/Results/b.prs"), "b");
    ProgramFilesWarning w = warning();
    // Only the third folder below gets this far; the count of windows is still 0 after the first
    // two.
    view.press = [](ProgramFilesWarning& pressed) { EXPECT_TRUE(pressed.CopyToMy()); };

    QString path = database;
    EXPECT_FALSE(w.CheckCopy(view, path, QStringLiteral("Bridge/Database")));
    EXPECT_EQ(path, database);
    path = shared() + QStringLiteral("/Bridge/Results");
    EXPECT_FALSE(w.CheckCopy(view, path, QStringLiteral("Bridge/Results")));
    // Lying under the prefix is not enough: a documents folder is excepted from it.
    EXPECT_FALSE(w.PathIsWithinProgramFiles(documents()));
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(w.AlreadyExisted, 0);

    path = t.root() + QStringLiteral("/shared-old/Results");
    EXPECT_TRUE(w.CheckCopy(view, path, QStringLiteral("Bridge/Results")));
    EXPECT_EQ(view.shown, 1);
    // The press chose CopyToMy, so the file lands in the user's own documents and not in the
    // shared ones.
    EXPECT_EQ(ReadFile(documents() + QStringLiteral("/Bridge/Results/b.prs")), "b");
    EXPECT_EQ(ReadFile(database), "members");
}

TEST_F(DataFolders, DismissedForGoodAsksNothing)
{
    SetUserKnows(t.settings, kKnowsProgramFilesWarning);
    // The folder has to exist with a file in it. A missing one would be moved without a question,
    // and the silent window would prove nothing about the stored dismissal.
    WriteFile(prefix() + QStringLiteral("/Results/a.prs"), "a");
    ProgramFilesWarning w = warning();
    QString path = prefix() + QStringLiteral("/Results");
    EXPECT_FALSE(w.CheckCopy(view, path, QStringLiteral("Bridge/Results")));
    EXPECT_EQ(view.shown, 0);
}

TEST_F(DataFolders, ClosingTheWarningCountsAsDoNotCopyForTheRun)
{
    WriteFile(prefix() + QStringLiteral("/Results/a.prs"), "a");
    WriteFile(prefix() + QStringLiteral("/Movements/m.movement"), "m");
    ProgramFilesWarning w = warning();
    QString results = prefix() + QStringLiteral("/Results");
    QString movements = prefix() + QStringLiteral("/Movements");
    EXPECT_FALSE(w.CheckCopy(view, results, QStringLiteral("Bridge/Results")));
    // The same object is asked again about another folder, and the refusal given for the first one
    // answers for it too.
    EXPECT_FALSE(w.CheckCopy(view, movements, QStringLiteral("Bridge/Movements")));
    EXPECT_EQ(view.shown, 1);
    // Not even the parent folder may appear, so a refusal has to take effect before any target is
    // made.
    EXPECT_FALSE(QFileInfo::exists(shared() + QStringLiteral("/Bridge")));
    // Not remembered beyond the run.
    EXPECT_FALSE(UserKnows(t.settings, kKnowsProgramFilesWarning));
}

TEST_F(DataFolders, CopyToSharedCopiesEveryFolderOfTheRun)
{
    WriteFile(prefix() + QStringLiteral("/Results/a.prs"), "a");
    WriteFile(prefix() + QStringLiteral("/Results/old/b.prs"), "b");
    WriteFile(prefix() + QStringLiteral("/Results/.hidden"), "h");
    WriteFile(prefix() + QStringLiteral("/Results/kept.prs"), "new");
    // This name exists on both sides with different contents, so the test can tell which one
    // survives.
    WriteFile(shared() + QStringLiteral("/Bridge/Results/kept.prs"), "old");
    WriteFile(prefix() + QStringLiteral("/HTML/index.htm"), "i");
    view.press = [](ProgramFilesWarning& w) { EXPECT_TRUE(w.CopyToShared()); };

    ProgramFilesWarning w = warning();
    QString results = prefix() + QStringLiteral("/Results");
    QString html = prefix() + QStringLiteral("/HTML");
    // The relative part may be written with a backslash; the resulting path still comes out with
    // forward slashes.
    ASSERT_TRUE(w.CheckCopy(view, results, QStringLiteral("Bridge\\Results")));
    ASSERT_TRUE(w.CheckCopy(view, html, QStringLiteral("Bridge/HTML")));
    EXPECT_EQ(view.shown, 1);

    const QString target = shared() + QStringLiteral("/Bridge/Results");
    EXPECT_EQ(results, target);
    EXPECT_EQ(html, shared() + QStringLiteral("/Bridge/HTML"));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/a.prs")), "a");
    EXPECT_EQ(ReadFile(target + QStringLiteral("/old/b.prs")), "b");
    // In a folder copy an existing target file is kept without asking and counted in
    // AlreadyExisted, unlike the single file case, which prompts.
    EXPECT_EQ(ReadFile(target + QStringLiteral("/kept.prs")), "old");
    // A hidden file is passed over silently: it adds to neither the copied files nor the failures.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/.hidden")));
    EXPECT_EQ(ReadFile(html + QStringLiteral("/index.htm")), "i");
    // a.prs and old/b.prs from Results and index.htm from HTML make 3; kept.prs goes to
    // AlreadyExisted instead.
    EXPECT_EQ(w.TotalFilesCopied, 3);
    EXPECT_EQ(w.AlreadyExisted, 1);
    EXPECT_EQ(w.CopyFailures, 0);
    // One busy and restore pair for each folder copied. The second pair comes from HTML, which was
    // copied without another window.
    EXPECT_EQ(view.pointer, (std::vector<bool>{true, false, true, false}));
}

// Links are copied as links and never followed, so a link back up the tree cannot
// make the copy go round; pipes are left behind; a full count stops counting, not copying.
TEST_F(DataFolders, TreeCopyTakesLinksAsTheyAreAndSkipsPipes)
{
    const QString source = prefix() + QStringLiteral("/Results");
    WriteFile(source + QStringLiteral("/a.prs"), "a");
    WriteFile(source + QStringLiteral("/old/b.prs"), "b");
    // From inside old, the link leads back to Results, so a copy that followed it would enter old
    // again and again.
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), source + QStringLiteral("/old/up")));
    ASSERT_TRUE(QFile::link(QStringLiteral("a.prs"), source + QStringLiteral("/latest.prs")));
    // Opening a pipe to read blocks until a writer appears, so a copy that treated it as a plain
    // file would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + QStringLiteral("/pipe")).constData(), 0600), 0);
    view.press = [](ProgramFilesWarning& w) { EXPECT_TRUE(w.CopyToShared()); };

    ProgramFilesWarning w = warning();
    // One short of the limit: the next file counted brings it to 32767 and later ones leave it
    // there, while b.prs must still arrive.
    w.TotalFilesCopied = 32766;
    QString path = source;
    ASSERT_TRUE(w.CheckCopy(view, path, QStringLiteral("Bridge/Results")));
    const QString target = shared() + QStringLiteral("/Bridge/Results");
    EXPECT_EQ(ReadFile(target + QStringLiteral("/old/b.prs")), "b");
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/old/up")).isSymLink());
    // The link text is relative, so the copied link resolves inside the new tree. A target under
    // the old prefix would mean it had been rewritten as an absolute path.
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/old/up")).symLinkTarget(), target);
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/latest.prs")).isSymLink());
    EXPECT_EQ(ReadFile(target + QStringLiteral("/latest.prs")), "a");
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/pipe")));
    EXPECT_EQ(w.TotalFilesCopied, 32767);
    EXPECT_EQ(w.CopyFailures, 0);
}

TEST_F(DataFolders, SingleFileAskedBeforeOverwriting)
{
    WriteFile(prefix() + QStringLiteral("/Data/club.txt"), "new");
    // Never named in the call, this neighbour shows whether settling one file brings the rest of
    // its folder along.
    WriteFile(prefix() + QStringLiteral("/Data/other.txt"), "o");
    WriteFile(documents() + QStringLiteral("/Bridge/Data/club.txt"), "old");
    view.press = [](ProgramFilesWarning& w) { EXPECT_TRUE(w.CopyToMy()); };
    t.prompter.expect(QStringLiteral("Target file already exists"), QStringLiteral("already exists"), MsgAnswer::No);

    ProgramFilesWarning w = warning();
    QString path = prefix() + QStringLiteral("/Data/club.txt");
    // Answering No to the overwrite question refuses the whole move, so the old target text stays
    // as it was.
    EXPECT_FALSE(w.CheckCopy(view, path, QStringLiteral("Bridge/Data")));
    t.prompter.verifyDone();
    EXPECT_EQ(w.AlreadyExisted, 1);
    EXPECT_EQ(ReadFile(documents() + QStringLiteral("/Bridge/Data/club.txt")), "old");
    // The pointer must be restored on the refused path as well, not only after a finished copy.
    EXPECT_EQ(view.pointer.back(), false);

    t.prompter.expect(QStringLiteral("Target file already exists"), MsgAnswer::Yes);
    EXPECT_TRUE(w.CheckCopy(view, path, QStringLiteral("Bridge/Data")));
    // The path went in naming a file and comes back naming the folder that now holds it, so the
    // file name has to be added again to reach it.
    EXPECT_EQ(path, documents() + QStringLiteral("/Bridge/Data"));
    EXPECT_EQ(ReadFile(path + QStringLiteral("/club.txt")), "new");
    EXPECT_EQ(ReadFile(path + QStringLiteral("/other.txt")), "o");
    // The overwritten club.txt and its neighbour other.txt; the refused first attempt added
    // nothing.
    EXPECT_EQ(w.TotalFilesCopied, 2);
}

// A folder standing where a file or folder must go makes the copy fail.
TEST_F(DataFolders, FailedCopiesAreRetriedOrCounted)
{
    WriteFile(prefix() + QStringLiteral("/Data/club.txt"), "new");
    WriteFile(prefix() + QStringLiteral("/Data/sub/x.txt"), "x");
    QDir().mkpath(documents() + QStringLiteral("/Bridge/Data/club.txt"));
    WriteFile(documents() + QStringLiteral("/Bridge/Data/sub"), "a file, not a folder");
    view.press = [](ProgramFilesWarning& w) { EXPECT_TRUE(w.CopyToMy()); };
    // The prompts come in this order: Yes to overwriting, a failed copy, Yes to a retry, a second
    // failure, then No to give up.
    t.prompter.expect(QStringLiteral("Target file already exists"), MsgAnswer::Yes)
        .expect(QStringLiteral("Cannot copy file"), QStringLiteral("Do you wish to retry?"), MsgAnswer::Yes)
        .expect(QStringLiteral("Cannot copy file"), QStringLiteral("Reason for error: "), MsgAnswer::No);

    ProgramFilesWarning w = warning();
    QString path = prefix() + QStringLiteral("/Data/club.txt");
    EXPECT_FALSE(w.CheckCopy(view, path, QStringLiteral("Bridge/Data")));
    t.prompter.verifyDone();
    EXPECT_EQ(path, prefix() + QStringLiteral("/Data/club.txt"));
    // Two attempts failed, but the file counts once, when the retry is declined.
    EXPECT_EQ(w.CopyFailures, 1);
    EXPECT_EQ(w.TotalFilesCopied, 0);
    EXPECT_EQ(view.pointer.back(), false);

    // Inside a tree copy failures are only counted.
    QString data = prefix() + QStringLiteral("/Data");
    // True here does not mean the files arrived: none was copied. Only the counters tell, and they
    // run on from the single file above.
    EXPECT_TRUE(w.CheckCopy(view, data, QStringLiteral("Bridge/Data")));
    EXPECT_EQ(w.CopyFailures, 2);    // the sub folder could not be made
    EXPECT_EQ(w.AlreadyExisted, 1);  // something is at club.txt's place already
    EXPECT_EQ(w.TotalFilesCopied, 0);
}

TEST_F(DataFolders, NoDocumentsFolderKeepsTheWindowOpen)
{
    // With both folders unset, neither copy button has a destination.
    folders.set(Folder::Documents, QString());
    folders.set(Folder::CommonDocuments, QString());
    ProgramFilesWarning w = warning();
    t.prompter.expect(QStringLiteral("Cannot locate folder"), QStringLiteral("Unable to locate My Documents folder."),
                      MsgAnswer::OK);
    // A false return means no choice was made, so the window has reason to stay open.
    EXPECT_FALSE(w.CopyToMy());
    t.prompter.expect(QStringLiteral("Cannot locate folder"), QStringLiteral("shared documents"), MsgAnswer::Cancel);
    EXPECT_FALSE(w.CopyToShared());
    // Neither failed button may leave a choice behind, whichever way its message was answered.
    EXPECT_FALSE(w.copyChosen());
    // Without a documents folder the default falls back to the separate BridgeDocuments entry of
    // the map.
    EXPECT_EQ(w.GetQuillmarkDefaultDataDirectory(true), folders.path(Folder::BridgeDocuments));
}

TEST_F(DataFolders, DefaultDataFolders)
{
    ProgramFilesWarning w = warning();
    // True selects the user's own documents, false the shared ones; both get the same Bridge
    // subfolder.
    EXPECT_EQ(w.GetQuillmarkDefaultDataDirectory(true), documents() + QStringLiteral("/Bridge"));
    EXPECT_EQ(w.GetQuillmarkDefaultDataDirectory(false), shared() + QStringLiteral("/Bridge"));
}

TEST_F(DataFolders, WarningWindowButtons)
{
    // Without an existing folder the check would finish before any window is shown.
    WriteFile(prefix() + QStringLiteral("/Results/a.prs"), "a");
    t.dialogs.on(QStringLiteral("frmProgramFilesWarning"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Windows Vista Compatibility Warning."));
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("DontAsk"))->text(),
                  QStringLiteral("Don't copy and don't ask me again"));
        // The program has no help to show: a Help button would do nothing.
        EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("Help"))->isHidden());
        const QLabel* pointer = d.findChild<QLabel*>(QStringLiteral("Label6"));
        EXPECT_TRUE(pointer && pointer->isHidden());
        d.findChild<QPushButton*>(QStringLiteral("DontAsk"))->click();
        return d.result();
    });
    // The real window takes the place of ScriptedWarningView here, with its dialog answered by the
    // handler above.
    ProgramFilesWarningPrompt prompt(t.dialogs);
    ProgramFilesWarning w = warning();
    QString path = prefix() + QStringLiteral("/Results");
    EXPECT_FALSE(w.CheckCopy(prompt, path, QStringLiteral("Bridge/Results")));
    EXPECT_TRUE(UserKnows(t.settings, kKnowsProgramFilesWarning));
    EXPECT_EQ(t.dialogs.runs().size(), 1u);

    // A second object with the same settings stands for the next run, and it must know the
    // dismissal from the start.
    ProgramFilesWarning next(folders, t.settings, t.prompter);
    EXPECT_TRUE(next.doNotCopy());
}

}  // namespace
}  // namespace qm
