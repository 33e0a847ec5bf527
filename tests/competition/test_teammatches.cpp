// A pair's teams matches: the match results built from the opponents and IMPs of its
// boards, the IMPs won and lost, and the count of matches won and drawn.
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/Keys.h"
#include "tests/competition/test_scores_fixture.h"
#include "tests/support/Teams.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Builds one pair's session in which the opposing team changes after board 4. Scoring groups the
// boards by opposing team, and the matches are then looked up by that team's number.
class TeamMatchesTest : public ScoresTest {
protected:
    // Boards 1-4 against team 3 and 5-8 against team 5, with the IMPs given.
    CompetitorPtr TwoMatches(const std::vector<double>& imps)
    {
        // The vector counts from 0 and the boards from 1, so imps[0] belongs to board 1.
        std::vector<BoardScore> boards;
        for (size_t b = 0; b < imps.size(); ++b)
            boards.push_back(BoardScore{10171, imps[b], 0});
        CompetitorPtr c = Boards(1, boards);
        // Without an opponent a board joins no match, so each one is given a team here: board,
        // session, then team.
        for (int b = 1; b <= static_cast<int>(imps.size()); ++b)
            c->SetOpponents(b, 1, b <= 4 ? 3 : 5);
        return c;
    }
    // The reference points into the results held by the competitor. Scoring builds them afresh, so
    // the tests call this again after a rescore rather than keep an earlier reference.
    static const cMatchResult& Match(const CompetitorPtr& c, int team)
    {
        const MatchResultPtr* match = c->MatchResults(1).find(NumberKey(team, 0));
        // A missing match ends the test with a readable error instead of following a null pointer.
        if (!match)
            throw std::logic_error("no match against the team");
        return **match;
    }
};

TEST_F(TeamMatchesTest, EachOpposingTeamGetsOneMatchOfItsBoards)
{
    competition->SetFormat(false, false, 2, 0);
    // The first four boards go to team 3 and the last four to team 5, so the sums are 6 and 1
    // against team 3, and 5 and 6 against team 5.
    CompetitorPtr c = TwoMatches({2.5, 3.5, -1, 0, 5, -6, 0, 0});
    c->DoFinalTeamsScoring();
    ASSERT_EQ(c->MatchResults(1).size(), 2);
    const cMatchResult& first = Match(c, 3);
    EXPECT_EQ(first.MatchLength, 4);
    EXPECT_EQ(first.LastBoardInMatch, 4);
    EXPECT_EQ(first.OpposingTeam, 3);
    // Halves are rounded to the even number board by board: 2.5 gives 2 and 3.5 gives 4. Rounding
    // halves up would make 3 and 4, a total of 7.
    EXPECT_EQ(first.IMPPlus, 6) << "2.5 adds 2 and 3.5 adds 4";
    // Lost IMPs are kept as a positive amount: the board of -1 adds 1 here and takes nothing from
    // IMPPlus.
    EXPECT_EQ(first.IMPMinus, 1);
    const cMatchResult& second = Match(c, 5);
    EXPECT_EQ(second.MatchLength, 4);
    EXPECT_EQ(second.LastBoardInMatch, 8);
    EXPECT_EQ(second.IMPPlus, 5);
    EXPECT_EQ(second.IMPMinus, 6);
    EXPECT_EQ(c->BoardsPlayedAgainstTeam(5, 1).items(), (std::vector<qint16>{5, 6, 7, 8}));

    // Rescoring starts afresh; a board without an opponent makes no match.
    c->SetOpponents(8, 1, 0);
    c->DoFinalTeamsScoring();
    // Board 8 has lost its opponent, which leaves boards 5, 6 and 7.
    EXPECT_EQ(Match(c, 5).MatchLength, 3);
    EXPECT_EQ(Match(c, 5).LastBoardInMatch, 7);
    // Still 6: a second scoring that added to the old matches would give 12.
    EXPECT_EQ(Match(c, 3).IMPPlus, 6);
}

TEST_F(TeamMatchesTest, IMPsWonAndLostAddUpTheRankingsMatches)
{
    competition->SetFormat(false, false, 2, 0);
    // These boards come to 4 won and 7 lost, deliberately different from the matches put in the
    // ranking below.
    CompetitorPtr c = TwoMatches({4, 0, 0, 0, -7, 0, 0, 0});
    const RankingDataPtr ranking = c->RankingScore(1);
    ranking->MatchResults = std::make_shared<MatchResultCollection>();
    auto won = std::make_shared<cMatchResult>();
    won->IMPPlus = 15;
    won->IMPMinus = 3;
    auto lost = std::make_shared<cMatchResult>();
    lost->IMPPlus = 2;
    lost->IMPMinus = 9;
    ranking->MatchResults->add(NumberKey(3, 0), won);
    ranking->MatchResults->add(NumberKey(5, 0), lost);
    // 15 + 2 = 17 won and 3 + 9 = 12 lost, so the figures come from the ranking's matches and not
    // from the boards.
    EXPECT_EQ(c->TeamIMPPlus(1), 17);
    EXPECT_EQ(c->TeamIMPMinus(1), 12);
    EXPECT_EQ(c->TeamIMPPlus(-1), 17) << "one session: the event is that session";
}

