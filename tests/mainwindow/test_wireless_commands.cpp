// Scoring > Wireless scoring from the main window: a session started and ended from
// the menus, the results the tables sent taken in on a timer tick, and a session with
// the stand-in server program started for real.

#include "MainFixture.h"

#include "platform/Files.h"
#include "platform/ui/QtServices.h"
#include "program/competition/windows/CheckMappingWindow.h"
#include "program/competition/windows/NumberingSchemeWindow.h"
#include "program/competition/windows/SectionsWindow.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MenuModel.h"
#include "program/reports/OutputSink.h"
#include "program/reports/ScoreGrid.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/WirelessMenuCommands.h"
#include "program/mainwindow/windows/MainWirelessWindows.h"
#include "program/movements/Movement.h"
#include "program/movements/TeamMovementInitialiser.h"
#include "program/movements/WizardSettings.h"
#include "program/scoring/Board.h"
#include "program/scoring/ScoreLine.h"
#include "program/scoring/ModelLinks.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SharedFolder.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptions.h"
#include "program/hands/windows/HandFileDialogs.h"
#include "program/names/windows/GetNamesWindow.h"
#include "program/wireless/WirelessResume.h"
#include "program/wireless/WirelessSession.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/windows/BridgemateOptionsWindow.h"
#include "program/wireless/windows/Bm2OptionsWindow.h"
#include "program/wireless/windows/ConfigureDBWindow.h"
#include "program/wireless/windows/DoubtfulResultWindow.h"
#include "program/wireless/windows/ForceLogoffWindow.h"
#include "program/wireless/windows/ProgressWindow.h"
#include "program/wireless/windows/SelectWirelessTypeWindow.h"
#include "program/wireless/windows/WirelessSystemBox.h"
#include "program/wireless/windows/WirelessStartupProgressWindow.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/FakeTrickpostApp.h"
#include "tests/support/PlantedNames.h"
#include "tests/support/RecordingPrintSurface.h"
#include "wirelessdb/FolderVfs.h"
#include "wirelessdb/Tabulink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace qm {
namespace {

class WirelessWindowTest : public ::testing::Test {
protected:
    WirelessWindowTest()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 7), QTime(19, 0)));
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        session = dynamic_cast<WirelessSession*>(program.wireless.get());
        // No server program is waited for unless a test starts one.
        if (session)
            session->launchWaitMs = 0;
        // Unless a test chooses, a start takes the options as they stand.
        t.dialogs.on<frmBridgemateOptions>("frmBridgemateOptions", [](frmBridgemateOptions& dialog) {
            dialog.OK->click();
            return dialog.result();
        });
        t.dialogs.on<frmBm2Options>("frmBm2Options", [](frmBm2Options& dialog) {
            dialog.OK->click();
            return dialog.result();
        });
    }
    ~WirelessWindowTest() override { t.prompter.verifyDone(); }

    cCompetition& Competition() const { return program.Event().competition; }
    void Trigger(const char* item) { window.action(QString::fromLatin1(item))->trigger(); }
    bool Enabled(const char* item) { return window.action(QString::fromLatin1(item))->isEnabled(); }
    // A generated movement of the choice as section 1 of session 1.
    void Generated(const WizardSettings& w, int boards)
    {
        movementHost.defaultTotalBoards = boards;
        auto m = std::make_shared<cMovement>(
            MovementContext{&Competition(), &program.registry, &movementHost, &program.Event().env});
        m->InitialiseFromWizard(1, w);
        Competition().SetMovement(1, 1, m);
    }
    void Mitchell(int tables, int boards)
    {
        WizardSettings w;
        w.Choice = WizardChoice::Mitchell;
        w.Mitchell.Tables = tables;
        Generated(w, boards);
    }
    // A Mitchell of the tables as a section of a session, the session and section made.
    void MitchellAt(int section, int sessionNo, int tables, int boards)
    {
        Competition().MakeSureSectionExists(sessionNo, section);
        WizardSettings w;
        w.Choice = WizardChoice::Mitchell;
        w.Mitchell.Tables = tables;
        movementHost.defaultTotalBoards = boards;
        auto m = std::make_shared<cMovement>(
            MovementContext{&Competition(), &program.registry, &movementHost, &program.Event().env});
        m->InitialiseFromWizard(1, w);
        m->SetSectionNo(section);
        Competition().SetMovement(section, sessionNo, m);
    }
    // A Swiss pairs round of four tables and six boards as section 1 of the session.
    std::shared_ptr<cMovement> SwissPairsRound(int sessionNo)
    {
        cCompetition& c = Competition();
        c.MakeSureSectionExists(sessionNo, 1);
        WizardSettings settings;
        settings.Choice = WizardChoice::SwissPairs;
        settings.Swiss.Tables = 4;
        settings.Swiss.BoardsPerMatch = 6;
        auto m =
            std::make_shared<cMovement>(MovementContext{&c, &program.registry, &window.state(), &program.Event().env});
        m->InitialiseFromWizard(1, settings);
        c.SetMovement(1, sessionNo, m);
        return m;
    }
    // The menus as the window shows them after a change of the event's sessions.
    void SessionsChanged()
    {
        window.state().SetSessionMenuItems();
        window.Refresh();
    }
    QString Caption(const char* item) { return window.action(QString::fromLatin1(item))->text(); }
    // The reconnect's system choice answered with a click: the system's button, the app ticked or not.
    void ChooseSystem(QRadioButton* WirelessSystemBox::*system, bool app = false)
    {
        t.dialogs.on<frmSelectWirelessType>(QStringLiteral("frmSelectWirelessType"),
                                            [this, system, app](frmSelectWirelessType& dialog) {
                                                ++systemChoices;
                                                (dialog.systems->*system)->setChecked(true);
                                                dialog.systems->oTrickpost->setChecked(app);
                                                QTest::mouseClick(dialog.OK, Qt::LeftButton);
                                                return dialog.result();
                                            });
    }
    // A session started on a new database and disconnected again: the database stays
    // to be reconnected to.
    QString StartedAndDisconnected()
    {
        Trigger("mnuWirelessStart");
        EXPECT_TRUE(session->Connected());
        Trigger("mnuWirelessDisconnect");
        EXPECT_FALSE(session->Connected());
        return session->CurrentWirelessDatabase;
    }
    // The stand-in server as the Bridgemate Pro program, run on the script; true when it
    // is there to be started.
    bool UseStandIn(const QByteArray& script)
    {
        const QString scriptPath = t.root() + QStringLiteral("/script.txt");
        WriteTextFile(scriptPath, script);
        qputenv("QUILLMARK_WIRELESS_SCRIPT", scriptPath.toLocal8Bit());
        qputenv("QUILLMARK_WIRELESS_LOG", StandInLogPath().toLocal8Bit());
        const QString standin =
            QDir(qEnvironmentVariable("QUILLMARK_BUILD_BIN")).filePath(QStringLiteral("wireless_standin"));
        window.state().BridgemateProProgramPath = standin;
        session->SetServerHost(std::make_unique<RuntimeServerHost>(launcher));
        // The stand-in ends soon after it is told to, later on a loaded machine or under
        // the trace: the wait ends as soon as it has gone, with room to spare before the
        // director would be asked.
        session->closeCheckMs = 2000;
        return QFileInfo::exists(standin);
    }
    // A Mitchell whose session this run made and left, and the stand-in server started
    // on its database as by the run before; the database, "" when that failed.
    QString ServerOfTheRunBefore(RuntimeServerHost& before)
    {
        Mitchell(3, 6);
        if (!UseStandIn(QByteArray()))
            return QString();
        const QString standin = window.state().BridgemateProProgramPath;
        // This run makes the database but starts no server of its own.
        window.state().BridgemateProProgramPath.clear();
        const QString db = StartedAndDisconnected();
        window.state().BridgemateProProgramPath = standin;
        if (!before.Start(standin, {QStringLiteral("/f:[") + db + QStringLiteral("]"), QStringLiteral("/s"),
                                    QStringLiteral("/r")}))
            return QString();
        QDeadlineTimer started(30000);
        while (session->GetCurrentBridgemateFile() != db && !started.hasExpired())
            QThread::msleep(20);
        return session->GetCurrentBridgemateFile() == db ? db : QString();
    }
    QString StandInLogPath() const { return t.root() + QStringLiteral("/standin.log"); }
    QString StandInLog() const
    {
        QFile f(StandInLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    int systemChoices = 0;
    cBoard* BoardNo(int board)
    {
        BoardPtr b = program.Event().result.Board(board, 0, 1, false);
        if (!b)
            b = program.Event().result.Board(board, 1, 1, false);
        return b ? &BoardOf(*b) : nullptr;
    }
    int Lines()
    {
        int lines = 0;
        for (int board = 1; board <= 30; ++board)
            if (cBoard* b = BoardNo(board))
                lines += b->ScoreLines();
        return lines;
    }

    // The options dialog answered: the system's button and the app's box, then OK on
    // both pages.
    void ChooseSystems(QRadioButton* WirelessSystemBox::*system, bool app)
    {
        t.dialogs.on<frmBridgemateOptions>("frmBridgemateOptions", [system, app](frmBridgemateOptions& dialog) {
            (dialog.systems->*system)->setChecked(true);
            dialog.systems->oTrickpost->setChecked(app);
            dialog.OK->click();
            return dialog.result();
        });
        t.dialogs.on<frmBm2Options>("frmBm2Options", [](frmBm2Options& dialog) {
            dialog.OK->click();
            return dialog.result();
        });
    }
    // A program file for the Bridgemate Pro server that the fake host starts.
    void ConfigureServer()
    {
        const QString server = t.root() + QStringLiteral("/BMPro.exe");
        WriteTextFile(server, "server");
        window.state().BridgemateProProgramPath = server;
        auto host = std::make_unique<StartRecordingServers>();
        servers = host.get();
        session->SetServerHost(std::move(host));
        session->launchWaitMs = 0;
    }
    // A 3-table Mitchell started with the app alone, no server program.
    void StartWithTheApp()
    {
        Mitchell(3, 6);
        ConfigureServer();
        ChooseSystems(&WirelessSystemBox::oNoBridgemate, true);
        Trigger("mnuWirelessStart");
    }
    void AcceptAnomalies()
    {
        t.dialogs.on(QStringLiteral("qm::AnomaliesWindow"), [](QDialog&) { return int(QDialog::Accepted); });
    }

    // Servers that never run; the programs started are kept.
    struct StartRecordingServers : WirelessServerHost {
        QStringList started;
        std::optional<QString> Find(WirelessServerKind) override { return std::nullopt; }
        void Close(WirelessServerKind) override {}
        bool Start(const QString& path, const QStringList&) override
        {
            started << path;
            return true;
        }
    };

    TestContext t;
    // Starts the stand-in server for the tests that run it.
    QtProcessLauncher launcher;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    StartRecordingServers* servers = nullptr;
    // The program's own wireless control, not the fake: the main window makes it.
    bool ownWireless = (program.wireless = std::make_unique<NoWireless>(), true);
    MainWindow window{t.ui, program};
    FakeMovementHost movementHost;
    WirelessSession* session = nullptr;
};

TEST_F(WirelessWindowTest, StartsAndEndsASessionFromTheMenusAndPollsOnTheTick)
{
    ASSERT_NE(session, nullptr);
    const QStringList withoutCommand = window.state().Menus.ItemsWithoutCommand();
    for (const char* item : {"mnuWirelessStart", "mnuWirelessDisconnect"})
        EXPECT_FALSE(withoutCommand.contains(item)) << item;
    Mitchell(3, 6);
    EXPECT_TRUE(Enabled("mnuWirelessStart"));
    EXPECT_FALSE(Enabled("mnuWirelessDisconnect"));

    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(session->CurrentWirelessDatabase,
              QDir(window.state().program.wireless->FolderText()).filePath(QStringLiteral("Mar 7, 2012.bws")));
    EXPECT_FALSE(Enabled("mnuWirelessStart"));
    EXPECT_TRUE(Enabled("mnuWirelessDisconnect"));
    EXPECT_FALSE(Enabled("mnuOpen"));
    EXPECT_NE(window.state().ExpectedResultList(), nullptr);

    session->Link().SetResultEx(1, 1, 1, 1, 1, 1, 4, 0, QStringLiteral("N"), QStringLiteral("3NT"), QStringLiteral("="),
                                QStringLiteral("H7"));
    window.state().Commands().TimerTick();
    ASSERT_NE(BoardNo(1), nullptr);
    EXPECT_EQ(BoardNo(1)->NSScore(1), 400);
    EXPECT_TRUE(window.state().ResultsChangedSinceSave);

    // Disconnecting rescores, and the incomplete boards are anomalies now.
    int anomalies = 0;
    t.dialogs.on(QStringLiteral("qm::AnomaliesWindow"), [&anomalies](QDialog&) {
        ++anomalies;
        return int(QDialog::Accepted);
    });
    Trigger("mnuWirelessDisconnect");
    EXPECT_EQ(anomalies, 1);
    EXPECT_FALSE(session->Connected());
    EXPECT_TRUE(Enabled("mnuWirelessStart"));
    EXPECT_FALSE(Enabled("mnuWirelessDisconnect"));
    EXPECT_TRUE(Enabled("mnuOpen"));
}

// A wireless folder recorded and since removed (tidied away, a drive unmounted): the
// start opens Set Up on that folder, saying why; Cancel ends the start, OK makes the
// folder and the start goes on.
TEST_F(WirelessWindowTest, ARemovedWirelessFolderOpensSetUpOnItWithTheReason)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    const QString gone = t.root() + QStringLiteral("/removed/bws");
    session->SetDatabaseFolder(gone);
    ASSERT_FALSE(QFileInfo::exists(gone));
    const QString reason = QStringLiteral("The wireless folder ") + gone + QStringLiteral(" does not exist.");
    for (const bool ok : {false, true}) {
        QString shownFolder;
        QString shownReason;
        t.dialogs.on<frmConfigureDB>("frmConfigureDB", [&](frmConfigureDB& dialog) {
            shownFolder = dialog.dbFolder->text();
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                if (label->isVisibleTo(&dialog) && label->text().startsWith(QStringLiteral("The wireless folder")))
                    shownReason = label->text();
            (ok ? dialog.OK : dialog.Cancel)->click();
            return dialog.result();
        });
        if (!ok)
            t.prompter.expect("Cannot Start Wireless Scoring", "Wireless scoring interface not configured.",
                              MsgAnswer::OK);
        ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
        Trigger("mnuWirelessStart");
        EXPECT_EQ(shownFolder, gone) << ok;
        EXPECT_EQ(shownReason, reason) << ok;
        EXPECT_EQ(session->Connected(), ok);
    }
    EXPECT_TRUE(QFileInfo(gone).isDir());
    EXPECT_EQ(QFileInfo(session->CurrentWirelessDatabase).path(), gone);
}

