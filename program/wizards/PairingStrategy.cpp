// The seating of least score is found in two steps. First W: the least cost
// threshold whose meetings admit a perfect matching (costs rise with the threshold,
// so the thresholds are searched by halving). Then, over the meetings costing at
// most W, a perfect matching of greatest weight, where a meeting weighs
// -(A * [cost = W > 0] + d * d), d the distance of the two pairs in the pool and A
// more than any sum of squared distances: the fewest tables at W first, the nearest
// pairs next. The graph is built in pool order, so a field always seats the same way.
#include "program/wizards/PairingStrategy.h"

#include "program/wizards/matching/Matching.h"
#include "platform/Error.h"

#include <algorithm>

namespace qm {

namespace {

const QString kPairingStrategySource = QStringLiteral("cPairingStrategy");

std::vector<matching::WeightedEdge> PairingEdgesUpTo(const PairingProblem& problem, qint32 threshold)
{
    std::vector<matching::WeightedEdge> edges;
    const int n = static_cast<int>(problem.positions.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (problem.Cost(size_t(i), size_t(j)) <= threshold)
                edges.push_back({i, j, 0});
    return edges;
}

qint32 LeastWorstCost(const PairingProblem& problem)
{
    std::vector<qint32> thresholds(problem.costs.begin(), problem.costs.end());
    std::sort(thresholds.begin(), thresholds.end());
    thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());
    const int nodes = static_cast<int>(problem.positions.size());
    // The greatest threshold admits every meeting, and a field of even size can
    // always be paired off.
    size_t low = 0;
    size_t high = thresholds.size() - 1;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (matching::HasPerfectMatching(nodes, PairingEdgesUpTo(problem, thresholds[mid])))
            high = mid;
        else
            low = mid + 1;
    }
    return thresholds[low];
}

}  // namespace

PairingAnswer SolvePairing(const PairingProblem& problem)
{
    PairingAnswer answer;
    const size_t n = problem.positions.size();
    if (n < 2)
        return answer;
    const qint32 worst = LeastWorstCost(problem);
    const std::int64_t span = std::int64_t(*std::max_element(problem.positions.begin(), problem.positions.end())) + 2;
    const std::int64_t atWorstWeight = span * span * span;
    std::vector<matching::WeightedEdge> edges = PairingEdgesUpTo(problem, worst);
    for (matching::WeightedEdge& e : edges) {
        const std::int64_t d = problem.positions[size_t(e.u)] - problem.positions[size_t(e.v)];
        const bool atWorst = worst > 0 && problem.Cost(size_t(e.u), size_t(e.v)) == worst;
        e.weight = -((atWorst ? atWorstWeight : 0) + d * d);
    }
    const std::optional<std::vector<int>> mates = matching::MaxWeightPerfectMatching(int(n), edges);
    if (!mates)
        throw Error::User(kPairingStrategySource, QStringLiteral("No seating found"));
    for (int i = 0; i < int(n); ++i) {
        const int j = (*mates)[size_t(i)];
        if (j <= i)
            continue;
        answer.pairs.emplace_back(i, j);
        const qint32 cost = problem.Cost(size_t(i), size_t(j));
        if (cost > answer.worst) {
            answer.worst = cost;
            answer.atWorst = 0;
        }
        if (cost == answer.worst)
            ++answer.atWorst;
        const std::int64_t d = problem.positions[size_t(i)] - problem.positions[size_t(j)];
        answer.squares += d * d;
    }
    return answer;
}

