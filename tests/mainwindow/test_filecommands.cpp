// The File menu's results-file commands headless through the main window's state:
// the save's version questions, the current file's identity and default name,
// Open and Recent results with the real reader.

#include "MainFixture.h"

#include "program/competition/EventLimits.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/ProgramHelp.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/ScoreCodes.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/MPCalculators.h"
#include "platform/Components.h"
#include "tests/support/FakeCompetitionWindows.h"
#include "tests/support/FailingDevice.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MovementBuilder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <functional>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace qm {
namespace {

// Runs the file commands on a started main state and checks what they leave behind in the state,
// the settings and on disk. A test sets up the event, the file's identity and the changed flags,
// queues answers in the prompter and the file dialogs, and calls a command, which takes those
// answers while it runs. The identity is ResultsFileName together with HasResultsFileName, and
// unsaved work is kept in two separate flags, one for saves and one for auto-saves. The fixtures
// further down derive from this one, so their constructors find the state already started and add
// auto-save paths, failing stores or a slave folder.
class FileCommandsTest : public MainStateTest {
protected:
    FileCommandsTest()
    {
        // Dropped before Start, so that the start-up already runs without the object held here and
        // no test can reach it later.
        state.files.reset();
        // EXPECT and not ASSERT, because an ASSERT macro returns from its function and so cannot
        // stand in a constructor. A failed start is therefore reported, but the test body still
        // runs after it.
        EXPECT_EQ(Start(), MainState::Outcome::Run);
        QDir().mkpath(Folder());
    }

    // Tests hang their substitutes on this object (fileStore, host, reports, teamsSetup) and then
    // call a command through a second Files(), so both calls have to give the same object.
    MainFileCommands& Files() { return state.Commands(); }
    QString Folder() const { return t.root() + QStringLiteral("/r"); }
    QString PathOf(const QString& name) const { return Folder() + QLatin1Char('/') + name; }

    // The current event written at a version, as an older program would have left it.
    QString SaveAtVersion(const QString& name, int version)
    {
        // Writes with SaveResultsFile directly and not with the Save command, so no version
        // question comes up and the test itself decides what ResultsFileName, ResultsFileVersion
        // and the flags say about the file. An existing file of that name is replaced.
        QString path = PathOf(name);
        SaveResultsFile(path, Event(), version, Files().Services());
        return path;
    }
    static QByteArray Bytes(const QString& path)
    {
        // A file that cannot be opened gives the same empty array as an empty file. Comparing two
        // results of this function therefore proves little when both files are absent, which is
        // why some tests also check that the bytes are not empty.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void NameCompetitor(const QString& name)
    {
        // Competitor 1 is created on the first call and renamed on later ones. A name alone is
        // enough for the results to count as not empty, so Open then asks about existing results
        // and an auto-save has something to write.
        Event().result.MakeSureCompetitorExists(1, false)->CompetitorName(name);
    }
    // The competition's own file: Save writes there without a dialog.
    void Own(const QString& path)
    {
        // The two fields belong together. A name without the flag is just a proposed default, and
        // Save then opens the Save As dialog. The file itself need not exist, and
        // ResultsFileVersion is left as it was.
        state.ResultsFileName = path;
        state.HasResultsFileName = true;
    }
};

// ---- Version questions ----

TEST_F(FileCommandsTest, AnOldPairsFileKeepsItsVersionWhenTheDirectorSaysNoAndTheNextSaveAsksAgain)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    const QString path = SaveAtVersion(QStringLiteral("old.prs"), 20);
    Own(path);
    state.SetFileChanged();

    // The prompter compares the title and looks for the given text within the message, so other
    // tests pass just a fragment, or the title alone. Here the whole wording is given, including
    // what No will cost.
    t.prompter.expect({"Change to new format?",
                       "File " + path
                           + " was saved using an old Quillmark file format.  Would you like to overwrite it using "
                             "the latest save format?\n\nNote that if you click No, the old save format will be used "
                             "and some result information may be lost.",
                       MsgAnswer::No});
    // The question comes from the version found in the file, 20, against the current 38. No still
    // saves: the event is written again at version 20, and the save counts as done, so the changed
    // flag is cleared.
    Files().Save();
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Question);
    EXPECT_EQ(ReadResultsFileVersion(path), 20);
    EXPECT_EQ(state.ResultsFileVersion, 20);
    EXPECT_FALSE(state.ResultsChangedSinceSave);

    // Nothing remembers the earlier No. The file on disk is still at version 20, so the same
    // question returns, and just the Yes raises both the file and ResultsFileVersion to 38.
    t.prompter.expect("Change to new format?", MsgAnswer::Yes);
    Files().Save();
    EXPECT_EQ(ReadResultsFileVersion(path), 38);
    EXPECT_EQ(state.ResultsFileVersion, 38);
}

TEST_F(FileCommandsTest, AnAbandonedSaveWritesNothingAndKeepsTheFlags)
{
    // What No means depends on the case. For a pairs event over an old file it keeps the old
    // format and saves, so that case abandons with Cancel. For teams over version 10 the old
    // format will not do, and for a later version there is no older format to keep, so there No
    // abandons the save as well.
    const struct {
        const char* what;
        int version;
        bool teams;
        bool twoSessions;
        MsgAnswer answer;
        const char* title;
        const char* text;
    } cases[] = {
        {"teams over version 10, No", 10, true, false, MsgAnswer::No, "Change to new format?",
         "which is not suitable for saving results of a teams competition.  Would you like to overwrite the file "
         "using the latest save format?"},
        {"teams over version 10, Cancel", 10, true, false, MsgAnswer::Cancel, "Change to new format?",
         "not suitable for saving results of a teams competition"},
        {"pairs over version 20, Cancel", 20, false, false, MsgAnswer::Cancel, "Change to new format?",
         "old Quillmark file format."},
        {"a later version, No", 40, false, false, MsgAnswer::No, "Overwrite with old format?",
         " was saved using a later version of Quillmark.\n\nWould you like to overwrite it using the current "
         "version?\n\nIf you click Yes, some results information relevant to later versions of this application "
         "may be lost.\n\nNote that At the time of writing, the latest version of Quillmark can be downloaded from "
         "https://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Versions up to 38 are written as they are. For 40 the file is written at 38, since
        // min(40, 38) is 38, and its version byte is raised afterwards.
        const QString path = SaveAtVersion(QStringLiteral("kept.prs"), std::min(c.version, 38));
        if (c.version > 38) {
            QByteArray bytes = Bytes(path);
            // Byte 11 is the place of the version number, right behind the eleven letters that
            // open a results file. Changing it alone makes a file from a later version whose
            // remaining bytes are still those of version 38.
            bytes[11] = static_cast<char>(c.version);
            WriteTextFile(path, bytes);
        }
        const QByteArray before = Bytes(path);
        // Done after the file was written and its bytes taken, so that the file on disk holds a
        // pairs event while the event being saved is one of teams with two pairs each.
        if (c.teams)
            Event().competition.SetFormat(false, false, 2, 4);
        Own(path);
        // 30 is none of the versions in the table and not the current 38 either, so a save that
        // stored the file's version or the current one before giving up would show in the check
        // below.
        state.ResultsFileVersion = 30;
        state.SetFileChanged();
        t.prompter.expect(c.title, QString::fromLatin1(c.text), c.answer);
        Files().Save();
        EXPECT_EQ(Bytes(path), before);
        EXPECT_EQ(state.ResultsFileVersion, 30);
        EXPECT_TRUE(state.ResultsChangedSinceSave);
        EXPECT_TRUE(state.ResultsChangedSinceAutosave);
        // Back to pairs, because the next pass writes its file from this same event before it
        // applies its own format.
        Event().competition.SetFormat(false, false, 0, 0);
    }
}

TEST_F(FileCommandsTest, ALaterVersionIsOverwrittenWithTheCurrentOneOnYes)
{
    const QString path = SaveAtVersion(QStringLiteral("later.prs"), 38);
    QByteArray bytes = Bytes(path);
    bytes[11] = 40;
    WriteTextFile(path, bytes);
    Own(path);
    // Yes and No are the whole choice here, without a Cancel, because No already leaves the file
    // alone. Yes writes the event as the current version, so the raised version byte goes from 40
    // back to 38.
    t.prompter.expect("Overwrite with old format?", MsgAnswer::Yes);
    Files().Save();
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadResultsFileVersion(path), 38);
}

TEST_F(FileCommandsTest, AFileThatCannotHoldTheEventFailsTheSaveAndLeavesTheFile)
{
    // Each case begins with a good file at the given version and then makes a change to the event
    // which that file cannot take. The message is the reason the director must see, and the file
    // must keep its bytes.
    struct Case {
        const char* name;
        int version;                              // of the file saved over
        std::function<void(EventModel&)> change;  // what the file cannot hold
        QString message;
    };
    const Case cases[] = {
        {"a second session in an old format", 12, [](EventModel& e) { e.competition.MakeSureSectionExists(2, 1); },
         QStringLiteral("The selected save format does not support multi-session events.")},
        // The reader takes boards of 27 boxes: the writer refuses the 28th before
        // anything is written, or the file saved would never open again.
        {"a board past the boxes a file holds", 38,
         [](EventModel& e) { e.result.Board(1, static_cast<qint16>(kMaxSections + 1), 1, true); },
         QStringLiteral("The event cannot be saved, for a results file cannot hold it: Board 1 of session 1: Board "
                        "box %1 is outside 0 to %2.")
             .arg(kMaxSections + 1)
             .arg(kMaxSections)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh event for each case: the second session added by the first case would otherwise
        // be written into the file of the next one.
        program.NewEvent();
        const QString path = SaveAtVersion(QStringLiteral("%1.prs").arg(c.version), c.version);
        const QByteArray before = Bytes(path);
        // The change comes after the file is written and its bytes are recorded. Made earlier, it
        // would already stop SaveAtVersion and leave no good file to protect.
        c.change(Event());
        Own(path);
        state.SetFileChanged();
        // For version 12 the version question comes first, and No is what keeps the old format and
        // so leads to the failure. At version 38 there is nothing to ask, and the refusal of the
        // box number is the one message. An answer queued there would be left over and fail
        // verifyDone.
        if (c.version < kResultsFileVersion)
            t.prompter.expect("Change to new format?", MsgAnswer::No);
        t.prompter.expect({"Save Failed", c.message, MsgAnswer::OK});
        Files().Save();
        t.prompter.verifyDone();
        EXPECT_EQ(Bytes(path), before);
        EXPECT_TRUE(state.ResultsChangedSinceSave);
    }
}

// ---- Identity and names ----

TEST_F(FileCommandsTest, SaveAsToANewNameAsksNothingAndMakesTheFileCurrent)
{
    state.SetFileChanged();
    // Taken before the command, because choosing a file moves the remembered folder to that file's
    // own. The dialog must have started in the old folder, while the File Folder setting
    // afterwards names the new one.
    const QString startingFolder = state.DefaultDirectory;
    const QString path = PathOf(QStringLiteral("new.prs"));
    t.files.answer(path);
    Files().SaveAs();
    EXPECT_EQ(ReadResultsFileVersion(path), 38);
    EXPECT_EQ(state.ResultsFileName, path);
    EXPECT_TRUE(state.HasResultsFileName);
    EXPECT_EQ(program.recentFiles.RecentFile(1), path);
    EXPECT_TRUE(state.Caption.contains("Pairs Results: new.prs")) << state.Caption.toStdString();
    EXPECT_FALSE(state.ResultsChangedSinceSave);
    // A save clears its own flag and leaves the auto-save's flag set, so the next tick still
    // writes an auto-save of the same results. The test of killed saves further down relies on
    // this to get both writes from one change.
    EXPECT_TRUE(state.ResultsChangedSinceAutosave);

    const FileRequest& request = t.files.requests().back();
    EXPECT_EQ(request.mode, FileRequest::Mode::Save);
    EXPECT_EQ(request.title, "Select results file");
    EXPECT_EQ(request.filter, "Result Files (*.prs *.pairs)|All Files (*)");
    EXPECT_EQ(request.folder, startingFolder);
    EXPECT_EQ(User("File Folder"), Folder());
}

TEST_F(FileCommandsTest, SaveAsDeclinedAtTheOverwriteQuestionKeepsTheIdentity)
{
    const QString existing = SaveAtVersion(QStringLiteral("taken.prs"), 38);
    const QByteArray before = Bytes(existing);
    Own(PathOf(QStringLiteral("mine.prs")));
    // The file in the way is at version 38, so 25 shows whether any part of the refused save took
    // over that file's version. The caption is built afresh after these fields are set, as it is
    // what the later comparison starts from.
    state.ResultsFileVersion = 25;
    state.ResetFormCaption();
    const QString caption = state.Caption;
    const QString firstRecent = program.recentFiles.RecentFile(1);

    t.files.answer(existing);
    t.prompter.expect({"File already exists", "File " + existing + " already exists.\n\nOverwrite it?", MsgAnswer::No});
    Files().SaveAs();
    EXPECT_EQ(Bytes(existing), before);
    EXPECT_EQ(state.ResultsFileName, PathOf(QStringLiteral("mine.prs")));
    EXPECT_EQ(state.ResultsFileVersion, 25);
    EXPECT_EQ(state.Caption, caption);
    EXPECT_EQ(program.recentFiles.RecentFile(1), firstRecent);
}

TEST_F(FileCommandsTest, ASaveCutShortLeavesTheOldFileAndBothFlags)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    const QString path = SaveAtVersion(QStringLiteral("cut.prs"), 38);
    const QByteArray before = Bytes(path);
    Own(path);
    state.SetFileChanged();
    // The limit below is the exact size of the old file. With a name of 49 characters in place of
    // one of 13 the new image is larger than that, so its writing has to break off part of the
    // way.
    NameCompetitor(QStringLiteral("A much longer name than before, so the file grows"));
    t.prompter.expect("Save Failed", MsgAnswer::OK);
    // The size limit applies while the function runs, so the reads and checks after it are not
    // affected. The save must report its failure and may not have touched the old file before the
    // new image was complete.
    RaisesUnderFileSizeLimit(static_cast<rlim_t>(before.size()), [&] { Files().Save(); });
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(state.ResultsChangedSinceSave);
    EXPECT_TRUE(state.ResultsChangedSinceAutosave);
    // Looks for leftovers: the partly written image may not stay in the folder under another
    // listed name.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"cut.prs"});
}

TEST_F(FileCommandsTest, SaveWithoutAFileOfItsOwnOffersSaveAsWithTheDefaultName)
{
    Event().competition.SetName(QStringLiteral("Club Pairs"));
    // Puts the proposed name into ResultsFileName without making the file the competition's own.
    // That state, a name with the flag off, is what sends Save to the dialog.
    state.SetDefaultSaveFileName();
    ASSERT_FALSE(state.HasResultsFileName);
    const QString offered = state.DefaultDirectory + QStringLiteral("/Club Pairs Mar 5, 2012.prs");

    // An empty answer stands for a cancelled dialog. Nothing may be written then, although the
    // state already holds a complete path that Save could have used.
    t.files.answer(QString());
    Files().Save();
    ASSERT_EQ(t.files.requests().size(), 1u);
    EXPECT_EQ(t.files.requests().back().fileName, offered);
    EXPECT_FALSE(QFileInfo::exists(offered));

    // A file already there under the default name is overwritten only when confirmed.
    QDir().mkpath(state.DefaultDirectory);
    WriteTextFile(offered, "someone else's");
    t.files.answer(offered);
    t.prompter.expect("File already exists", MsgAnswer::No);
    Files().Save();
    EXPECT_EQ(Bytes(offered), "someone else's");
    EXPECT_FALSE(state.HasResultsFileName);
}

TEST_F(FileCommandsTest, DefaultNamesStayFilesInTheResultsFolder)
{
    // Slashes, backslashes and control characters become hyphens, and dots and blanks at the front
    // are dropped. So "../x" turns into "..-x" and then "-x", which cannot climb out of the
    // folder, and ". .hidden" loses its dots and is no hidden file. With an empty name the date
    // stands alone, with no blank before it.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"", "Mar 5, 2012.prs"},
        {"Club Pairs", "Club Pairs Mar 5, 2012.prs"},
        {"Club/Pairs", "Club-Pairs Mar 5, 2012.prs"},
        {"Club\\Pairs\t1", "Club-Pairs-1 Mar 5, 2012.prs"},
        {"../x", "-x Mar 5, 2012.prs"},
        {". .hidden", "hidden Mar 5, 2012.prs"},
    };
    for (const auto& c : cases) {
        Event().competition.SetName(QString::fromLatin1(c.name));
        state.SetDefaultSaveFileName();
        EXPECT_EQ(state.ResultsFileName, state.DefaultDirectory + QLatin1Char('/') + QString::fromLatin1(c.file))
            << c.name;
    }
}

// ---- A fresh installation ----

TEST_F(FileCommandsTest, TheFirstSaveOfAFreshInstallationWritesTheProposedFileInTheNewResultsFolder)
{
    // The point of the test depends on this: the results folder must not exist yet, so that its
    // presence after the save shows that the commands made it.
    ASSERT_FALSE(QFileInfo::exists(state.DefaultDirectory));
    ASSERT_TRUE(Files().DoNewCompetition(false, false));
    NameCompetitor(QStringLiteral("Smith & Jones"));
    state.SetFileChanged();
    const QString proposed = state.ResultsFileName;
    ASSERT_EQ(proposed, state.DefaultDirectory + QStringLiteral("/Mar 5, 2012.prs"));

    // The proposed name is accepted as it stands. No overwrite or version question is queued,
    // since there is no file under that name, and one that came up would be unexpected.
    t.files.answer(proposed);
    Files().Save();
    const FileRequest& dialog = t.files.requests().back();
    EXPECT_EQ(dialog.folder, state.DefaultDirectory);
    EXPECT_EQ(dialog.fileName, proposed);
    EXPECT_TRUE(QFileInfo(state.DefaultDirectory).isDir());
    EXPECT_EQ(ReadResultsFileVersion(proposed), 38);
    EXPECT_TRUE(QFileInfo(proposed).isFile());
    EXPECT_TRUE(state.HasResultsFileName);
    EXPECT_TRUE(state.Caption.endsWith(QStringLiteral("Pairs Results: Mar 5, 2012.prs")))
        << state.Caption.toStdString();
    EXPECT_EQ(program.recentFiles.RecentFile(1), proposed);
    EXPECT_FALSE(state.ResultsChangedSinceSave);
}

TEST_F(FileCommandsTest, EveryFileDialogStartsInItsDataFolderMadeWhenMissingButNeverElsewhere)
{
    // The event is empty, so Open asks nothing before its dialog, and none of the rows needs a
    // prompter answer. Three rows work on the same DefaultDirectory field; each keeps its own copy
    // of the original value in data, taken while the table is built, because the loop below leaves
    // the field pointing elsewhere.
    const struct {
        const char* what;
        QString* folder;  // the field the dialog starts in, with its fresh installation's value
        QString data;
        std::function<void()> open;
    } dialogs[] = {
        {"results, save", &state.DefaultDirectory, state.DefaultDirectory, [&] { Files().GetResultsFileName(); }},
        {"results, open", &state.DefaultDirectory, state.DefaultDirectory, [&] { Files().OpenResultsFile(); }},
        {"results, merge", &state.DefaultDirectory, state.DefaultDirectory, [&] { Files().Merge(); }},
        {"report", &state.DefaultHTMLDirectory, state.DefaultHTMLDirectory,
         [&] { Files().GetReportFileName(QStringLiteral("club.htm")); }},
        {"movement", &state.DefaultMovementDirectory, state.DefaultMovementDirectory,
         [&] { Files().GetMovementFileName(false, 0); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        // Also a guard for the removal below: the test ends here before it could delete a folder
        // that does not lie under the shared data of this test.
        ASSERT_TRUE(d.data.startsWith(SharedData() + QLatin1Char('/')));
        // Each dialog runs twice, once starting in its own data folder and once in a folder like
        // one on a stick that is not plugged in. Both are absent when the dialog opens. The first
        // has to be made, the second must not be, yet the dialog is told to start there all the
        // same.
        for (const QString& folder : {d.data, t.root() + QStringLiteral("/stick/Results")}) {
            *d.folder = folder;
            QDir(folder).removeRecursively();
            // Cancelled, so that no chosen file changes the folder field between passes. It shows
            // as well that the data folder is made when the dialog opens and does not wait for a
            // file to be chosen.
            t.files.answer(QString());
            d.open();
            EXPECT_EQ(t.files.requests().back().folder, folder);
            EXPECT_EQ(QFileInfo(folder).isDir(), !folder.contains(QStringLiteral("/stick/")));
        }
    }
    // Not even the parent folder may appear, which a mkpath on the missing folder would have left.
    EXPECT_FALSE(QFileInfo::exists(t.root() + QStringLiteral("/stick")));
}

// ---- Open and Recent results ----

TEST_F(FileCommandsTest, OpenWithResultsPresentCancelledInTheDialogLeavesTheResults)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    // Opening a file replaces the event, so the address shows whether a replacement took place. It
    // says nothing of the contents, and the check that the results are not empty covers those.
    EventModel* before = &Event();
    t.prompter.expect("Results already exist", MsgAnswer::Yes);
    t.files.answer(QString());
    EXPECT_FALSE(Files().OpenResultsFile());
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::YesNoCancel);
    // Buttons count from 1, so 3 is Cancel in Yes, No, Cancel. Pressing Enter without reading the
    // question then keeps the results.
    EXPECT_EQ(t.prompter.last().defaultButton, 3);
    // Its Help button shows what Yes and No do.
    EXPECT_EQ(t.prompter.last().helpTopic, kHelpResultsAlreadyExist);
    EXPECT_EQ(&Event(), before);
    EXPECT_FALSE(Event().result.IsEmpty(true));
}

TEST_F(FileCommandsTest, ADamagedFileGivesOneBoxAndKeepsTheEventAndItsIdentity)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    Own(PathOf(QStringLiteral("mine.prs")));
    const QString damaged = PathOf(QStringLiteral("damaged.prs"));
    QByteArray bytes = Bytes(SaveAtVersion(QStringLiteral("damaged.prs"), 38));
    // Half of a good file, so that the reading begins normally and fails on the way. The event
    // read so far must be thrown away as a whole and the present one kept.
    WriteTextFile(damaged, bytes.left(bytes.size() / 2));
    EventModel* before = &Event();

    // Yes agrees to replace the results, and that alone may not clear them: the present event has
    // to stay until the new file has been read to its end.
    t.prompter.expect("Results already exist", MsgAnswer::Yes);
    t.files.answer(damaged);
    t.prompter.expect("File Read Error", MsgAnswer::OK);
    EXPECT_FALSE(Files().OpenResultsFile());
    EXPECT_EQ(&Event(), before);
    EXPECT_FALSE(Event().result.IsEmpty(true));
    EXPECT_EQ(state.ResultsFileName, PathOf(QStringLiteral("mine.prs")));
}

