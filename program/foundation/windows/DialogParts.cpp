#include "program/foundation/windows/DialogParts.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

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
