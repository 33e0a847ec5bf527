/*
 * Presents the name picker to screen readers as a list with one accessible object per entry. The
 * list makes an entry's object when it is first asked for, registers it with Qt and keeps its id
 * by index, so later requests get the same object back. An entry stores no text or state; it holds
 * the picker and an index and asks the picker at each call, so its answers follow the present
 * contents. InstallFactory has to run before Qt can make any of this for a picker.
 */
#include "components/namepicker/NamePickerAccessible.h"

#include "components/namepicker/NamePicker.h"

#include <QWidget>

namespace qm {

namespace {

// One entry of the picker, by its place in the list.
class NamePickerEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The index names a place in the sorted list, not a particular name: after an insertion
    // further up, the same object speaks for whichever entry now stands at that place.
    NamePickerEntryAccessible(NamePicker* picker, int index) : picker_(picker), index_(index) {}

    // Both tests are needed because Qt may hold this object longer than the entry or the picker
    // lasts. The QPointer turns null when the picker is destroyed, and the index falls outside the
    // list when the list is cleared.
    bool isValid() const override { return picker_ && index_ < picker_->Count(); }
    // Entries are not QObjects, so Qt cannot find them by object; they are reached by the id under
    // which child() registered them.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* list = parent();
        return list ? list->window() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return picker_ ? QAccessible::queryAccessibleInterface(picker_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return QString();
        return picker_->Text(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // itemRect is relative to the picker, while accessibility rectangles are in screen
        // coordinates. An entry without a cell gives an empty rectangle.
        const QRect local = picker_->itemRect(index_);
        return local.isEmpty() ? QRect() : QRect(picker_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.multiSelectable = picker_->AllowMultiSelect() != 0;
        s.selected = picker_->isSelected(index_);
        // Focus belongs to the widget as a whole, so the first selected entry stands in for the
        // focused one. With entries 2 and 5 selected, only 2 reports focus.
        s.focused = picker_->hasFocus() && picker_->SelectedItem() == index_;
        s.invisible = picker_->itemRect(index_).isEmpty();
        s.offscreen = s.invisible;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*: the action interface is the second
        // base, so its address differs from that of this object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        if (name == pressAction()) {
            picker_->setFocus();
            // A press goes the way of a click and raises the clicked event, whereas the focus
            // action below only sets SelectedItem.
            picker_->PickAsClicked(index_);
        } else if (name == setFocusAction()) {
            picker_->setFocus();
            picker_->setSelectedItem(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<NamePicker> picker_;
    int index_;
};

QAccessibleInterface* NamePickerAccessibleFactory(const QString& className, QObject* object)
{
    auto* picker = qobject_cast<NamePicker*>(object);
    // Qt asks with the class name of the object and then of its base classes in turn. Answering
    // only to the picker's own name still serves a derived class, once the search reaches this
    // level.
    if (!picker || className != QLatin1String(NamePicker::staticMetaObject.className()))
        return nullptr;
    return new NamePickerAccessible(picker);
}

}  // namespace

NamePickerAccessible::NamePickerAccessible(NamePicker* picker) : QAccessibleWidget(picker, QAccessible::List) {}

NamePickerAccessible::~NamePickerAccessible()
{
    // Registered interfaces belong to Qt's cache and are deleted through their ids. A 0 marks an
    // entry that was never asked for.
    for (const QAccessible::Id id : children_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

void NamePickerAccessible::InstallFactory()
{
    QAccessible::installFactory(NamePickerAccessibleFactory);  // a factory installed already is not added again
}

NamePicker* NamePickerAccessible::picker() const
{
    // The static cast holds because the constructor accepts nothing but a NamePicker.
    return static_cast<NamePicker*>(widget());
}

int NamePickerAccessible::childCount() const
{
    return picker() ? picker()->Count() : 0;
}

QAccessibleInterface* NamePickerAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The table grows only as far as the highest index asked for: a first request for entry 4
    // makes five slots, of which four stay 0. It does not shrink with the list, so objects made
    // earlier serve again when the list refills.
    if (children_.size() <= static_cast<size_t>(index))
        children_.resize(static_cast<size_t>(index) + 1, 0);
    QAccessible::Id& id = children_[static_cast<size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new NamePickerEntryAccessible(picker(), index));
    return QAccessible::accessibleInterface(id);
}

int NamePickerAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    const QAccessible::Id wanted = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    // Slots beyond the present count are left out, so an object whose entry has gone gives -1.
    for (size_t i = 0; i < children_.size() && static_cast<int>(i) < childCount(); ++i)
        if (children_[i] == wanted)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* NamePickerAccessible::childAt(int x, int y) const
{
    // x and y are screen coordinates, as rect() returns. The search makes the object of each entry
    // it passes; an entry with an empty rectangle never matches.
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* entry = child(i);
        if (entry && entry->rect().contains(x, y))
            return entry;
    }
    return nullptr;
}

}  // namespace qm
