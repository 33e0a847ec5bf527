/*
 * Runs the movement wizard's window: six tabbed pages, a title and a message line over one shared
 * MovementWizardState. A change by the director usually goes through Forward, which applies it to
 * the state and then redraws the pages with ShowState. Redrawing sets controls and so raises their
 * signals; busy_ marks those as the window's own and stops them from looping back. The slower
 * check of the settings is put off to settle_, which runs Settle once control returns to the event
 * loop, and OK stays greyed until then. The round-one grid has its own part: one floating InputBox
 * edits whichever cell is current, and its text is stored when the editor moves or closes.
 */
#include "program/wizards/windows/MovementWizardWindow.h"

#include "platform/StoredValues.h"
#include "platform/Guard.h"
#include "platform/ui/DialogRunner.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/LineEditBox.h"
#include "program/movements/Movement.h"
#include "program/wizards/windows/HowellSettingsPage.h"
#include "program/wizards/windows/ImportPage.h"
#include "program/wizards/windows/JeaniePage.h"
#include "program/wizards/windows/MitchellRoverMovementWindow.h"
#include "program/wizards/windows/RevolvingSettingsPage.h"
#include "program/wizards/windows/SwissPairsPage.h"
#include "program/wizards/windows/WizardControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

QLabel* Wrapped(QWidget* parent, const QString& text)
{
    return NamedLabel(parent, QString(), text, true);
}

// The cell editor's background while its text cannot be accepted.
const QColor kUnacceptable(255, 192, 192);

}  // namespace

// The pages must be built before they are connected and shown. The state is filled with defaults
// later, by SetToDefaults, which has to run before the window is used.
frmMovementWizard::frmMovementWizard(MovementWizardHost& host, const MovementContext& context, const cResult& result,
                                     Prompter& prompter, DialogRunner& runner, QWidget* parent)
    : QDialog(parent), state_(std::make_unique<MovementWizardState>(host, context, result, prompter)),
      prompter_(prompter), runner_(runner), settle_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMovementWizard"));
    // With this on, a change leaves an update pending instead of checking at once; Settle does the
    // check.
    state_->CoalesceUpdates(true);
    settle_->setSingleShot(true);
    // An interval of 0 fires as soon as the event loop has dealt with what is waiting. Each start
    // replaces the one before, so a burst of changes leads to one check.
    settle_->setInterval(0);
    connect(settle_, &QTimer::timeout, this, [this] { Guarded([this] { Settle(); }); });
    BuildFrame();
    ConnectMitchellPage();
    ShowState();
    // As tall as the wrapped texts need at the width the window starts with, and a
    // line more: once shown they may take a little more.
    const int width = sizeHint().width();
    resize(width, layout()->totalHeightForWidth(width) + fontMetrics().height());
}

frmMovementWizard::~frmMovementWizard() = default;

