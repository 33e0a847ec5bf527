#include "program/foundation/windows/CountSpin.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace qm {

CountSpin::CountSpin(QWidget* parent) : QSpinBox(parent)
{
    SetFigureKind(*this, figurekind::kCount);
    // The value changes when the text is committed, never half-way through a number.
    setKeyboardTracking(false);
    // A refused text that is changed (typed on, or replaced by another value) is
    // refused no more.
    const auto changed = [this] {
        if (!FigureRefusal(*this).isEmpty()) {
            ShowFigureReading(*this, QString());
            emit readingShown();
        }
    };
    connect(lineEdit(), &QLineEdit::textChanged, this, changed);
    connect(this, &QSpinBox::valueChanged, this, changed);
}

bool CountSpin::Commit()
{
    const Figure<int> count = ReadCount(lineEdit()->text(), minimum(), maximum());
    ShowFigureReading(*this, count.reason);
    if (count)
        setValue(*count);
    emit readingShown();
    return static_cast<bool>(count);
}

QValidator::State CountSpin::validate(QString& text, int&) const
{
    // Every key stays: a text that does not read yet is only unfinished.
    return ReadCount(text, minimum(), maximum()) ? QValidator::Acceptable : QValidator::Intermediate;
}

void CountSpin::fixup(QString&) const
{
    // A refused text is left as typed.
}

void CountSpin::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason || Commit()) {
        QSpinBox::focusOutEvent(event);
        return;
    }
    // The spin box would put its old value back over the refused text: the line edit
    // only loses its caret.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void CountSpin::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !Commit()) {
        // A refused text does not go on to the dialog's default button.
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void CountSpin::stepBy(int steps)
{
    if (!FigureRefusal(*this).isEmpty()) {
        // The arrows step from the value, which takes the refused text's place.
        ShowFigureReading(*this, QString());
        setValue(value());
        emit readingShown();
    }
    QSpinBox::stepBy(steps);
}

}  // namespace qm
