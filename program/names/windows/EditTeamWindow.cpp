/*
 * Shows one team at a time out of editor_: its name, its members, the pairs still available and
 * the line-up of the session. The buttons read the selected numbers, hand them to editor_ under a
 * guard and then refill the lists from it, so the widgets are a view and editor_ holds the team.
 * busy_ is set while the window writes its own fields, so that their change signals are not taken
 * for the user's input. Initialise must run before the window is used, and OK hands over the name
 * and naming choice before asking editor_ whether the window may close.
 */
#include "program/names/windows/EditTeamWindow.h"

#include "platform/StoredValues.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Guard.h"
#include "platform/ui/DialogRunner.h"
#include "program/competition/MembershipWindows.h"
#include "program/competition/Result.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/names/windows/GetNamesWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

const QString kEditTeamWindowTitle = QStringLiteral("Edit team");
// A list entry's pair sits East-West: a team numbered by direction has two members of one number.
constexpr int kEastWestRole = Qt::UserRole + 1;

// Several entries can be selected at once, for adding and removing in one go; the commands that
// need a single member go through SelectedMember.
QListWidget* NamedList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(200, 160);
    return list;
}

// Replaces the whole list, so the selection is lost. An item made with the list as parent adds
// itself to it and belongs to it.
void Fill(QListWidget* list, const std::vector<TeamListEntry>& entries)
{
    list->clear();
    for (const TeamListEntry& e : entries) {
        auto* item = new QListWidgetItem(e.text, list);
        // The number and the direction travel with the entry, so the commands never have to read
        // them back out of the text.
        item->setData(Qt::UserRole, e.number);
        item->setData(kEastWestRole, e.ew);
    }
}

}  // namespace

// Build has to come before Connect, which uses the widgets that Build makes.
frmEditTeam::frmEditTeam(cResult& result, Membership& membership, MembershipWindows& checks, PlayerNamePushes& pushes,
                         Prompter& prompter, DialogRunner& dialogs, QWidget* parent)
    : QDialog(parent), editor_(result), result_(result), membership_(membership), checks_(checks), pushes_(pushes),
      prompter_(prompter), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmEditTeam"));
    setWindowTitle(kEditTeamWindowTitle);
    Build();
    Connect();
}

