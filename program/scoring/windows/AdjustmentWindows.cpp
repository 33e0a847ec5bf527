/*
 * Runs two dialogs over a shared list of adjustments: one lists them and starts add, edit and
 * delete, the other edits one adjustment or deletes a competitor's results. The list window
 * creates the editor on first use and reuses it, so Initialise must come before each run. In the
 * editor a change in a number box is read into a value and a refusal text, and then RefreshPreview
 * decides whether OK is available. OkClicked writes those values to the list or deletes the
 * results. After a change both windows set the changed flag and then rescore, where those
 * callbacks are supplied.
 */
#include "program/scoring/windows/AdjustmentWindows.h"

#include "platform/StoredValues.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/ui/DialogRunner.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Text.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace qm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kChooseAnAdjustment = QStringLiteral("Choose an adjustment in the list first.");
const QString kPartnerOnBoardsOnly = QStringLiteral("Only an adjustment on a board can apply to the partner too.");

// Makes a label that its parent owns. The object name repeats the member's name, so findChild can
// reach the widget by it.
QLabel* Label(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Names a widget and hands it back with its own type, so creation, naming and assignment fit in
// one expression. The parent given to the widget's constructor owns it; the window's pointers do
// not.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

// ---- Director Adjustment ------------------------------------------------------------

EditAdjustWindow::EditAdjustWindow(const AdjustmentWindowContext& context, QWidget* parent)
    : QDialog(parent), c_(context)
{
    setObjectName(QStringLiteral("frmEditAdjust"));
    setWindowTitle(QStringLiteral("Director Adjustment"));

    PlayerOrPairPrompt = Label(QStringLiteral("Pair number:"), "PlayerOrPairPrompt", this);
    Pno = Named(new QLineEdit(this), "Pno");
    PlayerNames = Label(QString(), "PlayerNames", this);
    MitchellFrame = Named(new QGroupBox(this), "MitchellFrame");
    // Radio buttons exclude each other among those with the same parent. With MitchellFrame as
    // parent here and Frame1 as parent of the four kinds, choosing a direction leaves the kind
    // alone.
    IsNSPair = Named(new QRadioButton(QStringLiteral("NS"), MitchellFrame), "IsNSPair");
    IsEWPair = Named(new QRadioButton(QStringLiteral("EW"), MitchellFrame), "IsEWPair");
    auto* mitchell = new QHBoxLayout(MitchellFrame);
    mitchell->addWidget(IsNSPair);
    mitchell->addWidget(IsEWPair);
    PartnerToo = Named(new QCheckBox(QStringLiteral("Also applies to partner"), this), "PartnerToo");
    PartnerName = Label(QString(), "PartnerName", this);

    Frame1 = Named(new QGroupBox(QStringLiteral("Adjustment Type"), this), "Frame1");
    TotalAdjustment = Named(new QRadioButton(QStringLiteral("Adjust total score (+ for award, - for fine)"), Frame1),
                            "TotalAdjustment");
    Discount = Named(new QRadioButton(QStringLiteral("Discount specified board"), Frame1), "Discount");
    Overrule = Named(new QRadioButton(QStringLiteral("Override score on specified board"), Frame1), "Overrule");
    DeletePlayer =
        Named(new QRadioButton(QStringLiteral("Delete all results for this competitor"), Frame1), "DeletePlayer");
    auto* kinds = new QVBoxLayout(Frame1);
    for (QRadioButton* b : {TotalAdjustment, Discount, Overrule, DeletePlayer})
        kinds->addWidget(b);

    SessionScroll = Named(new QScrollBar(Qt::Vertical, this), "SessionScroll");
    // The up arrow raises the session.
    SessionScroll->setInvertedControls(true);
    SessionScroll->setInvertedAppearance(true);
    lSession = Label(QString(), "lSession", this);
    BnoCaption = Label(QStringLiteral("Board number:"), "BnoCaption", this);
    Bno = Named(new QLineEdit(this), "Bno");
    AmountCaption = Label(QString(), "AmountCaption", this);
    Amount = Named(new QLineEdit(this), "Amount");
    Label3 = Label(QStringLiteral("Reason:"), "Label3", this);
    Why = Named(new QLineEdit(this), "Why");
    SetFigureKind(*Why, figurekind::kText);
    ThisWillAppear = Label(QStringLiteral("This is what will appear in the results ouput:"), "ThisWillAppear", this);
    StringVersion = Label(QString(), "StringVersion", this);
    StringVersion->setWordWrap(true);
    WhyNot = Label(QString(), "WhyNot", this);
    OK = Named(new QPushButton(QStringLiteral("OK"), this), "OK");
    Cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(PlayerOrPairPrompt, 0, 0);
    grid->addWidget(Pno, 0, 1);
    grid->addWidget(MitchellFrame, 0, 2);
    grid->addWidget(PlayerNames, 1, 0, 1, 3);
    grid->addWidget(PartnerToo, 2, 0, 1, 2);
    grid->addWidget(PartnerName, 2, 2);
    grid->addWidget(Frame1, 3, 0, 1, 2);
    grid->addWidget(SessionScroll, 3, 2);
    grid->addWidget(lSession, 3, 3);
    grid->addWidget(BnoCaption, 4, 0);
    grid->addWidget(Bno, 4, 1);
    grid->addWidget(AmountCaption, 5, 0);
    grid->addWidget(Amount, 5, 1);
    grid->addWidget(Label3, 6, 0);
    grid->addWidget(Why, 6, 1, 1, 3);
    grid->addWidget(ThisWillAppear, 7, 0, 1, 4);
    grid->addWidget(StringVersion, 8, 0, 1, 4);
    grid->addWidget(WhyNot, 9, 0, 1, 2);
    grid->addWidget(OK, 9, 2);
    grid->addWidget(Cancel, 9, 3);

    // Followed on the choice itself, however it is made: a click, the keys, or a screen
    // reader's toggle (which checks the button without a click). Initialise sets them
    // itself while it fills the window.
    for (QRadioButton* b : {TotalAdjustment, Discount, Overrule, DeletePlayer})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for the button that goes off as well as for the one that comes on.
            // Testing on runs the refresh once per change, when the new choice is already checked.
            if (on && !busy_)
                Guarded([this] { RefreshKind(); });
        });
    for (QRadioButton* b : {IsNSPair, IsEWPair})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // The same number can stand for a different pair in each direction, so the competitor
            // is looked up again when the direction changes.
            if (on && !busy_)
                Guarded([this] { RefreshCompetitor(); });
        });
    // The text boxes, unlike the radio buttons, are followed even while Initialise fills the
    // window. Their handlers then overwrite competitor_, amount_ and board_, and only the preview
    // at the end of each is held back by busy_.
    connect(Pno, &QLineEdit::textChanged, this, [this] { Guarded([this] { RefreshCompetitor(); }); });
    connect(Amount, &QLineEdit::textChanged, this, [this] { Guarded([this] { AmountChanged(); }); });
    connect(Bno, &QLineEdit::textChanged, this, [this] { Guarded([this] { BoardChanged(); }); });
    // The number boxes show how they read when left; OK is greyed while one is refused.
    for (QLineEdit* box : {Pno, Bno, Amount})
        OnFigureCommit(*box, *this, [this] { ShowReadings(); });
    SetFigureKind(*Pno, figurekind::kCompetitor);
    SetFigureKind(*Bno, figurekind::kBoard);
    SetFigureKind(*Amount, figurekind::kAmount);
    connect(Why, &QLineEdit::textChanged, this, [this] { Guarded([this] { RefreshPreview(); }); });
    // clicked does not fire when code sets the box. RefreshKind, which may clear it, gets its new
    // preview through AmountChanged instead.
    connect(PartnerToo, &QCheckBox::clicked, this, [this] { Guarded([this] { RefreshPreview(); }); });
    connect(SessionScroll, &QScrollBar::valueChanged, this,
            [this](int value) { lSession->setText(SessionTitle(value, false)); });
    connect(OK, &QPushButton::clicked, this, [this] { Guarded([this] { OkClicked(); }); });
    // Cancel leaves the list untouched, because the edits live in this window's fields until
    // OkClicked hands them over.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

EditAdjustWindow::~EditAdjustWindow() = default;

// Wrapper for the slots' work, with the window's current title passed along for RunGuarded. It is
// noexcept, so an exception that got past RunGuarded would end the program instead of unwinding
// through Qt's signal code.
template <class F>
void EditAdjustWindow::Guarded(F&& f) noexcept
{
    RunGuarded(*c_.prompter, windowTitle(), std::forward<F>(f));
}

bool EditAdjustWindow::Individual() const
{
    return c_.results->competition().Individual();
}

// Fills the window from the list, or blanks it when the list answers kMarked. The window is
// reused, so what the last run left in the boxes, buttons and fields has to be replaced here.
void EditAdjustWindow::Initialise(int position)
{
    const cCompetition& competition = c_.results->competition();
    // Filling the widgets below emits their signals. While this is set the radio button handlers
    // do nothing and RefreshPreview returns at once, so no half-filled state is judged.
    busy_ = true;
    // A competition with no sessions still gets the range 1 to 1, so the bar's value is at least
    // 1.
    SessionScroll->setRange(1, std::max<int>(competition.NumberOfSessions(), 1));
    MitchellFrame->setVisible(competition.ForcedMitchell());
    // NS is the starting direction, and it stays checked when the frame is hidden. Lookups outside
    // a forced Mitchell therefore always ask with the EW argument false.
    IsNSPair->setChecked(true);
    PlayerOrPairPrompt->setText(Individual() ? QStringLiteral("Player number:") : QStringLiteral("Pair number:"));

    CompetitorPtr competitor;
    bool partnerToo = false;
    int board = 0;
    int session = 1;
    double amount = 0;
    QString reason;
    const qint32 kind = c_.list->GetAdjustmentDetails(position, competitor, partnerToo, board, session, amount, reason);
    if (kind != adjustkind::kMarked) {
        position_ = position;
        kind_ = kind;
        competitor_ = competitor;
        board_ = board;
        amount_ = amount;
        SessionScroll->setValue(session);
        setWindowTitle(QStringLiteral("Edit Director Adjustment"));
        // The direction is the adjustment's own: where the pair sat in the session on
        // show (if it played there at all) would hand the edit to the other pool's pair.
        if (competition.ForcedMitchell() && competitor && competitor->IsEW)
            IsEWPair->setChecked(true);
        // Changing this text runs RefreshCompetitor, which replaces competitor_ with whatever the
        // number and direction find. The text written here must therefore read back as the same
        // competitor.
        Pno->setText(competitor ? competitor->IDString(2) : QString());
        Why->setText(reason);
        switch (kind) {
        case adjustkind::kTotal:
            Bno->clear();
            board_ = 0;
            Amount->setText(NumberText(amount));
            TotalAdjustment->setChecked(true);
            break;
        case adjustkind::kDiscount:
            Amount->clear();
            amount_ = 0;
            Bno->setText(QString::number(board));
            Discount->setChecked(true);
            break;
        // Takes an overruled score and also whatever other kind the list may return: both boxes
        // are filled and Overrule is checked.
        default:
            Amount->setText(NumberText(amount));
            Bno->setText(QString::number(board));
            Overrule->setChecked(true);
            break;
        }
        // The boxes were filled under the previous kind's filters: the stored values hold.
        if (kind != adjustkind::kDiscount)
            amount_ = amount;
        if (kind != adjustkind::kTotal)
            board_ = board;
    } else {
        kind_ = adjustkind::kTotal;
        TotalAdjustment->setChecked(true);
        competitor_ = nullptr;
        amount_ = 0;
        partnerToo = true;
        board_ = 0;
        position_ = -1;
        SessionScroll->setValue(c_.results->CurrentSession());
        setWindowTitle(QStringLiteral("New Director Adjustment"));
        Pno->clear();
        Bno->clear();
        Amount->clear();
        Why->clear();
        PlayerNames->clear();
        // Clearing a box that is already empty emits no signal, so the names are blanked directly
        // here instead of relying on the handler of Pno.
        RefreshPartnerName();
    }
    lSession->setText(SessionTitle(SessionScroll->value(), false));
    PartnerToo->setVisible(Individual());
    PartnerToo->setEnabled(Individual());
    PartnerToo->setChecked(Individual() && partnerToo);
    PartnerName->setVisible(Individual());
    // From here the refreshes take full effect. RefreshKind enables the boxes for the kind, reads
    // the amount again under that kind's rules and drops marks left from the last run.
    // RefreshCompetitor then looks up the number and gives the final preview.
    busy_ = false;
    RefreshKind();
    RefreshCompetitor();
}

// Turns the checked button into kind_ and into the set of boxes in use. A box that is not in use
// is disabled and hidden but keeps its text, so switching from an override to a discount and back
// brings the amount back.
void EditAdjustWindow::RefreshKind()
{
    const bool individual = Individual();
    if (TotalAdjustment->isChecked()) {
        kind_ = adjustkind::kTotal;
        Amount->setEnabled(true);
        AmountCaption->setText(QStringLiteral("Amount (+ for award, - for fine):"));
        Bno->setEnabled(false);
        if (individual) {
            PartnerToo->setChecked(false);
            EnableOrSayWhy(*PartnerToo, kPartnerOnBoardsOnly);
        }
    } else if (Discount->isChecked()) {
        kind_ = adjustkind::kDiscount;
        Amount->setEnabled(false);
        Bno->setEnabled(true);
        if (individual)
            EnableOrSayWhy(*PartnerToo, QString());
    } else if (Overrule->isChecked()) {
        kind_ = adjustkind::kOverrule;
        Amount->setEnabled(true);
        AmountCaption->setText(QStringLiteral("Points awarded:"));
        Bno->setEnabled(true);
        if (individual)
            EnableOrSayWhy(*PartnerToo, QString());
    } else if (DeletePlayer->isChecked()) {
        // kind_ keeps its former value here. That does no harm because RefreshPreview and
        // OkClicked test DeletePlayer before they use kind_.
        Amount->setEnabled(false);
        AmountCaption->clear();
        Bno->setEnabled(false);
        if (individual)
            EnableOrSayWhy(*PartnerToo, kPartnerOnBoardsOnly);
    }
    // Visibility follows the enabled state just set, so the branches above need only enable or
    // disable.
    Amount->setVisible(Amount->isEnabled());
    AmountCaption->setVisible(Amount->isEnabled());
    Bno->setVisible(Bno->isEnabled());
    BnoCaption->setVisible(Bno->isEnabled());
    // Whether the amount may carry a sign depends on the kind: it is read again.
    AmountChanged();
    if (!busy_)
        ShowReadings();
}

