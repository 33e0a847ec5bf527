/*
 * Shows a proposed Swiss seating in a grid, lets the director change seats, and hands the result
 * over as CompMap. Initialise prepares the seating and calls ReseatFrom, which a change of
 * priority and some seat choices also use to propose the seats again from a given point.
 * ReseatFrom works on seating_, calls in the pairing solver when replays are to be avoided, then
 * redraws the grid and checks the seating. The seating itself lives in seating_; the grid is a
 * copy of its texts, redrawn after changes. The flag initialising_ makes handlers ignore events
 * that the window's own updates set off. Closing with OK builds the map and clears Cancelled.
 */
#include "program/wizards/windows/SeatAssignmentsWindow.h"

#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "program/foundation/Paths.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/windows/DialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QDir>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

// Background for seats that CellEmpty reports as unfilled, so that gaps in the draw stand out.
const QColor kSeatAssignmentsEmptySeat(255, 192, 192);

}  // namespace

// solver_ is a reference bound once, either to the caller's solver, which must then outlive the
// window, or to the window's own matcher_. ui_ and result_ are references too, so both must live
// as long as the window.
frmSeatAssignments::frmSeatAssignments(UiContext& ui, cResult& result, cCompetition& competition, QWidget* parent,
                                       PairingSolver* solver)
    : QDialog(parent), ui_(ui), result_(result), seating_(result, competition), solver_(solver ? *solver : matcher_),
      progress_(this)
{
    setObjectName(QStringLiteral("frmSeatAssignments"));
    oPriorityClosestScores = new QRadioButton(QStringLiteral("Prioritise nearest scores"), this);
    oPriorityClosestScores->setObjectName(QStringLiteral("oPriorityClosestScores"));
    oPriorityNewPairings = new QRadioButton(QStringLiteral("Prioritise fewest replays"), this);
    oPriorityNewPairings->setObjectName(QStringLiteral("oPriorityNewPairings"));
    Seats = new QTableWidget(this);
    SetTabStops(*Seats, TabStops::EachCell);
    Seats->setObjectName(QStringLiteral("Seats"));
    Seats->setColumnCount(4);
    Seats->verticalHeader()->hide();
    Seats->horizontalHeader()->hide();
    Seats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Seats->setSelectionMode(QAbstractItemView::SingleSelection);
    Seats->setContextMenuPolicy(Qt::CustomContextMenu);
    OpenMenuOnShiftF10(*Seats);
    // The list is a child of the viewport, not of the dialog, because visualRect gives cell
    // positions in viewport coordinates. SeatClicked can then use that rectangle unchanged.
    Choices = new QComboBox(Seats->viewport());
    Choices->setObjectName(QStringLiteral("Choices"));
    Choices->hide();
    Choices->installEventFilter(this);
    // The seats share the table's width once it has one, at the first show as well.
    Seats->viewport()->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("Any director changes should be specified from the top downwards"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("Played column shows the number of boards on which these pairs have already "
                                       "played against each other, if applicable"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ErrMsg = new QLabel(this);
    ErrMsg->setObjectName(QStringLiteral("ErrMsg"));
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    PrintAssignments = new QPushButton(QStringLiteral("Print"), this);
    PrintAssignments->setObjectName(QStringLiteral("PrintAssignments"));
    // Without this, Print would become the default button while it has the focus, and Enter would
    // print instead of pressing OK.
    PrintAssignments->setAutoDefault(false);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));

    auto* priority = new QHBoxLayout;
    priority->addWidget(oPriorityClosestScores);
    priority->addWidget(oPriorityNewPairings);
    priority->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ErrMsg, 1);
    buttons->addWidget(PrintAssignments);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(priority);
    layout->addWidget(Label2);
    layout->addWidget(Seats, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    // The clicked signal comes from the user, not from setChecked, so Initialise can set the
    // buttons without starting a second draw.
    connect(oPriorityClosestScores, &QRadioButton::clicked, this, &frmSeatAssignments::PriorityClicked);
    connect(oPriorityNewPairings, &QRadioButton::clicked, this, &frmSeatAssignments::PriorityClicked);
    connect(OK, &QPushButton::clicked, this, &frmSeatAssignments::OKClicked);
    connect(PrintAssignments, &QPushButton::clicked, this, &frmSeatAssignments::PrintClicked);
    connect(Seats, &QTableWidget::cellClicked, this, &frmSeatAssignments::SeatClicked);
    connect(Seats, &QWidget::customContextMenuRequested, this, &frmSeatAssignments::SeatsContextMenu);
    connect(Choices, &QComboBox::activated, this, &frmSeatAssignments::ChoiceMade);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmSeatAssignments::~frmSeatAssignments() = default;

void frmSeatAssignments::Initialise(int section, int session)
{
    // Raised while the seating is being prepared. ReseatFrom lowers it again on the normal path,
    // and the handler below does so if the preparation throws; left raised, it would make the
    // window ignore seat clicks and choices.
    initialising_ = true;
    Cancelled = true;
    // A map from an earlier use is dropped at the start, so a cancelled run cannot leave it
    // behind.
    CompMap.reset();
    (result_.SwissAvoidRematches() ? oPriorityNewPairings : oPriorityClosestScores)->setChecked(true);
    try {
        seating_.Initialise(section, session);
    } catch (...) {
        initialising_ = false;
        throw;
    }
    setWindowTitle(seating_.Caption());
    ReseatFrom(1, 1);
}

// Proposes the seats again from this table and seat on. BeginFrom's seating stands as it is unless
// rematches are to be avoided, in which case the solver's pairing is used. An Error from either
// step is shown and the seats from this table on are left empty. The grid is redrawn and checked
// in both cases, so the director can see what is missing.
void frmSeatAssignments::ReseatFrom(int table, int seat)
{
    try {
        const PairingProblem problem = seating_.BeginFrom(table, seat);
        if (result_.SwissAvoidRematches())
            ProposeBestPairing(table, seat, problem);
    } catch (const Error& e) {
        ui_.prompter().ask(QStringLiteral("Error devising draw"), e.description(), MsgIcon::Exclamation);
        seating_.LeaveEmptyFrom(table);
    }
    initialising_ = false;
    ShowGrid();
    CheckSeatedOnce();
}

// Runs the solver behind the modal progress window. There are three ways out: a stopped search
// falls back to ranking order, a search without an answer throws, and an answer is handed to
// FinishFrom together with the problem it solves.
void frmSeatAssignments::ProposeBestPairing(int table, int seat, const PairingProblem& problem)
{
    progress_.Initialise(solver_, problem);
    ui_.dialogs.run(progress_);
    if (progress_.SearchCancelled) {
        // The search was stopped: the rest in ranking order, the late answer dropped.
        seating_.SeatInRankingOrder(table, seat);
        return;
    }
    // Answer and Failure are read only after Wait has returned; keep that order.
    progress_.Wait();
    // The Error carries the solver's own text and is caught in ReseatFrom, which shows it and
    // empties the seats.
    if (!progress_.Answer)
        throw Error::User(QStringLiteral("cPairingStrategy"), progress_.Failure);
    seating_.FinishFrom(table, problem, *progress_.Answer);
}

void frmSeatAssignments::ShowGrid()
{
    // The table's own headers are hidden, so row 0 holds the headings and the seating starts at
    // row 1. That is the reason for the extra row, and for skipping row 0 when empty seats are
    // coloured.
    const int rows = seating_.GridRows() + 1;
    Seats->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(seating_.CellText(r, c));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (r > 0 && seating_.CellEmpty(r, c))
                item->setBackground(kSeatAssignmentsEmptySeat);
            // The table owns its items and deletes the one that was in the cell before, so
            // redrawing does not pile up old items.
            Seats->setItem(r, c, item);
        }
    }
    SizeColumns();
}