TEST_F(TeamMatchesTest, WonAndDrawnCountTheMatchScores)
{
    competition->SetFormat(false, false, 2, 0);
    CompetitorPtr c = Boards(1, Same(2, 0));
    struct Case {
        const char* matches;
        const char* threesomes;
        const char* wonDrawn;
    };
    // The number before the slash decides: above zero is a win, zero a draw. In "0/2,12/4" the 0
    // is drawn and the 12 won, giving "1/1". Threesomes are counted together with the matches, and
    // an entry that is not a number, like "x/2", counts as neither.
    const std::vector<Case> cases{{"0/2,12/4", "", "1/1"},
                                  {"", "", "0/0"},
                                  {"", "3/2,0/2", "1/1"},
                                  {"5/2", "0/3", "1/1"},
                                  {"x/2,7/1", "", "1/0"}};
    for (const Case& k : cases) {
        const RankingDataPtr ranking = c->RankingScore(1);
        // Both strings are overwritten in every pass, since the ranking object is shared by the
        // cases.
        ranking->MatchesWon = QString::fromLatin1(k.matches);
        ranking->ThreesomesWon = QString::fromLatin1(k.threesomes);
        EXPECT_EQ(c->WonDrawn(1), QString::fromLatin1(k.wonDrawn)) << k.matches << " | " << k.threesomes;
    }
}

TEST_F(TeamMatchesTest, InSwissPairsFiftyIsTheDraw)
{
    auto movement = Seat(1, 1, 1, 4);
    // The flag on the movement is what makes the competition report Swiss pairs, as the next line
    // makes sure.
    movement->swissPairs = true;
    ASSERT_TRUE(competition->IsSwissPairs());
    CompetitorPtr c = Boards(1, Same(2, 0));
    // With 50 as the draw, 50 is drawn and 61 won. Compared with zero, both would be wins and the
    // result "2/0".
    c->RankingScore(1)->MatchesWon = QStringLiteral("50/1,61/2");
    EXPECT_EQ(c->WonDrawn(1), QStringLiteral("1/1"));
}

// ---- The pair's team ----------------------------------------------------------------------

class PairTeamTest : public TeamMatchesTest {
protected:
    // Team 3 holding pairs 1 and 2 of a two-pair teams event.
    CompetitionTeam& TeamThree(const QString& name = QString(), double adjustments = 0)
    {
        competition->SetFormat(false, false, 2, 0);
        // The list has to be emptied after SetFormat, which fills it.
        competition->AllTeams = {};  // not the two teams the format makes
        auto team = MakeTeam(*competition, 3, {1, 2}, name);
        if (adjustments != 0)
            team->ApplyAdjustment(0, adjustments);
        competition->AddTeam(team);
        // The reference outlives the local pointer because the competition's list shares ownership
        // of the team.
        return *team;
    }
    // A ranking of one session holding the given matches (IMPs for, against; VPs).
    static void Ranked(const CompetitorPtr& c, int session, const std::vector<std::array<int, 3>>& matches)
    {
        const RankingDataPtr ranking = c->RankingScore(session);
        ranking->MatchResults = std::make_shared<MatchResultCollection>();
        // Made-up opponents count up from 10, which keeps the keys distinct and away from teams 3
        // and 4 of the tests.
        int opponent = 10;
        for (const auto& m : matches) {
            auto match = std::make_shared<cMatchResult>();
            match->IMPPlus = static_cast<qint16>(m[0]);
            match->IMPMinus = static_cast<qint16>(m[1]);
            match->VPScore = m[2];
            match->OpposingTeam = static_cast<qint16>(opponent);
            // The increment comes after the key is made, so the key and OpposingTeam carry the
            // same number.
            ranking->MatchResults->add(NumberKey(opponent++, 0), match);
        }
    }
};

TEST_F(PairTeamTest, TheTeamNamesThePair)
{
    TeamThree(QStringLiteral("Reds"));
    CompetitorPtr c = Pair(2);
    ASSERT_TRUE(c->Team());
    EXPECT_EQ(c->Team()->TeamNo(), 3);
    EXPECT_EQ(c->TeamName(false), QStringLiteral("Reds"));
    EXPECT_EQ(Pair(7)->TeamName(false), QStringLiteral("Unknown team"));
    EXPECT_FALSE(Pair(7)->Team());

    // The member list is not touched, but the pair must stop seeing its team, and its team name
    // falls back to its own name.
    competition->NoLongerTeams();
    EXPECT_FALSE(c->Team()) << "outside teams events a pair has no team";
    EXPECT_EQ(c->TeamName(false), c->Name(false, false, false));
}

TEST_F(PairTeamTest, AnUnnamedTeamIsCalledByItsNumber)
{
    competition->SetFormat(false, true, 2, 0);
    ASSERT_TRUE(competition->ForcedMitchell());
    // The team needs no member list: in a forced Mitchell, pair 3 belongs to team 3 by its number.
    competition->AddTeam(MakeTeam(*competition, 3, {}));
    EXPECT_EQ(Pair(3)->TeamName(false), QStringLiteral("Team 3"));
}

