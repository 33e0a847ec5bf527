/*
 * Produces the text of an award certificate and the rows of a comma-separated export file. An
 * export runs in a fixed order: construct ExportFile, call AddAward for each award of a
 * competition, EndCompetition after the last one, and Close once at the end, which commits the
 * writer. Rows go out through WriteRow, which adds the line end and encodes the text. The caller
 * owns the ExportCompetition, and AddAward counts rows in it to know when column headings are due.
 */
#include "plugins/mp_ebu/AwardExport.h"

#include "plugins/mp_ebu/EbuRules.h"
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/foundation/Paths.h"

#include <cmath>

namespace qm::mpebu {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// n indexes the table directly, so it must be 0 to 9; Words() passes single digits.
QString UnitWord(qint64 n)
{
    static const char* const words[] = {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
    return QString::fromLatin1(words[n]);
}

// The first two entries are blank because Words() deals with numbers below 20 itself and calls
// this with 2 to 9.
QString TensWord(qint64 n)
{
    static const char* const words[] = {"",      "",      "Twenty",  "Thirty", "Forty",
                                        "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
    return QString::fromLatin1(words[n]);
}

// Works by splitting: the thousands and the remainder each go back through this function, so 1234
// becomes 1 and 234 and reads "One Thousand Two Hundred and Thirty Four".
QString Words(qint64 n)
{
    // Zero gives an empty string, and the hundreds branch relies on that to leave out the "and":
    // 300 is "Three Hundred", 305 is "Three Hundred and Five".
    if (n <= 0)
        return QString();
    if (n > 999)
        return Words(n / 1000) + QStringLiteral(" Thousand ") + Words(n % 1000);
    if (n >= 100) {
        const QString rest = Words(n % 100);
        if (!rest.isEmpty())
            return UnitWord(n / 100) + QStringLiteral(" Hundred and ") + rest;
        return UnitWord(n / 100) + QStringLiteral(" Hundred");
    }
    const qint64 tens = n / 10;
    const qint64 units = n % 10;
    if (tens == 0)
        return UnitWord(units);
    if (tens == 1) {
        // The irregular teens are spelled out; 14, 16, 17 and 19 add "teen" to the unit word.
        switch (units) {
        case 0:
            return QStringLiteral("Ten");
        case 1:
            return QStringLiteral("Eleven");
        case 2:
            return QStringLiteral("Twelve");
        case 3:
            return QStringLiteral("Thirteen");
        case 5:
            return QStringLiteral("Fifteen");
        case 8:
            return QStringLiteral("Eighteen");
        default:
            return UnitWord(units) + QStringLiteral("teen");
        }
    }
    if (units == 0)
        return TensWord(tens);
    return TensWord(tens) + QLatin1Char(' ') + UnitWord(units);
}

// A text field of a row: commas and control characters (a tab, a line end) become
// blanks, runs of blanks one blank, and the ends are trimmed, so a field can never
// split a row.
QString CleanField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c.unicode() < 0x20)
            c = QLatin1Char(' ');
        // The test looks at the output, not the input, so a comma followed by a tab also shrinks
        // to one blank. A leading blank gets through here and is removed by the final trim.
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out += c;
    }
    return out.trimmed();
}

QString RowDate(const QDate& date)
{
    return DateText(date, QStringLiteral("dd-MMM-yy"));
}

// The master-point year: before 2007 the year ran from July.
int MasterPointYear(const QDate& date)
{
    // September 2006 gives 2007 and March 2006 gives 2006; from 2007 on it is the calendar year,
    // so September 2007 gives 2007.
    return date.year() < 2007 && date.month() >= 7 ? date.year() + 1 : date.year();
}

// A name part of the export file's name: nothing that would leave the folder.
QString SafeNamePart(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // c refers into the copy, so characters are replaced in place and the length stays the
        // same: "A/B" becomes "A_B".
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    return out;
}

}  // namespace

// An unlisted code gives "?", whereas ColourAbbreviation() answers it with an empty string.
QString ColourDescription(qint16 colour)
{
    switch (colour) {
    case 0:
        return QStringLiteral("Local");
    case 1:
        return QStringLiteral("Green");
    case 2:
        return QStringLiteral("Gold");
    case 3:
        return QStringLiteral("Blue");
    case 4:
        return QStringLiteral("Red");
    case 5:
        return QStringLiteral("Black");
    case 6:
        return QStringLiteral("Silver");
    case 7:
        return QStringLiteral("Platinum");
    case 20:
        return QStringLiteral("A");
    case 21:
        return QStringLiteral("B");
    case 22:
        return QStringLiteral("C");
    default:
        return QStringLiteral("?");
    }
}

