// The review of a competitor map: rows in identity order, the three buttons that
// set every row, typed numbers with the one-owner rule, the click guard, and what
// OK writes into the map.
#include "program/competition/CompetitorMap.h"
#include "program/competition/windows/CheckMappingWindow.h"
#include "tests/competition/WidenedDialog.h"
#include "tests/competition/test_result_fixture.h"
#include "tests/support/Scripted.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPalette>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

// Drives the mapping window through its own widgets and checks what the grid shows and what ends
// up in the map. A test calls Map to build a fake movement and a competitor map from it, then
// fills a window from that map, usually through Window; the order matters, since Window
// dereferences the map. The helpers share these members, so Column, Pink, Type and MappedTo look
// at the latest map and window built. Rows count from 1 in clicks and from 0 in the table widget,
// hence the shifts by one.
class CheckMappingTest : public ResultTest {
protected:
    // Being in the destructor, this runs after each test without a call in its body, and before
    // any member is destroyed, so the prompter is still whole.
    ~CheckMappingTest() override { prompter.verifyDone(); }

    // The map of a section from a movement with the given (ns, ew) seats, each
    // competitor mapped onto itself.
    cCompetitorMap& Map(const std::vector<std::pair<int, int>>& seats, int section = 1)
    {
        std::vector<FakeSeating> seating;
        // Tables are numbered from 1 in the order of the seats: {{12, 12}, {3, 5}} puts 12 against
        // 12 at table 1 and 3 against 5 at table 2.
        int table = 0;
        for (const auto& [ns, ew] : seats)
            seating.push_back({++table, 1, ns, ew, 1, 2});
        movement = std::make_shared<FakeMovement>(QStringLiteral("Old"), std::move(seating));
        movement->competition = competition.get();
        // The setting is copied at this moment, so a test that wants two winners has to call
        // ForcedMitchell() before Map.
        movement->forcedMitchell = competition->ForcedMitchell();
        // This destroys the map of an earlier call, and a reference returned by that call dies
        // with it.
        map = std::make_unique<cCompetitorMap>(*competition);
        map->Initialise(*movement, section, true);
        return *map;
    }

    frmCheckMapping& Window(int section = 1)
    {
        window = std::make_unique<frmCheckMapping>(*competition, *result, clock, prompter);
        window->Initialise(*map, section);
        // A click within 100 ms of the filling starts no edit; without this step the ASSERT in
        // Type would fail.
        clock.advanceMs(100);
        return *window;
    }

    // Reads the texts from top to bottom. Each cell must hold an item, because item() gives null
    // for a cell without one.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int r = 0; r < window->MapGrid->rowCount(); ++r)
            texts << window->MapGrid->item(r, column)->text();
        return texts;
    }
    // Finds the row by its old identity and counts from 1: "12EW" at index 3 is row 4. A text that
    // is not there gives -1 + 1 = 0, the header, where no edit starts and Type then fails.
    int RowOf(const QString& was) const { return static_cast<int>(Column(1).indexOf(was)) + 1; }
    bool Pink(int row) const
    {
        return window->MapGrid->item(row - 1, 2)->background().color() == QColor(255, 192, 192);
    }
    // Leaves the text uncommitted, so the test chooses whether CommitEdit or OK ends the edit. A
    // failed ASSERT returns from this helper only; the calling test runs on.
    void Type(int row, const QString& text)
    {
        window->ClickRow(row);
        ASSERT_EQ(window->EditRow(), row);
        window->InputBox->setText(text);
    }
    // A result of -1 means that the map has no entry, while 0 means an entry that maps to nobody.
    std::pair<int, bool> MappedTo(int number, bool ew) const
    {
        const cCompetitorID* m = map->MappingFor(cCompetitorID(number, ew, competition->ForcedMitchell()));
        return m ? std::pair(m->SectionAndNumber(), m->EW()) : std::pair(-1, false);
    }

    // Members are destroyed in reverse order, so the window goes before the map it was filled from
    // and before the clock and prompter it was given.
    ScriptedPrompter prompter;
    FakeClock clock;
    std::shared_ptr<FakeMovement> movement;
    std::unique_ptr<cCompetitorMap> map;
    std::unique_ptr<frmCheckMapping> window;
};

