// A pair's teams matches: the match results built from the opponents and IMPs of its
// boards, the IMPs won and lost, and the count of matches won and drawn.
#include "program/foundation/Keys.h"
#include "tests/competition/test_scores_fixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

class TeamMatchesTest : public ScoresTest {
protected:
    // Boards 1-4 against team 3 and 5-8 against team 5, with the IMPs given.
    CompetitorPtr TwoMatches(const std::vector<double>& imps)
    {
        std::vector<BoardScore> boards;
        for (size_t b = 0; b < imps.size(); ++b)
            boards.push_back(BoardScore{10171, imps[b], 0});
        CompetitorPtr c = Boards(1, boards);
        for (int b = 1; b <= static_cast<int>(imps.size()); ++b)
            c->SetOpponents(b, 1, b <= 4 ? 3 : 5);
        return c;
    }
    static const cMatchResult& Match(const CompetitorPtr& c, int team)
    {
        const MatchResultPtr* match = c->MatchResults(1).find(NumberKey(team, 0));
        if (!match)
            throw std::logic_error("no match against the team");
        return **match;
    }
};

TEST_F(TeamMatchesTest, EachOpposingTeamGetsOneMatchOfItsBoards)
{
    competition->SetFormat(false, false, 2, 0);
    CompetitorPtr c = TwoMatches({2.5, 3.5, -1, 0, 5, -6, 0, 0});
    c->DoFinalTeamsScoring();
    ASSERT_EQ(c->MatchResults(1).size(), 2);
    const cMatchResult& first = Match(c, 3);
    EXPECT_EQ(first.MatchLength, 4);
    EXPECT_EQ(first.LastBoardInMatch, 4);
    EXPECT_EQ(first.OpposingTeam, 3);
    EXPECT_EQ(first.IMPPlus, 6) << "2.5 adds 2 and 3.5 adds 4";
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
    EXPECT_EQ(Match(c, 5).MatchLength, 3);
    EXPECT_EQ(Match(c, 5).LastBoardInMatch, 7);
    EXPECT_EQ(Match(c, 3).IMPPlus, 6);
}

TEST_F(TeamMatchesTest, IMPsWonAndLostAddUpTheRankingsMatches)
{
    competition->SetFormat(false, false, 2, 0);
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
    const std::vector<Case> cases{{"0/2,12/4", "", "1/1"},
                                  {"", "", "0/0"},
                                  {"", "3/2,0/2", "1/1"},
                                  {"5/2", "0/3", "1/1"},
                                  {"x/2,7/1", "", "1/0"}};
    for (const Case& k : cases) {
        const RankingDataPtr ranking = c->RankingScore(1);
        ranking->MatchesWon = QString::fromLatin1(k.matches);
        ranking->ThreesomesWon = QString::fromLatin1(k.threesomes);
        EXPECT_EQ(c->WonDrawn(1), QString::fromLatin1(k.wonDrawn)) << k.matches << " | " << k.threesomes;
    }
}

TEST_F(TeamMatchesTest, InSwissPairsFiftyIsTheDraw)
{
    auto movement = Seat(1, 1, 1, 4);
    movement->swissPairs = true;
    ASSERT_TRUE(competition->IsSwissPairs());
    CompetitorPtr c = Boards(1, Same(2, 0));
    c->RankingScore(1)->MatchesWon = QStringLiteral("50/1,61/2");
    EXPECT_EQ(c->WonDrawn(1), QStringLiteral("1/1"));
}

}  // namespace
}  // namespace qm
