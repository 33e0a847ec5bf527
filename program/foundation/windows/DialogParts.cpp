#include "program/foundation/windows/DialogParts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace qm {

namespace {

// Keeps a wrapped label at least as high as its text needs at the width it is given,
// so its layout makes room rather than laying the next control over its last lines.
class WrappedHeight : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* label = static_cast<QLabel*>(watched);
            const int needed = label->heightForWidth(label->width());
            if (needed > 0 && needed != label->minimumHeight())
                label->setMinimumHeight(needed);
        }
        return false;
    }
};

}  // namespace

QPushButton* NamedButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QLabel* NamedLabel(QWidget* parent, const QString& objectName, const QString& text, bool wrap)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::PlainText);
    if (wrap)
        KeepWrappedHeight(*label);
    return label;
}

void KeepWrappedHeight(QLabel& label)
{
    label.installEventFilter(new WrappedHeight(&label));
}

void EnableOrSayWhy(QWidget& control, const QString& whyNot)
{
    // The tip first: greying a control that has the focus moves the focus on, and a
    // window may enable the control again from there; its tip must then stay clear.
    control.setToolTip(whyNot);
    control.setEnabled(whyNot.isEmpty());
}

void EnableOrSayWhy(QAction& item, const QString& whyNot)
{
    // As rich text the tip breaks into lines rather than running off a narrow screen.
    item.setToolTip(whyNot.isEmpty() ? whyNot
                                     : QStringLiteral("<p>") + whyNot.toHtmlEscaped() + QStringLiteral("</p>"));
    item.setStatusTip(whyNot);
    item.setEnabled(whyNot.isEmpty());
}

namespace {

class ShiftF10Menu : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            return false;
        auto* control = static_cast<QWidget*>(watched);
        // Where the menu key's event comes: at the control's current item or cursor.
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
        QCoreApplication::sendEvent(control, &menu);
        return true;
    }
};

// Tab out of an entry grid at its ends, Ctrl+Tab from anywhere in it, and Space as a
// click on its current cell.
class GridTabs : public QObject {
public:
    explicit GridTabs(QTableView& table) : QObject(&table), table_(table) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || leaving_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (key->key() == Qt::Key_Space && mods == Qt::NoModifier && table_.currentIndex().isValid()) {
            emit table_.clicked(table_.currentIndex());
            return true;
        }
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        if (!(mods & Qt::ControlModifier) && !AtEnd(forward))
            return false;
        Leave(forward);
        return true;
    }

private:
    // Whether the current cell is the last (first) that Tab (Shift+Tab) reaches.
    bool AtEnd(bool forward) const
    {
        const QAbstractItemModel* model = table_.model();
        const QModelIndex current = table_.currentIndex();
        if (!model || !current.isValid())
            return true;
        const auto visibleRow = [this, model](int from, int step) {
            for (int r = from; r >= 0 && r < model->rowCount(table_.rootIndex()); r += step)
                if (!table_.isRowHidden(r))
                    return r;
            return -1;
        };
        const QHeaderView& columns = *table_.horizontalHeader();
        const auto visibleColumn = [&columns](int from, int step) {
            for (int v = from; v >= 0 && v < columns.count(); v += step)
                if (!columns.isSectionHidden(columns.logicalIndex(v)))
                    return columns.logicalIndex(v);
            return -1;
        };
        const int rows = model->rowCount(table_.rootIndex());
        const int row = forward ? visibleRow(rows - 1, -1) : visibleRow(0, 1);
        const int column = forward ? visibleColumn(columns.count() - 1, -1) : visibleColumn(0, 1);
        return current.row() == row && current.column() == column;
    }
    // On to the control after (before) the table, as Tab does from any other control.
    void Leave(bool forward)
    {
        leaving_ = true;
        const bool cells = table_.tabKeyNavigation();
        table_.setTabKeyNavigation(false);
        QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(&table_, &tab);
        table_.setTabKeyNavigation(cells);
        leaving_ = false;
    }

    QTableView& table_;
    bool leaving_ = false;
};

}  // namespace

void SetTabStops(QTableView& table, TabStops stops)
{
    table.setTabKeyNavigation(stops == TabStops::EachCell);
    if (stops == TabStops::EachCell)
        table.installEventFilter(new GridTabs(table));
}

