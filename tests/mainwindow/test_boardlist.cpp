// The board list over a small real event: its items, icons and tags, and its model.

#include "PanesFixture.h"

#include "program/mainwindow/BoardList.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace qm {
namespace {

// Tests of how typed result lines turn into board list entries, of the list model and of what a
// double-click on an entry does. The fixture types lines into an event, the list is built afresh
// from the panes' queries, and its texts and icons are compared in order with what is expected.
// Session, section filter and seating must be set before the build, since the list is a snapshot
// of that moment. The double-click test needs no event: it works from tags alone.
struct Shown {
    QString text;
    int icon;
};

// Keeps only text and icon, so a list can be compared without spelling out keys and tags.
std::vector<Shown> Show(const std::vector<BoardListItem>& items)
{
    std::vector<Shown> out;
    for (const BoardListItem& i : items)
        out.push_back({i.Text(), i.icon});
    return out;
}

void ExpectItems(const std::vector<BoardListItem>& items, const std::vector<Shown>& expected, const char* what)
{
    const std::vector<Shown> got = Show(items);
    // Sizes come first because the loop indexes both vectors; a mismatch leaves this helper only,
    // not the calling test.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << what << " item " << i;
        EXPECT_EQ(got[i].icon, expected[i].icon) << what << " item " << i;
    }
}

class BoardListTest : public PanesTest {
protected:
    // Lines on the board of the session: pairs 1 and 2, 3 and 4, ... of the section.
    void Played(int board, int lines, int session = 1, int box = 0, int section = 1)
    {
        // Section 1 counts pairs from 1 and section 2 from 1001, so the third line of section 2 is
        // 1005 against 1006 and never meets a pair of section 1.
        const int first = (section - 1) * 1000 + 1;
        for (int l = 0; l < lines; ++l)
            Type(Event(), board, first + 2 * l, first + 2 * l + 1, 100, session, box);
    }
    std::vector<BoardListItem> Items() { return BuildBoardList(panes.queries, nullptr); }
};

TEST_F(BoardListTest, ASessionWithoutLinesListsNothing)
{
    Event().result.Board(1, 0, 1, true);
    Event().result.Board(2, 0, 1, true);
    EXPECT_TRUE(Items().empty());
}

TEST_F(BoardListTest, ItemsAndIcons)
{
    Played(1, 3);  // complete
    Played(2, 2);  // played twice, one line short
    Played(3, 1);  // played once: missing although it has a line
    // The icon depends on how the line counts compare: two lines are incomplete here beside a
    // board with three, but complete in the model test below, where no board has more.
    ExpectItems(Items(), {{"Board 1", kIconComplete}, {"Board 2", kIconIncomplete}, {"Board 3", kIconMissing}},
                "box 0");
}

TEST_F(BoardListTest, ABoxListsItsBoardsFromItsFirst)
{
    SeatThreeTables(Event(), 1, false, false, 2);  // the movement's boards are in box 2
    Played(1, 3);
    Played(3, 3, 1, 2);  // box 2 starts at board 3
    // Board 1 of box 0 and board 1 of box 2 are separate entries. Boards B:1 and B:2 have no lines
    // but belong to the seated box, so they are listed as missing.
    ExpectItems(Items(),
                {{"Board 1", kIconComplete},
                 {"Board B:1", kIconMissing},
                 {"Board B:2", kIconMissing},
                 {"Board B:3", kIconComplete}},
                "boxes 0 and 2");
}

// Section B plays boards 4-6 of box A: nobody plays boards A:1-3, which the list
// does not show, with every section or section B shown.
TEST_F(BoardListTest, ASectionsBoxStartsAtItsMovementsFirstBoard)
{
    TwoSections(Event());
    SeatThreeTables(Event(), 1);
    std::vector<FakeSeating> seating;
    for (int table = 1; table <= 3; ++table)
        seating.push_back(FakeSeating{table, 1, table, table + 3, 4, 6});
    auto b = std::make_shared<FakeMovement>(QStringLiteral("Section B"), seating);
    b->competition = &Event().competition;
    // Must match the box the lines are typed into below, which the list shows as A.
    b->boxForTables = 1;
    Event().competition.SetMovement(2, 1, b);
    Played(1, 3);
    Played(4, 3, 1, 1, 2);
    Played(6, 3, 1, 1, 2);
    // Board A:5 has no line and is still expected, because it lies within the movement's boards 4
    // to 6.
    const std::vector<std::pair<int, std::vector<QString>>> cases = {
        {0, {"Board 1", "Board A:4", "Board A:5", "Board A:6"}},
        {1, {"Board 1"}},
        {2, {"Board A:4", "Board A:5", "Board A:6"}},
    };
    for (const auto& [section, expected] : cases) {
        panes.scoring.SetSectionFilter(section);
        std::vector<QString> texts;
        for (const BoardListItem& item : Items())
            texts.push_back(item.Text());
        EXPECT_EQ(texts, expected) << section;
    }
}

