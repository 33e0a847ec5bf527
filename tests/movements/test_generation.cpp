// Standard movements from the wizard's settings: Mitchells in every arrangement,
// Howells from their round-1 grid with the grid's refusals, the fixed 3-table
// Howell, the two-table revolving teams, rovers and arrow switches, and a sweep
// that holds every generated movement to the checker and the card round trip.
#include "tests/movements/MovementFixture.h"
#include "tests/support/MovementChecker.h"
#include "tests/support/Scripted.h"

#include "program/foundation/Keys.h"
#include "program/movements/WizardSettings.h"

namespace qm {
namespace {

// The grid of a 4-table Howell: first board, NS and EW of tables 1 to 4.
using Grid = std::vector<HowellStart>;

// With 21 boards in sets of 3, first boards 1, 4, 13 and 19 are sets 1, 2, 5 and 7. Pair 8 sits
// still. The other tables seat pairs that are 1, 3 and 2 apart counting round 7, so no gap occurs
// twice and no two pairs meet twice.
const Grid kHowell4 = {{1, 5, 6}, {4, 3, 8}, {13, 4, 1}, {19, 2, 7}};
// The published 4-table Howell, its round-1 pairs placed along the board path.
const Grid kPublished4 = {{1, 8, 1}, {4, 6, 5}, {7, 4, 2}, {13, 7, 3}};
// A 3/4 Howell of 7 tables and 10 rounds: pairs 11 to 14 keep their tables.
const Grid kThreeQuarter7 = {{1, 6, 7}, {4, 2, 13}, {7, 14, 10}, {10, 3, 11}, {13, 12, 8}, {19, 5, 9}, {28, 4, 1}};

// Fixture with builders that return wizard settings. A test takes one, changes the fields it is
// about, and passes it to Generate or, when it expects a refusal, straight to
// InitialiseFromWizard.
class GenerationTest : public MovementTest {
protected:
    ScriptedPrompter prompter;

    // Builds into a movement newly obtained from Make, so a test can hold several results at once
    // and compare them, such as a switched Mitchell against a plain one.
    cMovement& Generate(const WizardSettings& settings, int setsPerRound = 1)
    {
        cMovement& m = Make();
        m.InitialiseFromWizard(setsPerRound, settings);
        return m;
    }

    static WizardSettings Mitchell(int tables)
    {
        WizardSettings s;
        s.Choice = WizardChoice::Mitchell;
        s.Mitchell.Tables = tables;
        return s;
    }

    // The table count comes from the grid's size, so the two cannot disagree. The round count
    // follows from the tables unless RoundLimit is set: 4 tables give 7 rounds, so 21 boards make
    // sets of 3.
    static WizardSettings Howell(const Grid& grid, int totalBoards)
    {
        WizardSettings s;
        s.Choice = WizardChoice::Howell;
        s.Howell.Tables = static_cast<int>(grid.size());
        s.Howell.Grid = grid;
        s.Howell.TotalBoards = totalBoards;
        return s;
    }

    // A full Howell of 7 tables would take 13 rounds; the limit of 10 leaves pairs 1 to 10 moving
    // and 11 to 14 stationary. Switches is indexed by pair number, so pair 13 turns in round 3.
    static WizardSettings ThreeQuarterHowell()
    {
        WizardSettings s = Howell(kThreeQuarter7, 30);
        s.Howell.RoundLimit = 10;
        s.Howell.ThreeQuarterHowell = true;
        s.Howell.FirstStationary = 11;
        s.Howell.LastStationary = 14;
        s.Howell.Switches[13] = cSwitchSchedule{3};
        return s;
    }

    // The 3-table Howell takes no grid. Its seating is fixed by the North-South pairs of tables 2
    // and 3, because pair 6 holds North-South at table 1.
    static WizardSettings ThreeTableHowell(int table2, int table3, bool contiguous)
    {
        WizardSettings s;
        s.Choice = WizardChoice::Howell;
        s.Howell.Tables = 3;
        s.Howell.TotalBoards = 30;
        s.Howell.Table2NS = table2;
        s.Howell.Table3NS = table3;
        s.Howell.ContiguousBoards = contiguous;
        return s;
    }

    // "NS v EW on set" of every round at the table.
    static std::vector<int> Column(const cMovement& m, int table, const OneBased<qint16> TableRecord::*field)
    {
        // The pointer to member picks NS, EW or BoardSet, so one helper serves for the three of
        // them. The first element of the result is round 1.
        return Ints(m.Table(table).*field);
    }

    // The order is boards, North-South, East-West; the expected lists in the tests below rely on
    // it.
    static QStringList Codes(const cMovement& m, int table)
    {
        const TableRecord& t = m.Table(table);
        return {t.BoardInstructions, t.NSInstructions, t.EWInstructions};
    }
};

QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromLatin1(item);
    return list;
}

// ---- Mitchells ----------------------------------------------------------------

TEST_F(GenerationTest, SevenTableMitchellIsThePublishedMovement)
{
    cMovement& m = Generate(Mitchell(7));
    EXPECT_EQ(m.MovementName(), QStringLiteral("7-Table Mitchell"));
    EXPECT_EQ(m.MaxRoundsPerTable(), 7);
    EXPECT_EQ(m.m_SkipRound, 0);
    // East-West pairs go up one table a round while the boards come down one. WrapNumber brings
    // the sum back into 1 to 7: at table 1 in round 7, 1 - 7 + 1 = -5 becomes 2, so pair 9 sits
    // there.
    for (int r = 1; r <= 7; ++r)
        for (int t = 1; t <= 7; ++t) {
            EXPECT_EQ(m.NSAtTable(t, r, true), t);
            EXPECT_EQ(m.EWAtTable(t, r, true), 7 + WrapNumber(static_cast<qint16>(t - r + 1), 7)) << t << " " << r;
            EXPECT_EQ(m.Table(t).BoardSet.at(r), WrapNumber(static_cast<qint16>(t + r - 1), 7)) << t << " " << r;
        }
    // CheckMovement returns the problems it finds, so an empty list is a pass. Two North-South
    // pairs do not meet in a Mitchell, hence AtMostOnce and not ExactlyOnce.
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());
}

