// The Tools, Competition, Help and Diagnostics commands reached from the main
// window's menus: the competition timer's arguments for each kind of movement, the
// add-on programs found or missing (and a stand-in started for real), the club
// database's folder, the help page, About, the free-standing Score Calculator and
// the two diagnostic boxes.

#include "MainFixture.h"

#include "platform/DesktopFileTypes.h"
#include "platform/ui/QtServices.h"
#include "program/entry/windows/ScoreCalculator.h"
#include "program/files/EventModel.h"
#include "program/foundation/EventNotifier.h"
#include "program/mainwindow/TestResults.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/competition/Result.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/windows/AboutWindow.h"
#include "program/mainwindow/FileTypeRegistration.h"
#include "program/mainwindow/ProgramHelp.h"
#include "program/mainwindow/ToolsCommands.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/names/SqliteMemberStore.h"
#include "tests/support/DesktopToolStandIns.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/support/MovementBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QThread>

#include <functional>

namespace qm {
namespace {

// Builds the window but does not start it, so that a derived test can still change what StartUp
// will meet. ToolsTest starts it at once with no arguments; the registration tests first set the
// answer to the start-up question and then call StartUp themselves.
class ToolsWindowTest : public ::testing::Test {
protected:
    // Fixes the time, puts fake results files behind the window's state, and writes the add-on
    // folder into the machine-wide settings. That folder is only named here: a test that wants an
    // add-on found has to put one there.
    ToolsWindowTest()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        window.state().files = std::make_unique<FakeResultsFiles>();
        program.registry.SetRegString(Hive::LocalMachine, kProgramKey, kAddOnFolderSetting, AddOns());
    }
    // Runs before the members are destroyed, so the prompter still exists when it is asked whether
    // the boxes a test expected were shown.
    ~ToolsWindowTest() override { t.prompter.verifyDone(); }

    QString AddOns() const { return t.root() + QStringLiteral("/addons"); }
    // An add-on program in the add-on folder (its contents do not matter to the launch).
    void PlaceAddOn(const QString& name) const { WriteTextFile(AddOns() + u'/' + name, "#"); }

    // Looked up through the program on each call, so a test that calls NewEvent() goes on with the
    // current event's competition and holds no reference from before.
    cCompetition& Competition() const { return program.Event().competition; }
    // The context takes the addresses of the current event's competition and environment, so call
    // this after NewEvent(), not before. The movement is not yet the event's: a test builds it and
    // then hands it over with SetMovement.
    std::shared_ptr<cMovement> NewMovement()
    {
        return std::make_shared<cMovement>(
            MovementContext{&Competition(), &program.registry, &movementHost, &program.Event().env});
    }
    // Goes through the window's own QAction, as a menu click does. QAction ignores trigger() while
    // it is explicitly disabled, so a test first brings the menus into the state that offers the
    // item.
    void Trigger(const char* item) { window.action(QString::fromLatin1(item))->trigger(); }

