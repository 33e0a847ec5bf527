/*
 * Shows the state of an EntryController as a window and carries the user's input back to it.
 * Signals and filtered events copy what was typed into the controller, call one of its methods,
 * and then Sync writes the controller's whole state into the widgets. The syncing_ flag is up
 * during that writing, so the signals it raises are not taken for input. The window also serves
 * the controller as its view and, where the caller supplies no others, as its source of box and
 * award answers through dialogs. Its table has no heading row, so table row 0 is the controller's
 * grid row 1.
 */
#include "program/entry/windows/EnterResultsWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Guard.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WindowPlacement.h"
#include "program/entry/windows/ChooseBoxWindow.h"
#include "program/entry/windows/PercentagesWindow.h"
#include "program/foundation/windows/DialogParts.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

// A twip is 1/1440 inch, so at 96 pixels to the inch a pixel is 15 twips: a column of 900 twips
// becomes 60 pixels. The division is whole and drops any remainder.
constexpr int kEnterResultsWindowTwipsPerPixel = 15;

}  // namespace

// The order matters: widgets first, then the event filters and connections, then the services, and
// the controller with its Load last. Load runs through Run, whose Sync writes to every one of
// these widgets and reads controller_, so none of them may still be unset by then.
EnterResultsWindow::EnterResultsWindow(EntryServices services, Prompter& prompter, CalculatorOpener calculator,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window), prompter_(prompter), calculator_(std::move(calculator))
{
    // The director types here with the main window behind: the window manager keeps it
    // in front of the main window, and it takes the keys back after the main window's dialogs.
    KeepAboveOwner(*this);
    setWindowTitle(QStringLiteral("Enter Scores"));
    boardOrRound_ = new QLabel(QStringLiteral("Board:"), this);
    boardNumber_ = new QLineEdit(this);
    SetFigureKind(*boardNumber_, figurekind::kBoard);
    boardNumber_->setMaximumWidth(60);
    // The last session at the upper end: the upper arrow (and Up) raises the session.
    // The bar's own value runs downwards, so it holds the sessions counted from the last.
    sessionScroll_ = new QScrollBar(Qt::Vertical, this);
    sessionScroll_->setRange(1, 1);
    // A stop of Tab, whose arrows step the session while it has the focus.
    sessionScroll_->setFocusPolicy(Qt::StrongFocus);
    lSession_ = new QLabel(QStringLiteral("1st Session"), this);
    sectionsList_ = new QComboBox(this);
    resultList_ = new QTableWidget(this);
    resultList_->verticalHeader()->hide();
    resultList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultList_->setSelectionMode(QAbstractItemView::NoSelection);
    // The list is never typed into: Tab leaves it as it leaves any control, and the
    // cell editor takes it where the editor moves on along its line.
    resultList_->setTabKeyNavigation(false);
    // The cell editor is a child of the list's viewport, not of the list, so the rectangle
    // visualRect gives for a cell can be used as its geometry unchanged.
    inputBox_ = new QLineEdit(resultList_->viewport());
    SetFigureKind(*inputBox_, figurekind::kResult);
    inputBox_->hide();
    errorMessage_ = new QLabel(this);
    precedentPrompt_ = new QLabel(QStringLiteral("Green light=precedent available for pair nos."), this);
    indicator_ = new QLabel(this);
    indicator_->setFixedSize(16, 16);
    showLeads_ = new QCheckBox(QStringLiteral("Show opening leads"), this);
    hoverLabel_ = new QLabel(QStringLiteral("Hover mouse here for special scores."), this);
    hoverLabel_->setToolTip(QStringLiteral(
        "P=Pass out, A=Awarded (A+/A-: A+ to NS, A- to EW), N=Not played, X=Round not played. After the suit: X or "
        "*=doubled, XX or **=redoubled (4SXE-2). Up/Dwn=tricks. Ctrl: F1-F5=CDHS/NT, LT=Level/Tricks, NSEW, "
        "*DRU=dbls, 1-7/Up/Dwn=contract"));
    done_ = new QPushButton(QStringLiteral("&Done"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(boardOrRound_);
    top->addWidget(boardNumber_);
    top->addWidget(sessionScroll_);
    top->addWidget(lSession_);
    top->addStretch();
    top->addWidget(sectionsList_);
    auto* panel = new QGridLayout;
    panel->addWidget(errorMessage_, 0, 0, 1, 3);
    panel->addWidget(indicator_, 1, 0);
    panel->addWidget(precedentPrompt_, 1, 1);
    panel->addWidget(showLeads_, 2, 0, 1, 2);
    panel->addWidget(hoverLabel_, 3, 0, 1, 2);
    panel->addWidget(done_, 3, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(resultList_, 1);
    layout->addLayout(panel);
    resize(720, 420);

    // Keys arrive at whichever widget has the focus, so each one that can hold it is watched. The
    // viewport and the header are watched as well because the list's mouse events go to them and
    // not to the list itself.
    for (QWidget* w :
         std::initializer_list<QWidget*>{this, boardNumber_, sessionScroll_, sectionsList_, resultList_, inputBox_,
                                         showLeads_, done_, resultList_->viewport(), resultList_->horizontalHeader()})
        w->installEventFilter(this);
    // The right button opens the line commands, not the text box's own menu.
    inputBox_->setContextMenuPolicy(Qt::NoContextMenu);
    BuildMenus();

    // Both boxes are taken however their text changes (typed, pasted, or set by an
    // assistive tool); the window's own fillings are not (syncing_).
    connect(inputBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Sync sets this text too. Without the guard its own filling would come back to the
        // controller as if it had been typed.
        if (syncing_)
            return;
        Run([&] {
            EntryController& c = *controller_;
            c.editor.SetText(text);
            // After typing there is a caret and no selection, so the length is 0. It is copied
            // before EditorTextChanged so that the controller sees the text and the caret of the
            // same moment.
            c.editor.SetSelection(inputBox_->cursorPosition(), 0);
            c.EditorTextChanged();
        });
    });
    connect(boardNumber_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (syncing_)
            return;
        Run([&] {
            controller_->boardBox.SetText(text);
            controller_->boardBox.SetSelection(boardNumber_->cursorPosition(), 0);
            controller_->BoardBoxChanged();
        });
    });
    connect(sessionScroll_, &QScrollBar::valueChanged, this, [this](int value) {
        // Turns the bar's downward value into a session: with three sessions, value 1 at the top
        // gives 3 + 1 - 1 = session 3, and value 3 at the bottom gives session 1. Sync uses the
        // same sum the other way.
        if (!syncing_)
            Run([&] { controller_->SessionChanged(sessionScroll_->maximum() + 1 - value); });
    });
    // activated comes from the user's choice alone, unlike currentIndexChanged, which refilling
    // the list in Sync would raise as well.
    connect(sectionsList_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (!syncing_)
            Run([&] { controller_->SectionsListClicked(index); });
    });
    connect(showLeads_, &QCheckBox::clicked, this, [this](bool ticked) {
        if (!syncing_)
            Run([&] { controller_->ShowLeadsClicked(ticked); });
    });
    // The headings are row 0 of the controller's grid but sit in the table's header here, hence
    // one more than the table's row.
    connect(resultList_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { Run([&] { controller_->CellClicked(row + 1, column); }); });
    connect(done_, &QPushButton::clicked, this, [this] { Run([&] { controller_->Done(); }); });

    // The view is set to this window whatever the caller passed, while the prompter and the box
    // and award questions fall back to it only where the caller left them null. This must be done
    // before the controller is built from services.
    services.view = this;
    if (!services.prompter)
        services.prompter = &prompter_;
    if (!services.boxes)
        services.boxes = this;
    if (!services.awards)
        services.awards = this;
    // Kept for AskAwards, which hands all three by reference to the percentages dialog. They must
    // be set, and outlive this window, if awards are to be asked here.
    competition_ = services.competition;
    result_ = services.result;
    scoreText_ = services.scoreText;
    controller_ = std::make_unique<EntryController>(services);
    Run([&] { controller_->Load(); });
}

