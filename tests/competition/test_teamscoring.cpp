// A team's match scoring: the pair that stands for the team, the other pairs' IMPs
// merged into its matches, three-team rounds, the anomalies, the director's
// adjustments and head-to-head results of level teams.
#include "program/competition/Team.h"
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/Keys.h"
#include "tests/competition/test_scores_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>

namespace qm {
namespace {

// These tests give pairs their boards, gather the pairs into teams, run ScoreUp and then read the
// team's matches, session scores and report text. Results must be in place before ScoreUp, because
// matches and scores are read from what that run stored. The competition, the result, the movement
// and the anomaly list are shared fixture state, so tests that score more than once reset what
// would carry over. The report tests reuse the same scoring and replace the board element with a
// stub that prints its arguments.
class TeamScoringTest : public ScoresTest {
protected:
    // Kept so that a test can change its flags after seating; the next scoring run then sees them.
    std::shared_ptr<FakeMovement> movement;

    void SetUp() override
    {
        ScoresTest::SetUp();
        competition->SetFormat(false, false, 2, 0);
        movement = Seat(1, 1, 1, 8);
    }

    // The number is set before the team joins the competition, because AddTeam refuses a number
    // already in the list. Loops that make team 3 again empty AllTeams first.
    std::shared_ptr<CompetitionTeam> MakeTeam(int number, const std::vector<int>& members)
    {
        auto team = std::make_shared<CompetitionTeam>(*competition);
        team->SetTeamNo(number);
        for (const int m : members)
            team->Add(m);
        competition->AddTeam(team);
        return team;
    }

    // The pair's boards of session 1, numbered from 1: each the opposing team and IMPs.
    CompetitorPtr Played(int pair, const std::vector<std::pair<int, double>>& boards)
    {
        std::vector<BoardScore> scores;
        for (const auto& board : boards)
            scores.push_back(BoardScore{10171, board.second, 0});
        // The boards must exist before opponents can be set on them. An empty list gives the pair
        // a result with no matches.
        CompetitorPtr c = Boards(pair, scores);
        // The index runs from 0 but boards are numbered from 1, hence the added 1.
        for (size_t b = 0; b < boards.size(); ++b)
            c->SetOpponents(static_cast<int>(b) + 1, session(), boards[b].first);
        return c;
    }

    // n boards against the team, each worth the IMPs.
    static std::vector<std::pair<int, double>> Against(int team, int n, double imps = 0)
    {
        // Against(5, 2, 3) is two boards of 3 IMPs each against team 5, a single match of 6 IMPs.
        return std::vector<std::pair<int, double>>(static_cast<size_t>(n), {team, imps});
    }

