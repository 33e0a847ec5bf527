#pragma once
// The board list: one item per board of the session on show, with an icon that
// tells which boards still lack results, and the model the pane shows it through.

#include "program/reports/ScoreGrid.h"

#include <QAbstractListModel>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

class Prompter;
class Trace;

// The icons of the list, by index.
enum BoardIcon { kIconMissing = 1, kIconIncomplete = 2, kIconComplete = 3, kIconOtherSession = 4 };

struct BoardListItem {
    QString label;  // "B:7", or "7" in box 0
    int session = 0;
    int icon = kIconMissing;

    QString Key() const { return QStringLiteral("B") + label; }
    QString Text() const { return QStringLiteral("Board ") + label; }
    QString Tag() const { return QString::number(session) + QLatin1Char('!') + label; }
};

// The items, in the walk's order; none when no board of the session has a line.
std::vector<BoardListItem> BuildBoardList(const EventPaneQueries& q, const Trace* trace);

// The session, the board number and the box an item's tag names: the label's
// letters before ":" are the box (A 1, Z 26, AA 27), none is box 0.
struct BoardTagTarget {
    int session = 0;
    int board = 0;
    int box = 0;
};
BoardTagTarget ParseBoardTag(const QString& tag);

// A double-click on the item with this tag ("" when none is selected): the board
// whose result entry opens, of the current session or later; a completed
// session's board cannot be changed, which the prompter says.
std::optional<int> BoardListDoubleClick(const QString& tag, int currentSession, Prompter& prompter);

// The list's model: the text "Board " + label, the key, the tag and the icon index.
class BoardListModel : public QAbstractListModel {
public:
    enum Role { KeyRole = Qt::UserRole + 1, TagRole, IconRole };

    using QAbstractListModel::QAbstractListModel;

    void SetItems(std::vector<BoardListItem> items);
    const std::vector<BoardListItem>& Items() const { return items_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<BoardListItem> items_;
};

}  // namespace qm
