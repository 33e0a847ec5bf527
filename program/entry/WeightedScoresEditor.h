#pragma once
// One seat's weighted (split) score being edited, without widgets: a working copy of
// the set shown as a grid of Weight, Contract/Result and Score, and the small editor
// over the current cell. A weight is read whole when the editor leaves it, and a text
// that is no weight the line can take is refused where it stands; results are read
// as they are typed by the entry's one score reader (the result cell's), and a text
// it refuses leaves the line without a score. OK copies the working set back, Cancel
// leaves the set as it was.

#include "program/foundation/TextFilters.h"
#include "program/scoring/WeightedScores.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace qm {

class cResult;
class ScoreTextParser;

// A weight's whole text read: a whole percentage from 1 to most, with or without its
// "%", blanks aside ("60", "60%"); else the reason it is none ("2.5", "-5", "6O",
// "5%0", "0%").
struct WeightReading {
    int percent = 0;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
WeightReading ReadWeight(const QString& text, int most);

class WeightedScoresEditor {
public:
    WeightedScoresEditor(cResult& result, ScoreTextParser& parser) : result_(result), parser_(parser) {}

    // The set of the seat (1 to 4) whose award code it is, with the line's four codes
    // and competitors.
    void Initialise(int board, const std::array<qint16, 4>& codes, int seat, const std::array<int, 4>& competitors,
                    cWeightedScores& set);

    // ---- What the window shows ----
    QString caption;
    QString forWhom;
    bool okEnabled = false;
    bool Cancelled = true;
    // The grid's current cell: row 0 holds the headings, rows 1.. the lines; column 0
    // the weight, 1 the contract and result, 2 the score.
    int row = 1;
    int column = 1;
    PlainEditBox editor;
    bool editorVisible = false;
    bool editorPink = false;  // the result does not make a score, or the weight is refused
    QString editorTip;        // why the weight or the result is refused

    int RowCount() const { return work_.LineCount() + 1; }
    QString Cell(int gridRow, int gridColumn) const;
    const cWeightedScores& Working() const { return work_; }

    // The grid's current cell moved there.
    void GoToCell(int gridRow, int gridColumn);
    // The editor's text changed (the window copied it into editor first).
    void EditorChanged();
    // A key the window saw first: true when it was used. caretAtStart and caretAtEnd
    // tell where the editor's caret is (with nothing selected). After a key that
    // accepted the window, closing is set.
    bool Key(int qtKey, bool caretAtStart, bool caretAtEnd);
    // Tab after the last cell (forward), Shift+Tab before the first, or either with Ctrl
    // from any cell, leaves the grid: true when it may, the weight typed taken first (a
    // refused one keeps the editor on it).
    bool LeaveByTab(bool forward, bool fromAnyCell);
    bool closing = false;
    // OK: false while a line has no result; else the set takes the working copy.
    bool OK();

private:
    void OpenEditor();
    // Takes a weight typed in the editor; false (the editor pink, with its reason) when
    // the text is no weight the line can take.
    bool CommitWeight();
    void ResultChanged();
    // The line score of a result text: what the score reader makes of it, or 101 with
    // the reason in refusal.
    qint16 ReadResult(const QString& text, QString& refusal);
    QString PlayersText(int seat) const;

    cResult& result_;
    ScoreTextParser& parser_;
    int board_ = 0;
    cWeightedScores* set_ = nullptr;
    cWeightedScores work_;
    bool busy_ = false;
    std::array<int, 4> competitors_{};
};

}  // namespace qm
