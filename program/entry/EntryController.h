#pragma once
// The result entry window without its widgets: one board of one session at a time,
// its lines (the pairings still expected and the results stored), the floating cell
// editor, the keys the director presses, the check and storing of a typed line, and
// the end of entry. The window shows this state and passes its events in; tests
// drive it directly.

#include "program/entry/CellCommit.h"
#include "program/entry/EntryColumns.h"
#include "program/entry/EntrySeams.h"
#include "program/foundation/TextFilters.h"
#include "program/scoring/ResultEntryData.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <map>
#include <optional>
#include <vector>

namespace qm {

class Beeper;
class Prompter;
class EventNotifier;
class Registry;
class ScoreTextParser;
class cBoard;
class cCompetition;
class cResult;
struct ScoringEnv;

// The cells of the result list: row 0 holds the headings.
class EntryGrid : public GridCells {
public:
    QString CellText(int row, int column) const override;
    // A cell outside the grid is skipped.
    void SetCellText(int row, int column, const QString& text) override;
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columns_; }
    // New rows are empty; the rows kept keep their cells.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    void ClearRow(int row);

private:
    std::vector<QStringList> rows_{QStringList()};
    int columns_ = 0;
};

struct EntryServices {
    cCompetition* competition = nullptr;
    cResult* result = nullptr;
    const ScoringEnv* env = nullptr;  // reaches the boards
    ScoreTextParser* scoreText = nullptr;
    Registry* registry = nullptr;
    Beeper* beeper = nullptr;
    EventNotifier* notifier = nullptr;  // told of stored lines and the end of entry
    EntryView* view = nullptr;
    AwardsDialog* awards = nullptr;   // none: awards are cancelled
    EntryLineStore* store = nullptr;  // none: straight on the board
    Prompter* prompter = nullptr;     // the line commands' questions; none: every question says No
    BoxChooser* boxes = nullptr;      // none: the box question is cancelled
};

// The pop-up menu of the result list as a right click leaves it: "Floater" over a
// line, "FloaterNoHit" over the heading row.
struct EntryLineMenu {
    // False when the director stayed on a result typed and not stored: no menu shows.
    bool shown = true;
    bool onLine = false;
    bool sortedByPair = false;  // the sort items are ticked
    bool deleteEnabled = false;
    bool swapEnabled = false;
    bool moveShown = false;  // "Move &Up", "Move D&own" and their separator
    bool moveUpEnabled = false;
    bool moveDownEnabled = false;
};

class EntryController {
public:
    explicit EntryController(const EntryServices& services);

    // ---- Window state ----
    int CurrentBoard = 0;
    int BoardSession = 0;
    int WorkingSection = 1;
    int SectionShown = 0;
    int LineBox = 0;
    bool Busy = false;
    bool CloseEditorPending = false;
    int EditRow = 0;
    int EditColumn = 0;
    bool EditorChanged = false;
    QString LastOriginalResult;
    QStringList ResultTexts;
    // Position (from 1) in ResultTexts of the text F3 offered last; 0 before the first.
    int ResultTextIndex = 0;
    int MouseDownRow = -1;
    EntryColumns columns;
    // One record per list row, row r at r - 1.
    std::vector<cResultEntryData> Lines;
    EntryGrid grid;

    // ---- What the window shows ----
    PlainEditBox editor;
    bool editorVisible = false;
    bool editorPink = false;  // the editor carries a message
    QString editorTip;
    QString caption = QStringLiteral("Enter Scores");
    QString ErrorMessage;
    QString PrecedentPrompt = QStringLiteral("Green light=precedent available for pair nos.");
    bool precedentGreen = false;
    PlainEditBox boardBox;
    int SessionValue = 1;  // the session shown
    int SessionCount = 1;
    bool sessionEnabled = false;
    QString lSession = QStringLiteral("1st Session");
    QStringList sectionItems;
    std::vector<int> sectionData;
    int sectionIndex = -1;
    bool sectionsVisible = false;
    bool showLeads = false;

    // ---- Opening and boards ----
    void Load();
    void Initialise(int session);
    void SetBoardNo(int board, bool goFirstEmptyLine);
    void UpdateSummary(bool remember);
    void FirstIncompleteBoard(bool goFirstEmptyLine);
    void GoFirstEmptyLine(int firstLine);
    void CompetitionTypeChanged();
    void NoteScoringMethod(ScoringMethod scoring);
    void SelectSection(int section);
    void NextBoardInEntryOrder();
    void GoToSetEnd(int board, bool lastBoard);
    int PrecedentBoard(int board) const;

