/*
 * Shows the boards of a session, the score grid and the positions as three stacked panes in one
 * vertical splitter, filled from three models the caller supplies. Showing or hiding panes,
 * resizing the widget and dragging the gap under the board list all end in Relayout, which splits
 * the height below the list by a remembered share and then chooses the grid's font again. Dragging
 * the gap between grid and positions changes that share instead. Double clicks and the Delete key
 * in the board list are passed on through optional callbacks.
 */
#include "program/mainwindow/windows/ResultPanes.h"

#include "platform/StoredValues.h"
#include "program/mainwindow/BoardList.h"
#include "program/mainwindow/PaneModels.h"
#include "program/foundation/windows/DialogParts.h"
#include "platform/ui/TextGlyphs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace qm {

namespace {

// Draws the list's four icons: missing, incomplete, complete, another session.
QIcon BoardIconPicture(int index)
{
    static const QColor colours[] = {Qt::red, QColor(255, 170, 0), QColor(0, 160, 0), Qt::gray};
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Out-of-range numbers are clamped: 0 gives the red of 1, and 7 gives the gray of 4.
    painter.setBrush(colours[std::clamp(index, 1, 4) - 1]);
    painter.setPen(Qt::black);
    painter.drawRoundedRect(3, 3, 26, 26, 5, 5);
    return QIcon(picture);
}

// Turns the icon number the source model keeps under IconRole into a picture when the view asks
// for a decoration; other roles pass through untouched.
class BoardIconProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DecorationRole)
            return BoardIconPicture(StoredInt(QIdentityProxyModel::data(index, BoardListModel::IconRole)));
        return QIdentityProxyModel::data(index, role);
    }
};

// Draws each line word by word: a position, a number or a sign beside a name in a
// script no font of the computer shapes is drawn in its own shape, not as one of the
// boxes Qt draws for the name's run, which takes in the blanks, digits and signs
// around it.
class WordByWordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws the item with its text emptied, which leaves background, selection and
        // focus to it, while the text copied beforehand is drawn below piece by piece.
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* widget = item.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        // Qt's common style insets item text by this same margin, so the words start where the
        // style would have put them.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
        const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        painter->save();
        painter->setClipRect(area);
        painter->setFont(item.font);
        painter->setPen(item.palette.color(
            group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetricsF metrics(item.font);
        qreal x = area.left();
        // Blanks are measured but not drawn; they just move x on. Pieces must not be empty, since
        // front() needs a character. A line longer than the area is cut by the clip, not elided.
        for (const QString& piece : WordsAndBlanks(text)) {
            const qreal width = metrics.horizontalAdvance(piece);
            // The rectangle is wider than the piece by one maximum character width, so a glyph
            // reaching past its advance is not cut; x still moves by the advance alone.
            if (!piece.front().isSpace())
                painter->drawText(QRectF(x, area.top(), width + metrics.maxWidth(), area.height()),
                                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
            x += width;
        }
        painter->restore();
    }
};

QFont FixedFont(int points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    font.setBold(false);
    return font;
}

}  // namespace

