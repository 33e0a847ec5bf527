// Team movements from the teams draw: match play of two teams and of a threesome,
// the round robin in both directions, the Thurner and the four-team layout, blocks
// of tables for teams of more than two pairs, and the draws that are refused.
#include "tests/movements/MovementFixture.h"

#include "program/movements/TeamMovementInitialiser.h"
#include "platform/Files.h"

#include <map>
#include <set>
#include <tuple>

namespace qm {
namespace {

cMatchInitialiser Match(std::vector<int> teams, std::vector<int> tables, std::vector<int> sets)
{
    return cMatchInitialiser{std::move(teams), std::move(tables), std::move(sets)};
}

class TeamMovementTest : public MovementTest {
protected:
    // A movement of teams of `pairs` pairs made from the draw.
    cMovement& FromDraw(int pairs, int teams, const cTeamMovementInitialiser& draw, int options = 0)
    {
        cMovement& m = Teams(pairs, teams, !draw.RoundRobin);
        competition.SetTeamMovementOptions(options);
        m.MakeFromTeamMoveInitialiser(draw, 24);
        return m;
    }

    static cTeamMovementInitialiser RoundRobin(bool thurner = false)
    {
        cTeamMovementInitialiser draw;
        draw.RoundRobin = true;
        draw.IsThurner = thurner;
        draw.BoardsPerMatch = 12;
        return draw;
    }

    // Eight boards a match: the match on sets 2 and 3 of 4 boards, the threesome
    // on sets 2 to 4 of its own size.
    static cTeamMovementInitialiser TwoSizes()
    {
        cTeamMovementInitialiser draw;
        draw.Matches = {Match({1, 2}, {1, 2}, {2, 3}), Match({3, 4, 5}, {3, 4, 5}, {2, 3, 4})};
        draw.BoardsPerMatch = 8;
        return draw;
    }

    static QStringList Codes(const cMovement& m, int table)
    {
        const TableRecord& t = m.Table(table);
        return {t.BoardInstructions, t.NSInstructions, t.EWInstructions};
    }

