// Scoring > Wireless scoring from the main window: a session started and ended from
// the menus, the results the tables sent taken in on a timer tick, and a session with
// the stand-in server program started for real.

#include "MainFixture.h"

#include "platform/ui/QtServices.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/MainWirelessWindows.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/wireless/WirelessSession.h"
#include "program/wireless/windows/SuspectResultWindow.h"
#include "program/wireless/windows/WirelessStartupProgressWindow.h"
#include "tests/support/FakeMovementHost.h"
#include "wirelessdb/Tabulink.h"

#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include <csignal>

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

}  // namespace
}  // namespace qm
