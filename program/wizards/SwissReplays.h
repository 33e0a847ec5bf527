#pragma once
// The replay history of a Swiss pairs event: how many boards each two competitors
// played against each other in the earlier sessions of a section, and how many
// boards each sat out (counted against number 0).

#include "program/wizards/SwissPairing.h"

#include <QHash>
#include <QString>
#include <vector>

namespace qm {

class SwissMovementQueries;
class Trace;

class SwissReplays final : public ReplayHistory {
public:
    void Clear() { counts_.clear(); }
    // Adds count under the two numbers, in either order; a sum past 16 bits raises
    // error 6 and leaves the count as it was.
    void AddReplays(int a, int b, int count);
    // The count under a key "R<larger>V<smaller>"; 0 for a key that holds none.
    qint16 Replays(const QString& key) const;
    qint16 GetReplayCount(const cCompetitor* a, const cCompetitor* b) const override;
    // Adds what the pool's competitors met and sat out in an earlier session, whose
    // movement answers the queries; a sit-out is also added to the competitor's
    // SwissSitOutCount.
    void AddSession(const SwissMovementQueries& movement, const std::vector<CompetitorPtr>& pool, int session,
                    const Trace* trace);

    // The key text of two numbers: "R", the larger, "V", the smaller.
    static QString Key(int a, int b);

private:
    static quint32 HashKey(int a, int b);
    void AddSitOut(cCompetitor& competitor, int boards);

    QHash<quint32, qint16> counts_;
};

}  // namespace qm
