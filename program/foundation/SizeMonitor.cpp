/*
 * Keeps controls stretched or anchored as their parent window changes size. Registering a control
 * records its starting geometry as gaps to the parent's size. Each later resize works the control
 * out again from those gaps and the parent's current size, not from the previous resize, so
 * rounding does not build up. Width and height share one routine and differ only in the measures
 * and setters handed to it. A control must be registered while it and its parent still stand in
 * their starting layout.
 */
#include "program/foundation/SizeMonitor.h"

#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {

const QString kMonitorSource = QStringLiteral("cControlSizeMonitor");

qint16 Measure(int value)
{
    return ToInt16(value, kMonitorSource);
}

// The share of the parent's growth a dimension takes, never below its starting size.
qint16 StretchedSize(qint16 parentNow, qint16 parentStart, qint16 gap, double factor)
{
    // A parent smaller than at the start counts as no growth, so the control stops at its starting
    // size. With a parent grown from 400 to 500, a gap of 100 and a factor of 0.5, the result is
    // 50 + 300 = 350.
    const double grown = std::max(static_cast<qint32>(parentNow) - parentStart, 0) * factor;
    return TruncToInt16(grown + (static_cast<qint32>(parentStart) - gap), kMonitorSource);
}

// One direction of a monitored control: its starting measures and anchor flags.
struct Axis {
    qint16 initial;  // the parent's starting size
    qint16 minimum;
    qint16 sizeGap;  // parent size - control size, at the start
    qint16 edgeGap;  // parent size - control position, at the start
    double factor;
    bool stretch;
    bool keep;
};

template <class SetSize, class GetSize, class SetPosition>
void ResizeAxis(const Axis& axis, qint16 parent, SetSize setSize, GetSize getSize, SetPosition setPosition)
{
    // Below the minimum the control stays as the last resize left it; it is not brought to the
    // size for the minimum.
    if (parent < axis.minimum)
        return;
    if (axis.stretch) {
        setSize(StretchedSize(parent, axis.initial, axis.sizeGap, axis.factor));
        // The size is read back after being set, so the far margin holds for the size the control
        // really took. A control at 50, 300 wide in a parent of 400, has gaps 350 and 100; at
        // parent 500 and width 350 it moves to 500 - 350 - 350 + 400 - 100 = 100, again 50 from
        // the edge.
        if (axis.keep)
            setPosition(Measure((parent - Measure(getSize())) - axis.edgeGap + axis.initial - axis.sizeGap));
    } else if (axis.keep) {
        setPosition(Measure(parent - axis.edgeGap));
    }
}

}  // namespace

void cControlSizeMonitor::Initialise(std::shared_ptr<SizedControl> control, std::shared_ptr<SizedControl> parent,
                                     int flags, double widthFactor, double heightFactor, int& minWidth, int& minHeight)
{
    control_ = std::move(control);
    parent_ = std::move(parent);
    flags_ = flags;
    widthFactor_ = widthFactor;
    heightFactor_ = heightFactor;

    initialWidth_ = Measure(parent_->Width());
    initialHeight_ = Measure(parent_->Height());
    widthGap_ = Measure(initialWidth_ - control_->Width());
    heightGap_ = Measure(initialHeight_ - control_->Height());
    leftGap_ = Measure(initialWidth_ - control_->Left());
    topGap_ = Measure(initialHeight_ - control_->Top());

    if (minWidth < 0)
        minWidth = initialWidth_;
    if (minHeight < 0)
        minHeight = initialHeight_;
    minWidth_ = Measure(minWidth);
    minHeight_ = Measure(minHeight);
}

void cControlSizeMonitor::ParentResize()
{
    // A monitor that was never initialised does nothing.
    if (!control_ || !parent_)
        return;
    SizedControl& c = *control_;
    const Axis horizontal{initialWidth_,
                          minWidth_,
                          widthGap_,
                          leftGap_,
                          widthFactor_,
                          (flags_ & kStretchWidth) != 0,
                          (flags_ & kKeepRight) != 0};
    ResizeAxis(
        horizontal, Measure(parent_->Width()), [&](int v) { c.SetWidth(v); }, [&] { return c.Width(); },
        [&](int v) { c.SetLeft(v); });
    const Axis vertical{initialHeight_,
                        minHeight_,
                        heightGap_,
                        topGap_,
                        heightFactor_,
                        (flags_ & kStretchHeight) != 0,
                        (flags_ & kKeepBottom) != 0};
    ResizeAxis(
        vertical, Measure(parent_->Height()), [&](int v) { c.SetHeight(v); }, [&] { return c.Height(); },
        [&](int v) { c.SetTop(v); });
}

void SizeMonitors::MonitorControlSize(std::shared_ptr<SizedControl> control, std::shared_ptr<SizedControl> parent,
                                      int flags, double widthFactor, double heightFactor, int& minWidth, int& minHeight)
{
    cControlSizeMonitor monitor;
    monitor.Initialise(std::move(control), std::move(parent), flags, widthFactor, heightFactor, minWidth, minHeight);
    // Appended only once initialised, so an overflow while measuring leaves the list as it was.
    monitors_.push_back(std::move(monitor));
}

void SizeMonitors::MonitorControlSize(std::shared_ptr<SizedControl> control, std::shared_ptr<SizedControl> parent,
                                      int flags, double widthFactor, double heightFactor)
{
    int minWidth = -1;
    int minHeight = -1;
    MonitorControlSize(std::move(control), std::move(parent), flags, widthFactor, heightFactor, minWidth, minHeight);
}

void SizeMonitors::ResizeMonitoredControls()
{
    for (cControlSizeMonitor& monitor : monitors_)
        monitor.ParentResize();
}

}  // namespace qm