// The order of the tabs is fixed by WizardPage: tab index n stands for page value n + 1, in
// ShowState one way and in PageChosen the other. A new tab has to take its place in both.
void frmMovementWizard::BuildFrame()
{
    BasicType = WizardNamed(new QTabWidget(this), "BasicType");
    BasicType->addTab(BuildMitchellPage(), QStringLiteral("Mitchell"));
    BasicType->addTab(BuildHowellPage(), QStringLiteral("Howell"));
    SwissPairsFrame = new SwissPairsPage(*state_, prompter_, BasicType);
    connect(SwissPairsFrame, &SwissPairsPage::changed, this, &frmMovementWizard::ShowState);
    BasicType->addTab(SwissPairsFrame, QStringLiteral("Swiss Pairs"));
    RevolvingSettings = new RevolvingSettingsPage(BasicType);
    BasicType->addTab(RevolvingSettings, QStringLiteral("Two table revolving teams"));
    ImportPage = new ImportPageWidget(
        state_->ImportPage(),
        [this](const std::function<void()>& change) {
            // Capturing change by reference holds because Forward runs the closure before it
            // returns. ImportPageChanged must follow the change, so that the state looks at the
            // new values.
            Forward([this, &change] {
                change();
                state_->ImportPageChanged();
            });
        },
        BasicType);
    BasicType->addTab(ImportPage, QStringLiteral("Import"));
    connect(ImportPage->Browse, &QPushButton::clicked, this,
            [this] { Forward([this] { state_->BrowseImportFile(); }); });
    JeaniePage = new JeaniePageWidget(
        state_->JeaniePage(), [this](int row) { Forward([this, row] { state_->JeanieLibraryChosen(row); }); },
        [this](int row) { Forward([this, row] { state_->JeanieMovementChosen(row); }); }, BasicType);
    BasicType->addTab(JeaniePage, QStringLiteral("Jeanie"));

    auto* help =
        WizardNamed(Wrapped(this, QStringLiteral("This wizard allows you to create Movement Cards for common pairs "
                                                 "competition movements.  Please select basic competition type "
                                                 "and fill in the appropriate form.")),
                    "Label1");
    MovTitle = WizardNamed(new QLineEdit(this), "MovTitle");
    SetFigureKind(*MovTitle, figurekind::kText);
    ErrorMsg = NamedLabel(this, QStringLiteral("ErrorMsg"), QString(), true);
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    OK->setDefault(true);

    auto* title = new QHBoxLayout;
    title->addWidget(NamedLabel(this, QStringLiteral("TitlePrompt"), QStringLiteral("Title:")));
    title->addWidget(MovTitle, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ErrorMsg, 1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(BasicType, 1);
    layout->addLayout(title);
    layout->addLayout(buttons);

    // Connected after the tabs are added: the first addTab makes its page current, and PageChosen
    // must not take that for a choice.
    connect(BasicType, &QTabWidget::currentChanged, this,
            [this](int index) { Guarded([this, index] { PageChosen(index); }); });
    // The title is taken however it changes (typed, pasted, or set by an assistive tool);
    // the window's own fillings are not (busy_).
    connect(MovTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Runs under Guarded and not Forward, so typing a title does not redraw every page at each
        // key. The window catches up when the box is left, in eventFilter.
        if (!busy_)
            Guarded([this, &text] { state_->TitleTyped(text); });
    });
    // A line edit has no signal for losing the focus unconditionally, so the filter watches for
    // it.
    MovTitle->installEventFilter(this);
    connect(OK, &QPushButton::clicked, this, [this] { Guarded([this] { OKClicked(); }); });
    connect(Cancel, &QPushButton::clicked, this, [this] {
        state_->Cancel();
        reject();
    });
}