TEST_F(FileCommandsTest, OpenReplacesTheEventAndRemembersTheFolderAndTheFile)
{
    const QString other = t.root() + QStringLiteral("/other");
    QDir().mkpath(other);
    const QString path = other + QStringLiteral("/x.prs");
    // The file is written while the event is called Filed and has no competitor. The name Current
    // and the competitor are added afterwards, so after the opening both the old name and an empty
    // result prove that nothing of the previous event was carried over.
    Event().competition.SetName(QStringLiteral("Filed"));
    SaveResultsFile(path, Event(), 38, Files().Services());
    Event().competition.SetName(QStringLiteral("Current"));
    NameCompetitor(QStringLiteral("Smith & Jones"));
    state.SetFileChanged();

    t.prompter.expect("Results already exist", MsgAnswer::Yes);
    t.files.answer(path);
    EXPECT_TRUE(Files().OpenResultsFile());
    EXPECT_EQ(Event().competition.Name(), "Filed");
    EXPECT_TRUE(Event().result.IsEmpty(true));
    EXPECT_EQ(state.ResultsFileName, path);
    EXPECT_TRUE(state.HasResultsFileName);
    EXPECT_FALSE(state.ResultsChangedSinceSave);
    EXPECT_FALSE(state.ResultsChangedSinceAutosave);
    EXPECT_EQ(User("File Folder"), other);
    EXPECT_EQ(state.DefaultDirectory, other);
    EXPECT_EQ(program.recentFiles.RecentFile(1), path);
    EXPECT_TRUE(state.Menus.Item("mnuFileRecent").enabled);
    EXPECT_EQ(t.files.requests().back().title, "Select results file");
    EXPECT_TRUE(t.files.requests().back().mustExist);

    // The same folder again stores nothing.
    program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("File Folder"), "kept");
    // The path is given, so no dialog is involved, and the event just read is empty, so there is
    // no question either. The value "kept" was planted in the setting by hand and would be
    // overwritten if the folder were stored again.
    EXPECT_TRUE(Files().OpenResultsFile(path));
    EXPECT_EQ(User("File Folder"), "kept");
}

// The header shows what the file read holds: its boards per set, and its date with
// no weekday of the date shown before.
TEST_F(FileCommandsTest, OpenShowsTheFilesBoardsPerSetAndDate)
{
    const QString path = PathOf(QStringLiteral("bps.prs"));
    Event().competition.SetDefaultBoardsPerSet(4);
    state.SetCompetitionDate(QDate(2012, 3, 7));  // a Wednesday
    SaveResultsFile(path, Event(), 38, Files().Services());
    // The event and the header are moved away from what the file holds, to 0 boards per set and
    // the 5th. Otherwise the later checks would also pass if the header were not refreshed.
    Event().competition.SetDefaultBoardsPerSet(0);
    state.ShowBoardsPerSet();
    state.SetCompetitionDate(QDate(2012, 3, 5));
    state.Header.CompetitionDate_Change(QStringLiteral("Mar 5, 2012"));  // as typed: "(Mon)"
    ASSERT_EQ(state.Header.dowText, "(Mon)");

    // The 7th is a Wednesday, and the header still said Monday for the 5th. After the opening the
    // weekday has to be blank, as the old one would be wrong beside the new date.
    EXPECT_TRUE(Files().OpenResultsFile(path));
    EXPECT_EQ(Event().competition.DefaultBoardsPerSet(), 4);
    EXPECT_EQ(state.Header.bpsText, "4");
    EXPECT_EQ(state.Header.dateText, "Mar 7, 2012");
    EXPECT_EQ(state.Header.dowText, "");
}

TEST_F(FileCommandsTest, RecentResultsOpenTheirFileOrReportAnEmptySlot)
{
    const QString path = SaveAtVersion(QStringLiteral("recent.prs"), 38);
    // Added by hand, because SaveAtVersion does not pass through the commands that keep this list.
    // The newest file takes number 1, which leaves number 3 empty for the second half of the test.
    program.recentFiles.AddRecentFile(kProgramKey, path);
    Files().OpenRecentFile(1);
    EXPECT_EQ(state.ResultsFileName, path);

    t.prompter.expect({"Internal Error", "Recent file number 3 not set.", MsgAnswer::OK});
    Files().OpenRecentFile(3);
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);
}

TEST_F(FileCommandsTest, StartUpReadsTheCommandLineFileWithTheRealReader)
{
    const QString path = SaveAtVersion(QStringLiteral("start.prs"), 30);
    // A second main state on the same program, since the fixture's own has been started already.
    // The file is at version 30, so the check that ResultsFileVersion is 30 shows that the version
    // is taken from the file and not from the current format.
    MainState second(program);
    EXPECT_EQ(second.StartUp({path}, view), MainState::Outcome::Run);
    EXPECT_EQ(second.ResultsFileName, path);
    EXPECT_EQ(second.ResultsFileVersion, 30);
    EXPECT_TRUE(second.HasResultsFileName);
    EXPECT_FALSE(second.ResultsChangedSinceSave);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// ---- Merge ----

const auto Line = &StoreResultLine;

class MergeAndAutosaveTest : public FileCommandsTest {
protected:
    // Follows the folder in force at the moment of the call. A test that changes AutosavePath has
    // to build the names for the old folder before the change.
    QString AutosaveAt(const QString& name) const { return state.AutosavePath + QLatin1Char('/') + name; }
};

TEST_F(MergeAndAutosaveTest, MergeAddsTheFileSetsBothFlagsAndKeepsTheIdentity)
{
    // Each line names a board, two competitors and a result. The file gets board 1 and the new
    // event gets board 2, so the merge finds nothing entered twice and has no conflict to ask
    // about.
    Line(Event(), 1, 3, 4, 100);
    const QString other = SaveAtVersion(QStringLiteral("other.prs"), 38);
    program.NewEvent();
    Line(Event(), 2, 1, 2, 50);
    Own(PathOf(QStringLiteral("mine.prs")));

    t.files.answer(other);
    // The file read becomes the newest recent file, but it does not become the competition's own:
    // a later Save has to go to mine.prs and must not replace the file that was merged in. The
    // flags were not set before, so the merge itself raised them.
    EXPECT_TRUE(Files().Merge());
    EXPECT_EQ(t.files.requests().back().title, "Select results to merge");
    EXPECT_EQ(BoardOf(*Event().result.Board(1, 0, 1, false)).ScoreLines(), 1);
    EXPECT_EQ(BoardOf(*Event().result.Board(2, 0, 1, false)).ScoreLines(), 1);
    EXPECT_EQ(state.ResultsFileName, PathOf(QStringLiteral("mine.prs")));
    EXPECT_TRUE(state.HasResultsFileName);
    EXPECT_TRUE(state.ResultsChangedSinceSave);
    EXPECT_TRUE(state.ResultsChangedSinceAutosave);
    EXPECT_EQ(program.recentFiles.RecentFile(1), other);
}

TEST_F(MergeAndAutosaveTest, ATickWhileTheBoardConflictWindowIsOpenWritesNothing)
{
    Line(Event(), 1, 3, 4, 100);
    const QString other = SaveAtVersion(QStringLiteral("other.prs"), 38);
    program.NewEvent();
    // The same board 1 as in the file, with other competitors. This is what makes the merge stop
    // and ask.
    Line(Event(), 1, 1, 2, 50);
    state.SetFileChanged();
    int asked = 0;
    // Stands in for the conflict window and runs inside the merge. Calling TimerTick from here is
    // like the timer firing while the window waits, at a moment when the event is just partly
    // merged and must not be written.
    Files().host.askBoardConflict = [&](const QString& caption) {
        ++asked;
        EXPECT_EQ(caption, "Scores already entered for board 1");
        Files().TimerTick();
        return BoardConflictAnswer{BoardConflictAnswer::Merge, false};
    };
    t.files.answer(other);
    EXPECT_TRUE(Files().Merge());
    // Exactly one question for the one board in both. The count also proves that the tick above
    // was really made in the middle of the merge; without it the absent auto-save would say
    // nothing.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(AutosaveAt("Autosave.pairs")));

    // Once the merge is over the tick writes it.
    Files().TimerTick();
    EXPECT_TRUE(QFileInfo::exists(AutosaveAt("Autosave.pairs")));
}

TEST_F(MergeAndAutosaveTest, AMergeKeepsTheEventsDateAndARefusedReadChangesNothing)
{
    // The file to be merged gets a date in 2011 and the present event one in 2012, so that taking
    // over the file's date would show.
    state.Date.Set(QDate(2011, 3, 1));
    Line(Event(), 1, 3, 4, 100);
    const QString other = SaveAtVersion(QStringLiteral("other.prs"), 38);
    program.NewEvent();
    state.Date.Set(QDate(2012, 2, 28));
    Line(Event(), 2, 1, 2, 50);
    Own(PathOf(QStringLiteral("mine.prs")));
    t.files.answer(other);
    EXPECT_TRUE(Files().Merge());
    EXPECT_EQ(state.Date.Get(), QDate(2012, 2, 28));

    // The file cut after its header (which ends with the date as shown), opened or
    // merged: refused, and the date, both flags and the caption stay as they were.
    const QByteArray whole = Bytes(SaveAtVersion(QStringLiteral("whole.prs"), 38));
    const QByteArray shown = "Feb 28, 2012";
    const QString cut = PathOf(QStringLiteral("cut.prs"));
    // The cut is made directly behind the twelve characters of the date, so the header can be read
    // in full and the failure comes at what follows it. By then a reader working directly on the
    // present state would already have changed it.
    WriteTextFile(cut, whole.left(whole.indexOf(shown) + shown.size()));
    // The merge above raised both flags. They are lowered by hand so that the refused reads can be
    // seen not to raise them again, and the caption is rebuilt to match before it is recorded.
    state.ResultsChangedSinceSave = false;
    state.ResultsChangedSinceAutosave = false;
    state.ResetFormCaption();
    const QString caption = state.Caption;
    // Both commands must refuse the file in the same way. Just Open asks first about the results
    // already there, as it would replace them, while Merge adds to them and goes straight to its
    // dialog.
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merge" : "open");
        t.files.answer(cut);
        if (!merge)
            t.prompter.expect("Results already exist", MsgAnswer::Yes);
        t.prompter.expect("File Read Error", "the file ends unexpectedly", MsgAnswer::OK);
        EXPECT_FALSE(merge ? Files().Merge() : Files().OpenResultsFile());
        EXPECT_EQ(state.Date.Get(), QDate(2012, 2, 28));
        EXPECT_FALSE(state.ResultsChangedSinceSave);
        EXPECT_FALSE(state.ResultsChangedSinceAutosave);
        EXPECT_EQ(state.Caption, caption);
        EXPECT_EQ(state.ResultsFileName, PathOf(QStringLiteral("mine.prs")));
    }
}

// ---- Autosave ----