    // The order of these members matters: program is built from t.app, fakes from program, and
    // window from both t.ui and program. They are initialised from top to bottom and destroyed in
    // reverse.
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
    // Shared by the movements NewMovement() makes. A test sets defaultTotalBoards here before
    // InitialiseFromWizard, which takes the number of boards from it.
    FakeMovementHost movementHost;
};

class ToolsTest : public ToolsWindowTest {
protected:
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return from the function
    // and cannot be used in a constructor.
    ToolsTest() { EXPECT_TRUE(window.StartUp({})); }
};

TEST_F(ToolsTest, EveryToolsHelpAndDiagnosticsItemHasACommand)
{
    const QStringList withoutCommand = window.state().Menus.ItemsWithoutCommand();
    for (const char* item :
         {"mnuToolsTimer", "mnuCompTimer", "mnuToolsSeatmock", "mnuToolsClub", "mnuToolsSwitch", "mnuToolsCalculator",
          "mnuTestDiagnostics", "mnuHelpContents", "mnuHelpAbout", "mnuGenerateScript"})
        EXPECT_FALSE(withoutCommand.contains(item)) << item;
}

// ---- The competition timer -----------------------------------------------------

TEST_F(ToolsTest, TheTimerIsToldTheRoundsBoardsSkipAndSwitchesOfTheMovement)
{
    // One menu command with the movement behind it. build runs after NewEvent(), so no case sees
    // the movement of the one before; arguments is compared as a whole list, so an extra, absent
    // or reordered switch fails too.
    struct Case {
        const char* name;
        const char* item;
        std::function<void()> build;
        QStringList arguments;
    };
    // Returns a closure and does no work itself. The board total is set inside the closure because
    // the whole table of cases is made before the first one runs: set outside, the 21 boards of
    // the second Mitchell would also apply to the first, which needs 24. Tables, boards and
    // switches are captured by value, since the closure outlives this call.
    const auto mitchell = [this](int tables, int boards, cSwitchSchedule switches) {
        return [=, this] {
            movementHost.defaultTotalBoards = boards;
            WizardSettings settings;
            settings.Mitchell.Tables = tables;
            settings.Mitchell.Switches = switches;
            auto movement = NewMovement();
            movement->InitialiseFromWizard(1, settings);
            Competition().SetMovement(1, 1, movement);
        };
    };
    // An individual whose tables turn South, West and East round North, table t
    // playing rounds[t - 1] rounds on sets of its own after the first table's.
    const auto inThrees = [this](std::vector<int> rounds, int boards, int triples) {
        // Copies its captures for the same reason as the Mitchell builder: it runs long after the
        // call that made it has returned.
        return [this, rounds, boards, triples] {
            Competition().SetFormat(true, false, 0, 0);
            auto movement = NewMovement();
            MovementBuilder b(*movement);
            // The columns are South, West and East, and row (r - 1) % 3 serves round r. Added to
            // first, they give table 2 its own players: first is 4, so round 1 has North 5, South
            // 6, West 7 and East 8.
            const int rotation[3][3] = {{2, 3, 4}, {4, 2, 3}, {3, 4, 2}};
            // Runs on across the tables and is never reset, so rounds {6, 3} give table 1 sets 1
            // to 6 and table 2 sets 7 to 9.
            int set = 0;
            for (int t = 1; t <= static_cast<int>(rounds.size()); ++t)
                for (int r = 1; r <= rounds[static_cast<size_t>(t - 1)]; ++r) {
                    const int* swe = rotation[(r - 1) % 3];
                    const int first = 4 * (t - 1);
                    b.Slot(t, {.set = ++set,
                               .ns = first + 1,
                               .ew = first + swe[2],
                               .south = first + swe[0],
                               .west = first + swe[1]});
                }
            movement->BuildBoardSetGroups(boards);
            // Confirms that the movement is of the kind the case is about before the timer is
            // asked. A fatal assertion in this lambda leaves only the lambda, so the loop below
            // still goes on with the case.
            ASSERT_EQ(movement->IsInTriples(), triples);
            Competition().SetMovement(1, 1, movement);
        };
    };
    // Boards a set are the total divided by the sets: 24 / 8 = 3 and 21 / 7 = 3. In triples three
    // rounds among the same four players count as one for the timer, so 9 rounds of 18 / 9 = 2
    // boards become /r3 and /b6. With table 2 playing 3 rounds against 6 there are again 9 sets of
    // 2, but no triples, so the rounds stay single: /r6 and /b2.
    const std::vector<Case> cases = {
        {"8-table Mitchell with a skip",
         "mnuToolsTimer",
         mitchell(8, 24, {}),
         {QStringLiteral("/r7"), QStringLiteral("/b3"), QStringLiteral("/s5")}},
        {"7-table Mitchell switched at 5 and back at 6: round 5 played switched",
         "mnuCompTimer",
         mitchell(7, 21, cSwitchSchedule{5, 6}),
         {QStringLiteral("/r7"), QStringLiteral("/b3"), QStringLiteral("/a5")}},
        {"individual in triples, 9 rounds of 2-board sets",
         "mnuToolsTimer",
         inThrees({9}, 18, 1),
         {QStringLiteral("/r3"), QStringLiteral("/b6")}},
        {"individual turning in threes, but table 2 plays 3 rounds of 6",
         "mnuToolsTimer",
         inThrees({6, 3}, 18, 0),
         {QStringLiteral("/r6"), QStringLiteral("/b2")}},
        {"no movement, 4 boards a set",
         "mnuToolsTimer",
         [this] { Competition().SetDefaultBoardsPerSet(4); },
         {QStringLiteral("/b4")}},
        {"nothing known", "mnuCompTimer", [] {}, {}},
    };
    // One placing serves the whole loop, as the add-on folder lies on disk and NewEvent() does not
    // concern it.
    PlaceAddOn(QStringLiteral("Clockwain"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.NewEvent();
        c.build();
        // The launcher keeps its launches from case to case, so the check is for one more than
        // before, and back() is then the launch of this case.
        const size_t before = t.launcher.launches().size();
        Trigger(c.item);
        ASSERT_EQ(t.launcher.launches().size(), before + 1);
        const LaunchRequest& launch = t.launcher.launches().back();
        EXPECT_EQ(launch.program, AddOns() + QStringLiteral("/Clockwain"));
        EXPECT_EQ(launch.arguments, c.arguments);
        EXPECT_EQ(launch.workingFolder, window.state().QuillmarkDefaultDataDirectory);
    }
}

TEST_F(ToolsTest, AMissingAddOnIsNamedWithItsFullPath)
{
    // The title appears both in the message and in the menu's wording, while executable is the
    // file looked for in the add-on folder. The two can differ, as with Competition Timer and
    // Clockwain.
    struct Case {
        const char* item;
        const char* title;
        const char* executable;
    };
    fakes.membership->SetDatabaseMode(true);  // the club application's item shows
    window.state().SetClubDatabaseMenus();
    window.Refresh();
    for (const Case& c :
         {Case{"mnuToolsTimer", "Competition Timer", "Clockwain"}, Case{"mnuToolsSeatmock", "Seatmock", "Seatmock"},
          Case{"mnuToolsClub", "Club Membership Database", "Ledgerhall"}}) {
        // The path is built exactly as the program has to build it, from the folder in the
        // settings, so the message proves which folder was searched.
        const QString path = AddOns() + u'/' + QString::fromLatin1(c.executable);
        t.prompter.expect("Feature Not Installed.",
                          QStringLiteral("The ") + QString::fromLatin1(c.title)
                              + QStringLiteral(" application was not found at ") + path
                              + QStringLiteral(".\n\nPlease "),
                          MsgAnswer::OK);
        Trigger(c.item);
        EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);
        EXPECT_TRUE(
            t.prompter.last().text.endsWith("a separate package which can be downloaded from the "
                                            "Quillmark web site."));
    }
    // The absence is noticed before the launcher is called: the box is not the result of an
    // attempted start.
    EXPECT_TRUE(t.launcher.launches().empty());
}

TEST_F(ToolsTest, SeatmockAndTheClubApplicationStartWithoutArguments)
{
    // The contents are a mere "#", which is enough because the launcher here records a request and
    // starts nothing.
    PlaceAddOn(QStringLiteral("Seatmock"));
    PlaceAddOn(QStringLiteral("Ledgerhall"));
    fakes.membership->SetDatabaseMode(true);
    window.state().SetClubDatabaseMenus();
    window.Refresh();
    Trigger("mnuToolsSeatmock");
    Trigger("mnuToolsClub");
    ASSERT_EQ(t.launcher.launches().size(), 2u);
    EXPECT_EQ(t.launcher.launches()[0].program, AddOns() + QStringLiteral("/Seatmock"));
    EXPECT_EQ(t.launcher.launches()[1].program, AddOns() + QStringLiteral("/Ledgerhall"));
    for (const LaunchRequest& launch : t.launcher.launches())
        EXPECT_TRUE(launch.arguments.isEmpty());

    // A program that does not start is not passed over in silence.
    t.launcher.result = false;
    // The file is still in place, so this message differs from the one for a missing add-on: the
    // program was found, but the launcher reported failure.
    const QString path = AddOns() + QStringLiteral("/Ledgerhall");
    t.prompter.expect("Club Membership Database",
                      "The Club Membership Database application at " + path + " could not be started.", MsgAnswer::OK);
    Trigger("mnuToolsClub");
}

TEST_F(ToolsTest, TheRealLauncherStartsTheAddOnWithExactlyItsArgumentsInTheDataFolder)
{
    const QString standin = QDir(qEnvironmentVariable("QUILLMARK_BUILD_BIN")).filePath(QStringLiteral("addon_standin"));
    ASSERT_TRUE(QFileInfo::exists(standin)) << standin.toStdString();
    ASSERT_TRUE(QDir().mkpath(AddOns()));
    // Copied under the add-on's name, since the command looks for that name. QFile::copy carries
    // the permissions over, so the copy can be executed like the original.
    ASSERT_TRUE(QFile::copy(standin, AddOns() + QStringLiteral("/Clockwain")));
    const QString record = t.root() + QStringLiteral("/addon-record.txt");
    // Set in this process's environment before the launch, because the started program inherits it
    // and learns from it where to write its record.
    qputenv("QUILLMARK_ADDON_RECORD", record.toLocal8Bit());
    // Swaps the recording launcher for the one that starts processes, so from here on the evidence
    // is the record file and not t.launcher.
    t.app->services().launcher = std::make_unique<QtProcessLauncher>();
    Competition().SetDefaultBoardsPerSet(4);
    // As after a fresh installation: no data folder yet.
    const QString data = window.state().QuillmarkDefaultDataDirectory;
    // Makes sure the launch meets a missing folder, so that the working folder reported below must
    // have been created by the command.
    ASSERT_FALSE(QFileInfo::exists(data));

    Trigger("mnuToolsTimer");
    // The started program runs on its own, so its record is polled for every 20 ms. After 20
    // seconds the loop gives up and the open below fails the test instead of letting it hang.
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(record) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The record holds the working folder and then one argument a line, so the exact comparison
    // also rules out extra arguments. The canonical path is taken after the launch, since QDir
    // returns an empty one for a folder that does not exist, and it resolves links on the way to
    // the temporary folder.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QDir(data).canonicalPath() + QStringLiteral("\n/b4\n"));
}

// ---- The club database's folder ------------------------------------------------

TEST_F(ToolsTest, ClubDatabaseLocationAsksAgainUntilTheFolderHoldsTheDatabase)
{
    // A reference to the members object the program itself uses, so the folder read from it below
    // is what the command really left behind.
    ClubMembers& club = *fakes.membership;
    club.SetDatabaseMode(true);
    const QString old = t.root() + QStringLiteral("/old");
    club.memory().folder = old;
    window.state().SetClubDatabaseMenus();
    window.Refresh();
    const QString empty = t.root() + QStringLiteral("/empty");
    const QString good = t.root() + QStringLiteral("/good");
    // A temporary, made for what it leaves in the folder and gone at the end of the statement:
    // this is what sets the good folder apart from the empty one.
    SqliteMemberStore{good};

    // Cancel at the question ends the command.
    t.folders.answer(empty);
    t.prompter.expect("Database not found.", "Database file " + empty + "/ClubMembers.db not found.",
                      MsgAnswer::Cancel);
    Trigger("mnuToolsSwitch");
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);
    // Requests add up over the whole test: one here, two more when OK leads back to the chooser,
    // and a last one for the cancelled chooser, hence 1, 3 and 4.
    ASSERT_EQ(t.folders.requests().size(), 1u);
    EXPECT_EQ(t.folders.requests()[0].title, "Select folder containing database");
    EXPECT_EQ(t.folders.requests()[0].startFolder, old);
    // A refused folder must leave the earlier one in use.
    EXPECT_EQ(club.DatabaseFolder(), old);

