/*
 * Edits the par score of each competitor in a table, with one line edit laid over the par cell of
 * the current row. A change of current cell files the box's text in the row being left and loads
 * the new row's. Cells hold plain text until Confirm reads them all and stores the values in the
 * competitors, so Cancel drops whatever was typed or filled. competitors_ runs parallel to the
 * rows, row i being competitors_[i]. updating_ is up while the code changes cells itself, so
 * CellChanged ignores those moves. Initialise fills the rows and sets the timer that sizes the
 * columns.
 */
#include "program/names/windows/HandicapsWindow.h"

#include "platform/Interaction.h"
#include "platform/ui/DialogRunner.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/foundation/GreyedReasons.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/names/Membership.h"
#include "program/names/windows/EvenwrightSettingsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace qm {

namespace {

// The columns must keep the order of the header labels set in RefreshList.
constexpr int kHandicapNumberColumn = 0;
constexpr int kHandicapNameColumn = 1;
constexpr int kHandicapParColumn = 2;
// 800, 1000 and 800 twips at 15 twips a pixel; the name column takes the rest.
constexpr int kHandicapNarrowColumn = 53;
constexpr int kHandicapMinNameColumn = 67;
// Pixels that FitColumns leaves unused when it gives the name column the remaining width.
constexpr int kHandicapSpare = 23;

// A par score as typed or fetched: a percentage, with its "%" or without.
Figure<double> ReadParScore(const QString& text)
{
    // The same limits serve CommitEdit and Confirm, so what marks a cell as refused also counts as
    // an error at the end. An empty reason means that the text reads.
    return ReadPercentage(text, 0, 100);
}

// Filled values are rounded to two decimals, and Confirm reads that text back: 57.128 is shown as
// "57.13" and stored as 57.13.
QString HandicapText(double value)
{
    return QString::number(value, 'f', 2);
}

// Runs the fill with the busy cursor, put back however it ends.
template <class F>
void WithHandicapHourglass(F&& fill)
{
    // Qt stacks override cursors, so each one set needs exactly one restore. The exception is
    // passed on after the restore, so the caller still learns that the fill failed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        fill();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace

// The menus are built before the menu bar, which takes mnuDefaults. The rows are left empty for
// Initialise.
frmHandicaps::frmHandicaps(cResult& results, Membership& members, Prompter& prompter, DialogRunner& dialogs,
                           QWidget* parent)
    : QDialog(parent), results_(results), members_(members), prompter_(prompter), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmHandicaps"));
    setWindowTitle(QStringLiteral("Handicaps"));
    HandicapList = new QTableWidget(0, 3, this);
    // Its one column typed in has an editor of its own, which Enter and the arrows move
    // from row to row: Tab leaves the list.
    SetTabStops(*HandicapList, TabStops::Once);
    HandicapList->setObjectName(QStringLiteral("HandicapList"));
    HandicapList->verticalHeader()->hide();
    HandicapList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table's own editors are switched off because InputBox does the editing.
    HandicapList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HandicapList->setContextMenuPolicy(Qt::CustomContextMenu);
    OpenMenuOnShiftF10(*HandicapList);
    HandicapList->setMinimumSize(380, 280);
    // The box is a child of the viewport, so the rectangles that visualRect returns can be used as
    // its geometry unchanged.
    InputBox = new QLineEdit(HandicapList->viewport());
    InputBox->setObjectName(QStringLiteral("InputBox"));
    InputBox->hide();
    InputBox->installEventFilter(this);
    cbAdditive = new QCheckBox(QStringLiteral("Additive handicapping (see help)"), this);
    cbAdditive->setObjectName(QStringLiteral("cbAdditive"));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);  // Enter takes the dialog's work, whichever button was made first
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A single shot of 0 ms fires once control is back in the event loop. By then a dialog shown
    // straight after Initialise has its real size, which FitColumns needs for the viewport's
    // width.
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    BuildMenus();

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->addWidget(cbAdditive);
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->addMenu(mnuDefaults);
    layout->setMenuBar(bar);
    layout->addWidget(NamedLabel(this, QStringLiteral("Label1"),
                                 QStringLiteral("Each competitor's handicap should be set to their normal \"par "
                                                "score\".  For example, a pair averaging 60% over the last few "
                                                "competitions should have a handicap value of 60."),
                                 true));
    layout->addWidget(HandicapList, 1);
    layout->addLayout(buttons);

