/*
 * Drives the teams movement wizard as a thin view over TeamWizardState. Build creates the widgets
 * and Connect then turns their signals into calls on state_, so setting up the controls runs no
 * command. Most changes go through Command, which runs the change and then has ShowState rewrite
 * the controls and both lists from the state; busy_ keeps that rewriting from being taken for new
 * input. Draw cells are edited apart from this, in one InputBox laid over the grid: BeginEdit
 * opens it, CommitEdit writes to state_.Draw and AbandonEdit closes it. Initialise must load a
 * draw before the window is shown.
 */
#include "program/wizards/windows/TeamWizardWindow.h"

#include "platform/Error.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Team.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/CountSpin.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/names/NamesWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

// The order must match the MovementInfo headers set in BuildLists and the kLists names in
// CommitEdit, since both are reached by the same column numbers.
enum TeamWizardDrawColumn { kTeamWizardTeams = 0, kTeamWizardTables = 1, kTeamWizardBoards = 2 };

// The tick is set before Connect has hooked up the box, so it sends no command. It lasts until the
// first ShowState, which sets each box from the state.
QCheckBox* TeamWizardBox(QWidget* parent, const char* name, const QString& caption, bool ticked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    return box;
}

// Starts with no rows; the fill methods set the count. The grid's own editing is turned off
// because draw cells are edited through InputBox, which lets CommitEdit check the text before it
// is taken.
QTableWidget* TeamWizardGrid(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    return grid;
}

// Reuses the cell's item when there is one, so repeated fills allocate nothing new. The row must
// already exist: setItem gives the grid ownership of a new item only when row and column are in
// range, which is why both fill methods call setRowCount first.
void TeamWizardSetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    // QTableWidget returns null for a cell that has never been given an item, as after setRowCount
    // adds rows.
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

}  // namespace

// Build must run before Connect, which uses the widget pointers that Build sets. The competition,
// prompter and names windows are held by reference and must outlive this window.
frmTeamWizard::frmTeamWizard(cCompetition& competition, Registry& registry, Prompter& prompter, NamesWindows& names,
                             std::function<void()> markChanged, QWidget* parent)
    : QDialog(parent), competition_(competition), prompter_(prompter), names_(names),
      markChanged_(std::move(markChanged)), state_(competition, registry, prompter)
{
    setObjectName(QStringLiteral("frmTeamWizard"));
    ShowPopup = [](QMenu& menu, const QPoint& at) { menu.exec(at); };
    Build();
    Connect();
}

// The widgets held by raw pointer are not deleted here: they belong to the window through Qt's
// parent and child ownership.
frmTeamWizard::~frmTeamWizard() = default;

void frmTeamWizard::Build()
{
    // MainFrame comes first because BuildOptions and BuildLists use it as parent, and the layouts
    // below need the widgets those two create.
    MainFrame = new QWidget(this);
    MainFrame->setObjectName(QStringLiteral("MainFrame"));
    BuildOptions();
    BuildLists();
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    auto* format = new QHBoxLayout;
    format->addWidget(oRoundRobin);
    format->addWidget(oMatchPlay);
    format->addWidget(tbFormat);
    auto* boards = new QHBoxLayout;
    boards->addWidget(nBoardsPrompt);
    boards->addWidget(cBoardsPerMatch);
    auto* section = new QHBoxLayout;
    section->addWidget(SectionScroll);
    section->addWidget(lSection);
    section->addStretch(1);
    auto* options = new QVBoxLayout;
    options->addLayout(format);
    options->addWidget(NormalMatch);
    options->addWidget(RobinPanel);
    options->addWidget(NumberingNote);
    options->addLayout(boards);
    options->addWidget(HabPanel);
    options->addStretch(1);
    auto* teams = new QVBoxLayout;
    teams->addLayout(section);
    teams->addWidget(NamedLabel(MainFrame, QStringLiteral("Label1"), QStringLiteral("Teams in competition:")));
    teams->addWidget(TeamsList, 1);
    teams->addWidget(DoNames);
    // Wrapped: the hint may take the lines it needs rather than widen the window.
    teams->addWidget(NamedLabel(MainFrame, QStringLiteral("Label3"),
                                QStringLiteral("To add or remove teams, right click on team no,"), true));
    auto* draw = new QVBoxLayout;
    draw->addWidget(DrawCap);
    draw->addWidget(MovementInfo, 1);
    draw->addWidget(DrawNote);
    auto* frame = new QHBoxLayout(MainFrame);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addLayout(options);
    frame->addLayout(teams, 1);
    frame->addLayout(draw, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MainFrame, 1);
    layout->addLayout(buttons);
    resize(600, 420);
}

