#include "program/foundation/windows/DialogParts.h"

#include <QLabel>
#include <QPushButton>

namespace qm {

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
    return label;
}

}  // namespace qm