TEST_F(BoardListTest, TheFilteredSectionsLinesDecideWhetherABoardWasPlayed)
{
    TwoSections(Event());
    Played(1, 2, 1, 0, 2);  // section B twice
    Played(1, 1);           // and section A once
    Played(2, 2);
    Played(3, 1, 1, 0, 2);
    panes.scoring.SetSectionFilter(2);
    // Under section B, board 2 is missing although section A played it twice. With the filter at
    // 0, both sections count, and board 1 has 1 + 2 = 3 lines.
    ExpectItems(Items(), {{"Board 1", kIconComplete}, {"Board 2", kIconMissing}, {"Board 3", kIconMissing}},
                "section B");
    panes.scoring.SetSectionFilter(0);
    ExpectItems(Items(), {{"Board 1", kIconComplete}, {"Board 2", kIconIncomplete}, {"Board 3", kIconMissing}},
                "every section");
}

TEST_F(BoardListTest, KeysAndTags)
{
    SeatThreeTables(Event(), 1);
    SessionPtr second;
    Event().competition.AddSession(second);
    SeatThreeTables(Event(), 2, false, false, 2);
    Event().result.SetCurrentSession(2);
    for (int b = 1; b <= 7; ++b)
        Played(b, 2, 2, 2);
    const std::vector<BoardListItem> items = Items();
    // Seven entries, all of session 2: outside Swiss, the boards seated for session 1 stay out of
    // the list.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[6].Text(), "Board B:7");
    EXPECT_EQ(items[6].Key(), "BB:7");
    EXPECT_EQ(items[6].Tag(), "2!B:7");
    const BoardTagTarget target = ParseBoardTag(items[6].Tag());
    EXPECT_EQ(target.session, 2);
    EXPECT_EQ(target.board, 7);
    // A tag without a box letter parses too, and the board number may have two digits.
    EXPECT_EQ(ParseBoardTag("1!12").board, 12);
}

TEST_F(BoardListTest, SwissListsEverySession)
{
    for (int session = 1; session <= 3; ++session) {
        if (session > 1) {
            SessionPtr next;
            Event().competition.AddSession(next);
        }
        SeatThreeTables(Event(), session, false, true, session);
    }
    Event().result.SetCurrentSession(3);
    Played(1, 2, 1, 1);
    Played(1, 2, 2, 2);
    Played(1, 3, 3, 3);
    Played(2, 1, 3, 3);
    ASSERT_TRUE(Event().competition.IsSwiss());
    // Entries of sessions 1 and 2 get the other-session icon; only the current session's boards
    // are graded, C:1 with three lines against C:2 with one.
    ExpectItems(Items(),
                {{"Board A:1", kIconOtherSession},
                 {"Board B:1", kIconOtherSession},
                 {"Board C:1", kIconComplete},
                 {"Board C:2", kIconMissing}},
                "Swiss at session 3");
}

TEST_F(BoardListTest, TheModelsRolesAndConsistency)
{
    BoardListModel model;
    // Attached while the model is empty, so it follows the refills below; Fatal ends the run at
    // the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    Played(1, 2);
    Played(3, 1);
    model.SetItems(Items());
    // Board 2 was never played but fills the gap between 1 and 3, which puts board 3 at row 2.
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex last = model.index(2);
    EXPECT_EQ(model.data(last).toString(), "Board 3");
    EXPECT_EQ(model.data(last, BoardListModel::KeyRole).toString(), "B3");
    EXPECT_EQ(model.data(last, BoardListModel::TagRole).toString(), "1!3");
    EXPECT_EQ(model.data(last, BoardListModel::IconRole).toInt(), kIconMissing);

    // A stored line refills it.
    Type(Event(), 3, 3, 4, 100);
    // The new line shows only after the refill. The index is fetched again because a model index
    // should not be kept across a change of the model.
    model.SetItems(Items());
    EXPECT_EQ(model.data(model.index(2), BoardListModel::IconRole).toInt(), kIconComplete);

    model.SetItems({});
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(BoardList, DoubleClickOpensEntryOnlyForTheCurrentSession)
{
    ScriptedPrompter prompter;
    QList<int> opened;
    const auto click = [&](const QString& tag, int currentSession) {
        // An empty optional means nothing is to be opened, so only accepted clicks reach the list.
        if (const std::optional<int> board = BoardListDoubleClick(tag, currentSession, prompter))
            opened.append(*board);
    };
    click("3!C:5", 3);
    click("2!12", 2);
    click("", 3);  // nothing selected
    EXPECT_EQ(opened, (QList<int>{5, 12}));
    EXPECT_TRUE(prompter.asked().empty());

    // The answer has to be scripted before the click that asks for it.
    prompter.expect("Board from previous session", MsgAnswer::OK);
    click("1!A:4", 3);
    // Still two: answering OK dismisses the message and does not open the board of session 1.
    EXPECT_EQ(opened.size(), 2);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.last().title + "|" + prompter.last().text,
              "Board from previous session|It is not currently possible to alter a result from a completed session.");
}

}  // namespace
}  // namespace qm