// Creates the option widgets without placing them in the window's main layout; Build does that.
// Both format buttons share MainFrame as parent, which is what makes Qt treat them as exclusive.
void frmTeamWizard::BuildOptions()
{
    oRoundRobin = new QRadioButton(QStringLiteral("Round Robin"), MainFrame);
    oRoundRobin->setObjectName(QStringLiteral("oRoundRobin"));
    oMatchPlay = new QRadioButton(QStringLiteral("Swiss or Match Play"), MainFrame);
    oMatchPlay->setObjectName(QStringLiteral("oMatchPlay"));
    oMatchPlay->setChecked(true);
    tbFormat = NamedLabel(MainFrame, QStringLiteral("tbFormat"), QString());

    NormalMatch = new QGroupBox(QStringLiteral("Standard Match Options:"), MainFrame);
    NormalMatch->setObjectName(QStringLiteral("NormalMatch"));
    // The four standard boxes sit in a frame of their own so that ShowState can show or hide them
    // apart from ThreesomesFrame.
    SubFrame = new QWidget(NormalMatch);
    SubFrame->setObjectName(QStringLiteral("SubFrame"));
    cbAllPlayAll = TeamWizardBox(SubFrame, "cbAllPlayAll", QStringLiteral("Change opponents at half time"), true);
    cbLowerMove =
        TeamWizardBox(SubFrame, "cbLowerMove", QStringLiteral("Team sitting NS at 1st table remain stationary."), true);
    cbSingleSession = TeamWizardBox(SubFrame, "cbSingleSession", QStringLiteral("Single round matches"), false);
    cbMoveUp = TeamWizardBox(SubFrame, "cbMoveUp", QStringLiteral("Moving pairs go to next table."), true);
    auto* sub = new QVBoxLayout(SubFrame);
    sub->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* box : {cbAllPlayAll, cbLowerMove, cbSingleSession, cbMoveUp})
        sub->addWidget(box);
    ThreesomesFrame = new QGroupBox(QStringLiteral("Threesomes:"), NormalMatch);
    ThreesomesFrame->setObjectName(QStringLiteral("ThreesomesFrame"));
    cbMoveUp3 = TeamWizardBox(ThreesomesFrame, "cbMoveUp3", QStringLiteral("Moving pairs go to next table."), true);
    cbLongThreesomes = TeamWizardBox(ThreesomesFrame, "cbLongThreesomes",
                                     QStringLiteral("Long threesomes (spanning 2 sessions)"), false);
    auto* threesomes = new QVBoxLayout(ThreesomesFrame);
    threesomes->addWidget(cbMoveUp3);
    threesomes->addWidget(cbLongThreesomes);
    auto* normal = new QVBoxLayout(NormalMatch);
    normal->addWidget(SubFrame);
    normal->addWidget(ThreesomesFrame);

    RobinPanel = new QGroupBox(MainFrame);
    RobinPanel->setObjectName(QStringLiteral("RobinPanel"));
    cbAllowSwitch = TeamWizardBox(RobinPanel, "cbAllowSwitch",
                                  QStringLiteral("Allow pairs to switch polarity during session. "), false);
    cbRobinUp = TeamWizardBox(RobinPanel, "cbRobinUp", QStringLiteral("EW pairs move up to next table"), false);
    cbThurner =
        TeamWizardBox(RobinPanel, "cbThurner", QStringLiteral("Thurner movement (n teams = 6n or 6n+2)"), false);
    auto* label4 = NamedLabel(RobinPanel, QStringLiteral("Label4"),
                              QStringLiteral("This will allocate unique pair numbers to each team member - Eg. team 1 "
                                             "= pairs 1&2, team 2 = pairs 3&4 etc."),
                              true);
    auto* robin = new QVBoxLayout(RobinPanel);
    for (QWidget* w : std::initializer_list<QWidget*>{cbAllowSwitch, cbRobinUp, cbThurner, label4})
        robin->addWidget(w);

    // Wrapped: the note takes the lines it needs beside the options.
    NumberingNote = NamedLabel(MainFrame, QStringLiteral("NumberingNote"), QString(), true);
    nBoardsPrompt = NamedLabel(MainFrame, QStringLiteral("nBoardsPrompt"), QString());
    cBoardsPerMatch = new QComboBox(MainFrame);
    cBoardsPerMatch->setObjectName(QStringLiteral("cBoardsPerMatch"));
    // A round robin's entries are long ("20 (from 24 in circulation)"): the box shows them whole.
    cBoardsPerMatch->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    HabPanel = new QWidget(MainFrame);
    HabPanel->setObjectName(QStringLiteral("HabPanel"));
    HabNoScroll = new CountSpin(HabPanel);
    HabNoScroll->setObjectName(QStringLiteral("HabNoScroll"));
    // Raising the minimum moves the spin's value up to 24 and so sends valueChanged; that passes
    // unheard because Connect has not run yet.
    HabNoScroll->setRange(24, 99);
    auto* hab = new QHBoxLayout(HabPanel);
    hab->setContentsMargins(0, 0, 0, 0);
    hab->addWidget(NamedLabel(HabPanel, QStringLiteral("Label2"), QStringLiteral("Highest available board number:")));
    hab->addWidget(HabNoScroll);
    SectionScroll = new CountSpin(MainFrame);
    SectionScroll->setObjectName(QStringLiteral("SectionScroll"));
    lSection = NamedLabel(MainFrame, QStringLiteral("lSection"), QString());
}

