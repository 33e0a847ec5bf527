#pragma once
// Committing the cell editor's text into a cell of the result entry list: the
// competitors as typed, a result read into its Result, NS Score and EW Score cells,
// and how complete the line then is.

#include "program/entry/EntryColumns.h"

#include <QString>

namespace qm {

class GridCells;
class ScoreTextParser;

// What a commit found, as the window acts on it.
enum class CommitOutcome {
    Nothing,        // unchanged, ignored, or a message to show
    IllegalResult,  // not taken: the message is at the cell typed, which keeps the text
    NoResult,       // the line has its competitors, or is the blank line, but no result
    ReadyToCheck,   // the line has its competitors and a result cell
};

struct CellCommit {
    CommitOutcome outcome = CommitOutcome::Nothing;
    bool changed = false;  // cells were written: the line's record is marked changed
    QString message;       // shown at messageColumn when not empty
    int messageColumn = -1;
    // The result text read into the line's result cells, as typed (an East-West score
    // turned round): what the line check reads, since the Result cell shows only its
    // description ("Not Played" for both N and X). Empty when no result was read.
    QString resultRead;
};

// Commits text into the cell (row, column); lineType is the row's record's LineType
// (0 stored, 1 suggested, 2 the blank line).
CellCommit CommitCellText(GridCells& grid, const EntryColumns& columns, int row, int column, const QString& text,
                          int lineType, ScoreTextParser& parser);

}  // namespace qm
