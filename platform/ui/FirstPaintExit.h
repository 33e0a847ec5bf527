#pragma once
// For timing start-up from outside: with QUILLMARK_EXIT_AFTER_FIRST_PAINT set in the
// environment, once every widget of the window has painted for the first time the
// program writes "first paint" on its standard output and closes the window, as
// File > Exit does. Without the variable nothing is watched. bench_startup sets it.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace qm {

class FirstPaintExit : public QObject {
public:
    static constexpr const char* kVariable = "QUILLMARK_EXIT_AFTER_FIRST_PAINT";

    explicit FirstPaintExit(QWidget& window) : window_(window)
    {
        if (qEnvironmentVariableIsSet(kVariable))
            QApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (painted_ || event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &window_)
            return false;
        painted_ = true;
        QApplication::instance()->removeEventFilter(this);
        // The paint pass in progress finishes, and reaches the screen, first.
        QTimer::singleShot(0, &window_, [this] {
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
            window_.close();
        });
        return false;
    }

private:
    QWidget& window_;
    bool painted_ = false;
};

}  // namespace qm