// Creates both lists, the cell editor and the team menu. Event filters are installed on TeamsList
// and on its viewport because Qt sends keyboard menu requests to the list but mouse presses to the
// viewport.
void frmTeamWizard::BuildLists()
{
    TeamsList = TeamWizardGrid(MainFrame, "TeamsList", {QStringLiteral("Team"), QStringLiteral("Players")});
    SetTabStops(*TeamsList, TabStops::Once);
    TeamsList->viewport()->installEventFilter(this);
    DoNames = NamedButton(MainFrame, QStringLiteral("DoNames"), QStringLiteral("Edit names"));
    DrawCap = NamedLabel(MainFrame, QStringLiteral("DrawCap"), QString());
    DrawNote = NamedLabel(MainFrame, QStringLiteral("DrawNote"), QString(), true);
    MovementInfo = TeamWizardGrid(MainFrame, "MovementInfo",
                                  {QStringLiteral("Teams"), QStringLiteral("Tables"), QStringLiteral("Boards")});
    // Its draw, tables and boards cells are typed in: Tab walks them, Space opens one.
    SetTabStops(*MovementInfo, TabStops::EachCell);
    // Each column as wide as its widest text or header; FillDrawList keeps the list
    // wide enough for all of them.
    MovementInfo->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The editor is a child of the viewport, not of the grid, so the cell rectangle from
    // visualRect, which is in viewport coordinates, can be used as its geometry unchanged in
    // BeginEdit.
    InputBox = new QLineEdit(MovementInfo->viewport());
    InputBox->setObjectName(QStringLiteral("InputBox"));
    InputBox->hide();
    InputBox->installEventFilter(this);
    // The menu key and Shift+F10 open the team menu at the current team.
    TeamsList->installEventFilter(this);
    OpenMenuOnShiftF10(*TeamsList);

    Floater = new QMenu(this);
    Floater->setObjectName(QStringLiteral("Floater"));
    mnuAddTeam = Floater->addAction(QStringLiteral("&Add another team"));
    mnuAddTeam->setObjectName(QStringLiteral("mnuAddTeam"));
    // The edit and drop entries get their text in TeamListClicked, since it names the team that
    // was clicked.
    mnuEditTeam = Floater->addAction(QString());
    mnuEditTeam->setObjectName(QStringLiteral("mnuEditTeam"));
    mnuDropTeam = Floater->addAction(QString());
    mnuDropTeam->setObjectName(QStringLiteral("mnuDropTeam"));
}