    // This signal drives the editing: clicks, keys and the code's own setCurrentCell all open the
    // editor through CellChanged.
    connect(HandicapList, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { CellChanged(row, column); });
    connect(HandicapList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowFloater(at); });
    SetFigureKind(*InputBox, figurekind::kPar);
    connect(Timer1, &QTimer::timeout, this, [this] { SetUpColumns(); });
    connect(OK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Makes the menu for the whole list and the floating one for a single row. The floating items
// start without a caption, as ShowFloater writes the competitor's name into them each time.
void frmHandicaps::BuildMenus()
{
    mnuDefaults = new QMenu(QStringLiteral("&Evenwright"), this);
    mnuDefaults->setObjectName(QStringLiteral("mnuDefaults"));
    // A greyed item shows why on its tip.
    mnuDefaults->setToolTipsVisible(true);
    const auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mnuLast = item(mnuDefaults, "mnuLast", QStringLiteral("Use &Latest handicap for each competitor"));
    mnuCalculate = item(mnuDefaults, "mnuCalculate", QStringLiteral("&Calculate from recent results"));
    mnuDontHandicap =
        item(mnuDefaults, "mnuDontHandicap", QStringLiteral("Do &Not apply handicaps to this competition"));
    mnuDefaults->addSeparator();
    mnuSetOptions = item(mnuDefaults, "mnuSetOptions", QStringLiteral("&Set Evenwright options"));
    mnuFloater = new QMenu(QStringLiteral("Floater"), this);
    mnuFloater->setObjectName(QStringLiteral("mnuFloater"));
    mnuFloatLatest = item(mnuFloater, "mnuFloatLatest", QString());
    mnuFloatCalculate = item(mnuFloater, "mnuFloatCalculate", QString());

    connect(mnuLast, &QAction::triggered, this, [this] { UseLatest(); });
    connect(mnuCalculate, &QAction::triggered, this, [this] { Calculate(); });
    // This takes effect at once, without Confirm: the competition is marked as not handicapped and
    // the file as changed. The dialog then closes by reject, so par scores typed are dropped and
    // the caller gets the same result as for Cancel.
    connect(mnuDontHandicap, &QAction::triggered, this, [this] {
        results_.competition().IsHandicapped = false;
        if (MainWindowHooks* window = results_.services().window)
            window->SetFileChanged();
        reject();
    });
    connect(mnuSetOptions, &QAction::triggered, this, [this] { SetOptions(); });
    connect(mnuFloatLatest, &QAction::triggered, this, [this] { FloatFill(false); });
    connect(mnuFloatCalculate, &QAction::triggered, this, [this] { FloatFill(true); });
}

// Can be called again to reload the list. It returns false when there are no competitors, so the
// caller can tell that there is nothing to edit.
bool frmHandicaps::Initialise()
{
    // Comes before RefreshList, which removes the rows that editRow_ may still point to.
    StopEditing();
    const bool database = members_.DatabaseMode();
    const QString whyNot = database ? QString() : QString::fromLatin1(greyed::kNeedsClubDatabase);
    // An empty reason enables the item. These two are greyed without a club database; the latest
    // handicaps and the choice not to handicap stay open.
    EnableOrSayWhy(*mnuCalculate, whyNot);
    EnableOrSayWhy(*mnuSetOptions, whyNot);
    const bool listed = RefreshList();
    cbAdditive->setChecked(results_.competition().AdditiveHandicaps);
    Timer1->start();
    return listed;
}

bool frmHandicaps::RefreshList()
{
    // Removing and inserting rows can move the current cell, and without the flag CellChanged
    // would open the editor on a list half built.
    updating_ = true;
    HandicapList->setHorizontalHeaderLabels(
        {QStringLiteral("No."), results_.competition().Individual() ? QStringLiteral("Name") : QStringLiteral("Names"),
         QStringLiteral("Par Score")});
    HandicapList->setRowCount(0);
    competitors_.clear();
    for (const CompetitorPtr& competitor : results_.GetCompetitorSet(4, 0, 0, -1, false)) {
        const int row = HandicapList->rowCount();
        HandicapList->insertRow(row);
        HandicapList->setItem(row, kHandicapNumberColumn, new QTableWidgetItem(competitor->IDString(0)));
        HandicapList->setItem(row, kHandicapNameColumn, new QTableWidgetItem(competitor->Name(false, false, false)));
        // The score is shown here as it stands, 52.5 as "52.5", not in the two decimals that
        // HandicapText gives to filled values.
        HandicapList->setItem(row, kHandicapParColumn, new QTableWidgetItem(QString::number(competitor->ParScore)));
        // Added in step with the rows, because the fills and Confirm find a row's competitor by
        // its number alone.
        competitors_.push_back(competitor);
    }
    updating_ = false;
    return !competitors_.empty();
}

// Order matters: the narrow columns are set and widened to their captions first, since FitColumns
// gives the name column what they leave.
void frmHandicaps::SetUpColumns()
{
    HandicapList->setColumnWidth(kHandicapNumberColumn, kHandicapNarrowColumn);
    HandicapList->setColumnWidth(kHandicapParColumn, kHandicapNarrowColumn);
    HandicapList->setColumnWidth(kHandicapNameColumn, kHandicapMinNameColumn);
    // A narrow column is widened to its caption in a larger font.
    WidenToCaptions(*HandicapList->horizontalHeader());
    FitColumns();
    // Choosing the first par cell goes through CellChanged and so opens the editor there, ready
    // for typing.
    if (!competitors_.empty())
        HandicapList->setCurrentCell(0, kHandicapParColumn);
}

// With a viewport of 380 and both narrow columns at 53, the name column gets 380 - 53 - 53 - 23 =
// 251. At 180 only 51 would be left, below the minimum of 67, so the column keeps the width it
// had.
void frmHandicaps::FitColumns()
{
    const int rest = HandicapList->viewport()->width() - HandicapList->columnWidth(kHandicapNumberColumn)
                     - HandicapList->columnWidth(kHandicapParColumn) - kHandicapSpare;
    if (rest >= kHandicapMinNameColumn)
        HandicapList->setColumnWidth(kHandicapNameColumn, rest);
    // The editor does not move with the columns by itself, so it is laid over its cell again.
    if (editRow_ >= 0)
        InputBox->setGeometry(HandicapList->visualRect(HandicapList->model()->index(editRow_, kHandicapParColumn)));
}

void frmHandicaps::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FitColumns();
}