    // Seriousness and text are joined, so one comparison checks both, and an unexpected extra note
    // fails the test as well.
    std::vector<QString> AnomalyTexts() const
    {
        std::vector<QString> texts;
        for (const AnomalyItem& item : anomalies.Items())
            texts.push_back(QString::number(item.seriousness) + u' ' + item.text);
        return texts;
    }
};

// Under every method the match is the average of the pairs' counts: the larger count
// of either pair would give the team a result its opponents do not see.
TEST_F(TeamScoringTest, PairsResultsMergeAlikeUnderEveryTeamsScoringMethod)
{
    struct Case {
        TeamsScoring teamsScoring;
        int plus;
        int minus;
    };
    for (const Case& k : std::vector<Case>{{TeamsScoring::kAddThenImp, 11, 6},
                                           {TeamsScoring::kOppositeNumber, 11, 6},
                                           {TeamsScoring::kCrossImp, 11, 6}}) {
        const int method = StoredTeamsScoring(k.teamsScoring);
        competition->TeamsScoringMethod = k.teamsScoring;
        // Team 3 from the previous method is still in the list and would make the next MakeTeam
        // fail.
        competition->AllTeams = {};
        auto team = MakeTeam(3, {1, 2});
        // Pair 1 counts 12 and 5, pair 2 counts 10 and 7. The averages are 22 / 2 = 11 for and 12
        // / 2 = 6 against; taking the larger counts would give 12 and 7.
        Played(1, {{5, 12}, {5, -5}});
        Played(2, {{5, 10}, {5, -7}});
        cIntegerList threesomes;
        team->ScoreUp(threesomes);
        const MatchResultPtr match = team->GetMatchResult(1, 5);
        ASSERT_TRUE(match) << method;
        EXPECT_EQ(match->IMPPlus, k.plus) << "method " << method;
        EXPECT_EQ(match->IMPMinus, k.minus) << "method " << method;
        // Both pairs have matches, so the first member stands for the team.
        EXPECT_EQ(team->ScoringMember(1), Pair(1));
        const RankingDataPtr event = team->GetSessionScore(1, true);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->TotalIMP(5), k.plus - k.minus) << "the event data hold the team's match, method " << method;
        // The movement is not marked as match play and the team met one opponent, so no three-team
        // round is recorded.
        EXPECT_EQ(threesomes.Count(), 0);
        EXPECT_EQ(anomalies.ItemCount(), 0);
    }
}

TEST_F(TeamScoringTest, AMatchTakesTheAverageOfThePairsThatPlayedIt)
{
    struct Case {
        int pairsPerTeam;
        std::vector<double> imps;  // each pair's one board against team 5
        int plus;
    };
    // 16 IMPs over four pairs is 4; over three 5.33, made whole.
    for (const Case& k : std::vector<Case>{{4, {12, 4, 0, 0}, 4}, {3, {12, 4, 0}, 5}, {4, {12, 4, 0}, 5}}) {
        // The third case has a format of four pairs but a team of only three, so the divisor is
        // the number of pairs that played: 16 / 3 gives 5, where 16 / 4 would give 4.
        competition->SetFormat(false, false, k.pairsPerTeam, 0);
        movement = Seat(1, 1, 1, 8);
        competition->TeamsScoringMethod = TeamsScoring::kOppositeNumber;
        std::vector<int> members;
        for (size_t i = 0; i < k.imps.size(); ++i) {
            members.push_back(static_cast<int>(i) + 1);
            Played(members.back(), Against(5, 1, k.imps[i]));
        }
        competition->AllTeams = {};
        auto team = MakeTeam(3, members);
        cIntegerList threesomes;
        team->ScoreUp(threesomes);
        const MatchResultPtr match = team->GetMatchResult(1, 5);
        ASSERT_TRUE(match) << k.imps.size() << " pairs";
        EXPECT_EQ(match->IMPPlus, k.plus) << k.imps.size() << " pairs";
        // The first flag value asks for the session's own score, the second for the event to date.
        // With one session they must agree.
        EXPECT_DOUBLE_EQ(team->GetSessionScore(1, false)->RankingScore(), k.plus) << k.imps.size() << " pairs";
        EXPECT_DOUBLE_EQ(team->GetSessionScore(1, true)->RankingScore(), k.plus)
            << "the event to date ranks on the same match, " << k.imps.size() << " pairs";
    }
}

TEST_F(TeamScoringTest, TheFinalRankingOnVictoryPointsCountsEveryPair)
{
    // Teams 3 and 5 of four pairs over ten boards: pairs 1 and 2 of team 3 win their
    // tables 42-30, pairs 3 and 4 lose theirs 0-63; team 5's pairs have the other side.
    competition->SetFormat(false, false, 4, 0);
    movement = Seat(1, 1, 1, 8);
    competition->TeamsScoringMethod = TeamsScoring::kOppositeNumber;
    result->SetBasicScoringMethod(BasicScoring::kTeamsVps);
    const StandardVpScales scales;
    StandardVictoryPoints vps(*result, scales);
    // The result keeps a plain pointer to this local object, so the object must outlive the
    // scoring and ranking below.
    result->services().victoryPoints = &vps;
    const std::vector<double> won{12, 10, 10, 10, -10, -10, -10, 0, 0, 0};
    const std::vector<double> lost{-7, -7, -7, -7, -7, -7, -7, -7, -7, 0};
    // A sign of -1 turns a pair's boards into the other side of the same table, so both teams are
    // scored from matching results.
    auto against = [](int team, const std::vector<double>& imps, double sign) {
        std::vector<std::pair<int, double>> boards;
        for (const double i : imps)
            boards.emplace_back(team, sign * i);
        return boards;
    };
    for (const int pair : {1, 2})
        Played(pair, against(5, won, 1));
    for (const int pair : {3, 4})
        Played(pair, against(5, lost, 1));
    for (const int pair : {5, 6})
        Played(pair, against(3, won, -1));
    for (const int pair : {7, 8})
        Played(pair, against(3, lost, -1));
    auto three = MakeTeam(3, {1, 2, 3, 4});
    auto five = MakeTeam(5, {5, 6, 7, 8});
    cIntegerList threesomes;
    three->ScoreUp(threesomes);
    five->ScoreUp(threesomes);

    const MatchResultPtr match = three->GetMatchResult(1, 5);
    ASSERT_TRUE(match);
    // For: (42 + 42 + 0 + 0) / 4 = 21. Against: (30 + 30 + 63 + 63) / 4 = 46.5, which becomes 46.
    EXPECT_EQ(match->IMPPlus, 21);
    EXPECT_EQ(match->IMPMinus, 46) << "186 over four pairs, made whole";
    for (const bool cumulative : {false, true}) {
        // Pair 1, which stands for the team, won its own table 42-30. Only a score taken from all
        // four pairs makes team 3 the loser, by 3 to 17.
        EXPECT_EQ(three->GetSessionScore(1, cumulative)->TotalVP(0), 3) << "cumulative " << cumulative;
        EXPECT_EQ(five->GetSessionScore(1, cumulative)->TotalVP(0), 17) << "cumulative " << cumulative;
        RankingPool pool;
        // Ranking works on the pairs that stand for the teams, so both teams must be scored first.
        // The pool is new for each pass, so the session ranking does not mix with the one for the
        // event.
        for (const auto& team : {three, five})
            team->ScoringMember(1)->SetRankInPool(pool, !cumulative, true);
        ASSERT_EQ(pool.size(), 2u);
        EXPECT_EQ(pool.front(), five->ScoringMember(1)) << "cumulative " << cumulative;
        EXPECT_EQ(three->GetSessionScore(1, cumulative)->Position(true), 2) << "cumulative " << cumulative;
    }
}

TEST_F(TeamScoringTest, AScoringMemberIsThePairWithMatchesAndNoneBeforeScoring)
{
    auto team = MakeTeam(3, {1, 2});
    // Pair 1 has a result but no boards, so the team has to pass over its first member and take
    // pair 2.
    Played(1, {});
    Played(2, Against(5, 2, 3));
    // The boards are already there, yet all three lookups give null until ScoreUp has run.
    EXPECT_FALSE(team->ScoringMember(1));
    EXPECT_FALSE(team->GetMatchResult(1, 5));
    EXPECT_FALSE(team->GetSessionScore(1, false));
    cIntegerList threesomes;
    team->ScoreUp(threesomes);
    EXPECT_EQ(team->ScoringMember(1), Pair(2));
    // Only the current session was scored, so session 2 still has no scoring member.
    EXPECT_FALSE(team->ScoringMember(2));

    // A team whose pairs have no results: the first pair stands for it, with no matches.
    auto idle = MakeTeam(7, {9, 10});
    Played(9, {});
    Played(10, {});
    // Cleared so that the count at the end belongs to the idle team alone.
    anomalies.Clear();
    idle->ScoreUp(threesomes);
    EXPECT_EQ(idle->ScoringMember(1), Pair(9));
    EXPECT_EQ(idle->GetSessionScore(1, false)->MatchResults->size(), 0);
    EXPECT_EQ(anomalies.ItemCount(), 0);
}

TEST_F(TeamScoringTest, MatchPlayMarksThreeTeamRoundsAndNotesMoreOpponents)
{
    movement->matchPlay = true;
    auto team = MakeTeam(3, {1, 2});
    Played(1, {{5, 2}, {7, -1}});
    Played(2, {{5, 1}, {7, 1}});
    cIntegerList threesomes;
    team->ScoreUp(threesomes);
    // Two opponents in one session make a three-team round, and ScoreUp reports it by adding the
    // team's number to the caller's list.
    EXPECT_EQ(threesomes.items(), (std::vector<qint16>{3}));
    ASSERT_TRUE(team->GetMatchResult(1, 7));
    EXPECT_TRUE(team->GetMatchResult(1, 7)->Threesome);
    EXPECT_TRUE(team->GetMatchResult(1, 7)->ShortThreesome);

    movement->longThreesomes = true;
    // A new list for each run, so that an entry from the run before cannot pass for this one.
    cIntegerList again;
    team->ScoreUp(again);
    EXPECT_FALSE(team->GetMatchResult(1, 7)->ShortThreesome);

    // The pairs are given new boards with a third opponent. Three opponents are no longer a
    // three-team round: the match loses its mark, the list stays empty and a note is made instead.
    Played(1, {{5, 2}, {7, -1}, {8, 1}});
    Played(2, {{5, 1}, {7, 1}, {8, 0}});
    cIntegerList three;
    team->ScoreUp(three);
    EXPECT_EQ(three.Count(), 0);
    EXPECT_FALSE(team->GetMatchResult(1, 7)->Threesome);
    EXPECT_EQ(AnomalyTexts(), (std::vector<QString>{"40 Team 3 had more than two opponents in 1st Session"}));
}

TEST_F(TeamScoringTest, MembersThatPlayedDifferentMatchesAreNoted)
{
    auto team = MakeTeam(3, {1, 2});
    Played(1, Against(5, 10));
    // Same opponent, but ten boards against eight: this is the milder note, of seriousness 30.
    Played(2, Against(5, 8));
    cIntegerList threesomes;
    team->ScoreUp(threesomes);
    EXPECT_EQ(AnomalyTexts(),
              (std::vector<QString>{"30 Members of team 3 played different numbers of boards  against the same team in "
                                    "1st Session"}));

    // Without this, the first note would still be in the list compared below.
    anomalies.Clear();
    // Pair 2's earlier boards are replaced. The numbers of boards now agree and only the opponents
    // differ, which gives the note of seriousness 40.
    Played(2, Against(7, 10));
    team->ScoreUp(threesomes);
    EXPECT_EQ(AnomalyTexts(),
              (std::vector<QString>{"40 Members of team 3 played different opposing teams  in 1st Session"}));
}

TEST_F(TeamScoringTest, AdjustmentsAreMadeWholeAtEachStepAndJoinTheScore)
{
    auto team = MakeTeam(3, {1, 2});
    // The total is made whole after each amount, with halves going to the even number. 0.5 becomes
    // 0, and another 0.5 becomes 0 again. 1.5 becomes 2, and 1 more makes 3, where rounding the
    // sum 2.5 once would give 2.
    struct Case {
        std::vector<double> amounts;
        double total;
    };
    for (const Case& k : std::vector<Case>{{{0.5, 0.5}, 0}, {{1.5, 1}, 3}, {{-2.5}, -2}, {{}, 0}}) {
        team->ClearAdjustments();
        for (const double amount : k.amounts)
            EXPECT_TRUE(team->ApplyAdjustment(0, amount));
        EXPECT_DOUBLE_EQ(team->AdjustmentsTotal(), k.total);
        // An adjustment that rounds away still counts: two of 0.5 leave a total of 0 and a count
        // of 2.
        EXPECT_EQ(team->AdjustmentsCount(), static_cast<int>(k.amounts.size()));
    }
    EXPECT_FALSE(team->ApplyAdjustment(1, 4)) << "only the final score is adjusted";
    EXPECT_EQ(team->AdjustmentsCount(), 0);
    EXPECT_FALSE(team->GetAdjustment(1));

    team->ApplyAdjustment(0, 1.5);
    team->ApplyAdjustment(0, 1);
    // Adjustments are numbered from 1 in the order they were made, so number 2 is the plain 1.
    EXPECT_EQ(*team->GetAdjustment(2), 1);
    Played(1, Against(5, 1, 4));
    Played(2, Against(5, 1, 4));
    cIntegerList threesomes;
    team->ScoreUp(threesomes);
    // Both pairs won 4, so the match is 4, and the adjustments of 1.5 and 1 add 3.
    EXPECT_DOUBLE_EQ(team->GetSessionScore(1, true)->RankingScore(), 4 + 3);
    EXPECT_DOUBLE_EQ(team->GetSessionScore(1, false)->RankingScore(), 4 + 3);
}

TEST_F(TeamScoringTest, LevelTeamsTakeTheirHeadToHeadResults)
{
    // 3 beat 5 by 12-3 and lost to 7 by 3-12; 5 beat 7 by 9: all three finish level.
    auto three = MakeTeam(3, {1});
    auto five = MakeTeam(5, {2});
    auto seven = MakeTeam(7, {4});
    Played(1, {{5, 12}, {5, -3}, {7, 3}, {7, -12}});
    Played(2, {{3, 3}, {3, -12}, {7, 9}});
    Played(4, {{3, 12}, {3, -3}, {5, -9}});
    cIntegerList threesomes;
    // All three teams are scored before any tie is resolved, since resolving one compares the
    // scores of both teams.
    for (const auto& team : {three, five, seven})
        team->ScoreUp(threesomes);
    const RankingDataPtr event = three->GetSessionScore(1, true);
    ASSERT_TRUE(event);
    // Team 3 has 12 - 3 + 3 - 12 = 0 and team 5 has 3 - 12 + 9 = 0, so their scores start equal.
    ASSERT_DOUBLE_EQ(event->RankingScore(), five->GetSessionScore(1, true)->RankingScore());
    // Only the event score is moved, by an amount small enough that the two teams still count as
    // level.
    event->SetRankingScore(event->RankingScore() + 1e-6);  // level within the tolerance

    three->ResolveRRTie(5, 1);
    // Team 3 won that match 12-3, so 9 is added.
    EXPECT_EQ(event->IMPWithTiers, 9);
    EXPECT_EQ(three->GetSessionScore(1, false)->IMPWithTiers, 9) << "session data with session data";
    // Each call changes only the team it is made on, so team 5 needs its own and gets the
    // opposite, -9.
    five->ResolveRRTie(3, 1);
    EXPECT_EQ(five->GetSessionScore(1, true)->IMPWithTiers, -9);
    // Team 3 lost this match 3-12, so -9 joins the 9 already there.
    three->ResolveRRTie(7, 1);
    EXPECT_EQ(event->IMPWithTiers, 0) << "level with both, the two results cancel";

    // Not level: nothing is added.
    event->SetRankingScore(event->RankingScore() + 1e-4);
    // The event score is now off by about 1e-4, more than the tolerance allows.
    three->ResolveRRTie(5, 1);
    EXPECT_EQ(event->IMPWithTiers, 0);
    // The session scores were never moved and are still level, so the session figure, back at 0
    // after the match with team 7, takes the 9 again.
    EXPECT_EQ(three->GetSessionScore(1, false)->IMPWithTiers, 9);
}

TEST_F(TeamScoringTest, EarlierSessionsAndScoringAnEarlierSessionAgain)
{
    Sessions(2);
    auto team = MakeTeam(3, {1, 2});
    Played(1, {{5, 4}, {5, 2}});
    Played(2, {{5, 4}, {5, 2}});
    cIntegerList threesomes;
    team->ScoreUp(threesomes);
    EXPECT_EQ(team->IMPInEarlierSessions(), 0) << "session 1 has no earlier sessions";
    // The current session must change before the boards are given, because Played records
    // opponents under that session.
    result->SetCurrentSession(2);
    Seat(2, 1, 1, 8);
    Played(1, Against(5, 1, 1));
    Played(2, Against(5, 1, 1));
    team->ScoreUp(threesomes);
    // The average of two pairs with 4 + 2 each is 6.
    EXPECT_EQ(team->IMPInEarlierSessions(), 6);
    EXPECT_EQ(team->VPInEarlierSessions(), 0);
    // The 6 from session 1 and the 1 from session 2.
    EXPECT_DOUBLE_EQ(team->GetSessionScore(2, true)->RankingScore(), 7) << "the event to date";

    result->SetCurrentSession(1);
    // The event to date of session 2 was built on the old session 1, so scoring session 1 again
    // discards it.
    team->ScoreUp(threesomes);
    EXPECT_TRUE(team->GetSessionScore(1, true));
    EXPECT_FALSE(team->GetSessionScore(2, true)) << "session 2 waits to be scored again";
}

// Each scoring run applies its own session's adjustments: the event to date carries
// every session's once, a session's own score only its own, and the team's IMPs of a
// session or of the event (as the team ranking list prints them) the same.
TEST_F(TeamScoringTest, EachSessionsAdjustmentsCountOnceInTheEventToDate)
{
    Sessions(2);
    result->SetBasicScoringMethod(BasicScoring::kTeamsImps);
    // The event's two teams (pairs 1 and 2, 3 and 4): team 1 is given +5 in session 1,
    // team 2 in session 2; each scores 6 IMPs in session 1 and 2 in session 2.
    const std::map<int, TeamPtr> teams{{1, competition->Team(1)}, {2, competition->Team(2)}};
    cIntegerList threesomes;
    for (const int s : {1, 2}) {
        result->SetCurrentSession(s);
        // Session 1 was seated by the set-up; session 2 has to be seated here.
        if (s == 2)
            Seat(2, 1, 1, 8);
        // The key serves twice: it is the team's number and the session in which that team gets
        // its +5.
        for (const auto& [adjusted, team] : teams) {
            // ScoreUp applies whatever adjustments the team holds at that moment, so those of
            // session 1 must be gone before session 2 is scored.
            team->ClearAdjustments();
            if (s == adjusted)
                team->ApplyAdjustment(0, 5);
            const cIntegerList members = team->MemberNumbers();
            // Two boards of 3 IMPs make 6 in session 1, and two of 1 make 2 in session 2, for both
            // pairs alike.
            for (const int pair : members.items())
                Played(pair, Against(5, 2, s == 1 ? 3 : 1));
            team->ScoreUp(threesomes);
        }
    }
    for (const auto& [adjusted, team] : teams) {
        SCOPED_TRACE(testing::Message() << "+5 in session " << adjusted);
        const double own1 = 6 + (adjusted == 1 ? 5 : 0);
        const double own2 = 2 + (adjusted == 2 ? 5 : 0);
        // 13 for both teams, whichever session held the adjustment; counting it twice would give
        // 18.
        EXPECT_DOUBLE_EQ(team->GetSessionScore(2, true)->RankingScore(), 6 + 2 + 5);
        EXPECT_DOUBLE_EQ(team->GetSessionScore(1, true)->RankingScore(), own1);
        EXPECT_DOUBLE_EQ(team->GetSessionScore(2, false)->RankingScore(), own2);
        const CompetitorPtr scorer = team->ScoringMember(2);
        ASSERT_TRUE(scorer);
        EXPECT_DOUBLE_EQ(scorer->TeamIMPs(1), own1);
        EXPECT_DOUBLE_EQ(scorer->TeamIMPs(2), own2);
        // -1 asks for the whole event rather than a single session.
        EXPECT_DOUBLE_EQ(scorer->TeamIMPs(-1), 6 + 2 + 5);
    }
}

TEST_F(TeamScoringTest, ABoardsLinesOfTheTeamAreThoseHoldingItsPairs)
{
    auto team = MakeTeam(3, {1, 4, 9, 11});
    // Lines are numbered from 1: pair 1 is on the first, 4 on the second and 9 on the fourth,
    // while 11 is on none.
    FakeBoard& board = AddBoard(1, 0, 1, {{1, 2}, {3, 4}, {5, 6}, {7, 9}});
    EXPECT_EQ(team->ScoreLinesOnBoard(board).items(), (std::vector<qint16>{1, 2, 4}))
        << "a member is found in either seat; one without a line adds nothing";

    // Forced Mitchell: the North-South and East-West pairs of the team's number.
    competition->SetForcedMitchell(true);
    board.splitNumbering = true;
    board.lines = {{5, 3}, {3, 5}, {4, 4}, {1, 2}};
    EXPECT_EQ(team->ScoreLinesOnBoard(board).items(), (std::vector<qint16>{1, 2}));
    board.lines = {{5, 6}};
    EXPECT_EQ(team->ScoreLinesOnBoard(board).Count(), 0);
}

// ---- The pay-to-play report --------------------------------------------------------------------

class TeamReportTest : public TeamScoringTest {
protected:
    TeamReportSeams seams;

