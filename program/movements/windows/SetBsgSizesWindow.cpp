/*
 * Lets the user change how many boards each set has, one group of board sets to a row. Initialise
 * copies the groups out of the movement; the plus and minus buttons change only those copies
 * through Step, and the totals are worked out from them. Confirm alone writes the counts back and
 * has the movement rebuild its board range table. The slider picks which groups fill the fixed
 * number of rows, and GroupInRow turns a row into its group for drawing and stepping alike.
 */
#include "program/movements/windows/SetBsgSizesWindow.h"

#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/movements/Movement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {

// MinBps is the floor: with a minimum of 2, a group at 3 boards a set can still go down and one at
// 2 cannot.
void ShowDecrement(QPushButton& button, const cBoardSetGroup& group)
{
    EnableOrSayWhy(button, group.BoardsPerSet > group.MinBps
                               ? QString()
                               : QStringLiteral("These sets already have the fewest boards they can."));
}

void ShowIncrement(QPushButton& button, bool allowed)
{
    EnableOrSayWhy(button, allowed ? QString() : QStringLiteral("One more board a set would make too many boards."));
}

}  // namespace

frmSetBsgSizes::frmSetBsgSizes(const Trace* trace, QWidget* parent) : QDialog(parent), trace_(trace)
{
    setObjectName(QStringLiteral("frmSetBsgSizes"));
    setWindowTitle(QStringLiteral("Set board counts"));
    auto* required =
        NamedLabel(this, QStringLiteral("lbRequiredCaption"), QStringLiteral("Total number of boards required:"));
    lbBoardsRequired = NamedLabel(this, QStringLiteral("lbBoardsRequired"), QString());
    lbDurationCaption =
        NamedLabel(this, QStringLiteral("lbDurationCaption"), QStringLiteral("Competition duration (boards):"));
    lbDuration = NamedLabel(this, QStringLiteral("lbDuration"), QString());
    auto* rows = new QGridLayout;
    // The rows are made once and reused for whichever groups are in view. Object names count from
    // 1, the arrays from 0.
    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i + 1);
        Description[i] = NamedLabel(this, QStringLiteral("Description") + n, QString());
        Decrement[i] = NamedButton(this, QStringLiteral("Decrement") + n, QStringLiteral("-"));
        Increment[i] = NamedButton(this, QStringLiteral("Increment") + n, QStringLiteral("+"));
        rows->addWidget(Description[i], i, 0);
        rows->addWidget(Decrement[i], i, 1);
        rows->addWidget(Increment[i], i, 2);
        // The row index is captured by value, as i is gone by the time of a click; Step finds the
        // group that the row shows at that moment.
        connect(Decrement[i], &QPushButton::clicked, this, [this, i] { Step(i, -1); });
        connect(Increment[i], &QPushButton::clicked, this, [this, i] { Step(i, 1); });
    }
    Slider = new QScrollBar(Qt::Vertical, this);
    Slider->setObjectName(QStringLiteral("Slider"));
    // The first groups at the top.
    Slider->setInvertedAppearance(true);
    rows->addWidget(Slider, 0, 3, kRows, 1);
    btnOK = NamedButton(this, QStringLiteral("btnOK"), QStringLiteral("OK"));
    btnOK->setDefault(true);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    auto* totals = new QGridLayout;
    totals->addWidget(required, 0, 0);
    totals->addWidget(lbBoardsRequired, 0, 1);
    totals->addWidget(lbDurationCaption, 1, 0);
    totals->addWidget(lbDuration, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(totals);
    layout->addLayout(rows);
    layout->addLayout(buttons);

    // DrawRows ignores the value sent and reads the slider itself.
    connect(Slider, &QScrollBar::valueChanged, this, &frmSetBsgSizes::DrawRows);
    connect(btnOK, &QPushButton::clicked, this, &frmSetBsgSizes::Confirm);
    connect(Cancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        reject();
    });
}

// The movement is kept by address and not owned, so it must outlive this use of the dialog.
void frmSetBsgSizes::Initialise(cMovement& movement)
{
    Cancelled = true;
    movement_ = &movement;
    groups_.clear();
    // Working on clones is what lets Cancel leave the movement as it was. Their order is kept,
    // since Confirm takes a group's number from its position.
    for (const cBoardSetGroup& group : movement.BoardSetGroups())
        groups_.push_back(group.Clone());
    // Comes after movement_ and groups_ are set, because it reads both.
    ShowTotals();
    const int count = static_cast<int>(groups_.size());
    const QSignalBlocker quiet(Slider);
    // The slider's value is the group in the first row.
    Slider->setVisible(count > kRows);
    // The highest value puts the last group in the last row: with two groups more than rows, the
    // range is 1 to 3. When all of them fit, it is fixed at 1 and row 0 shows group 1.
    Slider->setRange(1, count > kRows ? count + 1 - kRows : 1);
    Slider->setValue(1);
    // Drawn directly, as the slider's signals are blocked and its value may not have changed
    // anyway.
    DrawRows();
}