// Colour 0 has a description but no abbreviation, so it gives an empty string just as an unlisted
// code does.
QString ColourAbbreviation(qint16 colour)
{
    switch (colour) {
    case 1:
        return QStringLiteral("grn");
    case 2:
        return QStringLiteral("gld");
    case 3:
        return QStringLiteral("blue");
    case 4:
        return QStringLiteral("red");
    case 5:
        return QStringLiteral("blk");
    case 6:
        return QStringLiteral("slvr");
    case 7:
        return QStringLiteral("pltnm");
    case 20:
        return QStringLiteral("A");
    case 21:
        return QStringLiteral("B");
    case 22:
        return QStringLiteral("C");
    default:
        return QString();
    }
}

QString PointsInWords(double points)
{
    const double n = RoundHalfEven(points);
    // This check must precede the cast, because converting a NaN or an out-of-range double to an
    // integer is undefined. A NaN would slip past the size comparison alone, hence the separate
    // isfinite() test.
    if (!std::isfinite(n) || std::fabs(n) > 2147483647.0)
        throw Error::Overflow(kSource);
    return Words(static_cast<qint64>(n));
}

QString CertificateText(const QString& certificateNo, const QDate& awardDate, double points, qint16 colour,
                        const QString& playerName, const QString& clubName)
{
    QString t;
    t += QStringLiteral("#14##B") + certificateNo + QStringLiteral("#R")
         + DateText(awardDate, QStringLiteral("d MMMM yyyy")) + kCrLf;
    t += QStringLiteral("#^#18##BEBU Master Points") + kCrLf;
    t += QStringLiteral("#^#IThis is to certify that") + kCrLf;
    t += QStringLiteral("#^#18##B") + playerName + kCrLf;
    t += QStringLiteral("#^#Ihas this day scored") + kCrLf;
    // The words use the rounded points, while the next line passes the points unrounded to
    // NumberText().
    t += QStringLiteral("#^#18##B") + PointsInWords(points) + kCrLf;
    // The singular is used for exactly 1; 0.5 takes "Points".
    t += QStringLiteral("#R#14##B") + NumberText(points) + QStringLiteral("#b#I ") + ColourDescription(colour)
         + QLatin1Char(' ') + (points == 1.0 ? QStringLiteral("Point") : QStringLiteral("Points")) + kCrLf;
    t += QStringLiteral("#^Issued by #B") + clubName + kCrLf;
    t += QStringLiteral("#^#8#This certificate is valid for THREE YEARS from the date of issue") + kCrLf;
    t += QStringLiteral("#^#8#Members can submit points for registration to the Master Points Office,") + kCrLf;
    t += QStringLiteral("#^#8#EBU, Broadfields, Bicester Road, Aylesbury, HP19 8AZ");
    return t;
}

QString ExportFilename(const QString& folder, const QString& clubNumber, qint32 nextUploadNumber,
                       const QString& clubName)
{
    // Widening to 64 bits first lets qAbs() handle the lowest qint32, whose magnitude does not fit
    // in 32 bits. The sign goes back on after the padding, so 7 gives "0007" and -7 gives "-0007".
    // A number of more than four digits is kept whole.
    QString upload = QString::number(qAbs(qint64(nextUploadNumber))).rightJustified(4, QLatin1Char('0'));
    if (nextUploadNumber < 0)
        upload.prepend(QLatin1Char('-'));
    const QString name = QStringLiteral("QM") + SafeNamePart(clubNumber) + QLatin1Char('-') + upload + QLatin1Char('A')
                         + SafeNamePart(clubName) + QStringLiteral(".csv");
    return JoinPath(folder, name);
}

ExportFile::ExportFile(const QString& path)
{
    // The writer's error is raised again as a user error that names the path and keeps the
    // original description.
    try {
        writer_ = std::make_unique<AtomicWriter>(path);
    } catch (const Error& e) {
        throw Error::User(kSource,
                          QStringLiteral("Failed to create export file ") + path + kCrLf + kCrLf + e.description());
    }
}

