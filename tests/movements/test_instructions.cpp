// Table-card codes in English, the rotation texts of an individual movement played
// in triples, and the details listing as list and grid.
#include "tests/movements/MovementFixture.h"

#include "program/movements/WizardSettings.h"

namespace qm {
namespace {

// The tests here check the English text a movement produces: the instruction codes of a table card
// turned into sentences, the rotation and board texts of an individual played in triples, and the
// details as a list or a grid. A test builds a movement with Make() and MovementBuilder or the
// wizard, sometimes puts codes straight into a TableRecord, and compares whole strings, spaces and
// line ends included. Slot adds the next play of its table, so the order of calls fixes the
// rounds. Hand-built movements need BuildBoardSetGroups and then MakeBoardRangeTable before their
// details are read.
class InstructionsTest : public MovementTest {
protected:
    // A 7-table pairs movement of one round whose table 3 carries the code.
    cMovement& SevenTables()
    {
        cMovement& m = Make();
        MovementBuilder b(m);
        // Table 3 seats pair 3 against pair 10, and the highest pair is 14, so the 15 in the "#R"
        // cases below is a number no seat holds.
        for (int t = 1; t <= 7; ++t)
            b.Slot(t, {.set = t, .ns = t, .ew = 7 + t});
        return m;
    }

    // A one-table individual: North 1 stays, the others on three board sets.
    cMovement& OneTableTriples(std::initializer_list<std::array<int, 3>> southWestEast)
    {
        // The format is set before Make(): true gives an individual, and TriplesRotation passes
        // false to return to pairs.
        competition.SetFormat(true, false, 0, 0);
        cMovement& m = Make();
        MovementBuilder b(m);
        int set = 1;
        // Each entry is one round in the order South, West, East, while Slot takes East as ew. {2,
        // 3, 4} therefore seats South 2, West 3 and East 4, and the entries play sets 1, 2, 3 in
        // turn.
        for (const auto& [south, west, east] : southWestEast)
            b.Slot(1, {.set = set++, .ns = 1, .ew = east, .south = south, .west = west});
        return m;
    }
};

TEST_F(InstructionsTest, CodesInEnglishAtTableThreeOfSeven)
{
    enum Field { Boards, NS, EW };
    // The expected text depends on the table and side that hold the code, here table 3. "#3N"
    // reads as remaining for NS but as a switch for EW. In "#R@3@4N" the move covers the rounds
    // before round 3, hence "R1-2"; with "@1" no round comes before, so only the pair that remains
    // is named. A code that does not parse comes back unchanged, as "#=0" and "#A3" do.
    struct Case {
        Field field;
        const char* code;
        const char* english;
    } cases[] = {
        {NS, "#3N", "NS remain"},
        {EW, "#4E", "EW go to table 4 EW"},
        {EW, "#3N", "EW switch to NS at this table"},
        {NS, "#5Nx4", "NS go to table 5 NS (except round 4)"},
        {NS, "#5N+then wait", "NS go to table 5 NS then wait"},
        {EW, "#C2E", "EW go to table 2 EW and check if sitting out"},
        {NS, "#O6E", "Other pair go to table 6 EW"},
        {NS, "#S3N", "NS sit out then return as NS at this table"},
        {NS, "#S5E", "NS sit out then return as table 5 EW"},
        {NS, "#2?", "NS go to table 2 and check seat"},
        {NS, "#4", "NS go to table 4"},
        {NS, "#A3~2&4&6", "Pair 3 remain, switch at rounds 2, 4 & 6"},
        {NS, "#A3~5", "Pair 3 remain, switch at round 5"},
        {NS, "#R@3@4N", "R1-2: NS go to table 4 NS\r\nThereafter pair 15 remain"},
        {NS, "#R3E", "R1: NS switch to EW at this table\r\nThereafter pair 15 remain"},
        {NS, "#R@1@4N", "Pair 15 remain"},
        {Boards, "#3", "Boards remain on this table"},
        {Boards, "#4", "Boards to table 4"},
        {Boards, "#4x6", "Boards to table 4 (except round 6)"},
        {Boards, "#3,4", "Boards to relay table between 3 and 4"},
        {Boards, "#s", "Boards to central stack at end of round"},
        {Boards, "#=2", "Boards shared with table 2"},
        {Boards, "#=0", "#=0"},
        {Boards, "#1,2,3", "#1,2,3"},
        // Past the 16-bit table numbers, and plain texts, as stored.
        {Boards, "#40000", "#40000"},
        {NS, "#40000N", "#40000N"},
        {EW, "Switch to NS", "Switch to NS"},
        {NS, "#A3", "#A3"},
    };
    cMovement& m = SevenTables();
    MovementBuilder b(m);
    for (const Case& c : cases) {
        TableRecord& table = b.Table(3);
        const QString code = QString::fromLatin1(c.code);
        // One movement serves all the cases, so the two fields not under test are emptied;
        // otherwise a code from an earlier case would stay on the table.
        table.BoardInstructions = c.field == Boards ? code : QString();
        table.NSInstructions = c.field == NS ? code : QString();
        table.EWInstructions = c.field == EW ? code : QString();
        const QString shown = c.field == Boards ? m.BoardMovementInstructions(3)
                              : c.field == NS   ? m.NSMovementInstructions(3)
                                                : m.EWMovementInstructions(3);
        EXPECT_EQ(shown, QString::fromLatin1(c.english)) << c.code;
    }
    // Table 8 is one past the last table: the answer is an empty text, not an error.
    EXPECT_EQ(m.NSMovementInstructions(8), QString());
    EXPECT_EQ(m.BoardMovementInstructions(8), QString());
}

TEST_F(InstructionsTest, IndividualFormsAndSeats)
{
    cMovement& m = OneTableTriples({{2, 3, 4}});
    MovementBuilder b(m);
    // The target table is not checked against the size of the movement: table 5 is named although
    // only one table exists. "#1S" reads as "remains" because both the table and the seat are
    // South's own.
    b.Table(1).NSInstructions = QStringLiteral("#5E");
    b.Table(1).SInstructions = QStringLiteral("#1S");
    b.Table(1).WInstructions = QStringLiteral("#2S");
    b.Table(1).EWInstructions = QStringLiteral("#R2N");
    EXPECT_EQ(m.NSMovementInstructions(1), QStringLiteral("NS goes to table 5 E"));
    EXPECT_EQ(m.SMovementInstructions(1), QStringLiteral("S remains"));
    EXPECT_EQ(m.WMovementInstructions(1), QStringLiteral("W goes to table 2 S"));
    EXPECT_EQ(m.EWMovementInstructions(1), QStringLiteral("R1: EW goes to table 2 N\r\nThereafter player 3 remains"));
}

TEST_F(InstructionsTest, TriplesRotation)
{
    // Follow player 2: South, then West, then East, which is the clockwise order and gives 1.
    cMovement& clockwise = OneTableTriples({{2, 3, 4}, {4, 2, 3}, {3, 4, 2}});
    EXPECT_EQ(clockwise.IsInTriples(), 1);
    // A table of three rounds has no later table to send its boards to.
    clockwise.SetTriplesMovementInstructions();
    const TableRecord& table = clockwise.Table(1);
    EXPECT_EQ(table.NSInstructions, QStringLiteral("S/W/E rotate clockwise after each board (S->W->E->S)"));
    EXPECT_EQ(table.EWInstructions, QStringLiteral("Move tables after playing 3 boards"));
    EXPECT_EQ(table.BoardInstructions, QString());

    // Here player 2 goes South, East, West, so the result is 2.
    cMovement& anticlockwise = OneTableTriples({{2, 3, 4}, {3, 4, 2}, {4, 2, 3}});
    EXPECT_EQ(anticlockwise.IsInTriples(), 2);
    anticlockwise.SetTriplesMovementInstructions();
    EXPECT_EQ(anticlockwise.Table(1).NSInstructions,
              QStringLiteral("S/E/W rotate anticlockwise after each board (S->E->W->S)"));

    // Board sets that do not follow on, or a pairs movement, are not triples.
    cMovement& broken = OneTableTriples({{2, 3, 4}, {4, 2, 3}, {3, 4, 2}});
    // The seats still rotate properly; only the sets, now 1, 2, 4, break the pattern.
    MovementBuilder(broken).Table(1).BoardSet.set(3, 4);
    EXPECT_EQ(broken.IsInTriples(), 0);
    competition.SetFormat(false, false, 0, 0);
    cMovement& pairs = Make();
    Mitchell(MovementBuilder(pairs).Tables(3), 3, 3);
    EXPECT_EQ(pairs.IsInTriples(), 0);
    // On a movement not in triples the call writes nothing, so the NS field stays empty.
    pairs.SetTriplesMovementInstructions();
    EXPECT_EQ(pairs.Table(1).NSInstructions, QString());
}

TEST_F(InstructionsTest, TriplesBoardsGoToTheTableOfRoundFour)
{
    // Two tables of six rounds: table 1 plays sets 1-3 then 4-6, table 2 the other way round.
    competition.SetFormat(true, false, 0, 0);
    cMovement& m = Make();
    MovementBuilder b(m);
    const int rotation[3][3] = {{2, 3, 4}, {4, 2, 3}, {3, 4, 2}};
    for (int t = 1; t <= 2; ++t)
        for (int r = 1; r <= 6; ++r) {
            // The seating repeats every three rounds, so rounds 4 to 6 seat the players as rounds
            // 1 to 3 do.
            const int* swe = rotation[(r - 1) % 3];
            // For table 2, rounds 1 to 6 give sets 4, 5, 6, 1, 2, 3: round 1 is 3 % 6 + 1 = 4 and
            // round 4 is 6 % 6 + 1 = 1.
            const int set = t == 1 ? r : (r + 2) % 6 + 1;
            b.Slot(t, {.set = set, .ns = 1, .ew = swe[2], .south = swe[0], .west = swe[1]});
        }
    ASSERT_EQ(m.IsInTriples(), 1);
    m.SetTriplesMovementInstructions();
    // Table 1 finishes sets 1-3 after round 3, and table 2 starts on them in round 4; sets 4-6 go
    // the opposite way.
    EXPECT_EQ(m.Table(1).BoardInstructions, QStringLiteral("Boards to table 2"));
    EXPECT_EQ(m.Table(2).BoardInstructions, QStringLiteral("Boards to table 1"));
}

TEST_F(InstructionsTest, ATableThatPlaysFewerRoundsIsNotInTriples)
{
    // Six rounds in triples at the longest table; the short one plays a whole stanza,
    // part of one, or nothing at all.
    struct Case {
        const char* name;
        int shortTable;
        int shortRounds;
    };
    const int rotation[3][3] = {{2, 3, 4}, {4, 2, 3}, {3, 4, 2}};
    for (const Case& c : {Case{"table 2 plays one stanza", 2, 3}, Case{"table 1 plays one stanza", 1, 3},
                          Case{"table 2 stops in a stanza", 2, 4}, Case{"table 2 plays no round", 2, 0}}) {
        SCOPED_TRACE(c.name);
        competition.SetFormat(true, false, 0, 0);
        cMovement& m = Make();
        MovementBuilder b(m);
        // Both tables are created up front, because in the last case table 2 gets no Slot call at
        // all.
        b.Tables(2);
        for (int t = 1; t <= 2; ++t)
            for (int r = 1; r <= (t == c.shortTable ? c.shortRounds : 6); ++r) {
                const int* swe = rotation[(r - 1) % 3];
                b.Slot(t, {.set = r, .ns = t, .ew = 4 + swe[2], .south = 4 + swe[0], .west = 4 + swe[1]});
            }
        // The longest table sets the count, even when table 1 is the short one, so the zero below
        // comes from the short table and not from a shorter movement.
        ASSERT_EQ(m.MaxRoundsPerTable(), 6);
        EXPECT_EQ(m.IsInTriples(), 0);
        m.SetTriplesMovementInstructions();
        EXPECT_EQ(m.Table(1).NSInstructions, QString());
    }
}

// ---- Details --------------------------------------------------------------------

class DetailsTest : public MovementTest {
protected:
    cMovement& SevenTableMitchell()
    {
        WizardSettings s;
        s.Mitchell.Tables = 7;
        cMovement& m = Make();
        m.InitialiseFromWizard(1, s);
        return m;
    }
};

TEST_F(DetailsTest, ScoreSheetCard)
{
    Build().ScoreSheet(3);
    // The first argument chooses the grid (true) or the list (false); a score sheet gives the same
    // single line for both.
    for (bool ebu : {false, true})
        EXPECT_EQ(movement->Details(ebu, true), QStringLiteral("Score sheet only movement"));
}

TEST_F(DetailsTest, GridOfASevenTableMitchell)
{
    const QStringList lines = SevenTableMitchell().Details(true, true).split(QStringLiteral("\r\n"));
    // Three heading lines and seven rounds, so round r is at lines[r + 2].
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Full movement card."));
    // "Table Number" centred over 7 columns of 7 characters.
    EXPECT_EQ(lines[1],
              QStringLiteral("Round ") + QString(19, u' ') + QStringLiteral("Table Number") + QString(18, u' '));
    QString numbers = QString(6, u' ');
    for (int t = 1; t <= 7; ++t)
        numbers += QStringLiteral("  %1    ").arg(t);
    EXPECT_EQ(lines[2], numbers);
    // A cell is a space, the NS pair, the set letter, the EW pair padded to two places and two
    // spaces: " 1A 8  " is pair 1 against pair 8 on set 1.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral(" 1     1A 8   2B 9   3C10  "))) << lines[3].toStdString();
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral(" 7     1G 9   2A10  "))) << lines[9].toStdString();
}

