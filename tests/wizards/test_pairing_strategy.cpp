// The best pairing of a Swiss pairs session: the least worst table, then the fewest
// tables at it, then the pairs nearest in the ranking; checked against every
// seating of small fields.
#include "tests/wizards/SwissFixture.h"

#include <algorithm>
#include <bit>
#include <random>
#include <tuple>

namespace qm {
namespace {

// Checks the seating on hand-made histories first, then against an exhaustive search that shares
// only the problem's costs and positions with the solver.
class PairingStrategyTest : public SwissTest {
protected:
    // "1v4 2v3" of the kept seating, in table order.
    static std::string Seating(const cPairingStrategy& s)
    {
        std::string text;
        for (const auto& p : s.BestPairings()) {
            if (!text.empty())
                text += ' ';
            // A table without an East-West pair is written with 0.
            text += std::to_string(p->NSPair()->SectionAndNumber) + 'v'
                    + std::to_string(p->EWPair() ? p->EWPair()->SectionAndNumber : 0);
        }
        return text;
    }

    struct Meeting {
        int a, b, boards;
    };
};

TEST_F(PairingStrategyTest, FewestReplaysThenNearestRanking)
{
    // The score is 0 without replays. Otherwise it is the boards replayed at the worst table times
    // 1000, plus the number of tables that bad, less one: two tables replaying one board give
    // 1001, a single one 1000. With only 1-2 met, 1v3 2v4 5v6 wins over 1v4 2v3 5v6 on squared
    // ranking distances, 4 + 4 + 1 = 9 against 9 + 1 + 1 = 11.
    struct Case {
        const char* what;
        int pairs;
        std::vector<Meeting> met;
        const char* seating;
        qint32 score;
    };
    const Case cases[] = {
        {"only 1-4 and 2-3 fresh", 4, {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}}, "1v4 2v3", 0},
        {"3 met 1, 4, 5, 6; 5 met 6", 6, {{3, 1, 1}, {3, 4, 1}, {3, 5, 1}, {3, 6, 1}, {5, 6, 1}}, "1v5 2v3 4v6", 0},
        {"two tables must replay one board",
         6,
         {{1, 2, 5}, {1, 3, 3}, {1, 6, 1}, {2, 3, 5}, {2, 4, 2}, {2, 6, 3}, {3, 4, 1}, {3, 6, 3}, {5, 6, 4}},
         "1v6 2v5 3v4",
         1001},
        {"pair 1 met everybody", 6, {{1, 2, 4}, {1, 3, 2}, {1, 4, 1}, {1, 5, 1}, {1, 6, 3}}, "1v4 2v3 5v6", 1000},
        {"only 1-2 met", 6, {{1, 2, 1}}, "1v3 2v4 5v6", 0},
        {"nobody met", 8, {}, "1v2 3v4 5v6 7v8", 0},
    };
    for (const Case& c : cases) {
        SwissReplays history;
        for (const Meeting& m : c.met)
            history.AddReplays(m.a, m.b, m.boards);
        const std::vector<CompetitorPtr> pool = PoolOf(c.pairs);
        cPairingStrategy strategy;
        strategy.getBestPairings(pool, history, 1, c.pairs / 2, nullptr);
        EXPECT_EQ(Seating(strategy), c.seating) << c.what;
        EXPECT_EQ(strategy.BestScore(), c.score) << c.what;
        for (size_t t = 0; t < strategy.BestPairings().size(); ++t) {
            // A seat code is four times the table number for North-South and one more for
            // East-West, so table 1 has codes 4 and 5.
            EXPECT_EQ(strategy.BestPairings()[t]->NSPair()->SwissSeatCode, int(t + 1) * 4) << c.what;
            EXPECT_EQ(strategy.BestPairings()[t]->EWPair()->SwissSeatCode, int(t + 1) * 4 + 1) << c.what;
        }
    }
}

TEST_F(PairingStrategyTest, RestartKeepsEarlierSeatsAndTheDirectorsChoice)
{
    const std::vector<CompetitorPtr> pool = PoolOf(9);
    // Table 1 is kept (2 v 1), pair 9 sits out at the special table, and the director
    // put pair 8 at table 2 North-South.
    pool[1]->SwissSeatCode = 4;
    pool[0]->SwissSeatCode = 5;
    pool[8]->SwissSeatCode = 0;
    pool[7]->SwissSeatCode = 8;
    replays.AddReplays(8, 7, 2);
    cPairingStrategy strategy;
    // Seats tables 2 to 4. Pair 7 is the nearest to 8, but they have met on two boards, so 8 gets
    // 6 and the replay is avoided.
    strategy.getBestPairings(pool, replays, 2, 4, pool[7]);
    EXPECT_EQ(Seating(strategy), "8v6 3v4 5v7");
    EXPECT_EQ(strategy.BestScore(), 0);
    EXPECT_EQ(pool[1]->SwissSeatCode, 4);
    EXPECT_EQ(pool[0]->SwissSeatCode, 5);
    EXPECT_EQ(pool[8]->SwissSeatCode, 0) << "the sit-out table's pair is never taken";

    // More free pairs than seats: the lowest-ranked stays out.
    const std::vector<CompetitorPtr> seven = PoolOf(7);
    cPairingStrategy surplus;
    surplus.getBestPairings(seven, replays, 1, 3, nullptr);
    EXPECT_EQ(Seating(surplus), "1v2 3v4 5v6");
    EXPECT_EQ(seven[6]->SwissSeatCode, kSwissNotYetSeated);
}

TEST_F(PairingStrategyTest, TooFewPairsNameTheFirstSeatLeftEmpty)
{
    // Pair 1 sits out, so four free pairs fill tables 1 and 2 and the first seat without a pair is
    // North-South at table 3.
    std::vector<CompetitorPtr> pool = PoolOf(5);
    pool[0]->SwissSeatCode = 0;
    EXPECT_TRUE(ExpectError([&] { cPairingStrategy().getBestPairings(pool, replays, 1, 3, nullptr); }, kUserError,
                            QStringLiteral("No available NS competitor for table 3"),
                            QStringLiteral("cPairingStrategy")));
    // Any code other than not-yet-seated takes a pair out of the free ones. Three are left, enough
    // for table 1 and North-South at table 2.
    pool[1]->SwissSeatCode = 1;
    EXPECT_TRUE(ExpectError([&] { cPairingStrategy().getBestPairings(pool, replays, 1, 3, nullptr); }, kUserError,
                            QStringLiteral("No available EW competitor for table 2"),
                            QStringLiteral("cPairingStrategy")));
}

// ---- Every seating of small fields ------------------------------------------

using SeatingMeasure = std::tuple<qint32, int, std::int64_t>;

// The least (W, n, squared distances) over every perfect matching of the nodes
// still free (a bit each), with the tables seated so far.
void LeastOverEverySeating(const PairingProblem& p, unsigned free, qint32 worst, int atWorst, std::int64_t squares,
                           SeatingMeasure& best)
{
    // Tuples compare from left to right, so the minimum ranks the worst table first, then how many
    // are that bad, then the distances. Without replays every table is equally good, and the count
    // is set to 0 so that it cannot decide.
    if (free == 0) {
        best = std::min(best, SeatingMeasure(worst, worst > 0 ? atWorst : 0, squares));
        return;
    }
    // Always seats the lowest free node next, so each matching is reached once and not in every
    // order of its tables. Twelve nodes make 11 x 9 x 7 x 5 x 3 = 10395 matchings.
    const int first = std::countr_zero(free);
    const unsigned rest = free & ~(1u << first);
    for (unsigned others = rest; others != 0; others &= others - 1) {
        const int partner = std::countr_zero(others);
        const qint32 cost = p.Cost(size_t(first), size_t(partner));
        const std::int64_t d = p.positions[size_t(first)] - p.positions[size_t(partner)];
        const qint32 w = std::max(worst, cost);
        // Keeps the count in step with the maximum. From one table at cost 1, another at 1 makes
        // it two, one at 2 restarts it at one, and one at 0 leaves it alone.
        const int n = cost < w ? (worst == w ? atWorst : 0) : (worst == w ? atWorst + 1 : 1);
        LeastOverEverySeating(p, rest & ~(1u << partner), w, n, squares + d * d, best);
    }
}

TEST_F(PairingStrategyTest, MatchesTheBestOfEverySeating)
{
    // The fixed seed gives the same fields on each run, so a round number in a failure can be
    // reproduced.
    std::mt19937 random(20261214);
    for (int round = 0; round < 200; ++round) {
        // Fields of 2 to 12 pairs, small enough to try every seating.
        const int pairs = 2 + int(random() % 11);
        const int standard = pairs / 2;  // an odd field loses its sit-out first
        SwissReplays history;
        const int density = 1 + int(random() % 4);
        for (int a = 1; a <= pairs; ++a)
            for (int b = a + 1; b <= pairs; ++b)
                if (int(random() % 4) < density)
                    history.AddReplays(a, b, int(random() % 4));
        std::vector<CompetitorPtr> pool = PoolOf(pairs);
        if (pairs % 2 != 0)
            pool.back()->SwissSeatCode = 0;
        CompetitorPtr fixed;
        if (round % 4 == 3) {
            // Every fourth round the director's choice goes to North-South at table 1. The index
            // stops short of the pair sitting out in an odd field.
            fixed = pool[size_t(random() % size_t(standard * 2))];
            fixed->SwissSeatCode = 4;
        }
        // Built before the seating runs, since that writes the pairs' seat codes and would leave
        // no free pairs to build from.
        const PairingProblem problem = cPairingStrategy::BuildProblem(pool, history, 1, standard, fixed.get());
        ASSERT_EQ(problem.positions.size(), size_t(standard * 2)) << round;
        SeatingMeasure best(INT32_MAX, 0, 0);
        // The mask has one set bit for each node, so all of them start free.
        LeastOverEverySeating(problem, (1u << problem.positions.size()) - 1, 0, 0, 0, best);

        cPairingStrategy strategy;
        strategy.getBestPairings(pool, history, 1, standard, fixed);
        const PairingAnswer answer = SolvePairing(problem);
        EXPECT_EQ(SeatingMeasure(answer.worst, answer.worst > 0 ? answer.atWorst : 0, answer.squares), best)
            << "round " << round << ", " << pairs << " pairs";
        const qint32 w = std::get<0>(best);
        // Three tables that each replay two boards, with none worse, score 2 x 1000 + 3 - 1 =
        // 2002.
        EXPECT_EQ(strategy.BestScore(), w == 0 ? 0 : w * 1000 + std::get<1>(best) - 1) << round;

        // A partition of the seats, the better-ranked pair at North-South (but the
        // director's), tables in North-South order.
        std::vector<int> seen;
        int lastNS = -1;
        for (size_t t = 0; t < strategy.BestPairings().size(); ++t) {
            const cSwissPairing& table = *strategy.BestPairings()[t];
            const int ns = table.NSPair()->SectionAndNumber;
            const int ew = table.EWPair()->SectionAndNumber;
            seen.push_back(ns);
            seen.push_back(ew);
            // The chosen pair stays North-South even against a better-ranked opponent, so table 1
            // is left out of the order checks.
            if (t == 0 && fixed) {
                EXPECT_EQ(table.NSPair(), fixed) << round;
                continue;
            }
            EXPECT_LT(ns, ew) << round;
            EXPECT_GT(ns, lastNS) << round;
            lastNS = ns;
        }
        std::sort(seen.begin(), seen.end());
        // With no number twice and as many numbers as seats, each pair to be seated has exactly
        // one seat.
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << round;
        EXPECT_EQ(seen.size(), size_t(standard * 2)) << round;

        // A rerun seats the same way.
        const std::string first = Seating(strategy);
        // Frees the pairs seated by the first run. The director's choice keeps its seat, and the
        // pair sitting out has code 0 and is not touched, so the second run starts from the same
        // position.
        for (const CompetitorPtr& c : pool)
            if (c != fixed && c->SwissSeatCode >= 4)
                c->SwissSeatCode = kSwissNotYetSeated;
        cPairingStrategy again;
        again.getBestPairings(pool, history, 1, standard, fixed);
        EXPECT_EQ(Seating(again), first) << round;
    }
}

}  // namespace
}  // namespace qm
