/*
 * Keeps one result line as editable text and answers questions about it: what state it is in, who
 * sits where, and how closely its competitors match another line's. The matching is built in
 * layers, from a comparison of texts that ignores case, through finding a seat and scoring it, to
 * a sum over the seats. Award codes, lead and contract affect one another only in display, where
 * an awarded line shows no lead.
 */
#include "program/scoring/ResultEntryData.h"

#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorID.h"
#include "program/foundation/CardText.h"
#include "program/foundation/CompetitionView.h"
#include "program/foundation/Text.h"

namespace qm {

namespace {

const QString kResultEntryDataSource = QStringLiteral("cResultEntryData");

// The award methods call this before indexing, because seats 1 to 4 become positions 0 to 3 and
// the array's own operator does no range check.
void CheckSeat(int seat)
{
    if (seat < 1 || seat > 4)
        throw Error::Runtime(err::SubscriptOutOfRange, kResultEntryDataSource);
}

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

void cResultEntryData::CopyFrom(const cResultEntryData& other)
{
    box_ = other.boxNo();
    ScoreLineNo = other.ScoreLineNo;
    Changed = other.Changed;
    ClashesWithActualResult = other.ClashesWithActualResult;
    OriginalNS = other.OriginalNS;
    OriginalEW = other.OriginalEW;
    OriginalSouth = other.OriginalSouth;
    OriginalWest = other.OriginalWest;
    contract_ = other.getContractDetails();
    OriginalNSScore = other.OriginalNSScore;
    OriginalEWScore = other.OriginalEWScore;
    OriginalNSPts = other.OriginalNSPts;
    OriginalEWPts = other.OriginalEWPts;
    LeadCard = other.LeadCard;
    LeadSuit = other.LeadSuit;
    awarded_ = other.awarded_;
    // For a line without an award the codes already in this object stay, but isAwarded then
    // reports false.
    if (awarded_)
        awards_ = other.awards_;
}

qint16 cResultEntryData::Award(int seat) const
{
    CheckSeat(seat);
    return awards_[static_cast<size_t>(seat - 1)];
}

void cResultEntryData::SetAward(int seat, qint16 code)
{
    CheckSeat(seat);
    awards_[static_cast<size_t>(seat - 1)] = code;
    // Any code marks the line, 0 included.
    awarded_ = true;
}

int cResultEntryData::LineType() const
{
    // The box is tested first, so a line without one gives 2 even when it has a place on its
    // board.
    if (box_ < 0)
        return 2;
    return ScoreLineNo < 1 ? 1 : 0;
}

void cResultEntryData::SwapNSAndEW(bool keepResult)
{
    std::swap(OriginalNS, OriginalEW);
    std::swap(OriginalSouth, OriginalWest);
    // The competitors have changed places by now in every case. A passed-out contract, "P" or
    // "pass", has no declaring side and so remains valid after the exchange.
    if (keepResult || OriginalContract().startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        return;
    contract_.clear();
    std::swap(OriginalNSScore, OriginalEWScore);
}

int cResultEntryData::SeatOfCompetitor(const QString& text, bool ew, const CompetitionView& competition) const
{
    // In a forced Mitchell both directions are kept apart, so only the seat on the side asked for
    // is compared. Otherwise ew is ignored and the first equal text wins; two empty texts count as
    // equal.
    if (competition.ForcedMitchell()) {
        if (ew)
            return SameText(text, OriginalEW) ? 2 : 0;
        return SameText(text, OriginalNS) ? 1 : 0;
    }
    if (SameText(text, OriginalNS))
        return 1;
    if (SameText(text, OriginalEW))
        return 2;
    if (competition.Individual()) {
        if (SameText(text, OriginalSouth))
            return 3;
        if (SameText(text, OriginalWest))
            return 4;
    }
    return 0;
}

int cResultEntryData::SeatMatchScore(const QString& text, bool ew, int expectedSeat, bool& exact,
                                     const CompetitionView& competition) const
{
    const int seat = SeatOfCompetitor(text, ew, competition);
    if (seat == 0) {
        // The flag is only ever lowered, so the caller has to start it at true, and one absent
        // competitor is enough to rule out an exact match.
        exact = false;
        return 0;
    }
    if (seat == expectedSeat)
        return seat == 1 ? 20 : 10;
    return 1;
}

qint16 cResultEntryData::SimilarityOfCompetitors(const cResultEntryData& other,
                                                 const CompetitionView& competition) const
{
    bool exact = true;
    int sum = SeatMatchScore(other.OriginalNS, false, 1, exact, competition)
              + SeatMatchScore(other.OriginalEW, true, 2, exact, competition);
    if (competition.Individual()) {
        sum += SeatMatchScore(other.OriginalSouth, false, 3, exact, competition)
               + SeatMatchScore(other.OriginalWest, true, 4, exact, competition);
    }
    // With 5 against 7 here and 5 against 8 in the other line the sum is 20. With 7 against 5 in
    // the other line, outside a forced Mitchell, both are found and the result is ExactMatch, not
    // 2.
    return exact ? ExactMatch : static_cast<qint16>(sum);
}

qint16 cResultEntryData::SectionAndNumber(const QString& seat, const cCompetition& competition) const
{
    const QChar letter = seat.isEmpty() ? QChar() : seat.at(0).toUpper();
    const QString* text = nullptr;
    if (letter == QLatin1Char('N'))
        text = &OriginalNS;
    else if (letter == QLatin1Char('S'))
        text = &OriginalSouth;
    else if (letter == QLatin1Char('E'))
        text = &OriginalEW;
    else if (letter == QLatin1Char('W'))
        text = &OriginalWest;
    if (!text)
        return 0;
    // Parse reports unreadable text by raising an error, which becomes 0 here so that callers need
    // no handler.
    try {
        cCompetitorID id;
        id.Parse(competition, *text, competition.ForcedMitchell(), competition.CurrentSession(), 0, 0,
                 competition.UniqueNumbersAcrossSections());
        return static_cast<qint16>(id.SectionAndNumber());
    } catch (const Error&) {
        return 0;
    }
}

QString cResultEntryData::LeadString() const
{
    if (LeadSuit.isEmpty() || awarded_)
        return QString();
    if (LeadCard.isEmpty())
        return QStringLiteral("x") + LeadSuit;
    // A ten may be held as "T" or "1"; both are written out, so "1" with suit "H" gives "10H".
    if (LeadCard == QLatin1String("T") || LeadCard == QLatin1String("1"))
        return QStringLiteral("10") + LeadSuit;
    return LeadCard + LeadSuit;
}

void cResultEntryData::SetLeadString(const QString& text)
{
    ParseCard(text, LeadSuit, LeadCard);
}

QString cResultEntryData::OriginalContract() const
{
    // Only a capital "A" counts here; getContractDetails still gives the text as it was set.
    if (contract_.startsWith(QLatin1Char('A')))
        return QStringLiteral("Awarded");
    return contract_;
}

}  // namespace qm