    // ---- The window's events ----
    // True when the window takes the key from the control that has the focus. Enter
    // and Space in the cell editor commit the cell as they go down, so that a key
    // pressed before they come up goes to the next cell; their release then does
    // nothing.
    bool KeyDown(int qtKey, Qt::KeyboardModifiers modifiers, EntryFocus focus);
    // True when the key was used.
    bool KeyUp(int qtKey, Qt::KeyboardModifiers modifiers, EntryFocus focus);
    void EditorTextChanged();  // after the window copied the text into editor
    bool OpenCalculatorKey();
    void BoardBoxChanged();  // after the window copied the text into boardBox
    // Reads the board box's whole text: shows the board it names, or keeps the board
    // shown and returns why the text names none.
    QString BoardBoxLostFocus();
    void SessionChanged(int session);
    void SectionsListClicked(int index);
    void ShowLeadsClicked(bool ticked);
    void CellClicked(int row, int column);
    // False when a typed result is not stored and the director stays.
    bool Done();

    // ---- The cell editor ----
    void MoveInputBox(int row, int column, const QString& message);
    void AbortInputBox();
    void ReopenCellEditor();
    void GoToCell(int row, int column);
    CommitOutcome CommitCell(bool force);
    void ShowLine(int row, bool remember);

    // ---- The pop-up menu and its line commands ----
    // The list's current row, which the line commands act on.
    int CurrentRow = 0;
    // A right click on a row (0: the heading row): the menu to show. Over a line the
    // editor closes and the row becomes current.
    EntryLineMenu ShowLineMenu(int row);
    // "&Delete": asks, then deletes the current row's stored result.
    void mnuDeleteScore_Click();
    // "&Negate Score (clears contract details)".
    void mnuNegate_Click();
    // "S&wap ns/ew (keeping score in same column)".
    void mnuSwap_Click() { SwapLine(true); }
    // "Swap ns/ew and &move score (clears contract details)".
    void mnuSwapAndMove_Click() { SwapLine(false); }
    // "Force different &Box": asks for the box, then moves the line (and, when
    // asked, every later stored line).
    void mnuChangeBox_Click();
    // The question "Force different &Box" asks for a line.
    BoxChoiceRequest BoxRequestFor(const cResultEntryData& record) const;
    // Moves a stored line to another box of the board; false when it could not be
    // stored there, and it is then back on its old box.
    bool ChangeBoxOfLine(int row, int box);
    void mnuMoveUp_Click() { MoveLine(true); }
    void mnuMoveDown_Click() { MoveLine(false); }
    // Both sort items: order of play and order by NS pair change places.
    void mnuSorted_Click();

