// Start-up: the settings it reads and clamps, the data and autosave folders, the
// new competition it sets up or the file it opens; and the closing questions.

#include "MainFixture.h"

#include "platform/AppContext.h"
#include "platform/Error.h"
#include "program/foundation/Paths.h"
#include "program/mainwindow/FileCommands.h"
#include "program/files/ResultsFile.h"
#include "program/names/Membership.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <optional>

namespace qm {
namespace {

// ---- Settings ---------------------------------------------------------------

struct PollCase {
    // Signed, so that a negative stored value can be tried as well.
    qint32 stored;
    // Expected timer interval in milliseconds, where the stored value counts seconds: 7 gives
    // 7000.
    int intervalMs;
};

class PollSetting : public MainStateTest, public testing::WithParamInterface<PollCase> {};

// Values from 1 to 10 are multiplied by 1000. Zero and negative values give the default of 3000,
// and 15 is held at 10000.
TEST_P(PollSetting, IsClampedButNotWrittenBack)
{
    SetMachine("Bridgemate Poll", GetParam().stored);
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.TimerIntervalMs, GetParam().intervalMs);
    // The clamp touches the running program alone: a stored -4 still reads as -4 after start-up.
    EXPECT_EQ(Machine("Bridgemate Poll"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, PollSetting,
                         testing::Values(PollCase{0, 3000}, PollCase{-4, 3000}, PollCase{1, 1000}, PollCase{7, 7000},
                                         PollCase{10, 10000}, PollCase{15, 10000}));

// Unlike the poll interval, a rounding value above its limit is corrected in the settings too. A
// stored 9 becomes 6 and a stored IMP value of 7 becomes 4, both in the state and in the store.
TEST_F(MainStateTest, RoundingAboveItsLimitIsClampedAndWrittenBack)
{
    SetMachine("Rounding", 9);
    SetMachine("IMP rounding", 7);
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.RoundingDecimals, 6);
    EXPECT_EQ(state.IMPRoundingDecimals, 4);
    EXPECT_EQ(Machine("Rounding"), 6);
    EXPECT_EQ(Machine("IMP rounding"), 4);
    // Scoring rounds with the program's value.
    EXPECT_EQ(Event().competition.RoundingDecimals(), 6);
}

TEST_F(MainStateTest, RoundingWithinItsLimitIsKeptAsStoredForEveryEvent)
{
    SetMachine("Rounding", 2);
    SetMachine("IMP rounding", 1);
    // Emptied before Start(), because this test saves a real results file and opens it again.
    state.files.reset();
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.RoundingDecimals, 2);
    EXPECT_EQ(state.IMPRoundingDecimals, 1);

    // The event of start-up scores with both, and so does the next one opened.
    const QString path = t.root() + "/rounding.prs";
    SaveResultsFile(path, Event(), 38, state.Commands().Services());
    // Two passes run the same checks: first on the event start-up made, then on the one read from
    // the file at the end of the first pass.
    for (const char* event : {"at start-up", "opened"}) {
        SCOPED_TRACE(event);
        EXPECT_EQ(Event().competition.RoundingDecimals(), 2);
        EXPECT_EQ(Event().competition.IMPRoundingDecimals(), 1);
        // The new event has no name, so this block runs in the first pass. The opened event is
        // called "Filed", which makes the second pass skip it.
        if (Event().competition.Name().isEmpty()) {
            Event().competition.SetName("Filed");
            SaveResultsFile(path, Event(), 38, state.Commands().Services());
            ASSERT_TRUE(state.Commands().OpenResultsFile(path));
            ASSERT_EQ(state.ResultsFileName, path);
        }
    }
}

// With nothing stored, the results, movement, HTML and wireless folders are subfolders of the
// shared data folder, while autosave goes to the user's own data folder, which start-up must also
// create.
TEST_F(MainStateTest, AbsentSettingsGiveTheirDefaults)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.PrintFontName, "Arial");
    EXPECT_EQ(state.RoundingDecimals, 4);
    EXPECT_EQ(state.IMPRoundingDecimals, 0);
    EXPECT_EQ(state.TimerIntervalMs, 3000);
    EXPECT_EQ(state.BridgemateProProgramPath, "");
    EXPECT_EQ(state.QuillmarkDefaultDataDirectory, SharedData());
    EXPECT_EQ(state.DefaultDirectory, SharedData() + "/Results");
    EXPECT_EQ(state.DefaultMovementDirectory, SharedData() + "/Movements");
    EXPECT_EQ(state.DefaultHTMLDirectory, SharedData() + "/HTML");
    // The pay-to-play and BridgeWebs folders have no subfolder of their own by default: they
    // follow the results folder.
    EXPECT_EQ(state.DefaultP2PDirectory, state.DefaultDirectory);
    EXPECT_EQ(state.DefaultBridgeWebsDirectory, state.DefaultDirectory);
    // The wireless system is handed both its folder and the program's version during start-up.
    EXPECT_EQ(fakes.wireless->FolderText(), SharedData() + "/Bridgemate");
    EXPECT_EQ(state.AutosavePath, PersonalData());
    EXPECT_TRUE(state.AutosaveEnabled);
    EXPECT_TRUE(QFileInfo(PersonalData()).isDir());
    EXPECT_EQ(fakes.wireless->version, MainState::VersionText());
}

// Covers user settings, a machine-wide setting and the folder the wireless system keeps itself.
// None of these paths lies under the install prefix, so they must come through unaltered.
TEST_F(MainStateTest, StoredValuesAreUsed)
{
    SetUser("Print Font", "DejaVu Sans");
    SetUser("File Folder", "/data/results");
    SetUser("Movement Folder", "/data/movements");
    program.registry.SetRegString(Hive::LocalMachine, kProgramKey, "Bridgemate Pro", "/opt/server");
    fakes.wireless->folder = "/data/wireless";
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.PrintFontName, "DejaVu Sans");
    EXPECT_EQ(state.DefaultDirectory, "/data/results");
    EXPECT_EQ(state.DefaultMovementDirectory, "/data/movements");
    // No pay-to-play folder is stored here, so it follows the stored results folder rather than
    // the shared default.
    EXPECT_EQ(state.DefaultP2PDirectory, "/data/results");
    EXPECT_EQ(state.BridgemateProProgramPath, "/opt/server");
    EXPECT_EQ(fakes.wireless->FolderText(), "/data/wireless");
}

TEST_F(MainStateTest, PayToPlayFolderMachineWideUnlessTheUserHasOne)
{
    program.registry.SetRegString(Hive::LocalMachine, kProgramKey, "P2P Folder", "/club/p2p");
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.DefaultP2PDirectory, "/club/p2p");

    // The machine-wide value stays in place for the second start, so the result shows that the
    // user's entry wins when both exist.
    SetUser("P2P Folder", "/mine/p2p");
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.DefaultP2PDirectory, "/mine/p2p");
}

// ---- Folders ----------------------------------------------------------------

TEST_F(MainStateTest, AutosaveFolderUnderTheInstallPrefixMovesToTheUsersDataFolder)
{
    SetUser("Autosave Folder", Prefix() + "/Autosave");
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(state.AutosavePath, PersonalData());
    // The new folder is stored as well, so the next start finds a path outside the prefix and has
    // nothing left to move.
    EXPECT_EQ(User("Autosave Folder"), PersonalData());
    EXPECT_TRUE(TraceLines().contains("Autosave path is under Program Files. Restting to " + PersonalData()));
    EXPECT_TRUE(state.AutosaveEnabled);
}

TEST_F(MainStateTest, FoldersCopiedFromTheInstallPrefixAreReportedOnce)
{
    const QString old = Prefix() + "/Results";
    // Four files wait in the old folder, and one of them, kept.prs, already has a namesake in the
    // shared folder. That gives the counts in the box: 3 copied, 1 not copied, 0 failures.
    for (const char* name : {"a.prs", "b.prs", "c.prs", "kept.prs"})
        WriteTextFile(old + "/" + name, "x");
    WriteTextFile(SharedData() + "/Results/kept.prs", "older");
    SetUser("File Folder", old);
    // Plays the user's part in the warning view by choosing to copy. CopyToShared() still returns
    // true when a file was skipped because it already existed.
    view.press = [](ProgramFilesWarning& w) { EXPECT_TRUE(w.CopyToShared()); };
    // The script needs only the start of the text to match; the whole text is compared further
    // down.
    t.prompter.expect("Default Folders Reset", "Files copied: 3", MsgAnswer::OK);

    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(view.shown, 1);
    ASSERT_EQ(t.prompter.asked().size(), 1u);
    const Message& box = t.prompter.asked()[0];
    EXPECT_EQ(box.icon, MsgIcon::Information);
    // The singular "which file was not copied" goes with the count of one, and the advice about
    // deleting originals appears because something was copied.
    EXPECT_EQ(box.text,
              "Files copied: 3\nFiles not copied because already in output folder: 1\nCopy failures: 0\n\n"
              "Your default save locations have been reset to folders within " +
                  Path(qm::Folder::CommonDocuments) +
                  "\n\nYou should check the original location to ascertain which file was not copied.  "
                  "You may have to copy it manually.\n\nNote that no files have been deleted from their original "
                  "location under " +
                  Prefix() +
                  ".  When you are satisfied that all files have been copied successfully you are advised to "
                  "delete the originals to free up disc space.");
    // Paths in the box are shown with forward slashes, so no backslash may turn up.
    EXPECT_FALSE(box.text.contains('\\'));
    EXPECT_EQ(state.DefaultDirectory, SharedData() + "/Results");
    // The stored setting must follow the files, or the next start would find the old folder again.
    EXPECT_EQ(User("File Folder"), SharedData() + "/Results");
    EXPECT_TRUE(QFileInfo::exists(SharedData() + "/Results/c.prs"));
}

// Neither old folder exists on disk, so there is nothing to copy and the warning view stays
// hidden. The settings are still moved to the shared folder and the box reports zero files copied.
TEST_F(MainStateTest, FoldersUnderThePrefixThatDoNotExistAreRepointedWithTheBox)
{
    SetUser("HTML Folder", Prefix() + "/HTML");
    fakes.wireless->folder = Prefix() + "/Bridgemate";
    t.prompter.expect("Default Folders Reset", "Files copied: 0", MsgAnswer::OK);
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(User("HTML Folder"), SharedData() + "/HTML");
    // The wireless folder is the wireless system's to keep: it is told the new one.
    EXPECT_EQ(fakes.wireless->foldersSet, QStringList{SharedData() + "/Bridgemate"});
    // Nothing was copied, so no advice to delete the originals.
    EXPECT_FALSE(t.prompter.last().text.contains("Note that"));
    EXPECT_FALSE(t.prompter.last().text.contains("You should check"));
}

TEST_F(MainStateTest, ClubDatabaseUnderThePrefixIsMovedAndReopened)
{
    // The file must really exist under the prefix, since it is the copy on disk that is checked at
    // the end.
    WriteTextFile(Prefix() + "/Database/club.db", "db");
    // The fake membership starts in database mode with the old file open, so the move has to bring
    // it back in that mode at the new place.
    fakes.membership->SetDatabaseMode(true);
    fakes.membership->memory().fileName = Prefix() + "/Database/club.db";
    view.press = [](ProgramFilesWarning& w) { EXPECT_TRUE(w.CopyToShared()); };
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    // Only the database moved: it does not count as a reset data folder, so no box.
    EXPECT_TRUE(fakes.membership->DatabaseMode());
    EXPECT_EQ(fakes.membership->DatabaseFolder(), SharedData() + "/Database") << "the moved database is reopened";
    EXPECT_TRUE(QFileInfo::exists(SharedData() + "/Database/club.db"));
}

TEST_F(MainStateTest, AutosaveFolderThatCannotBeCreatedSwitchesAutosaveOff)
{
    // A plain file stands where a parent folder would be needed, so creating the autosave folder
    // fails whatever rights the user has.
    WriteTextFile(t.root() + "/plain", "not a folder");
    const QString folder = t.root() + "/plain/Autosave";
    SetUser("Autosave Folder", folder);
    t.prompter.expect("Auto-save error", "Autosave feature will be disabled", MsgAnswer::OK);

    // The failure is not fatal: start-up still answers Run and reaches its last trace line, with
    // autosave switched off.
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    const Message& box = t.prompter.last();
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(box.text.startsWith("Warning: Unable to create auto-save folder: \n" + folder + "\n\n"));
    EXPECT_TRUE(box.text.endsWith("\n\nAutosave feature will be disabled"));
    EXPECT_FALSE(state.AutosaveEnabled);
    // Neither change flag may be left set by the failed folder, because no results have been
    // entered.
    EXPECT_FALSE(state.ResultsChangedSinceSave);
    EXPECT_FALSE(state.ResultsChangedSinceAutosave);
    const QStringList trace = TraceLines();
    EXPECT_TRUE(trace.contains("Failed to create auto-save folder"));
    EXPECT_EQ(trace.last(), "End of initialisation");
}

