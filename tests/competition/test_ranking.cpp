// Ranking records: their scores, comparison, the placing of competitors in a pool
// with positions and ties, and the texts of matches won.
#include "tests/competition/test_scores_fixture.h"

#include "program/competition/VpScaleChoice.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Trace.h"
#include "program/foundation/TypeOptions.h"
#include "tests/support/Scripted.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace qm {
namespace {

// ---- Records and their comparison ------------------------------------------------------------

struct CompareCase {
    // GoogleTest uses the name as part of the test name, so it must be unique within the suite and
    // made of letters and digits.
    const char* name;
    double mine, theirs;
    double myTieBreak, theirTieBreak;
    int myIMPs, theirIMPs;  // IMPWithTiers
    int myVPs, theirVPs;    // VPWithTiers
    BasicScoring method;    // basic scoring method
    bool useTieBreak;
    // The result is 0 when the two are level, 1 when the record asked is ahead and 2 when the
    // other one is.
    int expected;
    bool headToHead;  // SomeRankedOnHeadToHead set
};

// No competition is set up here, because two bare ranking records are enough for a comparison.
class CompareScore : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareScore, RanksByScoreThenTieBreaks)
{
    const CompareCase& k = GetParam();
    cRankingData me;
    cRankingData other;
    me.SetRankingScore(k.mine);
    other.SetRankingScore(k.theirs);
    me.TieBreakerScore = k.myTieBreak;
    other.TieBreakerScore = k.theirTieBreak;
    me.IMPWithTiers = static_cast<qint16>(k.myIMPs);
    other.IMPWithTiers = static_cast<qint16>(k.theirIMPs);
    me.VPWithTiers = static_cast<qint16>(k.myVPs);
    other.VPWithTiers = static_cast<qint16>(k.theirVPs);
    // Starts false, so a true value after the call can only have been written by CompareScore.
    bool headToHead = false;
    EXPECT_EQ(me.CompareScore(&other, k.useTieBreak, HeadToHead{k.method, &headToHead}), k.expected);
    EXPECT_EQ(headToHead, k.headToHead);
}

