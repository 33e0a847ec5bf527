/*
 * Decides whether an event can earn EBU points, builds a falling scale for it and turns places
 * into awards. Initialise comes first: it refuses unsupported events and sets the top award, step,
 * multiplier and stratum fractions that the award methods read. GetAward sums Award over tied
 * places and shares the total, while GetAwardStrat scales a single place by the stratum's fraction
 * and also needs the field sizes stored by SetFieldInStratum. Refusals and bad list elements are
 * thrown as Error, whereas a plain shortage of boards only makes Initialise return false.
 */
#include "plugins/mp_ebu/EbuRules.h"

#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm::mpebu {

namespace {

[[noreturn]] void Refuse(const QString& message)
{
    throw Error::User(kSource, message);
}

// Whole-number division rounding towards zero, as the scale's Fix does.
qint64 Fix(qint64 numerator, qint64 denominator)
{
    return numerator / denominator;
}

// Division already truncates towards zero, so one is added only when a remainder is left and the
// signs agree: 7/2 gives 4, -7/2 gives -3. The denominator must not be zero.
qint64 CeilDiv(qint64 numerator, qint64 denominator)
{
    const qint64 q = numerator / denominator;
    return (numerator % denominator != 0 && (numerator > 0) == (denominator > 0)) ? q + 1 : q;
}

// An element of a list the host passes by stratum; a missing one is out of range.
qint16 Element(const QVariantList& list, int index)
{
    if (index < 0 || index >= list.size())
        throw Error::Runtime(err::SubscriptOutOfRange, kSource);
    bool ok = false;
    const double value = list.at(index).toDouble(&ok);
    if (!ok)
        throw Error::Runtime(err::TypeMismatch, kSource);
    return RoundToInt16(value, kSource);
}

}  // namespace

// Maps strata 1 to 4 onto array slots 0 to 3 and throws outside that range, so callers may index
// with the result unchecked.
int EbuRules::StratumIndex(qint32 stratum)
{
    if (stratum < 1 || stratum > kStrata)
        throw Error::Runtime(err::SubscriptOutOfRange, kSource);
    return stratum - 1;
}

bool EbuRules::Initialise(qint16 competitionType, qint16 sessionNo, qint16 /*numberOfSessions*/,
                          qint16 masterPointsType, qint16 defaultColour)
{
    // Back to 1/1 on each run, because competition type 5 sets no fractions below and would
    // otherwise keep those of an earlier event.
    fractions_.fill(Fraction{});
    // Returns before the colour, type and scale are touched, so those keep their earlier values.
    if (sessionNo > 0)
        return false;
    awardColour_ = defaultColour;
    competitionType_ = competitionType;
    // Gives the host a value even if a refusal below throws; it is replaced once the board count
    // has been read.
    f_.MinBoardsToGetMPs = 12;
    if (defaultColour == 1)
        Refuse(QStringLiteral("EBU Green points not yet supported.  Please calculate by hand."));

    const qint16 tables = f_.FullTables;
    const qint16 duration = f_.TotalDuration;
    switch (competitionType) {
    case 1:
    case 2:
        if (tables < 3)
            Refuse(
                QStringLiteral("You need at least three tables to award EBU Master Points in a single winner pairs "
                               "competition"));
        break;
    case 3:
    case 4:
        if (tables < 5)
            Refuse(
                QStringLiteral("You need at least five tables to award EBU Master Points in a two-winner "
                               "competition"));
        break;
    case 5:
    case 6:
        if (tables < 2)
            Refuse(
                QStringLiteral("You need at least two tables to award EBU Master Points in an individual "
                               "competition"));
        break;
    case 7:
    case 11:
        if (duration > 35)
            Refuse(
                QStringLiteral("EBU Master Points not currently supported for Swiss Pairs or Swiss Teams "
                               "competitions of more than 35 boards"));
        if (tables < 4)
            Refuse(
                QStringLiteral("You need at least four tables to award EBU Master Points in Swiss Pairs or Teams "
                               "competition"));
        break;
    case 8:
    case 9:
        if (duration > 35)
            Refuse(
                QStringLiteral("EBU Master Points not currently supported for round robin teams competitions of "
                               "more than 35 boards"));
        if (tables < 3)
            Refuse(
                QStringLiteral("You need at least three tables to award EBU Master Points in a round robin or "
                               "Swiss teams competition"));
        break;
    case 10:
        // No break is needed: Refuse never returns, so control cannot fall into the default case.
        Refuse(QStringLiteral("EBU Master Points not yet supported for Team Matches"));
    default:
        Refuse(QStringLiteral("Unrecognised competition type for EBU Master Points."));
    }

    // Types 7, 8, 9 and 11 were refused above 35, so only types 1 to 6 can count as long here.
    const bool longEvent = duration >= 72;
    switch (masterPointsType) {
    case 2:
        multiplierHalves_ = longEvent ? 4 : 3;
        break;
    case 3:
        multiplierHalves_ = longEvent ? 6 : 4;
        break;
    case 4:
        multiplierHalves_ = longEvent ? 8 : 6;
        break;
    case 5:
        multiplierHalves_ = longEvent ? 12 : 8;
        break;
    case 6:
        multiplierHalves_ = 12;
        break;
    default:
        multiplierHalves_ = longEvent ? 3 : 2;
        break;
    }

    const qint64 boards = f_.MaxBoardCount;
    // A third of the boards rounded up, but at least 12: 40 boards need 14, while 30 would give 10
    // and so need 12.
    f_.MinBoardsToGetMPs = static_cast<qint16>(std::max<qint64>(CeilDiv(boards, 3), 12));

    // The base count of places on the scale, from the tables and the boards played.
    const bool individual = competitionType == 5 || competitionType == 6;
    const qint64 full = tables;
    qint64 base;
    // With 7 tables and no individual event the base is 4 below 18 boards, 5 from 18 to 35 (16/3
    // cut down) and 7 above that.
    if (boards < 18)
        base = individual ? full : Fix(full + 1, 2);
    else if (boards <= 35)
        base = individual ? Fix(4 * full + 2, 3) : Fix(2 * full + 2, 3);
    else
        base = individual ? 2 * full : full;

    switch (competitionType) {
    case 1:
    case 2:
    case 7:
    case 11:
        topAward_ = ToInt16(6 * base, kSource);
        step_ = 6;
        fractions_ = {Fraction{5, 6}, Fraction{4, 6}, Fraction{3, 6}, Fraction{2, 6}};
        break;
    case 5:
        topAward_ = ToInt16(3 * base, kSource);
        step_ = 3;
        break;
    default:  // 3, 4, 6, 8, 9
        // The base is halved upwards before multiplying, which keeps the top award a multiple of
        // the step: base 5 gives 3, so 30.
        topAward_ = ToInt16(10 * CeilDiv(base, 2), kSource);
        step_ = 10;
        fractions_ = {Fraction{9, 10}, Fraction{7, 10}, Fraction{5, 10}, Fraction{3, 10}};
        break;
    }
    // Compares the fewest boards played with the minimum just worked out. The scale is complete
    // even when this is false.
    return f_.MinBoardCount >= f_.MinBoardsToGetMPs;
}