TEST_F(DetailsTest, TwentySevenSetsTakeTwoLetters)
{
    Build().Tables(2).BoardsPerBox(60);
    for (int r = 1; r <= 27; ++r) {
        Build().Slot(1, {.set = r, .ns = 1, .ew = 3});
        // Table 2 plays one set ahead, and r % 27 + 1 wraps round 27 back to set 1. The last line
        // thus shows "AA" (set 27) beside "A".
        Build().Slot(2, {.set = r % 27 + 1, .ns = 2, .ew = 4});
    }
    // 54 boards over 27 sets makes two boards a set.
    movement->BuildBoardSetGroups(54);
    movement->MakeBoardRangeTable();
    const QStringList lines = movement->Details(true, false).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines[29], QStringLiteral("27    1AA3  2A4  "));
}

TEST_F(DetailsTest, ATableThatStopsEarlyKeepsItsColumnInTheGrid)
{
    // Table 2 plays one round of two; tables 1 and 3 play both.
    Build()
        .Slot(1, {.set = 1, .ns = 1, .ew = 4})
        .Slot(2, {.set = 2, .ns = 2, .ew = 5})
        .Slot(3, {.set = 3, .ns = 3, .ew = 6})
        .Slot(1, {.set = 2, .ns = 1, .ew = 5})
        .Slot(3, {.set = 1, .ns = 3, .ew = 4});
    movement->BuildBoardSetGroups(6);
    movement->MakeBoardRangeTable();
    const QStringList lines = movement->Details(true, false).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], QStringLiteral(" 1    1A4  2B5  3C6  "));
    // The missing play leaves five spaces, the width of "2B5  ", which keeps 3A4 under 3C6.
    EXPECT_EQ(lines[4], QStringLiteral(" 2    1B5       3A4  ")) << "table 3 stays in its own column";
}