// Defined here because deleting through unique_ptr needs the full AtomicWriter type, which the
// header only declares. Nothing is committed when an ExportFile is destroyed without Close().
ExportFile::~ExportFile() = default;

void ExportFile::WriteRow(const QString& row)
{
    writer_->write(cp1252::Encode(row + kCrLf));
}

void ExportFile::AddAward(ExportCompetition& competition, const QString& natAssocNo, qint32 playerClubNo,
                          const QString& firstName, const QString& lastName, double points, qint16 colour)
{
    // The headings wait for the first award, so a competition without awards gets none. They match
    // the twelve fields below by position.
    if (competition.awardRows == 0)
        WriteRow(QStringLiteral("C,Date,Description,Club No.,EBU No.,Forename,Surname,Local,Green,Gold,Net,MPYear"));
    ++competition.awardRows;
    const QString zero = QStringLiteral("0");
    QString local = zero, green = zero, gold = zero;
    // One of the three columns receives the points and the others stay "0". Any colour other than
    // 1 or 2 counts as local, so colour 4 lands there too.
    if (colour == 1)
        green = FixedText(points, 2);
    else if (colour == 2)
        gold = NumberText(points);
    else
        local = NumberText(points);
    const QStringList fields{QStringLiteral("A"),
                             RowDate(competition.date),
                             CleanField(competition.name),
                             QString::number(playerClubNo),
                             CleanField(natAssocNo),
                             CleanField(firstName),
                             CleanField(lastName),
                             local,
                             green,
                             gold,
                             zero,
                             QString::number(MasterPointYear(competition.date))};
    WriteRow(fields.join(QLatin1Char(',')));
}

// The E row is written even when nothing was sent; the headings, the scale letter for the level
// and the event type are then left out.
void ExportFile::EndCompetition(const ExportCompetition& competition, qint16 awardsSent, qint16 awardsPrinted)
{
    QString scale, eventType;
    if (awardsSent > 0) {
        WriteRow(
            QStringLiteral("C,Date,Description,All Awards,Awards Sent,Awards Printed,Tables,Winners,Scale,"
                           "Event Type,,"));
        switch (competition.level) {
        case 2:
            scale = QStringLiteral("B");
            break;
        case 3:
            scale = QStringLiteral("C");
            break;
        case 4:
            scale = QStringLiteral("D");
            break;
        case 5:
        case 6:
            scale = QStringLiteral("E");
            break;
        default:
            scale = QStringLiteral("A");
            break;
        }
        switch (competition.type) {
        // These types replace the letter chosen from the level, so this switch must follow the one
        // above.
        case 5:
        case 6:
            scale = QStringLiteral("F");
            eventType = QStringLiteral("I");
            break;
        case 7:
        case 11:
            eventType = QStringLiteral("SP");
            break;
        case 8:
            eventType = QStringLiteral("ST");
            break;
        case 9:
        case 10:
            eventType = QStringLiteral("T");
            break;
        default:
            eventType = QStringLiteral("P");
            break;
        }
    }
    // Added after both switches: with awards sent, level 3 and type 1 give "CQ", while type 5
    // gives "FQ" at any level.
    if (competition.qualiFinal)
        scale += QLatin1Char('Q');
    // The order follows the headings above, and the two blank fields at the end keep the row
    // twelve fields wide, like the award rows.
    const QStringList fields{QStringLiteral("E"),
                             RowDate(competition.date),
                             CleanField(competition.name),
                             QString::number(qint32(awardsSent) + awardsPrinted),
                             QString::number(awardsSent),
                             QString::number(awardsPrinted),
                             QString::number(competition.tables),
                             QString::number(competition.winners),
                             scale,
                             eventType,
                             QString(),
                             QString()};
    WriteRow(fields.join(QLatin1Char(',')));
}

void ExportFile::Close(qint32 totalSent, qint32 totalPrinted)
{
    WriteRow(QStringLiteral("C,Total Awards,Total Sent,Total Printed,,,,,,,,"));
    // The sum is taken in 64 bits so that two large totals cannot overflow. Both totals are the
    // caller's and are not compared with the rows written.
    WriteRow(QStringLiteral("T,") + QString::number(qint64(totalSent) + totalPrinted) + QLatin1Char(',')
             + QString::number(totalSent) + QLatin1Char(',') + QString::number(totalPrinted));
    // The commit comes last, so an exception from either row above leaves the file uncommitted.
    writer_->commit();
}

}  // namespace qm::mpebu