    // OK browses again; a folder with the database is switched to.
    t.folders.answer(empty).answer(good);
    // The expected text is matched as a part of the message, so an empty one accepts whatever
    // wording comes; the wording was checked in the first run.
    t.prompter.expect("Database not found.", "", MsgAnswer::OK);
    Trigger("mnuToolsSwitch");
    EXPECT_EQ(t.folders.requests().size(), 3u);
    EXPECT_EQ(club.DatabaseFolder(), good);

    // Cancelling the chooser ends at once.
    t.folders.answer(QString());
    // The empty answer stands for a cancelled chooser. No box is expected, so asking about a
    // missing database here would fail the test.
    Trigger("mnuToolsSwitch");
    EXPECT_EQ(t.folders.requests().size(), 4u);
    EXPECT_EQ(club.DatabaseFolder(), good);
}

TEST_F(ToolsTest, SwitchingToTheClubDatabaseRenewsTheClubMenus)
{
    ClubMembers& club = *fakes.membership;
    club.SetDatabaseMode(true);  // the database library was made, but text mode runs
    club.SetDatabaseMode(false);
    window.state().SetClubDatabaseMenus();
    window.Refresh();
    // The starting point: in text mode the item that starts the club application is hidden, while
    // the one that chooses the database is offered.
    ASSERT_FALSE(window.action("mnuToolsClub")->isVisible());
    ASSERT_TRUE(window.action("mnuToolsSwitch")->isVisible());
    const QString good = t.root() + QStringLiteral("/good");
    SqliteMemberStore{good};

    t.folders.answer(good);
    Trigger("mnuToolsSwitch");
    // No database folder has been chosen in this test, so the chooser starts from the program's
    // own folder instead.
    EXPECT_EQ(t.folders.requests().back().startFolder, QCoreApplication::applicationDirPath());
    // The test calls no Refresh after the command, so the command has to bring the menus and the
    // label up to date itself.
    EXPECT_TRUE(window.action("mnuToolsClub")->isVisible());
    EXPECT_FALSE(window.databaseActiveLabel()->isHidden());
}

// ---- Help, About, the calculator and the checks --------------------------------

