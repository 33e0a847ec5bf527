/*
 * Builds the rows of the board list, finds the board a row stands for, and serves the rows to the
 * view. BuildBoardList walks the event's boards, fills the gaps in their numbering and gives each
 * row an icon. A row's tag carries session and label as text; ParseBoardTag turns it back into
 * numbers when a double-click or a command comes in. The model only holds the finished rows, so a
 * change in the event shows after a new SetItems.
 */
#include "program/mainwindow/BoardList.h"

#include "program/foundation/Keys.h"
#include "program/foundation/Trace.h"
#include "platform/Interaction.h"

#include <algorithm>

namespace qm {

std::vector<BoardListItem> BuildBoardList(const EventPaneQueries& q, const Trace* trace)
{
    std::vector<BoardListItem> items;
    const bool swiss = q.IsSwiss();
    const int current = q.CurrentSession();
    const int filter = q.SectionFilter();
    const std::vector<GridBoard> boards = q.BoardsForList(swiss ? -1 : current);

    // The highest number of score lines on one board is the measure AllScoresPresent later holds
    // each board against.
    int most = 0;
    for (const GridBoard& b : boards)
        if (swiss || b.session == current)
            most = std::max(most, b.ScoreLines(filter));
    if (trace)
        trace->TraceLine(QStringLiteral("Max lines per board = ") + QString::number(most));
    if (most < 1)
        return items;

    // Box 0 is a real box, so -1 is used to make the first board look up where its box begins.
    int lastBox = -1;
    int expected = 1;
    for (const GridBoard& b : boards) {
        if (b.box != lastBox) {
            // A box's missing boards start at its own first board, not at 1.
            expected = q.FirstBoardOfBox(b.session, b.box);
            lastBox = b.box;
        }
        // Relies on the numbers rising within a box. With boards 1, 2 and 5 in a box that begins
        // at 1, expected is 3 when 5 comes up, so rows for 3 and 4 are put in first. Gaps after a
        // box's last board are not filled.
        for (; expected < b.number; ++expected)
            items.push_back({SectionedNumber(expected, b.box), b.session, kIconMissing});
        BoardListItem item{SectionedNumber(b.number, b.box), b.session, kIconOtherSession};
        if (b.session == current) {
            // A single score is not enough to leave the missing state: a board played once still
            // gets that icon.
            if (q.TimesPlayed(b, filter) < 2)
                item.icon = kIconMissing;
            else
                item.icon = q.AllScoresPresent(b, most) ? kIconComplete : kIconIncomplete;
        }
        items.push_back(std::move(item));
        expected = b.number + 1;
    }
    return items;
}

// Reads back what BoardListItem::Tag writes: "2!B:7" gives session 2, board 7 and box 2, and "2!7"
// gives the same session and board with box 0.
BoardTagTarget ParseBoardTag(const QString& tag)
{
    BoardTagTarget target;
    const qsizetype bang = tag.indexOf(QLatin1Char('!'));
    target.session = tag.left(bang).toInt();
    const QString label = tag.mid(bang + 1);
    target.board = label.section(QLatin1Char(':'), -1).toInt();
    if (label.contains(QLatin1Char(':'))) {
        QString letters = label.section(QLatin1Char(':'), 0, 0);
        target.box = TakeSectionLetters(letters);
    }
    return target;
}

std::optional<int> BoardListDoubleClick(const QString& tag, int currentSession, Prompter& prompter)
{
    if (tag.isEmpty())
        return std::nullopt;
    const BoardTagTarget target = ParseBoardTag(tag);
    if (target.session >= currentSession)
        return target.board;
    prompter.warn(QStringLiteral("Board from previous session"),
                  QStringLiteral("It is not currently possible to alter a result from a completed session."));
    return std::nullopt;
}

void BoardListModel::SetItems(std::vector<BoardListItem> items)
{
    // The rows may change only between these two calls, which tell attached views to drop their
    // old indexes.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int BoardListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a row, asked as a parent, has no children.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant BoardListModel::data(const QModelIndex& index, int role) const
{
    // This also rejects rows out of range, which the unchecked access below depends on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const BoardListItem& item = items_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return item.Text();
    case KeyRole:
        return item.Key();
    case TagRole:
        return item.Tag();
    case IconRole:
        return item.icon;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> BoardListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(KeyRole, "key");
    names.insert(TagRole, "tag");
    names.insert(IconRole, "icon");
    return names;
}

}  // namespace qm