TEST_F(WirelessWindowTest, TheSuspiciousResultWindowAnswersYesWithRepeat)
{
    MainWirelessWindows windows(t.ui, program, &window);
    t.dialogs.on(QStringLiteral("qm::frmSuspectResult"), [](QDialog& dialog) {
        auto& suspect = dynamic_cast<frmSuspectResult&>(dialog);
        EXPECT_EQ(suspect.windowTitle(), QStringLiteral("Suspicious Result Read"));
        EXPECT_EQ(suspect.WhichOne->text(), QStringLiteral("Board 5, Table 2: NS=1, EW=2"));
        suspect.cbRepeat->setChecked(true);
        suspect.YesButton->click();
        EXPECT_TRUE(suspect.YesResponse);
        EXPECT_TRUE(suspect.ClosedTidily);
        return QDialog::Accepted;
    });
    bool repeat = false;
    EXPECT_TRUE(windows.AskSuspectResult(QStringLiteral("Board 5, Table 2: NS=1, EW=2"), repeat));
    EXPECT_TRUE(repeat);

    frmWirelessStartupProgress log;
    log.Append(QStringLiteral("a"));
    log.Append(QStringLiteral("b"));
    EXPECT_EQ(log.Log(), QStringLiteral("a\r\nb"));
    EXPECT_TRUE(log.tbProgress->toPlainText().endsWith(QStringLiteral("b")));
}

TEST_F(WirelessWindowTest, StartAsksTheOptionsAndTheirSystemsReachTheSession)
{
    Mitchell(3, 6);
    ConfigureServer();
    // Bridgemate 2 without the app: both pages, and the server is started.
    ChooseSystems(&WirelessSystemBox::oBridgemate2, false);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    ASSERT_EQ(t.dialogs.runs().size(), 2u);
    EXPECT_EQ(servers->started, QStringList{window.state().BridgemateProProgramPath});
    EXPECT_EQ(session->Link().BridgemateVersion(), 2);
    EXPECT_EQ(session->TrickpostExchange(), nullptr);
    AcceptAnomalies();
    Trigger("mnuWirelessDisconnect");

    // Cancelled: nothing starts.
    t.dialogs.on<frmBridgemateOptions>("frmBridgemateOptions", [](frmBridgemateOptions& dialog) {
        dialog.Cancel->click();
        return dialog.result();
    });
    Trigger("mnuWirelessStart");
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(servers->started.size(), 1);
    // A cancelled start leaves the progress window's item as at start-up: enabled,
    // saying that nothing runs.
    ASSERT_TRUE(Enabled("mnuViewProgress"));
    t.prompter.expect(QStringLiteral("Wireless scoring not started"),
                      QStringLiteral("You need to start wireless scoring before you can monitor"), MsgAnswer::OK);
    Trigger("mnuViewProgress");
    t.prompter.verifyDone();
}

// Start Wireless System writes its files through its registered output, the one writer
// of what a start writes, into the wireless folder under the database's name: the
// database the session then plays on holds the rows that output writes given the same
// choices into a folder of its own, and the app's files are its files byte for byte.
TEST_F(WirelessWindowTest, TheStartWritesItsFilesThroughItsRegisteredOutput)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    ConfigureServer();
    // Without the app first: the app's files stay in the folder after it.
    for (const bool app : {false, true}) {
        SCOPED_TRACE(app ? "with the app" : "without the app");
        ChooseSystems(&WirelessSystemBox::oBridgemate2, app);
        CommandRegistry& commands = window.state().Menus.commands;
        const CommandOutput original = *commands.Output(QStringLiteral("mnuWirelessStart"));
        std::optional<OutputChoices> ran;
        std::optional<WirelessStartOptions> options;
        QString ranFolder;
        commands.RegisterOutput(QStringLiteral("mnuWirelessStart"),
                                [&](OutputTarget& target, const OutputChoices& choices) {
                                    ran = choices;
                                    if (choices.wirelessStart)
                                        options = *choices.wirelessStart;
                                    ranFolder = target.folder;
                                    original(target, choices);
                                });
        Trigger("mnuWirelessStart");
        commands.RegisterOutput(QStringLiteral("mnuWirelessStart"), original);
        ASSERT_TRUE(session->Connected());
        ASSERT_TRUE(ran.has_value()) << "the start wrote its files without its registered output";
        const QString folder = session->Link().DatabaseFolder();
        EXPECT_EQ(QDir(ranFolder), QDir(folder));
        ASSERT_EQ(QDir(folder).filePath(ran->fileName), session->CurrentWirelessDatabase);
        ASSERT_TRUE(options.has_value());
        EXPECT_EQ(options->UseAndroidTrickpost, app);
        EXPECT_EQ(options->SelectedBridgemateVersion, 2);
        ran->wirelessStart = &*options;
        const QStringList rows = session->Link().RowsAsText(0);
        // Looked at through the folder's descriptor, as the shared folder's rules ask.
        const auto appFiles = [](const QString& in) {
            std::map<QString, QByteArray> files;
            const FakeTrickpostApp reader(in, QString());
            for (const QString& name : SharedFolder(in).list({QStringLiteral("tp*.xml")}))
                files[name] = reader.read(name);
            return files;
        };
        const std::map<QString, QByteArray> started = appFiles(folder);
        EXPECT_EQ(started.empty(), !app);
        AcceptAnomalies();
        Trigger("mnuWirelessDisconnect");

        // The output given the same choices, into a folder of its own.
        QTemporaryDir elsewhere;
        StringHtmlSink text;
        RecordingPrintSurface print;
        OutputTarget target{text, print, elsewhere.path()};
        commands.WriteOutput(QStringLiteral("mnuWirelessStart"), target, *ran);
        Tabulink written(TabulinkEnvironment{t.app->settings(), t.clock, nullptr});
        written.SetDatabaseFullPath(QDir(elsewhere.path()).filePath(ran->fileName));
        EXPECT_EQ(written.RowsAsText(0), rows);
        EXPECT_EQ(appFiles(elsewhere.path()), started);
        // Each start on a database of its own.
        SharedFolder(folder).remove(QFileInfo(session->CurrentWirelessDatabase).fileName());
    }
}

TEST_F(WirelessWindowTest, TheAppAloneStartsNoServerAndTheExchangeFollowsTheSession)
{
    StartWithTheApp();
    ASSERT_TRUE(session->Connected());
    // "BX ": no server program; the app's first files are in the database's folder.
    EXPECT_TRUE(servers->started.isEmpty());
    EXPECT_EQ(session->Link().BridgemateVersion(), 0);
    TrickpostInterface* trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    ASSERT_TRUE(trickpost->TrickpostMode());
    EXPECT_EQ(program.Event().env.trickpost, trickpost);
    EXPECT_EQ(QDir(trickpost->SharedFolder()), QDir(window.state().program.wireless->FolderText()));
    FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
    EXPECT_TRUE(app.read(QStringLiteral("tpInfo.xml")).contains("compid=\"" + trickpost->CompetitionID().toLatin1()));
    EXPECT_TRUE(app.exists(QStringLiteral("tpNames.xml")));
    EXPECT_TRUE(app.exists(QStringLiteral("tpComps.xml")));
    EXPECT_TRUE(app.exists(QStringLiteral("tpCompState.xml")));

    // A result the app drops in is entered on the next tick, and the rescore writes the
    // board's file for the app.
    const auto* mitchell = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(mitchell, nullptr);
    const int board = mitchell->BoardsAtTable(1, 1).Item(1);
    const int ns = mitchell->NSAtTable(1, 1, false);
    const int ew = mitchell->EWAtTable(1, 1, false);
    app.sendResult(QStringLiteral("1"), QStringLiteral("1:1:1:%1:%2:%3:0:0:3NT:N:=:").arg(board).arg(ns).arg(ew));
    window.state().Commands().TimerTick();
    EXPECT_FALSE(app.exists(QStringLiteral("tpBoard-1.txt")));
    ASSERT_NE(BoardNo(board), nullptr);
    ASSERT_EQ(BoardNo(board)->ScoreLines(), 1);
    ASSERT_EQ(board, 1);
    EXPECT_EQ(BoardNo(board)->NSScore(1), 400);
    QCoreApplication::processEvents();
    const QStringList boardFiles = QDir(trickpost->SharedFolder()).entryList({QStringLiteral("tpResults-*.xml")});
    ASSERT_EQ(boardFiles.size(), 1) << boardFiles.join(u' ').toStdString();
    EXPECT_TRUE(app.read(boardFiles.at(0)).contains("<result ns=\"1\"  ew=\"4\" contract=\"3NT=N\" score=\"400\"/>"))
        << app.read(boardFiles.at(0)).constData();

    // Disconnecting stops the exchange: the app sees no event running.
    AcceptAnomalies();
    Trigger("mnuWirelessDisconnect");
    EXPECT_FALSE(trickpost->TrickpostMode());
    EXPECT_FALSE(app.exists(QStringLiteral("tpInfo.xml")));
    EXPECT_EQ(session->TrickpostExchange(), nullptr);
    EXPECT_EQ(program.Event().env.trickpost, nullptr);
}

// The app's road: a result a device sends that would give a pair a second line on the
// board (its own line keyed with the East-West pair of the board's other table) is not
// stored on the tick, and the poll's report names the board, the pairs and every line
// it clashes with. The board keeps one line per pair.
TEST_F(WirelessWindowTest, AResultFromTheAppThatWouldGiveAPairTwoLinesIsNotStoredAndIsNamed)
{
    StartWithTheApp();
    ASSERT_TRUE(session->Connected());
    TrickpostInterface* trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
    const auto* mitchell = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(mitchell, nullptr);
    const int board = mitchell->BoardsAtTable(1, 1).Item(1);
    struct Played {
        int table, round, ns, ew;
    };
    std::vector<Played> plays;
    for (int round = 1; round <= 3; ++round)
        for (int table = 1; table <= 3; ++table)
            if (mitchell->BoardsAtTable(table, round).Contains(board))
                plays.push_back(
                    {table, round, mitchell->NSAtTable(table, round, false), mitchell->EWAtTable(table, round, false)});
    ASSERT_GE(plays.size(), 2u);
    const auto send = [&](const QString& name, const Played& p, int ew, const char* result) {
        app.sendResult(name, QStringLiteral("1:%1:%2:%3:%4:%5:0:0:3NT:N:%6:")
                                 .arg(p.table)
                                 .arg(p.round)
                                 .arg(board)
                                 .arg(p.ns)
                                 .arg(ew)
                                 .arg(QLatin1StringView(result)));
    };
    send(QStringLiteral("1"), plays[0], plays[0].ew, "=");
    send(QStringLiteral("2"), plays[1], plays[1].ew, "=");
    window.state().Commands().TimerTick();
    ASSERT_NE(BoardNo(board), nullptr);
    ASSERT_EQ(BoardNo(board)->ScoreLines(), 2);

    const QString report = QStringLiteral(
                               "Result of %1 v. %2 on board %3 clashes with the results of %1 v. %4 and %5 "
                               "v. %2 and has not been stored")
                               .arg(plays[0].ns)
                               .arg(plays[1].ew)
                               .arg(board)
                               .arg(plays[0].ew)
                               .arg(plays[1].ns);
    Trigger("mnuViewProgress");
    frmProgress* progress = window.wirelessWindows().ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->lblNotStored->isVisibleTo(progress));
    t.prompter.expect(QStringLiteral("Wireless Scoring Error"), report, MsgAnswer::OK);
    send(QStringLiteral("3"), plays[0], plays[1].ew, "+1");
    window.state().Commands().TimerTick();
    t.prompter.verifyDone();
    // The progress window keeps the report in sight.
    EXPECT_EQ(window.wirelessCommands().Progress().NotStored(), QStringList{report});
    EXPECT_TRUE(progress->lblNotStored->isVisibleTo(progress));
    EXPECT_EQ(progress->lblNotStored->text(), QStringLiteral("Results not stored:\n") + report);
    const cBoard& held = *BoardNo(board);
    ASSERT_EQ(held.ScoreLines(), 2);
    for (int line = 1; line <= 2; ++line) {
        const bool first = held.NSPair(line) == plays[0].ns;
        EXPECT_EQ(held.EWPair(line), first ? plays[0].ew : plays[1].ew);
        EXPECT_EQ(held.NSScore(line), 400);
    }
    AcceptAnomalies();
    Trigger("mnuWirelessDisconnect");
}

// With the app, session 2 is played while the director shows either session: the app
// numbers its rounds on from session 1, as the event file gives them, and each result
// goes into session 2's round at its table; the files the app reads stay session 2's
// (rounds, next rounds, travellers); showing session 1 raises no error box (the app's
// ranking is the last session's, which a run up to session 1 has not made).
TEST_F(WirelessWindowTest, WithTheAppTheLastSessionIsPlayedWhicheverSessionIsShown)
{
    StartWithTheApp();
    ASSERT_TRUE(session->Connected());
    MitchellAt(1, 2, 3, 6);
    program.Event().result.ResetSessionScoringInfo(2);
    program.Event().result.SetCurrentSession(2);
    SessionsChanged();
    Trigger("mnuAddSessionBridgemate");
    ASSERT_EQ(session->Link().LastSessionInDatabase(), 2);
    TrickpostInterface* trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
    const auto* second = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 2).get());
    ASSERT_NE(second, nullptr);

    // Round 4 of the evening is session 2's round 1; table 1 sends while session 2 is
    // shown, table 2 while session 1 is.
    for (const auto& [table, shown] : {std::pair{1, 2}, std::pair{2, 1}}) {
        Trigger(shown == 1 ? "mnuSessionSelect1" : "mnuSessionSelect2");
        ASSERT_EQ(program.Event().result.CurrentSession(), shown);
        const cIntegerList boards = second->BoardsAtTable(table, 1);
        for (int i = 1; i <= boards.Count(); ++i)
            app.sendResult(QStringLiteral("%1-%2").arg(table).arg(i), QStringLiteral("1:%1:4:%2:%3:%4:0:0:3NT:N:=:")
                                                                          .arg(table)
                                                                          .arg(boards.Item(i))
                                                                          .arg(second->NSAtTable(table, 1, false))
                                                                          .arg(second->EWAtTable(table, 1, false)));
        window.state().Commands().TimerTick();
        EXPECT_EQ(program.Event().result.CurrentSession(), shown);
        for (int i = 1; i <= boards.Count(); ++i) {
            const BoardPtr played = program.Event().result.Board(boards.Item(i), 0, 2, false);
            ASSERT_TRUE(played) << table;
            EXPECT_EQ(BoardOf(*played).ScoreLines(), 1) << table;
        }
        EXPECT_EQ(session->Link().FirstIncompleteRound(1, static_cast<qint16>(table), 2), 2) << table;
    }
    // Session 1 still shown, a device takes table 3: it is given session 2's rounds, the
    // tables that finished round 4 go on to round 5, and both tables' travellers hold
    // their results.
    app.requestTable(QStringLiteral("dev1"), QStringLiteral("#1:3"));
    window.state().Commands().TimerTick();
    ASSERT_EQ(trickpost->GetTableOwnerID(1, 3), QStringLiteral("dev1"));
    const QByteArray info = app.read(QStringLiteral("tpInfo.xml"));
    EXPECT_TRUE(info.contains("<table number=\"3\" owner=\"dev1\">")) << info.constData();
    EXPECT_TRUE(info.contains("<round number=\"6\"")) << info.constData();
    const QByteArray state = app.read(QStringLiteral("tpCompState.xml"));
    for (const char* table : {"<table number=\"1\" nextround=\"5\"/>", "<table number=\"2\" nextround=\"5\"/>",
                              "<table number=\"3\" nextround=\"4\"/>"})
        EXPECT_TRUE(state.contains(table)) << state.constData();
    for (int table = 1; table <= 2; ++table) {
        const cIntegerList boards = second->BoardsAtTable(table, 1);
        for (int i = 1; i <= boards.Count(); ++i) {
            const QByteArray traveller = app.read(QStringLiteral("tpResults-%1.xml").arg(boards.Item(i)));
            EXPECT_TRUE(traveller.contains("<result ")) << traveller.constData();
        }
    }
    cDatabase check;
    check.SetDatabaseFilePath(session->CurrentWirelessDatabase);
    cDatabase::Hold hold(check);
    Recordset rounds = check.OpenRecordset(QStringLiteral("SELECT DISTINCT Round FROM ReceivedData"));
    ASSERT_FALSE(rounds.AtEnd());
    EXPECT_EQ(rounds.ValueAt(0).toInt(), 4);
    rounds.MoveNext();
    EXPECT_TRUE(rounds.AtEnd());
    t.prompter.verifyDone();
}

// The other way round: session 2 (four tables) is made and shown while the tables still
// play session 1 (three tables; the wireless database holds session 1 alone). Each
// result the app sends goes into session 1's round at its table, whichever session is
// shown, and session 2 gets none; the files the app reads stay session 1's (its three
// tables and rounds, its pairs, the next rounds, the travellers).
TEST_F(WirelessWindowTest, WithTheAppTheFirstSessionIsPlayedWhileTheSecondIsShown)
{
    StartWithTheApp();
    ASSERT_TRUE(session->Connected());
    MitchellAt(1, 2, 4, 8);
    program.Event().result.ResetSessionScoringInfo(2);
    SessionsChanged();
    ASSERT_EQ(session->Link().LastSessionInDatabase(), 1);
    TrickpostInterface* trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
    const auto* first = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(first, nullptr);
    const auto lines = [this](int board, int sessionNo) {
        for (int box : {0, 1})
            if (const BoardPtr b = program.Event().result.Board(board, box, sessionNo, false))
                return BoardOf(*b).ScoreLines();
        return 0;
    };

    // Table 1 sends round 1 while session 2 is shown, table 2 while session 1 is.
    for (const auto& [table, shown] : {std::pair{1, 2}, std::pair{2, 1}}) {
        Trigger(shown == 1 ? "mnuSessionSelect1" : "mnuSessionSelect2");
        ASSERT_EQ(program.Event().result.CurrentSession(), shown);
        const cIntegerList boards = first->BoardsAtTable(table, 1);
        ASSERT_GT(boards.Count(), 0);
        for (int i = 1; i <= boards.Count(); ++i)
            app.sendResult(QStringLiteral("%1-%2").arg(table).arg(i), QStringLiteral("1:%1:1:%2:%3:%4:0:0:3NT:N:=:")
                                                                          .arg(table)
                                                                          .arg(boards.Item(i))
                                                                          .arg(first->NSAtTable(table, 1, false))
                                                                          .arg(first->EWAtTable(table, 1, false)));
        window.state().Commands().TimerTick();
        EXPECT_EQ(program.Event().result.CurrentSession(), shown);
        for (int i = 1; i <= boards.Count(); ++i) {
            EXPECT_EQ(lines(boards.Item(i), 1), 1) << "table " << table << ", board " << boards.Item(i);
            EXPECT_EQ(lines(boards.Item(i), 2), 0) << "table " << table << ", board " << boards.Item(i);
        }
        EXPECT_EQ(session->Link().FirstIncompleteRound(1, static_cast<qint16>(table), 1), 2) << table;
    }
    // Session 2 shown again, a device takes table 3: it is given session 1's rounds, and
    // the tables that finished round 1 go on to round 2.
    Trigger("mnuSessionSelect2");
    app.requestTable(QStringLiteral("dev1"), QStringLiteral("#1:3"));
    window.state().Commands().TimerTick();
    ASSERT_EQ(trickpost->GetTableOwnerID(1, 3), QStringLiteral("dev1"));
    const QByteArray info = app.read(QStringLiteral("tpInfo.xml"));
    EXPECT_TRUE(info.contains("<table number=\"3\" owner=\"dev1\">")) << info.constData();
    EXPECT_TRUE(info.contains("<round number=\"3\"")) << info.constData();
    EXPECT_FALSE(info.contains("<round number=\"4\"")) << info.constData();
    EXPECT_FALSE(info.contains("<table number=\"4\"")) << info.constData();
    const QByteArray pairs = app.read(QStringLiteral("tpComps.xml"));
    EXPECT_TRUE(pairs.contains("<comp number=\"6\"")) << pairs.constData();
    EXPECT_FALSE(pairs.contains("<comp number=\"8\"")) << pairs.constData();
    const QByteArray state = app.read(QStringLiteral("tpCompState.xml"));
    for (const char* table : {"<table number=\"1\" nextround=\"2\"/>", "<table number=\"2\" nextround=\"2\"/>",
                              "<table number=\"3\" nextround=\"1\"/>"})
        EXPECT_TRUE(state.contains(table)) << state.constData();
    for (int table = 1; table <= 2; ++table) {
        const cIntegerList boards = first->BoardsAtTable(table, 1);
        for (int i = 1; i <= boards.Count(); ++i) {
            const QByteArray traveller = app.read(QStringLiteral("tpResults-%1.xml").arg(boards.Item(i)));
            EXPECT_TRUE(traveller.contains("<result ")) << traveller.constData();
        }
    }
    t.prompter.verifyDone();
}

// Reconnected with the app, the app learns where each table is from the results already
// in: table 1 finished round 1 before the break, so round 2 is next there.
TEST_F(WirelessWindowTest, ReconnectedWithTheAppATableWithItsRoundInIsOnItsNextRound)
{
    ASSERT_NE(session, nullptr);
    StartWithTheApp();
    ASSERT_TRUE(session->Connected());
    TrickpostInterface* trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    const auto* mitchell = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(mitchell, nullptr);
    const int ns = mitchell->NSAtTable(1, 1, false);
    const int ew = mitchell->EWAtTable(1, 1, false);
    {
        FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
        const cIntegerList boards = mitchell->BoardsAtTable(1, 1);
        for (int i = 1; i <= boards.Count(); ++i)
            app.sendResult(QString::number(i),
                           QStringLiteral("1:1:1:%1:%2:%3:0:0:3NT:N:=:").arg(boards.Item(i)).arg(ns).arg(ew));
        window.state().Commands().TimerTick();
    }
    AcceptAnomalies();
    Trigger("mnuWirelessDisconnect");
    ASSERT_FALSE(session->Connected());

    ChooseSystem(&WirelessSystemBox::oNoBridgemate, true);
    Trigger("mnuWirelessReconnect");
    ASSERT_TRUE(session->Connected());
    trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    ASSERT_TRUE(trickpost->TrickpostMode());
    FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
    const QByteArray state = app.read(QStringLiteral("tpCompState.xml"));
    EXPECT_TRUE(state.contains("<table number=\"1\" nextround=\"2\"/>")) << state.constData();
    EXPECT_TRUE(state.contains("<table number=\"2\" nextround=\"1\"/>")) << state.constData();
}

TEST_F(WirelessWindowTest, WithoutAFullCardACardIsAskedForFirst)
{
    // The event's Mitchell kept as a card on disk; the event has no movement yet.
    Mitchell(3, 6);
    const QString card = t.root() + QStringLiteral("/card.movement");
    dynamic_cast<const cMovement&>(*Competition().GetMovement(1, 1)).SaveAsMovementFile(card, t.prompter);
    Competition().SetMovement(1, 1, nullptr);
    ASSERT_NE(Competition().MovementType(), MovementKind::kFullCards);
    const QString needed =
        QStringLiteral("You must load a valid full movement card before scoring with wireless scoring");

    // No card chosen: nothing starts.
    t.prompter.expect(QStringLiteral("Movement Card Needed"), needed, MsgAnswer::OK);
    t.files.answer(QString());
    Trigger("mnuWirelessStart");
    t.prompter.verifyDone();
    EXPECT_FALSE(session->Connected());
    EXPECT_TRUE(t.dialogs.runs().empty());

    // A card chosen: the missing pairs are asked, then the session starts on it.
    t.prompter.expect(QStringLiteral("Movement Card Needed"), needed, MsgAnswer::OK);
    t.files.answer(card);
    t.dialogs.on(QStringLiteral("frmMissing"), [](QDialog&) { return int(QDialog::Rejected); });
    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(Competition().MovementType(), MovementKind::kFullCards);
    ASSERT_GE(t.dialogs.runs().size(), 2u);
    EXPECT_EQ(t.dialogs.runs().front().className, QStringLiteral("frmMissing"));
    EXPECT_EQ(t.dialogs.runs().back().className, QStringLiteral("frmBridgemateOptions"));
}

TEST_F(WirelessWindowTest, AServerFoundAtItsDefaultPlaceIsTheProgramsPathAtOnce)
{
    const QString found =
        QDir(t.app->folders().path(Folder::ProgramFiles)).filePath(QStringLiteral("Bridgemate Pro/BMPro.exe"));
    QDir().mkpath(QFileInfo(found).path());
    WriteTextFile(found, "server");
    window.state().BridgemateProProgramPath = t.root() + QStringLiteral("/moved/BMPro.exe");
    EXPECT_TRUE(session->WirelessInterfaceConfigured());
    EXPECT_EQ(window.state().BridgemateProProgramPath, found);
    EXPECT_EQ(program.registry.GetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Bridgemate Pro"), {}),
              found);
}

TEST_F(WirelessWindowTest, ScoresAlreadyHeldReachTheDatabaseOnConnecting)
{
    Mitchell(3, 6);
    const auto* mitchell = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(mitchell, nullptr);
    const int ns = mitchell->NSAtTable(1, 1, false);
    const int ew = mitchell->EWAtTable(1, 1, false);
    cBoard& board = BoardOf(*program.Event().result.Board(1, 1, 1, true));
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    ASSERT_EQ(board.AddScore(ns, ew, 400, QStringLiteral("3NT=N"), kPlayed, true, 0, 0, 0, QString()),
              boardcode::kStored);
    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    {
        cDatabase check;
        check.SetDatabaseFilePath(session->CurrentWirelessDatabase);
        cDatabase::Hold hold(check);
        Recordset rs =
            check.OpenRecordset(QStringLiteral("SELECT Board, PairNS, PairEW, Contract, Result FROM ReceivedData"));
        ASSERT_FALSE(rs.AtEnd());
        EXPECT_EQ(rs.ValueAt(0).toInt(), 1);
        EXPECT_EQ(rs.ValueAt(1).toInt(), ns);
        EXPECT_EQ(rs.ValueAt(2).toInt(), ew);
        EXPECT_EQ(rs.ValueAt(3).toString(), QStringLiteral("3NT"));
        rs.MoveNext();
        EXPECT_TRUE(rs.AtEnd());
    }
}

