/*
 * Keeps the time as one number, the minutes since midnight, and derives both hands from it. The
 * setters, AddMinutes and a left click each work out a new number and pass it to setMinutesOfDay,
 * which stores it, asks for a repaint and emits Changed.
 */
#include "selectors/ClockFace.h"

#include "platform/Error.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace qm {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

}  // namespace

ClockFace::ClockFace(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ClockFace::setHour(qint16 hour)
{
    if (hour < 0 || hour > 23)
        throw Error::Runtime(err::InvalidProcedureCall, QStringLiteral("ClockFace"));
    setMinutesOfDay(hour * 60 + Minute());
}

void ClockFace::setMinute(qint16 minute)
{
    if (minute < 0 || minute > 59)
        throw Error::Runtime(err::InvalidProcedureCall, QStringLiteral("ClockFace"));
    setMinutesOfDay(Hour() * 60 + minute);
}

void ClockFace::setTime(int hour, int minute)
{
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: 0:00 less 10 minutes gives -10, then 1430, which is 23:50.
    setMinutesOfDay(((hour * 60 + minute) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay);
}

void ClockFace::AddMinutes(qint16 minutes)
{
    setMinutesOfDay(((minutes_ + minutes) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay);
}

// Stores the number unchecked: callers pass 0 to 1439.
void ClockFace::setMinutesOfDay(int minutes)
{
    minutes_ = minutes;
    update();
    emit Changed();
}

void ClockFace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(side / 200.0, side / 200.0);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(QPointF(0, 0), 96, 96);
    for (int mark = 0; mark < 12; ++mark) {
        p.save();
        p.rotate(mark * 30.0);
        p.drawLine(QPointF(0, -88), QPointF(0, -96));
        p.restore();
    }
    const auto hand = [&](qreal degrees, qreal length, qreal thickness) {
        p.save();
        p.rotate(degrees);
        p.setPen(QPen(palette().color(QPalette::WindowText), thickness, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0), QPointF(0, -length));
        p.restore();
    };
    // The hour hand turns half a degree a minute: 15:30 is 930, leaves 210 and stands at 105
    // degrees.
    hand((minutes_ % 720) / 2.0, 50, 6);
    hand((minutes_ % 60) * 6.0, 80, 3);
}

void ClockFace::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The minute hand goes where the user points; the hour stays.
    const QPointF d = event->position() - QPointF(width() / 2.0, height() / 2.0);
    if (d.isNull())
        return;
    // Swapping the arguments and negating y measures the angle clockwise from twelve o'clock.
    qreal degrees = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
    if (degrees < 0)
        degrees += 360;
    // From 357 degrees up the rounding gives 60, which the remainder turns into 0.
    const int minute = static_cast<int>(std::lround(degrees / 6.0)) % 60;
    setMinutesOfDay(Hour() * 60 + minute);
}

}  // namespace qm