// Scores 0.000005 apart count as level and scores 0.00002 apart do not, so the tolerance lies
// between them. On teams IMPs, 9 against 1 wins although the VPs stand 0 to 9, so VPs are not
// consulted there. On teams VPs, 4 against 6 loses in spite of better IMPs, and IMPs decide only
// at 5 to 5. The head-to-head flag is raised only when one of these figures settles the order.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareScore,
    ::testing::Values(
        CompareCase{"WithinTolerance", 61.234560, 61.234565, 0, 0, 0, 0, 0, 0, BasicScoring::kMatchPoints, false, 0,
                    false},
        CompareCase{"BeyondTolerance", 61.23456, 61.23458, 0, 0, 0, 0, 0, 0, BasicScoring::kMatchPoints, false, 2,
                    false},
        CompareCase{"Above", 62, 61, 0, 0, 0, 0, 0, 0, BasicScoring::kMatchPoints, false, 1, false},
        CompareCase{"TieBreakIgnoredWithout", 60, 60, 5, 3, 0, 0, 0, 0, BasicScoring::kMatchPoints, false, 0, false},
        CompareCase{"TieBreakDecides", 60, 60, 3, 5, 0, 0, 0, 0, BasicScoring::kMatchPoints, true, 2, false},
        CompareCase{"PairsHaveNoHeadToHead", 60, 60, 3, 3, 9, 1, 9, 1, BasicScoring::kPairsImps, true, 0, false},
        CompareCase{"TeamsOnImpsHeadToHead", 60, 60, 3, 3, 9, 1, 0, 9, BasicScoring::kTeamsImps, true, 1, true},
        CompareCase{"TeamsOnVpsVpsFirst", 60, 60, 3, 3, 9, 1, 4, 6, BasicScoring::kTeamsVps, true, 2, true},
        CompareCase{"TeamsOnVpsThenImps", 60, 60, 3, 3, 9, 1, 5, 5, BasicScoring::kTeamsVps, true, 1, true},
        CompareCase{"TeamsLevelEverywhere", 60, 60, 3, 3, 2, 2, 5, 5, BasicScoring::kTeamsVps, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RankingData, StartsAtPositionZeroCountOneAndGrowsStrataOnWrite)
{
    cRankingData r;
    // With no record to compare against, the record asked counts as ahead.
    EXPECT_EQ(r.CompareScore(nullptr, true), 1);
    for (bool tieBreak : {false, true}) {
        EXPECT_EQ(r.Position(tieBreak), 0);
        EXPECT_EQ(r.NumberOnThisScore(tieBreak), 1);
    }
    // Each record holds one position for ranking with tie-breaks and one for ranking without, and
    // the flag selects which is written.
    r.SetPosition(true, 4);
    EXPECT_EQ(r.Position(false), 0) << "the two copies are apart";
    EXPECT_EQ(r.uboundPositionInStratum(), 0);
    EXPECT_EQ(r.PositionInStratum(2), 0);
    // Writing stratum 3 raises the upper bound to 3. Reading beyond the bound, as with strata 2
    // and 9 here, gives 0 instead of failing, and the ties have a bound of their own that this
    // write leaves at 0.
    r.SetPositionInStratum(3, 7);
    EXPECT_EQ(r.uboundPositionInStratum(), 3);
    EXPECT_EQ(r.PositionInStratum(3), 7);
    EXPECT_EQ(r.PositionInStratum(9), 0);
    EXPECT_EQ(r.uboundTiesInStratum(), 0);
}

TEST(MatchResult, TotalImpDoublesShortThreesomesAndRaisesBeyondSixteenBits)
{
    cMatchResult m;
    m.IMPPlus = 12;
    m.IMPMinus = 3;
    EXPECT_EQ(m.TotalIMP(), 9);
    m.ShortThreesome = true;
    EXPECT_EQ(m.TotalIMP(), 18);
    // The difference 20000 - 3 = 19997 would still fit in 16 bits. Doubled for the short threesome
    // it is 39994, above the limit of 32767, so the call must raise Overflow instead of wrapping
    // to a negative total.
    m.IMPPlus = 20000;
    EXPECT_EQ(ErrorNumberOf([&] { m.TotalIMP(); }), err::Overflow);
}

TEST(MasterPointAward, CloneIsIndependentAndEventAwardsAreBelowSessionOne)
{
    cMasterPointAward a{1.5, 2, 0};
    const MasterPointAwardPtr copy = a.Clone();
    // Changed after the clone was taken, so a copy that shared its data would show 9 instead of
    // 1.5.
    a.Points = 9;
    EXPECT_DOUBLE_EQ(copy->Points, 1.5);
    EXPECT_EQ(copy->Colour, 2);
    EXPECT_TRUE(copy->RankingAward());
    // Sessions 0 and -1 both count as a ranking award, and session 1 does not, so the test is for
    // a number below one.
    a.SessionNo = -1;
    EXPECT_TRUE(a.RankingAward());
    a.SessionNo = 1;
    EXPECT_FALSE(a.RankingAward());
}

// ---- Ranking scores ---------------------------------------------------------------------------

TEST_F(ScoresTest, RankingScoreIsComputedOnceUntilCleared)
{
    CompetitorPtr c = AtPercent(1, 60);
    const RankingDataPtr first = c->RankingScore(1);
    EXPECT_DOUBLE_EQ(first->RankingScore(), 60);
    EXPECT_EQ(first->ScoresRecorded, 1);
    // The board is scored again at 20 without clearing the ranking record, which leaves the cached
    // record stale on purpose.
    c->Reset(1);
    c->SetBoardScore(1, 1, 10171, 20, 0, 0, 0);
    c->CalculateSpecialPercentagesAndScore(100);
    // Compares the pointers, not the values: the same record must come back until
    // ClearRankingScore is called.
    EXPECT_EQ(c->RankingScore(1), first);
    EXPECT_EQ(c->GetSessionScore(1, true), c->RankingScore(-1));
    c->ClearRankingScore();
    // Clearing leaves no cumulative record at all. The next RankingScore call builds one from the
    // present board scores, hence 20.
    EXPECT_FALSE(c->CumulativeScoreTo(1));
    EXPECT_DOUBLE_EQ(c->RankingScore(1)->RankingScore(), 20);
}

TEST_F(ScoresTest, ARecordTheNextPassReusesIsBlankedWhole)
{
    // A pass reuses the records the last one cleared; nothing written on them by
    // teams, Swiss or strata scoring, nor a position, may show in the new ones.
    CompetitorPtr c = AtPercent(1, 60);
    // Session 1 and the event to date (-1) have separate records, and both must be blanked.
    for (int session : {1, -1}) {
        // The address is kept so that the check after clearing can tell a reused record from a
        // newly allocated one.
        cRankingData* old = &c->RankingRecord(session);
        old->SetRankingScore(99);
        old->TieBreakerScore = 7;
        old->ExcludingHandicap = 8;
        old->ScoresRecorded = 9;
        old->IMPWithTiers = 3;
        old->VPWithTiers = 4;
        old->SetPosition(true, 5);
        old->SetNumberOnThisScore(false, 6);
        old->MatchResults = std::make_shared<MatchResultCollection>();
        old->MatchesWon = QStringLiteral("12/8");
        old->ThreesomesWon = QString(QLatin1String(""));
        old->SetPositionInStratum(2, 1);
        old->SetTiesInStratum(3, 2);
        c->ClearRankingScore();
        const cRankingData& r = c->RankingRecord(session);
        EXPECT_EQ(&r, old) << "the record is reused";
        // These three are computed again from the single board at 60 %. Every field checked after
        // them must be back at its starting value, so a new field on the record needs a line here
        // as well.
        EXPECT_DOUBLE_EQ(r.RankingScore(), 60);
        EXPECT_DOUBLE_EQ(r.ExcludingHandicap, 60);
        EXPECT_EQ(r.ScoresRecorded, 1);
        EXPECT_EQ(r.TieBreakerScore, 0);
        EXPECT_EQ(r.IMPWithTiers, 0);
        EXPECT_EQ(r.VPWithTiers, 0);
        for (bool tieBreak : {false, true}) {
            EXPECT_EQ(r.Position(tieBreak), 0);
            EXPECT_EQ(r.NumberOnThisScore(tieBreak), 1);
        }
        EXPECT_EQ(r.MatchResults, nullptr);
        // Checks for null and not merely for empty, so a text that was only emptied would fail.
        EXPECT_TRUE(r.MatchesWon.isNull());
        EXPECT_TRUE(r.ThreesomesWon.isNull());
        EXPECT_EQ(r.uboundPositionInStratum(), 0);
        EXPECT_EQ(r.uboundTiesInStratum(), 0);
        EXPECT_EQ(r.PositionInStratum(2), 0);
    }
}

TEST_F(ScoresTest, AdditiveHandicapMovesTheRankingScoreNotTheScoreBeforeIt)
{
    competition->IsHandicapped = true;
    competition->AdditiveHandicaps = true;
    CompetitorPtr c = AtPercent(1, 57);
    // A par of 55 is 5 above the average of 50, so 57 becomes 57 - 5 = 52. ExcludingHandicap keeps
    // the 57, and the flag of Percentage chooses between the two.
    c->ParScore = 55;
    const RankingDataPtr r = c->RankingScore(1);
    EXPECT_DOUBLE_EQ(r->ExcludingHandicap, 57);
    EXPECT_DOUBLE_EQ(r->RankingScore(), 52);
    EXPECT_DOUBLE_EQ(c->Percentage(-1, true), 52);
    EXPECT_DOUBLE_EQ(c->Percentage(-1, false), 57);
}

TEST_F(ScoresTest, ImpPairsRankOnTheBoardsOfEachRecordsOwnScope)
{
    Sessions(2);
    result->SetScoring(ScoringMethod::kImps);
    result->SetBasicScoringMethod(BasicScoring::kPairsImps);
    CompetitorPtr c = Boards(1, Same(10, 2));  // 20 over 10 boards
    c->CalculateSpecialPercentagesAndScore(0);
    result->SetCurrentSession(2);
    c->Reset(12);
    for (int b = 1; b <= 12; ++b)
        c->SetBoardScore(b, 2, 10171, ExactPoints::Ratio(1, 2), 0, 0, 0);  // 6 over 12 boards
    c->CalculateSpecialPercentagesAndScore(0);
    // Each record divides by the boards of its own scope: 6 / 12 = 0.5 for session 2 and (20 + 6)
    // / (10 + 12), about 1.18, for the event. Averaging the two session averages would give 1.25
    // instead, so the unequal board counts matter to this test.
    EXPECT_EQ(c->RankingScore(2)->ScoresRecorded, 12);
    EXPECT_DOUBLE_EQ(c->RankingScore(2)->RankingScore(), 0.5);
    EXPECT_EQ(c->RankingScore(-1)->ScoresRecorded, 22);
    EXPECT_DOUBLE_EQ(c->RankingScore(-1)->RankingScore(), 26.0 / 22);
}

TEST_F(ScoresTest, MatchPointEventRankingIsOverTheMaximaSoFar)
{
    Sessions(2);
    CompetitorPtr c = AtPercent(1, 60);
    result->SetCurrentSession(2);
    c->Reset(1);
    c->SetBoardScore(1, 2, 10171, 40, 0, 0, 0);
    c->CalculateSpecialPercentagesAndScore(100);
    // The event adds points and maxima before dividing: (60 + 40) / (100 + 100) is 50 %, while
    // session 2 alone stays at 40 %.
    EXPECT_DOUBLE_EQ(c->RankingScore(-1)->RankingScore(), 50);
    EXPECT_DOUBLE_EQ(c->RankingScore(2)->RankingScore(), 40);
}

TEST_F(ScoresTest, NoBoardsGiveEmptyRankingData)
{
    CompetitorPtr c = Pair(3);
    // A competitor without boards still gets a record, with zeros in it, so callers need no null
    // check and no division by zero boards shows up.
    const RankingDataPtr r = c->RankingScore(-1);
    EXPECT_EQ(r->ScoresRecorded, 0);
    EXPECT_DOUBLE_EQ(r->RankingScore(), 0);
    EXPECT_DOUBLE_EQ(c->Percentage(-1, false), 0);
}

TEST_F(ScoresTest, VictoryPointSwissPairsRankOnVictoryPoints)
{
    const StandardVpScales scales;
    StandardVictoryPoints vps(*result, scales);
    // The services keep only a pointer to this local object, so it must stay alive for as long as
    // scores are calculated below.
    result->services().victoryPoints = &vps;
    cCompTypeRegSettings options(registry, result->CurrentCompType());
    options.WriteThroughUpdates = true;
    options.ExtendedOption(QStringLiteral("SV"), true);
    auto movement = Seat(1, 1, 1, 2);
    movement->swissPairs = true;
    // Stops the test if the option and the Swiss movement did not take effect, since the ranking
    // would then be on percentages and the later failures would mislead.
    ASSERT_TRUE(competition->IsVPdSwissPairs());
    CompetitorPtr c = AtPercent(2, 57);
    // The percentage set: 57 % lies above 56.5 and below 58.5.
    EXPECT_DOUBLE_EQ(c->RankingScore(-1)->RankingScore(), 15) << "57 % over 24 boards";
    // The percentage moves to the tie-break, so pairs level on victory points are still separated
    // by it.
    EXPECT_DOUBLE_EQ(c->RankingScore(-1)->TieBreakerScore, 57);
    EXPECT_DOUBLE_EQ(c->RankingScore(1)->RankingScore(), 15);
}

// ---- Pools ------------------------------------------------------------------------------------

struct PoolCase {
    const char* name;
    std::vector<std::pair<int, double>> fed;  // (pair, percentage) in feeding order
};

// ScoresTest is already a GoogleTest fixture, so only the parameter interface is added. Deriving
// from TestWithParam as well would bring in a second Test base.
class RankInPool : public ScoresTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(RankInPool, SharesPlacesAndKeepsTheFirstFedAheadInATie)
{
    RankingPool pool;
    for (const auto& [pair, p] : GetParam().fed) {
        CompetitorPtr c = AtPercent(pair, p);
        // Drops any cached record first, so each competitor enters the pool with a freshly
        // computed score, position 0 and count 1.
        c->ClearRankingScore();
        // Adding a competitor also renumbers those already in the pool. In the Mixed order pair 4
        // is fed first, yet must end fourth once 2, 1 and 3 have gone in ahead of it. With both
        // flags true, the session record and its tie-break position are used.
        c->SetRankInPool(pool, true, true);
    }
    std::vector<int> order, positions, counts;
    for (const CompetitorPtr& c : pool) {
        order.push_back(c->SectionAndNumber);
        positions.push_back(c->RankingScore(1)->Position(true));
        counts.push_back(c->RankingScore(1)->NumberOnThisScore(true));
        EXPECT_EQ(c->RankingScore(1)->Position(false), 0) << "the copy without tie-breaks is untouched";
    }
    // Pair 1 scores 60, 2 and 3 score 55 (2 fed first), 4 scores 50.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    // The two pairs on 55 share place 2 and each has a count of 2. Place 3 is then skipped, so the
    // next pair is fourth.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 1}));
}

// Both orders are checked against the same expected lists, so a new case must keep these
// percentages and feed pair 2 before pair 3.
INSTANTIATE_TEST_SUITE_P(Orders, RankInPool,
                         ::testing::Values(PoolCase{"BestFirst", {{1, 60}, {2, 55}, {3, 55}, {4, 50}}},
                                           PoolCase{"Mixed", {{4, 50}, {2, 55}, {1, 60}, {3, 55}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoresTest, EventPoolsUseTheEventRecords)
{
    RankingPool pool;
    // The first element names std::pair because the type of the list is deduced from it; the bare
    // braces that follow have no type of their own.
    for (auto [pair, p] : {std::pair{1, 40.0}, {2, 70.0}}) {
        CompetitorPtr c = AtPercent(pair, p);
        c->SetRankInPool(pool, false, false);
    }
    EXPECT_EQ(pool.front()->SectionAndNumber, 2);
    // With both flags false, the position goes into the event record without tie-breaks, and the
    // session record keeps its 0.
    EXPECT_EQ(result->GetCompetitor(1, false)->RankingScore(-1)->Position(false), 2);
    EXPECT_EQ(result->GetCompetitor(1, false)->RankingScore(1)->Position(false), 0);
}

// ---- Matches won ------------------------------------------------------------------------------

class MatchesWonTest : public ScoresTest {
protected:
    // The trace is constructed from the directory and the clock, and members are initialised in
    // the order they are declared, so it has to come last.
    QTemporaryDir dir;
    FakeClock clock;
    Trace trace{dir.path(), clock};

    void SetUp() override
    {
        // The base set-up must run first, because the next line uses the result it provides.
        ScoresTest::SetUp();
        result->services().trace = &trace;
    }
    QString Traced() const
    {
        // The file is read afresh on each call, so call this after the counting to be checked. If
        // it cannot be opened the text is null, which contains no message.
        QFile f(trace.filePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    void Swiss()
    {
        auto movement = Seat(1, 1, 1, 4);
        movement->swissPairs = true;
        // ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a
        // failure here ends the helper and not the calling test.
        ASSERT_TRUE(competition->IsSwiss());
    }
};

// The team's matches count, as its ranking data hold them (every pair's IMPs
// together), not the scoring pair's own boards: here the pair lost to team 2 and beat
// team 3, the team the other way round.
TEST_F(MatchesWonTest, ATeamsMatchWonOrDrawnReadsTheTeamsMatchOverBoards)
{
    competition->SetFormat(false, false, 2, 0);
    CompetitorPtr c = Boards(1, Same(8, 1));
    for (int b = 1; b <= 8; ++b)
        c->SetOpponents(b, 1, b <= 4 ? 2 : 3);
    const auto match = [](int opponent, int plus, int minus) {
        auto m = std::make_shared<cMatchResult>();
        m->IMPPlus = static_cast<qint16>(plus);
        m->IMPMinus = static_cast<qint16>(minus);
        m->MatchLength = 8;
        m->OpposingTeam = static_cast<qint16>(opponent);
        return m;
    };
    c->SessionScores[1].MatchResults.add(NumberKey(2, 0), match(2, 0, 3));
    c->SessionScores[1].MatchResults.add(NumberKey(3, 0), match(3, 15, 3));
    // Counting before RankingScore has been called must neither fail nor create a record. The
    // tests below therefore all call RankingScore first.
    c->CountMatchesWon(1);
    EXPECT_EQ(c->SessionScores[1].SessionRanking, nullptr) << "nothing before the ranking data exist";
    const RankingDataPtr team = c->RankingScore(1);
    team->MatchResults = std::make_shared<MatchResultCollection>();
    team->MatchResults->add(NumberKey(2, 0), match(2, 15, 3));
    team->MatchResults->add(NumberKey(3, 0), match(3, 3, 4));
    c->CountMatchesWon(1);
    // The won match is written as margin over match length: 15 - 3 = 12 over 8 boards. The 3 to 4
    // defeat adds no part, and WonDrawn then gives one won and none drawn.
    EXPECT_EQ(c->RankingScore(1)->MatchesWon, QStringLiteral("12/8"));
    EXPECT_EQ(c->RankingScore(-1)->MatchesWon, QStringLiteral("12/8"));
    EXPECT_EQ(c->WonDrawn(1), QStringLiteral("1/0"));
    cIntegerList opposing;
    c->AddOpponentsTo(opposing);
    EXPECT_EQ(opposing.items(), (std::vector<qint16>{2, 3}));
}

TEST_F(MatchesWonTest, AnOpponentRankedAheadAddsNothing)
{
    CompetitorPtr c = Boards(1, {{10171, 50, 2}, {10171, 50, 3}, {10171, 50, 4}});
    c->CalculateSpecialPercentagesAndScore(100);
    AtPercent(2, 40);
    AtPercent(3, 60);
    AtPercent(4, 45);
    c->RankingScore(1);
    c->CountMatchesWon(1);
    // Each part is the beaten opponent's own score and the number of boards played against it.
    // Competitor 1 has 50, so 2 and 4 are listed, while 3 with 60 is ahead and left out.
    EXPECT_EQ(c->RankingScore(1)->MatchesWon, QStringLiteral("40/1,45/1"));
}

TEST_F(MatchesWonTest, SwissWithTwoOpponentsTracesAndKeepsTheLowerNumbered)
{
    Swiss();
    CompetitorPtr c = Boards(1, {{10171, 50, 5}, {10171, 50, 3}});
    c->CalculateSpecialPercentagesAndScore(100);
    AtPercent(3, 40);
    AtPercent(5, 45);
    c->RankingScore(1);
    c->CountMatchesWon(1);
    // Opponent 5 was beaten too but is dropped. The lower number is kept although 5 was met on the
    // first board, so the choice does not depend on playing order.
    EXPECT_EQ(c->RankingScore(1)->MatchesWon, QStringLiteral("40/1"));
    EXPECT_TRUE(Traced().contains(QStringLiteral("Illegal oppo count")));
}

TEST_F(MatchesWonTest, ASwissThreesomeJoinsTheTwoLowerOpponentsWithoutAnEmptyPart)
{
    Swiss();
    struct Case {
        double second, third;  // percentages of opponents 2 and 3 (4 has 45)
        const char* won;
    };
    // Only opponents 2 and 3 can appear. Number 4 has 45 and is beaten in every round, yet it is
    // never listed, not even when both others are ahead and the text is empty.
    for (const Case& k : std::vector<Case>{{40, 45, "40/1,45/1"}, {60, 45, "45/1"}, {40, 60, "40/1"}, {60, 70, ""}}) {
        CompetitorPtr c = Boards(1, {{10171, 50, 2}, {10171, 50, 3}, {10171, 50, 4}});
        c->CalculateSpecialPercentagesAndScore(100);
        // The rounds reuse the same competitors, and a ranking record is kept until it is cleared,
        // so without this the second round would still see the first round's percentages.
        AtPercent(2, k.second)->ClearRankingScore();
        AtPercent(3, k.third)->ClearRankingScore();
        AtPercent(4, 45)->ClearRankingScore();
        c->ClearRankingScore();
        c->RankingScore(1);
        c->CountMatchesWon(1);
        EXPECT_EQ(c->RankingScore(1)->ThreesomesWon, QString::fromLatin1(k.won)) << k.second << " " << k.third;
        EXPECT_EQ(c->RankingScore(1)->MatchesWon, QString());
    }
}

TEST_F(MatchesWonTest, TextsAreInTheCLocaleAndAddUpOverSessions)
{
    // A default-constructed QLocale is the current default, kept here so that it can be restored
    // before the other tests run.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Sessions(2);
    Swiss();
    CompetitorPtr c = Boards(1, {{10171, 50, 2}, {10171, 50, 2}, {10171, 50, 2}});
    c->CalculateSpecialPercentagesAndScore(100);
    AtPercent(2, 43.5);
    c->RankingScore(1);
    c->CountMatchesWon(1);
    // A German decimal comma would give 43,5/3, which could not be told from two parts because the
    // comma also separates the matches. Three boards against one opponent make a single part.
    EXPECT_EQ(c->RankingScore(1)->MatchesWon, QStringLiteral("43.5/3"));

    result->SetCurrentSession(2);
    c = Boards(1, {{10171, 50, 4}});
    c->CalculateSpecialPercentagesAndScore(100);
    AtPercent(4, 30);
    c->RankingScore(2);
    c->CountMatchesWon(2);
    QLocale::setDefault(saved);
    // The event text joins the sessions' texts in session order. The opponent differs from one
    // session to the next, which is no second opponent within a session, so nothing is traced.
    EXPECT_EQ(c->RankingScore(-1)->MatchesWon, QStringLiteral("43.5/3,30/1"));
    EXPECT_FALSE(Traced().contains(QStringLiteral("Illegal oppo count")));
}

// A Swiss competitor without a match in a session (its match not typed yet) wins
// nothing there, and the event to date keeps the earlier sessions' matches.
TEST_F(MatchesWonTest, ASwissSessionWithoutAMatchKeepsTheEarlierWins)
{
    Sessions(2);
    Swiss();
    CompetitorPtr c = Boards(1, {{10171, 50, 2}, {10171, 50, 2}});
    c->CalculateSpecialPercentagesAndScore(100);
    AtPercent(2, 40);
    c->RankingScore(1);
    c->CountMatchesWon(1);
    ASSERT_EQ(c->RankingScore(-1)->MatchesWon, QStringLiteral("40/2"));

    result->SetCurrentSession(2);
    // No boards are entered for session 2, so the record made here is an empty one for
    // CountMatchesWon to work on.
    c->RankingScore(2);
    c->CountMatchesWon(2);
    EXPECT_EQ(c->RankingScore(2)->MatchesWon, QString());
    EXPECT_EQ(c->WonDrawn(2), QStringLiteral("0/0"));
    EXPECT_EQ(c->RankingScore(-1)->MatchesWon, QStringLiteral("40/2"));
    EXPECT_EQ(c->WonDrawn(-1), QStringLiteral("1/0"));
}

}  // namespace
}  // namespace qm
