#pragma once
// One table of a Swiss pairs seating: its North-South pair, its East-West pair (none
// at the sit-out table) and the third pair of a triple table, with what the table
// costs in boards the pairs have met or sat out before.

#include "program/competition/Competitor.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace qm {

// The earlier sessions' meetings: the boards two competitors played against each
// other, or with one of them null, the boards the other sat out. Never fails.
class ReplayHistory {
public:
    virtual ~ReplayHistory() = default;
    virtual qint16 GetReplayCount(const cCompetitor* a, const cCompetitor* b) const = 0;
};

class cSwissPairing {
public:
    explicit cSwissPairing(const ReplayHistory& history) : history_(&history) {}

    std::unique_ptr<cSwissPairing> Clone() const;

    const CompetitorPtr& NSPair() const { return ns_; }
    void SetNSPair(CompetitorPtr pair);
    const CompetitorPtr& EWPair() const { return ew_; }
    void SetEWPair(CompetitorPtr pair);
    const CompetitorPtr& thirdPair() const { return third_; }
    void SetThirdPair(CompetitorPtr pair);
    bool isTriple() const { return third_ != nullptr; }

    // The cost of the table: a board the two pairs met on counts 1, a board a lone
    // pair sat out 128, and at a triple table a meeting 1 and a sit-out 2. Worked out
    // once while the pairs stay; overflow raises error 6.
    qint32 Undesirability();
    // The boards the two pairs met on, or the lone pair sat out; 0 at a triple table.
    qint32 RawReplayCount();
    // The triple table's account of its pairs' meetings, as the last cost left it.
    const QString& replaySummary() const { return summary_; }

private:
    qint32 TripleUndesirability();
    static QString DescribeReplays(const cCompetitor& pair, const cCompetitor& q, int m, const cCompetitor& r, int k,
                                   int s);

    const ReplayHistory* history_;
    CompetitorPtr ns_;
    CompetitorPtr ew_;
    CompetitorPtr third_;
    qint32 undesirability_ = -1;
    qint32 rawReplayCount_ = 0;
    QString summary_;
};

}  // namespace qm