TEST_F(MergeAndAutosaveTest, AutosaveWritesTheSessionsFileAndTouchesNothingElse)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    Own(PathOf(QStringLiteral("mine.prs")));
    state.ResetFormCaption();
    const QString caption = state.Caption;
    state.SetFileChanged();
    // The tick writes the auto-save file and stores its path in the settings, which is where a
    // later recovery finds it. It clears the auto-save's flag and leaves the save's flag set,
    // since the competition's own file has not been written.
    Files().TimerTick();

    const QString first = AutosaveAt("Autosave.pairs");
    EXPECT_EQ(ReadResultsFileVersion(first), 38);
    EXPECT_EQ(User("Autosave File"), first);
    EXPECT_FALSE(state.ResultsChangedSinceAutosave);
    EXPECT_TRUE(state.ResultsChangedSinceSave);
    EXPECT_EQ(state.ResultsFileName, PathOf(QStringLiteral("mine.prs")));
    EXPECT_EQ(state.Caption, caption);
    EXPECT_TRUE(program.recentFiles.RecentFile(1).isEmpty());
    // Own gives the name without creating a file, so a file here could have come from the tick
    // alone.
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("mine.prs"))));
    const QStringList trace = TraceLines();
    for (const char* line : {"First timer tick", "Doing auto save", "Autosave OK", "Exit timer code"})
        EXPECT_TRUE(trace.contains(QString::fromLatin1(line))) << line;
    EXPECT_FALSE(state.FirstTimerTick);

    // Nothing changed since: the next tick writes nothing.
    ASSERT_TRUE(bydescriptor::Remove(first));
    Files().TimerTick();
    EXPECT_FALSE(QFileInfo::exists(first));

    // Session 3 of 4 has its own file.
    for (int session = 2; session <= 4; ++session)
        Event().competition.MakeSureSectionExists(session, 1);
    // The file name follows the current session: with session 3 current in an event of several
    // sessions it is "Autosave session 3.pairs", while the event of one session above used plain
    // "Autosave.pairs". One session's auto-save thus does not replace another's.
    Event().result.SetCurrentSession(3);
    state.SetFileChanged();
    Files().TimerTick();
    EXPECT_EQ(User("Autosave File"), AutosaveAt("Autosave session 3.pairs"));
    EXPECT_TRUE(QFileInfo::exists(AutosaveAt("Autosave session 3.pairs")));
}

TEST_F(MergeAndAutosaveTest, EmptyResultsAreNeverAutosaved)
{
    state.SetFileChanged();
    Files().TimerTick();
    // The flag is cleared although nothing was written, so an empty event is not looked at again
    // at each tick. The setting stays absent too, and a recovery cannot be sent to a file that was
    // never made.
    EXPECT_FALSE(state.ResultsChangedSinceAutosave);
    EXPECT_FALSE(QFileInfo::exists(AutosaveAt("Autosave.pairs")));
    EXPECT_EQ(User("Autosave File"), "<absent>");
}

// A failed autosave asks once whether to review the folder; the rest of the tick
// goes on, and autosave stays off until a folder is chosen.
class FailedAutosaveTest : public MergeAndAutosaveTest {
protected:
    // Two ways to fail at different depths: with a plain file in place of the folder no file can
    // be made at all, and with a full disk the writing starts and stops half way.
    enum class Cause { FolderIsAFile, DiskFull };

    // The next autosave fails for the cause; undone by Mend.
    void Break(Cause cause)
    {
        if (cause == Cause::FolderIsAFile) {
            ASSERT_TRUE(bydescriptor::Remove(state.AutosavePath));
            WriteTextFile(state.AutosavePath, "not a folder");
        } else {
            // The commands hold a bare pointer to their store. Both stores are therefore members
            // of the fixture and last for the whole test body, and Mend simply points back at the
            // other one.
            Files().fileStore = &halfWritten_;
        }
    }
    static QString Reason(Cause cause)
    {
        // Words that the message must contain for each cause. They come from different places in
        // the writing, so finding the right ones shows that the director is told the actual
        // reason.
        return cause == Cause::DiskFull ? QStringLiteral(": No space left on device") : QStringLiteral("Cannot write");
    }
    void ExpectQuestion(Cause cause, MsgAnswer answer)
    {
        t.prompter.expect({"Autosave Error", "Autosave file name: " + AutosaveAt("Autosave.pairs") + "\n\n", answer});
        // Recorded in the same order as the questions are queued, so that VerifyQuestions can pair
        // the message at index i with the cause at index i.
        expected_.push_back(cause);
    }
    void VerifyQuestions()
    {
        const std::vector<Message>& asked = t.prompter.asked();
        // ASSERT, because the loop uses one index for both lists and would read past the end of
        // the shorter one.
        ASSERT_EQ(asked.size(), expected_.size());
        for (std::size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].icon, MsgIcon::Question);
            EXPECT_EQ(asked[i].buttons, MsgButtons::YesNo);
            EXPECT_TRUE(asked[i].text.contains(Reason(expected_[i]))) << asked[i].text.toStdString();
            EXPECT_TRUE(asked[i].text.endsWith(
                "\n\nWould you like to review the Autosave folder setting (otherwise Autosave will be disabled)?"))
                << asked[i].text.toStdString();
        }
    }
    // Saves write whole files again.
    void Mend() { Files().fileStore = &atomic_; }
    // The two lists have to be cleared together. If one kept the entries of an earlier cause, the
    // sizes compared in VerifyQuestions would no longer agree.
    void Forget()
    {
        t.prompter.clear();
        expected_.clear();
    }
    static constexpr Cause kCauses[] = {Cause::FolderIsAFile, Cause::DiskFull};

private:
    // Takes half of every file, as a full disk does.
    class HalfWrittenStore : public FileStore {
    public:
        void WriteWhole(const QString& path, const QByteArray& bytes) override
        {
            // The device accepts half of the bytes, 500 of 1000 for example, and then refuses
            // more. WriteAll has to notice the short write and raise the failure. The path goes to
            // WriteAll and not to the device, so no file is opened under it here.
            FailingDevice device(bytes.size() / 2);
            device.open(QIODevice::WriteOnly);
            WriteAll(device, path, bytes.constData(), bytes.size());
        }
    };

    std::vector<Cause> expected_;
    HalfWrittenStore halfWritten_;
    AtomicFileStore atomic_;
};

TEST_F(FailedAutosaveTest, NoLeavesAutosaveOffWithoutAskingAgainAndTheTickGoesOn)
{
    for (const Cause cause : kCauses) {
        SCOPED_TRACE(cause == Cause::DiskFull ? "disk full" : "folder is a file");
        NameCompetitor(QStringLiteral("Smith & Jones"));
        // The previous cause ended with auto-save switched off and the first tick used up. Without
        // these two lines the second pass would not try to save and would ask nothing.
        state.AutosaveEnabled = true;
        state.FirstTimerTick = true;
        const QString kept = User("Autosave File");
        Break(cause);
        state.SetFileChanged();
        ExpectQuestion(cause, MsgAnswer::No);
        Files().TimerTick();
        VerifyQuestions();
        EXPECT_FALSE(state.AutosaveEnabled);
        // The results are still not auto-saved, so the flag must remain set; once auto-save is on
        // again, the next tick can make up for it. The setting likewise keeps naming the last file
        // that was written well.
        EXPECT_TRUE(state.ResultsChangedSinceAutosave);
        EXPECT_EQ(User("Autosave File"), kept);
        EXPECT_FALSE(state.FirstTimerTick);
        EXPECT_TRUE(TraceLines().endsWith(QStringLiteral("Exit timer code")));
        EXPECT_FALSE(TraceLines().contains(QStringLiteral("Autosave OK")));
        // The failure must not leave the commands marked as busy, or later ticks would hold back
        // as they do during a merge.
        EXPECT_FALSE(Files().busy.Busy());

        Files().TimerTick();  // asks nothing more
        t.prompter.verifyDone();
        Forget();
        Mend();
        // After the first cause a plain file stands where the folder belongs. It is removed and
        // the folder made again, so that the second cause fails through the store alone.
        bydescriptor::Remove(state.AutosavePath);
        QDir().mkpath(state.AutosavePath);
    }
}

TEST_F(FailedAutosaveTest, YesChoosesAFolderAndTheSameTickSavesThereOrAsksAgain)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    // Apart from the default folder, which keeps the record of unsaved results: without
    // the record no auto-save is written anywhere.
    state.AutosavePath = t.root() + QStringLiteral("/first");
    QDir().mkpath(state.AutosavePath);
    // Kept in a variable because the tick will replace AutosavePath, and the folder dialog is
    // later expected to have started in this first folder.
    const QString broken = state.AutosavePath;
    Break(Cause::FolderIsAFile);
    state.SetFileChanged();

    // Yes, then a folder that fails too: asked again about it; Yes, then a good one.
    const QString alsoBroken = t.root() + QStringLiteral("/plainfile");
    WriteTextFile(alsoBroken, "not a folder");
    const QString good = t.root() + QStringLiteral("/autosaves");
    QDir().mkpath(good);
    t.prompter.expect({"Autosave Error", "Autosave file name: " + AutosaveAt("Autosave.pairs"), MsgAnswer::Yes});
    t.prompter.expect({"Autosave Error", "Autosave file name: " + alsoBroken + "/Autosave.pairs", MsgAnswer::Yes});
    // One tick makes three attempts: in the first folder, in the plain file chosen after the first
    // Yes, and in the good folder chosen after the second. The two answers here are used in that
    // order, and the second question already names the folder just chosen.
    t.folders.answer(alsoBroken).answer(good);
    Files().TimerTick();
    EXPECT_EQ(t.folders.requests().front().title, "Select Auto-save Folder");
    EXPECT_EQ(t.folders.requests().front().startFolder, broken);
    EXPECT_TRUE(state.AutosaveEnabled);
    EXPECT_EQ(User("Autosave Folder"), good);
    EXPECT_EQ(User("Autosave File"), good + QStringLiteral("/Autosave.pairs"));
    EXPECT_EQ(ReadResultsFileVersion(good + QStringLiteral("/Autosave.pairs")), 38);
    EXPECT_FALSE(state.ResultsChangedSinceAutosave);

    // Yes, then the folder choice cancelled: autosave stays off, and a later
    // Set Auto-save Path switches it on again.
    Break(Cause::DiskFull);
    state.SetFileChanged();
    t.prompter.expect("Autosave Error", MsgAnswer::Yes);
    t.folders.answer(QString());
    Files().TimerTick();
    EXPECT_FALSE(state.AutosaveEnabled);
    // Cancelling the choice of a folder switches auto-save off but does not lose the path, so the
    // director can choose the same folder again.
    EXPECT_EQ(state.AutosavePath, good);
    Mend();
    t.folders.answer(good);
    // Choosing a folder is what switches auto-save on again. The changed flag has stayed set since
    // the failure, so the following tick writes at once without a new change.
    Files().SetAutosavePath();
    EXPECT_TRUE(state.AutosaveEnabled);
    Files().TimerTick();
    EXPECT_FALSE(state.ResultsChangedSinceAutosave);
}

TEST_F(MergeAndAutosaveTest, AutosaveNeverWritesOverTheCompetitionsOwnFile)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    const QString own = AutosaveAt("Autosave.pairs");
    // The director has saved the competition under the very name the auto-save would use. An
    // auto-save going there would change the competition's own file without a Save.
    Own(own);
    state.SetFileChanged();
    // The tick says why it cannot write, and auto-save is off (the header says so) until
    // another folder is chosen.
    t.prompter.expect(QStringLiteral("Autosave Error"),
                      QStringLiteral("an auto-save does not write over the results file"), MsgAnswer::No);
    Files().TimerTick();
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(state.ResultsChangedSinceAutosave);
    EXPECT_FALSE(state.AutosaveEnabled);
    Files().TimerTick();
    EXPECT_FALSE(QFileInfo::exists(own));
}

// ---- Recover Last Auto-save ----

TEST_F(MergeAndAutosaveTest, RecoverReadsTheLastAutosaveAsANewCompetition)
{
    Event().competition.SetName(QStringLiteral("Club Pairs"));
    NameCompetitor(QStringLiteral("Smith & Jones"));
    state.SetFileChanged();
    Files().TimerTick();
    program.NewEvent();
    // Gives the present event a file of its own, to show that the recovery drops it. With the old
    // identity kept, the next Save would write the recovered results over mine.prs without asking.
    Own(PathOf(QStringLiteral("mine.prs")));

    EXPECT_TRUE(Files().RecoverLastAutosave());
    EXPECT_EQ(Event().competition.Name(), "Club Pairs");
    EXPECT_FALSE(Event().result.IsEmpty(true));
    EXPECT_FALSE(state.HasResultsFileName);
    EXPECT_EQ(state.ResultsFileName, state.DefaultDirectory + "/Club Pairs Mar 5, 2012.prs");
    // In no saved file: this run's next tick auto-saves them, so that a crash offers them.
    EXPECT_TRUE(state.ResultsChangedSinceSave);
    EXPECT_TRUE(state.ResultsChangedSinceAutosave);

    // Any failure of the recovery is told under one title with its reason, and the
    // event stays: no file, a damaged one, and one that is no results file.
    const struct {
        // The length 13 is passed for the second case because its last byte is zero, and a literal
        // taken without a length would stop there. Eleven letters and two more bytes make 13,
        // which is the position named in the reason.
        std::optional<QByteArray> bytes;  // none: the file has gone
        const char* reason;
    } failures[] = {
        {std::nullopt, "File not found: "},
        {QByteArray("VurodEduris\x26\x00", 13), "The header: the file ends unexpectedly at byte 13"},
        {QByteArray("Notes of the evening"), "File is not a valid pairs results file."},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.reason);
        // Clears what the case before left under the name. The second case finds no file at all,
        // because the first one put none there, so Remove has to report success for a name that is
        // already free.
        ASSERT_TRUE(bydescriptor::Remove(AutosaveAt("Autosave.pairs")));
        if (failure.bytes)
            WriteTextFile(AutosaveAt("Autosave.pairs"), *failure.bytes);
        // The event recovered at the top still has its competitor, so each further recovery asks
        // first. As the checks of the name show, the Yes given here does not cost the event when
        // the reading then fails.
        t.prompter.expect("Results already exist", MsgAnswer::Yes);
        t.prompter.expect({"Auto recovery failure", failure.reason, MsgAnswer::OK});
        EXPECT_FALSE(Files().RecoverLastAutosave());
        // A missing file is named.
        EXPECT_EQ(t.prompter.last().text, failure.bytes
                                              ? QString::fromLatin1(failure.reason)
                                              : QString::fromLatin1(failure.reason) + AutosaveAt("Autosave.pairs"));
        EXPECT_EQ(Event().competition.Name(), "Club Pairs");
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// ---- New ----

TEST_F(FileCommandsTest, NewWithNothingEnteredAsksNothing)
{
    // Leaves traces of the old competition in four places: its identity, the play records, the
    // report's confirmed options and the kind of event. New has to clear or replace each of them,
    // as data from the old event must not end up in the new one's files.
    Own(PathOf(QStringLiteral("old.prs")));
    Files().playRecords.StoreLinData(1, 0, 1, 1, QStringLiteral("pn|a|"));
    program.p2pReport.optionsConfirmed = true;
    // The first argument makes the event individual, the second makes it a forced Mitchell, and a
    // third, used for teams below, starts the teams set-up.
    EXPECT_TRUE(Files().DoNewCompetition(true, false));
    EXPECT_TRUE(Event().competition.Individual());
    EXPECT_FALSE(state.HasResultsFileName);
    EXPECT_EQ(state.ResultsFileName, state.DefaultDirectory + "/Mar 5, 2012.prs");
    EXPECT_TRUE(Files().playRecords.Records().empty());
    EXPECT_FALSE(program.p2pReport.optionsConfirmed) << "the return is filled afresh";
}

TEST_F(FileCommandsTest, NewKeepsTheNamesOnlyWhenAsked)
{
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        NameCompetitor(QStringLiteral("Smith & Jones"));
        // Lowered so that the question about unsaved results does not come before the one about
        // names. After the Yes of the first pass the name is still there, and setting it again at
        // the top changes nothing.
        state.ResultsChangedSinceSave = false;
        t.prompter.expect({"Keep competitor names?", "Do you want to preserve existing competitor names?", answer});
        EXPECT_TRUE(Files().DoNewCompetition(false, true));
        EXPECT_EQ(Event().result.AnyNamedCompetitors(), answer == MsgAnswer::Yes);
        EXPECT_TRUE(Event().competition.ForcedMitchell());
    }
}

// File > New asks whether to keep the names only when a competitor has one: an event
// of results alone (pairs, individual, teams) is cleared without the question.
TEST_F(FileCommandsTest, NewAsksNothingOfNamesWhenNoCompetitorHasOne)
{
    const struct {
        const char* name;
        bool individual;
        int pairsPerTeam;
    } kinds[] = {{"pairs", false, 0}, {"individual", true, 0}, {"teams", false, 2}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        Event().competition.SetFormat(k.individual, false, k.pairsPerTeam, k.pairsPerTeam ? 4 : 0);
        // Two boards with results but no names. The event is thus not empty, and the absence of a
        // question can be put down to the missing names alone.
        for (int b = 1; b <= 2; ++b)
            Line(Event(), b, 1, 2, 110);
        EXPECT_FALSE(Event().result.AnyNamedCompetitors());
        state.ResultsChangedSinceSave = false;
        EXPECT_TRUE(Files().DoNewCompetition(false, false));
        t.prompter.verifyDone();
    }
}

// Esc on the names question backs out of File > New: the names, the movement and the
// unsaved results' warning stay as they were.
TEST_F(FileCommandsTest, EscapeOnTheNamesQuestionBacksOutOfNew)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    // The present event is a pairs event with a forced Mitchell, and the call below asks for the
    // opposite in both points. A New that set the format before asking about names would therefore
    // be caught.
    Event().competition.SetFormat(false, true, 0, 0);
    state.SetFileChanged();
    // The unsaved results are asked about first and the names second. No to the first gives up the
    // saving, but the later Cancel takes back the whole command, so that No may not clear the
    // flag.
    t.prompter.expect("Quillmark: New Result", MsgAnswer::No);
    t.prompter.expect("Keep competitor names?", MsgAnswer::Cancel);
    EXPECT_FALSE(Files().DoNewCompetition(true, false));
    EXPECT_TRUE(Event().result.AnyNamedCompetitors());
    EXPECT_FALSE(Event().competition.Individual());
    EXPECT_TRUE(Event().competition.ForcedMitchell());
    EXPECT_TRUE(state.ResultsChangedSinceSave) << "Exit still offers to save them";
}

TEST_F(FileCommandsTest, NewStopsWhenTheUnsavedResultsAreNotSaved)
{
    NameCompetitor(QStringLiteral("Smith & Jones"));
    Own(PathOf(QStringLiteral("mine.prs")));
    state.SetFileChanged();
    t.prompter.expect({"Quillmark: New Result",
                       "Results have been entered since last save.\nDo you want to save them before clearing them out?",
                       MsgAnswer::Yes});
    // Yes saves through the file dialog, although the competition has a file of its own. The
    // cancelled dialog means that nothing was saved, and New has to stop there with the event and
    // its identity untouched, since going on would lose the results.
    t.files.answer(QString());
    t.prompter.expect({"Results not saved", "Abandoning File New", MsgAnswer::OK});
    EXPECT_FALSE(Files().DoNewCompetition(false, false));
    EXPECT_TRUE(Event().result.AnyNamedCompetitors());
    EXPECT_TRUE(state.HasResultsFileName);
    EXPECT_EQ(state.ResultsFileName, PathOf(QStringLiteral("mine.prs")));

    // Cancel stops too; No goes on without saving.
    t.prompter.expect("Quillmark: New Result", MsgAnswer::Cancel);
    EXPECT_FALSE(Files().DoNewCompetition(false, false));
    t.prompter.expect("Quillmark: New Result", MsgAnswer::No);
    t.prompter.expect("Keep competitor names?", MsgAnswer::No);
    EXPECT_TRUE(Files().DoNewCompetition(false, false));
    // The file never came into being: the first attempt was cancelled in its dialog, the second
    // stopped at the question and the third chose to go on without saving.
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("mine.prs"))));
    EXPECT_TRUE(Event().result.IsEmpty(true));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// ---- Slave copies ----

class FakeP2PReports : public P2PReportExport {
public:
    QString report;  // the report produced; "" for none
    bool cancelled = false;
    // The folders handed over for writing, noted in place of a real report. Tests compare the list
    // to see whether the exporter was called at all and with which target.
    QStringList written;
    int settingsShown = 0;
    void ShowP2PSettings() override { ++settingsShown; }
    QString ExportP2PReport(const QString&) override { return report; }
    bool ExportCancelled() const override { return cancelled; }
    void WriteP2PReport(const QString& target) override { written << target; }
};

// Switches slave copies on and puts a fake report exporter into the commands, so that a plain Save
// also runs the copying that follows it. The competitor's name gives the event some contents.
class SlaveCopyTest : public MergeAndAutosaveTest {
protected:
    SlaveCopyTest()
    {
        QDir().mkpath(Slave());
        SetSlave(Slave());
        SetMachine(QStringLiteral("Public Options"), 1);
        auto r = std::make_unique<FakeP2PReports>();
        // The plain pointer is taken before the object is moved into the commands, which own it
        // from then on. It stays good as long as they keep this exporter.
        reports = r.get();
        Files().reports = std::move(r);
        NameCompetitor(QStringLiteral("Smith & Jones"));
    }
    QString Slave() const { return t.root() + QStringLiteral("/s"); }
    void SetSlave(const QString& folder)
    {
        program.registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Slave Folder"), folder);
    }
    // Saves the event to its own file in the folder.
    void SaveIn(const QString& folder)
    {
        // Uses the ordinary Save with the file's own name already set, so no dialog opens. The
        // name is x.prs in each folder, and saving into the slave folder itself is how a test gets
        // a results file that needs no copy.
        QDir().mkpath(folder);
        Own(folder + QStringLiteral("/x.prs"));
        Files().Save();
    }
    FakeP2PReports* reports = nullptr;
};

TEST_F(SlaveCopyTest, ASavedFileIsCopiedToTheSlaveFolderSilently)
{
    SaveIn(Folder());
    EXPECT_EQ(Bytes(Slave() + "/x.prs"), Bytes(PathOf(QStringLiteral("x.prs"))));
    // Needed beside the comparison above: if both files were missing, their bytes would be equal
    // as well.
    EXPECT_FALSE(Bytes(Slave() + "/x.prs").isEmpty());
}