    void SetUp() override
    {
        TeamScoringTest::SetUp();
        // This stub prints the numbers it is given, so a test can see which board, box, session,
        // section and team the report asked for.
        seams.boardElement = [](QString& out, int board, int box, int session, int section, const QString& indent,
                                int team) {
            out +=
                indent
                + QStringLiteral("<BOARD %1 %2 %3 %4 %5/>\r\n").arg(board).arg(box).arg(session).arg(section).arg(team);
        };
    }

    // Teams 3, 5, 7 and 9 of one pair each; team 3 wins all three of its matches by
    // 20, 10 and 1 IMPs.
    std::vector<std::shared_ptr<CompetitionTeam>> ThreeMatches()
    {
        std::vector<std::shared_ptr<CompetitionTeam>> teams{MakeTeam(3, {1}), MakeTeam(5, {3}), MakeTeam(7, {5}),
                                                            MakeTeam(9, {7})};
        // The three matches take one board each: board 1 against team 5, board 2 against 7 and
        // board 3 against 9.
        Played(1, {{5, 20}, {7, 10}, {9, 1}});
        Played(3, {{3, -20}});
        // Boards with opponent 0 fill the places before the real match, so it falls on the same
        // board number as in pair 1's results.
        Played(5, {{0, 0}, {3, -10}});
        Played(7, {{0, 0}, {0, 0}, {3, -1}});
        // The pairs' own figures are worked out before their teams are scored from them.
        for (const int pair : {1, 3, 5, 7})
            Pair(pair)->CalculateSpecialPercentagesAndScore(0);
        cIntegerList threesomes;
        for (const auto& team : teams)
            team->ScoreUp(threesomes);
        return teams;
    }

