// Movement card files: the golden card, tolerant reading, refusals and hostile
// cards (each leaving the competition as it was), the check against the
// competition's format, and the skip round and arrow switches of a loaded card.
#include "tests/movements/MovementFixture.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/CodePageNames.h"
#include "tests/support/MovementChecker.h"
#include "tests/support/Scripted.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

const QByteArray kGolden = kGoldenMitchellCard;

const QString kTablePrefix = QStringLiteral("Error in movement information for table %1\r\n\r\n");

struct CompetitionFormat {
    bool individual = false;
    bool forcedMitchell = false;
    int pairsPerTeam = 0;
    int teams = 0;
    bool operator==(const CompetitionFormat&) const = default;
};

class MovementCardTest : public MovementTest {
protected:
    ScriptedPrompter prompter;
    QTemporaryDir folder;

    CompetitionFormat Format() const
    {
        return {competition.Individual(), competition.ForcedMitchell(), competition.PairsPerTeam(),
                static_cast<int>(competition.AllTeams.size())};
    }

    bool Read(const QByteArray& card) { return Make().ParseMovementCard(card, prompter); }

    // Reads a card that must be refused with the message; the movement is left
    // empty and the competition as it was.
    ::testing::AssertionResult Refused(const QByteArray& card, const QString& message)
    {
        const CompetitionFormat before = Format();
        cMovement& m = Make();
        auto result = ExpectError([&] { m.ParseMovementCard(card, prompter); }, kUserError, message, kMovementSource);
        if (!result)
            return result;
        if (m.ValidMovement() || m.MaxTableNo() != 0 || m.PairsPerTeam() != 0)
            return ::testing::AssertionFailure() << "the movement was not left empty";
        if (Format() != before)
            return ::testing::AssertionFailure() << "the competition's format changed";
        return ::testing::AssertionSuccess();
    }

    // The 3-table Mitchell of the golden card, built by hand.
    cMovement& Golden()
    {
        cMovement& m = Make();
        MovementBuilder b(m);
        Mitchell(b, 3, 3);
        m.SetMovementName(QStringLiteral("3-Table Mitchell"));
        const char* codes[3][3] = {{"#3", "#1N", "#2E"}, {"#1", "#2N", "#3E"}, {"#2", "#3N", "#1E"}};
        for (int t = 1; t <= 3; ++t) {
            b.Table(t).BoardInstructions = QString::fromLatin1(codes[t - 1][0]);
            b.Table(t).NSInstructions = QString::fromLatin1(codes[t - 1][1]);
            b.Table(t).EWInstructions = QString::fromLatin1(codes[t - 1][2]);
        }
        m.BuildBoardSetGroups(24);
        m.MakeBoardRangeTable();
        return m;
    }
};

QByteArray PairsCard(const QByteArray& body)
{
    return "Pairs Movement\r\nTest\r\n\r\nExtended Vn 6\r\n" + body;
}

TEST_F(MovementCardTest, GoldenCardIsWrittenByteForByteAndReadsBack)
{
    cMovement& built = Golden();
    EXPECT_EQ(built.MovementCardBytes(), kGolden);

    const QString path = folder.filePath(QStringLiteral("mitchell.movement"));
    built.SaveAsMovementFile(path, prompter);
    EXPECT_EQ(ReadWholeFile(path), kGolden);

    cMovement& m = Make();
    EXPECT_TRUE(m.ReadMovementFile(path, prompter));
    EXPECT_EQ(m.MovementName(), QStringLiteral("3-Table Mitchell"));
    EXPECT_EQ(m.MaxTableNo(), 3);
    EXPECT_EQ(m.RoundsOnCard(), 3);
    EXPECT_EQ(m.TotalBoards(), 24);
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(m.Table(t).BoardInstructions, built.Table(t).BoardInstructions);
        EXPECT_EQ(m.Table(t).NSInstructions, built.Table(t).NSInstructions);
        EXPECT_EQ(m.Table(t).EWInstructions, built.Table(t).EWInstructions);
        EXPECT_EQ(Ints(m.Table(t).NS), Ints(built.Table(t).NS));
        EXPECT_EQ(Ints(m.Table(t).EW), Ints(built.Table(t).EW));
        EXPECT_EQ(Ints(m.Table(t).BoardSet), Ints(built.Table(t).BoardSet));
    }
    EXPECT_EQ(m.m_SkipRound, 0);
    EXPECT_TRUE(m.m_ArrowList.IsEmpty());
    EXPECT_EQ(CheckMovement(m), QStringList());
    EXPECT_EQ(m.MovementCardBytes(), kGolden);
}

