#pragma once
// Checked 16- and 32-bit arithmetic, rounding half to even, and number and date
// texts in the C locale (for files and internal lists, whatever the desktop's locale).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace qm {

// Raises the overflow error (number 6) with the given source.
[[noreturn]] void ThrowOverflow(const QString& source);

// Range checks that raise the overflow error with the given source. Inline: scoring
// converts for every seat of every line.
inline qint16 ToInt16(qint64 value, const QString& source = QString())
{
    if (value < -32768 || value > 32767) [[unlikely]]
        ThrowOverflow(source);
    return static_cast<qint16>(value);
}
inline qint32 ToInt32(qint64 value, const QString& source = QString())
{
    if (value < qint64(-2147483647) - 1 || value > 2147483647) [[unlikely]]
        ThrowOverflow(source);
    return static_cast<qint32>(value);
}

// Checked 16-bit arithmetic.
qint16 Add16(qint16 a, qint16 b, const QString& source = QString());
qint16 Sub16(qint16 a, qint16 b, const QString& source = QString());
qint16 Mul16(qint16 a, qint16 b, const QString& source = QString());

// Rounds half to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
// With decimals the value is rounded on its decimal digits as shown to 15
// significant figures, so 2.675 to 2 places is 2.68 and 2.665 is 2.66.
double RoundHalfEven(double value, int decimals = 0);
// The same, always by writing the digits out: RoundHalfEven gives exactly this
// result, taking a quicker road wherever the value lies clearly away from a half.
double RoundHalfEvenByDigits(double value, int decimals);

// Rounds half to even and converts, raising overflow when out of range.
qint16 RoundToInt16(double value, const QString& source = QString());
qint32 RoundToInt32(double value, const QString& source = QString());

// Towards zero, raising overflow when out of range.
qint16 TruncToInt16(double value, const QString& source = QString());

// Number texts in the C locale. NumberText gives the shortest text that reads back
// as the same value, with no exponent for ordinary magnitudes ("7", "7.5", "-0.25").
QString NumberText(double value);
// Fixed decimals in the C locale: FixedText(7.5, 2) = "7.50".
QString FixedText(double value, int decimals);
// Reads a C-locale number; leading and trailing blanks allowed. ok is false when
// the whole text is not a number.
double ParseNumberC(const QString& text, bool* ok = nullptr);

// Dates and times in the C locale with Qt format strings ("dd/MM/yyyy", "HH:mm:ss",
// "MMM d, yyyy"); month names are English whatever the desktop's language.
QString DateText(const QDate& date, const QString& format);
QString DateTimeText(const QDateTime& dateTime, const QString& format);
QDate ParseDateC(const QString& text, const QString& format);

// Dates as archived: days since 30 December 1899, the time of day as the fraction
// (5 March 2012 is 40973.0). DateToSerial keeps whole days only.
double DateToSerial(const QDate& date);
// The day of a serial; nullopt for NaN, infinities and serials outside the years
// 100 to 9999.
std::optional<QDate> SerialToDate(double serial);

}  // namespace qm