// Creates and lays out the controls without connecting them; ConnectMitchellPage does that later.
// The captions of SkipMovement and SharedBoards depend on the settings and are filled by
// ShowMitchellPage.
QWidget* frmMovementWizard::BuildMitchellPage()
{
    MitchellSettings = WizardNamed(new QWidget(this), "MitchellSettings");
    QWidget* page = MitchellSettings;
    MitchellTables = WizardNamed(new QLineEdit(page), "MitchellTables");
    MitchellTables->setMaximumWidth(MitchellTables->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    TableScroll = WizardScroller(page, "TableScroll", 3, 99);
    EWPairsPrompt = NamedLabel(page, QStringLiteral("EWPairsPrompt"), QStringLiteral("EW pair nos. start at"));
    FirstEWPair = NamedLabel(page, QStringLiteral("FirstEWPair"), QString());
    // ShowMitchellPage sets the minimum again at each refresh, because it depends on whether the
    // pair numbers are shared.
    EWPairScroll = WizardScroller(page, "EWPairScroll", 8, 1000);
    SamePairNos = WizardNamed(new QCheckBox(QStringLiteral("Use same pair nos. for NS and EW"), page), "SamePairNos");
    MitchellRover = WizardNamed(new QCheckBox(QStringLiteral("Include a Rover Pair"), page), "MitchellRover");
    EvenTablesFrame = WizardNamed(new QGroupBox(QStringLiteral("Even tables handled by:"), page), "EvenTablesFrame");
    SkipMovement = WizardNamed(new QRadioButton(EvenTablesFrame), "SkipMovement");
    SharedBoards = WizardNamed(new QRadioButton(EvenTablesFrame), "SharedBoards");
    cbReplay = WizardNamed(new QCheckBox(QStringLiteral("Replay original pair at end"), EvenTablesFrame), "cbReplay");
    auto* even = new QVBoxLayout(EvenTablesFrame);
    even->addWidget(SharedBoards);
    even->addWidget(SkipMovement);
    even->addWidget(cbReplay);
    // Radio buttons exclude each other within one parent. A box of their own keeps these two apart
    // from SkipMovement and SharedBoards, so each pair has its own choice.
    auto* directions = new QGroupBox(page);
    BoardsDown =
        WizardNamed(new QRadioButton(QStringLiteral("Boards move down, EWs move up"), directions), "BoardsDown");
    BoardsUp = WizardNamed(new QRadioButton(QStringLiteral("Boards move up, EWs move down"), directions), "BoardsUp");
    auto* direction = new QVBoxLayout(directions);
    direction->addWidget(BoardsDown);
    direction->addWidget(BoardsUp);
    ArrowList = WizardNamed(new QListWidget(page), "ArrowList");

    auto* left = new QGridLayout;
    left->addWidget(new QLabel(QStringLiteral("Number of tables:"), page), 0, 0);
    auto* tables = new QHBoxLayout;
    tables->addWidget(MitchellTables);
    tables->addWidget(TableScroll);
    tables->addStretch(1);
    left->addLayout(tables, 0, 1);
    left->addWidget(EWPairsPrompt, 0, 2);
    auto* ewPair = new QHBoxLayout;
    ewPair->addWidget(FirstEWPair);
    ewPair->addWidget(EWPairScroll);
    ewPair->addStretch(1);
    left->addLayout(ewPair, 0, 3);
    left->addWidget(SamePairNos, 1, 0, 1, 2);
    left->addWidget(MitchellRover, 1, 2, 1, 2);
    left->addWidget(EvenTablesFrame, 2, 0, 1, 4);
    left->addWidget(directions, 3, 0, 1, 4);
    left->setRowStretch(4, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Arrow switch at round:"), page));
    right->addWidget(ArrowList, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* notes = new QGridLayout;
    notes->addWidget(Wrapped(page, QStringLiteral("This wizard makes the following assumptions for Mitchell movements:")
                                       + u' ' + QStringLiteral("NS pairs remain stationary, EW pairs move.")),
                     0, 0);
    // Spans two rows, to stand beside the two notes on arrow switches.
    notes->addWidget(
        Wrapped(page, QStringLiteral("Even number of tables is handled either by first and last tables "
                                     "sharing boards and a relay table half way round, or by EW pairs "
                                     "skipping at the half way stage.")
                          + u' ' + QStringLiteral("Lowest numbered boards start on table 1, next lowest on 2 etc.")),
        1, 0, 2, 1);
    notes->addWidget(Wrapped(page, QStringLiteral("Check those rounds where players actually change seats.")), 0, 1);
    notes->addWidget(Wrapped(page, QStringLiteral("Note on arrow switches:")), 1, 1);
    notes->addWidget(Wrapped(page, QStringLiteral("If players remain switched for several rounds, check the round when "
                                                  "they switch and the round when they switch back (if any).  Do not "
                                                  "check any intermediate rounds.")),
                     2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns, 1);
    layout->addLayout(notes);
    // Wide enough that the notes need few lines.
    page->setMinimumWidth(page->fontMetrics().averageCharWidth() * 118);
    return page;
}

// The table only displays the round-one cells. One line edit, moved from cell to cell, does the
// editing, so the rules for storing and refusing a text sit in RoundOneGrid and not in the table
// widget.
QWidget* frmMovementWizard::BuildHowellPage()
{
    HowellSettings = WizardNamed(new QWidget(this), "HowellSettings");
    BoardInitData = WizardNamed(new QTableWidget(0, RoundOneGrid::kColumns, HowellSettings), "BoardInitData");
    SetTabStops(*BoardInitData, TabStops::EachCell);
    BoardInitData->setHorizontalHeaderLabels(
        {QStringLiteral("Table"), QStringLiteral("First Board"), QStringLiteral("NS"), QStringLiteral("EW")});
    BoardInitData->verticalHeader()->hide();
    // Turns off the table's built-in editors, which would write into the items without the state
    // knowing.
    BoardInitData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BoardInitData->setSelectionMode(QAbstractItemView::SingleSelection);
    // A child of the viewport, so that the rectangle visualItemRect gives can be used as its
    // geometry unchanged.
    InputBox = WizardNamed(new QLineEdit(BoardInitData->viewport()), "InputBox");
    // A first board or a pair's number, read whole from 1 to its column's bound.
    SetFigureKind(*InputBox, figurekind::kCount);
    InputBox->hide();
    InputBox->setEnabled(false);
    InputBox->installEventFilter(this);
    HowellControls = new HowellSettingsPage(*state_, prompter_, runner_, HowellSettings);
    connect(HowellControls, &HowellSettingsPage::changed, this, &frmMovementWizard::ShowState);
    auto* layout = new QVBoxLayout(HowellSettings);
    layout->addWidget(HowellControls);
    layout->addWidget(BoardInitData, 1);

    // The table widget counts rows from 0 and RoundOneGrid from 1, hence row + 1; columns count
    // from 0 in both.
    connect(BoardInitData, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!busy_)
            Guarded([this, row, column] { OpenCellEditor(row + 1, column); });
    });
    // Clicking the cell that is already current does not change the current cell, so after Escape
    // this signal is what opens the editor there again.
    connect(BoardInitData, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (!busy_)
            Guarded([this, row, column] { OpenCellEditor(row + 1, column); });
    });
    connect(InputBox, &QLineEdit::textChanged, this, [this] { Guarded([this] { CellEditorChanged(); }); });
    return HowellSettings;
}

