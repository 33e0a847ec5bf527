#include "platform/Numbers.h"

#include "platform/Error.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace qm {

void ThrowOverflow(const QString& source)
{
    throw Error::Overflow(source);
}

qint16 Add16(qint16 a, qint16 b, const QString& source)
{
    return ToInt16(qint64(a) + b, source);
}
qint16 Sub16(qint16 a, qint16 b, const QString& source)
{
    return ToInt16(qint64(a) - b, source);
}
qint16 Mul16(qint16 a, qint16 b, const QString& source)
{
    return ToInt16(qint64(a) * b, source);
}

namespace {

double RoundWholeHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double fl = std::floor(v);
    const double diff = v - fl;
    if (diff < 0.5)
        return fl;
    if (diff > 0.5)
        return fl + 1.0;
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

// The powers of ten a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Rounding by the decimal digits below, without writing them out, wherever the
// value lies clearly away from a half in the last kept place: the digits cannot
// then decide otherwise, and the result is the double nearest to k / 10^decimals,
// which one division of exact doubles gives. Nothing for values near a half.
std::optional<double> RoundClearOfHalf(double value, int decimals)
{
    if (decimals >= static_cast<int>(kExactPowersOfTen.size()))
        return std::nullopt;
    const double power = kExactPowersOfTen[static_cast<size_t>(decimals)];
    const double scaled = std::fabs(value) * power;
    if (!(scaled < 1e14))
        return std::nullopt;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The digits shown to 15 significant figures and this product differ by less
    // than a few parts in 10^16 of the value.
    const double margin = scaled * 4e-15 + 1e-12;
    if (std::fabs(fraction - 0.5) <= margin)
        return std::nullopt;
    const double rounded = (fraction > 0.5 ? whole + 1 : whole) / power;
    return value < 0 ? -rounded : rounded;
}

}  // namespace

double RoundHalfEven(double value, int decimals)
{
    if (decimals <= 0 || !std::isfinite(value))
        return RoundWholeHalfEven(value);
    if (const std::optional<double> quick = RoundClearOfHalf(value, decimals))
        return *quick;
    return RoundHalfEvenByDigits(value, decimals);
}

double RoundHalfEvenByDigits(double value, int decimals)
{
    if (decimals <= 0 || !std::isfinite(value))
        return RoundWholeHalfEven(value);
    // Work on the decimal digits the value shows to 15 significant figures, so a
    // typed 2.675 rounds as the 2.675 the director sees, not as its binary neighbour.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15e", std::fabs(value));
    // buf: d.ddddddddddddddde[+-]xx
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, buf + 17);
    const int exponent = std::atoi(buf + 18);
    // The value is 0.digits * 10^(exponent+1). Position of the rounding digit:
    const int keep = exponent + 1 + decimals;  // digits kept before rounding
    if (keep < 0)
        return 0.0 * (value < 0 ? -1 : 1);
    if (keep >= static_cast<int>(digits.size()))
        return value;
    std::string kept = digits.substr(0, static_cast<size_t>(keep));
    const std::string rest = digits.substr(static_cast<size_t>(keep));
    int cmp = 0;  // rest compared with one half
    if (rest[0] > '5')
        cmp = 1;
    else if (rest[0] < '5')
        cmp = -1;
    else
        cmp = rest.find_first_not_of('0', 1) == std::string::npos ? 0 : 1;
    const bool lastOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
    const bool up = cmp > 0 || (cmp == 0 && lastOdd);
    // kept holds the rounded value scaled by 10^decimals; read the decimal result
    // back through text to land on the nearest double.
    long double scaled = 0;
    for (char c : kept)
        scaled = scaled * 10 + (c - '0');
    if (up)
        scaled += 1;
    char out_buf[64];
    std::snprintf(out_buf, sizeof out_buf, "%.*Lf", decimals, scaled / std::pow(10.0L, decimals));
    const double exact = std::strtod(out_buf, nullptr);
    return value < 0 ? -exact : exact;
}

qint16 RoundToInt16(double value, const QString& source)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw Error::Overflow(source);
    return static_cast<qint16>(r);
}

qint32 RoundToInt32(double value, const QString& source)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw Error::Overflow(source);
    return static_cast<qint32>(r);
}

qint16 TruncToInt16(double value, const QString& source)
{
    const double r = std::trunc(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw Error::Overflow(source);
    return static_cast<qint16>(r);
}

QString NumberText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    QString s = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    return s;
}

QString FixedText(double value, int decimals)
{
    return QLocale::c().toString(value, 'f', decimals < 0 ? 0 : decimals);
}

double ParseNumberC(const QString& text, bool* ok)
{
    bool good = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

QString DateText(const QDate& date, const QString& format)
{
    return QLocale::c().toString(date, format);
}

QString DateTimeText(const QDateTime& dateTime, const QString& format)
{
    return QLocale::c().toString(dateTime, format);
}

QDate ParseDateC(const QString& text, const QString& format)
{
    return QLocale::c().toDate(text, format);
}

namespace {

const QDate kSerialEpoch(1899, 12, 30);
constexpr double kFirstSerial = -657434.0;  // 1 January 100
constexpr double kLastSerial = 2958466.0;   // 1 January 10000, not included

}  // namespace

double DateToSerial(const QDate& date)
{
    return date.isValid() ? static_cast<double>(kSerialEpoch.daysTo(date)) : 0.0;
}

std::optional<QDate> SerialToDate(double serial)
{
    if (!std::isfinite(serial) || serial < kFirstSerial || serial >= kLastSerial)
        return std::nullopt;
    // Before the epoch the whole part counts days back and the fraction is still a
    // time of day (-1.5 is noon on 29 December 1899), so the day is the whole part.
    return kSerialEpoch.addDays(static_cast<qint64>(std::trunc(serial)));
}

}  // namespace qm