void OpenMenuOnShiftF10(QWidget& control)
{
    control.installEventFilter(new ShiftF10Menu(&control));
}

void WidenToCaptions(QHeaderView& header)
{
    if (!header.model())
        return;
    const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int i = 0; i < header.count(); ++i) {
        if (header.isSectionHidden(i) || header.sectionResizeMode(i) == QHeaderView::Stretch
            || (header.stretchLastSection() && i == header.count() - 1))
            continue;
        int needed = 0;
        for (const QString& line : header.model()->headerData(i, header.orientation()).toString().split(u'\n'))
            needed = std::max(needed, header.fontMetrics().horizontalAdvance(line) + margin);
        if (header.sectionSize(i) < needed)
            header.resizeSection(i, needed);
    }
}

void WidenToCells(QAbstractItemView& view)
{
    QHeaderView* header = nullptr;
    auto* table = qobject_cast<QTableView*>(&view);
    auto* tree = qobject_cast<QTreeView*>(&view);
    if (table)
        header = table->horizontalHeader();
    else if (tree)
        header = tree->header();
    const QAbstractItemModel* model = view.model();
    if (!header || !model)
        return;
    WidenToCaptions(*header);
    // A table's cell is its column less the grid line; its text lies within margins.
    const int grid = table && table->showGrid() ? 1 : 0;
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const int rows = model->rowCount(view.rootIndex());
    int stretching = 0;
    int ownWidths = 0;
    int longestWord = 0;  // of the stretching columns
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        if (header->sectionResizeMode(column) == QHeaderView::Stretch
            || (header->stretchLastSection() && column == header->count() - 1)) {
            ++stretching;
            for (int row = 0; row < rows; ++row)
                for (const QString& word : model->index(row, column, view.rootIndex())
                                               .data()
                                               .toString()
                                               .split(QRegularExpression(QStringLiteral("\\s+"))))
                    longestWord = std::max(longestWord, view.fontMetrics().horizontalAdvance(word) + margin + grid);
            continue;
        }
        int needed = 0;
        for (int row = 0; row < rows; ++row)
            needed = std::max(needed, view.sizeHintForIndex(model->index(row, column, view.rootIndex())).width());
        if (needed + grid > header->sectionSize(column))
            header->resizeSection(column, needed + grid);
        ownWidths += header->sectionSize(column);
    }
    if (stretching == 0)
        return;
    // The stretching columns share what is left alike: each must hold the longest word.
    const int frame = 2 * view.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &view);
    const int scroller = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    const int rowCaptions =
        table && !table->verticalHeader()->isHidden() ? table->verticalHeader()->sizeHint().width() : 0;
    const int least = ownWidths + stretching * longestWord + frame + scroller + rowCaptions;
    if (least > view.minimumWidth())
        view.setMinimumWidth(least);
    if (table) {
        table->setWordWrap(true);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    } else {
        tree->setWordWrap(true);
        tree->setUniformRowHeights(false);
    }
}

void WidenToText(QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    // The text and the cursor after it, inside the box's margins and frame.
    const QMargins margins = box.textMargins();
    const QSize text(box.fontMetrics().horizontalAdvance(box.text()) + margins.left() + margins.right() + 8,
                     box.sizeHint().height());
    int width = box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &box).width();
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() / 2);
    if (width > box.minimumWidth())
        box.setMinimumWidth(width);
}

void CountUpwards(QScrollBar& bar)
{
    // A scroll bar steps the other way, so each step is turned round before the
    // value changes.
    bar.setInvertedAppearance(true);
    bar.setInvertedControls(true);
    QObject::connect(&bar, &QAbstractSlider::actionTriggered, &bar, [&bar](int action) {
        int step = 0;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            step = -bar.singleStep();
            break;
        case QAbstractSlider::SliderSingleStepSub:
            step = bar.singleStep();
            break;
        case QAbstractSlider::SliderPageStepAdd:
            step = -bar.pageStep();
            break;
        case QAbstractSlider::SliderPageStepSub:
            step = bar.pageStep();
            break;
        default:
            return;
        }
        bar.setSliderPosition(bar.value() + step);
    });
}

}  // namespace qm
