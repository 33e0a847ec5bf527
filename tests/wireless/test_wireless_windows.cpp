// The wireless windows that need no session of their own, from the main window's menus:
// the configuration, the communications folder, the tidy-up of old files and the
// progress of a session over a real wireless database.

#include "tests/mainwindow/MainFixture.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SharedFolder.h"
#include "tests/support/OneKeyTypos.h"
#include "tests/support/MemorySecretBackend.h"
#include "tests/support/MovementBuilder.h"
#include "program/mainwindow/ToolsCommands.h"
#include "program/mainwindow/WirelessMenuCommands.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/MainWirelessWindows.h"
#include "program/wireless/windows/Bm2OptionsWindow.h"
#include "program/wireless/windows/BridgemateOptionsWindow.h"
#include "program/wireless/windows/ConfigureDBWindow.h"
#include "program/wireless/windows/SelectWirelessTypeWindow.h"
#include "program/wireless/windows/WirelessSystemBox.h"
#include "program/wireless/windows/ProgressWindow.h"
#include "program/wireless/windows/TidyFilesWindow.h"
#include "selectors/DateSelector.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// Drives the dialogs by real menu actions, mouse clicks and key strokes, then checks what came
// out: registry values, files on disk, and what the fakes recorded. A test first scripts the
// dialog and the message boxes it expects, then triggers the menu item or calls the dialog's own
// entry point, because the script runs inside that call and the checks come after it returns. The
// fixtures derived from this one add a folder of dated files, a primed wireless database with a
// matching movement, and the stored option codes. They share the one main window, the registry and
// a clock that moves only when a test sets it.
class WirelessWindowTest : public ::testing::Test {
protected:
    // The clock, the results files and the credential store are put in place before StartUp, so
    // start-up already works with them. The fixed time, 5 March 2012 at 09:00, is what later tests
    // count from: it makes 4 March "yesterday" for the tidy-up and gives the progress tests a
    // known minute.
    WirelessWindowTest()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        window.state().files = std::make_unique<FakeResultsFiles>();
        program.credentials = std::make_unique<CredentialStore>(t.app->folders(), t.settings,
                                                                std::make_unique<MemorySecretBackend>(secrets));
        EXPECT_TRUE(window.StartUp({}));
    }
    // Runs after the body of each test here and in the derived fixtures, so a test only registers
    // its prompts with expect and leaves the final check of them to this call.
    ~WirelessWindowTest() override { t.prompter.verifyDone(); }

    // The ASSERT macros leave only this helper, not the test that called it. After an unknown or
    // disabled item the failure is recorded but the test goes on, so checks that follow may fail
    // as a consequence of the first one.
    void Trigger(const char* item)
    {
        QAction* action = window.action(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // Answers the configuration dialog with the director's clicks.
    void Configure(std::function<void(frmConfigureDB&)> clicks)
    {
        // The handler keeps its own copy of clicks, but the callers' lambdas capture their locals
        // by reference, so the menu item must be triggered while those locals still live. The
        // dialog is shown first because the scripts check isVisible, which is false for the
        // children of a window that is not shown. The result returned is whatever the clicks left
        // in the dialog.
        t.dialogs.on<frmConfigureDB>("frmConfigureDB", [clicks](frmConfigureDB& dialog) {
            dialog.show();
            clicks(dialog);
            return dialog.result();
        });
    }
    QString Path(const QString& name) const { return t.root() + u'/' + name; }
    const Registry& Settings() const { return program.registry; }
    // Falls back to "?" so that a value that was never written can be told from one written as an
    // empty text: a cancelled dialog leaves "?", while an OK with a blank program box leaves "".
    QString Stored(const char* name) const
    {
        return Settings().GetRegString(Hive::LocalMachine, kProgramKey, QString::fromLatin1(name), QStringLiteral("?"));
    }

    // Members are built in this order and destroyed in reverse. The program refers to the
    // context's application, the fakes to the program, and the window to both the context and the
    // program, so the window has to stay last.
    TestContext t;
    std::map<QString, QString> secrets;  // the keyring's
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

// ---------------------------------------------------------------- configuration

// A click on a check or option button's box (its middle may lie beyond the caption).
void Tick(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Edits as a user would, one key at a time, so the dialog reacts to each intermediate text and not
// just to the final one. An empty text simply leaves the box cleared.
void Retype(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// A folder's permission bits with the sticky bit, as the system holds them.
unsigned ModeOf(const QString& path)
{
    struct stat info {};
    // The mask drops the file type and keeps the permission bits together with set-user, set-group
    // and sticky. A path that cannot be read gives 0, which no expected mode in these tests
    // equals, so a folder that was not created fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(WirelessWindowTest, ConfigurationStoresTheFolderWithoutTrailingSlashesAndKeepsARoot)
{
    struct Case {
        QString typed;
        QString stored;
    };
    // The second case guards the stripping of slashes: taking the last one from "/" would leave an
    // empty path, so the root has to survive as it is.
    for (const Case& c : {Case{Path("data/wireless/"), Path("data/wireless")}, Case{"/", "/"}}) {
        bool closed = false;
        Configure([&](frmConfigureDB& dialog) {
            Retype(dialog.dbFolder, c.typed);
            QTest::mouseClick(dialog.OK, Qt::LeftButton);
            // Both conditions count: a dialog that is hidden but still marked Cancelled was not
            // accepted. They are read inside the script, while the dialog certainly exists, and
            // judged after the menu call returns.
            closed = !dialog.isVisible() && !dialog.Cancelled;
        });
        Trigger("mnuWirelessSetup");
        EXPECT_TRUE(closed) << c.typed.toStdString();
        // Stops the test when no folder was passed on, because last() on an empty list is not
        // allowed.
        ASSERT_FALSE(fakes.wireless->foldersSet.isEmpty());
        EXPECT_EQ(fakes.wireless->foldersSet.last(), c.stored);
        EXPECT_TRUE(QFileInfo(c.stored).isDir());
        EXPECT_EQ(window.state().program.wireless->FolderText(), c.stored);
        // The root belongs to the system and its mode is not the program's to set, so only the
        // created folder is checked. Octal 01770 is the sticky bit plus read, write and search for
        // owner and group, with nothing for others.
        if (c.stored != "/")
            EXPECT_EQ(ModeOf(c.stored), 01770u) << "the shared folder is the owner's and the group's, sticky";
    }
}

TEST_F(WirelessWindowTest, ConfigurationShowsOneMissingProgramAtATimeAndWantsAFolder)
{
    // Files holding a single character are enough here: the dialog accepts them as the two server
    // programs once their paths are typed.
    WriteTextFile(Path("servers/pro"), "#");
    WriteTextFile(Path("servers/pad"), "#");
    Configure([&](frmConfigureDB& dialog) {
        EXPECT_EQ(dialog.dbFolder->text(), window.state().program.wireless->FolderText()) << "none stored: the default";
        EXPECT_TRUE(dialog.OK->isEnabled());
        EXPECT_FALSE(dialog.NotFoundError->isVisible());

        // With both paths wrong only the Bridgemate message shows. Correcting that path brings up
        // the Bridgepad message in the same label, and OK stays grey until the second path is
        // right too.
        Retype(dialog.ServerApp, Path("servers/missing-pro"));
        Retype(dialog.PadServerApp, Path("servers/missing-pad"));
        EXPECT_EQ(dialog.NotFoundError->text(), "Bridgemate server application not found at specified location");
        EXPECT_TRUE(dialog.NotFoundError->isVisible());
        EXPECT_FALSE(dialog.OK->isEnabled());

        Retype(dialog.ServerApp, Path("servers/pro"));
        EXPECT_EQ(dialog.NotFoundError->text(), "Bridgepad server application not found at specified location");
        EXPECT_FALSE(dialog.OK->isEnabled());

        Retype(dialog.PadServerApp, Path("servers/pad"));
        EXPECT_FALSE(dialog.NotFoundError->isVisible());
        EXPECT_TRUE(dialog.OK->isEnabled());

        // The folder is a condition of its own: OK goes grey again although no program error is
        // left to show.
        Retype(dialog.dbFolder, QString());
        EXPECT_FALSE(dialog.OK->isEnabled()) << "no folder, though both programs are there";
        QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    });
    Trigger("mnuWirelessSetup");
    EXPECT_EQ(Stored("Bridgemate Pro"), "?") << "Cancel stores nothing";
    EXPECT_TRUE(fakes.wireless->foldersSet.isEmpty());
}

TEST_F(WirelessWindowTest, AFolderThatCannotBeMadeKeepsTheDialogOpenAndTheProgramPathsStored)
{
    WriteTextFile(Path("servers/pro"), "#");
    // A directory cannot be created beneath a regular file, so "blocked/wireless" fails whatever
    // rights the user running the test has.
    WriteTextFile(Path("blocked"), "a file where the folder should be");
    t.prompter.expect("Failed to create database folder", "No error from create, but folder does not exist.",
                      MsgAnswer::OK);
    Configure([&](frmConfigureDB& dialog) {
        Retype(dialog.ServerApp, Path("servers/pro"));
        Retype(dialog.dbFolder, Path("blocked/wireless"));
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        // The failed OK neither closes the dialog nor clears Cancelled, so the director can
        // correct the folder or give up. The script gives up with Cancel.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Cancelled);
        QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    });
    Trigger("mnuWirelessSetup");
    // The first click on OK had already written the program paths before the folder failed, and
    // the later Cancel does not take them back. The Bridgepad box was left alone and is stored as
    // an empty text, not left unwritten. The folder itself is not passed on to the wireless side.
    EXPECT_EQ(Stored("Bridgemate Pro"), Path("servers/pro"));
    EXPECT_EQ(Stored("Bridgepad"), "");
    EXPECT_EQ(window.state().BridgemateProProgramPath, Path("servers/pro"));
    EXPECT_TRUE(fakes.wireless->foldersSet.isEmpty());
}

TEST_F(WirelessWindowTest, TheChoosersFillTheBoxesAndCancelLeavesThem)
{
    WriteTextFile(Path("servers/pro"), "#");
    // Answers are queued in the order of the clicks: a path for the first request, then an empty
    // text for the second, which is how a cancelled chooser reports. The box must keep its earlier
    // content after the empty answer.
    t.folders.answer(Path("chosen")).answer(QString());
    t.files.answer(Path("servers/pro")).answer(QString());
    Configure([&](frmConfigureDB& dialog) {
        QTest::mouseClick(dialog.BrowseFolder, Qt::LeftButton);
        EXPECT_EQ(dialog.dbFolder->text(), Path("chosen"));
        QTest::mouseClick(dialog.BrowseFolder, Qt::LeftButton);
        EXPECT_EQ(dialog.dbFolder->text(), Path("chosen"));
        QTest::mouseClick(dialog.BrowseApp, Qt::LeftButton);
        EXPECT_EQ(dialog.ServerApp->text(), Path("servers/pro"));
        QTest::mouseClick(dialog.BrowseApp, Qt::LeftButton);
        EXPECT_EQ(dialog.ServerApp->text(), Path("servers/pro"));
        QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    });
    Trigger("mnuWirelessSetup");
    ASSERT_EQ(t.folders.requests().size(), 2u);
    EXPECT_EQ(t.folders.requests()[0].startFolder, window.state().program.wireless->FolderText());
    ASSERT_EQ(t.files.requests().size(), 2u);
    const FileRequest& first = t.files.requests()[0];
    EXPECT_EQ(first.title, "Locate Bridgemate Pro Application");
    EXPECT_TRUE(first.filter.startsWith("All Files (*.*)|*.*|")) << "opens on every file";
    EXPECT_TRUE(first.filter.contains("Applications (*.exe)|*.exe"));
    EXPECT_TRUE(first.defaultExtension.isEmpty());
    EXPECT_TRUE(first.mustExist);
    // The second request starts from what the first one put into the box: "servers/pro" was
    // chosen, so the chooser opens in "servers".
    EXPECT_EQ(t.files.requests()[1].folder, Path("servers")) << "the box's own folder";
}

TEST_F(WirelessWindowTest, TheCommunicationsFolderIsShownOnlyWhileConnected)
{
    EXPECT_FALSE(window.state().Menus.commands.Available("mnuWirelessCheck"));
    fakes.wireless->connected = true;
    fakes.wireless->databasePath = "/data/wireless/Mar 7, 2012 A.bws";
    window.state().Menus.Item("mnuWirelessCheck").enabled = true;  // as the connection sets it
    // Refresh carries the changed menu state over to the window's actions. Without it the action
    // would still be disabled from start-up and Trigger would fail on it.
    window.Refresh();
    t.prompter.expect("Wireless Communications Information",
                      "Communications folder is\r\n\r\n/data/wireless/Mar 7, 2012 A.bws\r\n\r\nTrickpost "
                      "communications files, if used, will be in the same folder.",
                      MsgAnswer::OK);
    Trigger("mnuWirelessCheck");
    ASSERT_EQ(t.prompter.asked().size(), 1u);
    EXPECT_EQ(t.prompter.asked()[0].icon, MsgIcon::Information);
}

TEST_F(WirelessWindowTest, SeatmockFromTheWirelessMenuStartsTheAddOn)
{
    const QString addOns = Path("addons");
    // Written after StartUp has already run, so the launch shows that the add-on folder is looked
    // up when the item is chosen and not remembered from start-up.
    program.registry.SetRegString(Hive::LocalMachine, kProgramKey, kAddOnFolderSetting, addOns);
    WriteTextFile(addOns + "/Seatmock", "#");
    Trigger("mnuWirelessSeatmock");
    ASSERT_EQ(t.launcher.launches().size(), 1u);
    EXPECT_EQ(t.launcher.launches()[0].program, addOns + "/Seatmock");
}

// ---------------------------------------------------------------- tidy-up

class TidyTest : public WirelessWindowTest {
protected:
    // Only names the folder for the wireless side and does not create it. Place creates it on
    // demand, and one test relies on it not being there at first.
    TidyTest() { fakes.wireless->folder = Folder(); }

    QString Folder() const { return Path("bws"); }
    // A file of the folder last changed on the day.
    void Place(const QString& name, const QDate& day)
    {
        const QString path = Folder() + u'/' + name;
        QDir().mkpath(Folder());
        ASSERT_TRUE(PutFileBytes(path, "x"));
        // Set after the content is written, because writing stamps the file with the current time.
        // Half past six in the evening shows that the cut-off works by whole days: a file changed
        // at 18:30 on 4 March still goes with a cut-off of 4 March.
        ASSERT_TRUE(SetModified(path, QDateTime(day, QTime(18, 30))));
    }
    bool Exists(const QString& name) const { return NameExists(Folder() + u'/' + name); }
    // Runs the tidy-up; clicks does what the director does in the window.
    void Tidy(std::function<void(frmTidyFiles&)> clicks)
    {
        // Registers the script and triggers the menu item in one go, so expected prompts, files,
        // the connection state and a replaced remover must all be set up before Tidy is called.
        t.dialogs.on<frmTidyFiles>("frmTidyFiles", [clicks](frmTidyFiles& dialog) {
            dialog.show();
            clicks(dialog);
            return dialog.result();
        });
        Trigger("mnuWirelessTidy");
    }
    // Gives the rows in display order, so comparing the result checks the sorting as well as the
    // selection.
    static QStringList Lines(const frmTidyFiles& dialog)
    {
        QStringList lines;
        for (int i = 0; i < dialog.FileList->count(); ++i)
            lines << dialog.FileList->item(i)->text();
        return lines;
    }
    static QDate Cutoff(const frmTidyFiles& dialog)
    {
        // The date control counts days from 30 December 1899, and the cast drops any part of a
        // day. A value of 40972 therefore reads as 4 March 2012.
        return QDate(1899, 12, 30).addDays(qint64(dialog.CutoffDate->Value()));
    }
};

TEST_F(TidyTest, ListsOldestFirstAndDeletesUpToYesterday)
{
    // Placed out of order so that the sorting shows: by day first, then by name, which puts the
    // .bws of 4 March before the .skInf of the same day. Endings match in either case, as .SKRES
    // does. The empty template database, the .skResults name, the name with a leading dot and the
    // .txt file stay off the list even though they are old enough.
    Place("Mar 5, 2012.bws", QDate(2012, 3, 5));
    Place("Mar 4, 2012.skInf", QDate(2012, 3, 4));
    Place("Mar 4, 2012.bws", QDate(2012, 3, 4));
    Place("Mar 1, 2012.SKRES", QDate(2012, 3, 1));
    Place("Empty Bridgemate Database.bws", QDate(2012, 2, 1));
    Place("Mar 4, 2012_1_2.skResults", QDate(2012, 3, 4));
    Place(".Mar 3, 2012.bws", QDate(2012, 3, 3));
    Place("notes.txt", QDate(2012, 3, 1));
    // The cut-off of 4 March takes in the one file of 1 March and the two of 4 March. The file of
    // 5 March is listed but lies after the cut-off, so it stays.
    t.prompter.expect("File Tidy-up", "3 files deleted.", MsgAnswer::OK);
    Tidy([&](frmTidyFiles& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Tidy unwanted files");
        EXPECT_EQ(Lines(dialog),
                  (QStringList{"Mar 1, 2012.SKRES", "Mar 4, 2012.bws", "Mar 4, 2012.skInf", "Mar 5, 2012.bws"}));
        EXPECT_EQ(Cutoff(dialog), QDate(2012, 3, 4)) << "yesterday";
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_FALSE(Exists("Mar 1, 2012.SKRES"));
    EXPECT_FALSE(Exists("Mar 4, 2012.bws"));
    EXPECT_FALSE(Exists("Mar 4, 2012.skInf"));
    for (const char* kept : {"Mar 5, 2012.bws", "Empty Bridgemate Database.bws", "Mar 4, 2012_1_2.skResults",
                             ".Mar 3, 2012.bws", "notes.txt"})
        EXPECT_TRUE(Exists(QString::fromLatin1(kept))) << kept;
}

// Only the program's own files are dated and deleted: what another account plants under
// such a name (a link to an old file elsewhere, a second name of one, a FIFO, a folder)
// is neither dated by what it leads to nor listed nor removed.
TEST_F(TidyTest, WhatIsPlantedUnderAFilesNameIsNeitherListedNorRemoved)
{
    const QString outside = Path("outside");
    QDir().mkpath(outside);
    const QString old = outside + QStringLiteral("/old.bws");
    WriteTextFile(old, "outside");
    {
        // The outside file gets a date well before the cut-off, so anything that took its date
        // through a link would count it as deletable. Qt sets file times only on an open file, and
        // the block closes it again before the links are made.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2012, 2, 1), QTime(9, 0)), QFileDevice::FileModificationTime));
    }
    Place("Mar 1, 2012.bws", QDate(2012, 3, 1));
    const QByteArray to = QFile::encodeName(old);
    const SharedFolder folder(Folder());
    // The calls ending in "at" create their names relative to this open folder, so the entries
    // land in the same folder that the tidy-up reads.
    const int fd = folder.descriptor();
    ASSERT_EQ(::symlinkat(to.constData(), fd, "Feb 1, 2012.bws"), 0);
    // A hard link is a regular file in its own right, so checking the type alone would let it
    // through. What sets it apart is a link count of two, since the outside name still leads to
    // the same data.
    ASSERT_EQ(::linkat(AT_FDCWD, to.constData(), fd, "Feb 2, 2012.skres", 0), 0);
    // Opening a FIFO for reading in the ordinary way waits for a writer, and there is none here,
    // so a listing that opened entries like that would hang at this name.
    ASSERT_EQ(::mkfifoat(fd, "Feb 3, 2012.skinf", 0660), 0);
    ASSERT_EQ(::mkdirat(fd, "Feb 4, 2012.bws", 0770), 0);
    t.prompter.expect("File Tidy-up", "1 file deleted.", MsgAnswer::OK);
    Tidy([&](frmTidyFiles& dialog) {
        EXPECT_EQ(Lines(dialog), QStringList{"Mar 1, 2012.bws"});
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_FALSE(Exists("Mar 1, 2012.bws"));
    for (const char* planted : {"Feb 1, 2012.bws", "Feb 2, 2012.skres", "Feb 3, 2012.skinf", "Feb 4, 2012.bws"})
        EXPECT_TRUE(NameExists(Folder() + u'/' + QLatin1StringView(planted))) << planted;
    // Deleting the entries is not the only harm possible: the content reached through the two
    // links must be unchanged as well.
    EXPECT_EQ(FileBytes(old), QByteArray("outside"));
}

TEST_F(TidyTest, AClickOnALineMovesTheCutoffToItsDay)
{
    Place("Mar 1, 2012.bws", QDate(2012, 3, 1));
    Place("Mar 2, 2012.bws", QDate(2012, 3, 2));
    Place("Mar 3, 2012.bws", QDate(2012, 3, 3));
    t.prompter.expect("File Tidy-up", "1 file deleted.", MsgAnswer::OK);
    Tidy([&](frmTidyFiles& dialog) {
        QListWidgetItem* first = dialog.FileList->item(0);
        // The item's rectangle is in the coordinates of the viewport, so the click must go to the
        // viewport and not to the list widget around it.
        QTest::mouseClick(dialog.FileList->viewport(), Qt::LeftButton, {},
                          dialog.FileList->visualItemRect(first).center());
        // The cut-off starts at 4 March, which would take all three files. The click moves it to 1
        // March, and since the cut-off day itself is included, exactly one file goes.
        EXPECT_EQ(Cutoff(dialog), QDate(2012, 3, 1));
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_FALSE(Exists("Mar 1, 2012.bws")) << "the cut-off day's file";
    EXPECT_TRUE(Exists("Mar 2, 2012.bws")) << "the next day's";
    EXPECT_TRUE(Exists("Mar 3, 2012.bws"));
}

// A cut-off typed into the date's box is the one used, read when OK is clicked, on
// Enter or when the box is left, as the header reads a date in the locale (a two-digit
// year in the hundred years around today, 5 Mar 2012); a text that is no date, a year
// with a key deleted among them, is refused where it stands (the box pink, OK greyed
// with the reason) and nothing is deleted.
TEST_F(TidyTest, ATypedCutoffIsUsedAsItReadsOrRefused)
{
    enum class Commit { kClickOK, kEnter, kTab };
    // A null report marks a text that must be refused. The string gone lists the days whose files
    // are deleted, one digit per day, so "12" means the files of 1 and 2 March; this works because
    // the days used have a single digit.
    struct Case {
        const char* typed;
        Commit commit;
        const char* report;  // nullptr: refused
        const char* gone;    // the files deleted
        const char* locale = "en_US";
    };
    // The same day is typed in several forms: "3/2/12" is 2 March under en_US and "2.3.12" is 2
    // March under de_DE. Years of two or four digits are read, while three or five digits are
    // refused, as are trailing letters, a day the month does not have, and an empty box.
    const Case cases[] = {
        {"1 Mar 2012", Commit::kClickOK, "1 file deleted.", "1"},
        {"2 mar 2012", Commit::kEnter, "2 files deleted.", "12"},
        {"2012-03-01", Commit::kTab, "1 file deleted.", "1"},
        {"3/2/12", Commit::kEnter, "2 files deleted.", "12"},
        {"2.3.12", Commit::kEnter, "2 files deleted.", "12", "de_DE"},
        {"1 Mar 20122", Commit::kTab, nullptr, ""},
        {"1 Mar 2012x", Commit::kEnter, nullptr, ""},
        {"31 Feb 2012", Commit::kClickOK, nullptr, ""},
        {"2 Mar 201", Commit::kEnter, nullptr, ""},
        {"2 Mar 212", Commit::kClickOK, nullptr, ""},
        {"", Commit::kTab, nullptr, ""},
    };
    // A default-constructed QLocale is a copy of the current default. That default holds for the
    // whole process, so it is put back after the loop, or later tests would read dates in the last
    // case's locale.
    const QLocale saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Earlier cases have deleted some of these files, so they are laid out afresh for each
        // case.
        for (int day = 1; day <= 3; ++day)
            Place(QStringLiteral("Mar %1, 2012.bws").arg(day), QDate(2012, 3, day));
        if (c.report)
            t.prompter.expect("File Tidy-up", c.report, MsgAnswer::OK);
        Tidy([&](frmTidyFiles& dialog) {
            // Keyboard focus, and the loss of it that Tab causes, works properly only in the
            // active window, so the script waits for activation before it types.
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QLineEdit* box = dialog.CutoffDate->editBox();
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            // A click on OK finds the typed text not yet confirmed, so the click itself must cause
            // the box to be read. The other two ways confirm the text from the keyboard first.
            if (c.commit == Commit::kClickOK)
                QTest::mouseClick(dialog.OK, Qt::LeftButton);
            else
                QTest::keyClick(box, c.commit == Commit::kEnter ? Qt::Key_Return : Qt::Key_Tab);
            // Tab only confirms the date and leaves the dialog open, so an accepted text still
            // needs OK. Enter needs no further click: it confirms the date and runs the deletion.
            if (c.commit == Commit::kTab && c.report)
                QTest::mouseClick(dialog.OK, Qt::LeftButton);
            if (c.report)
                return;
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << "the typed text stays";
            EXPECT_EQ(Cutoff(dialog), QDate(2012, 3, 4)) << "the value is kept";
            EXPECT_FALSE(dialog.OK->isEnabled());
            EXPECT_FALSE(dialog.OK->toolTip().isEmpty());
            EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 192, 192));
            // Clicking the greyed button must do nothing: no prompt is expected for a refused
            // text, and the loop below finds all three files still there. Cancel then ends the
            // dialog.
            QTest::mouseClick(dialog.OK, Qt::LeftButton);
            QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
        });
        for (int day = 1; day <= 3; ++day) {
            const QString name = QStringLiteral("Mar %1, 2012.bws").arg(day);
            EXPECT_EQ(Exists(name), !QByteArray(c.gone).contains(QByteArray::number(day))) << name.toStdString();
        }
    }
    QLocale::setDefault(saved);
}

// Fails to delete one file of its choosing.
class OneFailingRemover : public FileRemover {
public:
    explicit OneFailingRemover(QString failing) : failing_(std::move(failing)) {}
    bool Remove(SharedFolder& folder, const QString& name) override
    {
        // For the chosen name the comparison is false and remove is not even called, so the file
        // really stays on disk. For other names success means that remove returned 0.
        return name != failing_ && folder.remove(name) == 0;
    }

private:
    QString failing_;
};

TEST_F(TidyTest, FailuresAreCountedAndReportedAfterTheDeletions)
{
    // All four days lie on or before the cut-off of 4 March. The second file fails, yet the fourth
    // is still deleted, so a failure does not end the run: three deletions and one failure go into
    // a single message.
    for (int day = 1; day <= 4; ++day)
        Place(QStringLiteral("Mar %1, 2012.bws").arg(day), QDate(2012, 3, day));
    window.wirelessWindows().remover = std::make_unique<OneFailingRemover>("Mar 2, 2012.bws");
    t.prompter.expect("File Tidy-up",
                      "3 files deleted.\r\n\r\nFailed to delete file.  Failures could be because files are still in "
                      "use or are marked as read-only.",
                      MsgAnswer::OK);
    Tidy([&](frmTidyFiles& dialog) { QTest::mouseClick(dialog.OK, Qt::LeftButton); });
    EXPECT_TRUE(Exists("Mar 2, 2012.bws"));
    EXPECT_FALSE(Exists("Mar 4, 2012.bws"));
}

TEST_F(TidyTest, WithoutFilesTheWindowIsNotShown)
{
    // The folder is not empty, but both names belong to the kinds that are left out, so the list
    // would be. The message takes the place of the window, which is why no dialog script is
    // registered.
    Place("Empty Bridgemate Database.bws", QDate(2012, 2, 1));
    Place("Mar 4, 2012_1_2.skResults", QDate(2012, 3, 4));
    t.prompter.expect("No files found", "No wireless scoring communication files found", MsgAnswer::OK);
    Trigger("mnuWirelessTidy");
    EXPECT_TRUE(t.dialogs.runs().empty());
}

TEST_F(TidyTest, AFolderTheTidyUpMakesIsTheSharedFoldersKind)
{
    // Makes sure the folder was not created by the fixture, so the mode checked at the end comes
    // from the tidy-up itself, which makes the folder even though there is nothing to list.
    ASSERT_FALSE(QFileInfo::exists(Folder()));
    t.prompter.expect("No files found", "No wireless scoring communication files found", MsgAnswer::OK);
    Trigger("mnuWirelessTidy");
    EXPECT_EQ(ModeOf(Folder()), 01770u);
}

TEST_F(TidyTest, WhileConnectedTheSessionsOwnFilesAreNotListed)
{
    // The three files were last changed on 3 March, before the cut-off, so age cannot be what
    // keeps two of them off the list. One is the connected database; the .skInf bears the clock's
    // current day in its name.
    Place("Mar 3, 2012 A.bws", QDate(2012, 3, 3));
    Place("Mar 5, 2012.skInf", QDate(2012, 3, 3));
    Place("Mar 3, 2012.bws", QDate(2012, 3, 3));
    fakes.wireless->connected = true;
    fakes.wireless->databasePath = Folder() + "/Mar 3, 2012 A.bws";
    t.prompter.expect("File Tidy-up", "1 file deleted.", MsgAnswer::OK);
    Tidy([&](frmTidyFiles& dialog) {
        EXPECT_EQ(Lines(dialog), QStringList{"Mar 3, 2012.bws"});
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_TRUE(Exists("Mar 3, 2012 A.bws"));
    EXPECT_TRUE(Exists("Mar 5, 2012.skInf"));
}

// Disconnected, the server goes on taking the tables' results into its database: that
// file stays off the list as well.
TEST_F(TidyTest, TheDatabaseARunningServerHasOpenIsNotListed)
{
    Place("Mar 3, 2012 A.bws", QDate(2012, 3, 3));
    Place("Mar 3, 2012.bws", QDate(2012, 3, 3));
    // Connected stays false here, so the file is kept off the list by the server's open file
    // alone. A file of the same day with another name is still deleted.
    fakes.wireless->serverFile = Folder() + "/Mar 3, 2012 A.bws";
    t.prompter.expect("File Tidy-up", "1 file deleted.", MsgAnswer::OK);
    Tidy([&](frmTidyFiles& dialog) {
        EXPECT_EQ(Lines(dialog), QStringList{"Mar 3, 2012.bws"});
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_TRUE(Exists("Mar 3, 2012 A.bws"));
}

// ---------------------------------------------------------------- progress

// A primed wireless database of one section: table 1 plays board 1 in round 1 and
// boards 2-4 in round 2; table 2 sits out round 1 with boards 5-6 and plays 7-8 next.
// The event's section 1 has a movement of three tables of two rounds for session 1,
// its round statuses all "complete" to begin with.
class ProgressTest : public WirelessWindowTest {
protected:
    ProgressTest()
    {
        EventModel& event = program.Event();
        movement =
            std::make_shared<cMovement>(MovementContext{&event.competition, &program.registry, nullptr, &event.env});
        MovementBuilder built(*movement);
        // Two slots per table give the two rounds, with the same pairs meeting in both: table 2
        // has pair 2 against pair 5. The database rows below use other pair numbers, and the
        // progress tests do not depend on the two agreeing.
        for (int table = 1; table <= 3; ++table)
            built.Slot(table, {.set = 1, .ns = table, .ew = table + 3})
                .Slot(table, {.set = 2, .ns = table, .ew = table + 3});
        event.competition.SetMovement(1, 1, movement);
        // The statuses are laid out first and then set to 3, complete. Starting from the highest
        // state makes it visible that the progress run really resets them, because a status it
        // left alone would still read 3.
        movement->InitialiseRoundStatus();
        for (int table = 1; table <= 3; ++table)
            for (int round = 1; round <= 2; ++round)
                movement->noteRoundStatus(table, round, 3);

        const QString path = Path("wireless/Mar 5, 2012.bws");
        QDir().mkpath(Path("wireless"));
        // The folder and name go into the settings before the link is built and primed, since that
        // is where it takes its database path from. Priming and creating the section come before
        // the rows for the rounds are inserted.
        t.settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, Path("wireless"));
        t.settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue, "Mar 5, 2012.bws");
        bm = std::make_unique<Tabulink>(TabulinkEnvironment{t.settings, t.clock});
        bm->PrimeDatabase();
        bm->CreateSection(1, 2);
        Round(1, 1, 1, 1);
        Round(1, 2, 2, 4);
        Round(2, 1, 5, 6, 0);
        Round(2, 2, 7, 8);
    }
    QString Db() const { return bm->DatabaseFullPath(); }
    // An ns of 0 marks a sit-out, as in round 1 of table 2. The other rounds use the default of 1.
    void Round(int table, int round, int low, int high, int ns = 1)
    {
        Insert(Db(), "RoundData",
               {{"Section", 1},
                {"Table", table},
                {"Round", round},
                {"NSPair", ns},
                {"EWPair", 2},
                {"LowBoard", low},
                {"HighBoard", high},
                {"South", 0},
                {"West", 0}});
    }
    // Adds one received score that is not erased. The progress window takes that board off the
    // round's remaining boards at its next redraw.
    void Result(int table, int round, int board)
    {
        Insert(Db(), "ReceivedData",
               {{"Section", 1},
                {"Table", table},
                {"Round", round},
                {"Board", board},
                {"PairNS", 1},
                {"PairEW", 2},
                {"Erased", 0}});
    }
    QStringList Texts(const WirelessProgress& progress, int row) const
    {
        QStringList texts;
        for (int c = 0; c < progress.columns(); ++c)
            texts << progress.cell(row, c).text;
        return texts;
    }
    // The movement's round statuses, "table/round=status".
    QStringList Statuses() const
    {
        // The numbers follow the cell colours: 0 for a round without play, 1 for not started, 2
        // for partly scored and 3 for complete. Tables and rounds both count from 1.
        QStringList statuses;
        for (int table = 1; table <= movement->MaxTableNo(); ++table) {
            const OneBased<qint16>& rounds = movement->Table(table).RoundStatus;
            for (int round = 1; round <= rounds.size(); ++round)
                statuses << QStringLiteral("%1/%2=%3").arg(table).arg(round).arg(rounds.at(round));
        }
        return statuses;
    }
    cCompetition& Competition() { return program.Event().competition; }
    // Without owners the progress has nothing to compare with the last update, and then it redraws
    // on each call. Tests of the redraw rule therefore pass a list.
    bool Update(WirelessProgress& progress, const ProgressOwners& owners = std::nullopt)
    {
        return progress.Update(*bm, Competition(), false, owners);
    }

    std::shared_ptr<cMovement> movement;
    std::unique_ptr<Tabulink> bm;
};

TEST_F(ProgressTest, CellsShowWhatIsLeftToScoreColouredByTheRoundsProgress)
{
    Result(1, 2, 2);
    Result(1, 2, 3);
    Result(2, 2, 7);
    Result(2, 2, 8);
    bm->LogOnTableEx(1, 1, true, "device-1");
    WirelessProgress progress(t.clock);
    // The count reads 9999 until Initialise has looked at the database, so it cannot be mistaken
    // for a session with nothing left to score.
    EXPECT_EQ(progress.getResultsStillToCome(), 9999);
    progress.Initialise(*bm, Competition());
    ASSERT_EQ(progress.rows(), 3);
    EXPECT_EQ(Texts(progress, 0), (QStringList{"Tbl", "Rd1", "Rd2"}));
    EXPECT_EQ(progress.cell(0, 1).colour, ProgressColour::kHeading);
    // The first cell is the table number and the others are boards still to score. Round 2 has
    // boards 2 to 4, and with 2 and 3 scored only 4 remains. A round that is fully scored shows
    // its whole range again, as 7-8 does for table 2.
    EXPECT_EQ(Texts(progress, 1), (QStringList{"1", "1", "4"}));
    EXPECT_EQ(progress.cell(1, 0).colour, ProgressColour::kOwned);
    EXPECT_EQ(progress.cell(1, 1).colour, ProgressColour::kNotStarted) << "its one board unscored";
    EXPECT_EQ(progress.cell(1, 2).colour, ProgressColour::kInProgress) << "one of three left";
    EXPECT_EQ(Texts(progress, 2), (QStringList{"2", "5-6", "7-8"}));
    EXPECT_EQ(progress.cell(2, 0).colour, ProgressColour::kNotOwned);
    EXPECT_EQ(progress.cell(2, 1).colour, ProgressColour::kNoPlay) << "a sit-out shows its boards";
    EXPECT_EQ(progress.cell(2, 2).colour, ProgressColour::kCompleted);
    EXPECT_EQ(Statuses(), (QStringList{"1/1=1", "1/2=2", "2/1=0", "2/2=3", "3/1=1", "3/2=1"}))
        << "every status cleared first; table 3 is not in the database";
    // Board 1 and board 4 of table 1 are outstanding. Boards 5 and 6 of the sit-out are shown but
    // not counted, because no score will come for them.
    EXPECT_EQ(progress.getResultsStillToCome(), 2);
}

TEST_F(ProgressTest, RedrawsOnlyOnANewScoreAnOwnerChangeOrAfterTwoMinuteBoundaries)
{
    // The owners as the app's exchange last wrote them: the database's at each update.
    const auto owners = [this] { return ProgressOwners(bm->getTableOwnersList()); };
    WirelessProgress progress(t.clock);
    t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0, 50)));
    progress.Initialise(*bm, Competition(), owners());
    EXPECT_EQ(progress.redraws(), 1);

    // Crossings of the full minute count, not elapsed time: from 9:00:50 to 9:01:59 is 69 seconds
    // but crosses only 9:01.
    t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 1, 59)));
    EXPECT_FALSE(Update(progress, owners())) << "one minute boundary";
    Result(1, 2, 2);
    EXPECT_TRUE(Update(progress, owners())) << "a new score";
    EXPECT_EQ(progress.cell(1, 2).text, "3-4");
    EXPECT_FALSE(Update(progress, owners()));
    bm->LogOnTableEx(1, 2, true, "device-2");
    EXPECT_TRUE(Update(progress, owners())) << "an owner change";
    EXPECT_EQ(progress.cell(2, 0).colour, ProgressColour::kOwned);
    EXPECT_FALSE(Update(progress, owners())) << "the change is in the last owners";
    // The redraws just above took place at 9:01:59, so counting starts again from there. At
    // 9:02:59 only 9:02 has been crossed; one second later 9:03 is crossed too, and that causes
    // the redraw.
    t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 2, 59)));
    EXPECT_FALSE(Update(progress, owners())) << "one boundary since 9:01:59";
    t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 3, 0)));
    EXPECT_TRUE(Update(progress, owners())) << "two boundaries, though only 61 seconds";
    // One from Initialise, then one each for the score, the owner change and the two minute
    // boundaries. The updates that returned false add nothing.
    EXPECT_EQ(progress.redraws(), 4);

    // Without the app's owners every tick redraws.
    WirelessProgress unsnapped(t.clock);
    unsnapped.Initialise(*bm, Competition());
    EXPECT_TRUE(Update(unsnapped));
    EXPECT_TRUE(Update(unsnapped));
}