void EditAdjustWindow::AmountChanged()
{
    // A total adjustment is an award or, with "-", a fine; points for a board carry no sign.
    const QString text = Amount->text().trimmed();
    const bool total = TotalAdjustment->isChecked();
    // An empty or disabled box reads as 0 without a refusal. An empty amount is caught later,
    // where RefreshPreview asks for the number of points.
    Figure<double> amount = text.isEmpty() || !Amount->isEnabled() ? Figure<double>::Read(0) : ReadDecimal(text, total);
    // Replaces the reader's reason with a clearer one when a sign is involved. For example, "-3"
    // is allowed for a total adjustment, but if it is refused under Overrule the message is about
    // the sign.
    if (!amount && !total && (text.startsWith(u'-') || text.startsWith(u'+')))
        amount = Figure<double>::Refused(QStringLiteral("Points awarded on a board carry no sign"));
    amountRefusal_ = amount.reason;
    // A refused text leaves 0 here, not the last good number. The refusal text tells it apart from
    // an empty box.
    amount_ = amount.value.value_or(0);
    RefreshPreview();
}

void EditAdjustWindow::BoardChanged()
{
    const QString text = Bno->text();
    // Blank text counts as board 0 without a refusal. Board 0 means none given: the partner search
    // skips it, and the preview asks for a board where the kind needs one.
    const Figure<int> board = text.trimmed().isEmpty() ? Figure<int>::Read(0) : ReadBoardNumber(text, 32767);
    boardRefusal_ = board.reason;
    board_ = board.value.value_or(0);
    RefreshPartnerName();
}

