/*
 * Pairs an edit box with a list, so that typing picks the first item that starts with the text,
 * and picking an item puts its text in the box. Each change of the box's text runs
 * SelectFromTextBox before Change is emitted. Members that choose an item select its row first and
 * set the text second, so that this handler finds the choice already made and leaves it alone. An
 * event filter on the box, the list and the list's viewport turns keys, clicks and focus moves
 * into signals, and checkText compares the text with the items on Insert, Enter and leaving.
 */
#include "selectors/TextSelector.h"

#include "platform/StoredValues.h"
#include "platform/Error.h"
#include "selectors/SelectorSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace qm {

namespace {

const QString kTextSelectorSource = QStringLiteral("TextSelector");

// Design places, in twips.
constexpr int kTextSelectorDesignWidth = 4800, kTextSelectorDesignHeight = 3165;
constexpr int kTextSelectorEditHeight = 285;
constexpr int kListTop = 360;

// An index that itemAt takes to mean the selected item. It is negative, so it cannot clash with a
// row.
constexpr int kSelectedItem = -42;

// The shift state of a mouse event as hosts read it: 1 Shift, 2 Ctrl, 4 Alt.
qint16 ShiftState(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Shift and Alt held together give 1 + 4 = 5.
    return static_cast<qint16>(((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0)
                               | ((modifiers & Qt::AltModifier) ? 4 : 0));
}

// Focus that moves because the window lost or regained activation is no leaving.
bool LeavesWithinWindow(const QEvent* event)
{
    // The cast holds only for FocusIn and FocusOut events, so callers must check the type first.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TextSelectorLayout LayOutTextSelector(double widthTwips, double heightTwips)
{
    TextSelectorLayout l;
    l.editWidth = static_cast<int>(std::lround(widthTwips));
    l.editHeight = kTextSelectorEditHeight;
    l.listTop = kListTop;
    l.listWidth = l.editWidth;
    // A height of 3165 gives 3165 - 285 - 50 = 2830. A control lower than 335 twips gives a
    // negative height here, which layOut raises to 0.
    l.listHeight = static_cast<int>(std::lround(heightTwips)) - kTextSelectorEditHeight - 50;
    return l;
}

TextSelector::TextSelector(QWidget* parent) : QWidget(parent)
{
    edit_ = new QLineEdit(this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is reached by clicks and the paging keys, not by Tab.
    list_->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(edit_);

    // Key and focus events reach the box and the list themselves, but mouse events in the list go
    // to its viewport, so that needs the filter too.
    edit_->installEventFilter(this);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    // textChanged also fires for texts set by code. The selection is brought up to date first, so
    // a host that reads ListIndex while handling Change sees the item that goes with the new text.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        SelectFromTextBox();
        emit Change();
    });
    // A hidden widget gets its resize event only when it is shown, so the parts are placed by hand
    // here.
    resize(TwipsToPixels(kTextSelectorDesignWidth), TwipsToPixels(kTextSelectorDesignHeight));
    layOut();
}

TextSelector::~TextSelector() = default;

// ---- Items ----

TextSelector::Match TextSelector::findMatch(const QString& text) const
{
    if (text.isEmpty())
        return {};
    // The first item in list order that starts with the text decides, whatever its case. Code 0
    // means the item is no longer than the text, code 1 that the text is only its beginning: "smi"
    // against "Smithson" gives 1.
    for (int row = 0; row < list_->count(); ++row) {
        const QString item = list_->item(row)->text();
        if (item.startsWith(text, Qt::CaseInsensitive))
            return {row, item.size() > text.size() ? 1 : 0};
    }
    return {};
}

QListWidgetItem* TextSelector::itemAt(int index) const
{
    if (index == kSelectedItem) {
        const int row = selectedRow();
        return row >= 0 ? list_->item(row) : nullptr;
    }
    return index >= 0 && index < list_->count() ? list_->item(index) : nullptr;
}

int TextSelector::selectedRow() const
{
    // This asks for the selected item and not the current one, since a list can have a current
    // item with nothing selected.
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void TextSelector::selectRow(int row)
{
    // The selector's own choice of an item is no click in the list.
    listClickCopies_ = false;
    if (row < 0) {
        // Clearing the selection leaves the current item in place, so that is dropped separately.
        list_->clearSelection();
        list_->setCurrentItem(nullptr);
    } else {
        // In single selection mode this also selects the row, which selectedRow depends on.
        list_->setCurrentRow(row);
        list_->scrollToItem(list_->item(row));
    }
    listClickCopies_ = true;
}

void TextSelector::showItemText(int row)
{
    edit_->setText(list_->item(row)->text());
}

void TextSelector::trimBox()
{
    const QString trimmed = edit_->text().trimmed();
    // Setting the text moves the caret to the end and drops any selection, so a box that needs no
    // trimming is left untouched.
    if (trimmed != edit_->text())
        edit_->setText(trimmed);
}

void TextSelector::caretToEnd()
{
    edit_->setCursorPosition(edit_->text().size());
}

bool TextSelector::AddItem(const QString& Item, qint32 ItemData)
{
    const QString text = Item.trimmed();
    const Match match = findMatch(text);
    // A text already in the list is not added again: its item is selected and keeps its old data,
    // and false tells the caller that nothing was added.
    if (match.row >= 0 && match.code == 0) {
        selectRow(match.row);
        return false;
    }
    // Rows are handed out as qint16, so the last item accepted is the one that lands in row 32767.
    if (list_->count() > std::numeric_limits<qint16>::max())
        throw Error::Overflow(kTextSelectorSource);
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* item = new QListWidgetItem(text, list_);
    item->setData(Qt::UserRole, ItemData);
    newIndex_ = static_cast<qint16>(list_->row(item));
    return true;
}

qint16 TextSelector::ListIndex() const
{
    return static_cast<qint16>(selectedRow());
}

void TextSelector::setListIndex(qint16 index)
{
    if (index >= 0 && index < list_->count()) {
        // The row must be selected before the text is set. With Smithson in row 0 and Smith in row
        // 1, setting "Smith" first would make SelectFromTextBox pick row 0.
        selectRow(index);
        showItemText(index);
    } else {
        selectRow(-1);
        edit_->setText(QString());
    }
}

qint32 TextSelector::ListCount() const
{
    return list_->count();
}

QString TextSelector::Text() const
{
    return edit_->text();
}

void TextSelector::setText(const QString& text)
{
    edit_->setText(text);
}

QString TextSelector::List(qint16 index) const
{
    const QListWidgetItem* item = itemAt(index);
    return item ? item->text() : QString();
}

void TextSelector::Clear()
{
    // Only the items go; the text in the box stays.
    list_->clear();
}

bool TextSelector::TextMatchesSelection() const
{
    const int row = selectedRow();
    return row >= 0 && list_->item(row)->text().compare(edit_->text(), Qt::CaseInsensitive) == 0;
}

void TextSelector::SelectCurrentItem()
{
    const int row = selectedRow();
    if (row >= 0)
        showItemText(row);
}

void TextSelector::SelectAll()
{
    edit_->setSelection(0, edit_->text().size());
}

qint32 TextSelector::ItemData(qint16 index) const
{
    const QListWidgetItem* item = itemAt(index);
    // The 0 for a missing item cannot be told apart from a stored 0.
    return item ? StoredInt(item->data(Qt::UserRole)) : 0;
}

void TextSelector::ItemData(qint16 index, qint32 value)
{
    // Any negative index stands for the selected item here, while the reading overload takes only
    // kSelectedItem that way.
    QListWidgetItem* item = itemAt(index < 0 ? kSelectedItem : index);
    if (!item)
        throw Error::User(
            kTextSelectorSource,
            QStringLiteral("Attempt to set ItemData for current selection when no item currently selected."));
    item->setData(Qt::UserRole, value);
}

void TextSelector::RemoveItem(qint16 index)
{
    if (index < 0 || index >= list_->count())
        throw Error::Runtime(err::SubscriptOutOfRange, kTextSelectorSource);
    // takeItem hands ownership back to the caller, so the item has to be deleted here.
    delete list_->takeItem(index);
}

qint16 TextSelector::FindByItemData(qint32 ItemData, bool SelectItem)
{
    for (int row = 0; row < list_->count(); ++row) {
        if (StoredInt(list_->item(row)->data(Qt::UserRole)) != ItemData)
            continue;
        if (SelectItem) {
            selectRow(row);
            showItemText(row);
        }
        return static_cast<qint16>(row);
    }
    return -1;
}

void TextSelector::SelectFromTextBox()
{
    const QString text = edit_->text();
    // An item chosen by name keeps its place even when an earlier item starts
    // with the same text (Smithson before Smith).
    const int current = selectedRow();
    if (current >= 0 && !text.isEmpty() && list_->item(current)->text().compare(text, Qt::CaseInsensitive) == 0)
        return;
    // Text that no item starts with leaves the selection as it was. With only Smith in the list,
    // typing "Smx" keeps Smith selected, and TextMatchesSelection then returns false.
    const Match match = findMatch(text);
    if (match.row >= 0)
        selectRow(match.row);
}

bool TextSelector::Enabled() const
{
    return edit_->isEnabled();
}

void TextSelector::setEnabledParts(bool on)
{
    edit_->setEnabled(on);
    list_->setEnabled(on);
}

// ---- Checking ----

void TextSelector::checkText(qint16 cause)
{
    // Checks the text and reports the outcome under the caller's cause: 45 from Insert, 13 from
    // Return or Enter, 0 from leaving. An item equal to the text but for case raises no signal
    // here. For "smi" with Smithson in row 0, the box is either completed to "Smithson" or
    // Abbreviated is emitted with row 0, depending on autoExtend_.
    trimBox();
    const QString text = edit_->text();
    if (text.isEmpty()) {
        emit NoText(cause);
        return;
    }
    const Match match = findMatch(text);
    if (match.code == 1) {
        if (autoExtend_) {
            selectRow(match.row);
            showItemText(match.row);
        } else {
            emit Abbreviated(text, static_cast<qint16>(match.row), cause);
        }
    } else if (match.code == 2) {
        emit Unrecognised(text, cause);
    }
}

// ---- Stored properties ----

void TextSelector::ReadProperties(const QVariantMap& bag)
{
    const BagReader r(bag, kTextSelectorSource);
    // Every value is read before any is stored, because a value of the wrong kind throws, and the
    // selector then keeps all its old settings. A missing key resets its setting to the default.
    const bool autoExtend = r.boolean(QStringLiteral("AutoExtend"), true);
    const bool autoSelectAll = r.boolean(QStringLiteral("AutoSelectAll"), false);
    const bool insertKey = r.boolean(QStringLiteral("InsertKeyEnabled"), true);
    const bool deleteKey = r.boolean(QStringLiteral("DeleteKeyEnabled"), true);
    const bool validateOnEnter = r.boolean(QStringLiteral("ValidateOnEnter"), true);
    const bool enabled = r.boolean(QStringLiteral("Enabled"), true);
    autoExtend_ = autoExtend;
    autoSelectAll_ = autoSelectAll;
    insertKeyEnabled_ = insertKey;
    deleteKeyEnabled_ = deleteKey;
    validateOnEnter_ = validateOnEnter;
    setEnabledParts(enabled);
}

QVariantMap TextSelector::WriteProperties() const
{
    QVariantMap bag;
    // The defaults below must equal those in ReadProperties: a value left out here comes back as
    // the default used there.
    const auto put = [&](const char* key, bool value, bool fallback) {
        if (value != fallback)
            bag.insert(QString::fromLatin1(key), value);
    };
    put("AutoExtend", autoExtend_, true);
    put("AutoSelectAll", autoSelectAll_, false);
    put("InsertKeyEnabled", insertKeyEnabled_, true);
    put("DeleteKeyEnabled", deleteKeyEnabled_, true);
    put("ValidateOnEnter", validateOnEnter_, true);
    put("Enabled", edit_->isEnabled(), true);
    return bag;
}

// ---- Layout ----

void TextSelector::layOut()
{
    const TextSelectorLayout l =
        LayOutTextSelector(width() * double(kTwipsPerPixel), height() * double(kTwipsPerPixel));
    const auto px = [](int twips) { return std::max(0, TwipsToPixels(twips)); };
    edit_->setGeometry(0, 0, px(l.editWidth), px(l.editHeight));
    list_->setGeometry(0, px(l.listTop), px(l.listWidth), px(l.listHeight));
}

void TextSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// ---- Keys, mouse and focus ----

bool TextSelector::editKey(QKeyEvent* event)
{
    // Returning true swallows the key, and false lets the edit box handle it as well. Keys held
    // with a modifier are left to the box.
    if (HeldModifiers(event) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Delete:
        if (deleteKeyEnabled_) {
            const Match match = findMatch(edit_->text());
            // This only asks the host, and only when the text matches a whole item; the selector
            // removes nothing itself. The key still goes on to delete in the box.
            if (match.row >= 0 && match.code == 0)
                emit DeleteRequest(static_cast<qint16>(match.row));
        }
        return false;
    case Qt::Key_Insert:
        if (insertKeyEnabled_) {
            trimBox();
            if (!edit_->text().isEmpty())
                checkText(45);
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (validateOnEnter_) {
            trimBox();
            // The empty box is ruled out first, so Insert and Enter never raise NoText as leaving
            // does.
            if (!edit_->text().isEmpty())
                checkText(13);
        }
        return false;
    case Qt::Key_Up:
        if (ListIndex() > 0) {
            setListIndex(static_cast<qint16>(ListIndex() - 1));
            caretToEnd();
        }
        return true;
    case Qt::Key_Down:
        // With nothing selected ListIndex is -1, so Down goes to row 0. In an empty list -1 < -1
        // fails and nothing moves, though the key is still swallowed.
        if (ListIndex() < list_->count() - 1) {
            setListIndex(static_cast<qint16>(ListIndex() + 1));
            caretToEnd();
        }
        return true;
    case Qt::Key_Right:
        if (edit_->cursorPosition() >= edit_->text().size()) {
            focusNextChild();
            return true;
        }
        return false;
    case Qt::Key_Left:
        // Left goes to the previous control only from the very start and with no selection, so
        // that it can first collapse a selection.
        if (!edit_->hasSelectedText() && edit_->cursorPosition() == 0) {
            focusPreviousChild();
            return true;
        }
        return false;
    case Qt::Key_Backspace:
        // Trimming first makes a box that holds only blanks count as empty, so Backspace then
        // steps back to the previous control.
        trimBox();
        if (edit_->text().isEmpty()) {
            focusPreviousChild();
            return true;
        }
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        // The list moves with the paging keys.
        list_->setFocus(Qt::OtherFocusReason);
        // The copy comes back through eventFilter with the list as the watched object, so editKey
        // does not run again. sendEvent returns only once the key is handled, so a copy on the
        // stack is enough.
        QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
        QApplication::sendEvent(list_, &copy);
        return true;
    }
    default:
        return false;
    }
}

void TextSelector::listClicked()
{
    const int row = selectedRow();
    if (row >= 0 && listClickCopies_)
        edit_->setText(list_->item(row)->text());
    // setFocus delivers FocusIn before it returns, and the flag keeps that arrival from emitting
    // EmptyOnArrival. The caret is placed afterwards because FocusIn may select the whole text.
    focusFromList_ = true;
    edit_->setFocus(Qt::MouseFocusReason);
    focusFromList_ = false;
    caretToEnd();
    // Emitted last, so the host already finds the item's text in the box. It is also emitted when
    // no item is selected.
    emit Click();
}

void TextSelector::focusLeft()
{
    // Qt has already switched the focus widget when FocusOut arrives, so this is where the focus
    // went. Moving between the box and the list is no leaving, but focus going to no widget at all
    // is.
    const QWidget* now = QApplication::focusWidget();
    if (now != edit_ && now != list_ && now != this)
        checkText(0);
}

bool TextSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The press has already selected the item under the pointer.
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                listClicked();
            } else if (mouse->button() == Qt::RightButton) {
                const QPoint pos = mouse->position().toPoint();
                const QListWidgetItem* item = list_->itemAt(pos);
                // The position is given in twips from the viewport's corner, so pixel (10, 20)
                // becomes (150, 300). A click beside the items gives row -1.
                emit RightClick(ShiftState(mouse->modifiers()), float(pos.x() * kTwipsPerPixel),
                                float(pos.y() * kTwipsPerPixel), static_cast<qint16>(item ? list_->row(item) : -1));
            }
        }
        // The release that ends a double click passes through the branch above as well, so a left
        // double click gives the host Click, DblClick and Click.
        if (event->type() == QEvent::MouseButtonDblClick)
            emit DblClick();
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == edit_ && editKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        if (watched == edit_) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && HeldModifiers(key) == Qt::NoModifier)
                caretToEnd();
        }
        break;
    case QEvent::FocusIn:
        if (watched == edit_) {
            // Trimmed before the test, so a box that holds only blanks counts as empty on arrival.
            trimBox();
            if (edit_->text().isEmpty() && !focusFromList_)
                emit EmptyOnArrival();
            if (autoSelectAll_)
                SelectAll();
        }
        break;
    case QEvent::FocusOut:
        if (LeavesWithinWindow(event))
            focusLeft();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm
