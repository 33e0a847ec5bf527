// Board numbers of a movement: the total spread over the groups, first board and
// box, the board-range table, the counts offered and the texts of boards.
#include "MovementFixture.h"

#include "program/movements/WizardSettings.h"

namespace qm {
namespace {

using BoardsTest = MovementTest;

TEST_F(BoardsTest, TotalSpreadOverOneGroup)
{
    cMovement& m = Make();
    m.SetBoardSetGroupsFromText("1;1;0;1-7;0;1");
    m.SetTotalBoards(26);
    EXPECT_EQ(m.TotalBoards(), 21);
    EXPECT_EQ(RangeText(m), "N1S0 1-3, N2S0 4-6, N3S0 7-9, N4S0 10-12, N5S0 13-15, N6S0 16-18, N7S0 19-21");
    EXPECT_EQ(m.FirstBoardOfSet(3, 0), 7);

    // The same total again changes nothing: the table is not laid out afresh.
    m.SetGroupBps(1, 4);
    ASSERT_EQ(m.TotalBoards(), 28);
    m.SetTotalBoards(28);
    EXPECT_EQ(m.HighestKnownBoard(0), 21);
    m.SetTotalBoards(14);
    EXPECT_EQ(RangeText(m), "N1S0 1-2, N2S0 3-4, N3S0 5-6, N4S0 7-8, N5S0 9-10, N6S0 11-12, N7S0 13-14");
}

TEST_F(BoardsTest, FirstBoardNumberMovesEveryRange)
{
    cMovement& m = Make();
    MovementBuilder b(m);
    for (int t = 1; t <= 8; ++t)
        b.Slot(t, {.set = t, .ns = t, .ew = t + 8});
    m.BuildBoardSetGroups(24);
    m.SetFirstBoardNo(13);
    EXPECT_EQ(m.FirstBoardNo(), 13);
    EXPECT_EQ(m.BoardRanges().items().front().LowBoardNo, 13);
    EXPECT_EQ(m.BoardRanges().items().front().HighBoardNo, 15);
    EXPECT_EQ(m.BoardRanges().items().back().LowBoardNo, 34);
    EXPECT_EQ(m.BoardRanges().items().back().HighBoardNo, 36);
    EXPECT_EQ(m.BoardsUsed(), "13-36");
    EXPECT_EQ(m.TotalBoards(), 24);
}

TEST_F(BoardsTest, FirstBoxNumberMovesTablesGroupsAndRanges)
{
    cMovement& m = Make();
    MovementBuilder b(m);
    b.Slot(1, {.set = 1, .box = 1, .ns = 1, .ew = 2}).Slot(2, {.set = 2, .box = 2, .ns = 3, .ew = 4});
    b.Tables(3);  // a table without rounds keeps its box
    b.Box(3, 0);
    m.BuildBoardSetGroups(8);
    EXPECT_EQ(m.FirstBoxNo(), 1);
    m.SetFirstBoxNo(3);
    EXPECT_EQ(m.FirstBoxNo(), 3);
    EXPECT_EQ(m.Table(2).BoxNo, 4);
    EXPECT_EQ(m.Table(3).BoxNo, 0);
    EXPECT_EQ(m.BoardSetGroupsText(), "1;4;0;1;3;4;2;");
    EXPECT_EQ(RangeText(m), "N1S3 1-4");  // box 4 has no set 1
    EXPECT_EQ(Make().FirstBoxNo(), 0);
}

TEST_F(BoardsTest, TwoGroupsOfTeamsWithoutMatchPlay)
{
    struct Case {
        QString groups;
        int n;
        int first;
        int second;
        int total;
    };
    const Case cases[] = {
        {"1;1;0;1-3;0;1|4;1;0;4-7;0;1", 24, 4, 3, 24}, {"1;1;0;1-3;0;1|4;1;0;4-6;0;1", 21, 3, 3, 18},
        {"1;1;0;1-4;0;1|4;1;0;5-7;0;1", 24, 3, 4, 24}, {"1;1;0;1-3;0;1|4;1;0;4-5;0;1", 17, 3, 4, 17},
        {"1;1;0;1-3;0;1|4;1;0;4-5;0;1", 18, 4, 3, 18}, {"1;1;0;1-2;0;1|4;1;0;3-5;0;1", 17, 4, 3, 17},
    };
    for (const Case& c : cases) {
        cMovement& m = Teams(2, 4, false);
        m.SetBoardSetGroupsFromText(c.groups);
        m.SetTotalBoards(c.n);
        EXPECT_EQ(m.BoardSetGroups()[0].BoardsPerSet, c.first) << c.groups.toStdString() << " " << c.n;
        EXPECT_EQ(m.BoardSetGroups()[1].BoardsPerSet, c.second) << c.groups.toStdString() << " " << c.n;
        EXPECT_EQ(m.TotalBoards(), c.total) << c.groups.toStdString() << " " << c.n;
    }
}

TEST_F(BoardsTest, MatchPlaySizesTheSetsOfThreesomesFromAWholeMatch)
{
    struct Case {
        int options;  // team movement options: 2 one round a match
        bool longThreesomes;
        int n;
        int threesome;
        int other;
    };
    // A threesome's table plays two sets in the time a match's table plays all of its
    // rounds: half the match's boards a set, or all of them in long threesomes.
    const Case cases[] = {
        {2, false, 7, 3, 6}, {2, false, 1, 1, 2}, {2, true, 7, 7, 7}, {0, false, 7, 3, 3},  // two rounds a match
        {0, true, 8, 8, 4},
    };
    for (const Case& c : cases) {
        cMovement& m = Teams(2, 5, true);
        competition.SetTeamMovementOptions(c.options);
        m.LongThreesomes = c.longThreesomes;
        m.SetBoardSetGroupsFromText("1;1;1;1&2&3;0;1|1;1;3;4&5;0;1");
        m.SetTotalBoards(c.n);
        EXPECT_EQ(m.BoardSetGroups()[0].BoardsPerSet, c.threesome) << c.options << c.longThreesomes << c.n;
        EXPECT_EQ(m.BoardSetGroups()[1].BoardsPerSet, c.other) << c.options << c.longThreesomes << c.n;
    }
}

TEST_F(BoardsTest, SwissSizesEverySetFromTheTotal)
{
    cMovement& m = Make();
    MovementBuilder(m).SwissFlags(1).Slot(1, {.set = 1, .ns = 1, .ew = 2});
    m.SetBoardSetGroupsFromText("1;1;0;1;0;1");
    m.SetTotalBoards(6);
    EXPECT_EQ(m.TotalBoards(), 6);
    MovementBuilder(m).SwissFlags(3).Rounds(2);  // sets counted per round and one more
    m.SetTotalBoards(9);
    EXPECT_EQ(m.BoardSetGroups()[0].BoardsPerSet, 3);
    EXPECT_EQ(m.TotalBoards(), 9);
}

TEST_F(BoardsTest, NothingToShareTheBoardsAmongRaisesAndChangesNothing)
{
    struct Case {
        const char* name;
        int pairsPerTeam;  // of the competition and the movement
        bool matchPlay;
        QString groups;
    };
    const Case cases[] = {
        {"a match of no rounds", 0, true, "1;2;0;1&2;0;1"},
        {"no board sets", 0, false, "1;2;0;;0;1"},
        {"two empty groups", 2, false, "1;2;0;;0;1|1;3;0;;0;1"},
    };
    for (const Case& c : cases) {
        competition.SetFormat(false, false, c.pairsPerTeam, 4);
        cMovement& m = Make();
        m.SetMatchPlay(c.matchPlay);
        m.SetBoardSetGroupsFromText(c.groups);
        if (c.pairsPerTeam == 0 && c.matchPlay)
            m.SetPairsPerTeam(2);  // teams movement, pairs competition: no rounds a match
        const QString ranges = RangeText(m);
        const auto e = RaisedBy([&] { m.SetTotalBoards(24); });
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->number(), kUserError) << c.name;
        EXPECT_EQ(e->source(), kMovementSource);
        EXPECT_EQ(m.BoardSetGroupsText(), c.groups) << c.name;
        EXPECT_EQ(RangeText(m), ranges) << c.name;
    }
}

TEST_F(BoardsTest, ANegativeTotalAsksForTheSizeDialog)
{
    cMovement& m = Make();
    m.SetBoardSetGroupsFromText("1;3;0;1&2;0;1|2;4;0;3;0;1");
    m.SetTotalBoards(-1);
    EXPECT_EQ(host.sizeDialogs, 1);
    EXPECT_EQ(host.lastMovement, &m);
    EXPECT_EQ(m.BoardSetGroupsText(), "1;3;0;1&2;0;1|2;4;0;3;0;1");
    // Without a main window nothing opens.
    cMovement alone(MovementContext{&competition, nullptr, nullptr});
    alone.SetTotalBoards(-1);
    EXPECT_EQ(host.sizeDialogs, 1);
}

TEST_F(BoardsTest, FindBoardRangeExtendsPastTheLastSet)
{
    cMovement& m = Make();
    m.SetBoardSetGroupsFromText("1;3;0;1-8;0;1");
    ASSERT_EQ(RangeText(m).split(", ").back(), "N8S0 22-24");

    const auto found = m.FindBoardRange(14, 0, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->SetNumber, 5);
    EXPECT_FALSE(m.FindBoardRange(14, 1, false));

    const auto extended = m.FindBoardRange(30, 0, true);
    ASSERT_TRUE(extended);
    EXPECT_EQ(extended->SetNumber, 10);
    EXPECT_EQ(extended->LowBoardNo, 28);
    EXPECT_EQ(extended->HighBoardNo, 30);
    EXPECT_EQ(extended->boxNo, 0);
    EXPECT_EQ(m.BoardRanges().size(), 8);
    EXPECT_FALSE(m.FindBoardRange(30, 0, false));
    EXPECT_EQ(m.FindBoardRange(30, 0).SetNumber, 0);
    EXPECT_EQ(m.FindBoardRange(23, 0).SetNumber, 8);
}

TEST_F(BoardsTest, HighestKnownBoardPerBox)
{
    cMovement& m = Make();
    m.SetBoardSetGroupsFromText("1;3;0;1-8;1;1|1;5;0;1-6;2;1");
    EXPECT_EQ(m.HighestKnownBoard(-1), 30);
    EXPECT_EQ(m.HighestKnownBoard(1), 24);
    EXPECT_EQ(m.HighestKnownBoard(2), 30);
    EXPECT_EQ(m.HighestKnownBoard(0), 0);
}

TEST_F(BoardsTest, BoardSetTexts)
{
    cMovement& m = Make();
    m.SetBoardSetGroupsFromText("1;1;0;1-4;2;1|1;8;0;1-2;1;1|1;8;0;1;0;1");
    struct Case {
        int set;
        int box;
        bool withWord;
        QString text;
    };
    const Case cases[] = {
        {4, 2, true, " Board B:4"},  {4, 2, false, "4"},   {2, 1, false, "A:9-16"},
        {1, 0, true, " Boards 1-8"}, {1, 0, false, "1-8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.BoardSetToBoardString(c.set, c.box, c.withWord), c.text) << c.set << " " << c.box;

    const auto e = RaisedBy([&] { m.BoardSetToBoardString(2, 0, true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), err::InvalidProcedureCall);
    EXPECT_TRUE(RaisedBy([&] { m.FirstBoardOfSet(9, 2); }));
}

TEST_F(BoardsTest, BoardsOfATableInARound)
{
    cMovement& m = Make();
    MovementBuilder b(m);
    b.SetsPerRound(2);
    b.Slot(1, {.set = 1, .box = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 2, .ns = 1, .ew = 2});
    b.Slot(1, {.set = 3, .ns = 1, .ew = 4}).Slot(1, {.set = 4, .ns = 1, .ew = 4});
    b.Slot(1, {.set = 5, .ns = 1, .ew = 6});  // a round left half filled
    m.BuildBoardSetGroups(15);
    ASSERT_EQ(RangeText(m), "N1S1 1-3, N2S1 4-6, N3S1 7-9, N4S1 10-12, N5S1 13-15");
    EXPECT_EQ(m.BoardSetString(1, 1), "A:1-3, A:4-6");
    EXPECT_EQ(m.BoardSetString(1, 2), "A:7-9, A:10-12");
    EXPECT_EQ(m.BoardSetString(1, 3), "");
    EXPECT_TRUE(m.ValidBoardNumberFor(1, 1, 5));
    EXPECT_FALSE(m.ValidBoardNumberFor(1, 1, 7));
    EXPECT_TRUE(m.ValidBoardNumberFor(1, 2, 12));

    EXPECT_TRUE(m.ValidBoardNumberFor(1, 3, 13));
    const auto e = RaisedBy([&] { m.ValidBoardNumberFor(1, 3, 20); });  // slot 6 is beyond the array
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), err::SubscriptOutOfRange);
    EXPECT_TRUE(RaisedBy([&] { m.BoardSetString(2, 1); }));

    cMovement& single = Make();
    MovementBuilder(single).Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 2, .ns = 1, .ew = 2});
    single.BuildBoardSetGroups(8);
    EXPECT_EQ(single.BoardSetString(1, 2), "5-8");
    EXPECT_EQ(single.BoardSetString(1, 3), "");
}