// The help page is built beside the program (<build>/share/quillmark/help) and
// installed beside it (<prefix>/share/quillmark/help): it is found from where the
// program lies, whether or not QUILLMARK_HOME moves the program's folders.
TEST(HelpPage, HelpOpensThePageBesideTheProgramWithAndWithoutAMovedHome)
{
    // cleanPath removes the "/../", because the path is later compared as a string with the one
    // handed to the opener.
    const QString built =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quillmark/help/index.html"));
    ASSERT_TRUE(QFileInfo::exists(built)) << qPrintable(built);
    QTemporaryDir root;
    QProcessEnvironment plain;
    // The environment is built from nothing and holds HOME alone, so the second case has no
    // QUILLMARK_HOME even when the test run itself has one.
    plain.insert(QStringLiteral("HOME"), root.path());
    const struct {
        const char* name;
        FolderMap folders;
    } cases[] = {{"QUILLMARK_HOME set", FolderMap::UnderRoot(root.path() + QStringLiteral("/moved"))},
                 {"no QUILLMARK_HOME", FolderMap::FromEnvironment(plain)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Services services;
        auto prompter = std::make_unique<ScriptedPrompter>();
        auto opener = std::make_unique<RecordingOpener>();
        // References are taken before the pointers are moved into the services. Moving a
        // unique_ptr leaves the object where it is, so they stay good for as long as app lives,
        // which is to the end of this pass of the loop.
        ScriptedPrompter& prompts = *prompter;
        RecordingOpener& opened = *opener;
        services.prompter = std::move(prompter);
        services.opener = std::move(opener);
        services.clock = std::make_unique<FakeClock>();
        AppContext app(c.folders, std::make_unique<SettingsStore>(), std::move(services));
        ProgramContext program(app);
        MainState state(program);
        // The command is found by its item's name and run directly, so the help can be tested with
        // the program's state alone and no main window.
        state.Menus.commands.Find(QStringLiteral("mnuHelpContents"))->run();
        EXPECT_EQ(opened.opened(), QStringList{built});

        // A page the desktop cannot open is named.
        opened.result = false;
        prompts.expect("Quillmark Help", built, MsgAnswer::OK);
        state.Menus.commands.Find(QStringLiteral("mnuHelpContents"))->run();
        prompts.verifyDone();

        // So is one handed to an opener that cannot see whether a browser showed it.
        opened.result = true;
        opened.confirms = false;
        prompts.expect("Quillmark Help", built, MsgAnswer::OK);
        state.Menus.commands.Find(QStringLiteral("mnuHelpContents"))->run();
        prompts.verifyDone();
        // The opener records a request even when it reports failure, so the three runs leave three
        // entries.
        EXPECT_EQ(opened.opened().size(), 3);
    }
}

// A question's Help button shows its topic: the page at the topic's section, which the
// page holds. The program puts its help on the prompter for the boxes to use.
TEST(HelpPage, ATopicOpensThePageAtItsSection)
{
    TestContext t;
    ProgramContext program(*t.app);
    // The prompter points at the program's own help object, so the link holds only while program
    // lives.
    EXPECT_EQ(t.prompter.helpViewer, &program.help);
    const QString built = ProgramHelp::HelpFile();
    QFile page(built);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << qPrintable(built);
    const QString text = QString::fromUtf8(page.readAll());
    // A list of one so far; a new topic added here is checked against the page and through the
    // opener in the same way.
    for (const QString& topic : {kHelpResultsAlreadyExist}) {
        SCOPED_TRACE(qPrintable(topic));
        // The closing quote is part of the search, so a longer id that merely begins with the
        // topic does not count.
        EXPECT_TRUE(text.contains(QStringLiteral("id=\"") + topic + u'"'));
        t.opener.confirms = true;
        program.help.showTopic(topic);
        // Read back as a strict URL so that file and section can be compared apart: toLocalFile
        // gives the path and fragment the topic after the "#".
        const QUrl opened(t.opener.opened().back(), QUrl::StrictMode);
        EXPECT_EQ(opened.toLocalFile(), built);
        EXPECT_EQ(opened.fragment(), topic);
    }
}

TEST_F(ToolsTest, AboutIsModalAndShowsTheVersion)
{
    QString version;
    // The handler answers in place of a user while the box is up. The label's text is copied out
    // here because the dialog need not outlive the command.
    t.dialogs.on("About", [&version](QDialog& d) {
        version = d.findChild<QLabel*>(QStringLiteral("Version"))->text();
        return int(QDialog::Accepted);
    });
    Trigger("mnuHelpAbout");
    ASSERT_EQ(t.dialogs.runs().size(), 1u);
    EXPECT_TRUE(version.startsWith("Version: "));
    EXPECT_TRUE(version.contains(MainState::VersionText()));
}

TEST_F(ToolsTest, TheScoreCalculatorLeavesTheMainWindowTakingClicks)
{
    window.show();
    Trigger("mnuToolsCalculator");
    // Found as a child of the main window, which is also how the last check counts the
    // calculators: a second one would show up beside the first.
    auto* calculator = window.findChild<ScoreCalculator*>();
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_FALSE(calculator->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A second use brings the same window forward.
    Trigger("mnuToolsCalculator");
    EXPECT_EQ(window.findChildren<ScoreCalculator*>().size(), 1);
}

TEST_F(ToolsTest, TheDiagnosticBoxesSayWhatTheyFound)
{
    t.prompter.expect("Diagnostic", "Feature not yet implemented", MsgAnswer::OK);
    // The diagnostics items are used only after the state has seen Ctrl+Alt+D released and the
    // window has refreshed its menus; keep this order before the first Trigger.
    window.state().KeyReleased(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    window.Refresh();
    Trigger("mnuGenerateScript");
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::None);

    t.prompter.expect("", "No Movement", MsgAnswer::OK);
    Trigger("mnuTestDiagnostics");
    // The expectation matches parts, and an empty title would match anything, so text and title
    // are compared in full here.
    EXPECT_EQ(t.prompter.last().text, "No Movement");
    EXPECT_EQ(t.prompter.last().title, "");

    WizardSettings settings;
    settings.Mitchell.Tables = 3;
    auto pairs = NewMovement();
    pairs->InitialiseFromWizard(1, settings);
    Competition().SetMovement(1, 1, pairs);
    t.prompter.expect("", "Not in triples", MsgAnswer::OK);
    Trigger("mnuTestDiagnostics");
    EXPECT_EQ(t.prompter.last().text, "Not in triples");

    // The individual needs an event of its own, and its movement has to be made after this call
    // because it takes the addresses of the new event's parts.
    program.NewEvent();
    Competition().SetFormat(true, false, 0, 0);
    auto triples = NewMovement();
    MovementBuilder b(*triples);
    int set = 1;
    // Each array is South, West, East. Player 2 sits South, then West, then East; player 3 goes
    // West, East, South and player 4 East, South, West. Leaving out North, who stays, this is
    // clockwise, which the message has to say.
    for (const auto& [south, west, east] : {std::array{2, 3, 4}, std::array{4, 2, 3}, std::array{3, 4, 2}})
        b.Slot(1, {.set = set++, .ns = 1, .ew = east, .south = south, .west = west});
    Competition().SetMovement(1, 1, triples);
    t.prompter.expect("", "Clockwise Triples", MsgAnswer::OK);
    Trigger("mnuTestDiagnostics");
    EXPECT_EQ(t.prompter.last().text, "Clockwise Triples");

    // A second table that plays fewer rounds breaks the turns.
    b.Slot(2, {.set = 1, .ns = 5, .ew = 8, .south = 6, .west = 7});
    // The builder still writes to the movement object the event shares, so the slot just added
    // counts without another SetMovement. Table 2 now has one round against table 1's three.
    t.prompter.expect("", "Not in triples", MsgAnswer::OK);
    Trigger("mnuTestDiagnostics");
    EXPECT_EQ(t.prompter.last().text, "Not in triples");
}

// ---- Test results -------------------------------------------------------------

// Values a test scripts, used in turn and then again from the first.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    // The index runs on and is reduced by the number of values, so with four values the fifth call
    // returns the first again. The list must not be empty, as the modulo would then divide by
    // zero.
    double Next() override { return values_[next_++ % values_.size()]; }

private:
    std::vector<double> values_;
    size_t next_ = 0;
};

class TestResultsTest : public ToolsTest {
protected:
    TestResultsTest()
    {
        // Connected after the base class has started the window, so a rescore asked for during
        // start-up is not counted.
        QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [this] { ++rescores; });
    }

    // A 3-table Mitchell of 2-board sets from the generator.
    std::shared_ptr<cMovement> Mitchell()
    {
        // Six boards over three tables make sets of two.
        movementHost.defaultTotalBoards = 6;
        WizardSettings settings;
        settings.Mitchell.Tables = 3;
        auto movement = NewMovement();
        movement->InitialiseFromWizard(1, settings);
        Competition().SetMovement(1, 1, movement);
        return movement;
    }
    void Generate(std::vector<double> values)
    {
        // A fresh source for each run, so the values start from the first one again whatever an
        // earlier run used up.
        program.random = std::make_unique<ScriptedRandom>(std::move(values));
        Trigger("mnuCreateTestResults");
    }
    // Every board with lines, in order, and the box each lies in.
    std::vector<cBoard*> Boards(std::vector<int>* boxes = nullptr) const
    {
        std::vector<cBoard*> boards;
        // Walks the event's boards through the program's own index. A place without a board gives
        // null and is left out; its box is left out with it, so boxes[i] always belongs to
        // boards[i]. The pointers are not owned by the caller and are meant for use before the
        // event changes.
        cBoardIndex index(program.Event().env);
        for (index.BOF(1, false, 0, 0, 0, false); !index.AtEOF(); index.NextBoard())
            if (cBoard* board = index.CurrentBoard(false)) {
                boards.push_back(board);
                if (boxes)
                    boxes->push_back(index.boxNo());
            }
        return boards;
    }
    std::vector<CompetitorPtr> Competitors() const
    {
        // The pointers share the event's competitors, so a name changed through one of them is
        // changed in the event; the test of a second run relies on this.
        const CompetitorSet set = program.Event().result.GetCompetitorSet(0, 0, 0, -1, false);
        return set.items();
    }

    int rescores = 0;
};

