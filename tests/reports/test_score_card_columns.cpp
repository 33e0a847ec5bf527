// The score card's columns: the seven layouts' second heading rows, the spans the
// rows use, and the first heading rows with their texts escaped.

#include "program/reports/ScoreCardColumns.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Pins the columns that ScoreCardColumns::Choose derives from an event, and the HTML heading rows
// built from them. PairsEvent and TeamsEvent fill in an event, a test changes a flag where its
// case needs it, and Choose turns the event into a columns object. The tests compare whole row
// strings, so a moved cell, a changed span or a different line break fails them. The member count
// is handed to the width and heading calls by the caller, so it has to agree with the event.
ScoreCardEvent PairsEvent(int method, bool mitchell, bool twoLines)
{
    ScoreCardEvent e;
    e.basicScoringMethod = method;
    e.mitchell = mitchell;
    e.everyBoardTwoLines = twoLines;
    return e;
}

// Both team flags are set, which gives the card of a whole team; a test that wants a pair's card
// in a teams event clears teamCard afterwards. In the cases below method 3 gives IMP columns alone
// and method 4 adds the VP column.
ScoreCardEvent TeamsEvent(int method, int pairsPerTeam, TeamsScoring teamsScoring)
{
    ScoreCardEvent e;
    e.teams = true;
    e.teamCard = true;
    e.basicScoringMethod = method;
    e.pairsPerTeam = pairsPerTeam;
    e.teamsScoringMethod = teamsScoring;
    return e;
}

TEST(ScoreCardColumns, EachLayoutHasItsColumnHeadings)
{
    // The mitchell flag is set here too, yet the expected row keeps its Sat column: the flag drops
    // that column for pairs, not for an individual.
    ScoreCardEvent individual = PairsEvent(0, true, false);
    individual.individual = true;
    struct Case {
        const char* layout;
        ScoreCardEvent event;
        int members;
        QString row;
        // Counts table columns rather than heading cells, so a colspan=2 cell counts twice. Two
        // pairs with victory points give 2 + 2 x 4 + 2 + 1 = 13; three pairs with their own IMPs
        // give 2 + 3 x (4 + 2) + 2 = 22.
        int totalWidth;
    };
    const Case cases[] = {
        {"pairs, match points, Howell", PairsEvent(0, false, false), 1,
         "<tr><th>Board</th><th>Sat</th><th>Against</th><th>Result</th><th>Score</th><th>Points</th>"
         "<th>Percent</th></tr>\r\n",
         7},
        {"pairs, every board on two lines", PairsEvent(0, false, true), 1,
         "<tr><th>Board</th><th>Sat</th><th>Against</th><th>Result</th><th>Score</th><th>Points</th>"
         "<th>Percent</th><th colspan=2>Other table</th>\r\n</tr>\r\n",
         9},
        {"pairs ranked as a Mitchell", PairsEvent(0, true, false), 1,
         "<tr><th>Board</th><th>Against</th><th>Result</th><th>Score</th><th>Points</th><th>Percent</th></tr>\r\n", 6},
        {"pairs scored in IMPs", PairsEvent(2, false, false), 1,
         "<tr><th>Board</th><th>Sat</th><th>Against</th><th>Result</th><th>Score</th><th colspan=2>IMP</th></tr>\r\n",
         7},
        {"individual, match points", individual, 1,
         "<tr><th>Board</th><th>Sat</th><th>Partner</th><th>Against</th><th>Result</th><th>Score</th>"
         "<th>Points</th><th>Percent</th></tr>\r\n",
         8},
        {"team, two pairs, victory points", TeamsEvent(4, 2, TeamsScoring::kAddThenImp), 2,
         "<tr><th>Board</th><th>Against</th><th>Sat</th><th>Played</th><th>Result</th><th>Score</th>"
         "<th>Sat</th><th>Played</th><th>Result</th><th>Score</th><th colspan=2>IMP</th><th>VP</th></tr>\r\n",
         13},
        {"team, three pairs, IMPs per pair", TeamsEvent(3, 3, TeamsScoring::kCrossImp), 3,
         "<tr><th>Board</th><th>Against</th>"
         "<th>Sat</th><th>Played</th><th>Result</th><th>Score</th><th colspan=2>IMP</th>"
         "<th>Sat</th><th>Played</th><th>Result</th><th>Score</th><th colspan=2>IMP</th>"
         "<th>Sat</th><th>Played</th><th>Result</th><th>Score</th><th colspan=2>IMP</th>"
         "<th colspan=2>Team IMP</th></tr>\r\n",
         22},
    };
    for (const Case& c : cases) {
        const ScoreCardColumns columns = ScoreCardColumns::Choose(c.event);
        EXPECT_EQ(columns.ColumnHeadingRow(c.members), c.row) << c.layout;
        EXPECT_EQ(columns.TotalWidth(c.members), c.totalWidth) << c.layout;
    }
}

