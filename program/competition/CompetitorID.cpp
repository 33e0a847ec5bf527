/*
 * Turns typed text, archive records and plain numbers into a combined number with a direction, and
 * moves that number between sections. Parse does the most work: it takes the direction off the end
 * of the text, reads the digits, then deals with the section, writing the fields as it goes. The
 * competition passed in decides how section and number combine, and no reference to it is kept.
 * Matches and Equals ask it whether direction counts, while CollatesBefore looks at the stored
 * fields alone.
 */
#include "program/competition/CompetitorID.h"

#include "program/competition/Competition.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace qm {

namespace {

const QString kCompetitorIDSource = QStringLiteral("cCompetitorID");

Error ParseError(const QString& description)
{
    return Error::User(kCompetitorIDSource, description);
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

void cCompetitorID::SetTo(int sectionAndNumber, bool ew, bool directional)
{
    // The conversion comes before either flag is written, so a number beyond 16 bits raises with
    // all three fields unchanged.
    sectionAndNumber_ = ToInt16(sectionAndNumber, kCompetitorIDSource);
    directional_ = directional;
    ew_ = ew && directional;
}

void cCompetitorID::setSectionAndNumber(int value)
{
    sectionAndNumber_ = ToInt16(value, kCompetitorIDSource);
}

void cCompetitorID::Save(BinaryWriter& out, int /*fileVersion*/) const
{
    // Restore reads the three values back in this same order and takes any nonzero flag as true.
    ArchiveInteger(out, sectionAndNumber_);
    ArchiveInteger(out, ew_ ? -1 : 0);
    ArchiveInteger(out, directional_ ? -1 : 0);
}

void cCompetitorID::Restore(BinaryReader& in, int /*fileVersion*/)
{
    // All three are read before any field changes, so a short record leaves the identity as it was.
    const qint16 number = RestoreInteger(in);
    const qint16 ew = RestoreInteger(in);
    const qint16 directional = RestoreInteger(in);
    sectionAndNumber_ = number;
    ew_ = ew != 0;
    directional_ = directional != 0;
}

void cCompetitorID::Parse(const cCompetition& competition, const QString& text, bool directional, int session,
                          int section, int offset, bool uniqueNumbers)
{
    directional_ = directional;
    QString s = text.toUpper();
    s.remove(QLatin1Char(' '));
    // Blank text is not an error: the number becomes 0 and the range check further down is not
    // reached.
    if (s.isEmpty()) {
        sectionAndNumber_ = 0;
        return;
    }

    if (directional) {
        QString suffix;
        // Takes at most two characters and stops at a digit, so "12EW" splits into 12 and EW. A
        // lone "A" is taken for a direction too, and is refused below.
        while (suffix.size() < 2 && !s.isEmpty() && !StartsWithDigit(s.right(1))) {
            suffix.prepend(s.back());
            s.chop(1);
        }
        if (suffix.isEmpty() || suffix == u"NS" || suffix == u"N" || suffix == u"S")
            ew_ = false;
        else if (suffix == u"EW" || suffix == u"E" || suffix == u"W")
            ew_ = true;
        else
            throw ParseError(QStringLiteral("Illegal seat description ") + Quoted(suffix));
    } else {
        ew_ = false;
    }

    const QString digits = SignedDigits(s, false);
    qint64 value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - '0');
        // Tested after each digit, so value never grows past 327679 and a very long run of digits
        // cannot overflow the 64-bit sum.
        if (value > 32767)
            throw Error::Overflow(kCompetitorIDSource);
    }
    const int n = static_cast<int>(value);
    sectionAndNumber_ = static_cast<qint16>(n);

    // The caller already knows the section here, so the range, letter and leftover-text checks
    // below are skipped. Section 2 with offset 20 and text "25" gives 5 within the section, stored
    // as 1005, or as plain 5 with uniqueNumbers.
    if (section > 0) {
        const qint64 within = qint64(n) - offset;
        sectionAndNumber_ = ToInt16(uniqueNumbers ? within : qint64(section - 1) * 1000 + within, kCompetitorIDSource);
        return;
    }

    if (n > competition.MaxCompetitorNo() || n < 1)
        throw ParseError(QStringLiteral("Competitor number %1 out of range").arg(n));

    if (!competition.UniqueNumbersAcrossSections()) {
        const QChar letter = s.isEmpty() ? QChar() : s.front();
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
            throw ParseError(QStringLiteral("Illegal or missing section letter"));
        const int index = letter.unicode() - 'A';
        if (index >= competition.NumberOfSections(session))
            throw ParseError(QStringLiteral("No section ") + letter + QStringLiteral(" in current competition."));
        // A has index 0, so "A3" stores 3 and "B12" stores 1012. The letter is then removed so
        // that the last check compares the digits alone.
        sectionAndNumber_ = ToInt16(qint64(index) * 1000 + n, kCompetitorIDSource);
        s.remove(0, 1);
    }

    if (s != digits)
        throw ParseError(QStringLiteral("Illegal competitor number ") + Quoted(s));
}

bool cCompetitorID::Matches(const cCompetition& competition, int sectionAndNumber, bool ew) const
{
    if (sectionAndNumber_ != sectionAndNumber)
        return false;
    // Outside a forced Mitchell the direction is ignored, so number 12 matches whichever way it
    // sits.
    return !competition.ForcedMitchell() || ew_ == ew;
}

bool cCompetitorID::Equals(const cCompetition& competition, const cCompetitorID& other) const
{
    return Matches(competition, other.sectionAndNumber_, other.ew_);
}

bool cCompetitorID::CollatesBefore(const cCompetitorID& other) const
{
    if (ew_ != other.ew_)
        return !ew_;
    return sectionAndNumber_ < other.sectionAndNumber_;
}

QString cCompetitorID::ToString(const cCompetition& competition, int flags, const QString& text) const
{
    return competition.CompetitorIDString(sectionAndNumber_, ew_, flags, text);
}

QString cCompetitorID::CollectionKey(const cCompetition& competition) const
{
    return QStringLiteral("C") + ToString(competition, 0, QString());
}

void cCompetitorID::SetSection(const cCompetition& competition, int section)
{
    int oldSection = 0;
    int number = 0;
    competition.SplitOutSectionAndNumber(sectionAndNumber_, 1, oldSection, number);
    // Splitting and joining are both left to the competition, which knows its numbering. If the
    // result does not fit 16 bits, the old number stays.
    sectionAndNumber_ = ToInt16(competition.MakeSectionAndNumber(section, number), kCompetitorIDSource);
}

void cCompetitorID::setCompNo(const cCompetition& competition, int number)
{
    int section = 0;
    int oldNumber = 0;
    competition.SplitOutSectionAndNumber(sectionAndNumber_, competition.CurrentSession(), section, oldNumber);
    sectionAndNumber_ = ToInt16(competition.MakeSectionAndNumber(section, number), kCompetitorIDSource);
}

}  // namespace qm
