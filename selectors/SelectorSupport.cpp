/*
 * Converts between dates, day numbers, twips and pixels, reads the number at the start of a text,
 * and reads settings out of a host's property bag. CheckedDate and MovedDate build on
 * DateOfDayNumber and turn its invalid date into an error that carries the caller's source. The
 * bag's integer and colour readers go through real, then round and check the range, so which
 * stored kinds count as a number is settled in one place. A BagReader holds the bag by reference,
 * so the bag must outlive it.
 */
#include "selectors/SelectorSupport.h"

#include "platform/Error.h"
#include "platform/Numbers.h"

#include <QKeyEvent>

#include <cmath>
#include <limits>

namespace qm {

namespace {

const QDate kDayZero(1899, 12, 30);
const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

// Bool and text do not count as numbers here, because the readers below give each of them its own
// rule.
bool IsNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

}  // namespace

int TwipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QDate DateOfDayNumber(double dayNumber)
{
    // Infinity and NaN go first, and the range is compared while the number is still a double, so
    // the cast to qint64 never meets a value it cannot hold. Both 0.75 and -0.75 are cut to day 0.
    if (!std::isfinite(dayNumber))
        return {};
    const double days = std::trunc(dayNumber);
    if (days < kDayZero.daysTo(kFirstDate) || days > kDayZero.daysTo(kLastDate))
        return {};
    return kDayZero.addDays(static_cast<qint64>(days));
}

double DayNumberOf(const QDate& date)
{
    // daysTo gives 0 for an invalid date, which would pass for 30 December 1899, so callers must
    // hand in a valid one.
    return static_cast<double>(kDayZero.daysTo(date));
}

QDate CheckedDate(double dayNumber, const QString& source)
{
    const QDate date = DateOfDayNumber(dayNumber);
    if (!date.isValid())
        throw Error::Runtime(err::InvalidProcedureCall, source);
    return date;
}

double MovedDate(double dayNumber, int days, int months, int years, const QString& source)
{
    const QDate from = CheckedDate(dayNumber, source);
    // Years and months go before days, so the days count from the clipped month end: 31 January
    // 2014 moved by one month and one day becomes 28 February, then 1 March. A time of day in the
    // number is lost.
    const QDate to = from.addYears(years).addMonths(months).addDays(days);
    if (!to.isValid() || to < kFirstDate || to > kLastDate)
        throw Error::Runtime(err::InvalidProcedureCall, source);
    return DayNumberOf(to);
}

bool BeginsWithDigit(const QString& text)
{
    return !text.isEmpty() && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9');
}

double LeadingNumber(const QString& text)
{
    QString s;
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s.append(c);
    }
    // The longest start that reads as [sign] digits [. digits] [exponent].
    qsizetype i = 0;
    const auto digit = [&](qsizetype at) { return at < s.size() && s[at].isDigit() && s[at].unicode() < 128; };
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    const qsizetype mantissaStart = i;
    while (digit(i))
        ++i;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i))
            ++i;
    }
    // A lone sign or a lone point is no number, while "5" and ".5" both get past this test.
    if (i == mantissaStart || (i == mantissaStart + 1 && s[mantissaStart] == QLatin1Char('.')))
        return 0;
    qsizetype end = i;
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        // An exponent counts only when it has a digit: "2d3" reads 2000, while "2e" and "2e+" stop
        // at the 2.
        if (digit(j)) {
            while (digit(j))
                ++j;
            end = j;
        }
    }
    QString number = s.left(end);
    for (QChar& c : number) {
        if (c == QLatin1Char('d') || c == QLatin1Char('D'))
            c = QLatin1Char('e');
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A number too large for a double, such as "1e999", reads as 0, just like a text without a
    // number.
    return ok && std::isfinite(value) ? value : 0;
}

Qt::KeyboardModifiers HeldModifiers(const QKeyEvent* event)
{
    return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// ---- BagReader ----

bool BagReader::boolean(const QString& key, bool fallback) const
{
    const auto it = bag_.find(key);
    if (it == bag_.end())
        return fallback;
    if (it->metaType().id() == QMetaType::Bool)
        return it->toBool();
    if (IsNumber(*it))
        return it->toDouble() != 0;
    if (it->metaType().id() == QMetaType::QString) {
        const QString t = it->toString().trimmed();
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        // Text may also hold a number, so "0" reads as false and "-1" as true.
        const double d = ParseNumberC(t, &ok);
        if (ok)
            return d != 0;
    }
    throw Error::Runtime(err::TypeMismatch, source_);
}

double BagReader::real(const QString& key, double fallback) const
{
    const auto it = bag_.find(key);
    if (it == bag_.end())
        return fallback;
    bool ok = false;
    double d = 0;
    if (it->metaType().id() == QMetaType::Bool) {
        // True counts as -1, so a stored True read through integer gives -1, not 1.
        d = it->toBool() ? -1 : 0;
        ok = true;
    } else if (IsNumber(*it)) {
        d = it->toDouble(&ok);
    } else if (it->metaType().id() == QMetaType::QString) {
        d = ParseNumberC(it->toString(), &ok);
    }
    if (!ok || !std::isfinite(d))
        throw Error::Runtime(err::TypeMismatch, source_);
    return d;
}

qint16 BagReader::integer(const QString& key, qint16 fallback) const
{
    if (!bag_.contains(key))
        return fallback;
    // Rounding comes before the range check: 32767.4 is accepted as 32767, while 32767.5 becomes
    // 32768 and overflows.
    const double d = RoundHalfEven(real(key, 0));
    if (d < std::numeric_limits<qint16>::min() || d > std::numeric_limits<qint16>::max())
        throw Error::Runtime(err::Overflow, source_);
    return static_cast<qint16>(d);
}

quint32 BagReader::colour(const QString& key, quint32 fallback) const
{
    if (!bag_.contains(key))
        return fallback;
    const double d = RoundHalfEven(real(key, 0));
    // A colour travels as a signed or an unsigned 32-bit number.
    if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<quint32>::max())
        throw Error::Runtime(err::Overflow, source_);
    // Going through qint64 wraps a negative number to its unsigned form, so -2147483633 becomes
    // 2147483663. Casting a negative double straight to quint32 would be undefined.
    return static_cast<quint32>(static_cast<qint64>(d));
}

QString BagReader::text(const QString& key, const QString& fallback) const
{
    const auto it = bag_.find(key);
    if (it == bag_.end())
        return fallback;
    if (it->metaType().id() == QMetaType::QString)
        return it->toString();
    if (IsNumber(*it) || it->metaType().id() == QMetaType::Bool)
        return it->toString();
    throw Error::Runtime(err::TypeMismatch, source_);
}

}  // namespace qm