ResultPanes::ResultPanes(BoardListModel& boards, ScoreGridModel& grid, PositionsModel& positions, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new PaneSplitter(Qt::Vertical, this);
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_);

    // The order in which the panes join the splitter fixes their indexes: 0 the list, 1 the grid,
    // 2 the positions. The stretch factors, the splitterMoved handler and Relayout rely on it.
    boardList_ = new QListView(splitter_);
    boardList_->setObjectName(QStringLiteral("BoardList"));
    auto* proxy = new BoardIconProxy(boardList_);
    // The views do not take ownership of the models passed in, so those must outlive this widget;
    // the proxy belongs to the list.
    proxy->setSourceModel(&boards);
    boardList_->setModel(proxy);
    boardList_->setViewMode(QListView::IconMode);
    boardList_->setIconSize(QSize(32, 32));
    boardList_->setResizeMode(QListView::Adjust);
    boardList_->setMovement(QListView::Static);
    boardList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    boardList_->installEventFilter(this);
    connect(boardList_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (boardDoubleClicked)
            boardDoubleClicked(index.data(BoardListModel::TagRole).toString());
    });

    grid_ = new QTableView(splitter_);
    SetTabStops(*grid_, TabStops::Once);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setModel(&grid);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFont(FixedFont(10));

    positions_ = new QListView(splitter_);
    positions_->setObjectName(QStringLiteral("Positions"));
    positions_->setModel(&positions);
    positions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    positions_->setFont(FixedFont(10));
    positions_->setItemDelegate(new WordByWordDelegate(positions_));

    boardList_->setMinimumHeight(Twips(kListMinimumTwips));
    grid_->setMinimumHeight(Twips(kPaneMinimumTwips));
    positions_->setMinimumHeight(Twips(kPaneMinimumTwips));
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setStretchFactor(2, 1);

    connect(splitter_, &QSplitter::splitterMoved, this, [this](int, int index) {
        if (laying_)
            return;
        // The gap under the board list gives or takes height from the grid and the
        // positions as they share it; only the gap between them changes the share.
        if (index != 2) {
            Relayout();
            return;
        }
        // With one pane hidden its size is 0, and the share would be lost as 0 or 1.
        if (!grid_->isVisible() || !positions_->isVisible())
            return;
        const QList<int> sizes = splitter_->sizes();
        const int lower = sizes[1] + sizes[2];
        // Sizes of 100, 300 and 100 give a share of 0.75; if the lower part later grows to 600,
        // the grid gets 450 and the positions 150.
        if (lower > 0)
            gridShare_ = double(sizes[1]) / lower;
    });
}

int ResultPanes::Twips(int twips) const
{
    // A twip is 1/1440 inch; adding 720 rounds to the nearest pixel. At 96 dpi, 1000 twips give
    // 96720 / 1440, so 67.
    return (twips * logicalDpiY() + 720) / 1440;
}

void ResultPanes::ApplyVisibility(const PaneVisibility& visible)
{
    boardList_->setVisible(visible.boardList);
    grid_->setVisible(visible.grid);
    // The positions stay visible whenever the grid is hidden, so the lower part is never left
    // without a pane.
    positions_->setVisible(visible.positions || !visible.grid);
    Relayout();
}

void ResultPanes::Relayout()
{
    QList<int> sizes = splitter_->sizes();
    if (sizes.size() != 3)
        return;
    // The list keeps its present height, raised to its minimum if need be. isVisibleTo also
    // answers correctly before the window itself is shown, when isVisible would be false.
    const int list = boardList_->isVisibleTo(this) ? std::max(sizes[0], boardList_->minimumHeight()) : 0;
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    const int lower = std::max(0, total - list);
    const bool grid = grid_->isVisibleTo(this);
    const bool positions = positions_->isVisibleTo(this);
    // The positions take the remainder rather than their own rounded share, so no pixel is lost:
    // 301 at a share of 0.5 gives 150 and 151.
    if (grid && positions)
        sizes = {list, int(lower * gridShare_), lower - int(lower * gridShare_)};
    else
        sizes = {list, grid ? lower : 0, positions ? lower : 0};
    // While this is set the splitterMoved handler returns at once, so sizes set here can neither
    // change the share nor start another Relayout.
    laying_ = true;
    splitter_->setSizes(sizes);
    laying_ = false;
    SetGridFontSize(gridText_);
}

void ResultPanes::SetGridFontSize(const QString& gridText)
{
    // Kept so that Relayout can choose the font again when the width changes without new text.
    gridText_ = gridText;
    qsizetype longest = 0;
    QString longestLine;
    for (const QString& line : gridText.split(QStringLiteral("\r\n")))
        if (line.size() > longest) {
            longest = line.size();
            longestLine = line;
        }
    const QFont normal = FixedFont(10);
    // Measured at 10 points whatever font the grid has now, so it can return from 6 points once
    // the pane is wide enough. Empty text needs no width and gets 10.
    const int needed = QFontMetrics(normal).horizontalAdvance(longestLine);
    grid_->setFont(needed > grid_->width() ? FixedFont(6) : normal);
}

void ResultPanes::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

bool ResultPanes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == boardList_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (deleteBoard)
            deleteBoard();
        // The key is consumed even when no callback is set, so the list never handles Delete
        // itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm
