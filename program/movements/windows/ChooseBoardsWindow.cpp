/*
 * Builds a dialog with two scroll bars, one for the first board number and one for the box, each
 * echoed in a label. Initialise reads the movement's present choice and sets the limits of the
 * bars; from then on a move of either bar goes through ShowFirstBoard or ShowBox, which store the
 * value in a public field for the caller and rewrite the label. Initialise has to run before each
 * showing, since it also resets Cancelled and the board count that the label is worked out from.
 */
#include "program/movements/windows/ChooseBoardsWindow.h"

#include "program/competition/EventLimits.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/movements/windows/OkCancelRow.h"
#include "program/movements/Movement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

// The boards a movement may start from in one box: a Swiss match takes what the
// box holds, any other movement a box of 36.
constexpr int kBoxOfBoards = 36;
constexpr int kHighestBox = kMaxBoardBox;

// Makes a vertical bar whose values grow towards the top. Qt puts a scroll bar's minimum at the
// top, hence the inverted appearance; with the controls not inverted, the Up key raises the value
// too.
QScrollBar* UpwardScroll(QWidget* parent, const QString& name)
{
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setObjectName(name);
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(false);
    // It sets a value of its own: Tab stops on it and the arrow keys step it.
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

}  // namespace

frmChooseBoards::frmChooseBoards(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChooseBoards"));
    BoardNoFrame = new QGroupBox(this);
    BoardNoFrame->setObjectName(QStringLiteral("BoardNoFrame"));
    FirstBoardScroll = UpwardScroll(BoardNoFrame, QStringLiteral("FirstBoardScroll"));
    lbFirstBoard = NamedLabel(BoardNoFrame, QStringLiteral("lbFirstBoard"), QString());
    BoardNosCaption = NamedLabel(BoardNoFrame, QStringLiteral("BoardNosCaption"), QStringLiteral("Use board numbers"));
    BoxNoScroll = UpwardScroll(this, QStringLiteral("BoxNoScroll"));
    BoxNoScroll->setRange(0, kHighestBox);
    lbBoxNo = NamedLabel(this, QStringLiteral("lbBoxNo"), QString());
    BoxNoCaption =
        NamedLabel(this, QStringLiteral("BoxNoCaption"), QStringLiteral("Use board box (blank for default)"));

    auto* boards = new QHBoxLayout(BoardNoFrame);
    boards->addWidget(BoardNosCaption);
    boards->addWidget(lbFirstBoard);
    boards->addWidget(FirstBoardScroll);
    auto* box = new QHBoxLayout;
    box->addWidget(BoxNoCaption);
    box->addWidget(lbBoxNo);
    box->addWidget(BoxNoScroll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BoardNoFrame);
    layout->addLayout(box);
    // OkCancelRow creates both buttons and fills in the OK and Cancel pointers, which hold nothing
    // usable before this call.
    layout->addLayout(OkCancelRow(*this, OK, Cancel, Cancelled));

    connect(FirstBoardScroll, &QScrollBar::valueChanged, this, &frmChooseBoards::ShowFirstBoard);
    connect(BoxNoScroll, &QScrollBar::valueChanged, this, &frmChooseBoards::ShowBox);
}

void frmChooseBoards::Initialise(const cMovement& movement, int section, int session)
{
    setWindowTitle(QStringLiteral("Select boards to use in ") + SectionLetter(section) + QStringLiteral(" section, ")
                   + OrdinalSuffix(session, true) + QStringLiteral(" Session"));
    // Escape rejects the dialog without touching this flag, so it must be true before each
    // showing.
    Cancelled = true;
    BoardsInMovement = movement.TotalBoards();
    singleBoard_ = BoardsInMovement == 1;
    FirstBoard = 1;
    const int cap = movement.IsSwissPairs() ? movement.BoardsPerBox() : kBoxOfBoards;
    // Several boxes, or a movement that needs the whole box, start at board 1.
    const bool choose = !movement.UsesMultipleBoxes() && cap > BoardsInMovement;
    // With no choice to make the frame is hidden and FirstBoard stays 1: 36 boards out of a box of
    // 36 fail the test, 24 pass it.
    BoardNoFrame->setVisible(choose);
    if (choose) {
        FirstBoard = movement.FirstBoardNo();
        BoardNosCaption->setText(singleBoard_ ? QStringLiteral("Use board number")
                                              : QStringLiteral("Use board numbers"));
        // Setting a range can itself move the value, which would call ShowFirstBoard with a
        // passing number.
        const QSignalBlocker quiet(FirstBoardScroll);
        FirstBoardScroll->setRange(1, cap - BoardsInMovement);
        FirstBoardScroll->setValue(FirstBoard);
    }
    // Called outright, because the bar's signal was blocked or the bar was not touched at all.
    ShowFirstBoard(FirstBoard);
    const QSignalBlocker quiet(BoxNoScroll);
    // The movement's boxes move together: its first box goes no higher than keeps its
    // last at the last box of boards.
    BoxNoScroll->setRange(0, std::max(0, kHighestBox - (movement.MaxBoxNo() - movement.FirstBoxNo())));
    BoxNoScroll->setValue(movement.FirstBoxNo());
    // Read back from the bar, which has brought the value within the range just set, so that
    // boxNo, label and bar agree.
    ShowBox(BoxNoScroll->value());
}

// Also the slot of FirstBoardScroll. With 24 boards and first board 5 the label reads 5-28; a
// movement of one board shows the bare number. BoardsInMovement and singleBoard_ must be set
// before it runs.
void frmChooseBoards::ShowFirstBoard(int first)
{
    FirstBoard = first;
    lbFirstBoard->setText(singleBoard_ ? QString::number(first)
                                       : QStringLiteral("%1-%2").arg(first).arg(first + BoardsInMovement - 1));
}

void frmChooseBoards::ShowBox(int box)
{
    boxNo = box;
    lbBoxNo->setText(SectionPrefix(box));
}

}  // namespace qm
