#pragma once
// A spin box for a count that keeps every key the director types. Its text is read
// whole by the count reader (FigureReaders.h) when it is committed (Enter, leaving the
// box): a text that is not one whole number in the box's range is refused where it
// stands, pink with the reason on its tip, and the value stays what it was, until the
// text is changed. Nothing is clamped, cut or put back as another number. The arrows
// step the value as ever.

#include <QSpinBox>

class QFocusEvent;
class QKeyEvent;

namespace qm {

class CountSpin : public QSpinBox {
    Q_OBJECT
public:
    explicit CountSpin(QWidget* parent = nullptr);

    // Reads the typed text: takes its value, or shows why it is refused. True when it read.
    bool Commit();

signals:
    // The typed text was read or refused (FigureRefusal gives the reason, if any).
    void readingShown();

protected:
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void stepBy(int steps) override;
};

}  // namespace qm
