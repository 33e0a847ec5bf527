// Rankings: the sessions' lists, positions within strata, teams' ranking records
// from their matches, and the competition's teams in the run: the threesome check,
// the head-to-head of level teams and the teams' adjustments.
#include "program/competition/Team.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace qm {
namespace {

class RankingTest : public DriverFixture {
protected:
    // Five tables of a Mitchell, one board a round, every result the same (so every
    // pair is on 50%), in each session; percentages then come from adjustments of
    // percentPoints% of the 40-point maximum to North-South pairs 1 to 5.
    void Field(int sessions, const std::vector<double>& percentPoints)
    {
        // Session 1 is there already, so only the later ones are added, and all of them before
        // anything is played.
        for (int s = 2; s <= sessions; ++s)
            AddSession();
        for (int s = 1; s <= sessions; ++s) {
            Play(*Seat(s, 1, 5, 1, 0), s, 1, [](int, int, int) { return std::optional<qint16>(420); });
            // Adjustments are given in points, not in per cent: a percentPoints of 10 becomes 10 *
            // 40 / 100 = 4 points, which lifts a pair from 50% to 60%. Element i belongs to pair i
            // + 1, and pairs beyond the end of the vector stay on 50%.
            for (size_t i = 0; i < percentPoints.size(); ++i)
                adjustments.AddOrUpdate(-1, adjustkind::kTotal,
                                        *result.MakeSureCompetitorExists(static_cast<int>(i) + 1, false), false, 0, s,
                                        percentPoints[i] * 40 / 100, QString());
        }
        result.SetCurrentSession(sessions);
    }
    static std::vector<int> Numbers(const RankingPool& list)
    {
        std::vector<int> numbers;
        for (const CompetitorPtr& c : list)
            numbers.push_back(c->SectionAndNumber);
        return numbers;
    }
    // Positions in the order of the list, with tie-breaks counted. They are read from the
    // competitors' own records, so ranking the same competitors again can change what a later call
    // returns.
    std::vector<int> Positions(const RankingPool& list, int session, bool cumulative)
    {
        std::vector<int> positions;
        for (const CompetitorPtr& c : list)
            positions.push_back(c->GetSessionScore(session, cumulative)->Position(true));
        return positions;
    }
};

TEST_F(RankingTest, EverySessionListsItsOwnRankingAndTheStandingsAfterIt)
{
    // Pairs 1 to 5 finish on 60, 55, 55, 50 and 45% in both sessions, so 2 and 3 share second
    // place and pair 4 is fourth.
    Field(2, {10, 5, 5, 0, -5});
    ASSERT_TRUE(Driver().ScoreUp());
    // The first session ranks the directions apart (nobody changed direction); later
    // sessions follow the numbering, here one field.
    EXPECT_FALSE(result.Mitchell());
    const std::shared_ptr<RankingPool> first = result.RankingList(1, false, false, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Numbers(*first), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Positions(*first, 1, false), (std::vector<int>{1, 2, 2, 4, 5}));
    EXPECT_EQ(result.RankingList(1, false, true, true)->size(), 5u) << "East-West apart";
    EXPECT_EQ(result.GetCompetitor(2, false)->RankingScore(1)->NumberOnThisScore(true), 2);

    const std::shared_ptr<RankingPool> second = result.RankingList(2, false, false, true);
    ASSERT_NE(second, nullptr);
    // The five East-West pairs, all on 50%, now join the list. They tie with pair 4 for places 4
    // to 9, which leaves pair 5 on 45% in tenth place.
    ASSERT_EQ(second->size(), 10u);
    const std::vector<int> numbers = Numbers(*second);
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 3), (std::vector<int>{1, 2, 3}));
    const std::vector<int> positions = Positions(*second, 2, false);
    EXPECT_EQ(std::vector<int>(positions.begin(), positions.begin() + 4), (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(positions.back(), 10) << "45% is last";

    // The standings after the first session are that session's own ranking.
    EXPECT_EQ(Numbers(*result.RankingList(1, true, false, true)), Numbers(*first));
    EXPECT_EQ(result.RankingList(1, true, false, false)->size(), first->size());
    const std::shared_ptr<RankingPool> overall = result.RankingList(2, true, false, true);
    ASSERT_EQ(overall->size(), 10u);
    EXPECT_EQ(Numbers(*overall).front(), 1);
    EXPECT_EQ(result.RankingList(2, true, false, false)->size(), 10u);
    EXPECT_DOUBLE_EQ(result.GetCompetitor(1, false)->RankingScore(-1)->RankingScore(), 60);
    EXPECT_DOUBLE_EQ(result.GetCompetitor(2, false)->RankingScore(1)->RankingScore(), 55);
}

TEST_F(RankingTest, ListsMatchPlacingEachCompetitorInTurn)
{
    // The scores are 53, 48, 53, 50 and 57.5%, so the pairs do not arrive in ranking order and 1
    // and 3 tie: an insertion has to go in front, in the middle and beside an equal.
    Field(1, {3, -2, 3, 0, 7.5});
    ASSERT_TRUE(Driver().ScoreUp());
    for (bool ew : {false, true}) {
        const RankingPool built = *result.RankingList(1, false, ew, true);
        // Positions and counts are copied out before SetRankInPool places the same competitors
        // again, because both ways of ranking are read back through the competitors' own records.
        std::vector<int> positions = Positions(built, 1, false);
        std::vector<int> counts;
        for (const CompetitorPtr& c : built)
            counts.push_back(c->RankingScore(1)->NumberOnThisScore(true));
        RankingPool oneByOne;
        // The pool holds both directions, so it is filtered by the poles played: 1 picks the
        // North-South pairs here and 2 the East-West pairs. Each competitor goes into a list that
        // is already ranked, and must leave the others' places and tie counts right.
        for (const CompetitorPtr& c : result.GetPool(false))
            if (c->PolesPlayed(1) == (ew ? 2 : 1))
                c->SetRankInPool(oneByOne, true, true);
        EXPECT_EQ(Numbers(oneByOne), Numbers(built)) << ew;
        EXPECT_EQ(Positions(oneByOne, 1, false), positions) << ew;
        std::vector<int> countsOneByOne;
        for (const CompetitorPtr& c : oneByOne)
            countsOneByOne.push_back(c->RankingScore(1)->NumberOnThisScore(true));
        EXPECT_EQ(countsOneByOne, counts) << ew;
    }
}

TEST_F(RankingTest, CloseScoresInAChainRankFromTheBestOfTheirBand)
{
    // 50, 50.000006 and 50.000012: each is level with the next but the first is below
    // the last. The best two share first place (in the order they came) and the other
    // is third, in the session's list and in the event's.
    // Every pair plays to 50%; additive handicaps put them apart by less than the
    // scores' rounding allows.
    Field(1, {});
    competition.IsHandicapped = true;
    competition.AdditiveHandicaps = true;
    // How far each pair is to finish above 50%. A lower par score lifts a pair, so 50 - above[i]
    // gives pair 3 a par of 49.999988 and a final 50.000012, while pair 4, with a par of 55, drops
    // to 45.
    const std::vector<double> above{0, 0.6e-5, 1.2e-5, -5, -10};
    for (size_t i = 0; i < above.size(); ++i)
        result.GetCompetitor(static_cast<int>(i) + 1, false)->ParScore = 50 - above[i];
    ASSERT_TRUE(Driver().ScoreUp());
    // Makes sure that the tiny handicaps reach the ranking score unrounded; otherwise the three
    // pairs would simply be equal and the chain would not be tried.
    ASSERT_NEAR(result.GetCompetitor(3, false)->RankingScore(1)->RankingScore(), 50.000012, 1e-9);
    for (const bool overall : {false, true}) {
        const RankingPool list = *result.RankingList(1, overall, false, true);
        EXPECT_EQ(Numbers(list), (std::vector<int>{2, 3, 1, 4, 5})) << overall;
        EXPECT_EQ(Positions(list, 1, overall), (std::vector<int>{1, 1, 3, 4, 5})) << overall;
        EXPECT_EQ(result.GetCompetitor(3, false)->GetSessionScore(1, overall)->NumberOnThisScore(true), 2);
        EXPECT_EQ(result.GetCompetitor(1, false)->GetSessionScore(1, overall)->NumberOnThisScore(true), 1);
    }
    // The list without tie-breaks keeps its positions apart from the others, under
    // Position(false), and must treat the chain in the same way.
    const RankingPool noTieBreak = *result.RankingList(1, true, false, false);
    EXPECT_EQ(Numbers(noTieBreak), (std::vector<int>{2, 3, 1, 4, 5}));
    EXPECT_EQ(result.GetCompetitor(2, false)->GetSessionScore(1, true)->Position(false), 1);
    EXPECT_EQ(result.GetCompetitor(1, false)->GetSessionScore(1, true)->Position(false), 3);
}

// ---- One list from its records ------------------------------------------------------

struct Rec {
    // The fields are filled by position in the cases below: {20, 7, 10, 9} is score 20, tie-break
    // 7, 10 victory points and 9 IMPs. Those left out are 0 and so cannot separate two records.
    double score;
    double tieBreak = 0;
    qint16 vp = 0;
    qint16 imp = 0;
};

struct Ranked {
    // Indexes of the records from best to worst, while positions and counts are indexed by record.
    // Order {1, 2, 0} with positions {3, 1, 1} says that records 1 and 2 share first place and
    // record 0 is third.
    std::vector<size_t> order;
    std::vector<int> positions;  // by record, in arrival order
    std::vector<int> counts;
    // Set through the pointer handed to RankRecords; stays false when the ranking did not use
    // head-to-head results.
    bool headToHead = false;
};

Ranked Rank(const std::vector<Rec>& recs, bool useTieBreak, BasicScoring method)
{
    // Sized once before pointers to its elements are taken; growing it later would leave those
    // pointers dangling. RankRecords writes places and counts into these elements, and they are
    // read back below.
    std::vector<cRankingData> data(recs.size());
    std::vector<cRankingData*> records;
    for (size_t i = 0; i < recs.size(); ++i) {
        data[i].SetRankingScore(recs[i].score);
        data[i].TieBreakerScore = recs[i].tieBreak;
        data[i].VPWithTiers = recs[i].vp;
        data[i].IMPWithTiers = recs[i].imp;
        records.push_back(&data[i]);
    }
    Ranked ranked;
    ranked.order = RankRecords(records, useTieBreak, HeadToHead{method, &ranked.headToHead});
    for (const cRankingData& r : data) {
        ranked.positions.push_back(r.Position(useTieBreak));
        ranked.counts.push_back(r.NumberOnThisScore(useTieBreak));
    }
    return ranked;
}

TEST(RankRecords, ScoresWithinTheToleranceOfTheirBandsBestAreLevel)
{
    constexpr double a = 61.23456;
    struct Case {
        const char* what;
        std::vector<Rec> recs;
        bool useTieBreak;
        // Chooses what separates teams level on score and tie-break: kTeamsImps compares the IMPs,
        // kTeamsVps the victory points first. The same figures under kPairsImps leave the two
        // records tied.
        BasicScoring method;
        std::vector<size_t> order;
        std::vector<int> positions;
        std::vector<int> counts;
        bool headToHead;
    };
    // The band is measured from its best score, not from neighbour to neighbour. In the first case
    // record 2 is best; record 1 is 0.6e-5 below and level with it, but record 0 is 1.2e-5 below
    // and is not, though it is close to record 1. In the last case records 1 and 2 form the band
    // and IMPs of 0 against -5 put 1 first; record 0 comes third in spite of its 5 IMPs.
    const std::vector<Case> cases{
        {"a chain of close scores",
         {{a}, {a + 0.6e-5}, {a + 1.2e-5}},
         false,
         BasicScoring::kMatchPoints,
         {1, 2, 0},
         {3, 1, 1},
         {1, 2, 2},
         false},
        {"within 1e-5 is level and keeps arrival order",
         {{61.234560}, {61.234565}},
         false,
         BasicScoring::kMatchPoints,
         {0, 1},
         {1, 1},
         {2, 2},
         false},
        {"2e-5 apart is not level",
         {{61.23456}, {61.23458}},
         false,
         BasicScoring::kMatchPoints,
         {1, 0},
         {2, 1},
         {1, 1},
         false},
        {"a tie shares its place and the next skips it",
         {{60}, {55}, {55}, {50}},
         true,
         BasicScoring::kMatchPoints,
         {0, 1, 2, 3},
         {1, 2, 2, 4},
         {1, 2, 2, 1},
         false},
        {"the tie-break decides between level scores",
         {{61.234565, 3}, {61.234560, 5}},
         true,
         BasicScoring::kMatchPoints,
         {1, 0},
         {2, 1},
         {1, 1},
         false},
        {"without tie-breaks they stay level",
         {{61.234565, 3}, {61.234560, 5}},
         false,
         BasicScoring::kMatchPoints,
         {0, 1},
         {1, 1},
         {2, 2},
         false},
        {"head-to-head IMPs decide teams level on both scores",
         {{20, 7, 0, -9}, {20, 7, 0, 9}, {20, 6, 0, 30}},
         true,
         BasicScoring::kTeamsImps,
         {1, 0, 2},
         {2, 1, 3},
         {1, 1, 1},
         true},
        {"victory points before IMPs",
         {{20, 7, 10, 9}, {20, 7, 12, -9}},
         true,
         BasicScoring::kTeamsVps,
         {1, 0},
         {2, 1},
         {1, 1},
         true},
        {"head-to-head is for teams only",
         {{20, 7, 10, 9}, {20, 7, 12, -9}},
         true,
         BasicScoring::kPairsImps,
         {0, 1},
         {1, 1},
         {2, 2},
         false},
        // Each beats the next on head-to-head or score, and the last beats the first:
        // the best score's band holds the first two, who meet on head-to-head.
        {"circular head-to-head",
         {{a, 0, 0, 5}, {a + 0.6e-5, 0, 0, 0}, {a + 1.2e-5, 0, 0, -5}},
         true,
         BasicScoring::kTeamsImps,
         {1, 2, 0},
         {3, 1, 2},
         {1, 1, 1},
         true},
    };
    // Order, positions and counts are compared separately, since a list can be in the right order
    // and still carry wrong places or tie counts.
    for (const Case& c : cases) {
        const Ranked r = Rank(c.recs, c.useTieBreak, c.method);
        EXPECT_EQ(r.order, c.order) << c.what;
        EXPECT_EQ(r.positions, c.positions) << c.what;
        EXPECT_EQ(r.counts, c.counts) << c.what;
        EXPECT_EQ(r.headToHead, c.headToHead) << c.what;
    }
}

TEST(RankRecords, PlacesDoNotDependOnArrivalOrderAndFollowTheList)
{
    // Scores 0.4e-5 apart make long chains; small tie-break and head-to-head values
    // make many ties and circles. Every arrival order gives each record the same place,
    // and down the list a place is 1 + the records before its tie, shared by the tie.
    std::mt19937 random(41);
    std::vector<Rec> recs;
    // Twelve steps of 0.4e-5 span 4.4e-5, more than four times the tolerance, so neighbours are
    // level while the ends are not. The braces matter: their values are evaluated from left to
    // right, so the random draws always go to the same fields.
    for (int i = 0; i < 60; ++i)
        recs.push_back(Rec{50 + 0.4e-5 * static_cast<int>(random() % 12), static_cast<double>(random() % 2),
                           static_cast<qint16>(random() % 3), static_cast<qint16>(random() % 3)});
    for (const bool useTieBreak : {false, true}) {
        // arrival[i] is the original index of the record that arrives i-th.
        std::vector<size_t> arrival(recs.size());
        std::iota(arrival.begin(), arrival.end(), size_t{0});
        std::vector<std::pair<int, int>> first;
        for (int round = 0; round < 20; ++round) {
            std::shuffle(arrival.begin(), arrival.end(), random);
            std::vector<Rec> shuffled;
            for (size_t i : arrival)
                shuffled.push_back(recs[i]);
            const Ranked r = Rank(shuffled, useTieBreak, BasicScoring::kTeamsVps);
            // Results come back by arrival, so they are stored under the original index. Without
            // that, two rounds with different shuffles could not be compared.
            std::vector<std::pair<int, int>> places(recs.size());
            for (size_t i = 0; i < arrival.size(); ++i)
                places[arrival[i]] = {r.positions[i], r.counts[i]};
            // The first shuffle sets the places that the other rounds must repeat. It starts
            // afresh for each useTieBreak, since tie-breaks do change the places.
            if (round == 0)
                first = places;
            EXPECT_EQ(places, first) << useTieBreak << " round " << round;
            // Walks the list one tie at a time. With places 1, 2, 2, 4 the step at k = 1 reads a
            // count of 2, checks that both records hold place 2, and moves on to k = 3, where
            // place 4 is due.
            for (size_t k = 0; k < r.order.size();) {
                const int count = r.counts[r.order[k]];
                // These two must be ASSERTs: a count of 0 would keep the loop from advancing, and
                // one too large would take the inner loop past the end of the list.
                ASSERT_GE(count, 1);
                ASSERT_LE(k + static_cast<size_t>(count), r.order.size());
                for (size_t j = k; j < k + static_cast<size_t>(count); ++j) {
                    EXPECT_EQ(r.positions[r.order[j]], static_cast<int>(k) + 1) << useTieBreak;
                    EXPECT_EQ(r.counts[r.order[j]], count) << useTieBreak;
                }
                k += static_cast<size_t>(count);
            }
        }
    }
}

TEST(RankingOrder, AnotherListsSortServesOnlyWhenEveryScoreIsTheSame)
{
    // The session's list takes the event's sort when the scores agree; a list whose
    // scores differ anywhere must be sorted on its own.
    const std::vector<double> event{50, 60, 55, 60};
    struct Case {
        const char* what;
        std::vector<double> scores;
        std::vector<size_t> order;
    };
    // The event's own sort is {1, 3, 2, 0}. Swapped scores have the same values in total but
    // belong to other records, so the check has to go record by record: the event's sort would put
    // record 1, now on 50, first. With a record fewer, the event's index 3 would point past the
    // end.
    const std::vector<Case> cases{
        {"the same scores", {50, 60, 55, 60}, {1, 3, 2, 0}},
        {"one score moved", {50, 60, 65, 60}, {2, 1, 3, 0}},
        {"scores swapped between records", {60, 50, 55, 60}, {0, 3, 2, 1}},
        {"a record fewer", {50, 60, 55}, {1, 2, 0}},
    };
    // Fills data and returns pointers into it, so the caller's vector has to outlive the
    // RankingOrder and must not be resized meanwhile.
    auto records = [](std::vector<cRankingData>& data, const std::vector<double>& scores) {
        data.resize(scores.size());
        std::vector<cRankingData*> pointers;
        for (size_t i = 0; i < scores.size(); ++i) {
            data[i].SetRankingScore(scores[i]);
            pointers.push_back(&data[i]);
        }
        return pointers;
    };
    std::vector<cRankingData> eventData;
    const RankingOrder eventOrder(records(eventData, event));
    for (const Case& c : cases) {
        std::vector<cRankingData> data;
        const RankingOrder order(records(data, c.scores), eventOrder);
        EXPECT_EQ(order.Rank(true, HeadToHead{}), c.order) << c.what;
        // The expected place comes from the scores: the same as the record above when the two are
        // equal, otherwise the place in the list counted from 1. For 60, 60, 55, 50 that gives 1,
        // 1, 3, 4. Exact comparison works because ties here are the same literal.
        for (size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(data[c.order[k]].Position(true), k > 0 && c.scores[c.order[k]] == c.scores[c.order[k - 1]]
                                                           ? data[c.order[k - 1]].Position(true)
                                                           : static_cast<int>(k) + 1)
                << c.what;
    }
}

TEST_F(RankingTest, StrataPositionsCountFromTheTopOfEachStratumAndTiesShareThem)
{
    competition.SetStratified(true);
    // Checks that the setting took effect; without strata the places below would mean nothing.
    ASSERT_TRUE(competition.Stratified());
    Field(1, {10, 5, 5, 0, -5});
    // Maps a pair to its stratum. A pair in stratum n is also placed in each stratum from 1 to n,
    // so pair 1 in stratum 3 competes in all three and pair 4 in stratum 1 only.
    strata->stratumOf = {{1, 3}, {2, 2}, {3, 3}, {4, 1}, {5, 0}};
    ASSERT_TRUE(Driver().ScoreUp());
    struct Want {
        int pair;
        std::vector<int> positions;  // strata 1 to 3
        std::vector<int> ties;
    };
    // Pairs 2 and 3 are level on 55%. In strata 1 and 2 they share second place with a tie count
    // of 2; in stratum 3 only pairs 1 and 3 compete, so pair 3 is second alone with a count of 1.
    // A pair outside a stratum has 0 for both.
    const std::vector<Want> wants{
        {1, {1, 1, 1}, {1, 1, 1}}, {2, {2, 2, 0}, {2, 2, 0}},  // tied with pair 3, which alone reaches stratum 3
        {3, {2, 2, 2}, {2, 2, 1}}, {4, {4, 0, 0}, {1, 0, 0}},  // after the two that shared 2nd
        {5, {0, 0, 0}, {0, 0, 0}},                             // no stratum: no place in any
    };
    for (const Want& w : wants) {
        const RankingDataPtr record = result.GetCompetitor(w.pair, false)->GetSessionScore(1, true);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(record->PositionInStratum(k), w.positions[static_cast<size_t>(k - 1)])
                << "pair " << w.pair << " stratum " << k;
            EXPECT_EQ(record->TiesInStratum(k), w.ties[static_cast<size_t>(k - 1)])
                << "pair " << w.pair << " stratum " << k;
        }
    }
    // Every North-South pair counted, stratum 0 as stratum 1; East-West pairs are 1.
    EXPECT_EQ(strata->counts[3], 2);
    EXPECT_FALSE(HasAnomaly(QStringLiteral("All competitors are in the same stratum (Stratum 1)"), 20));

    // Replacing the fake drops the assignments above, and the next run finds every competitor in
    // one stratum.
    strata = std::make_shared<FakeStrata>();
    Driver().ScoreUp();
    EXPECT_TRUE(HasAnomaly(QStringLiteral("All competitors are in the same stratum (Stratum 1)"), 20));
}

// ---- Teams' ranking records -----------------------------------------------------------

MatchResultPtr Match(int opponent, qint16 plus, qint16 minus, qint16 boards = 8)
{
    // IMPs won and lost are kept apart, so the margin of a match is plus minus minus: 20 and 8
    // make +12. IsDraw is left for ScoreMatches to set.
    auto m = std::make_shared<cMatchResult>();
    m->OpposingTeam = static_cast<qint16>(opponent);
    m->IMPPlus = plus;
    m->IMPMinus = minus;
    m->MatchLength = boards;
    return m;
}

// Matches are stored under the opponent's number, the key the tests use to find them again, so an
// opponent should appear once in the list.
cRankingData Record(const std::vector<MatchResultPtr>& matches)
{
    cRankingData r;
    r.MatchResults = std::make_shared<MatchResultCollection>();
    for (const MatchResultPtr& m : matches)
        r.MatchResults->add(NumberKey(m->OpposingTeam, 0), m);
    return r;
}

// A simple scale whose parts can be told apart in a total: 15 for a win, 5 for a loss and 10 for a
// draw. From earlier sessions team 2 brings 14 victory points and any other team 9, and team n
// brings n * 100 IMPs.
MatchScoring VpScoring(bool firstSession)
{
    MatchScoring how;
    how.rankOnVPs = true;
    how.firstSession = firstSession;
    how.vpScore = [](double imps, int, bool) { return imps > 0 ? 15 : imps < 0 ? 5 : 10; };
    how.vpScoreForDraw = [](int, bool) { return 10; };
    how.vpInEarlierSessions = [](int team) { return team == 2 ? 14.0 : 9.0; };
    how.impInEarlierSessions = [](int team) { return team * 100.0; };
    return how;
}

TEST(TeamRanking, VictoryPointRankingBreaksTiesOnIMPsFirstAndOnOpponentsLater)
{
    // A win by 12 and a loss by 5 earn 15 + 5 = 20 victory points. In the first session the
    // tie-break is the net IMPs, 12 - 5 = 7.
    cRankingData first = Record({Match(2, 20, 8), Match(3, 4, 9)});
    first.ScoreMatches(false, false, 0, nullptr, VpScoring(true));
    EXPECT_DOUBLE_EQ(first.ExcludingHandicap, 20);
    EXPECT_DOUBLE_EQ(first.RankingScore(), 20);
    EXPECT_DOUBLE_EQ(first.TieBreakerScore, 7) << "+12 and -5";

    cRankingData later = Record({Match(2, 20, 8), Match(3, 4, 9)});
    // The earlier record is carried forward: 20 from it and 20 now make 40, and the handicap of
    // 1.5 is added only to the ranking score, 41.5. The tie-break changes from IMPs to the
    // opponents' earlier victory points, 14 + 9 = 23.
    later.ScoreMatches(false, false, 1.5, &first, VpScoring(false));
    EXPECT_DOUBLE_EQ(later.TieBreakerScore, 23) << "14 and 9 earlier";
    EXPECT_DOUBLE_EQ(later.ExcludingHandicap, 40);
    EXPECT_DOUBLE_EQ(later.RankingScore(), 41.5);

    cRankingData imps = Record({Match(2, 20, 8), Match(3, 9, 9)});
    MatchScoring byImps = VpScoring(true);
    // Ranking on IMPs gives 12 + 0 = 12, and the tie-break is the opponents' earlier IMPs, 200 +
    // 300 = 500, even though firstSession is set. The 9-9 match is flagged as a draw by
    // ScoreMatches itself.
    byImps.rankOnVPs = false;
    imps.ScoreMatches(false, false, 0, nullptr, byImps);
    EXPECT_DOUBLE_EQ(imps.RankingScore(), 12);
    EXPECT_DOUBLE_EQ(imps.TieBreakerScore, 500);
    EXPECT_TRUE(imps.MatchResults->find(NumberKey(3, 0))->get()->IsDraw);
    EXPECT_FALSE(imps.MatchResults->find(NumberKey(2, 0))->get()->IsDraw);
}

TEST(TeamRanking, TotalsByOpponentAndCopiesThatOwnTheirMatches)
{
    cRankingData r = Record({Match(2, 20, 8), Match(3, 4, 9)});
    r.ScoreMatches(true, true, 0, nullptr, VpScoring(true));
    // The margin of 12 is doubled to 24 and that of -5 to -10, so the total for opponent 0, which
    // stands for all of them, is 14. The victory points still come to 5 and 15, or 20 in all.
    EXPECT_EQ(r.TotalIMP(2), 24) << "a short threesome counts double";
    EXPECT_EQ(r.TotalIMP(0), 14);
    EXPECT_EQ(r.TotalVP(3), 5);
    EXPECT_EQ(r.TotalVP(0), 20);
    EXPECT_TRUE(r.BeatTeam(2));
    EXPECT_FALSE(r.BeatTeam(3));
    // A team that was not met counts as not beaten.
    EXPECT_FALSE(r.BeatTeam(4));

    r.SetPosition(true, 3);
    r.SetNumberOnThisScore(false, 2);
    r.SetPositionInStratum(2, 5);
    // Set by hand so that the copy below can be seen to start without it.
    r.MatchResults->find(NumberKey(2, 0))->get()->IsDraw = true;
    const RankingDataPtr copy = r.Clone();
    EXPECT_EQ(copy->Position(true), 3);
    EXPECT_EQ(copy->NumberOnThisScore(false), 2);
    EXPECT_EQ(copy->PositionInStratum(2), 5);
    EXPECT_DOUBLE_EQ(copy->RankingScore(), r.RankingScore());
    // Both levels have to be new: the collection and each match in it. If the copy shared either,
    // scoring the copy would change the original's matches.
    ASSERT_NE(copy->MatchResults, r.MatchResults);
    const MatchResultPtr* copied = copy->MatchResults->find(NumberKey(2, 0));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->get(), r.MatchResults->find(NumberKey(2, 0))->get());
    EXPECT_EQ((*copied)->IMPPlus, 20);
    EXPECT_FALSE((*copied)->IsDraw) << "a copied match starts undrawn";
    // A record without matches is copied without them, rather than with an empty collection.
    EXPECT_EQ(cRankingData().Clone()->MatchResults, nullptr);
}

