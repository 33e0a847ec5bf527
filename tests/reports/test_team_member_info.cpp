// The team member tally of a team's score card: points rounded half to even onto the
// match's and the card's IMPs, kept across boards, the match tally cleared alone.

#include "program/competition/Result.h"
#include "program/reports/ReportTeamMemberInfo.h"
#include "tests/scoring/DriverFixture.h"

namespace qm {
namespace {

// Checks how a member's points reach two IMP tallies and which call clears what. SetPoints adds to
// both tallies and replaces the value that Points returns; NewBoard empties the board's fields and
// NewMatch the match tally, while the card's tally has to outlive both.
TEST(ReportTeamMemberInfo, PointsGoOntoBothTalliesRoundedHalfToEven)
{
    struct Case {
        double points;
        int forImps, against;
    };
    // A tie goes to the even number, so 2.5 gives 2 but 3.5 gives 4. The sign picks the side: -2.5
    // counts as 2 against.
    const Case cases[] = {{2.5, 2, 0}, {3.5, 4, 0}, {-1, 0, 1}, {0, 0, 0}, {-2.5, 0, 2}};
    for (const Case& c : cases) {
        cReportTeamMemberInfo member;
        member.SetPoints(c.points);
        EXPECT_EQ(member.Points(), c.points);
        EXPECT_EQ(member.MatchContribution.IMPFor(), c.forImps) << c.points;
        EXPECT_EQ(member.MatchContribution.IMPAgainst(), c.against) << c.points;
        EXPECT_EQ(member.ResultContribution.IMPFor(), c.forImps) << c.points;
        EXPECT_EQ(member.ResultContribution.IMPAgainst(), c.against) << c.points;
    }
}

class TeamMemberInfoTest : public DriverFixture {};

TEST_F(TeamMemberInfoTest, BoardsAndMatchesClearOnlyTheirOwnParts)
{
    cReportTeamMemberInfo member;
    member.WhereSat = 1;
    member.ContractEtc = QStringLiteral("4S=");
    member.Score = QStringLiteral("420");
    member.Opponent = result.MakeSureCompetitorExists(3, true);
    member.SetPoints(3);
    // The two calls are not netted: the tallies now stand at 3 for and 1 against, while Points
    // reads -1.
    member.SetPoints(-1);
    EXPECT_TRUE(member.PlayedThisBoard());

    member.NewBoard();
    EXPECT_FALSE(member.PlayedThisBoard());
    EXPECT_TRUE(member.ContractEtc.isEmpty());
    EXPECT_TRUE(member.Score.isEmpty());
    EXPECT_EQ(member.Opponent, nullptr);
    EXPECT_EQ(member.Points(), -1) << "a board not played still reads the last points";

    member.NewMatch();
    EXPECT_TRUE(member.MatchContribution.IsZero());
    EXPECT_EQ(member.ResultContribution.IMPFor(), 3);
    EXPECT_EQ(member.ResultContribution.IMPAgainst(), 1);
}

}  // namespace
}  // namespace qm
