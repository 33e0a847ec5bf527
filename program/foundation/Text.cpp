/*
 * Helpers for text and numbers: trimming, casing and splitting names, reading numbers leniently,
 * joining lists, and padding or marking up text for plain or HTML output. The larger ones rest on
 * the smaller: name parts are cleaned by CollapseWhitespace, TextBoxNumber and ParseCommaIntegers
 * read through LeadingNumber, and session titles and dates take their ending from OrdinalSuffix.
 * Nothing is kept between calls, though some helpers change the caller's text in place. Digits are
 * ASCII throughout, while name casing follows Unicode.
 */
#include "program/foundation/Text.h"

#include "platform/Error.h"
#include "platform/Numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace qm {

namespace {

bool IsDigit(QChar ch)
{
    // Digits of other scripts are refused, because TakeInteger gets a digit's value by subtracting
    // the code of "0".
    return ch >= u'0' && ch <= u'9';
}

}  // namespace

// ---- Blanks ----------------------------------------------------------------

QString LTrimBlanks(const QString& text)
{
    // Only the space counts as a blank; tabs and line breaks stay.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString RTrimBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString TrimBlanks(const QString& text)
{
    return RTrimBlanks(LTrimBlanks(text));
}

// ---- Names and words -------------------------------------------------------

bool IsAsciiLetter(QChar ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

bool IsLetter(const QString& text)
{
    return !text.isEmpty() && IsAsciiLetter(text[0]);
}

namespace {

constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kSmallSigma = 0x03C3;
constexpr char32_t kFinalSigma = 0x03C2;

// The code points of the text, a letter beyond the Basic Multilingual Plane one of
// them rather than two halves.
std::vector<char32_t> CodePoints(const QString& text)
{
    std::vector<char32_t> points;
    points.reserve(static_cast<size_t>(text.size()));
    for (const uint point : text.toUcs4())
        points.push_back(static_cast<char32_t>(point));
    return points;
}

// True when no letter follows position i in its word (combining marks belong to it).
bool EndsItsWord(const std::vector<char32_t>& points, size_t i)
{
    // The first character that is not a mark decides: a hyphen or digit ends the word just as the
    // end of the text does.
    for (size_t next = i + 1; next < points.size(); ++next)
        if (!QChar::isMark(points[next]))
            return !QChar::isLetter(points[next]);
    return true;
}

}  // namespace

QString ProperCaseName(const QString& text)
{
    const std::vector<char32_t> points = CodePoints(text);
    QString out;
    out.reserve(text.size());
    bool capitaliseNext = true;
    for (size_t i = 0; i < points.size(); ++i) {
        const char32_t ch = points[i];
        if (QChar::isLetter(ch)) {
            // A word's first letter takes its title case, which differs from the upper
            // case for a digraph ("ǆ" gives "ǅ"); a sigma ending a word takes its final form.
            char32_t cased = capitaliseNext ? QChar::toTitleCase(ch) : QChar::toLower(ch);
            if (!capitaliseNext && (ch == kCapitalSigma || ch == kSmallSigma) && EndsItsWord(points, i))
                cased = kFinalSigma;
            out.append(QString::fromUcs4(&cased, 1));
            // Looks at the cased output, so "mcdonald" becomes "McDonald". A capital M arises only
            // where a capital was due, so "tomcat" stays "Tomcat".
            capitaliseNext = out.endsWith(QLatin1String("Mc"));
        } else {
            // Any character that is neither letter nor mark starts a new word: "o'brien-smith"
            // gives "O'Brien-Smith".
            out.append(QString::fromUcs4(&ch, 1));
            // A combining accent belongs to the letter before it: the word goes on.
            if (!QChar::isMark(ch))
                capitaliseNext = true;
        }
    }
    return out;
}

QString CollapseWhitespace(const QString& text, bool trim)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        // The tab is turned into a space before the test for a repeat, so a mixed run of tabs and
        // spaces shrinks to one space. Line breaks pass unchanged.
        if (ch == u'\t')
            ch = u' ';
        if (ch == u' ' && out.endsWith(u' '))
            continue;
        out += ch;
    }
    return trim ? TrimBlanks(out) : out;
}

