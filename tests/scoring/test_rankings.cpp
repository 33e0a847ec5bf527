// Rankings: the sessions' lists, positions within strata, teams' ranking records
// from their matches, and the teams' threesome check.
#include "tests/scoring/DriverFixture.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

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
        for (int s = 2; s <= sessions; ++s)
            AddSession();
        for (int s = 1; s <= sessions; ++s) {
            Play(*Seat(s, 1, 5, 1, 0), s, 1, [](int, int, int) { return std::optional<qint16>(420); });
            for (size_t i = 0; i < percentPoints.size(); ++i)
                adjustments.list.push_back(
                    AdjustmentDetails{s, static_cast<int>(i) + 1, 0, percentPoints[i] * 40 / 100});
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
    std::vector<int> Positions(const RankingPool& list, int session, bool cumulative)
    {
        std::vector<int> positions;
        for (const CompetitorPtr& c : list)
            positions.push_back(c->GetSessionScore(session, cumulative)->Position(true));
        return positions;
    }
};

TEST_F(RankingTest, SessionListsEverySessionAndOverallListsOnlyForTheLast)
{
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
    ASSERT_EQ(second->size(), 10u);
    const std::vector<int> numbers = Numbers(*second);
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 3), (std::vector<int>{1, 2, 3}));
    const std::vector<int> positions = Positions(*second, 2, false);
    EXPECT_EQ(std::vector<int>(positions.begin(), positions.begin() + 4), (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(positions.back(), 10) << "45% is last";

    EXPECT_TRUE(result.RankingList(1, true, false, true)->empty());
    EXPECT_TRUE(result.RankingList(1, true, false, false)->empty());
    const std::shared_ptr<RankingPool> overall = result.RankingList(2, true, false, true);
    ASSERT_EQ(overall->size(), 10u);
    EXPECT_EQ(Numbers(*overall).front(), 1);
    EXPECT_EQ(result.RankingList(2, true, false, false)->size(), 10u);
    EXPECT_DOUBLE_EQ(result.GetCompetitor(1, false)->RankingScore(-1)->RankingScore(), 60);
    EXPECT_DOUBLE_EQ(result.GetCompetitor(2, false)->RankingScore(1)->RankingScore(), 55);
}

TEST_F(RankingTest, ListsMatchPlacingEachCompetitorInTurn)
{
    Field(1, {3, -2, 3, 0, 7.5});
    ASSERT_TRUE(Driver().ScoreUp());
    for (bool ew : {false, true}) {
        const RankingPool built = *result.RankingList(1, false, ew, true);
        std::vector<int> positions = Positions(built, 1, false);
        std::vector<int> counts;
        for (const CompetitorPtr& c : built)
            counts.push_back(c->RankingScore(1)->NumberOnThisScore(true));
        RankingPool oneByOne;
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

TEST_F(RankingTest, StrataPositionsCountFromTheTopOfEachStratumAndTiesShareThem)
{
    competition.SetStratified(true);
    ASSERT_TRUE(competition.Stratified());
    Field(1, {10, 5, 5, 0, -5});
    strata->stratumOf = {{1, 3}, {2, 2}, {3, 3}, {4, 1}, {5, 0}};
    ASSERT_TRUE(Driver().ScoreUp());
    struct Want {
        int pair;
        std::vector<int> positions;  // strata 1 to 3
        std::vector<int> ties;
    };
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

    strata = std::make_shared<FakeStrata>();
    Driver().ScoreUp();
    EXPECT_TRUE(HasAnomaly(QStringLiteral("All competitors are in the same stratum (Stratum 1)"), 20));
}

// ---- Teams' ranking records -----------------------------------------------------------

MatchResultPtr Match(int opponent, qint16 plus, qint16 minus, qint16 boards = 8)
{
    auto m = std::make_shared<cMatchResult>();
    m->OpposingTeam = static_cast<qint16>(opponent);
    m->IMPPlus = plus;
    m->IMPMinus = minus;
    m->MatchLength = boards;
    return m;
}

cRankingData Record(const std::vector<MatchResultPtr>& matches)
{
    cRankingData r;
    r.MatchResults = std::make_shared<MatchResultCollection>();
    for (const MatchResultPtr& m : matches)
        r.MatchResults->add(NumberKey(m->OpposingTeam, 0), m);
    return r;
}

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
    cRankingData first = Record({Match(2, 20, 8), Match(3, 4, 9)});
    first.ScoreMatches(false, false, 0, nullptr, VpScoring(true));
    EXPECT_DOUBLE_EQ(first.ExcludingHandicap, 20);
    EXPECT_DOUBLE_EQ(first.RankingScore(), 20);
    EXPECT_DOUBLE_EQ(first.TieBreakerScore, 7) << "+12 and -5";

    cRankingData later = Record({Match(2, 20, 8), Match(3, 4, 9)});
    later.ScoreMatches(false, false, 1.5, &first, VpScoring(false));
    EXPECT_DOUBLE_EQ(later.TieBreakerScore, 23) << "14 and 9 earlier";
    EXPECT_DOUBLE_EQ(later.ExcludingHandicap, 40);
    EXPECT_DOUBLE_EQ(later.RankingScore(), 41.5);

    cRankingData imps = Record({Match(2, 20, 8), Match(3, 9, 9)});
    MatchScoring byImps = VpScoring(true);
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
    EXPECT_EQ(r.TotalIMP(2), 24) << "a short threesome counts double";
    EXPECT_EQ(r.TotalIMP(0), 14);
    EXPECT_EQ(r.TotalVP(3), 5);
    EXPECT_EQ(r.TotalVP(0), 20);
    EXPECT_TRUE(r.BeatTeam(2));
    EXPECT_FALSE(r.BeatTeam(3));
    EXPECT_FALSE(r.BeatTeam(4));

    r.SetPosition(true, 3);
    r.SetNumberOnThisScore(false, 2);
    r.SetPositionInStratum(2, 5);
    r.MatchResults->find(NumberKey(2, 0))->get()->IsDraw = true;
    const RankingDataPtr copy = r.Clone();
    EXPECT_EQ(copy->Position(true), 3);
    EXPECT_EQ(copy->NumberOnThisScore(false), 2);
    EXPECT_EQ(copy->PositionInStratum(2), 5);
    EXPECT_DOUBLE_EQ(copy->RankingScore(), r.RankingScore());
    ASSERT_NE(copy->MatchResults, r.MatchResults);
    const MatchResultPtr* copied = copy->MatchResults->find(NumberKey(2, 0));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->get(), r.MatchResults->find(NumberKey(2, 0))->get());
    EXPECT_EQ((*copied)->IMPPlus, 20);
    EXPECT_FALSE((*copied)->IsDraw) << "a copied match starts undrawn";
    EXPECT_EQ(cRankingData().Clone()->MatchResults, nullptr);
}

TEST(TeamRanking, AddedIMPsGoToThePlusOrTheMinusCount)
{
    cMatchResult m;
    m.AddIMP(5);
    m.AddIMP(-3);
    m.AddIMP(0);
    EXPECT_EQ(m.IMPPlus, 5);
    EXPECT_EQ(m.IMPMinus, 3);
}

// ---- Teams in the run ----------------------------------------------------------------

struct FakeScoringTeam : ScoringTeam {
    int number = 0;
    bool addsThreesome = false;
    std::vector<int> resolvedWith;
    CompetitorPtr member;
    int TeamNo() const override { return number; }
    void ScoreUp(cIntegerList& threesomes) override
    {
        if (addsThreesome)
            threesomes.Add(static_cast<qint16>(number));
    }
    void ResolveRRTie(ScoringTeam& other, int) override { resolvedWith.push_back(other.TeamNo()); }
    CompetitorPtr ScoringMember(int) override { return member; }
    void ClearAdjustments() override {}
    bool ApplyAdjustment(const AdjustmentDetails&) override { return true; }
};

struct FakeScoringTeams : ScoringTeams {
    std::vector<std::unique_ptr<FakeScoringTeam>> teams;
    bool matchPlay = true;
    std::vector<ScoringTeam*> TeamsInSession(int, int) override
    {
        std::vector<ScoringTeam*> list;
        for (auto& t : teams)
            list.push_back(t.get());
        return list;
    }
    ScoringTeam* FindTeamContaining(int) override { return nullptr; }
    bool MatchPlay(int) const override { return matchPlay; }
};

TEST_F(RankingTest, MatchPlayWithMoreThanOneThreesomeIsAGraveAnomaly)
{
    competition.SetFormat(false, false, 2, 6);
    ASSERT_TRUE(competition.IsTeams());
    Lines(1, 2);
    Lines(2, 2);
    for (int threesomes : {3, 6}) {
        FakeScoringTeams teams;
        for (int t = 1; t <= 6; ++t) {
            auto team = std::make_unique<FakeScoringTeam>();
            team->number = t;
            team->addsThreesome = t <= threesomes;
            teams.teams.push_back(std::move(team));
        }
        ScoringDriverServices services;
        services.env = &env;
        services.results = &result;
        services.teams = &teams;
        cScoringDriver(services).ScoreUp();
        EXPECT_EQ(HasAnomaly(QStringLiteral("More than one threesome in 1st session"), 40), threesomes == 6)
            << threesomes;
    }

    FakeScoringTeams roundRobin;
    roundRobin.matchPlay = false;
    for (int t = 1; t <= 3; ++t) {
        roundRobin.teams.push_back(std::make_unique<FakeScoringTeam>());
        roundRobin.teams.back()->number = t;
    }
    ScoringDriverServices services;
    services.env = &env;
    services.results = &result;
    services.teams = &roundRobin;
    cScoringDriver(services).ScoreUp();
    EXPECT_EQ(roundRobin.teams[0]->resolvedWith, (std::vector<int>{2, 3}));
    EXPECT_EQ(roundRobin.teams[2]->resolvedWith, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace qm
