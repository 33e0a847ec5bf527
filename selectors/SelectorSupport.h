#pragma once
// What the three selector controls share: day numbers, twips, reading typed
// numbers, the keys, and the host's property bag.

#include "platform/Error.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <exception>
#include <utility>

class QKeyEvent;

namespace qm {

// Sizes are worked out in twips and shown at this many twips to a pixel.
inline constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(double twips);

// A date is a day number: days counted from 30 December 1899 (day 0), any
// fraction being the time of day. Dates run from 1 January 100 to 31 December 9999.
QDate DateOfDayNumber(double dayNumber);  // the fraction is cut off towards zero; invalid outside the range
double DayNumberOf(const QDate& date);
// The date of a day number; raises Invalid procedure call (5) with source when the
// number is not a date in the range.
QDate CheckedDate(double dayNumber, const QString& source);
// A date moved by whole days, months or years; a day that the target month lacks
// becomes its last day. Raises Invalid procedure call when the result leaves the range.
double MovedDate(double dayNumber, int days, int months, int years, const QString& source);

// True when the text starts with a digit "0" to "9".
bool BeginsWithDigit(const QString& text);
// The number at the start of a text, blanks anywhere skipped: "30:45" reads 30,
// "3 0" reads 30, "x" and "" read 0.
double LeadingNumber(const QString& text);

// The keyboard modifiers that count for the selectors' keys (not the keypad flag).
Qt::KeyboardModifiers HeldModifiers(const QKeyEvent* event);

// Runs what a key or a click asked for. A step the control cannot take (a date
// beyond the range) is dropped: what a user does never becomes an error.
template <class F>
void IgnoringErrors(F&& f) noexcept
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Reads the host's property bag: a missing key reads as its default; a value of
// the wrong kind raises Type mismatch (13), one beyond the type's range Overflow (6).
class BagReader {
public:
    BagReader(const QVariantMap& bag, QString source) : bag_(bag), source_(std::move(source)) {}
    bool boolean(const QString& key, bool fallback) const;
    qint16 integer(const QString& key, qint16 fallback) const;
    quint32 colour(const QString& key, quint32 fallback) const;
    double real(const QString& key, double fallback) const;
    QString text(const QString& key, const QString& fallback) const;

private:
    const QVariantMap& bag_;
    QString source_;
};

}  // namespace qm