QString JoinNameParts(const QString& first, const QString& middle, const QString& last)
{
    // An empty middle part leaves two spaces in a row, which the collapse reduces to one.
    return CollapseWhitespace(first + u' ' + middle + u' ' + last, true);
}

QString FullNameFromParts(const NameParts& name)
{
    return JoinNameParts(name.first, name.middle, name.last);
}

NameParts SplitFullName(const QString& fullName)
{
    const QString s = CollapseWhitespace(fullName, true);
    NameParts name;
    if (s.isEmpty())
        return name;
    const QStringList words = s.split(u' ');
    name.first = words.first();
    // A single word is a first name; the last name stays empty.
    if (words.size() >= 2)
        name.last = words.last();
    if (words.size() >= 3) {
        // Takes what lies between the first and last words and drops its spaces: "Ann B C Lee"
        // gives the middle "BC", so joining the parts again yields "Ann BC Lee".
        name.middle = s.mid(name.first.size(), s.size() - name.first.size() - name.last.size());
        name.middle.remove(u' ');
    }
    return name;
}

// ---- Digits and numbers ----------------------------------------------------

bool StartsWithDigit(const QString& text)
{
    return !text.isEmpty() && IsDigit(text[0]);
}

QString DigitsOnly(const QString& text)
{
    QString out;
    for (QChar ch : text)
        if (IsDigit(ch))
            out += ch;
    return out;
}

bool DoublesEqual(double a, double b)
{
    // The tolerance is absolute, whatever the size of the numbers; a NaN equals nothing, itself
    // included.
    return std::fabs(a - b) < 0.00001;
}

qint16 NumberWithinSection(qint16 value)
{
    // The remainder keeps the sign: 2015 gives 15, -2015 gives -15.
    return static_cast<qint16>(value % 1000);
}

