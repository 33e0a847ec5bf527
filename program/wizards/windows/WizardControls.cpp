#include "program/wizards/windows/WizardControls.h"

#include <QScrollBar>
#include <QStyle>

namespace qm {

QScrollBar* WizardScroller(QWidget* parent, const char* name, int low, int high)
{
    auto* bar = WizardNamed(new QScrollBar(Qt::Vertical, parent), name);
    bar->setRange(low, high);
    // A scroller counts upwards: the highest value at the top, and the up arrow, the
    // up key and a click above the thumb raise the value. A scroll bar steps the
    // other way, so each step is turned round before the value changes.
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(true);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
        int step = 0;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            step = -bar->singleStep();
            break;
        case QAbstractSlider::SliderSingleStepSub:
            step = bar->singleStep();
            break;
        case QAbstractSlider::SliderPageStepAdd:
            step = -bar->pageStep();
            break;
        case QAbstractSlider::SliderPageStepSub:
            step = bar->pageStep();
            break;
        default:
            return;
        }
        bar->setSliderPosition(bar->value() + step);
    });
    bar->setFixedHeight(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar) * 2);
    return bar;
}

}  // namespace qm