// ---- Start-up without and with a file ----------------------------------------

TEST_F(MainStateTest, WithoutAFileANewPairsCompetitionIsDatedToday)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);

    const QStringList trace = TraceLines();
    // Milestones in the order start-up must reach them. Other trace lines may come between, but
    // the first one has to open the trace.
    const QStringList milestones{"Starting Quillmark Vn " + MainState::VersionText(), "Clearing result object",
                                 "Date set OK", "No initial file to open", "End of initialisation"};
    // Starts at -1 so that the first search begins at index 0.
    qsizetype at = -1;
    for (const QString& line : milestones) {
        // Searching from the line after the last match makes a milestone that comes too early
        // count as missing.
        const qsizetype found = trace.indexOf(line, at + 1);
        EXPECT_GT(found, at) << line.toStdString() << " missing or out of order";
        // A missing line gives -1. Taking the larger value keeps the last good position, so the
        // remaining milestones are still checked in order instead of from the top.
        at = std::max(at, found);
    }
    EXPECT_EQ(trace.first(), milestones.first());

    // Today is 5 March 2012 for this fixture, which is why the suggested file name below reads
    // "Mar 5, 2012.prs".
    EXPECT_EQ(state.Date.Get(), QDate(2012, 3, 5));
    EXPECT_EQ(Event().competition.compDate(), QDate(2012, 3, 5));
    EXPECT_EQ(state.ResultsFileName, state.DefaultDirectory + "/Mar 5, 2012.prs");
    // The name is only a suggestion at this point. While this flag is false, answering Yes at
    // closing leads to Save As rather than Save.
    EXPECT_FALSE(state.HasResultsFileName);
    EXPECT_EQ(state.ResultsFileVersion, 38);
    EXPECT_FALSE(Event().competition.Individual());
    EXPECT_FALSE(Event().competition.ForcedMitchell());
    EXPECT_TRUE(Event().competition.IsRateable);
    EXPECT_EQ(Event().result.CurrentSession(), 1);
    // A new competition clears this flag. The test with a file on the command line relies on that
    // to show that no new competition was set up.
    EXPECT_FALSE(program.p2pReport.optionsConfirmed);
    EXPECT_TRUE(files->read.isEmpty());
    EXPECT_FALSE(state.ResultsChangedSinceSave);
    EXPECT_FALSE(state.ResultsChangedSinceAutosave);
    EXPECT_TRUE(state.FirstTimerTick);
}

TEST_F(MainStateTest, VersionIsThreeDecimalNumbers)
{
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(MainState::VersionText()).hasMatch())
        << MainState::VersionText().toStdString();
}

// Blanks around the name are trimmed and the date follows it: "  Club Pairs " gives "Club Pairs
// Mar 5, 2012.prs".
TEST_F(MainStateTest, TheDefaultFileNameStartsWithTheCompetitionName)
{
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    Event().competition.SetName("  Club Pairs ");
    state.SetDefaultSaveFileName();
    EXPECT_EQ(state.ResultsFileName, state.DefaultDirectory + "/Club Pairs Mar 5, 2012.prs");
    // A file that was opened or saved keeps its name.
    state.HasResultsFileName = true;
    // The rename to "Other" would alter the file name if the flag set above were ignored.
    Event().competition.SetName("Other");
    state.SetDefaultSaveFileName();
    EXPECT_EQ(state.ResultsFileName, state.DefaultDirectory + "/Club Pairs Mar 5, 2012.prs");
}

// One stored setting with the two format flags expected from it; both false means an ordinary
// pairs competition.
struct StartupFormatCase {
    const char* setting;
    bool individual;
    bool mitchell;
};

class StartupFormat : public MainStateTest, public testing::WithParamInterface<StartupFormatCase> {};

// The setting is compared without regard to case, as "MITCHELL" shows. A word that names neither
// special format, such as "teams", falls back to pairs.
TEST_P(StartupFormat, FollowsTheStartupCompetitionSetting)
{
    SetUser("Startup Competition", GetParam().setting);
    ASSERT_EQ(Start(), MainState::Outcome::Run);
    EXPECT_EQ(Event().competition.Individual(), GetParam().individual);
    EXPECT_EQ(Event().competition.ForcedMitchell(), GetParam().mitchell);
}

