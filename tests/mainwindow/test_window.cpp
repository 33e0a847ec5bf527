// The main window showing its state: caption, menus and header after start-up,
// closing through Exit, the diagnostics key, and the end of the program when the
// command-line file cannot be read.

#include "MainFixture.h"

#include "program/mainwindow/FileCommands.h"
#include "program/recovery/RecoveryStore.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <map>

namespace qm {
namespace {

// Counts the key events that reach a widget.
class KeyCounter : public QObject {
public:
    // A full keystroke adds two, one for the press and one for the release.
    int keys = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++keys;
        // Returning false lets the event go on to the widget, so the counter only watches and a
        // line edit still takes the typed text.
        return false;
    }
};

// The fixture builds the window but does not start it. Each test calls StartUp itself, after
// preparing whatever start-up will read: the registry, files on disc, or a reader that fails.
class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        // The date is fixed because results depend on it: the caption of a new competition names
        // "Mar 5, 2012.prs", and the trace archives are aged and named by counting back from this
        // day.
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        // The raw pointer is taken before the move, as the unique_ptr is empty afterwards. The
        // window's state owns the fake from then on, and the pointer in the fixture only lets a
        // test set its hooks.
        auto f = std::make_unique<FakeResultsFiles>();
        files = f.get();
        window.state().files = std::move(f);
    }
    // Runs after each test body while the members still exist, so a test that lists an expected
    // message need not check for it at its own end.
    ~WindowTest() override { t.prompter.verifyDone(); }

    // Sends a press and then a release straight to the target and returns when both have been
    // handled. It goes through QApplication, so event filters on the application and on the target
    // see the keys as they would real ones, with no need for the window system.
    void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

    // The order of these members matters: each is built from those above it, and they are
    // destroyed in reverse, so the window goes before the program and the context it refers to.
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
    FakeResultsFiles* files = nullptr;
};

// A command that fails tells the director in a box titled with the command, and leaves
// the same in the trace, where a fault the director reports can be found afterwards.
TEST_F(WindowTest, AFailedCommandIsShownAndTraced)
{
    ASSERT_TRUE(window.StartUp({}));
    // Registered after StartUp, so that this throwing command is the one the menu item runs when
    // it is triggered.
    window.state().Menus.commands.Register({QStringLiteral("mnuBoardInput"), QStringLiteral("More Scores"), {}, [] {
                                                throw Error::Runtime(err::SubscriptOutOfRange);
                                            }});
    t.prompter.expect("More Scores", "Subscript out of range", MsgAnswer::OK);
    window.action("mnuBoardInput")->trigger();
    t.prompter.verifyDone();
    QFile trace(program.trace.filePath());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    // The file is read through a second handle while the program still holds its trace, so the
    // line has to be on disc by the time the command has failed, not at closing.
    const QString text = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Error in More Scores: Subscript out of range"))) << text.toStdString();
}

TEST_F(WindowTest, ShowsTheCaptionMenusAndHeaderOfANewCompetition)
{
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(window.windowTitle(), "Quillmark vn " + MainState::VersionText() + ".  Pairs Results: Mar 5, 2012.prs");

    QStringList shown;
    // Hidden menus are left out, which is why the diagnostics menu is missing from the expected
    // list. The comparison also fixes the order of the menus along the bar.
    for (QAction* a : window.menuBar()->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{"&File", "&Export", "&Movement", "Sess&ion/Sections", "&Board", "&View", "&Tools",
                                  "&Competition", "Sc&oring", "&Help"}));

    ASSERT_NE(window.action("mnuExit"), nullptr);
    EXPECT_TRUE(window.action("mnuExit")->isEnabled());
    EXPECT_EQ(window.action("mnuExit")->text(), "E&xit");
    EXPECT_TRUE(window.action("mnuOpen")->isEnabled());
    EXPECT_TRUE(window.action("mnuImportP2P")->isEnabled());
    EXPECT_TRUE(window.action("mnuViewGrid")->isChecked());
    EXPECT_FALSE(window.action("mnuDeleteSession")->isEnabled());
    EXPECT_FALSE(window.action("mnuMoveTeamMembers")->isVisible());
    // A submenu has its enabled state on its menuAction, which stands for it in the parent menu.
    // No results file has been used yet, so the recent list is greyed.
    EXPECT_FALSE(window.menu("mnuFileRecent")->menuAction()->isEnabled());
    EXPECT_TRUE(window.menu("mnuFile")->menuAction()->isEnabled());
    for (QAction* a : window.menuBar()->actions())
        EXPECT_TRUE(a->shortcut().isEmpty());
    // The window has not been shown, so isVisible would be false for every child. isHidden tells
    // whether the widget itself has been hidden, which is what matters here.
    EXPECT_TRUE(window.handicapsButton()->isHidden());
    EXPECT_TRUE(window.databaseActiveLabel()->isHidden());
}