TEST_F(WirelessWindowTest, UnlockingAnAppTableNamesTheDeviceAndTellsIt)
{
    Mitchell(3, 6);
    ChooseSystems(&WirelessSystemBox::oNoBridgemate, true);
    QDir().mkpath(window.state().program.wireless->FolderText());
    ASSERT_TRUE(PutFileBytes(window.state().program.wireless->FolderText() + QStringLiteral("/AndroidDeviceList.txt"),
                             "0718=Blue tablet\r\n"));
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    session->Link().LogOnTableEx(1, 2, true, QStringLiteral("DEV0718"));
    t.dialogs.on(QStringLiteral("frmForceLogoff"), std::function<int(frmForceLogoff&)>([&](frmForceLogoff& w) {
                     EXPECT_EQ(w.fgLoggedOnTables->rowCount(), 1);
                     EXPECT_EQ(w.fgLoggedOnTables->item(0, 2)->text(), QStringLiteral("Blue tablet"));
                     w.PickRow(1);
                     t.prompter.expect(QStringLiteral("Log off table"), QStringLiteral("table A2?"), MsgAnswer::Yes);
                     w.bReplace->click();
                     return w.result();
                 }));
    Trigger("mnuWirelessUnlock");
    EXPECT_EQ(session->Link().getTableOwnerID(1, 2), QString());
    FakeTrickpostApp app(session->Trickpost()->SharedFolder(), session->Trickpost()->CompetitionID());
    EXPECT_EQ(app.answer(QStringLiteral("DEV0718")), QStringLiteral("X"));
}

// A late pair makes session 2 a table larger; the tables play it while the director
// shows session 1, and its fourth table is there to be logged off.
TEST_F(WirelessWindowTest, UnlockListsTheTablesOfTheSessionPlayed)
{
    Mitchell(3, 6);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    MitchellAt(1, 2, 4, 8);
    program.Event().result.ResetSessionScoringInfo(2);
    SessionsChanged();
    Trigger("mnuAddSessionBridgemate");
    ASSERT_EQ(session->Link().LastSessionInDatabase(), 2);
    ASSERT_EQ(program.Event().result.CurrentSession(), 1);
    session->Link().LogOnTableEx(1, 4, true, QStringLiteral("BM4"));
    t.dialogs.on(QStringLiteral("frmForceLogoff"), std::function<int(frmForceLogoff&)>([&](frmForceLogoff& w) {
                     EXPECT_EQ(w.fgLoggedOnTables->rowCount(), 1);
                     if (w.fgLoggedOnTables->rowCount() != 1)
                         return int(QDialog::Rejected);
                     EXPECT_EQ(w.fgLoggedOnTables->item(0, 1)->text(), QStringLiteral("4"));
                     w.PickRow(1);
                     t.prompter.expect(QStringLiteral("Log off table"), QStringLiteral("table A4?"), MsgAnswer::Yes);
                     w.bOK->click();
                     return w.result();
                 }));
    Trigger("mnuWirelessUnlock");
    EXPECT_EQ(session->Link().getTableOwnerID(1, 4), QString());
}

// The published 4-table Howell of 21 boards: round 1 at table 1 boards 1-3, 8 v 1;
// table 2 boards 4-6, 6 v 5; table 3 boards 7-9, 4 v 2; table 4 boards 13-15, 7 v 3.