TEST_F(SlaveCopyTest, NoCopyIsMadeWhenSlaveCopiesDoNotApply)
{
    enum class Setup { AlreadyInSlaveFolder, BlankSlaveFolder, CopiesOff, OffForTheType };
    const struct {
        const char* what;
        Setup setup;
    } cases[] = {
        {"already in the slave folder", Setup::AlreadyInSlaveFolder},
        {"a slave folder of blanks", Setup::BlankSlaveFolder},
        {"slave copies off", Setup::CopiesOff},
        {"switched off for the competition type", Setup::OffForTheType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings kept for the type of the event at hand. The object is made at the top of each
        // pass, and the same one puts the option back at the end.
        cCompTypeRegSettings type(program.registry, Event().result.CurrentCompType());
        if (c.setup == Setup::BlankSlaveFolder)
            SetSlave(QStringLiteral("   "));
        if (c.setup == Setup::CopiesOff)
            SetMachine(QStringLiteral("Public Options"), 2);
        if (c.setup == Setup::OffForTheType)
            type.ExtendedOption(QStringLiteral("XS "), true);
        Line(Event(), 1, 1, 2, 100);
        // Reports are switched on as well, because the offer of the report settings shows whether
        // the commands went into the slave copying at all.
        program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
        SaveIn(c.setup == Setup::AlreadyInSlaveFolder ? Slave() : Folder());
        // A file that is already in the slave folder needs no copy, yet its report may still have
        // to go there, so the settings are shown once. In the other cases the copying does not
        // apply and nothing is offered.
        if (c.setup != Setup::AlreadyInSlaveFolder) {
            EXPECT_EQ(reports->settingsShown, 0);
        } else {
            EXPECT_EQ(reports->settingsShown, 1);
            reports->settingsShown = 0;
        }
        program.NewEvent();
        NameCompetitor(QStringLiteral("Smith & Jones"));
        program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 0);
        // The one file allowed is the results file saved into the slave folder directly. In the
        // other cases the folder has to stay empty, which also covers a copy under a different
        // name.
        EXPECT_EQ(QDir(Slave()).entryList(QDir::Files),
                  c.setup == Setup::AlreadyInSlaveFolder ? QStringList{"x.prs"} : QStringList{});

        // Puts the folder and the three settings back, whichever of them the case changed, so that
        // each case differs from the normal set-up in one point.
        QDir(Slave()).removeRecursively();
        QDir().mkpath(Slave());
        SetSlave(Slave());
        SetMachine(QStringLiteral("Public Options"), 1);
        type.ExtendedOption(QStringLiteral("XS "), false);
    }
}

TEST_F(SlaveCopyTest, FoldersDifferingInCaseAreDifferentFolders)
{
    // Differs from the fixture's slave folder by case alone. If the comparison ignored case, a
    // file saved in /s would count as already being in the slave folder /S, and the copy would be
    // left out without a word.
    const QString upper = t.root() + QStringLiteral("/S");
    QDir().mkpath(upper);
    SetSlave(upper);
    SaveIn(Slave());
    EXPECT_TRUE(QFileInfo::exists(upper + "/x.prs"));
}

TEST_F(SlaveCopyTest, AFailedCopyIsReportedEvenWithoutAReport)
{
    // With a plain file where the folder should be, the copy cannot be made. The save itself has
    // succeeded by then, so the file stays and the flag is cleared; the failed copy is just
    // reported.
    QDir(Slave()).removeRecursively();
    WriteTextFile(Slave(), "a plain file");
    t.prompter.expect({"Slave copy failed",
                       "Failed to create a slave copy of your results file for the following reason: ", MsgAnswer::OK});
    SaveIn(Folder());
    EXPECT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("x.prs"))));
    EXPECT_FALSE(state.ResultsChangedSinceSave);
}

TEST_F(SlaveCopyTest, WithReportsOnTheReportGoesToItsSubfolder)
{
    Line(Event(), 1, 1, 2, 100);
    program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
    // The blanks around the name are there on purpose: the message and the folder made below use
    // plain p2p, so the setting has to be trimmed before use.
    program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Slave Folder"), " p2p ");
    reports->report = t.root() + QStringLiteral("/reports/x.xml");
    WriteTextFile(reports->report, "<report/>");

    t.prompter.expect({"Slave copy succeeded",
                       "A copy of your results file has been saved in folder " + Slave()
                           + " and a copy of your P2P report file has been saved in subfolder p2p",
                       MsgAnswer::OK});
    SaveIn(Folder());
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Information);
    EXPECT_TRUE(QFileInfo::exists(Slave() + "/x.prs"));
    EXPECT_EQ(Bytes(Slave() + "/p2p/x.xml"), "<report/>");
    EXPECT_EQ(reports->settingsShown, 1) << "the report information is offered before the save";

    // Cancelled report dialogs: one message about the results copy.
    reports->cancelled = true;
    t.prompter.expect({"Slave copy succeeded",
                       "A slave copy of your results file has been saved in folder:\n\n" + Slave(), MsgAnswer::OK});
    SaveIn(Folder());
}

TEST_F(SlaveCopyTest, EveryOutcomeOfTheResultsAndReportCopiesIsSaidInOneMessage)
{
    enum class Results { Made, Failed, NotNeeded };
    // Written: the report is left to the exporter to write; Missing: its copy fails.
    enum class Report { Written, Missing, Copied };
    const QString reason = QStringLiteral(" for the following reason: ");
    const struct {
        const char* what;
        Results results;
        Report report;
        const char* relative;
        bool blocked;       // a plain file stands where the report's subfolder goes
        const char* title;  // nullptr: nothing is said
        QString text;       // "%S" stands for the slave folder
        MsgIcon icon;
    } cases[] = {
        {"written, results copied", Results::Made, Report::Written, "", false, "Slave copy saved",
         "A copy of your result has been saved in the slave folder %S", MsgIcon::Information},
        {"written, results failed", Results::Failed, Report::Written, "", false, "Slave copy failed",
         "Failed to make a slave copy of your results in slave folder %S\n\n", MsgIcon::Exclamation},
        {"written, no results copy", Results::NotNeeded, Report::Written, "", false, nullptr, "", MsgIcon::Exclamation},
        {"missing, results copied", Results::Made, Report::Missing, "", false, "Slave copy errors",
         "A copy of your results file has been saved in folder %S but the attempt to make a copy of your P2P report "
         "file failed"
             + reason,
         MsgIcon::Exclamation},
        {"missing, results failed", Results::Failed, Report::Missing, "", false, "Slave copy failed",
         "\n\nThe attempt to make a slave copy of your P2P report file also failed" + reason, MsgIcon::Exclamation},
        {"missing, no results copy", Results::NotNeeded, Report::Missing, "", false, "Slave copy failed",
         "Quillmark was unable to make a slave copy of your P2P report file" + reason, MsgIcon::Exclamation},
        {"copied, results copied, no subfolder", Results::Made, Report::Copied, "p2p", true, "Slave copy warnings",
         "Unable to create subfolder p2p so copies of your results and P2P report file have both been saved in folder "
         "%S",
         MsgIcon::Exclamation},
        {"copied, results copied, one folder", Results::Made, Report::Copied, "", false, "Slave copy succeeded",
         "Copies of your results and P2P report file have both been saved in folder %S", MsgIcon::Information},
        {"copied, results failed, no subfolder", Results::Failed, Report::Copied, "p2p", true, "Slave copy errors",
         "Failed to create folder subfolder p2p so a copy of your P2P report file has been saved in folder %S\n\n"
         "Quillmark was unable to make a copy of your results file for following reason: ",
         MsgIcon::Exclamation},
        {"copied, results failed, subfolder", Results::Failed, Report::Copied, "p2p", false, "Slave copy errors",
         "A copy of your P2P report file has been saved in folder %S/p2p\n\nQuillmark was unable",
         MsgIcon::Exclamation},
        {"copied, no results copy, no subfolder", Results::NotNeeded, Report::Copied, "p2p", true, "Slave copy warning",
         "Failed to create folder subfolder p2p so a copy of your P2P report file has been saved in folder %S",
         MsgIcon::Exclamation},
        {"copied, no results copy, subfolder", Results::NotNeeded, Report::Copied, "p2p", false, "Slave copy succeeded",
         "A copy of your P2P report file has been saved in folder %S/p2p", MsgIcon::Information},
    };
    Line(Event(), 1, 1, 2, 100);
    program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
    const QString made = t.root() + QStringLiteral("/reports/x.xml");
    WriteTextFile(made, "<report/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with an empty slave folder, as the obstacles of the case before are a
        // folder called x.prs or a plain file called p2p and would spoil the next one.
        QDir(Slave()).removeRecursively();
        QDir().mkpath(Slave());
        // A folder under the copy's own name makes the results copy fail while the slave folder
        // itself stays usable, so the report can still be copied there.
        if (c.results == Results::Failed)
            QDir().mkpath(Slave() + "/x.prs");  // a folder where the copy goes
        if (c.blocked)
            WriteTextFile(Slave() + "/p2p", "in the way");
        program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Slave Folder"),
                                      QString::fromLatin1(c.relative));
        // An empty path tells the commands that there is no finished report to copy, and they ask
        // the exporter to write one. A path to a file that does not exist makes the copying fail,
        // and the third choice is a real file.
        reports->report = c.report == Report::Written   ? QString()
                          : c.report == Report::Missing ? t.root() + QStringLiteral("/reports/none.xml")
                                                        : made;
        reports->written.clear();
        if (c.title)
            t.prompter.expect({c.title, QString(c.text).replace("%S", Slave()), MsgAnswer::OK});
        // Saving into the slave folder itself is what makes the results copy unnecessary; any
        // other folder calls for one.
        SaveIn(c.results == Results::NotNeeded ? Slave() : Folder());
        t.prompter.verifyDone();
        if (c.title)
            EXPECT_EQ(t.prompter.last().icon, c.icon);
        // Where the report should end up. With p2p and nothing in the way it is the subfolder of
        // that name, while a blocked subfolder or an empty setting means the slave folder itself.
        // A report that cannot have its subfolder is thus still delivered.
        const QString folder = c.blocked || !*c.relative ? Slave() : Slave() + "/" + c.relative;
        // The exporter is given the folder with a slash at its end, and just when it has to write
        // the report itself. In the other cases it must not be called.
        if (c.report == Report::Written)
            EXPECT_EQ(reports->written, QStringList{folder + "/"});
        else
            EXPECT_TRUE(reports->written.isEmpty());
        EXPECT_EQ(QFileInfo::exists(folder + "/x.xml"), c.report == Report::Copied);
        t.prompter.clear();
    }
}