    // Every meeting of the first `tables` tables, as NS team and EW team, with the set.
    static QStringList Meetings(const cMovement& m, int teams, int tables)
    {
        QStringList problems;
        std::map<std::pair<int, int>, std::vector<int>> sets;
        for (int t = 1; t <= tables; ++t)
            for (int r = 1; r <= m.Table(t).NSTeamPair.size(); ++r) {
                const int a = m.Table(t).NSTeamPair.at(r).Team;
                const int b = m.Table(t).EWTeamPair.at(r).Team;
                if (a == b)
                    problems << QStringLiteral("team %1 meets itself at table %2 in round %3").arg(a).arg(t).arg(r);
                sets[{a, b}].push_back(m.Table(t).BoardSet.at(r));
            }
        for (int a = 1; a <= teams; ++a)
            for (int b = a + 1; b <= teams; ++b) {
                const std::vector<int>& ab = sets[{a, b}];
                const std::vector<int>& ba = sets[{b, a}];
                if (ab.size() != 1 || ba.size() != 1)
                    problems << QStringLiteral("teams %1 and %2 meet %3 and %4 times")
                                    .arg(a)
                                    .arg(b)
                                    .arg(ab.size())
                                    .arg(ba.size());
                else if (ab.front() != ba.front())
                    problems << QStringLiteral("teams %1 and %2 play sets %3 and %4")
                                    .arg(a)
                                    .arg(b)
                                    .arg(ab.front())
                                    .arg(ba.front());
            }
        return problems;
    }
};

// ---- Match play ----------------------------------------------------------------

TEST_F(TeamMovementTest, TwoTeamMatchSwapsPairsBetweenItsTables)
{
    cTeamMovementInitialiser draw;
    draw.Matches = {Match({1, 2}, {1, 2}, {1, 2})};
    cMovement& m = FromDraw(2, 2, draw);
    EXPECT_EQ(m.MovementName(), QStringLiteral("2 Teams Match Play"));
    EXPECT_TRUE(m.ForcedMitchell());
    EXPECT_TRUE(m.MatchPlay());
    EXPECT_EQ(m.MaxRoundsPerTable(), 2);
    // Table 1 keeps team 2's first pair EW; team 1's first pair goes EW at table 2.
    EXPECT_EQ(Codes(m, 1), (QStringList{"", "#2E", "#1E"}));
    EXPECT_EQ(Codes(m, 2), (QStringList{"", "#2N", "#1N"}));
    EXPECT_EQ(m.Table(1).EWTeamPair.at(2), (TeamPair{2, 1}));
    EXPECT_EQ(m.Table(1).NSTeamPair.at(2), (TeamPair{1, 2}));
    EXPECT_EQ(m.Table(2).EWTeamPair.at(2), (TeamPair{1, 1}));
    // The plain pair numbers follow the teams' members: in a forced Mitchell, the team's number.
    EXPECT_EQ(m.NSAtTable(1, 1, true), 1);
    EXPECT_EQ(m.EWAtTable(2, 2, true), 1);
    EXPECT_EQ(Ints(m.Table(2).BoardSet), (std::vector<int>{1, 2}));
}

TEST_F(TeamMovementTest, SixTeamsInThreeMatches)
{
    cTeamMovementInitialiser draw;
    draw.Matches = {Match({1, 2}, {1, 2}, {1, 2}), Match({3, 4}, {3, 4}, {3, 4}), Match({5, 6}, {5, 6}, {5, 6})};
    cMovement& m = FromDraw(2, 6, draw);
    EXPECT_EQ(m.MovementName(), QStringLiteral("6 Teams Match Play"));
    EXPECT_TRUE(m.TeamsHavePlayed(1, 2));
    EXPECT_TRUE(m.TeamsHavePlayed(6, 5));
    EXPECT_FALSE(m.TeamsHavePlayed(1, 3));
    EXPECT_FALSE(m.TeamsHavePlayed(2, 6));

    // One round a match: no pair moves, and no table has codes.
    cMovement& once = FromDraw(2, 6, draw, 2);
    EXPECT_EQ(once.MaxRoundsPerTable(), 1);
    for (int t = 1; t <= 6; ++t)
        EXPECT_EQ(Codes(once, t), (QStringList{"", "", ""})) << t;
}

TEST_F(TeamMovementTest, TeamsOfThreePairs)
{
    cTeamMovementInitialiser draw;
    draw.Matches = {Match({1, 2}, {1, 2, 3}, {1, 2, 3})};
    cMovement& m = FromDraw(3, 2, draw);
    EXPECT_EQ(m.MovementName(), QStringLiteral("2 Teams of 6 Match Play"));
    EXPECT_FALSE(m.ForcedMitchell());
    EXPECT_EQ(m.MaxRoundsPerTable(), 3);
    // Over three rounds the moving pairs go round the team's three tables.
    EXPECT_EQ(Codes(m, 1), (QStringList{"", "#2E", "#1E"}));
    std::vector<int> nsPairs;
    for (int r = 1; r <= 3; ++r)
        nsPairs.push_back(m.Table(1).NSTeamPair.at(r).Pair);
    EXPECT_EQ(nsPairs, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(m.Table(2).EWTeamPair.at(2), (TeamPair{1, 1}));
}

TEST_F(TeamMovementTest, ThreesomeMeetsBothOthersOnOneSetEach)
{
    for (int options : {0, 16}) {
        cTeamMovementInitialiser draw;
        draw.Matches = {Match({1, 2, 3}, {1, 2, 3}, {1, 2, 3})};
        cMovement& m = FromDraw(2, 3, draw, options);
        EXPECT_EQ(Meetings(m, 3, 3), QStringList()) << options;
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(m.Table(t).NSInstructions, QStringLiteral("#%1N").arg(t)) << options;
    }
}

// The threesome plays long matches (over two sessions) only when the director chose
// so; a movement rebuilt without the choice plays them short again.
TEST_F(TeamMovementTest, ThreesomesAreLongWhenTheOptionsSaySo)
{
    cTeamMovementInitialiser draw;
    draw.Matches = {Match({1, 2, 3}, {1, 2, 3}, {1, 2, 3}), Match({4, 5}, {4, 5}, {4, 5})};
    // One round a match: short threesome matches need boards in twos.
    for (const bool longOnes : {true, false}) {
        SCOPED_TRACE(longOnes ? "long" : "short");
        cMovement& m = FromDraw(2, 5, draw, longOnes ? 32 | 2 : 2);
        EXPECT_EQ(m.LongThreesomes, longOnes);
        EXPECT_EQ(m.IsTeamsThreesome(1, true), longOnes);
        EXPECT_TRUE(m.IsTeamsThreesome(1, false));
        EXPECT_EQ(m.GetPossibleBoardCounts().Item(1), longOnes ? 1 : 2);
    }
    cTeamMovementInitialiser robin = RoundRobin();
    EXPECT_FALSE(FromDraw(2, 4, robin, 32).LongThreesomes);
}

// The boards a draw list shows, as box and board: "A:1-36", "1-8, 17-24", "5, 9".
std::set<std::pair<int, int>> ShownBoards(const QString& text)
{
    QString rest = text;
    int box = 0;
    if (const qsizetype colon = rest.indexOf(u':'); colon >= 0) {
        box = rest.at(0).unicode() - u'A' + 1;
        rest = rest.mid(colon + 1);
    }
    std::set<std::pair<int, int>> boards;
    for (const QString& piece : rest.split(QStringLiteral(", "))) {
        const QStringList ends = piece.split(u'-');
        for (int b = ends.front().toInt(); b <= ends.back().toInt(); ++b)
            boards.insert({box, b});
    }
    return boards;
}

// What a match-play movement made from a wizard's draw does with its boards, against
// the draw list: every table of a match plays only the match's boards and the match
// plays all of them, every table plays a whole match's worth, and no board of a box is
// at two matches in one round.
QStringList BoardsAgainstTheDraw(const cMovement& m, const cTeamMovementInitialiser& draw, int rounds,
                                 bool longThreesomes)
{
    QStringList problems;
    std::map<std::tuple<int, int, int>, size_t> heldBy;  // round, box, board -> match
    for (size_t k = 0; k < draw.Matches.size(); ++k) {
        const cMatchInitialiser& match = draw.Matches[k];
        const QString shown = match.Boards(draw.BoardsPerMatch, rounds, longThreesomes);
        const int length = !match.IsTeamsThreesome() ? draw.BoardsPerMatch
                           : longThreesomes          ? 2 * draw.BoardsPerMatch
                                                     : draw.BoardsPerMatch;
        std::set<std::pair<int, int>> played;
        for (const int t : match.Tables) {
            int count = 0;
            for (int r = 1; r <= m.RoundsAtTable(t); ++r) {
                const cIntegerList boards = m.BoardsAtTable(t, r);
                for (const qint16 board : boards.items()) {
                    ++count;
                    const int box = m.BoxNoAtTable(t);
                    played.insert({box, board});
                    const auto [at, fresh] = heldBy.insert({{r, box, board}, k});
                    if (!fresh && at->second != k)
                        problems << QStringLiteral("board %1%2 is at matches %3 and %4 in round %5")
                                        .arg(SectionPrefix(box))
                                        .arg(board)
                                        .arg(draw.Matches[at->second].Protagonists(), match.Protagonists())
                                        .arg(r);
                }
            }
            if (count != length)
                problems << QStringLiteral("table %1 of %2 plays %3 boards, not %4")
                                .arg(t)
                                .arg(match.Protagonists())
                                .arg(count)
                                .arg(length);
        }
        if (played != ShownBoards(shown))
            problems << QStringLiteral("%1 plays other boards than %2").arg(match.Protagonists(), shown);
    }
    return problems;
}

// Teams of four and of eight, with threesomes short and long, in one box and spread
// over boxes: the movement plays the boards the wizard's draw list shows.
TEST_F(TeamMovementTest, EveryTablePlaysTheBoardsItsDrawShows)
{
    const struct {
        const char* what;
        int pairs, teams;
        bool longThreesomes;
        int boards, highest;
    } cases[] = {
        {"5 teams of four", 2, 5, false, 8, 99},
        {"5 teams of four, long threesome", 2, 5, true, 8, 99},
        {"7 teams of four", 2, 7, false, 4, 99},
        {"7 teams of four, long threesome", 2, 7, true, 4, 99},
        {"7 teams of four in boxes of 24", 2, 7, false, 8, 24},
        {"9 teams of four", 2, 9, false, 8, 99},
        {"9 teams of four, long threesome in boxes of 24", 2, 9, true, 8, 24},
        {"5 teams of eight", 4, 5, false, 8, 99},
        {"5 teams of eight, long threesome", 4, 5, true, 8, 99},
        {"5 teams of eight in boxes of 24", 4, 5, false, 24, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cMovement& m = Teams(c.pairs, c.teams, true);
        competition.SetTeamMovementOptions(c.longThreesomes ? 32 : 0);
        const int rounds = competition.DefaultRoundsPerMatch(-1);
        cTeamMovementInitialiser draw;
        draw.SetToDefault(competition, rounds, false);
        draw.BoardsPerMatch = c.boards;
        draw.DistributeBoards(c.boards, rounds, c.longThreesomes, c.highest);
        m.MakeFromTeamMoveInitialiser(draw, 26);
        m.SetTotalBoards(c.boards);
        EXPECT_EQ(BoardsAgainstTheDraw(m, draw, rounds, c.longThreesomes), QStringList());
        EXPECT_EQ(m.TotalBoards(), c.boards);
    }
}

// A draw the director retyped: the boards between two matches that no match plays
// keep their numbers, and the boards after them stay where the draw list puts them;
// choosing a new length later moves every match on without overlap.
TEST_F(TeamMovementTest, BoardsNoMatchPlaysKeepTheirNumbers)
{
    cMovement& m = Teams(2, 7, true);
    competition.SetTeamMovementOptions(32);
    cTeamMovementInitialiser draw;
    draw.SetToDefault(competition, 2, false);
    draw.BoardsPerMatch = 4;
    draw.DistributeBoards(4, 2, true, 99);
    draw.Matches[1].BoardSetsFromBoards({13, 14, 15, 16}, 4, 2, true);
    draw.Matches[2].BoardSetsFromBoards({21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}, 4, 2, true);
    m.MakeFromTeamMoveInitialiser(draw, 26);
    m.SetTotalBoards(4);
    EXPECT_EQ(BoardsAgainstTheDraw(m, draw, 2, true), QStringList());
    EXPECT_EQ(m.BoardsUsed(), QStringLiteral("1-4, 13-16, 21-32"));
    EXPECT_EQ(m.BoardSetString(5, 1), QStringLiteral("21-24"));
    EXPECT_EQ(m.BoardSetString(7, 2), QStringLiteral("21-24"));
    // The unplayed boards are played against nobody: a match's set of 2 is the least.
    EXPECT_EQ(m.MinBoardsPerOpponent(), 2);

    // A new length moves the matches on: still no board at two matches in a round.
    m.SetTotalBoards(8);
    EXPECT_EQ(m.TotalBoards(), 8);
    std::map<std::pair<int, int>, QString> heldBy;  // round and board -> match
    for (const cMatchInitialiser& match : draw.Matches)
        for (const int t : match.Tables)
            for (int r = 1; r <= m.RoundsAtTable(t); ++r) {
                const cIntegerList boards = m.BoardsAtTable(t, r);
                EXPECT_EQ(boards.Count(), match.IsTeamsThreesome() ? 8 : 4) << t << " " << r;
                for (const qint16 board : boards.items()) {
                    const auto [at, fresh] = heldBy.insert({{r, board}, match.Protagonists()});
                    EXPECT_TRUE(fresh || at->second == match.Protagonists()) << board << " in round " << r;
                }
            }

    // The saved movement reads back with the same boards.
    BinaryWriter out;
    m.SaveMovementInfo(out, 38);
    const QByteArray bytes = out.take();
    cMovement& back = Make();
    BinaryReader in(bytes);
    QStringList warnings;
    back.RestoreMovementInfo(in, 38, false, warnings, 2, 2);
    for (int t = 1; t <= m.MaxTableNo(); ++t)
        for (int r = 1; r <= m.RoundsAtTable(t); ++r)
            EXPECT_EQ(back.BoardSetString(t, r), m.BoardSetString(t, r)) << t << " " << r;
}

TEST_F(TeamMovementTest, DrawsTheLayoutsCannotSeatAreRefused)
{
    cTeamMovementInitialiser two;
    two.Matches = {Match({1, 2, 3}, {1, 2, 3}, {1, 2, 3}), Match({4, 5, 6}, {4, 5, 6}, {4, 5, 6})};
    cTeamMovementInitialiser odd;
    odd.Matches = {Match({1, 2}, {1, 2, 3}, {1, 2})};
    const struct {
        const char* what;
        int pairs, teams, options;
        cTeamMovementInitialiser draw;
        const char* message;
    } cases[] = {
        {"second threesome", 2, 6, 0, two, "You cannot have more than one threesome"},
        // Two rounds swap the pairs in twos: the third pair has no partner.
        {"three pairs over two rounds", 3, 2, 4, odd, "The draw names pair 4 of a team, but the teams have 3 pairs."},
        {"Thurner of 10", 2, 10, 0, RoundRobin(true), "A Thurner movement needs 6n or 6n+2 teams."},
        // A long threesome's sets hold a whole match: its boards 9-16 cross the
        // match's second set of 4.
        {"boards in two sizes", 2, 5, 32, TwoSizes(),
         "Matches 1 v 2 and 3 v 4 v 5 play boards 9-12 and 9-16, which overlap in sets of different sizes. Give "
         "one of the matches other boards."},
    };
    for (const auto& c : cases) {
        cMovement& m = Teams(c.pairs, c.teams, !c.draw.RoundRobin);
        competition.SetTeamMovementOptions(c.options);
        EXPECT_TRUE(ExpectError([&] { m.MakeFromTeamMoveInitialiser(c.draw, 24); }, kUserError,
                                QString::fromLatin1(c.message), kMovementSource))
            << c.what;
        EXPECT_EQ(m.MaxTableNo(), 0) << c.what;
    }
}

// ---- Round robin, Thurner, four teams ------------------------------------------------

TEST_F(TeamMovementTest, SixTeamRoundRobinSkipsRoundThree)
{
    cMovement& m = FromDraw(2, 6, RoundRobin());
    EXPECT_EQ(m.MovementName(), QStringLiteral("6 Teams Round Robin"));
    EXPECT_FALSE(m.MatchPlay());
    EXPECT_EQ(m.MaxRoundsPerTable(), 5);
    EXPECT_EQ(m.m_SkipRound, 3);
    EXPECT_EQ(Codes(m, 1), (QStringList{"#2X3", "#1N", "#3EX3"}));
    for (int t = 1; t <= 6; ++t)
        for (int r = 1; r <= 5; ++r) {
            const int set = m.Table(t).BoardSet.at(r);
            EXPECT_TRUE(r < 3 ? set >= 1 && set <= 3 : set >= 4 && set <= 6) << t << " " << r;
        }
}

TEST_F(TeamMovementTest, EveryTwoTeamsMeetOnceEachWayOnOneSet)
{
    for (int n = 3; n <= 12; ++n)
        for (int options : {0, 8}) {
            cMovement& m = FromDraw(2, n, RoundRobin(), options);
            EXPECT_EQ(m.MaxTableNo(), n);
            EXPECT_EQ(Meetings(m, n, n), QStringList()) << n << " teams, options " << options;
        }
    for (int n : {6, 8, 12, 14, 18, 20}) {
        cMovement& m = FromDraw(2, n, RoundRobin(true));
        EXPECT_EQ(m.MovementName(), QStringLiteral("%1 Teams Thurner").arg(n));
        EXPECT_EQ(Meetings(m, n, n), QStringList()) << n << " teams, Thurner";
    }
}

// A round robin made from each boards entry the teams wizard lists (a set a team,
// boards in circulation) gives back a draw that builds the same boards again: its
// own entry where the boards are shared out whole, as in a plain round robin, and
// for a Thurner or four teams (a set a round) while a set has fewer boards than the
// ring has tables.
TEST_F(TeamMovementTest, ARoundRobinGivesBackTheDrawThatBuildsItsBoards)
{
    const struct {
        const char* name;
        int teams;
        bool thurner;
    } shapes[] = {{"5 teams", 5, false},
                  {"8 teams", 8, false},
                  {"Thurner of 8", 8, true},
                  {"Thurner of 12", 12, true},
                  {"4 teams", 4, false}};
    for (const auto& shape : shapes)
        for (int perTeam = 1; perTeam * (shape.teams - 1) <= 72; ++perTeam) {
            SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(perTeam) + " a set");
            cTeamMovementInitialiser draw = RoundRobin(shape.thurner);
            draw.BoardsPerMatch = perTeam * shape.teams;
            const cMovement& made = FromDraw(2, shape.teams, draw);
            const int total = made.TotalBoards();
            const int given = made.DrawBoardsPerMatch();
            EXPECT_EQ(given % shape.teams, 0) << "an entry of the wizard's list";
            if (made.ConstantSetSize() == perTeam)
                EXPECT_EQ(given, draw.BoardsPerMatch);
            draw.BoardsPerMatch = given;
            EXPECT_EQ(FromDraw(2, shape.teams, draw).TotalBoards(), total);
        }
}

TEST_F(TeamMovementTest, ThurnerTakesTheLastTeamsPairInWhereATeamWouldMeetItself)
{
    cMovement& m = FromDraw(2, 8, RoundRobin(true));
    EXPECT_EQ(m.Table(1).EWTeamPair.at(1), (TeamPair{8, 2}));
    EXPECT_EQ(m.Table(8).EWTeamPair.at(1), (TeamPair{1, 2}));
    EXPECT_EQ(m.Table(8).BoardSet.at(1), m.Table(1).BoardSet.at(1));
    EXPECT_EQ(m.Table(8).BoardInstructions, QStringLiteral("Boards shared with EW's home table"));
    EXPECT_EQ(m.Table(8).EWInstructions, QStringLiteral("EW->home table+1 (Team 7EW->table1)"));
    EXPECT_EQ(m.Table(1).EWInstructions, QStringLiteral("Team 8EW->Table 3, Team 2EW->Table 8, Other EWs->Table 2"));
}

TEST_F(TeamMovementTest, FourTeamsOfFourPairsPlayInTwoBlocks)
{
    cMovement& m = FromDraw(4, 4, RoundRobin());
    EXPECT_EQ(m.MovementName(), QStringLiteral("4 Teams of 8"));
    ASSERT_EQ(m.MaxTableNo(), 8);
    EXPECT_EQ(m.Table(5).NSInstructions, QStringLiteral("#5N"));
    EXPECT_EQ(m.Table(6).EWInstructions, QStringLiteral("#6E"));
    EXPECT_EQ(m.Table(5).BoardInstructions, QStringLiteral("#S"));
    EXPECT_EQ(m.Table(7).EWInstructions, QStringLiteral("EW: Round 2: Stay, R3->Table 1 EW"));
    EXPECT_EQ(m.Table(8).NSInstructions, QStringLiteral("NS: Round 2: Stay, Round 3->T2 NS"));
    EXPECT_EQ(m.Table(5).NSTeamPair.at(1), (TeamPair{1, 3}));
    EXPECT_EQ(m.Table(5).EWTeamPair.at(3), (TeamPair{4, 4}));
    EXPECT_EQ(Meetings(m, 4, 4), QStringList());
    // Every seat follows its table card: the pair at table 3 EW in round 2 meets
    // table 1's EW seat in round 3, the pair at table 4 NS there table 2's NS seat.
    EXPECT_EQ(m.Table(3).EWTeamPair.at(2), m.Table(1).EWTeamPair.at(3));
    EXPECT_EQ(m.Table(4).NSTeamPair.at(2), m.Table(2).NSTeamPair.at(3));
}

// A later section's round robin seats its own teams, numbered on from the first
// section's or from 1001: every seat holds a pair of one of them, and each meets
// every other once each way.
TEST_F(TeamMovementTest, ALaterSectionsRoundRobinSeatsItsOwnTeams)
{
    struct Case {
        bool unique;
        std::vector<int> teamsB;
    } cases[] = {
        {false, {1001, 1002, 1003, 1004}},
        {false, {1001, 1002, 1003, 1004, 1005, 1006}},
        {false, {1001, 1002, 1003, 1004, 1005}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.teamsB.size());
        SCOPED_TRACE(k.unique);
        cCompetition fresh{CompetitionServices{&registry, nullptr}};
        TwoSectionTeams(fresh, 3, k.unique, k.teamsB);
        const std::vector<TeamPtr> own = fresh.TeamsByNumber(1, 2);
        ASSERT_EQ(own.size(), k.teamsB.size());
        std::set<int> pairsB;
        for (const TeamPtr& team : own)
            for (int p = 1; p <= 2; ++p)
                pairsB.insert(team->PlayerSelected(1, p));
        cTeamMovementInitialiser draw = RoundRobin();
        draw.SectionNo = 2;
        draw.SessionNo = 1;
        cMovement m(MovementContext{&fresh, &registry, &host});
        m.MakeFromTeamMoveInitialiser(draw, 26);
        const int n = static_cast<int>(k.teamsB.size());
        ASSERT_EQ(m.MaxTableNo(), n);
        std::set<int> seated;
        std::map<std::pair<int, int>, int> meetings;
        for (int t = 1; t <= n; ++t)
            for (int r = 1; r <= m.MaxRoundsPerTable(); ++r) {
                seated.insert({m.Table(t).NS.at(r), m.Table(t).EW.at(r)});
                ++meetings[{m.Table(t).NSTeamPair.at(r).Team, m.Table(t).EWTeamPair.at(r).Team}];
            }
        EXPECT_EQ(seated, pairsB);
        for (int a : k.teamsB)
            for (int b : k.teamsB)
                if (a != b)
                    EXPECT_EQ((meetings[{a, b}]), 1) << a << " v " << b;
    }
}

TEST_F(TeamMovementTest, ShiftTableCode)
{
    const struct {
        const char* code;
        int shift, block;
        const char* shifted;
    } cases[] = {{"#3N", 8, 8, "#11N"}, {"#S", 4, 4, "#S"}, {"Sit out", 4, 4, "Sit out"}, {"#2+4E", 4, 4, "#6+8E"}};
    for (const auto& c : cases)
        EXPECT_EQ(cMovement::ShiftTableCode(QString::fromLatin1(c.code), c.shift, c.block),
                  QString::fromLatin1(c.shifted))
            << c.code;
}

}  // namespace
}  // namespace qm
