/*
 * Shows a WeightedScoresEditor as a dialog: the editor holds the values and the current cell, and
 * the table, the text box and OK mirror it. Input travels from a Qt signal or a key press through
 * Guarded or eventFilter into the editor, and comes back through Sync, which rewrites the controls
 * from the editor. Filling the controls fires the same signals that typing does, so syncing_ is
 * set for the length of a Sync to stop the echo. Initialise hands the editor its board and set,
 * then syncs.
 */
#include "program/entry/windows/WeightedScoresWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/windows/DialogParts.h"
#include "platform/Error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kResultColumnTwips = 1300;
constexpr int kWeightedScoresWindowTwipsPerPixel = 15;

}  // namespace

frmWeightedScores::frmWeightedScores(cResult& result, ScoreTextParser& scoreText, QWidget* parent)
    : QDialog(parent), editor_(result, scoreText)
{
    setObjectName(QStringLiteral("frmWeightedScores"));
    setSizeGripEnabled(true);
    ForWhom = new QLabel(this);
    WeightedScoresList = new QTableWidget(this);
    SetTabStops(*WeightedScoresList, TabStops::EachCell);
    WeightedScoresList->setColumnCount(3);
    WeightedScoresList->verticalHeader()->hide();
    WeightedScoresList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WeightedScoresList->setSelectionMode(QAbstractItemView::NoSelection);
    // Whole-number division: 1300 / 15 gives 86 pixels for the middle column.
    WeightedScoresList->setColumnWidth(1, kResultColumnTwips / kWeightedScoresWindowTwipsPerPixel);
    // A child of the viewport, not of the table, because Sync places it with visualRect, which
    // answers in viewport coordinates.
    InputBox = new QLineEdit(WeightedScoresList->viewport());
    SetFigureKind(*InputBox, figurekind::kResult);
    InputBox->hide();
    OK = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ForWhom);
    layout->addWidget(WeightedScoresList, 1);
    layout->addLayout(buttons);
    resize(360, 260);

    // Both widgets are filtered, so keys reach the editor whether the focus is in the box or on
    // the table.
    InputBox->installEventFilter(this);
    WeightedScoresList->installEventFilter(this);
    // The text is taken however it changes (typed, pasted, or set by an assistive tool);
    // the window's own fillings are not (syncing_).
    connect(InputBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (syncing_)
            return;
        Guarded([&] {
            editor_.editor.SetText(text);
            // The caret goes along with the text, because the Sync that follows puts the box's
            // caret where the editor says it is.
            editor_.editor.SetSelection(InputBox->cursorPosition(), 0);
            editor_.EditorChanged();
        });
    });
    connect(WeightedScoresList, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // The editor counts its caption line as row 0, so table row 0 is editor row 1. Qt reports
        // row -1 when no cell is current.
        if (!syncing_ && row >= 0)
            Guarded([&] { editor_.GoToCell(row + 1, column); });
    });
    connect(OK, &QPushButton::clicked, this, [this] {
        // Stays false when the editor raises, so the window remains open.
        bool closes = false;
        Guarded([&] { closes = editor_.OK(); });
        if (closes)
            accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs one editor call and syncs whether or not it raised an Error, so the controls show what the
// editor really holds afterwards. Other exception types pass through without a Sync.
template <class F>
void frmWeightedScores::Guarded(F&& f)
{
    try {
        f();
    } catch (const Error&) {
        // The set keeps its total; nothing typed here can leave it inconsistent.
    }
    Sync();
}

void frmWeightedScores::Initialise(int board, const std::array<qint16, 4>& codes, int seat,
                                   const std::array<int, 4>& competitors, cWeightedScores& set)
{
    editor_.Initialise(board, codes, seat, competitors, set);
    Sync();
}

void frmWeightedScores::Sync()
{
    if (syncing_)
        return;
    syncing_ = true;
    setWindowTitle(editor_.caption);
    ForWhom->setText(editor_.forWhom);
    WeightedScoresList->setHorizontalHeaderLabels({editor_.Cell(0, 0), editor_.Cell(0, 1), editor_.Cell(0, 2)});
    WidenToCaptions(*WeightedScoresList->horizontalHeader());
    // The editor's count includes the caption row: a RowCount of 4 makes 3 table rows, filled from
    // editor rows 1 to 3.
    WeightedScoresList->setRowCount(editor_.RowCount() - 1);
    for (int row = 1; row < editor_.RowCount(); ++row)
        for (int column = 0; column < 3; ++column) {
            QTableWidgetItem* item = WeightedScoresList->item(row - 1, column);
            // New rows come without items; an item is made once, owned by the table from setItem
            // on, and reused by later Syncs.
            if (!item) {
                item = new QTableWidgetItem;
                WeightedScoresList->setItem(row - 1, column, item);
            }
            item->setText(editor_.Cell(row, column));
        }
    if (editor_.row >= 1 && editor_.row < editor_.RowCount())
        WeightedScoresList->setCurrentCell(editor_.row - 1, editor_.column);
    if (editor_.editorVisible) {
        InputBox->setGeometry(
            WeightedScoresList->visualRect(WeightedScoresList->model()->index(editor_.row - 1, editor_.column)));
        // Set only when different, since setText drops the box's undo history and moves the caret
        // to the end.
        if (InputBox->text() != editor_.editor.Text())
            InputBox->setText(editor_.editor.Text());
        if (editor_.editor.SelLength() > 0)
            InputBox->setSelection(editor_.editor.SelStart(), editor_.editor.SelLength());
        else
            InputBox->setCursorPosition(editor_.editor.SelStart());
        InputBox->setStyleSheet(editor_.editorPink ? QStringLiteral("background-color: rgb(255, 192, 192);")
                                                   : QString());
        InputBox->setToolTip(editor_.editorTip);
        // One box serves every cell, so its kind of figure has to follow the column at each Sync.
        SetFigureKind(*InputBox, editor_.column == 0 ? figurekind::kWeight : figurekind::kResult);
        InputBox->show();
        InputBox->setFocus();
    } else {
        InputBox->hide();
    }
    EnableOrSayWhy(*OK, editor_.okEnabled ? QString() : QStringLiteral("Every line needs its result first."));
    syncing_ = false;
}

// Offers key presses in the box and the table to the editor before the widget sees them; returning
// true keeps the key from the widget. A Tab that does not leave the grid falls through to Key like
// the others.
bool frmWeightedScores::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != InputBox && watched != WeightedScoresList))
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // With text selected the caret counts as at neither end; in an empty box it is at both.
    const bool nothingSelected = !InputBox->hasSelectedText();
    const bool atStart = nothingSelected && InputBox->cursorPosition() == 0;
    const bool atEnd = nothingSelected && InputBox->cursorPosition() == InputBox->text().size();
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Going backwards may arrive as Backtab or as Tab with Shift held; both give false here.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        bool leaves = false;
        Guarded([&] { leaves = editor_.LeaveByTab(forward, key->modifiers().testFlag(Qt::ControlModifier)); });
        if (leaves) {
            // Out past the grid: its editor stands after the table in the order of Tab.
            if (forward)
                InputBox->setFocus(Qt::TabFocusReason);
            else
                WeightedScoresList->setFocus(Qt::BacktabFocusReason);
            focusNextPrevChild(forward);
            return true;
        }
    }
    bool used = false;
    try {
        used = editor_.Key(key->key(), atStart, atEnd);
    } catch (const Error&) {
        // A key that raised counts as used, so that the box does not act on it as well.
        used = true;
    }
    // A key the editor did not use goes on to the text box as it stands.
    if (used)
        Sync();
    if (editor_.closing)
        accept();
    return used;
}

}  // namespace qm