TEST_F(GenerationTest, ThreeTableMitchellSavesAsTheGoldenCard)
{
    // The Mitchell settings here hold no board total, so it comes from the host and has to be set
    // before the movement is generated. The card is then compared byte for byte.
    host.defaultTotalBoards = 24;
    EXPECT_EQ(Generate(Mitchell(3)).MovementCardBytes(), kGoldenMitchellCard);
}

TEST_F(GenerationTest, EvenMitchellsSkipReplayOrShareBoards)
{
    cMovement& skip = Generate(Mitchell(8));
    EXPECT_EQ(skip.MaxRoundsPerTable(), 7);
    // Pair 9 plays sets 1, 3, 5 and 7 at tables 1 to 4. Moving on to table 5 in round 5 would
    // bring it set 1 again, so it goes to table 6 and set 2. Passing over a table costs an
    // opponent, which leaves 7 rounds.
    EXPECT_EQ(skip.m_SkipRound, 5);
    // Before round 5 the EW pairs move two tables: pair 9 goes from table 4 to 6.
    EXPECT_EQ(skip.EWAtTable(4, 4, true), 9);
    EXPECT_EQ(skip.EWAtTable(6, 5, true), 9);

    WizardSettings replay = Mitchell(8);
    // Replay adds an eighth round to the skip movement. Pair 9 sits at tables 1, 2, 3, 4, 6, 7 and
    // 8, and its next move brings it back to table 1, where it meets its first opponents again.
    replay.Mitchell.Replay = true;
    cMovement& again = Generate(replay);
    EXPECT_EQ(again.MaxRoundsPerTable(), 8);
    EXPECT_EQ(again.m_SkipRound, 5);
    for (int t = 1; t <= 8; ++t)
        EXPECT_EQ(again.EWAtTable(t, 8, true), again.EWAtTable(t, 1, true)) << t;

    WizardSettings shared = Mitchell(8);
    // Sharing avoids the skip. Tables 1 and 8 play the same set, and a relay stand between tables
    // 4 and 5 puts the boards a step out, so pair 9 finds set 2 at table 5 in round 5, not set 1.
    shared.Mitchell.SharedBoards = true;
    cMovement& m = Generate(shared);
    EXPECT_EQ(m.MaxRoundsPerTable(), 8);
    EXPECT_EQ(m.m_SkipRound, 0);
    EXPECT_EQ(Column(m, 1, &TableRecord::BoardSet), Column(m, 8, &TableRecord::BoardSet));
    // Set 5 rests on the relay stand in round 1.
    for (int t = 1; t <= 8; ++t)
        EXPECT_NE(m.Table(t).BoardSet.at(1), 5) << t;
    EXPECT_EQ(m.Table(8).BoardInstructions, QStringLiteral("#=1"));
    // Two numbers appear where the boards rest on the way: table 5's go by the stand to table 4.
    // Table 4's boards go straight to table 3, so its code has one number.
    EXPECT_EQ(m.Table(5).BoardInstructions, QStringLiteral("#5,4"));
    EXPECT_EQ(m.Table(4).BoardInstructions, QStringLiteral("#3"));
    // The first table shares with the last and gets no board code of its own.
    EXPECT_EQ(m.Table(1).BoardInstructions, QString());
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());
}

TEST_F(GenerationTest, MitchellPairNumbersAndRover)
{
    WizardSettings high = Mitchell(7);
    high.Mitchell.FirstEWPair = 21;
    high.Mitchell.RoverNS = false;
    // One entry per round, 0 for sitting out: the rover plays table 2, then table 3, rests, and is
    // sent to table 9, which does not exist. Its number is 15, one past the 14 seated pairs,
    // although the East-West numbers start at 21.
    high.Mitchell.RoverTables = {2, 3, 0, 9};
    cMovement& m = Generate(high);
    std::vector<int> ew;
    for (int t = 1; t <= 7; ++t)
        ew.push_back(m.EWAtTable(t, 1, true));
    // The rover takes the seat of pair 22 at table 2 and the other East-West pairs keep theirs.
    EXPECT_EQ(ew, (std::vector<int>{21, 15, 23, 24, 25, 26, 27}));
    EXPECT_EQ(m.EWAtTable(3, 2, true), 15);
    // Tables outside the movement are passed over; the codes stay.
    EXPECT_EQ(m.EWAtTable(1, 4, true), 25);
    EXPECT_EQ(m.Table(2).EWInstructions, QStringLiteral("#3E"));

    WizardSettings same = Mitchell(7);
    same.Mitchell.SamePairNos = true;
    // With the same numbers on both sides the first East-West pair has no effect: East-West is
    // still 1 to 7, and the rover becomes pair 8, not 15.
    same.Mitchell.FirstEWPair = 21;
    same.Mitchell.RoverTables = {1};
    cMovement& s = Generate(same);
    EXPECT_EQ(s.EWAtTable(1, 1, true), 1);
    EXPECT_EQ(s.EWAtTable(7, 1, true), 7);
    EXPECT_EQ(s.NSAtTable(1, 1, true), 8);

    // A first EW pair below the tables' count is raised past the NS pairs.
    WizardSettings low = Mitchell(7);
    // Starting at 3 would give pairs 3 to 7 to both directions, so numbering starts at 8 instead.
    low.Mitchell.FirstEWPair = 3;
    EXPECT_EQ(Generate(low).EWAtTable(1, 1, true), 8);
}

