// Competitor numbering: combined numbers, the numbering scheme and number texts.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"

#include "program/foundation/TextFilters.h"
#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

namespace qm {

namespace {
const QString kCompetitionNumberingSource = QStringLiteral("cCompetition");
}

// With numbers unique across sections the section argument is ignored and the number comes back as
// it is. Otherwise the section fills the thousands: section 3, number 12 gives (3 - 1) * 1000 + 12
// = 2012, and section 1 leaves the number unchanged. The sum is formed in 64 bits, so it cannot
// overflow before ToInt16 receives it.
int cCompetition::MakeSectionAndNumber(int section, int number) const
{
    return ToInt16(uniqueNumbers_ ? qint64(number) : qint64(section - 1) * 1000 + number, kCompetitionNumberingSource);
}

// Tries the sections from the last down to 2 and stops at the first that includes the competitor,
// so the highest matching section wins. Section 1 is not tested: it is the answer set beforehand,
// and a number that no section includes is therefore also reported in section 1.
void cCompetition::FindSectionOfUniqueNumber(int number, int session, int& section, int& numberWithinSection) const
{
    numberWithinSection = number;
    section = 1;
    const cSessionInfo& target = GetSession(session);
    for (int k = target.NumberOfSections(); k >= 2; --k) {
        if (target.Section(k).IncludesCompetitor(number)) {
            section = k;
            return;
        }
    }
}

int cCompetition::GetRawPairNumber(int number) const
{
    if (uniqueNumbers_)
        return number;
    int section = 0;
    int within = 0;
    SplitOutSectionAndNumber(number, 1, section, within);
    return within;
}

int cCompetition::CompetitorNumberFromSectionAndNumber(int number) const
{
    return uniqueNumbers_ ? number : number % 1000;
}

// Replaces the section part of a number: with section letters, InSection(3, 1012) strips 1012 to
// 12 and returns 2012. Zero and negative numbers go back untouched, since adding a section to them
// would turn them into some other competitor's number.
int cCompetition::InSection(int section, int number) const
{
    if (number < 1)
        return number;
    return MakeSectionAndNumber(section, CompetitorNumberFromSectionAndNumber(number));
}

cCompetitorID cCompetition::MakeCompetitorID(int section, int number, bool ew) const
{
    return cCompetitorID(MakeSectionAndNumber(section, number), ew, forcedMitchell_);
}

void cCompetition::SetUniqueNumbersAcrossSections(bool value)
{
    // Setting the value already in force is accepted even in a multi-section event. A real change
    // needs one session with one section, because there both schemes give a competitor the same
    // number, whereas in section 2 the number 5 would be 5 in one and 1005 in the other.
    if (value == uniqueNumbers_)
        return;
    if (NumberOfSessions() > 1 || NumberOfSections(1) > 1)
        throw Error::User(
            kCompetitionNumberingSource,
            QStringLiteral("Cannot change numbering scheme once you have gone multi-session or multi-section"));
    uniqueNumbers_ = value;
}

// Gives the side as movements expect it: 0 when direction does not matter, 1 for NS and 2 for EW
// in a forced Mitchell.
int cCompetition::SideCode(bool ew) const
{
    if (!forcedMitchell_)
        return 0;
    return ew ? 2 : 1;
}

int cCompetition::HighestNumberInSection(int session, int section, bool ew) const
{
    const MovementPtr& movement = SectionOf(session, section).Movement();
    // Without a movement the limit is 999, the largest number that fits below the thousands used
    // for the section.
    return movement ? movement->MaxPlayerNo(SideCode(ew), true) : 999;
}

int cCompetition::NextPairNo(int number, bool ew) const
{
    if (uniqueNumbers_)
        return ToInt16(qint64(number) + 1, kCompetitionNumberingSource);
    const int session = CurrentSession();
    int s = 0;
    int n = 0;
    SplitOutSectionAndNumber(number, session, s, n);
    ++n;
    // Past the highest number of a section the count goes on with number 1 of the next one: if
    // section 1 ends at 14, then 14 is followed by 1001. The last section has no successor, so
    // there the number simply keeps rising.
    if (s < NumberOfSections(session) && n > HighestNumberInSection(session, s, ew)) {
        n = 1;
        ++s;
    }
    return MakeSectionAndNumber(s, n);
}

int cCompetition::PreviousPairNo(int number, bool ew) const
{
    if (uniqueNumbers_)
        return number >= 2 ? number - 1 : 1;
    const int session = CurrentSession();
    int s = 0;
    int n = 0;
    SplitOutSectionAndNumber(number, session, s, n);
    --n;
    // Stepping back from number 1 of a later section lands on the highest number of the section
    // before it, so 1001 is followed by 14 if section 1 ends at 14. The section must be lowered
    // first, because the limit asked for is that of the new section.
    if (n < 1 && s >= 2) {
        --s;
        n = HighestNumberInSection(session, s, ew);
    }
    return MakeSectionAndNumber(s, n);
}

bool cCompetition::IsValidCompetitorNo(int number, bool ew) const
{
    const int session = CurrentSession();
    int s = 0;
    int n = 0;
    SplitOutSectionAndNumber(number, session, s, n);
    // The section range is tested before SectionOf is called below, as that raises for a section
    // the session does not have.
    if (s > NumberOfSections(session) || s < 1 || n < 1)
        return false;
    if (uniqueNumbers_)
        return n <= 9999;
    const MovementPtr& movement = SectionOf(session, s).Movement();
    // A section without a movement sets no upper limit, so any positive number is accepted there.
    return !movement || n <= movement->MaxPlayerNo(SideCode(ew), true);
}

// Builds the text from an optional section letter, the number and an optional direction. Flag 16
// leaves out the letter, flag 2 leaves out the direction and flag 4 shortens it to one character.
// With section letters and a forced Mitchell, 2012 sitting EW becomes SectionLetter(3) followed by
// 12EW, or by 12E with flag 4.
QString cCompetition::CompetitorIDString(int number, bool ew, int flags, const QString& noCompetitor) const
{
    if (number == 0)
        return noCompetitor;
    QString prefix;
    if (!uniqueNumbers_) {
        if (!(flags & 16))
            prefix = SectionLetter(number / 1000 + 1);
        // The thousands are removed even when flag 16 suppresses the letter, so 2012 then shows as
        // 12.
        number %= 1000;
    }
    QString text = prefix + QString::number(number);
    if (forcedMitchell_ && !(flags & 2)) {
        if (flags & 4)
            text += ew ? QStringLiteral("E") : QStringLiteral("N");
        else
            text += ew ? QStringLiteral("EW") : QStringLiteral("NS");
    }
    return text;
}

QString cCompetition::CompetitorNoFormatReminder() const
{
    if (forcedMitchell_)
        return uniqueNumbers_ ? QStringLiteral("1234NS or 1234EW") : QStringLiteral("A123NS or A123EW");
    return uniqueNumbers_ ? QString() : QStringLiteral("A123");
}

// A direction is expected in the typed text when the caller has not fixed one through side. With a
// nonzero side, CompetitorFromEnteredValue takes the direction from side instead.
bool cCompetition::EntryTakesDirection(int side) const
{
    return forcedMitchell_ && side == 0;
}

std::optional<cCompetitorID> cCompetition::ParseCompetitorInput(EditBox& box, bool& busy, int side) const
{
    Q_UNUSED(busy);
    // Passes on just the value, so the reason for a refusal is lost here. Callers that want to
    // show it need ReadCompetitorText.
    return ReadCompetitorText(box.Text(), side).value;
}

std::optional<cCompetitorID> cCompetition::ParseCompetitorCell(GridCells& grid, int row, int column, int side) const
{
    return ReadCompetitorText(grid.CellText(row, column), side).value;
}

Figure<cCompetitorID> cCompetition::ReadCompetitorText(const QString& text, int side) const
{
    const Figure<qint16> number =
        ReadCompetitorNumber(text, MaxCompetitorNo(), EntrySections(), EntryTakesDirection(side));
    if (!number)
        return Figure<cCompetitorID>::Refused(number.reason);
    return Figure<cCompetitorID>::Read(*CompetitorFromEnteredValue(*number, side));
}

// The sign of the value carries a typed direction: -1005 becomes competitor 1005 sitting EW. A
// positive value is EW only if side is 2 in a forced Mitchell, and 0 stands for no competitor.
std::optional<cCompetitorID> cCompetition::CompetitorFromEnteredValue(int value, int side) const
{
    if (value == 0)
        return std::nullopt;
    if (value > 0)
        return cCompetitorID(value, side == 2 && forcedMitchell_, forcedMitchell_);
    return cCompetitorID(-value, true, forcedMitchell_);
}

// Tells whether the competitors keep to one section throughout the event, by comparing each
// North-South competitor's section in every later session with that in session 1. A single
// session, section letters or an absence of results give true without any comparison.
bool cCompetition::DistinctSections() const
{
    if (NumberOfSessions() < 2 || !uniqueNumbers_ || !results_)
        return true;
    for (int number : results_->NorthSouthCompetitorNumbers()) {
        const int first = GetPlayersSection(number, 1);
        for (int s = 2; s <= NumberOfSessions(); ++s)
            if (GetPlayersSection(number, s) != first)
                return false;
    }
    return true;
}

}  // namespace qm