TEST_F(BoardsTest, BoardsUsedBoxByBox)
{
    cMovement& m = Make();
    EXPECT_EQ(m.BoardsUsed(), "None");
    MovementBuilder b(m);
    b.Slot(1, {.set = 1, .box = 0, .ns = 1, .ew = 2}).Slot(1, {.set = 2, .ns = 1, .ew = 2});
    b.Slot(2, {.set = 1, .box = 1, .ns = 3, .ew = 4}).Slot(2, {.set = 2, .ns = 3, .ew = 4});
    m.BuildBoardSetGroups(24);
    EXPECT_EQ(m.BoardsUsed(), "1-12;A:1-12");
    // A set without a range adds nothing.
    MovementBuilder(m).Slot(2, {.set = 9, .ns = 3, .ew = 4});
    EXPECT_EQ(m.BoardsUsed(), "1-12;A:1-12");
}

TEST_F(BoardsTest, BoardCountsOffered)
{
    struct Case {
        const char* name;
        int swissFlags;
        int tableGroupSize;
        std::vector<int> counts;
    };
    const Case cases[] = {
        // Every match length the wizard makes, up to 20 boards.
        {"Swiss triples", 5, 2, {3, 6, 9, 12, 15, 18}},
        {"plain Swiss", 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"Swiss table groups", 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"Swiss table groups of 12", 5, 12, {12, 13, 14, 15, 16, 17, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        cMovement& m = Make();
        MovementBuilder(m)
            .SwissFlags(c.swissFlags)
            .TableGroupSize(c.tableGroupSize)
            .Slot(1, {.set = 1, .ns = 1, .ew = 2})
            .Slot(2, {.set = 1, .ns = 3, .ew = 4});
        EXPECT_EQ(Ints(m.GetPossibleBoardCounts()), c.counts) << c.name;
    }

    // Multiples of the sets, up to 72.
    cMovement& pairs = Make();
    pairs.SetBoardSetGroupsFromText("1;1;0;1-9;0;1");
    EXPECT_EQ(Ints(pairs.GetPossibleBoardCounts()), (std::vector<int>{9, 18, 27, 36, 45, 54, 63, 72}));
    pairs.SetBoardSetGroupsFromText("1;1;0;;0;1");
    EXPECT_TRUE(pairs.GetPossibleBoardCounts().IsEmpty());

    // Two groups of teams without match play: equal sizes, or the first one more or
    // one fewer.
    cMovement& teams = Teams(2, 4, false);
    teams.SetBoardSetGroupsFromText("1;1;0;1-20;0;1|2;1;0;21-30;0;1");
    EXPECT_EQ(Ints(teams.GetPossibleBoardCounts()), (std::vector<int>{30, 40, 50, 60, 70}));
    teams.SetBoardSetGroupsFromText("1;1;0;;0;1|1;1;0;;0;1");
    EXPECT_TRUE(teams.GetPossibleBoardCounts().IsEmpty());

    // Teams match play: multiples of the rounds of a match, in pairs of them for one round.
    for (const auto& [options, expected] :
         {std::pair{2, std::vector<int>{2, 4, 6}}, std::pair{4, std::vector<int>{2, 4, 6}},
          std::pair{8, std::vector<int>{3, 6, 9}}}) {
        cMovement& m = Teams(3, 4, true);
        competition.SetTeamMovementOptions(options);
        const std::vector<int> counts = Ints(m.GetPossibleBoardCounts());
        ASSERT_GE(counts.size(), 3u);
        EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 3), expected) << options;
        EXPECT_LE(counts.back(), 72);
    }
    Teams(0, 0, true).SetPairsPerTeam(2);  // pairs competition: a match of no rounds
    EXPECT_TRUE(movement->GetPossibleBoardCounts().IsEmpty());
}