bool IsInteger(const QString& text, bool allowSign)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        if (!allowSign)
            return false;
        i = 1;
    }
    for (; i < text.size(); ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

QString SignedDigits(const QString& text, bool allowSign)
{
    QString out;
    // A sign counts only as the very first character: "-1a-2" gives "-12".
    if (allowSign && !text.isEmpty() && (text[0] == u'+' || text[0] == u'-'))
        out += text[0];
    return out + DigitsOnly(text);
}

qint16 TakeInteger(QString& text, qint16 defaultValue, bool consume)
{
    QString s = LTrimBlanks(text);
    bool negative = false;
    int value = 0;
    if (s.startsWith(u'-')) {
        negative = true;
        // Blanks may stand between the minus and its digits: "- 12 x" gives -12 and leaves " x".
        s = LTrimBlanks(s.mid(1));
    } else if (StartsWithDigit(s)) {
        value = s[0].unicode() - u'0';
        s.remove(0, 1);
    } else {
        // Even when no number is found, consuming removes the leading blanks.
        if (consume)
            text = s;
        return defaultValue;
    }
    while (StartsWithDigit(s)) {
        value = value * 10 + (s[0].unicode() - u'0');
        s.remove(0, 1);
        // Checked after each digit, so the int cannot overflow however long the number is. The
        // remaining digits are dropped too, or the next read would start inside this number:
        // "400001 7" gives the default and leaves " 7". The limit is applied before the sign, so
        // "-32768" gives the default as well.
        if (value > 32767) {
            while (StartsWithDigit(s))
                s.remove(0, 1);
            if (consume)
                text = s;
            return defaultValue;
        }
    }
    if (consume)
        text = s;
    return static_cast<qint16>(negative ? -value : value);
}

double LeadingNumber(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    // Gather the characters that make up the number, ignoring blanks, tabs and
    // line breaks wherever they stand.
    QString number;
    qsizetype i = 0;
    auto skip = [&] {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
            ++i;
    };
    // Returns how many digits it took, so that the caller can tell a missing number from a zero.
    // Blanks between digits are passed over: "1 234.5" reads as 1234.5.
    auto takeDigits = [&] {
        int count = 0;
        for (skip(); i < text.size() && IsDigit(text[i]); skip()) {
            number += text[i++];
            ++count;
        }
        return count;
    };
    skip();
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        number += text[i++];
    int digits = takeDigits();
    skip();
    if (i < text.size() && text[i] == u'.') {
        number += text[i++];
        digits += takeDigits();
    }
    // Text without digits is zero, not a failure: ok stays true.
    if (digits == 0)
        return 0.0;
    skip();
    if (i < text.size() && QStringView(u"EeDd").contains(text[i])) {
        // Remembered because the letter may belong to a word: in "12 east" no digit follows the
        // "e", so the number goes back to "12". A "D" serves as the exponent mark too, so "1D3" is
        // read as "1e3".
        const QString mantissa = number;
        const qsizetype mark = i;
        number += u'e';
        ++i;
        skip();
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            number += text[i++];
        if (takeDigits() == 0) {
            number = mantissa;
            i = mark;
        }
    }
    bool good = false;
    const double value = ParseNumberC(number, &good);
    // Catches a number too large for a double, such as "1e999".
    if (!good || !std::isfinite(value)) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    return value;
}

double TextBoxNumber(const QString& text, double defaultValue)
{
    bool ok = false;
    const double value = LeadingNumber(text, &ok);
    // The default stands in only for a number that cannot be held; an empty box gives 0.
    return ok ? value : defaultValue;
}

qint16 MaxInteger(qint16 a, qint16 b)
{
    return a > b ? a : b;
}

bool IsWhitespace(const QString& text)
{
    return !text.isEmpty() && (text[0] == u' ' || text[0] == u'\t' || text[0] == u'\r' || text[0] == u'\n');
}

void TidySpaces(QString& text)
{
    text = CollapseWhitespace(text, false);
}

void AppendLine(QString& text, const QString& line)
{
    // The break goes before a line, not after it, so the text never gains a trailing one; an empty
    // line added to an empty text leaves it empty.
    if (!text.isEmpty())
        text += QLatin1String("\r\n");
    text += line;
}

QString JoinWithSeparator(const QString& a, const QString& b, const QString& separator)
{
    if (!a.isEmpty() && !b.isEmpty())
        return a + separator + b;
    return a + b;
}

std::vector<qint16> ParseCommaIntegers(const QString& text)
{
    std::vector<qint16> items;
    // Needed because splitting an empty text gives one empty piece, which would be read as a 0.
    // Between commas an empty piece does count: "3,,5" gives 3, 0, 5.
    if (text.isEmpty())
        return items;
    for (const QString& piece : text.split(u',')) {
        bool ok = false;
        const double value = LeadingNumber(piece, &ok);
        if (!ok)
            throw Error::Overflow(QStringLiteral("ParseCommaIntegers"));
        items.push_back(RoundToInt16(value, QStringLiteral("ParseCommaIntegers")));
    }
    return items;
}

QString JoinIntegers(std::span<const qint16> items, QChar separator)
{
    // Digits go straight into the text: a list of every 16-bit value is 65,536 numbers.
    QString out;
    // Seven characters a number: six for the longest, "-32768", and one for the separator.
    out.reserve(static_cast<qsizetype>(items.size()) * 7);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += separator;
        // Eight characters hold any 16-bit number, so the conversion cannot fail. It writes no
        // terminating zero, hence the length taken from the end pointer.
        char digits[8];
        const auto written = std::to_chars(digits, digits + sizeof digits, items[i]);
        out += QLatin1StringView(digits, written.ptr - digits);
    }
    return out;
}

QString CommaIntegers(std::span<const qint16> items)
{
    return JoinIntegers(items, u',');
}

// ---- Ordinals and titles ---------------------------------------------------