// Moves the editor to a row, or closes it when row is negative. With load, the row being left is
// filed first and the new row's text is fetched and selected; without it, the box keeps its own
// text and refusal and is only placed and shown again.
void frmHandicaps::EditCell(int row, bool load)
{
    // Must run while editRow_ still names the row being left; after the next line the text would
    // go into the wrong cell.
    if (load)
        CommitEdit();
    editRow_ = row;
    if (row < 0) {
        EnableOrSayWhy(*InputBox, QStringLiteral("Click a competitor's par score to change it."));
        InputBox->hide();
        return;
    }
    // Setting the current cell here would otherwise come back through CellChanged and start this
    // method again.
    updating_ = true;
    HandicapList->setCurrentCell(row, kHandicapParColumn);
    // Asked for after setCurrentCell, which may scroll the table and so shift the cell.
    InputBox->setGeometry(HandicapList->visualRect(HandicapList->model()->index(row, kHandicapParColumn)));
    if (load)
        InputBox->setText(HandicapList->item(row, kHandicapParColumn)->text());
    updating_ = false;
    // The box shows the row's refusal, if any; enabled, it has no other tip.
    InputBox->setEnabled(true);
    // CommitEdit files a refusal as the cell's tip, so on loading the reason is read back from
    // there and the row is marked again.
    ShowFigureReading(*InputBox,
                      load ? HandicapList->item(row, kHandicapParColumn)->toolTip() : FigureRefusal(*InputBox));
    InputBox->show();
    if (load)
        InputBox->selectAll();
    InputBox->setFocus();
}

// Files the box's text in its row whether it reads or not. "105" is over the limit of 100, so the
// cell keeps "105" with the reason as its tip, and Confirm will list it. Nothing is stored in the
// competitor yet.
void frmHandicaps::CommitEdit()
{
    // With no row open, or with editRow_ past the end of a list since shortened, there is no cell
    // to write to.
    if (editRow_ < 0 || editRow_ >= HandicapList->rowCount())
        return;
    const QString text = InputBox->text();
    const QString refusal = ReadParScore(text).reason;
    ShowFigureReading(*InputBox, refusal);
    updating_ = true;
    QTableWidgetItem* cell = HandicapList->item(editRow_, kHandicapParColumn);
    cell->setText(text);
    // A refused par score stays as typed, pink with its reason, until it is mended.
    cell->setToolTip(refusal);
    cell->setBackground(refusal.isEmpty() ? QBrush() : QBrush(QColor(255, 192, 192)));
    updating_ = false;
}