PairingProblem cPairingStrategy::BuildProblem(const std::vector<CompetitorPtr>& pool, const ReplayHistory& history,
                                              int table, int standardTables, const cCompetitor* nsPair)
{
    PairingProblem problem;
    const int tables = standardTables - table + 1;
    if (tables < 1)
        return problem;
    const int nsCode = table * 4;
    std::vector<const cCompetitor*> chosen;
    if (nsPair) {
        problem.firstFixed = true;
        chosen.push_back(nsPair);
        const auto at =
            std::find_if(pool.begin(), pool.end(), [&](const CompetitorPtr& c) { return c.get() == nsPair; });
        if (at == pool.end())
            throw Error::Runtime(err::SubscriptOutOfRange, kPairingStrategySource);
        problem.positions.push_back(static_cast<int>(at - pool.begin()));
    }
    int free = static_cast<int>(chosen.size());
    for (size_t i = 0; i < pool.size(); ++i) {
        const cCompetitor* c = pool[i].get();
        if (c == nsPair || c->SwissSeatCode < nsCode || (nsPair && c->SwissSeatCode == nsCode))
            continue;
        ++free;
        if (static_cast<int>(chosen.size()) < 2 * tables) {
            chosen.push_back(c);
            problem.positions.push_back(static_cast<int>(i));
        }
    }
    if (free < 2 * tables) {
        const QString seat = free % 2 == 0 ? QStringLiteral("No available NS competitor for table ")
                                           : QStringLiteral("No available EW competitor for table ");
        throw Error::User(kPairingStrategySource, seat + QString::number(table + free / 2));
    }
    const size_t n = chosen.size();
    problem.costs.assign(n * n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            problem.costs[i * n + j] = problem.costs[j * n + i] = history.GetReplayCount(chosen[i], chosen[j]);
    return problem;
}

void cPairingStrategy::Apply(const std::vector<CompetitorPtr>& pool, const ReplayHistory& history, int table,
                             const PairingProblem& problem, const PairingAnswer& answer)
{
    std::vector<std::pair<int, int>> tables = answer.pairs;
    // The director's North-South pair keeps the first table; the others follow their
    // North-South pairs' ranking, the better-ranked pair of each at North-South.
    std::sort(tables.begin(), tables.end(), [&](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        const bool aFixed = problem.firstFixed && a.first == 0;
        const bool bFixed = problem.firstFixed && b.first == 0;
        if (aFixed != bFixed)
            return aFixed;
        return problem.positions[size_t(a.first)] < problem.positions[size_t(b.first)];
    });
    const cCompetitor* fixedPair = problem.firstFixed ? pool[size_t(problem.positions[0])].get() : nullptr;
    for (const CompetitorPtr& c : pool)
        if (c.get() != fixedPair && c->SwissSeatCode >= table * 4)
            c->SwissSeatCode = kSwissNotYetSeated;
    best_.clear();
    int t = table;
    for (const auto& [i, j] : tables) {
        int ns = i;
        int ew = j;
        const bool fixed = problem.firstFixed && i == 0;
        if (!fixed && problem.positions[size_t(ew)] < problem.positions[size_t(ns)])
            std::swap(ns, ew);
        const CompetitorPtr& nsPair = pool[size_t(problem.positions[size_t(ns)])];
        const CompetitorPtr& ewPair = pool[size_t(problem.positions[size_t(ew)])];
        nsPair->SwissSeatCode = static_cast<qint16>(t * 4);
        ewPair->SwissSeatCode = static_cast<qint16>(t * 4 + 1);
        auto pairing = std::make_unique<cSwissPairing>(history);
        pairing->SetNSPair(nsPair);
        pairing->SetEWPair(ewPair);
        best_.push_back(std::move(pairing));
        ++t;
    }
    bestScore_ = answer.Score();
}

void cPairingStrategy::getBestPairings(const std::vector<CompetitorPtr>& pool, const ReplayHistory& history, int table,
                                       int standardTables, const CompetitorPtr& nsPair)
{
    const PairingProblem problem = BuildProblem(pool, history, table, standardTables, nsPair.get());
    Apply(pool, history, table, problem, SolvePairing(problem));
}

void cPairingStrategy::addPairing(const cSwissPairing& pairing)
{
    best_.push_back(pairing.Clone());
}

}  // namespace qm
