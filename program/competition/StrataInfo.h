#pragma once
// The strata of a stratified event: how many there are, the one a player without a
// stratum is given, their descriptions, and the competitors of each counted while a
// ranking is built (North-South and East-West apart). The calculator serving the
// event's master-point level names them; one older than interface version 5, or none
// at all, gives the four strata "A" to "D".

#include "program/competition/Competitor.h"
#include "program/competition/ResultNeighbours.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

class MasterPointHost;
class cResult;

// The strata of a stratified event, made afresh for every run.
class StrataInfo {
public:
    virtual ~StrataInfo() = default;
    virtual int MaxStratum() const = 0;
    virtual int CompsInStratum(int stratum) const = 0;
    virtual QString StratumDescription(int stratum) const = 0;
    // which: the ranking being built, East-West when 2, else North-South.
    virtual void IncrementStratumCount(int stratum, int which) = 0;
    // The competitor's stratum; 0 when it has none.
    virtual int StratumOf(cCompetitor& competitor) = 0;
};

class cStrataInfo final : public StrataInfo, public StrataDefinitions {
public:
    // The strata of the calculator serving the results container's level; a failing
    // call on it is passed over and leaves the value it would have set.
    cStrataInfo(const cResult& results, MasterPointHost* calculators);

    int MaxStratum() const override { return static_cast<int>(descriptions_.size()); }
    bool IsValidStratum(int stratum) const { return stratum >= 1 && stratum <= MaxStratum(); }
    int DefaultStratum() const { return defaultStratum_; }
    // "?" for a stratum outside 1 to MaxStratum.
    QString StratumDescription(int stratum) const override;

    int NSCompsInStratum(int stratum) const;
    void NSCompsInStratum(int stratum, int count);
    // Only a Mitchell ranks East-West apart; otherwise 0.
    int EWCompsInStratum(int stratum) const;
    void EWCompsInStratum(int stratum, int count);
    // The competitors of the stratum and every higher-numbered one.
    int NSField(int stratum) const;
    int EWField(int stratum) const;
    int TotalField(int stratum) const { return NSField(stratum) + EWField(stratum); }
    int CompsInStratum(int stratum) const override { return NSCompsInStratum(stratum) + EWCompsInStratum(stratum); }
    // which: the ranking being counted; 2 is East-West's. A stratum outside the
    // list is not counted.
    void IncrementStratumCount(int stratum, int which) override;
    int StratumOf(cCompetitor& competitor) override;

private:
    static int Count(const std::vector<int>& counts, int stratum);
    static void SetCount(std::vector<int>& counts, int stratum, int count);
    int Field(const std::vector<int>& counts, int stratum) const;

    const cResult& results_;
    int defaultStratum_ = 1;
    QStringList descriptions_;
    std::vector<int> northSouth_;  // by stratum from 1
    std::vector<int> eastWest_;
};

}  // namespace qm