TEST(ScoreCardColumns, MatchScoringAndVictoryPointsFollowTheScoring)
{
    struct Case {
        const char* what;
        ScoreCardEvent event;
        bool matchScoring, victoryPoints, otherTable;
    };
    // Method 3 shows no VP column by itself, as the plain teams case expects; the option alone
    // turns it on here.
    ScoreCardEvent teamsOption = TeamsEvent(3, 2, TeamsScoring::kAddThenImp);
    teamsOption.victoryPointsOption = true;
    ScoreCardEvent teamsPair = TeamsEvent(3, 2, TeamsScoring::kAddThenImp);
    teamsPair.teamCard = false;
    // The same flag gives a pairs event its other table columns. In a teams event it must have no
    // such effect, even on a pair's card.
    teamsPair.everyBoardTwoLines = true;
    const Case cases[] = {
        {"match points", PairsEvent(0, false, true), false, false, true},
        {"aggregate", PairsEvent(1, false, false), false, false, false},
        {"pairs IMPs", PairsEvent(2, false, false), true, false, false},
        {"teams IMPs", TeamsEvent(3, 2, TeamsScoring::kAddThenImp), true, false, false},
        {"teams IMPs, victory points always shown", teamsOption, true, true, false},
        {"a pair's card in a teams event has no other table", teamsPair, true, false, false},
    };
    for (const Case& c : cases) {
        const ScoreCardColumns columns = ScoreCardColumns::Choose(c.event);
        EXPECT_EQ(columns.matchScoring, c.matchScoring) << c.what;
        EXPECT_EQ(columns.victoryPoints, c.victoryPoints) << c.what;
        EXPECT_EQ(columns.otherTable, c.otherTable) << c.what;
    }
}

TEST(ScoreCardColumns, FirstHeadingRowsSpanTheirColumnsAndEscapeNames)
{
    const ScoreCardColumns team = ScoreCardColumns::Choose(TeamsEvent(4, 2, TeamsScoring::kAddThenImp));
    // The spans must add up to the width of the row below: 2 + 4 + 4 + 3 = 13, where the last 3
    // are the IMP pair and the VP column.
    EXPECT_EQ(team.TeamHeadingRow(QStringLiteral("Team 3: A&B"), {QStringLiteral("Ann <Lee>"), QStringLiteral("Bo")}),
              QStringLiteral("<tr><th colspan=2>Team 3: A&amp;B</th><th colspan=4>Ann &lt;Lee&gt;</th>"
                             "<th colspan=4>Bo</th><th colspan=3></th></tr>\r\n"));

    ScoreCardEvent noTrail = TeamsEvent(3, 2, TeamsScoring::kAddThenImp);
    ScoreCardColumns vpOnly = ScoreCardColumns::Choose(noTrail);
    // Setting the flags by hand after Choose leaves a trailing part one column wide, which is
    // written as a plain cell without a colspan. With no members the row goes straight from the
    // team's cell to it.
    vpOnly.impPair = false;
    vpOnly.victoryPoints = true;
    EXPECT_EQ(vpOnly.TeamHeadingRow(QStringLiteral("Team 1"), {}),
              QStringLiteral("<tr><th colspan=2>Team 1</th><th></th></tr>\r\n"));

    const ScoreCardColumns pair = ScoreCardColumns::Choose(PairsEvent(0, false, false));
    // One cell covers the whole table, so its span is the 7 columns that this layout has in the
    // first test.
    EXPECT_EQ(pair.CompetitorHeadingRow(QStringLiteral("Pair 12: Smith & Jones")),
              QStringLiteral("<tr><th colspan=7>Pair 12: Smith &amp; Jones</th></tr>\r\n"));
}

}  // namespace
}  // namespace qm