TEST_F(GenerationTest, BoardsUpTurnsBothDirections)
{
    WizardSettings up = Mitchell(5);
    up.Mitchell.BoardsUp = true;
    cMovement& m = Generate(up);
    // Table 1 receives the set that table 5 has just played and the pair from table 2, so its set
    // number falls by one a round, with 1 followed by 5, while its East-West pair number rises.
    EXPECT_EQ(Column(m, 1, &TableRecord::BoardSet), (std::vector<int>{1, 5, 4, 3, 2}));
    EXPECT_EQ(Column(m, 1, &TableRecord::EW), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(Codes(m, 1), L({"#2", "#1N", "#5E"}));
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());
}

TEST_F(GenerationTest, SplitBoardSetsAreRefusedForLayouts)
{
    cMovement& m = Make();
    // The first argument is the number of board sets per round. Mitchells and grid Howells accept
    // just 1 here; the 3-table Howell further down is also generated with 2. The same movement
    // takes the second call after the first one is refused.
    EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(2, Mitchell(5)); }, kUserError,
                            QStringLiteral("ASSERT: MakeFromWizTable called for split board set"), kMovementSource));
    EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(2, Howell(kHowell4, 21)); }, kUserError,
                            QStringLiteral("ASSERT: MakeFromWizTable called for split board set"), kMovementSource));
}

TEST_F(GenerationTest, SettingsThatWouldBreakTheMovementAreRefused)
{
    WizardSettings nine = Howell(kHowell4, 21);
    nine.Howell.RoundLimit = 9;  // pair 8 would move on to a pair 9 the grid does not have
    WizardSettings eight = Howell(kHowell4, 21);
    // Seven moving pairs are back in their first seats after 7 rounds, so an eighth round would
    // replay round 1.
    eight.Howell.RoundLimit = 8;
    WizardSettings two = Mitchell(2);
    WizardSettings switched = Mitchell(7);
    switched.Mitchell.SamePairNos = true;
    switched.Mitchell.Switches = cSwitchSchedule{7};
    const struct {
        const char* what;
        WizardSettings settings;
        const char* message;
    } cases[] = {
        {"Howell round limit 8", eight, "Some pairs will play each other more than once."},
        {"Howell round limit 9", nine, "Some pairs will play each other more than once."},
        {"2-table Mitchell", two, "A Mitchell movement needs at least 3 tables."},
        {"switched same numbers", switched, "Arrow switches cannot be used with the same pair numbers for NS and EW."},
    };
    for (const auto& c : cases) {
        cMovement& m = Make();
        EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(1, c.settings); }, kUserError,
                                QString::fromLatin1(c.message), kMovementSource))
            << c.what;
        // A refused movement is left without tables. Each case takes its own movement from Make,
        // so nothing built by an earlier case can blur this check.
        EXPECT_EQ(m.MaxTableNo(), 0) << c.what;
    }
    // The full Howell's 2T - 1 rounds stay allowed.
    WizardSettings seven = Howell(kHowell4, 21);
    seven.Howell.RoundLimit = 7;
    EXPECT_EQ(Generate(seven).MaxRoundsPerTable(), 7);
}

// ---- Howells ------------------------------------------------------------------

TEST_F(GenerationTest, FourTableHowellFromItsGrid)
{
    cMovement& m = Generate(Howell(kHowell4, 21));
    EXPECT_EQ(m.MovementName(), QStringLiteral("4-Table Howell"));
    EXPECT_EQ(m.MaxRoundsPerTable(), 7);
    EXPECT_EQ(m.TotalBoards(), 21);
    EXPECT_EQ(m.ConstantSetSize(), 3);
    // A moving pair goes to the seat held by the pair numbered one below it, so the numbers seen
    // at one seat rise by one a round, with 7 followed by 1. Pair 8 keeps East-West at table 2.
    EXPECT_EQ(Column(m, 1, &TableRecord::NS), (std::vector<int>{5, 6, 7, 1, 2, 3, 4}));
    EXPECT_EQ(Column(m, 1, &TableRecord::EW), (std::vector<int>{6, 7, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Column(m, 1, &TableRecord::BoardSet), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Column(m, 2, &TableRecord::EW), std::vector<int>(7, 8));
    // The codes follow from the grid. Pair 5 goes to pair 4's seat, 3N; pair 6 goes to pair 5's,
    // 1N; and set 1 goes to the table that started with set 7, which is table 4.
    EXPECT_EQ(Codes(m, 1), L({"#4", "#3N", "#1N"}));
    EXPECT_EQ(Codes(m, 2), L({"#1", "#4N", "#2E"}));
    // Set 5 has to reach table 2, which started with set 2. Sets 4 and 3 lie between them, so the
    // boards rest on the way and the code has two numbers.
    EXPECT_EQ(Codes(m, 3), L({"#2,3", "#2N", "#4E"}));
    EXPECT_EQ(Codes(m, 4), L({"#3,4", "#3E", "#1E"}));
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::ExactlyOnce}), QStringList());
}

TEST_F(GenerationTest, PublishedFourTableHowell)
{
    cMovement& m = Generate(Howell(kPublished4, 21));
    struct Meeting {
        int table, ns, ew, set;
    } round2[] = {{1, 8, 2, 2}, {2, 7, 6, 3}, {3, 5, 3, 4}, {4, 1, 4, 6}};
    for (const Meeting& e : round2) {
        EXPECT_EQ(m.NSAtTable(e.table, 2, true), e.ns) << e.table;
        EXPECT_EQ(m.EWAtTable(e.table, 2, true), e.ew) << e.table;
        EXPECT_EQ(m.Table(e.table).BoardSet.at(2), e.set) << e.table;
    }
    EXPECT_EQ(m.Table(1).BoardInstructions, QStringLiteral("#4,1"));
    EXPECT_EQ(m.Table(4).BoardInstructions, QStringLiteral("#3,4"));
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::ExactlyOnce}), QStringList());
    EXPECT_NO_THROW(m.CheckValidity());
}

