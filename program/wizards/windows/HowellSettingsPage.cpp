/*
 * Builds the Howell controls, wires them to the wizard's state and copies the state back into
 * them. A change travels from a widget's signal through Forward to a method of state_, and Show
 * later reads HowellShown, Howell and Switches to rewrite the widgets. Writing to widgets can
 * raise the same signals as the director's own changes, so Show keeps busy_ set while it and
 * ShowArrows work. The constructor creates the controls before Connect and ConnectArrows, which
 * need them to exist.
 */
#include "program/wizards/windows/HowellSettingsPage.h"

#include "platform/StoredValues.h"
#include "platform/ui/DialogRunner.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/LineEditBox.h"
#include "program/wizards/MovementWizardState.h"
#include "program/wizards/windows/WizardControls.h"
#include "program/wizards/windows/RoverDetailsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

// Refills the box when the number or the texts of its entries differ, and then sets the choice in
// either case. The data is not compared, so entries with unchanged texts keep the data of the last
// fill. A chosen index of -1 leaves nothing selected.
void HowellPageFill(QComboBox* box, const std::vector<WizardListEntry>& entries, int chosen)
{
    // Equal counts are settled first, so the loop can index entries by the box's own rows.
    bool same = box->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == entries[static_cast<size_t>(i)].text;
    if (!same) {
        box->clear();
        for (const WizardListEntry& e : entries)
            box->addItem(e.text, e.data);
    }
    box->setCurrentIndex(chosen);
}

// findData gives -1 for a value the box does not hold, which leaves the box without a current
// item.
void HowellPageSelect(QComboBox* box, int data)
{
    box->setCurrentIndex(box->findData(data));
}

}  // namespace

