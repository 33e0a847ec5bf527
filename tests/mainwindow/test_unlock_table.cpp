// Scoring > Wireless scoring > "&Unlock Table" from the main window's menu: refused
// without a connection, said when no table is owned, and otherwise "Force Table Log
// Off" over the connected database, whose release frees the table.

#include "MainFixture.h"

#include "program/files/EventModel.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/wireless/windows/ForceLogoffWindow.h"
#include "tests/support/MovementBuilder.h"
#include "wirelessdb/Tabulink.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace qm {
namespace {

// Triggers the unlock command on a real MainWindow whose prompts, dialogs and wireless link are
// test doubles, then checks what the user was shown and who owns the table. Connect() builds the
// event's movement and a database in a temporary folder, and hands that database to the fake
// wireless; it logs no table on, so a test that needs an owner calls LogOnTableEx itself. Each
// expected prompt or dialog handler has to be queued before Unlock(), because the command runs to
// its end inside that call.
class UnlockTableTest : public ::testing::Test {
protected:
    UnlockTableTest()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        window.state().files = std::make_unique<FakeResultsFiles>();
    }
    // Checks the prompter again at teardown, which also covers a body that a failed ASSERT left
    // early.
    ~UnlockTableTest() override { t.prompter.verifyDone(); }

    // A connected database of one section of two tables, table 2 owned by a device.
    void Connect()
    {
        EventModel& event = program.Event();
        auto movement =
            std::make_shared<cMovement>(MovementContext{&event.competition, &program.registry, nullptr, &event.env});
        MovementBuilder(*movement).Slot(1, {.set = 1, .ns = 1, .ew = 3}).Slot(2, {.set = 2, .ns = 2, .ew = 4});
        movement->SetBoardSetGroupsFromText(QStringLiteral("1;2;0;1-2;0;1"));
        movement->MakeBoardRangeTable();
        event.competition.SetMovement(1, 1, movement);
        // Folder and file name go into the store before the Tabulink given that store is built, so
        // the database lies in the temporary folder.
        settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, dir.path());
        settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue,
                           QStringLiteral("Event.bws"));
        bm = std::make_unique<Tabulink>(TabulinkEnvironment{settings, t.clock, nullptr, QStringLiteral("PC"), 500});
        bm->PrimeDatabase();
        bm->CreateSection(1, 2);
        fakes.wireless->connected = true;
        // The fake gets a bare pointer; the fixture keeps ownership through bm.
        fakes.wireless->link = bm.get();
    }

    void Unlock() { window.action("mnuWirelessUnlock")->trigger(); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
    // Declared before bm and so destroyed after it: the folder outlasts the database object.
    QTemporaryDir dir;
    SettingsStore settings;
    std::unique_ptr<Tabulink> bm;
};

TEST_F(UnlockTableTest, RefusedWithoutAConnectionSaidWithoutAnOwnedTable)
{
    ASSERT_TRUE(window.StartUp({}));
    t.prompter.expect(QStringLiteral("Cannot unlock table"), QStringLiteral("Wireless scoring not active."),
                      MsgAnswer::OK);
    Unlock();
    t.prompter.verifyDone();
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);

    Connect();
    t.prompter.expect(QStringLiteral("Force log off"), QStringLiteral("No logged on tables"), MsgAnswer::OK);
    Unlock();
    t.prompter.verifyDone();
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Information);
    // The message takes the window's place, so no dialog may have run.
    EXPECT_TRUE(t.dialogs.runs().empty());
}

TEST_F(UnlockTableTest, TheWindowReleasesTheChosenTable)
{
    ASSERT_TRUE(window.StartUp({}));
    Connect();
    bm->LogOnTableEx(1, 2, true, QStringLiteral("DEV-1"));
    t.dialogs.on(QStringLiteral("frmForceLogoff"), std::function<int(frmForceLogoff&)>([&](frmForceLogoff& w) {
                     EXPECT_EQ(w.fgLoggedOnTables->rowCount(), 1);
                     EXPECT_EQ(w.fgLoggedOnTables->item(0, 2)->text(), "DEV-1");
                     // Rows count from 1 here but from 0 in item(), so this picks the row just
                     // checked.
                     w.PickRow(1);
                     t.prompter.expect(QStringLiteral("Log off table"), QStringLiteral("table A2?"), MsgAnswer::Yes);
                     w.bReplace->click();
                     return w.result();
                 }));
    Unlock();
    t.prompter.verifyDone();
    // The handler's own checks count only if it ran, hence exactly one run is required.
    ASSERT_EQ(t.dialogs.runs().size(), 1u);
    EXPECT_EQ(bm->getTableOwnerID(1, 2), QString());
}

}  // namespace
}  // namespace qm