// The way in for nearly all input: the action runs under RunGuarded, then Sync shows what it
// changed. A handler that calls the controller without Run must call Sync itself, or the window
// goes on showing the old state. Inside a running Sync the second step returns at once.
template <typename F>
void EnterResultsWindow::Run(F&& f)
{
    RunGuarded(prompter_, windowTitle(), std::forward<F>(f));
    Sync();
}

void EnterResultsWindow::BuildMenus()
{
    mnuFloater_ = new QMenu(QStringLiteral("Floater"), this);
    mnuFloater_->setObjectName(QStringLiteral("mnuFloater"));
    // A greyed item shows why on its tip.
    mnuFloater_->setToolTipsVisible(true);
    mnuFloatNoHit_ = new QMenu(QStringLiteral("FloaterNoHit"), this);
    mnuFloatNoHit_->setObjectName(QStringLiteral("mnuFloatNoHit"));
    // Makes a menu item that runs one controller method through Run. The command is captured by
    // value because the connection outlives this call. The object name is what ShowLineMenu later
    // finds the action by, so the two places must spell it alike.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (EntryController::*command)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, command] { Run([&] { ((*controller_).*command)(); }); });
        return action;
    };
    item(mnuFloater_, "mnuDeleteScore", QStringLiteral("&Delete"), &EntryController::mnuDeleteScore_Click);
    item(mnuFloater_, "mnuNegate", QStringLiteral("&Negate Score (clears contract details)"),
         &EntryController::mnuNegate_Click);
    item(mnuFloater_, "mnuSwap", QStringLiteral("S&wap ns/ew (keeping score in same column)"),
         &EntryController::mnuSwap_Click);
    item(mnuFloater_, "mnuSwapAndMove", QStringLiteral("Swap ns/ew and &move score (clears contract details)"),
         &EntryController::mnuSwapAndMove_Click);
    item(mnuFloater_, "mnuChangeBox", QStringLiteral("Force different &Box"), &EntryController::mnuChangeBox_Click);
    mnuFloater_->addSeparator()->setObjectName(QStringLiteral("mnuSep2"));
    const QString sorted = QStringLiteral("Results &Sorted by NS pair (N player) no.");
    item(mnuFloater_, "mnuSorted", sorted, &EntryController::mnuSorted_Click)->setCheckable(true);
    // This separator has its own name so that ShowLineMenu can hide it together with the two move
    // items and leave no stray line at the menu's end.
    mnuFloater_->addSeparator()->setObjectName(QStringLiteral("mnuMoveSep"));
    item(mnuFloater_, "mnuMoveUp", QStringLiteral("Move &Up"), &EntryController::mnuMoveUp_Click);
    item(mnuFloater_, "mnuMoveDown", QStringLiteral("Move D&own"), &EntryController::mnuMoveDown_Click);
    // An action keeps one tick per menu, so the second menu has its own item under another name.
    // Both run the same command, and ShowLineMenu sets the tick of whichever menu it opens.
    item(mnuFloatNoHit_, "mnuSorted2", sorted, &EntryController::mnuSorted_Click)->setCheckable(true);
}