// These signals mostly fire for values set by the program as well as for the director's. Forward
// ignores them while busy_ is set, which is the case throughout ShowMitchellPage.
void frmMovementWizard::ConnectMitchellPage()
{
    connect(MitchellTables, &QLineEdit::textChanged, this, [this] {
        Forward([this] {
            LineEditBox box(MitchellTables);
            state_->MitchellTablesChanged(box);
        });
    });
    // The count of tables shows how it reads when the box is left.
    SetFigureKind(*MitchellTables, figurekind::kCount);
    OnFigureCommit(*MitchellTables, *this,
                   [this] { ShowFigureReading(*MitchellTables, state_->Mitchell().tablesRefusal); });
    connect(TableScroll, &QScrollBar::valueChanged, this,
            [this](int value) { Forward([this, value] { state_->TableScrolled(value); }); });
    connect(EWPairScroll, &QScrollBar::valueChanged, this,
            [this](int value) { Forward([this, value] { state_->EWPairScrolled(value); }); });
    connect(SamePairNos, &QCheckBox::toggled, this,
            [this](bool on) { Forward([this, on] { state_->SetSamePairNos(on); }); });
    // One button of each radio pair is enough: switching SkipMovement off means SharedBoards was
    // chosen. BoardsUp below speaks for BoardsDown in the same way.
    connect(SkipMovement, &QRadioButton::toggled, this,
            [this](bool on) { Forward([this, on] { state_->SetSkip(on); }); });
    connect(cbReplay, &QCheckBox::toggled, this, [this](bool on) { Forward([this, on] { state_->SetReplay(on); }); });
    connect(BoardsUp, &QRadioButton::toggled, this,
            [this](bool on) { Forward([this, on] { state_->SetBoardsUp(on); }); });
    // itemChanged reports any change to an item, including the round number and tick that
    // ShowMitchellPage sets. The round is read from the item's data and not worked out from its
    // row.
    connect(ArrowList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int round = StoredInt(item->data(Qt::UserRole));
        const bool ticked = item->checkState() == Qt::Checked;
        Forward([this, round, ticked] { state_->ArrowRoundClicked(round, ticked); });
    });
    // clicked, unlike toggled, does not fire for setChecked, so a refresh cannot open the rover
    // dialog. Forward is not used around the call because it would hold busy_ while the dialog is
    // open, and the Forward calls inside RoverClicked would then be dropped.
    connect(MitchellRover, &QCheckBox::clicked, this, [this](bool ticked) {
        if (!busy_)
            Guarded([this, ticked] { RoverClicked(ticked); });
    });
}

// Applies one change and redraws. A call made while busy_ is set is dropped, be it from a control
// being filled or from a signal raised by the change itself. busy_ is lowered before ShowState,
// which raises it again for its own fillings.
template <class F>
void frmMovementWizard::Forward(F&& change)
{
    if (busy_)
        return;
    busy_ = true;
    Guarded(std::forward<F>(change));
    busy_ = false;
    ShowState();
}

