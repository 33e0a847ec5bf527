/*
 * Works fractions exactly by widening both 64-bit parts to 128 bits, computing there, and passing
 * the result through Reduced, which restores lowest terms and a positive denominator and raises
 * overflow if a part no longer fits. Rounding goes another way: ScaledRounded multiplies by a
 * power of ten and makes one integer division, and the rounding methods and FixedText build on
 * that whole number of units. A double enters through its shortest decimal text, so its binary
 * error never gets into the fraction.
 */
#include "program/foundation/ExactPoints.h"

#include "platform/Error.h"
#include "platform/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <string>

namespace qm {

namespace {
const QString kExactPointsSource = QStringLiteral("ExactPoints");

// Takes either sign and gives a result that is not negative. With one argument 0 it gives the
// other's size, so a zero numerator over 7 has the divisor 7 and reduces to 0/1.
__int128 Gcd(__int128 a, __int128 b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    // Scores' parts fit 64 bits: their remainders are worked there, many times faster.
    if (a <= std::numeric_limits<quint64>::max() && b <= std::numeric_limits<quint64>::max())
        return std::gcd(static_cast<quint64>(a), static_cast<quint64>(b));
    while (b != 0) {
        const __int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

bool Fits64(__int128 value)
{
    return value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max();
}

// The limit of nine keeps a 64-bit numerator times this power within about 93 bits, so
// ScaledRounded cannot overflow.
__int128 PowerOfTen(int decimals)
{
    if (decimals < 0 || decimals > 9)
        throw Error::Runtime(err::InvalidProcedureCall, kExactPointsSource);
    __int128 p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    return p;
}

// The quotient rounded, halves away from zero or to the even quotient; d > 0.
__int128 DivideRounded(__int128 n, __int128 d, bool halvesToEven)
{
    const bool negative = n < 0;
    const __int128 a = negative ? -n : n;
    __int128 q = a / d;
    const __int128 twice = 2 * (a % d);
    // Doubling the remainder compares it with one half without a fraction. For -5/2 the size gives
    // q 2 and remainder 1, an exact half: away from zero makes it -3, while the even rule keeps
    // -2.
    if (twice > d || (twice == d && (!halvesToEven || q % 2 == 1)))
        ++q;
    return negative ? -q : q;
}
}  // namespace

// The default equality compares the two fields, and the ordering multiplies across by the
// denominators, so both need the one form made here. For example 6/-4 becomes -6/4 and then -3/2.
ExactPoints ExactPoints::Reduced(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        throw Error::Runtime(err::DivisionByZero, kExactPointsSource);
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const __int128 g = Gcd(numerator, denominator);
    if (g > 1) {
        numerator /= g;
        denominator /= g;
    }
    if (numerator == 0)
        denominator = 1;
    // Tested only after reduction, so a large intermediate that cancels down is still accepted.
    if (!Fits64(numerator) || !Fits64(denominator))
        ThrowOverflow(kExactPointsSource);
    return ExactPoints(static_cast<qint64>(numerator), static_cast<qint64>(denominator), 0);
}

ExactPoints ExactPoints::Ratio(qint64 numerator, qint64 denominator)
{
    return Reduced(numerator, denominator);
}

namespace {
// The decimal written out (digits, a sign, a point) as a fraction; none when it has
// more than eighteen decimals.
std::optional<std::pair<__int128, __int128>> ReadDigits(const char* p, const char* end)
{
    __int128 numerator = 0;
    __int128 denominator = 1;
    bool negative = false;
    bool fraction = false;
    int decimals = 0;
    for (; p != end; ++p) {
        if (*p == '-') {
            negative = true;
        } else if (*p == '.') {
            fraction = true;
        } else {
            numerator = numerator * 10 + (*p - '0');
            if (fraction) {
                denominator *= 10;
                if (++decimals > 18)
                    return std::nullopt;
            }
            // Checked after each digit, so the next multiplication by ten starts from a 64-bit
            // value and stays far inside 128 bits.
            if (numerator > std::numeric_limits<qint64>::max())
                ThrowOverflow(kExactPointsSource);
        }
    }
    // Still unreduced: "0.30" would give 30/100, and the caller reduces it.
    return std::pair{negative ? -numerator : numerator, denominator};
}
}  // namespace

ExactPoints ExactPoints::OfDecimal(double value)
{
    if (!std::isfinite(value))
        ThrowOverflow(kExactPointsSource);
    // The shortest digits that read back as the value, written out without exponent;
    // a tiny value's tail beyond eighteen decimals is rounded off.
    std::array<char, 400> digits{};
    // The buffer holds the longest case, a tiny double with over three hundred decimals. The text
    // has no terminating zero, so its end is written.ptr.
    auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    std::optional<std::pair<__int128, __int128>> read;
    if (written.ec == std::errc())
        read = ReadDigits(digits.data(), written.ptr);
    if (!read) {
        // Reached for tiny values such as 1e-20, whose shortest text needs twenty decimals. With
        // eighteen it reads as zero.
        written = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 18);
        if (written.ec != std::errc())
            ThrowOverflow(kExactPointsSource);
        read = ReadDigits(digits.data(), written.ptr);
    }
    return Reduced(read->first, read->second);
}

ExactPoints ExactPoints::operator+(const ExactPoints& other) const
{
    if (denominator_ == other.denominator_)
        return Reduced(__int128(numerator_) + other.numerator_, denominator_);
    // Each product is at most 2^126 in size and their sum stays below 2^127, so the
    // cross-multiplication cannot overflow before Reduced checks it.
    return Reduced(__int128(numerator_) * other.denominator_ + __int128(other.numerator_) * denominator_,
                   __int128(denominator_) * other.denominator_);
}

ExactPoints ExactPoints::operator-(const ExactPoints& other) const
{
    return *this + (-other);
}

ExactPoints ExactPoints::operator*(const ExactPoints& other) const
{
    return Reduced(__int128(numerator_) * other.numerator_, __int128(denominator_) * other.denominator_);
}

ExactPoints ExactPoints::operator/(const ExactPoints& other) const
{
    // A negative divisor puts its sign in the denominator and a zero divisor makes the denominator
    // 0; Reduced moves the first and raises the error for the second.
    return Reduced(__int128(numerator_) * other.denominator_, __int128(denominator_) * other.numerator_);
}

std::strong_ordering ExactPoints::operator<=>(const ExactPoints& other) const
{
    // Multiplying across keeps the order because denominators are positive: 1/3 against 2/5
    // compares 5 with 6.
    return __int128(numerator_) * other.denominator_ <=> __int128(other.numerator_) * denominator_;
}

double ExactPoints::ToDouble() const
{
    // Both parts within 2^53 are exact doubles, and one division rounds once.
    constexpr qint64 kExactInDouble = qint64(1) << 53;
    if (numerator_ > -kExactInDouble && numerator_ < kExactInDouble && denominator_ < kExactInDouble)
        return double(numerator_) / double(denominator_);
    return static_cast<double>(static_cast<long double>(numerator_) / static_cast<long double>(denominator_));
}

__int128 ExactPoints::ScaledRounded(int decimals, bool halvesToEven) const
{
    return DivideRounded(__int128(numerator_) * PowerOfTen(decimals), denominator_, halvesToEven);
}

ExactPoints ExactPoints::RoundedAwayFromZero(int decimals) const
{
    return Reduced(ScaledRounded(decimals, false), PowerOfTen(decimals));
}

ExactPoints ExactPoints::RoundedHalfEven(int decimals) const
{
    // 1/8 to two decimals is 12.5 units: here it gives 12, so 3/25, where RoundedAwayFromZero
    // gives 13/100.
    return Reduced(ScaledRounded(decimals, true), PowerOfTen(decimals));
}

QString ExactPoints::FixedText(int decimals) const
{
    // The sign is taken from the rounded units, not from the value, so -1/1000 to two decimals has
    // 0 units and prints "0.00".
    const __int128 units = ScaledRounded(decimals, false);
    const __int128 size = units < 0 ? -units : units;
    const __int128 scale = PowerOfTen(decimals);
    if (size / scale > std::numeric_limits<qulonglong>::max())
        ThrowOverflow(kExactPointsSource);
    QString text = units < 0 ? QStringLiteral("-") : QString();
    text += QString::number(static_cast<qulonglong>(size / scale));
    if (decimals > 0) {
        // The remainder loses its leading zeros as a number and is padded back: 1/20 to two
        // decimals is 5 units, printed "0.05" and not "0.5".
        const QString fraction = QString::number(static_cast<qulonglong>(size % scale));
        text += QLatin1Char('.') + QString(decimals - fraction.size(), QLatin1Char('0')) + fraction;
    }
    return text;
}

}  // namespace qm
