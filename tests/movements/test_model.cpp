// The movement itself: a new movement, its copy, the small properties and the
// table round arrays.
#include "MovementFixture.h"

namespace qm {
namespace {

using ModelTest = MovementTest;

// A movement without a card still answers its queries: counts come back as 0 or their defaults and
// nothing raises, so callers may ask before a card is loaded.
TEST_F(ModelTest, NewMovementHoldsOneDefaultGroupAndNoBoards)
{
    const cMovement& m = Make();
    EXPECT_FALSE(m.IsFullMovement());
    EXPECT_FALSE(m.ValidMovement());
    EXPECT_EQ(m.MaxTableNo(), 0);
    EXPECT_TRUE(m.MatchPlay());
    EXPECT_EQ(m.SessionNo(), 1);
    EXPECT_EQ(m.SectionNo(), 1);
    EXPECT_EQ(m.RevisionNo, 1);
    EXPECT_EQ(m.FirstBoardNo(), 1);
    EXPECT_EQ(m.BoardSetsPerRound(), 1);
    EXPECT_EQ(m.BoardSetGroupsText(), "1;1;0;1;0;1");
    EXPECT_EQ(m.BoardsPerBox(), 24);
    EXPECT_EQ(m.HighestKnownBoard(-1), 0);
    // The two forms answer an unknown board differently: with false as third argument the result
    // tests false, without it the caller gets a range whose set number is 0.
    EXPECT_FALSE(m.FindBoardRange(1, 0, false));
    EXPECT_EQ(m.FindBoardRange(1, 0).SetNumber, 0);
    EXPECT_TRUE(m.GetMissingPlayers().empty());
}

TEST_F(ModelTest, BoardsPerBoxComesFromThePerUserSetting)
{
    // Stored before the movement is made, so the test holds whether the setting is read at
    // construction or at each call.
    store.setDword(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"), 30);
    EXPECT_EQ(Make().BoardsPerBox(), 30);
    // Without settings the default holds.
    EXPECT_EQ(cMovement(MovementContext{&competition, nullptr, nullptr}).BoardsPerBox(), 24);
}

TEST_F(ModelTest, NeedsACompetition)
{
    // The competition is the one part of the context that must be there. A null settings store, as
    // in the test above, only means defaults.
    const auto e = RaisedBy([] { cMovement m(MovementContext{}); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), err::ObjectNotSet);
}

TEST_F(ModelTest, ResetClearsTheCardAndKeepsWhatTheFlagsSpare)
{
    // The properties checked below are first moved off their defaults, so that a value that was
    // kept can be told from one that was reset.
    cMovement& m = Make();
    MovementBuilder b(m);
    Mitchell(b, 3, 3);
    b.SetsPerRound(1).SwissFlags(1).Missing(2, false);
    m.BuildBoardSetGroups(9);
    m.SetMovementName(QStringLiteral("Three tables"));
    m.SetForcedMitchell(true);
    m.SetMatchPlay(false);
    m.m_ArrowList.Add(2);
    m.m_SkipRound = 2;
    m.MissingRounds = 1;
    m.SetFirstBoardNo(5);

    // With all flags false the card goes, and with it the Swiss flags, missing pairs, board set
    // groups, arrow list, skipped round and missing rounds. What the user chose about the movement
    // as a whole stays.
    m.Reset(false, false, false);
    EXPECT_EQ(m.MaxTableNo(), 0);
    EXPECT_FALSE(m.IsSwissPairs());
    EXPECT_TRUE(m.GetMissingPlayers().empty());
    EXPECT_EQ(m.BoardSetGroupsText(), "1;1;0;1;0;1");
    EXPECT_TRUE(m.m_ArrowList.IsEmpty());
    EXPECT_EQ(m.m_SkipRound, 0);
    EXPECT_EQ(m.MissingRounds, 0);
    EXPECT_EQ(m.MovementName(), "Three tables");
    EXPECT_TRUE(m.ForcedMitchell());
    EXPECT_FALSE(m.MatchPlay());
    EXPECT_EQ(m.FirstBoardNo(), 5);

    // Runs on the movement the first call left, whose name, Mitchell flag and match play are still
    // off their defaults, so this call alone accounts for their change.
    m.Reset(true, true, true);
    EXPECT_EQ(m.MovementName(), "");
    EXPECT_FALSE(m.ForcedMitchell());
    EXPECT_TRUE(m.MatchPlay());
}

// Fills a teams match with values off their defaults, compares the copy with it, then alters the
// copy and looks back at the source. A list shared between the two would show up in the last group
// of checks.
TEST_F(ModelTest, CloneIsIndependentAndDropsTheWirelessTwoWinnerFlag)
{
    cMovement& source = Teams(2, 4, true);
    MovementBuilder b(source);
    // Each match takes two tables: teams 1 and 2 meet at tables 1 and 2 with the directions
    // turned, teams 3 and 4 at tables 3 and 4. MatchTables(2) is therefore tables 1 and 2.
    b.Slot(1, {.set = 1, .ns = 11, .ew = 21, .nsTeam = {1, 1}, .ewTeam = {2, 1}})
        .Slot(2, {.set = 1, .ns = 22, .ew = 12, .nsTeam = {2, 2}, .ewTeam = {1, 2}})
        .Slot(3, {.set = 1, .ns = 31, .ew = 41, .nsTeam = {3, 1}, .ewTeam = {4, 1}})
        .Slot(4, {.set = 1, .ns = 42, .ew = 32, .nsTeam = {4, 2}, .ewTeam = {3, 2}})
        .Missing(22, false);
    source.BuildBoardSetGroups(8);
    source.SetMovementName(QStringLiteral("Match"));
    source.SetSectionNo(2);
    source.SetSessionNo(3);
    source.RevisionNo = 4;
    source.SetFirstBoardNo(9);
    source.m_ArrowList.Add(1);
    source.LongThreesomes = true;
    source.BridgemateSaysTwoWinner = true;

    const std::shared_ptr<cMovement> copy = source.CloneMovement();
    // Set to true on the source just above, and the one property checked here that a copy must not
    // carry over.
    EXPECT_FALSE(copy->BridgemateSaysTwoWinner);
    EXPECT_EQ(copy->MovementName(), "Match");
    EXPECT_EQ(copy->SectionNo(), 2);
    EXPECT_EQ(copy->SessionNo(), 3);
    EXPECT_EQ(copy->RevisionNo, 4);
    EXPECT_EQ(copy->PairsPerTeam(), 2);
    EXPECT_TRUE(copy->LongThreesomes);
    EXPECT_EQ(Ints(copy->m_ArrowList), std::vector<int>{1});
    EXPECT_EQ(copy->BoardSetGroupsText(), source.BoardSetGroupsText());
    EXPECT_EQ(RangeText(*copy), RangeText(source));
    // The first board number was set after the groups were built, and the range still starts at 9:
    // both movements apply it to ranges that already exist.
    EXPECT_EQ(RangeText(*copy), "N1S0 9-12");
    EXPECT_EQ(copy->MaxTableNo(), 4);
    ASSERT_TRUE(copy->MatchTables(2));
    EXPECT_EQ(Ints(*copy->MatchTables(2)), (std::vector<int>{1, 2}));
    EXPECT_EQ(copy->GetMissingPlayers(), source.GetMissingPlayers());

    // Each change goes to a different container of the copy: a round array, the table's slots, the
    // missing list, the match table lists and the arrow list.
    MovementBuilder c(*copy);
    c.Table(1).NS.at(1) = 99;
    c.Slot(1, {.set = 2, .ns = 11, .ew = 21});
    c.Missing(31, false);
    copy->ClearMissingPlayers();
    copy->MatchTableLists();
    copy->m_ArrowList.Add(2);
    EXPECT_EQ(Ints(source.Table(1).NS), std::vector<int>{11});
    EXPECT_EQ(source.GetMissingPlayers().size(), 1u);
    EXPECT_EQ(Ints(source.m_ArrowList), std::vector<int>{1});
    EXPECT_EQ(Ints(*source.MatchTables(1)), (std::vector<int>{1, 2}));

    // Through the competition's interface the copy is a movement too.
    const MovementPtr viewCopy = source.Clone();
    // The static cast below relies on Clone of a cMovement returning a cMovement behind the
    // interface pointer.
    EXPECT_EQ(viewCopy->MaxTableNo(), 4);
    EXPECT_FALSE(std::static_pointer_cast<cMovement>(viewCopy)->BridgemateSaysTwoWinner);
}

// A match between teams of two pairs fills two tables, so five tables can't all be such matches
// and the card needs two rounds. Four tables, or five without match play, need one. Each table
// holds a single slot, so the 2 doesn't come from the arrays; a pairs card with an odd table count
// stays at 1.
TEST_F(ModelTest, MaxRoundsPerTableOfAOneRoundTeamsMatchCard)
{
    struct Case {
        int tables;
        bool matchPlay;
        int expected;
    };
    for (const Case c : {Case{5, true, 2}, Case{4, true, 1}, Case{5, false, 1}}) {
        cMovement& m = Teams(2, 6, c.matchPlay);
        MovementBuilder b(m);
        for (int t = 1; t <= c.tables; ++t)
            b.Slot(t, {.set = 1});
        EXPECT_EQ(m.MaxRoundsPerTable(), c.expected) << c.tables << " tables";
    }
    cMovement& pairs = Make();
    MovementBuilder(pairs).Slot(1, {.set = 1}).Slot(2, {.set = 1}).Slot(3, {.set = 1});
    EXPECT_EQ(pairs.MaxRoundsPerTable(), 1);
}

TEST_F(ModelTest, RoundsAtTable)
{
    // Split sets: six slots at two sets a round are three rounds.
    cMovement& split = Make();
    MovementBuilder b(split);
    b.SetsPerRound(2);
    for (int s = 1; s <= 6; ++s)
        b.Slot(1, {.set = s, .ns = 1, .ew = 2});
    EXPECT_EQ(split.RoundsAtTable(1), 3);
    EXPECT_EQ(split.RoundsFromSlots(1), 3);

    // A threesome table plays two rounds whatever its arrays say. Team t holds pairs
    // 2t - 1 and 2t.
    cMovement& threesome = Teams(2, 3, true);
    MovementBuilder t(threesome);
    // At table 1 pair 1 of team 1 meets pair 3 (team 2) and then pair 5 (team 3): two opposing
    // teams, hence a threesome. At table 2 pairs 5 and 6 both belong to team 3, so that is an
    // ordinary match whose two slots make one round.
    t.SetsPerRound(2)
        .Slot(1, {.set = 1, .ns = 1, .ew = 3})
        .Slot(1, {.set = 2, .ns = 1, .ew = 5})
        .Slot(2, {.set = 1, .ns = 3, .ew = 5})
        .Slot(2, {.set = 2, .ns = 3, .ew = 6})
        .Slot(3, {.set = 1, .ns = 5, .ew = 1})
        .Slot(3, {.set = 2, .ns = 5, .ew = 2});
    EXPECT_TRUE(threesome.IsTeamsThreesome(1, false));
    // With true as second argument a threesome counts only once LongThreesomes is set, as the next
    // two lines show.
    EXPECT_FALSE(threesome.IsTeamsThreesome(1, true));
    threesome.LongThreesomes = true;
    EXPECT_TRUE(threesome.IsTeamsThreesome(1, true));
    EXPECT_FALSE(threesome.IsTeamsThreesome(2, false));
    // There is no table 4, yet this query answers false, where RoundsAtTable raises an error.
    EXPECT_FALSE(threesome.IsTeamsThreesome(4, false));
    EXPECT_EQ(threesome.RoundsAtTable(1), 2);
    EXPECT_EQ(threesome.RoundsAtTable(2), 1);

    // An EW pair that no team holds: no threesome and no error.
    MovementBuilder(threesome).Table(1).EW.at(2) = 99;
    EXPECT_FALSE(threesome.IsTeamsThreesome(1, false));
    EXPECT_EQ(threesome.RoundsAtTable(1), 1);

    // The Swiss triple table (the last) plays three.
    cMovement& swiss = Make();
    // Table 2 holds one slot only; its three rounds come from being the triple table, not from the
    // length of its arrays.
    MovementBuilder(swiss).SwissFlags(5).Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(2, {.set = 1, .ns = 3, .ew = 4});
    EXPECT_TRUE(swiss.isSwissPairsTripleTable(2));
    EXPECT_FALSE(swiss.isSwissPairsTripleTable(1));
    EXPECT_EQ(swiss.RoundsAtTable(1), 1);
    EXPECT_EQ(swiss.RoundsAtTable(2), 3);

    // Outside the tables: subscript error from the movement.
    for (int table : {0, 3}) {
        // Tables count from 1, so 0 and 3 lie just outside this two-table card.
        const auto e = RaisedBy([&] { swiss.RoundsAtTable(table); });
        ASSERT_TRUE(e) << table;
        EXPECT_EQ(e->number(), err::SubscriptOutOfRange);
        EXPECT_EQ(e->source(), kMovementSource);
    }
}

TEST_F(ModelTest, TablesInPlayCountsTablesWithRoundsLessOneForAMissingPair)
{
    cMovement& m = Make();
    MovementBuilder b(m);
    // Filling table 3 brings table 2 into being without slots; it exists but has nothing to play.
    b.Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(3, {.set = 2, .ns = 3, .ew = 4});
    EXPECT_EQ(m.TablesInPlay(false), 2);  // table 2 has no rounds
    b.Missing(3, false);
    // Passing true counts a table even where its pair is missing; false leaves out table 3, where
    // pair 3 should sit.
    EXPECT_EQ(m.TablesInPlay(true), 2);
    EXPECT_EQ(m.TablesInPlay(false), 1);
}

TEST_F(ModelTest, NumberOfWinners)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pairs;  // NS, EW of round 1 at tables 1, 2, ...
        std::vector<std::pair<int, int>> round2;
        bool forcedMitchell;
        int expected;
    };
    // In the first card pair 1 is NS in round 1 and EW in round 2, so all pairs form one field. In
    // the third, 1 and 2 stay NS while 3 and 4 stay EW, giving two. The second card repeats the
    // first to show that the forced flag overrides what the seats say.
    const Case cases[] = {
        {"Howell: pair 1 sits NS then EW", {{1, 2}, {3, 4}}, {{3, 1}, {2, 4}}, false, 1},
        {"forced Mitchell without scanning", {{1, 2}, {3, 4}}, {{3, 1}, {2, 4}}, true, 2},
        {"NS and EW numbers never meet", {{1, 3}, {2, 4}}, {{1, 4}, {2, 3}}, false, 2},
    };
    for (const Case& c : cases) {
        cMovement& m = Make();
        m.SetForcedMitchell(c.forcedMitchell);
        MovementBuilder b(m);
        for (size_t t = 0; t < c.pairs.size(); ++t) {
            // Slot appends to its table, so round 1 must be added before round 2 at each table.
            b.Slot(int(t) + 1, {.set = 1, .ns = c.pairs[t].first, .ew = c.pairs[t].second});
            b.Slot(int(t) + 1, {.set = 2, .ns = c.round2[t].first, .ew = c.round2[t].second});
        }
        EXPECT_EQ(m.NumberOfWinners(), c.expected) << c.name;
    }
}

TEST_F(ModelTest, FormatAndRoundRobinTeamCount)
{
    struct Case {
        bool individual;
        int pairsPerTeam;
        bool matchPlay;
        int tables;
        SeatingFormat format;
        int teams;
    };
    // Away from match play the count is twice the tables over the pairs per team: 4 tables with
    // teams of 2 pairs give 8 / 2 = 4, and 6 tables with teams of 4 give 12 / 4 = 3. One pair per
    // team, match play, pairs and individuals all answer 1.
    const Case cases[] = {
        {false, 0, true, 4, SeatingFormat::kPairs, 1},       {true, 0, true, 4, SeatingFormat::kIndividual, 1},
        {false, 2, true, 4, SeatingFormat::kTeamMatches, 1}, {false, 2, false, 4, SeatingFormat::kOtherTeams, 4},
        {false, 4, false, 6, SeatingFormat::kOtherTeams, 3}, {false, 1, false, 4, SeatingFormat::kOtherTeams, 1},
    };
    for (const Case& c : cases) {
        competition.SetFormat(c.individual, false, c.pairsPerTeam, 4);
        cMovement& m = Make();
        m.SetPairsPerTeam(c.pairsPerTeam);
        m.SetMatchPlay(c.matchPlay);
        MovementBuilder(m).Tables(c.tables);
        EXPECT_EQ(m.MovementFormat(), c.format) << c.pairsPerTeam << c.matchPlay;
        EXPECT_EQ(m.RoundRobinTeamCount(), c.teams) << c.pairsPerTeam << c.matchPlay;
    }
}

// Teams of four pairs make blocks 1-4 and 5-8. A step past either end comes back at the other end
// of the same block: 4 + 1 gives 1, and 5 - 1 gives 8, never 4.
TEST_F(ModelTest, TeamBlockNeighbourWrapsInsideTheBlock)
{
    cMovement& m = Teams(4, 2, true);
    struct Case {
        int n;
        int step;
        int expected;
    };
    for (const Case c : {Case{1, 1, 2}, Case{4, 1, 1}, Case{5, 1, 6}, Case{8, 1, 5}, Case{5, -1, 8}, Case{7, -1, 6}})
        EXPECT_EQ(m.TeamBlockNeighbour(c.n, c.step), c.expected) << c.n << " " << c.step;
    // A movement that isn't set up for teams has no block size, so the query must not be used
    // outside teams.
    const auto e = RaisedBy([&] { Make().TeamBlockNeighbour(1, 1); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), err::DivisionByZero);

    cMovement& pairs = Make();
    MovementBuilder(pairs)
        .Slot(1, {.set = 1, .ns = 1, .ew = 2})
        .Slot(1, {.set = 2, .ns = 3, .ew = 4})
        .Slot(1, {.set = 3, .ns = 3, .ew = 4});
    // Slots 2 and 3 hold the same pairs and the first one wins. Direction counts: 4 against 3
    // isn't found and gives 0.
    EXPECT_EQ(cMovement::SlotOfPairs(pairs.Table(1), 3, 4), 2);
    EXPECT_EQ(cMovement::SlotOfPairs(pairs.Table(1), 4, 3), 0);
}

TEST_F(ModelTest, SetRoundsAtTableSizesOnlyTheArraysThatApply)
{
    struct Case {
        bool individual;
        int pairsPerTeam;
        int slotCount;
        int size;
        int seats;  // South and West
        int teamPairs;
    };
    // Asking for no slots still leaves one, holding 0. South and West are sized only in an
    // individual and the team pair arrays only in teams; elsewhere they end up empty.
    const Case cases[] = {
        {false, 0, 0, 1, 0, 0},
        {false, 0, 4, 4, 0, 0},
        {true, 0, 3, 3, 3, 0},
        {false, 2, 2, 2, 0, 2},
    };
    for (const Case& c : cases) {
        competition.SetFormat(c.individual, false, c.pairsPerTeam, 2);
        cMovement& m = Make();
        m.SetPairsPerTeam(c.pairsPerTeam);
        MovementBuilder b(m);
        b.Tables(2);
        // Seven old South entries must be gone after sizing, in pairs as well, where the array
        // isn't used.
        b.Table(2).South.assign(7);  // left over from an earlier card
        b.Table(2).RoundStatus.assign(5);
        m.SetRoundsAtTable(2, c.slotCount);
        const TableRecord& t = m.Table(2);
        EXPECT_EQ(Ints(t.NS), std::vector<int>(c.size, 0)) << c.slotCount;
        EXPECT_EQ(t.EW.size(), c.size);
        EXPECT_EQ(t.BoardSet.size(), c.size);
        EXPECT_EQ(t.South.size(), c.seats);
        EXPECT_EQ(t.West.size(), c.seats);
        EXPECT_EQ(t.NSTeamPair.size(), c.teamPairs);
        EXPECT_EQ(t.EWTeamPair.size(), c.teamPairs);
        EXPECT_EQ(t.RoundStatus.size(), 5);  // not the sizing's business
        EXPECT_TRUE(m.Table(1).NS.isEmpty());
    }
}

TEST_F(ModelTest, ResizeRoundsAtTableKeepsWhatRemains)
{
    competition.SetFormat(true, false, 0, 0);
    cMovement& m = Make();
    MovementBuilder b(m);
    b.Tables(1);
    m.SetRoundsAtTable(1, 3);
    for (int s = 1; s <= 3; ++s) {
        b.Table(1).NS.at(s) = qint16(s);
        b.Table(1).West.at(s) = qint16(10 + s);
    }
    // Growing pads with zeros at the end and shrinking cuts from the end. Arrays that don't apply,
    // such as the team pairs here, stay empty.
    m.ResizeRoundsAtTable(1, 5);
    EXPECT_EQ(Ints(m.Table(1).NS), (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(Ints(m.Table(1).West), (std::vector<int>{11, 12, 13, 0, 0}));
    EXPECT_EQ(m.Table(1).BoardSet.size(), 5);
    EXPECT_TRUE(m.Table(1).NSTeamPair.isEmpty());
    m.ResizeRoundsAtTable(1, 2);
    EXPECT_EQ(Ints(m.Table(1).NS), (std::vector<int>{1, 2}));

    // The lambdas have different types, so each is wrapped in std::function to make the list
    // uniform. After the last resize table 1 has two slots, which is why slot 3 is out of range.
    for (const auto& call : {std::function<void()>([&] { m.SetRoundsAtTable(2, 1); }),
                             std::function<void()>([&] { m.ResizeRoundsAtTable(0, 1); }),
                             std::function<void()>([&] { m.Table(1).NS.at(3); })}) {
        const auto e = RaisedBy(call);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), err::SubscriptOutOfRange);
        EXPECT_EQ(e->source(), kMovementSource);
    }
}

TEST_F(ModelTest, TeamPairsBecomePairNumbersOfTheCurrentSelection)
{
    cMovement& m = Teams(2, 2, true);
    MovementBuilder b(m);
    // Team 1's first pair becomes 1, team 2's second pair 4 and team 2's first pair 3. A team pair
    // that can't be found becomes 0, an empty seat, and raises nothing.
    b.Slot(1, {.set = 1, .nsTeam = {1, 1}, .ewTeam = {2, 2}}).Slot(1, {.set = 2, .nsTeam = {2, 1}, .ewTeam = {3, 1}});
    m.PairNosFromTeamPairs();
    // Team t holds pairs 2t - 1 and 2t.
    EXPECT_EQ(Ints(m.Table(1).NS), (std::vector<int>{1, 3}));
    EXPECT_EQ(Ints(m.Table(1).EW), (std::vector<int>{4, 0}));  // there is no team 3

    EXPECT_EQ(m.PairNoToTeamPair(4), (TeamPair{2, 2}));
    // The way back is just as quiet: an unknown pair number gives an empty TeamPair.
    EXPECT_EQ(m.PairNoToTeamPair(99), TeamPair{});
}

}  // namespace
}  // namespace qm