INSTANTIATE_TEST_SUITE_P(Settings, StartupFormat,
                         testing::Values(StartupFormatCase{"individual", true, false},
                                         StartupFormatCase{"MITCHELL", false, true},
                                         StartupFormatCase{"Pairs", false, false},
                                         StartupFormatCase{"teams", false, false}));

TEST_F(MainStateTest, StartUpMakesTheClubDatabaseUnlessTheCommandLineSaysNo)
{
    const QString database = ClubDataFolder(t.app->folders()) + QStringLiteral("/ClubMembers.db");
    // The pass with -N has to come first. The other pass creates the database file, and its
    // presence would then fail the check that -N leaves none behind.
    for (const bool noDatabase : {true, false}) {
        SCOPED_TRACE(noDatabase ? "-N" : "no switch");
        // The gateway is dropped before each start so that StartUp() has to make one for the mode
        // under test.
        program.membership.reset();
        ASSERT_EQ(Start(noDatabase ? QStringList{QStringLiteral("-N")} : QStringList{}), MainState::Outcome::Run);
        ASSERT_NE(program.membership, nullptr);
        EXPECT_EQ(program.membership->DatabaseMode(), !noDatabase);
        EXPECT_EQ(program.membership->MembershipLibraryPresent(), !noDatabase);
        EXPECT_EQ(QFileInfo::exists(database), !noDatabase);
        // The menu item for switching is offered only when there is a database.
        EXPECT_EQ(state.Menus.Item(QStringLiteral("mnuToolsSwitch")).visible, !noDatabase);
        // The event must hold the gateway made in this pass; a pointer kept from before the reset
        // would be dangling.
        EXPECT_EQ(Event().result.services().membership, program.membership.get()) << "the event has the gateway";
    }
}

TEST_F(MainStateTest, AFileOnTheCommandLineIsReadAndLeavesNothingChanged)
{
    // Stands in for the side effects of reading a file: results count as changed, and the
    // pay-to-play options are confirmed.
    files->onRead = [this](const QString&) {
        state.SetFileChanged();
        program.p2pReport.optionsConfirmed = true;  // as the file's return information
    };
    t.prompter.expect("", "Unrecognised command line setting: x", MsgAnswer::OK);
    // Mixes an unknown switch, a known one and a quoted path. The unknown one costs a box but does
    // not stop the file from being opened.
    ASSERT_EQ(Start({"-x", "-N", "\"/clubs/week 12.pairs\""}), MainState::Outcome::Run);
    EXPECT_EQ(files->read, QStringList{"/clubs/week 12.pairs"});
    EXPECT_TRUE(state.NoClubDatabase);
    // The reader set the change flags, so start-up has to clear them after reading, not before.
    // Otherwise an untouched file would raise the save question at closing.
    EXPECT_FALSE(state.ResultsChangedSinceSave);
    EXPECT_FALSE(state.ResultsChangedSinceAutosave);
    EXPECT_TRUE(program.p2pReport.optionsConfirmed) << "no new competition";
    const QStringList trace = TraceLines();
    EXPECT_TRUE(trace.contains("Opening file /clubs/week 12.pairs"));
    EXPECT_FALSE(trace.contains("No initial file to open"));
}

TEST_F(MainStateTest, AFileThatCannotBeReadShowsOneBoxAndEndsTheProgram)
{
    // The reader fails with a user error, whose text becomes the last paragraph of the box.
    files->onRead = [](const QString&) { throw Error::User("ReadResultsFromFile", "Not a results file"); };
    t.prompter.expect("File Read Error", "Failed to read results from file", MsgAnswer::OK);
    // A file named on the command line that cannot be read ends the program instead of falling
    // back to a new competition.
    EXPECT_EQ(Start({"/clubs/notes.txt"}), MainState::Outcome::Close);
    ASSERT_EQ(t.prompter.asked().size(), 1u);
    EXPECT_EQ(t.prompter.last().text, "Failed to read results from file /clubs/notes.txt\n\nNot a results file");
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(TraceLines().contains("FileReadError"));
    // Closing after it asks nothing.
    EXPECT_TRUE(state.QueryClose());
}

