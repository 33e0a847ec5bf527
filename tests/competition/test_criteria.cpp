// Selecting competitors by direction, play, name and section, and their order in a pool.
#include "tests/competition/test_result_fixture.h"

namespace qm {
namespace {

class CriteriaTest : public ResultTest {
protected:
    // Session 2 must exist before a test calls SetPole(2, ...) or fills SessionScores[2], so the
    // tests that need it call this first.
    void TwoSessions()
    {
        SessionPtr second;
        competition->AddSession(second);
    }
};

// The pole asked for is 1 for North-South, 2 for East-West, 0 for either and 3 for both; session
// -1 asks about the whole event.
struct PoleCase {
    const char* name;
    int pole;
    int session;
    bool matches;
};

class PoleCriteria : public CriteriaTest, public ::testing::WithParamInterface<PoleCase> {};

// Over the whole event pole 1 fails, because session 2 was played the other way, while 3 succeeds
// because both directions occur.
TEST_P(PoleCriteria, FollowTheDirectionsPlayed)
{
    // North-South in session 1, East-West in session 2.
    TwoSessions();
    CompetitorPtr c = Pair(1);
    c->SetPole(1, 1);
    c->SetPole(2, 2);
    EXPECT_EQ(c->MatchesCriteria(0, GetParam().pole, 0, GetParam().session), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Poles, PoleCriteria,
    ::testing::Values(PoleCase{"NorthSouthSession1", 1, 1, true}, PoleCase{"NorthSouthSession2", 1, 2, false},
                      PoleCase{"NorthSouthWholeEvent", 1, -1, false}, PoleCase{"EastWestSession2", 2, 2, true},
                      PoleCase{"EitherWholeEvent", 0, -1, true}, PoleCase{"BothWholeEvent", 3, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CriteriaTest, OnlyAnOrdinaryResultCountsAsPlayedWhenAwardsAreLeftOut)
{
    TwoSessions();
    CompetitorPtr c = Pair(1);
    EXPECT_FALSE(c->HasPlayed(-1, true));
    c->SetPole(2, 1);
    // Entry 0 stays blank and the codes sit in entries 1 and 2. With the second argument false
    // neither 10150 nor 11000 counts as played, but 10171 in entry 2 does.
    c->SessionScores[2].Boards = {{}, {.Code = 10150}, {.Code = 11000}};
    EXPECT_TRUE(c->HasPlayed(-1, true));
    EXPECT_FALSE(c->HasPlayed(-1, false));
    // Nothing was set for session 1, so it stays unplayed even with the second argument true.
    EXPECT_FALSE(c->HasPlayed(1, true));
    c->SessionScores[2].Boards[2].Code = 10171;
    EXPECT_TRUE(c->HasPlayed(-1, false));
}

TEST_F(CriteriaTest, ForcedMitchellSelectsByPool)
{
    // Pair 1 now exists once per direction, and no SetPole call is made, so the answers below
    // cannot come from poles.
    ForcedMitchell();
    CompetitorPtr ew = Pair(1, true);
    EXPECT_TRUE(ew->MatchesCriteria(0, 2, 0, 1)) << "the pool decides, not the poles played";
    EXPECT_FALSE(ew->MatchesCriteria(0, 1, 0, 1));
    EXPECT_FALSE(Pair(1, false)->MatchesCriteria(0, 2, 0, 1));
}

TEST_F(CriteriaTest, PlayedAndNamedFlags)
{
    CompetitorPtr idle = Pair(1);
    CompetitorPtr named = Pair(2);
    named->PairName = QStringLiteral("Ann Lee");
    CompetitorPtr played = Pair(3);
    played->SetPole(1, 1);
    // Flag 1 keeps competitors that have played, 2 those with a name and 4 those with either; 0
    // filters nothing.
    const struct {
        quint8 flags;
        bool idle, named, played;
    } cases[] = {{0, true, true, true}, {1, false, false, true}, {2, false, true, false}, {4, false, true, true}};
    for (const auto& k : cases) {
        EXPECT_EQ(idle->MatchesCriteria(k.flags, 0, 0, 1), k.idle) << int(k.flags);
        EXPECT_EQ(named->MatchesCriteria(k.flags, 0, 0, 1), k.named) << int(k.flags);
        EXPECT_EQ(played->MatchesCriteria(k.flags, 0, 0, 1), k.played) << int(k.flags);
    }
}

TEST_F(CriteriaTest, SectionNeedsASession)
{
    Sectioned(2);
    // 1003 is pair 3 of section 2: (2 - 1) * 1000 + 3.
    CompetitorPtr c = Pair(1003);
    c->SetPole(1, 1);
    EXPECT_TRUE(c->MatchesCriteria(0, 0, 2, 1));
    EXPECT_FALSE(c->MatchesCriteria(0, 0, 1, 1));
    EXPECT_EQ(c->SectionNo(1), 2);
    EXPECT_TRUE(ExpectError([&] { c->MatchesCriteria(0, 0, 2, -1); }, kUserError,
                            "Cannot check section without specifying session", QStringLiteral("cCompetitor")));
    // The direction test has to stay ahead of the section test: swapped, this call would raise the
    // error above instead of returning false.
    EXPECT_FALSE(c->MatchesCriteria(0, 2, 2, -1)) << "a direction mismatch answers before the session check";
}

TEST_F(CriteriaTest, PoolsStayInNumberOrder)
{
    CompetitorPool pool;
    for (int n : {7, 2, 9, 5, 12}) {
        auto c = std::make_shared<cCompetitor>(*result);
        c->SectionAndNumber = static_cast<qint16>(n);
        c->AddToPool(pool);
    }
    std::vector<int> order;
    for (const CompetitorPtr& c : pool)
        order.push_back(c->SectionAndNumber);
    EXPECT_EQ(order, (std::vector<int>{2, 5, 7, 9, 12}));

    auto twin = std::make_shared<cCompetitor>(*result);
    twin->SectionAndNumber = 5;
    EXPECT_THROW(twin->AddToPool(pool), Error);
    EXPECT_EQ(pool.size(), 5);

    // Number 6 is not in the pool, so removing it changes nothing.
    auto stranger = std::make_shared<cCompetitor>(*result);
    stranger->SectionAndNumber = 6;
    stranger->RemoveFromPool(pool);
    EXPECT_EQ(pool.size(), 5);
    // Index 1 holds number 5, since the order is 2, 5, 7, 9, 12.
    pool.items()[1]->RemoveFromPool(pool);
    EXPECT_FALSE(pool.contains(PoolKey(5)));
}

TEST_F(CriteriaTest, IdentityNamesTheCompetitor)
{
    ForcedMitchell();
    const cCompetitorID id = Pair(4, true)->GetID();
    EXPECT_EQ(id, cCompetitorID(4, true, true));
}

}  // namespace
}  // namespace qm
