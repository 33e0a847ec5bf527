// Ranking records, match results and master-point awards.
#include "program/competition/RankingData.h"

#include "platform/Numbers.h"

#include <cmath>

namespace qm {

namespace {
constexpr double kScoreTolerance = 1e-5;

qint16 ReadStratum(const std::vector<qint16>& values, int stratum)
{
    if (stratum < 1 || stratum > static_cast<int>(values.size()))
        return 0;
    return values[static_cast<size_t>(stratum - 1)];
}

void WriteStratum(std::vector<qint16>& values, int stratum, qint16 value)
{
    if (stratum < 1)
        return;
    if (stratum > static_cast<int>(values.size()))
        values.resize(static_cast<size_t>(stratum), 0);
    values[static_cast<size_t>(stratum - 1)] = value;
}
}  // namespace

QString GeneralNumberText(double value)
{
    return NumberText(ParseNumberC(QString::number(value, 'g', 15)));
}

qint16 cMatchResult::TotalIMP() const
{
    const qint64 net = qint64(IMPPlus) - IMPMinus;
    return ToInt16(ShortThreesome ? net * 2 : net, QStringLiteral("cMatchResult"));
}

qint16 cRankingData::PositionInStratum(int stratum) const
{
    return ReadStratum(positionInStratum_, stratum);
}

void cRankingData::SetPositionInStratum(int stratum, qint16 position)
{
    WriteStratum(positionInStratum_, stratum, position);
}

qint16 cRankingData::TiesInStratum(int stratum) const
{
    return ReadStratum(tiesInStratum_, stratum);
}

void cRankingData::SetTiesInStratum(int stratum, qint16 ties)
{
    WriteStratum(tiesInStratum_, stratum, ties);
}

int cRankingData::CompareScore(const cRankingData* other, bool useTieBreak, const HeadToHead& headToHead) const
{
    if (!other)
        return 1;
    if (std::abs(rankingScore_ - other->rankingScore_) >= kScoreTolerance)
        return rankingScore_ > other->rankingScore_ ? 1 : 2;
    if (!useTieBreak)
        return 0;
    if (TieBreakerScore != other->TieBreakerScore)
        return TieBreakerScore > other->TieBreakerScore ? 1 : 2;
    auto decided = [&](int mine, int theirs) {
        if (headToHead.someRankedOnHeadToHead)
            *headToHead.someRankedOnHeadToHead = true;
        return mine > theirs ? 1 : 2;
    };
    const BasicScoring method = headToHead.basicScoringMethod;
    if (method == kBasicTeamsVps && VPWithTiers != other->VPWithTiers)
        return decided(VPWithTiers, other->VPWithTiers);
    if ((method == kBasicTeamsImps || method == kBasicTeamsVps) && IMPWithTiers != other->IMPWithTiers)
        return decided(IMPWithTiers, other->IMPWithTiers);
    return 0;
}

}  // namespace qm
