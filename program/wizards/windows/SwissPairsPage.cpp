/*
 * Lays out the Swiss pairs settings and keeps them in step with the wizard state, which holds the
 * actual values. User input travels one way: Connect passes control changes through Forward to a
 * method of state_. Show goes the other way and copies the state's Swiss page into the controls.
 * Since writing to a control can fire the same signals as the user does, Show raises busy_ for as
 * long as it writes. The controls must exist before Connect runs, so it is called last in the
 * constructor.
 */
#include "program/wizards/windows/SwissPairsPage.h"

#include "program/foundation/windows/DialogParts.h"
#include "program/wizards/MovementWizardState.h"
#include "program/wizards/windows/WizardControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {}  // namespace

SwissPairsPage::SwissPairsPage(MovementWizardState& state, Prompter& prompter, QWidget* parent)
    : WizardPageWidget(state, prompter, parent)
{
    setObjectName(QStringLiteral("SwissPairsFrame"));
    // The bar's limits come from SwissPage, so the range is defined in one place.
    SwissTablesScroll = WizardScroller(this, "SwissTablesScroll", SwissPage::kMinimumTables, SwissPage::kMaximumTables);
    SwissTables = NamedLabel(this, QStringLiteral("SwissTables"), QString());
    // The lower limit of 1 is only a starting value; Show replaces it with the minimum that the
    // current settings allow.
    SwissBpmScroll = WizardScroller(this, "SwissBpmScroll", 1, SwissPage::kMaximumBoardsPerMatch);
    SwissBpMatch = NamedLabel(this, QStringLiteral("SwissBpMatch"), QString());
    SwissHabNoScroll =
        WizardScroller(this, "SwissHabNoScroll", SwissPage::kMinimumHighestBoard, SwissPage::kMaximumHighestBoard);
    SwissHabno = NamedLabel(this, QStringLiteral("SwissHabno"), QString());
    // The three buttons share this group box as parent, which is what makes them exclude one
    // another.
    auto* usage = new QGroupBox(QStringLiteral("Board usage"), this);
    oDuplicatedBoards =
        WizardNamed(new QRadioButton(QStringLiteral("Using duplicated boards."), usage), "oDuplicatedBoards");
    oSingleBox =
        WizardNamed(new QRadioButton(QStringLiteral("Tables play different board numbers."), usage), "oSingleBox");
    oBoxPerGroup =
        WizardNamed(new QRadioButton(QStringLiteral("Tables play same board numbers but from different boxes."), usage),
                    "oBoxPerGroup");
    auto* usageLayout = new QVBoxLayout(usage);
    usageLayout->addWidget(oDuplicatedBoards);
    usageLayout->addWidget(oSingleBox);
    usageLayout->addWidget(oBoxPerGroup);
    cbTriple = WizardNamed(new QCheckBox(QStringLiteral("Last table is a triple"), this), "cbTriple");
    auto* groupings = new QGroupBox(QStringLiteral("Table Groupings"), this);
    cbGroupings = WizardNamed(new QComboBox(groupings), "cbGroupings");
    oSwissSkipBoardsDealt =
        WizardNamed(new QCheckBox(QStringLiteral("Players don't play the boards they themselves set up."), groupings),
                    "oSwissSkipBoardsDealt");
    auto* groupingsLayout = new QVBoxLayout(groupings);
    groupingsLayout->addWidget(cbGroupings);
    groupingsLayout->addWidget(NamedLabel(
        groupings, QStringLiteral("GroupDef"),
        QStringLiteral("A table group is the number of tables which share the same boards in each round."), true));
    groupingsLayout->addWidget(oSwissSkipBoardsDealt);

    auto* numbers = new QGridLayout;
    const struct {
        const char* prompt;
        QLabel* value;
        QScrollBar* bar;
    } rows[] = {{"Number of tables:", SwissTables, SwissTablesScroll},
                {"Boards per match:", SwissBpMatch, SwissBpmScroll},
                {"Highest available board number in any one box of boards:", SwissHabno, SwissHabNoScroll}};
    int row = 0;
    for (const auto& r : rows) {
        numbers->addWidget(new QLabel(QString::fromLatin1(r.prompt), this), row, 0);
        numbers->addWidget(r.value, row, 1);
        numbers->addWidget(r.bar, row, 2);
        ++row;
    }
    // Column 3 is empty and takes the spare width, so prompts, values and bars stay close together
    // at the left.
    numbers->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numbers);
    layout->addWidget(usage);
    layout->addWidget(cbTriple);
    layout->addWidget(groupings);
    layout->addStretch(1);
    Connect();
}