// The letter after a caption's single "&" (upper case), or none.
QChar AccessKey(const QString& caption)
{
    // The loop stops one short of the end, so a caption ending in "&" has no key and nothing is
    // read past the last character.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        // Qt draws "&&" as a plain ampersand, so both characters are skipped. In "R&&D &Log" the
        // pair at 1 and 2 is passed over, and the "&" at 5 gives L.
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        // Upper case makes the comparison ignore case, as Alt keys do: "Sess&ion/Sections" claims
        // I, and would clash with "&Import".
        return caption[i + 1].toUpper();
    }
    return {};
}

// Fails for every access key that more than one caption of the group claims.
void ExpectOneCommandPerKey(const QString& group, const QStringList& captions)
{
    std::map<QChar, QStringList> claims;
    for (const QString& caption : captions)
        if (const QChar key = AccessKey(caption); !key.isNull())
            claims[key] << caption;
    // The whole captions are kept for each key, so a failure names all the rivals. EXPECT lets the
    // loop go on and report every clash in the group at once.
    for (const auto& [key, claimed] : claims)
        EXPECT_EQ(claimed.size(), 1) << qPrintable(group) << ": Alt+" << QString(key).toStdString() << " is "
                                     << qPrintable(claimed.join(QStringLiteral(" / ")));
}

// Each submenu is checked as a group of its own, because its keys count only while it is open. Its
// caption still takes part in the parent's group. Separators have no caption and so claim no key.
void ExpectOneCommandPerKeyIn(QMenu* menu)
{
    QStringList captions;
    for (QAction* a : menu->actions()) {
        captions << a->text();
        if (a->menu())
            ExpectOneCommandPerKeyIn(a->menu());
    }
    ExpectOneCommandPerKey(menu->title(), captions);
}

// Each access key reaches one command: within each menu, and across the menu bar and
// the buttons of the main window, which share the window's Alt keys.
TEST_F(WindowTest, EachAccessKeyReachesOneCommand)
{
    ASSERT_TRUE(window.StartUp({}));
    window.show();
    QStringList windowKeys;
    for (QAction* a : window.menuBar()->actions()) {
        windowKeys << a->text();
        if (a->menu())
            ExpectOneCommandPerKeyIn(a->menu());
    }
    // findChildren searches the whole tree, including any dialog or tool window that has the main
    // window as parent. Those have Alt keys of their own, so only buttons whose top-level window
    // is this one are counted.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->window() == &window)
            windowKeys << button->text();
    ExpectOneCommandPerKey(QStringLiteral("the menu bar and the main window's buttons"), windowKeys);
    // Proves that the buttons were really collected. Without it the check could pass on the menu
    // captions alone.
    EXPECT_TRUE(windowKeys.contains(QStringLiteral("More &Scores")));
}

