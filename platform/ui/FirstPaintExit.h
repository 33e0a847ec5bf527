#pragma once
// For timing start-up from outside: with QUILLMARK_EXIT_AFTER_FIRST_PAINT set in the
// environment, once every widget of the window has painted for the first time the
// program writes "first paint" on its standard output; once it is then ready for the
// director's first key (what start-up left for after the first paint done, the event
// loop idle: about to wait, and nothing waking it for kQuietMs), it writes "ready" and
// the milliseconds from the first paint to the moment the loop began that wait, and
// closes the window, as File > Exit does. Without the variable nothing is watched.
// bench_startup sets it.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace qm {

class FirstPaintExit : public QObject {
public:
    static constexpr const char* kVariable = "QUILLMARK_EXIT_AFTER_FIRST_PAINT";
    // How long the loop waits with nothing to do before the program counts as ready.
    static constexpr int kQuietMs = 50;

    explicit FirstPaintExit(QWidget& window) : window_(window)
    {
        if (qEnvironmentVariableIsSet(kVariable))
            QApplication::instance()->installEventFilter(this);
        quiet_.setSingleShot(true);
        quiet_.setTimerType(Qt::PreciseTimer);
        connect(&quiet_, &QTimer::timeout, this, &FirstPaintExit::Ready);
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
            sincePaint_.start();
            // Every time the loop is about to wait, the quiet time starts again: it runs
            // out only when nothing has woken the loop since.
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                waitFrom_ = sincePaint_.nsecsElapsed();
                quiet_.start(kQuietMs);
            });
        });
        return false;
    }

private:
    void Ready()
    {
        disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
        std::fprintf(stdout, "ready %.3f\n", static_cast<double>(waitFrom_) / 1e6);
        std::fflush(stdout);
        window_.close();
    }

    QWidget& window_;
    QTimer quiet_;
    QElapsedTimer sincePaint_;
    qint64 waitFrom_ = 0;
    bool painted_ = false;
};

}  // namespace qm
