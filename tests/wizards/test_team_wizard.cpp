// The teams movement wizard without its window: the caption, the boards list as the
// option ticks change it, the format each team count allows, and OK's checks and
// the settings it stores.
#include "program/foundation/FigureReaders.h"
#include "program/wizards/TeamWizardState.h"
#include "tests/movements/MovementFixture.h"
#include "tests/support/Scripted.h"
#include "tests/support/Teams.h"

namespace qm {
namespace {

class TeamWizardTest : public MovementTest {
protected:
    ScriptedPrompter prompter;
    TeamWizardState wizard{competition, registry, prompter};

    // A teams event of `teams` teams of `pairs` pairs; the wizard opened on its
    // default draw for a session.
    TeamWizardState& Open(int pairs, int teams, int session = 1, int boards = 24)
    {
        competition.SetFormat(false, false, pairs, teams);
        for (int s = competition.NumberOfSessions() + 1; s <= session; ++s) {
            SessionPtr added;
            competition.AddSession(added);
        }
        cTeamMovementInitialiser draw;
        draw.SessionNo = session;
        draw.SetToDefault(competition, competition.DefaultRoundsPerMatch(-1), false);
        wizard.Initialise(draw, session, 1, boards, false);
        return wizard;
    }

    QStringList Offered() const
    {
        QStringList texts;
        for (const TeamWizardState::BoardsChoice& choice : wizard.BoardsList)
            texts << choice.text;
        return texts;
    }

    static QStringList Steps(int first, int step)
    {
        QStringList texts;
        for (int b = first; b <= 72; b += step)
            texts << QString::number(b);
        return texts;
    }

    int Stored(const char* name, int missing = -1) const
    {
        return registry.GetRegLong(Hive::CurrentUser, kProgramKey, QString::fromLatin1(name), missing);
    }
};

// Opened on a second section, the wizard draws that section's teams, and the team
// list of either section shows its own.
TEST_F(TeamWizardTest, ASecondSectionListsItsOwnTeams)
{
    TwoSectionTeams(competition, 3, false, {1001, 1002});
    cTeamMovementInitialiser draw;
    draw.SectionNo = 2;
    draw.SetToDefault(competition, competition.DefaultRoundsPerMatch(-1), false);
    wizard.Initialise(draw, 1, 2, 24, false);
    EXPECT_EQ(wizard.Draw.Matches.front().Teams, (std::vector<int>{1001, 1002}));
    EXPECT_EQ(wizard.TeamList(), (std::vector<int>{1, 2, 3}));
    wizard.ShowSection(2);
    EXPECT_EQ(wizard.TeamList(), (std::vector<int>{1001, 1002}));
}

TEST_F(TeamWizardTest, OpeningShowsTheCaptionsAndTheMatchLengths)
{
    TeamWizardState& w = Open(2, 6, 2);
    EXPECT_EQ(w.Caption, "Teams Movement Wizard (Teams of 4).");
    EXPECT_EQ(w.DrawCaption, "Draw for 2nd session.");
    EXPECT_EQ(w.OptionsMask(), 0);
    EXPECT_EQ(w.RoundsPerMatch, 2);
    EXPECT_EQ(Offered(), Steps(2, 2));
    EXPECT_EQ(w.BoardsList[static_cast<size_t>(w.BoardsChosen)].value, 24);
    EXPECT_EQ(w.BoardsPrompt, "Boards per match:");
    EXPECT_TRUE(w.FormatChoiceShown);
    EXPECT_FALSE(w.ThreesomesShown);
    EXPECT_EQ(w.HighestBoard, 24);

    // The names-only form names itself so.
    cTeamMovementInitialiser draw = w.Draw;
    w.Initialise(draw, 2, 1, 24, true);
    EXPECT_EQ(w.Caption, "Team Members and Selection (Teams of 4).");
}

TEST_F(TeamWizardTest, TicksChangeTheRoundsAndTheBoardsOffered)
{
    TeamWizardState& w = Open(2, 5);
    EXPECT_TRUE(w.ThreesomesShown);
    w.SetSingleSession(true);
    EXPECT_FALSE(w.AllPlayAll);
    EXPECT_EQ(w.OptionsMask(), 2);
    EXPECT_EQ(w.RoundsPerMatch, 1);
    EXPECT_EQ(Offered(), Steps(2, 1));
    w.SetLongThreesomes(true);
    EXPECT_EQ(Offered(), Steps(1, 1));
    w.SetLongThreesomes(false);

    // Keeping opponents all through makes two pairs play one round a match.
    w.SetAllPlayAll(true);
    EXPECT_FALSE(w.SingleSession);
    EXPECT_EQ(w.RoundsPerMatch, 2);
    w.SetAllPlayAll(false);
    EXPECT_TRUE(w.SingleSession);
    EXPECT_EQ(w.RoundsPerMatch, 1);

    w.SetMoveUp(false);
    EXPECT_FALSE(w.MoveUp3);
    EXPECT_EQ(w.OptionsMask(), 2 | 8 | 16);
}

TEST_F(TeamWizardTest, RoundRobinOffersBoardsInCirculationAndKeepsTheChoice)
{
    // A plain round robin plays a set against each other team, of more sets than that;
    // the four-team layout and a Thurner share every set among all the teams.
    const struct {
        int teams;
        bool thurner;
        const char* first;
        const char* second;
        int secondValue;
    } cases[] = {
        {5, false, "4 (from 5 in circulation)", "8 (from 10 in circulation)", 10},
        {4, false, "3 (3 in circulation)", "6 (6 in circulation)", 6},
        {6, true, "5 (5 in circulation)", "10 (10 in circulation)", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        TeamWizardState& w = Open(2, c.teams);
        w.SelectFormat(true);
        w.SetThurner(c.thurner);
        EXPECT_EQ(w.BoardsPrompt, "Total boards played by each team:");
        ASSERT_GE(w.BoardsList.size(), 2u);
        EXPECT_EQ(w.BoardsList[0].text, c.first);
        EXPECT_EQ(w.BoardsList[1].text, c.second);
        w.ChooseBoards(1);
        EXPECT_EQ(w.Draw.BoardsPerMatch, c.secondValue);
        w.SetThurner(c.thurner);  // refills the list
        EXPECT_EQ(w.BoardsChosen, 1);
        EXPECT_EQ(w.Draw.BoardsPerMatch, c.secondValue);
    }
}

TEST_F(TeamWizardTest, ThurnerNeedsSixTeamsAOrSixAndTwo)
{
    for (const auto& [teams, allowed] : {std::pair{7, false}, {8, true}, {12, true}, {6, true}, {9, false}}) {
        SCOPED_TRACE(teams);
        TeamWizardState& w = Open(2, teams);
        w.SelectFormat(true);
        EXPECT_EQ(w.ThurnerEnabled, allowed);
        w.SetThurner(true);
        EXPECT_TRUE(w.RobinUp);
        EXPECT_FALSE(w.RobinUpEnabled);
        EXPECT_EQ(w.IsThurner(), allowed);
        w.SetThurner(false);
    }
}

TEST_F(TeamWizardTest, OKStoresTheFormatTheTeamCountAllowsAndTheSettings)
{
    TeamWizardState& w = Open(2, 3);
    EXPECT_FALSE(w.FormatChoiceShown);
    EXPECT_EQ(w.FormatText, "Round Robin");
    ASSERT_TRUE(w.Accept());
    EXPECT_TRUE(w.Draw.RoundRobin);

    Open(2, 2);
    EXPECT_EQ(w.FormatText, "Match Play");
    ASSERT_TRUE(w.Accept());
    EXPECT_FALSE(w.Draw.RoundRobin);

    Open(2, 6);
    w.SetSingleSession(true);
    w.SetHighestBoard(12);  // a box holds 24 boards at least
    ASSERT_TRUE(w.Accept());
    EXPECT_FALSE(w.Cancelled);
    EXPECT_EQ(Stored("Team Movement Options"), 2);
    EXPECT_EQ(competition.TeamMovementOptions(), 2);
    EXPECT_EQ(Stored("Available Boards"), 24);
    EXPECT_EQ(w.Draw.MaxBoardsPerBox, 24);
}

TEST_F(TeamWizardTest, ATeamDrawnTwiceIsRefusedAndNothingIsStored)
{
    TeamWizardState& w = Open(2, 6);
    w.SetSingleSession(true);
    w.Draw.Matches[2].Teams = {5, 1};
    prompter.expect(QStringLiteral("Error in team movement"), QStringLiteral("Team 1 is drawn in more than one match."),
                    MsgAnswer::OK);
    EXPECT_FALSE(w.Accept());
    prompter.verifyDone();
    EXPECT_TRUE(w.Cancelled);
    EXPECT_EQ(Stored("Team Movement Options"), -1);
    EXPECT_EQ(Stored("Available Boards"), -1);
}

// OK looks at the boards of the draw: two matches on the same boards in one round
// need duplicated boards, which the director confirms or goes back to change; boards
// two matches play in sets of different sizes are refused.
TEST_F(TeamWizardTest, OKAsksAboutSharedBoardsAndRefusesBoardsOfTwoSizes)
{
    const struct {
        const char* what;
        int teams;
        bool longThreesomes;
        int match;
        const char* boards;
        const char* title;
        const char* text;
        MsgAnswer answer;
        bool accepted;
    } cases[] = {
        {"shared, duplicated", 6, false, 1, "1-24", "Duplicated boards needed",
         "Matches 1 v 2 and 3 v 4 both play boards 1-12 in round 1, which needs duplicated boards.", MsgAnswer::Yes,
         true},
        {"shared, not duplicated", 6, false, 1, "1-24", "Duplicated boards needed",
         "Matches 1 v 2 and 3 v 4 both play boards 1-12 in round 1", MsgAnswer::No, false},
        {"two sizes", 5, true, 1, "1-72", "Error in team movement",
         "Matches 1 v 2 and 3 v 4 v 5 play boards 1-12 and 1-24, which overlap in sets of different sizes.",
         MsgAnswer::OK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TeamWizardState& w = Open(2, c.teams);
        w.SetLongThreesomes(c.longThreesomes);
        w.SetHighestBoard(99);
        ASSERT_EQ(w.Draw.BoardsPerMatch, 24);
        w.Draw.Matches[static_cast<size_t>(c.match)].BoardSetsFromBoards(
            *ReadNumberList(QString::fromLatin1(c.boards), 1, 32767), 24, w.RoundsPerMatch, c.longThreesomes);
        prompter.expect(QString::fromLatin1(c.title), QString::fromLatin1(c.text), c.answer);
        EXPECT_EQ(w.Accept(), c.accepted);
        prompter.verifyDone();
        EXPECT_EQ(w.Cancelled, !c.accepted);
        EXPECT_EQ(Stored("Available Boards") == 99, c.accepted);
        registry.DeleteRegValue(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"));
    }
}

// A later Swiss session's draw names the rematches no draw avoids; a draw without
// them, and a first session's, says nothing.
TEST_F(TeamWizardTest, TheDrawSaysWhichRematchesNoDrawAvoids)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> met;
        const char* note;
    } cases[] = {
        {"one", {{1, 2}, {1, 3}, {1, 4}}, "No draw avoids a rematch: 1 v 2 meet again."},
        {"two", {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}, "No draw avoids rematches: 1 v 2, 3 v 4 meet again."},
        {"none", {{1, 2}, {3, 4}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TeamWizardState& w = Open(2, 4, 2);
        EXPECT_EQ(w.RematchNote(), QString());
        cTeamMovementInitialiser draw = w.Draw;
        SwissDrawBasis basis;
        basis.ranking = {1, 2, 3, 4};
        for (const auto& [a, b] : c.met)
            basis.met.Add(a, b);
        draw.Basis = basis;
        draw.DrawFromBasis(competition, 2);
        w.Initialise(draw, 2, 1, 24, false);
        EXPECT_EQ(w.RematchNote(), QString::fromLatin1(c.note));
    }
}

TEST_F(TeamWizardTest, TeamsAddedOrDroppedStayInTheCompetition)
{
    TeamWizardState& w = Open(2, 3);
    w.AddTeam();
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 4);
    EXPECT_TRUE(w.FormatChoiceShown);
    ASSERT_EQ(w.Draw.Matches.size(), 2u);
    EXPECT_EQ(w.Draw.Matches[1].Teams, (std::vector<int>{3, 4}));
    // Cancel: the wizard is left without Accept, and the team stays.
    EXPECT_TRUE(w.Cancelled);
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 4);

    w.DropLastTeam();
    w.DropLastTeam();
    w.DropLastTeam();  // two teams are the fewest
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 2);
    EXPECT_EQ(w.FormatText, "Match Play");
    EXPECT_FALSE(w.RoundRobin);
}

// A later session keeps the pair numbering the event has: a choice that would number
// NS and EW pairs apart would give every team other members in the sessions played,
// so the wizard says so and leaves the choice as it was. A round robin's pairs then
// switch, as their numbering has them. In the first session the choice is free.
TEST_F(TeamWizardTest, ALaterSessionKeepsThePairNumbering)
{
    TeamWizardState& w = Open(2, 4, 2);
    ASSERT_FALSE(competition.ForcedMitchell());
    prompter.expect(QStringLiteral("Same pair numbers needed"), QStringLiteral("The option has not been changed."),
                    MsgAnswer::OK);
    w.SetAllPlayAll(false);
    EXPECT_TRUE(w.AllPlayAll);
    EXPECT_FALSE(w.SingleSession);
    EXPECT_FALSE(competition.ForcedMitchell());

    w.SelectFormat(true);
    EXPECT_TRUE(w.RoundRobin);
    EXPECT_TRUE(w.AllowSwitch);
    EXPECT_FALSE(competition.ForcedMitchell());
    prompter.expect(QStringLiteral("Same pair numbers needed"), QStringLiteral("The option has not been changed."),
                    MsgAnswer::OK);
    w.SetAllowSwitch(false);
    EXPECT_TRUE(w.AllowSwitch);
    EXPECT_FALSE(competition.ForcedMitchell());

    // Two teams and one more: the three play a round robin with the pairs as numbered.
    Open(2, 2, 2);
    w.AddTeam();
    EXPECT_EQ(competition.NumberOfTeams(2, 1), 3);
    EXPECT_TRUE(w.RoundRobin);
    EXPECT_FALSE(competition.ForcedMitchell());
    ASSERT_TRUE(w.Accept());
    EXPECT_TRUE(w.Draw.RoundRobin);

    prompter.verifyDone();

    Open(2, 4, 1);
    w.SetAllPlayAll(false);
    EXPECT_TRUE(competition.ForcedMitchell());
    prompter.verifyDone();
}

// Without a ranking to draw from, a later session seats every team of the event: a
// team that played an earlier session cannot be dropped, one added in the wizard can.
TEST_F(TeamWizardTest, ALaterSessionDropsOnlyTeamsAddedForIt)
{
    TeamWizardState& w = Open(2, 4, 2);
    prompter.expect(QStringLiteral("Drop team"), QStringLiteral("Team 4 has played in an earlier session"),
                    MsgAnswer::OK);
    w.DropLastTeam();
    prompter.verifyDone();
    EXPECT_EQ(competition.NumberOfTeams(2, 1), 4);
    w.AddTeam();
    w.AddTeam();
    w.DropLastTeam();
    EXPECT_EQ(competition.NumberOfTeams(2, 1), 5);
    w.AddTeam();
    EXPECT_TRUE(competition.Team(6));
}

}  // namespace
}  // namespace qm