int frmSeatAssignments::TitleColumnWidth() const
{
    // A fixed fraction of a logical inch in pixels. Adding 720, half the divisor, rounds to the
    // nearest pixel instead of down: at 96 dpi, (115200 + 720) / 1440 gives 80.
    return (1200 * logicalDpiX() + 720) / 1440;
}

int frmSeatAssignments::PlayedColumnWidth() const
{
    // Rounded in the same way: at 96 dpi, (76800 + 720) / 1440 gives 53.
    return (800 * logicalDpiX() + 720) / 1440;
}

void frmSeatAssignments::SizeColumns()
{
    // The seats share what the title and Played columns leave inside the scroll bar.
    const int title = TitleColumnWidth();
    const int played = PlayedColumnWidth();
    // Adding 1 rounds the half up, and the second seat column is one pixel narrower, so the
    // columns never exceed the viewport when there is room. With a viewport of 500 and outer
    // columns of 80 and 53, 367 remains and is split into 184 and 183. In a very narrow window the
    // difference turns negative, and the lower limit of 1 keeps the columns from vanishing.
    const int half = std::max(1, (Seats->viewport()->width() - title - played + 1) / 2);
    Seats->setColumnWidth(0, title);
    Seats->setColumnWidth(1, half);
    Seats->setColumnWidth(2, std::max(1, half - 1));
    Seats->setColumnWidth(3, played);
}

