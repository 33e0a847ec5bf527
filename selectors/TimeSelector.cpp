/*
 * Moves a time of day between typed text and the clock face, with the face as the one place that
 * holds it. Key presses caught in eventFilter step the face and rewrite the box at once, while
 * typed text waits in the box until Validate runs, on loss of focus or from setText. Validate then
 * either sets the face or puts the face's time back over the text. Value and setValue exchange the
 * same time with the host as a fraction of a day.
 */
#include "selectors/TimeSelector.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "selectors/ClockFace.h"
#include "selectors/SelectorSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace qm {

namespace {

const QString kTimeSelectorSource = QStringLiteral("TimeSelector");

// Design places, in twips.
constexpr int kTimeSelectorDesignWidth = 1125, kTimeSelectorDesignHeight = 1590;
constexpr int kTimeSelectorEditHeight = 285;
constexpr int kClockTop = 360;

// The hour part of typed text: one or two digits.
bool IsHourText(const QString& text)
{
    if (text.size() == 1)
        return BeginsWithDigit(text);
    // The second character is tested as the start of what follows the first, so "12" passes and
    // "1a" does not.
    return text.size() == 2 && BeginsWithDigit(text) && BeginsWithDigit(text.mid(1));
}

}  // namespace

TimeSelectorLayout LayOutTimeSelector(double widthTwips, double heightTwips)
{
    TimeSelectorLayout l;
    l.editWidth = static_cast<int>(std::lround(widthTwips));
    l.editHeight = kTimeSelectorEditHeight;
    l.clockTop = kClockTop;
    l.clockWidth = l.editWidth;
    // The design height of 1590 leaves 1590 - 285 - 125 = 1180 twips for the clock. A height below
    // 410 gives a negative number here, which layOut turns into 0 pixels.
    l.clockHeight = static_cast<int>(std::lround(heightTwips)) - kTimeSelectorEditHeight - 125;
    return l;
}

TimeSelector::TimeSelector(QWidget* parent, const Clock* clock) : QWidget(parent)
{
    edit_ = new QLineEdit(this);
    face_ = new ClockFace(this);
    setFocusProxy(edit_);
    const QTime now = clock ? clock->now().time() : SystemClock().now().time();
    face_->setTime(now.hour(), now.minute());
    // Connected after the first setTime, so setting the starting time does not write to the box,
    // which begins empty.
    connect(face_, &ClockFace::Changed, this, [this] { showClockTime(); });
    edit_->installEventFilter(this);
    resize(TwipsToPixels(kTimeSelectorDesignWidth), TwipsToPixels(kTimeSelectorDesignHeight));
    // A widget that is not yet shown gets its resize event only later, so the parts are placed
    // here directly.
    layOut();
}

TimeSelector::~TimeSelector() = default;

void TimeSelector::setClock(const Clock* clock)
{
    // The clock is read once and its pointer is not kept, so it need not outlive the call.
    const QTime now = clock ? clock->now().time() : SystemClock().now().time();
    face_->setTime(now.hour(), now.minute());
}

void TimeSelector::showClockTime()
{
    int hour = face_->Hour();
    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    if (twelveHour_) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    // Only the minute is padded to two digits, so five past nine reads "9:05".
    edit_->setText(QString::number(hour) + QLatin1Char(':')
                   + QStringLiteral("%1").arg(face_->Minute(), 2, 10, QLatin1Char('0')));
}

void TimeSelector::Validate()
{
    const QString text = edit_->text();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Catches both a missing colon (-1) and a colon with no hour before it (0).
    if (colon <= 0) {
        showClockTime();
        return;
    }
    const QString hourPart = text.left(colon).trimmed();
    const QString minutePart = text.mid(colon + 1).trimmed();
    if (!IsHourText(hourPart)) {
        showClockTime();
        return;
    }
    // Typed hours are read on the 24-hour clock; a number too large for the clock
    // is refused like any other bad time.
    const double hour = RoundHalfEven(LeadingNumber(hourPart));
    const double minute = RoundHalfEven(LeadingNumber(minutePart));
    // Hour 24 passes and is wrapped to 0 below, so "24:30" sets the clock to 0:30.
    if (hour < 0 || hour > 24 || minute < 0 || minute > 59) {
        showClockTime();
        return;
    }
    // The box follows when the clock reports its change.
    face_->setTime(static_cast<int>(hour) % 24, static_cast<int>(minute));
}

