// Board-set groups: one group's operations and its text and file forms, and the
// groups a movement builds from its tables.
#include "MovementFixture.h"

#include "platform/Files.h"

namespace qm {
namespace {

// "box:set" of every board set of the group, in the order added.
std::vector<QString> SetsOf(const cBoardSetGroup& g)
{
    std::vector<QString> sets;
    // Item counts from 1, so the loop runs up to and including GroupSize; Item(0) raises an error.
    for (int i = 1; i <= g.GroupSize(); ++i)
        sets.push_back(QStringLiteral("%1:%2").arg(g.Item(i).boxNo).arg(g.Item(i).BoardSetNo));
    return sets;
}

using Sets = std::vector<QString>;

// The sets all go into the one box given; a test that needs more boxes adds the rest itself.
// BoardsPerSet and the rounds played keep the values of a new group, so the text of such a group
// begins "1;1;".
cBoardSetGroup Group(std::initializer_list<int> sets, int box = 0, int matchId = 0, int minBps = 1)
{
    cBoardSetGroup g;
    for (int s : sets)
        g.AddBoardSet(qint16(s), qint16(box));
    g.MatchID = qint16(matchId);
    g.MinBps = qint16(minBps);
    return g;
}

TEST(BoardSetGroupTest, NewGroupAndAddingBoardSets)
{
    cBoardSetGroup g;
    EXPECT_EQ(g.GroupSize(), 0);
    // With no round recorded, both the count and the first round read 1. That 1 is not a stored
    // entry: once rounds 4 and 2 are added below, the count is 2 and the first round is 2.
    EXPECT_EQ(g.NumberOfBsRoundsPlayed(), 1);
    EXPECT_EQ(g.IntroducedInRound(), 1);
    EXPECT_TRUE(g.GetAllBoxNos().IsEmpty());
    // The fields are the introducing round, the boards per set, the match number, the sets, their
    // box and MinBps. An empty set list leaves two semicolons side by side.
    EXPECT_EQ(g.ToString(), "1;1;0;;0;1");

    // Set and box together make the key. The second 0:3 is dropped while 1:3 and 0:1 go in, so
    // four calls leave three entries.
    g.AddBoardSet(3, 0);
    g.AddBoardSet(3, 0);
    g.AddBoardSet(3, 1);
    g.AddBoardSet(1, 0);
    EXPECT_EQ(SetsOf(g), (Sets{"0:3", "1:3", "0:1"}));
    EXPECT_TRUE(g.Contains(3, 1));
    EXPECT_FALSE(g.Contains(1, 1));
    EXPECT_EQ(Ints(g.GetAllBoxNos()), (std::vector<int>{0, 1}));

    // The rounds come out of order and 4 comes twice. Repeats are not counted, and
    // IntroducedInRound gives the lowest round, not the first one added.
    g.AddBsRoundPlayed(4);
    g.AddBsRoundPlayed(2);
    g.AddBsRoundPlayed(4);
    EXPECT_EQ(g.NumberOfBsRoundsPlayed(), 2);
    EXPECT_EQ(g.IntroducedInRound(), 2);

    // With three entries, 0 and 4 lie just outside the valid indexes 1 to 3.
    for (int index : {0, 4}) {
        const auto e = RaisedBy([&] { g.Item(index); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), err::SubscriptOutOfRange);
    }
}

TEST(BoardSetGroupTest, AdjustAllBoxNosMovesEveryBoxOrLeavesThemOnOverflow)
{
    cBoardSetGroup g = Group({1, 2});
    // Box numbers are 16-bit, with 32767 as the highest: 32000 + 700 = 32700 still fits, but
    // another 800 would make 33500.
    g.AddBoardSet(1, 32000);
    g.AdjustAllBoxNos(700);
    EXPECT_EQ(SetsOf(g), (Sets{"700:1", "700:2", "32700:1"}));
    // The first two entries could move, since 700 + 800 = 1500 fits. They must stay at 700 all the
    // same: a failure on the last entry may not leave the group half moved.
    const auto e = RaisedBy([&] { g.AdjustAllBoxNos(800); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), err::Overflow);
    EXPECT_EQ(SetsOf(g), (Sets{"700:1", "700:2", "32700:1"}));
    // A shift may be negative and may take a box below zero: 700 - 701 = -1.
    g.AdjustAllBoxNos(-701);
    EXPECT_EQ(SetsOf(g), (Sets{"-1:1", "-1:2", "31999:1"}));
    EXPECT_TRUE(g.Contains(2, -1));
    EXPECT_FALSE(g.Contains(2, 700));
}

TEST(BoardSetGroupTest, OverlapCombineAndThreesomes)
{
    cBoardSetGroup a = Group({1, 2}, 0, 7, 2);
    a.AddBsRoundPlayed(3);
    cBoardSetGroup b = Group({2, 3}, 0, 5, 1);
    b.AddBsRoundPlayed(1);
    // Both groups hold 0:2, so only the match numbers 7 and 5 keep them apart.
    EXPECT_FALSE(a.Overlaps(b));                 // different matches
    EXPECT_FALSE(a.Overlaps(Group({1}, 1, 7)));  // another box
    // One shared set in the same box, here 0:2, is enough.
    EXPECT_TRUE(a.Overlaps(Group({4, 2}, 0, 7)));

    // The sets of b follow those of a, and the shared 0:2 is not repeated. The rounds come out
    // ascending, although a brought 3 before b brought 1.
    a.CombineWith(b);
    EXPECT_EQ(SetsOf(a), (Sets{"0:1", "0:2", "0:3"}));
    EXPECT_EQ(a.MatchID, 5);
    EXPECT_EQ(a.MinBps, 2);
    EXPECT_EQ(Ints(a.BsRoundsPlayed()), (std::vector<int>{1, 3}));
    EXPECT_EQ(SetsOf(b), (Sets{"0:2", "0:3"}));  // the other group is left alone

    struct Case {
        cBoardSetGroup group;
        bool expected;
    };
    // The cases fit a rule of two parts: the group belongs to a match, and its number of sets
    // divides by three. None and six sets pass, four do not, and six without a match do not
    // either.
    const Case cases[] = {
        {Group({}, 0, 1), true},
        {Group({1, 2, 3, 4, 5, 6}, 0, 2), true},
        {Group({1, 2, 3, 4, 5, 6}, 0, 0), false},
        {Group({1, 2, 3, 4}, 0, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.group.UsedInThreesomes(), c.expected) << c.group.ToString().toStdString();
}

TEST(BoardSetGroupTest, TextForm)
{
    struct Case {
        QString text;
        Sets sets;
        int boardsPerSet;
        int matchId;
        int minBps;
        int round;
        QString written;  // ToString afterwards
    };
    // With more boxes, pairs of box and sets follow the first box: in "2;3;0;1&2;0;1;3;4;5&6;" box
    // 1 has set 3 and box 4 has sets 5 and 6. Lists may hold ranges and come unsorted, "x" as
    // boards per set reads as 1, and 2.5 reads as 2.
    const Case cases[] = {
        {"1;4;0;1&2&3;0;1", {"0:1", "0:2", "0:3"}, 4, 0, 1, 1, "1;4;0;1&2&3;0;1"},
        // Two boxes: field 5 is the second box, so MinBps is not carried.
        {"1;4;0;1&2&3;0;1;4&5;", {"0:1", "0:2", "0:3", "1:4", "1:5"}, 4, 0, 1, 1, "1;4;0;1&2&3;0;1;4&5;"},
        {"2;3;0;1&2;0;1;3;4;5&6;", {"0:1", "0:2", "1:3", "4:5", "4:6"}, 3, 0, 1, 2, "2;3;0;1&2;0;1;3;4;5&6;"},
        {"1;2;5;2&1;0;3", {"0:1", "0:2"}, 2, 5, 3, 1, "1;2;5;1&2;0;3"},
        // Four fields: the sets go to box 0 and MinBps keeps its reset value.
        {"3;4;2;1&2", {"0:1", "0:2"}, 4, 2, 1, 3, "3;4;2;1&2;0;1"},
        {"1;x;0;1-3;2;1", {"2:1", "2:2", "2:3"}, 1, 0, 1, 1, "1;1;0;1&2&3;2;1"},
        {" 2 ;2.5;0;4;0;1", {"0:4"}, 2, 0, 1, 2, "2;2;0;4;0;1"},
        {"", {}, 1, 0, 1, 0, "0;1;0;;0;1"},
    };
    for (const Case& c : cases) {
        cBoardSetGroup g = Group({9}, 3, 4, 4);  // FromString replaces everything
        // These values differ from the expected ones, so anything left over from before the call
        // shows up.
        g.BoardsPerSet = 7;
        g.AddBsRoundPlayed(8);
        g.FromString(c.text);
        EXPECT_EQ(SetsOf(g), c.sets) << c.text.toStdString();
        EXPECT_EQ(g.BoardsPerSet, c.boardsPerSet) << c.text.toStdString();
        EXPECT_EQ(g.MatchID, c.matchId) << c.text.toStdString();
        EXPECT_EQ(g.MinBps, c.minBps) << c.text.toStdString();
        // The text holds only the introducing round, so one round is left after reading, even for
        // empty text, where it is 0.
        EXPECT_EQ(Ints(g.BsRoundsPlayed()), std::vector<int>{c.round}) << c.text.toStdString();
        EXPECT_EQ(g.ToString(), c.written);
    }
}

TEST(BoardSetGroupTest, FileFormBeforeAndAfterBoxesWereListed)
{
    cBoardSetGroup g = Group({4, 5, 6});
    g.BoardsPerSet = 3;
    g.AddBsRoundPlayed(2);
    g.AddBsRoundPlayed(1);

    struct Case {
        int version;
        QByteArray bytes;
    };
    const Case cases[] = {
        {26, QByteArray::fromHex("0500 342635 2636 0000 0300 0100 0000 0100")},
        {27, QByteArray::fromHex("0100 0000 0500 342635 2636 0300 0100 0000 0100")},
    };
    for (const Case& c : cases) {
        BinaryWriter out;
        g.Archive(out, c.version);
        // Comparing hex text makes a mismatch readable in the test output.
        EXPECT_EQ(out.data().toHex(' '), c.bytes.toHex(' ')) << c.version;

        // The target starts with another set, box, match number and MinBps, so the values checked
        // below can only come from the record.
        cBoardSetGroup back = Group({1}, 2, 9, 9);
        BinaryReader in(out.data());
        back.Restore(in, c.version);
        // Restore must use exactly the bytes Archive wrote; one too few or too many would shift
        // whatever is read next from the same stream.
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(SetsOf(back), (Sets{"0:4", "0:5", "0:6"})) << c.version;
        EXPECT_EQ(back.BoardsPerSet, 3);
        EXPECT_EQ(back.MatchID, 0);
        EXPECT_EQ(back.MinBps, 1);
        EXPECT_EQ(Ints(back.BsRoundsPlayed()), std::vector<int>{1});  // only the first round survives
    }

    // Two boxes: at 26 every set goes to the lowest box.
    cBoardSetGroup two = Group({1, 2});
    two.AddBoardSet(3, 2);
    for (int version : {26, 27}) {
        BinaryWriter out;
        two.Archive(out, version);
        cBoardSetGroup back;
        BinaryReader in(out.data());
        back.Restore(in, version);
        // Set 3 loses its box 2 at version 26 and lands in box 0; version 27 brings it back where
        // it was.
        EXPECT_EQ(SetsOf(back), version == 26 ? (Sets{"0:1", "0:2", "0:3"}) : (Sets{"0:1", "0:2", "2:3"}));
    }
}

TEST(BoardSetGroupTest, DamagedRecordsRaiseAndLeaveTheGroupAlone)
{
    const QByteArray damaged[] = {
        QByteArray::fromHex("ff7f 0000 0000"),               // 32767 boxes in six bytes
        QByteArray::fromHex("0100 0000 0900 3126"),          // list runs past the end
        QByteArray::fromHex("0100 0000 0100 31 0300 0100"),  // the last two numbers missing
    };
    // In the last record the set list is complete and only later numbers are missing, so Restore
    // may not store the sets before the whole record has been read.
    for (const QByteArray& bytes : damaged) {
        cBoardSetGroup g = Group({7, 8}, 1, 2, 3);
        BinaryReader in(bytes);
        const auto e = RaisedBy([&] { g.Restore(in, 27); });
        ASSERT_TRUE(e) << bytes.toHex().toStdString();
        EXPECT_EQ(e->number(), err::InputPastEndOfFile);
        EXPECT_EQ(g.ToString(), "1;1;2;7&8;1;3");
    }
}

// ---- Groups of a movement ----

using GroupBuildTest = MovementTest;

TEST_F(GroupBuildTest, SetsOfTheFirstAndLastThreeRoundsMakeTwoGroups)
{
    cMovement& m = Make();
    MovementBuilder b(m);
    Mitchell(b, 3, 3);
    Mitchell(b, 3, 3, 4, 3);
    // Six different sets share the 18 boards, which gives the 3 boards a set in the text below.
    m.BuildBoardSetGroups(18);
    ASSERT_EQ(m.NumberOfBoardSetGroups(), 2);
    EXPECT_EQ(SetsOf(m.BoardSetGroups()[0]), (Sets{"0:1", "0:2", "0:3"}));
    EXPECT_EQ(SetsOf(m.BoardSetGroups()[1]), (Sets{"0:4", "0:5", "0:6"}));
    EXPECT_EQ(Ints(m.BoardSetGroups()[0].BsRoundsPlayed()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m.BoardSetGroups()[1].IntroducedInRound(), 4);
    EXPECT_EQ(m.BoardSetGroupsText(), "1;3;0;1&2&3;0;1|4;3;0;4&5&6;0;1");
    EXPECT_EQ(m.ConstantSetSize(), 3);

    // One slot that holds sets of both ranges joins them.
    MovementBuilder(m).Table(2).BoardSet.at(1) = 5;
    // Round 1 now holds set 5 next to sets of the first range, and that single link is enough.
    // Building again replaces the earlier groups.
    m.BuildBoardSetGroups(18);
    ASSERT_EQ(m.NumberOfBoardSetGroups(), 1);
    EXPECT_EQ(m.BoardSetGroups()[0].GroupSize(), 6);
}

TEST_F(GroupBuildTest, ChainsOfSharedSetsJoinIntoTheFirstGroupInTheOrderMet)
{
    // Tables 1 and 2 in box 0, table 3 in box 1; a slot's sets make a group, and
    // groups sharing a set (and box) join the first of them.
    cMovement& m = Make();
    MovementBuilder b(m);
    const int sets[][3] = {
        {1, 1, 1},  // round 1: 0:1 1:1
        {4, 5, 5},  // round 2: 0:4 0:5 1:5
        {1, 6, 5},  // round 3 shares 0:1 with round 1 and 1:5 with round 2
        {7, 7, 7},  // round 4
        {8, 8, 8},  // round 5
        {9, 8, 7},  // round 6 shares 1:7 with round 4 and 0:8 with round 5
        {2, 2, 2},  // round 7
        {3, 2, 6},  // round 8 shares 0:2 with round 7; 1:6 is not 0:6
    };
    b.Box(3, 1);
    // Each row adds one slot to each table and so becomes a round. The pairs stay put because only
    // sets and boxes matter here.
    for (const auto& round : sets)
        for (int t = 1; t <= 3; ++t)
            b.Slot(t, {.set = round[t - 1], .ns = t, .ew = 3 + t});
    // Box 0 uses nine sets and box 1 six, so 15 boards come to one board a set.
    m.BuildBoardSetGroups(15);

    ASSERT_EQ(m.NumberOfBoardSetGroups(), 3);
    const std::vector<cBoardSetGroup>& g = m.BoardSetGroups();
    // The first group, then what round 3 adds, then round 2's sets.
    EXPECT_EQ(SetsOf(g[0]), (Sets{"0:1", "1:1", "0:6", "1:5", "0:4", "0:5"}));
    // Round 6 joins round 4's group and adds 0:9 and 0:8, then round 5 brings only 1:8, its 0:8
    // being there already.
    EXPECT_EQ(SetsOf(g[1]), (Sets{"0:7", "1:7", "0:9", "0:8", "1:8"}));
    EXPECT_EQ(SetsOf(g[2]), (Sets{"0:2", "1:2", "0:3", "1:6"}));
    EXPECT_EQ(Ints(g[0].BsRoundsPlayed()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ints(g[1].BsRoundsPlayed()), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Ints(g[2].BsRoundsPlayed()), (std::vector<int>{7, 8}));
    // The text sorts the sets within a box, whereas the group itself keeps the order in which they
    // were met.
    EXPECT_EQ(m.BoardSetGroupsText(), "1;1;0;1&4&5&6;0;1;1&5;|4;1;0;7&8&9;0;1;7&8;|7;1;0;2&3;0;1;2&6;");
    EXPECT_EQ(m.TotalBoards(), 15);
}

TEST_F(GroupBuildTest, AMitchellEndsWithOneGroupOfEverySet)
{
    cMovement& m = Make();
    MovementBuilder b(m);
    Mitchell(b, 7, 7);
    // 28 boards over seven sets make 4 a set.
    m.BuildBoardSetGroups(28);
    ASSERT_EQ(m.NumberOfBoardSetGroups(), 1);
    const cBoardSetGroup& g = m.BoardSetGroups()[0];
    EXPECT_EQ(g.GroupSize(), 7);
    EXPECT_EQ(Ints(g.BsRoundsPlayed()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(g.BoardsPerSet, 4);
    EXPECT_EQ(m.ArchivedGroupCount(), 1);
    ASSERT_TRUE(m.GroupContaining(5, 0));
    EXPECT_FALSE(m.GroupContaining(5, 1));
    EXPECT_FALSE(m.GroupContaining(8, 0));
}

TEST_F(GroupBuildTest, ScoreSheetCardsGetOneGroupInBoxZero)
{
    // With no sets given, the group still gets one set, number 1, so it is never empty.
    for (int sets : {13, 0}) {
        cMovement& m = Make();
        MovementBuilder(m).ScoreSheet(sets);
        m.BuildBoardSetGroups(26);
        ASSERT_EQ(m.NumberOfBoardSetGroups(), 1) << sets;
        const cBoardSetGroup& g = m.BoardSetGroups()[0];
        EXPECT_EQ(g.GroupSize(), std::max(sets, 1));
        EXPECT_EQ(Ints(g.GetAllBoxNos()), std::vector<int>{0});
        EXPECT_TRUE(g.Contains(qint16(std::max(sets, 1)), 0));
    }
}

TEST_F(GroupBuildTest, BuildingLaysOutTheBoardsEvenWhenTheTotalIsUnchanged)
{
    // Seven sets of one board already make the seven boards asked for.
    cMovement& m = Make();
    MovementBuilder b(m);
    Mitchell(b, 7, 7);
    m.BuildBoardSetGroups(7);
    EXPECT_EQ(m.TotalBoards(), 7);
    // The total reads 7 either way; the highest board and the range show that the boards were
    // really laid out.
    EXPECT_EQ(m.HighestKnownBoard(0), 7);
    EXPECT_EQ(m.BoardsUsed(), "1-7");
}

TEST_F(GroupBuildTest, MatchesKeepTheirGroupsApart)
{
    cMovement& m = Teams(2, 4, true);
    MovementBuilder b(m);
    // Tables 1-2 seat teams 1 and 2, tables 3-4 teams 3 and 4; both matches use sets 1 and 2.
    b.Slot(1, {.set = 1, .nsTeam = {1, 1}, .ewTeam = {2, 1}}).Slot(1, {.set = 2, .nsTeam = {1, 1}, .ewTeam = {2, 1}});
    // Table 2 plays the sets in the opposite order to table 1, with the teams' directions swapped.
    b.Slot(2, {.set = 2, .nsTeam = {2, 2}, .ewTeam = {1, 2}}).Slot(2, {.set = 1, .nsTeam = {2, 2}, .ewTeam = {1, 2}});
    b.Slot(3, {.set = 1, .nsTeam = {3, 1}, .ewTeam = {4, 1}}).Slot(3, {.set = 2, .nsTeam = {3, 1}, .ewTeam = {4, 1}});
    b.Slot(4, {.set = 2, .nsTeam = {4, 2}, .ewTeam = {3, 2}}).Slot(4, {.set = 1, .nsTeam = {4, 2}, .ewTeam = {3, 2}});

    const auto lists = m.MatchTableLists();
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->size(), 2u);
    EXPECT_EQ(Ints((*lists)[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ints((*lists)[1]), (std::vector<int>{3, 4}));
    EXPECT_EQ(Ints(m.Table(3).TeamsAtTable), (std::vector<int>{3, 4}));
    EXPECT_EQ(m.MatchTables(1), m.MatchTables(2));
    EXPECT_NE(m.MatchTables(2), m.MatchTables(3));

    m.BuildBoardSetGroups(8);
    // The match number is the lowest team number in the match, so the second match is 3, not 2.
    // Equal sets stay in two groups because the match differs.
    EXPECT_EQ(m.BoardSetGroupsText(), "1;4;1;1&2;0;1|1;4;3;1&2;0;1");
    EXPECT_EQ(m.TotalBoards(), 8);  // the boards of one match
    EXPECT_EQ(m.ArchivedGroupCount(), 1);

    // Outside match play of two or more pairs a team there are no match lists.
    m.SetMatchPlay(false);
    EXPECT_FALSE(m.MatchTableLists());
}

TEST_F(GroupBuildTest, TeamsOfOnePairInMatchPlayGroupLikeAnyMovement)
{
    cMovement& m = Teams(1, 4, true);
    MovementBuilder b(m);
    Mitchell(b, 3, 3);
    m.BuildBoardSetGroups(16);
    // Sized as a match of one round: 16 boards a round.
    EXPECT_EQ(m.BoardSetGroupsText(), "1;16;0;1&2&3;0;1");
    EXPECT_EQ(m.HighestKnownBoard(0), 48);
}

TEST_F(GroupBuildTest, SizesAcrossGroups)
{
    struct Case {
        QString groups;
        int setsPerRound;
        int minBoards;
        int constant;
    };
    // MinBoardsPerOpponent adds up the smallest sets, one from each group: two sets a round give 2
    // + 3 = 5. A lone group is used twice, 3 + 3 = 6. ConstantSetSize is 0 as soon as sizes differ
    // or there are no groups.
    const Case cases[] = {
        {"1;4;0;1;0;1|2;2;0;2;0;1|3;3;0;3;0;1", 1, 2, 0},
        {"1;4;0;1;0;1|2;2;0;2;0;1|3;3;0;3;0;1", 2, 5, 0},
        {"1;3;0;1;0;1", 2, 6, 3},
        {"1;3;0;1;0;1|2;3;0;2;0;1", 1, 3, 3},
        {"1;3;0;1;0;1|2;4;0;2;0;1", 1, 3, 0},
        {"", 1, 0, 0},
    };
    for (const Case& c : cases) {
        cMovement& m = Make();
        MovementBuilder(m).SetsPerRound(c.setsPerRound);
        m.SetBoardSetGroupsFromText(c.groups);
        // Empty text means no groups, not one empty group, so counting separators needs this
        // exception.
        EXPECT_EQ(m.NumberOfBoardSetGroups(), c.groups.isEmpty() ? 0 : c.groups.count(u'|') + 1);
        EXPECT_EQ(m.BoardSetGroupsText(), c.groups);
        EXPECT_EQ(m.MinBoardsPerOpponent(), c.minBoards) << c.groups.toStdString() << c.setsPerRound;
        EXPECT_EQ(m.ConstantSetSize(), c.constant) << c.groups.toStdString();
    }
}

TEST_F(GroupBuildTest, SetGroupBpsChangesOneGroupOnly)
{
    cMovement& m = Make();
    m.SetBoardSetGroupsFromText("1;3;0;1&2;0;1|2;3;0;3;0;1");
    // Groups count from 1 here, while the vector from BoardSetGroups counts from 0.
    m.SetGroupBps(2, 5);
    EXPECT_EQ(m.BoardSetGroupsText(), "1;3;0;1&2;0;1|2;5;0;3;0;1");
    EXPECT_EQ(RangeText(m), "N1S0 1-3, N2S0 4-6, N3S0 7-9");  // laid out again only on request
    for (int group : {0, 3}) {
        const auto e = RaisedBy([&] { m.SetGroupBps(group, 2); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), err::SubscriptOutOfRange);
    }
}

}  // namespace
}  // namespace qm
