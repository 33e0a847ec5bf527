// A competitor's handicaps and strata, from the membership store and the event's
// master-point calculator.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "platform/Components.h"
#include "platform/Error.h"

#include <QObject>
#include <QVariant>
#include <algorithm>

namespace qm {

double cCompetitor::CalculatedHandicap() const
{
    const cCompetition& c = competition();
    return membership().CalculateHandicap(player1ID_, player2ID_,
                                          HandicapEvent{c.Name(), c.compDate(), c.Individual()});
}

// A negative handicap asks for the player's figure from the membership store. An individual event
// uses the first player's alone.
double cCompetitor::GetDefaultInitialHandicap(const EvenwrightSettings* options, double handicap1,
                                              double handicap2) const
{
    Membership& m = membership();
    if (handicap1 < 0)
        handicap1 = m.GetHandicap(player1ID_);
    if (competition().Individual())
        return handicap1;
    if (handicap2 < 0)
        handicap2 = m.GetHandicap(player2ID_);
    const double average = (handicap1 + handicap2) / 2;
    QString pairName;
    double partnership = 0;
    const bool regular = m.IsRegularPair(player1ID_, player2ID_, pairName, partnership);
    if (!regular)
        partnership = average;
    if (!options)
        return partnership;
    const double weight = options->PartnershipWeighting();
    // Weight 50 gives the plain average and 100 the full partnership figure. With average 52,
    // partnership 56 and weight 75 the result is 4 * 25 / 50 + 52 = 54. A pair that is not regular
    // starts at the average, so the weight leaves it unchanged.
    partnership = (partnership - average) * (weight - 50) / 50 + average;
    if (options->AdjustmentSwitch() && regular)
        partnership = options->Adjustment(partnership);
    return partnership;
}

qint16 cCompetitor::Stratum(bool secondPlayer)
{
    qint16& cached = secondPlayer ? Player2Stratum : Player1Stratum;
    const qint32 id = secondPlayer ? player2ID_ : player1ID_;
    // Zero means not yet fetched, so the store is asked on first use; a guest, id -1, stays at 0.
    if (cached == 0 && id != -1)
        cached = membership().GetStratum(id);
    return cached;
}

void cCompetitor::SetStratum(bool secondPlayer, qint16 stratum)
{
    (secondPlayer ? Player2Stratum : Player1Stratum) = stratum;
    membership().SetStratum(secondPlayer ? player2ID_ : player1ID_, stratum);
}

// Empty only when a calculator of version 5 or later fails or gives an answer that does not fit 16
// bits.
std::optional<qint16> cCompetitor::PairStratum()
{
    if (competition().Individual())
        return Stratum(false);
    const qint16 s1 = Stratum(false);
    const qint16 s2 = Stratum(true);
    // The calculator is optional and its failures never stop the caller.
    QObject* calculator = nullptr;
    // Stays 0 when there is no calculator or the lookup throws, which leads to the local rule
    // below and keeps a null calculator away from CallByName.
    int version = 0;
    try {
        MasterPointHost* calculators = results_->services().calculators;
        if (calculators)
            calculator = calculators->FindCalculatorFor(results_->MasterPointsLevel);
        if (calculator)
            version = calculators->InterfaceVersionOf(calculator);
    } catch (...) {
    }
    // The lower stratum counts, but at least 1: 3 and 2 give 2, while 0 and 4 give 1.
    if (version < 5)
        return std::max<qint16>(std::min(s1, s2), 1);
    try {
        bool ok = false;
        const int answer = CallByName(calculator, QStringLiteral("PairStratum"), {s1, s2}).toInt(&ok);
        if (ok && answer >= -32768 && answer <= 32767)
            return static_cast<qint16>(answer);
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace qm