void EditAdjustWindow::RefreshCompetitor()
{
    const QString text = Pno->text();
    // Both are reset first, so a blank or refused number leaves no earlier competitor behind for
    // OkClicked to act on.
    competitorRefusal_.clear();
    competitor_ = nullptr;
    if (!text.trimmed().isEmpty()) {
        // There are two ways to fail: a text that does not read sets the refusal, while a number
        // that reads but belongs to nobody leaves competitor_ null with no refusal. RefreshPreview
        // has a message for the second case.
        const Figure<qint16> number = ReadCompetitorNumber(c_.results->competition(), text, false);
        competitorRefusal_ = number.reason;
        if (number)
            competitor_ = c_.results->GetCompetitor(*number, IsEWPair->isChecked());
    }
    PlayerNames->setText(competitor_ ? competitor_->Name(false, false, false) : QString());
    RefreshPartnerName();
}

// The competitor box always counts. The other two count only while enabled, since boardRefusal_
// outlives a switch to a kind without a board and would otherwise block OK over a hidden box.
QString EditAdjustWindow::Refusal() const
{
    if (!competitorRefusal_.isEmpty())
        return competitorRefusal_;
    if (Bno->isEnabled() && !boardRefusal_.isEmpty())
        return boardRefusal_;
    return Amount->isEnabled() ? amountRefusal_ : QString();
}

void EditAdjustWindow::ShowReadings()
{
    ShowFigureReading(*Pno, competitorRefusal_);
    ShowFigureReading(*Bno, Bno->isEnabled() ? boardRefusal_ : QString());
    ShowFigureReading(*Amount, Amount->isEnabled() ? amountRefusal_ : QString());
}

// Looks for the partner only in individual competitions, but goes on to the preview in any case.
// BoardChanged and RefreshCompetitor rely on that for their own update of OK.
void EditAdjustWindow::RefreshPartnerName()
{
    if (Individual()) {
        CompetitorPtr partner;
        // Without a competitor, the boards or a board number there is nothing to search, and the
        // label is blanked.
        if (competitor_ && c_.env && board_ >= 1) {
            const int session = c_.results->CurrentSession();
            cBoardIndex index(*c_.env);
            // Goes through the index entries for this board in the competitor's section until one
            // of them yields a partner. The index may hand back a null board, which is passed
            // over.
            for (cBoard* board = index.BOF(session, false, 1, competitor_->SectionNo(session), board_, false);
                 !index.AtEOF() && !partner; board = index.NextBoard())
                if (board)
                    partner = board->PartnerOf(competitor_.get());
        }
        QString text;
        if (partner) {
            const int p = partner->SectionAndNumber;
            // The partner is looked up again in the results by number to get the name. A partner
            // numbered 12 with no name shows as "12", otherwise as "12: " and the name; one the
            // results do not know shows nothing.
            if (const CompetitorPtr known = c_.results->GetCompetitor(p, false)) {
                const QString name = known->Name(false, false, false);
                text = name.isEmpty() ? QString::number(p) : QString::number(p) + QStringLiteral(": ") + name;
            }
        }
        PartnerName->setText(text);
    }
    RefreshPreview();
}

