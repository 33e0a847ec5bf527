#pragma once
// The control size monitor over Qt widgets: a widget's geometry (its left, top,
// width and height within its parent, in pixels) as a monitored control, and the
// window's own client size as the parent.

#include "program/foundation/SizeMonitor.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace qm {

class WidgetGeometry : public SizedControl {
public:
    explicit WidgetGeometry(QWidget* widget) : widget_(widget) {}

    int Left() const override { return widget_ ? widget_->x() : 0; }
    int Top() const override { return widget_ ? widget_->y() : 0; }
    int Width() const override { return widget_ ? widget_->width() : 0; }
    int Height() const override { return widget_ ? widget_->height() : 0; }
    void SetLeft(int left) override;
    void SetTop(int top) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;

private:
    QPointer<QWidget> widget_;
};

// Registers a control of window with the usual minimums (the window's starting size).
void MonitorWidget(SizeMonitors& monitors, QWidget* control, QWidget* window, int flags, double widthFactor = 1.0,
                   double heightFactor = 1.0);

}  // namespace qm