TEST(TeamRanking, AddedIMPsGoToThePlusOrTheMinusCount)
{
    cMatchResult m;
    m.AddIMP(5);
    // A loss is added to the minus count as a positive number, so -3 gives IMPMinus 3, and 0
    // changes neither count.
    m.AddIMP(-3);
    m.AddIMP(0);
    EXPECT_EQ(m.IMPPlus, 5);
    EXPECT_EQ(m.IMPMinus, 3);
}

// ---- Teams in the run ----------------------------------------------------------------

// The competition's own teams of pairs t and t + 10 (team t), made in reverse number
// order; a match is one board at two tables, team a's North-South pair against team
// b's at table 1 and team b's North-South pair against team a's at table 2.
class TeamRunTest : public RankingTest {
protected:
    // Inside this class the name hides the free function Match above, so the lists in the tests
    // below are made of these.
    struct Match {
        int a;
        int b;
        qint16 first;   // the North-South score at table 1
        qint16 second;  // the North-South score at table 2
    };

    std::vector<std::shared_ptr<CompetitionTeam>> MakeTeams(int count)
    {
        competition.SetFormat(false, false, 2, 0);
        result.SetBasicScoringMethod(BasicScoring::kTeamsImps);
        // Clears the list first, so that the competition holds only the teams made here.
        competition.AllTeams = {};
        // Filled by team number, so teams[2] is team 3 although the teams are made from the
        // highest number down.
        std::vector<std::shared_ptr<CompetitionTeam>> teams(static_cast<size_t>(count));
        for (int t = count; t >= 1; --t) {
            auto team = std::make_shared<CompetitionTeam>(competition);
            team->SetTeamNo(t);
            team->Add(t);
            team->Add(t + 10);
            competition.AddTeam(team);
            teams[static_cast<size_t>(t) - 1] = team;
        }
        return teams;
    }
    // The matches on boards 1, 2, ... in order, seated by the session's movement; the
    // results from match `from` on (those before it were played already).
    void Play(const std::vector<Match>& matches, bool matchPlay, size_t from = 0)
    {
        std::vector<FakeSeating> seating;
        for (size_t i = 0; i < matches.size(); ++i) {
            const Match& m = matches[i];
            const int board = static_cast<int>(i) + 1;
            // Match i, counted from 1, is played on board i at tables 2i - 1 and 2i. For team 1
            // against team 2 on board 1, pair 1 sits North-South against pair 2 at the first
            // table, and pair 12 against pair 11 at the second.
            seating.push_back(FakeSeating{2 * board - 1, 1, m.a, m.b, board, board});
            seating.push_back(FakeSeating{2 * board, 1, m.b + 10, m.a + 10, board, board});
            // The seating covers all matches, but results go in only from `from` on, so a second
            // call with a longer list does not enter the earlier boards twice.
            if (i >= from) {
                Add(Board(board), m.a, m.b, m.first);
                Add(Board(board), m.b + 10, m.a + 10, m.second);
            }
        }
        auto movement = std::make_shared<FakeMovement>(QStringLiteral("Teams"), std::move(seating));
        movement->competition = &competition;
        movement->matchPlay = matchPlay;
        competition.SetMovement(1, 1, movement);
    }
};