TEST_F(WirelessWindowTest, EndToEndWithTheStandInServer)
{
    WizardSettings w;
    w.Choice = WizardChoice::Howell;
    w.Howell.Tables = 4;
    w.Howell.TotalBoards = 21;
    w.Howell.Grid = {{1, 8, 1}, {4, 6, 5}, {7, 4, 2}, {13, 7, 3}};
    Generated(w, 21);
    const auto* howell = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(howell, nullptr);
    ASSERT_EQ(howell->NSAtTable(1, 1, false), 8);
    ASSERT_EQ(howell->EWAtTable(1, 1, false), 1);

    // Rounds 1 and 2 at once, round 3 a result every 100 ms once the first tick is over.
    const QString roundThree = t.root() + QStringLiteral("/round3");
    QStringList script;
    for (int round = 1; round <= 3; ++round)
        for (int table = 1; table <= 4; ++table) {
            if (round == 3 && table == 1)
                script << QStringLiteral("until ") + roundThree;
            const cIntegerList boards = howell->BoardsAtTable(table, round);
            for (int i = 1; i <= boards.Count(); ++i) {
                if (round == 3)
                    script << QStringLiteral("wait 100");
                script << QStringLiteral("result 1 1 %1 %2 %3 %4 %5 N 3NT = H7")
                              .arg(round)
                              .arg(table)
                              .arg(boards.Item(i))
                              .arg(howell->NSAtTable(table, round, false))
                              .arg(howell->EWAtTable(table, round, false));
            }
        }
    ASSERT_TRUE(UseStandIn(script.join(QLatin1Char('\n')).toUtf8()));
    auto logText = [this] { return StandInLog(); };
    auto waitFor = [&logText](const QString& line) {
        QDeadlineTimer deadline(60000);
        while (!logText().contains(line) && !deadline.hasExpired())
            QThread::msleep(20);
        return logText().contains(line);
    };

    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    const QString db = session->CurrentWirelessDatabase;
    ASSERT_TRUE(waitFor(QStringLiteral("committed 24\n")));
    const QString log = logText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("argv /f:[") + db + QStringLiteral("] /s /r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" BM2PINcode=9153"))) << log.toStdString();
    EXPECT_EQ(session->GetCurrentBridgemateFile(), db);

    window.state().Commands().TimerTick();
    EXPECT_EQ(Lines(), 24);
    ASSERT_NE(BoardNo(1), nullptr);
    EXPECT_EQ(BoardNo(1)->NSPair(1), 8);
    EXPECT_EQ(BoardNo(1)->EWPair(1), 1);
    EXPECT_EQ(BoardNo(1)->NSScore(1), 400);
    // The grid has a column for each board two tables have played: 4 to 9.
    EventScoring scoring(program);
    scoring.ScoreUp();
    std::vector<int> gridBoards;
    for (const GridColumn& column : CollectGrid(EventPaneQueries(scoring), 1, false).columns)
        gridBoards.push_back(column.board);
    EXPECT_EQ(gridBoards, (std::vector<int>{4, 5, 6, 7, 8, 9}));
    WriteTextFile(roundThree, QByteArray());

    // Killed in the middle of round 3: one tick takes in every row it committed.
    ASSERT_TRUE(waitFor(QStringLiteral("committed 27\n")));
    QFile record(RuntimeServerHost::RecordPath(WirelessServerKind::kBridgematePro));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const qint64 pid = QJsonDocument::fromJson(record.readAll()).object().value(QStringLiteral("pid")).toInteger();
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    QDeadlineTimer gone(20000);
    while (::kill(static_cast<pid_t>(pid), 0) == 0 && !gone.hasExpired())
        QThread::msleep(20);
    // The kill can fall between a row's commit and its log line: the database itself
    // says what was committed.
    int committed = 0;
    {
        cDatabase check;
        check.SetDatabaseFilePath(db);
        cDatabase::Hold hold(check);
        Recordset rs = check.OpenRecordset(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_FALSE(rs.AtEnd());
        EXPECT_EQ(rs.ValueAt(0).toString(), QStringLiteral("ok"));
        Recordset rows = check.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ReceivedData"));
        ASSERT_FALSE(rows.AtEnd());
        committed = rows.ValueAt(0).toInt();
    }
    EXPECT_GE(committed, static_cast<int>(logText().count(QStringLiteral("committed "))));
    window.state().Commands().TimerTick();
    EXPECT_EQ(Lines(), committed);
    EXPECT_GE(Lines(), 27);
    EXPECT_EQ(session->GetCurrentBridgemateFile(), QString());
}

// Rows written through the library's writer, by a terminals' server and by the app,
// reach the event as the program's readers read them: a director's award of
// percentages stays those percentages, and a contract without its level ("NT") or
// with a word before it ("X4S") is asked about, never a board not played. Round 1 of
// a 3-table Mitchell: table 1 plays boards 1-2 (1 v 4), table 2 boards 3-4 (2 v 5).
struct WrittenRow {
    int table, board, ns, ew;
    const char* contract;  // as the stand-in's script and the app's file give it
    const char* result;
    bool asked;
};
const WrittenRow kWrittenRows[] = {
    {1, 1, 1, 4, "A30%/70%", "-", false},
    {1, 2, 1, 4, "NT", "=", true},
    {2, 3, 2, 5, "X4S", "=", true},
    {2, 4, 2, 5, "N", "-", false},
};

class WrittenRowsTest : public WirelessWindowTest {
protected:
    void ExpectAsked()
    {
        for (const WrittenRow& row : kWrittenRows)
            if (row.asked)
                t.prompter.expect(QStringLiteral("Wireless Scoring Error"),
                                  QStringLiteral("board %1, ").arg(row.board) + SessionTitle(1, false)
                                      + QStringLiteral(", section 1, %1 v. %2").arg(row.ns).arg(row.ew),
                                  MsgAnswer::No);
    }
    void ExpectStored()
    {
        t.prompter.verifyDone();
        for (const WrittenRow& row : kWrittenRows) {
            SCOPED_TRACE(row.contract);
            cBoard* board = BoardNo(row.board);
            EXPECT_EQ(board ? board->ScoreLines() : 0, row.asked ? 0 : 1);
        }
        ASSERT_NE(BoardNo(1), nullptr);
        ASSERT_EQ(BoardNo(1)->ScoreLines(), 1);
        EXPECT_EQ(BoardNo(1)->NSScore(1), nsscore::kAwarded);
        const std::array<qint16, 4> awards = BoardNo(1)->ScoreLine(1)->getAwardArray();
        EXPECT_EQ(awards[0], award::kPercentZero + 30);
        EXPECT_EQ(awards[1], award::kPercentZero + 70);
        ASSERT_NE(BoardNo(4), nullptr);
        ASSERT_EQ(BoardNo(4)->ScoreLines(), 1);
        const qint16 notPlayed = BoardNo(4)->NSScore(1);
        EXPECT_TRUE(notPlayed == nsscore::kNotPlayed || notPlayed == nsscore::kNotPlayedToo) << notPlayed;
    }
};

TEST_F(WrittenRowsTest, RowsTheStandInWritesAreReadByTheProgramsReaders)
{
    Mitchell(3, 6);
    QByteArray script;
    for (const WrittenRow& row : kWrittenRows)
        script += QStringLiteral("result 1 1 1 %1 %2 %3 %4 N %5 %6 -\n")
                      .arg(row.table)
                      .arg(row.board)
                      .arg(row.ns)
                      .arg(row.ew)
                      .arg(QString::fromLatin1(row.contract), QString::fromLatin1(row.result))
                      .toUtf8();
    ASSERT_TRUE(UseStandIn(script));
    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    const auto stop = qScopeGuard([this] { EXPECT_TRUE(session->StopWirelessServer()); });
    ASSERT_TRUE(session->Connected());
    const QString all = QStringLiteral("committed %1\n").arg(std::size(kWrittenRows));
    QDeadlineTimer deadline(60000);
    while (!StandInLog().contains(all) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(StandInLog().contains(all)) << StandInLog().toStdString();

    ExpectAsked();
    window.state().Commands().TimerTick();
    ExpectStored();
}

// Section B of a teams event seats its pairs as section A does: its tables show and
// send back each pair's number within the section, and the poll puts the results on
// section B's own pairs. The stand-in plays round 1 at table 1 of each section by the
// pairs its database rows seat there.
TEST_F(WirelessWindowTest, SectionBOfATeamsEventPlaysItsOwnPairs)
{
    cCompetition& c = Competition();
    c.SetFormat(false, false, 2, 4);
    c.SetUniqueNumbersAcrossSections(false);
    for (const int section : {1, 2}) {
        if (section == 2)
            c.AddNewSection(1);
        cTeamMovementInitialiser draw;
        draw.SectionNo = section;
        draw.SetToDefault(c, c.DefaultRoundsPerMatch(-1), true);
        auto movement =
            std::make_shared<cMovement>(MovementContext{&c, &program.registry, &movementHost, &program.Event().env});
        movement->MakeFromTeamMoveInitialiser(draw, 26);
        movement->SetTotalBoards(8);
        c.SetMovement(section, 1, movement);
    }
    ASSERT_TRUE(UseStandIn("play 1 1 1 1 N 4S = SA\nplay 2 1 1 1 N 3NT = H7\n"));
    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    const auto stop = qScopeGuard([this] { EXPECT_TRUE(session->StopWirelessServer()); });
    ASSERT_TRUE(session->Connected());
    QDeadlineTimer deadline(60000);
    while (!StandInLog().contains(QStringLiteral("committed 2\n")) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(StandInLog().contains(QStringLiteral("committed 2\n"))) << StandInLog().toStdString();
    window.state().Commands().TimerTick();

    for (const int section : {1, 2}) {
        SCOPED_TRACE(section);
        const auto& movement = dynamic_cast<const cMovement&>(*c.GetMovement(section, 1));
        const int ns = c.InSection(section, movement.NSAtTable(1, 1, false));
        const int ew = c.InSection(section, movement.EWAtTable(1, 1, false));
        const cIntegerList boards = movement.BoardsAtTable(1, 1);
        ASSERT_GE(boards.Count(), 1);
        for (const qint16 number : boards.items()) {
            const BoardPtr board = program.Event().result.Board(number, movement.BoxNoAtTable(1), 1, false);
            ASSERT_NE(board, nullptr) << number;
            const ScoreLinePtr line = BoardOf(*board).FindScoreObject(ns, ew, 0, 0);
            EXPECT_FALSE(line->IsNew) << "board " << number << ", " << ns << " v " << ew;
            EXPECT_TRUE(line->ContractEtc.startsWith(section == 1 ? QStringLiteral("4S") : QStringLiteral("3NT")))
                << number << ": " << line->ContractEtc.toStdString();
        }
    }
}

TEST_F(WrittenRowsTest, RowsTheAppSendsAreReadByTheProgramsReaders)
{
    StartWithTheApp();
    ASSERT_TRUE(session->Connected());
    TrickpostInterface* trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
    for (const WrittenRow& row : kWrittenRows) {
        // An award is sent as its percentages, with "A" in the declarer's field.
        const QString contract = QString::fromLatin1(row.contract);
        const bool award = contract.startsWith(u'A');
        app.sendResult(QString::number(row.board),
                       QStringLiteral("1:%1:1:%2:%3:%4:0:0:%5:%6:%7:")
                           .arg(row.table)
                           .arg(row.board)
                           .arg(row.ns)
                           .arg(row.ew)
                           .arg(award ? contract.mid(1) : contract, award ? QStringLiteral("A") : QStringLiteral("N"),
                                QString::fromLatin1(row.result)));
    }
    ExpectAsked();
    window.state().Commands().TimerTick();
    ExpectStored();
}

TEST_F(WirelessWindowTest, AStandInThatRefusesToCloseIsClosedOnRetry)
{
    Mitchell(3, 6);
    ASSERT_TRUE(UseStandIn("refuse-close 1\n"));
    session->closeCheckMs = 100;  // the stand-in will not close: the wait runs out here
    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    auto logText = [this] { return StandInLog(); };
    QDeadlineTimer deadline(30000);
    while (!logText().contains(QStringLiteral("armed refuse-close 1\n")) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(session->Servers().Find(WirelessServerKind::kBridgematePro));

    t.prompter.expect(QStringLiteral("Bridgemate Pro Still Running"),
                      QStringLiteral("Failed to stop Bridgemate Pro control program."), MsgAnswer::Retry);
    EXPECT_TRUE(session->StopWirelessServer());
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_FALSE(session->Servers().Find(WirelessServerKind::kBridgematePro));
    EXPECT_FALSE(QFileInfo::exists(RuntimeServerHost::RecordPath(WirelessServerKind::kBridgematePro)));
    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("refuse-close 0\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("closed\n"))) << text.toStdString();
}

// ---- Reconnecting

// Servers as captions in memory; the programs started are recorded.
class ResumeServers : public WirelessServerHost {
public:
    std::optional<QString> caption;
    QStringList started;
    std::optional<QString> Find(WirelessServerKind kind) override
    {
        return kind == WirelessServerKind::kBridgematePro ? caption : std::nullopt;
    }
    void Close(WirelessServerKind) override { caption.reset(); }
    bool Start(const QString& program, const QStringList&) override
    {
        started << program;
        return true;
    }
};

// A configured server program that the fake host starts.
class ResumeTest : public WirelessWindowTest {
protected:
    ResumeServers& FakeServers()
    {
        window.state().BridgemateProProgramPath = QDir(t.root()).filePath(QStringLiteral("server"));
        WriteTextFile(window.state().BridgemateProProgramPath, QByteArray());
        auto servers = std::make_unique<ResumeServers>();
        ResumeServers& running = *servers;
        session->SetServerHost(std::move(servers));
        return running;
    }
};

TEST_F(WirelessWindowTest, AddSessionsCaptionFollowsTheDatabasesLastSession)
{
    const struct {
        int last, sessions;
        const char* caption;
        bool enabled;
    } cases[] = {
        {2, 4, "Add Sessions 3-4 to &Wireless", true},
        {3, 4, "Add Session 4 to &Wireless", true},
        {4, 4, "Add Session to &Wireless", false},
        {1, 3, "Add Sessions 2-3 to &Wireless", true},
    };
    for (const auto& c : cases) {
        const WirelessResume::AddSessionsItem item = WirelessResume::AddSessionsCaption(c.last, c.sessions);
        EXPECT_EQ(item.caption, QString::fromLatin1(c.caption)) << c.last << " of " << c.sessions;
        EXPECT_EQ(item.enabled, c.enabled) << c.last << " of " << c.sessions;
    }
    EXPECT_EQ(WirelessResume::ReconnectCaption(QStringLiteral("/data/wireless/Mar 7, 2012 A.bws")),
              QStringLiteral("&Reconnect to Wireless (Mar 7, 2012 A)"));
    EXPECT_EQ(WirelessResume::ReconnectCaption(QString()), QStringLiteral("&Reconnect to Wireless Scoring"));
    EXPECT_EQ(WirelessResume::ConnectCaption(QString()), QStringLiteral("&Connect to Wireless Scoring"));
}

TEST_F(WirelessWindowTest, AtTheSessionsEndTheBoardListGoesOnlyWhenTheTypeSaysSo)
{
    MenuItem& boards = window.state().Menus.Item(QStringLiteral("mnuViewBoards"));
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hide board list at end of session" : "retain board list");
        cCompTypeRegSettings type(program.registry, program.Event().result.CurrentCompType());
        type.ExtendedOption(QStringLiteral("BH"), hide);
        type.CommitExtendedOptions();
        boards.checked = true;
        emit program.notifier.wirelessSessionFinished();
        EXPECT_EQ(boards.checked, !hide);
    }
}

TEST_F(WirelessWindowTest, MenusAndCaptionsFollowTheConnection)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    // The date's own name is taken: the session's database is " A".
    const QString folder = window.state().program.wireless->FolderText();
    QDir().mkpath(folder);
    ASSERT_TRUE(PutFileBytes(QDir(folder).filePath(QStringLiteral("Mar 7, 2012.bws")), QByteArray()));
    EXPECT_FALSE(Enabled("mnuWirelessReconnect"));
    EXPECT_FALSE(Enabled("mnuAddSessionBridgemate"));

    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(QFileInfo(session->CurrentWirelessDatabase).fileName(), QStringLiteral("Mar 7, 2012 A.bws"));
    for (const char* item : {"mnuOpen", "mnuFileNew", "mnuWirelessSetup", "mnuWirelessStart", "mnuWirelessConnect",
                             "mnuWirelessReconnect", "mnuAutoRecover"})
        EXPECT_FALSE(Enabled(item)) << item;
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(window.state().Menus.Item(QStringLiteral("mnuRecentFile%1").arg(i)).enabled) << i;
    for (const char* item : {"mnuViewProgress", "mnuWirelessDisconnect", "mnuWirelessCheck"})
        EXPECT_TRUE(Enabled(item)) << item;
    EXPECT_FALSE(Enabled("mnuAddSessionBridgemate"));
    EXPECT_EQ(Caption("mnuAddSessionBridgemate"), QStringLiteral("Add Session to &Wireless"));

    // Loading other results is refused while connected, each way.
    MainFileCommands& files = window.state().Commands();
    const std::pair<const char*, std::function<bool()>> loads[] = {
        {"open", [&files] { return files.OpenResultsFile(); }},
        {"recent",
         [&files] {
             files.OpenRecentFile(1);
             return false;
         }},
        {"recover", [&files] { return files.RecoverLastAutosave(); }},
    };
    for (const auto& [name, load] : loads) {
        t.prompter.expect(QStringLiteral("Wireless Scoring Active"),
                          QStringLiteral("You may not load a new results set while you still have an active "
                                         "Wireless Scoring connection. Please disconnect"),
                          MsgAnswer::OK);
        EXPECT_FALSE(load()) << name;
        EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation) << name;
    }
    EXPECT_TRUE(t.files.requests().empty());
    // A file merged in that names another database leaves the connected one.
    const QString connected = session->CurrentWirelessDatabase;
    emit program.notifier.wirelessDatabaseRead(QDir(folder).filePath(QStringLiteral("Elsewhere.bws")));
    EXPECT_EQ(session->CurrentWirelessDatabase, connected);
    EXPECT_EQ(files.host.ConnectedWirelessDatabase(), connected);

    // A session added to the event can be added to the database.
    MitchellAt(1, 2, 3, 6);
    program.Event().result.ResetSessionScoringInfo(2);
    SessionsChanged();
    EXPECT_EQ(Caption("mnuAddSessionBridgemate"), QStringLiteral("Add Session 2 to &Wireless"));
    EXPECT_TRUE(Enabled("mnuAddSessionBridgemate"));
    Trigger("mnuAddSessionBridgemate");
    EXPECT_EQ(session->Link().LastSessionInDatabase(), 2);
    EXPECT_TRUE(session->Link().GetMovement(1, 2).has_value());
    EXPECT_EQ(Caption("mnuAddSessionBridgemate"), QStringLiteral("Add Session to &Wireless"));
    EXPECT_FALSE(Enabled("mnuAddSessionBridgemate"));

    Trigger("mnuWirelessDisconnect");
    ASSERT_FALSE(session->Connected());
    EXPECT_TRUE(Enabled("mnuWirelessReconnect"));
    EXPECT_EQ(Caption("mnuWirelessReconnect"), QStringLiteral("&Reconnect to Wireless (Mar 7, 2012 A)"));
    EXPECT_EQ(Caption("mnuWirelessConnect"), QStringLiteral("&Connect to a different wireless result set"));
    for (const char* item : {"mnuOpen", "mnuFileNew", "mnuWirelessSetup", "mnuWirelessConnect"})
        EXPECT_TRUE(Enabled(item)) << item;
    for (const char* item : {"mnuWirelessDisconnect", "mnuWirelessCheck", "mnuAddSessionBridgemate"})
        EXPECT_FALSE(Enabled(item)) << item;
    EXPECT_TRUE(Enabled("mnuViewProgress")) << "it says itself that nothing is connected";
}

TEST_F(WirelessWindowTest, ReconnectingRebuildsTheExpectedResultsFromTheBoards)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    // Board 1 of round 1 at table 1 (NS 1, EW 1) taken in.
    session->Link().SetResultEx(1, 1, 1, 1, 1, 1, 4, 0, QStringLiteral("N"), QStringLiteral("3NT"), QStringLiteral("="),
                                QStringLiteral("H7"));
    window.PollTick();
    ASSERT_NE(BoardNo(1), nullptr);
    const bool mitchell = program.Event().result.Mitchell();
    const int ns = BoardNo(1)->NSPair(1);
    const int ew = BoardNo(1)->EWPair(1);
    // Disconnecting rescores: the boards still to come are anomalies.
    t.dialogs.on(QStringLiteral("qm::AnomaliesWindow"), [](QDialog&) { return int(QDialog::Accepted); });
    Trigger("mnuWirelessDisconnect");

    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    Trigger("mnuWirelessReconnect");
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(systemChoices, 1);
    const ExpectedResults* expected = window.state().ExpectedResultList();
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(expected->Count(), 18);
    const cExpectedResult* taken = expected->Find(cExpectedResult::MakeKey(1, ns, ew, mitchell, false, 0, 0));
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->Received);
    const cExpectedResult* waiting = expected->Find(cExpectedResult::MakeKey(2, ns, ew, mitchell, false, 0, 0));
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->Received);

    // A second session of nine boards added and shown: its results are the ones expected.
    MitchellAt(1, 2, 3, 9);
    program.Event().result.ResetSessionScoringInfo(2);
    program.Event().result.SetCurrentSession(2);
    SessionsChanged();
    Trigger("mnuAddSessionBridgemate");
    expected = window.state().ExpectedResultList();
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(expected->Count(), 27);
    // Session 1's board 1, also 1 v 4, marks nothing of session 2 received.
    EXPECT_EQ(expected->NotReceived(), 27);
}

// The tables play session 2 while the director shows session 1: adding the session,
// reconnecting and a new start each build the list of the tables' session, and a result
// the tables send marks it.
TEST_F(WirelessWindowTest, TheExpectedResultsAreTheTablesSessionsWhicheverIsShown)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    MitchellAt(1, 2, 3, 9);
    program.Event().result.ResetSessionScoringInfo(2);
    SessionsChanged();
    ASSERT_EQ(program.Event().result.CurrentSession(), 1);
    AcceptAnomalies();
    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    const auto* second = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 2).get());
    ASSERT_NE(second, nullptr);
    const int board = second->BoardsAtTable(1, 1).Item(1);
    const int ns = second->NSAtTable(1, 1, false);
    const int ew = second->EWAtTable(1, 1, false);
    const QString key = cExpectedResult::MakeKey(board, ns, ew, program.Event().result.Mitchell(), false, 0, 0);

    struct Road {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Road> roads = {
        {"session 2 added", [&] { Trigger("mnuAddSessionBridgemate"); }},
        {"reconnected",
         [&] {
             Trigger("mnuWirelessDisconnect");
             Trigger("mnuWirelessReconnect");
         }},
        {"a new start",
         [&] {
             Trigger("mnuWirelessDisconnect");
             Trigger("mnuWirelessStart");
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        road.act();
        ASSERT_TRUE(session->Connected());
        ASSERT_EQ(session->PlayedSession(), 2);
        const ExpectedResults* expected = window.state().ExpectedResultList();
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(expected->Session(), 2);
        EXPECT_EQ(expected->Count(), 27);
        EXPECT_EQ(expected->NotReceived(), 27);
    }
    session->Link().SetResultEx(1, 2, 1, 1, static_cast<qint16>(board), static_cast<qint16>(ns),
                                static_cast<qint16>(ew), 0, QStringLiteral("N"), QStringLiteral("3NT"),
                                QStringLiteral("="), QStringLiteral("H7"));
    window.PollTick();
    const ExpectedResults* expected = window.state().ExpectedResultList();
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(expected->Find(key), nullptr);
    EXPECT_TRUE(expected->Find(key)->Received);
    EXPECT_EQ(expected->NotReceived(), 26);
    EXPECT_EQ(program.Event().result.CurrentSession(), 1);
}

TEST_F(WirelessWindowTest, CancellingTheSystemChoiceLeavesTheSessionUnconnected)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    const QString db = StartedAndDisconnected();
    t.dialogs.on<frmSelectWirelessType>(QStringLiteral("frmSelectWirelessType"), [](frmSelectWirelessType& dialog) {
        QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
        return dialog.result();
    });
    Trigger("mnuWirelessReconnect");
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(session->CurrentWirelessDatabase, db);
    EXPECT_TRUE(Enabled("mnuWirelessReconnect"));
    EXPECT_FALSE(Enabled("mnuWirelessDisconnect"));
}

TEST_F(WirelessWindowTest, ConnectingToAnotherSetCancelledKeepsTheDatabaseAndCaption)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    const QString db = StartedAndDisconnected();
    const QString caption = Caption("mnuWirelessReconnect");
    EXPECT_EQ(caption, QStringLiteral("&Reconnect to Wireless (Mar 7, 2012)"));
    t.files.answer(QString());
    Trigger("mnuWirelessConnect");
    ASSERT_EQ(t.files.requests().size(), 1u);
    EXPECT_EQ(t.files.requests().front().title, QStringLiteral("Select Wireless Communications File"));
    EXPECT_EQ(t.files.requests().front().folder, session->DatabaseFolder());
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(session->CurrentWirelessDatabase, db);
    EXPECT_EQ(Caption("mnuWirelessReconnect"), caption);

    // Chosen: that file is connected to.
    const QString other = QDir(session->DatabaseFolder()).filePath(QStringLiteral("Other.bws"));
    ASSERT_TRUE(PutFileBytes(other, FileBytes(db), true));
    t.files.answer(other);
    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    Trigger("mnuWirelessConnect");
    EXPECT_TRUE(session->Connected());
    EXPECT_EQ(session->CurrentWirelessDatabase, other);
    Trigger("mnuWirelessDisconnect");
    EXPECT_EQ(Caption("mnuWirelessReconnect"), QStringLiteral("&Reconnect to Wireless (Other)"));
}