void frmEditTeam::Build()
{
    TeamNoScroll = new QScrollBar(Qt::Vertical, this);
    TeamNoScroll->setObjectName(QStringLiteral("TeamNoScroll"));
    // The higher numbers at the top: Up, Page Up and the wheel go to them. The bar's
    // arrows and page areas step the other way when pressed; Connect turns those steps
    // round, so that the upper arrow goes to the higher number too.
    TeamNoScroll->setInvertedAppearance(true);
    TeamNoScroll->setInvertedControls(false);
    TeamNoScroll->setFixedHeight(40);
    TeamNoScroll->setFocusPolicy(Qt::StrongFocus);  // Tab reaches it, the arrow keys step it
    lTeamNo = NamedLabel(this, QStringLiteral("lTeamNo"), QString());
    tbTeamName = new QLineEdit(this);
    SetFigureKind(*tbTeamName, figurekind::kText);
    tbTeamName->setObjectName(QStringLiteral("tbTeamName"));
    auto* naming = new QGroupBox(QStringLiteral("Default team naming"), this);
    naming->setObjectName(QStringLiteral("Frame10"));
    // The two buttons share the group box as parent, which is what makes them exclude each other.
    cbTeamFromCap = new QRadioButton(QStringLiteral("Using captain's name (eg.Bob's team)"), naming);
    cbTeamFromCap->setObjectName(QStringLiteral("cbTeamFromCap"));
    // The doubled "&" shows as one; a single one would be taken as the mark of a shortcut key.
    cbTeamFromList = new QRadioButton(QStringLiteral("As a player list (eg. Bob, Carol, Ted && Alice)"), naming);
    cbTeamFromList->setObjectName(QStringLiteral("cbTeamFromList"));
    auto* namingLayout = new QVBoxLayout(naming);
    namingLayout->addWidget(cbTeamFromCap);
    namingLayout->addWidget(cbTeamFromList);

    auto* members = new QGroupBox(QStringLiteral("Team Members"), this);
    members->setObjectName(QStringLiteral("MembersFrame"));
    lbMembers = NamedList(members, QStringLiteral("lbMembers"));
    AddPlayer = NamedButton(members, QStringLiteral("AddPlayer"), QStringLiteral("<"));
    RemovePlayer = NamedButton(members, QStringLiteral("RemovePlayer"), QStringLiteral(">"));
    MakeCaptain = NamedButton(members, QStringLiteral("MakeCaptain"), QStringLiteral("cap'n"));
    auto* membersLayout = new QVBoxLayout(members);
    membersLayout->addWidget(lbMembers, 1);
    auto* memberButtons = new QHBoxLayout;
    for (QPushButton* b : {AddPlayer, RemovePlayer, MakeCaptain})
        memberButtons->addWidget(b);
    membersLayout->addLayout(memberButtons);

    auto* available = new QGroupBox(QStringLiteral("Pairs available"), this);
    available->setObjectName(QStringLiteral("AvailableFrame"));
    lbAvailable = NamedList(available, QStringLiteral("lbAvailable"));
    auto* availableLayout = new QVBoxLayout(available);
    availableLayout->addWidget(lbAvailable, 1);

    auto* match = new QGroupBox(QStringLiteral("Playing in this session"), this);
    match->setObjectName(QStringLiteral("MatchFrame"));
    Participating = new QTableWidget(match);
    SetTabStops(*Participating, TabStops::EachCell);
    Participating->setObjectName(QStringLiteral("Participating"));
    // Column 0 holds the labels, set by Initialise, and column 1 the players, refilled by
    // FillLineUp.
    Participating->setColumnCount(2);
    Participating->horizontalHeader()->hide();
    Participating->verticalHeader()->hide();
    Participating->horizontalHeader()->setStretchLastSection(true);
    Participating->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Participating->setSelectionMode(QAbstractItemView::SingleSelection);
    Participating->setMinimumSize(200, 160);
    MakePlay = NamedButton(match, QStringLiteral("MakePlay"), QStringLiteral("Play"));
    PutOnBench = NamedButton(match, QStringLiteral("PutOnBench"), QStringLiteral("Bench"));
    auto* matchLayout = new QVBoxLayout(match);
    matchLayout->addWidget(Participating, 1);
    auto* matchButtons = new QHBoxLayout;
    matchButtons->addWidget(MakePlay);
    matchButtons->addWidget(PutOnBench);
    matchLayout->addLayout(matchButtons);

    ShowNameEditor = NamedButton(this, QStringLiteral("ShowNameEditor"), QStringLiteral("Edit Player Names"));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);  // Enter takes the dialog's work, whichever button was made first
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    auto* top = new QGridLayout;
    top->addWidget(TeamNoScroll, 0, 0, 2, 1);
    top->addWidget(lTeamNo, 0, 1);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Name:"), this));
    name->addWidget(tbTeamName, 1);
    top->addLayout(name, 1, 1);
    top->addWidget(naming, 0, 2, 2, 1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(members, 1);
    frames->addWidget(available, 1);
    frames->addWidget(match, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ShowNameEditor);
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(frames, 1);
    layout->addLayout(buttons);
}