    // Splitting text that ends in CR LF leaves an empty last piece, which is checked and removed.
    // The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    static QStringList Lines(const QString& out)
    {
        QStringList lines = out.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString()) << "every line ends CR LF";
        return lines;
    }
};

TEST_F(TeamReportTest, AnUnscoredTeamWritesItsEscapedNameAndNothingElse)
{
    auto team = MakeTeam(3, {1, 2});
    // The name holds the characters that XML reserves, so a missing escape would show in the first
    // line.
    team->SetName(QStringLiteral("A&B <C> \"D\""));
    QString out;
    team->OutputP2PInfo(out, -1, 1, QStringLiteral("    "), seams);
    EXPECT_EQ(Lines(out), (QStringList{"    <TEAM TEAM_ID=\"3\" TEAM_NAME=\"A&amp;B &lt;C&gt; &quot;D&quot;\">",
                                       "      <ADJUSTMENT/>", "      <HANDICAP/>", "    </TEAM>"}));
    QString matches;
    // An unscored team has no matches to list, so nothing at all is appended.
    team->OutputP2PMatchInfo(matches, -1, 1, QStringLiteral("    "), seams);
    EXPECT_EQ(matches, QString());
}

TEST_F(TeamReportTest, TheTeamElementCarriesScoresPlaceAndPlayers)
{
    const auto teams = ThreeMatches();
    // With this value the report includes the players' club numbers; the value 1 further down
    // leaves them out.
    registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 2);
    Pair(1)->Player1Name = QStringLiteral("Ann Ash");
    Pair(1)->SetPlayer1ID(123);
    const RankingDataPtr event = teams[0]->GetSessionScore(1, true);
    // No ranking is run here, so the place is set by hand on the event data.
    event->SetPosition(true, 3);
    // Two teams on the same score turn the place from "3" into "3=".
    event->SetNumberOnThisScore(true, 2);
    seams.rateable = true;
    QString out;
    teams[0]->OutputP2PInfo(out, -1, 1, QStringLiteral("  "), seams);
    const QStringList lines = Lines(out);
    EXPECT_FALSE(out.contains(QStringLiteral("CARRY_FORWARD"))) << "nothing carried forward";
    EXPECT_TRUE(lines.contains(QStringLiteral("    <TOTAL_SCORE>31</TOTAL_SCORE>"))) << out.toStdString();
    // The 31 IMPs over three matches.
    EXPECT_TRUE(lines.contains(QStringLiteral("    <AVERAGE_SCORE>10.3333</AVERAGE_SCORE>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    <PLACE>3=</PLACE>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    <WINS_OR_DRAWS>3</WINS_OR_DRAWS>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("      <DIRECTION>NS</DIRECTION>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("      <PLAYER RATEABLE=\"Y\">")));
    EXPECT_TRUE(lines.contains(QStringLiteral("        <PLAYER_NAME>Ann Ash</PLAYER_NAME>")));
    // Two occurrences are the opening and closing tags of a single element.
    EXPECT_EQ(out.count(QStringLiteral("CLUB_ID_NUMBER")), 2) << "only the player with an id";
    EXPECT_TRUE(lines.contains(QStringLiteral("        <CLUB_ID_NUMBER>123</CLUB_ID_NUMBER>")));

    registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
    event->SetNumberOnThisScore(true, 1);
    QString plain;
    teams[0]->OutputP2PInfo(plain, 1, 1, QStringLiteral("  "), seams);
    EXPECT_FALSE(plain.contains(QStringLiteral("CLUB_ID_NUMBER")));
    EXPECT_TRUE(Lines(plain).contains(QStringLiteral("    <PLACE>3</PLACE>")));
}