// Runs a command under RunGuarded with the current caption as title. It neither looks at busy_ nor
// redraws; callers needing that use Forward or test busy_ first.
template <class F>
void frmMovementWizard::Guarded(F&& command)
{
    RunGuarded(prompter_, windowTitle(), std::forward<F>(command));
}

// A text still in the cell editor belongs to the old settings and is dropped. Settle is called
// directly instead of waiting for the timer, so the message, title and OK button are right when
// the window first appears.
void frmMovementWizard::SetToDefaults(int section, int tab)
{
    CloseCellEditor(false);
    state_->SetToDefaults(section, tab);
    ShowState();
    Settle();
}

// Stopping the timer first saves a second run when this is called directly, as OKClicked and
// CloseCellEditor do. With nothing pending, it just refreshes the frame.
void frmMovementWizard::Settle()
{
    settle_->stop();
    if (state_->UpdatePending())
        state_->UpdateOKAndTitle();
    ShowFrame();
}

// Copies the whole state into the window. busy_ goes back to its earlier value instead of to
// false, so a call made during a longer busy stretch does not end that stretch early.
void frmMovementWizard::ShowState()
{
    const bool wasBusy = busy_;
    busy_ = true;
    setWindowTitle(state_->Caption());
    BasicType->setCurrentIndex(static_cast<int>(state_->Page()) - 1);
    ShowMitchellPage();
    HowellControls->Show();
    ShowGrid();
    SwissPairsFrame->Show();
    ImportPage->Show();
    JeaniePage->Show();
    busy_ = wasBusy;
    ShowFrame();
    // The check waits until the new values are on screen; meanwhile ShowFrame has greyed OK.
    if (state_->UpdatePending())
        settle_->start();
}

// Refreshes what lies outside the pages: title, message and OK. It is cheap enough to call after
// each change to a cell, where a full ShowState is not needed.
void frmMovementWizard::ShowFrame()
{
    const bool wasBusy = busy_;
    busy_ = true;
    // An equal title is left alone, because setting it would move the cursor.
    if (MovTitle->text() != state_->Title())
        MovTitle->setText(state_->Title());
    ErrorMsg->setText(state_->ErrorMsg());
    // The first reason that applies wins. An unreadable cell comes before a pending check, since
    // the check would not remove it, and the state's own verdict counts only once nothing is
    // pending. An empty reason enables OK.
    QString whyNot;
    // A cell being typed that does not read holds OK back: the movement would be made
    // with the cell's old value.
    if (const QString refused = state_->Grid().EditRefusal(); !refused.isEmpty())
        whyNot = refused;
    else if (state_->UpdatePending())
        whyNot = QStringLiteral("The settings are being checked.");
    else if (!state_->OKEnabled())
        whyNot = state_->ErrorMsg().isEmpty() ? QStringLiteral("These settings make no movement.") : state_->ErrorMsg();
    EnableOrSayWhy(*OK, whyNot);
    busy_ = wasBusy;
}