TEST_F(ProgressTest, WithoutAConnectionTheWindowIsRefused)
{
    t.prompter.expect("Wireless scoring not started",
                      "You need to start wireless scoring before you can monitor the competition state.",
                      MsgAnswer::OK);
    Trigger("mnuViewProgress");
    // The refusal comes before anything is built: there is no window, and the progress data has
    // not been initialised either.
    EXPECT_EQ(window.wirelessWindows().ProgressWindow(), nullptr);
    EXPECT_FALSE(window.wirelessCommands().Progress().hasBeenInitialised());
}

TEST_F(ProgressTest, TheFirstOpeningPutsTheWindowOnTopAtTheBottomRight)
{
    // The connected flag gets past the refusal tested above, and the link supplies the database
    // whose rows fill the grid.
    fakes.wireless->connected = true;
    fakes.wireless->link = bm.get();
    Trigger("mnuViewProgress");
    frmProgress* shown = window.wirelessWindows().ProgressWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), "Session Status");
    EXPECT_EQ(shown->pGrid->item(0, 2)->text(), "Rd2");
    // Row 0 and column 0 hold the headings, so these two cells are round 1 of tables 1 and 2:
    // white for a round not started, grey for the sit-out.
    EXPECT_EQ(shown->pGrid->item(1, 1)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(shown->pGrid->item(2, 1)->background().color(), QColor(192, 192, 192));
    EXPECT_TRUE(shown->cbLock->isChecked());
    EXPECT_TRUE(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = shown->frameGeometry();
    // The frame includes the title bar and borders, and the available area leaves out panels and
    // task bars, so the whole window sits in the corner without covering them.
    EXPECT_EQ(frame.right(), area.right());
    EXPECT_EQ(frame.bottom(), area.bottom());

    Tick(shown->cbLock);
    EXPECT_FALSE(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Taken after the lock is released, because Qt hides and sets up a window anew when its flags
    // change, so an earlier position might not hold.
    const QPoint moved = shown->pos() - QPoint(40, 40);
    shown->move(moved);
    // The refresh has to reach a hidden window as well. Opening it again then shows the same
    // window object, with the place and the released lock it had before.
    shown->hide();
    Result(1, 2, 2);
    window.wirelessCommands().UpdateProgress();
    EXPECT_EQ(shown->pGrid->item(1, 2)->text(), "3-4") << "the timer's refresh";
    Trigger("mnuViewProgress");
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->pos(), moved) << "a later opening keeps its place";
    EXPECT_FALSE(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// ---------------------------------------------------------------- options

class OptionsTest : public WirelessWindowTest {
protected:
    // The four codes are switched off together, so a test begins from a known state and turns on
    // only what it needs. With B2 clear, and BX not set either, the dialog opens with Bridgemate 1
    // chosen.
    OptionsTest() { SetCodes("BR BN B2 AU", false); }  // none of the type's defaults

    WirelessDialogContext Context()
    {
        return {t.ui, program.registry, CompType{}, *program.credentials, nullptr, &window, {}};
    }
    // Made anew on each call over the same registry, so a test asks for a code after the dialog
    // has closed without holding settings from before it.
    cCompTypeRegSettings Type() { return cCompTypeRegSettings(program.registry, CompType{}); }
    void SetCodes(const QString& codes, bool on)
    {
        cCompTypeRegSettings type = Type();
        type.ExtendedOption(codes, on);
    }
    bool Code(const char* code) { return Type().ExtendedOption(QString::fromLatin1(code)); }
    // The fallback of -1 tells a value that was never stored from a stored 0.
    qint32 UserLong(const char* name)
    {
        return program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QString::fromLatin1(name), -1);
    }
    void OnOptions(std::function<void(frmBridgemateOptions&)> clicks)
    {
        // Scripts the first page only. Tests whose choice leads on to the second page register
        // that one as well, before Choose is called.
        t.dialogs.on<frmBridgemateOptions>("frmBridgemateOptions", [clicks](frmBridgemateOptions& dialog) {
            dialog.show();
            clicks(dialog);
            return dialog.result();
        });
    }
    void OnBm2(std::function<void(frmBm2Options&)> clicks)
    {
        t.dialogs.on<frmBm2Options>("frmBm2Options", [clicks](frmBm2Options& dialog) {
            dialog.show();
            clicks(dialog);
            return dialog.result();
        });
    }
};

TEST_F(OptionsTest, TheAppAloneSetsNoHardwareAndOpensTheSecondPage)
{
    SetCodes("B2 ", true);
    OnOptions([](frmBridgemateOptions& dialog) {
        EXPECT_TRUE(dialog.systems->oBridgemate2->isChecked());
        Tick(dialog.systems->oNoBridgemate);
        Tick(dialog.systems->oTrickpost);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    OnBm2([](frmBm2Options& dialog) { QTest::mouseClick(dialog.OK, Qt::LeftButton); });
    const std::optional<WirelessSystemChoice> chosen = frmBridgemateOptions::Choose(Context());
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->UseBridgemate);
    EXPECT_FALSE(chosen->UseBridgemate2);
    EXPECT_TRUE(chosen->UseAndroidTrickpost);
    EXPECT_EQ(chosen->SelectedBridgemateVersion, 0);
    // BX records that no hardware is used and AU that the app is. B2, set at the start, must be
    // cleared, or the next opening would again show Bridgemate 2.
    EXPECT_TRUE(Code("BX "));
    EXPECT_TRUE(Code("AU "));
    EXPECT_FALSE(Code("B2 "));
    EXPECT_EQ(t.dialogs.runs().size(), 2u);
}

TEST_F(OptionsTest, BridgemateOneNeedsNoSecondPageAndCancellingTheSecondCancelsAll)
{
    // Bridgemate 1 has no code checked here: it is the state with BX and B2 both clear. Setting
    // both first shows that choosing it clears them, and the next opening finds it selected.
    SetCodes("BX B2 ", true);
    OnOptions([](frmBridgemateOptions& dialog) {
        Tick(dialog.systems->oBridgemate1);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    std::optional<WirelessSystemChoice> chosen = frmBridgemateOptions::Choose(Context());
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->UseBridgemate);
    EXPECT_EQ(chosen->SelectedBridgemateVersion, 1);
    EXPECT_FALSE(Code("BX "));
    EXPECT_FALSE(Code("B2 "));
    EXPECT_EQ(t.dialogs.runs().size(), 1u);

    OnOptions([](frmBridgemateOptions& dialog) {
        EXPECT_TRUE(dialog.systems->oBridgemate1->isChecked());
        Tick(dialog.systems->oBridgemate2);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    OnBm2([](frmBm2Options& dialog) { QTest::mouseClick(dialog.Cancel, Qt::LeftButton); });
    // The first page was accepted, but cancelling the second gives no choice at all, so the caller
    // cannot go on with half of the settings.
    EXPECT_FALSE(frmBridgemateOptions::Choose(Context()));
}

TEST_F(OptionsTest, NeitherASystemNorTheAppIsRefused)
{
    t.prompter.expect("Wireless system not selected", "You must select at least one wireless scoring system.",
                      MsgAnswer::OK);
    OnOptions([](frmBridgemateOptions& dialog) {
        // AU is clear from the fixture, so once the hardware is deselected nothing is left to
        // score with. The dialog stays open after the message and stores nothing.
        Tick(dialog.systems->oNoBridgemate);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(frmBridgemateOptions::Choose(Context()));
    EXPECT_FALSE(Code("BX ")) << "nothing stored";
    EXPECT_EQ(t.prompter.asked().at(0).icon, MsgIcon::Exclamation);
}

// Each common box says what ticking it does, ticked or not (an unticked "Don't show
// progress window" read as a double negative).
TEST_F(OptionsTest, CommonOptionsKeepTheirCaptionsAndHidingPreviousResultsHidesTheRepeat)
{
    SetCodes("BR BA BL ", true);
    OnOptions([](frmBridgemateOptions& dialog) {
        QCheckBox* previous = dialog.options[0];
        QCheckBox* repeat = dialog.options[1];
        EXPECT_EQ(previous->text(), "Show previous results");
        EXPECT_EQ(dialog.options[2]->text(), "Results from NS perspective");
        EXPECT_EQ(dialog.options[5]->text(), "Show progress window");
        EXPECT_TRUE(repeat->isVisible());
        // BR starts set, so this click unticks the box. Repeating previous results has no meaning
        // without them, so its box disappears, while both captions stay the same.
        Tick(previous);
        EXPECT_EQ(previous->text(), "Show previous results");
        EXPECT_FALSE(repeat->isVisible());
        Tick(dialog.options[5]);
        EXPECT_EQ(dialog.options[5]->text(), "Show progress window");
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    ASSERT_TRUE(frmBridgemateOptions::Choose(Context()));
    EXPECT_FALSE(Code("BR "));
    EXPECT_TRUE(Code("BA ")) << "kept as ticked";
    EXPECT_TRUE(Code("BP "));
    EXPECT_TRUE(Code("BL "));
}

TEST_F(OptionsTest, TheSecondPageChecksThePinAndStoresTheWarningItShows)
{
    // Both PIN boxes start with the stored three digits, so the script only adds keys. The length
    // and digits are checked before the match: 9153x is refused for its letter, 9153 against 915
    // and then against 9154 for the mismatch, and 9153 twice is accepted.
    program.credentials->SetCredential(kProgramKey, "TD Pin", "915");
    program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, "BooWarning", 7);
    OnBm2([](frmBm2Options& dialog) {
        EXPECT_EQ(dialog.BooWarning->currentText(), "Unless sharing boards");
        EXPECT_FALSE(dialog.OK->isEnabled());
        EXPECT_EQ(dialog.ErrPrompt->text(), "TD Pin must be four digits");
        EXPECT_TRUE(dialog.ErrPrompt->isVisible());
        QTest::keyClick(dialog.tdPin, Qt::Key_End);
        QTest::keyClicks(dialog.tdPin, "3x");  // every key stays; a letter is no digit
        EXPECT_EQ(dialog.tdPin->text(), "9153x");
        EXPECT_EQ(dialog.ErrPrompt->text(), "TD Pin must be four digits");
        EXPECT_EQ(dialog.OK->toolTip(), "TD Pin must be four digits");
        QTest::keyClick(dialog.tdPin, Qt::Key_Backspace);
        EXPECT_EQ(dialog.ErrPrompt->text(), "TD Pin does not match");
        EXPECT_FALSE(dialog.OK->isEnabled());
        QTest::keyClick(dialog.PinCheck, Qt::Key_End);
        QTest::keyClicks(dialog.PinCheck, "4");
        EXPECT_EQ(dialog.ErrPrompt->text(), "TD Pin does not match");
        QTest::keyClick(dialog.PinCheck, Qt::Key_Backspace);
        QTest::keyClicks(dialog.PinCheck, "3");
        EXPECT_FALSE(dialog.ErrPrompt->isVisible());
        EXPECT_TRUE(dialog.OK->isEnabled());
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_TRUE(frmBm2Options::Edit(Context()));
    // The stored 7 was shown as "Unless sharing boards", and that entry is saved as 2. What OK
    // writes is the entry on display, not the number that was read.
    EXPECT_EQ(UserLong("BooWarning"), 2);
    EXPECT_EQ(UserLong("BM2 Overview"), 0);
    EXPECT_EQ(program.credentials->GetCredential(kProgramKey, "TD Pin"), "9153");
}

// A PIN typed key by key into both boxes is stored as typed when it is four digits;
// any other text greys OK, and no key is dropped to make another PIN of it.
TEST_F(OptionsTest, APinTypedIsStoredAsTypedOrRefused)
{
    // The PIN is text, not a number: 0042 has to come back with its leading zeros.
    QStringList typed{QStringLiteral("9153"), QStringLiteral("0042")};
    typed << OneKeyTypos(QStringLiteral("9153"), QStringLiteral("5x."));
    for (const QString& pin : typed) {
        SCOPED_TRACE(pin.toStdString());
        // Reset for each text, so a refused PIN can be seen to leave the stored one alone and no
        // earlier case supplies the right answer.
        program.credentials->SetCredential(kProgramKey, "TD Pin", "1111");
        // Worked out from the text itself, because changing one key can give another PIN that is
        // valid. The range from 0 to 9 is compared directly, since Unicode has digits beyond these
        // ten.
        bool fourDigits = pin.size() == 4;
        for (const QChar c : pin)
            fourDigits = fourDigits && c >= u'0' && c <= u'9';
        OnBm2([&](frmBm2Options& dialog) {
            for (QLineEdit* box : {dialog.tdPin, dialog.PinCheck}) {
                box->clear();
                QTest::keyClicks(box, pin);
                EXPECT_EQ(box->text(), pin) << "a key was lost as it was typed";
            }
            EXPECT_EQ(dialog.OK->isEnabled(), fourDigits);
            QTest::mouseClick(fourDigits ? dialog.OK : dialog.Cancel, Qt::LeftButton);
        });
        EXPECT_EQ(frmBm2Options::Edit(Context()), fourDigits);
        EXPECT_EQ(program.credentials->GetCredential(kProgramKey, "TD Pin"), fourDigits ? pin : QStringLiteral("1111"));
    }
}

TEST_F(OptionsTest, InvertedBoxesAndTheLeadCheckFollowTheirCodes)
{
    // 2B and 2S work in reverse: the code is set when the box is not ticked. 2P follows its box
    // directly, so the three need different expectations for the same kind of control.
    SetCodes("2B BV 2P ", true);  // no lead card keyed ("BL " clear)
    OnBm2([](frmBm2Options& dialog) {
        EXPECT_FALSE(dialog.options[1]->isChecked()) << "2B: remaining boards not shown";
        EXPECT_TRUE(dialog.options[2]->isChecked()) << "2S clear: seating shown";
        EXPECT_TRUE(dialog.options[7]->isChecked());
        EXPECT_FALSE(dialog.oValidateLead->isHidden());
        EXPECT_FALSE(dialog.oValidateLead->isEnabled()) << "greyed while the lead is not keyed";
        EXPECT_TRUE(dialog.oValidateLead->toolTip().contains(QStringLiteral("\"Input lead card\"")));
        // A click cannot change a greyed box, so the tick is removed from code. BV must still be
        // set afterwards, which shows that OK passes over the box while it is disabled.
        dialog.oValidateLead->setChecked(false);  // greyed: not stored
        Tick(dialog.options[2]);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_TRUE(frmBm2Options::Edit(Context()));
    EXPECT_TRUE(Code("BV ")) << "unchanged while the lead is not keyed";
    EXPECT_TRUE(Code("2B "));
    EXPECT_TRUE(Code("2S ")) << "unticked: the code is set";
    EXPECT_TRUE(Code("2P "));

    // With BL set the lead is keyed and the check can be changed. Now the same unticking, done by
    // a click, does clear BV.
    SetCodes("BL ", true);
    OnBm2([](frmBm2Options& dialog) {
        EXPECT_TRUE(dialog.oValidateLead->isEnabled());
        EXPECT_EQ(dialog.oValidateLead->toolTip(), QString());
        Tick(dialog.oValidateLead);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_TRUE(frmBm2Options::Edit(Context()));
    EXPECT_FALSE(Code("BV "));
}

TEST_F(OptionsTest, TheResumeChoiceStoresTheSystems)
{
    SetCodes("BX AU ", true);
    t.dialogs.on<frmSelectWirelessType>("frmSelectWirelessType", [](frmSelectWirelessType& dialog) {
        dialog.show();
        EXPECT_TRUE(dialog.systems->oNoBridgemate->isChecked());
        EXPECT_TRUE(dialog.systems->oTrickpost->isChecked());
        // Choosing Bridgemate 2 replaces "no Bridgemate", as the two are alternatives, while the
        // app has a box of its own that is ticked or cleared separately. The stored codes end up
        // exchanged: B2 set, BX and AU clear.
        Tick(dialog.systems->oBridgemate2);
        Tick(dialog.systems->oTrickpost);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    const std::optional<WirelessSystemChoice> chosen = frmSelectWirelessType::Choose(Context());
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->UseBridgemate2);
    EXPECT_EQ(chosen->SelectedBridgemateVersion, 2);
    EXPECT_FALSE(chosen->UseAndroidTrickpost);
    EXPECT_TRUE(Code("B2 "));
    EXPECT_FALSE(Code("BX "));
    EXPECT_FALSE(Code("AU "));
}

}  // namespace
}  // namespace qm
