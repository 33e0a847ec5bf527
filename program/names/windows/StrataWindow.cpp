/*
 * Edits the strata of an event's players in a table with one row per player, using a single combo
 * box laid over the current stratum cell. Initialise fills the box and the rows, then starts a
 * timer so that Arrange sizes the columns and places the box from the event loop. A choice goes
 * only into the cell, as text and as a number under Qt::UserRole, until OK runs Store, which
 * copies the numbers to the competitors. busy_ mutes CellChanged and Picked while the code itself
 * changes the table.
 */
#include "program/names/windows/StrataWindow.h"

#include "platform/StoredValues.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/windows/DialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kStrataNumberColumn = 0;
constexpr int kStrataNameColumn = 1;
constexpr int kStrataStratumColumn = 2;
// 800, 1000 and 800 twips at 15 twips a pixel; the name column takes the rest.
constexpr int kStrataNarrowColumn = 53;
constexpr int kStrataMinNameColumn = 67;
// Pixels held back from the name column: with a viewport of 360 and both narrow columns at 53, the
// names get 360 - 53 - 53 - 24 = 230.
constexpr int kStrataSpare = 24;

}  // namespace

frmStrata::frmStrata(cResult& results, QWidget* parent)
    : QDialog(parent), results_(results), strata_(results, results.services().calculators)
{
    setObjectName(QStringLiteral("frmStrata"));
    setWindowTitle(QStringLiteral("Strata"));
    StratumList = new QTableWidget(0, 3, this);
    // Its one column chosen in has a list of its own, which the arrows move from row to
    // row: Tab leaves the table.
    SetTabStops(*StratumList, TabStops::Once);
    StratumList->setObjectName(QStringLiteral("StratumList"));
    StratumList->verticalHeader()->hide();
    StratumList->setSelectionMode(QAbstractItemView::SingleSelection);
    StratumList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StratumList->setMinimumSize(360, 300);
    // A child of the viewport, not of the table, because PlacePicker positions it with visualRect,
    // which answers in viewport coordinates.
    cbInputBox = new QComboBox(StratumList->viewport());
    cbInputBox->setObjectName(QStringLiteral("cbInputBox"));
    cbInputBox->hide();
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // With an interval of 0 this fires once, when control is back in the event loop, so Arrange
    // does not run inside Initialise.
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("ButtonFrame"));
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StratumList, 1);
    layout->addLayout(buttons);

    connect(StratumList, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { CellChanged(row, column); });
    // activated comes only from the user's choice, not from setCurrentIndex, so PlacePicker can
    // preselect an entry without Picked writing to the cell.
    connect(cbInputBox, &QComboBox::activated, this, [this](int index) { Picked(index); });
    connect(Timer1, &QTimer::timeout, this, [this] { Arrange(); });
    connect(OK, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmStrata::Initialise()
{
    busy_ = true;
    cbInputBox->clear();
    // Strata count from 1 while combo indexes count from 0, so the number travels as item data:
    // index 0 carries stratum 1.
    for (int k = 1; k <= strata_.MaxStratum(); ++k)
        cbInputBox->addItem(strata_.StratumDescription(k), k);
    cbInputBox->hide();
    busy_ = false;
    const bool listed = RefreshList();
    Timer1->start();
    return listed;
}

bool frmStrata::RefreshList()
{
    busy_ = true;
    const bool individual = results_.competition().Individual();
    StratumList->setHorizontalHeaderLabels({QStringLiteral("No."),
                                            individual ? QStringLiteral("Name") : QStringLiteral("Names"),
                                            QStringLiteral("Stratum")});
    StratumList->setRowCount(0);
    listed_.clear();
    bool defaulted = false;
    // Adds one player's row; second selects the partner's name and stratum. An invalid stratum is
    // replaced in the competitor itself, not just in the cell, so Cancel does not undo it.
    const auto addRow = [&](const CompetitorPtr& competitor, bool second) {
        qint16 stratum = competitor->Stratum(second);
        if (!strata_.IsValidStratum(stratum)) {
            stratum = static_cast<qint16>(strata_.DefaultStratum());
            competitor->SetStratum(second, stratum);
            defaulted = true;
        }
        const int row = StratumList->rowCount();
        StratumList->insertRow(row);
        StratumList->setItem(row, kStrataNumberColumn, new QTableWidgetItem(competitor->IDString(0)));
        StratumList->setItem(row, kStrataNameColumn,
                             new QTableWidgetItem(second ? competitor->Player2Name : competitor->Player1Name));
        auto* cell = new QTableWidgetItem(strata_.StratumDescription(stratum));
        // The number behind the description: PlacePicker finds the combo entry by it and Store
        // writes it back, so it must change together with the text.
        cell->setData(Qt::UserRole, int(stratum));
        cell->setTextAlignment(Qt::AlignCenter);
        StratumList->setItem(row, kStrataStratumColumn, cell);
    };
    for (const CompetitorPtr& competitor : results_.GetCompetitorSet(4, 0, 0, -1, false)) {
        // Pushed once per competitor even when a pair takes two rows; CompetitorOfRow relies on
        // this order.
        listed_.push_back(competitor);
        addRow(competitor, false);
        if (!individual)
            addRow(competitor, true);
    }
    // Defaults stored while filling stay whatever the director answers.
    if (defaulted)
        if (MainWindowHooks* window = results_.services().window)
            window->SetFileChanged();
    busy_ = false;
    SomeKnownPlayers = StratumList->rowCount() > 0;
    return SomeKnownPlayers;
}

// The narrow columns get their final widths first, since RestForNames subtracts their actual
// widths to size the name column.
void frmStrata::Arrange()
{
    busy_ = true;
    StratumList->setColumnWidth(kStrataNumberColumn, kStrataNarrowColumn);
    StratumList->setColumnWidth(kStrataStratumColumn, kStrataNarrowColumn);
    // A narrow column is widened to its caption in a larger font.
    WidenToCaptions(*StratumList->horizontalHeader());
    StratumList->setColumnWidth(kStrataNameColumn, std::max(RestForNames(), kStrataMinNameColumn));
    busy_ = false;
    if (StratumList->rowCount() > 0)
        StratumList->setCurrentCell(0, kStrataStratumColumn);
    // Needed besides setCurrentCell, which signals nothing when the list is empty or that cell is
    // already current.
    PlacePicker(true);
}

// Can come out below the minimum, even negative, in a narrow viewport, so both callers check it
// against kStrataMinNameColumn.
int frmStrata::RestForNames() const
{
    return StratumList->viewport()->width() - StratumList->columnWidth(kStrataNumberColumn)
           - StratumList->columnWidth(kStrataStratumColumn) - kStrataSpare;
}

void frmStrata::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (StratumList->columnWidth(kStrataNameColumn) > 0) {
        const int rest = RestForNames();
        if (rest >= kStrataMinNameColumn)
            StratumList->setColumnWidth(kStrataNameColumn, rest);
    }
    // The cell may have moved or changed size, so the box follows it; false leaves the entry it
    // shows as it is.
    PlacePicker(false);
}