// A pairs movement shares its boards evenly over all its sets, two groups or not, so
// every count offered is the total it ends with.
TEST_F(BoardsTest, APairsMovementWithTwoGroupsIsOfferedTheTotalsItReaches)
{
    cMovement& m = Make();
    m.SetBoardSetGroupsFromText("1;1;0;1-2;0;1|2;1;0;3-10;0;1");
    m.SetMatchPlay(false);
    const std::vector<int> counts = Ints(m.GetPossibleBoardCounts());
    EXPECT_EQ(counts, (std::vector<int>{10, 20, 30, 40, 50, 60, 70}));
    for (const int count : counts) {
        m.SetTotalBoards(count);
        EXPECT_EQ(m.TotalBoards(), count);
    }
}

// The main window's match length of a Swiss card is the length the wizard gave it, up
// to the longest it makes; a length no list offers (a card from elsewhere) still shows.
TEST_F(BoardsTest, ASwissCardShowsTheMatchLengthItHolds)
{
    const struct {
        bool triple;
        int boards;
    } cases[] = {{false, 18}, {false, 20}, {true, 18}};
    for (const auto& c : cases) {
        cMovement& m = Make();
        WizardSettings swiss;
        swiss.Choice = WizardChoice::SwissPairs;
        swiss.Swiss = {.Tables = 3, .BoardsPerMatch = c.boards, .GroupSize = 3, .Triple = c.triple};
        m.InitialiseFromWizard(1, swiss);
        ASSERT_EQ(m.TotalBoards(), c.boards);
        const BoardCountList list = m.PopulateTotalBoardsList();
        ASSERT_GE(list.selected, 0) << c.boards;
        EXPECT_EQ(list.items[size_t(list.selected)],
                  (BoardCountItem{QStringLiteral("%1 boards").arg(c.boards), c.boards}))
            << c.boards << (c.triple ? " with a triple" : "");
    }
    cMovement& card = *movement;
    card.SetTotalBoards(24);
    ASSERT_EQ(card.TotalBoards(), 24);
    const BoardCountList list = card.PopulateTotalBoardsList();
    ASSERT_GE(list.selected, 0);
    EXPECT_EQ(list.items[size_t(list.selected)].data, 24);
}