TEST_F(MovementCardTest, ReaderToleratesSignaturesVersionsAndLineEnds)
{
    for (const char* signature : {"pairs-movement", "PAIRS  MOVEMENT", " Pairs - Movement "}) {
        QByteArray card = kGolden;
        card.replace("Pairs Movement", signature);
        EXPECT_TRUE(Read(card)) << signature;
        EXPECT_EQ(movement->MaxTableNo(), 3) << signature;
    }
    // Lone CR and LF line ends, and blank lines between the lines.
    for (const QByteArray& ending : {QByteArray("\r"), QByteArray("\n"), QByteArray("\n\n")}) {
        QByteArray card = kGolden;
        card.replace("\r\n", ending);
        EXPECT_TRUE(Read(card));
        EXPECT_EQ(movement->RoundsOnCard(), 3);
    }
    // "Extended Vn" alone is version 1: no key items, so no total.
    QByteArray v1 = kGolden;
    v1.replace("Extended Vn 6", "Extended Vn");
    EXPECT_FALSE(Read(v1));
}

TEST_F(MovementCardTest, CardWithoutVersionLineIsScoreSheetOnly)
{
    EXPECT_FALSE(Read("Pairs Movement\r\nX\r\n1,2; 3,4\r\n"));
    ASSERT_EQ(movement->BoardSetPlayList().size(), 1);
    const auto& plays = movement->BoardSetPlayList().at(1).Plays;
    ASSERT_EQ(plays.size(), 2);
    EXPECT_EQ(plays.at(1), (BoardPlay{.NS = 1, .EW = 2}));
    EXPECT_EQ(plays.at(2), (BoardPlay{.NS = 3, .EW = 4}));
    EXPECT_EQ(movement->TotalBoards(), 26);
    EXPECT_FALSE(movement->IsFullMovement());
}

TEST_F(MovementCardTest, TablelessMovementSavesAsScoreSheetAndReadsBack)
{
    const QByteArray card = "Pairs Movement\r\nSheet\r\n\r\nSheet Only.  Extended Vn 6\r\n1,2; 3,4\r\n5,6; 7,8\r\n";
    Read(card);
    EXPECT_EQ(movement->BoardSetPlayList().size(), 2);
    EXPECT_EQ(movement->MovementCardBytes(), card);
    const auto plays = movement->BoardSetPlayList();
    Read(movement->MovementCardBytes());
    EXPECT_EQ(movement->BoardSetPlayList(), plays);
}

TEST_F(MovementCardTest, BoxLettersWithOrWithoutColon)
{
    for (const char* set : {"B3", "B:3"}) {
        Read(PairsCard(QByteArray(" 2 ;;Tot=4\r\n") + set + ",1,2\r\n" + set + ",3,4\r\n"));
        EXPECT_EQ(movement->Table(1).BoxNo, 2) << set;
        EXPECT_EQ(movement->Table(1).BoardSet.at(1), 3) << set;
    }
}

TEST_F(MovementCardTest, SwissTriplesTotalIsAMultipleOfThree)
{
    struct Case {
        const char* keys;
        int total;
    } cases[] = {{";Tot=16", 15}, {";Tot=17", 18}, {"", 3}};
    for (const Case& c : cases) {
        const QByteArray card = QByteArray("Swiss Pairs Movement\r\nSwiss\r\n\r\nExtended Vn 6\r\n 2 ;24;") + c.keys
                                + ";Tri=y\r\n1,1,2\r\n1,3,4\r\n";
        Read(card);
        EXPECT_TRUE(movement->usesSwissTriples()) << c.keys;
        EXPECT_EQ(movement->TotalBoards(), c.total) << c.keys;
        EXPECT_EQ(movement->Table(2).NSInstructions, QStringLiteral("Sit out next"));
    }
}