TEST_F(WirelessWindowTest, AMovementThatDiffersFromTheDatabaseIsNotConnected)
{
    ASSERT_NE(session, nullptr);
    for (int s = 1; s <= 2; ++s)
        for (int section = 1; section <= 2; ++section)
            MitchellAt(section, s, 3, 6);
    program.Event().result.ResetSessionScoringInfo(2);
    program.Event().result.SetCurrentSession(2);
    SessionsChanged();
    StartedAndDisconnected();
    ASSERT_EQ(session->Link().LastSessionInDatabase(), 2);

    // Session 2's section B now has five tables.
    MitchellAt(2, 2, 5, 10);
    cMovement readBack(MovementContext{&Competition(), &program.registry, nullptr, &program.Event().env});
    readBack.SetBridgemateFormat(*session->Link().GetMovement(2, 2));
    QString difference;
    try {
        dynamic_cast<const cMovement&>(*Competition().GetMovement(2, 2)).CheckMatches(readBack);
    } catch (const Error& e) {
        difference = e.description();
    }
    ASSERT_FALSE(difference.isEmpty());
    t.prompter.expect(QStringLiteral("Cannot connect to wireless system"),
                      QStringLiteral("Error in movement for Session 2, Section B, \r\n\r\n") + difference
                          + QStringLiteral("\r\n\r\nAre you sure you have selected the correct wireless "
                                           "communications (.bws) file?"),
                      MsgAnswer::OK);
    Trigger("mnuWirelessReconnect");
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(systemChoices, 0);
    EXPECT_FALSE(session->Connected());
}

// A database kept from a pairs event does not suit the event once it became a teams
// match: the reconnection says so and connects nothing.
TEST_F(WirelessWindowTest, ADatabaseOfAnotherKindOfEventIsNotConnected)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    StartedAndDisconnected();
    Competition().SetFormat(false, false, 2, 2);
    t.prompter.expect(QStringLiteral("Cannot connect to wireless system"),
                      QStringLiteral("The selected wireless scoring file is not for a teams competition.\r\n\r\n"
                                     "Are you sure you have selected the correct wireless communications (.bws) file?"),
                      MsgAnswer::OK);
    Trigger("mnuWirelessReconnect");
    EXPECT_EQ(systemChoices, 0);
    EXPECT_FALSE(session->Connected());
}

// Cancel at the first Swiss warning connects to the existing session, as the box says
// and as Reconnect does: no new database is made.
TEST_F(WirelessWindowTest, CancelAtTheSwissWarningReconnectsToTheExistingSession)
{
    ASSERT_NE(session, nullptr);
    for (int s = 1; s <= 2; ++s)
        SwissPairsRound(s);
    program.Event().result.ResetSessionScoringInfo(2);
    SessionsChanged();
    ASSERT_TRUE(Competition().IsSwiss());
    t.prompter.expect(QStringLiteral("IMPORTANT: Please read"), MsgAnswer::OK);
    t.prompter.expect(QStringLiteral("Last Chance"), MsgAnswer::OK);
    const QString db = StartedAndDisconnected();
    const QStringList databases = QDir(session->DatabaseFolder()).entryList({QStringLiteral("*.bws")});

    t.prompter.expect(QStringLiteral("IMPORTANT: Please read"), MsgAnswer::Cancel);
    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    Trigger("mnuWirelessStart");
    EXPECT_EQ(systemChoices, 1);
    EXPECT_TRUE(session->Connected());
    EXPECT_EQ(session->ConnectedDatabase(), db);
    EXPECT_EQ(QDir(session->DatabaseFolder()).entryList({QStringLiteral("*.bws")}), databases);
}

TEST_F(WirelessWindowTest, TheSwissLastRoundQuestionIsAskedOncePerSessionCount)
{
    ASSERT_NE(session, nullptr);
    cCompetition& c = Competition();
    for (int s = 1; s <= 3; ++s)
        SwissPairsRound(s);
    program.Event().result.ResetSessionScoringInfo(3);
    SessionsChanged();
    ASSERT_TRUE(c.IsSwiss());
    t.prompter.expect(QStringLiteral("IMPORTANT: Please read"), MsgAnswer::OK);
    t.prompter.expect(QStringLiteral("Last Chance"), MsgAnswer::OK);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    const QString three = QDir(session->DatabaseFolder()).filePath(QStringLiteral("Three rounds.bws"));
    ASSERT_TRUE(PutFileBytes(three, FileBytes(session->CurrentWirelessDatabase), true));

    // The fourth round: asked once; No leaves the round open.
    c.MakeSureSectionExists(4, 1);
    c.SetMovement(1, 4, c.GetMovement(1, 3));
    program.Event().result.ResetSessionScoringInfo(4);
    SessionsChanged();
    t.prompter.expect(QStringLiteral("Last Swiss Round?"), QStringLiteral("Will this definitely be the last round"),
                      MsgAnswer::No);
    Trigger("mnuAddSessionBridgemate");
    EXPECT_EQ(t.prompter.last().defaultButton, 2);
    EXPECT_FALSE(c.SwissLastRound);
    EXPECT_EQ(session->Link().LastSessionInDatabase(), 4);

    // The same four rounds added to another copy of the three: no question.
    Trigger("mnuWirelessDisconnect");
    t.files.answer(three);
    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    Trigger("mnuWirelessConnect");
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(Caption("mnuAddSessionBridgemate"), QStringLiteral("Add Session 4 to &Wireless"));
    Trigger("mnuAddSessionBridgemate");
    EXPECT_EQ(session->Link().LastSessionInDatabase(), 4);
}

// A Swiss pairs event whose last table seats three pairs: the triple is marked in the
// flags of the database's movement (the competition details carry none), and
// reconnecting to the database works.
TEST_F(WirelessWindowTest, ASwissEventWithATripleTableReconnects)
{
    ASSERT_NE(session, nullptr);
    cCompetition& c = Competition();
    std::vector<std::shared_ptr<cMovement>> rounds;
    for (int s = 1; s <= 3; ++s)
        rounds.push_back(SwissPairsRound(s));
    program.Event().result.ResetSessionScoringInfo(3);
    SessionsChanged();
    ASSERT_TRUE(c.IsSwiss());
    t.prompter.expect(QStringLiteral("IMPORTANT: Please read"), MsgAnswer::OK);
    t.prompter.expect(QStringLiteral("Last Chance"), MsgAnswer::OK);
    StartedAndDisconnected();
    // The last table seats three pairs, in the event and in the database's movements.
    for (const std::shared_ptr<cMovement>& m : rounds)
        MovementBuilder(*m).SwissFlags(m->SwissFlags() | 4);
    ASSERT_TRUE(rounds.front()->usesSwissTriples());
    session->Link().Database().Execute(QStringLiteral("UPDATE ZelMovementInfo SET Flags = Flags | ?"),
                                       {cMovement::SwissTriplesBmFlagValue()});
    const std::optional<bmSectionInfo> onDisk = session->Link().GetMovement(1, 1);
    ASSERT_TRUE(onDisk.has_value());
    ASSERT_NE(onDisk->Flags & cMovement::SwissTriplesBmFlagValue(), 0);

    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    Trigger("mnuWirelessReconnect");
    EXPECT_TRUE(session->Connected());
    EXPECT_EQ(systemChoices, 1);
}

// A Swiss pairs round whose last table seats three pairs starts on a new database: the
// session holds the triple's three rounds, which the table's movement plays.
TEST_F(WirelessWindowTest, ASwissRoundWithATripleTableStarts)
{
    ASSERT_NE(session, nullptr);
    cCompetition& c = Competition();
    const std::shared_ptr<cMovement> m = SwissPairsRound(1);
    MovementBuilder(*m).SwissFlags(m->SwissFlags() | 4);
    SessionsChanged();
    ASSERT_TRUE(c.IsSwiss());
    ASSERT_TRUE(m->usesSwissTriples());
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    const std::optional<bmSectionInfo> written = session->Link().GetMovement(1, 1);
    ASSERT_TRUE(written.has_value());
    EXPECT_NE(written->Flags & cMovement::SwissTriplesBmFlagValue(), 0);
    EXPECT_EQ(written->TableMovement(4).NumberOfRounds(), 3);
    EXPECT_EQ(written->TableMovement(1).NumberOfRounds(), 1);

    // The triple's second round comes in from its table like any other result.
    const bmProRound second = written->TableMovement(4).Round(2);
    session->Link().SetResultEx(1, 1, 2, 4, second.FirstBoard(), second.NSPair, second.EWPair, 0, QStringLiteral("N"),
                                QStringLiteral("3NT"), QStringLiteral("="), QStringLiteral("H7"));
    window.state().Commands().TimerTick();
    ASSERT_NE(BoardNo(second.FirstBoard()), nullptr);
    EXPECT_EQ(BoardNo(second.FirstBoard())->ScoreLines(), 1);
}

TEST_F(ResumeTest, ResumingWithoutTerminalsStartsNoServer)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    ResumeServers& running = FakeServers();
    const QString db = StartedAndDisconnected();
    ASSERT_EQ(running.started.size(), 1);
    running.started.clear();

    const struct {
        QRadioButton* WirelessSystemBox::*system;
        bool app;
        int launched;
    } cases[] = {
        {&WirelessSystemBox::oNoBridgemate, true, 0},
        {&WirelessSystemBox::oBridgemate2, false, 1},
    };
    for (const auto& c : cases) {
        ChooseSystem(c.system, c.app);
        Trigger("mnuWirelessReconnect");
        EXPECT_TRUE(session->Connected());
        EXPECT_EQ(running.started.size(), c.launched) << c.app;
        // The app's exchange runs again exactly when the app was chosen.
        EXPECT_EQ(session->TrickpostExchange() != nullptr, c.app);
        running.started.clear();
        Trigger("mnuWirelessDisconnect");
        EXPECT_EQ(session->TrickpostExchange(), nullptr);
    }
}

// A database whose path the servers' command line cannot carry is refused when it is
// connected to, before any server is started.
TEST_F(ResumeTest, ConnectingToAPathTheServersCannotTakeIsRefusedBeforeAnyLaunch)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    ResumeServers& running = FakeServers();
    const QString db = StartedAndDisconnected();
    running.started.clear();
    const QString odd = QDir(session->DatabaseFolder()).filePath(QStringLiteral("Odd] name.bws"));
    ASSERT_TRUE(PutFileBytes(odd, FileBytes(db), true));
    t.files.answer(odd);
    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    t.prompter.expect(QStringLiteral("Cannot connect to wireless system"),
                      QStringLiteral("must not hold \"]\" or control characters: ") + odd, MsgAnswer::OK);
    Trigger("mnuWirelessConnect");
    EXPECT_FALSE(session->Connected());
    EXPECT_TRUE(running.started.isEmpty());
}

TEST_F(WirelessWindowTest, ResumingOverTheStandInServer)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    ASSERT_TRUE(UseStandIn(QByteArray()));
    auto logText = [this] { return StandInLog(); };

    const QString db = StartedAndDisconnected();
    QDeadlineTimer deadline(30000);
    while (session->GetCurrentBridgemateFile() != db && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(session->GetCurrentBridgemateFile(), db);

    // Holding the same file: no question, and it runs on.
    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    Trigger("mnuWirelessReconnect");
    EXPECT_TRUE(session->Connected());
    EXPECT_EQ(logText().count(QStringLiteral("argv ")), 1) << logText().toStdString();
    Trigger("mnuWirelessDisconnect");

    // A results file that names another database: the director is asked to close the
    // server first; Cancel leaves the session unconnected.
    const QString other = QDir(session->DatabaseFolder()).filePath(QStringLiteral("Other.bws"));
    ASSERT_TRUE(PutFileBytes(other, FileBytes(db), true));
    MainReaderHost& reader = window.state().Commands().host;
    emit window.state().program.notifier.wirelessDatabaseRead(other);
    window.Refresh();
    EXPECT_EQ(Caption("mnuWirelessReconnect"), QStringLiteral("&Reconnect to Wireless (Other)"));
    EXPECT_EQ(reader.GetCurrentBridgemateFile(), db);
    t.prompter.expect(QStringLiteral("Bridgemate Pro connected to wrong file"),
                      QStringLiteral("appears to be connected to the wrong communications (.bws) file."),
                      MsgAnswer::Cancel);
    reader.ResumeWireless();
    EXPECT_EQ(t.prompter.last().buttons, MsgButtons::OKCancel);
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(reader.ConnectedWirelessDatabase(), QString());
    EXPECT_EQ(logText().count(QStringLiteral("argv ")), 1);
    EXPECT_TRUE(session->StopWirelessServer());
}