TEST_F(DetailsTest, ListWithInstructionsAndAMissingPair)
{
    // Set before the wizard runs: 21 boards over 7 sets gives the three boards a set expected
    // below.
    host.defaultTotalBoards = 21;
    cMovement& m = SevenTableMitchell();
    m.MissingPlayer(5, false, false);
    const QString text = m.Details(false, true);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Full movement card.\r\nTable 1\r\n  Round 1: NS=1 EW=8 Boards 1-3\r\n")))
        << text.toStdString();
    // Instructions follow the last round of their table. Set 7 holds boards 19-21.
    EXPECT_TRUE(
        text.contains(QStringLiteral("\r\n  Round 7: NS=1 EW=9 Boards 19-21\r\nNS remain\r\nEW go to table "
                                     "2 EW\r\nBoards to table 7\r\nTable 2")))
        << text.toStdString();
    // A missing pair keeps its seat in the list but is shown in brackets.
    EXPECT_TRUE(text.contains(QStringLiteral("Table 5\r\n  Round 1: NS=(5) EW=12 Boards 13-15")));
}

TEST_F(DetailsTest, SwissTripleTablePlaysThreeSubRounds)
{
    cMovement& m = SwissTriples();
    // This code is there to show that it does not reach the listing.
    MovementBuilder(m).Table(1).NSInstructions = QStringLiteral("#1N");
    // No instructions are listed in a movement with a triple table.
    EXPECT_EQ(m.Details(false, false),
              QStringLiteral("Full movement card.\r\nTable 1\r\n  Round 1: NS=1 EW=2 Boards 13-24\r\nTable 2\r\n"
                             "  Round 1: NS=3 EW=4 Boards 25-36\r\nTable 3\r\n  Round 1: NS=5 EW=6 Boards 1-4\r\n"
                             "  Round 2: NS=6 EW=7 Boards 5-8\r\n  Round 3: NS=7 EW=5 Boards 9-12"));
    // The grid folds the three sub-rounds into one cell: 5A6&7 stands for 5 v 6, 6 v 7 and 7 v 5
    // on set A, boards 1-12, four boards each.
    EXPECT_TRUE(m.Details(true, false).endsWith(QStringLiteral("\r\n 1    1B2  3C4  5A6&7")));
}

