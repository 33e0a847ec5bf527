#pragma once
// The program's small text vocabulary: names and words, digits and number texts,
// ordinals and session titles, padding for fixed-pitch and HTML reports, and a few
// small text procedures. None keeps state of its own.
//
// "Blank" means the space character only; tabs, CR and LF are other characters
// unless a procedure says otherwise.

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <span>
#include <vector>

namespace qm {

// ---- Blanks ----------------------------------------------------------------

QString TrimBlanks(const QString& text);   // leading and trailing blanks removed
QString LTrimBlanks(const QString& text);  // leading blanks removed
QString RTrimBlanks(const QString& text);  // trailing blanks removed

// ---- Names and words -------------------------------------------------------

// Letters are "A" to "Z" and "a" to "z" only; accented letters are other characters.
bool IsAsciiLetter(QChar ch);
// True when the first character is a letter; false for "".
bool IsLetter(const QString& text);
// Each letter (accented ones included) upper-cased at the start, after a non-letter and
// after "Mc"; lower-cased elsewhere; a combining accent does not break a word:
// "o'brien-smith" -> "O'Brien-Smith", "MCDONALD" -> "McDonald", "tomás" -> "Tomás".
QString ProperCaseName(const QString& text);
// Tabs become blanks and every run of blanks one blank; trimmed when asked.
QString CollapseWhitespace(const QString& text, bool trim);

struct NameParts {
    QString first;
    QString middle;
    QString last;
    bool operator==(const NameParts&) const = default;
};

QString JoinNameParts(const QString& first, const QString& middle, const QString& last);
QString FullNameFromParts(const NameParts& name);
// "John Paul George Smith" -> first "John", middle "PaulGeorge", last "Smith".
NameParts SplitFullName(const QString& fullName);

// ---- Digits and numbers ----------------------------------------------------

bool StartsWithDigit(const QString& text);
QString DigitsOnly(const QString& text);
// True when the two differ by less than 0.00001.
bool DoublesEqual(double a, double b);
// The not-played North-South scores -103 and -109. Inline: scoring asks it of every line.
inline bool IsNotPlayedScore(qint16 northSouthScore)
{
    return northSouthScore == -103 || northSouthScore == -109;
}
// The number within its section: value modulo 1000, keeping the sign.
qint16 NumberWithinSection(qint16 value);

// False for ""; a leading "+" or "-" only when allowSign (a lone sign then counts);
// every other character a digit.
bool IsInteger(const QString& text, bool allowSign);
// The optional leading sign (when allowed) and every digit of the text: "-1a2" -> "-12".
QString SignedDigits(const QString& text, bool allowSign);
// Reads a 16-bit integer at the start of text: leading blanks, an optional "-" (blanks
// may follow it) and digits. No number, or one beyond 32767, gives defaultValue.
// With consume, text loses what was read (only its leading blanks when there was no
// number).
qint16 TakeInteger(QString& text, qint16 defaultValue, bool consume);
// The leading numeric value of a text: blanks, tabs and line breaks are ignored and
// reading stops at the first character that cannot continue a number ("12abc" 12,
// "abc" 0). ok is false only when the number does not fit a double.
double LeadingNumber(const QString& text, bool* ok = nullptr);
// The leading numeric value of a text box's text; defaultValue when it cannot be read.
double TextBoxNumber(const QString& text, double defaultValue);
qint16 MaxInteger(qint16 a, qint16 b);
// The first character is a blank, tab, CR or LF; false for "".
bool IsWhitespace(const QString& text);
// In place: tabs become blanks, runs of blanks one blank (ends are kept, reduced).
void TidySpaces(QString& text);
// In place: CR LF when text is not empty, then line.
void AppendLine(QString& text, const QString& line);
// a + separator + b when both are non-empty, else a + b.
QString JoinWithSeparator(const QString& a, const QString& b, const QString& separator);
// "3, 5,x" -> {3, 5, 0}: each comma-separated item's leading number rounded (half to
// even) to 16 bits; "" gives no items. A value beyond 16 bits raises overflow.
std::vector<qint16> ParseCommaIntegers(const QString& text);
// {3, 5, 12} -> "3,5,12"; no items gives "".
QString CommaIntegers(std::span<const qint16> items);
// The items in plain decimal (C locale) joined by separator.
QString JoinIntegers(std::span<const qint16> items, QChar separator);

// ---- Ordinals and titles ---------------------------------------------------

// "st", "nd", "rd" or "th" ("th" for 11, 12 and 13 after any hundreds, and for 0
// and negative numbers); with the number in front when asked: "23rd", "111th".
QString OrdinalSuffix(int n, bool withNumber = false);
// "2nd Session"; with html "2<sup>nd</sup> Session".
QString SessionTitle(int session, bool html);

// ---- Padding and alignment -------------------------------------------------

enum Alignment : int { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

// n blanks ("&nbsp;" each with html); "" for n <= 0.
QString SpacePadding(int n, bool html);
// Pads text to width characters; a longer text comes back unchanged. Centring puts
// the larger half of the padding on the left; an unknown alignment pads on the left.
QString PadText(const QString& text, int width, int alignment, bool html);
QString PadNumber(qint16 value, int width);
// ' align="left"', ' align="right"', ' align="center"' (any other alignment).
QString HtmlAlignAttribute(int alignment);

// ---- Small text procedures -------------------------------------------------

// The first characters of text equal prefix, ignoring case; true for "".
bool StartsWithText(const QString& text, const QString& prefix);
// Removes and returns the first character ("" for "").
QString TakeFirstChar(QString& text);
// "3 boards", "1 board"; the noun alone without the number.
QString CountText(double n, const QString& singular, const QString& plural, bool withNumber);
// Decimal digits of n, ignoring the sign; 0 has one.
int DigitCount(qint16 n);
// "21st March 2025"; with html "21<sup><small>st</small></sup> March 2025".
QString OrdinalDate(const QDate& date, bool html);
// Blanks trimmed and leading zeros removed: "00123" -> "123".
QString TidyNationalNumber(const QString& text);
bool EqualBooleans(bool a, bool b);

}  // namespace qm