// Handlers that follow a control's value test busy_ first, because setChecked and setValue in
// ShowState send the same signals as the director's own changes. Without the test, each refresh
// would start further commands and further refreshes.
void frmTeamWizard::Connect()
{
    auto ticked = [this](QAbstractButton* box, const std::function<void(bool)>& change) {
        // change is captured by copy: the parameter is a reference to a temporary that is gone
        // once ticked returns, while the handler lives as long as the connection.
        connect(box, &QAbstractButton::toggled, this, [this, change](bool on) {
            if (!busy_)
                Command([&] { change(on); });
        });
    };
    ticked(cbSingleSession, [this](bool on) { state_.SetSingleSession(on); });
    ticked(cbAllPlayAll, [this](bool on) { state_.SetAllPlayAll(on); });
    ticked(cbLowerMove, [this](bool on) { state_.LowerMove = on; });
    ticked(cbMoveUp, [this](bool on) { state_.SetMoveUp(on); });
    ticked(cbMoveUp3, [this](bool on) { state_.MoveUp3 = on; });
    ticked(cbLongThreesomes, [this](bool on) { state_.SetLongThreesomes(on); });
    ticked(cbAllowSwitch, [this](bool on) { state_.SetAllowSwitch(on); });
    ticked(cbRobinUp, [this](bool on) { state_.RobinUp = on; });
    ticked(cbThurner, [this](bool on) { state_.SetThurner(on); });
    // Switching format toggles both radio buttons, one off and one on. Acting only on the one that
    // went on makes each switch select a format once.
    ticked(oRoundRobin, [this](bool on) {
        if (on)
            state_.SelectFormat(true);
    });
    ticked(oMatchPlay, [this](bool on) {
        if (on)
            state_.SelectFormat(false);
    });
    // activated is sent only for a choice made by the user, not when ShowState refills the list or
    // sets its index.
    connect(cBoardsPerMatch, &QComboBox::activated, this, [this](int index) {
        if (!busy_)
            Command([&] { state_.ChooseBoards(index); });
    });
    connect(HabNoScroll, &QSpinBox::valueChanged, this, [this](int value) {
        if (!busy_)
            Command([&] { state_.SetHighestBoard(value); });
    });
    connect(SectionScroll, &QSpinBox::valueChanged, this, [this](int value) {
        if (!busy_)
            Command([&] { state_.ShowSection(value); });
    });
    for (CountSpin* spin : {HabNoScroll, SectionScroll})
        connect(spin, &CountSpin::readingShown, this, [this] { GreyWhileRefused(*OK, {HabNoScroll, SectionScroll}); });
    // The grid counts rows from 0 and the edit code from 1, so a click on the top match arrives as
    // row 1. This does not go through Command, whose ShowState would refill the list while the
    // cell is being opened.
    connect(MovementInfo, &QTableWidget::cellClicked, this,
            [this](int row, int column) { RunGuarded(prompter_, windowTitle(), [&] { BeginEdit(row + 1, column); }); });
    // A match's teams are a draw ("1 v 2"), its tables and boards lists ("1,3-5").
    SetFigureKind(*InputBox, figurekind::kList);
    connect(mnuAddTeam, &QAction::triggered, this, [this] { Command([this] { state_.AddTeam(); }); });
    connect(mnuDropTeam, &QAction::triggered, this,
            [this] { Command([this] { state_.DropTeam(TeamAtRow(teamRow_)); }); });
    connect(mnuEditTeam, &QAction::triggered, this, [this] { Command([this] { EditTeam(); }); });
    connect(DoNames, &QPushButton::clicked, this, [this] { Command([this] { EditNames(); }); });
    // Runs guarded but without Command's refresh: the window either closes or stays as it is, with
    // a refused cell still open for correction.
    connect(OK, &QPushButton::clicked, this, [this] { RunGuarded(prompter_, windowTitle(), [this] { OKClicked(); }); });
    connect(Cancel, &QPushButton::clicked, this, &frmTeamWizard::CancelClicked);
}

