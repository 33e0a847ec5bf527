#include "program/wizards/windows/WizardControls.h"

#include "program/foundation/windows/DialogParts.h"

#include <QScrollBar>
#include <QStyle>

namespace qm {

QScrollBar* WizardScroller(QWidget* parent, const char* name, int low, int high)
{
    auto* bar = WizardNamed(new QScrollBar(Qt::Vertical, parent), name);
    bar->setRange(low, high);
    CountUpwards(*bar);
    bar->setFixedHeight(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar) * 2);
    return bar;
}

}  // namespace qm