TEST_F(MovementCardTest, RefusalsLeaveMovementEmptyAndCompetitionUnchanged)
{
    const QString later = QStringLiteral(
        "The selected movement file is designed for use with a later version of this application.\r\n\r\nPlease "
        "ensure you have the latest version of Quillmark.  At the time of writing, this could be downloaded from "
        "https://quillmark.example.org/download");
    const QString beta = QStringLiteral(
        "This teams movement was produced using a beta release of Quillmark (vn 17.1 or 17.2).  Unfortunately this "
        "movement file format is no longer supported because it does not contain sufficient information to fully "
        "regenerate the movement.\r\n\r\nPlease recreate this movement card using the movement wizard.\r\n\r\nAll "
        "beta testers please accept my apologies for any inconvenience caused");
    const QString tables = QStringLiteral("The number of tables is missing or illegal.");
    const QString perTeam = QStringLiteral("Invalid pairs-per-team value.");
    const QByteArray teams = "Teams Movement\r\nT\r\n\r\nExtended Vn 6\r\n";
    struct Case {
        QByteArray card;
        QString message;
    } cases[] = {
        {PairsCard(" 1 \r\n1,1,2\r\n"), tables},
        {PairsCard(" 101 \r\n1,1,2\r\n"), tables},
        {PairsCard(";;Tot=2\r\n1,1,2\r\n"), tables},
        {teams + " 2 ;1;\r\n", perTeam},
        {teams + " 2 ;3;\r\n", perTeam},
        {teams + " 2 ;22;\r\n", perTeam},
        {"Pairs Movement\r\nT\r\n\r\nExtended Vn 7\r\n 2 \r\n", later},
        {"Teams Movement\r\nT\r\n\r\nExtended Vn 3\r\n 2 ;2;\r\n", beta},
        {"Swiss Pairs Movement\r\nT\r\n1,2\r\n",
         QStringLiteral("Swiss Pairs movements must be full movement cards, not Score-sheet-only movements")},
        {"Bridge Movement\r\nT\r\n",
         QStringLiteral("The selected file does not contain a valid movement  card signature.")},
        {"Pairs Movement\r\n", QStringLiteral("No movement name.")},
        {"Pairs Movement\r\nT\r\n\r\n", QStringLiteral("No movement information found.")},
        {"Pairs Movement\r\nT\r\n1,2;3\r\n",
         QStringLiteral("Error in round 2 of board set 1: \r\n\r\nRound does not specify 2 pairs")},
        {"Pairs Movement\r\nT\r\n1,2\r\n1,x\r\n",
         QStringLiteral("Error in round 1 of board set 2: \r\n\r\nIllegal pair, or player, number")},
        {PairsCard(" 2 \r\n1,1,2/A:2,1,3\r\n1,3,4/2,3,2\r\n"),
         kTablePrefix.arg(1) + QStringLiteral("Illegal board set for round 2")},
        {PairsCard(" 2 \r\n1,1,2/2,1,3\r\n1,3,4/2,3,2/3,3,1\r\n"),
         kTablePrefix.arg(2) + QStringLiteral("Too many rounds specified.")},
        // A negative competitor number is no seat of anybody's.
        {PairsCard(" 2 \r\n1,-3,4/2,-3,3\r\n1,1,2/2,1,2\r\n"),
         kTablePrefix.arg(1) + QStringLiteral("Illegal board set for round 1")},
        // Nor is a negative board set a set of boards (0 is a slot without boards).
        {PairsCard(" 2 \r\n1,1,4/-2,1,3\r\n1,3,4/2,3,2\r\n"),
         kTablePrefix.arg(1) + QStringLiteral("Illegal board set for round 2")},
        {PairsCard(" 2 \r\n1,1,4/2,1,3\r\nB:-1,3,4/B:2,3,2\r\n"),
         kTablePrefix.arg(2) + QStringLiteral("Illegal board set for round 1")},
        {"Individual Movement\r\nT\r\n\r\nExtended Vn 6\r\n 2 \r\n1,1,2,3,4\r\n1,5,6,7,-8\r\n",
         kTablePrefix.arg(2) + QStringLiteral("Illegal board set for round 1")},
        {"Pairs Movement\r\nT\r\n1,2\r\n1,-2\r\n",
         QStringLiteral("Error in round 1 of board set 2: \r\n\r\nIllegal pair, or player, number")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refused(c.card, c.message)) << c.card.toStdString();

    // Two and a hundred tables are within bounds.
    EXPECT_FALSE(Read(PairsCard(" 2 \r\n1,1,2\r\n1,3,4\r\n")));
    QByteArray hundred = PairsCard(" 100 ;;Tot=2\r\n");
    for (int t = 1; t <= 100; ++t)
        hundred += "1," + QByteArray::number(t) + "," + QByteArray::number(100 + t) + "\r\n";
    EXPECT_TRUE(Read(hundred));
    EXPECT_EQ(movement->MaxTableNo(), 100);
}

TEST_F(MovementCardTest, BoardSetZeroIsASlotWithoutBoards)
{
    for (const char* tables : {"0,1,4/2,1,3\r\n1,2,3/2,2,4", "1,1,4/2,1,3\r\n1,2,3/0,2,4"}) {
        SCOPED_TRACE(tables);
        EXPECT_TRUE(Read(PairsCard(QByteArray(" 2 ;;Tot=8\r\n") + tables + "\r\n")));
        EXPECT_EQ(movement->TotalBoards(), 8);
        for (const cBoardSetGroup& group : movement->BoardSetGroups())
            EXPECT_FALSE(group.Contains(0, 0));
        QString details;
        EXPECT_NO_THROW(details = movement->Details(false, false));
        EXPECT_TRUE(details.contains(QStringLiteral(" No boards"))) << details.toStdString();
    }
}

TEST_F(MovementCardTest, TeamsTableOfThreeSlotsReadsWhateverTheRounds)
{
    // Match play of 2 pairs a team: one round a table, but a threesome table has 3.
    const QByteArray card =
        "Teams Movement\r\nT\r\n\r\nExtended Vn 6\r\n 2 ;2;N;Tot=6\r\n"
        "1,1:1,2:1\r\n2,2:2,1:2/1,2:2,1:2/3,2:2,1:2\r\n";
    EXPECT_TRUE(Read(card));
    EXPECT_EQ(movement->RoundsAtTable(2), 3);
    EXPECT_EQ(movement->Table(2).NSTeamPair.at(3), (TeamPair{2, 2}));
}

TEST_F(MovementCardTest, HostileCardsAreRefusedWithTheCompetitionUntouched)
{
    const QString path = folder.filePath(QStringLiteral("big.movement"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray big = kGolden;
        big.resize(4 * 1024 * 1024 + 1, ' ');
        f.write(big);
    }
    cMovement& m = Make();
    EXPECT_TRUE(ExpectError([&] { m.ReadMovementFile(path, prompter); }, kUserError,
                            QStringLiteral("The movement card file is too large to be a movement card.")));
    EXPECT_TRUE(ExpectError([&] { m.ReadMovementFile(folder.filePath(QStringLiteral("none")), prompter); }, kUserError,
                            QStringLiteral("Unable to open movement card file.")));

    EXPECT_TRUE(Refused(PairsCard(" 2 \r\n40000,1,2\r\n1,3,4\r\n"),
                        kTablePrefix.arg(1) + QStringLiteral("Illegal board set for round 1")));
    EXPECT_TRUE(Refused(PairsCard(" 3 \r\n1,1,4\r\n2,2,5\r\n"),
                        kTablePrefix.arg(3) + QStringLiteral("The movement card ends before this table's line.")));
    // A Mitchell card would turn forced Mitchell numbering on; a bad line keeps it off.
    EXPECT_TRUE(Refused("Mitchell Movement\r\nM\r\n\r\nExtended Vn 6\r\n 2 \r\n1,1,1\r\n1,2\r\n",
                        kTablePrefix.arg(2) + QStringLiteral("Illegal board set for round 1")));
    EXPECT_FALSE(competition.ForcedMitchell());
}

TEST_F(MovementCardTest, RoundRobinCardSetsTeamsFromTablesAndPairsPerTeam)
{
    QByteArray card = "Round Robin Movement\r\nRR\r\n\r\nExtended Vn 6\r\n 8 ;4;;Tot=8\r\n";
    for (int t = 1; t <= 8; ++t)
        card += QByteArray::number(t) + ",1:1,2:1\r\n";
    EXPECT_TRUE(Read(card));
    EXPECT_EQ(competition.PairsPerTeam(), 4);
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 4);
}

TEST_F(MovementCardTest, RoundRobinCardDropsNoTeamOnceNamesOrResultsAreIn)
{
    auto card = [](int tables) {
        QByteArray text =
            "Round Robin Movement\r\nRR\r\n\r\nExtended Vn 6\r\n " + QByteArray::number(tables) + " ;4;;Tot=8\r\n";
        for (int t = 1; t <= tables; ++t)
            text += QByteArray::number(t) + ",1:1,2:1\r\n";
        return text;
    };
    competition.SetFormat(false, false, 4, 6);
    AttachedResults results(competition, registry);
    FakeBoard& played = results.BoardWith(1, 0, 1, {{1, 2}});

    // 8 tables of 4-pair teams are 4 teams: teams 5 and 6 would go.
    EXPECT_TRUE(Refused(card(8), QStringLiteral("The selected movement card is for 4 teams, and section 1 has 6.  "
                                                "Teams cannot be dropped once results or player names have been "
                                                "entered.")));
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 6);
    // Adding teams, or keeping their number, is fine.
    EXPECT_TRUE(Read(card(12)));
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 6);
    EXPECT_TRUE(Read(card(16)));
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 8);
    // Without names or results the drop goes ahead.
    played.lines.clear();
    EXPECT_TRUE(Read(card(8)));
    EXPECT_EQ(competition.NumberOfTeams(1, 1), 4);
}