// Prepares the window for one opening. An edit left open from before is dropped first, so that its
// text cannot be committed to a match of the new draw.
void frmTeamWizard::Initialise(const cTeamMovementInitialiser& draw, int session, int section, int boardsPerMatch,
                               bool namesOnly, bool showCancel)
{
    session_ = session;
    Cancel->setVisible(showCancel);
    AbandonEdit();
    // Changing the range or value may send valueChanged, which would call ShowSection on a state
    // not yet loaded with the new draw. busy_ holds that back.
    busy_ = true;
    const int sections = competition_.NumberOfSections(static_cast<qint16>(session));
    // With no sections the range becomes 1 to 1, which keeps it valid and leaves the section
    // controls hidden in ShowState.
    SectionScroll->setRange(1, std::max(sections, 1));
    SectionScroll->setValue(1);
    busy_ = false;
    state_.Initialise(draw, session, section, boardsPerMatch, namesOnly);
    setWindowTitle(state_.Caption);
    ShowState();
}

// The refresh follows the command so that controls go back to what the state holds, also when the
// state adjusted or turned down the change. busy_ is set only within ShowState, not while the
// command itself runs.
void frmTeamWizard::Command(const std::function<void()>& command)
{
    RunGuarded(prompter_, windowTitle(), command);
    ShowState();
}

// Copies the whole state to the controls and reads nothing back from them, so it can be called
// after any change. The names-only form hides the format, match, board and draw parts and leaves
// the team list with its section choice.
void frmTeamWizard::ShowState()
{
    busy_ = true;
    const bool full = !state_.NamesOnly;
    const bool robin = state_.RoundRobin;
    oRoundRobin->setChecked(robin);
    oMatchPlay->setChecked(!robin);
    oRoundRobin->setEnabled(state_.FormatEnabled);
    oMatchPlay->setEnabled(state_.FormatEnabled);
    oRoundRobin->setVisible(full && state_.FormatChoiceShown);
    oMatchPlay->setVisible(full && state_.FormatChoiceShown);
    tbFormat->setText(state_.FormatText);
    tbFormat->setVisible(full && !state_.FormatChoiceShown);

    const std::pair<QCheckBox*, bool> ticks[] = {
        {cbAllPlayAll, state_.AllPlayAll},   {cbLowerMove, state_.LowerMove}, {cbSingleSession, state_.SingleSession},
        {cbMoveUp, state_.MoveUp},           {cbMoveUp3, state_.MoveUp3},     {cbLongThreesomes, state_.LongThreesomes},
        {cbAllowSwitch, state_.AllowSwitch}, {cbRobinUp, state_.RobinUp},     {cbThurner, state_.Thurner}};
    for (const auto& [box, on] : ticks)
        box->setChecked(on);
    cbThurner->setEnabled(state_.ThurnerEnabled);
    cbRobinUp->setEnabled(state_.RobinUpEnabled);

    // In a round robin the match options have nothing to show.
    NormalMatch->setVisible(full && !robin);
    ThreesomesFrame->setVisible(full && !robin && state_.ThreesomesShown);
    // isVisibleTo asks whether the frame would show if NormalMatch did. A plain isVisible would be
    // false while the window is still closed, as when Initialise calls this, and would give the
    // wrong title.
    NormalMatch->setTitle(ThreesomesFrame->isVisibleTo(NormalMatch) ? QStringLiteral("Normal Matches")
                                                                    : QStringLiteral("Match Format"));
    SubFrame->setVisible(full && !robin);
    RobinPanel->setVisible(full && robin);
    HabPanel->setVisible(full && !robin);
    DrawCap->setVisible(full && !robin);
    MovementInfo->setVisible(full && !robin);
    nBoardsPrompt->setVisible(full);
    cBoardsPerMatch->setVisible(full);
    nBoardsPrompt->setText(state_.BoardsPrompt);
    DrawCap->setText(state_.DrawCaption);
    NumberingNote->setText(state_.NumberingNote());
    NumberingNote->setVisible(full && !NumberingNote->text().isEmpty());
    DrawNote->setText(state_.RematchNote());
    DrawNote->setVisible(full && !robin && !DrawNote->text().isEmpty());

    // The entries can differ with the format and options, so the list is rebuilt each time.
    // Clearing it loses the selection, which is why the index is set again afterwards.
    cBoardsPerMatch->clear();
    for (const TeamWizardState::BoardsChoice& choice : state_.BoardsList)
        cBoardsPerMatch->addItem(choice.text, choice.value);
    cBoardsPerMatch->setCurrentIndex(state_.BoardsChosen);
    // The spin clamps to its range of 24 to 99. As busy_ is on, a clamped value is shown but not
    // written back to the state.
    HabNoScroll->setValue(state_.HighestBoard);
    const bool severalSections = SectionScroll->maximum() >= 2;
    SectionScroll->setVisible(severalSections);
    lSection->setVisible(severalSections);
    lSection->setText(SectionLetter(state_.ShownSection) + QStringLiteral(" section"));
    // The two lists are filled with busy_ off: Connect listens to MovementInfo only for clicks,
    // which filling does not cause, and to TeamsList not at all.
    busy_ = false;
    FillTeamList();
    FillDrawList();
}