TEST_F(MainStateTest, AFileTheReaderRefusesIsToldOnceTracedAndEndsTheProgram)
{
    // Removes the fake file handling so that the reader itself meets these files and gives its own
    // reasons.
    state.files.reset();
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // none: no such file
        QString reason;
    };
    const QString root = t.root();
    // Three ways to fail: no file, a file that breaks off inside the header, and one that is
    // something else. The length of 13 is given outright because the bytes end in a zero, which
    // would otherwise be taken for the end of the string. It is also the position named in the
    // reason.
    const Case cases[] = {
        {"missing.prs", std::nullopt, "File not found: " + root + "/missing.prs"},
        {"cut.prs", QByteArray("VurodEduris\x26\x00", 13), "The header: the file ends unexpectedly at byte 13"},
        {"notes.txt", QByteArray("Club notes for the spring"), "File is not a valid pairs results file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root + "/" + c.name;
        // The missing.prs case has no bytes, so nothing is written and its path stays absent.
        if (c.bytes)
            WriteTextFile(path, *c.bytes);
        // Forgets the boxes of the previous case, so the count of one below applies to this file
        // alone.
        t.prompter.clear();
        t.prompter.expect(
            {"File Read Error", "Failed to read results from file " + path + "\n\n" + c.reason, MsgAnswer::OK});
        EXPECT_EQ(Start({path}), MainState::Outcome::Close);
        EXPECT_EQ(t.prompter.asked().size(), 1u);
        EXPECT_TRUE(TraceLines().contains("FileReadError"));
    }
}

// Built by hand rather than on the fixture, because the damaged file must be on disk before the
// settings store is constructed and reads it.
TEST(MainStateSettings, ADamagedSettingsFileIsTracedAndStartUpGoesOn)
{
    ScratchFolder root;
    FolderMap folders = FolderMap::UnderRoot(root.path());
    WriteTextFile(folders.path(qm::Folder::UserConfig) + "/user.reg.json", "{ damaged");
    auto settings =
        std::make_unique<SettingsStore>(folders.path(qm::Folder::UserConfig), folders.path(qm::Folder::MachineConfig));
    ASSERT_FALSE(settings->loadProblems().isEmpty());
    // Copied now, since the store is moved into the application context a few lines below.
    const QString problem = settings->loadProblems().first();
    Services services;
    auto prompter = std::make_unique<ScriptedPrompter>();
    // Taken before the prompter is moved into the services. The object itself stays where it is,
    // so the reference remains good while the context lives.
    ScriptedPrompter& asked = *prompter;
    services.prompter = std::move(prompter);
    AppContext app(folders, std::move(settings), std::move(services));
    ProgramContext program(app);
    // Context, program and state are declared in order of dependence, so they are destroyed in
    // reverse and none outlives what it refers to.
    MainState state(program);
    FakeWarningView view;

    EXPECT_EQ(state.StartUp({}, view), MainState::Outcome::Run);
    // The damage goes to the trace only; the user is not asked or told anything in a box.
    EXPECT_TRUE(asked.asked().empty());
    QFile trace(program.trace.filePath());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(trace.readAll());
    EXPECT_TRUE(text.contains(problem)) << text.toStdString();
    EXPECT_TRUE(text.contains("End of initialisation"));
}

// ---- Closing ------------------------------------------------------------------

class Closing : public MainStateTest {
protected:
    // Closing tests begin from a finished start-up without a file, so there are no results, no
    // chosen file name and no unsaved changes.
    void SetUp() override { ASSERT_EQ(Start(), MainState::Outcome::Run); }
    // Results worth keeping: a named pair.
    void EnterSomething()
    {
        // Naming one competitor is enough for the results to stop counting as empty, which the
        // next line confirms before the change flag is set.
        Event().result.MakeSureCompetitorExists(1, false)->CompetitorName("Ann Smith & Bob Jones");
        ASSERT_FALSE(Event().result.IsEmpty(true));
        state.SetFileChanged();
    }
};

// The change flag alone does not raise the question. With empty results QueryClose() clears the
// flag and lets the window close.
TEST_F(Closing, EmptyResultsCloseWithoutAQuestion)
{
    state.SetFileChanged();
    EXPECT_TRUE(state.QueryClose());
    EXPECT_FALSE(state.ResultsChangedSinceSave);
}