// The server a session started keeps running after Disconnect, for a later reconnection;
// at Exit the director is asked: No leaves it, Yes ends it and its record.
TEST_F(WirelessWindowTest, ExitOffersToStopTheServerTheSessionStarted)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    ASSERT_TRUE(UseStandIn(QByteArray()));
    const QString db = StartedAndDisconnected();
    QDeadlineTimer started(30000);
    while (session->GetCurrentBridgemateFile() != db && !started.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(session->GetCurrentBridgemateFile(), db);
    const QString recordPath = RuntimeServerHost::RecordPath(WirelessServerKind::kBridgematePro);
    QFile record(recordPath);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const qint64 pid = QJsonDocument::fromJson(record.readAll()).object().value(QStringLiteral("pid")).toInteger();
    record.close();
    ASSERT_GT(pid, 0);
    window.state().ResultsChangedSinceSave = false;

    t.prompter.expect(QStringLiteral("Wireless Scoring Control is Running"),
                      QStringLiteral("The wireless scoring control program is still running. Would you like to stop "
                                     "it now?"),
                      MsgAnswer::No);
    EXPECT_TRUE(window.state().QueryClose());
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "No leaves it running";
    EXPECT_TRUE(QFileInfo::exists(recordPath));

    t.prompter.expect(QStringLiteral("Wireless Scoring Control is Running"), MsgAnswer::Yes);
    Trigger("mnuExit");
    EXPECT_FALSE(QFileInfo::exists(recordPath));
    QDeadlineTimer gone(20000);
    while (::kill(static_cast<pid_t>(pid), 0) == 0 && !gone.hasExpired())
        QThread::msleep(20);
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "Yes ends it";
    EXPECT_TRUE(StandInLog().endsWith(QStringLiteral("closed\n"))) << StandInLog().toStdString();
}

// After a restart the event reconnects to the server the run before started, still
// running on the same database: Exit offers to stop it all the same.
TEST_F(WirelessWindowTest, ExitOffersToStopTheServerTheEventReconnectedTo)
{
    ASSERT_NE(session, nullptr);
    RuntimeServerHost before(launcher);
    // Whatever the outcome, no server outlives the test.
    const auto stop = qScopeGuard([&before] { before.Close(WirelessServerKind::kBridgematePro); });
    const QString db = ServerOfTheRunBefore(before);
    ASSERT_FALSE(db.isEmpty());
    const QString recordPath = RuntimeServerHost::RecordPath(WirelessServerKind::kBridgematePro);

    ChooseSystem(&WirelessSystemBox::oBridgemate2);
    Trigger("mnuWirelessReconnect");
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(StandInLog().count(QStringLiteral("argv ")), 1) << "the running server was kept";
    window.state().ResultsChangedSinceSave = false;

    t.prompter.expect(QStringLiteral("Wireless Connection Active"), MsgAnswer::Yes);
    t.prompter.expect(QStringLiteral("Wireless Scoring Control is Running"),
                      QStringLiteral("still running. Would you like to stop it now?"), MsgAnswer::Yes);
    EXPECT_TRUE(window.state().QueryClose());
    EXPECT_FALSE(QFileInfo::exists(recordPath));
}

// After a crash and the recovery the event names its session's database, and the
// server the run before started still runs on it: Exit offers to stop it though the
// director left the session unconnected at the reconnect's box, which says what it does.
TEST_F(WirelessWindowTest, ExitOffersToStopTheServerOfTheEventsSessionLeftUnconnected)
{
    ASSERT_NE(session, nullptr);
    RuntimeServerHost before(launcher);
    // Whatever the outcome, no server outlives the test.
    const auto stop = qScopeGuard([&before] { before.Close(WirelessServerKind::kBridgematePro); });
    const QString db = ServerOfTheRunBefore(before);
    ASSERT_FALSE(db.isEmpty());

    QString purpose;
    t.dialogs.on<frmSelectWirelessType>(QStringLiteral("frmSelectWirelessType"), [&](frmSelectWirelessType& dialog) {
        purpose = dialog.findChild<QLabel*>(QStringLiteral("Purpose"))->text();
        return static_cast<int>(QDialog::Rejected);
    });
    Trigger("mnuWirelessReconnect");
    EXPECT_FALSE(session->Connected());
    EXPECT_TRUE(purpose.startsWith(QStringLiteral("OK reconnects these results to their wireless scoring session")))
        << purpose.toStdString();
    // It names the way back as the menu bar shows it (the item names the session's
    // date after it).
    QString path;
    const std::function<void(const std::vector<MenuItem>&, const QString&)> find = [&](const auto& items,
                                                                                       const QString& above) {
        for (const MenuItem& item : items) {
            const QString here = above + QString(item.caption).remove(u'&').section(QStringLiteral(" ("), 0, 0);
            if (item.name == QStringLiteral("mnuWirelessReconnect"))
                path = here;
            find(item.items, here + QStringLiteral(" > "));
        }
    };
    find(window.state().Menus.menus, QString());
    EXPECT_FALSE(path.isEmpty());
    EXPECT_TRUE(purpose.contains(path)) << purpose.toStdString() << "\nnot " << path.toStdString();
    window.state().ResultsChangedSinceSave = false;

    t.prompter.expect(QStringLiteral("Wireless Scoring Control is Running"), MsgAnswer::Yes);
    EXPECT_TRUE(window.state().QueryClose());
    EXPECT_FALSE(QFileInfo::exists(RuntimeServerHost::RecordPath(WirelessServerKind::kBridgematePro)));
}

// Lead validation with no hand records of the day: the director is offered the hands
// file chooser. A chosen file's deals go into the database; Cancel, which the chooser
// says turns lead validation off, goes on without hand records and asks nothing more; a
// file that cannot be read asks whether to go on without lead validation, and No ends
// the start with the new database offered for reconnecting. Going on without hand
// records turns lead validation off, for the terminals too. The start shows the busy
// pointer, the ordinary one over the chooser, and puts it back on every way out.
TEST_F(WirelessWindowTest, LeadValidationWithoutTheDaysHandsOffersTheHandsFileChooser)
{
    const auto pointer = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt;
    };
    t.prompter.whileShown = [&](const Message&) {
        EXPECT_EQ(pointer(), Qt::WaitCursor) << "the start is busy while the question is asked";
    };
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    const auto validateLead = [this](std::optional<bool> on) {
        cCompTypeRegSettings type(program.registry, program.Event().result.CurrentCompType());
        if (on) {
            type.ExtendedOption(QStringLiteral("BL "), true);
            type.ExtendedOption(QStringLiteral("BV "), *on);
            type.CommitExtendedOptions();
        }
        return type.ExtendedOption(QStringLiteral("BV "));
    };
    const QString pbn = QDir(t.root()).filePath(QStringLiteral("deals.pbn"));
    WriteTextFile(pbn,
                  "[Board \"1\"]\r\n[Deal \"N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 "
                  "2.5432.5432.5432\"]\r\n\r\n[Board \"2\"]\r\n[Deal \"E:AKQJ.AKQ.AKQ.AKQ "
                  "T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432\"]\r\n");
    const QString unreadable = QDir(t.root()).filePath(QStringLiteral("deals.htm"));
    WriteTextFile(unreadable, "<html>no deals</html>");
    const struct {
        const char* name;
        QString chosen;                 // empty: Cancel
        std::optional<MsgAnswer> goOn;  // at the question, when one is asked
        int deals;
        bool validating;  // after the start, in the options and the terminals' settings
    } cases[] = {{"chosen", pbn, std::nullopt, 2, true},
                 {"cancelled", QString(), std::nullopt, 0, false},
                 {"unreadable, Yes", unreadable, MsgAnswer::Yes, 0, false},
                 {"unreadable, No", unreadable, MsgAnswer::No, 0, true}};
    // The app's devices too: they read whether to validate from the app's files.
    ChooseSystems(&WirelessSystemBox::oBridgemate2, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        validateLead(true);
        const size_t boxesBefore = t.prompter.asked().size();
        int asked = 0;
        t.dialogs.on<frmBrowseForHands>(QStringLiteral("frmBrowseForHands"), [&](frmBrowseForHands& dialog) {
            ++asked;
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select hands file"));
            EXPECT_EQ(pointer(), Qt::ArrowCursor) << "the chooser waits for the director";
            if (c.chosen.isEmpty())
                return int(QDialog::Rejected);
            dialog.pathBox()->setText(c.chosen);
            dialog.okButton()->click();
            return dialog.result();
        });
        if (c.goOn)
            t.prompter.expect(QStringLiteral("Unable to locate hand records"),
                              QStringLiteral("Unable to read hands file ") + c.chosen, *c.goOn);
        Trigger("mnuWirelessStart");
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(pointer(), std::nullopt) << "put back";
        EXPECT_EQ(t.prompter.asked().size(), boxesBefore + (c.goOn ? 1 : 0));
        t.prompter.verifyDone();
        EXPECT_EQ(validateLead(std::nullopt), c.validating);
        if (c.goOn == MsgAnswer::No) {
            // The start ends there, quietly: the question was the one box. The database
            // it made is the one to reconnect to.
            EXPECT_FALSE(session->Connected());
            EXPECT_TRUE(Enabled("mnuWirelessReconnect"));
            EXPECT_EQ(Caption("mnuWirelessReconnect"),
                      WirelessResume::ReconnectCaption(session->CurrentWirelessDatabase));
            EXPECT_NE(Caption("mnuWirelessReconnect"), WirelessResume::ReconnectCaption(QString()));
            continue;
        }
        ASSERT_TRUE(session->Connected());
        {
            TrickpostInterface* trickpost = session->Trickpost();
            ASSERT_NE(trickpost, nullptr);
            const FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
            EXPECT_TRUE(app.read(QStringLiteral("tpInfo.xml"))
                            .contains(c.validating ? "validatelead=\"Y\"" : "validatelead=\"N\""));
        }
        {
            cDatabase check;
            check.SetDatabaseFilePath(session->CurrentWirelessDatabase);
            cDatabase::Hold hold(check);
            // The table comes with the first deals written.
            int deals = 0;
            if (check.ColumnNames(QStringLiteral("HandRecord")).isEmpty() == false) {
                Recordset rs = check.OpenRecordset(QStringLiteral("SELECT count(*) FROM HandRecord"));
                deals = rs.AtEnd() ? -1 : rs.ValueAt(0).toInt();
            }
            EXPECT_EQ(deals, c.deals);
            Recordset settings = check.OpenRecordset(QStringLiteral("SELECT BM2ValidateLeadCard FROM Settings"));
            ASSERT_FALSE(settings.AtEnd());
            EXPECT_EQ(settings.ValueAt(0).toInt(), c.validating ? 1 : 0);
        }
        Trigger("mnuWirelessDisconnect");
    }
    t.prompter.whileShown = nullptr;
}

// "Show progress window" among the session's options opens the progress window once the
// session has started; without it the window waits for View > Progress Window.
TEST_F(WirelessWindowTest, ShowProgressWindowOpensItWhenTheSessionStarts)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show ? "shown" : "not shown");
        cCompTypeRegSettings type(program.registry, program.Event().result.CurrentCompType());
        type.ExtendedOption(QStringLiteral("BP "), show);
        type.CommitExtendedOptions();
        Trigger("mnuWirelessStart");
        ASSERT_TRUE(session->Connected());
        frmProgress* progress = window.wirelessWindows().ProgressWindow();
        EXPECT_EQ(progress != nullptr && progress->isVisible(), show);
        Trigger("mnuWirelessDisconnect");
    }
}

