// The movement's record in the results file, across the file versions: what each
// version keeps, the old East-West numbering, competitor lists, old group sizes,
// team pairs worked out on writing, and damaged records.
#include "tests/movements/MovementFixture.h"

#include "platform/Files.h"

namespace qm {
namespace {

class MovementRecordTest : public MovementTest {
protected:
    QStringList warnings;

    static QByteArray Save(cMovement& m, int version)
    {
        BinaryWriter out;
        m.SaveMovementInfo(out, version);
        return out.take();
    }

    cMovement& Restore(const QByteArray& bytes, int version, int pairsPerTeam = 0, int boardsPerSet = 2)
    {
        cMovement& m = Make();
        BinaryReader in(bytes);
        m.RestoreMovementInfo(in, version, false, warnings, pairsPerTeam, boardsPerSet);
        EXPECT_TRUE(in.atEnd()) << "version " << version << ": " << in.remaining() << " bytes left";
        return m;
    }

    // A 3-table Mitchell of 3 boards a set in box 1, first board 5, with codes, a
    // missing pair and a competitor mapping.
    cMovement& Full()
    {
        competition.SetUniqueNumbersAcrossSections(true);
        cMovement& m = Make();
        MovementBuilder b(m);
        Mitchell(b, 3, 3);
        for (int t = 1; t <= 3; ++t) {
            b.Box(t, 1);
            b.Table(t).BoardInstructions = QStringLiteral("#%1").arg(t);
            b.Table(t).NSInstructions = QStringLiteral("#%1N").arg(t);
        }
        m.SetMovementName(QStringLiteral("Three"));
        m.BuildBoardSetGroups(9);
        m.SetFirstBoardNo(5);
        m.MakeBoardRangeTable();
        m.MissingPlayer(5, false, false);
        m.SetContiguousBlock(101);
        return m;
    }
};

TEST_F(MovementRecordTest, EachVersionKeepsWhatItHolds)
{
    struct Case {
        int version;
        bool tables;  // seats, sets and codes
        bool box;
        bool firstBoard;
        bool mapping;
    } cases[] = {
        {0, false, false, false, false}, {11, false, false, false, false}, {12, true, false, false, false},
        {13, true, false, false, false}, {14, true, false, false, false},  {18, true, false, false, false},
        {19, true, false, false, false}, {20, true, false, false, false},  {26, true, false, true, false},
        {27, true, true, true, false},   {29, true, true, true, true},     {38, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        cMovement& original = Full();
        const QByteArray bytes = Save(original, c.version);
        cMovement& m = Restore(bytes, c.version);
        EXPECT_EQ(Save(m, c.version), bytes);

        EXPECT_EQ(m.MovementName(), c.version >= 1 ? QStringLiteral("Three") : QString());
        EXPECT_EQ(m.IsMissing(5, false), c.version >= 1);
        EXPECT_EQ(m.MaxTableNo(), c.tables ? 3 : 0);
        EXPECT_EQ(m.IsFullMovement(), c.tables);
        if (c.tables) {
            EXPECT_EQ(Ints(m.Table(2).EW), Ints(original.Table(2).EW));
            EXPECT_EQ(Ints(m.Table(3).BoardSet), Ints(original.Table(3).BoardSet));
            EXPECT_EQ(m.Table(3).NSInstructions, QStringLiteral("#3N"));
            EXPECT_EQ(m.BoardSetGroups().front().BoardsPerSet, 3);
        } else {
            EXPECT_EQ(m.BoardSetGroups().front().BoardsPerSet, 2);  // the default passed in
        }
        if (c.tables) {
            EXPECT_EQ(m.Table(1).BoxNo == 1, c.box) << "box";
        }
        EXPECT_EQ(m.FirstBoardNo(), c.firstBoard ? 5 : 1);
        EXPECT_EQ(m.CompetitorNoForSeat(2, false, false), c.mapping ? 102 : 2);
    }
}

TEST_F(MovementRecordTest, FullCardHasScoreSheetPartOnlyBeforeVersion14)
{
    // Flags, rounds, missing rounds, sets a round, boards a set; then n.
    // Pairs per team 0, n = 0, then 3 tables.
    EXPECT_EQ(Save(Full(), 13).mid(10, 6), QByteArray("\x00\x00\x00\x00\x03\x00", 6));
    // Pairs per team 0, then 3 tables.
    EXPECT_EQ(Save(Full(), 14).mid(10, 4), QByteArray("\x00\x00\x03\x00", 4));
}

TEST_F(MovementRecordTest, OldForcedMitchellScoreSheetAddsAThousandOnTheEastWestSide)
{
    competition.SetFormat(false, true, 0, 0);
    cMovement& m = Make();
    MovementBuilder(m).ScoreSheet(1);
    m.SetForcedMitchell(true);
    const_cast<OneBased<BoardSetPlays>&>(m.BoardSetPlayList()).at(1).Plays.append(BoardPlay{.NS = 3, .EW = 7});
    m.MissingPlayer(12, true, false);
    const QByteArray bytes = Save(m, 10);
    EXPECT_EQ(bytes.left(12), QByteArray("\x01\x00\x01\x00\x03\x00\xEF\x03\x00\x00\x00\x00", 12));
    EXPECT_TRUE(bytes.contains(QByteArray("\x01\x00\xF4\x03", 4)));

    cMovement& back = Restore(bytes, 10);
    EXPECT_TRUE(back.ForcedMitchell());
    EXPECT_EQ(back.BoardSetPlayList().at(1).Plays.at(1), (BoardPlay{.NS = 3, .EW = 7}));
    EXPECT_TRUE(back.IsMissing(12, true));
    EXPECT_FALSE(back.IsMissing(12, false));
}

TEST_F(MovementRecordTest, CompetitorListsAbsentOrEmpty)
{
    competition.SetUniqueNumbersAcrossSections(true);
    cMovement& none = Make();
    MovementBuilder(none).ScoreSheet(1);
    QByteArray bytes = Save(none, 38);
    // No missing competitors, then two absent lists, then the empty name.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8)));
    EXPECT_EQ(Save(Restore(bytes, 38), 38), bytes);

    cMovement& empty = Make();
    MovementBuilder(empty).ScoreSheet(1);
    empty.SetContiguousBlock(1);  // no seats: an empty NS list
    bytes = Save(empty, 38);
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x00\x00\x00\x00\xFF\xFF\x00\x00", 8)));
    EXPECT_EQ(Save(Restore(bytes, 38), 38), bytes);
}

TEST_F(MovementRecordTest, Version18KeepsTwoGroupSizes)
{
    cMovement& m = Make();
    // Sets 1-2 in rounds 1-2, sets 3-4 in rounds 3-4: two groups.
    MovementBuilder b(m);
    const int sets[2][4] = {{1, 2, 3, 4}, {2, 1, 4, 3}};
    for (int t = 1; t <= 2; ++t)
        for (int r = 0; r < 4; ++r)
            b.Slot(t, {.set = sets[t - 1][r], .ns = t, .ew = 2 + t});
    m.BuildBoardSetGroups(14);
    ASSERT_EQ(m.NumberOfBoardSetGroups(), 2);
    m.SetGroupBps(1, 3);
    m.SetGroupBps(2, 4);
    cMovement& back = Restore(Save(m, 18), 18);
    ASSERT_EQ(back.NumberOfBoardSetGroups(), 2);
    EXPECT_EQ(back.BoardSetGroups()[0].BoardsPerSet, 3);
    EXPECT_EQ(back.BoardSetGroups()[1].BoardsPerSet, 4);
}

TEST_F(MovementRecordTest, TeamPairOfTeamZeroIsWorkedOutFromThePair)
{
    cMovement& m = Teams(2, 2, false);
    // Team 1 holds pairs 1 and 2, team 2 pairs 3 and 4.
    MovementBuilder(m).Slot(1, {.set = 1, .ns = 1, .ew = 4, .nsTeam = {1, 1}});
    const QByteArray bytes = Save(m, 19);
    EXPECT_EQ(m.Table(1).EWTeamPair.at(1), m.PairNoToTeamPair(4));
    EXPECT_EQ(m.Table(1).EWTeamPair.at(1), (TeamPair{2, 2}));
    cMovement& back = Restore(bytes, 19, 2);
    EXPECT_EQ(back.Table(1).EWTeamPair.at(1), m.PairNoToTeamPair(4));
    EXPECT_EQ(back.Table(1).NSTeamPair.at(1), (TeamPair{1, 1}));
}

TEST_F(MovementRecordTest, DamagedRecords)
{
    const QByteArray bytes = Save(Full(), 38);
    // Every cut short of the whole record raises, whatever it leaves.
    for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
        cMovement& m = Make();
        BinaryReader in(bytes.left(cut));
        EXPECT_TRUE(RaisedBy([&] { m.RestoreMovementInfo(in, 38, false, warnings, 0, 2); }).has_value()) << cut;
    }
    // A huge count raises before anything is sized.
    QByteArray huge = bytes.left(12);
    huge += QByteArray("\xFF\x7F", 2);
    cMovement& m = Make();
    BinaryReader in(huge);
    const auto raised = RaisedBy([&] { m.RestoreMovementInfo(in, 38, false, warnings, 0, 2); });
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->number(), err::InputPastEndOfFile);

    // An old record that ends before its plays reads as far as it goes.
    cMovement& old = Make();
    BinaryReader none{QByteArray()};
    old.RestoreMovementInfo(none, 0, false, warnings, 0, 2);
    EXPECT_FALSE(old.ValidMovement());
}

TEST_F(MovementRecordTest, CompetitorMarkedMissingTwiceIsKeptOnceWithAWarning)
{
    cMovement& m = Make();
    MovementBuilder(m).ScoreSheet(1);
    m.MissingPlayer(3, false, false);
    QByteArray bytes = Save(m, 20);
    // Mark the same pair a second time: count 2 and the entry repeated.
    const QByteArray entry("\x03\x00\x00\x00", 4);
    const qsizetype at = bytes.indexOf(QByteArray("\x01\x00", 2) + entry);
    ASSERT_GE(at, 0);
    bytes.replace(at, 6, QByteArray("\x02\x00", 2) + entry + entry);
    cMovement& back = Restore(bytes, 20);
    EXPECT_TRUE(back.IsMissing(3, false));
    EXPECT_EQ(back.GetMissingPlayers().size(), 1u);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("missing twice")));
}

}  // namespace
}  // namespace qm
