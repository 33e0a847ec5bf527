#pragma once
// The best seating of a Swiss pairs session's standard tables from a restart table
// on. A seating is judged by W, the greatest cost of its tables, then n, the number
// of tables that cost W: its score is 0 when W is 0, else W * 1000 + n - 1. Among
// seatings of the least score the one whose pairs are nearest in the ranking (the
// least sum of squared differences of their pool positions) is kept.
//
// The pool's competitors carry their seats in SwissSeatCode: table * 4 plus 0 for
// North-South, 1 for East-West; 9999 is not seated, and codes below 4 belong to the
// sit-out or triple table. Only competitors not seated before the restart table may
// take its seats; the better-ranked pair of a table sits North-South, tables follow
// their North-South pairs' ranking, and when more competitors are free than there
// are seats the lowest-ranked stay out.

#include "program/wizards/SwissPairing.h"

#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

namespace qm {

inline constexpr qint16 kSwissNotYetSeated = 9999;

// What the matcher is given: the free competitors by pool position, the cost of
// seating each two together, and whether the first must sit North-South at the
// restart table. Plain data, so it may be solved away from the window's thread.
struct PairingProblem {
    std::vector<int> positions;  // pool positions, ascending
    std::vector<qint32> costs;   // row-major, positions.size() squared
    bool firstFixed = false;     // positions[0] is the director's North-South pair

    qint32 Cost(size_t i, size_t j) const { return costs[i * positions.size() + j]; }
};

// The matcher's answer: node pairs (indices into the problem's positions), with the
// measure of the seating.
struct PairingAnswer {
    std::vector<std::pair<int, int>> pairs;
    qint32 worst = 0;  // W
    int atWorst = 0;   // n
    std::int64_t squares = 0;

    qint32 Score() const { return worst == 0 ? 0 : worst * 1000 + atWorst - 1; }
};

// The seating of least score, nearest in the ranking among those; the problem must
// have an even number of nodes.
PairingAnswer SolvePairing(const PairingProblem& problem);

class cPairingStrategy {
public:
    cPairingStrategy() = default;
    cPairingStrategy(const cPairingStrategy&) = delete;
    cPairingStrategy& operator=(const cPairingStrategy&) = delete;

    const std::vector<std::unique_ptr<cSwissPairing>>& BestPairings() const { return best_; }
    // Forgets the kept seating.
    void Clear()
    {
        best_.clear();
        bestScore_ = 0;
    }
    qint32 BestScore() const { return bestScore_; }

    // The problem of seating the pool's free competitors at tables table to
    // standardTables, with nsPair (may be null) fixed at table's North-South seat.
    // Raises "No available NS competitor for table " or "No available EW competitor
    // for table " with the first table that cannot be filled.
    static PairingProblem BuildProblem(const std::vector<CompetitorPtr>& pool, const ReplayHistory& history, int table,
                                       int standardTables, const cCompetitor* nsPair);
    // Seats the tables from the answer: BestPairings in table order, BestScore, and
    // every free competitor's seat code (9999 for those left out).
    void Apply(const std::vector<CompetitorPtr>& pool, const ReplayHistory& history, int table,
               const PairingProblem& problem, const PairingAnswer& answer);
    // BuildProblem, SolvePairing and Apply in one.
    void getBestPairings(const std::vector<CompetitorPtr>& pool, const ReplayHistory& history, int table,
                         int standardTables, const CompetitorPtr& nsPair);
    // Appends a clone of a candidate seated without the search; the score stays.
    void addPairing(const cSwissPairing& pairing);

private:
    std::vector<std::unique_ptr<cSwissPairing>> best_;
    qint32 bestScore_ = 0;
};

}  // namespace qm