TEST_F(TestResultsTest, WithoutFullMovementCardsOnlyTheMessageShows)
{
    // Knowing the boards in a set is not enough: without a movement there are no pairings to give
    // results to, so neither lines nor competitors nor a rescore may follow.
    Competition().SetDefaultBoardsPerSet(2);
    t.prompter.expect("", "Full movement needed to set test results", MsgAnswer::OK);
    Generate({0.45});
    EXPECT_TRUE(program.Event().result.IsEmpty(true));
    EXPECT_TRUE(Competitors().empty());
    EXPECT_EQ(rescores, 0);
}

TEST_F(TestResultsTest, TheRandomValuesChooseLevelDenominationTricksAndDeclarer)
{
    // The values go to level, denomination, tricks and declarer in turn. The expectations fit
    // equal shares: 0.45 of seven levels is 3.15, so level 4; of five denominations 2.25, so
    // hearts; of four declarers 1.8, so South. On board 1, where nobody is vulnerable, 4HS10 is
    // 120 + 300 = 420, and 1CN5 is two down at 50, so -100. 7NW13 is 220 + 300 + 1000 = 1520,
    // negative for North-South because West declares.
    const struct {
        std::vector<double> values;
        const char* contract;
        qint16 board1;
    } cases[] = {
        {{0.45}, "4HS10", 420},
        {{0.0, 0.99, 0.45, 0.3}, "1NS7", 90},
        {{0.0}, "1CN5", -100},
        {{0.99}, "7NW13", -1520},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contract);
        // Starts from an empty event, so the lines found below come from this case's values.
        program.NewEvent();
        Mitchell();
        Generate(c.values);
        const std::vector<cBoard*> boards = Boards();
        ASSERT_EQ(boards.size(), 6u);
        for (const cBoard* board : boards)
            for (int line = 1; line <= board->ScoreLines(); ++line)
                EXPECT_EQ(board->ContractInformation(line), QString::fromLatin1(c.contract));
        EXPECT_EQ(boards.front()->NSScore(1), c.board1);
    }
}

TEST_F(TestResultsTest, EveryPairingOfTheMovementGetsItsLineThenOneRescore)
{
    // Kept so that the lines on each board can be compared with what the movement itself expects,
    // not just with a fixed number.
    const auto movement = Mitchell();
    Generate({0.45});
    std::vector<int> boxes;
    const std::vector<cBoard*> boards = Boards(&boxes);
    ASSERT_EQ(boards.size(), 6u);
    for (size_t i = 0; i < boards.size(); ++i)
        EXPECT_EQ(boards[i]->ScoreLines(), movement->ExpectedScores(int(i) + 1, boxes[i])) << i + 1;
    // Three tables each play board 1 once, so it has three lines. The same three tables seat two
    // pairs each, which gives the six competitors below.
    EXPECT_EQ(boards.front()->ScoreLines(), 3);
    EXPECT_EQ(rescores, 1);
    EXPECT_FALSE(window.action("mnuDeleteSession")->isEnabled());
    const std::vector<CompetitorPtr> competitors = Competitors();
    ASSERT_EQ(competitors.size(), 6u);
    for (const CompetitorPtr& c : competitors) {
        EXPECT_EQ(c->Player1Name, "Larry Little");
        EXPECT_EQ(c->Player2Name, "Larry Little");
    }
}

