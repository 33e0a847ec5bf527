// Scoring > Wireless scoring from the main window: a session started and ended from
// the menus, the results the tables sent taken in on a timer tick, and a session with
// the stand-in server program started for real.

#include "MainFixture.h"

#include "platform/ui/QtServices.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/EventPanes.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/ScoreGrid.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/MainWirelessWindows.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/wireless/WirelessSession.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/windows/BridgemateOptionsWindow.h"
#include "program/wireless/windows/Bm2OptionsWindow.h"
#include "program/wireless/windows/DoubtfulResultWindow.h"
#include "program/wireless/windows/ForceLogoffWindow.h"
#include "program/wireless/windows/WirelessSystemBox.h"
#include "program/wireless/windows/WirelessStartupProgressWindow.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/support/FakeTrickpostApp.h"
#include "wirelessdb/Tabulink.h"

#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QThread>

#include <csignal>
#include <sys/types.h>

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
    const QStringList notLanded = window.state().Menus.CommandsNotLanded();
    for (const char* landed : {"mnuWirelessStart", "mnuWirelessDisconnect"})
        EXPECT_FALSE(notLanded.contains(landed)) << landed;
    Mitchell(3, 6);
    EXPECT_TRUE(Enabled("mnuWirelessStart"));
    EXPECT_FALSE(Enabled("mnuWirelessDisconnect"));

    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    EXPECT_EQ(session->CurrentWirelessDatabase,
              QDir(window.state().DefaultBridgemateDirectory).filePath(QStringLiteral("Mar 7, 2012.bws")));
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
}

TEST_F(WirelessWindowTest, TheAppAloneStartsNoServerAndTheExchangeFollowsTheSession)
{
    Mitchell(3, 6);
    ConfigureServer();
    ChooseSystems(&WirelessSystemBox::oNoBridgemate, true);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    // "BX ": no server program; the app's first files are in the database's folder.
    EXPECT_TRUE(servers->started.isEmpty());
    EXPECT_EQ(session->Link().BridgemateVersion(), 0);
    TrickpostInterface* trickpost = session->Trickpost();
    ASSERT_NE(trickpost, nullptr);
    ASSERT_TRUE(trickpost->TrickpostMode());
    EXPECT_EQ(program.Event().env.trickpost, trickpost);
    EXPECT_EQ(QDir(trickpost->SharedFolder()), QDir(window.state().DefaultBridgemateDirectory));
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
    QDir().mkpath(window.state().DefaultBridgemateDirectory);
    WriteTextFile(window.state().DefaultBridgemateDirectory + QStringLiteral("/AndroidDeviceList.txt"),
                  "0718=Blue tablet\r\n");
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
    const QString scriptPath = t.root() + QStringLiteral("/script.txt");
    const QString logPath = t.root() + QStringLiteral("/standin.log");
    WriteTextFile(scriptPath, script.join(QLatin1Char('\n')).toUtf8());
    qputenv("QUILLMARK_WIRELESS_SCRIPT", scriptPath.toLocal8Bit());
    qputenv("QUILLMARK_WIRELESS_LOG", logPath.toLocal8Bit());
    const QString standin =
        QDir(qEnvironmentVariable("QUILLMARK_BUILD_BIN")).filePath(QStringLiteral("wireless_standin"));
    ASSERT_TRUE(QFileInfo::exists(standin)) << standin.toStdString();
    window.state().BridgemateProProgramPath = standin;
    QtProcessLauncher launcher;
    session->SetServerHost(std::make_unique<RuntimeServerHost>(launcher));
    session->launchWaitMs = 0;
    auto logText = [&logPath] {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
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
    for (const GridColumn& column : CollectGrid(EventPaneQueries(program, scoring), 1, false).columns)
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
    const int committed = static_cast<int>(logText().count(QStringLiteral("committed ")));
    window.state().Commands().TimerTick();
    EXPECT_EQ(Lines(), committed);
    EXPECT_GE(Lines(), 27);
    {
        cDatabase check;
        check.SetDatabaseFilePath(db);
        cDatabase::Hold hold(check);
        Recordset rs = check.OpenRecordset(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_FALSE(rs.AtEnd());
        EXPECT_EQ(rs.ValueAt(0).toString(), QStringLiteral("ok"));
    }
    EXPECT_EQ(session->GetCurrentBridgemateFile(), QString());
}

TEST_F(WirelessWindowTest, AStandInThatRefusesToCloseIsClosedOnRetry)
{
    Mitchell(3, 6);
    const QString scriptPath = t.root() + QStringLiteral("/script.txt");
    const QString logPath = t.root() + QStringLiteral("/standin.log");
    WriteTextFile(scriptPath, "refuse-close 1\n");
    qputenv("QUILLMARK_WIRELESS_SCRIPT", scriptPath.toLocal8Bit());
    qputenv("QUILLMARK_WIRELESS_LOG", logPath.toLocal8Bit());
    const QString standin =
        QDir(qEnvironmentVariable("QUILLMARK_BUILD_BIN")).filePath(QStringLiteral("wireless_standin"));
    window.state().BridgemateProProgramPath = standin;
    QtProcessLauncher launcher;
    session->SetServerHost(std::make_unique<RuntimeServerHost>(launcher));
    session->launchWaitMs = 0;
    session->closeCheckMs = 100;
    ChooseSystems(&WirelessSystemBox::oBridgemate1, false);
    Trigger("mnuWirelessStart");
    ASSERT_TRUE(session->Connected());
    auto logText = [&logPath] {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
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

}  // namespace
}  // namespace qm