TEST_F(DetailsTest, IndividualAndSplitSetLines)
{
    competition.SetFormat(true, false, 0, 0);
    // With two sets a round, each two Slot calls make one round: sets 1 and 2, then sets 3 and 1.
    Build().SetsPerRound(2).Slot(1, {.set = 1, .ns = 1, .ew = 2, .south = 3, .west = 4});
    Build().Slot(1, {.set = 2, .ns = 1, .ew = 2, .south = 3, .west = 4});
    Build().Slot(1, {.set = 3, .ns = 2, .ew = 1, .south = 4, .west = 3});
    Build().Slot(1, {.set = 1, .ns = 2, .ew = 1, .south = 4, .west = 3});
    movement->BuildBoardSetGroups(12);
    movement->MakeBoardRangeTable();
    // Sets have 12 / 3 = 4 boards. Sets 1 and 2 adjoin and merge into 1-8; sets 3 and 1 do not, so
    // their ranges are joined with "&" in playing order.
    EXPECT_EQ(movement->Details(false, false),
              QStringLiteral("Full movement card.\r\nTable 1\r\n  Round 1: N=1 S=3 E=2 W=4 Boards 1-8\r\n"
                             "  Round 2: N=2 S=4 E=1 W=3 Boards 9-12 & 1-4"));
}

}  // namespace
}  // namespace qm