// Each handler captures its value and gives Forward a closure to run, so the handlers hold no
// wizard rules of their own. The scroll bars do not set the labels beside them; those texts come
// from the state when Show runs.
void SwissPairsPage::Connect()
{
    connect(SwissTablesScroll, &QScrollBar::valueChanged, this,
            [this](int value) { Forward([this, value] { state_.SwissTablesScrolled(value); }); });
    connect(SwissBpmScroll, &QScrollBar::valueChanged, this,
            [this](int value) { Forward([this, value] { state_.SwissBoardsPerMatchScrolled(value); }); });
    connect(SwissHabNoScroll, &QScrollBar::valueChanged, this,
            [this](int value) { Forward([this, value] { state_.SwissHighestBoardScrolled(value); }); });
    const struct {
        QRadioButton* button;
        SwissBoardUsage usage;
    } usages[] = {{oDuplicatedBoards, SwissBoardUsage::CommonSet},
                  {oSingleBox, SwissBoardUsage::SingleBox},
                  {oBoxPerGroup, SwissBoardUsage::BoxPerGroup}};
    for (const auto& u : usages) {
        // Copied into a local so that the handler captures the value itself; the usages array is
        // gone once Connect returns.
        const SwissBoardUsage usage = u.usage;
        connect(u.button, &QRadioButton::toggled, this, [this, usage](bool on) {
            // Changing the usage toggles two buttons, one off and one on. Only the one switched on
            // is forwarded, so the state receives a single change.
            if (on)
                Forward([this, usage] { state_.SetSwissUsage(usage); });
        });
    }
    connect(cbTriple, &QCheckBox::toggled, this,
            [this](bool on) { Forward([this, on] { state_.SetSwissTriple(on); }); });
    // The activated signal fires for a user's choice only. Show can therefore clear, refill and
    // select in this list without passing an index back to the state.
    connect(cbGroupings, &QComboBox::activated, this,
            [this](int index) { Forward([this, index] { state_.SwissGroupingChosen(index); }); });
    connect(oSwissSkipBoardsDealt, &QCheckBox::toggled, this,
            [this](bool on) { Forward([this, on] { state_.SetSwissSkipDealt(on); }); });
}

void SwissPairsPage::Show()
{
    // The earlier value is put back at the end rather than false, so a Show that runs inside
    // another busy stretch does not end it too soon.
    const bool wasBusy = busy_;
    busy_ = true;
    const SwissPage& page = state_.Swiss();
    SwissTablesScroll->setValue(page.Tables());
    SwissTables->setText(QString::number(page.Tables()));
    // The minimum is set before the value, because a scroll bar clamps its value to the current
    // range. If the minimum drops from 4 to 2 and the new value is 2, the other order would leave
    // the bar at 4.
    SwissBpmScroll->setMinimum(page.BoardsPerMatchMinimum());
    SwissBpmScroll->setValue(page.BoardsPerMatch());
    SwissBpMatch->setText(QString::number(page.BoardsPerMatch()));
    SwissHabNoScroll->setValue(page.HighestBoard());
    SwissHabno->setText(QString::number(page.HighestBoard()));
    // Checking one button clears the other two, so no explicit unchecking is needed.
    switch (page.Usage()) {
    case SwissBoardUsage::CommonSet:
        oDuplicatedBoards->setChecked(true);
        break;
    case SwissBoardUsage::SingleBox:
        oSingleBox->setChecked(true);
        break;
    case SwissBoardUsage::BoxPerGroup:
        oBoxPerGroup->setChecked(true);
        break;
    }
    cbTriple->setChecked(page.Triple());
    // The groupings are rebuilt each time instead of being compared with the old ones. The
    // selection has to follow the loop, since an index cannot be selected before its item exists.
    cbGroupings->clear();
    for (const SwissGrouping& g : page.Groupings())
        cbGroupings->addItem(g.text, g.data);
    cbGroupings->setCurrentIndex(page.ChosenGrouping());
    // Whether the box can be used and whether it is ticked are set separately, so a greyed box
    // still shows the value held in the state.
    EnableOrSayWhy(*oSwissSkipBoardsDealt,
                   page.SkipDealtEnabled()
                       ? QString()
                       : QStringLiteral("Only when the boards of a match divide evenly among the tables passing them "
                                        "along."));
    oSwissSkipBoardsDealt->setChecked(page.SkipDealt());
    busy_ = wasBusy;
}

}  // namespace qm