// A Thurner of six deals its boards into five sets, one a round, and every team plays
// them all: the header says each team plays every board.
TEST_F(BoardsTest, TotalBoardsListOfAThurnerCountsEveryBoardForEachTeam)
{
    cMovement& m = Teams(2, 6, false);
    MovementBuilder b(m);
    for (int t = 1; t <= 6; ++t)
        b.Slot(t, {.set = t == 6 ? 1 : t});
    m.BuildBoardSetGroups(15);
    const BoardCountList list = m.PopulateTotalBoardsList();
    ASSERT_GE(list.items.size(), 6u);  // 5, 10, 15 ...
    EXPECT_EQ(list.items[2], (BoardCountItem{"15/15 brds", 15}));
    EXPECT_EQ(list.items[5], (BoardCountItem{"30/30 brds", 30}));
}

TEST_F(BoardsTest, TotalBoardsList)
{
    cMovement& m = Teams(2, 4, false);
    MovementBuilder b(m);
    for (int t = 1; t <= 4; ++t)
        b.Slot(t, {.set = t});
    m.BuildBoardSetGroups(24);
    ASSERT_EQ(m.NumberOfBoardSetGroups(), 1);

    BoardCountList list = m.PopulateTotalBoardsList();
    ASSERT_EQ(list.items.size(), 18u);  // 4, 8 ... 72
    EXPECT_EQ(list.items[0], (BoardCountItem{"3/4 brds", 4}));
    EXPECT_EQ(list.items[7], (BoardCountItem{"24/32 brds", 32}));
    ASSERT_GE(list.selected, 0);
    EXPECT_EQ(list.items[size_t(list.selected)].data, 24);

    // Pairs: the counts in words, the nearest to the total chosen.
    cMovement& pairs = Make();
    pairs.SetBoardSetGroupsFromText("1;2;0;1-5;0;1");
    pairs.SetGroupBps(1, 1);
    pairs.SetTotalBoards(27);
    list = pairs.PopulateTotalBoardsList();
    EXPECT_EQ(list.items[0], (BoardCountItem{"5 boards", 5}));
    EXPECT_EQ(list.items[size_t(list.selected)].data, 25);

    // Two groups: the current total and "Change".
    MovementBuilder(m).Tables(0);
    b.Slot(1, {.set = 1}).Slot(2, {.set = 2}).Slot(3, {.set = 3}).Slot(4, {.set = 4});
    m.SetBoardSetGroupsFromText("1;2;0;1&2;0;1|2;3;0;3&4;0;1");
    list = m.PopulateTotalBoardsList();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0], (BoardCountItem{"5/10 brds", 10}));
    EXPECT_EQ(list.items[1], (BoardCountItem{"Change", -1}));
    EXPECT_EQ(list.selected, 0);

    cMovement& howell = Make();
    howell.SetBoardSetGroupsFromText("1;2;0;1&2;0;1|2;3;0;3&4;0;1");
    list = howell.PopulateTotalBoardsList();
    EXPECT_EQ(list.items[0], (BoardCountItem{"10 boards", 10}));

    // No counts at all: nothing chosen.
    howell.SetBoardSetGroupsFromText("1;1;0;;0;1");
    list = howell.PopulateTotalBoardsList();
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.selected, -1);
}

}  // namespace
}  // namespace qm