TEST_F(TeamReportTest, EachMatchIsWrittenOnceUnderTheLowerNumberedTeam)
{
    const auto teams = ThreeMatches();
    QString three;
    teams[0]->OutputP2PMatchInfo(three, -1, 1, QStringLiteral("  "), seams);
    const QStringList lines = Lines(three);
    // Team 3 has the lowest number of the four, so all three of its matches are written here.
    EXPECT_EQ(three.count(QStringLiteral("<MATCH>")), 3);
    EXPECT_EQ(
        lines.mid(0, 9),
        (QStringList{"  <MATCH>", "    <TEAM>3</TEAM>", "    <OPPOSING_TEAM>5</OPPOSING_TEAM>",
                     "    <START_BOARD_NUMBER>1</START_BOARD_NUMBER>", "    <END_BOARD_NUMBER>1</END_BOARD_NUMBER>",
                     "    <TEAM_SCORE>20</TEAM_SCORE>", "    <OPPOSING_TEAM_SCORE>-20</OPPOSING_TEAM_SCORE>",
                     "    <BOARD 1 0 1 0 3/>", "  </MATCH>"}));
    // Asked for session 1 alone, where team 5's only match is the one against team 3.
    QString five;
    teams[1]->OutputP2PMatchInfo(five, 1, 1, QStringLiteral("  "), seams);
    EXPECT_EQ(five, QString()) << "team 5's match against 3 is team 3's to write";

    // The report as a whole reads as XML.
    QString report = QStringLiteral("<PARTICIPANTS>\r\n");
    for (const auto& team : teams)
        team->OutputP2PInfo(report, -1, 1, QStringLiteral("  "), seams);
    report += QStringLiteral("</PARTICIPANTS>\r\n");
    for (const auto& team : teams)
        team->OutputP2PMatchInfo(report, -1, 1, QString(), seams);
    // The stub's board elements hold bare numbers, which are not valid XML, so they are replaced
    // before parsing. The outer element is needed because the participants and the matches would
    // otherwise leave more than one root.
    QXmlStreamReader xml(
        QStringLiteral("<EVENT>")
        + report.replace(QRegularExpression(QStringLiteral("<BOARD [^/]*/>")), QStringLiteral("<BOARD/>"))
        + QStringLiteral("</EVENT>"));
    // The reader finds errors only as it advances, and atEnd also becomes true on an error, so the
    // loop ends either way.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

}  // namespace
}  // namespace qm