// With the slider at 3, row 0 is group 3, held at index 2; a row past the last group gives null.
// The pointer leads into groups_, so it must not be kept across Initialise, which refills that
// list.
cBoardSetGroup* frmSetBsgSizes::GroupInRow(int row)
{
    const int g = Slider->value() + row;  // 1-based
    return g >= 1 && g <= static_cast<int>(groups_.size()) ? &groups_[static_cast<size_t>(g) - 1] : nullptr;
}

void frmSetBsgSizes::DrawRows()
{
    for (int i = 0; i < kRows; ++i) {
        const cBoardSetGroup* group = GroupInRow(i);
        // With fewer groups than rows, the spare rows are hidden whole, and their old text and
        // button states do not matter.
        Description[i]->setVisible(group != nullptr);
        Decrement[i]->setVisible(group != nullptr);
        Increment[i]->setVisible(group != nullptr);
        if (!group)
            continue;
        ShowDecrement(*Decrement[i], *group);
        ShowIncrement(*Increment[i], Total() + group->BsRoundsPlayed().Count() < kMostBoards);
        DescribeRow(i);
    }
}

// The stanza number is the group's place in the whole list, not its row: slider 3 and row 1 give
// Stanza 4.
void frmSetBsgSizes::DescribeRow(int row)
{
    const cBoardSetGroup* group = GroupInRow(row);
    if (!group)
        return;
    const cIntegerList rounds = group->BsRoundsPlayed();
    Description[row]->setText(QStringLiteral("Stanza %1: Played over ").arg(Slider->value() + row)
                              + CountText(rounds.Count(), QStringLiteral("round"), QStringLiteral("rounds"), true)
                              + u'(' + rounds.ToPrettyString() + QStringLiteral("). ")
                              + CountText(group->BoardsPerSet, QStringLiteral("board"), QStringLiteral("boards"), true)
                              + QStringLiteral(" per set."));
}

// Adds up boards per set times group size over the working copies, so it follows unconfirmed
// changes. Groups of 7 at 3 boards and 4 at 2 boards come to 21 + 8 = 29.
int frmSetBsgSizes::Total() const
{
    int total = 0;
    for (const cBoardSetGroup& group : groups_)
        total += group.BoardsPerSet * group.GroupSize();
    return total;
}

void frmSetBsgSizes::ShowTotals()
{
    lbBoardsRequired->setText(QString::number(Total()));
    // Teams without match play: the boards each team plays.
    const bool duration = movement_ && movement_->MovementFormat() == SeatingFormat::kOtherTeams;
    lbDurationCaption->setVisible(duration);
    lbDuration->setVisible(duration);
    int boards = 0;
    // Counts rounds rather than sets: 6 rounds at 3 boards and 2 rounds at 4 make 18 + 8 = 26. The
    // sum is worked out even when its label is hidden.
    for (const cBoardSetGroup& group : groups_)
        boards += group.BsRoundsPlayed().Count() * group.BoardsPerSet;
    lbDuration->setText(QString::number(boards));
}

// Each click settles only its own button; the others keep their state until the
// slider draws the rows again.
void frmSetBsgSizes::Step(int row, int by)
{
    cBoardSetGroup* group = GroupInRow(row);
    // An empty row does nothing, and a minus step at or below the minimum is refused.
    if (!group || (by < 0 && group->BoardsPerSet <= group->MinBps))
        return;
    // The addition is done in int, so the result is cast back to the 16-bit field.
    group->BoardsPerSet = static_cast<qint16>(group->BoardsPerSet + by);
    DescribeRow(row);
    ShowTotals();
    if (by > 0)
        ShowIncrement(*Increment[row], Total() + group->BsRoundsPlayed().Count() < kMostBoards);
    else
        ShowDecrement(*Decrement[row], *group);
}

// Writes every group back, changed or not, under its 1-based number.
void frmSetBsgSizes::Confirm()
{
    Cancelled = false;
    if (movement_) {
        for (int g = 1; g <= static_cast<int>(groups_.size()); ++g)
            movement_->SetGroupBps(g, groups_[static_cast<size_t>(g) - 1].BoardsPerSet);
        if (trace_)
            trace_->TraceLine(QStringLiteral("frmSetBsgSizes::btnOK_Click Making board range table."));
        // Runs after the loop so that the table is made once, with all the new counts in place.
        movement_->MakeBoardRangeTable();
    }
    accept();
}

}  // namespace qm
