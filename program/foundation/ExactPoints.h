#pragma once
// Match points held exactly: a fraction of two 64-bit integers, always in lowest
// terms with a positive denominator. Every score a board gives is a small fraction
// (a field scaled up to the top divides by the results it had, a split result by a
// hundred, an award takes a percentage of the top), so the totals and percentages
// are worked exactly and rounded once, where they are shown.
//
// Every operation is worked in 128 bits and brought back to lowest terms; a result
// that does not fit 64 bits raises the overflow error rather than wrap. A
// competitor's session total has a denominator dividing the lowest common multiple
// of its boards' (twice the results of a board played short, a hundred for split
// results and awards, the boards of its own average), which stays far inside 64 bits
// for any field a club plays, and its numerator is that times a total of at most
// boards x top; the percentages multiply by a hundred and divide by the maximum.

#include <QString>
#include <QtGlobal>

#include <compare>
#include <concepts>

namespace qm {

class ExactPoints {
public:
    constexpr ExactPoints() = default;
    // A whole number of points.
    constexpr ExactPoints(qint64 whole) : numerator_(whole) {}  // NOLINT: implicit, as a whole number is
    // A double is not taken as it stands: say which decimal it holds (OfDecimal).
    template <std::floating_point F>
    ExactPoints(F) = delete;
    // numerator / denominator; a denominator of 0 raises the division error.
    static ExactPoints Ratio(qint64 numerator, qint64 denominator);
    // The decimal a double was typed as: the shortest decimal that reads back as the
    // value (an amount typed 0.3 is three tenths, not the double nearest it).
    static ExactPoints OfDecimal(double value);

    qint64 Numerator() const { return numerator_; }
    qint64 Denominator() const { return denominator_; }
    bool IsZero() const { return numerator_ == 0; }

    ExactPoints operator+(const ExactPoints& other) const;
    ExactPoints operator-(const ExactPoints& other) const;
    ExactPoints operator*(const ExactPoints& other) const;
    // Division by 0 raises the division error.
    ExactPoints operator/(const ExactPoints& other) const;
    ExactPoints operator-() const { return Ratio(-numerator_, denominator_); }
    ExactPoints& operator+=(const ExactPoints& other) { return *this = *this + other; }
    ExactPoints& operator-=(const ExactPoints& other) { return *this = *this - other; }

    bool operator==(const ExactPoints& other) const = default;
    std::strong_ordering operator<=>(const ExactPoints& other) const;

    // The double nearest the value: what a figure kept as a double (a ranking score,
    // the club database) holds, converted once.
    double ToDouble() const;
    // Rounded to that many decimals (0 to 9): halves away from zero, as every printed
    // figure is; halves to the even digit, as the shown session total is.
    ExactPoints RoundedAwayFromZero(int decimals) const;
    ExactPoints RoundedHalfEven(int decimals) const;
    // The value with exactly that many decimals (0 to 9), halves away from zero, in
    // the C locale: "52.38". No "-0".
    QString FixedText(int decimals) const;

private:
    ExactPoints(qint64 numerator, qint64 denominator, int) : numerator_(numerator), denominator_(denominator) {}
    static ExactPoints Reduced(__int128 numerator, __int128 denominator);
    // The whole number of units of 10^-decimals, halves by the rule given.
    __int128 ScaledRounded(int decimals, bool halvesToEven) const;

    qint64 numerator_ = 0;
    qint64 denominator_ = 1;
};

}  // namespace qm
