#pragma once
// Small builders for the common dialogs: a push button and a label with the object
// names the callers and tests find them by.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace qm {

QPushButton* NamedButton(QWidget* parent, const QString& objectName, const QString& caption);
QLabel* NamedLabel(QWidget* parent, const QString& objectName, const QString& text, bool wrap = false);

}  // namespace qm