void TimeSelector::stepToQuarter(int step)
{
    // Only the sign of step counts. From minute 37 a step back adds -7 and lands on 30, and a step
    // forward adds 8 and lands on 45. From a quarter itself the move is a full 15 minutes either
    // way.
    const int minute = face_->Minute();
    if (step < 0) {
        const int r = minute % 15;
        face_->AddMinutes(static_cast<qint16>(r != 0 ? -r : -15));
    } else {
        face_->AddMinutes(static_cast<qint16>(15 - minute % 15));
    }
    showClockTime();
}

double TimeSelector::Value() const
{
    return (face_->Hour() * 60 + face_->Minute()) / 1440.0;
}

void TimeSelector::setValue(double value)
{
    CheckedDate(value, kTimeSelectorSource);
    // The day and the sign fall away: -1.25 leaves 0.25, which is 6:00.
    const double fraction = std::fabs(value - std::trunc(value));
    // Rounding to whole seconds first keeps a fraction stored slightly too small from showing the
    // minute before. A fraction that rounds up to 86400 wraps to midnight instead of giving hour
    // 24.
    const qint64 seconds = std::llround(fraction * 86400) % 86400;
    face_->setTime(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60));
    showClockTime();
}

QString TimeSelector::Text() const
{
    return edit_->text();
}

void TimeSelector::setText(const QString& text)
{
    edit_->setText(text);
    // Text that Validate refuses does not stay in the box; the clock's time replaces it.
    Validate();
}

void TimeSelector::SelectAll()
{
    edit_->setSelection(0, edit_->text().size());
}

void TimeSelector::ReadProperties(const QVariantMap& bag)
{
    const BagReader r(bag, kTimeSelectorSource);
    // All three values are read before a member is set, so a read that throws leaves the selector
    // as it was.
    const bool twelveHour = r.boolean(QStringLiteral("TwelveHour"), false);
    const qint16 interval = r.integer(QStringLiteral("Interval"), 1);
    const bool autoSelectAll = r.boolean(QStringLiteral("AutoSelectAll"), false);
    twelveHour_ = twelveHour;
    interval_ = interval;
    autoSelectAll_ = autoSelectAll;
}

QVariantMap TimeSelector::WriteProperties() const
{
    QVariantMap bag;
    if (twelveHour_)
        bag.insert(QStringLiteral("TwelveHour"), twelveHour_);
    if (interval_ != 1)
        bag.insert(QStringLiteral("Interval"), QVariant::fromValue(interval_));
    if (autoSelectAll_)
        bag.insert(QStringLiteral("AutoSelectAll"), autoSelectAll_);
    return bag;
}

void TimeSelector::layOut()
{
    const TimeSelectorLayout l =
        LayOutTimeSelector(width() * double(kTwipsPerPixel), height() * double(kTwipsPerPixel));
    const auto px = [](int twips) { return std::max(0, TwipsToPixels(twips)); };
    edit_->setGeometry(0, 0, px(l.editWidth), px(l.editHeight));
    face_->setGeometry(0, px(l.clockTop), px(l.clockWidth), px(l.clockHeight));
}

void TimeSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool TimeSelector::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys with a modifier go on to the edit box, so Shift+Left still selects text there.
        if (HeldModifiers(key) != Qt::NoModifier)
            break;
        bool used = true;
        switch (key->key()) {
        case Qt::Key_Backspace:
            // With nothing left to delete, Backspace moves to the previous control; otherwise the
            // box handles it as usual.
            if (edit_->text().isEmpty()) {
                focusPreviousChild();
                return true;
            }
            used = false;
            break;
        case Qt::Key_Up:
            stepToQuarter(-15);
            break;
        case Qt::Key_Down:
            stepToQuarter(15);
            break;
        case Qt::Key_Left:
            face_->AddMinutes(-1);
            showClockTime();
            break;
        case Qt::Key_Right:
            face_->AddMinutes(1);
            showClockTime();
            break;
        case Qt::Key_PageUp:
            face_->AddMinutes(-60);
            showClockTime();
            break;
        case Qt::Key_PageDown:
            face_->AddMinutes(60);
            showClockTime();
            break;
        default:
            used = false;
            break;
        }
        edit_->setFocus(Qt::OtherFocusReason);
        // A key that stepped the clock ends here, or the arrows would also move the caret in the
        // box.
        if (used)
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            if (HeldModifiers(key) == Qt::NoModifier)
                edit_->setCursorPosition(edit_->text().size());
            break;
        default:
            break;
        }
        break;
    }
    case QEvent::FocusIn:
        if (autoSelectAll_)
            SelectAll();
        break;
    case QEvent::FocusOut: {
        // Focus that goes with the window's activation is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* now = QApplication::focusWidget();
        // Text is also left alone while the focus is still on the box or this control, so a
        // half-typed time is not replaced.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && now != edit_ && now != this)
            Validate();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm
