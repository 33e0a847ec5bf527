/*
 * Lets the size monitor read and change Qt widgets through adapters. Each setter changes one
 * measure and passes its partner back unchanged, and does nothing once the widget is destroyed.
 */
#include "program/foundation/windows/ControlSizing.h"

namespace qm {

void WidgetGeometry::SetLeft(int left)
{
    if (widget_)
        widget_->move(left, widget_->y());
}

void WidgetGeometry::SetTop(int top)
{
    if (widget_)
        widget_->move(widget_->x(), top);
}

void WidgetGeometry::SetWidth(int width)
{
    if (widget_)
        widget_->resize(width, widget_->height());
}

void WidgetGeometry::SetHeight(int height)
{
    if (widget_)
        widget_->resize(widget_->width(), height);
}

void MonitorWidget(SizeMonitors& monitors, QWidget* control, QWidget* window, int flags, double widthFactor,
                   double heightFactor)
{
    // The shared pointers own the adapters, not the widgets.
    monitors.MonitorControlSize(std::make_shared<WidgetGeometry>(control), std::make_shared<WidgetGeometry>(window),
                                flags, widthFactor, heightFactor);
}

}  // namespace qm