    // ---- Lines ----
    bool CheckAndStoreLine(int row);
    bool LineHasCompetitors(int row) const;
    bool LineScoresEmpty(int row) const;
    void SetErrorMessage(const QString& text);

private:
    int Sessions() const;
    int SectionsOfSessionShown() const;
    // The first line from firstLine on without a result; 0 when every line has one.
    int FirstEmptyLine(int firstLine) const;
    // The board shown has every line its movement gives it.
    bool BoardLinesAllIn() const;
    // The section list of the session shown: all of them, or one.
    void OfferSectionsOfSession();
    void ArrangeColumns(int board);
    void FillSectionLines(int section, int& row, int& precedent, bool remember);
    void ScoreBoardShown();
    void ShowPrecedent(int precedent);
    void FillEditor(int row, int column);
    // The text the editor opens with on the cell.
    QString CellEditorText(int row, int column) const;
    // Enter or Space in the cell editor: commits the cell and moves on.
    void CommitKey(bool space);
    bool EscapeInEditor(Qt::KeyboardModifiers modifiers);
    // Whether Right or Tab moves the editor one column right (a modifier held or not).
    bool MovesRight(bool modifier) const;
    bool MoveRight(bool modifier);
    bool EscapeKey(Qt::KeyboardModifiers modifiers);
    bool TabInEditor(int qtKey, Qt::KeyboardModifiers modifiers);
    bool ContractKeyDown(int qtKey, Qt::KeyboardModifiers modifiers, EntryFocus focus);
    // Enter or Space up that went down away from the editor (in the board box, say).
    bool CommitKeyUpElsewhere(EntryFocus focus);
    int CountLines(int board, int box) const;
    const MovementView* MovementOf(int section) const;
    // The current row's record when it is a stored line; null otherwise.
    cResultEntryData* StoredLine(int row);
    // The current row's stored line and the board it is on; null when there is none.
    cBoard* CurrentStoredLine(const cResultEntryData*& record);
    // A line being typed keeps what its cells show when the record is shown again.
    void TakeTypedCells(int row);
    void SwapLine(bool keepScoreColumn);
    void MoveLine(bool up);
    // A Yes/No question; No is the default answer unless yesByDefault.
    bool Ask(const QString& title, const QString& text, bool yesByDefault = false);
    // Asks for the awards of the line and stores them; -1 when the director cancelled,
    // else the board's result code.
    qint32 StoreAward(cBoard& board, const QString& description, int ns, int ew, int south, int west);
    // The steps of CheckAndStoreLine; a false one has refused the line.
    struct TypedLine;
    bool RefuseLine(int row, int column, const QString& message);
    bool CheckLineScore(TypedLine& line, const cResultEntryData& record);
    bool CheckLineSeats(TypedLine& line);
    bool FindLineBox(TypedLine& line);
    bool PairsMeetOrStored(const TypedLine& line);
    std::optional<qint32> StoreTypedLine(TypedLine& line, cResultEntryData& record);
    bool AnswerStoredLine(const TypedLine& line, qint32 code);
    // A round not played: the other boards of the set where the competitors hold a
    // played result that the director keeps.
    std::vector<int> RoundBoardsKept(const cBoard& board, const TypedLine& line);
    // The first line with a result typed and not stored (refused, or its awards
    // cancelled); 0 when none.
    int UnstoredTypedLine() const;
    // Before the board shown is left (Done, another board): true when no typed result
    // would be left unstored, or the director leaves it. Otherwise the line is checked
    // again, which stores it or says why not, and the board stays.
    bool LeaveUnstoredLines();
    // The editor holds a result typed into its cell and not committed (or refused there).
    bool EditorHoldsUnstoredText() const;
    // Before the editor's text is left: true when it holds no result unstored, or the
    // director leaves it (the question ends with leave). Otherwise its cell is committed
    // as Enter commits it, and the editor stays.
    bool LeaveEditorText(const QString& leave);
    // Shift+Tab: the cell committed as Tab commits it, then the editor one cell left
    // (off the first column, the focus to the control before the list).
    void CommitThenMoveLeft();
    // Enter on a cell whose result was refused and then emptied: says so, and moves the
    // editor on as after a result. False for any other cell.
    bool EmptiedAfterRefusal();

    // A line typed and not stored, as the list showed it.
    struct TypedResult {
        QString typed;
        QString shown;
    };
    struct KeptLine {
        cResultEntryData record;
        QStringList cells;
        TypedResult typed;
        QString refusal;  // why it was not stored
    };
    // The lines of the list shown typed and not stored; none when the list shown is of
    // another board, session or section.
    std::vector<KeptLine> UnstoredLinesKept() const;
    void PutBackKept(const std::vector<KeptLine>& kept);

    EntryServices s_;
    // Enter and Space keys that committed as they went down and are not up yet.
    std::vector<int> committedKeysDown_;
    // A Tab gone down in the editor that the table keeps; an Esc gone down in the window.
    bool tabKeptInTable_ = false;
    bool escapeDown_ = false;
    // Ctrl keys of a contract that acted as they went down and are not up yet.
    std::vector<int> contractKeysDown_;
    // A result as typed and the Result cell it was read into, by row, while the list
    // is not rebuilt.
    std::map<int, TypedResult> typedResults_;
    // The board, session and section whose lines the list shows.
    struct ListKey {
        int board = 0;
        int session = 0;
        int section = -1;
        bool operator==(const ListKey&) const = default;
    };
    ListKey listShown_;
    // Why a line typed was refused, by row, while it stays unstored: the editor back on
    // it shows the reason again.
    std::map<int, QString> lineRefusals_;
    // The cell whose typed text was last refused, while the editor stays on it.
    struct CellAt {
        int row = 0;
        int column = -1;
        bool operator==(const CellAt&) const = default;
    };
    CellAt refusedCell_;
    // The board was kept for a typed result not stored.
    bool boardKept_ = false;
    CancellingAwards cancelling_;
    BoardLineStore boardStore_;
    TableCardMovementQueries tableCards_;
};

}  // namespace qm
