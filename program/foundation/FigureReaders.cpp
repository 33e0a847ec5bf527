/*
 * Turns text typed by the user into checked figures: percentages, counts, PINs, competitor
 * numbers, lists, draws and dates. A reader strips outer blanks, matches the text against a strict
 * pattern, converts it and then tests the range. It answers with the value read or with a refusal
 * that carries the sentence to show. The helpers at the top report only that text does not fit, by
 * an empty optional or an invalid date, and the public readers choose the wording. Number patterns
 * accept just the digits 0 to 9, whatever the locale; only dates follow the locale's own order and
 * names.
 */
#include "program/foundation/FigureReaders.h"

#include "program/foundation/CompetitionView.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace qm {

namespace {

QString Quoted(const QString& text)
{
    return QStringLiteral("\"") + text.trimmed() + QStringLiteral("\"");
}

// Digits with at most one decimal point, and a digit somewhere.
std::optional<double> DecimalDigits(const QString& digits)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!shape.match(digits).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    // Several hundred digits have the right shape but no finite double, so they are refused here.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Digits only, as a whole number; nullopt past the 32-bit range.
std::optional<qint64> WholeDigits(const QString& digits)
{
    // Nine digits at most keep the value at 999999999 or below, so the callers can cast it to int
    // without loss. Leading zeros count towards the nine.
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,9}$"));
    if (!shape.match(digits).hasMatch())
        return std::nullopt;
    return digits.toLongLong();
}

QString FromTo(double lowest, double highest)
{
    return QStringLiteral("from %1 to %2").arg(lowest).arg(highest);
}

// Where the year of a date typed with two digits falls: the hundred years that end
// this many years after today.
constexpr int kTwoDigitYearsAhead = 10;

// The order of day, month and year in a locale's short date format, when all
// three are numbers there: "M/d/yy" gives "Mdy". Empty when the month is a name.
QString NumericFieldOrder(const QString& format)
{
    QString order;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Text between apostrophes in a date format is literal, so a d, M or y inside it is not a
        // field.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || (c != u'd' && c != u'M' && c != u'y'))
            continue;
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        // Three or more letters stand for a name, as in "MMM" or "dddd". Such a format has no
        // purely numeric form, and the empty result makes ParseNumericDate give up.
        if ((c == u'M' && run > 2) || (c == u'd' && run > 2))
            return {};
        if (!order.contains(c))
            order += c;
        i += run - 1;
    }
    // A format that lacks one of the fields is refused too, so a caller that gets a non-empty
    // order can index three places.
    return order.size() == 3 ? order : QString();
}

bool HasTwoDigitYear(const QString& format)
{
    // "yyyy" also contains "yy", hence the second test.
    return format.contains(QStringLiteral("yy")) && !format.contains(QStringLiteral("yyyy"));
}

// Moves the year by whole centuries into the hundred years ending at last. With today in 2026 the
// window is 1937 to 2036, so 1936 becomes 2036 and 1937 stays.
QDate IntoTwoDigitYearWindow(const QDate& date, const QDate& today)
{
    const int last = today.year() + kTwoDigitYearsAhead;
    int year = date.year();
    while (year > last)
        year -= 100;
    while (year <= last - 100)
        year += 100;
    return QDate(year, date.month(), date.day());
}

