#pragma once
// The models behind the main window's panes. Each is filled whole from what
// its producer collected and holds nothing else.

#include "program/reports/ScoreGrid.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace qm {

// A row per competitor, a column per board; the identity texts and the board
// numbers are header data. An empty cell reads as the text grid shows it.
class ScoreGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetGrid(CollectedGrid grid);
    void Clear();
    const CollectedGrid& Grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CollectedGrid grid_;
};

// A row per line of the positions text (split at CR LF).
class PositionsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void SetText(const QString& text);
    const QString& Text() const { return text_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QString text_;
    QStringList lines_;
};

}  // namespace qm
