/*
 * Offers a match length on a scroll bar with the number shown beside it. The bar holds the only
 * copy of the value: its signal updates the label, and BoardsPerMatch reads the bar once the
 * dialog has closed.
 */
#include "program/movements/windows/NewBpmWindow.h"

#include "program/foundation/windows/DialogParts.h"
#include "program/movements/windows/OkCancelRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {
constexpr int kShortest = 1;
constexpr int kLongest = 20;
}  // namespace

frmNewBpm::frmNewBpm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewBpm"));
    setWindowTitle(QStringLiteral("Match Length for Next Session"));
    Prompt = NamedLabel(this, QStringLiteral("Prompt"), QStringLiteral("Boards per match in the next session:"));
    SwissBpmScroll = new QScrollBar(Qt::Vertical, this);
    SwissBpmScroll->setObjectName(QStringLiteral("SwissBpmScroll"));
    // The range is set before the signal is connected, so the label stays blank until Initialise
    // fills it.
    SwissBpmScroll->setRange(kShortest, kLongest);
    SwissBpmScroll->setFocusPolicy(Qt::StrongFocus);  // the arrow keys step it
    // Up the bar, its upper arrow and the Up key give more boards.
    CountUpwards(*SwissBpmScroll);
    SwissBpMatch = NamedLabel(this, QStringLiteral("SwissBpMatch"), QString());

    auto* value = new QHBoxLayout;
    value->addWidget(Prompt);
    value->addWidget(SwissBpMatch);
    value->addWidget(SwissBpmScroll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(value);
    layout->addLayout(OkCancelRow(*this, OK, Cancel, Cancelled));

    connect(SwissBpmScroll, &QScrollBar::valueChanged, this,
            [this](int boards) { SwissBpMatch->setText(QString::number(boards)); });
}

void frmNewBpm::Initialise(int totalBoards)
{
    Cancelled = true;
    // A total outside the range starts at the nearer end: 24 becomes 20, 0 becomes 1, and 8 stays
    // 8.
    SwissBpmScroll->setValue(std::clamp(totalBoards, kShortest, kLongest));
    // Written directly, since setValue emits nothing when the bar already stands at that value.
    SwissBpMatch->setText(QString::number(SwissBpmScroll->value()));
    SwissBpmScroll->setFocus();
}

int frmNewBpm::BoardsPerMatch() const
{
    return SwissBpmScroll->value();
}

}  // namespace qm
