#pragma once
// What the name picker shows to assistive technology (screen readers): a list
// whose children are its entries, each with its text and its selected state. An
// entry's press action picks it as a click does.

#include <QAccessibleWidget>
#include <QPointer>

namespace qm {

class NamePicker;

class NamePickerAccessible : public QAccessibleWidget {
public:
    explicit NamePickerAccessible(NamePicker* picker);
    ~NamePickerAccessible() override;
    NamePickerAccessible(const NamePickerAccessible&) = delete;
    NamePickerAccessible& operator=(const NamePickerAccessible&) = delete;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Installs the factory that makes this interface for every picker; once is enough.
    static void InstallFactory();

private:
    NamePicker* picker() const;

    mutable std::vector<QAccessible::Id> children_;  // by entry, made as asked
};

}  // namespace qm