// Seats 12-12 and 3-5 give North-South 12 and 3 and East-West 12 and 5, so rows in identity order
// differ from the order of the tables.
TEST_F(CheckMappingTest, RowsRunNorthSouthThenEastWestAndNoChangeKeepsEachIdentity)
{
    ForcedMitchell();
    members.Add(7, QStringLiteral("Ann Smith"));
    members.Add(8, QStringLiteral("Bob Jones"));
    // These names differ from those in the store, so the text shown on the row tells which of the
    // two was used.
    std::optional<cIdentity> names = cIdentity{.Player1ID = 7,
                                               .Player2ID = 8,
                                               .Player1Name = QStringLiteral("A Smith"),
                                               .Player2Name = QStringLiteral("B Jones")};
    Pair(5, true)->SetIdentity(names);
    Map({{12, 12}, {3, 5}});
    Window();
    EXPECT_EQ(window->windowTitle(), "Check competitor mapping");
    EXPECT_EQ(Column(0)[2], "Ann Smith & Bob Jones");  // full names, from the membership store
    EXPECT_TRUE(Column(0)[0].isEmpty());
    EXPECT_EQ(Column(1), (QStringList{"3NS", "12NS", "5EW", "12EW"}));
    EXPECT_EQ(Column(2), Column(1));  // the map's proposal
    EXPECT_TRUE(window->Warning->isHidden());

    window->NoChange->click();
    // The button writes one letter for the direction where the proposal had two, which also proves
    // that the cells were rewritten.
    EXPECT_EQ(Column(2), (QStringList{"3N", "12N", "5E", "12E"}));
    window->OK->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // Number 12 sits on both sides, so the direction has to be checked along with the number.
    EXPECT_EQ(MappedTo(12, true), std::pair(12, true));
    EXPECT_EQ(MappedTo(3, false), std::pair(3, false));
}

TEST_F(CheckMappingTest, TheButtonsKeepToTheRightEdgeAsTheWindowGrows)
{
    Map({{1, 2}, {3, 4}});
    Window();
    ExpectButtonKeepsToTheRightEdge(*window, *window->OK);
}

TEST_F(CheckMappingTest, ClearAllTurnsEveryRowPinkAndOKThenMapsAllToNobody)
{
    Map({{1, 2}, {3, 4}});
    Window();
    window->ClearAll->click();
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(Pink(r)) << r;
    EXPECT_FALSE(window->Warning->isHidden());
    EXPECT_EQ(window->Warning->text(), "Results for any competitors highlighted in pink will be deleted.");
    window->OK->click();
    // Pairs 2 and 4 sit East-West but are found with ew false, as this event does not number the
    // directions apart.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(MappedTo(n, false), std::pair(0, false)) << n;

    window->Initialise(*map, 1);  // Reset shows the map: every row now maps to nobody
    EXPECT_EQ(Column(2), (QStringList{"", "", "", ""}));
}

TEST_F(CheckMappingTest, ATypedNumberTakesItFromAnyOtherRow)
{
    Map({{1, 2}, {3, 4}});
    Window();
    // Row 3 held the 3, so it is emptied and turns pink, while number 1 is left without an owner.
    Type(1, QStringLiteral("3"));
    window->CommitEdit();
    EXPECT_EQ(Column(2), (QStringList{"3", "2", "", "4"}));
    EXPECT_TRUE(Pink(3));
    EXPECT_FALSE(Pink(1));

    // An emptied box leaves the row unmapped; Reset brings the map's proposal back.
    Type(2, QString());
    window->CommitEdit();
    EXPECT_TRUE(Pink(2));
    // OK was not pressed, so the map still holds 1 to 4 for Reset to show.
    window->Reset->click();
    EXPECT_EQ(Column(2), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(window->Warning->isHidden());
}

// A number is read whole when the edit is committed: a slip of a key that makes it no
// number of the row's section keeps the box on its row, pink with the reason, and maps
// nothing; a click on another row or OK does not move past it.
TEST_F(CheckMappingTest, ATypedTextThatIsNoNumberIsRefusedWhereItStands)
{
    Map({{1, 2}, {3, 4}});
    Window();
    // Two of these have the letter O in place of a zero, others begin or end like a number, and
    // "10000" is refused although it is all digits.
    for (const char* typo : {"1O", "O1", "3.", "-3", "3NS", "B3", "10000", "1 2"}) {
        SCOPED_TRACE(typo);
        window->ClickRow(1);
        ASSERT_EQ(window->EditRow(), 1);
        window->InputBox->selectAll();
        // Single key presses pass through any validator on the box, which setText would bypass, so
        // a dropped key would show in the next check.
        QTest::keyClicks(window->InputBox, QString::fromLatin1(typo));
        EXPECT_EQ(window->InputBox->text(), QString::fromLatin1(typo)) << "every key is kept";
        // OK says why it cannot take the cell, rather than doing nothing.
        EXPECT_FALSE(window->OK->isEnabled());
        EXPECT_FALSE(window->OK->toolTip().isEmpty());
        EXPECT_FALSE(window->CommitEdit());
        EXPECT_EQ(window->OK->toolTip(), window->InputBox->toolTip());
        EXPECT_EQ(window->EditRow(), 1);
        EXPECT_EQ(window->InputBox->palette().color(QPalette::Base), QColor(255, 192, 192));
        EXPECT_FALSE(window->InputBox->toolTip().isEmpty());
        window->ClickRow(2);
        EXPECT_EQ(window->EditRow(), 1) << "the refused edit keeps its row";
        // Qt ignores click() on a disabled button, so the dialog must stay open.
        window->OK->click();
        EXPECT_NE(window->result(), QDialog::Accepted);
        EXPECT_EQ(Column(2), (QStringList{"1", "2", "3", "4"}));
        // Typing the row's own number again ends the refused edit and leaves the grid as it was
        // for the next typo.
        window->InputBox->selectAll();
        QTest::keyClicks(window->InputBox, QStringLiteral("1"));
        EXPECT_TRUE(window->OK->isEnabled());
        EXPECT_TRUE(window->CommitEdit());
    }
}

TEST_F(CheckMappingTest, OKWhileEditingCommitsAndASecondOKCloses)
{
    Map({{1, 2}, {3, 4}});
    Window();
    Type(2, QStringLiteral("9"));
    window->OK->click();
    EXPECT_EQ(window->EditRow(), 0);
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_EQ(MappedTo(2, false), std::pair(2, false));  // not written yet
    window->OK->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(MappedTo(2, false), std::pair(9, false));
}

TEST_F(CheckMappingTest, TheHeaderAndEarlyClicksStartNoEdit)
{
    Map({{1, 2}});
    // Built by hand because Window would advance the clock past the guard that is tested here.
    window = std::make_unique<frmCheckMapping>(*competition, *result, clock, prompter);
    window->Initialise(*map, 1);
    window->ClickRow(1);
    EXPECT_EQ(window->EditRow(), 0);  // within 100 ms of being filled
    clock.advanceMs(100);
    window->ClickRow(0);
    EXPECT_EQ(window->EditRow(), 0);
    // One table gives two rows, so 3 is the first position below them.
    window->ClickRow(3);  // below the rows
    EXPECT_EQ(window->EditRow(), 0);
    window->ClickRow(1);
    EXPECT_EQ(window->EditRow(), 1);
}

TEST_F(CheckMappingTest, TypedNumbersStayInTheirSectionAndDirection)
{
    struct Case {
        const char* name;
        bool lettered;  // else two winners
        std::vector<std::pair<int, int>> seats;
        int section;
        const char* row;
        // Sections are part of the number: 1003 is B3, so typing a bare 7 on that row must give
        // 1007.
        std::pair<int, bool> old;
        std::pair<int, bool> expected;
    };
    const std::vector<Case> cases{
        {"7 typed on B3's row of a lettered section is B7",
         true,
         {{1003, 1004}},
         2,
         "B3",
         {1003, false},
         {1007, false}},
        {"7 typed on an East-West row stays East-West", false, {{12, 12}, {3, 5}}, 1, "12EW", {12, true}, {7, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window and the map go before the result, so neither outlives the result it was made
        // for.
        window.reset();
        map.reset();
        result.reset();
        MakeResult();
        if (c.lettered)
            Lettered(2);
        else
            ForcedMitchell();
        Map(c.seats, c.section);
        Window(c.section);
        Type(RowOf(QString::fromLatin1(c.row)), QStringLiteral("7"));
        // The first OK commits the typed 7 to the grid; the second writes the map and closes.
        window->OK->click();
        window->OK->click();
        EXPECT_EQ(MappedTo(c.old.first, c.old.second), c.expected);
    }
}

TEST_F(CheckMappingTest, AMapWithoutOldCompetitorsShowsTheHeaderOnly)
{
    Map({});
    Window();
    EXPECT_EQ(window->MapGrid->rowCount(), 0);
    EXPECT_EQ(window->MapGrid->horizontalHeaderItem(2)->text(), "Now");
    window->OK->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(map->Competitors.isEmpty());
}

}  // namespace
}  // namespace qm