// Rows follow state_.TeamList(), the same order TeamAtRow uses to turn a clicked row back into a
// team, so the two must stay in step. A team with a name reads like "3: Smith"; one without a
// name, or not found in the competition, shows its number alone.
void frmTeamWizard::FillTeamList()
{
    const std::vector<int> teams = state_.TeamList();
    TeamsList->setRowCount(static_cast<int>(teams.size()));
    for (int row = 0; row < static_cast<int>(teams.size()); ++row) {
        const int number = teams[static_cast<size_t>(row)];
        const TeamPtr team = competition_.Team(number);
        const QString name = team ? team->GetName(false) : QString();
        TeamWizardSetCell(
            TeamsList, row, 0,
            name.isEmpty() ? QString::number(number) : QString::number(number) + QStringLiteral(": ") + name);
        const auto* members = team.get();
        TeamWizardSetCell(TeamsList, row, 1, members ? members->MemberList() : QString());
    }
    WidenToCells(*TeamsList);
}

// Writes one row per match from state_.Draw, then sets the grid's minimum width to fit its
// columns.
void frmTeamWizard::FillDrawList()
{
    const cTeamMovementInitialiser& draw = state_.Draw;
    MovementInfo->setRowCount(static_cast<int>(draw.Matches.size()));
    for (int r = 1; r <= static_cast<int>(draw.Matches.size()); ++r) {
        const cMatchInitialiser& match = draw.Matches[static_cast<size_t>(r) - 1];
        // Each match has its own try, so an error in one gives a warning and the loop goes on with
        // the next. Cells of the failed match not yet reached keep the text they had.
        try {
            TeamWizardSetCell(MovementInfo, r - 1, kTeamWizardTeams, match.Protagonists());
            cIntegerList tables;
            for (int t : match.Tables)
                tables.Add(static_cast<qint16>(t));
            TeamWizardSetCell(MovementInfo, r - 1, kTeamWizardTables, tables.ToPrettyString());
            TeamWizardSetCell(MovementInfo, r - 1, kTeamWizardBoards,
                              match.Boards(draw.BoardsPerMatch, state_.RoundsPerMatch, state_.LongThreesomes));
        } catch (const Error& e) {
            prompter_.warn(QStringLiteral("Match error"), e.description());
        }
    }
    const QAbstractItemView* view = MovementInfo;  // the cells' widths are public there
    int columns = 0;
    // A column needs the wider of its cells and its header. With columns of 60, 70 and 110, a
    // frame of 1 and a scroll bar of 16, the minimum is 240 + 2 + 16 = 258, so the scroll bar can
    // appear without covering the last column.
    for (int c = 0; c < MovementInfo->columnCount(); ++c)
        columns += std::max(view->sizeHintForColumn(c), MovementInfo->horizontalHeader()->sectionSizeHint(c));
    MovementInfo->setMinimumWidth(columns + 2 * MovementInfo->frameWidth()
                                  + MovementInfo->verticalScrollBar()->sizeHint().width());
}