qint16 EbuRules::Award(qint32 position) const
{
    // For places from 1 up the two halves add to position - 1: place 3 gives 1 + 1 = 2 steps.
    // Place 0 gives 0 because -1/2 truncates to 0, so it takes the top award. The result may be
    // negative far down the scale.
    const qint64 placesDown = Fix(qint64(position) - 1, 2) + Fix(position, 2);
    return ToInt16(qint64(topAward_) - placesDown * step_, kSource);
}

QString EbuRules::GetAward(qint16 position, qint16 tieCount, qint16 /*field*/) const
{
    qint64 sum = 0;
    for (qint32 i = 0; i < tieCount; ++i) {
        const qint16 award = Award(qint32(position) + i);
        // The scale only falls from here, so no later tied place could add anything.
        if (award < 1)
            break;
        sum += award;
    }
    // Also catches a tie count of zero or less, for which the loop never ran, so the denominator
    // below cannot be zero.
    if (sum < 1)
        return QString();
    // The share of each tied competitor, at least 6, times the level's multiplier and
    // the team share, rounded up. Worked exactly: sum / ties * halves / 2 * share.
    qint64 numerator = std::max<qint64>(sum, 6 * qint64(tieCount)) * multiplierHalves_;
    // With top award 30 and step 6, two tied at place 4 sum 12 + 6 = 18; at 3 halves that is 54/4,
    // rounded up to 14.
    qint64 denominator = qint64(tieCount) * 2;
    if (f_.PairsPerTeam >= 7) {
        denominator *= 2;
    } else if (f_.PairsPerTeam >= 5) {
        numerator *= 3;
        denominator *= 4;
    }
    const qint16 points = ToInt16(CeilDiv(numerator, denominator), kSource);
    return QString::number(points) + QLatin1Char(':') + QString::number(awardColour_);
}

QString EbuRules::GetAwardStrat(qint16 competitorStratum, const QVariantList& positionInStratum,
                                const QVariantList& tieCountInStratum) const
{
    qint64 best = 0;
    for (qint32 s = 1; s <= competitorStratum; ++s) {
        const qint16 ties = Element(tieCountInStratum, s - 1);
        // Ends the search, not just this stratum, and comes before StratumIndex and the position
        // list are consulted.
        if (ties < 1)
            break;
        const int i = StratumIndex(s);
        const qint16 position = Element(positionInStratum, s - 1);
        // Only the top third of the stratum's field is awarded.
        if (qint64(position) * 3 > fields_[i])
            continue;
        const Fraction& share = fractions_[i];
        // Multiplies before dividing so that only the final result is cut down. An untied place 2
        // worth 24 at 5/6 gives 20.
        qint64 a = Fix(qint64(Award(position)) * share.numerator, qint64(share.denominator) * ties);
        // The floor falls with the stratum, from 5 in stratum 1 to 2 in stratum 4.
        a = std::max<qint64>(a, 6 - s);
        best = std::max(best, a);
    }
    return QString::number(best);
}

// Only checks and changes nothing. It relies on the colour and type left by Initialise; before
// that the type is 0 and is refused.
void EbuRules::SetStratified() const
{
    if (awardColour_ != 0)
        Refuse(
            QStringLiteral("Stratification currently only supported for Club Level (or non Masterpointed) "
                           "competitions."));
    if (competitionType_ <= 0 || competitionType_ > 6)
        Refuse(QStringLiteral("Stratification currently only supported for pairs and individual competitions."));
    if (f_.QualiFinal)
        Refuse(QStringLiteral("Stratification not supported for Qualifinals."));
}

void EbuRules::SetFieldInStratum(qint16 stratum, qint16 nsField, qint16 ewField)
{
    const int i = StratumIndex(stratum);
    fields_[i] = nsField;
    // Two-winner events take the smaller direction, so fields of 8 and 7 store 7 and GetAwardStrat
    // then awards places 1 and 2.
    if ((competitionType_ == 3 || competitionType_ == 4) && ewField < nsField)
        fields_[i] = ewField;
}

bool EbuRules::QuorumInStratum(qint16 stratum) const
{
    // Three is also the smallest field in which place 1 passes the top-third test of
    // GetAwardStrat.
    return fields_[StratumIndex(stratum)] > 2;
}

}  // namespace qm::mpebu
