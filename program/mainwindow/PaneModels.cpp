/*
 * Turns a collected grid and a positions text into Qt item models. SetGrid and SetText replace the
 * whole content between beginResetModel and endResetModel, so that attached views drop their old
 * indexes and read everything afresh. Both models are flat: a valid parent has no rows or columns.
 */
#include "program/mainwindow/PaneModels.h"

namespace qm {

void ScoreGridModel::SetGrid(CollectedGrid grid)
{
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void ScoreGridModel::Clear()
{
    SetGrid(CollectedGrid());
}

int ScoreGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(grid_.rows.size());
}

int ScoreGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(grid_.columns.size());
}

QVariant ScoreGridModel::data(const QModelIndex& index, int role) const
{
    // Turns away indexes of another model or out of range, since the cells are read unchecked
    // below. A row must still hold a cell for every column.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == Qt::DisplayRole) {
        const QString& cell = grid_.rows[std::size_t(index.row())].cells[index.column()];
        if (cell.isEmpty())
            return grid_.matchPoints ? QStringLiteral("-") : QString();
        return cell;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
}

QVariant ScoreGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (std::size_t(section) >= grid_.columns.size())
            return QVariant();
        return grid_.columns[std::size_t(section)].board;
    }
    if (std::size_t(section) >= grid_.rows.size())
        return QVariant();
    return grid_.rows[std::size_t(section)].idText;
}

void PositionsModel::SetText(const QString& text)
{
    beginResetModel();
    text_ = text;
    // Splitting an empty string would give one empty line, so empty text is handled apart and
    // gives no rows. Text that ends in CR LF does give a last, empty row.
    lines_ = text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    endResetModel();
}

int PositionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant PositionsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == Qt::DisplayRole)
        return lines_[index.row()];
    return QVariant();
}

}  // namespace qm