void frmEditTeam::Connect()
{
    // Leaving the name box and pressing on the scroll bar are events without a signal of their
    // own, so eventFilter picks them up.
    tbTeamName->installEventFilter(this);
    TeamNoScroll->installEventFilter(this);
    // Qt sends this signal after the slider position has moved but before the value follows, so
    // value() is still the old number and a new position set here replaces the step. Only mouse
    // presses are turned round; steps by key or wheel leave at the first test.
    connect(TeamNoScroll, &QScrollBar::actionTriggered, this, [this](int action) {
        if (!spinnerPressed_)
            return;
        const int value = TeamNoScroll->value();
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderPageStepAdd:
        case QAbstractSlider::SliderPageStepSub: {
            const bool add =
                action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd;
            const bool single =
                action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderSingleStepSub;
            const int step = single ? TeamNoScroll->singleStep() : TeamNoScroll->pageStep();
            // With team 4 shown and a step of 1, an Add has already put the position at 5 and this
            // moves it to 3; a Sub ends at 5. The position is kept within the bar's range.
            TeamNoScroll->setSliderPosition(add ? value - step : value + step);
            break;
        }
        // Dragging the slider and jumps to either end keep their own direction.
        default:
            break;
        }
    });
    connect(TeamNoScroll, &QScrollBar::valueChanged, this, [this](int value) {
        // Without the test, the range and value set by Initialise would switch teams while the
        // window is still being filled.
        if (!busy_)
            Command([&] { editor_.ShowTeam(value); });
    });
    // The name is taken however it changes (typed, pasted, or set by an assistive tool);
    // the window's own fillings are not (busy_).
    connect(tbTeamName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!busy_)
            editor_.NameTyped(text);
    });
    connect(lbMembers, &QListWidget::itemSelectionChanged, this, [this] { MembersClicked(); });
    // Only the first of the signal's arguments, the row now current, is taken. Its player cell
    // turns cyan and the others go back to white, so one row at most is marked; a row whose player
    // cell has not been made yet is passed over.
    connect(Participating, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (busy_)
            return;
        for (int r = 0; r < Participating->rowCount(); ++r)
            if (QTableWidgetItem* cell = Participating->item(r, 1))
                cell->setBackground(r == row ? QColor(0, 255, 255) : QColor(255, 255, 255));
    });
    connect(MakeCaptain, &QPushButton::clicked, this,
            [this] { Command([&] { editor_.MakeCaptain(SelectedMember()); }); });
    // The line-up commands refill the line-up alone: the members' selection stays.
    connect(MakePlay, &QPushButton::clicked, this, [this] {
        const int member = SelectedMember();
        // With no member or several selected SelectedMember gives -1, and nothing is put in the
        // line-up. The direction goes along because the number alone may stand for two members.
        if (member >= 0)
            RunGuarded(prompter_, kEditTeamWindowTitle,
                       [&] { editor_.MakePlay(member, Participating->currentRow(), SelectedMemberSitsEastWest()); });
        FillLineUp();
    });
    connect(PutOnBench, &QPushButton::clicked, this, [this] {
        // The current row is handed over as it is, which is -1 while no cell of the line-up is
        // current.
        RunGuarded(prompter_, kEditTeamWindowTitle, [&] { editor_.PutOnBench(Participating->currentRow()); });
        FillLineUp();
    });
    // The selected numbers are copied out before the change, as the redraw that follows rebuilds
    // both lists and drops their selection.
    connect(AddPlayer, &QPushButton::clicked, this,
            [this] { Command([&] { editor_.AddPlayers(Selected(lbAvailable)); }); });
    connect(RemovePlayer, &QPushButton::clicked, this,
            [this] { Command([&] { editor_.RemovePlayers(Selected(lbMembers)); }); });
    connect(ShowNameEditor, &QPushButton::clicked, this, [this] { EditNames(); });
    connect(OK, &QPushButton::clicked, this, [this] {
        // The name and the naming choice have to reach editor_ before its OK runs, so that it
        // works on what the window shows. passed stays false if that call fails, and the window
        // then stays open.
        editor_.CommitName(tbTeamName->text());
        editor_.NamesAsList = cbTeamFromList->isChecked();
        bool passed = false;
        RunGuarded(prompter_, kEditTeamWindowTitle, [&] { passed = editor_.OK(prompter_); });
        if (passed)
            accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs a change under the guard, then shows the team afresh from editor_. The redraw is outside
// the guarded call, so it does not hang on f having finished. Changes to the line-up alone avoid
// this path, since it would clear the member selection.
template <class F>
void frmEditTeam::Command(F&& f)
{
    RunGuarded(prompter_, kEditTeamWindowTitle, std::forward<F>(f));
    ShowTeam();
}

void frmEditTeam::Initialise(int team, int session, int section, bool bench)
{
    // Comes first, because the widgets below are filled from what editor_ has loaded.
    RunGuarded(prompter_, kEditTeamWindowTitle, [&] { editor_.Initialise(team, session, section); });
    (editor_.NamesAsList ? cbTeamFromList : cbTeamFromCap)->setChecked(true);
    for (QPushButton* b : {AddPlayer, RemovePlayer, MakePlay, PutOnBench})
        EnableOrSayWhy(*b, bench ? QString() : QStringLiteral("The team's members cannot be changed from here."));
    // Setting the range or the value can fire valueChanged, which would show a team before the
    // line-up has its rows.
    busy_ = true;
    // The lower bound of 1 keeps the range valid with no teams: it is then 1 to 1, not 1 to 0.
    TeamNoScroll->setRange(1, std::max(1, editor_.TeamCount()));
    TeamNoScroll->setValue(editor_.Shown());
    const QStringList labels = editor_.LineUpLabels();
    // The row count comes from the labels and is the limit that FillLineUp keeps to.
    Participating->setRowCount(static_cast<int>(labels.size()));
    for (int r = 0; r < static_cast<int>(labels.size()); ++r)
        Participating->setItem(r, 0, new QTableWidgetItem(labels[r]));
    busy_ = false;
    ShowTeam();
}

// Refills the widgets from editor_ for the team now shown. busy_ covers the name box alone, since
// its textChanged would otherwise pass the shown name back as if typed; filling the lists only
// updates the buttons.
void frmEditTeam::ShowTeam()
{
    busy_ = true;
    lTeamNo->setText(editor_.TeamLabel());
    tbTeamName->setText(editor_.NameText());
    busy_ = false;
    FillMembers();
    FillAvailable();
    FillLineUp();
}

void frmEditTeam::FillMembers()
{
    Fill(lbMembers, editor_.Members());
    // A refilled list has nothing selected, so the buttons that depend on a selection are set
    // again here and do not wait for a signal.
    MembersClicked();
}

void frmEditTeam::FillAvailable()
{
    Fill(lbAvailable, editor_.Available());
}

// Writes only as many rows as both the line-up and the table have. The items are made on the first
// filling and kept afterwards, so a later filling changes their text and leaves the current row's
// colour alone.
void frmEditTeam::FillLineUp()
{
    const QStringList cells = editor_.LineUp();
    for (int r = 0; r < static_cast<int>(cells.size()) && r < Participating->rowCount(); ++r) {
        QTableWidgetItem* cell = Participating->item(r, 1);
        if (!cell)
            Participating->setItem(r, 1, cell = new QTableWidgetItem);
        cell->setText(cells[r]);
    }
}

// Gives the numbers in list order, empty when nothing is selected. A team numbered by direction
// can yield the same number twice.
std::vector<int> frmEditTeam::Selected(QListWidget* list) const
{
    std::vector<int> numbers;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            numbers.push_back(StoredInt(list->item(i)->data(Qt::UserRole)));
    return numbers;
}

// Gives -1 both for no selection and for several, so callers have one test for "not exactly one
// member".
int frmEditTeam::SelectedMember() const
{
    const std::vector<int> selected = Selected(lbMembers);
    return selected.size() == 1 ? selected.front() : -1;
}

// Uses the same condition as SelectedMember, so the number and the direction describe the same
// entry; false when there is not exactly one.
bool frmEditTeam::SelectedMemberSitsEastWest() const
{
    const QList<QListWidgetItem*> selected = lbMembers->selectedItems();
    return selected.size() == 1 && selected.front()->data(kEastWestRole).toBool();
}

void frmEditTeam::MembersClicked()
{
    const int member = SelectedMember();
    const QString chooseOne = member < 0 ? QStringLiteral("Choose one member in the list first.") : QString();
    // The test for member >= 0 keeps "no selection" from counting as the captain should Captain()
    // give -1 too. The captain is refused here but may still be put in the line-up.
    EnableOrSayWhy(*MakeCaptain, member >= 0 && member == editor_.Captain()
                                     ? QStringLiteral("This member is the captain already.")
                                     : chooseOne);
    EnableOrSayWhy(*MakePlay, chooseOne);
}

bool frmEditTeam::eventFilter(QObject* watched, QEvent* event)
{
    // An event filter runs before the widget itself, so the flag is already set when the press
    // makes the bar step, and the release clears it. The event is not consumed here, and the bar
    // still gets it.
    if (watched == TeamNoScroll
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        spinnerPressed_ = event->type() == QEvent::MouseButtonPress;
    // Leaving the box commits the name and then shows what editor_ made of it, which may differ
    // from the typed text. busy_ keeps that write from coming back as typing.
    if (watched == tbTeamName && event->type() == QEvent::FocusOut && !busy_) {
        editor_.CommitName(tbTeamName->text());
        busy_ = true;
        tbTeamName->setText(editor_.NameText());
        busy_ = false;
    }
    return QDialog::eventFilter(watched, event);
}

// Opens the player names window over this one and follows up only if names were changed there. The
// team is shown again in either case, so its texts are taken afresh from editor_.
void frmEditTeam::EditNames()
{
    RunGuarded(prompter_, kEditTeamWindowTitle, [&] {
        GetNames names(result_, membership_, prompter_, pushes_, this);
        names.Initialise();
        dialogs_.run(names);
        // Without changes the file is not marked as changed and the membership check is not run.
        if (!names.SomeChanges())
            return;
        // The hooks may be null, in which case the marking is skipped and the check still runs.
        if (MainWindowHooks* window = result_.services().window)
            window->SetFileChanged();
        result_.CheckPlayerMembership(checks_, prompter_, false, false);
    });
    ShowTeam();
}

}  // namespace qm