// A results file saved under an auto-save's name: its copy is written as the recovery
// store writes such a file, and where the slave folder is an auto-save folder too, the
// auto-save another run left there under that name stays as it was and the failure is said.
TEST_F(SlaveCopyTest, ACopyUnderAnAutosavesNameNeverGoesOverARunsAutosave)
{
    const QByteArray another = "another run's results";
    const struct {
        const char* what;
        const char* name;     // the saved file's
        bool autosaveFolder;  // the slave folder is where auto-saves go
        bool written;         // the copy replaced the file under the name
        const char* title;
        QString text;  // "%S" stands for the slave folder
        MsgIcon icon;
    } cases[] = {
        {"a run's auto-save under the name", "Autosave.pairs", true, false, "Slave copy errors",
         "A copy of your P2P report file has been saved in folder %S\n\nQuillmark was unable to make a copy of your "
         "results file for following reason: %S/Autosave.pairs is an auto-save of Quillmark",
         MsgIcon::Exclamation},
        {"an auto-save's name outside the auto-save folders", "Autosave.pairs", false, true, "Slave copy succeeded",
         "Copies of your results and P2P report file have both been saved in folder %S", MsgIcon::Information},
        {"an ordinary name", "x.prs", false, true, "Slave copy succeeded",
         "Copies of your results and P2P report file have both been saved in folder %S", MsgIcon::Information},
    };
    Line(Event(), 1, 1, 2, 100);
    program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
    reports->report = t.root() + QStringLiteral("/reports/x.xml");
    WriteTextFile(reports->report, "<report/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString slave = c.autosaveFolder ? state.AutosavePath : Slave();
        const QString saved = PathOf(QString::fromLatin1(c.name));
        const QString copy = slave + QLatin1Char('/') + QString::fromLatin1(c.name);
        SetSlave(slave);
        // A file of other contents stands under the copy's name in every case, so the outcome
        // shows whether it was replaced. In the auto-save folder it plays the auto-save of another
        // run, which may hold that run's one copy of its results.
        WriteTextFile(copy, another);
        // replace fills in each %S in the text. The first case has two of them, the second inside
        // the path of the file that was spared.
        t.prompter.expect({c.title, QString(c.text).replace("%S", slave), MsgAnswer::OK});
        Own(saved);
        Files().Save();
        t.prompter.verifyDone();
        EXPECT_EQ(t.prompter.last().icon, c.icon);
        EXPECT_FALSE(state.ResultsChangedSinceSave);
        // Without this an unsaved file would give empty bytes, and the comparison below would then
        // work with the wrong expectation.
        ASSERT_FALSE(Bytes(saved).isEmpty());
        EXPECT_EQ(Bytes(copy), c.written ? Bytes(saved) : another);
        EXPECT_EQ(Bytes(slave + "/x.xml"), "<report/>");
        t.prompter.clear();
        // The copy is removed because the first case puts it into the real auto-save folder, and
        // what stands there must not reach the next case.
        ASSERT_TRUE(bydescriptor::Remove(copy));
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// ---- File-name dialogs ----

TEST_F(FileCommandsTest, TheMovementDialogForASectionIsAnOpenDialogWithItsLetter)
{
    t.files.answer(QString());
    EXPECT_TRUE(Files().GetMovementFileName(true, 2).isEmpty());
    // Refers to an entry in the list of requests, so it is read before another dialog adds to that
    // list. Further down the last request is fetched anew.
    const FileRequest& request = t.files.requests().back();
    EXPECT_EQ(request.mode, FileRequest::Mode::Open);
    EXPECT_EQ(request.title, "Choose movement for section B");
    EXPECT_EQ(request.filter, "Movement Files (*.movement)|All Files (*)");
    EXPECT_EQ(request.defaultExtension, "movement");

    t.files.answer(QString());
    // The first argument is the same as in the call above, so it is the section that decides: 2
    // gives an open dialog for section B, and 0 gives a save dialog that names no section.
    Files().GetMovementFileName(true, 0);
    EXPECT_EQ(t.files.requests().back().mode, FileRequest::Mode::Save);
    EXPECT_EQ(t.files.requests().back().title, "Select movement file");
}

TEST_F(FileCommandsTest, ACancelledDialogStoresNoFolderAndAChosenOneStoresItsOwn)
{
    const QString movements = state.DefaultMovementDirectory;
    const QString html = state.DefaultHTMLDirectory;
    const QString results = state.DefaultDirectory;
    t.files.answer(QString()).answer(QString()).answer(QString());
    EXPECT_TRUE(Files().GetMovementFileName(false, 0).isEmpty());
    EXPECT_TRUE(Files().GetReportFileName(QStringLiteral("club.htm")).isEmpty());
    EXPECT_TRUE(Files().GetResultsFileName().isEmpty());
    // The list keeps the order of the calls, so index 1 is the report dialog. Its proposed name is
    // joined to the report folder, while the cancelled dialogs leave each folder field and setting
    // alone.
    EXPECT_EQ(t.files.requests().at(1).fileName, html + "/club.htm");
    EXPECT_EQ(state.DefaultMovementDirectory, movements);
    EXPECT_EQ(state.DefaultHTMLDirectory, html);
    EXPECT_EQ(state.DefaultDirectory, results);
    for (const char* setting : {"Movement Folder", "HTML Folder", "File Folder"})
        EXPECT_EQ(User(QString::fromLatin1(setting)), "<absent>") << setting;

    // Neither folder exists. The choice alone is enough for its folder to be remembered, before
    // any file is written there.
    t.files.answer(t.root() + "/m/a.movement").answer(t.root() + "/h/a.htm");
    Files().GetMovementFileName(false, 0);
    Files().GetReportFileName(QStringLiteral("club.htm"));
    EXPECT_EQ(User("Movement Folder"), t.root() + "/m");
    EXPECT_EQ(User("HTML Folder"), t.root() + "/h");
    EXPECT_EQ(state.DefaultHTMLDirectory, t.root() + "/h");
}

TEST_F(FileCommandsTest, OnlyTeamsMovementsThatAreNotMatchPlayAreOfferedForSaving)
{
    const struct {
        int pairsPerTeam;
        bool matchPlay;
        bool offered;
    } cases[] = {{0, false, false}, {2, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        cMovement movement(MovementContext{&Event().competition, &program.registry, nullptr, &Event().env});
        movement.SetPairsPerTeam(c.pairsPerTeam);
        movement.SetMatchPlay(c.matchPlay);
        // The requests pile up over the cases, so the difference counts and not the total. An
        // answer is queued just when a dialog is due, because an unused one would wait for the
        // dialog of a later case.
        const size_t before = t.files.requests().size();
        if (c.offered)
            t.files.answer(QString());
        Files().SaveTeamsMovementFile(movement);
        EXPECT_EQ(t.files.requests().size() - before, c.offered ? 1u : 0u) << c.pairsPerTeam << c.matchPlay;
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// ---- Killed mid-save ----

// A child process saves a large event (Save with its slave copy, then the autosave)
// over files holding another; it is killed at moments spread over its run. Each file
// must then hold the old image or the new one, and no half-written file may be left
// under a results-file name.
TEST_F(MergeAndAutosaveTest, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne)
{
    const QString slave = t.root() + QStringLiteral("/s");
    QDir().mkpath(slave);
    program.registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Slave Folder"), slave);
    SetMachine(QStringLiteral("Public Options"), 1);

    Line(Event(), 1, 1, 2, 50);
    // Builds the bytes of the file in memory without writing it, so that each file can later be
    // compared with the complete old and new images.
    const QByteArray oldImage = WriteResultsFile(Event(), 38, Files().Services());
    program.NewEvent();
    // Tracing each of the 30,000 lines typed here would be a good part of the test's time;
    // the save in the child traces as the program does.
    const Trace* trace = std::exchange(Event().env.trace, nullptr);
    // 300 boards with 100 lines each make the event large, so that its writing takes long enough
    // for kills to fall inside it. The second competitor is numbered from 101 to 200 and thus
    // never meets a number of the first.
    for (int board = 1; board <= 300; ++board)
        for (int pair = 1; pair <= 100; ++pair)
            Line(Event(), board, pair, 100 + pair, static_cast<qint16>(10 * pair));
    Event().env.trace = trace;
    const QByteArray newImage = WriteResultsFile(Event(), 38, Files().Services());
    ASSERT_NE(oldImage, newImage);

    const QString results = PathOf(QStringLiteral("x.prs"));
    const QStringList files = {results, slave + QStringLiteral("/x.prs"), AutosaveAt("Autosave.pairs")};
    Own(results);
    // The run's own auto-save, written by its tick.
    state.SetFileChanged();
    // Done in the parent before any fork, so that the children inherit a run which has already
    // written its own auto-save and knows the file as its own.
    Files().TimerTick();
    ASSERT_FALSE(state.ResultsChangedSinceAutosave);
    // Puts the old image into the three files, lets a child save over them and returns the time
    // taken in microseconds. A negative delay lets the child finish; any other has it killed after
    // that many microseconds.
    const auto run = [&](qint64 delayUs) {
        for (const QString& f : files)
            WriteTextFile(f, oldImage);
        // Raised before the fork so that the child inherits it. Its Save clears just the save's
        // flag, and the tick after it still finds something to auto-save.
        state.SetFileChanged();
        QElapsedTimer clock;
        clock.start();
        // The child works on its own copy of the memory, so whatever its save does to the state is
        // gone with it. The parent starts each run with the same event and the same identity.
        const pid_t child = fork();
        if (child == 0) {
            Files().Save();
            Files().TimerTick();
            // Ends the child at once, without running the fixture's destructors or the exit
            // handlers. Otherwise it could remove the temporary folder the parent still needs, or
            // print the test output twice.
            _exit(0);
        }
        if (delayUs >= 0) {
            usleep(static_cast<useconds_t>(delayUs));
            // SIGKILL cannot be caught, so the child has no chance to tidy up. If it has already
            // finished, its process number is still reserved, because the parent has not waited
            // for it yet, and the signal does not reach another process.
            kill(child, SIGKILL);
        }
        int status = 0;
        // The files are examined after this, when the child is surely gone and can no longer write
        // to them.
        waitpid(child, &status, 0);
        return clock.nsecsElapsed() / 1000;
    };

    // Tells whether one of the three folders has a set-aside auto-save with exactly this image. It
    // is needed for the moment when the old file has been moved away and the new one does not yet
    // stand under the name.
    const auto setAsideHolds = [&](const QByteArray& image) {
        for (const QString& path : {Folder(), slave, state.AutosavePath}) {
            const QDir folder(path);
            for (const QString& name : folder.entryList({QStringLiteral("Autosave unrecovered *")}, QDir::Files))
                if (Bytes(folder.filePath(name)) == image)
                    return true;
        }
        return false;
    };
    // One run to the end comes first. It proves that a save left alone puts the new image into all
    // three files, and its duration is the measure for the kills.
    const qint64 whole = run(-1);
    for (const QString& f : files)
        EXPECT_EQ(Bytes(f), newImage) << f.toStdString();
    constexpr int kKills = 24;
    for (int k = 0; k < kKills; ++k) {
        // Spreads the kills evenly over the measured time. If the whole run took 240,000
        // microseconds, they would come at 0, 10,000, 20,000 and so on up to 230,000, and fall
        // into the save, the slave copy and the auto-save in turn.
        run(whole * k / kKills);
        for (const QString& f : files) {
            const QByteArray bytes = Bytes(f);
            // A kill between setting the auto-save put back behind the run's back aside and
            // writing its own leaves no file under the name: the old one is whole beside it.
            const bool setAsideWhole = f == files.last() && !QFileInfo::exists(f) && setAsideHolds(oldImage);
            EXPECT_TRUE(bytes == oldImage || bytes == newImage || setAsideWhole)
                << f.toStdString() << " after kill " << k;
        }
        // The auto-save put back behind the run's back (and the one a forked run wrote)
        // is not what this process wrote there: it is set aside whole, never written over.
        for (const QString& folder : {Folder(), slave, state.AutosavePath})
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                if (name.startsWith(QStringLiteral("Autosave unrecovered ")))
                    EXPECT_TRUE(Bytes(folder + QLatin1Char('/') + name) == oldImage
                                || Bytes(folder + QLatin1Char('/') + name) == newImage);
                else if (name.endsWith(".prs") || name.endsWith(".pairs"))
                    EXPECT_TRUE(files.contains(folder + QLatin1Char('/') + name)) << name.toStdString();
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Answers the teams set-up from prepared lists, so that New can be taken through its loop of
// dialog and wizard without windows. It also counts the questions and notes the number of boards
// handed to the wizard.
class FakeNewTeamsSetup : public NewTeamsSetup {
public:
    std::vector<std::optional<PlayersPerTeam>> players;  // the dialog's answers in turn
    std::vector<std::shared_ptr<cMovement>> wizards;     // the wizard's results in turn
    std::vector<int> wizardBoards;
    int playersAsked = 0;
    std::optional<PlayersPerTeam> AskPlayersPerTeam() override
    {
        // More questions than answers is a failure of the test, but the call still has to return.
        // An empty value is the same as a cancelled dialog and ends the loop in New, where a
        // repeated answer could keep it going for ever.
        if (playersAsked >= static_cast<int>(players.size())) {
            ADD_FAILURE() << "players per team asked once too often";
            return std::nullopt;
        }
        return players[static_cast<size_t>(playersAsked++)];
    }
    std::shared_ptr<cMovement> RunTeamsWizard(int totalBoards) override
    {
        // Noted before the result is chosen, so cancelled runs are counted too. With no movement
        // left the wizard counts as cancelled; otherwise the first one is handed out and taken off
        // the list.
        wizardBoards.push_back(totalBoards);
        if (wizards.empty())
            return nullptr;
        auto movement = wizards.front();
        wizards.erase(wizards.begin());
        return movement;
    }
};

TEST_F(FileCommandsTest, NewTeamsReturnsToPlayersPerTeamUntilADrawIsAccepted)
{
    auto s = std::make_unique<FakeNewTeamsSetup>();
    // Taken before the pointer is moved away, to change the answers between the calls below. The
    // object itself stays where it is when its owner changes.
    FakeNewTeamsSetup& setup = *s;
    Files().teamsSetup = std::move(s);

    // Wizard cancelled: players per team again; cancelled there: the start-up format.
    setup.players = {NewTeamsSetup::PlayersPerTeam{2, 8}, std::nullopt};
    EXPECT_TRUE(Files().DoNewCompetition(false, false, true));
    EXPECT_EQ(setup.playersAsked, 2);
    EXPECT_EQ(setup.wizardBoards, std::vector<int>{24});
    EXPECT_FALSE(Event().competition.IsTeams());
    EXPECT_FALSE(Event().competition.Individual());

    // An accepted draw: its movement is the competition's, its length remembered.
    auto movement =
        std::make_shared<cMovement>(MovementContext{&Event().competition, &program.registry, nullptr, &Event().env});
    movement->SetPairsPerTeam(2);
    movement->SetMatchPlay(true);
    setup.players = {NewTeamsSetup::PlayersPerTeam{2, 8}};
    // The counter is also the index into the list of answers, so it goes back to 0 whenever a new
    // list is put in.
    setup.playersAsked = 0;
    setup.wizards = {movement};
    EXPECT_TRUE(Files().DoNewCompetition(false, false, true));
    EXPECT_TRUE(Event().competition.IsTeams());
    // Compares the pointers: the competition has to take over the very movement the wizard
    // returned and not build another. The match length is checked against the same movement, with
    // -1 to show a setting that was not stored.
    EXPECT_EQ(Event().competition.GetMovement(1, 1), movement);
    EXPECT_EQ(program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Match Length"), -1),
              movement->TotalBoards());
}

// The options dialog keeps the level chosen for a Swiss teams event with the
// governing body's calculator, under that event's type; the next new Swiss teams
// event starts with it, not with the level last chosen for other teams or pairs.
TEST_F(FileCommandsTest, ANewSwissTeamsEventGetsTheLevelLastChosenForSwissTeams)
{
    t.app->components().registerLibrary(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZelMP_EBU.so")));
    program.masterPoints = std::make_unique<cMPCalculators>(t.app->components(), program.registry);
    // A new event is made after the calculators are in place, so that the event under test starts
    // with them available.
    program.NewEvent();
    auto s = std::make_unique<FakeNewTeamsSetup>();
    FakeNewTeamsSetup& setup = *s;
    Files().teamsSetup = std::move(s);
    // Builds a new movement for every call, since the one before already belongs to a competition.
    // The two slots seat teams 1 and 2 against each other in both directions on the same set of
    // boards.
    const auto newSwissTeams = [&] {
        auto movement = std::make_shared<cMovement>(
            MovementContext{&Event().competition, &program.registry, nullptr, &Event().env});
        // One round of a Swiss match between teams 1 and 2, as the wizard's draw makes it.
        MovementBuilder(*movement).Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(2, {.set = 1, .ns = 2, .ew = 1});
        movement->SetPairsPerTeam(2);
        movement->SetMatchPlay(true);
        setup.players = {NewTeamsSetup::PlayersPerTeam{2, 8}};
        setup.playersAsked = 0;
        setup.wizards = {movement};
        EXPECT_TRUE(Files().DoNewCompetition(false, false, true));
    };
    // The first event serves to find out the type under which such an event is filed. The level is
    // then stored under that type, and a second event has to pick it up.
    newSwissTeams();
    const qint32 swissTeams = Event().result.GetMasterPointsCompetitionType();
    ASSERT_EQ(swissTeams, 8);
    QObject* ebu = program.masterPoints->Find(Event().competition.GoverningBodyAcronym, false);
    // Every type gets a level of its own, and type 8 is stored first. A new event that took the
    // last level stored would get 4, and one that looked under another type would get 1, 2 or 4,
    // so the 3 checked below can come from type 8 alone.
    for (const auto& [type, level] : {std::pair{swissTeams, 3}, std::pair{9, 1}, std::pair{2, 2}, std::pair{1, 4}})
        CallByName(ebu, QStringLiteral("SaveLastSelection"), {type, level, 0});

    newSwissTeams();
    EXPECT_EQ(Event().result.MasterPointsLevel, 3);
}

// ---- The club database ----

TEST_F(MergeAndAutosaveTest, AFailedPostingAsksWhetherToSaveAndNoWritesNothing)
{
    for (int b = 1; b <= 2; ++b) {
        Line(Event(), b, 1, 2, 110);
        Line(Event(), b, 3, 4, -50);
    }
    fakes.membership->SetDatabaseMode(true);
    // Makes the store fail at the first result, when the posting has already begun. There is then
    // something to take back, and the count of one rollback checks that it was.
    fakes.membership->memory().failAtResult = 1;
    Event().competition.RecordInDatabase = true;
    Event().competition.SetName(QStringLiteral("Club Pairs"));
    const QString path = PathOf(QStringLiteral("club.prs"));
    Own(path);
    state.SetFileChanged();
    t.prompter.expect(QStringLiteral("Database update failed"),
                      QStringLiteral("The store failed\n\nProceed with file save?"), MsgAnswer::No);
    // The failed posting is reported before the file is kept, so No can still stop the save. The
    // file must not exist afterwards, and the flag stays set because the results are in neither
    // place.
    Files().Save();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(state.ResultsChangedSinceSave);
    EXPECT_EQ(fakes.membership->memory().rolledBack, 1);

    t.prompter.expect(QStringLiteral("Database update failed"), QStringLiteral("Proceed with file save?"),
                      MsgAnswer::Yes);
    // The store still fails, so the same question comes again. Yes keeps the file without the
    // posting, and the save counts as done.
    Files().Save();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(state.ResultsChangedSinceSave);
}

// A save that fails (Save As into a folder that cannot take the file) posts nothing to
// the club database, and the director hears only that the save failed; the next save
// that works posts the results once.
TEST_F(MergeAndAutosaveTest, ASaveThatFailsPostsNothing)
{
    for (int b = 1; b <= 2; ++b) {
        Line(Event(), b, 1, 2, 110);
        Line(Event(), b, 3, 4, -50);
    }
    fakes.membership->SetDatabaseMode(true);
    Event().competition.RecordInDatabase = true;
    Event().competition.SetName(QStringLiteral("Club Pairs"));
    state.SetFileChanged();
    // A file where the folder should be: nothing can be written under it.
    const QString notAFolder = PathOf(QStringLiteral("locked"));
    WriteTextFile(notAFolder, "not a folder");
    t.files.answer(notAFolder + QStringLiteral("/club.prs"));
    t.prompter.expect(QStringLiteral("Save Failed"), MsgAnswer::OK);
    Files().SaveAs();
    t.prompter.verifyDone();
    // A reference, so the counters read further down are those after the second save as well.
    const MemoryMemberStore& store = fakes.membership->memory();
    EXPECT_EQ(store.committed, 0);
    // Holds whether or not a posting was begun before the file failed: each one begun has to be
    // rolled back, and zero of both is just as good.
    EXPECT_EQ(store.rolledBack, store.begun);
    EXPECT_TRUE(state.ResultsChangedSinceSave);

    t.files.answer(PathOf(QStringLiteral("club.prs")));
    t.prompter.expect(QStringLiteral("Database Updated"), MsgAnswer::OK);
    // The flag was still set, so the results are posted now, and the total of one commit shows
    // that the failed attempt did not leave a second posting behind.
    Files().SaveAs();
    t.prompter.verifyDone();
    EXPECT_EQ(store.committed, 1);
    EXPECT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("club.prs"))));
    EXPECT_FALSE(state.ResultsChangedSinceSave);
}

// An unnamed event is asked its name at a save before the posting (the box proposing
// its weekday and kind): named, it is posted and saved with no refusal, and the next
// save asks nothing. Left unnamed, the posting's refusal says why, as before.
TEST_F(MergeAndAutosaveTest, AnUnnamedEventIsAskedItsNameBeforeThePosting)
{
    for (int b = 1; b <= 2; ++b) {
        Line(Event(), b, 1, 2, 110);
        Line(Event(), b, 3, 4, -50);
    }
    fakes.membership->SetDatabaseMode(true);
    Event().competition.RecordInDatabase = true;
    Event().competition.SetName(QString());
    // The proposed name is made from the weekday and the kind of event, so this date gives "Monday
    // Pairs".
    state.SetCompetitionDate(QDate(2012, 3, 5));  // a Monday
    auto windows = std::make_unique<FakeNamesWindows>();
    // The main state owns the windows after the move. The reference lets the test read the calls
    // and change the answer between saves.
    FakeNamesWindows& names = *windows;
    state.namesWindows = std::move(windows);
    const QString path = PathOf(QStringLiteral("club.prs"));
    Own(path);

    // Left unnamed.
    state.SetFileChanged();
    // No naming function is set yet, so the box returns without a name and the posting refuses the
    // event. Yes to the question that follows saves the file all the same.
    t.prompter.expect(QStringLiteral("Database update failed"), QStringLiteral("has no name"), MsgAnswer::Yes);
    Files().Save();
    EXPECT_EQ(names.calls, QStringList{QStringLiteral("name proposed Monday Pairs")});
    EXPECT_TRUE(QFileInfo::exists(path));

    // Named as proposed.
    names.calls.clear();
    // Plays a director who accepts the proposal: the name is set on the event itself, and true
    // reports that it was given. The posting that follows in the same save already finds it.
    names.nameCompetition = [this](const QString& proposed) {
        Event().competition.SetName(proposed);
        return true;
    };
    state.SetFileChanged();
    t.prompter.expect(QStringLiteral("Database Updated"), MsgAnswer::OK);
    Files().Save();
    EXPECT_EQ(names.calls, QStringList{QStringLiteral("name proposed Monday Pairs")});
    EXPECT_EQ(Event().competition.Name(), QStringLiteral("Monday Pairs"));
    EXPECT_FALSE(state.ResultsChangedSinceSave);

    names.calls.clear();
    state.SetFileChanged();
    t.prompter.expect(QStringLiteral("Database Updated"), MsgAnswer::OK);
    // The event has its name now, so the box must stay away, while the posting still takes place
    // and is reported as before.
    Files().Save();
    EXPECT_TRUE(names.calls.isEmpty());
}

}  // namespace
}  // namespace qm
