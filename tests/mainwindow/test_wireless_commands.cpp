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
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/MainWirelessWindows.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/foundation/IntegerList.h"
#include "program/wireless/WirelessSession.h"
#include "program/wireless/windows/DoubtfulResultWindow.h"
#include "program/wireless/windows/WirelessStartupProgressWindow.h"
#include "tests/support/FakeMovementHost.h"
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
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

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

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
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
    MainWirelessWindows windows(t.dialogs, &window);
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

}  // namespace
}  // namespace qm
