// Seats, the contrasting text colour, the shared accessors and the control procedures.
#include "program/foundation/Seats.h"
#include "program/foundation/windows/ControlProcedures.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace qm {
namespace {

// Checks small helpers against worked values: seat numbers and their descriptions, text colours,
// section and name lookups, and the procedures that act on Qt controls. The seat cases run as one
// parameterised test, while the grid cases share a fixture that builds a small table with known
// pixel sizes. The control tests build real widgets, change them through the helpers and read the
// result back from the widget, so the Qt application must exist before they run.
struct SeatCase {
    qint16 table;
    bool eastWest;
    bool third;
    qint16 index;
    const char* description;
};

class Seats : public ::testing::TestWithParam<SeatCase> {};

TEST_P(Seats, IndexAndDescription)
{
    // An index is four times the table number plus a position: 0 for NS, 1 for EW, 2 for the third
    // pair. So EW at table 3 is 3 * 4 + 1 = 13, and the third pair at table 5 is 5 * 4 + 2 = 22.
    // That case also passes eastWest as true, which shows that third takes precedence.
    const SeatCase& c = GetParam();
    EXPECT_EQ(SeatIndex(c.table, c.eastWest, c.third), c.index);
    EXPECT_EQ(SeatDescription(c.index), QString::fromLatin1(c.description));
}

INSTANTIATE_TEST_SUITE_P(Tables, Seats,
                         ::testing::Values(SeatCase{3, true, false, 13, "EW at t3"},
                                           SeatCase{3, false, false, 12, "NS at t3"},
                                           SeatCase{5, true, true, 22, "3rd at t5"},
                                           SeatCase{12, false, true, 50, "3rd at t12"}),
                         [](const auto& info) { return "Seat" + std::to_string(info.param.index); });

TEST(Seats, UnusedPositionIsQuestioned)
{
    EXPECT_EQ(SeatDescription(15), QStringLiteral("?? at t3"));
}

TEST(Seats, MirrorSeatByEventKind)
{
    FakeCompetitionView pairs;
    FakeCompetitionView individual;
    individual.individual = true;
    // In a pairs event seats 1 and 2 mirror each other. In an individual the two seats of a
    // mirrored couple add up to 5, so 1 gives 4 and 2 gives 3.
    EXPECT_EQ(MirrorSeatNo(pairs, 1), 2);
    EXPECT_EQ(MirrorSeatNo(pairs, 2), 1);
    EXPECT_EQ(MirrorSeatNo(individual, 1), 4);
    EXPECT_EQ(MirrorSeatNo(individual, 2), 3);
}

TEST(Seats, ContrastingTextColour)
{
    // The greys 0x7F7F7F and 0x808080 stand on either side of the switch from white text to black.
    const std::pair<quint32, quint32> cases[] = {
        {0x0000FF, 0xFFFFFF}, {0x7F7F7F, 0xFFFFFF}, {0x808080, 0x000000}, {0xFFFFFF, 0x000000}, {0, 0xFFFFFF}};
    for (const auto& [colour, text] : cases)
        EXPECT_EQ(ContrastingTextColour(colour), text) << Qt::hex << colour;
}

TEST(SharedAccessors, SectionsOfASession)
{
    FakeCompetitionView competition;
    competition.sectionsBySession = {2, 3};
    // The fake holds a section count for each session, 2 for the first and 3 for the second, and
    // the list runs from 1 up to that count.
    EXPECT_EQ(AllSectionsList(competition, 2).ToString(), QStringLiteral("1&2&3"));
    EXPECT_EQ(AllSectionsList(competition, 1).ToString(), QStringLiteral("1&2"));
}

// A club member whose name parts do not come back from splitting the full name.
class OneMember : public MemberNameSource {
public:
    QString GetMemberName(qint32 member, qint32 nameFormat, const QString& defaultText) const override
    {
        // Another member number gets the default text back, so a lookup with the wrong number
        // shows in the result.
        if (member != 42)
            return defaultText;
        switch (nameFormat) {
        case 1:
            return QStringLiteral("Mary Ann");
        case 2:
            return QString();
        case 3:
            return QStringLiteral("de Cole");
        default:
            return QStringLiteral("Mary Ann de Cole");
        }
    }
};

TEST(SharedAccessors, MemberNamePartsAskForEachPart)
{
    const OneMember membership;
    // Each part has to come from its own call with format 1, 2 or 3. The full name alone does not
    // tell that "Mary Ann" is one part and that the middle one is empty.
    EXPECT_EQ(GetMemberNameParts(membership, 42),
              (NameParts{QStringLiteral("Mary Ann"), QString(), QStringLiteral("de Cole")}));
}

TEST(ControlProcedures, ListsSelectByItemData)
{
    QComboBox combo;
    QListWidget list;
    // An empty control has nothing to select, and the answer is false rather than an error.
    EXPECT_FALSE(SelectByItemData(&combo, 7));
    EXPECT_FALSE(SelectByItemData(&list, 7));
    for (int i = 0; i < 3; ++i) {
        AddListItem(&combo, QStringLiteral("item %1").arg(i), 10 + i);
        AddListItem(&list, QStringLiteral("item %1").arg(i), 10 + i);
    }
    combo.setCurrentIndex(0);
    list.setCurrentRow(0);
    // The search goes by the attached number, not by position: the data are 10, 11 and 12, so 12
    // is index 2 and 11 is row 1.
    EXPECT_TRUE(SelectByItemData(&combo, 12));
    EXPECT_TRUE(SelectByItemData(&list, 11));
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(list.currentRow(), 1);
    // A number that is not found leaves the earlier selection standing.
    EXPECT_FALSE(SelectByItemData(&combo, 99));
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(ControlProcedures, SelectAllTextAndScrollbarWidth)
{
    QLineEdit box(QStringLiteral("3NT N 9"));
    SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("3NT N 9"));
    QListWidget list;
    list.resize(200, 100);
    // The scrollbar's width depends on the style in use, so it is asked of the style instead of
    // being written as a number.
    EXPECT_EQ(WidthInsideScrollbar(&list),
              200 - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) - 7);
}

class GridPositions : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setRowCount(5);
        model.setColumnCount(3);
        grid.setModel(&model);
        grid.horizontalHeader()->hide();
        grid.verticalHeader()->hide();
        grid.resize(300, 400);
        // Five rows of 20 and three columns of 50 fill 100 by 150 pixels of a larger grid, which
        // leaves empty space below and to the right to point at.
        for (int r = 0; r < 5; ++r)
            grid.setRowHeight(r, 20);
        for (int c = 0; c < 3; ++c)
            grid.setColumnWidth(c, 50);
        grid.show();
    }
    QStandardItemModel model;
    QTableView grid;
};

TEST_F(GridPositions, RowAndColumnUnderAPoint)
{
    EXPECT_EQ(GridRowAtY(&grid, 5), 0);
    EXPECT_EQ(GridRowAtY(&grid, 45), 2);
    EXPECT_EQ(GridRowAtY(&grid, 150), -1);  // below the last row
    // An invalid index has column -1, so this also requires that a current cell exists by now.
    EXPECT_EQ(grid.currentIndex().column(), 0);
    EXPECT_EQ(GridColAtX(&grid, 60), 1);
    EXPECT_EQ(GridColAtX(&grid, 400), -1);
    grid.setRowHidden(0, true);
    // The answer is the row's number in the model: with row 0 hidden, the top of the grid belongs
    // to row 1.
    EXPECT_EQ(GridRowAtY(&grid, 5), 1);
}

TEST(ControlProcedures, GraphicalCheckboxCaptionNamesTheState)
{
    QPushButton button;
    cGraphicalCheckbox box;
    box.Initialise(&button, QStringLiteral("Hide previous results"), QStringLiteral("Show previous results"));
    box.SetValue(true);
    EXPECT_TRUE(box.Value());
    EXPECT_EQ(button.text(), QStringLiteral("Show previous results"));
    button.click();  // the window's click handler then calls Clicked
    // The flip belongs to Clicked alone. If the button's click changed the value as well, the two
    // would cancel out and the box would still be true.
    box.Clicked();
    EXPECT_FALSE(box.Value());
    EXPECT_EQ(button.text(), QStringLiteral("Hide previous results"));
}

}  // namespace
}  // namespace qm
