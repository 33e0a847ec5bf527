// The teams draw as the director edits it: the default draw, the board distribution
// and the three texts of a match (boards, tables, teams) with their refusals.
#include "tests/movements/MovementFixture.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/IntegerList.h"
#include "program/movements/TeamMovementInitialiser.h"
#include "program/competition/Team.h"
#include "tests/support/Teams.h"

#include <set>

namespace qm {
namespace {

class TeamDrawTest : public MovementTest {
protected:
    // A competition of `teams` teams of `pairs` pairs and its default match-play draw.
    cTeamMovementInitialiser Draw(int pairs, int teams, int rounds = 2)
    {
        competition.SetFormat(false, false, pairs, teams);
        cTeamMovementInitialiser draw;
        draw.SetToDefault(competition, rounds, false);
        return draw;
    }

    static cMatchInitialiser Sets(std::vector<int> sets, bool threesome = false, int box = 0)
    {
        cMatchInitialiser match;
        match.Teams = threesome ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2};
        match.Tables = {1, 2};
        match.BoardSets = std::move(sets);
        match.boxNo = box;
        return match;
    }
};

struct DrawnMatch {
    std::vector<int> teams, tables, sets;
};

void ExpectMatches(const cTeamMovementInitialiser& draw, const std::vector<DrawnMatch>& expected)
{
    ASSERT_EQ(draw.Matches.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(draw.Matches[k].Teams, expected[k].teams);
        EXPECT_EQ(draw.Matches[k].Tables, expected[k].tables);
        EXPECT_EQ(draw.Matches[k].BoardSets, expected[k].sets);
    }
}

// ---- One match ------------------------------------------------------------------

TEST_F(TeamDrawTest, DefaultSetupSkipsReservedTablesAndSizesAThreesome)
{
    competition.SetFormat(false, false, 2, 8);
    cIntegerList reserved;
    reserved.Add(5);
    cMatchInitialiser threesome;
    EXPECT_EQ(threesome.DefaultSetup(competition, 4, 1, 2, 5, 6, 7, &reserved), 8);
    EXPECT_EQ(threesome.Tables, (std::vector<int>{4, 6, 7}));
    EXPECT_EQ(threesome.BoardSets, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(threesome.Protagonists(), "5 v 6 v 7");

    cMatchInitialiser match;
    EXPECT_EQ(match.DefaultSetup(competition, 1, 1, 2, 3, 8, 0, nullptr), 3);
    EXPECT_EQ(match.Tables, (std::vector<int>{1, 2}));
    EXPECT_EQ(match.BoardSets, (std::vector<int>{1, 2}));
    EXPECT_EQ(match.Protagonists(), "3 v 8");

    match.boxNo = 2;
    EXPECT_EQ(match.Clone().boxNo, 0);
    EXPECT_EQ(match.Clone().BoardSets, match.BoardSets);
}

// The numbers of a list as the draw list's cells read it ("1-12, 25-36").
QList<int> ListOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const Figure<QList<int>> list = ReadNumberList(text, 1, 32767);
    EXPECT_TRUE(list) << text.toStdString();
    return list ? *list : QList<int>();
}

TEST_F(TeamDrawTest, BoardListsAreTakenAsWholeSetsOrRefused)
{
    // 24 boards a match in two sets of 12.
    struct Case {
        const char* text;
        std::vector<int> sets;  // empty: refused with the message
        const char* message;
    } cases[] = {
        {"13-36", {2, 3}, ""},
        {"1-12,13-24", {1, 2}, ""},
        {"37-48 1 - 12", {4, 1}, ""},
        {"3-14, 37-48", {}, "Illegal first board of set"},  // no set, not the set holding board 3
        {"1-10", {}, "Board set does not contain 12 boards"},
        {"1-12, 13", {}, "Board set does not contain 12 boards"},
        {"", {}, "Not enough board sets defined (expected 2)"},
        {"1-12", {}, "Not enough board sets defined (expected 2)"},
        {"1-36", {}, "Too many board sets defined (expected 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cMatchInitialiser match = Sets({5, 6});
        const QList<int> boards = ListOf(QString::fromLatin1(c.text));
        if (c.sets.empty()) {
            EXPECT_TRUE(ExpectError([&] { match.BoardSetsFromBoards(boards, 24, 2, false); }, kUserError,
                                    QString::fromLatin1(c.message), QStringLiteral("cMatchInitialiser")));
            EXPECT_EQ(match.BoardSets, (std::vector<int>{5, 6}));
        } else {
            match.BoardSetsFromBoards(boards, 24, 2, false);
            EXPECT_EQ(match.BoardSets, c.sets);
        }
    }
}

TEST_F(TeamDrawTest, BoardsAreShownAsRangesWithTheBoxPrefix)
{
    struct Case {
        cMatchInitialiser match;
        int boards, rounds;
        bool longThreesomes;
        const char* shown;
    } cases[] = {
        {Sets({5, 9}), 2, 2, false, "5, 9"},
        {Sets({7}), 1, 1, false, "7"},
        {Sets({3, 4}, false, 1), 16, 2, false, "A:17-32"},
        {Sets({1, 3}), 16, 2, false, "1-8, 17-24"},
        {Sets({2, 3}, false, 2), 24, 2, false, "B:13-36"},
        // A threesome plays half a match's boards a set, rounded half to even (15
        // boards give sets of 8), or a whole match's with long threesomes.
        {Sets({1, 2, 3}, true), 15, 1, false, "1-24"},
        {Sets({1, 2, 3}, true), 13, 1, false, "1-18"},
        {Sets({2, 3, 4}, true), 12, 1, true, "13-48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(c.match.Boards(c.boards, c.rounds, c.longThreesomes), c.shown);
    }

    // What the list shows reads back to the same sets.
    for (const Case& c : cases) {
        cMatchInitialiser again = c.match;
        QString text = c.match.Boards(c.boards, c.rounds, c.longThreesomes);
        text.remove(0, text.indexOf(u':') + 1);
        again.BoardSetsFromBoards(ListOf(text), c.boards, c.rounds, c.longThreesomes);
        EXPECT_EQ(again.BoardSets, c.match.BoardSets) << c.shown;
    }
}

TEST_F(TeamDrawTest, TeamAndTableTextsAreCheckedBeforeTheyAreStored)
{
    competition.SetFormat(false, false, 2, 8);
    struct Case {
        const char* text;
        bool threesome;
        std::vector<int> teams;  // empty: refused with the message
        const char* message;
    } cases[] = {
        {"3 V. 8", false, {3, 8}, ""},
        {"3v5", false, {3, 5}, ""},
        {"2 v 4 v 6", true, {2, 4, 6}, ""},
        {"3 v 3", false, {}, "Both team numbers must be different."},
        {"2v4v2", true, {}, "All three team numbers must be different."},
        {"2 v 9", false, {}, "Invalid team number 9"},
        {"0 v 1", false, {}, "Invalid team number 0"},
        {"3v", false, {}, "Invalid team number "},
        {"3 vs 8", false, {}, "Invalid team number s8"},
        {"1 v 2 3", false, {}, "Invalid team number 2 3"},  // not team 23
        {"3", false, {}, "For normal matches you must specify two team numbers separated by a v character"},
        {"1 v 2", true, {}, "For threesomes you must specify three team numbers separated by v characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cMatchInitialiser match = Sets({1, 2}, c.threesome);
        const std::vector<int> before = match.Teams;
        if (c.teams.empty()) {
            EXPECT_TRUE(ExpectError([&] { match.ResetProtagonists(competition, QString::fromLatin1(c.text)); },
                                    kUserError, QString::fromLatin1(c.message), QStringLiteral("cMatchInitialiser")));
            EXPECT_EQ(match.Teams, before);
        } else {
            match.ResetProtagonists(competition, QString::fromLatin1(c.text));
            EXPECT_EQ(match.Teams, c.teams);
        }
    }

    cMatchInitialiser match = Sets({1, 2});
    match.ChangeTables(ListOf(QStringLiteral("1 3")));
    EXPECT_EQ(match.Tables, (std::vector<int>{1, 3}));
    match.ChangeTables(ListOf(QStringLiteral("7,5")));
    EXPECT_EQ(match.Tables, (std::vector<int>{5, 7}));
    EXPECT_TRUE(ExpectError([&] { match.ChangeTables(ListOf(QStringLiteral("1-3"))); }, kUserError,
                            "Wrong number of tables (expected 2 for this match).",
                            QStringLiteral("cMatchInitialiser")));
    EXPECT_EQ(match.Tables, (std::vector<int>{5, 7}));
}

// ---- The draw -------------------------------------------------------------------

TEST_F(TeamDrawTest, DefaultDrawPairsTeamsInOrderWithAThreesomeForAnOddCount)
{
    ExpectMatches(Draw(2, 4), {{{1, 2}, {1, 2}, {1, 2}}, {{3, 4}, {3, 4}, {1, 2}}});
    ExpectMatches(Draw(2, 5), {{{1, 2}, {1, 2}, {1, 2}}, {{3, 4, 5}, {3, 4, 5}, {1, 2, 3}}});
    ExpectMatches(Draw(2, 3), {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}});
    ExpectMatches(Draw(2, 2, 1), {{{1, 2}, {1, 2}, {1}}});
    ExpectMatches(Draw(4, 2, 4), {{{1, 2}, {1, 2, 3, 4}, {1, 2, 3, 4}}});
}

// A teams event of two sections: the second section's draw, made by default or typed,
// seats that section's own teams, whichever way the event numbers them, and never a
// team of the first section.
struct SecondSection {
    const char* name;
    bool unique;
    std::vector<int> teamsB;  // as held; section A holds teams 1 to 3
    const char* typed;        // section B's two teams the other way round
    std::vector<int> typedTeams;
    const char* sectionA;  // a team of section A, as a director of B would type it
};

class SecondSectionDrawTest : public TeamDrawTest, public ::testing::WithParamInterface<SecondSection> {};

TEST_P(SecondSectionDrawTest, SeatsTheSectionsOwnTeams)
{
    const SecondSection& k = GetParam();
    cCompetition& c = competition;
    TwoSectionTeams(c, 3, k.unique, k.teamsB);
    ASSERT_EQ(c.NumberOfTeams(1, 2), 2);

    cTeamMovementInitialiser draw;
    draw.SectionNo = 2;
    draw.SetToDefault(c, 2, false);
    ExpectMatches(draw, {{k.teamsB, {1, 2}, {1, 2}}});
    cMovement made(Context());
    made.MakeFromTeamMoveInitialiser(draw, 24);
    const TeamPair firstPair{static_cast<qint16>(k.teamsB[0]), 1};
    EXPECT_EQ(made.TeamPairToPairNo(firstPair), c.Team(k.teamsB[0])->PlayerSelected(1, 1));

    cMatchInitialiser& match = draw.Matches.front();
    match.ResetProtagonists(c, QString::fromLatin1(k.typed));
    EXPECT_EQ(match.Teams, k.typedTeams);
    // What the draw shows is taken back as it stands.
    match.ResetProtagonists(c, match.Protagonists());
    EXPECT_EQ(match.Teams, k.typedTeams);
    const QString refused = QString::fromLatin1(k.sectionA);
    EXPECT_TRUE(ExpectError([&] { match.ResetProtagonists(c, refused); }, kUserError,
                            QStringLiteral("Invalid team number ") + refused.left(1),
                            QStringLiteral("cMatchInitialiser")));
    EXPECT_EQ(match.Teams, k.typedTeams);

    // The first section keeps its own.
    cTeamMovementInitialiser first;
    first.SetToDefault(c, 2, false);
    ExpectMatches(first, {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}});
}

INSTANTIATE_TEST_SUITE_P(
    Numbering, SecondSectionDrawTest,
    ::testing::Values(SecondSection{"UniqueAcrossSections", true, {4, 5}, "5 v 4", {5, 4}, "1 v 4"},
                      SecondSection{"FromOneInEachSection", false, {1001, 1002}, "2 v 1", {1002, 1001}, "3 v 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamDrawTest, RankedDrawKeepsTheTablesOfALongThreesomeFree)
{
    // Session 1 was played as 1 v 2 and the long threesome 3 v 4 v 5 at tables 3-5.
    cTeamMovementInitialiser first = Draw(2, 5);
    cMovement& played = Teams(2, 7, true);
    played.MakeFromTeamMoveInitialiser(first, 24);
    played.LongThreesomes = true;
    ASSERT_TRUE(played.IsTeamsThreesome(3, false));
    competition.SetMovement(1, competition.CurrentSession(), made.back()->Clone());

    // One pair of each of teams 6, 1, 7 and 2 (team t holds 2t - 1 and 2t), in ranking order.
    cTeamMovementInitialiser draw;
    draw.SetToDefault(competition, 2, true, {11, 1, 14, 3});
    EXPECT_TRUE(draw.RoundRobin);
    ExpectMatches(draw, {{{6, 1}, {1, 2}, {1, 2}}, {{7, 2}, {6, 7}, {1, 2}}});
    EXPECT_EQ(draw.LargestTableNo(), 7);
}

TEST_F(TeamDrawTest, BoardsAreDistributedBoxByBox)
{
    cTeamMovementInitialiser draw = Draw(2, 5);
    // The threesome's 36 boards do not fit after the match's 24 in a box of 24.
    draw.DistributeBoards(24, 2, false, 24);
    EXPECT_EQ(draw.Matches[0].BoardSets, (std::vector<int>{1, 2}));
    EXPECT_EQ(draw.Matches[0].boxNo, 0);
    EXPECT_EQ(draw.Matches[1].BoardSets, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(draw.Matches[1].Boards(24, 2, false), "A:1-36");
    draw.DistributeBoards(24, 2, false, 99);
    EXPECT_EQ(draw.Matches[1].BoardSets, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(draw.Matches[1].Boards(24, 2, false), "25-60");

    // A threesome is given exactly the boards its row shows.
    cTeamMovementInitialiser three = Draw(2, 3, 1);
    three.DistributeBoards(15, 1, false, 99);
    EXPECT_EQ(three.Matches[0].Boards(15, 1, false), "1-24");
}

// A two-team match plays a set a round: the draw made for one number of rounds and
// distributed for another gives each match a set for each round it plays now, which
// the movement reads round by round; a threesome keeps its three.
TEST_F(TeamDrawTest, EachTwoTeamMatchIsGivenASetForEachRound)
{
    cTeamMovementInitialiser draw = Draw(2, 5, 1);
    ASSERT_EQ(draw.Matches[0].NumberOfBoardSets(), 1);
    draw.DistributeBoards(24, 2, false, 99);
    EXPECT_EQ(draw.Matches[0].BoardSets, (std::vector<int>{1, 2}));
    EXPECT_EQ(draw.Matches[0].Boards(24, 2, false), "1-24");
    EXPECT_EQ(draw.Matches[1].BoardSets, (std::vector<int>{3, 4, 5}));
    draw.DistributeBoards(24, 1, false, 99);
    EXPECT_EQ(draw.Matches[0].BoardSets, std::vector<int>{1});
    EXPECT_EQ(draw.Matches[0].Boards(24, 1, false), "1-24");
    EXPECT_EQ(draw.Matches[1].Boards(24, 1, false), "25-60");
}

TEST_F(TeamDrawTest, TeamsAreAddedAndDroppedInTheCompetition)
{
    cTeamMovementInitialiser draw = Draw(2, 2);
    draw.RoundRobin = true;
    draw.DropLastTeam(competition, 2);
    EXPECT_EQ(draw.NumberOfTeams(competition), 2);
    EXPECT_TRUE(draw.RoundRobin);

    draw.AddTeam(competition, 2);
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 3);
    EXPECT_FALSE(draw.RoundRobin);
    ExpectMatches(draw, {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}});

    draw.DropLastTeam(competition, 1);
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 2);
    ExpectMatches(draw, {{{1, 2}, {1, 2}, {1}}});
}

// A later Swiss session's draw: any team is withdrawn and the rest drawn again from
// the ranking, avoiding the matches played; the team stays in the competition. A
// team added joins the ranking's end; withdrawn again, it leaves the competition.
TEST_F(TeamDrawTest, ALaterSwissDrawIsMadeAgainFromItsRanking)
{
    cTeamMovementInitialiser draw = Draw(2, 6);
    SwissDrawBasis basis;
    basis.ranking = {5, 3, 1, 6, 2, 4};
    basis.met.Add(5, 3);
    basis.met.Add(1, 6);
    basis.met.Add(2, 4);
    basis.reservedTables = {3};
    draw.Basis = basis;
    draw.DrawFromBasis(competition, 2);
    // 3 v 6 would leave 2 v 4 to meet again.
    ExpectMatches(draw, {{{5, 1}, {1, 2}, {1, 2}}, {{3, 2}, {4, 5}, {1, 2}}, {{6, 4}, {6, 7}, {1, 2}}});
    EXPECT_TRUE(draw.Basis->rematches.empty());

    EXPECT_TRUE(draw.CanDropTeam(competition, 1));
    draw.DropTeam(competition, 1, 2);
    EXPECT_EQ(draw.NumberOfTeams(competition), 5);
    EXPECT_EQ(draw.TeamNumbers(competition), (std::vector<int>{2, 3, 4, 5, 6}));
    ASSERT_TRUE(competition.Team(1));
    ExpectMatches(draw, {{{5, 2}, {1, 2}, {1, 2}}, {{3, 6, 4}, {4, 5, 6}, {1, 2, 3}}});

    draw.AddTeam(competition, 2);
    EXPECT_EQ(draw.TeamNumbers(competition), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    ExpectMatches(draw, {{{5, 6}, {1, 2}, {1, 2}}, {{3, 2}, {4, 5}, {1, 2}}, {{4, 7}, {6, 7}, {1, 2}}});
    draw.DropTeam(competition, 7, 2);
    EXPECT_FALSE(competition.Team(7));
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 6);

    // Down to two teams, no more can go.
    for (const int team : {2, 3, 4})
        draw.DropTeam(competition, team, 2);
    EXPECT_FALSE(draw.CanDropTeam(competition, 5));
    draw.DropLastTeam(competition, 2);
    EXPECT_EQ(draw.TeamNumbers(competition), (std::vector<int>{5, 6}));
}

// A team added to a later section's draw is that section's, numbered after its own
// teams, even when a lower number is free in the first section.
TEST_F(TeamDrawTest, ATeamAddedToALaterSectionIsItsOwn)
{
    struct Case {
        const char* name;
        bool unique;
        std::vector<int> teamsB;  // as held; section A holds teams 1 to 3
        std::vector<int> drawnB;  // section B's draw after a team is added
    };
    for (const Case& k : {Case{"numbers unique across sections", true, {4, 5}, {4, 5, 6}},
                          Case{"each section numbered from 1", false, {1001, 1002}, {1001, 1002, 1003}}}) {
        SCOPED_TRACE(k.name);
        cCompetition c{CompetitionServices{&registry, nullptr}};
        TwoSectionTeams(c, 3, k.unique, k.teamsB);
        c.RemoveTeam(2);  // section A's team 2 left the event
        cTeamMovementInitialiser draw;
        draw.SectionNo = 2;
        draw.SetToDefault(c, 2, false);
        draw.AddTeam(c, 2);
        EXPECT_EQ(draw.TeamNumbers(c), k.drawnB);
        EXPECT_EQ(c.NumberOfTeams(1, 1), 2);
        EXPECT_EQ(c.NumberOfTeams(1, 2), 3);
    }
}

// Two teams added to a later Swiss draw and the first of them withdrawn: the next
// team added takes the number freed, never one still held, and the members it gets
// are pairs no other team holds.
TEST_F(TeamDrawTest, ATeamAddedTakesTheLowestFreeNumber)
{
    cTeamMovementInitialiser draw = Draw(2, 4);
    SwissDrawBasis basis;
    basis.ranking = {1, 2, 3, 4};
    draw.Basis = basis;
    draw.DrawFromBasis(competition, 2);
    draw.AddTeam(competition, 2);
    draw.AddTeam(competition, 2);
    draw.DropTeam(competition, 5, 2);
    ASSERT_FALSE(competition.Team(5));
    draw.AddTeam(competition, 2);
    EXPECT_EQ(draw.TeamNumbers(competition), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    std::set<int> pairs;
    for (const TeamPtr& team : competition.AllTeams) {
        const cIntegerList members = team->MemberNumbers();
        for (const qint16 pair : members.items())
            EXPECT_TRUE(pairs.insert(pair).second) << "pair " << pair << " in two teams";
    }
    EXPECT_EQ(pairs.size(), 12u);
    EXPECT_EQ(draw.Basis->ranking, (std::vector<int>{1, 2, 3, 4, 6, 5}));
}

// The next round's draw meets no team again beyond the limit where any draw can
// avoid it, the threesome's three meetings included, and gives the threesome to teams
// that have not sat in one; the meetings no draw avoids are named.
TEST(NextRoundDraw, AvoidsRematchesAndSpreadsTheThreesome)
{
    const struct {
        const char* what;
        int teams;
        std::vector<std::pair<int, int>> met;
        std::vector<int> threesomes;  // teams that sat in a threesome before, once each
        int maxRematches;
        std::vector<int> draw;
        std::vector<std::pair<int, int>> rematches;
    } cases[] = {
        // The bottom three met in the last threesome: each goes elsewhere, and the
        // threesome takes one of them only because no draw can do without.
        {"threesome without a rematch",
         7,
         {{1, 2}, {3, 4}, {5, 6}, {5, 7}, {6, 7}},
         {5, 6, 7},
         0,
         {1, 5, 4, 7, 2, 3, 6},
         {}},
        {"threesome to teams without one", 7, {}, {5, 6, 7}, 0, {1, 5, 6, 7, 2, 3, 4}, {}},
        {"fewest threesomes, best ranked pairs first", 9, {}, {7, 8, 9}, 0, {1, 2, 3, 7, 8, 9, 4, 5, 6}, {}},
        {"a rematch avoided further down", 6, {{1, 2}, {3, 4}, {5, 6}}, {}, 0, {1, 3, 2, 5, 4, 6}, {}},
        {"rematches within the limit", 6, {{1, 2}, {3, 4}, {5, 6}}, {}, 1, {1, 2, 3, 4, 5, 6}, {}},
        {"no draw avoids it", 4, {{1, 2}, {1, 3}, {1, 4}}, {}, 0, {1, 2, 3, 4}, {{1, 2}}},
        {"a threesome that met all round", 3, {{1, 2}, {1, 3}, {2, 3}}, {}, 0, {1, 2, 3}, {{1, 2}, {1, 3}, {2, 3}}},
        {"five teams: the threesome's meetings count", 5, {{3, 4}, {3, 5}}, {}, 0, {1, 3, 2, 4, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> ranking;
        for (int team = 1; team <= c.teams; ++team)
            ranking.push_back(team);
        TeamMeetings met;
        for (const auto& [a, b] : c.met)
            met.Add(a, b);
        for (const int team : c.threesomes)
            met.AddThreesome(team);
        const std::vector<int> draw = DrawNextRound(ranking, met, c.maxRematches);
        EXPECT_EQ(draw, c.draw);
        EXPECT_EQ(DrawRematches(draw, met, c.maxRematches), c.rematches);
    }
}

TEST_F(TeamDrawTest, CloneAndValidate)
{
    cTeamMovementInitialiser draw = Draw(2, 5);
    draw.BoardsPerMatch = 20;
    draw.MaxBoardsPerBox = 40;
    draw.DistributeBoards(24, 2, false, 24);
    const cTeamMovementInitialiser copy = draw.Clone();
    EXPECT_EQ(copy.BoardsPerMatch, 20);
    EXPECT_EQ(copy.MaxBoardsPerBox, cTeamMovementInitialiser{}.MaxBoardsPerBox);
    EXPECT_EQ(copy.Matches[1].boxNo, 0);
    EXPECT_EQ(copy.Matches[1].BoardSets, draw.Matches[1].BoardSets);
    EXPECT_NO_THROW(draw.Validate());

    draw.Matches[1].Teams = {3, 4, 1};
    EXPECT_TRUE(ExpectError([&] { draw.Validate(); }, kUserError, "Team 1 is drawn in more than one match.",
                            QStringLiteral("cTeamMovementInitialiser")));
    draw.Matches[1].Teams = {4, 3, 5};
    draw.Matches[0].Teams = {1, 4};
    EXPECT_TRUE(ExpectError([&] { draw.Validate(); }, kUserError, "Team 4 is drawn in more than one match.",
                            QStringLiteral("cTeamMovementInitialiser")));
}

}  // namespace
}  // namespace qm
