/*
 * Shows players and pairs in columns filled from top to bottom, and reports clicks, choices and
 * scroll bar changes as signals. Item index, column and row are tied by index = column * rows_ +
 * row; starts_, widths_ and scrollPos_ turn a column into pixels. Changing the items or the font
 * only marks the layout as stale, and ensureLayout must run before any code relies on these
 * values. A left click goes through hitTest to the selection in items_, then to the repaint and
 * the accessibility notice, and last to the signal. Moving the selection by key takes the same
 * steps without a click signal and scrolls the target into view.
 */
#include "components/namepicker/NamePicker.h"

#include "components/namepicker/NamePickerAccessible.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/ui/OleColour.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

// Also the narrowest strip of a column that paintEvent will draw.
constexpr int kMinGap = 10;  // pixels between columns
const char kTraceFile[] = "NamePicker.txt";

// The control's own font when the container offers none: Times New Roman, 14
// points, bold italic; the application font where that face is not installed.
QFont DefaultPickerFont()
{
    const QString face = QStringLiteral("times new roman");
    const QStringList families = QFontDatabase::families();
    const auto found = std::find_if(families.begin(), families.end(),
                                    [&](const QString& f) { return f.compare(face, Qt::CaseInsensitive) == 0; });
    if (found == families.end())
        return QGuiApplication::font();
    QFont font(*found, 14, QFont::Bold, true);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// Builds a rectangle from its edges, right and bottom excluded. Edges that cross give an empty
// rectangle, so the painting code can pass clipped edges without testing them.
QRect Span(int left, int top, int right, int bottom)
{
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// A fraction is cut off, and a position left of or above the control wraps round: -1 becomes
// 65535.
int Coordinate(qreal value)
{
    // Pointer positions travel as unsigned 16-bit values.
    return static_cast<quint16>(static_cast<int>(value));
}

}  // namespace

NamePicker::NamePicker(QWidget* parent)
    : QWidget(parent), diagnosticsFolder_(FolderMap::FromEnvironment().path(Folder::Diagnostics))
{
    NamePickerAccessible::InstallFactory();
    setFocusPolicy(Qt::StrongFocus);
    // Qt will not erase the background, so paintEvent has to cover the whole control itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent)
        font_ = parent->font();
}

NamePicker::~NamePicker() = default;

bool NamePicker::event(QEvent* event)
{
    // The container's font, when it arrives, becomes the control's own unless one was set.
    if (event->type() == QEvent::ParentChange && !font_ && parentWidget()) {
        font_ = parentWidget()->font();
        needsLayout_ = true;
    }
    return QWidget::event(event);
}

// ---- Properties ----

const QFont& NamePicker::currentFont() const
{
    if (font_)
        return *font_;
    // The default is kept apart from font_, so using it does not stop event() from taking the
    // container's font later. It is looked up once, on first need.
    if (!defaultFont_)
        defaultFont_ = DefaultPickerFont();
    return *defaultFont_;
}

QFont NamePicker::Font() const
{
    return currentFont();
}

void NamePicker::setPickerFont(const QFont& font)
{
    font_ = font;
    needsLayout_ = true;  // new text extents
    update();
}

// The raw colour is stored and turned into a real one at each paint, so a change needs a repaint
// but no new layout.
void NamePicker::setColour(quint32& field, quint32 colour)
{
    field = colour;
    update();
}

void NamePicker::setSelectedItem(int index)
{
    items_.selectOnly(index);
    update();
    // Announces what items_ now holds rather than the index passed in. No click signal is raised
    // on this path.
    announceSelection();
}

void NamePicker::PickAsClicked(int index)
{
    // An index without an item does nothing, so the present selection stays. Otherwise the steps
    // run in the order of a mouse click, and a slot finds the new selection in place.
    if (!items_.at(index))
        return;
    items_.selectOnly(index);
    repaintIfChanged();
    announceSelection();
    raiseItemEvent(index, false);
}

void NamePicker::announceSelection()
{
    const int index = items_.firstSelected();
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent selection(this, QAccessible::Selection);
    // The accessible child number is the item index. With several items selected, it is the first
    // of them that is announced, not the one last clicked.
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

void NamePicker::setAllowMultiSelect(int on)
{
    allowMultiSelect_ = on != 0;
    if (!allowMultiSelect_) {
        // Turning multiple selection off must also reduce a selection made earlier, or several
        // items would stay selected in single mode.
        items_.keepFirstSelectedOnly();
        repaintIfChanged();
    }
}

// ---- Methods ----

void NamePicker::AddPlayer(const QString& PlayerName, int MemberID, double ParScore)
{
    auto item = std::make_unique<NamePickerItem>();
    item->text.AssignQString(PlayerName);
    item->memberId = MemberID;
    // A negative partner is what FindPlayer takes as the mark of a single player.
    item->partnerId = -1;
    item->parScore = ParScore;
    items_.insert(std::move(item));
    itemsChanged();
}

// The pair's own name is the text that is drawn and searched; the two player names are kept for
// the signals. MemberID2 must not be negative, or FindPlayer would take the pair for a single
// player.
void NamePicker::AddPair(const QString& PairName, int MemberID1, const QString& PlayerName1, int MemberID2,
                         const QString& PlayerName2, double ParScore)
{
    auto item = std::make_unique<NamePickerItem>();
    item->text.AssignQString(PairName);
    item->memberId = MemberID1;
    item->player1.AssignQString(PlayerName1);
    item->partnerId = MemberID2;
    item->player2.AssignQString(PlayerName2);
    item->parScore = ParScore;
    items_.insert(std::move(item));
    itemsChanged();
}

void NamePicker::Clear()
{
    items_.clear();
    itemsChanged();
}

void NamePicker::itemsChanged()
{
    needsLayout_ = true;
    // The remembered index may now belong to another item or to none. The scroll position is left
    // alone here, and the next layout brings it back into range.
    rightClickIndex_ = -1;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
}

// This and the readers below give a neutral answer for an index without an item: 0 here and for
// Retired, -1 for MemberID and PartnerID, 50.0 for ParScore and an empty Text.
int NamePicker::IsPair(int Index) const
{
    const NamePickerItem* item = items_.at(Index);
    return item && item->isPair() ? 1 : 0;
}

int NamePicker::MemberID(int Index) const
{
    const NamePickerItem* item = items_.at(Index);
    return item ? item->memberId : -1;
}

int NamePicker::PartnerID(int Index) const
{
    const NamePickerItem* item = items_.at(Index);
    return item ? item->partnerId : -1;
}

double NamePicker::ParScore(int Index) const
{
    const NamePickerItem* item = items_.at(Index);
    return item ? item->parScore : 50.0;
}

QString NamePicker::Text(int Index) const
{
    const NamePickerItem* item = items_.at(Index);
    return item ? item->text.ToQString() : QString();
}

int NamePicker::Retired(int Index) const
{
    const NamePickerItem* item = items_.at(Index);
    return item && item->retired ? 1 : 0;
}

void NamePicker::Retired(int Index, int value)
{
    if (NamePickerItem* item = items_.at(Index)) {
        item->retired = value != 0;
        // The retired state changes a colour and no text extent, so the layout stays valid.
        update();
    }
}

// Pairs that include the member are passed over. If a member was added twice, the first in list
// order is found; -1 means none.
int NamePicker::FindPlayer(int MemberID) const
{
    for (int i = 0; i < items_.count(); ++i) {
        const NamePickerItem* item = items_.at(i);
        if (item->memberId == MemberID && item->partnerId < 0)
            return i;
    }
    return -1;
}

int NamePicker::SelectedItemArray(int Index) const
{
    return items_.selectedAt(Index);
}

void NamePicker::MoveLeft()
{
    // One column is rows_ items, and rows_ is read before moveSelection can refresh it, so the
    // layout must be brought up to date here. With 10 rows, item 13 moves to item 3, and item 3
    // stops at item 0.
    ensureLayout();
    moveSelection(-rows_);
}

void NamePicker::MoveRight()
{
    ensureLayout();
    moveSelection(rows_);
}

void NamePicker::ScrollTo(const QString& StringStart)
{
    findText(StringStart, false);
}

void NamePicker::SelectFirstStarting(const QString& StringStart)
{
    findText(StringStart, true);
}

void NamePicker::repaintIfChanged()
{
    if (items_.changed())
        update();
}

// ---- Layout ----

NamePicker::Area NamePicker::innerArea() const
{
    // The 2 pixels are the frame drawn by qDrawWinPanel. Right and bottom are excluded edges, and
    // they never fall before the left and top ones in a tiny control.
    return Area{2, 2, std::max(2, width() - 2), std::max(2, height() - 2)};
}

void NamePicker::ensureLayout()
{
    // A resize shows up here as a difference between the area the present size should give and the
    // one last laid out.
    Area expected = innerArea();
    if (scrollBar_)
        expected.bottom -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (needsLayout_ || !(expected == itemArea_))
        layOut();
}

void NamePicker::layColumns()
{
    const int count = items_.count();
    // Only whole rows count. layOut sets rowHeight_ to at least 1 before this division.
    rows_ = std::max(0, itemArea_.height() / rowHeight_);
    columns_ = 0;
    // One zero entry stays even when there are no columns, so index 0 can be read.
    widths_.assign(1, 0);
    starts_.assign(1, 0);
    if (count == 0 || rows_ == 0)
        return;
    // Rounds up: 25 items in 10 rows need (25 + 9) / 10 = 3 columns, the last one short.
    columns_ = (count + rows_ - 1) / rows_;
    widths_.assign(static_cast<std::size_t>(columns_) + 1, 0);
    starts_.assign(static_cast<std::size_t>(columns_) + 1, 0);
    for (int i = 0; i < count; ++i) {
        int& w = widths_[static_cast<std::size_t>(i / rows_)];
        w = std::max(w, items_.at(i)->extent.width());
    }
    // starts_ has one entry more than there are columns, holding the right end of the last column
    // with no gap after it. Widths 50, 40 and 60 give starts 0, 60 and 110 and the end 170.
    for (int c = 1; c < columns_; ++c)
        starts_[c] = starts_[c - 1] + widths_[c - 1] + kMinGap;
    starts_[columns_] = starts_[columns_ - 1] + widths_[columns_ - 1];
}

void NamePicker::layOut()
{
    // Cleared first, so a slot on ScrollbarChange that calls back into the control does not start
    // the layout over.
    needsLayout_ = false;
    const QFontMetrics metrics(currentFont());
    rowHeight_ = 1;
    for (int i = 0; i < items_.count(); ++i) {
        NamePickerItem* item = items_.at(i);
        item->extent = QSize(metrics.horizontalAdvance(item->text.ToQString()), metrics.height());
        rowHeight_ = std::max(rowHeight_, item->extent.height());
    }
    const Area inner = innerArea();
    // The first pass uses the full height, whether or not a scroll bar exists, so the need for a
    // bar does not depend on the bar already being there.
    itemArea_ = inner;
    layColumns();
    if (items_.count() > 0 && rows_ == 0)
        return;  // no whole row: nothing is shown

    const int total = totalWidth();
    if (total <= itemArea_.width()) {
        if (scrollBar_) {
            // The member is already null when the bar is destroyed and the signal raised, so
            // nothing can reach the old bar through it.
            delete std::exchange(scrollBar_, nullptr);
            emit ScrollbarChange(0);
        }
        scrollPos_ = 0;
        maxScrollPos_ = 0;
        return;
    }

    const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    itemArea_.bottom = inner.bottom - barHeight;
    // The bar takes height, which can cost a row and add columns: 20 items fill 2 columns of 10
    // rows but 3 columns of 9. The columns are therefore worked out again before the range is set.
    layColumns();
    if (rows_ == 0)
        return;  // no whole row above the scroll bar

    const bool created = !scrollBar_;
    if (created) {
        scrollBar_ = new QScrollBar(Qt::Horizontal, this);
        scrollBar_->setObjectName(QStringLiteral("201"));
        // actionTriggered comes from user actions and not from setValue, so moving the bar from
        // code does not come back into onScrollAction.
        connect(scrollBar_, &QAbstractSlider::actionTriggered, this, &NamePicker::onScrollAction);
    }
    scrollBar_->setGeometry(inner.left, inner.bottom - barHeight, inner.width(), barHeight);
    const int page = itemArea_.width();
    const int newTotal = totalWidth();
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(page);

    // The greatest scroll position shows the last column whole: it is the start of
    // the leftmost column from which the rest of the columns, gaps included, fit
    // in the page, or (when even the last column is wider) the total less the page.
    int c = columns_;
    // With starts 0, 60 and 110, a total of 170 and a page of 100, the last column fits (60) but
    // the last two do not (110), so the limit is 110. If the last column were 150 wide, the total
    // would be 260 and the limit 260 - 100 = 160.
    while (c > 0 && newTotal - starts_[c - 1] <= page)
        --c;
    maxScrollPos_ = c == columns_ ? newTotal - page : starts_[c];
    if (scrollPos_ > maxScrollPos_)
        scrollPos_ = maxScrollPos_;
    // The thumb reaches the right end at the greatest scroll position.
    scrollBar_->setRange(0, maxScrollPos_);
    scrollBar_->setValue(scrollPos_);

    // Raised last, so a slot finds the bar placed and its range and value set.
    if (created) {
        scrollBar_->show();
        emit ScrollbarChange(1);
    }
}

int NamePicker::firstColumnFrom(int position) const
{
    const auto end = starts_.begin() + columns_;
    // Gives the first column that starts at or after the position, or columns_ when there is none;
    // callers must allow for that value. With starts 0, 60 and 110, position 30 gives column 1 and
    // position 120 gives 3.
    return static_cast<int>(std::lower_bound(starts_.begin(), end, position) - starts_.begin());
}

QRect NamePicker::itemRect(int index)
{
    ensureLayout();
    // Without this test the division by rows_ below could be by zero. A valid item scrolled out of
    // view still gets a rectangle, which then lies outside the item area.
    if (!items_.at(index) || rows_ == 0)
        return QRect();
    const int column = index / rows_;
    const int x = starts_[column] - scrollPos_ + itemArea_.left;
    return QRect(x, itemArea_.top + (index % rows_) * rowHeight_, widths_[column], rowHeight_);
}

// ---- Painting ----

void NamePicker::paintEvent(QPaintEvent*)
{
    // Checked anew at each paint, so creating or removing the folder turns tracing on or off while
    // the program runs.
    tracing_ = !diagnosticsFolder_.isEmpty() && QFileInfo(diagnosticsFolder_).isDir();
    QPainter p(this);
    qDrawWinPanel(&p, rect(), palette(), true);
    p.setFont(currentFont());
    ensureLayout();

    const Area area = itemArea_;
    const QColor back = OleColour(backColor_, palette());
    if (items_.count() == 0 || rows_ == 0) {
        trace(QStringLiteral("Count zero or no rows"));
        p.fillRect(Span(area.left, area.top, area.right, area.bottom), back);
        return;
    }

    const QColor highlight = OleColour(highlightColour_, palette());
    const QColor fore = OleColour(foreColor_, palette());
    const QColor retired = OleColour(retiredColour_, palette());
    const int ascent = QFontMetrics(currentFont()).ascent();
    // Marks where the columns drawn so far end; everything to the right of it is cleared after the
    // loop.
    int stop = area.left;
    for (int c = 0; c < columns_; ++c) {
        const int x = starts_[c] - scrollPos_ + area.left;
        int w = widths_[c];
        if (x + w <= 0) {
            if (tracing_)
                trace(QStringLiteral("Pos.x = %1, Width=%2 so exiting").arg(x).arg(w));
            continue;
        }
        // A column is cut at the right edge, and painting ends when fewer than kMinGap pixels
        // remain. With the edge at 200, a column at 185 is drawn 15 wide, while one at 194 is left
        // out and its 6 pixels are cleared.
        if (area.right - x < w)
            w = area.right - x;
        if (w < kMinGap) {
            trace(QStringLiteral("Width less than MinGap"));
            stop = x;
            break;
        }
        const int left = std::max(x, area.left);
        int top = area.top;
        for (int r = 0; r < rows_; ++r, top += rowHeight_) {
            const NamePickerItem* item = items_.at(c * rows_ + r);
            if (!item)
                break;
            const QRect cell = Span(left, top, x + w, top + rowHeight_);
            p.fillRect(cell, item->selected ? highlight : back);
            p.setPen(item->retired ? retired : fore);
            // The text starts at x even when that lies left of the area, so a partly scrolled
            // column keeps its letters in place and the clip hides the rest.
            p.setClipRect(cell);
            p.drawText(x, top + ascent, item->text.ToQString());
            p.setClipping(false);
        }
        // top is now below the last item drawn, so this clears the part row at the bottom and the
        // empty cells of a short last column. The next fill clears the gap to the right.
        p.fillRect(Span(left, top, x + w, area.bottom), back);
        p.fillRect(Span(std::max(x + w, area.left), area.top, std::min(x + w + kMinGap, area.right), area.bottom),
                   back);
        stop = x + w;
    }
    p.fillRect(Span(std::max(stop, area.left), area.top, area.right, area.bottom), back);
}

void NamePicker::trace(const QString& line)
{
    // One line at a time at the end of the trace file, with CR LF, as the program's
    // trace does: the file is never read back or rewritten. A failure is ignored.
    if (!tracing_)
        return;
    QFile file(QDir(diagnosticsFolder_).filePath(QString::fromLatin1(kTraceFile)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toLatin1() + "\r\n");
}

// ---- Selection and scrolling ----

int NamePicker::hitTest(int x, int y)
{
    ensureLayout();
    if (!itemArea_.contains(x, y) || rows_ == 0)
        return -1;
    // A click in the part row below the last whole one gives a row of rows_ or more and counts as
    // a miss.
    const int row = (y - itemArea_.top) / rowHeight_;
    if (row >= rows_)
        return -1;
    const int place = x - itemArea_.left + scrollPos_;
    if (place < 0 || place >= totalWidth())
        return -1;
    const auto end = starts_.begin() + columns_;
    // Takes the last column that starts at or before the place, so the gap belongs to the column
    // on its left: with starts 0 and 60, place 55 is column 0. The place is not negative and
    // starts_[0] is 0, so the result is at least 0.
    const int column = static_cast<int>(std::upper_bound(starts_.begin(), end, place) - starts_.begin()) - 1;
    const int index = column * rows_ + row;
    // A short last column has empty cells below its items, and their index runs past the list.
    return index < items_.count() ? index : -1;
}

int NamePicker::selectByClick(int x, int y, Qt::KeyboardModifiers modifiers)
{
    const int hit = hitTest(x, y);
    // A click that hits no item leaves the selection as it was.
    if (hit < 0)
        return -1;
    if (!allowMultiSelect_) {
        items_.selectOnly(hit);
    } else if (modifiers & Qt::ShiftModifier) {
        // The range runs from the first selected item, not from the one last clicked: with item 4
        // first, Shift and a click on 9 give 4 to 9. Shift is tested before Ctrl and wins when
        // both are held.
        const int first = items_.firstSelected();
        items_.selectRange(first < 0 ? hit : first, hit);
    } else if (modifiers & Qt::ControlModifier) {
        items_.addToSelection(hit);
    } else {
        items_.selectOnly(hit);
    }
    repaintIfChanged();
    announceSelection();
    return hit;
}

void NamePicker::moveSelection(int step)
{
    ensureLayout();
    const int count = items_.count();
    if (count == 0 || rows_ == 0)
        return;
    int start = items_.firstSelected();
    // With nothing selected, counting starts at the top of the first column not cut off on the
    // left, and a step of 1 selects the item below it. The limit covers the case where no such
    // column exists.
    if (start < 0)
        start = std::min(firstColumnFrom(scrollPos_) * rows_, count - 1);
    const int target = std::clamp(start + step, 0, count - 1);
    // At either end of the list the target does not move, and nothing is selected or announced.
    if (target == start)
        return;
    items_.selectOnly(target);
    announceSelection();

    const int column = target / rows_;
    int position = scrollPos_;
    if (starts_[column] < scrollPos_) {
        position = starts_[column];
    } else if (starts_[column] + widths_[column] - scrollPos_ > itemArea_.width()) {
        // Step back while the columns from there to the target, gaps included, fit;
        // no further back than the second column.
        const int end = starts_[column] + widths_[column];
        int c = column;
        // With starts 0, 60 and 110, an end of 170 and a page of 110, columns 1 and 2 fit
        // together, so the view moves to 60. The first column need not be tried: this branch means
        // the end lies beyond one page from position 0.
        while (c > 1 && end - starts_[c - 1] <= itemArea_.width())
            --c;
        position = std::min(starts_[c], maxScrollPos_);
    }
    if (position != scrollPos_)
        setScrollPosition(position);
    update();
}

void NamePicker::findText(const QString& start, bool select)
{
    const int count = items_.count();
    if (count == 0)
        return;
    const ZelString key(start);
    int found = count - 1;
    bool exact = false;
    for (int i = 0; i < count; ++i) {
        const char* text = items_.at(i)->text.Text();
        // Tested before the comparison, because a name that begins with the key can also compare
        // greater than it and would end the search one item early.
        if (NameStartsWith(text, key.Text())) {
            found = i;
            exact = true;
            break;
        }
        // Relies on the list being in CompareNames order. Without a match, the item before the
        // first greater one is scrolled to but not selected: among Adams, Baker and Clark, "Bro"
        // goes to Baker. A key after all names goes to the last item.
        if (CompareNames(text, key.Text()) > 0) {
            found = i > 0 ? i - 1 : 0;
            break;
        }
    }
    bool changed = false;
    if (select && exact) {
        items_.selectOnly(found);
        changed = items_.changed();
    }
    ensureLayout();
    if (rows_ > 0) {
        const int position = std::min(starts_[found / rows_], maxScrollPos_);
        if (position != scrollPos_) {
            setScrollPosition(position);
            changed = true;
        }
    }
    if (changed)
        update();
}

void NamePicker::setScrollPosition(int position)
{
    // The caller must pass a position between 0 and maxScrollPos_, as it is not checked here.
    scrollPos_ = position;
    if (scrollBar_)
        scrollBar_->setValue(position);
    update();
}

void NamePicker::onScrollAction(int action)
{
    const int i = firstColumnFrom(scrollPos_);
    int position = scrollPos_;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        position -= 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        position += 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        // A page step goes to the start of a neighbouring column instead of a full page: with
        // starts 0, 60 and 110, position 60 goes to 0 or to 110.
        position = i > 0 ? starts_[i - 1] : 0;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        position = i < columns_ - 1 ? starts_[i + 1] : maxScrollPos_;
        break;
    case QAbstractSlider::SliderMove:
        position = scrollBar_->sliderPosition();
        break;
    default:
        // Other actions, such as a jump to either end, keep the position, and the bar is put back
        // below.
        break;
    }
    position = std::clamp(position, 0, maxScrollPos_);
    // The bar ends where the control is, whatever it would have done by itself.
    scrollBar_->setSliderPosition(position);
    if (position != scrollPos_) {
        scrollPos_ = position;
        update();
    }
}

// ---- Mouse and keyboard ----

void NamePicker::raiseItemEvent(int index, bool chosen)
{
    const NamePickerItem* item = items_.at(index);
    if (!item)
        return;
    if (item->isPair()) {
        // Both signals of a kind take the same arguments, so only the choice between clicked and
        // chosen differs.
        const auto signal = chosen ? &NamePicker::PairChosen : &NamePicker::PairClicked;
        emit(this->*signal)(item->text.ToQString(), item->memberId, item->player1.ToQString(), item->partnerId,
                            item->player2.ToQString(), item->parScore);
    } else {
        const auto signal = chosen ? &NamePicker::PlayerChosen : &NamePicker::PlayerClicked;
        emit(this->*signal)(item->text.ToQString(), item->memberId, item->parScore);
    }
}

void NamePicker::mousePressEvent(QMouseEvent* event)
{
    // No capture: a release outside the control is not seen.
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void NamePicker::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (!pressed_)
            return;
        // Cleared before the signal, so one press gives at most one click. The item is the one
        // under the release, not under the press.
        pressed_ = false;
        const int hit = selectByClick(pos.x(), pos.y(), event->modifiers());
        if (hit >= 0)
            raiseItemEvent(hit, false);
    } else if (event->button() == Qt::RightButton) {
        const int hit = hitTest(pos.x(), pos.y());
        // Stored before the signals so that a slot can use it; empty space stores -1. A right
        // click leaves the selection alone.
        rightClickIndex_ = hit;
        const int x = Coordinate(event->position().x());
        const int y = Coordinate(event->position().y());
        const NamePickerItem* item = items_.at(hit);
        if (!item)
            emit ClickInEmptySpace(x, y);
        else if (item->isPair())
            emit PairRightClicked(x, y, item->text.ToQString(), item->memberId, item->player1.ToQString(),
                                  item->partnerId, item->player2.ToQString(), item->parScore);
        else
            emit PlayerRightClicked(x, y, item->text.ToQString(), item->memberId, item->parScore);
    }
}

void NamePicker::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Read before selectByClick changes it. The first click of the pair has normally selected the
    // item, so an equal hit means both clicks fell on it and it is chosen; pressed_ then stays
    // false, and the release that follows raises no second click.
    const int before = items_.firstSelected();
    const int hit = selectByClick(pos.x(), pos.y(), event->modifiers());
    if (hit != before)
        pressed_ = true;  // the release that follows raises the clicked event
    else if (hit >= 0)
        raiseItemEvent(hit, true);
}

void NamePicker::keyPressEvent(QKeyEvent* event)
{
    // The arrow keys move the selection; every other key, and an arrow key with Ctrl
    // held, goes on to the container (its default button, Escape, accelerators).
    if (event->modifiers() & Qt::ControlModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        MoveLeft();
        break;
    case Qt::Key_Up:
        MoveUp();
        break;
    case Qt::Key_Right:
        MoveRight();
        break;
    case Qt::Key_Down:
        MoveDown();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace qm