void frmSeatAssignments::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    SizeColumns();
}

QSize frmSeatAssignments::sizeHint() const
{
    // Room for the whole grid: every row, and each seat as wide as its longest name
    // with the drop-down's arrow beside it.
    const QFontMetrics metrics(Seats->font());
    // The width of eight digits is the least a seat gets, even when the grid is empty or its names
    // are short.
    int seat = metrics.horizontalAdvance(QStringLiteral("00000000"));
    for (int r = 0; r < Seats->rowCount(); ++r)
        for (int c = 1; c <= 2; ++c)
            if (const QTableWidgetItem* item = Seats->item(r, c))
                seat = std::max(seat, metrics.horizontalAdvance(item->text()));
    // The drop-down's height stands in for the width of its arrow, with two average characters
    // added as breathing space.
    seat += Choices->sizeHint().height() + 2 * metrics.averageCharWidth();
    const int frame = 2 * Seats->frameWidth();
    const QSize grid(
        frame + TitleColumnWidth() + PlayedColumnWidth() + 2 * seat + Seats->verticalScrollBar()->sizeHint().width(),
        frame + Seats->verticalHeader()->length());
    // The dialog's hint already includes the table's own hint, so only the excess is added. A 700
    // by 300 grid against a table hint of 256 by 192 adds 444 by 108; a negative difference counts
    // as 0 and never shrinks the dialog.
    const QSize extra = (grid - Seats->sizeHint()).expandedTo(QSize(0, 0));
    return QDialog::sizeHint() + extra;
}

void frmSeatAssignments::SeatClicked(int row, int column)
{
    RunGuarded(ui_.prompter(), windowTitle(), [this, row, column] {
        // Only columns 1 and 2 hold seats, and the row of a triple's third pair has just one, in
        // column 1. A seat whose competitor number is 0 opens no list either.
        if (initialising_ || (column != 1 && column != 2) || row > seating_.GridRows()
            || (column == 2 && seating_.IsThirdPairRow(row)))
            return;
        if (seating_.SeatCompetitorNumber(row, column) == 0)
            return;
        FillChoices(row, column);
        Choices->setGeometry(Seats->visualRect(Seats->model()->index(row, column)));
        Choices->show();
        // The list needs the focus because losing it is what closes the list again, through
        // eventFilter.
        Choices->setFocus(Qt::OtherFocusReason);
    });
}

// Loads the drop-down for one cell and remembers that cell for ChoiceMade and LeaveChoices. The
// items go in with the same order as choices_, so an index in the drop-down is also an index in
// choices_; any sorting or filtering must be applied to both.
void frmSeatAssignments::FillChoices(int row, int column)
{
    // Hiding a list that has the focus sends a FocusOut, which would run LeaveChoices in the
    // middle of the refill. The flag stops that.
    initialising_ = true;
    Choices->hide();
    Choices->clear();
    choiceRow_ = row;
    choiceColumn_ = column;
    choices_ = seating_.ChoicesFor(row, column);
    const CompetitorPtr seated = seating_.SeatedAt(row, column);
    // Stays -1 when the seated pair is not among the choices. Nothing is then selected, and
    // ChoiceMade ignores Enter until an item is picked.
    int current = -1;
    for (const CompetitorPtr& c : choices_) {
        if (c == seated)
            current = Choices->count();
        Choices->addItem(seating_.ChoiceText(row, column, *c), c->SectionAndNumber);
    }
    // The list opens on the pair in the seat, so the director sees and may keep it.
    Choices->setCurrentIndex(current);
    initialising_ = false;
}

// Reached from the drop-down's activated signal and from Enter in eventFilter. The tests reject
// calls made while the list is hidden or being refilled, as well as an index outside choices_.
void frmSeatAssignments::ChoiceMade(int index)
{
    RunGuarded(ui_.prompter(), windowTitle(), [this, index] {
        if (initialising_ || !Choices->isVisible() || index < 0 || size_t(index) >= choices_.size())
            return;
        // The flag keeps the FocusOut caused by hiding from counting as leaving the list without a
        // choice.
        initialising_ = true;
        Choices->hide();
        initialising_ = false;
        // When ChooseSeat returns true, the draw is proposed again from the point ChoiceRestart
        // names, which can replace choices made further down; this is why changes are best made
        // from the top. Otherwise the grid is only redrawn and checked.
        if (seating_.ChooseSeat(choiceRow_, choiceColumn_, choices_[size_t(index)])) {
            const auto [table, seat] = SwissSeating::ChoiceRestart(choiceRow_, choiceColumn_);
            ReseatFrom(table, seat);
            return;
        }
        ShowGrid();
        CheckSeatedOnce();
    });
}

// Closes the list without changing the seating, on Escape or when the focus goes elsewhere. The
// current cell moves to column 0 of the same row, which is not a seat. The flag prevents the hide
// from calling this method a second time.
void frmSeatAssignments::LeaveChoices()
{
    if (initialising_ || !Choices->isVisible())
        return;
    initialising_ = true;
    Choices->hide();
    Seats->setCurrentCell(choiceRow_, 0);
    initialising_ = false;
}

// Watches two objects: the grid's viewport, for changes of size, and the drop-down, for focus and
// keys. Returning true swallows a key, while false lets the drop-down handle the event as usual.
bool frmSeatAssignments::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport can change width without the window doing so, for example when a vertical
    // scroll bar appears, so resizeEvent alone would miss it.
    if (watched == Seats->viewport() && event->type() == QEvent::Resize)
        SizeColumns();
    if (watched != Choices)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Opening the list's own pop-up is not leaving it.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            LeaveChoices();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter chooses here; it does not reach the default button.
        ChoiceMade(Choices->currentIndex());
        return true;
    case Qt::Key_Escape:
        LeaveChoices();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Alt with an arrow is left to the drop-down, which opens its pop-up. An empty list must
        // leave here too, because the clamp below would get an upper limit of -1 under its lower
        // limit of 0. With nothing selected, index -1, either arrow lands on item 0.
        if ((key->modifiers() & Qt::AltModifier) || Choices->count() == 0)
            return false;
        // The arrows move through the list; Enter makes the choice.
        Choices->setCurrentIndex(
            std::clamp(Choices->currentIndex() + (key->key() == Qt::Key_Down ? 1 : -1), 0, Choices->count() - 1));
        return true;
    default:
        return false;
    }
}