void frmMovementWizard::ShowMitchellPage()
{
    const MitchellPage& page = state_->Mitchell();
    if (MitchellTables->text() != page.tablesText)
        MitchellTables->setText(page.tablesText);
    // Only clears the mark. A refusal is shown when the box is left, so a count is not marked as
    // wrong while it is still being typed.
    if (page.tablesRefusal.isEmpty())
        ShowFigureReading(*MitchellTables, QString());
    TableScroll->setValue(page.tableScroll);
    // The minimum goes before the value, because a scroll bar clamps to its current range: with an
    // old minimum of 8, a first pair of 1 would come out as 8.
    EWPairScroll->setMinimum(page.samePairNos ? 1 : page.ewPairMinimum);
    EWPairScroll->setValue(page.firstEWPair);
    EnableOrSayWhy(*EWPairScroll, page.ewPairEnabled
                                      ? QString()
                                      : QStringLiteral("East-West pairs are numbered as North-South while \"Use same "
                                                       "pair nos. for NS and EW\" is ticked."));
    EWPairsPrompt->setEnabled(page.ewPairEnabled);
    // Taken from the state and not from the bar, so the label shows the number the movement will
    // use.
    FirstEWPair->setText(QString::number(page.firstEWPair));
    FirstEWPair->setEnabled(page.ewPairEnabled);
    SamePairNos->setChecked(page.samePairNos);
    MitchellRover->setChecked(page.rover);
    EnableOrSayWhy(*MitchellRover, page.roverEnabled
                                       ? QString()
                                       : QStringLiteral("A rover needs at least 3 tables: type the number of tables."));
    // The frame's buttons show its reason while it is greyed.
    EnableOrSayWhy(*EvenTablesFrame,
                   page.evenTablesEnabled ? QString() : QStringLiteral("Only with an even number of tables."));
    SkipMovement->setText(page.skipCaption);
    SharedBoards->setText(page.sharedCaption);
    (page.skip ? SkipMovement : SharedBoards)->setChecked(true);
    cbReplay->setChecked(page.replay);
    EnableOrSayWhy(*cbReplay, page.replayEnabled
                                  ? QString()
                                  : QStringLiteral("Only when the moving pairs skip at the half way stage."));
    (page.boardsUp ? BoardsUp : BoardsDown)->setChecked(true);
    // Surplus rows go from the end: with 9 rows and 7 rounds, the last two are removed. takeItem
    // hands the item to the caller, hence the delete.
    while (ArrowList->count() > static_cast<int>(page.arrowList.size()))
        delete ArrowList->takeItem(ArrowList->count() - 1);
    // Rows already there are reused and get just their tick refreshed; caption and round number
    // are set when a row is made. This relies on arrowList having the same round at the same
    // position each time.
    for (int i = 0; i < static_cast<int>(page.arrowList.size()); ++i) {
        const auto& [round, ticked] = page.arrowList[static_cast<size_t>(i)];
        if (i >= ArrowList->count()) {
            auto* item = new QListWidgetItem(QStringLiteral("Round %1").arg(round), ArrowList);
            item->setData(Qt::UserRole, round);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
        ArrowList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

// Cells are copied from the state with its rows counted from 1. The table is hidden when the
// three-table form of the Howell page is in use.
void frmMovementWizard::ShowGrid()
{
    const RoundOneGrid& grid = state_->Grid();
    BoardInitData->setVisible(!state_->HowellShown().threeTable);
    BoardInitData->setRowCount(grid.Tables());
    for (int row = 1; row <= grid.Tables(); ++row)
        for (int column = 0; column < RoundOneGrid::kColumns; ++column) {
            QTableWidgetItem* item = BoardInitData->item(row - 1, column);
            // setRowCount adds rows without items, so a missing item is made the first time its
            // cell is shown and kept after that.
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                BoardInitData->setItem(row - 1, column, item);
            }
            item->setText(grid.Cell(row, column));
        }
}

// busy_ is set when ShowState itself moves the tab, and that is no choice of the director's.
void frmMovementWizard::PageChosen(int index)
{
    if (busy_)
        return;
    // The cell is stored while the state is still on the page it was typed for. This can redraw
    // the window and move the tab back to that page, but index still holds the director's choice
    // and the next line selects it.
    CloseCellEditor(true);
    Forward([this, index] { state_->SelectPage(static_cast<WizardPage>(index + 1)); });
}

// The tick alone does not settle anything: the rover's tables must also be given. When the dialog
// is cancelled, the state is set to no rover, and the redraw takes the tick off the box again.
void frmMovementWizard::RoverClicked(bool ticked)
{
    if (ticked) {
        // Made at the first use and kept, so the pole chosen earlier is still checked the next
        // time.
        if (!rover_)
            rover_ = std::make_unique<frmMitchellRoverMovement>(this);
        // The default sequence for true goes in as the NS one and that for false as the EW one, in
        // the order Initialise takes them.
        rover_->Initialise(state_->Mitchell().tables, state_->MitchellRoverDefault(true),
                           state_->MitchellRoverDefault(false));
        runner_.run(*rover_);
        if (rover_->Cancelled())
            Forward([this] { state_->SetMitchellRover(false); });
        else
            Forward([this] { state_->MitchellRoverChosen(rover_->RoverTables(), rover_->SitsNS()); });
    } else {
        Forward([this] { state_->SetMitchellRover(false); });
    }
}

// Brings everything up to date before asking the state: the open cell is stored, the pending check
// is run, and only then is OKEnabled worth reading.
void frmMovementWizard::OKClicked()
{
    // Closing the editor on a text that does not read would lose it, so the window stays open and
    // ShowFrame gives the reason.
    if (!state_->Grid().EditRefusal().isEmpty()) {
        ShowFrame();
        return;
    }
    CloseCellEditor(true);
    Settle();
    if (!state_->OKEnabled())
        return;
    // If the state cannot finish, the window stays open with whatever message the state now has.
    if (state_->OK())
        accept();
    else
        ShowFrame();
}

// ---- The grid's cell editor ---------------------------------------------------

void frmMovementWizard::OpenCellEditor(int row, int column)
{
    RoundOneGrid& grid = state_->Grid();
    // Read before grid.OpenCellEditor moves the editor on: it tells whether an acceptable text was
    // open in the cell being left, in which case the state must hear of it below.
    const bool committed = grid.EditorOpen() && grid.EditAcceptable();
    // The page test comes first, so on the Mitchell and revolving pages the grid is not asked to
    // open an editor at all.
    const bool open = state_->Page() != WizardPage::Mitchell && state_->Page() != WizardPage::TwoTableRevolving
                      && grid.OpenCellEditor(row, column);
    if (committed)
        Forward([this] { state_->GridChanged(); });
    // The cell cannot be edited. The grid's editor and the box are put away together, so neither
    // is left open without the other.
    if (!open) {
        grid.HideCellEditor();
        HideInputBox();
        ShowFrame();
        return;
    }
    // Without this, setCurrentCell would call this method again through currentCellChanged, and
    // setText would be taken for typing.
    busy_ = true;
    BoardInitData->setCurrentCell(row - 1, column);
    // Placed after the cell is made current, because that can scroll the table and move the cell's
    // rectangle.
    InputBox->setGeometry(BoardInitData->visualItemRect(BoardInitData->item(row - 1, column)));
    InputBox->setText(grid.Cell(row, column));
    InputBox->setEnabled(true);
    InputBox->show();
    InputBox->raise();
    InputBox->selectAll();
    busy_ = false;
    // The change signal was ignored above, so the opening text is judged here; this also clears a
    // colour and tooltip left from the last cell.
    CellEditorChanged();
    InputBox->setFocus();
}

// Judges the text at each change and shows the result in colour and tooltip. The grid's cell keeps
// its old value until the edit is committed.
void frmMovementWizard::CellEditorChanged()
{
    RoundOneGrid& grid = state_->Grid();
    if (busy_ || !grid.EditorOpen())
        return;
    busy_ = true;
    LineEditBox box(InputBox);
    // The upper bound depends on the column, since a first board and a pair number have different
    // limits.
    grid.EditorChanged(box, state_->GridEditorBound(grid.EditColumn()));
    busy_ = false;
    // The normal colour is taken from the window's palette, so the box returns to the current
    // theme once its text is acceptable.
    QPalette colours = InputBox->palette();
    colours.setColor(QPalette::Base, grid.EditAcceptable() ? palette().color(QPalette::Base) : kUnacceptable);
    InputBox->setPalette(colours);
    InputBox->setToolTip(grid.EditRefusal());
    ShowFrame();
}

// Ends the cell edit, storing the text if commit is true and dropping it otherwise. It may be
// called with no editor open; then it just makes sure the box is hidden and refreshes the frame.
void frmMovementWizard::CloseCellEditor(bool commit)
{
    RoundOneGrid& grid = state_->Grid();
    // Cell, old value and open state are noted first, because the commit and the hiding below
    // change them.
    const int row = grid.EditRow();
    const int column = grid.EditColumn();
    const QString before = grid.Cell(row, column);
    const bool open = grid.EditorOpen();
    if (commit)
        grid.CommitCellEdit();
    // The grid's editor is closed before the box is hidden. Hiding a box that has the focus sends
    // it a FocusOut, and eventFilter would otherwise find the editor open and call this method
    // again.
    grid.HideCellEditor();
    HideInputBox();
    // Checked at once: the editor closes as the focus goes elsewhere, often to OK,
    // whose click must find it as the new value leaves it.
    if (open && grid.Cell(row, column) != before) {
        // Done only for a real change: opening a cell holding 5 and leaving it at 5 costs no new
        // check.
        Forward([this] { state_->GridChanged(); });
        Settle();
    }
    ShowFrame();
}

void frmMovementWizard::HideInputBox()
{
    // The grid takes the focus back without moving its current cell.
    const bool wasBusy = busy_;
    // The table may pick a current cell when it receives the focus, and that must not open an
    // editor.
    busy_ = true;
    // The focus is passed on only if the box still has it. When the director has already clicked
    // elsewhere, it stays there.
    if (InputBox->hasFocus())
        BoardInitData->setFocus();
    InputBox->setEnabled(false);
    InputBox->hide();
    busy_ = wasBusy;
}

// Handles the keys that move between cells or leave the editor. True means the key is used up;
// false lets the line edit treat it as ordinary input.
bool frmMovementWizard::CellEditorKey(int key, Qt::KeyboardModifiers modifiers)
{
    RoundOneGrid& grid = state_->Grid();
    RoundOneGrid::Key move = RoundOneGrid::Key::Next;
    // Ctrl+Tab, and Tab from the last cell, leave the grid with the cell stored, as Tab
    // leaves any other control.
    if (key == Qt::Key_Tab) {
        // CellAfter gives back the same cell when there is none further on, which is how the last
        // cell is recognised.
        const std::array<int, 2> next = grid.CellAfter(RoundOneGrid::Key::Next);
        if ((modifiers & Qt::ControlModifier) || (next[0] == grid.EditRow() && next[1] == grid.EditColumn())) {
            CloseCellEditor(true);
            focusNextPrevChild(true);
            return true;
        }
    }
    switch (key) {
    // Puts the cell's old value back. Using up the key also keeps it from the dialog, which would
    // close on Escape.
    case Qt::Key_Escape:
        CloseCellEditor(false);
        return true;
    // Return is used up here as well, so it moves to the next cell and does not press the default
    // OK button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Right:
        move = RoundOneGrid::Key::Next;
        break;
    case Qt::Key_Down:
        move = RoundOneGrid::Key::Down;
        break;
    case Qt::Key_Up:
        move = RoundOneGrid::Key::Up;
        break;
    // Leaves the cell only when the cursor is at the start with nothing selected; otherwise the
    // key moves within the text. A newly opened editor has its text selected, so the first Left
    // there stays in the cell.
    case Qt::Key_Left:
        if (InputBox->cursorPosition() != 0 || InputBox->hasSelectedText())
            return false;
        move = RoundOneGrid::Key::Left;
        break;
    default:
        return false;
    }
    // A text that does not read stays in its editor, with the reason, as it does when the
    // focus goes elsewhere: moving on would drop it and keep the cell's old value.
    if (!grid.EditRefusal().isEmpty()) {
        ShowFrame();
        return true;
    }
    // Opening the next cell also finishes this one: OpenCellEditor notes the acceptable text and
    // tells the state that the grid has changed.
    const std::array<int, 2> to = grid.CellAfter(move);
    OpenCellEditor(to[0], to[1]);
    return true;
}

// Watches InputBox and MovTitle, the two boxes it is installed on. Only a key used by
// CellEditorKey is stopped here; everything else goes on to its box, including the focus events
// acted on below.
bool frmMovementWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == InputBox && event->type() == QEvent::KeyPress && InputBox->isVisible()) {
        const auto* pressed = static_cast<QKeyEvent*>(event);
        if (CellEditorKey(pressed->key(), pressed->modifiers()))
            return true;
    } else if (watched == InputBox && event->type() == QEvent::FocusOut && state_->Grid().EditorOpen()
               && state_->Grid().EditRefusal().isEmpty()) {
        // A text that does not read stays in its editor, with the reason, until it is
        // mended or Escape puts the cell's value back.
        CloseCellEditor(true);
    } else if (watched == MovTitle && event->type() == QEvent::FocusOut) {
        // The state is told that typing has ended, and ShowFrame then puts its title in the box if
        // the two differ.
        state_->TitleLeft();
        ShowFrame();
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the wizard, runs it and returns the movement its state holds at the end. The window lives
// only for this call, so host, context and result need to last no longer than that. The movement
// is returned as a shared pointer and outlasts the window.
std::shared_ptr<cMovement> RunMovementWizard(MovementWizardHost& host, const MovementContext& context,
                                             const cResult& result, Prompter& prompter, DialogRunner& runner,
                                             QWidget* owner, int section, int tab)
{
    frmMovementWizard wizard(host, context, result, prompter, runner, owner);
    wizard.SetToDefaults(section, tab);
    runner.run(wizard);
    return wizard.NewMovement();
}

}  // namespace qm
