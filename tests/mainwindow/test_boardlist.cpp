// The board list: its items, icons and tags, and its model.

#include "FakePaneQueries.h"

#include "program/mainwindow/BoardList.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace qm {
namespace {

struct Shown {
    QString text;
    int icon;
};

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
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << what << " item " << i;
        EXPECT_EQ(got[i].icon, expected[i].icon) << what << " item " << i;
    }
}

TEST(BoardList, ItemsAndIcons)
{
    FakePaneQueries none;
    none.Add(1, 0);
    none.Add(2, 0);
    EXPECT_TRUE(BuildBoardList(none, nullptr).empty()) << "a session without lines";

    FakePaneQueries q;
    q.Add(1, 3);        // complete
    q.Add(2, 2);        // played twice, one line short
    q.Add(3, 1);        // played once: missing although it has a line
    q.Add(4, 3, 1, 2);  // box 2 starts at board 4
    ExpectItems(BuildBoardList(q, nullptr),
                {{"Board 1", kIconComplete},
                 {"Board 2", kIconIncomplete},
                 {"Board 3", kIconMissing},
                 {"Board B:1", kIconMissing},
                 {"Board B:2", kIconMissing},
                 {"Board B:3", kIconMissing},
                 {"Board B:4", kIconComplete}},
                "boxes 0 and 2");

    // The filtered section's lines decide whether a board was played.
    q.filter = 2;
    q.boards[0].lineSections = {2, 2, 1};
    ExpectItems(BuildBoardList(q, nullptr),
                {{"Board 1", kIconComplete},
                 {"Board 2", kIconMissing},
                 {"Board 3", kIconMissing},
                 {"Board B:1", kIconMissing},
                 {"Board B:2", kIconMissing},
                 {"Board B:3", kIconMissing},
                 {"Board B:4", kIconMissing}},
                "section B");
}

TEST(BoardList, KeysAndTags)
{
    FakePaneQueries q;
    q.current = 2;
    for (int b = 1; b <= 7; ++b)
        q.Add(b, 2, 2, 2);
    const std::vector<BoardListItem> items = BuildBoardList(q, nullptr);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[6].Text(), "Board B:7");
    EXPECT_EQ(items[6].Key(), "BB:7");
    EXPECT_EQ(items[6].Tag(), "2!B:7");
    const BoardTagTarget target = ParseBoardTag(items[6].Tag());
    EXPECT_EQ(target.session, 2);
    EXPECT_EQ(target.board, 7);
    EXPECT_EQ(ParseBoardTag("1!12").board, 12);
}

TEST(BoardList, SwissListsEverySession)
{
    FakePaneQueries q;
    q.swiss = true;
    q.current = 3;
    q.Add(1, 2, 1, 1);
    q.Add(1, 2, 2, 2);
    q.Add(1, 2, 3, 3);
    q.Add(2, 1, 3, 3);
    ExpectItems(BuildBoardList(q, nullptr),
                {{"Board A:1", kIconOtherSession},
                 {"Board B:1", kIconOtherSession},
                 {"Board C:1", kIconComplete},
                 {"Board C:2", kIconMissing}},
                "Swiss at session 3");
}

TEST(BoardListModel, RolesAndConsistency)
{
    BoardListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    FakePaneQueries q;
    q.Add(1, 2);
    q.Add(3, 1);
    model.SetItems(BuildBoardList(q, nullptr));
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex last = model.index(2);
    EXPECT_EQ(model.data(last).toString(), "Board 3");
    EXPECT_EQ(model.data(last, BoardListModel::KeyRole).toString(), "B3");
    EXPECT_EQ(model.data(last, BoardListModel::TagRole).toString(), "1!3");
    EXPECT_EQ(model.data(last, BoardListModel::IconRole).toInt(), kIconMissing);

    // A stored line refills it.
    q.boards[1].lineSections.append(1);
    model.SetItems(BuildBoardList(q, nullptr));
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
        if (const std::optional<int> board = BoardListDoubleClick(tag, currentSession, prompter))
            opened.append(*board);
    };
    click("3!C:5", 3);
    click("2!12", 2);
    click("", 3);  // nothing selected
    EXPECT_EQ(opened, (QList<int>{5, 12}));
    EXPECT_TRUE(prompter.asked().empty());

    prompter.expect("Board from previous session", MsgAnswer::OK);
    click("1!A:4", 3);
    EXPECT_EQ(opened.size(), 2);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.last().title + "|" + prompter.last().text,
              "Board from previous session|It is not currently possible to alter a result from a completed session.");
}

}  // namespace
}  // namespace qm
