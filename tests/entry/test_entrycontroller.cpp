// The result entry window's state without widgets: typing lines, their checks and
// storing, the keys, the layout and the lines a board offers.
#include "EntryFixture.h"

namespace qm {
namespace {

class EntryController_ : public EntryFixture {};

TEST_F(EntryController_, ADirectorTypesThreeLinesAndCorrectsOne)
{
    EntryController& e = Open();
    EXPECT_EQ(e.CurrentBoard, 1);
    EXPECT_EQ(e.caption, "Enter Scores for Board 1");
    EXPECT_EQ(e.EditRow, 1);
    EXPECT_EQ(e.EditColumn, e.columns.NSCol);
    for (const QString& text : {"1", "2", "4SN=", "3", "4", "3NS+1", "5", "6", "4SE="})
        TypeEnter(text);
    EXPECT_EQ(Row(3).mid(0, 5), (QStringList{"5", "6", "4S= E", "", "420"}));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(e.EditRow, 2);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(e.EditColumn, e.columns.ResultCol);
    EXPECT_EQ(e.editor.Text(), "3NT+1 S");
    TypeEnter("3NS=");
    e.Done();

    cBoard& board = Board(1);
    ASSERT_EQ(board.ScoreLines(), 3);
    const int expected[3][3] = {{1, 2, 420}, {3, 4, 400}, {5, 6, -420}};
    const QStringList contracts = {"4S= N", "3NT= S", "4S= E"};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(board.NSPair(i), expected[i - 1][0]);
        EXPECT_EQ(board.EWPair(i), expected[i - 1][1]);
        EXPECT_EQ(board.NSScore(i), expected[i - 1][2]);
        EXPECT_EQ(board.ContractInformation(i), contracts[i - 1]);
    }
    EXPECT_EQ(main.calls.count("UpdateBoardList"), 4);
    EXPECT_EQ(main.calls.count("ScoreUp"), 1);
    EXPECT_TRUE(view.hidden);
    EXPECT_TRUE(t.beeper.beeps().empty());
}

}  // namespace
}  // namespace qm
