// The results container's queries across competitors and boards: seats, the
// weighted-score walk, competitor sets, movement completion, the per-session
// records of scoring and the ranking lines of the scoring app.
#include "tests/competition/test_scores_fixture.h"

#include "program/scoring/WeightedScores.h"

#include <QLocale>

namespace qm {
namespace {

// Shares the scoring fixture and adds a compact way to compare whole competitor sets in a single
// expectation.
class QueriesTest : public ScoresTest {
protected:
    // Keeps the set's own iteration order and writes an East-West competitor as a negative number,
    // so one list of integers checks order, number and side together: {3, -3, 5} is 3 North-South,
    // 3 East-West, 5 North-South.
    std::vector<int> Numbers(const CompetitorSet& set) const
    {
        std::vector<int> out;
        for (const CompetitorPtr& c : set)
            out.push_back(c->IsEW ? -c->SectionAndNumber : c->SectionAndNumber);
        return out;
    }
};

// ---- Seats -------------------------------------------------------------------------------------

TEST_F(QueriesTest, SeatNamesFollowTheFormat)
{
    EXPECT_EQ(result->MaxSeatNo(), 2);
    // With pairs the highest seat number is 2, yet 3 and 4 still answer with the partners' seats S
    // and W. The numbers just outside, 0 and 5, give "?" and raise no error.
    const QStringList pairs{result->SeatName(0), result->SeatName(1), result->SeatName(2),
                            result->SeatName(3), result->SeatName(4), result->SeatName(5)};
    EXPECT_EQ(pairs, (QStringList{"?", "NS", "EW", "S", "W", "?"}));
    // The container reads the format at the time of the call, so the same seat numbers take new
    // names at once: 1 turns from NS to N and 2 from EW to E.
    Individual();
    EXPECT_EQ(result->MaxSeatNo(), 4);
    EXPECT_EQ(result->SeatName(1), QStringLiteral("N"));
    EXPECT_EQ(result->SeatName(2), QStringLiteral("E"));
}

// ---- Scores from the boards ---------------------------------------------------------------------

// Both roads to a score card: each seat looked up in its pool, and the session's
// cards found once for a run of boards, which leave what they do not hold (no such
// competitor, a board outside the record) to the look-up.
TEST_F(QueriesTest, UpdateScoreCardStoresInTheCurrentSessionAndNotesAMissingCompetitor)
{
    for (const bool throughCards : {false, true}) {
        SCOPED_TRACE(throughCards ? "through the session's cards" : "looked up");
        // Both passes share one anomalies list, and each expects it to be empty first and to hold
        // exactly one entry at the end. Without this the second pass would start with the entry of
        // the first.
        anomalies.Clear();
        CompetitorPtr c = Pair(3);
        // The second pass finds the same pair 3 again, so the reset also wipes the scores and
        // sides sat from the first pass. It sets the record to five boards, which makes board 9
        // below fall outside it.
        c->Reset(5);
        const cScoreCards cards = result->SessionScoreCards();
        // Gives both overloads the same score, so the expectations below hold for either road.
        // Neither call names a session; the results are read back from session 1, the current one.
        const auto post = [&](int number, int board, double points, int pole) {
            if (throughCards)
                result->UpdateScoreCard(cards, number, false, board, 10171, ExactPoints::OfDecimal(points), 4, pole);
            else
                result->UpdateScoreCard(number, false, board, 10171, ExactPoints::OfDecimal(points), 4, 2, 30, pole);
        };
        post(3, 5, 7.5, 0);
        EXPECT_DOUBLE_EQ(c->Points(5, 1), 7.5);
        EXPECT_EQ(c->Opponents(5, 1), 4);
        EXPECT_EQ(c->PolesPlayedUpToSession(1), 0) << "no pole given, none recorded";
        post(3, 4, 2.5, 1);
        EXPECT_DOUBLE_EQ(c->Points(4, 1), 2.5);
        EXPECT_EQ(c->PolesPlayedUpToSession(1), 1);
        // Number 0 stands for no competitor and is passed over in silence: the list is still
        // expected to be empty a few lines on. A real number without a competitor, such as 7
        // below, is noted instead.
        post(0, 5, 1, 0);
        // Outside the record the score is ignored; the side sat is still recorded.
        post(3, 9, 1, 2);
        // The sides sat gather as bits: side 1 from board 4 and side 2 from board 9 give 1 | 2 =
        // 3.
        EXPECT_EQ(c->PolesPlayedUpToSession(1), 3);
        EXPECT_EQ(anomalies.ItemCount(), 0);
        post(7, 5, 1, 0);
        // Stops the test here if the entry is absent, since the next lines index the list.
        ASSERT_EQ(anomalies.ItemCount(), 1);
        EXPECT_EQ(anomalies.Items()[0].text, QStringLiteral("No competitor 7 to take its score on board 5"));
        EXPECT_EQ(anomalies.Items()[0].seriousness, 30);
    }
}

// One case for the comparison of boards played: the position in the list gives the pair number,
// the value its count of boards.
struct PlayedCase {
    const char* name;
    std::vector<int> boards;  // boards played by pairs 1, 2, ...
    bool same;
};

class AllPlayedTheSame : public QueriesTest, public ::testing::WithParamInterface<PlayedCase> {};

TEST_P(AllPlayedTheSame, IgnoresThoseWhoPlayedNothing)
{
    int number = 0;
    // The number goes up before use, so the first entry belongs to pair 1. For {0, 24, 24, 0},
    // pairs 1 and 4 have empty records and pairs 2 and 3 have 24 boards each.
    for (int boards : GetParam().boards)
        Boards(++number, Same(boards, 1));
    EXPECT_EQ(result->CheckAllPlayedTheSame(false), GetParam().same);
}

// In "Nobody" every pair is skipped, and with nobody left to differ the answer is true. A caller
// must not take true as proof that boards were played.
INSTANTIATE_TEST_SUITE_P(Counts, AllPlayedTheSame,
                         ::testing::Values(PlayedCase{"ZerosSkipped", {0, 24, 24, 0}, true},
                                           PlayedCase{"Differ", {24, 21}, false}, PlayedCase{"Nobody", {0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, MaxBoardsPlayedLooksAtBothPools)
{
    // The format has to come first: it is the forced Mitchell that makes pair 1 North-South and
    // pair 1 East-West two competitors with separate records.
    ForcedMitchell();
    EXPECT_EQ(result->MaxBoardsPlayed(false), 0);
    Boards(1, Same(3, 1));
    Boards(1, Same(5, 1), true);
    // The 5 belongs to the East-West pair against 3 for North-South, so the false passed here does
    // not limit the search to one pool.
    EXPECT_EQ(result->MaxBoardsPlayed(false), 5);
    EXPECT_TRUE(result->RealResultsFor(1, true));
    EXPECT_FALSE(result->RealResultsFor(2, true));
}

TEST_F(QueriesTest, ACompetitorsResultsGoFromEverySession)
{
    Sessions(2);
    AddBoard(1, 0, 1, {{1, 2}, {3, 4}});
    AddBoard(1, 0, 2, {{1, 2}});
    // The deletion is asked of the competitor but reaches the lines on the boards of both
    // sessions. The boards stand in the order they were added: the first keeps the line of 3
    // against 4, the second loses its one line.
    Pair(1)->DeleteAllResults();
    EXPECT_EQ(boards[0]->ScoreLines(0), 1);
    EXPECT_EQ(boards[1]->ScoreLines(0), 0);
}

TEST_F(QueriesTest, NamesAndHandicapsForEveryCompetitorOfBothPools)
{
    ForcedMitchell();
    members.Add(1, QStringLiteral("Ann Lee"), QString(), 40.0);
    members.Add(2, QStringLiteral("Bob Ray"), QString(), 60.0);
    // One member fills both East-West seats below, which shows that a repeated player is named
    // twice and counted twice in the average.
    members.Add(3, QStringLiteral("Cy Fox"), QString(), 70.0);
    CompetitorPtr ns = Pair(1);
    ns->SetPlayer1ID(1);
    ns->SetPlayer2ID(2);
    CompetitorPtr ew = Pair(1, true);
    ew->SetPlayer1ID(3);
    ew->SetPlayer2ID(3);
    result->SetDefaultNames();
    EXPECT_EQ(ns->PairName, QStringLiteral("Ann Lee & Bob Ray"));
    EXPECT_EQ(ew->PairName, QStringLiteral("Cy Fox & Cy Fox"));
    result->DefaultHandicapsForAll();
    // The par is the mean of the two players' handicaps: (40 + 60) / 2 = 50 for North-South, and
    // (70 + 70) / 2 = 70 for East-West.
    EXPECT_DOUBLE_EQ(ns->ParScore, 50);
    EXPECT_DOUBLE_EQ(ew->ParScore, 70);
}

// ---- Sets ---------------------------------------------------------------------------------------

TEST_F(QueriesTest, ASortedSetRunsByNumberNorthSouthFirst)
{
    ForcedMitchell();
    // The identities go in as 5, 3, 3 East-West, and no competitor exists yet. The set therefore
    // has to make them as well as sort them, by number first and by side within a number.
    CompetitorIDCollection ids;
    for (const cCompetitorID& id :
         {cCompetitorID(5, false, true), cCompetitorID(3, false, true), cCompetitorID(3, true, true)})
        ids.add(id.CollectionKey(*competition), id);
    const CompetitorSet set = result->CompSetFromIDSet(ids);
    EXPECT_EQ(Numbers(set), (std::vector<int>{3, -3, 5}));
    EXPECT_TRUE(result->GetCompetitor(3, true)) << "missing competitors are made";
}

TEST_F(QueriesTest, NamingOneCompetitorTwiceRaisesTheDuplicateKeyError)
{
    CompetitorIDCollection ids;
    // Two identities that name the same competitor: East-West counts for nothing
    // without a forced Mitchell.
    ids.add(QStringLiteral("first"), cCompetitorID(4, false, false));
    // The collection accepts both identities because its own keys differ, "first" and "second".
    // The clash appears when the set is built and the same competitor comes up again, and it is
    // raised to the caller, not dropped.
    ids.add(QStringLiteral("second"), cCompetitorID(4, false, false));
    EXPECT_EQ(ErrorNumberOf([&] { result->CompSetFromIDSet(ids); }), err::KeyAlreadyExists);
}

TEST_F(QueriesTest, CompetitorSetsAndTheHighestNumberOfASection)
{
    ForcedMitchell();
    // The records are made out of order, 4 then 2 then 3 East-West, so an ascending answer must
    // come from sorting and not from the order of creation.
    Boards(4, Same(1, 1));
    Boards(2, Same(1, 1));
    Boards(3, Same(1, 1), true);
    EXPECT_EQ(Numbers(result->GetCompetitorSet(0, 0, 0, 1, false)), (std::vector<int>{2, 4, -3}));
    // The last argument mixes the sides: false lists North-South before East-West, giving 2, 4,
    // -3, while true runs by number alone, giving 2, -3, 4.
    EXPECT_EQ(Numbers(result->GetCompetitorSet(0, 0, 0, 1, true)), (std::vector<int>{2, -3, 4}));
    // A second argument of 1 narrows the set to North-South, where 0 above took both sides.
    EXPECT_EQ(Numbers(result->GetCompetitorSet(0, 1, 0, 1, false)), (std::vector<int>{2, 4}));
    EXPECT_EQ(result->HighestKnownCompetitorNo(1), 4);
}

// ---- Master points in the session ---------------------------------------------------------------

TEST_F(QueriesTest, HaveSessionMPsNeedsBothKindsOfAward)
{
    // Both flags start as true, so reading false after the first call proves that the method
    // writes them even when it answers false.
    bool anySession = true;
    bool anyOverall = true;
    EXPECT_FALSE(result->HaveSessionMPs(1, anySession, anyOverall));
    EXPECT_FALSE(anySession);
    competition->SetValidMasterPointsIn(1, 0, true);
    result->MasterPointsLevel = 1;
    // The third figure of the award is its session. A session award by itself is enough for the
    // method to answer true; the overall flag is reported separately and stays false.
    Pair(1)->AwardMasterPoints({cMasterPointAward{1, 1, 1}.Clone()}, false);
    EXPECT_TRUE(result->HaveSessionMPs(1, anySession, anyOverall));
    EXPECT_TRUE(anySession);
    EXPECT_FALSE(anyOverall);
    // Session -1 marks an award for the whole event. It goes to another pair, so the flags must be
    // gathered over the competitors and not read from one of them.
    Pair(2)->AwardMasterPoints({cMasterPointAward{1, 1, -1}.Clone()}, false);
    EXPECT_TRUE(result->HaveSessionMPs(1, anySession, anyOverall));
    EXPECT_TRUE(anyOverall);
    // The awards are still held, but a level of 0 switches master points off and the method
    // answers false in spite of them.
    result->MasterPointsLevel = 0;
    EXPECT_FALSE(result->HaveSessionMPs(1, anySession, anyOverall));
}

// ---- Movement completion ------------------------------------------------------------------------

class CompletionTest : public QueriesTest {
protected:
    // One table, one round: pair 1 against pair 2 on boards 1 and 2.
    void SetUp() override
    {
        // The base set-up makes the competition, so it must run before a movement can be seated in
        // it.
        QueriesTest::SetUp();
        Seat(1, 1, 1, 1);
    }
};

TEST_F(CompletionTest, EveryBoardNeedsALineOrAnAward)
{
    bool previous = false;
    // Board 1 has its line, but the movement also calls for board 2, which does not exist yet; a
    // missing board counts as unfinished.
    AddBoard(1, 0, 1, {{1, 2}});
    EXPECT_FALSE(result->MovementCompleted(1, 1, previous));
    // The line on board 2 has the pairs the other way round, 2 against 1, and that is not the
    // meeting the movement asks for.
    AddBoard(2, 0, 1, {{2, 1}});
    EXPECT_FALSE(result->MovementCompleted(1, 1, previous)) << "a line of other pairs does not count";
    // An award for the meeting on board 2 stands in for the line it lacks, and with board 1 scored
    // the movement is complete.
    adjustments.awards.push_back({2, 1, 1, 2});
    EXPECT_TRUE(result->MovementCompleted(1, 1, previous));
    EXPECT_FALSE(previous);
}

TEST_F(CompletionTest, RoundsOutOfPlayAreSkipped)
{
    bool previous = false;
    // The fixture seats fake movements, which the cast relies on. No boards are added at all, so
    // the answer can be true only because the single round is left out.
    static_cast<FakeMovement&>(*competition->GetMovement(1, 1)).roundsOutOfPlay = {{1, 1}};
    EXPECT_TRUE(result->MovementCompleted(1, 1, previous));
}

TEST_F(CompletionTest, ASessionWithoutAMovementCannotBeChecked)
{
    Sessions(2);
    bool previous = false;
    // The set-up seats session 1 alone. Asking about session 2 raises an error instead of
    // answering false, so a caller must know that a movement exists before it asks.
    EXPECT_EQ(ErrorNumberOf([&] { result->MovementCompleted(1, 2, previous); }), err::ObjectNotSet);
}

TEST_F(CompletionTest, TeamsCheckTheThreeTeamTablesOfThePreviousSession)
{
    competition->SetFormat(false, false, 2, 0);
    Sessions(2);
    auto first = Seat(1, 1, 1, 2);
    // Table 2 of session 1 plays as a three-team table, and none of the boards below gets a line
    // for it; they hold just the meeting of 1 and 2.
    first->threesomeTables = {2};
    Seat(2, 1, 1, 1);
    AddBoard(1, 0, 1, {{1, 2}});
    AddBoard(2, 0, 1, {{1, 2}});
    AddBoard(1, 0, 2, {{1, 2}});
    AddBoard(2, 0, 2, {{1, 2}});
    bool previous = false;
    EXPECT_TRUE(result->MovementCompleted(1, 1, previous))
        << "three-team tables are left out of the session's own check";
    // The return value speaks for session 2 itself, whose one table is complete. The flag carries
    // the unfinished three-team table of session 1, so a caller has to look at both.
    EXPECT_TRUE(result->MovementCompleted(1, 2, previous));
    EXPECT_TRUE(previous) << "table 2 of session 1 has no lines";
}

// ---- The weighted-score walk ---------------------------------------------------------------------

TEST_F(QueriesTest, TheWalkWithoutWeightedScoresEndsAtOnce)
{
    // The board has a line but no weighted scores, so the walk must pass over it and end with no
    // current set.
    AddBoard(1, 0, 1);
    result->ResetWsIndex();
    EXPECT_FALSE(result->NextWs());
    EXPECT_EQ(result->GetWs(), nullptr);
}

TEST_F(QueriesTest, TheWalkVisitsEachSetByBoxBoardLineAndSeat)
{
    // The sets stay empty: the test compares their addresses alone. They are local to the test and
    // outlive every walk in it.
    cWeightedScores a, b, c, other;
    AddBoard(2, 0, 1, {{1, 2}, {3, 4}}).weightedSets = {{{2, 1}, &b}, {{1, 2}, &a}};
    // Box 1 comes after box 0 whatever the board number, so c on board 1 follows the sets on board
    // 2. The set on the session 2 board is not visited at all.
    AddBoard(1, 1, 1, {{1, 2}}).weightedSets = {{{1, 1}, &c}};
    AddBoard(1, 0, 2, {{1, 2}}).weightedSets = {{{1, 1}, &other}};
    std::vector<cWeightedScores*> seen;
    result->ResetWsIndex();
    while (result->NextWs())
        seen.push_back(result->GetWs());
    EXPECT_EQ(seen, (std::vector<cWeightedScores*>{&a, &b, &c}));
    // A finished pass leaves line 1, seat 0 for the next one.
    seen.clear();
    result->ResetWsIndex();
    while (result->NextWs())
        seen.push_back(result->GetWs());
    EXPECT_EQ(seen, (std::vector<cWeightedScores*>{&a, &b, &c}));

    // A walk stopped at each set in turn, as the printed results pick their blocks,
    // starts again at the first set every time.
    for (size_t stop = 0; stop < 3; ++stop) {
        SCOPED_TRACE(stop);
        result->ResetWsIndex();
        // Takes stop + 1 steps, so a stop of 0 leaves the walk on a, 1 on b and 2 on c before the
        // reset is tried.
        for (size_t k = 0; k <= stop; ++k)
            ASSERT_TRUE(result->NextWs());
        seen.clear();
        result->ResetWsIndex();
        while (result->NextWs())
            seen.push_back(result->GetWs());
        EXPECT_EQ(seen, (std::vector<cWeightedScores*>{&a, &b, &c}));
    }
}

// ---- Per-session records -------------------------------------------------------------------------

TEST_F(QueriesTest, SessionRecordsAndTops)
{
    Sessions(2);
    // Makes the scoring records of sessions 1 and 2; the flags set next need them to exist.
    result->ResetSessionScoringInfo(2);
    result->SessionInfo(1).IncludesFractionalScores = true;
    result->SessionInfo(1).AllPlayedTheSame = true;
    // Session -1 asks about the sessions together, and the two flags combine differently:
    // fractional scores in one session are enough, but "all played the same" has to hold in every
    // one. With just session 1 set, the answers are true and false.
    EXPECT_TRUE(result->IncludesFractionalScores(-1));
    EXPECT_FALSE(result->IncludesFractionalScores(2));
    EXPECT_TRUE(result->AllPlayedTheSame(1));
    EXPECT_FALSE(result->AllPlayedTheSame(-1));
    EXPECT_EQ(ErrorNumberOf([&] { result->AllPlayedTheSame(3); }), err::SubscriptOutOfRange);
    result->SetTopForSession(2, 12);
    EXPECT_EQ(result->TopForSession(2), 12);
    // The top is lenient beyond the last record and gives 0 for session 5, whereas session 0
    // raises an error, as session 3 does for the flag above.
    EXPECT_EQ(result->TopForSession(5), 0);
    EXPECT_EQ(ErrorNumberOf([&] { result->TopForSession(0); }), err::SubscriptOutOfRange);
    EXPECT_EQ(result->RankingList(1, true, false, true), nullptr);
}

TEST_F(QueriesTest, AllSessionsMeansTheSessionsScoredSoFar)
{
    // Session 2 of 3 scored: session 3 has no records yet and counts for nothing.
    Sessions(3);
    result->ResetSessionScoringInfo(2);
    EXPECT_EQ(result->ScoredSessions(), 2);
    result->SessionInfo(1).AllPlayedTheSame = true;
    result->SessionInfo(2).AllPlayedTheSame = true;
    EXPECT_FALSE(result->IncludesFractionalScores(-1));
    EXPECT_TRUE(result->AllPlayedTheSame(-1));
    result->SessionInfo(2).IncludesFractionalScores = true;
    EXPECT_TRUE(result->IncludesFractionalScores(-1));
    // Session 3 belongs to the event, but asking for it by number raises an error because it has
    // no record. Going through -1 avoids this by stopping at the last scored session.
    EXPECT_EQ(ErrorNumberOf([&] { result->IncludesFractionalScores(3); }), err::SubscriptOutOfRange);
}

// ---- Ranking lines of the scoring app -------------------------------------------------------------

class RankingStringsTest : public QueriesTest {
protected:
    // The event ranking with tie-breaks, stored as scoring stores it.
    void Rank(const std::vector<std::pair<int, double>>& percentages)
    {
        // Starts from a fresh record for session 1; the finished list is stored in it below, where
        // the ranking lines are read from.
        result->ResetSessionScoringInfo(1);
        auto list = std::make_shared<RankingPool>();
        for (const auto& [pair, p] : percentages)
            AtPercent(pair, p)->SetRankInPool(*list, false, true);
        result->SessionInfo(1).OverallRanking = list;
    }
};

TEST_F(RankingStringsTest, TiesAndWholePercentages)
{
    Pair(1)->PairName = QStringLiteral("Ash & Birch");
    // The last three percentages test rounding and ties: 57.5 becomes 58 and 56.5 becomes 56,
    // halves going to the even number, and the two equal scores share the rank "4=".
    Rank({{1, 70}, {2, 60}, {3, 57.5}, {4, 56.5}, {5, 56.5}});
    const auto lines = result->GetRankingListStrings(false);
    ASSERT_TRUE(lines);
    std::vector<QStringList> got;
    for (const cRankingListStrings& l : *lines)
        got.push_back({l.Rank, l.CompetitorNo, l.Score, l.Names});
    EXPECT_EQ(got, (std::vector<QStringList>{{"1", "1", "70%", "Ash & Birch"},
                                             {"2", "2", "60%", ""},
                                             {"3", "3", "58%", ""},
                                             {"4=", "4", "56%", ""},
                                             {"4=", "5", "56%", ""}}));
    EXPECT_FALSE(result->GetRankingListStrings(true)) << "no East-West ranking stored";
}

TEST_F(RankingStringsTest, OtherScoresUseTheDesktopsNumberFormat)
{
    // A default-constructed QLocale takes the current default, so this holds the setting to put
    // back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    result->SetScoring(ScoringMethod::kAggregate);
    result->SetBasicScoringMethod(BasicScoring::kAggregate);
    result->ResetSessionScoringInfo(1);
    // Five boards of 1.1 make 5.5, a total with a decimal, so the German comma becomes visible.
    CompetitorPtr c = Boards(1, Same(5, 1.1));
    c->CalculateSpecialPercentagesAndScore(0);
    auto list = std::make_shared<RankingPool>();
    c->SetRankInPool(*list, false, true);
    result->SessionInfo(1).OverallRanking = list;
    const auto lines = result->GetRankingListStrings(false);
    // The locale is restored before the first assertion: a failed ASSERT leaves the test at once,
    // and later tests would then run with German numbers.
    QLocale::setDefault(saved);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->front().Score, QStringLiteral("5,5"));
}

TEST_F(RankingStringsTest, ATeamMemberShowsItsTeam)
{
    competition->SetFormat(false, false, 2, 0);
    competition->AllTeams = {};  // not the two teams the format makes
    // Team 3 holds pair 1 and no other, so the two lines show both cases: pair 1 appears as T3,
    // while pair 2, in no team, keeps its own number.
    competition->AddTeam(MakeTeam(*competition, 3, {1}));
    Rank({{1, 60}, {2, 40}});
    const auto lines = result->GetRankingListStrings(false);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0].CompetitorNo, QStringLiteral("T3"));
    EXPECT_EQ((*lines)[1].CompetitorNo, QStringLiteral("2"));
}

}  // namespace
}  // namespace qm
