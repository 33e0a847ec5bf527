// Text movement files in both layouts: the samples read and survive a card, the
// refusals say where and leave the movement empty and the competition as it was,
// the triples and quintuples expansions, rovers, and the competitor-number question.
#include "tests/movements/MovementFixture.h"
#include "tests/support/Scripted.h"

#include "program/movements/RoverDef.h"
#include "platform/Files.h"

#include <QDir>
#include <QTemporaryDir>

#include <set>

namespace qm {
namespace {

// QM_MOVEMENT_SAMPLES must expand to a plain string literal naming the samples' folder, because
// QStringLiteral builds its string at compile time.
QString ImportSample(const char* name)
{
    return QDir(QStringLiteral(QM_MOVEMENT_SAMPLES)).filePath(QString::fromLatin1(name));
}

// The letters of a board-set code: 1 A, 26 Z, 27 AA.
QByteArray ImportCode(int code)
{
    QByteArray letters;
    // There is no digit for zero, so 1 is taken off before both the remainder and the division.
    // Code 28 gives 27 % 26 = 1, a B, then 27 / 26 = 1, an A in front: "AB". Code 0 gives an empty
    // string.
    for (; code > 0; code = (code - 1) / 26)
        letters.prepend(static_cast<char>('A' + (code - 1) % 26));
    return letters;
}

// A Mitchell of n tables in the layout by table, pairs numbered 1 .. 2n, two
// boards a set.
QByteArray ByTableText(const QByteArray& title, int tables, int rounds)
{
    QByteArray text = title + "\r\nRd Boards NS EW\r\n";
    for (int t = 1; t <= tables; ++t) {
        text += "Table " + QByteArray::number(t) + "\r\n";
        for (int r = 1; r <= rounds; ++r) {
            // The sets move down a table each round and wrap: with 3 tables, table 2 in round 3
            // gets (2 + 3 - 2) % 3 + 1 = 1.
            const int set = (t + r - 2) % tables + 1;
            // Set 2 is written as boards 3-4. A remainder in C++ can be negative, so the number of
            // tables is added before the second one: table 1 in round 2 of 3 tables has -1, which
            // becomes 2, and EW is pair 3 + 1 + 2 = 6.
            text += QByteArray::number(r) + ' ' + QByteArray::number(2 * set - 1) + '-' + QByteArray::number(2 * set)
                    + ' ' + QByteArray::number(t) + ' '
                    + QByteArray::number(tables + 1 + ((t - r) % tables + tables) % tables) + "\r\n";
        }
    }
    return text;
}

// An individual in the layout by round: on every line table t seats players
// 4t - 3 .. 4t (North, South, East, West), and the codes run on from line to line.
// With quintupleLines, a marker and that many quintuple lines follow, where table
// t of the first 4T/5 seats players 5t - 4 .. 5t.
QByteArray ByRoundText(const QByteArray& title, int tables, int lines, int quintupleLines = 0)
{
    QByteArray text = title + "\r\nRound\r\n";
    for (int t = 1; t <= tables; ++t)
        text += QByteArray::number(t) + ' ';
    text += "\r\n";
    int code = 0;
    int line = 0;
    for (int i = 1; i <= lines; ++i) {
        text += QByteArray::number(++line);
        for (int t = 1; t <= tables; ++t) {
            text += ' ' + ImportCode(++code);
            // Counting down from 3 gives the numbers in ascending order; table 2 gets 5, 6, 7 and
            // 8.
            for (int k = 3; k >= 0; --k)
                text += ' ' + QByteArray::number(4 * t - k);
        }
        text += "\r\n";
    }
    if (quintupleLines > 0)
        text += "Q\r\n";
    for (int i = 1; i <= quintupleLines; ++i) {
        text += QByteArray::number(++line);
        // Five players a table need only four fifths of the tables: 20 players fill 5 tables of
        // four or 4 tables of five. The division drops any remainder, so the number of tables
        // should be a multiple of five unless a refusal is wanted.
        for (int t = 1; t <= tables * 4 / 5; ++t) {
            text += ' ' + ImportCode(++code);
            for (int k = 4; k >= 0; --k)
                text += ' ' + QByteArray::number(5 * t - k);
        }
        text += "\r\n";
    }
    return text;
}

// The part of the competition's format that an import may change. The default comparison covers
// both flags, which lets Refused compare before and after in one step.
struct ImportedFormat {
    bool individual = false;
    bool forcedMitchell = false;
    bool operator==(const ImportedFormat&) const = default;
};

class MovementImportTest : public MovementTest {
protected:
    // Answers are queued with expect before the import that asks the question, and verifyDone then
    // checks that none is left over.
    ScriptedPrompter prompter;