// The stand-in says how its script is written.
TEST(WirelessStandIn, HelpGivesTheScriptsLineFormat)
{
    QProcess standin;
    standin.start(QDir(qEnvironmentVariable("QUILLMARK_BUILD_BIN")).filePath(QStringLiteral("wireless_standin")),
                  {QStringLiteral("--help")});
    ASSERT_TRUE(standin.waitForFinished(30000));
    EXPECT_EQ(standin.exitCode(), 0);
    const QString text = QString::fromUtf8(standin.readAllStandardOutput());
    for (const char* part : {"QUILLMARK_WIRELESS_SCRIPT",
                             "result <section> <session> <round> <table> <board> <ns> "
                             "<ew> <seat> <contract> <result> <lead>",
                             "member <section> <table> <seat> <number>", "Scoring > Wireless scoring > Set Up"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
}

// A record left by a crashed server whose process id now belongs to another process of
// the user: not taken for the server, removed, and that process is not signalled.
TEST_F(WirelessWindowTest, AServerRecordNamingAnotherProcessIsRemovedAndNothingSignalled)
{
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted(10000));
    const qint64 pid = other.processId();
    RuntimeServerHost servers(launcher);
    const QString caption = QStringLiteral("Bridgemate\u00AE Control Software - /data/Old.bws");
    const auto written = [&](const char* name, const std::function<void(QJsonObject&)>& change) {
        SCOPED_TRACE(name);
        RuntimeServerHost::WriteRecord(WirelessServerKind::kBridgematePro, pid, caption);
        const QString path = RuntimeServerHost::RecordPath(WirelessServerKind::kBridgematePro);
        QJsonObject record = QJsonDocument::fromJson(ReadWholeFile(path, 1 << 16)).object();
        change(record);
        WriteFileAtomically(path, QJsonDocument(record).toJson());
    };
    // The process's own record is taken for the server (the control case).
    written("its own", [](QJsonObject&) {});
    EXPECT_EQ(servers.Find(WirelessServerKind::kBridgematePro), std::optional<QString>(caption));
    const struct {
        const char* name;
        std::function<void(QJsonObject&)> change;
    } cases[] = {
        {"an older record without the process's start", [](QJsonObject& r) { r.remove(QStringLiteral("start")); }},
        {"another start time", [](QJsonObject& r) { r.insert(QStringLiteral("start"), QStringLiteral("1")); }},
        {"another program",
         [](QJsonObject& r) { r.insert(QStringLiteral("executable"), QStringLiteral("/usr/bin/server")); }},
        {"no program", [](QJsonObject& r) { r.insert(QStringLiteral("executable"), QString()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        written(c.name, c.change);
        EXPECT_EQ(servers.Find(WirelessServerKind::kBridgematePro), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(RuntimeServerHost::RecordPath(WirelessServerKind::kBridgematePro)));
        written(c.name, c.change);
        servers.Close(WirelessServerKind::kBridgematePro);
        EXPECT_FALSE(QFileInfo::exists(RuntimeServerHost::RecordPath(WirelessServerKind::kBridgematePro)));
    }
    // Still running: it was never sent a signal.
    EXPECT_FALSE(other.waitForFinished(100));
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished(10000);
}

// A record anyone else could have written is never believed: in a folder others can
// write to, through a link, with a second link, or writable by others. The process it
// names, the user's own and a true record otherwise, is never signalled. Without a
// runtime folder the records go to the user's cache folder, never the temporary one.
TEST_F(WirelessWindowTest, AServerRecordOthersCouldHaveWrittenIsNeverBelieved)
{
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted(10000));
    const auto stop = qScopeGuard([&other] {
        other.kill();
        other.waitForFinished(10000);
    });
    RuntimeServerHost servers(launcher);
    const WirelessServerKind kind = WirelessServerKind::kBridgematePro;
    const QString caption = QStringLiteral("Bridgemate\u00AE Control Software - /data/Old.bws");
    const QString path = RuntimeServerHost::RecordPath(kind);
    const QString folder = RuntimeServerHost::RecordFolder();
    const QString elsewhere = folder + QStringLiteral("/elsewhere.json");
    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"the control: the process's own record, as it wrote it", [] {}},
        {"a folder others can write to", [&] { QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)); }},
        {"a link to the record",
         [&] {
             QFile::rename(path, elsewhere);
             QFile::link(elsewhere, path);
         }},
        {"a second link",
         [&] { ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(elsewhere).constData()), 0); }},
        {"writable by others",
         [&] { QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOther); }},
    };
    bool control = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(elsewhere);
        QFile::remove(path);
        RuntimeServerHost::WriteRecord(kind, other.processId(), caption);
        c.plant();
        EXPECT_EQ(servers.Find(kind), control ? std::optional<QString>(caption) : std::nullopt);
        if (!control)
            servers.Close(kind);
        control = false;
        EXPECT_EQ(other.state(), QProcess::Running) << "never signalled";
    }
    EXPECT_FALSE(other.waitForFinished(100));

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const auto putBack = qScopeGuard([&runtime] { qputenv("XDG_RUNTIME_DIR", runtime); });
    EXPECT_FALSE(RuntimeServerHost::RecordFolder().startsWith(QDir::tempPath() + QLatin1Char('/')))
        << RuntimeServerHost::RecordFolder().toStdString();
    EXPECT_TRUE(RuntimeServerHost::RecordFolder().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')));
}

// Names typed in the names window while connected reach the table terminals' database
// at the seats of round one.
TEST_F(WirelessWindowTest, NamesTypedWhileConnectedReachTheDatabase)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    window.Refresh();
    t.dialogs.on<GetNames>(QStringLiteral("GetNames"), [this](GetNames& w) {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.Names->setFocus();
        QTest::keyClicks(w.Names, QStringLiteral("Ann Visitor"));
        t.prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
        QTest::keyClick(w.Names, Qt::Key_Return);
        while (w.isVisible() && w.Done->isEnabled())
            QTest::mouseClick(w.Done, Qt::LeftButton);
        return w.result();
    });
    auto* names = window.findChild<QPushButton*>(QStringLiteral("GetPairNames"));
    ASSERT_NE(names, nullptr);
    ASSERT_TRUE(names->isEnabled());
    QTest::mouseClick(names, Qt::LeftButton);
    const CompetitorPtr pair = program.Event().result.GetCompetitor(1, false);
    ASSERT_TRUE(pair);
    ASSERT_EQ(pair->Player1Name, QStringLiteral("Ann Visitor"));
    QStringList seen;
    {
        // Through the folder's gateway, as the program opens it.
        const wdb::GatewayName gateway(session->CurrentWirelessDatabase);
        QSqlDatabase db = wdb::AddConnection(QStringLiteral("names-check"), gateway.path(), QString(), true);
        ASSERT_TRUE(db.open());
        QSqlQuery rows(db);
        ASSERT_TRUE(
            rows.exec(QStringLiteral("SELECT Direction, Name FROM PlayerNumbers WHERE Section = 1 AND "
                                     "\"Table\" = 1 AND Name <> '' ORDER BY Direction")));
        while (rows.next())
            seen << rows.value(0).toString() + QLatin1Char(' ') + rows.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("names-check"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("N Ann Visitor")});
}

TEST_F(WirelessWindowTest, TheProgressWindowFollowsEveryTickAndGoesWithTheConnection)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    Trigger("mnuViewProgress");
    frmProgress* progress = window.wirelessWindows().ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    const WirelessProgress& grid = window.wirelessCommands().Progress();
    const int redraws = grid.redraws();
    const qint16 toCome = grid.getResultsStillToCome();

    session->Link().SetResultEx(1, 1, 1, 1, 1, 1, 4, 0, QStringLiteral("N"), QStringLiteral("3NT"), QStringLiteral("="),
                                QStringLiteral("H7"));
    window.PollTick();
    EXPECT_EQ(grid.redraws(), redraws + 1);
    EXPECT_EQ(grid.getResultsStillToCome(), toCome - 1);

    t.dialogs.on(QStringLiteral("qm::AnomaliesWindow"), [](QDialog&) { return int(QDialog::Accepted); });
    Trigger("mnuWirelessDisconnect");
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(window.state().Menus.Item(QStringLiteral("mnuViewProgress")).checked);
    // Not connected, a tick leaves the grid as it was.
    window.PollTick();
    EXPECT_EQ(grid.redraws(), redraws + 1);
    // The item stays as at start-up: it answers that nothing runs, and shows no stale grid.
    ASSERT_TRUE(Enabled("mnuViewProgress"));
    t.prompter.expect(QStringLiteral("Wireless scoring not started"), QString(), MsgAnswer::OK);
    Trigger("mnuViewProgress");
    t.prompter.verifyDone();
    EXPECT_FALSE(progress->isVisible());
}

// A late pair: the movement becomes one of four tables while connected. The results still
// to come and the progress window follow the new movement, not the one the session
// started with.
TEST_F(WirelessWindowTest, AMovementChangedWhileConnectedIsTheOneExpectedAndShown)
{
    ASSERT_NE(session, nullptr);
    Mitchell(3, 6);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    Trigger("mnuViewProgress");
    const WirelessProgress& grid = window.wirelessCommands().Progress();
    ASSERT_EQ(grid.rows(), 4);
    ASSERT_NE(window.state().ExpectedResultList(), nullptr);
    ASSERT_EQ(window.state().ExpectedResultList()->Count(), 18);

    Mitchell(4, 8);
    cIntegerList sections;
    sections.Add(1);
    window.state().NotifyMovementChange(sections);
    ASSERT_TRUE(session->Connected());
    const auto* four = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(four, nullptr);
    const ExpectedResults* expected = window.state().ExpectedResultList();
    ASSERT_NE(expected, nullptr);
    ExpectedResults fresh;
    four->GetExpectedResults(fresh);
    EXPECT_EQ(expected->Count(), fresh.Count());
    const int board = four->BoardsAtTable(4, 1).Item(1);
    EXPECT_NE(expected->Find(cExpectedResult::MakeKey(board, four->NSAtTable(4, 1, false), four->EWAtTable(4, 1, false),
                                                      program.Event().result.Mitchell(), false, 0, 0)),
              nullptr);
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.cell(4, 0).text, QStringLiteral("4"));
    EXPECT_EQ(window.wirelessWindows().ProgressWindow()->pGrid->rowCount(), 5);
}

// A movement changed while the app plays: its event file is written again, so that its
// tables play the new pairings.
TEST_F(WirelessWindowTest, AMovementChangedWhileTheAppPlaysReachesItsEventFile)
{
    StartWithTheApp();
    ASSERT_TRUE(session->Connected());
    TrickpostInterface* trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    FakeTrickpostApp app(trickpost->SharedFolder(), trickpost->CompetitionID());
    ASSERT_FALSE(app.read(QStringLiteral("tpInfo.xml")).contains("<table number=\"4\""));

    Mitchell(4, 8);
    cIntegerList sections;
    sections.Add(1);
    window.state().NotifyMovementChange(sections);
    ASSERT_TRUE(session->Connected());
    EXPECT_TRUE(app.read(QStringLiteral("tpInfo.xml")).contains("<table number=\"4\""));
}

// A card loaded from the Movement menu while connected: the results the tables sent are
// taken in first, the director reviews the map with the poll timer off, and the database
// takes the new movement.
TEST_F(WirelessWindowTest, ALoadedCardReachesTheDatabaseWithThePollTimerOffMeanwhile)
{
    Mitchell(3, 6);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    QTimer* timer = window.pollTimer();
    ASSERT_TRUE(timer->isActive());
    session->Link().SetResultEx(1, 1, 1, 1, 1, 1, 4, 0, QStringLiteral("N"), QStringLiteral("3NT"), QStringLiteral("="),
                                QStringLiteral("H7"));
    const QString path = t.app->folders().path(Folder::Documents) + QStringLiteral("/three.movement");
    WriteFileAtomically(path,
                        "Pairs Movement\r\n3-Table Mitchell\r\n\r\nExtended Vn 6\r\n 3 ;;Tot=24;Grp=0\r\n"
                        "1,1,4/2,1,6/3,1,5;#3;#1N;#2E\r\n2,2,5/3,2,4/1,2,6;#1;#2N;#3E\r\n"
                        "3,3,6/1,3,5/2,3,4;#2;#3N;#1E\r\n\r\n");
    t.files.answer(path);
    int reviews = 0;
    t.dialogs.on<frmCheckMapping>("frmCheckMapping", [&](frmCheckMapping& map) {
        ++reviews;
        EXPECT_FALSE(timer->isActive());
        EXPECT_NE(BoardNo(1), nullptr) << "the tick takes the result in first";
        QTest::mouseClick(map.OK, Qt::LeftButton);
        return map.result();
    });
    Trigger("mnuMoveLoad");
    EXPECT_EQ(reviews, 1);
    EXPECT_TRUE(timer->isActive());
    const std::optional<bmSectionInfo> written = session->Link().GetMovement(1, 1);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->MovementName, QStringLiteral("3-Table Mitchell"));
    t.files.verifyDone();
}

// Split into sections from the Movement menu while connected: the database has the new
// section with its movement.
TEST_F(WirelessWindowTest, ASplitIntoSectionsReachesTheDatabase)
{
    Mitchell(3, 6);
    window.state().CompetitionFormatChange();
    window.state().SetMovementDependentMenus();
    window.Refresh();
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    ASSERT_EQ(session->Link().NumberOfSections(), 1);
    t.dialogs.on<frmNumberingScheme>("frmNumberingScheme", [](frmNumberingScheme& scheme) {
        QTest::mouseClick(scheme.oNonUnique, Qt::LeftButton);
        QTest::mouseClick(scheme.OK, Qt::LeftButton);
        return scheme.result();
    });
    t.dialogs.on<frmSections>("frmSections", [](frmSections& sections) {
        QTest::mouseClick(sections.OK, Qt::LeftButton);
        return sections.result();
    });
    ASSERT_TRUE(Enabled("mnuGoMultiSection"));
    Trigger("mnuGoMultiSection");
    ASSERT_EQ(Competition().NumberOfSections(1), 2);
    EXPECT_EQ(session->Link().NumberOfSections(), 2);
    EXPECT_EQ(session->Link().NumberOfTables(2), Competition().MaxTablesInSection(2, 1, 1));
}

// Session > New Session while connected: the new session's movement reaches the
// database at once, so the menu no longer offers to add it, greyed with its reason.
TEST_F(WirelessWindowTest, ANewSessionWrittenWhileConnectedIsNotOfferedAgain)
{
    Mitchell(3, 6);
    window.state().CompetitionFormatChange();
    window.Refresh();
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    // Board 1 played at two tables and scored: the session has a ranking to go on from.
    const auto* mitchell = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(mitchell, nullptr);
    cBoard& board = BoardOf(*program.Event().result.Board(1, 1, 1, true));
    const std::array<qint16, 4> played{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    for (int table : {1, 2})
        ASSERT_EQ(
            board.AddScore(mitchell->NSAtTable(table, 1, false), mitchell->EWAtTable(table, 1, false),
                           table == 1 ? 420 : -50, table == 1 ? "4S= N" : "4S-1 N", played, true, 0, 0, 0, QString()),
            boardcode::kStored);
    EventScoring(program).ScoreUp();

    t.prompter.expect("Previous Session(s) not Finished", "scores missing", MsgAnswer::Yes);
    t.dialogs.on<frmSections>("frmSections", [](frmSections& sections) {
        QTest::mouseClick(sections.OK, Qt::LeftButton);
        return sections.result();
    });
    ASSERT_TRUE(Enabled("mnuNewSession"));
    Trigger("mnuNewSession");
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    ASSERT_EQ(session->Link().LastSessionInDatabase(), 2);
    window.Refresh();
    EXPECT_EQ(Caption("mnuAddSessionBridgemate"), QStringLiteral("Add Session to &Wireless"));
    EXPECT_FALSE(Enabled("mnuAddSessionBridgemate"));
    EXPECT_TRUE(window.action(QStringLiteral("mnuAddSessionBridgemate"))
                    ->toolTip()
                    .contains(QStringLiteral("No session of the event waits to be added to the wireless system.")));
}

}  // namespace
}  // namespace qm