// Row is in the controller's grid, 0 for the headings. The controller decides whether a menu is
// shown, which of the two it is and what is enabled; this only carries that out. Sync comes before
// the menu opens, so the list already shows any change the controller made. popup() returns
// without waiting, and a chosen command runs later through its action's triggered signal.
void EnterResultsWindow::ShowLineMenu(int row, const QPoint& at)
{
    EntryLineMenu menu;
    RunGuarded(prompter_, windowTitle(), [&] { menu = controller_->ShowLineMenu(row); });
    Sync();
    if (!menu.shown)
        return;
    // Finds an action among the menu's direct children, where addAction puts it. The result is
    // dereferenced unchecked, so a name must be one given in BuildMenus.
    const auto action = [](QMenu* in, const char* name) {
        return in->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    if (!menu.onLine) {
        action(mnuFloatNoHit_, "mnuSorted2")->setChecked(menu.sortedByPair);
        mnuFloatNoHit_->popup(at);
        return;
    }
    action(mnuFloater_, "mnuSorted")->setChecked(menu.sortedByPair);
    // An enabled item gets an empty reason, a disabled one the text that EnableOrSayWhy is to
    // show.
    const auto why = [](bool enabled, const char* whyNot) { return enabled ? QString() : QString::fromLatin1(whyNot); };
    EnableOrSayWhy(*action(mnuFloater_, "mnuDeleteScore"),
                   why(menu.deleteEnabled, "This line holds no stored result to delete."));
    const QString noSwap =
        why(menu.swapEnabled, "Not when North-South and East-West pairs share numbers (a two-winner Mitchell).");
    EnableOrSayWhy(*action(mnuFloater_, "mnuSwap"), noSwap);
    EnableOrSayWhy(*action(mnuFloater_, "mnuSwapAndMove"), noSwap);
    for (const char* name : {"mnuMoveSep", "mnuMoveUp", "mnuMoveDown"})
        action(mnuFloater_, name)->setVisible(menu.moveShown);
    EnableOrSayWhy(*action(mnuFloater_, "mnuMoveUp"),
                   why(menu.moveUpEnabled, "Only a stored result below the first line can move up."));
    EnableOrSayWhy(*action(mnuFloater_, "mnuMoveDown"),
                   why(menu.moveDownEnabled, "Only a stored result above the last one can move down."));
    mnuFloater_->popup(at);
}

// Without a dialog runner the question cannot be put, and the answer is the same as for Cancel:
// none. A choice of the default box is still an answer, with box number 0, so callers must test
// the optional and not the number.
std::optional<BoxChoice> EnterResultsWindow::ChooseBox(const BoxChoiceRequest& request)
{
    if (!dialogs_)
        return std::nullopt;
    frmChooseBox dialog(this);
    dialog.Initialise(request);
    dialogs_->run(dialog);
    if (dialog.Cancelled)
        return std::nullopt;
    return BoxChoice{dialog.boxNo, dialog.cbApplyToAll->isChecked()};
}

bool EnterResultsWindow::AskAwards(int board, const QString& description, int ns, int ew, int south, int west,
                                   cScoreLine& line, std::array<qint16, 4>& codes)
{
    // False here means the same as a cancelled dialog, and codes is left untouched in both cases.
    // It is filled only after the dialog was accepted and does not report itself cancelled.
    if (!dialogs_)
        return false;
    frmPercentages dialog(*competition_, *result_, *scoreText_, *dialogs_, this);
    dialog.Initialise(board, description, ns, ew, south, west, line);
    // Only OK stores: Cancel, Esc and the close box all leave the line as it was.
    if (dialogs_->run(dialog) != QDialog::Accepted || dialog.Cancelled())
        return false;
    codes = dialog.entry().AwardsArray();
    return true;
}

void EnterResultsWindow::CompetitionTypeChanged()
{
    Run([&] { controller_->CompetitionTypeChanged(); });
}

void EnterResultsWindow::NoteScoringMethod(ScoringMethod scoring)
{
    Run([&] { controller_->NoteScoringMethod(scoring); });
}

// A waiting request to focus the cell editor is dropped first. Otherwise the next Sync would carry
// it out and take the focus away from the board box again.
void EnterResultsWindow::FocusBoardBox()
{
    focusEditorPending_ = false;
    boardNumber_->setFocus();
}

// Moves the focus to the nearest Tab stop before or after the list, passing over everything inside
// the list, the cell editor included. As in FocusBoardBox, a waiting editor focus is dropped so
// that Sync does not undo the move.
void EnterResultsWindow::FocusBesideTable(bool forward)
{
    focusEditorPending_ = false;
    const auto takesTab = [this](const QWidget* w) {
        return w->window() == this && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0;
    };
    QWidget* next = resultList_;
    // The focus chain is a ring, so the walk ends back at the list when no other widget takes Tab,
    // and the focus then stays where it is. The step comes before the test because the walk starts
    // on the list, which would end it at once.
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != resultList_ && (resultList_->isAncestorOf(next) || !takesTab(next)));
    if (next != resultList_)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void EnterResultsWindow::OpenScoreCalculator(EditBox& editor, qint16& board)
{
    if (calculator_)
        calculator_(editor, board, this);
}

EntryFocus EnterResultsWindow::FocusOf(QObject* watched) const
{
    if (watched == inputBox_)
        return EntryFocus::Editor;
    if (watched == boardNumber_)
        return EntryFocus::BoardBox;
    return EntryFocus::Other;
}

// Copies the controller's state to the widgets, never the other way. A call made while one is
// already running returns at once, since setting texts, showing and hiding can raise events that
// lead back here. The columns and cells come before the cell editor, whose place depends on their
// final widths.
void EnterResultsWindow::Sync()
{
    if (syncing_)
        return;
    syncing_ = true;
    const EntryController& c = *controller_;
    setWindowTitle(c.caption);

    const int columns = c.grid.ColumnCount();
    resultList_->setColumnCount(columns);
    QStringList headings;
    for (int column = 0; column < columns; ++column) {
        headings << c.grid.CellText(0, column);
        resultList_->setColumnWidth(column, c.columns.Width(column) / kEnterResultsWindowTwipsPerPixel);
    }
    resultList_->setHorizontalHeaderLabels(headings);
    resultList_->setRowCount(c.grid.RowCount() - 1);
    for (int row = 1; row < c.grid.RowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            // New cells have no item until one is set, so it is made on first use and reused by
            // later calls. The table owns the items and deletes those of rows it drops.
            QTableWidgetItem* item = resultList_->item(row - 1, column);
            if (!item) {
                item = new QTableWidgetItem;
                resultList_->setItem(row - 1, column, item);
            }
            item->setText(c.grid.CellText(row, column));
            item->setTextAlignment(
                c.columns.Alignment(column) == kAlignCentreCentre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    // A column set in twips is too narrow in larger text: each widens to its caption and
    // its widest cell ("3NT**+1 N" on one line).
    WidenToCells(*resultList_);

    // Row 0 is the headings and cannot be edited. Grid row 1 is table row 0, hence the row less
    // one; columns are the same in both.
    if (c.editorVisible && c.EditRow >= 1) {
        const QRect cell = resultList_->visualRect(resultList_->model()->index(c.EditRow - 1, c.EditColumn));
        inputBox_->setGeometry(cell);
        // Setting the text, even to the same value, would move the caret to the end and clear the
        // undo history, so it is set only when it differs.
        if (inputBox_->text() != c.editor.Text())
            inputBox_->setText(c.editor.Text());
        // The selection is put back on each call. With none, the caret alone is placed, because
        // setSelection with a length of 0 would not serve as a caret position.
        if (c.editor.SelLength() > 0)
            inputBox_->setSelection(c.editor.SelStart(), c.editor.SelLength());
        else
            inputBox_->setCursorPosition(c.editor.SelStart());
        inputBox_->setToolTip(c.editorTip);
        const EntryColumns& k = c.columns;
        const bool competitor = c.EditColumn == k.NSCol || c.EditColumn == k.EWCol || c.EditColumn == k.SouthCol
                                || c.EditColumn == k.WestCol;
        // The kind follows the column the editor stands on: the lead column first, then the four
        // competitor columns, and a result for anything else. It is set each time because one text
        // box serves all columns.
        SetFigureKind(*inputBox_, c.EditColumn == k.LeadCol ? figurekind::kLead
                                  : competitor              ? figurekind::kCompetitor
                                                            : figurekind::kResult);
        inputBox_->setStyleSheet(c.editorPink ? QStringLiteral("background-color: rgb(255, 192, 192);") : QString());
        inputBox_->show();
        if (focusEditorPending_)
            inputBox_->setFocus();
    } else {
        inputBox_->hide();
    }
    // Cleared even when the editor is hidden, so a request lasts for one refresh and cannot pull
    // the focus at some later one.
    focusEditorPending_ = false;

    errorMessage_->setText(c.ErrorMessage);
    precedentPrompt_->setText(c.PrecedentPrompt);
    indicator_->setStyleSheet(c.precedentGreen ? QStringLiteral("background-color: green;")
                                               : QStringLiteral("background-color: red;"));
    if (boardNumber_->text() != c.boardBox.Text())
        boardNumber_->setText(c.boardBox.Text());
    // The range is set before the value, which the bar would otherwise clamp to the old range. A
    // count of 0 is raised to 1 to keep the range valid. With three sessions, session 3 gives 3 +
    // 1 - 3 = value 1, the top, and session 1 gives value 3.
    sessionScroll_->setRange(1, std::max(c.SessionCount, 1));
    sessionScroll_->setValue(sessionScroll_->maximum() + 1 - c.SessionValue);
    EnableOrSayWhy(*sessionScroll_,
                   c.sessionEnabled ? QString() : QStringLiteral("Only in an event of more than one session."));
    lSession_->setText(c.lSession);
    if (sectionsList_->count() != c.sectionItems.size()) {
        sectionsList_->clear();
        sectionsList_->addItems(c.sectionItems);
    }
    sectionsList_->setCurrentIndex(c.sectionIndex);
    sectionsList_->setVisible(c.sectionsVisible);
    showLeads_->setChecked(c.showLeads);
    syncing_ = false;

    // The board box lost the focus while the widgets were being written, and the controller is
    // told only now. syncing_ must already be down so that the Sync inside Run shows the outcome,
    // and the pending flag is cleared first so that this Sync does not report the same loss again.
    if (lostFocusPending_) {
        lostFocusPending_ = false;
        Run([&] { controller_->BoardBoxLostFocus(); });
    }
}

// Brings the controller's copy of the cell editor up to date before a key is handled. Moving the
// caret or selecting raises no textChanged, so that signal alone would leave the position stale.
// selectionStart() is -1 with nothing selected, and the caret is used instead: "3NT" with "NT"
// selected gives start 1, length 2; with the caret at its end, start 3, length 0.
void EnterResultsWindow::TakeEditorText()
{
    controller_->editor.SetText(inputBox_->text());
    controller_->editor.SetSelection(
        inputBox_->selectionStart() >= 0 ? inputBox_->selectionStart() : inputBox_->cursorPosition(),
        static_cast<int>(inputBox_->selectedText().size()));
}

// Sees the watched widgets' events before they do. True ends the event here, false lets the widget
// have it. Keys go to the controller along with where the focus is, right clicks become line
// menus, and focus changes of the board box are reported.
bool EnterResultsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The session scroll bar's own keys, while Tab has put the focus on it.
    if (watched == sessionScroll_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // These keys go to the bar itself, which moves and reports the session through
        // valueChanged. Their releases are let through too, so the controller does not get a KeyUp
        // for a press it was not shown. Other keys on the bar go on to the controller below.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
            || key == Qt::Key_Home || key == Qt::Key_End)
            return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const EntryFocus focus = FocusOf(watched);
        if (focus == EntryFocus::Editor) {
            // A held Enter or Space commits once.
            if (key->isAutoRepeat()
                && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space))
                return true;
            TakeEditorText();
        }
        bool take = false;
        // Run is not used because Sync is wanted only when the controller took the key. Otherwise
        // the key goes on to the widget, and any text it changes there comes back through
        // textChanged.
        RunGuarded(prompter_, windowTitle(), [&] { take = controller_->KeyDown(key->key(), key->modifiers(), focus); });
        if (take)
            Sync();
        return take;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases as well. They are dropped here so that the controller
        // gets one KeyUp, when the key is really let go.
        if (key->isAutoRepeat())
            return true;
        const EntryFocus focus = FocusOf(watched);
        if (focus == EntryFocus::Editor)
            TakeEditorText();
        Run([&] { controller_->KeyUp(key->key(), key->modifiers(), focus); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            break;
        const QPoint at = static_cast<QWidget*>(watched)->mapToGlobal(mouse->position().toPoint());
        if (watched == resultList_->viewport()) {
            // rowAt gives -1 below the last line. No menu opens there, but the click is still used
            // up.
            const int row = resultList_->rowAt(mouse->position().toPoint().y());
            if (row >= 0)
                ShowLineMenu(row + 1, at);
            return true;
        }
        if (watched == resultList_->horizontalHeader()) {
            ShowLineMenu(0, at);
            return true;
        }
        // The editor covers its cell, so a click on it does not reach the list's viewport. The
        // line is taken from the controller's EditRow, which is already a grid row and needs no 1
        // added.
        if (watched == inputBox_) {
            ShowLineMenu(controller_->EditRow, at);
            return true;
        }
        break;
    }
    case QEvent::FocusIn: {
        // The whole number is selected on entry so that the next digit typed replaces it.
        if (watched == boardNumber_)
            boardNumber_->selectAll();
        // Tabbed onto the list, the focus goes on into the cell editor where it shows.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == resultList_ && inputBox_->isVisible()
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            inputBox_->setFocus(reason);
        break;
    }
    case QEvent::FocusOut:
        if (watched == boardNumber_) {
            // Telling the controller now would change its state while Sync is halfway through
            // copying it, and the nested Sync would return without showing the change. It is noted
            // instead, and Sync reports it at its end.
            if (syncing_)
                lostFocusPending_ = true;
            else
                Run([&] { controller_->BoardBoxLostFocus(); });
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A spontaneous close comes from the window system, such as the title bar's close box, and has to
// pass Done first. A close() called in the program is not spontaneous and is accepted without
// asking, so code that has already finished with the entry can close the window without Done being
// run from here.
void EnterResultsWindow::closeEvent(QCloseEvent* event)
{
    bool done = true;
    if (event->spontaneous())
        Run([&] { done = controller_->Done(); });
    // A typed result not stored keeps the window open when the director stays.
    if (done)
        event->accept();
    else
        event->ignore();
}

}  // namespace qm