void frmHandicaps::CellChanged(int row, int column)
{
    if (updating_ || row < 0)
        return;
    // A cell in another column sends the choice on to the par cell of the same row. That raises
    // the signal once more, now with the par column, and the second call opens the editor.
    if (column != kHandicapParColumn) {
        HandicapList->setCurrentCell(row, kHandicapParColumn);
        return;
    }
    EditCell(row, true);
}

bool frmHandicaps::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the editor moves it on to the next row when released, and Escape puts
    // back the row's stored text; neither reaches the dialog as its OK or its Cancel,
    // which would close the window on the par just typed or drop every row typed.
    if (watched == InputBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            return true;
    }
    // The row moves on release, while the press of Enter or Escape was swallowed above. The
    // release itself still goes on to the base class.
    if (watched == InputBox && event->type() == QEvent::KeyRelease)
        KeyReleased(static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}

// Enter and Down file the row and go on, unless the text is refused. On the last row they file it
// and stay. The actual move is made by setCurrentCell, which opens the next row through
// CellChanged.
void frmHandicaps::KeyReleased(int key)
{
    const int row = HandicapList->currentRow();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // A par score that does not read keeps the editor on its row.
        if (row >= 0 && editRow_ == row) {
            CommitEdit();
            if (!FigureRefusal(*InputBox).isEmpty())
                break;
        }
        if (row >= 0 && row + 1 < HandicapList->rowCount())
            HandicapList->setCurrentCell(row + 1, kHandicapParColumn);
        break;
    case Qt::Key_Up:
        // Up is not held back by a refusal: the text is filed as the editor moves, and the row
        // left behind stays pink.
        if (row >= 1)
            HandicapList->setCurrentCell(row - 1, kHandicapParColumn);
        break;
    case Qt::Key_Escape:
        // A cell is written only when its row is filed, so its text and tip are the last filed
        // ones. Taking both back drops just the typing since then.
        if (row >= 0) {
            updating_ = true;
            InputBox->setText(HandicapList->item(row, kHandicapParColumn)->text());
            ShowFigureReading(*InputBox, HandicapList->item(row, kHandicapParColumn)->toolTip());
            updating_ = false;
        }
        break;
    default:
        break;
    }
}

void frmHandicaps::ShowFloater(const QPoint& at)
{
    // rowAt gives -1 below the last row, and then no menu appears.
    const int row = HandicapList->rowAt(at.y());
    if (row < 0)
        return;
    // The menu's items act on the current row, so the row under the pointer has to become current
    // before the menu opens.
    HandicapList->setCurrentCell(row, kHandicapParColumn);
    QString name = HandicapList->item(row, kHandicapNameColumn)->text();
    // A single & in a menu caption marks a shortcut letter, so "Ann & Bob" is passed as "Ann &&
    // Bob" to be shown as it is written.
    name.replace(QStringLiteral("&"), QStringLiteral("&&"));
    mnuFloatLatest->setText(QStringLiteral("Use &Latest handicap for ") + name);
    mnuFloatCalculate->setText(QStringLiteral("&Calculate handicap for ") + name);
    mnuFloater->popup(HandicapList->viewport()->mapToGlobal(at));
}

double frmHandicaps::LatestHandicap(const cCompetitor& competitor) const
{
    return competitor.GetDefaultInitialHandicap(members_.EvenwrightOptions(), -1, -1);
}

// Fills the cells only. The competitors keep their par scores until Confirm, so the fill can still
// be dropped by Cancel. A null entry in competitors_ gives an empty cell.
void frmHandicaps::UseLatest()
{
    StopEditing();
    updating_ = true;
    WithHandicapHourglass([this] {
        for (size_t i = 0; i < competitors_.size(); ++i)
            HandicapList->item(static_cast<int>(i), kHandicapParColumn)
                ->setText(competitors_[i] ? HandicapText(LatestHandicap(*competitors_[i])) : QString());
    });
    updating_ = false;
}