TEST_F(PairTeamTest, TeamIMPsAddTheAdjustmentsOnlyWhenTeamsRankOnIMPs)
{
    TeamThree(QString(), 3);
    CompetitorPtr c = Pair(1);
    // IMPs come to 12 - 5 + 2 - 9 = 0 and VPs to 15 + 6 = 21. With zero IMPs, the adjustment of 3
    // is all that TeamIMPs shows.
    Ranked(c, 1, {{12, 5, 15}, {2, 9, 6}});
    result->SetBasicScoringMethod(BasicScoring::kTeamsImps);
    EXPECT_EQ(c->TeamIMPs(1), 0 + 3);
    EXPECT_EQ(c->TeamIMPs(-1), c->TeamIMPs(1)) << "one session: the event is that session";
    EXPECT_EQ(c->VictoryPts(1), 21) << "IMP-ranked teams leave the VPs unadjusted";
    EXPECT_EQ(c->VictoryPts(-1), 21);
}

TEST_F(PairTeamTest, APairInNoTeamHasNoAdjustmentsAndIsNotedOnce)
{
    TeamThree();
    CompetitorPtr c = Pair(7);
    Ranked(c, 1, {{12, 5, 15}});
    // Ranking on IMPs is what makes the total ask for the team's adjustments, and so notice that
    // pair 7 has no team.
    result->SetBasicScoringMethod(BasicScoring::kTeamsImps);
    EXPECT_EQ(c->TeamIMPs(1), 7);
    EXPECT_EQ(c->TeamIMPs(-1), 7);
    // TeamIMPs has been called twice by now, for the session and for the event, yet the note
    // appears once.
    ASSERT_EQ(anomalies.ItemCount(), 1);
    EXPECT_EQ(anomalies.Items()[0].text, QStringLiteral("Pair 7 belongs to no team"));
    EXPECT_EQ(anomalies.Items()[0].seriousness, 30);
}

TEST_F(PairTeamTest, PairsOfATeamRankAsTheTeam)
{
    TeamThree();
    // Team 4 has a name and team 3 has none, so the list shows both forms.
    competition->AddTeam(MakeTeam(*competition, 4, {5}, QStringLiteral("Blues")));
    result->ResetSessionScoringInfo(1);
    auto pool = std::make_shared<RankingPool>();
    // One pair of each team goes into the pool, followed by pair 7, which belongs to none.
    AtPercent(1, 70)->SetRankInPool(*pool, false, true);
    AtPercent(5, 60)->SetRankInPool(*pool, false, true);
    AtPercent(7, 50)->SetRankInPool(*pool, false, true);
    result->SessionInfo(1).OverallRanking = pool;
    const auto lines = result->GetRankingListStrings(false);
    ASSERT_TRUE(lines);
    std::vector<QStringList> got;
    for (const cRankingListStrings& l : *lines)
        got.push_back({l.CompetitorNo, l.Names});
    // Pairs with a team are listed under the team's number with a T in front; pair 7 keeps its
    // plain pair number.
    EXPECT_EQ(got, (std::vector<QStringList>{{"T3", "Team 3"}, {"T4", "Blues"}, {"7", "Unknown team"}}));
}

TEST_F(PairTeamTest, VictoryPointsOfTeamsRankedOnThemCarryTheAdjustments)
{
    TeamThree(QString(), 2);
    CompetitorPtr c = Pair(1);
    Ranked(c, 1, {{12, 5, 15}, {2, 9, 6}});
    result->SetBasicScoringMethod(BasicScoring::kTeamsVps);
    // 15 + 6 + 2 = 23: the adjustment now goes to the VPs, while the IMPs stay at 7 - 7 = 0.
    EXPECT_EQ(c->VictoryPts(1), 23);
    EXPECT_EQ(c->TeamIMPs(1), 0) << "VP-ranked teams leave the IMPs unadjusted";
}

TEST_F(PairTeamTest, SwissPairsTakeVictoryPointsFromTheSessionPercentage)
{
    const StandardVpScales scales;
    StandardVictoryPoints vps(*result, scales);
    auto movement = Seat(1, 1, 1, 4);
    movement->swissPairs = true;
    // 68.75 and 31.25 lie equally far from 50, at 18.75 to either side, and mark the two ends, 20
    // and 0. The third value lies just above the middle.
    for (const auto& [percent, points] : std::vector<std::pair<double, int>>{{68.75, 20}, {31.25, 0}, {50.75, 11}}) {
        CompetitorPtr c = AtPercent(2, percent);
        // Each pass starts without a lookup, so the failure is checked before the lookup is
        // attached.
        EXPECT_THROW(c->VictoryPts(1), Error) << "no lookup attached";
        result->services().victoryPoints = &vps;
        EXPECT_EQ(c->VictoryPts(1), points) << percent;
        EXPECT_EQ(c->VictoryPts(-1), points) << percent;
        // The lookup is a local object, while the result belongs to the fixture and lives longer.
        // Detaching it avoids a dangling pointer and prepares the next pass.
        result->services().victoryPoints = nullptr;
    }
}

}  // namespace
}  // namespace qm
