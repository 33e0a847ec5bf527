// Releasing a claimed table: the owned tables of a real wireless database listed in
// "Force Table Log Off" (offscreen clicks), the players tidied, and the release that
// keeps or clears the table's players and tells the old owner.
#include "program/wireless/TableLogoff.h"
#include "program/wireless/windows/ForceLogoffWindow.h"

#include "tests/movements/EventFixture.h"
#include "tests/support/MovementBuilder.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

// The stored text keeps a place for each seat, with semicolons between, so an empty seat shows as
// two semicolons together or as one at either end. Tidying drops the empty places and joins the
// rest with "; ": ";Ann;;Bob;" gives "Ann; Bob", and ";;;" gives nothing at all.
TEST(TableLogoffNames, EmptySeatsVanish)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {";Ann;;Bob;", "Ann; Bob"}, {"Ann;Bob;Cy;Di", "Ann; Bob; Cy; Di"}, {";;;", ""}, {"", ""}, {";;;Di", "Di"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableLogoff::TidyPlayerNames(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown))
            << c.stored;
}

// Gives each test a section of three tables in a database primed from the event's file. Table 2
// belongs to DEV-1, table 3 is logged on without a device ID, and table 1 is never logged on, so
// it must stay out of the list.
class ForceLogoffTest : public WirelessTest {
protected:
    ForceLogoffTest()
    {
        auto movement = event.NewMovement();
        MovementBuilder(*movement)
            .Slot(1, {.set = 1, .ns = 1, .ew = 4})
            .Slot(2, {.set = 2, .ns = 2, .ew = 5})
            .Slot(3, {.set = 3, .ns = 3, .ew = 6});
        movement->SetBoardSetGroupsFromText(QStringLiteral("1;2;0;1-3;0;1"));
        movement->MakeBoardRangeTable();
        event.competition.SetMovement(1, 1, movement);
        bm = primed(eventPath());
        bm->CreateSection(1, 3);
        bm->LogOnTableEx(1, 2, true, QStringLiteral("DEV-1"));
        bm->LogOnTableEx(1, 3, true, QString());
        // Table 2 has players at S and W and none at N or E. Its stored names therefore read
        // ";Ann;;Bob", in the order N, S, E, W, which gives the tests gaps to tidy and to
        // preserve.
        bm->SetPlayerName(1, 2, QStringLiteral("S"), QStringLiteral("Ann"), 0);
        bm->SetPlayerName(1, 2, QStringLiteral("W"), QStringLiteral("Bob"), 0);
        bm->SetPlayerName(1, 3, QStringLiteral("N"), QStringLiteral("Cy"), 0);
        // The two callbacks stand in for the devices. The first turns an ID into a display name
        // and hands back an ID it doesn't know; the second records what would be sent to a table's
        // old owner as "ID:text", so a test can check both who was told and what.
        logoff = std::make_unique<TableLogoff>(
            *bm,
            TableLogoff::Devices{[](const QString& id) { return id == "DEV-1" ? QStringLiteral("Blue tablet") : id; },
                                 [this](const QString& id, const QString& text) { errorFiles << id + u':' + text; }});
        window = std::make_unique<frmForceLogoff>(*logoff, prompter);
    }

    // Fills and shows the window, and returns whether Initialise found tables to list. The flag
    // starts false, so a true result must come from Initialise. A test may call this again on the
    // same window to list the tables afresh.
    bool Open()
    {
        bool hasTables = false;
        window->Initialise(event.competition, 1, hasTables);
        window->show();
        return hasTables;
    }

    // Rows count from 1 here, as they do in SelectedRow, while the grid counts from 0. All four
    // cells of the row must exist, since each item is used without a check.
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << window->fgLoggedOnTables->item(row - 1, c)->text();
        return cells;
    }

    // Selects a row as a user would, by a mouse press in the middle of its second cell. The event
    // goes to the viewport because visualItemRect gives its rectangle in the viewport's
    // coordinates.
    void Press(int row)
    {
        QTableWidget* grid = window->fgLoggedOnTables;
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row - 1, 1)).center());
    }

    // The order of these members matters: each one is built on those above it, and they are
    // destroyed from the bottom up. The window goes before the logoff object it refers to, and
    // that goes before the database link.
    ScriptedPrompter prompter;
    Event event{prompter};
    std::unique_ptr<Tabulink> bm;
    std::unique_ptr<TableLogoff> logoff;
    std::unique_ptr<frmForceLogoff> window;
    QStringList errorFiles;
};

TEST_F(ForceLogoffTest, ListsTheOwnedTablesOnly)
{
    EXPECT_TRUE(Open());
    EXPECT_EQ(window->windowTitle(), "Force Table Log Off");
    ASSERT_EQ(window->fgLoggedOnTables->rowCount(), 2);
    EXPECT_EQ(Row(1), (QStringList{"A", "2", "Blue tablet", "Ann; Bob"}));
    EXPECT_EQ(Row(2), (QStringList{"A", "3", "Scoring program", "Cy"}));

    // Nothing owned: nothing to show.
    bm->LogOnTableEx(1, 2, false, QString());
    // With both tables logged off again no table has an owner, so Initialise must now report
    // false.
    bm->LogOnTableEx(1, 3, false, QString());
    EXPECT_FALSE(Open());
}

// Takes one table through Replace Unit and the other through Logoff in a single run, so the second
// opening also shows that a released table has left the list.
TEST_F(ForceLogoffTest, ReplaceUnitKeepsThePlayersLogoffClearsThem)
{
    ASSERT_TRUE(Open());
    // Nothing has been pressed yet, so this prompt also shows that opening the window selects no
    // row by itself.
    prompter.expect(QStringLiteral("Cannot logoff"), QStringLiteral("No table selected."), MsgAnswer::OK);
    QTest::mouseClick(window->bReplace, Qt::LeftButton);
    prompter.verifyDone();

    Press(1);
    EXPECT_EQ(window->SelectedRow(), 1);
    window->PickRow(0);  // the headings leave the choice as it was
    EXPECT_EQ(window->SelectedRow(), 1);
    prompter.expect(QStringLiteral("Log off table"),
                    QStringLiteral("Release table allocation for table A2? Any player information entered for this "
                                   "table number will be preserved."),
                    MsgAnswer::No);
    QTest::mouseClick(window->bReplace, Qt::LeftButton);
    prompter.verifyDone();
    EXPECT_TRUE(window->isVisible()) << "No leaves the window open";
    EXPECT_EQ(bm->getTableOwnerID(1, 2), "DEV-1");

    // The same question as before, answered Yes this time. Its opening words are enough here, as
    // the whole text was matched above.
    prompter.expect(QStringLiteral("Log off table"), QStringLiteral("Release table allocation"), MsgAnswer::Yes);
    QTest::mouseClick(window->bReplace, Qt::LeftButton);
    prompter.verifyDone();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(bm->getTableOwnerID(1, 2), QString());
    // The owner the terminals read is an empty text, not a Null.
    const QString ownerSql = QStringLiteral(
        "SELECT typeof(ownerGUID) || ':' || coalesce(ownerGUID, '') FROM Tables "
        "WHERE Section = 1 AND \"Table\" = %1");
    // The query joins the column's type to its value, as a Null and an empty text would look alike
    // once read into a string. A Null would give "null:" here and an empty text gives "text:".
    EXPECT_EQ(Scalar(eventPath(), ownerSql.arg(2)).toString(), QStringLiteral("text:"));
    // The players survive in their own seats, with the empty places still between them.
    EXPECT_EQ(bm->getLoggedOnPlayerNames(1, 2), ";Ann;;Bob");
    EXPECT_EQ(errorFiles, QStringList{"DEV-1:X"});

    // Opened again: the table is gone; Logoff clears the scoring program's table.
    ASSERT_TRUE(Open());
    ASSERT_EQ(window->fgLoggedOnTables->rowCount(), 1);
    Press(1);
    prompter.expect(QStringLiteral("Log off table"),
                    QStringLiteral("Force log off of table A3?\r\n\r\nNote: if you proceed, any player details "
                                   "entered for this table number will be deleted."),
                    MsgAnswer::Yes);
    QTest::mouseClick(window->bOK, Qt::LeftButton);
    prompter.verifyDone();
    EXPECT_EQ(prompter.last().icon, MsgIcon::Question);
    EXPECT_EQ(bm->getTableOwnerID(1, 3), QString());
    EXPECT_EQ(Scalar(eventPath(), ownerSql.arg(3)).toString(), QStringLiteral("text:"));
    EXPECT_EQ(TableLogoff::TidyPlayerNames(bm->getLoggedOnPlayerNames(1, 3)), QString());
    // The list has grown by one entry, so the second release told its own table's owner and didn't
    // tell DEV-1 again.
    EXPECT_EQ(errorFiles, (QStringList{"DEV-1:X", "Scoring program:X"}));
}

// Reading the help and then cancelling must leave the table with its owner and send nothing to a
// device.
TEST_F(ForceLogoffTest, HelpAndCancel)
{
    ASSERT_TRUE(Open());
    prompter.expect(QStringLiteral("Forcing a Log-off"),
                    QStringLiteral("(unless that table has already finished round one).\r\n\r\nReplace Unit is "
                                   "intended for when a device has failed"),
                    MsgAnswer::OK);
    QTest::mouseClick(window->bHelp, Qt::LeftButton);
    prompter.verifyDone();
    QTest::mouseClick(window->bCancel, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(bm->getTableOwnerID(1, 2), "DEV-1");
    EXPECT_TRUE(errorFiles.isEmpty());
}

}  // namespace
}  // namespace qm
