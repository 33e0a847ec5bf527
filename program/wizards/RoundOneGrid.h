#pragma once
// The first round of a Howell as the wizard's grid holds it: per table the first
// board, the NS pair and the EW pair, as texts the director edits cell by cell
// through one editor. Built-in layouts fill it for the tables and rounds that have
// one; its First Board column follows the boards per set as the total changes.

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace qm {

class EditBox;

class RoundOneGrid {
public:
    enum Column { kTable = 0, kFirstBoard = 1, kNS = 2, kEW = 3 };
    static constexpr int kColumns = 4;

    // Registers the built-in layouts.
    RoundOneGrid();

    // A layout text, one "set,NS,EW" entry a table separated by ";", under the
    // tables it has and the rounds (0: a full Howell of 2 x tables - 1).
    void AddHowellPreset(const QString& text, int rounds);
    // "H" & tables & "/" & rounds.
    static QString PresetKey(int tables, int rounds);
    // The layout registered for the tables and rounds; "" when there is none.
    QString Preset(int tables, int rounds) const;
    // Every layout registered, by key.
    const std::map<QString, QString>& Presets() const { return presets_; }

    // A row for each table, filled from the layout for the tables and rounds; the
    // First Board column then holds set numbers (one board a set).
    void Fill(int tables, int rounds);
    // The total boards chosen: each first board moves to the start of its set under
    // the new boards per set (total / rounds, halves to even, at least 1).
    void TotalBoardsChosen(int totalBoards, int rounds);
    int GridBoardsPerSet() const { return boardsPerSet_; }

    int Tables() const { return static_cast<int>(rows_.size()); }
    // Row 1 is table 1; column kTable holds the table number. "" outside the grid.
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    // The number at the start of the cell (an optional "-" and digits after leading
    // blanks); -1 when there is none.
    int GetFirstBoard(int table) const { return CellNumber(table, kFirstBoard); }
    int GetFirstNS(int table) const { return CellNumber(table, kNS); }
    int GetFirstEW(int table) const { return CellNumber(table, kEW); }

    // ---- The cell editor ----
    // Commits any edit in progress, then edits the cell; a heading cell (row or
    // column below 1) or a cell outside the grid closes the editor instead. True
    // when the editor is open.
    bool OpenCellEditor(int row, int column);
    // Reads what was typed whole: a number from 1 up to bound is acceptable; any other
    // text is refused with the reason (EditRefusal).
    void EditorChanged(EditBox& box, int bound);
    // The acceptable value goes into the cell; anything else leaves it as it was.
    void CommitCellEdit();
    void HideCellEditor();
    int EditRow() const { return editRow_; }
    int EditColumn() const { return editColumn_; }
    bool EditorOpen() const { return editRow_ >= 1; }
    bool EditAcceptable() const { return acceptable_; }
    // Why the text typed into the open editor is refused; "" while it reads, or while
    // nothing has been typed since the editor opened.
    QString EditRefusal() const { return EditorOpen() ? editRefusal_ : QString(); }

    // Keys the editor passes on, and the cell each leads to (the same cell when it
    // cannot move). Enter, Tab and Right go along a row and on to the next row's
    // first board.
    enum class Key { Next, Down, Up, Left };
    std::array<int, 2> CellAfter(Key key) const;

private:
    int CellNumber(int row, int column) const;

    std::map<QString, QString> presets_;
    std::vector<std::array<QString, kColumns>> rows_;
    int boardsPerSet_ = 1;
    int editRow_ = 0;
    int editColumn_ = 0;
    bool acceptable_ = false;
    QString editValue_;
    QString editRefusal_;
};

}  // namespace qm
