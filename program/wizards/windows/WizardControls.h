#pragma once
// Small builders the wizard's pages share: a widget named as tests and the page
// code find it, and a scroller beside a box or label showing its value.

#include <QString>

class QScrollBar;
class QWidget;

namespace qm {

template <class W>
W* WizardNamed(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A scroller whose upper arrow counts up; just its two arrows, the box or label
// beside it shows the value.
QScrollBar* WizardScroller(QWidget* parent, const char* name, int low, int high);

}  // namespace qm