// Opens the editor over a cell; row counts from 1. A click on the cell already being edited is
// ignored, so the text typed so far is kept.
void frmTeamWizard::BeginEdit(int row, int column)
{
    if ((row == editRow_ && column == editCol_) || row < 1)
        return;
    CommitEdit();  // a failed edit is shown and then dropped
    AbandonEdit();
    editRow_ = row;
    editCol_ = column;
    MovementInfo->setCurrentCell(row - 1, column);
    const QTableWidgetItem* item = MovementInfo->item(row - 1, column);
    InputBox->setGeometry(MovementInfo->visualRect(MovementInfo->model()->index(row - 1, column)));
    InputBox->setText(item ? item->text() : QString());
    InputBox->show();
    InputBox->setFocus();
}

// Returns true when nothing is open or the edit was taken, and false when it was refused. After a
// refusal the editor stays open: OKClicked then keeps the window up, while BeginEdit goes on to
// drop the edit.
bool frmTeamWizard::CommitEdit()
{
    if (editRow_ < 1)
        return true;
    // A reference into the live draw: row 1 is Matches[0]. A committed edit changes state_.Draw at
    // once, and Cancel afterwards drops only the cell still open.
    cMatchInitialiser& match = state_.Draw.Matches.at(static_cast<size_t>(editRow_) - 1);
    const QString text = InputBox->text();
    static const QString kLists[] = {QStringLiteral("Team List"), QStringLiteral("Tables"),
                                     QStringLiteral("Boards List")};
    // A list of tables or boards reads whole, or the edit fails with the reason. A
    // boards list may start with its box's section, as the cell shows it ("A:1-24").
    QString numbers = text;
    // For boards, "A:1-24" is read as "1-24". Table lists are not stripped, so a letter typed
    // there goes to ReadNumberList as it stands.
    if (editCol_ != kTeamWizardTeams && editCol_ != kTeamWizardTables)
        numbers.remove(QRegularExpression(QStringLiteral("^\\s*[A-Za-z]\\s*:")));
    Figure<QList<int>> list;
    if (editCol_ != kTeamWizardTeams) {
        // The upper limit is the largest qint16, the type FillDrawList casts table numbers to.
        list = ReadNumberList(numbers, 1, 32767);
        ShowFigureReading(*InputBox, list.reason);
        if (!list) {
            prompter_.ask(QStringLiteral("Error in new ") + kLists[std::clamp(editCol_, 0, 2)], list.reason,
                          MsgIcon::Exclamation, MsgButtons::OKCancel);
            return false;
        }
    }
    try {
        // The list cases may dereference list because a failed read has already returned. Their
        // FillDrawList comes after the change, as it reads the match back from the draw.
        switch (editCol_) {
        case kTeamWizardTeams:
            // A draw without a Basis has no ranking to pass on, so null is given instead.
            match.ResetProtagonists(competition_, text, state_.Draw.Basis ? &state_.Draw.Basis->ranking : nullptr);
            break;
        case kTeamWizardTables:
            match.ChangeTables(*list);
            FillDrawList();
            break;
        default:
            match.BoardSetsFromBoards(*list, state_.Draw.BoardsPerMatch, state_.RoundsPerMatch, state_.LongThreesomes);
            FillDrawList();
            break;
        }
    } catch (const Error& e) {
        ShowFigureReading(*InputBox, e.description());
        prompter_.ask(QStringLiteral("Error in new ") + kLists[std::clamp(editCol_, 0, 2)], e.description(),
                      MsgIcon::Exclamation, MsgButtons::OKCancel);
        return false;
    }
    ShowFigureReading(*InputBox, QString());
    // The cell shows the text as typed until the next FillDrawList replaces it with the match's
    // own wording.
    TeamWizardSetCell(MovementInfo, editRow_ - 1, editCol_, text);
    AbandonEdit();
    return true;
}

