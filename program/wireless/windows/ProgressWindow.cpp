/*
 * Paints a wireless session's progress as a coloured grid with a legend, a list of results that
 * were not stored and a box that keeps the window on top. The constructor builds the widgets but
 * leaves the grid empty; Refresh copies texts and colours from the WirelessProgress model, which
 * the window only reads. Open calls Refresh before it shows the window, and places it only the
 * first time. Ticking or unticking the box goes through SetOnTop.
 */
#include "program/wireless/windows/ProgressWindow.h"
#include "program/foundation/windows/DialogParts.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

// Legend colours come from ColourOf, as the grid's do, so the two cannot differ. Without
// autoFillBackground the label would not paint its Window colour.
QLabel* ProgressSample(const QString& text, ProgressColour colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, frmProgress::ColourOf(colour));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    return label;
}

}  // namespace

// The model is kept by reference and must outlive the window.
frmProgress::frmProgress(const WirelessProgress& progress, QWidget* parent)
    : QWidget(parent, Qt::Window), progress_(progress)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Session Status"));
    pGrid = new QTableWidget(this);
    SetTabStops(*pGrid, TabStops::Once);
    pGrid->horizontalHeader()->hide();
    pGrid->verticalHeader()->hide();
    pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pGrid->setSelectionMode(QAbstractItemView::NoSelection);
    pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SampleNotStarted = ProgressSample(QStringLiteral("Round not started"), ProgressColour::kNotStarted, this);
    SampleInProgress = ProgressSample(QStringLiteral("In progress"), ProgressColour::kInProgress, this);
    SampleFinished = ProgressSample(QStringLiteral("Completed"), ProgressColour::kCompleted, this);
    SampleSkip = ProgressSample(QStringLiteral("No Play"), ProgressColour::kNoPlay, this);
    cbLock = new QCheckBox(QStringLiteral("Lock On Top"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pGrid, 1);
    auto* legend = new QHBoxLayout;
    for (QLabel* sample : {SampleNotStarted, SampleInProgress, SampleFinished, SampleSkip})
        legend->addWidget(sample);
    layout->addLayout(legend);
    lblNotStored = new QLabel(this);
    lblNotStored->setObjectName(QStringLiteral("lblNotStored"));
    lblNotStored->setWordWrap(true);
    lblNotStored->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblNotStored->hide();
    layout->addWidget(lblNotStored);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(
        new QLabel(QStringLiteral("Cells for rounds not yet completed show boards still to be scored."), this), 1);
    bottom->addWidget(cbLock);
    layout->addLayout(bottom);
    resize(480, 300);

    connect(cbLock, &QCheckBox::toggled, this, [this](bool on) { SetOnTop(on); });
}

// Completed and owned share one green. The return after the switch covers a value outside the
// enumerators with the same grey as no play.
QColor frmProgress::ColourOf(ProgressColour colour)
{
    switch (colour) {
    case ProgressColour::kHeading:
        return QColor(208, 208, 208);
    case ProgressColour::kNoPlay:
        return QColor(192, 192, 192);
    case ProgressColour::kNotStarted:
        return QColor(255, 255, 255);
    case ProgressColour::kInProgress:
        return QColor(255, 255, 0);
    case ProgressColour::kCompleted:
    case ProgressColour::kOwned:
        return QColor(0, 255, 0);
    case ProgressColour::kNotOwned:
        return QColor(255, 0, 0);
    }
    return QColor(192, 192, 192);
}

// Row 0 and column 0 of the model are headings held as ordinary cells, which is why the table's
// own headers are hidden.
void frmProgress::Refresh()
{
    pGrid->setRowCount(progress_.rows());
    pGrid->setColumnCount(progress_.columns());
    for (int r = 0; r < progress_.rows(); ++r)
        for (int c = 0; c < progress_.columns(); ++c) {
            const ProgressCell& cell = progress_.cell(r, c);
            // Items are made once and reused by later calls, so every property below is set again
            // each time.
            QTableWidgetItem* item = pGrid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                pGrid->setItem(r, c, item);
            }
            item->setText(cell.text);
            item->setBackground(ColourOf(cell.colour));
            item->setForeground(QColor(Qt::black));
            if (r == 0 || c == 0)
                item->setTextAlignment(Qt::AlignCenter);
            QFont font = item->font();
            // Bold is also switched off here. Only column 0 below the top row has it.
            font.setBold(c == 0 && r > 0);
            item->setFont(font);
        }
    const QStringList& notStored = progress_.NotStored();
    lblNotStored->setText(notStored.isEmpty() ? QString()
                                              : QStringLiteral("Results not stored:\n") + notStored.join(u'\n'));
    lblNotStored->setVisible(!notStored.isEmpty());
}

void frmProgress::Open()
{
    Refresh();
    if (placed_) {
        show();
        if (cbLock->isChecked())
            SetOnTop(true);
        raise();
        activateWindow();
        return;
    }
    placed_ = true;
    // Ticking the box runs SetOnTop while the window is still hidden, so the flag is in place
    // before the first show.
    cbLock->setChecked(true);
    show();
    // The frame's size is known only once the window is shown, so placing comes after show.
    // QRect::right() is left + width - 1, hence the + 1: in an area 1920 wide from 0, a frame 480
    // wide goes to 1919 + 1 - 480 = 1440.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        move(area.right() + 1 - size.width(), area.bottom() + 1 - size.height());
    }
    raise();
}

void frmProgress::SetOnTop(bool onTop)
{
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing a window flag hides a visible window, so its visibility and position are noted
    // first and restored afterwards. A hidden window stays hidden.
    const bool shown = isVisible();
    const QPoint where = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    move(where);
    if (shown)
        show();
}

}  // namespace qm