TEST_F(GenerationTest, HowellGridRefusals)
{
    // Each case edits one fault into a sound grid and names the message expected for it. A pair
    // number of 70000 does not fit the 16-bit seat arrays, so it must be refused at its full value
    // and not after being cut down to size.
    struct Case {
        const char* what;
        std::function<void(Grid&)> change;
        const char* message;
    } cases[] = {
        {"T2 NS 5", [](Grid& g) { g[1].NS = 5; }, "Pair 5 starting on tables 2 and 1"},
        {"T2 13, T3 4",
         [](Grid& g) {
             // The starting sets become 1, 5, 2 and 7, which no longer rise from table to table.
             g[1].FirstBoard = 13;
             g[2].FirstBoard = 4;
         },
         "Boards must visit the tables in sequence"},
        {"T3 1, T4 4",
         [](Grid& g) {
             // The starting sets become 1, 2, 1 and 2: two different sets, one short of the three
             // needed.
             g[2].FirstBoard = 1;
             g[3].FirstBoard = 4;
         },
         "Fewer than three board sets in play at round 1"},
        {"T1 EW 5", [](Grid& g) { g[0].EW = 5; }, "Table 1: Same pair number for NS and EW"},
        {"T1 NS 9", [](Grid& g) { g[0].NS = 9; }, "Illegal NS pair number on table 1"},
        {"T4 EW 0", [](Grid& g) { g[3].EW = 0; }, "Illegal EW pair number on table 4"},
        {"T4 EW 70000", [](Grid& g) { g[3].EW = 70000; }, "Illegal EW pair number on table 4"},
        {"T4 25", [](Grid& g) { g[3].FirstBoard = 25; }, "Illegal board set in play"},
        // Tables 1 and 3 share a set without being neighbours: one row too few.
        {"T3 1", [](Grid& g) { g[2].FirstBoard = 1; }, "Error in initial board numbers"},
        // Tables 1 and 3 both seat pairs one apart: 1 and 2 meet at both.
        {"T3 1-2, T4 4-7",
         [](Grid& g) {
             // Table 3 seats 1 v 2 in round 1, and table 1 reaches the same two pairs in round 4,
             // going 5-6, 6-7, 7-1, 1-2.
             g[2] = {13, 1, 2};
             // Table 4 takes 4 and 7 so that the grid still holds pairs 1 to 8 once each;
             // otherwise a pair seated twice could be reported instead of the repeated meeting.
             g[3] = {19, 4, 7};
         },
         "Some pairs will play each other more than once."},
        // Table 3 starts on set 6: its NS pairs play what table 1's EW pairs play.
        {"T3 16", [](Grid& g) { g[2].FirstBoard = 16; }, "Some pairs will play the same boards more than once."},
    };
    // In the last case pair 6 plays set 1 at table 1 in round 1. Two rounds on it is North-South
    // at table 3, where set 6 has been followed by 7 and then 1, so it would play set 1 again.
    for (const Case& c : cases) {
        // The change is made to a copy, which keeps kHowell4 intact for the next case.
        Grid grid = kHowell4;
        c.change(grid);
        cMovement& m = Make();
        EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(1, Howell(grid, 21)); }, kUserError,
                                QString::fromLatin1(c.message), kMovementSource))
            << c.what;
    }
    // Two tables have no third set to find: refused, not read past the grid.
    cMovement& m = Make();
    const std::optional<Error> raised = RaisedBy([&] { m.InitialiseFromWizard(1, Howell({{1, 1, 2}, {4, 3, 4}}, 9)); });
    // Stops the test if nothing was raised, since the next line reads the optional's value.
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->number(), err::SubscriptOutOfRange);
}

TEST_F(GenerationTest, NeighboursSharingASetGetOneMoreRow)
{
    // Tables 3 and 4 both start on set 3 of a 4-table Howell of 6 rounds.
    WizardSettings s = Howell({{1, 1, 3}, {4, 5, 6}, {7, 2, 7}, {7, 4, 8}}, 18);
    // Six rounds over 18 boards make sets of 3, so first board 7 is set 3 at both tables. In 6
    // rounds a pair cannot meet the other seven, which is why the checker is asked for AtMostOnce.
    s.Howell.RoundLimit = 6;
    cMovement& m = Generate(s);
    EXPECT_EQ(m.Table(4).BoardInstructions, QStringLiteral("#=3"));
    EXPECT_EQ(Column(m, 3, &TableRecord::BoardSet), Column(m, 4, &TableRecord::BoardSet));
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());
}

TEST_F(GenerationTest, ThreeQuarterHowellWithAnArrowSwitchedStationaryPair)
{
    cMovement& m = Generate(ThreeQuarterHowell());
    EXPECT_EQ(m.MovementName(), QStringLiteral("7-Table 3/4 Howell"));
    EXPECT_EQ(m.MaxRoundsPerTable(), 10);
    EXPECT_EQ(m.Table(2).NSInstructions, QStringLiteral("#A13~3"));
    EXPECT_EQ(m.Table(2).EWInstructions, QStringLiteral("#O7E"));
    EXPECT_EQ(m.Table(4).NSInstructions, QStringLiteral("#2?"));
    // The list names round 3, where the switch happens, although pair 13 then stays North-South
    // until round 10.
    EXPECT_EQ(Ints(m.m_ArrowList), (std::vector<int>{3}));
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(r >= 3 ? m.NSAtTable(2, r, true) : m.EWAtTable(2, r, true), 13) << r;
    // The other stationary pairs stay in their seats.
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(m.NSAtTable(3, r, true), 14);
        EXPECT_EQ(m.EWAtTable(4, r, true), 11);
    }
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());

    // True for the round of the switch at the switched pair's table. It is false in round 4, when
    // pair 13 has already turned, and at table 5, whose stationary pair 12 has no switch.
    EXPECT_TRUE(m.IsArrowSwitch(2, 3));
    EXPECT_FALSE(m.IsArrowSwitch(2, 4));
    EXPECT_FALSE(m.IsArrowSwitch(2, 1));
    EXPECT_FALSE(m.IsArrowSwitch(5, 3));
    // Once the movement is forced to count as a Mitchell, the same table and round no longer
    // report a switch.
    m.SetForcedMitchell(true);
    EXPECT_FALSE(m.IsArrowSwitch(2, 3));
}