TEST_F(MovementCardTest, CardCheckChangesTheFormatOfANewCompetition)
{
    QByteArray mitchell = kGolden;
    mitchell.replace("Pairs Movement", "Mitchell Movement");
    Read(mitchell);
    EXPECT_TRUE(competition.ForcedMitchell());

    Read("Individual Movement\r\nI\r\n\r\nExtended Vn 6\r\n 2 \r\n1,1,2,3,4\r\n2,5,6,7,8\r\n");
    EXPECT_TRUE(competition.Individual());
    EXPECT_EQ(movement->Table(2).South.at(1), 7);
    // Read and written again, the South and West code parts keep their places.
    Read("Individual Movement\r\nI\r\n\r\nExtended Vn 6\r\n 2 \r\n1,1,2,3,4;b;n;e;s;w\r\n2,5,6,7,8\r\n");
    EXPECT_EQ(movement->Table(1).SInstructions, QStringLiteral("s"));
    EXPECT_TRUE(movement->MovementCardBytes().contains("1,1,2,3,4;b;n;e;s;w\r\n"));
}

TEST_F(MovementCardTest, ChangeOfNumberingKeepsTheTeams)
{
    // A teams card numbered apart, then one that is not: the second changes the
    // numbering but keeps the competition a teams one.
    const QByteArray apart =
        "Teams Movement\r\nT\r\n\r\nExtended Vn 6\r\n 2 ;2;N;Tot=6;Mitch=Y\r\n"
        "1,1:1,2:1\r\n2,2:2,1:2\r\n";
    EXPECT_TRUE(Read(apart));
    EXPECT_TRUE(competition.ForcedMitchell());
    QByteArray together = apart;
    together.replace(";Mitch=Y", "");
    EXPECT_TRUE(Read(together));
    EXPECT_FALSE(competition.ForcedMitchell());
    EXPECT_EQ(competition.PairsPerTeam(), 2);
    // Written again, the card keeps its own numbering.
    EXPECT_FALSE(movement->MovementCardBytes().contains("Mitch"));
}