    ImportedFormat Format() const { return {competition.Individual(), competition.ForcedMitchell()}; }

    // The false is the barometer flag, and "test.txt" is the name that turns up in messages such
    // as "Read error on file test.txt". The reference stays tied to the movement that Make
    // returned.
    cMovement& Import(const QByteArray& text, const std::vector<cRoverDef>* rovers = nullptr)
    {
        cMovement& m = Make();
        m.ImportBytes(text, QStringLiteral("test.txt"), false, rovers, prompter);
        return m;
    }

    ::testing::AssertionResult Refused(const QByteArray& text, const QString& message,
                                       const std::vector<cRoverDef>* rovers = nullptr)
    {
        // The format is taken before the import, since a title such as "Individual X" could change
        // it before the fault is reached.
        const ImportedFormat before = Format();
        cMovement& m = Make();
        // A name is set first so that an empty one afterwards proves the refusal cleared it.
        m.SetMovementName(QStringLiteral("Old"));
        auto result = ExpectError([&] { m.ImportBytes(text, QStringLiteral("test.txt"), false, rovers, prompter); },
                                  kUserError, message, kMovementSource);
        if (!result)
            return result;
        // A refusal found late in the text must not leave behind the tables already read.
        if (m.ValidMovement() || m.MaxTableNo() != 0 || !m.MovementName().isEmpty())
            return ::testing::AssertionFailure() << "the movement was not left empty";
        if (Format() != before)
            return ::testing::AssertionFailure() << "the competition's format changed";
        return ::testing::AssertionSuccess();
    }

