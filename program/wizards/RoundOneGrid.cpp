/*
 * Holds the first round of a Howell as rows of text cells and lets one cell at a time be edited.
 * The constructor registers the layouts in a map keyed by tables and rounds; Fill looks one up and
 * splits it into the cells, and TotalBoardsChosen then rescales the first boards. Cells hold text
 * throughout and are turned into numbers only when read. An edit stays in the editor's own fields
 * until CommitCellEdit writes it, and opening another cell commits the previous one first.
 */
#include "program/wizards/RoundOneGrid.h"

#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/TextFilters.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {

// The built-in layouts with the rounds they are for (0: a full Howell).
struct Layout {
    const char* text;
    int rounds;
};

// The number of entries in a text gives its tables, so two layouts for the same tables need
// different rounds: the six-table ones are kept under 11 and 9 rounds.
const Layout kLayouts[] = {
    {"1,8,1;2,5,6;3,2,4;5,3,7", 0},
    {"1,2,4;2,8,7;3,10,1;4,6,3;5,9,5", 0},
    {"1,12,1;2,6,9;4,5,3;5,10,11;6,4,8;10,2,7", 0},
    {"1,8,13;2,2,5;3,9,11;4,14,1;5,6,7;6,4,10;7,3,12", 0},
    {"1,16,1;2,10,8;3,6,2;4,13,5;8,4,3;9,14,11;11,9,15;15,12,7", 0},
    {"1,5,8;4,4,6;5,2,3;6,9,7;6,10,1", 8},
    // Not the layout first published for six tables and nine rounds: under that
    // one some pairs played the same boards twice.
    {"1,4,8;2,3,2;3,9,7;4,10,6;5,11,1;6,12,5", 9},
    {"1,13,1;2,7,8;3,11,4;4,2,6;5,9,12;6,5,3;7,14,10", 12},
    {"1,12,1;2,13,6;3,14,8;4,16,10;5,7,4;6,2,3;7,15,5;8,11,9", 11},
    {"1,9,10;2,3,7;3,13,2;4,6,4;5,11,8;6,14,1;7,15,5;8,16,12", 12},
    {"1,16,1;2,4,15;3,11,13;4,14,7;5,10,9;6,5,12;7,3,8;8,2,6", 13},
    {"1,13,1;2,8,4;3,14,10;4,15,5;5,2,9;6,16,11;7,17,3;8,7,6;9,18,12", 12},
    {"1,18,1;2,17,12;3,8,5;4,2,10;5,13,9;6,7,16;7,15,6;8,11,4;9,3,14", 13},
    {"1,8,11;2,15,1;3,16,14;4,7,9;5,5,6;6,4,12;7,17,2;8,18,10;9,3,13", 14},
    {"1,1,2;2,13,9;3,14,6;4,8,3;5,15,10;6,16,12;7,17,5;8,18,4;9,19,11;10,20,7", 12},
    {"1,20,1;2,6,19;3,18,8;4,13,17;5,3,7;6,16,12;7,15,2;8,11,5;9,10,14;10,9,4", 13},
    {"1,7,8;2,22,1;3,21,3;4,20,5;5,2,19;6,10,18;7,12,17;8,4,16;9,15,11;10,14,13;11,6,9", 13},
};

}  // namespace

RoundOneGrid::RoundOneGrid()
{
    for (const Layout& layout : kLayouts)
        AddHowellPreset(QString::fromLatin1(layout.text), layout.rounds);
}

QString RoundOneGrid::PresetKey(int tables, int rounds)
{
    return QStringLiteral("H%1/%2").arg(tables).arg(rounds);
}

// A layout of four entries with rounds 0 goes under H4/7, as 2 * 4 - 1 = 7. A later layout with
// the same key replaces the earlier one.
void RoundOneGrid::AddHowellPreset(const QString& text, int rounds)
{
    const int tables = static_cast<int>(text.split(u';').size());
    presets_[PresetKey(tables, rounds == 0 ? 2 * tables - 1 : rounds)] = text;
}

QString RoundOneGrid::Preset(int tables, int rounds) const
{
    const auto found = presets_.find(PresetKey(tables, rounds));
    return found == presets_.end() ? QString() : found->second;
}

void RoundOneGrid::Fill(int tables, int rounds)
{
    // An edit in progress is dropped, not committed, because its row and column refer to the rows
    // about to be replaced.
    HideCellEditor();
    // A negative count must become 0 before the cast to size_t, which would otherwise turn it into
    // a huge size.
    rows_.assign(static_cast<size_t>(std::max(tables, 0)), {});
    const QString layout = Preset(tables, rounds);
    const QStringList entries = layout.isEmpty() ? QStringList() : layout.split(u';');
    for (int k = 1; k <= tables; ++k) {
        auto& row = rows_[static_cast<size_t>(k - 1)];
        row[kTable] = QString::number(k);
        if (k > entries.size())
            continue;
        const QStringList fields = entries[k - 1].split(u',');
        // Column 0 is the table number, which the layout text does not carry, so field c - 1
        // belongs to column c. A short entry leaves its last cells empty and extra fields are
        // ignored.
        for (int c = kFirstBoard; c <= kEW && c <= fields.size(); ++c)
            row[static_cast<size_t>(c)] = fields[c - 1];
    }
    // With one board a set, a set number and its first board are the same number, which lets
    // TotalBoardsChosen read the fresh layout like any other grid.
    boardsPerSet_ = 1;
}

