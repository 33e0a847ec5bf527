// The round-1 grid of a Howell: the built-in layouts, the First Board column as the
// total changes, the cell editor and its keys, and every layout held to the real
// generator and the movement checker.
#include "tests/wizards/WizardFixture.h"

#include "tests/support/MovementChecker.h"

namespace qm {
namespace {

// Reads one column from table 1 down. A blank cell becomes -1, so it can't be mistaken for text
// that toInt turns into 0, which is what it returns for anything that is no number.
std::vector<int> Column(const RoundOneGrid& grid, int column)
{
    std::vector<int> values;
    for (int t = 1; t <= grid.Tables(); ++t) {
        QString text = grid.Cell(t, column);
        values.push_back(text.isEmpty() ? -1 : text.toInt());
    }
    return values;
}

TEST(RoundOneGrid, LayoutFillsTheGridAndFirstBoardsFollowTheTotal)
{
    RoundOneGrid grid;
    grid.Fill(4, 7);
    // 21 boards over 7 rounds make sets of 3, so the first boards 1, 4, 7 and 13 open sets 1, 2, 3
    // and 5.
    grid.TotalBoardsChosen(21, 7);
    EXPECT_EQ(Column(grid, RoundOneGrid::kTable), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Column(grid, RoundOneGrid::kFirstBoard), (std::vector<int>{1, 4, 7, 13}));
    EXPECT_EQ(Column(grid, RoundOneGrid::kNS), (std::vector<int>{8, 5, 2, 3}));
    EXPECT_EQ(Column(grid, RoundOneGrid::kEW), (std::vector<int>{1, 6, 4, 7}));
    EXPECT_EQ(grid.GridBoardsPerSet(), 3);
    // With sets of 2 each table keeps its set number and only the board changes: set 5 now opens
    // at (5 - 1) * 2 + 1 = 9.
    grid.TotalBoardsChosen(14, 7);
    EXPECT_EQ(Column(grid, RoundOneGrid::kFirstBoard), (std::vector<int>{1, 3, 5, 9}));

    // A first board inside a set moves to the start of its set; text that is no
    // number stays.
    grid.TotalBoardsChosen(21, 7);
    // With sets of 3, board 5 lies in set 2 (boards 4 to 6). With sets of 2 that set opens at
    // board 3, the value expected below.
    grid.SetCell(2, RoundOneGrid::kFirstBoard, QStringLiteral("5"));
    grid.SetCell(3, RoundOneGrid::kFirstBoard, QStringLiteral("x"));
    grid.TotalBoardsChosen(14, 7);
    EXPECT_EQ(grid.Cell(2, RoundOneGrid::kFirstBoard), QStringLiteral("3"));
    EXPECT_EQ(grid.Cell(3, RoundOneGrid::kFirstBoard), QStringLiteral("x"));
    // Too few boards for a board a round still leaves sets of one board.
    grid.TotalBoardsChosen(3, 7);
    EXPECT_EQ(grid.GridBoardsPerSet(), 1);

    // The grid still holds the 4-table layout here, so the blanks expected below also show that
    // Fill clears what rows 1 to 4 held.
    grid.Fill(12, 23);
    EXPECT_EQ(grid.Tables(), 12);
    EXPECT_EQ(grid.Cell(12, RoundOneGrid::kTable), QStringLiteral("12"));
    for (int t = 1; t <= 12; ++t) {
        EXPECT_EQ(grid.GetFirstBoard(t), -1);
        EXPECT_EQ(grid.Cell(t, RoundOneGrid::kNS), QString());
    }
}

TEST(RoundOneGrid, EditorStoresOnlyAcceptableValues)
{
    RoundOneGrid grid;
    grid.Fill(4, 7);
    grid.TotalBoardsChosen(21, 7);
    ASSERT_TRUE(grid.OpenCellEditor(2, RoundOneGrid::kFirstBoard));
    // The editor is open on row 2 at this point. A refused open must also close it, which the next
    // check confirms.
    EXPECT_FALSE(grid.OpenCellEditor(0, RoundOneGrid::kFirstBoard));  // a heading
    EXPECT_FALSE(grid.EditorOpen());

    struct Case {
        const char* typed;
        const char* shown;
        bool acceptable;
        const char* stored;
    };
    // The text is never rewritten: a board past the total, or a key that is no digit,
    // leaves the cell as it was.
    const Case cases[] = {{"3", "3", true, "3"},    {"21", "21", true, "21"},    {"30", "30", false, "4"},
                          {"0", "0", false, "4"},   {"", "", false, "4"},        {"2x1", "2x1", false, "4"},
                          {"1O", "1O", false, "4"}, {"2\n1", "2\n1", false, "4"}};
    // Each case starts from board 4, the value the layout gives table 2 with sets of 3. That is
    // why a refused entry is expected to leave "4".
    for (const Case& c : cases) {
        grid.OpenCellEditor(2, RoundOneGrid::kFirstBoard);
        PlainEditBox box(QString::fromLatin1(c.typed));
        grid.EditorChanged(box, 21);
        EXPECT_EQ(box.text, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(grid.EditAcceptable(), c.acceptable) << c.typed;
        // Commit comes before hide because hiding alone drops the edit. For an unacceptable text
        // the commit itself must leave the cell unchanged.
        grid.CommitCellEdit();
        grid.HideCellEditor();
        EXPECT_EQ(grid.Cell(2, RoundOneGrid::kFirstBoard), QString::fromLatin1(c.stored)) << c.typed;
        // Puts 4 back after an accepted case. Otherwise the stored 21 would still be there when
        // "30" is refused.
        grid.SetCell(2, RoundOneGrid::kFirstBoard, QStringLiteral("4"));
    }

    // Escape drops the edit.
    grid.OpenCellEditor(1, RoundOneGrid::kNS);
    PlainEditBox box(QStringLiteral("6"));
    grid.EditorChanged(box, 8);
    // Hidden without a commit, although 6 is within the limit of 8. Opening another cell next
    // makes sure the dropped text isn't stored late.
    grid.HideCellEditor();
    grid.OpenCellEditor(2, RoundOneGrid::kNS);
    EXPECT_EQ(grid.Cell(1, RoundOneGrid::kNS), QStringLiteral("8"));
}

TEST(RoundOneGrid, KeysMoveAlongRowsAndStopAtTheEdges)
{
    RoundOneGrid grid;
    grid.Fill(4, 7);
    using Key = RoundOneGrid::Key;
    // Next at the end of a row goes to First Board of the row below, passing over the Table
    // column, and Left from First Board goes back to EW of the row above. A move with nowhere to
    // go returns the cell it started from.
    const struct {
        int row, column;
        Key key;
        int toRow, toColumn;
    } cases[] = {
        {1, RoundOneGrid::kEW, Key::Next, 2, RoundOneGrid::kFirstBoard},
        {4, RoundOneGrid::kEW, Key::Next, 4, RoundOneGrid::kEW},
        {2, RoundOneGrid::kFirstBoard, Key::Next, 2, RoundOneGrid::kNS},
        {4, RoundOneGrid::kNS, Key::Down, 4, RoundOneGrid::kNS},
        {1, RoundOneGrid::kNS, Key::Up, 1, RoundOneGrid::kNS},
        {3, RoundOneGrid::kNS, Key::Up, 2, RoundOneGrid::kNS},
        {2, RoundOneGrid::kFirstBoard, Key::Left, 1, RoundOneGrid::kEW},
        {1, RoundOneGrid::kFirstBoard, Key::Left, 1, RoundOneGrid::kFirstBoard},
    };
    for (const auto& c : cases) {
        grid.OpenCellEditor(c.row, c.column);
        const std::array<int, 2> to = grid.CellAfter(c.key);
        EXPECT_EQ(to[0], c.toRow) << c.row << "," << c.column;
        EXPECT_EQ(to[1], c.toColumn) << c.row << "," << c.column;
    }
}

class LayoutSweep : public WizardTest {};

TEST_F(LayoutSweep, EveryLayoutAtItsDefaultTotalMakesASoundHowell)
{
    const RoundOneGrid presets;
    Wizard().SelectPage(WizardPage::Howell);
    // Fixes the number of layouts, so that an empty or shortened table can't let the loop pass
    // with less checked.
    ASSERT_EQ(presets.Presets().size(), 17u);
    for (const auto& [key, layout] : presets.Presets()) {
        // Drops the key's first character and splits the rest at the slash, tables before rounds.
        const QStringList parts = key.mid(1).split(u'/');
        const int tables = parts[0].toInt();
        const int rounds = parts[1].toInt();
        // A full Howell has one round for each opponent: 4 tables seat 8 pairs, so 2 * 4 - 1 = 7
        // rounds. For such a layout the rounds are passed to SetHowell as 0.
        const bool full = rounds == 2 * tables - 1;
        Wizard().SetHowell(tables, full ? 0 : rounds, MovementWizardState::DefaultTotalBoards(rounds));
        if (!full) {
            // Read after SetHowell and written back whole, so the fields not touched here keep
            // what SetHowell chose.
            HowellValues values = Wizard().Howell();
            values.threeQuarter = true;
            // The pairs numbered above the round count are the stationary ones. With 5 tables and
            // 7 rounds they would be pairs 8 to 10.
            values.firstStationary = rounds + 1;
            values.lastStationary = 2 * tables;
            Wizard().SetHowellValues(values);
        }
        ASSERT_TRUE(Wizard().OKEnabled()) << key.toStdString() << ": " << Wizard().ErrorMsg().toStdString();
        cMovement& m = Make();
        m.InitialiseFromWizard(1, Wizard().Settings());
        EXPECT_EQ(m.MaxRoundsPerTable(), rounds) << key.toStdString();
        // An empty list means the checker found no fault. With fewer rounds than opponents some
        // pairs don't meet, so there the rule is at most one meeting instead of exactly one.
        EXPECT_EQ(CheckMovement(m, {.meetings = full ? Meetings::ExactlyOnce : Meetings::AtMostOnce}), QStringList())
            << key.toStdString();
    }
}

}  // namespace
}  // namespace qm