    // The player at the seat (0 North, 1 South, 2 East, 3 West) of the table in the round.
    static int SeatOf(const cMovement& m, int table, int round, int seat)
    {
        const TableRecord& t = m.Table(table);
        // NS and EW double as North and East in an individual, so only South and West have lists
        // of their own. The order here must match the seat numbers 0 to 3.
        const OneBased<qint16>* seats[] = {&t.NS, &t.South, &t.EW, &t.West};
        return seats[seat]->at(round);
    }
};

TEST_F(MovementImportTest, EverySampleSurvivesACard)
{
    const std::vector<cRoverDef> rover{{.tableNo = 2, .Seat = QStringLiteral("W"), .StartRound = 2}};
    struct Case {
        const char* file;
        bool barometer;
        const std::vector<cRoverDef>* rovers;
        const char* name;
    } cases[] = {
        {"table_sample.txt", false, nullptr, "2-table Sample"}, {"ebu_mitchell.txt", true, nullptr, "3-table Sample"},
        {"ebu_triples.txt", false, nullptr, "3-table Trio"},    {"ebu_quintuples.txt", false, nullptr, "5-table Quint"},
        {"pairs_rovers.txt", false, &rover, "2-table Rover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // An import may turn the competition into an individual or a forced Mitchell, so each
        // sample starts again from plain pairs.
        competition.SetFormat(false, false, 0, 0);
        cMovement& m = Make();
        m.Import(ImportSample(c.file), c.barometer, c.rovers, prompter);
        EXPECT_EQ(m.MovementName(), QString::fromLatin1(c.name));
        // The card goes into a second movement, so the comparison cannot pass on what the first
        // one still holds.
        const QByteArray card = m.MovementCardBytes();
        cMovement& back = Make();
        back.ParseMovementCard(card, prompter);
        EXPECT_EQ(back.MovementName(), m.MovementName());
        EXPECT_EQ(back.ForcedMitchell(), m.ForcedMitchell());
        // The flag comes from the caller rather than from the text; one of the samples sets it so
        // that both values make the trip.
        EXPECT_EQ(back.Barometer, c.barometer);
        EXPECT_EQ(back.BoardSetsPerRound(), 1);
        EXPECT_EQ(back.BoardSetGroupsText(), m.BoardSetGroupsText());
        EXPECT_EQ(back.TotalBoards(), m.TotalBoards());
        ASSERT_EQ(back.MaxTableNo(), m.MaxTableNo());
        for (int t = 1; t <= m.MaxTableNo(); ++t) {
            const TableRecord& a = m.Table(t);
            const TableRecord& b = back.Table(t);
            EXPECT_EQ(Ints(b.NS), Ints(a.NS)) << t;
            EXPECT_EQ(Ints(b.EW), Ints(a.EW)) << t;
            EXPECT_EQ(Ints(b.South), Ints(a.South)) << t;
            EXPECT_EQ(Ints(b.West), Ints(a.West)) << t;
            EXPECT_EQ(Ints(b.BoardSet), Ints(a.BoardSet)) << t;
            EXPECT_EQ(b.BoxNo, a.BoxNo) << t;
            // Neither layout supplies instructions here, so these must be empty after an import.
            EXPECT_TRUE(a.BoardInstructions.isEmpty() && a.NSInstructions.isEmpty() && a.EWInstructions.isEmpty());
        }
    }
    // A card cannot hold a single table.
    EXPECT_TRUE(Refused(ByTableText("Pairs One", 1, 2), QStringLiteral("A movement needs at least 2 tables.")));
}

TEST_F(MovementImportTest, TableLayoutSample)
{
    cMovement& m = Make();
    m.Import(ImportSample("table_sample.txt"), false, nullptr, prompter);
    EXPECT_EQ(m.MovementName(), QStringLiteral("2-table Sample"));
    EXPECT_FALSE(m.ForcedMitchell());
    EXPECT_EQ(m.RoundsOnCard(), 2);
    // The file gives boards, not sets: with two boards a set, 1-2 is set 1.
    EXPECT_EQ(Ints(m.Table(1).BoardSet), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ints(m.Table(1).NS), (std::vector<int>{1, 1}));
    EXPECT_EQ(Ints(m.Table(1).EW), (std::vector<int>{2, 4}));
    EXPECT_EQ(Ints(m.Table(2).BoardSet), (std::vector<int>{2, 1}));
    EXPECT_EQ(Ints(m.Table(2).NS), (std::vector<int>{3, 3}));
    EXPECT_EQ(Ints(m.Table(2).EW), (std::vector<int>{4, 2}));

    QByteArray text = ReadWholeFile(ImportSample("table_sample.txt"));
    // Boards 2-3 are the right number for a set but straddle sets 1 and 2. Column 3 is where the
    // boards begin, after the round number and a blank.
    text.replace("1 1-2 1 2", "1 2-3 1 2");
    EXPECT_TRUE(Refused(text, QStringLiteral("Boards for round 1 at table 1 do not comprise a single set.\r\n"
                                             "Line 4, column 3.")));
}

TEST_F(MovementImportTest, TableLayoutBoardsAndNumbers)
{
    // Three boards a set: 4-6 is set 2, a blank line still counts, and a half
    // rounds to even.
    cMovement& m = Import(
        "Pairs X\r\nBoards NS EW Round\r\nTable 2\r\n4-6 3 4.5 1\r\n\r\n1&2&3,5,6 2\r\n"
        "Table 1\r\n1-3 1 2\r\n4&5&6 2 1\r\n");
    // Table 2 may come before table 1. Commas separate columns as blanks do, so "1&2&3,5,6 2" is
    // set 1, pairs 5 and 6, round 2. Table 1 leaves out the round column and its lines count in
    // order.
    EXPECT_EQ(Ints(m.Table(2).BoardSet), (std::vector<int>{2, 1}));
    EXPECT_EQ(Ints(m.Table(2).EW), (std::vector<int>{4, 6}));
    // The word for the kind of movement is dropped from the title and the number of tables put in
    // front.
    EXPECT_EQ(m.MovementName(), QStringLiteral("2-table X"));

    const QByteArray head = "Pairs X\r\nRd Boards NS EW\r\nTable 1\r\n1 1-3 1 2\r\n";
    struct Case {
        QByteArray line;
        QString message;
    } cases[] = {
        {"2 2-4 1 2", "Boards for round 2 at table 1 do not comprise a single set.\r\nLine 5, column 3."},
        {"2 1-2 1 2", "Wrong number of boards per set for round 2 at table 1\r\nLine 5, column 3."},
        {"2 x 1 2", "Illegal number of boards specified for round 2 at table 1\r\nLine 5, column 3."},
        {"2 4-6 1", "Not enough columns specified for round 2 at table 1\r\nLine 5, column 1."},
        {"2 4-6 1 E", "Illegal value in EW Column for round 2 at table 1\r\nLine 5, column 9."},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refused(head + c.line + "\r\n", c.message)) << c.line.constData();
}

TEST_F(MovementImportTest, TableLayoutRefusals)
{
    const QByteArray seven = ByTableText("Pairs Seven", 2, 7);
    const qsizetype table2 = seven.indexOf("Table 2");
    const QByteArray eight = seven + "8 1-2 2 3\r\n";
    QByteArray six = seven;
    // Cuts off the last line, leaving table 2 with six rounds against the seven of table 1.
    six.truncate(six.lastIndexOf("7 "));
    QByteArray four = ByTableText("Pairs Four", 4, 2);
    // Table 3 becomes 4 and table 4 becomes 5, which leaves a gap at 3. The x keeps the renamed
    // table out of the second replacement.
    four.replace("Table 3", "Table 4x");
    four.replace("Table 4\r", "Table 5\r");
    four.replace("Table 4x", "Table 4");
    QByteArray twice = ByTableText("Pairs Twice", 3, 2);
    twice.replace("Table 3", "Table 2");
    // Without its heading, the first round line follows the column headers directly and belongs to
    // no table.
    QByteArray missingTable = ByTableText("Pairs X", 2, 2);
    missingTable.replace("Table 1\r\n", "");
    struct Case {
        QByteArray text;
        QString message;
    } cases[] = {
        {"Pairs Alone\r\n", "Table 1 missing"},
        {"", "Read error on file test.txt"},
        {ByTableText("Pairs X", 2, 2).replace("Table 2", "Table 101"), "Illegal table number\r\nLine 6, column 7."},
        {ByTableText("Pairs X", 2, 2).replace("Table 2", "Table 0"), "Illegal table number\r\nLine 6, column 7."},
        {four, "Table 3 missing"},
        {twice, "Duplicate definition for table 2\r\nLine 9, column 7."},
        {eight, "Too many rounds defined for table 2\r\nLine 19, column 1."},
        {six, "Incorrect number of rounds defined for table 2"},
        {six + "Table 3\r\n", "Incorrect number of rounds defined for table 2\r\nLine 18, column 1."},
        {ByTableText("Pairs X", 2, 2).replace("Rd Boards NS EW", "Rd Boards NS EW South"),
         "South column only legal in individual\r\nLine 2, column 17."},
        {ByTableText("Pairs X", 2, 2).replace("Rd Boards NS EW", "Rd Boards Bd NS EW"),
         "Duplicate Boards column\r\nLine 2, column 11."},
        {ByTableText("Individual X", 2, 2), "Missing column header: South\r\nLine 2, column 1."},
        {ByTableText("Pairs X", 2, 2).replace("Rd Boards NS EW\r\n", ""),
         "Missing column headers\r\nLine 3, column 1."},
        {missingTable, "Missing table number\r\nLine 3, column 1."},
        {ByTableText("Triples X", 2, 2), "Triples only valid in EBU format import file\r\nLine 2, column 1."},
        {ByTableText("Pairs X", 2, 2).replace("1 1-2 1 3", "1 1-2 -3 3"),
         "Illegal value in NS Column for round 1 at table 1\r\nLine 4, column 7."},
    };
    ASSERT_GT(table2, 0);
    for (const Case& c : cases)
        EXPECT_TRUE(Refused(c.text, c.message)) << c.text.left(60).constData();

    // Two rovers in a pairs movement; a rover at a table the movement lacks.
    const std::vector<cRoverDef> two{{.tableNo = 1, .Seat = QStringLiteral("N")},
                                     {.tableNo = 2, .Seat = QStringLiteral("E")}};
    EXPECT_TRUE(
        Refused(ByTableText("Pairs X", 2, 2), QStringLiteral("You can only have one rover in a pairs movement"), &two));
    const std::vector<cRoverDef> far{{.tableNo = 9, .Seat = QStringLiteral("N")}};
    EXPECT_TRUE(Refused(ByTableText("Pairs X", 2, 2), QStringLiteral("Rover table 9 is not in the movement."), &far));
    // Two tables down from table 1 is -1, which is refused and not wrapped round. The four rounds
    // give the rover a move to make, as it changes tables after round 3.
    const std::vector<cRoverDef> back{{.tableNo = 1, .Seat = QStringLiteral("N"), .MoveUpnTables = -2}};
    EXPECT_TRUE(Refused(ByTableText("Pairs X", 2, 4), QStringLiteral("Rover table -1 is not in the movement."), &back));
}

TEST_F(MovementImportTest, FailedImportKeepsTheCompetitionAndOpensNothing)
{
    // An individual title would make the competition individual; the refusal keeps
    // it pairs.
    EXPECT_TRUE(Refused(ByRoundText("Individual X", 2, 1).replace(" 8\r\n", " -8\r\n"),
                        QStringLiteral("Illegal or missing competitor number in line 1, table 2\r\nLine 4, column "
                                       "21.")));
    // A file that cannot be opened, or is too large, is refused with the same kind of error as a
    // faulty text, not with a system error.
    cMovement& m = Make();
    EXPECT_TRUE(ExpectError([&] { m.Import(QStringLiteral("/nonexistent/x.txt"), false, nullptr, prompter); },
                            kUserError, QStringLiteral("Failed to open file /nonexistent/x.txt"), kMovementSource));
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    // One byte over 4 MiB. The file holds nothing but blanks, so the message about its size shows
    // that the size is checked before the contents are read as a movement.
    WriteFileAtomically(big, QByteArray(4 * 1024 * 1024 + 1, ' '));
    EXPECT_TRUE(ExpectError([&] { m.Import(big, false, nullptr, prompter); }, kUserError,
                            QStringLiteral("The file is too large to be a movement file."), kMovementSource));
}

TEST_F(MovementImportTest, RoundLayoutMitchellAndItsLines)
{
    cMovement& m = Make();
    m.Import(ImportSample("ebu_mitchell.txt"), false, nullptr, prompter);
    EXPECT_EQ(m.MovementName(), QStringLiteral("3-table Sample"));
    // The flag must reach the competition as well as the movement, since NS and EW numbers then
    // name different pairs.
    EXPECT_TRUE(m.ForcedMitchell());
    EXPECT_TRUE(competition.ForcedMitchell());
    EXPECT_EQ(m.Table(1).NS.at(2), 1);
    EXPECT_EQ(m.Table(1).EW.at(2), 3);
    EXPECT_EQ(m.Table(1).BoardSet.at(2), 2);
    EXPECT_EQ(m.Table(3).BoardSet.at(2), 1);

    // "R" counts as a blank on the table-number line; codes are bijective base 26.
    cMovement& r =
        Import("Pairs X\r\nround\r\nR1 R2 R3\r\n1 C 1 2 3 4 A AB 5 6\r\nend of rounds\r\n2 A 9 9 9 9 9 9\r\n");
    EXPECT_EQ(r.MaxTableNo(), 3);
    // The line of words ends the rounds, so the line of nines after it is not read; its repeated
    // numbers would otherwise be refused.
    EXPECT_EQ(r.RoundsOnCard(), 1);
    EXPECT_EQ(r.Table(1).BoardSet.at(1), 3);
    EXPECT_EQ(r.Table(2).BoardSet.at(1), 1);  // the code may follow the numbers
    // AB is 1 * 26 + 2 = 28.
    EXPECT_EQ(r.Table(3).BoardSet.at(1), 28);

    // Ascending means without a gap: tables 1 2 4 and rounds 1 then 3 are both refused. A missing
    // number is reported just past the end of the line, so "1 A 1 2 B 3", 11 characters long,
    // gives column 12. An extra number is reported where it stands.
    struct Case {
        QByteArray text;
        QString message;
    } cases[] = {
        {"Pairs X\r\nRound\r\n1 2 4\r\n1 A 1 2 B 3 4 C 5 6\r\n",
         "Table columns not in ascending order\r\nLine 3, column 5."},
        {"Pairs X\r\nRound\r\nTables\r\n1 A 1 2\r\n", "Table numbers missing\r\nLine 3, column 1."},
        {"Pairs X\r\nRound\r\n1 2\r\n1 A 1 2 B 3 4\r\n3 B 1 2 A 3 4\r\n",
         "Rounds not in ascending order\r\nLine 5, column 1."},
        {"Pairs X\r\nRound\r\n1 2\r\n1 A 1 2 B 3 3\r\n",
         "Pair 3, sitting EW at table 2, has already featured in line 1\r\nLine 4, column 13."},
        {"Pairs X\r\nRound\r\n1 2\r\n1 A 1 2 B 3\r\n",
         "Illegal or missing competitor number in line 1, table 2\r\nLine 4, column 12."},
        {"Pairs X\r\nRound\r\n1 2\r\n1 A 1 2 B 3 C 4\r\n",
         "Duplicate board set ID (or missing competitor numbers) in line 1, table 2\r\nLine 4, column 13."},
        {"Pairs X\r\nRound\r\n1 2\r\n1 1 2 3 A 4 5 B\r\n",
         "Too many competitor numbers (or missing board set ID) in line 1, table 1\r\nLine 4, column 7."},
        {"Pairs X\r\nRound\r\n1 2\r\n1 A 1 2 B 3 *\r\n",
         "Illegal or missing competitor number in line 1, table 2\r\nLine 4, column 13."},
        {"Pairs X\r\nRound\r\n1 2\r\nQ\r\n", "Quintuples found in non Quintuple movement\r\nLine 4, column 1."},
        {"Pairs X\r\nRound\r\n1 2\r\n", "No rounds defined for table 1"},
        {"Pairs X\r\nRound\r\n", "Read error on file test.txt"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refused(c.text, c.message)) << c.text.constData();

    // With NS and EW numbered apart, the same number may sit both ways.
    competition.SetFormat(false, true, 0, 0);
    // The first word of the title names no known kind, so the format set above stays in force.
    cMovement& apart = Import("Unknown kind\r\nRound\r\n1 2\r\n1 A 1 2 B 2 1\r\n");
    EXPECT_EQ(apart.Table(2).NS.at(1), 2);
    EXPECT_EQ(apart.MovementName(), QStringLiteral("2-table kind"));
    // A title of one unknown word names nothing: the name ends with the tables.
    EXPECT_EQ(Import("Rover\r\nRound\r\n1 2\r\n1 A 1 2 B 3 4\r\n").MovementName(), QStringLiteral("2-table"));
}

TEST_F(MovementImportTest, TriplesTurnTheirSeats)
{
    // North stays put through a triple, so following player 2 is enough to tell the two orders
    // apart: South, West, East for "Triples" and South, East, West for "T-A".
    struct Case {
        QByteArray title;
        QString name;
        int turn[3];  // the seats (1 South, 2 East, 3 West) player 2 takes in the triple's rounds
    } cases[] = {
        {"Triples", "7-table Individual", {1, 3, 2}},
        {"T-A Tuesday", "7-table Tuesday", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        cMovement& m = Import(ByRoundText(c.title, 7, 2));
        EXPECT_EQ(m.MovementName(), c.name);
        EXPECT_TRUE(competition.Individual());
        // Two lines of three rounds each make six.
        EXPECT_EQ(m.RoundsOnCard(), 6);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(SeatOf(m, 1, k + 1, 0), 1);  // North stays
            EXPECT_EQ(SeatOf(m, 1, k + 1, c.turn[k]), 2) << c.title.constData() << " round " << k + 1;
            // A code covers three sets, one for each round of its triple: code n has sets 3n - 2
            // to 3n, so code 1 gives 1 to 3 and code 9 gives 25 to 27.
            EXPECT_EQ(m.Table(1).BoardSet.at(k + 1), k + 1);
            EXPECT_EQ(m.Table(2).BoardSet.at(k + 4), 25 + k);  // line 2, table 2: code 9
        }
        // The import made the competition individual; going back to pairs makes the next title
        // bring that about by itself.
        competition.SetFormat(false, false, 0, 0);
    }
}

TEST_F(MovementImportTest, QuintuplesFillFiveRoundsALine)
{
    cMovement& m = Import(ByRoundText("Quintuples", 10, 2, 2));
    // Two lines of three rounds and two of five make 6 + 10 = 16.
    EXPECT_EQ(m.RoundsOnCard(), 16);
    EXPECT_EQ(m.Table(8).NS.size(), 16);
    // The 40 players fill only 8 tables in the quintuples, so tables 9 and 10 stop after the
    // triples.
    EXPECT_EQ(m.Table(9).NS.size(), 6);
    EXPECT_EQ(m.Table(10).NS.size(), 6);
    // Codes 1-20 are the triples' (sets 1-60); the quintuple sets follow on.
    EXPECT_EQ(m.Table(1).BoardSet.at(7), 61);
    EXPECT_EQ(m.Table(1).BoardSet.at(8), 62);
    // Table 2 starts at 67, six above the 61 of table 1, although a quintuple lasts five rounds.
    EXPECT_EQ(m.Table(2).BoardSet.at(7), 67);
    for (int line = 0; line < 2; ++line)
        for (int t = 1; t <= 8; ++t) {
            std::set<std::pair<int, int>> partners;
            std::set<int> sittingOut;
            for (int r = 7 + 5 * line; r < 12 + 5 * line; ++r) {
                std::set<int> seated;
                for (int s = 0; s < 4; ++s)
                    seated.insert(SeatOf(m, t, r, s));
                // Ordering the two numbers makes 3 with 5 the same partnership as 5 with 3. minmax
                // returns references to temporaries that live only until the end of the statement;
                // insert copies the values in time, but a variable declared with auto would be
                // left dangling.
                partners.insert(std::minmax(SeatOf(m, t, r, 0), SeatOf(m, t, r, 1)));
                partners.insert(std::minmax(SeatOf(m, t, r, 2), SeatOf(m, t, r, 3)));
                for (int p = 5 * t - 4; p <= 5 * t; ++p)
                    if (!seated.count(p))
                        sittingOut.insert(p);
            }
            // Five players form ten different partnerships, and five rounds with two each give ten
            // places. A count of ten therefore means that each partnership occurs exactly once.
            EXPECT_EQ(partners.size(), 10u) << "table " << t;
            // One player rests in each round, so five different ones mean that each rests once.
            EXPECT_EQ(sittingOut.size(), 5u) << "table " << t;
        }

    EXPECT_TRUE(Refused(ByRoundText("Quintuples", 12, 1, 1),
                        QStringLiteral("Cannot have quintuples unless the number of tables is a multiple of five.")));
    QByteArray reused = ByRoundText("Quintuples", 5, 1, 1);
    reused.replace(" F 1 2", " A 1 2");
    EXPECT_TRUE(Refused(reused, QStringLiteral("Board set 1 already used as a triple\r\nLine 6, column 3.")));
}

TEST_F(MovementImportTest, CompetitorNumbersBeyondTheFieldAreAskedAbout)
{
    QByteArray text = ByRoundText("Individual", 5, 1);
    // Five tables seat 20 players, so 21 is the smallest number that raises the question.
    text.replace(" 20\r\n", " 21\r\n");
    const QString question = QStringLiteral(
        "Competitor numbers greater than 20 were encountered.  This is unusual but not necessarily  an error.");
    prompter.expect(QStringLiteral("Unexpected competitor number range"), question, MsgAnswer::Cancel);
    // Cancel counts as a refusal, so the movement must be left empty and the competition still
    // pairs.
    EXPECT_TRUE(Refused(text, QStringLiteral("Import aborted")));
    prompter.expect(QStringLiteral("Unexpected competitor number range"), question, MsgAnswer::OK);
    // After OK the number is kept as written and is not renumbered.
    EXPECT_EQ(Import(text).Table(5).West.at(1), 21);
    prompter.verifyDone();
}

TEST_F(MovementImportTest, RoversTakeTheirSeatsAndMove)
{
    // Seven tables have pairs 1 to 14, so the rover becomes 15. It sits at table 6 for rounds 1 to
    // 3, then goes up two: 6 + 2 = 8 wraps to table 1.
    const std::vector<cRoverDef> rover{{.tableNo = 6, .Seat = QStringLiteral("S"), .MoveUpnTables = 2}};
    cMovement& m = Import(ByTableText("Pairs", 7, 6), &rover);
    EXPECT_EQ(m.MovementName(), QStringLiteral("7-table Pairs"));
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ((r <= 3 ? m.Table(6) : m.Table(1)).NS.at(r), 15) << r;  // South is North in pairs
    // Once the rover has gone, the table's own pair 6 has its seat back.
    EXPECT_EQ(m.Table(6).NS.at(4), 6);

    // Two rovers in an individual take the next two numbers; in triples they
    // rotate West, South, North whatever seat was asked, from the given triple.
    competition.SetFormat(true, false, 0, 0);
    // StartRound counts triples here, so 2 means rounds 4 to 6. Three tables seat players 1 to 12,
    // and the rovers become 13 and 14 in the order given.
    const std::vector<cRoverDef> two{{.tableNo = 1, .Seat = QStringLiteral("E"), .StartRound = 2},
                                     {.tableNo = 2, .Seat = QStringLiteral("N"), .StartRound = 1}};
    // The notice is expected once although there are two rovers.
    prompter.expect(QStringLiteral("Rovers in Triples"),
                    QStringLiteral("Please note that your rover seat specification has been ignored for this "
                                   "individual movement in triples.  The rover player(s) will occupy the West, South "
                                   "then North seats respectively in each triple."),
                    MsgAnswer::OK);
    cMovement& t = Import(ByRoundText("Triples", 3, 2), &two);
    prompter.verifyDone();
    EXPECT_EQ(SeatOf(t, 1, 4, 3), 13);
    EXPECT_EQ(SeatOf(t, 1, 5, 1), 13);
    EXPECT_EQ(SeatOf(t, 1, 6, 0), 13);
    EXPECT_EQ(SeatOf(t, 1, 3, 0), 1);  // before its triple
    // This rover starts in the first triple and stays at table 2, taking West again in round 4 and
    // reaching North in round 6.
    EXPECT_EQ(SeatOf(t, 2, 1, 3), 14);
    EXPECT_EQ(SeatOf(t, 2, 6, 0), 14);
}

}  // namespace
}  // namespace qm