HowellSettingsPage::HowellSettingsPage(MovementWizardState& state, Prompter& prompter, DialogRunner& runner,
                                       QWidget* parent)
    : WizardPageWidget(state, prompter, parent), runner_(runner)
{
    setObjectName(QStringLiteral("HowellPage"));
    HowellTables = WizardNamed(new QLineEdit(this), "HowellTables");
    HowellTables->setMaximumWidth(HowellTables->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    HwlTableScroll = WizardScroller(this, "HwlTableScroll", 3, 16);
    RoundLimit = WizardNamed(new QComboBox(this), "RoundLimit");
    TotalBoards = WizardNamed(new QComboBox(this), "TotalBoards");
    HowellRover = WizardNamed(new QCheckBox(QStringLiteral("Include a Rover Pair"), this), "HowellRover");
    HowellRover->setToolTip(
        QStringLiteral("The rover is an extra pair who displace  arrivals at the switch table from round 2 onwards."));
    Assume1 = NamedLabel(this, QStringLiteral("Assume1"), QString(), true);
    Assume2 = NamedLabel(this, QStringLiteral("Assume2"), QString(), true);

    ThreeTableHowell = WizardNamed(new QGroupBox(QStringLiteral("Three table Howell:"), this), "ThreeTableHowell");
    tthTable2NS = WizardNamed(new QComboBox(ThreeTableHowell), "tthTable2NS");
    // The pair number is stored as item data because the row differs from it: row 0 is pair 2. The
    // table 3 box starts empty, as its choices come from the state in Show.
    for (int pair = 2; pair <= 5; ++pair)
        tthTable2NS->addItem(QString::number(pair), pair);
    tthTable3NS = WizardNamed(new QComboBox(ThreeTableHowell), "tthTable3NS");
    tthContiguousBoards =
        WizardNamed(new QCheckBox(QStringLiteral("Contiguous board numbers at all tables"), ThreeTableHowell),
                    "tthContiguousBoards");
    auto* three = new QGridLayout(ThreeTableHowell);
    three->addWidget(new QLabel(QStringLiteral("Table 2 NS at round 1:"), ThreeTableHowell), 0, 0);
    three->addWidget(tthTable2NS, 0, 1);
    three->addWidget(new QLabel(QStringLiteral("Table 3 NS at round 1:"), ThreeTableHowell), 1, 0);
    three->addWidget(tthTable3NS, 1, 1);
    three->addWidget(tthContiguousBoards, 2, 0, 1, 2);
    three->addWidget(
        new QLabel(QStringLiteral("(implies boards are shared across all 3 tables for last round)"), ThreeTableHowell),
        3, 0, 1, 2);
    three->setColumnStretch(2, 1);

    oSwitchTogether =
        WizardNamed(new QCheckBox(QStringLiteral("Arrow pairs switch together"), this), "oSwitchTogether");
    // Has to run before the arrows layout below, which takes in HowellArrowFrame, and before
    // ConnectArrows.
    BuildArrowFrame();

    auto* tables = new QHBoxLayout;
    tables->addWidget(new QLabel(QStringLiteral("Number of tables:"), this));
    tables->addWidget(HowellTables);
    tables->addWidget(HwlTableScroll);
    tables->addWidget(RoundLimit);
    tables->addWidget(TotalBoards);
    tables->addWidget(HowellRover);
    tables->addStretch(1);
    auto* assumptions = new QVBoxLayout;
    assumptions->addWidget(
        NamedLabel(this, QString(),
                   QStringLiteral("The wizard will make the following assumptions for this Howell movement:"), true));
    assumptions->addWidget(Assume1);
    assumptions->addWidget(Assume2);
    assumptions->addWidget(
        NamedLabel(this, QString(), QStringLiteral("At each table, boards are played in ascending sequence."), true));
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(oSwitchTogether);
    arrows->addWidget(HowellArrowFrame, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(assumptions, 1);
    columns->addWidget(ThreeTableHowell);
    columns->addLayout(arrows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tables);
    layout->addLayout(columns);
    Connect();
    ConnectArrows();
}

void HowellSettingsPage::BuildArrowFrame()
{
    HowellArrowFrame = WizardNamed(new QGroupBox(this), "HowellArrowFrame");
    PairsCaption = NamedLabel(HowellArrowFrame, QStringLiteral("PairsCaption"), QString());
    HowellArrowPairs = NamedLabel(HowellArrowFrame, QStringLiteral("HowellArrowPairs"), QString());
    HowellArrowPairs->setTextFormat(Qt::PlainText);
    ChangeArrowPairs = WizardNamed(new QToolButton(HowellArrowFrame), "ChangeArrowPairs");
    // The checked state records whether the pair list is open: DropPairList acts on its change,
    // eventFilter clears it and ShowArrows reads it.
    ChangeArrowPairs->setCheckable(true);
    ChangeArrowPairs->setArrowType(Qt::DownArrow);
    HowellPairScroll = WizardScroller(HowellArrowFrame, "HowellPairScroll", 0, 0);
    HowellArrowRounds = WizardNamed(new QListWidget(HowellArrowFrame), "HowellArrowRounds");
    HowellArrowRounds->setSelectionMode(QAbstractItemView::MultiSelection);
    // The pairs drop down over the frame, outside its layout.
    HowellStationaryPairs = WizardNamed(new QListWidget(HowellArrowFrame), "HowellStationaryPairs");
    HowellStationaryPairs->setSelectionMode(QAbstractItemView::MultiSelection);
    HowellStationaryPairs->hide();
    // Lets eventFilter see the list lose the focus, which is what closes it.
    HowellStationaryPairs->installEventFilter(this);

    auto* pairs = new QHBoxLayout;
    pairs->addWidget(PairsCaption);
    pairs->addWidget(HowellArrowPairs, 1);
    pairs->addWidget(ChangeArrowPairs);
    pairs->addWidget(HowellPairScroll);
    auto* layout = new QVBoxLayout(HowellArrowFrame);
    layout->addLayout(pairs);
    layout->addWidget(NamedLabel(HowellArrowFrame, QStringLiteral("ArrowCaption"),
                                 QStringLiteral("Arrow switch at start of rounds")));
    layout->addWidget(HowellArrowRounds, 1);
}

void HowellSettingsPage::Connect()
{
    // textChanged also fires when Show sets the text, unlike textEdited, so this handler runs for
    // both.
    connect(HowellTables, &QLineEdit::textChanged, this, [this] {
        Forward([this] {
            LineEditBox box(HowellTables);
            state_.HowellTablesChanged(box);
        });
    });
    // The count of tables shows how it reads when the box is left.
    SetFigureKind(*HowellTables, figurekind::kCount);
    OnFigureCommit(*HowellTables, *this,
                   [this] { ShowFigureReading(*HowellTables, state_.HowellShown().tablesRefusal); });
    connect(HwlTableScroll, &QScrollBar::valueChanged, this,
            [this](int value) { Forward([this, value] { state_.HowellTablesScrolled(value); }); });
    // activated comes from the director's choice and not from setCurrentIndex, so refilling the
    // box in Show does not report a choice back.
    connect(RoundLimit, &QComboBox::activated, this,
            [this](int index) { Forward([this, index] { state_.RoundLimitChosen(index); }); });
    connect(TotalBoards, &QComboBox::activated, this,
            [this](int index) { Forward([this, index] { state_.TotalBoardsChosen(index); }); });
    // toggled, unlike clicked, is also raised by the setChecked in Show.
    connect(tthContiguousBoards, &QCheckBox::toggled, this,
            [this](bool on) { Forward([this, on] { state_.SetContiguousBoards(on); }); });
    connect(tthTable2NS, &QComboBox::activated, this, [this](int index) {
        const int pair = StoredInt(tthTable2NS->itemData(index));
        Forward([this, pair] { state_.Table2NSChosen(pair); });
    });
    connect(tthTable3NS, &QComboBox::activated, this, [this](int index) {
        const int pair = StoredInt(tthTable3NS->itemData(index));
        Forward([this, pair] { state_.Table3NSChosen(pair); });
    });
    // The click does not go through Forward as a whole, because RoverClicked may first run a
    // dialog and then forwards the outcome itself. Hence the busy_ test and the guard here.
    connect(HowellRover, &QCheckBox::clicked, this, [this](bool ticked) {
        if (!busy_)
            RunGuarded(prompter_, window()->windowTitle(), [this, ticked] { RoverClicked(ticked); });
    });
}

void HowellSettingsPage::ConnectArrows()
{
    connect(oSwitchTogether, &QCheckBox::clicked, this,
            [this](bool on) { Forward([this, on] { state_.SetSwitchTogether(on); }); });
    connect(HowellPairScroll, &QScrollBar::valueChanged, this,
            [this](int pair) { Forward([this, pair] { state_.HowellPairScrolled(pair); }); });
    // The signal does not say which row changed, so the rows are compared with the state and the
    // differing ones reported. If the state has round 7 off and round 8 on while both are
    // selected, the one call made is for round 7, on. Row i must stand for Rounds[i], as
    // ShowArrows arranges, and the double bound covers lists of unequal length.
    connect(HowellArrowRounds, &QListWidget::itemSelectionChanged, this, [this] {
        Forward([this] {
            const auto& rounds = state_.HowellShown().arrows.Rounds;
            for (int i = 0; i < HowellArrowRounds->count() && i < static_cast<int>(rounds.size()); ++i) {
                const bool selected = HowellArrowRounds->item(i)->isSelected();
                if (selected != rounds[static_cast<size_t>(i)].second)
                    state_.HowellArrowRoundClicked(rounds[static_cast<size_t>(i)].first, selected);
            }
        });
    });
    // Unlike the rounds, the pairs are reported with their selection whether or not it changed.
    // The pair number comes from the item's data, not from its row.
    connect(HowellStationaryPairs, &QListWidget::itemSelectionChanged, this, [this] {
        Forward([this] {
            for (int i = 0; i < HowellStationaryPairs->count(); ++i) {
                const QListWidgetItem* item = HowellStationaryPairs->item(i);
                state_.StationaryPairClicked(StoredInt(item->data(Qt::UserRole)), item->isSelected());
            }
        });
    });
    // toggled follows a click as well as the setChecked(false) in eventFilter, so both ways of
    // closing reach DropPairList. The same call in ShowArrows is held off by busy_ during Show.
    connect(ChangeArrowPairs, &QToolButton::toggled, this, [this](bool down) {
        if (!busy_)
            DropPairList(down);
    });
}

// Opening is done here on the widget, while closing just tells the state; the list is hidden by
// ShowArrows when the page is shown again with the button up.
void HowellSettingsPage::DropPairList(bool down)
{
    if (down) {
        // Opens at once under the button, as tall as its pairs need within the frame.
        const int rows = std::max(HowellStationaryPairs->count(), 1);
        // The height is the smaller of what the rows need and the room below the button. Ten rows
        // of 18 pixels with a frame width of 1 need 184, but in a frame 200 high with the button's
        // bottom at 30 the list gets 170 and scrolls.
        const int height =
            std::min(HowellStationaryPairs->sizeHintForRow(0) * rows + 2 * HowellStationaryPairs->frameWidth() + 2,
                     HowellArrowFrame->height() - ChangeArrowPairs->geometry().bottom());
        const int left = HowellArrowPairs->x();
        // The list spans from the left of the pairs label to the right edge of the button, and is
        // at least 60 pixels wide.
        HowellStationaryPairs->setGeometry(left, ChangeArrowPairs->geometry().bottom() + 1,
                                           std::max(ChangeArrowPairs->geometry().right() - left, 60), height);
        HowellStationaryPairs->show();
        // The list lies over sibling widgets of the frame, so it must be raised to be seen. It
        // also needs the focus, since losing it is the event that closes the list.
        HowellStationaryPairs->raise();
        HowellStationaryPairs->setFocus();
        return;
    }
    Forward([this] { state_.StationaryPairsClosed(); });
}

// When FocusOut arrives, focusWidget() already names the new holder. The button is left out
// because closing the list as the button gains the focus would make the press that follows open it
// again. Unchecking the button raises toggled, which leads to DropPairList(false).
bool HowellSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The list closes when the focus goes anywhere but its button.
    if (watched == HowellStationaryPairs && event->type() == QEvent::FocusOut && ChangeArrowPairs->isChecked()
        && QApplication::focusWidget() != ChangeArrowPairs)
        ChangeArrowPairs->setChecked(false);
    // The event is passed on, so the list still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

// Unticking clears the rover at once, while ticking asks for the details first. The box is already
// ticked when the dialog opens, so a cancelled dialog has to set the rover off in the state, from
// which Show sets the box again.
void HowellSettingsPage::RoverClicked(bool ticked)
{
    if (!ticked) {
        Forward([this] { state_.SetHowellRover(false); });
        return;
    }
    frmRoverDetails dialog(state_, this);
    dialog.Initialise();
    // The dialog's fields are read after this call, when they hold what the director settled on.
    runner_.run(dialog);
    if (dialog.Cancelled)
        Forward([this] { state_.SetHowellRover(false); });
    else
        Forward(
            [this, &dialog] { state_.HowellRoverChosen(dialog.RoverTable, dialog.RoverNS, dialog.RoverStartRound); });
}

void HowellSettingsPage::Show()
{
    // The earlier value is put back at the end instead of false, so a Show that runs while the
    // page is already busy does not lift the outer hold.
    const bool wasBusy = busy_;
    busy_ = true;
    const HowellPage& page = state_.HowellShown();
    const HowellValues& values = state_.Howell();
    // setText moves the cursor to the end and drops the undo history, so text that already matches
    // is left alone while the director types.
    if (HowellTables->text() != page.tablesText)
        HowellTables->setText(page.tablesText);
    // A count that reads well clears the message at once. A refusal is not shown from here but
    // when the box is left, through the commit handler in Connect.
    if (page.tablesRefusal.isEmpty())
        ShowFigureReading(*HowellTables, QString());
    HwlTableScroll->setValue(page.tableScroll);
    HowellPageFill(RoundLimit, page.roundLimits, page.roundLimitChosen);
    RoundLimit->setVisible(!page.roundLimits.empty());
    HowellPageFill(TotalBoards, page.totalBoards, page.totalBoardsChosen);
    // The total boards and the three-table group take turns: threeTable shows one and hides the
    // other.
    TotalBoards->setVisible(!page.threeTable);
    ThreeTableHowell->setVisible(page.threeTable);
    HowellPageSelect(tthTable2NS, values.table2NS);
    std::vector<WizardListEntry> third;
    for (int pair : page.table3NSChoices)
        third.push_back({QString::number(pair), pair});
    // The index is looked up before the refill and so belongs to the old list, which is why the
    // pair is selected again by its data afterwards. If the choices go from 3, 4, 5 to 4, 5 with
    // pair 5 chosen, the old index is 2 and the right one is 1.
    HowellPageFill(tthTable3NS, third, tthTable3NS->findData(values.table3NS));
    HowellPageSelect(tthTable3NS, values.table3NS);
    tthContiguousBoards->setChecked(values.contiguousBoards);
    HowellRover->setChecked(page.rover);
    EnableOrSayWhy(*HowellRover, page.roverEnabled
                                     ? QString()
                                     : QStringLiteral("A rover needs at least 4 tables: type the number of tables."));
    Assume1->setText(page.assume1);
    Assume2->setText(page.assume2);
    Assume1->setVisible(!page.threeTable);
    Assume2->setVisible(!page.threeTable);
    // Called while busy_ is still set, because it changes selections, the scroll bar and the
    // drop-down button, whose signals are connected.
    ShowArrows();
    busy_ = wasBusy;
}

void HowellSettingsPage::ShowArrows()
{
    const HowellPage& page = state_.HowellShown();
    const HowellArrows& arrows = page.arrows;
    const WizardSwitches& switches = state_.Switches();
    // A three-table Howell hides the arrow controls even if the page asks for them. Their contents
    // are still updated below.
    const bool shown = page.arrowsShown && !page.threeTable;
    oSwitchTogether->setVisible(shown);
    HowellArrowFrame->setVisible(shown);
    oSwitchTogether->setChecked(switches.SwitchTogether);
    PairsCaption->setText(arrows.PairsCaption);
    HowellArrowPairs->setText(arrows.ArrowPairs);
    HowellArrowPairs->setToolTip(arrows.Tip);
    // With a schedule per pair the scroll bar picks the pair, and otherwise the button opens the
    // list, so one of the two is visible.
    ChangeArrowPairs->setVisible(!arrows.PerPair);
    HowellPairScroll->setVisible(arrows.PerPair);
    // front() and back() need a pair to exist. The range is set before the value because a scroll
    // bar clamps its value: with the range still 0 to 0, pair 14 would become 0.
    if (!switches.StationaryPairs.empty()) {
        // The top end shows the highest pair.
        HowellPairScroll->setRange(switches.StationaryPairs.front().pair, switches.StationaryPairs.back().pair);
        HowellPairScroll->setValue(arrows.PairShown);
    }
    // Items are rebuilt when the number of pairs changes and reused otherwise, which leaves an
    // open list in place. Afterwards the counts agree, so the loop below can index StationaryPairs
    // by row.
    if (HowellStationaryPairs->count() != static_cast<int>(switches.StationaryPairs.size())) {
        HowellStationaryPairs->clear();
        for (const StationaryPairEntry& entry : switches.StationaryPairs) {
            auto* item = new QListWidgetItem(QStringLiteral("Pair ") + QString::number(entry.pair));
            item->setData(Qt::UserRole, entry.pair);
            HowellStationaryPairs->addItem(item);
        }
    }
    // Labels and data are rewritten even when the count is the same, since the pairs may differ: 9
    // to 12 and 11 to 14 both fill four rows.
    for (int i = 0; i < HowellStationaryPairs->count(); ++i) {
        const StationaryPairEntry& entry = switches.StationaryPairs[static_cast<size_t>(i)];
        HowellStationaryPairs->item(i)->setText(QStringLiteral("Pair ") + QString::number(entry.pair));
        HowellStationaryPairs->item(i)->setData(Qt::UserRole, entry.pair);
        HowellStationaryPairs->item(i)->setSelected(entry.selected);
    }
    // This is where a closed list is hidden, and where one left open is put away when the page
    // turns to a schedule per pair.
    if (!ChangeArrowPairs->isChecked() || arrows.PerPair) {
        HowellStationaryPairs->hide();
        ChangeArrowPairs->setChecked(false);
    }
    // takeItem removes the row without destroying it and hands it to the caller, hence the delete.
    // Rows go from the end, so going from 10 rounds to 8 removes rows 9 and 8 and keeps the
    // others.
    while (HowellArrowRounds->count() > static_cast<int>(arrows.Rounds.size()))
        delete HowellArrowRounds->takeItem(HowellArrowRounds->count() - 1);
    // Rows are reused and missing ones added, so row i ends up showing Rounds[i], the match the
    // selection handler in ConnectArrows relies on.
    for (int i = 0; i < static_cast<int>(arrows.Rounds.size()); ++i) {
        const auto& [round, on] = arrows.Rounds[static_cast<size_t>(i)];
        if (i >= HowellArrowRounds->count())
            HowellArrowRounds->addItem(QString());
        QListWidgetItem* item = HowellArrowRounds->item(i);
        item->setText(QStringLiteral("Round ") + QString::number(round));
        item->setData(Qt::UserRole, round);
        // This can raise itemSelectionChanged in the middle of the loop, when later rows still
        // show their old state.
        item->setSelected(on);
    }
}

}  // namespace qm