// Decides whether OK is available and what the preview says. The checks stop at the first failure,
// so the window shows one reason at a time: refused texts, then the competitor, then the amount,
// then the board.
void EditAdjustWindow::RefreshPreview()
{
    if (busy_)
        return;
    // A box refused when last left that now reads loses its pink and its tip at once;
    // a new refusal still waits until the box is left.
    const std::pair<QLineEdit*, QString> readings[] = {
        {Pno, competitorRefusal_}, {Bno, boardRefusal_}, {Amount, amountRefusal_}};
    for (const auto& [box, refusal] : readings)
        if (refusal.isEmpty() && !FigureRefusal(*box).isEmpty())
            ShowFigureReading(*box, QString());
    // The common exit for each failure: the reason goes both beside the buttons and to OK, and the
    // old wording is removed so it cannot be taken for the current state.
    const auto refuse = [this](const QString& why) {
        WhyNot->setText(why);
        StringVersion->clear();
        EnableOrSayWhy(*OK, why);
    };
    if (const QString refusal = Refusal(); !refusal.isEmpty())
        return refuse(refusal);
    if (!competitor_)
        return refuse(QStringLiteral("Please specify existing competitor no."));
    // Deleting needs only a competitor, so it is settled before the amount and board checks, which
    // would refuse it.
    if (DeletePlayer->isChecked()) {
        StringVersion->setText(QStringLiteral("Delete ") + competitor_->Name(true, true, false));
        ThisWillAppear->setVisible(false);
        WhyNot->clear();
        EnableOrSayWhy(*OK, QString());
        return;
    }
    // Zero counts as not given, because an empty box reads as 0 too. A discount has no amount and
    // is exempt.
    if (amount_ == 0 && !Discount->isChecked())
        return refuse(QStringLiteral("Please specify number of points"));
    if (!TotalAdjustment->isChecked() && board_ < 1)
        return refuse(QStringLiteral("Please board number"));
    // Passes the same values that OkClicked gives to AddOrUpdate, so the wording shown matches
    // what is stored. An argument changed in one call has to change in the other.
    StringVersion->setText(c_.list->AsString(kind_, *competitor_, PartnerToo->isChecked(), board_,
                                             SessionScroll->value(), amount_, Why->text()));
    ThisWillAppear->setVisible(true);
    WhyNot->clear();
    EnableOrSayWhy(*OK, QString());
}

void EditAdjustWindow::OkClicked()
{
    // Marks a refused box even if the user never left it, since the marks otherwise wait for that.
    ShowReadings();
    // Repeats only the competitor and refusal checks. A zero amount or a missing board is stopped
    // solely by RefreshPreview disabling OK.
    if (!competitor_ || !Refusal().isEmpty())
        return;
    if (DeletePlayer->isChecked()) {
        const QString text = QStringLiteral("Are you sure you want to delete all results for competitor:") + kCrLf
                             + kCrLf + competitor_->IDString(0) + u' ' + competitor_->Name(true, false, false) + kCrLf
                             + kCrLf
                             + QStringLiteral(
                                 "If you click Yes, all this competitor's results will be deleted and "
                                 "cannot be restored. You are strongly advised to save the result "
                                 "before taking such drastic action.");
        if (c_.prompter->ask(QStringLiteral("Are you sure"), text, MsgIcon::Question, MsgButtons::YesNo, 2)
            != MsgAnswer::Yes)
            return;
        competitor_->DeleteAllResults();
    } else {
        // position_ is -1 for a new adjustment and otherwise the list position that Initialise was
        // given.
        c_.list->AddOrUpdate(position_, kind_, *competitor_, PartnerToo->isChecked(), board_, SessionScroll->value(),
                             amount_, Why->text());
    }
    if (c_.hooks)
        c_.hooks->SetFileChanged();
    if (c_.scoreUp)
        c_.scoreUp();
    // Comes last, so the window closes only after the change has been made, flagged and rescored.
    accept();
}

