/*
 * Small helpers that act on controls handed to them. AddListItem attaches a number to an entry and
 * SelectByItemData finds the entry again by that number. The two grid lookups turn a viewport
 * position into a row or column, and both move the grid's current cell on the way.
 * cGraphicalCheckbox keeps a button's caption in step with its checked state.
 */
#include "program/foundation/windows/ControlProcedures.h"

#include "platform/StoredValues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace qm {

void SelectAllText(QLineEdit* box)
{
    box->setSelection(0, static_cast<int>(box->text().size()));
}

void AddListItem(QComboBox* list, const QString& text, qint32 itemData)
{
    list->addItem(text, itemData);
}

void AddListItem(QListWidget* list, const QString& text, qint32 itemData)
{
    // Giving the list as parent appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, itemData);
}

bool SelectByItemData(QComboBox* list, qint32 value)
{
    for (int i = 0; i < list->count(); ++i) {
        if (StoredInt(list->itemData(i)) == value) {
            list->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool SelectByItemData(QListWidget* list, qint32 value)
{
    for (int i = 0; i < list->count(); ++i) {
        if (StoredInt(list->item(i)->data(Qt::UserRole)) == value) {
            list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

int WidthInsideScrollbar(const QWidget* control)
{
    // With a control 200 wide and a scroll bar of 17, this gives 200 - (17 + 7) = 176.
    return control->width() - (control->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, control) + 7);
}

namespace {

bool RowVisible(const QTableView* grid, int row)
{
    // A row partly scrolled off still counts: with its top at -10 and a height of 30, its bottom
    // is at 20, inside the viewport.
    if (grid->isRowHidden(row))
        return false;
    const int top = grid->rowViewportPosition(row);
    return top + grid->rowHeight(row) > 0 && top < grid->viewport()->height();
}

void SetCurrentCell(QTableView* grid, int row, int column)
{
    // NoUpdate moves the current cell without altering what is selected.
    if (QItemSelectionModel* selection = grid->selectionModel())
        selection->setCurrentIndex(grid->model()->index(row, column), QItemSelectionModel::NoUpdate);
}

}  // namespace

int GridRowAtY(QTableView* grid, int y)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return -1;
    // The view may scroll to a new current cell, so this comes before any row position is
    // measured. With no current cell, row 0 is used.
    if (model->columnCount() > 0)
        SetCurrentCell(grid, std::max(grid->currentIndex().row(), 0), 0);
    for (int row = 0; row < model->rowCount(); ++row) {
        // With rows 30 high from 0, y = 30 still gives row 0 and y = 31 gives row 1.
        if (RowVisible(grid, row) && grid->rowViewportPosition(row) + grid->rowHeight(row) >= y)
            return row;
    }
    return -1;
}

int GridColAtX(QTableView* grid, int x)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return 0;
    int firstVisible = -1;
    for (int row = 0; row < model->rowCount() && firstVisible < 0; ++row) {
        if (RowVisible(grid, row))
            firstVisible = row;
    }
    if (firstVisible < 0)
        return 0;
    SetCurrentCell(grid, firstVisible, std::max(grid->currentIndex().column(), 0));
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid->columnViewportPosition(column) + grid->columnWidth(column) >= x)
            return column;
    }
    return -1;
}

void cGraphicalCheckbox::Initialise(QAbstractButton* box, const QString& uncheckedCaption,
                                    const QString& checkedCaption)
{
    box_ = box;
    unchecked_ = uncheckedCaption;
    checked_ = checkedCaption;
    if (box_)
        box_->setCheckable(true);
}

void cGraphicalCheckbox::Clicked()
{
    // A null or destroyed button is passed over, since box_ clears itself when the button goes.
    if (box_)
        box_->setText(box_->isChecked() ? checked_ : unchecked_);
}

bool cGraphicalCheckbox::Value() const
{
    return box_ && box_->isChecked();
}

void cGraphicalCheckbox::SetValue(bool value)
{
    if (box_)
        box_->setChecked(value);
    // setChecked does not emit clicked, so the caption must be refreshed here.
    Clicked();
}

}  // namespace qm