void frmSeatAssignments::SeatsContextMenu(const QPoint& pos)
{
    RunGuarded(ui_.prompter(), windowTitle(), [this, pos] {
        const QModelIndex at = Seats->indexAt(pos);
        // Answers only in the Played column, from the row whose number equals the number of tables
        // downwards: with 6 tables, from row 6. It also needs a movement with triples and a
        // summary that has some text.
        if (!at.isValid() || at.column() != 3 || !seating_.movementUsesTriples() || at.row() < seating_.NumberOfTables()
            || seating_.TripleSummary().isEmpty())
            return;
        ui_.prompter().ask(QStringLiteral("Triple Replay Information"), seating_.TripleSummary(), MsgIcon::Information);
    });
}

// An empty text from seating_ means that no problem was found. Any other text is shown beside the
// buttons and disables OK, so a seating with a problem cannot reach BuildCompetitorMap from there.
void frmSeatAssignments::CheckSeatedOnce()
{
    const QString problem = seating_.CheckSeatedOnce();
    ErrMsg->setText(problem);
    OK->setEnabled(problem.isEmpty());
}

void frmSeatAssignments::PriorityClicked()
{
    RunGuarded(ui_.prompter(), windowTitle(), [this] {
        // The setting is stored first because ReseatFrom reads it from result_ to decide whether
        // to use the solver. The whole draw is then proposed again from table 1, so seats chosen
        // by hand are not kept.
        result_.SetSwissAvoidRematches(oPriorityNewPairings->isChecked());
        if (!initialising_)
            ReseatFrom(1, 1);
    });
}

void frmSeatAssignments::OKClicked()
{
    RunGuarded(ui_.prompter(), windowTitle(), [this] {
        // The map is built before Cancelled is cleared. If building it throws, the dialog is not
        // accepted and Cancelled stays true.
        CompMap = seating_.BuildCompetitorMap();
        Cancelled = false;
        accept();
    });
}

// Writes the assignments as a page on disk and then asks the desktop to show it. Opening the
// writer and writing the page have separate handlers, so the message tells which step failed, and
// either failure ends the method before anything is shown.
void frmSeatAssignments::PrintClicked()
{
    RunGuarded(ui_.prompter(), windowTitle(), [this] {
        const QString path = JoinPath(HtmlFolder, QStringLiteral("SeatAssignments.htm"));
        const QString breaks = QStringLiteral("\r\n\r\n");
        const auto tell = [this](const QString& text) {
            ui_.prompter().ask(QStringLiteral("Quillmark"), text, MsgIcon::None, MsgButtons::OK);
        };
        // The folder for pages is made on first use (a fresh install has none); one that
        // cannot be made shows as the file that cannot be opened.
        QDir().mkpath(HtmlFolder);
        std::unique_ptr<AtomicWriter> writer;
        try {
            writer = std::make_unique<AtomicWriter>(path);
        } catch (const Error& e) {
            tell(QStringLiteral("Failed to create or open file ") + path + breaks + e.description());
            return;
        }
        try {
            // Written whole or not at all: a failure keeps the previous page.
            writer->write(seating_.AssignmentsPage());
            writer->commit();
        } catch (const Error& e) {
            tell(QStringLiteral("Write error on assignments file ") + path + breaks + e.description());
            return;
        }
        // The page stays where it was written when the desktop cannot show it, and is
        // named whenever the desktop cannot say that it was shown.
        DesktopOpener* opener = ui_.services().opener.get();
        // Three outcomes: no opener or a failed open names the file, an opener that cannot confirm
        // adds a hint where to find it, and a confirmed display says nothing.
        if (!opener || !opener->open(path))
            tell(QStringLiteral("The seat assignments could not be shown. They have been written to ") + path);
        else if (!opener->confirmsShown())
            tell(QStringLiteral("The seat assignments have been handed to the desktop's browser. If they do not "
                                "appear, open the file ")
                 + path);
    });
}

}  // namespace qm