TEST_F(MovementCardTest, WirelessSessionRefusesEveryDifference)
{
    host.connected = true;
    const QString r = QStringLiteral(
        "It is not possible to change the competition format or competitor numbering method when you have an active "
        "wireless scoring session.");
    QByteArray mitchell = kGolden;
    mitchell.replace("Pairs Movement", "Mitchell Movement");
    struct Case {
        QByteArray card;
        QString sentence;
    } cases[] = {
        {mitchell, QStringLiteral("The selected movement is only suitable for competitions where the NS and EW pairs "
                                  "use the same pair numbers.  ")},
        {"Individual Movement\r\nI\r\n1,2,3,4\r\n",
         QStringLiteral("The selected movement card is for an individual tournament.  ")},
        {"Teams Movement\r\nT\r\n\r\nExtended Vn 6\r\n 2 ;2;N\r\n1,1:1,2:1\r\n1,1:2,2:2\r\n",
         QStringLiteral("The selected movement card is for a teams competition.  ")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refused(c.card, c.sentence + r)) << c.card.toStdString();
    // The same card is taken when nothing differs.
    EXPECT_TRUE(Read(kGolden));
}

TEST_F(MovementCardTest, MultiSectionCompetitionKeepsItsPairsPerTeam)
{
    competition.SetFormat(false, false, 2, 4);
    competition.SetNumberOfSections(1, 2);
    const QByteArray card =
        "Teams Movement\r\nT\r\n\r\nExtended Vn 6\r\n 4 ;4;;Tot=8\r\n"
        "1,1:1,2:1\r\n1,1:2,2:2\r\n2,1:3,2:3\r\n2,1:4,2:4\r\n";
    EXPECT_TRUE(Refused(card, QStringLiteral("The selected movement card is for a different number of pairs per "
                                             "team.  It is not possible to change the competition format or "
                                             "competitor numbering method of a multi-section competition.")));
}

// The card is Windows-1252: a movement's name with every character the code page holds in bytes 80
// to 9F is carried, written as those bytes and read back as typed.
TEST_F(MovementCardTest, TheCodePagesOwnCharactersAreItsBytes)
{
    cMovement& named = Golden();
    named.SetMovementName(codepage::DifferingName());
    const QString path = folder.filePath(QStringLiteral("named.movement"));
    named.SaveAsMovementFile(path, prompter);
    prompter.verifyDone();
    const QByteArray bytes = ReadWholeFile(path);
    EXPECT_TRUE(bytes.contains(codepage::DifferingNameBytes())) << bytes.toHex(' ').toStdString();

    cMovement& m = Make();
    ASSERT_TRUE(m.ReadMovementFile(path, prompter));
    EXPECT_EQ(m.MovementName(), codepage::DifferingName());
}

TEST_F(MovementCardTest, SavingRefusesWhatTheCardCannotCarry)
{
    struct Case {
        QString TableRecord::*field;
        QString text;
        const char* names;
    } cases[] = {
        {&TableRecord::NSInstructions, QStringLiteral("#1;N"), "table 2 (NS)"},
        {&TableRecord::BoardInstructions, QStringLiteral("#1\r\n"), "table 2 (boards)"},
        {&TableRecord::EWInstructions, QStringLiteral("#1\u20ac\u4e00"), "table 2 (EW)"},
    };
    const QString path = folder.filePath(QStringLiteral("kept.movement"));
    WriteFileAtomically(path, "old");
    for (const Case& c : cases) {
        cMovement& m = Golden();
        MovementBuilder(m).Table(2).*c.field = c.text;
        prompter.expect(QStringLiteral("Movement Save Error"), QString::fromLatin1(c.names), MsgAnswer::OK);
        m.SaveAsMovementFile(path, prompter);
        prompter.verifyDone();
        EXPECT_EQ(ReadWholeFile(path), "old");
    }
    cMovement& named = Golden();
    named.SetMovementName(QStringLiteral("A;B"));
    prompter.expect(QStringLiteral("Movement Save Error"), QStringLiteral("The movement name"), MsgAnswer::OK);
    named.SaveAsMovementFile(path, prompter);

    prompter.expect(QStringLiteral("Movement Save Error"), QStringLiteral("No movement to save."), MsgAnswer::OK);
    Make().SaveAsMovementFile(path, prompter);
    prompter.expect(QStringLiteral("Movement Save Error"),
                    QStringLiteral("Unable to create.open file ") + folder.filePath(QStringLiteral("no/such/x")),
                    MsgAnswer::OK);
    Golden().SaveAsMovementFile(folder.filePath(QStringLiteral("no/such/x")), prompter);
    prompter.verifyDone();
    EXPECT_EQ(ReadWholeFile(path), "old");
}

// Once an event has two sessions its format is settled: a Swiss pairs event takes
// Swiss cards and refuses others, a pairs event the other way round.
TEST_F(MovementCardTest, AnEventOfSeveralSessionsTakesOnlyCardsOfItsOwnKind)
{
    const QByteArray swiss = "Swiss Pairs Movement\r\nS\r\n\r\nExtended Vn 6\r\n 2 ;24;;Tot=6\r\n1,1,2\r\n1,3,4\r\n";
    const QByteArray pairs = PairsCard(" 2 ;;Tot=24\r\n1,1,3\r\n2,2,4\r\n");
    const QString reason = QStringLiteral(
        "It is not possible to change the competition format or competitor numbering method of a multi-session "
        "competition.");
    for (const bool swissEvent : {true, false}) {
        SCOPED_TRACE(swissEvent ? "Swiss pairs event" : "pairs event");
        ASSERT_TRUE(Read(swissEvent ? swiss : pairs));
        competition.SetMovement(1, 1, movement->Clone());
        competition.MakeSureSectionExists(2, 1);
        ASSERT_EQ(competition.IsSwissPairs(), swissEvent);
        EXPECT_TRUE(Read(swissEvent ? swiss : pairs));
        EXPECT_TRUE(Refused(swissEvent ? pairs : swiss,
                            (swissEvent ? QStringLiteral("The selected movement card is not for a Swiss Pairs "
                                                         "competition.  ")
                                        : QStringLiteral("The selected movement card is for a Swiss Pairs "
                                                         "competition.  "))
                                + reason));
        competition.DeleteLastSession();
    }
}

TEST_F(MovementCardTest, SwissCardWithMovingPairsAsksBeforeUse)
{
    const QByteArray card =
        "Swiss Pairs Movement\r\nS\r\n\r\nExtended Vn 6\r\n 2 ;24;;Tot=6\r\n"
        "1,1,2/2,1,3\r\n2,3,4/1,4,2\r\n";
    prompter.expect(QStringLiteral("Swiss Pairs Movement Anomalies"), QStringLiteral("pairs moving"), MsgAnswer::No);
    EXPECT_TRUE(Refused(card, QStringLiteral("Movement load aborted")));
    prompter.expect(QStringLiteral("Swiss Pairs Movement Anomalies"), QStringLiteral("pairs moving"), MsgAnswer::Yes);
    EXPECT_TRUE(Read(card));
    EXPECT_EQ(movement->TableGroupSize(), 2);
    prompter.verifyDone();
}

// ---- Skip round and arrow switches of a loaded card ----

class DeriveTest : public MovementCardTest {
protected:
    // A card of the table lines, read as a pairs card.
    cMovement& Load(const QList<QByteArray>& tableLines, const char* signature = "Pairs Movement")
    {
        QByteArray card =
            QByteArray(signature) + "\r\nD\r\n\r\nExtended Vn 6\r\n " + QByteArray::number(tableLines.size()) + " \r\n";
        for (const QByteArray& line : tableLines)
            card += line + "\r\n";
        Read(card);
        return *movement;
    }

    // A Mitchell card of n tables: NS t at table t, EW moving up, sets moving down.
    static QList<QByteArray> MitchellLines(int n, int rounds, int lastTableFirstSet)
    {
        QList<QByteArray> lines;
        for (int t = 1; t <= n; ++t) {
            QByteArrayList slotTexts;
            for (int r = 1; r <= rounds; ++r) {
                int set = (t + r - 2) % n + 1;
                if (t == n && r == 1)
                    set = lastTableFirstSet;
                const int ew = n + 1 + ((t - r) % n + n) % n;
                slotTexts << QByteArray::number(set) + "," + QByteArray::number(t) + "," + QByteArray::number(ew);
            }
            lines << slotTexts.join('/');
        }
        return lines;
    }
};

TEST_F(DeriveTest, SkipRoundOfEvenMitchell)
{
    EXPECT_EQ(Load(MitchellLines(6, 5, 6)).m_SkipRound, 4);
    EXPECT_EQ(Load(MitchellLines(7, 5, 7)).m_SkipRound, 0);
    // The last table shares table 1's set in round 1: no skip.
    EXPECT_EQ(Load(MitchellLines(6, 5, 1)).m_SkipRound, 0);
}

TEST_F(DeriveTest, ArrowSwitchesOfMitchellShapedCard)
{
    // Pair 3 sits EW at table 3 in rounds 5 and 6.
    QList<QByteArray> lines;
    for (int t = 1; t <= 3; ++t) {
        QByteArrayList slotTexts;
        for (int r = 1; r <= 6; ++r) {
            const bool switched = t == 3 && r >= 5;
            const int other = 4 + (t + r) % 3;
            const QByteArray a = QByteArray::number(switched ? other : t);
            const QByteArray b = QByteArray::number(switched ? t : other);
            slotTexts << QByteArray::number((t + r) % 3 + 1) + "," + a + "," + b;
        }
        lines << slotTexts.join('/');
    }
    EXPECT_EQ(Ints(Load(lines).m_ArrowList), (std::vector<int>{5, 6}));
}

TEST_F(DeriveTest, ArrowSwitchesOfHowell)
{
    // Four tables, seven rounds; pair 8 stays at table 1, NS in rounds 1-3 and EW
    // in 4-7. The other tables seat moving pairs only.
    QList<QByteArray> lines;
    QByteArrayList first;
    for (int r = 1; r <= 7; ++r)
        first << QByteArray::number(r) + "," + (r <= 3 ? "8," + QByteArray::number(r) : QByteArray::number(r) + ",8");
    lines << first.join('/');
    for (int t = 2; t <= 4; ++t) {
        QByteArrayList slotTexts;
        for (int r = 1; r <= 7; ++r)
            slotTexts << QByteArray::number(r) + "," + QByteArray::number((r + t) % 7 + 1) + ","
                             + QByteArray::number((r + 2 * t) % 7 + 1);
        lines << slotTexts.join('/');
    }
    cMovement& m = Load(lines);
    EXPECT_EQ(Ints(m.m_ArrowList), (std::vector<int>{4}));
    EXPECT_EQ(m.m_SkipRound, 0);
}

TEST_F(DeriveTest, IndividualAndSplitSetCardsDeriveNothing)
{
    cMovement& individual = Load({"1,1,2,3,4/2,1,3,2,4", "2,5,6,7,8/1,5,7,6,8"}, "Individual Movement");
    EXPECT_EQ(individual.m_SkipRound, 0);
    EXPECT_TRUE(individual.m_ArrowList.IsEmpty());
    competition.SetFormat(false, false, 0, 0);
    Read(PairsCard(" 2 ;2\r\n1,2,1/2,2,1\r\n3,4,3/4,4,3\r\n"));
    EXPECT_EQ(movement->BoardSetsPerRound(), 2);
    EXPECT_EQ(movement->m_SkipRound, 0);
    EXPECT_TRUE(movement->m_ArrowList.IsEmpty());
}

}  // namespace
}  // namespace qm
