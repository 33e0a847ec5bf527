#pragma once
// The name picker with the tabs "A" to "Z" above it: a tab selects the picker's
// first entry starting with its letter, and the tabs show while the picker has a
// scroll bar.

#include <QSize>
#include <QString>

class QTabBar;
class QWidget;

namespace qm {

class NamePicker;

struct LetteredPicker {
    QTabBar* letters = nullptr;  // object name "Letter"
    NamePicker* picker = nullptr;
};

LetteredPicker MakeLetteredPicker(QWidget* parent, const QString& pickerName, QSize minimumSize);

}  // namespace qm
