#pragma once
// The control size monitor, which keeps chosen controls of a resizable window
// stretched or anchored to its right and bottom edges.
//
// The monitor works on any control that can report and take its left, top, width
// and height; windows wrap their widgets (windows/ControlSizing.h).

#include <QtGlobal>

#include <memory>
#include <vector>

namespace qm {

// A control or window as the size monitor sees it: four whole-number measures in
// the window's units.
class SizedControl {
public:
    virtual ~SizedControl() = default;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
};

// Anchor flags of a monitored control.
enum SizeFlags : int {
    kStretchWidth = 1,  // the width takes a share of the window's growth
    kKeepRight = 2,     // the distance to the window's right edge is kept
    kStretchHeight = 4,
    kKeepBottom = 8,
    kGrowBoth = kStretchWidth | kStretchHeight,  // 5: a list or grid
    kFollowCorner = kKeepRight | kKeepBottom,    // 10: a row of buttons
};

class cControlSizeMonitor {
public:
    // Records the starting geometry. A negative minimum becomes the parent's
    // starting size; the caller's variables receive the minimums used.
    void Initialise(std::shared_ptr<SizedControl> control, std::shared_ptr<SizedControl> parent, int flags,
                    double widthFactor, double heightFactor, int& minWidth, int& minHeight);
    // Moves and sizes the control for the parent's current size. Measures outside
    // 16 bits raise the overflow error.
    void ParentResize();

    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }

private:
    std::shared_ptr<SizedControl> control_;
    std::shared_ptr<SizedControl> parent_;
    int flags_ = 0;
    double widthFactor_ = 1.0;
    double heightFactor_ = 1.0;
    qint16 initialWidth_ = 0;
    qint16 initialHeight_ = 0;
    qint16 minWidth_ = 0;
    qint16 minHeight_ = 0;
    qint16 widthGap_ = 0;
    qint16 heightGap_ = 0;
    qint16 leftGap_ = 0;
    qint16 topGap_ = 0;
};

// The monitors of one window, in registration order.
class SizeMonitors {
public:
    // Makes a monitor, initialises it and appends it.
    void MonitorControlSize(std::shared_ptr<SizedControl> control, std::shared_ptr<SizedControl> parent, int flags,
                            double widthFactor, double heightFactor, int& minWidth, int& minHeight);
    // Convenience with the usual minimums of -1 (the window's starting size).
    void MonitorControlSize(std::shared_ptr<SizedControl> control, std::shared_ptr<SizedControl> parent, int flags,
                            double widthFactor = 1.0, double heightFactor = 1.0);
    // ParentResize on every monitor, in registration order; the window's resize
    // handler calls it.
    void ResizeMonitoredControls();

    int count() const { return static_cast<int>(monitors_.size()); }

private:
    std::vector<cControlSizeMonitor> monitors_;
};

}  // namespace qm
