#pragma once
// TimeSelector (Pickwell): an edit box showing a time of day ("9:05") above a
// clock face that holds the time. The arrow and page keys step it, and typed
// text sets it once it passes Validate. Hosts reach it by member name.

#include "platform/Interaction.h"

#include <QVariantMap>
#include <QWidget>

class QLineEdit;

namespace qm {

class ClockFace;

// Where the parts of a time selector go for a control of the given size, in twips.
struct TimeSelectorLayout {
    int editWidth = 0, editHeight = 0;
    int clockTop = 0, clockWidth = 0, clockHeight = 0;
};
TimeSelectorLayout LayOutTimeSelector(double widthTwips, double heightTwips);

class TimeSelector : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool TwelveHourClock READ TwelveHourClock WRITE setTwelveHourClock)
    Q_PROPERTY(qint16 Interval READ Interval WRITE setInterval)
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool AutoSelectAll READ AutoSelectAll WRITE setAutoSelectAll)

public:
    // The clock face starts at the clock's time; without a clock, the system's.
    explicit TimeSelector(QWidget* parent = nullptr, const Clock* clock = nullptr);
    ~TimeSelector() override;

    // Sets the clock face to the clock's time now (the system's without one).
    void setClock(const Clock* clock);

    bool TwelveHourClock() const { return twelveHour_; }
    void setTwelveHourClock(bool on) { twelveHour_ = on; }
    qint16 Interval() const { return interval_; }
    void setInterval(qint16 interval) { interval_ = interval <= 0 ? 1 : interval; }
    double Value() const;
    void setValue(double value);
    QString Text() const;
    void setText(const QString& text);
    bool AutoSelectAll() const { return autoSelectAll_; }
    void setAutoSelectAll(bool on) { autoSelectAll_ = on; }

    Q_INVOKABLE void Validate();
    Q_INVOKABLE void SelectAll();

    // The host's stored properties ("TwelveHour", "Interval", "AutoSelectAll"); a
    // value equal to its default is not written.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    QLineEdit* editBox() const { return edit_; }
    ClockFace* clockFace() const { return face_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showClockTime();
    void stepToQuarter(int step);
    void layOut();

    QLineEdit* edit_ = nullptr;
    ClockFace* face_ = nullptr;
    bool twelveHour_ = false;
    qint16 interval_ = 0;
    bool autoSelectAll_ = false;
};

}  // namespace qm
