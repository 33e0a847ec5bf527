/*
 * Fixes the list of strata once, in the constructor, and then keeps two tallies of the same
 * length, one for each direction. IncrementStratumCount adds to a tally, and the methods for
 * competitors and fields read them back, all turning a stratum counted from 1 into an index
 * counted from 0. Reading a stratum outside the list gives 0 or "?", while setting its count
 * raises.
 */
#include "program/competition/StrataInfo.h"

#include "platform/Components.h"
#include "platform/Error.h"
#include "program/competition/MasterPoints.h"
#include "program/competition/Result.h"

namespace qm {

cStrataInfo::cStrataInfo(const cResult& results, MasterPointHost* calculators) : results_(results)
{
    QObject* calculator = nullptr;
    int version = 0;
    try {
        calculator = calculators ? calculators->FindCalculatorFor(results.MasterPointsLevel) : nullptr;
        if (calculator)
            version = calculators->InterfaceVersionOf(calculator);
    } catch (const Error&) {
    }
    descriptions_ = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    if (version >= 5) {
        try {
            const int strata = CallByName(calculator, QStringLiteral("MaxStratum")).toInt();
            // A count of 0 is accepted and empties the list, so no stratum is valid then; a
            // negative or larger one leaves the four letters in place.
            if (strata >= 0 && strata <= 32767) {
                descriptions_.clear();
                for (int k = 1; k <= strata; ++k)
                    descriptions_ << QStringLiteral("?");
            }
        } catch (const Error&) {
        }
        try {
            defaultStratum_ = CallByName(calculator, QStringLiteral("DefaultStratum")).toInt();
        } catch (const Error&) {
        }
        // Each description has its own try, so a failing call costs that stratum alone its text
        // and the later ones are still asked for.
        for (int k = 1; k <= MaxStratum(); ++k) {
            try {
                descriptions_[k - 1] = CallByName(calculator, QStringLiteral("StratumDescription"), {k}).toString();
            } catch (const Error&) {
            }
        }
    }
    // Sized after the list is final: Count and SetCount test against the vector's own size, which
    // has to agree with MaxStratum.
    northSouth_.assign(static_cast<size_t>(MaxStratum()), 0);
    eastWest_.assign(static_cast<size_t>(MaxStratum()), 0);
}

QString cStrataInfo::StratumDescription(int stratum) const
{
    return IsValidStratum(stratum) ? descriptions_[stratum - 1] : QStringLiteral("?");
}

int cStrataInfo::Count(const std::vector<int>& counts, int stratum)
{
    return stratum >= 1 && stratum <= static_cast<int>(counts.size()) ? counts[static_cast<size_t>(stratum - 1)] : 0;
}

void cStrataInfo::SetCount(std::vector<int>& counts, int stratum, int count)
{
    if (stratum < 1 || stratum > static_cast<int>(counts.size()))
        throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("cStrataInfo"));
    counts[static_cast<size_t>(stratum - 1)] = count;
}

int cStrataInfo::NSCompsInStratum(int stratum) const
{
    return Count(northSouth_, stratum);
}

void cStrataInfo::NSCompsInStratum(int stratum, int count)
{
    SetCount(northSouth_, stratum, count);
}

int cStrataInfo::EWCompsInStratum(int stratum) const
{
    return results_.Mitchell() ? Count(eastWest_, stratum) : 0;
}

void cStrataInfo::EWCompsInStratum(int stratum, int count)
{
    SetCount(eastWest_, stratum, count);
}

int cStrataInfo::Field(const std::vector<int>& counts, int stratum) const
{
    int field = 0;
    // With counts 3, 5 and 2 for strata 1 to 3, the field of stratum 2 is 5 + 2 = 7 and that of
    // stratum 1 is 10.
    for (int k = std::max(stratum, 1); k <= MaxStratum(); ++k)
        field += Count(counts, k);
    return field;
}

int cStrataInfo::NSField(int stratum) const
{
    return IsValidStratum(stratum) ? Field(northSouth_, stratum) : 0;
}

int cStrataInfo::EWField(int stratum) const
{
    return results_.Mitchell() && IsValidStratum(stratum) ? Field(eastWest_, stratum) : 0;
}

void cStrataInfo::IncrementStratumCount(int stratum, int which)
{
    // A pair stratum the calculator made up beyond the list is counted nowhere.
    if (!IsValidStratum(stratum))
        return;
    std::vector<int>& counts = which == 2 ? eastWest_ : northSouth_;
    SetCount(counts, stratum, Count(counts, stratum) + 1);
}

int cStrataInfo::StratumOf(cCompetitor& competitor)
{
    return competitor.PairStratum().value_or(0);
}

}  // namespace qm