TEST_F(TestResultsTest, SectionsNumberedByLettersEachGetTheirOwnPairs)
{
    // Set before the second section is added and the results are made, so both sections can use
    // the same pair numbers, told apart by the thousands.
    Competition().SetUniqueNumbersAcrossSections(false);
    Mitchell();
    Competition().AddNewSection(1);
    // Gives the second section's boards a box of their own. Otherwise its board 1 could not be
    // told from the first section's when the lines are checked.
    Competition().GetMovement(2, 1)->SetFirstBoxNo(2);
    Generate({0.45});
    std::vector<int> boxes;
    const std::vector<cBoard*> boards = Boards(&boxes);
    ASSERT_EQ(boards.size(), 12u);
    for (size_t i = 0; i < boards.size(); ++i)
        for (int line = 1; line <= boards[i]->ScoreLines(); ++line) {
            const int section = boxes[i] == 2 ? 2 : 1;  // the first section's box stays as generated
            const ScoreLinePtr score = boards[i]->ScoreLine(line);
            // Integer division takes the section from the number: 3 / 1000 + 1 is 1, and 1003 /
            // 1000 + 1 is 2. Both sides of a line must belong to the section whose box the board
            // came from.
            EXPECT_EQ(score->NS() / 1000 + 1, section) << score->NS();
            EXPECT_EQ(score->EW / 1000 + 1, section) << score->EW;
        }
    EXPECT_EQ(Competitors().size(), 12u);
}

TEST_F(TestResultsTest, ASecondRunReplacesTheResultsAndKeepsTheNames)
{
    Mitchell();
    Generate({0.45});
    // Changes one name by hand between the runs, to show that the second run replaces the scores
    // but does not write over names already there.
    Competitors().front()->Player2Name = QStringLiteral("Ann Lee");
    Generate({0.0});
    for (const cBoard* board : Boards()) {
        // Still three lines: had the second run added to the first, there would be six.
        EXPECT_EQ(board->ScoreLines(), 3);
        for (int line = 1; line <= board->ScoreLines(); ++line)
            EXPECT_EQ(board->ContractInformation(line), "1CN5");
    }
    const std::vector<CompetitorPtr> competitors = Competitors();
    EXPECT_EQ(competitors.front()->Player2Name, "Ann Lee");
    for (const CompetitorPtr& c : competitors)
        EXPECT_EQ(c->Player1Name, "Larry Little");
    EXPECT_EQ(rescores, 2);
}

TEST_F(TestResultsTest, AnIndividualEventGetsOneNameAPlayer)
{
    Competition().SetFormat(true, false, 0, 0);
    auto movement = NewMovement();
    MovementBuilder b(*movement);
    int set = 1;
    for (const auto& [south, west, east] : {std::array{2, 3, 4}, std::array{4, 2, 3}, std::array{3, 4, 2}})
        b.Slot(1, {.set = set++, .ns = 1, .ew = east, .south = south, .west = west});
    // Three boards over the three sets make one a set, and with a single table each board is
    // played once, hence the one line checked at the end.
    movement->BuildBoardSetGroups(3);
    Competition().SetMovement(1, 1, movement);
    // Three boards are too few for the scoring run not to remark on them.
    t.dialogs.on("Anomalies", [](QDialog&) { return int(QDialog::Accepted); });
    Generate({0.0});
    const std::vector<CompetitorPtr> competitors = Competitors();
    ASSERT_EQ(competitors.size(), 4u);
    for (const CompetitorPtr& c : competitors) {
        // The value 0.0 picks another name than the 0.45 of the pairs tests, and the second name
        // stays empty because a competitor here is a single player.
        EXPECT_EQ(c->Player1Name, "Alan Able");
        EXPECT_EQ(c->Player2Name, "");
    }
    for (const cBoard* board : Boards())
        EXPECT_EQ(board->ScoreLines(), 1);
}

// ---- Registering the results files -------------------------------------------

class RegistrationTest : public ToolsWindowTest {
protected:
    // Done before any start, so StartUp finds the types unregistered; this is why the class does
    // not build on ToolsTest, whose constructor has already started the window.
    RegistrationTest() { fakes.fileTypes->registered = false; }