// Day, month and year as numbers in the locale's order, each with its own
// separator as the desktop's date rules take them: "3/1/12" and "3/1/2012" under
// "M/d/yy", "3/1/12" under "dd/MM/yyyy". A year of two digits lies in the window
// above; one of four digits stands as typed.
QDate ParseNumericDate(const QString& text, const QLocale& locale, const QDate& today)
{
    const QString order = NumericFieldOrder(locale.dateFormat(QLocale::ShortFormat));
    if (order.isEmpty())
        return {};
    static const QRegularExpression shape(QStringLiteral("^([0-9]+)[ ./-]+([0-9]+)[ ./-]+([0-9]+)\\.?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return {};
    int day = 0;
    int month = 0;
    int year = 0;
    for (int field = 0; field < 3; ++field) {
        const QString digits = match.captured(field + 1);
        // Longer runs of digits become -1 without a conversion, and a day or month of -1 makes the
        // final date invalid.
        const int value = digits.size() <= 4 ? digits.toInt() : -1;
        switch (order[field].unicode()) {
        case u'd':
            day = digits.size() <= 2 ? value : -1;
            break;
        case u'M':
            month = digits.size() <= 2 ? value : -1;
            break;
        default:
            // Only the year goes through the window, carried by 1 January. Moving the full date
            // would lose 29 February typed with year 00, since 1900 had no such day while 2000
            // did. A year of one or three digits is refused.
            if (digits.size() == 2)
                year = IntoTwoDigitYearWindow(QDate(1900 + value, 1, 1), today).year();
            else if (digits.size() == 4)
                year = value;
            else
                return {};
            break;
        }
    }
    // QDate itself checks the calendar, so 31 February comes back invalid and ParseAnyDate goes on
    // to its other formats.
    return QDate(year, month, day);
}

// Tries the readings from most to least local, and the first valid one wins. The numeric reading
// comes first so that "3/1/12" follows the locale's order of day and month. The fixed formats at
// the end use English month names whatever the locale.
QDate ParseAnyDate(const QString& trimmed, const QLocale& locale, const QDate& today)
{
    const QDate numeric = ParseNumericDate(trimmed, locale, today);
    if (numeric.isValid())
        return numeric;
    for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        const QString format = locale.dateFormat(type);
        const QDate date = locale.toDate(trimmed, format);
        // A two-digit year parsed by Qt lands in a century of Qt's choosing, so it is moved into
        // the same window as the numeric reading uses. Formats with a full year are left as typed.
        if (date.isValid())
            return HasTwoDigitYear(format) ? IntoTwoDigitYearWindow(date, today) : date;
    }
    // An ISO date such as "2026-11-02" reaches this list under "M/d/yy": the numeric reading takes
    // 2026 for the month, which fails.
    for (const QString& format : {QStringLiteral("MMM d, yyyy"), QStringLiteral("MMM d yyyy"),
                                  QStringLiteral("d MMM yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QLocale::c().toDate(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
}

// The section letter and the digits of a competitor's number, and the direction
// after them.
struct CompetitorParts {
    QString letter, digits, direction;
};

std::optional<CompetitorParts> SplitCompetitorNumber(const QString& text)
{
    // Matching is done on upper case, so "b12ew" splits into B, 12 and EW. Blanks inside are not
    // accepted, and a part that was not typed comes back as an empty string.
    static const QRegularExpression shape(QStringLiteral("^([A-Z]?)([0-9]+)(NS|EW|N|E)?$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed().toUpper());
    if (!m.hasMatch())
        return std::nullopt;
    return CompetitorParts{m.captured(1), m.captured(2), m.captured(3)};
}

}  // namespace

// True for "1 2", where blanks alone stand between two digits, and false for "1, 2" or "A 12".
bool SplitsDigits(const QString& text)
{
    static const QRegularExpression split(QStringLiteral("[0-9]\\s+[0-9]"));
    return split.match(text).hasMatch();
}

Figure<double> ReadPercentage(const QString& text, double lowest, double highest)
{
    QString digits = text.trimmed();
    if (digits.endsWith(u'%'))
        digits.chop(1);
    // The second trim lets a blank stand before the percent sign, as in "52.5 %". Both limits are
    // themselves allowed.
    const std::optional<double> value = DecimalDigits(digits.trimmed());
    const QString range = FromTo(lowest, highest);
    if (!value)
        return Figure<double>::Refused(Quoted(text) + QStringLiteral(" is not a percentage ") + range);
    if (*value < lowest || *value > highest)
        return Figure<double>::Refused(QStringLiteral("The percentage must be ") + range);
    return Figure<double>::Read(*value);
}

Figure<double> ReadDecimal(const QString& text, bool signAllowed)
{
    QString digits = text.trimmed();
    const bool negative = signAllowed && digits.startsWith(u'-');
    // Just one sign is removed, so "--5" or "- 5" still fails the digit pattern. When signs are
    // not allowed nothing is removed and a signed number is refused as not a number.
    if (signAllowed && (negative || digits.startsWith(u'+')))
        digits.remove(0, 1);
    const std::optional<double> value = DecimalDigits(digits);
    if (!value)
        return Figure<double>::Refused(Quoted(text) + QStringLiteral(" is not a number"));
    return Figure<double>::Read(negative ? -*value : *value);
}

Figure<int> ReadCount(const QString& text, int lowest, int highest)
{
    const std::optional<qint64> value = WholeDigits(text.trimmed());
    const QString range = FromTo(lowest, highest);
    // Text that is no number and a number outside the range get different messages; the first
    // quotes what was typed. A number of ten digits or more falls under the first.
    if (!value)
        return Figure<int>::Refused(Quoted(text) + QStringLiteral(" is not a whole number ") + range);
    if (*value < lowest || *value > highest)
        return Figure<int>::Refused(QStringLiteral("Type a number ") + range);
    return Figure<int>::Read(static_cast<int>(*value));
}

Figure<double> ReadInches(const QString& text, double highest)
{
    QString digits = text.trimmed();
    // A single comma is read as the decimal point, so "0,5" is half an inch. With two commas, or a
    // comma beside a point, the text is left alone and the pattern refuses it.
    if (digits.count(u',') == 1 && !digits.contains(u'.'))
        digits.replace(u',', u'.');
    const std::optional<double> value = DecimalDigits(digits);
    if (!value)
        return Figure<double>::Refused(Quoted(text) + QStringLiteral(" is not a measure in inches"));
    // No lower test is needed, because the pattern admits no minus sign.
    if (*value > highest)
        return Figure<double>::Refused(QStringLiteral("Type inches ") + FromTo(0, highest));
    return Figure<double>::Read(*value);
}

// The PIN stays text so that leading zeros survive: "0042" is returned whole, and its length must
// match exactly.
Figure<QString> ReadPin(const QString& text, int digits)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (trimmed.size() != digits || !shape.match(trimmed).hasMatch())
        return Figure<QString>::Refused(QStringLiteral("The PIN must be %1 digits").arg(digits));
    return Figure<QString>::Read(trimmed);
}

Figure<int> ReadBoardNumber(const QString& text, int highest)
{
    const std::optional<qint64> value = WholeDigits(text.trimmed());
    if (!value)
        return Figure<int>::Refused(Quoted(text) + QStringLiteral(" is not a board number"));
    if (*value < 1 || *value > highest)
        return Figure<int>::Refused(QStringLiteral("Board numbers go from 1 to %1").arg(highest));
    return Figure<int>::Read(static_cast<int>(*value));
}

// Translates the competition's numbering into plain limits for the overload below. Numbers unique
// across sections may go to 9999, and passing 0 sections tells the overload so; otherwise each
// section has its own numbers up to 999. A direction is accepted only if the caller allows it and
// the competition is a forced Mitchell.
Figure<qint16> ReadCompetitorNumber(const CompetitionView& competition, const QString& text, bool allowDirection)
{
    const bool unique = competition.UniqueNumbersAcrossSections();
    return ReadCompetitorNumber(text, unique ? 9999 : 999, unique ? 0 : competition.SectionsInCurrentSession(),
                                allowDirection && competition.ForcedMitchell());
}

Figure<qint16> ReadCompetitorNumber(const QString& text, int highest, int sections, bool direction)
{
    const bool unique = sections == 0;
    const std::optional<CompetitorParts> parts = SplitCompetitorNumber(text);
    const QString notNumber = Quoted(text) + QStringLiteral(" is not a competitor's number");
    if (!parts)
        return Figure<qint16>::Refused(notNumber);
    if (!parts->direction.isEmpty() && !direction)
        return Figure<qint16>::Refused(notNumber + QStringLiteral(": no NS or EW here"));
    int section = 0;
    if (!parts->letter.isEmpty()) {
        // Section A counts as 0, so "A12" and "12" read as the same number. The letter A is
        // accepted even when there are no sections to choose from, while B and later need that
        // many sections.
        section = parts->letter[0].unicode() - u'A';
        if (section >= std::max(sections, 1) || (unique && section > 0))
            return Figure<qint16>::Refused(
                sections > 1 ? QStringLiteral("Sections go from A to %1").arg(QChar(u'A' + sections - 1))
                             : notNumber + QStringLiteral(": there are no section letters"));
    }
    const std::optional<qint64> number = WholeDigits(parts->digits);
    if (!number || *number < 1 || *number > highest)
        return Figure<qint16>::Refused(QStringLiteral("Competitor numbers go from 1 to %1").arg(highest));
    // The section goes into the thousands and an East-West direction into the sign: "B12" gives
    // 1012 and "B12EW" gives -1012. The limit of 999 with sections keeps a number out of the next
    // section's thousand, and even section Z, at 25999, fits in qint16.
    const int value = static_cast<int>(*number) + 1000 * section;
    return Figure<qint16>::Read(static_cast<qint16>(parts->direction.startsWith(u'E') ? -value : value));
}

Figure<QList<int>> ReadNumberList(const QString& text, int lowest, int highest)
{
    using Reading = Figure<QList<int>>;
    static const QRegularExpression item(QStringLiteral("^([0-9]+)(?:-([0-9]+))?$"));
    static const QRegularExpression dash(QStringLiteral("\\s*-\\s*"));
    static const QRegularExpression separator(QStringLiteral("\\s*,\\s*|\\s+"));
    // Blanks around a dash are removed before the split, since blanks also separate items: "3 - 5"
    // must become "3-5" and not three parts.
    const QString trimmed = text.trimmed().replace(dash, QStringLiteral("-"));
    const QString notList = Quoted(text) + QStringLiteral(" is not a list of numbers such as 1,3-5");
    if (trimmed.isEmpty())
        return Reading::Refused(notList);
    QList<int> numbers;
    for (const QString& part : trimmed.split(separator)) {
        const QRegularExpressionMatch m = item.match(part);
        // A leading, trailing or doubled comma yields an empty part, which fails here, so stray
        // commas are refused and not skipped.
        if (!m.hasMatch())
            return Reading::Refused(notList);
        const std::optional<qint64> first = WholeDigits(m.captured(1));
        // A single number is treated as a range that starts and ends on itself. A range typed
        // downwards, such as "5-3", is refused below.
        const std::optional<qint64> last = m.capturedLength(2) > 0 ? WholeDigits(m.captured(2)) : first;
        if (!first || !last || *first > *last)
            return Reading::Refused(notList);
        // Tested before the range is expanded, so "1-999999999" is refused without filling the
        // list.
        if (*first < lowest || *last > highest)
            return Reading::Refused(QStringLiteral("The numbers go ") + FromTo(lowest, highest));
        for (qint64 n = *first; n <= *last; ++n) {
            // Overlaps count as duplicates as well: "1-3,2" is refused for 2. The numbers keep the
            // order in which they were typed.
            if (numbers.contains(static_cast<int>(n)))
                return Reading::Refused(QStringLiteral("%1 is in the list twice").arg(n));
            numbers << static_cast<int>(n);
        }
    }
    return Reading::Read(numbers);
}

Figure<QList<int>> ReadSeatList(const QString& text, int highest, int most)
{
    using Reading = Figure<QList<int>>;
    // The split keeps empty entries because position matters: "1,,3" gives 1, 0, 3. For the same
    // reason a trailing comma adds one more entry, which counts towards the limit, and empty text
    // gives a single 0.
    const QStringList entries = text.trimmed().split(u',');
    if (entries.size() > most)
        return Reading::Refused(
            QStringLiteral("%1 rounds are given: there are at most %2").arg(entries.size()).arg(most));
    // Inside the list only spaces and tabs part an entry from its commas: any other
    // blank (a no-break space) is a slip of a key, not nothing.
    static const QRegularExpression plainBlanks(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    QList<int> seats;
    for (const QString& entry : entries) {
        const QString trimmed = QString(entry).remove(plainBlanks);
        // 0 marks an entry without a table. It cannot be confused with a typed number, as a typed
        // 0 is refused below.
        if (trimmed.isEmpty() || trimmed == u'-') {
            seats << 0;
            continue;
        }
        const std::optional<qint64> number = WholeDigits(trimmed);
        if (!number)
            return Reading::Refused(Quoted(entry) + QStringLiteral(" is neither a table number nor \"-\""));
        if (*number < 1 || *number > highest)
            return Reading::Refused(QStringLiteral("Tables go from 1 to %1").arg(highest));
        seats << static_cast<int>(*number);
    }
    return Reading::Read(seats);
}

Figure<std::pair<int, int>> ReadTeamDraw(const QString& text, int highest)
{
    using Reading = Figure<std::pair<int, int>>;
    // The blanks around the v are optional and its case is free, so "1v2" and "3 V 10" both read.
    // The pair keeps the typed order.
    static const QRegularExpression shape(QStringLiteral("^([0-9]+)\\s*[vV]\\s*([0-9]+)$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return Reading::Refused(Quoted(text) + QStringLiteral(" is not a match such as 1 v 2"));
    const std::optional<qint64> home = WholeDigits(m.captured(1));
    const std::optional<qint64> away = WholeDigits(m.captured(2));
    if (!home || !away || *home < 1 || *away < 1 || *home > highest || *away > highest)
        return Reading::Refused(QStringLiteral("Team numbers go from 1 to %1").arg(highest));
    // Compared as numbers, so "1 v 01" is refused as well.
    if (*home == *away)
        return Reading::Refused(QStringLiteral("A team cannot play itself"));
    return Reading::Read({static_cast<int>(*home), static_cast<int>(*away)});
}

Figure<QDate> ReadDate(const QString& text, const QLocale& locale, const QDate& today)
{
    // Blanks between the parts count as one, as the date selector reads them.
    const QString trimmed = text.simplified();
    // Empty text becomes an invalid date and is refused below like any other unreadable one.
    const QDate date = trimmed.isEmpty() ? QDate() : ParseAnyDate(trimmed, locale, today);
    // A year carries no sign: "2 Nov -2026" is a slip of a key, not a date before Christ.
    if (!date.isValid() || date.year() < 1)
        return Figure<QDate>::Refused(Quoted(text) + QStringLiteral(" is not a date"));
    return Figure<QDate>::Read(date);
}

}  // namespace qm
