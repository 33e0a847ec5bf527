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
    // The value it sets has no box to type in: Tab stops on it, and the arrow keys and
    // Page Up and Down step it.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setFixedHeight(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar) * 2);
    return bar;
}

}  // namespace qm