    // Answers the start-up question by clicking the button; the question's texts
    // are kept.
    void Press(const char* button)
    {
        // The button is found by its object name, while buttons collects the captions. They are
        // appended, so after two questions the list would hold both sets. The click itself settles
        // the dialog's result, which is handed back as the answer.
        t.dialogs.on("frmAskAboutRegistration", [this, button](QDialog& d) {
            title = d.windowTitle();
            const auto* label = d.findChild<QLabel*>(QStringLiteral("Label1"));
            text = label ? label->text() : QString();
            for (auto* b : d.findChildren<QPushButton*>())
                buttons << b->text();
            QTest::mouseClick(d.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            return d.result();
        });
    }
    size_t Questions() const
    {
        // Other dialogs may have run as well, so the runs are filtered by name; the comparison
        // adds 1 for a match and 0 otherwise.
        size_t n = 0;
        for (const DialogRun& run : t.dialogs.runs())
            n += run.objectName == "frmAskAboutRegistration";
        return n;
    }
    // Bit 0 of these options is the "never ask" mark: the tests find it clear after Not Now and
    // set after Never.
    qint32 Options(BasicScoring scoring, bool individual)
    {
        return GetTypeOptions(program.registry, {scoring, individual});
    }
    // The results files' type as the installer defines it, for a program elsewhere.
    void DefineAsTheInstallerDoes()
    {
        // Writes into the same data and config folders under the test's root that the program will
        // read, but for a program under /opt, so the entry does not name the running one.
        XdgDesktopFileTypes installer(t.root() + QStringLiteral("/xdg/data"), t.root() + QStringLiteral("/xdg/config"));
        DesktopFileType type;
        type.mimeType = QStringLiteral("application/x-quillmark-results");
        type.comment = QStringLiteral("Quillmark results");
        type.globs = {QStringLiteral("*.pairs"), QStringLiteral("*.prs")};
        type.desktopFile = QStringLiteral("quillmark.desktop");
        type.name = QStringLiteral("Quillmark");
        type.program = QStringLiteral("/opt/quillmark/bin/quillmark");
        installer.Define(type);
    }

    QString title;
    QString text;
    QStringList buttons;
};

TEST_F(RegistrationTest, ANewCompetitionOfUnregisteredTypesAsksAndYesRegisters)
{
    // The question comes up inside StartUp, so its answer has to be in place before the call. This
    // holds for the tests below too.
    Press("RegisterMe");
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ(title, "Register Application?");
    EXPECT_EQ(text,
              "No application is currently registered as the handler for .prs and .pairs files.  Would you "
              "like to register Quillmark?");
    EXPECT_EQ(buttons, (QStringList{"Yes", "Not Now", "Never"}));
    EXPECT_EQ(fakes.fileTypes->registrations, 1);
}

TEST_F(RegistrationTest, NotNowAsksAgainAtTheNextStart)
{
    Press("SkipRegistration");
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(fakes.fileTypes->registrations, 0);
    EXPECT_EQ(Options(BasicScoring::kMatchPoints, false) & 1, 0);
    // Starting the same window again stands for the next start. The one handler from Press answers
    // both questions.
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(Questions(), 2u);
}

TEST_F(RegistrationTest, NeverStopsTheQuestionButTheMenuStillRegisters)
{
    Press("NeverRegister");
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(fakes.fileTypes->registrations, 0);
    // Never is given once but has to be recorded for each of the ten pairings of scoring and
    // individual, or a new competition of another type would ask again.
    for (const BasicScoring scoring : {BasicScoring::kMatchPoints, BasicScoring::kAggregate, BasicScoring::kPairsImps,
                                       BasicScoring::kTeamsImps, BasicScoring::kTeamsVps})
        for (const bool individual : {false, true})
            EXPECT_EQ(Options(scoring, individual) & 1, 1) << int(scoring) << individual;

    ASSERT_TRUE(window.StartUp({}));
    // Still the one question from the first start. The menu is a request of the user's own and
    // must not be held back by the earlier answer.
    EXPECT_EQ(Questions(), 1u);
    EXPECT_FALSE(fakes.fileTypes->registered);
    Trigger("mnuRegister");
    EXPECT_EQ(fakes.fileTypes->registrations, 1);
}

TEST_F(RegistrationTest, ARegistrationThatCannotWriteIsShownAndTheProgramStarts)
{
    // A plain file where the desktop's type database should be a folder.
    program.fileTypes.reset();
    // With a file named mime in the way, the folder for the package file cannot be made below it.
    // The fake file types were dropped just before, so that StartUp makes the ones that work on
    // disk.
    WriteTextFile(t.root() + QStringLiteral("/xdg/data/mime"), "not a folder");
    Press("RegisterMe");
    t.prompter.expect("Register Application", "quillmark-results.xml", MsgAnswer::OK);
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(Questions(), 1u);
    ASSERT_NE(program.fileTypes, nullptr);
    EXPECT_FALSE(program.fileTypes->IsRegistered());

    // Beyond a successful start, the window has to take commands as usual after the message: a new
    // individual event is made through the menu.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Trigger("mnuNewIndividual");
    EXPECT_TRUE(program.Event().competition.Individual());
    EXPECT_TRUE(window.isVisible());

    // Nothing was registered, so the next start asks again.
    Press("SkipRegistration");
    // The second Press takes the place of the first for this dialog, so this start is answered
    // with Not Now.
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(Questions(), 2u);
}

// The program's own "Register Application?" answered Yes with stand-ins for the desktop's
// tools that misbehave: the first puts a link to a decoy tree where the second writes,
// or puts a link where its tables go and builds them. The registration stops, naming the link,
// the program starts, and nothing lands in the decoy tree.
TEST_F(RegistrationTest, ALinkADesktopToolPlantsIsRefusedAndNothingLandsOutside)
{
    struct Case {
        const char* name;
        const char* tool;  // update-mime-database's body, "%1" the data home, "%2" the decoy
        const char* said;  // in the message shown
    };
    // The first body moves the real folder away before linking, because ln -s onto an existing
    // folder would put the link inside it. The second makes the link and then builds its table
    // through it, as a tool unaware of the link would. In both, "$1" is the tool's own argument
    // and is not touched by arg().
    const Case cases[] = {
        {"a link where the next tool writes",
         "mv '%1/applications' '%1/applications.moved' && ln -s '%2' '%1/applications'\n",
         "Refused to write through the symbolic link "},
        {"a link left where its tables go",
         "ln -s '%2' '%1/mime/application'\n"
         "mkdir -p \"$1/application\" && echo t > \"$1/application/x-quillmark-results.xml\"\n",
         "Refused to write through the symbolic link "},
    };
    const QString decoy = t.root() + QStringLiteral("/decoy");
    const QString data = t.root() + QStringLiteral("/xdg/data");
    ASSERT_TRUE(QDir().mkpath(decoy));
    const DesktopToolStandIns tools(t.root() + QStringLiteral("/bin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a link in place of a folder, so the data home is cleared each
        // time. removeRecursively deletes a link itself and does not follow it into the decoy.
        QDir(data).removeRecursively();
        // Both paths are filled in by one arg() call, which replaces in a single pass, so a "%"
        // inside a path is not taken for another marker.
        ASSERT_TRUE(tools.Set("update-mime-database", QString::fromLatin1(c.tool).arg(data, decoy)));
        ASSERT_TRUE(tools.Set("update-desktop-database", QString()));
        program.fileTypes.reset();
        Press("RegisterMe");
        t.prompter.expect("Register Application", QString::fromLatin1(c.said), MsgAnswer::OK);
        ASSERT_TRUE(window.StartUp({}));
        // Checked inside the loop so that a message that did not come is reported under this
        // case's name.
        t.prompter.verifyDone();
        EXPECT_TRUE(QDir(decoy).isEmpty());
    }
}

TEST_F(RegistrationTest, AFileOnTheCommandLineIsOpenedWithoutTheQuestion)
{
    ASSERT_TRUE(window.StartUp({QStringLiteral("/r/club.prs")}));
    EXPECT_EQ(Questions(), 0u);
}

TEST_F(RegistrationTest, RegisterApplicationWritesTheDesktopFilesInTheProgramsHomes)
{
    program.fileTypes.reset();
    // The question is turned away, so whatever is on disk afterwards was written by the menu
    // command.
    t.dialogs.on("frmAskAboutRegistration", [](QDialog&) { return int(QDialog::Rejected); });
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(Questions(), 1u);
    ASSERT_NE(program.fileTypes, nullptr);
    EXPECT_FALSE(program.fileTypes->IsRegistered());
    Trigger("mnuRegister");
    const QString data = t.root() + QStringLiteral("/xdg/data");
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/mime/packages/quillmark-results.xml")));
    QFile entry(data + QStringLiteral("/applications/quillmark.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The whole line is compared, with " %f" and the line end, so the entry is seen to start this
    // very program and pass it the file.
    EXPECT_TRUE(entry.readAll().contains("Exec=" + QCoreApplication::applicationFilePath().toUtf8() + " %f\n"));
    EXPECT_TRUE(program.fileTypes->IsRegistered());
}

TEST_F(RegistrationTest, TheTypeTheInstallerDefinedCountsSoTheFirstStartAsksNothing)
{
    program.fileTypes.reset();
    // Written before the start, since StartUp decides whether to ask. The type names another
    // program's path and still counts as registered.
    DefineAsTheInstallerDoes();
    ASSERT_TRUE(window.StartUp({}));
    EXPECT_EQ(Questions(), 0u);
    ASSERT_NE(program.fileTypes, nullptr);
    EXPECT_TRUE(program.fileTypes->IsRegistered());
}

// Homes for the desktop's files of the results type, each holding a file of the user's
// under one of the names the program or its install writes there.
class OwnDesktopFilesTest : public RegistrationTest {
protected:
    OwnDesktopFilesTest()
    {
        // Empty bodies let both tools succeed without doing anything, so the files found later
        // were written by the program or the test. The member tools is already built when this
        // body runs.
        EXPECT_TRUE(tools.Set("update-mime-database", QString()));
        EXPECT_TRUE(tools.Set("update-desktop-database", QString()));
    }
    QString Data() const { return t.root() + QStringLiteral("/xdg/data"); }
    QString Entry() const { return Data() + QStringLiteral("/applications/quillmark.desktop"); }
    static QByteArray Bytes(const QString& path)
    {
        // The marker for a file that cannot be opened keeps a missing file apart from an empty one
        // in the comparisons.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // Registers through the menu; a box expected when boxSays is not empty.
    void RegisterByMenu(const QString& boxSays = QString())
    {
        // The file types are dropped so that the start makes them anew from what lies on disk now,
        // and the question is refused so that the registration happens once, through the menu.
        program.fileTypes.reset();
        t.dialogs.on("frmAskAboutRegistration", [](QDialog&) { return int(QDialog::Rejected); });
        ASSERT_TRUE(window.StartUp({}));
        if (!boxSays.isEmpty())
            t.prompter.expect("Register Application", boxSays, MsgAnswer::OK);
        Trigger("mnuRegister");
        t.prompter.verifyDone();
    }

    const DesktopToolStandIns tools{t.root() + QStringLiteral("/bin")};
};

// The user's own file under each name, by the start-up question's Yes and by the menu:
// a name the program writes stops the registration before anything is written, and
// the box names the file; any other name is simply left. The user's bytes stay.
TEST_F(OwnDesktopFilesTest, TheUsersOwnFileIsKeptAndNamedByBothRoads)
{
    // programWrites tells whether the name is one the program itself uses. Quillmark.desktop
    // differs from the program's entry by its capital alone and still has to count as another
    // file.
    struct Case {
        const char* name;
        bool programWrites;
    };
    const Case cases[] = {
        {"applications/quillmark.desktop", true},
        {"mime/packages/quillmark-results.xml", true},
        {"applications/Quillmark.desktop", false},
        {"mime/packages/application-x-quillmark-results.xml", false},
    };
    const QByteArray theirs = "[Desktop Entry]\nName=the user's own\nExec=their-editor %f\n";
    for (const Case& c : cases) {
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byMenu ? ", by the menu" : ", by the question"));
            // Each case and road starts from an empty data home, or files written by the previous
            // registration would spoil the checks on what exists.
            ASSERT_TRUE(QDir(Data()).removeRecursively());
            const QString path = Data() + QLatin1Char('/') + QLatin1String(c.name);
            WriteTextFile(path, theirs);
            const QString box =
                c.programWrites ? QStringLiteral("The file %1 is not Quillmark's own").arg(path) : QString();
            if (byMenu) {
                RegisterByMenu(box);
            } else {
                program.fileTypes.reset();
                Press("RegisterMe");
                if (!box.isEmpty())
                    t.prompter.expect("Register Application", box, MsgAnswer::OK);
                ASSERT_TRUE(window.StartUp({}));
                t.prompter.verifyDone();
            }
            EXPECT_EQ(Bytes(path), theirs);
            // Stopped: neither of the program's files was written; else both were.
            for (const char* own : {"applications/quillmark.desktop", "mime/packages/quillmark-results.xml"}) {
                // The user's file is passed over and the program's remaining names are checked.
                // With the user's quillmark.desktop in place, quillmark-results.xml must not exist
                // either, which shows that both names are examined before the first is written.
                // With a foreign name in place, both of the program's files must be there.
                const QString file = Data() + QLatin1Char('/') + QLatin1String(own);
                if (file != path)
                    EXPECT_EQ(QFileInfo::exists(file), !c.programWrites) << own;
            }
        }
    }
}

// The program's own earlier registration (of a copy at another place) and an install's
// entry, recorded by the install with its checksum: both are the program's to replace,
// and the entry then starts the program from where it is now.
TEST_F(OwnDesktopFilesTest, WhatTheProgramOrAnInstallMadeIsReplaced)
{
    // The line expected whenever the entry has been renewed; it ends in a line break so that a
    // longer command does not match.
    const QByteArray now = "Exec=" + QCoreApplication::applicationFilePath().toUtf8() + " %f\n";
    // Registered before, by the program when it lay elsewhere.
    XdgResultsFileTypes(t.app->folders(), QStringLiteral("/old/place/quillmark")).Register();
    // Makes sure the old entry really is there, or the replacement below would prove nothing.
    ASSERT_TRUE(Bytes(Entry()).contains("Exec=/old/place/quillmark %f\n"));
    RegisterByMenu();
    EXPECT_TRUE(Bytes(Entry()).contains(now));
    // And again, over its own file of this place.
    RegisterByMenu();
    EXPECT_TRUE(Bytes(Entry()).contains(now));

    // Made by an install, whose entry in the program's prefix records it.
    ASSERT_TRUE(QDir(Data()).removeRecursively());
    DefineAsTheInstallerDoes();
    // Read after the installer's entry is written and before the program touches it, so that the
    // recorded checksum is that of the very bytes on disk.
    const QByteArray installed = Bytes(Entry());
    WriteTextFile(
        t.root() + QStringLiteral("/prefix/share/uninstall/Quillmark.ini"),
        "[Uninstall]\n"
            + OwnFileLines({{Entry(), QCryptographicHash::hash(installed, QCryptographicHash::Sha256).toHex()}})
                  .toUtf8());
    RegisterByMenu();
    EXPECT_TRUE(Bytes(Entry()).contains(now));
}

}  // namespace
}  // namespace qm