// Row 0 is the mark for no open edit, so editCol_ can keep its old value. The draw is not touched.
void frmTeamWizard::AbandonEdit()
{
    editRow_ = 0;
    InputBox->hide();
}

// Handles keys in the cell editor and both ways of opening the team menu. Returning true stops the
// event there; whatever is not handled goes on to QDialog.
bool frmTeamWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == InputBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter must stop here: passed on, it would reach the dialog and press its default button,
        // OK. Escape is held back below for the same reason, as QDialog would close on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded(prompter_, windowTitle(), [this] { CommitEdit(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            AbandonEdit();
            return true;
        }
    }
    // Only keyboard requests are taken here, since a right click has already opened the menu from
    // its button press below.
    if (watched == TeamsList && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        const int current = TeamsList->currentRow();
        // currentRow is -1 when there is no current cell, which gives row 0, meaning no team. The
        // menu then opens at row 0's middle, or at the list's top left corner if the list is
        // empty.
        teamRow_ = current + 1;
        const QRect row = TeamsList->visualRect(TeamsList->model()->index(std::max(current, 0), 0));
        const QPoint at = row.isValid() ? row.center() : QPoint();
        RunGuarded(prompter_, windowTitle(), [&] { TeamListClicked(TeamsList->viewport()->mapToGlobal(at)); });
        return true;
    }
    if (watched == TeamsList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // A press below the last row gives rowAt = -1 and so teamRow_ = 0. A left press also
        // records the row but is passed on to the list.
        teamRow_ = TeamsList->rowAt(at.y()) + 1;
        if (mouse->button() == Qt::RightButton) {
            RunGuarded(prompter_, windowTitle(), [&] { TeamListClicked(TeamsList->viewport()->mapToGlobal(at)); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Fits the menu to the row held in teamRow_, which must be set beforehand. Off any team only the
// add entry is left. The chosen action looks the team up again through teamRow_.
void frmTeamWizard::TeamListClicked(const QPoint& at)
{
    const int team = TeamAtRow(teamRow_);
    mnuEditTeam->setVisible(team >= 1);
    mnuDropTeam->setVisible(team >= 1 && state_.CanDropTeam(team));
    mnuEditTeam->setText(QStringLiteral("&Edit team ") + QString::number(team));
    mnuDropTeam->setText(QStringLiteral("&Drop team ") + QString::number(team));
    ShowPopup(*Floater, at);
}

// With teams 1, 2 and 5 listed, row 3 gives 5, while rows 0 and 4 give 0. The list is asked for
// afresh on each call, so it follows teams added or dropped.
int frmTeamWizard::TeamAtRow(int row) const
{
    const std::vector<int> teams = state_.TeamList();
    return row >= 1 && row <= static_cast<int>(teams.size()) ? teams[static_cast<size_t>(row) - 1] : 0;
}

void frmTeamWizard::EditTeam()
{
    // The members stay where they play: the bench buttons are off here.
    names_.EditTeam(TeamAtRow(teamRow_), state_.ShownSection, session_, false);
}

// If the names window returns false, nothing is marked as changed and the membership check is
// skipped.
void frmTeamWizard::EditNames()
{
    if (!names_.EditNames())
        return;
    // The callback may be empty, and calling an empty std::function throws.
    if (markChanged_)
        markChanged_();
    names_.CheckPlayerMembership(false, false);
}

// The open cell is committed first so that Accept sees the draw with the last edit in it. If
// either step fails, the window stays open.
void frmTeamWizard::OKClicked()
{
    if (!CommitEdit())
        return;
    if (state_.Accept())
        accept();
}

// Drops the open cell without reading it, so unfinished text cannot raise an error message on the
// way out.
void frmTeamWizard::CancelClicked()
{
    AbandonEdit();
    reject();
}

}  // namespace qm