// Cancel leaves before the list is touched. Yes turns Evenwright on again and No leaves it
// disabled, but the calculation goes ahead after either.
void frmHandicaps::Calculate()
{
    if (members_.EvenwrightDisabled()) {
        const MsgAnswer answer = prompter_.ask(QStringLiteral("Evenwright is currently disabled"),
                                               QStringLiteral("Would you like to re-enable Evenwright?"),
                                               MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgAnswer::Cancel)
            return;
        if (answer == MsgAnswer::Yes)
            members_.SetEvenwrightDisabled(false);
    }
    StopEditing();
    updating_ = true;
    WithHandicapHourglass([this] {
        for (size_t i = 0; i < competitors_.size(); ++i)
            HandicapList->item(static_cast<int>(i), kHandicapParColumn)
                ->setText(HandicapText(competitors_[i]->CalculatedHandicap()));
    });
    updating_ = false;
}

void frmHandicaps::FloatFill(bool calculate)
{
    const int row = HandicapList->currentRow();
    if (row < 0 || row >= static_cast<int>(competitors_.size()))
        return;
    // Files and closes the editor before the cell is filled. Left open, the box would still hold
    // the old text and write it over the new value when the row was next filed. The row was taken
    // from the table beforehand.
    EditCell(-1, true);
    const cCompetitor& competitor = *competitors_[static_cast<size_t>(row)];
    updating_ = true;
    HandicapList->item(row, kHandicapParColumn)
        ->setText(HandicapText(calculate ? competitor.CalculatedHandicap() : LatestHandicap(competitor)));
    updating_ = false;
}

void frmHandicaps::SetOptions()
{
    frmEvenwrightSettings settings(members_, results_, prompter_, this);
    settings.Initialise(true);
    dialogs_.run(settings);
    // The question is asked only when the settings window reports a recalculation, since && stops
    // at a false. Yes refills the whole list, and those values too wait for Confirm.
    if (settings.HandicapsRecalculated
        && prompter_.ask(QStringLiteral("Database handicaps recalculated"),
                         QStringLiteral("Only the handicaps filed in the database have been recalculated.  Handicaps "
                                        "for the current competition remain unchanged.")
                             + QStringLiteral("\n\n")
                             + QStringLiteral("Would you would like to reset the handicaps listed for the current "
                                              "competition to the new values now in the database?"),
                         MsgIcon::Question, MsgButtons::YesNo)
               == MsgAnswer::Yes)
        UseLatest();
}

void frmHandicaps::Confirm()
{
    // The box may hold typing that is not yet in its cell, and the loop below reads only cells.
    CommitEdit();
    // Every row is read before anything is stored: a list with errors is stored only
    // when the director goes on past them.
    std::vector<std::optional<double>> values;
    QStringList errors;
    for (int row = 0; row < HandicapList->rowCount(); ++row) {
        const Figure<double> par = ReadParScore(HandicapList->item(row, kHandicapParColumn)->text());
        // A refused row adds an empty value, which keeps values in step with competitors_. For
        // "55", "abc" and "48" the list is 55, nothing, 48, with one error line.
        values.push_back(par.value);
        if (!par)
            errors << QStringLiteral("Competitor ") + competitors_[static_cast<size_t>(row)]->IDString(0)
                          + QStringLiteral(": ") + par.reason;
    }
    if (!errors.isEmpty()
        && prompter_.ask(
               QStringLiteral("Handicap Errors"),
               errors.join(u'\n') + QStringLiteral("\n\n") + QStringLiteral("Select Cancel to fix the errors."),
               MsgIcon::Exclamation, MsgButtons::OKCancel)
               == MsgAnswer::Cancel)
        return;
    cCompetition& competition = results_.competition();
    competition.AdditiveHandicaps = cbAdditive->isChecked();
    // The choice is also kept for the user as 1 or 0; without a registry service this step is left
    // out.
    if (Registry* registry = results_.services().registry)
        registry->SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Additive Handicapping"),
                             competition.AdditiveHandicaps ? 1 : 0);
    // If the director went on past the errors, the refused rows are passed over and those
    // competitors keep the par score they had.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i])
            competitors_[i]->ParScore = *values[i];
    if (MainWindowHooks* window = results_.services().window)
        window->SetFileChanged();
    accept();
}

}  // namespace qm