// Works back from each first board to its set using the old set size, then forward with the new
// one. With 24 boards over 7 rounds a set has 3 boards, so set 5 starts at board 13; going on to 2
// boards a set, (13 - 1) / 3 + 1 gives set 5 again, now starting at 9.
void RoundOneGrid::TotalBoardsChosen(int totalBoards, int rounds)
{
    if (rounds < 1)
        return;
    // Fewer boards than half the rounds would give sets of no boards, and no set
    // could be found again from such a first board.
    const int perSet = std::max(1, static_cast<int>(RoundHalfEven(static_cast<double>(totalBoards) / rounds)));
    if (perSet == boardsPerSet_)
        return;
    for (auto& row : rows_) {
        bool number = false;
        const int value = row[kFirstBoard].trimmed().toInt(&number);
        // Cells that are empty or not wholly a number keep their text.
        if (!number)
            continue;
        const int set = static_cast<int>((value - 1) / boardsPerSet_) + 1;
        if (set > 0)
            row[kFirstBoard] = QString::number((set - 1) * perSet + 1);
    }
    // Stored only after the loop, since every row needs the old size to find its set.
    boardsPerSet_ = perSet;
}

QString RoundOneGrid::Cell(int row, int column) const
{
    if (row < 1 || row > Tables() || column < 0 || column >= kColumns)
        return QString();
    return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
}

void RoundOneGrid::SetCell(int row, int column, const QString& text)
{
    if (row < 1 || row > Tables() || column < 0 || column >= kColumns)
        return;
    rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)] = text;
}

int RoundOneGrid::CellNumber(int row, int column) const
{
    QString text = Cell(row, column);
    return TakeInteger(text, -1, false);
}

bool RoundOneGrid::OpenCellEditor(int row, int column)
{
    // Must come before the position changes, or the pending value would go into the new cell.
    CommitCellEdit();
    if (row < 1 || column < 1 || row > Tables() || column >= kColumns) {
        HideCellEditor();
        return false;
    }
    editRow_ = row;
    editColumn_ = column;
    editValue_ = Cell(row, column);
    editRefusal_.clear();
    QString text = editValue_;
    // A cell that already starts with a number of at least 1 counts as acceptable untouched, and
    // committing it writes back the same text. An empty cell does not, so leaving it changes
    // nothing.
    acceptable_ = TakeInteger(text, -1, false) >= 1;
    return true;
}

void RoundOneGrid::EditorChanged(EditBox& box, int bound)
{
    if (!EditorOpen())
        return;
    // The whole text is read as it stands: a number from 1 to the bound is taken when
    // the editor commits; any other text is not.
    const Figure<int> value = ReadCount(box.Text(), 1, bound > 0 ? bound : 32767);
    acceptable_ = value.value.has_value();
    editValue_ = acceptable_ ? QString::number(*value) : QString();
    editRefusal_ = value.reason;
}

// The editor stays open afterwards; only HideCellEditor closes it.
void RoundOneGrid::CommitCellEdit()
{
    if (EditorOpen() && acceptable_)
        SetCell(editRow_, editColumn_, editValue_);
}

void RoundOneGrid::HideCellEditor()
{
    // Row 0 is what marks the editor as closed.
    editRow_ = 0;
    editColumn_ = 0;
    acceptable_ = false;
    editRefusal_.clear();
}

// Only works out the target; the editor does not move. With four tables, Next from the EW cell of
// row 2 gives row 3's first board and Left from there leads back, while Next from the EW cell of
// row 4 stays put.
std::array<int, 2> RoundOneGrid::CellAfter(Key key) const
{
    const int row = editRow_;
    const int column = editColumn_;
    switch (key) {
    case Key::Next:
        if (column == kEW)
            return row < Tables() ? std::array<int, 2>{row + 1, kFirstBoard} : std::array<int, 2>{row, column};
        return {row, column + 1};
    case Key::Down:
        return {row < Tables() ? row + 1 : row, column};
    case Key::Up:
        return {row > 1 ? row - 1 : row, column};
    case Key::Left:
        if (column > kFirstBoard)
            return {row, column - 1};
        return row > 1 ? std::array<int, 2>{row - 1, kEW} : std::array<int, 2>{row, column};
    }
    return {row, column};
}

}  // namespace qm