TEST_F(WindowTest, EveryItemIsEnabledByItsRegisteredCommand)
{
    ASSERT_TRUE(window.StartUp({}));
    const MenuBarModel& menus = window.state().Menus;
    const QStringList withoutCommand = menus.ItemsWithoutCommand();
    // These items must have a command. The comparison further down would accept an item that is
    // disabled because nothing is registered for it, so a lost registration shows only here, by
    // name.
    for (const char* item : {"mnuExit",
                             "mnuOpen",
                             "mnuRecentFile1",
                             "mnuBoardInput",
                             "mnuViewGrid",
                             "mnuViewCombined",
                             "mnuCompResults",
                             "mnuViewBySection",
                             "mnuCompResultsBySection",
                             "mnuBoardDelete",
                             "mnuBoardSortByPair",
                             "mnuToolsEvenwright",
                             "mnuToolsAdjustments",
                             "mnuScoringAdjustments",
                             "mnuExportHTML",
                             "mnuExportText",
                             "mnuExportClipboard",
                             "mnuExportEmail",
                             "mnuExportFullText",
                             "mnuExportPersonalCards",
                             "mnuTeamResult",
                             "mnuCompOptions",
                             "mnuScoringOptions",
                             "mnuToolsOptions",
                             "mnuPrint",
                             "mnuCheckMembers",
                             "mnuCompName",
                             "mnuCompTeamNames",
                             "mnuNewTeams",
                             "mnuCompStrata",
                             "mnuReviewHandicaps",
                             "mnuCompP2P",
                             "mnuCheckEBU",
                             "mnuExportP2P",
                             "mnuImportP2P",
                             "mnuExportEcats",
                             "mnuExportBridgeWebs",
                             "mnuWirelessUnlock",
                             "mnuViewProgress",
                             "mnuWirelessSetup",
                             "mnuWirelessCheck",
                             "mnuWirelessTidy",
                             "mnuWirelessSeatmock",
                             "mnuWirelessReconnect",
                             "mnuWirelessConnect",
                             "mnuAddSessionBridgemate"})
        EXPECT_FALSE(withoutCommand.contains(item)) << item;
    // A std::function, because the lambda calls itself to go down into submenus. For each visible
    // item the action on screen must be enabled exactly when the model enables it, a command is
    // registered and that command is available now; if one of the three is missing, it must be
    // grey.
    std::function<void(const std::vector<MenuItem>&)> check = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.submenu)
                check(item.items);
            else if (!item.separator && item.visible)  // Qt disables what it hides
                EXPECT_EQ(window.action(item.name)->isEnabled(),
                          item.enabled && !withoutCommand.contains(item.name) && menus.commands.Available(item.name))
                    << item.name.toStdString();
        }
    };
    check(menus.menus);
}

TEST_F(WindowTest, ExitClosesAnEmptyCompetitionWithoutAQuestion)
{
    ASSERT_TRUE(window.StartUp({}));
    window.show();
    window.action("mnuExit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(t.prompter.asked().empty());
}

TEST_F(WindowTest, CancellingTheClosingQuestionKeepsTheWindow)
{
    ASSERT_TRUE(window.StartUp({}));
    window.show();
    // A competitor together with the changed mark gives the competition something to lose, so Exit
    // has to ask, unlike with an empty one.
    program.Event().result.MakeSureCompetitorExists(1, false)->CompetitorName("Ann Smith & Bob Jones");
    window.state().SetFileChanged();

    t.prompter.expect("Quillmark Closing Down", "", MsgAnswer::Cancel);
    window.action("mnuExit")->trigger();
    EXPECT_TRUE(window.isVisible());

    // The cancelled close must leave the changed mark in place, so the second Exit asks again.
    // Answering No then closes the window.
    t.prompter.expect("Quillmark Closing Down", "", MsgAnswer::No);
    window.action("mnuExit")->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTest, AnUnreadableCommandLineFileEndsTheProgram)
{
    // Set before StartUp, which reads the command-line file while it runs. The text thrown here
    // must come back in the box below the file's path, after a blank line.
    files->onRead = [](const QString&) { throw Error::User("ReadResultsFromFile", "File is damaged"); };
    t.prompter.expect("File Read Error", "Failed to read results from file /r/club.prs\n\nFile is damaged",
                      MsgAnswer::OK);
    // False tells the caller not to go on. The single message must be the read error, with no
    // closing question after it.
    EXPECT_FALSE(window.StartUp({"/r/club.prs"}));
    EXPECT_EQ(t.prompter.asked().size(), 1u);
    EXPECT_FALSE(window.isVisible());
}

// After a run that never closed, start-up sets its autosave aside and asks nothing;
// the question comes once the window is up, standing over it.
TEST_F(WindowTest, TheRecoveryQuestionComesOnceTheWindowIsUp)
{
    const QString autosave = t.root() + "/saves/Autosave.pairs";
    WriteTextFile(autosave, "the crashed run's event");
    // The record a run that never closed leaves: its auto-save held unsaved results.
    WriteTextFile(
        t.app->folders().path(Folder::BridgeDocuments) + "/.quillmark-recovery",
        QStringLiteral(R"({"run":{"pid":0},"autosaves":[{"file":"%1","unsaved":true}]})").arg(autosave).toUtf8());
    // The registry must name the folder that holds the autosave, and the record above must name
    // the same file. All of this has to be in place before StartUp looks for it.
    program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave Folder"),
                                  t.root() + "/saves");

    ASSERT_TRUE(window.StartUp({}));
    EXPECT_TRUE(t.prompter.asked().empty());
    EXPECT_FALSE(QFileInfo::exists(autosave)) << "set aside before any autosave of this run";
    window.show();
    bool visible = false;
    // The hook runs while the box is up. Visibility has to be noted at that moment, since looking
    // afterwards could not tell whether the window or the question came first.
    t.prompter.whileShown = [&](const Message&) { visible = window.isVisible(); };
    t.prompter.expect("Recover Last Auto-save", "Autosave unrecovered 2", MsgAnswer::No);
    // The question comes from the event loop, so the test must keep it turning. The deadline of
    // ten seconds keeps a missing question from hanging the run; visible then stays false and the
    // test fails.
    QDeadlineTimer asked(10000);
    while (t.prompter.asked().empty() && !asked.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(visible);
}

// Opens the file afresh on each call, so a polling loop sees the latest content. A file that is
// missing or cannot be opened gives an empty array, the same as an empty file, so callers that
// need the file must check for that first.
QByteArray BytesOnDisc(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteDatedFile(const QString& path, const QDateTime& modified)
{
    WriteTextFile(path, "10:00:00: a line\r\n");
    QFile f(path);
    // setFileTime needs an open file. Append keeps the line just written, where plain WriteOnly
    // would empty the file. The date is set last, because writing would move it to the present.
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// After a run that closed, start-up leaves two things until the window has painted: the
// recovery record's entry of this run (the record says this run holds the home, not
// closed), and the deletion of the trace's archives older than fourteen days (never the
// one this start wrote).
TEST_F(WindowTest, StartUpWritesTheRecordAndTidiesTheTraceOnceTheWindowHasPainted)
{
    const FolderMap& folders = t.app->folders();
    const QString saves = t.root() + "/saves";
    ASSERT_TRUE(QDir().mkpath(saves));
    program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave Folder"), saves);
    {
        // The earlier run lives only in this block. It has ended before its record is read as the
        // baseline and before the window starts.
        RecoveryStore earlier(program.registry, folders.path(Folder::UserConfig), folders.path(Folder::BridgeDocuments),
                              folders.path(Folder::Recovery));
        ASSERT_EQ(earlier.Open(t.clock.now()), RecoveryStore::Start::Fresh);
        earlier.UseFolder(saves);
    }
    const QString record = folders.path(Folder::BridgeDocuments) + "/.quillmark-recovery";
    const QByteArray closed = BytesOnDisc(record);
    ASSERT_FALSE(closed.isEmpty());
    const QDir diagnostics(program.trace.folder());
    ASSERT_TRUE(QDir().mkpath(diagnostics.path()));
    // The name carries the date as day, month and year: 64 days before 5 March 2012 is 1 January.
    // That is well past the fourteen days, so this archive must go.
    const QString ancient = diagnostics.filePath("Quillmark Archive 01012012.txt");
    WriteDatedFile(ancient, t.clock.now().addDays(-64));
    // This is the trace the new start finds and archives. Twenty days before 5 March 2012, a leap
    // year, is 14 February, hence the archive name checked at the end. It too is older than
    // fourteen days, so its survival shows that the archive just written is spared.
    WriteDatedFile(diagnostics.filePath("Quillmark.txt"), t.clock.now().addDays(-20));

    ASSERT_TRUE(window.StartUp({}));
    // No events have been processed since StartUp returned, so the deferred work cannot have run
    // yet. The record must still match the baseline byte for byte.
    EXPECT_EQ(BytesOnDisc(record), closed);
    EXPECT_TRUE(QFileInfo::exists(ancient));
    window.show();
    QDeadlineTimer deadline(10000);
    // The two jobs may finish in either order, so the loop goes on while either is outstanding. If
    // time runs out, the checks below fail.
    while ((BytesOnDisc(record) == closed || QFileInfo::exists(ancient)) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QJsonObject run = QJsonDocument::fromJson(BytesOnDisc(record)).object().value("run").toObject();
    // The default of true makes a missing or mistyped "closed" fail the test, instead of passing
    // as not closed.
    EXPECT_FALSE(run.value("closed").toBool(true));
    EXPECT_EQ(run.value("pid").toInteger(), QCoreApplication::applicationPid());
    EXPECT_FALSE(QFileInfo::exists(ancient));
    EXPECT_EQ(BytesOnDisc(diagnostics.filePath("Quillmark Archive 14022012.txt")), "10:00:00: a line\r\n");
}

// Stands in for a full disc: each whole-file write throws before anything reaches the path.
class FailingFileStore : public FileStore {
public:
    void WriteWhole(const QString& path, const QByteArray&) override
    {
        throw Error(err::DiskFull, QStringLiteral("FailingFileStore"), QStringLiteral("Disk full writing ") + path);
    }
};

// After a failed auto-save write, or with auto-save switched off, a crash no longer keeps
// the results typed since the last save: the window says so until it is on again.
TEST_F(WindowTest, TheWindowSaysSoWhileAutosaveIsOff)
{
    ASSERT_TRUE(window.StartUp({}));
    auto* notice = window.findChild<QLabel*>(QStringLiteral("lAutosaveOff"));
    ASSERT_TRUE(notice);
    window.show();
    window.Refresh();
    EXPECT_FALSE(notice->isVisible());

    FailingFileStore failing;
    MainFileCommands& commands = window.state().Commands();
    // The real store is kept so that it can be put back. The failing one is a local and dies
    // before the fixture's window, so the commands must not be left pointing at it.
    FileStore* const atomic = commands.fileStore;
    commands.fileStore = &failing;
    // Gives the auto-save a result and a changed event to write, so that the tick reaches the
    // failing store.
    StoreResultLine(program.Event(), 1, 1, 11, 50);
    window.state().SetFileChanged();
    t.prompter.expect("Autosave Error", QStringLiteral("Disk full"), MsgAnswer::No);
    // Called directly instead of waiting for the poll timer. The write fails, the box is answered
    // No, and auto-save stays off, which the next Refresh shows.
    commands.TimerTick();
    window.Refresh();
    EXPECT_TRUE(notice->isVisible());

    // The folder answer has to be waiting before SetAutosavePath asks for it. Choosing a folder
    // turns auto-save on again, and the notice goes at the next Refresh.
    t.folders.answer(t.root() + "/saves");
    QDir().mkpath(t.root() + "/saves");
    commands.SetAutosavePath();
    window.Refresh();
    EXPECT_FALSE(notice->isVisible());
    commands.fileStore = atomic;
}

TEST_F(WindowTest, CtrlAltDShowsDiagnosticsAndNeverReachesTheFocusedControl)
{
    ASSERT_TRUE(window.StartUp({}));
    // Added before the window is shown, so that it is shown along with it; a child added later
    // would stay hidden. The central widget owns it.
    auto* edit = new QLineEdit(window.centralWidget());
    KeyCounter counter;
    edit->installEventFilter(&counter);
    window.show();
    edit->setFocus();
    ASSERT_FALSE(window.menu("mnuDiag")->menuAction()->isVisible());

    Key(edit, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, "d");
    EXPECT_TRUE(window.menu("mnuDiag")->menuAction()->isVisible());
    EXPECT_EQ(window.menu("mnuDiag")->title(), "Diagnostics");
    // Shift makes no difference: this combination is held back too. The count of 0 covers the
    // press and the release of both keystrokes, so not even a stray release reached the control.
    Key(edit, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, "D");
    EXPECT_EQ(counter.keys, 0);
    EXPECT_EQ(edit->text(), "");

    // Without Alt the key is an ordinary one and reaches the control, as 2 events. This also shows
    // that the counter works, so the 0 above means something.
    Key(edit, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(counter.keys, 2);
    Key(edit, Qt::Key_D, Qt::NoModifier, "d");
    EXPECT_EQ(edit->text(), "d");
}

TEST_F(WindowTest, NewSessionItemsAndTheHandicapsButtonAppearOnRefresh)
{
    ASSERT_TRUE(window.StartUp({}));
    cCompetition& c = program.Event().competition;
    // A new competition already has one session, so two more make the three that the caption and
    // the menu show.
    for (int i = 0; i < 2; ++i) {
        SessionPtr none;
        c.AddSession(none);
    }
    c.IsHandicapped = true;
    // Shown already: the format change, which shows the last session, has nothing to
    // rescore (these sessions have no movements to score with).
    program.Event().result.SetCurrentSession(3);
    window.state().CompetitionFormatChange();
    window.Refresh();

    QAction* third = window.action("mnuSessionSelect3");
    // The item for the third session does not belong to a new competition's menu, so its existence
    // is asserted before it is used.
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->text(), "&3rd Session");
    EXPECT_TRUE(third->isVisible());
    EXPECT_TRUE(window.menu("mnuSession")->actions().contains(third));
    EXPECT_FALSE(window.handicapsButton()->isHidden());
    EXPECT_TRUE(window.windowTitle().contains("Handicapped Pairs Results: Mar 5, 2012.prs  3 sessions."));

    for (int session : {1, 2, 3})  // each shows its session
        EXPECT_TRUE(window.action(QStringLiteral("mnuSessionSelect%1").arg(session))->isEnabled()) << session;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Adds nothing to the fixture; it only gives the tests on saving, reopening and merging a suite
// name of their own.
class FileMenuWindowTest : public WindowTest {};

TEST_F(FileMenuWindowTest, SaveAsAndRecentResultsRunFromTheMenuAndThePollTimerRuns)
{
    ASSERT_TRUE(window.StartUp({}));
    ASSERT_NE(window.pollTimer(), nullptr);
    // StartUp starts the timer, even though the window has not been shown. It ticks every three
    // seconds, but only while events are processed.
    EXPECT_TRUE(window.pollTimer()->isActive());
    EXPECT_EQ(window.pollTimer()->interval(), 3000);

    const QString path = t.root() + QStringLiteral("/r/club.prs");
    QDir().mkpath(t.root() + QStringLiteral("/r"));
    // The answer is queued before the trigger, because the command asks for the file name and
    // finishes its work before trigger returns.
    t.files.answer(path);
    window.action("mnuSaveAs")->trigger();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(window.windowTitle().endsWith("Pairs Results: club.prs")) << window.windowTitle().toStdString();
    EXPECT_TRUE(window.action("mnuRecentFile1")->isVisible());
    // Saving puts the file at the head of the recent list, with its number as the access key.
    EXPECT_EQ(window.action("mnuRecentFile1")->text(), "&1 " + path);

    window.action("mnuRecentFile1")->trigger();
    EXPECT_EQ(window.state().ResultsFileName, path);
}

// A merge meets boards the event has already scored. Closing the question with Esc or
// its close box answers nothing: the board keeps the results entered here and the
// filed ones are left out, and a ticked box for every time is not taken as an answer.
TEST_F(FileMenuWindowTest, ClosingTheBoardQuestionKeepsTheResultsEnteredHere)
{
    ASSERT_TRUE(window.StartUp({}));
    for (int board : {1, 2})
        StoreResultLine(program.Event(), board, 1, 2, 100);
    const QString filed = t.root() + QStringLiteral("/r/filed.prs");
    QDir().mkpath(t.root() + QStringLiteral("/r"));
    t.files.answer(filed);
    window.action("mnuSaveAs")->trigger();
    ASSERT_TRUE(QFileInfo::exists(filed));
    // The file holds 100 on both boards, and the event now holds 420. The two differ, so the score
    // found after the merge tells which one was kept.
    for (int board : {1, 2})
        BoardOf(*program.Event().result.Board(board, 0, 1, false)).ScoreLine(1)->SetNSScore(420);

    // One score a board: scoring notes it each time.
    t.dialogs.on("Anomalies", [](QDialog&) { return int(QDialog::Accepted); });
    QStringList asked;
    // Ticks the box and then closes the dialog without a choice. Had the tick counted, the second
    // board would not have been asked about, so the two titles in the list show that it was
    // ignored.
    t.dialogs.on("BoardAlreadyExists", [&](QDialog& d) {
        asked << d.windowTitle();
        d.findChild<QCheckBox*>(QStringLiteral("SameEveryTime"))->setChecked(true);
        d.reject();
        return int(QDialog::Rejected);
    });
    // The first answer was used up by Save As, so the merge needs one of its own.
    t.files.answer(filed);
    window.action("mnuMerge")->trigger();
    EXPECT_EQ(asked, (QStringList{"Scores already entered for board 1", "Scores already entered for board 2"}));
    for (int board : {1, 2}) {
        const cBoard& kept = BoardOf(*program.Event().result.Board(board, 0, 1, false));
        ASSERT_EQ(kept.ScoreLines(), 1) << board;
        EXPECT_EQ(kept.NSScore(1), 420) << board;
    }
}

}  // namespace
}  // namespace qm