TEST_F(GenerationTest, ArrowPairMissingFromRoundOneIsRefused)
{
    WizardSettings s = ThreeQuarterHowell();
    // Seven tables seat pairs 1 to 14, so a switch for pair 15 has no seat in round 1 to act on.
    s.Howell.LastStationary = 15;
    s.Howell.Switches[15] = cSwitchSchedule{4};
    cMovement& m = Make();
    EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(1, s); }, kUserError,
                            QStringLiteral("Arrow pair 15 not found in 1st round"), kMovementSource));
}

TEST_F(GenerationTest, HowellRoverTakesASeatAndRewritesTheCodes)
{
    WizardSettings s = Howell(kHowell4, 21);
    // The rover's number is one past the 8 seated pairs. A RoverStartRound of 1 gives it the
    // North-South seat of table 1 for the whole movement.
    s.Howell.RoverTable = 1;
    s.Howell.RoverNS = true;
    s.Howell.RoverStartRound = 1;
    cMovement& m = Generate(s);
    // Pair 6, who would sit NS at table 1 in round 2, sits out; the rover is pair 9.
    EXPECT_EQ(Column(m, 1, &TableRecord::NS), std::vector<int>(7, 9));
    EXPECT_EQ(m.Table(1).NSInstructions, QStringLiteral("#R3N"));
    // Without the rover, pair 6 would go from East-West to North-South at table 1 and from there
    // to 3N. It sits out that one round, so its code leads to 3N.
    EXPECT_EQ(m.Table(1).EWInstructions, QStringLiteral("#S3N"));

    s.Howell.RoverStartRound = 4;
    cMovement& late = Generate(s);
    // Rounds 1 to 3 keep the ordinary pairs 5, 6 and 7; from round 4 the rover has the seat, and
    // pair 1 is the first to sit out.
    EXPECT_EQ(Column(late, 1, &TableRecord::NS), (std::vector<int>{5, 6, 7, 9, 9, 9, 9}));
    EXPECT_EQ(late.Table(1).NSInstructions, QStringLiteral("#R@4@3N"));
    EXPECT_EQ(late.Table(1).EWInstructions, QStringLiteral("#C1N"));
}

// ---- The 3-table Howell and the two-table teams -----------------------------------

TEST_F(GenerationTest, ThreeTableHowellInEveryLegalSeating)
{
    for (bool contiguous : {true, false})
        for (int table2 = 2; table2 <= 5; ++table2)
            for (int table3 = 2; table3 <= 5; ++table3) {
                // Pairs whose numbers add up to 7 face each other at tables 2 and 3, so with pair
                // 2 North-South at table 2, pair 5 is already seated East-West there. That leaves
                // two choices for table 3, 8 seatings in all.
                if (table3 == table2 || table3 == 7 - table2)
                    continue;
                // The sets per round must go with the board layout: 1 for contiguous boards, 2 for
                // split ones.
                cMovement& m = Generate(ThreeTableHowell(table2, table3, contiguous), contiguous ? 1 : 2);
                const std::string what =
                    std::to_string(table2) + "/" + std::to_string(table3) + "/" + (contiguous ? "contiguous" : "split");
                EXPECT_EQ(m.MovementName(), QStringLiteral("3-Table Howell")) << what;
                EXPECT_EQ(m.BoardSetsPerRound(), contiguous ? 1 : 2) << what;
                for (int r = 1; r <= 5; ++r)
                    EXPECT_EQ(m.NSAtTable(1, r, true), 6) << what;
                // Six pairs over 5 rounds leave each pair exactly one meeting with each of its 5
                // opponents.
                EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::ExactlyOnce}), QStringList()) << what;
                EXPECT_NO_THROW(m.CheckValidity()) << what;
                for (int t = 1; t <= 3; ++t) {
                    EXPECT_EQ(m.Table(t).BoardInstructions, QStringLiteral("#s")) << what;
                    // With contiguous boards the three tables share set 5 in the last round.
                    if (contiguous)
                        EXPECT_EQ(m.Table(t).BoardSet.at(5), 5) << what;
                }
            }
}

TEST_F(GenerationTest, ThreeTableHowellPlacesTheTwoTables)
{
    cMovement& m = Generate(ThreeTableHowell(4, 2, true));
    // The sets do not rotate as in the larger Howells: table 2 alternates between sets 2 and 3,
    // table 3 has set 4 twice and then set 1 twice, and both finish on set 5.
    EXPECT_EQ(Column(m, 2, &TableRecord::BoardSet), (std::vector<int>{2, 3, 2, 3, 5}));
    EXPECT_EQ(Column(m, 3, &TableRecord::BoardSet), (std::vector<int>{4, 4, 1, 1, 5}));
    EXPECT_EQ(Codes(m, 1), L({"#s", "#1N", "#3E"}));
    EXPECT_EQ(Codes(m, 2), L({"#s", "#2E", "#3N"}));
}

TEST_F(GenerationTest, ThreeTableHowellRefusesSeatingAPairTwice)
{
    cMovement& m = Make();
    // Pair 6 already sits at table 1, so it cannot be seated at table 2 as well.
    EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(1, ThreeTableHowell(6, 2, true)); }, kUserError,
                            QStringLiteral("Table 2's NS pair must be pair 2, 3, 4 or 5."), kMovementSource));
    // Pair 5 is the opponent of pair 2 at table 2, so pairs 3 and 4 are the ones left for table 3.
    EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(1, ThreeTableHowell(2, 5, true)); }, kUserError,
                            QStringLiteral("Table 3's NS pair must be pair 3 or pair 4."), kMovementSource));
}