TEST_F(TeamRunTest, MatchPlayWithMoreThanOneThreesomeIsAGraveAnomaly)
{
    MakeTeams(6);
    const QString anomaly = QStringLiteral("More than one threesome in 1st session");
    // Teams 1, 2 and 3 each meet the other two; 4 meets 5 and 6 sits out.
    std::vector<Match> matches{{1, 2, 420, 170}, {2, 3, 420, 170}, {3, 1, 420, 170}, {4, 5, 420, 170}};
    Play(matches, true);
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_FALSE(HasAnomaly(anomaly, 40)) << AnomalyTexts().join('\n').toStdString();
    // 4, 5 and 6 make a second threesome.
    matches.push_back({5, 6, 420, 170});
    matches.push_back({6, 4, 420, 170});
    // Seats all six matches again and adds results for the two new ones only, at indexes 4 and 5.
    Play(matches, true, 4);
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_TRUE(HasAnomaly(anomaly, 40)) << AnomalyTexts().join('\n').toStdString();
}

TEST_F(TeamRunTest, RoundRobinLevelTeamsTakeTheirHeadToHeadAndOnlyTotalsAdjustATeam)
{
    const auto teams = MakeTeams(3);
    // 1 beats 2 by 6 IMPs and loses to 3 by 3; 2 beats 3 by 9: 1 and 2 finish level
    // on 3, 3 on -6.
    Play({{1, 2, 420, 170}, {3, 1, 140, 50}, {2, 3, 420, 50}}, false);
    ASSERT_TRUE(Driver().ScoreUp());
    std::vector<int> tiers;
    for (const auto& team : teams)
        tiers.push_back(team->GetSessionScore(1, true)->IMPWithTiers);
    // Teams 1 and 2 are level, so each carries the result of their own match, 6 and -6. Team 3 is
    // level with nobody and stays on 0.
    EXPECT_EQ(tiers, (std::vector<int>{6, -6, 0}));

    // A total adjustment of a member's goes to its team; any other is refused.
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *result.MakeSureCompetitorExists(13, false), false, 0, 1, 2,
                            QString());
    ASSERT_TRUE(Driver().ScoreUp());
    // Pair 13 is the second pair of team 3, found at teams[2].
    EXPECT_DOUBLE_EQ(teams[2]->AdjustmentsTotal(), 2);
    const QString refused = QStringLiteral("Only final score adjustments allowed in a teams competition.");
    EXPECT_FALSE(HasAnomaly(refused, 20));
    // The same pair now gets an adjustment of another kind, which the run must report and leave
    // out of the team's total.
    adjustments.AddOrUpdate(-1, adjustkind::kDiscount, *result.MakeSureCompetitorExists(13, false), false, 2, 1, 0,
                            QString());
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_TRUE(HasAnomaly(refused, 20));
    // Still 2 after a further run: the refused adjustment adds nothing, and the accepted one is
    // not counted again each time the scores are worked out.
    EXPECT_DOUBLE_EQ(teams[2]->AdjustmentsTotal(), 2);
}

}  // namespace
}  // namespace qm
