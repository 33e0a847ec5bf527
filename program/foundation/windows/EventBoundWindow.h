#pragma once
// A window made over the current event's parts (its competition, results, movements),
// kept between uses only while that event lasts. When the event ends (a file read
// replaces it, File > New begins another in its place) the window closes and goes
// before anything of the event does, so no later use and no destructor reaches a
// part of an event that is gone. Every holder of such a window keeps it in one of
// these; the next use makes a fresh one over the new event.

#include "program/foundation/EventNotifier.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

namespace qm {

template <class Window>
class EventBoundWindow {
public:
    explicit EventBoundWindow(EventNotifier& notifier)
        : ending_(QObject::connect(&notifier, &EventNotifier::eventEnding, &notifier, [this] { reset(); }))
    {}
    ~EventBoundWindow() { QObject::disconnect(ending_); }
    EventBoundWindow(const EventBoundWindow&) = delete;
    EventBoundWindow& operator=(const EventBoundWindow&) = delete;

    Window* get() const { return window_.get(); }
    Window* operator->() const { return window_.get(); }
    Window& operator*() const { return *window_; }
    explicit operator bool() const { return window_ != nullptr; }

    // Holds a window made over the current event; the one held before goes.
    Window& reset(std::unique_ptr<Window> window)
    {
        reset();
        window_ = std::move(window);
        return *window_;
    }
    template <class... Args>
    Window& emplace(Args&&... args)
    {
        return reset(std::make_unique<Window>(std::forward<Args>(args)...));
    }

    // Closes the window and lets it go. One still on screen may be running a call of
    // its own (a modal run, a slot): it is hidden now and deleted once that returns.
    void reset()
    {
        if (!window_)
            return;
        if (window_->isVisible()) {
            window_->hide();
            window_.release()->deleteLater();
            return;
        }
        window_.reset();
    }

private:
    std::unique_ptr<Window> window_;
    QMetaObject::Connection ending_;
};

}  // namespace qm