TEST_F(GenerationTest, TwoTableRevolvingTeams)
{
    // The choice alone is enough; the table count is not read from the settings.
    WizardSettings s;
    s.Choice = WizardChoice::TwoTableTeams;
    cMovement& m = Generate(s);
    EXPECT_EQ(m.MovementName(), QStringLiteral("Two table revolving teams"));
    // Despite its name the movement does not count as match play, and its pairs per team stay at
    // 0.
    EXPECT_FALSE(m.MatchPlay());
    EXPECT_EQ(m.PairsPerTeam(), 0);
    // Pair 1 stays while pairs 2, 3 and 4 go round three seats: 1 East-West, 2 North-South, 2
    // East-West, then back. Pair 2 is at 1E, 2N and 2E in rounds 1 to 3, which is also what the
    // codes say.
    EXPECT_EQ(Column(m, 1, &TableRecord::NS), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Column(m, 1, &TableRecord::EW), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Column(m, 2, &TableRecord::NS), (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(Column(m, 2, &TableRecord::EW), (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(Column(m, 2, &TableRecord::BoardSet), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Codes(m, 1), L({"", "#1N", "#2N"}));
    EXPECT_EQ(Codes(m, 2), L({"", "#2E", "#1E"}));
}

// ---- Arrow switches -------------------------------------------------------------

TEST_F(GenerationTest, ArrowSwitchedMitchell)
{
    WizardSettings s = Mitchell(7);
    s.Mitchell.Switches = cSwitchSchedule{7};
    cMovement& m = Generate(s);
    EXPECT_EQ(m.MovementName(), QStringLiteral("7-Table Arrow Switched Mitchell"));
    // An unswitched movement of the same size is the reference: up to round 6 the North-South
    // seats agree, and in round 7 the two directions have changed places.
    cMovement& plain = Generate(Mitchell(7));
    for (int t = 1; t <= 7; ++t) {
        EXPECT_EQ(m.Table(t).NSInstructions, QStringLiteral("#A%1~7").arg(t));
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(m.NSAtTable(t, r, true), plain.NSAtTable(t, r, true));
        EXPECT_EQ(m.NSAtTable(t, 7, true), plain.EWAtTable(t, 7, true));
        EXPECT_EQ(m.EWAtTable(t, 7, true), t);
        EXPECT_TRUE(m.IsArrowSwitch(t, 7)) << t;
    }

    s.Mitchell.Switches = cSwitchSchedule{5, 6};
    cMovement& twice = Generate(s);
    EXPECT_EQ(twice.Table(3).NSInstructions, QStringLiteral("#A3~5&6"));
    // The schedule lists the rounds at which the direction turns, so 5 and 6 mean switched in
    // round 5 and back in round 6. For a Mitchell the list holds the rounds played switched, here
    // just 5.
    EXPECT_EQ(Ints(twice.m_ArrowList), (std::vector<int>{5}));
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(twice.EWAtTable(3, r, true) == 3, r == 5) << r;
}

// A Mitchell read back from its card or from the results file works out its skip
// round and arrow-switched rounds from its seats; a rover that takes a North-South
// pair's seat keeps the table a Mitchell's, so both come back as generated.
TEST_F(GenerationTest, ARoverKeepsTheSkipAndArrowRoundsOfAMitchellReadBack)
{
    // The rover entries name its table round by round, with 0 for sitting out. In the fourth case
    // the last entry puts it at table 2 in round 7, the switched round itself. In the last case a
    // single turn at round 5 gives switched rounds 5, 6 and 7.
    const struct {
        const char* what;
        int tables;
        cSwitchSchedule switches;
        bool roverNS;
        std::vector<int> roverTables;
        int skip;
        std::vector<int> arrows;
    } cases[] = {
        {"skip, NS rover", 8, {}, true, {0, 1, 3}, 5, {}},
        {"skip, EW rover", 8, {}, false, {2, 0, 4}, 5, {}},
        {"switched, NS rover", 7, cSwitchSchedule{7}, true, {0, 1, 3}, 0, {7}},
        {"switched, NS rover in the switched round", 7, cSwitchSchedule{7}, true, {1, 1, 0, 0, 0, 0, 2}, 0, {7}},
        {"switched in round 5 and back in round 6", 7, cSwitchSchedule{5, 6}, true, {}, 0, {5}},
        {"switched from round 5 on", 7, cSwitchSchedule{5}, true, {}, 0, {5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WizardSettings s = Mitchell(c.tables);
        s.Mitchell.Switches = c.switches;
        s.Mitchell.RoverNS = c.roverNS;
        s.Mitchell.RoverTables = c.roverTables;
        cMovement& made = Generate(s);
        // Checks the generated movement first, so that a failure below points at reading back and
        // not at generation.
        ASSERT_EQ(made.m_SkipRound, c.skip);
        ASSERT_EQ(Ints(made.m_ArrowList), c.arrows);

        cMovement& fromCard = Make();
        fromCard.ParseMovementCard(made.MovementCardBytes(), prompter);
        cMovement& fromFile = ReadBackFromFile(made);
        // Both ways back must work out the same rounds: one movement parsed from the card bytes,
        // the other from the results file.
        for (const cMovement* back : {&fromCard, &fromFile}) {
            EXPECT_EQ(back->m_SkipRound, c.skip) << (back == &fromCard ? "card" : "file");
            EXPECT_EQ(Ints(back->m_ArrowList), c.arrows) << (back == &fromCard ? "card" : "file");
        }
    }
}

// An arrow-switched Mitchell keeps every North-South pair at its table on the card: a
// North-South rover that plays round 1 and then leaves its table is refused with the
// reason, while one that sits out round 1, stays for round 2 or sits East-West is made.
TEST_F(GenerationTest, ArrowSwitchedMitchellRefusesANorthSouthRoverThatLeavesAfterRoundOne)
{
    const struct {
        const char* what;
        bool roverNS;
        std::vector<int> tables;
        int refusedAt;  // the table named in the refusal; 0 when the movement is made
    } cases[] = {
        {"sits out round 2", true, {1, 0, 1}, 1}, {"moves to another table", true, {2, 3, 0}, 2},
        {"plays round 1 only", true, {3}, 3},     {"stays for round 2", true, {1, 1, 0}, 0},
        {"sits out round 1", true, {0, 1, 3}, 0}, {"East-West", false, {1, 0, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WizardSettings s = Mitchell(3);
        // The switch falls in round 2 of 3. What decides a refusal is the rover's first two
        // entries: a table in round 1 followed by something else in round 2. For {3} the missing
        // second entry counts as sitting out.
        s.Mitchell.Switches = cSwitchSchedule{2};
        s.Mitchell.RoverNS = c.roverNS;
        s.Mitchell.RoverTables = c.tables;
        cMovement& m = Make();
        if (c.refusedAt != 0) {
            // One arg call fills both places, because QString::arg replaces each occurrence of the
            // lowest numbered marker.
            EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(1, s); }, kUserError,
                                    QStringLiteral("With an arrow switch, a North-South rover that plays round 1 must "
                                                   "stay at table %1 for round 2: the table card cannot tell it both "
                                                   "to move and where the arrow switch is. Let the rover sit out "
                                                   "round 1, or keep it at table %1 in round 2.")
                                        .arg(c.refusedAt),
                                    kMovementSource));
            continue;
        }
        ASSERT_NO_THROW(m.InitialiseFromWizard(1, s));
        // The arrow code takes the whole North-South instruction, even where the rover plays at
        // table 1.
        EXPECT_EQ(m.Table(1).NSInstructions, QStringLiteral("#A1~2"));
    }
    // Without the switch the rover's own move is written on the card.
    WizardSettings plain = Mitchell(3);
    // The same plan as the first refused case, with no switch. The rover plays table 1, sits out
    // round 2 and returns there in round 3, which is what the code records.
    plain.Mitchell.RoverTables = {1, 0, 1};
    cMovement& m = Generate(plain);
    EXPECT_EQ(m.Table(1).NSInstructions, QStringLiteral("#S1N"));
}

// ---- The sweep ------------------------------------------------------------------

struct SweepCase {
    // Becomes part of the test's name, so it has to differ from case to case.
    std::string name;
    WizardSettings settings;
    int setsPerRound = 1;
    Meetings meetings = Meetings::AtMostOnce;
    // Set for Mitchells that use the same numbers in both directions; the test then marks both the
    // movement and the competition as a forced Mitchell.
    bool forcedMitchell = false;
};

// Builds 132 cases. The 7 odd table counts give 5 each and the 6 even ones 13 each, which makes
// 113 Mitchells; to these come two 4-table Howells, the 3/4 Howell and 16 seatings of the 3-table
// Howell.
std::vector<SweepCase> SweepCases()
{
    std::vector<SweepCase> cases;
    for (int tables = 3; tables <= 15; ++tables) {
        // Sets the choice and table count before the tweak runs, so the tweak need touch only what
        // its case is about. The tweak is used up before add returns, which makes it fine for it
        // to capture loop variables by reference.
        auto add = [&](const std::string& what, auto tweak, Meetings meetings = Meetings::AtMostOnce) {
            SweepCase c{std::to_string(tables) + "-table " + what, {}, 1, meetings, false};
            c.settings.Choice = WizardChoice::Mitchell;
            c.settings.Mitchell.Tables = tables;
            tweak(c);
            cases.push_back(c);
        };
        // An odd count has one arrangement with an empty name. An even count has three ways to
        // keep pairs from meeting the same boards again.
        const std::vector<std::pair<std::string, std::function<void(SweepCase&)>>> arrangements =
            tables % 2 != 0 ? std::vector<std::pair<std::string, std::function<void(SweepCase&)>>>{{"", [](auto&) {}}}
                            : std::vector<std::pair<std::string, std::function<void(SweepCase&)>>>{
                                {"skip", [](auto&) {}},
                                {"replay", [](SweepCase& c) { c.settings.Mitchell.Replay = true; }},
                                {"shared", [](SweepCase& c) { c.settings.Mitchell.SharedBoards = true; }}};
        for (const auto& arrangement : arrangements) {
            const std::string& name = arrangement.first;
            const auto& arrange = arrangement.second;
            for (bool up : {false, true})
                for (bool same : {false, true}) {
                    // The extra round of a replay repeats the meetings of round 1, so the checker
                    // must not object to them.
                    const Meetings meetings = name == "replay" ? Meetings::Any : Meetings::AtMostOnce;
                    add(
                        name + (up ? " boards up" : "") + (same ? " same numbers" : ""),
                        [&, up = up, same = same](SweepCase& c) {
                            arrange(c);
                            c.settings.Mitchell.BoardsUp = up;
                            c.settings.Mitchell.SamePairNos = same;
                            c.forcedMitchell = same;
                        },
                        meetings);
                }
        }
        // The switch starts in the round with the same number as the table count: round 7 for 7
        // tables, which the last check of the sweep test looks for.
        add("switched", [tables](SweepCase& c) { c.settings.Mitchell.Switches = cSwitchSchedule{tables}; });
    }
    auto howell = [](const std::string& name, const Grid& grid, int boards) {
        SweepCase c{name, {}, 1, Meetings::ExactlyOnce, false};
        c.settings.Choice = WizardChoice::Howell;
        c.settings.Howell.Tables = static_cast<int>(grid.size());
        c.settings.Howell.Grid = grid;
        c.settings.Howell.TotalBoards = boards;
        return c;
    };
    cases.push_back(howell("4-table Howell", kHowell4, 21));
    cases.push_back(howell("published 4-table Howell", kPublished4, 21));
    SweepCase threeQuarter = howell("3/4 Howell", kThreeQuarter7, 30);
    // Fourteen pairs have 13 possible opponents but play 10 rounds, so the ExactlyOnce set by the
    // helper would fail.
    threeQuarter.meetings = Meetings::AtMostOnce;
    // A reference into threeQuarter, so the fields have to be filled in before the case is copied
    // into the list.
    HowellWizardSettings& h = threeQuarter.settings.Howell;
    h.RoundLimit = 10;
    h.ThreeQuarterHowell = true;
    h.FirstStationary = 11;
    h.LastStationary = 14;
    h.Switches[13] = cSwitchSchedule{3};
    cases.push_back(threeQuarter);
    for (bool contiguous : {true, false})
        for (int table2 = 2; table2 <= 5; ++table2)
            for (int table3 = 2; table3 <= 5; ++table3) {
                if (table3 == table2 || table3 == 7 - table2)
                    continue;
                SweepCase c = howell(
                    "3-table Howell " + std::to_string(table2) + std::to_string(table3) + (contiguous ? "" : " split"),
                    {}, 30);
                // The empty grid passed above set the table count to 0, so it is given here.
                c.settings.Howell.Tables = 3;
                c.settings.Howell.Table2NS = table2;
                c.settings.Howell.Table3NS = table3;
                c.settings.Howell.ContiguousBoards = contiguous;
                c.setsPerRound = contiguous ? 1 : 2;
                cases.push_back(c);
            }
    return cases;
}

// Runs one test body over the whole list while keeping the builders of GenerationTest. Generate
// and the checker take their arguments from the case, not from the test.
class GenerationSweep : public GenerationTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(GenerationSweep, HoldsTogetherAndSurvivesTheCard)
{
    const SweepCase& c = GetParam();
    cMovement& m = Generate(c.settings, c.setsPerRound);
    const bool mitchell = c.settings.Choice == WizardChoice::Mitchell;
    // Has to come before the check: with the same numbers on both sides, pair 3 North-South and
    // pair 3 East-West are different pairs.
    if (c.forcedMitchell) {
        m.SetForcedMitchell(true);
        competition.SetForcedMitchell(true);
    }
    EXPECT_EQ(CheckMovement(m, {.meetings = c.meetings}), QStringList());

    // Stationary pairs keep their seats (a Mitchell's NS pairs in rounds not switched).
    for (int t = 1; t <= m.MaxTableNo(); ++t)
        for (int r = 1; r <= m.RoundsAtTable(t); ++r) {
            if (mitchell && c.settings.Mitchell.Switches.Count() == 0)
                EXPECT_EQ(m.NSAtTable(t, r, true), t) << t << " " << r;
            const int pairs = 2 * m.MaxTableNo();
            // Leaves out the 3-table Howells, whose stationary pair 6 has its own test. In the
            // others the highest number stays put: pair 8 of 4 tables, pair 14 of the 3/4 Howell.
            if (!mitchell && c.settings.Howell.Tables >= 4) {
                const int stationary = pairs;  // the pair no round moves
                const TableRecord& table = m.Table(t);
                // The seat in round 1 decides where to look, so just the table and direction where
                // the stationary pair started are followed through the rounds.
                if (table.NS.at(1) == stationary)
                    EXPECT_EQ(table.NS.at(r), stationary);
                if (table.EW.at(1) == stationary)
                    EXPECT_EQ(table.EW.at(r), stationary);
            }
        }
    // The replay round brings the East-West pairs back to their starting tables, so the last round
    // must seat them like the first.
    if (mitchell && c.settings.Mitchell.Replay)
        for (int t = 1; t <= m.MaxTableNo(); ++t)
            EXPECT_EQ(m.EWAtTable(t, m.MaxRoundsPerTable(), true), m.EWAtTable(t, 1, true));
    if (!mitchell)
        EXPECT_NO_THROW(m.CheckValidity());

    // Read back from its card, the movement keeps its arrays and codes.
    const QByteArray card = m.MovementCardBytes();
    // Parsed into a separate movement with its own prompter, so what is compared below comes from
    // the card and not from the generated arrays.
    cMovement& back = Make();
    ScriptedPrompter quiet;
    back.ParseMovementCard(card, quiet);
    // Stops here if the counts differ, because the loop below reads the tables of both movements
    // by the same number.
    ASSERT_EQ(back.MaxTableNo(), m.MaxTableNo());
    for (int t = 1; t <= m.MaxTableNo(); ++t) {
        EXPECT_EQ(Ints(back.Table(t).NS), Ints(m.Table(t).NS)) << t;
        EXPECT_EQ(Ints(back.Table(t).EW), Ints(m.Table(t).EW)) << t;
        EXPECT_EQ(Ints(back.Table(t).BoardSet), Ints(m.Table(t).BoardSet)) << t;
        EXPECT_EQ(Codes(back, t), Codes(m, t)) << t;
    }
    // The skip round is worked out again after reading the card: 5 for 8 tables with or without
    // replay, and 0 with shared boards.
    if (mitchell && c.settings.Mitchell.Tables == 8 && c.settings.Mitchell.Switches.Count() == 0)
        EXPECT_EQ(back.m_SkipRound, c.settings.Mitchell.SharedBoards ? 0 : 5);
    if (mitchell && c.settings.Mitchell.Tables == 7 && c.settings.Mitchell.Switches.Count() != 0)
        EXPECT_EQ(Ints(back.m_ArrowList), (std::vector<int>{7}));
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, so other characters
// turn into underscores: "4-table skip boards up" becomes 4_table_skip_boards_up.
INSTANTIATE_TEST_SUITE_P(Standard, GenerationSweep, ::testing::ValuesIn(SweepCases()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             std::string name;
                             // The cast inside the loop matters because std::isalnum is undefined
                             // for negative values, which a plain char can hold.
                             for (char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
}  // namespace qm
