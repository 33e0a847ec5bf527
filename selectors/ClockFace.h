#pragma once
// The clock face under the time selector: it holds a time of day to the minute,
// draws it with two hands, and lets the user set the minute hand by pointing.
// Moving the time wraps within the day (23:50 plus 15 minutes is 0:05).

#include <QWidget>

namespace qm {

class ClockFace : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 Hour READ Hour WRITE setHour)
    Q_PROPERTY(qint16 Minute READ Minute WRITE setMinute)

public:
    explicit ClockFace(QWidget* parent = nullptr);

    qint16 Hour() const { return static_cast<qint16>(minutes_ / 60); }
    void setHour(qint16 hour);  // 0 to 23
    qint16 Minute() const { return static_cast<qint16>(minutes_ % 60); }
    void setMinute(qint16 minute);  // 0 to 59
    void setTime(int hour, int minute);
    // Moves the time by that many minutes (negative: back), carrying into the hour.
    Q_INVOKABLE void AddMinutes(qint16 minutes);

signals:
    // The time changed, also when the host set it.
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setMinutesOfDay(int minutes);

    int minutes_ = 0;  // minutes since midnight
};

}  // namespace qm