// ---- Director Awards and Adjustments -------------------------------------------------

AdjustmentsWindow::AdjustmentsWindow(const AdjustmentWindowContext& context, QWidget* parent)
    : QDialog(parent), c_(context)
{
    setObjectName(QStringLiteral("frmAdjustments"));
    setWindowTitle(QStringLiteral("Director Awards and Adjustments"));
    AdjustmentsList = Named(new QListWidget(this), "AdjustmentsList");
    AdjustmentsList->setContextMenuPolicy(Qt::CustomContextMenu);
    OpenMenuOnShiftF10(*AdjustmentsList);
    // Insert and Delete are caught at the list itself, which normally has the focus; see
    // eventFilter.
    AdjustmentsList->installEventFilter(this);
    WhyGreyed = Label(QString(), "WhyGreyed", this);
    WhyGreyed->setWordWrap(true);
    OK = Named(new QPushButton(QStringLiteral("OK"), this), "OK");

    auto* bar = new QMenuBar(this);
    mnuBarNew = bar->addAction(QStringLiteral("&New"));
    mnuBarEdit = bar->addAction(QStringLiteral("&Edit"));
    mnuBarDelete = bar->addAction(QStringLiteral("&Delete"));
    mnuFloater = new QMenu(QStringLiteral("Floater"), this);
    mnuNewAdjust = mnuFloater->addAction(QStringLiteral("&New adjustment"));
    mnuEditAdjust = mnuFloater->addAction(QStringLiteral("&Edit"));
    mnuDeleteAdjust = mnuFloater->addAction(QStringLiteral("&Delete"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(AdjustmentsList);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(WhyGreyed, 1);
    buttons->addWidget(OK);
    layout->addLayout(buttons);

    // The menu bar and the floating menu have separate actions with the same handlers. They are
    // greyed by different rules, in SelectionChanged and ShowFloater.
    for (QAction* a : {mnuBarNew, mnuNewAdjust})
        connect(a, &QAction::triggered, this, [this] { Guarded([this] { New(); }); });
    for (QAction* a : {mnuBarEdit, mnuEditAdjust})
        connect(a, &QAction::triggered, this, [this] { Guarded([this] { Edit(); }); });
    for (QAction* a : {mnuBarDelete, mnuDeleteAdjust})
        connect(a, &QAction::triggered, this, [this] { Guarded([this] { Delete(); }); });
    connect(AdjustmentsList, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(AdjustmentsList, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { Edit(); }); });
    connect(AdjustmentsList, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowFloater(at); });
    // Only hides the window: each change was applied when it was made, so nothing is left to
    // store.
    connect(OK, &QPushButton::clicked, this, &QWidget::hide);
}

AdjustmentsWindow::~AdjustmentsWindow() = default;

template <class F>
void AdjustmentsWindow::Guarded(F&& f) noexcept
{
    RunGuarded(*c_.prompter, windowTitle(), std::forward<F>(f));
}

void AdjustmentsWindow::RefreshList()
{
    AdjustmentsList->clear();
    // Adjustments are numbered from 1, and those without wording get no row. If the second of
    // three has none, row 1 holds adjustment 3, so each item carries its own position for Edit and
    // Delete.
    for (int i = 1; i <= c_.list->Count(); ++i) {
        const QString text = c_.list->Reason(i);
        if (text.isEmpty())
            continue;
        auto* item = new QListWidgetItem(text, AdjustmentsList);
        item->setData(Qt::UserRole, i);
    }
    if (AdjustmentsList->count() > 0)
        AdjustmentsList->setCurrentRow(0);
    // Called directly because an empty list selects nothing, and Edit and Delete must still be
    // greyed then.
    SelectionChanged();
}

void AdjustmentsWindow::SelectionChanged()
{
    // An item can stay current after its selection is taken away, so both are tested. Edit and
    // Delete make the same test.
    const bool selected = AdjustmentsList->currentItem() && AdjustmentsList->currentItem()->isSelected();
    const QString whyNot = selected ? QString() : kChooseAnAdjustment;
    EnableOrSayWhy(*mnuBarEdit, whyNot);
    EnableOrSayWhy(*mnuBarDelete, whyNot);
    WhyGreyed->setText(whyNot.isEmpty() ? QString() : QStringLiteral("Edit and Delete: ") + whyNot);
}

void AdjustmentsWindow::ShowFloater(const QPoint& at)
{
    if (QListWidgetItem* item = AdjustmentsList->itemAt(at)) {
        // Edit and Delete work on the current item, so the item under the pointer is made current
        // before the menu opens.
        AdjustmentsList->setCurrentItem(item);
    }
    // Judged by the point, not by the selection: a click below the last row greys both entries
    // even though a row is still selected.
    const QString whyNot = AdjustmentsList->itemAt(at) ? QString() : kChooseAnAdjustment;
    EnableOrSayWhy(*mnuEditAdjust, whyNot);
    EnableOrSayWhy(*mnuDeleteAdjust, whyNot);
    // The requested point is in the viewport's coordinates, so the viewport, not the list widget,
    // has to map it to the screen.
    mnuFloater->popup(AdjustmentsList->viewport()->mapToGlobal(at));
}

void AdjustmentsWindow::RunEditor(int position)
{
    // Created on first use and kept, with this window as the parent that deletes it.
    if (!editor_)
        editor_ = new EditAdjustWindow(c_, this);
    editor_->Initialise(position);
    c_.dialogs->run(*editor_);
    // Runs after a cancel too. The selection returns to the first row, not to the adjustment just
    // edited.
    RefreshList();
}

void AdjustmentsWindow::New()
{
    RunEditor(-1);
}

void AdjustmentsWindow::Edit()
{
    // Tested again here because a double click gets here without passing the greyed menu entry.
    const QListWidgetItem* item = AdjustmentsList->currentItem();
    if (item && item->isSelected())
        RunEditor(StoredInt(item->data(Qt::UserRole)));
}

void AdjustmentsWindow::Delete()
{
    const QListWidgetItem* item = AdjustmentsList->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString question = QStringLiteral("Delete adjustment:") + kCrLf + kCrLf + item->text() + u'?';
    if (c_.prompter->ask(QStringLiteral("Are you sure?"), question, MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    // The list window's item is still needed here for its position. RefreshList clears the widget
    // and so destroys the item, which must not be used after that.
    c_.list->DeleteItem(StoredInt(item->data(Qt::UserRole)));
    RefreshList();
    if (c_.hooks)
        c_.hooks->SetFileChanged();
    if (c_.scoreUp)
        c_.scoreUp();
}

// Returns true when the key was one of its own, even if the command then did nothing, as when
// Delete is pressed with no row selected. Callers use this to stop the event.
bool AdjustmentsWindow::HandleKey(int key)
{
    if (key == Qt::Key_Insert) {
        Guarded([this] { New(); });
        return true;
    }
    if (key == Qt::Key_Delete) {
        Guarded([this] { Delete(); });
        return true;
    }
    return false;
}

void AdjustmentsWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Holding a key down sends repeated releases marked as auto-repeat. Skipping them means one
    // press opens one editor or asks one question.
    if (!event->isAutoRepeat() && HandleKey(event->key()))
        return;
    QDialog::keyReleaseEvent(event);
}

bool AdjustmentsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == AdjustmentsList && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true ends the event here. Otherwise the release could travel on from the list
        // to the dialog's keyReleaseEvent and run the command a second time.
        if (!key->isAutoRepeat() && HandleKey(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qm