QString OrdinalSuffix(int n, bool withNumber)
{
    QString suffix = QStringLiteral("th");
    const int lastTwo = n % 100;
    // The teens are told by the last two digits: 111 takes "th", 121 takes "st". Zero and negative
    // numbers keep "th".
    if (n > 0 && !(lastTwo >= 11 && lastTwo <= 13)) {
        switch (n % 10) {
        case 1:
            suffix = QStringLiteral("st");
            break;
        case 2:
            suffix = QStringLiteral("nd");
            break;
        case 3:
            suffix = QStringLiteral("rd");
            break;
        default:
            break;
        }
    }
    return withNumber ? QString::number(n) + suffix : suffix;
}

QString SessionTitle(int session, bool html)
{
    const QString suffix = OrdinalSuffix(session);
    const QString shown = html ? QStringLiteral("<sup>") + suffix + QStringLiteral("</sup>") : suffix;
    return QString::number(session) + shown + QStringLiteral(" Session");
}

// ---- Padding and alignment -------------------------------------------------

QString SpacePadding(int n, bool html)
{
    if (n <= 0)
        return QString();
    // A browser would collapse a run of ordinary spaces, so HTML gets non-breaking ones.
    return html ? QStringLiteral("&nbsp;").repeated(n) : QString(n, u' ');
}

QString PadText(const QString& text, int width, int alignment, bool html)
{
    // Counts the UTF-16 units of the text as given, so markup or entities in it use up width. Text
    // already too long is returned whole, never cut.
    const int pad = width - static_cast<int>(text.size());
    if (pad < 1)
        return text;
    switch (alignment) {
    case kAlignLeft:
        return text + SpacePadding(pad, html);
    case kAlignCentre: {
        // An odd blank goes to the left: "abc" in a width of 8 gets three before it and two after.
        const int half = pad / 2;
        return SpacePadding(pad - half, html) + text + SpacePadding(half, html);
    }
    default:
        return SpacePadding(pad, html) + text;
    }
}

QString PadNumber(qint16 value, int width)
{
    return PadText(QString::number(value), width, kAlignRight, false);
}

QString HtmlAlignAttribute(int alignment)
{
    switch (alignment) {
    case kAlignLeft:
        return QStringLiteral(" align=\"left\"");
    case kAlignRight:
        return QStringLiteral(" align=\"right\"");
    // An unknown alignment is centred here, whereas PadText aligns it right.
    default:
        return QStringLiteral(" align=\"center\"");
    }
}

// ---- Small text procedures -------------------------------------------------

bool StartsWithText(const QString& text, const QString& prefix)
{
    // Every text starts with the empty prefix, a null text too (Qt says false there).
    return prefix.isEmpty() || text.startsWith(prefix, Qt::CaseInsensitive);
}

QString TakeFirstChar(QString& text)
{
    // An empty text gives an empty result and stays empty.
    QString first = text.left(1);
    text.remove(0, 1);
    return first;
}

QString CountText(double n, const QString& singular, const QString& plural, bool withNumber)
{
    // Only exactly 1 is singular; 0, 1.5 and -1 take the plural.
    const QString& noun = n == 1.0 ? singular : plural;
    return withNumber ? NumberText(n) + u' ' + noun : noun;
}

int DigitCount(qint16 n)
{
    // Widened to int first, since the absolute value of -32768 does not fit 16 bits. The minus
    // sign is not counted, and 0 has one digit.
    int value = std::abs(static_cast<int>(n));
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

QString OrdinalDate(const QDate& date, bool html)
{
    const QString suffix = OrdinalSuffix(date.day());
    const QString shown = html ? QStringLiteral("<sup><small>") + suffix + QStringLiteral("</small></sup>") : suffix;
    // The month name follows the application's default locale, while the ordinal ending is the
    // English one.
    return QString::number(date.day()) + shown + u' ' + QLocale().toString(date, QStringLiteral("MMMM yyyy"));
}

QString TidyNationalNumber(const QString& text)
{
    QString s = TrimBlanks(text);
    qsizetype zeros = 0;
    while (zeros < s.size() && s[zeros] == u'0')
        ++zeros;
    // A text of zeros alone becomes empty; zeros after the first other character stay.
    return s.mid(zeros);
}

bool EqualBooleans(bool a, bool b)
{
    return a == b;
}

}  // namespace qm