TEST_F(Closing, SavedResultsCloseWithoutAQuestion)
{
    EnterSomething();
    // Leaves the state as a successful save would: results are present, but the flag is clear.
    state.ResultsChangedSinceSave = false;
    EXPECT_TRUE(state.QueryClose());
}

// One answer to the save question, the circumstances it is given in, and what must follow. The
// last two numbers count calls to Save and Save As.
struct ClosingAnswer {
    const char* name;
    MsgAnswer answer;
    bool hasFileName;
    // False stands for a failed save as well as a cancelled Save As dialog; both leave the results
    // unsaved.
    bool saveWorks;
    bool closes;
    int saves;
    int saveAses;
};

class ClosingQuestion : public Closing, public testing::WithParamInterface<ClosingAnswer> {};

// QueryClose() learns whether a save succeeded from the change flag. If it is still set after Save
// or Save As, the window stays open and nothing is lost.
TEST_P(ClosingQuestion, Answer)
{
    const ClosingAnswer& c = GetParam();
    EnterSomething();
    state.HasResultsFileName = c.hasFileName;
    auto save = [this, &c] {
        if (c.saveWorks)
            state.ResultsChangedSinceSave = false;
    };
    files->onSave = save;
    files->onSaveAs = save;
    t.prompter.expect("Quillmark Closing Down", "", c.answer);

    EXPECT_EQ(state.QueryClose(), c.closes);
    const Message& box = t.prompter.last();
    EXPECT_EQ(box.text, "Results have been entered since last save.\nDo you want to save them before closing?");
    EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(box.icon, MsgIcon::None);
    EXPECT_EQ(files->saves, c.saves);
    EXPECT_EQ(files->saveAses, c.saveAses);
}

// The file name flag picks the command: Yes without a name gives 0 saves and 1 Save As, Yes with a
// name gives 1 and 0. No and Cancel call neither and differ only in whether the window closes.
INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingQuestion,
    testing::Values(ClosingAnswer{"CancelKeepsTheWindow", MsgAnswer::Cancel, false, true, false, 0, 0},
                    ClosingAnswer{"NoClosesUnsaved", MsgAnswer::No, false, true, true, 0, 0},
                    ClosingAnswer{"YesWithoutANameSavesAs", MsgAnswer::Yes, false, true, true, 0, 1},
                    ClosingAnswer{"YesWithSaveAsCancelledStays", MsgAnswer::Yes, false, false, false, 0, 1},
                    ClosingAnswer{"YesWithANameSaves", MsgAnswer::Yes, true, true, true, 1, 0},
                    ClosingAnswer{"YesWithAFailedSaveStays", MsgAnswer::Yes, true, false, false, 1, 0}),
    [](const testing::TestParamInfo<ClosingAnswer>& info) { return std::string(info.param.name); });

// The results are empty here, so the wireless question is the only one asked, both times.
TEST_F(Closing, AConnectedWirelessSessionIsConfirmedFirst)
{
    fakes.wireless->connected = true;
    t.prompter.expect("Wireless Connection Active", "", MsgAnswer::No);
    EXPECT_FALSE(state.QueryClose());
    const Message& box = t.prompter.last();
    EXPECT_EQ(box.text, "You have an active wireless scoring connection.  Are you sure you want to close Quillmark?");
    EXPECT_EQ(box.icon, MsgIcon::Question);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.defaultButton, 2);  // No
    // Answering No must leave the running connection alone.
    EXPECT_EQ(fakes.wireless->stops, 0);

    t.prompter.expect("Wireless Connection Active", "", MsgAnswer::Yes);
    EXPECT_TRUE(state.QueryClose());
    // Yes stops the session exactly once before the program closes.
    EXPECT_EQ(fakes.wireless->stops, 1);
}

TEST_F(Closing, AfterTheWirelessQuestionUnsavedResultsAreStillAskedAbout)
{
    EnterSomething();
    fakes.wireless->connected = true;
    // Scripts both boxes in the order they must come: wireless first, then the unsaved results.
    t.prompter.expect("Wireless Connection Active", "", MsgAnswer::Yes)
        .expect("Quillmark Closing Down", "", MsgAnswer::Cancel);
    EXPECT_FALSE(state.QueryClose());
    // The session is stopped as soon as the first question is answered Yes. Cancelling the second
    // keeps the window open but does not bring the connection back.
    EXPECT_EQ(fakes.wireless->stops, 1);
}

}  // namespace
}  // namespace qm