void frmStrata::CellChanged(int row, int column)
{
    if (busy_ || row < 0)
        return;
    // Any other column sends the current cell to the stratum column of the same row; busy_ keeps
    // the signal this raises from entering here again.
    if (column != kStrataStratumColumn) {
        busy_ = true;
        StratumList->setCurrentCell(row, kStrataStratumColumn);
        busy_ = false;
    }
    PlacePicker(true);
}

// Lays the box over the current stratum cell, or hides it when there is none. selectStratum also
// makes it show the cell's stratum; a number not in the box leaves its entry unchanged.
void frmStrata::PlacePicker(bool selectStratum)
{
    const int row = StratumList->currentRow();
    if (row < 0 || StratumList->currentColumn() != kStrataStratumColumn) {
        cbInputBox->hide();
        // Makes Picked ignore a choice while the box belongs to no row.
        pickerRow_ = -1;
        return;
    }
    pickerRow_ = row;
    const QRect cell = StratumList->visualRect(StratumList->model()->index(row, kStrataStratumColumn));
    cbInputBox->setGeometry(cell);
    if (selectStratum) {
        const int at = cbInputBox->findData(StratumList->item(row, kStrataStratumColumn)->data(Qt::UserRole));
        if (at >= 0)
            cbInputBox->setCurrentIndex(at);
    }
    cbInputBox->setEnabled(true);
    cbInputBox->show();
    cbInputBox->setFocus();
}

void frmStrata::Picked(int index)
{
    if (busy_ || pickerRow_ < 0 || index < 0)
        return;
    QTableWidgetItem* cell = StratumList->item(pickerRow_, kStrataStratumColumn);
    cell->setData(Qt::UserRole, cbInputBox->itemData(index));
    cell->setText(cbInputBox->itemText(index));
    cbInputBox->hide();
    // With the focus back in the table the arrow keys move the current cell, which brings the box
    // up again on the new row.
    StratumList->setFocus();
}

CompetitorPtr frmStrata::CompetitorOfRow(int row) const
{
    const bool individual = results_.competition().Individual();
    // Pairs take two rows each, so rows 4 and 5 both give entry 2; a row past the end gives null.
    const size_t at = static_cast<size_t>(individual ? row : row / 2);
    return at < listed_.size() ? listed_[at] : nullptr;
}

// Writes every row, changed or not, and then marks the file as changed. In a pairs event odd rows
// are the second player: row 5 sets the partner of entry 2.
void frmStrata::Store()
{
    const bool individual = results_.competition().Individual();
    for (int row = 0; row < StratumList->rowCount(); ++row)
        if (CompetitorPtr competitor = CompetitorOfRow(row))
            competitor->SetStratum(
                !individual && row % 2 == 1,
                static_cast<qint16>(StoredInt(StratumList->item(row, kStrataStratumColumn)->data(Qt::UserRole))));
    if (MainWindowHooks* window = results_.services().window)
        window->SetFileChanged();
}

}  // namespace qm
