// What a movement answers the rest of the program: seats, boards of a table,
// missing competitors and rovers, competitor numbers, board plays and travellers,
// and boxes.
#include "MovementFixture.h"

#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

#include <functional>

namespace qm {
namespace {

// Builds small cards by hand and checks what a movement tells its callers about seats, boards,
// missing competitors, numbers, travellers and boxes. A test calls Make for a new movement, fills
// it through Build, and then builds the board set groups if its questions concern boards. The
// competition belongs to the fixture and is shared by the movements of a test, so changing its
// format or numbering alters the answers of cards already made. Traveller tests need a movement
// made from ScoringContext instead of Make.
class QueriesTest : public MovementTest {
protected:
    // Stores the address of the base fixture's competition, which already exists when this
    // constructor runs.
    QueriesTest() { env.competition = &competition; }

    ScoringEnv env;

    // The usual context with the scoring environment added. Without that, GetTravellerInfo raises
    // ObjectNotSet.
    MovementContext ScoringContext()
    {
        MovementContext context = Context();
        context.scoring = &env;
        return context;
    }

    // Keys' numbers of a collection of identities, in its order.
    static std::vector<int> Numbers(const CompetitorIDCollection& ids)
    {
        std::vector<int> numbers;
        for (const cCompetitorID& id : ids)
            numbers.push_back(id.SectionAndNumber());
        return numbers;
    }

    static std::vector<int> Tables(const BoardSetPlays& plays)
    {
        std::vector<int> tables;
        for (const BoardPlay& play : plays.Plays)
            tables.push_back(play.TableNo);
        return tables;
    }

    // Two tables, four pairs, two rounds of one four-board set each (boards 1-4 and
    // 5-8): pair 3 never meets set 1.
    cMovement& TwoTables()
    {
        cMovement& m = Make();
        Build()
            .Slot(1, {.set = 1, .ns = 1, .ew = 2})
            .Slot(2, {.set = 2, .ns = 3, .ew = 4})
            .Slot(1, {.set = 2, .ns = 1, .ew = 3})
            .Slot(2, {.set = 1, .ns = 2, .ew = 4});
        // Eight boards over two sets give the four-board ranges that the tests using this card
        // rely on.
        m.BuildBoardSetGroups(8);
        return m;
    }
};

// ---- Seats ----

TEST_F(QueriesTest, ContiguousBlockMapsMovementNumbersToCompetitors)
{
    cMovement& m = Make();
    MovementBuilder b = Build();
    Mitchell(b, 4, 4);
    // A block from 15 adds 14 to each movement number: NS 1 becomes competitor 15 and EW 8 becomes
    // 22. Passing true as last argument to the seat queries gives the unmapped number.
    m.SetContiguousBlock(15);

    EXPECT_EQ(m.NSAtTable(1, 1, false), 15);
    EXPECT_EQ(m.NSAtTable(1, 1, true), 1);
    EXPECT_EQ(m.EWAtTable(4, 1, false), 22);
    EXPECT_EQ(m.EWAtTable(4, 1, true), 8);
    EXPECT_EQ(m.MaxPlayerNo(3, true), 22);
    EXPECT_EQ(m.MaxPlayerNo(3, false), 8);
    EXPECT_EQ(m.MovementNoFor(17, false, true), 3);

    // The competition marks competitor 16: its seat is empty; keeping missing
    // numbers gives the movement number back.
    m.MissingPlayer(16, false, true);
    EXPECT_EQ(m.NSAtTable(2, 1, false), 0);
    EXPECT_EQ(m.NSAtTable(2, 1, true), 0);
    EXPECT_EQ(m.CompetitorNoForSeat(2, false, true), 2);
    EXPECT_EQ(m.CompetitorNoForSeat(2, false, false), 16);

    // The mark names a competitor, not a movement number: with the
    // block from 5, marking competitor 6 empties the seat of movement number 2 only,
    // and number 6 still seats competitor 10.
    m.ClearMissingPlayers();
    m.SetContiguousBlock(5);
    m.MissingPlayer(6, false, true);
    EXPECT_EQ(m.NSAtTable(2, 1, false), 0);
    EXPECT_EQ(m.EWAtTable(2, 1, false), 10);
    EXPECT_TRUE(m.PlayerNumberSet(3, true).Contains(10));
    EXPECT_FALSE(m.PlayerNumberSet(3, true).Contains(6));

    // With section letters nothing is mapped.
    competition.SetUniqueNumbersAcrossSections(false);
    // The block is set again after the switch, and the seats still show plain movement numbers.
    m.SetContiguousBlock(15);
    EXPECT_EQ(m.NSAtTable(1, 1, false), 1);
    EXPECT_EQ(m.MaxPlayerNo(3, true), 8);
}

TEST_F(QueriesTest, MissingPairIsAnEmptySeat)
{
    cMovement& m = Make();
    MovementBuilder b = Build();
    Mitchell(b, 4, 4);
    b.Missing(2, false);
    EXPECT_EQ(m.NSAtTable(2, 1, false), 0);
    EXPECT_EQ(m.NSAtTable(2, 1, true), 0);
    // With no block set, mapped and unmapped numbers are the same, so an occupied seat reads alike
    // both ways.
    EXPECT_EQ(m.NSAtTable(3, 1, false), m.NSAtTable(3, 1, true));
    EXPECT_EQ(m.CompetitorNoForSeat(2, false, true), 2);
    EXPECT_TRUE(m.MissingPlayersAtTable(2, 1));
    EXPECT_FALSE(m.MissingPlayersAtTable(3, 1));
    EXPECT_EQ(m.TablesInPlay(false), 3);
    EXPECT_EQ(m.TablesInPlay(true), 4);
}

TEST_F(QueriesTest, CompetitorIdCarriesDirectionOnlyWithForcedMitchell)
{
    cMovement& m = Make();
    MovementBuilder b = Build();
    Mitchell(b, 3, 3);
    // The third argument picks the seat: 3 is the EW side, pair 4 at table 1. Only in a forced
    // Mitchell can one number sit in both directions as two competitors, so only then does the ID
    // record the direction.
    const cCompetitorID howell = m.CompetitorID(1, 1, 3);
    EXPECT_EQ(howell.SectionAndNumber(), 4);
    EXPECT_FALSE(howell.EW());
    EXPECT_FALSE(m.CompetitorID(1, 1, 0).EW());

    m.SetForcedMitchell(true);
    const cCompetitorID mitchell = m.CompetitorID(1, 1, 3);
    EXPECT_EQ(mitchell.SectionAndNumber(), 4);
    EXPECT_TRUE(mitchell.EW());
    // An unknown direction gives an empty ID, whereas a round outside the table raises an error.
    EXPECT_EQ(m.CompetitorID(1, 1, 7), cCompetitorID());
}

TEST_F(QueriesTest, SplitSetsReadFirstSlotForSeatsAndLastForMissing)
{
    // With two sets a round, round r covers slots 2r - 1 and 2r, so round 2 is slots 3 and 4 and
    // its NS seat reads 5 from slot 3. Eight boards over four sets are two a set, which makes four
    // a round.
    cMovement& m = Make();
    Build()
        .SetsPerRound(2)
        .Slot(1, {.set = 1, .ns = 1, .ew = 2})
        .Slot(1, {.set = 2, .ns = 3, .ew = 4})
        .Slot(1, {.set = 3, .ns = 5, .ew = 6})
        .Slot(1, {.set = 4, .ns = 7, .ew = 8});
    m.BuildBoardSetGroups(8);
    ASSERT_EQ(RangeText(m), "N1S0 1-2, N2S0 3-4, N3S0 5-6, N4S0 7-8");

    EXPECT_EQ(m.NSAtTable(1, 1, false), 1);
    EXPECT_EQ(m.NSAtTable(1, 2, false), 5);
    EXPECT_EQ(Ints(m.BoardsAtTable(1, 1)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ints(m.BoardsAtTable(1, 2)), (std::vector<int>{5, 6, 7, 8}));

    // Pair 3 sits in slot 2, the last slot of round 1, so the missing test sees it there and round
    // 2 isn't touched.
    MovementBuilder(m).Missing(3, false);
    EXPECT_TRUE(m.MissingPlayersAtTable(1, 1));
    EXPECT_FALSE(m.MissingPlayersAtTable(1, 2));
    // The boards played test the round's own seats, not slot 1 and 2 as rounds.
    EXPECT_TRUE(m.BoardsPlayedAtTable(1, 1).IsEmpty());
    EXPECT_EQ(Ints(m.BoardsPlayedAtTable(1, 2)), (std::vector<int>{5, 6, 7, 8}));

    // Pair 1 sits in the round's first slot only: the seat is empty, the table's
    // missing test reads the last slot, and the round's boards are not played.
    m.ClearMissingPlayers();
    MovementBuilder(m).Missing(1, false);
    EXPECT_EQ(m.NSAtTable(1, 1, false), 0);
    EXPECT_FALSE(m.MissingPlayersAtTable(1, 1));
    EXPECT_TRUE(m.BoardsPlayedAtTable(1, 1).IsEmpty());
}

TEST_F(QueriesTest, SeatQueriesOutsideTheTableRaiseSubscriptError)
{
    cMovement& m = Make();
    MovementBuilder b = Build();
    Mitchell(b, 2, 2);
    m.BuildBoardSetGroups(4);
    int round = 0;
    // Rounds 0 and 3 and tables 3 and 5 lie outside this card of two tables and two rounds. The
    // South, West and team pair arrays have no entries in a pairs movement, so there even table 1,
    // round 1 is out of range.
    const std::function<void()> calls[] = {
        [&] { m.NSAtTable(1, 3, false); },  [&] { m.EWAtTable(1, 0, true); },   [&] { m.SAtTable(1, 1, false); },
        [&] { m.WAtTable(1, 1, false); },   [&] { m.NSAtTable(3, 1, false); },  [&] { m.CompetitorID(1, 3, 3); },
        [&] { m.NSTeamPairAtTable(1, 1); }, [&] { m.usingSharedBoards(1, 3); }, [&] { m.usingSharedBoards(5, 1); },
    };
    for (const auto& call : calls) {
        const auto e = RaisedBy(call);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), err::SubscriptOutOfRange);
        EXPECT_EQ(e->source(), kMovementSource);
    }
    // The queries that check first answer instead.
    EXPECT_TRUE(m.BoardsAtTable(1, 3).IsEmpty());
    EXPECT_TRUE(m.BoardsPlayedAtTable(7, 1).IsEmpty());
    EXPECT_FALSE(m.MissingPlayersAtTable(1, 3));
    EXPECT_EQ(m.FindWhereBoardWasPlayed(99, 1, 1, round), 0);
}

TEST_F(QueriesTest, SharedBoardsAreMarkedAtBothTables)
{
    cMovement& m = Make();
    Build()
        .Slot(1, {.set = 1, .ns = 1, .ew = 4})
        .Slot(2, {.set = 1, .ns = 2, .ew = 5})
        .Slot(3, {.set = 2, .ns = 3, .ew = 6})
        .Slot(1, {.set = 2, .ns = 1, .ew = 5})
        .Slot(2, {.set = 3, .ns = 2, .ew = 6})
        .Slot(3, {.set = 1, .ns = 3, .ew = 4});
    m.BuildBoardSetGroups(12);
    // Sharing is judged within one round: tables 1 and 2 both have set 1 in round 1. Set 2 is at
    // table 3 in round 1 and at table 1 in round 2, which is no sharing.
    EXPECT_TRUE(m.usingSharedBoards(1, 1));
    EXPECT_TRUE(m.usingSharedBoards(2, 1));
    EXPECT_FALSE(m.usingSharedBoards(3, 1));
    EXPECT_FALSE(m.usingSharedBoards(1, 2));
}

TEST_F(QueriesTest, FindTableForInAnIndividual)
{
    competition.SetFormat(true, false, 0, 0);
    cMovement& m = Make();
    // In an individual the NS field holds North and the EW field East. Player 3 as South therefore
    // partners 1 and faces 2 and 4; the first opponent reported is the one from the NS or EW
    // field, the second the one from South or West.
    Build()
        .Slot(1, {.set = 1, .ns = 1, .ew = 2, .south = 3, .west = 4})
        .Slot(2, {.set = 2, .ns = 5, .ew = 6, .south = 7, .west = 8});
    cMovement::SeatFound found;
    EXPECT_EQ(m.FindTableFor(3, false, 1, found, false), 1);
    EXPECT_EQ(found.seat, "South");
    EXPECT_EQ(found.partner, 1);
    EXPECT_EQ(found.opponent, 2);
    EXPECT_EQ(found.secondOpponent, 4);

    EXPECT_EQ(m.FindTableFor(6, true, 1, found, false), 2);
    EXPECT_EQ(found.seat, "East");
    EXPECT_EQ(found.partner, 8);
    EXPECT_EQ(found.opponent, 5);
    EXPECT_EQ(found.secondOpponent, 7);

    // A table with a missing player is passed over unless asked for.
    MovementBuilder(m).Missing(1, false);
    // Player 3 is present, but missing player 1 hides the whole table. The search then returns 0
    // and leaves the result as it was, so callers must test the table number before reading the
    // seat.
    cMovement::SeatFound untouched;
    EXPECT_EQ(m.FindTableFor(3, false, 1, untouched, false), 0);
    EXPECT_EQ(untouched.seat, "");
    EXPECT_EQ(m.FindTableFor(3, false, 1, untouched, true), 1);
}

TEST_F(QueriesTest, TeamPairLabels)
{
    struct Case {
        int pairsPerTeam;
        int options;  // the competition's team movement options
        QString label;
    };
    // The pair's place in its team is added only where the team alone doesn't tell enough; with
    // one round per match, teams of two pairs show just the team.
    const Case cases[] = {
        {2, 2, "Team 3"},  // one round per match
        {2, 4, "T3/1st"},  // two rounds per match
        {3, 2, "T3/1st"},  // teams of six
    };
    for (const Case& c : cases) {
        cMovement& m = Teams(c.pairsPerTeam, 4, true);
        competition.SetTeamMovementOptions(c.options);
        Build().Slot(1, {.set = 1, .ns = 31, .ew = 41, .nsTeam = {3, 1}, .ewTeam = {4, 2}});
        EXPECT_EQ(m.NSTeamPairAtTable(1, 1), c.label) << c.pairsPerTeam << " " << c.options;
    }
    // The fixture's movement is still the card of the last case, a teams-of-six match, where the
    // team pair {4, 2} is the second pair of team 4.
    EXPECT_EQ(movement->EWTeamPairAtTable(1, 1), "T4/2nd");
}

TEST_F(QueriesTest, WidestTeamPairLabel)
{
    // Ten units a character, twenty high.
    struct Measurer : TextMeasurer {
        double TextWidth(const QString& text) const override { return 10.0 * text.size(); }
        double TextHeight(const QString&) const override { return 20.0; }
    } printer;
    cMovement& m = Teams(3, 12, true);
    // Seven characters at ten units make 70. The label depends on the competition's options as
    // well as on the movement, which is why they are set before the second measurement.
    EXPECT_EQ(m.SizeLargestTeamPairID(printer), cSize(70, 20)) << "T12/3rd";
    cMovement& pairs = Teams(2, 4, true);
    competition.SetTeamMovementOptions(2);
    EXPECT_EQ(pairs.SizeLargestTeamPairID(printer), cSize(60, 20)) << "Team 4";
}

TEST_F(QueriesTest, SwissTripleTablePlaysThirdsOfItsBoards)
{
    cMovement& m = SwissTriples();
    ASSERT_EQ(RangeText(m), "N1S0 1-12, N2S0 13-24, N3S0 25-36");

    // The triple table splits the round's twelve boards into three fours, one for each sub-round,
    // while table 1 plays all twelve.
    EXPECT_EQ(Ints(m.BoardsAtTable(3, 1)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ints(m.BoardsAtTable(3, 2)), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(Ints(m.BoardsAtTable(3, 3)), (std::vector<int>{9, 10, 11, 12}));
    EXPECT_EQ(m.BoardsAtTable(1, 1).Count(), 12);

    // The third pair is 2 x tables + 1; it meets NS in sub-round 2 and EW in 3.
    EXPECT_EQ(m.SwissTriplesPair(false), 7);
    // Only 5 and 6 are stored on the card. The sub-rounds seat 5-6, 6-7 and 7-5, so each of the
    // three pairs sits NS once and EW once.
    EXPECT_EQ((std::vector<int>{m.NSAtTable(3, 1, true), m.EWAtTable(3, 1, true)}), (std::vector<int>{5, 6}));
    EXPECT_EQ((std::vector<int>{m.NSAtTable(3, 2, true), m.EWAtTable(3, 2, true)}), (std::vector<int>{6, 7}));
    EXPECT_EQ((std::vector<int>{m.NSAtTable(3, 3, true), m.EWAtTable(3, 3, true)}), (std::vector<int>{7, 5}));
    EXPECT_EQ(m.MaxPlayerNo(3, false), 7);

    // Card rounds 1 to 3 all show the movement's round 1.
    for (int r = 1; r <= 3; ++r) {
        // South and West start at -1, a value no seat has, so that a write to them would show.
        int ns = 0, ew = 0, south = -1, west = -1;
        EXPECT_TRUE(m.GetTableCardInfo(3, r, ns, ew, south, west));
        EXPECT_EQ(ns, 5);
        EXPECT_EQ(ew, 6);
        EXPECT_EQ(south, -1) << "South is not written in pairs";
    }
    // Refused even though the limits argument is false: with a triple on the card there is no way
    // round this rule.
    EXPECT_TRUE(ExpectError([&] { m.MissingPlayer(1, false, false); }, kUserError,
                            "You cannot have missing pairs in a Swiss pairs movement that incorporates a triple."));
}

TEST_F(QueriesTest, TriplesBoardThirds)
{
    cMovement& m = Make();
    Build().SwissFlags(4).Slot(1, {.set = 1, .ns = 1, .ew = 2});
    // Seven boards divided by three give two a part, so board 7 belongs to none of them. With two
    // boards the parts would be empty, and the call is refused.
    m.SetBoardSetGroupsFromText("1;7;0;1;0;1");
    m.MakeBoardRangeTable();
    ASSERT_EQ(RangeText(m), "N1S0 1-7");
    const auto parts = m.TriplesBoardThirds();
    EXPECT_EQ(Ints(parts[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ints(parts[1]), (std::vector<int>{3, 4}));
    EXPECT_EQ(Ints(parts[2]), (std::vector<int>{5, 6}));

    m.SetBoardSetGroupsFromText("1;2;0;1;0;1");
    m.MakeBoardRangeTable();
    EXPECT_TRUE(ExpectError([&] { m.TriplesBoardThirds(); }, kUserError,
                            "Swiss triples requre at least three boards per match.", kMovementSource));
}

TEST_F(QueriesTest, CompetitorLabelNamesTheSectionWhenThereAreSeveral)
{
    cMovement& m = Make();
    Build().Slot(1, {.set = 1, .ns = 3, .ew = 4});
    EXPECT_EQ(m.CompetitorLabel(3, 2, false), "3");
    competition.SetUniqueNumbersAcrossSections(false);
    // The letter is section 2's, taken from the second argument. Numbers must also repeat between
    // sections; while they are unique, the bare number is enough.
    competition.SetNumberOfSections(1, 2);
    EXPECT_EQ(m.CompetitorLabel(3, 2, false), "B3");
}

TEST_F(QueriesTest, FindWhereBoardWasPlayed)
{
    cMovement& m = TwoTables();
    int round = 0;
    // Board 6 is in set 2, which pair 3 plays at table 2 in round 1 and at table 1 in round 2. The
    // answer is table 1, so lower tables come first, even where the play there is later.
    EXPECT_EQ(m.FindWhereBoardWasPlayed(6, 1, 3, round), 1);
    EXPECT_EQ(round, 2);
    EXPECT_EQ(m.FindWhereBoardWasPlayed(2, 1, 4, round), 2);
    EXPECT_EQ(round, 2);
    // A board the pair never meets gives table 0 and leaves the caller's round as it was, here 9.
    round = 9;
    EXPECT_EQ(m.FindWhereBoardWasPlayed(2, 1, 3, round), 0);
    EXPECT_EQ(round, 9);
}

// ---- Missing competitors and rovers ----

TEST_F(QueriesTest, MissingCompetitorsWithinTheirLimits)
{
    const QString onePair = "You cannot have more than one missing pair in pairs or teams.";
    const QString threePlayers = "You cannot have more than three missing players in an individual.";
    struct Mark {
        int number;
        bool limits;
    };
    struct Case {
        const char* name;
        bool individual;
        int sections;
        std::vector<Mark> marks;
        QString refusal;  // of the last mark; "" accepted
        int missing;      // marked afterwards
    };
    // Only the last mark of a case is the one under test. Marking a pair twice counts once, and a
    // refused mark adds nothing: the count stays at 1, or at 3 in an individual.
    const Case cases[] = {
        {"same pair twice", false, 1, {{3, true}, {3, true}}, "", 1},
        {"second pair", false, 1, {{3, true}, {4, true}}, onePair, 1},
        {"second pair without limits", false, 1, {{3, true}, {4, false}}, "", 2},
        {"third player", true, 1, {{3, true}, {4, true}, {5, true}}, "", 3},
        {"fourth player", true, 1, {{3, true}, {4, true}, {5, true}, {6, true}}, threePlayers, 3},
        {"section B of two", false, 2, {{3, true}, {4, true}}, "Error in section B:\r\n\r\n" + onePair, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        competition.SetFormat(c.individual, false, 0, 0);
        competition.SetNumberOfSections(1, c.sections);
        cMovement& m = Make();
        // The movement goes into the last section, so the two-section case is section B and its
        // message names it; with a single section there is no prefix.
        m.SetSectionNo(c.sections);
        // Comparing i + 1 with the size avoids subtracting from an unsigned count.
        for (size_t i = 0; i + 1 < c.marks.size(); ++i)
            m.MissingPlayer(c.marks[i].number, false, c.marks[i].limits);
        const Mark& last = c.marks.back();
        if (c.refusal.isEmpty())
            m.MissingPlayer(last.number, false, last.limits);
        else
            EXPECT_TRUE(ExpectError([&] { m.MissingPlayer(last.number, false, last.limits); }, kUserError, c.refusal,
                                    kMovementSource));
        EXPECT_EQ(static_cast<int>(m.GetMissingPlayers().size()), c.missing);
    }
}

TEST_F(QueriesTest, ForcedMitchellMissingIsOneSideOnly)
{
    competition.SetFormat(false, true, 0, 0);
    cMovement& m = Make();
    m.SetForcedMitchell(true);
    // Number 2 is used twice, as NS at table 2 and as EW at table 1: two different competitors.
    // Marking the NS one must leave the EW one in play.
    Build().Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(2, {.set = 2, .ns = 2, .ew = 1});
    m.MissingPlayer(2, false, true);
    EXPECT_TRUE(m.IsMissing(2, false));
    EXPECT_FALSE(m.IsMissing(2, true));
    // Zero and negative numbers count as missing, so an empty seat needs no test of its own.
    EXPECT_TRUE(m.IsMissing(0, true));
    EXPECT_TRUE(m.IsMissing(-1, false));
    EXPECT_EQ(m.EWAtTable(1, 1, false), 2);
    EXPECT_EQ(m.NSAtTable(2, 1, false), 0);
    EXPECT_TRUE(m.InvolvesCompetitor(2, true));
    EXPECT_FALSE(m.InvolvesCompetitor(2, false));
}

TEST_F(QueriesTest, RoversAreThoseNotSeatedInRoundOne)
{
    cMovement& m = Make();
    Build()
        .Slot(1, {.set = 1, .ns = 1, .ew = 2})
        .Slot(2, {.set = 2, .ns = 3, .ew = 4})
        .Slot(1, {.set = 2, .ns = 1, .ew = 5})
        .Slot(2, {.set = 1, .ns = 3, .ew = 2});
    // Competitors come table by table, and slot by slot within a table, each at its first
    // appearance: 1, 2 and 5 from table 1, then 3 and 4 from table 2. Pair 5 first sits in round
    // 2, which makes it the rover.
    EXPECT_EQ(Numbers(m.AllCompetitorsInMovement()), (std::vector<int>{1, 2, 5, 3, 4}));
    EXPECT_EQ(Numbers(m.Rovers()), (std::vector<int>{5}));
    EXPECT_EQ(Numbers(m.NotPlayingInRound(2)), (std::vector<int>{4}));

    // Mapped numbers come out of the round as they went in.
    m.SetContiguousBlock(11);
    EXPECT_EQ(Numbers(m.Rovers()), (std::vector<int>{15}));

    CompetitorIDCollection all;
    m.AddCompetitorsToCollection(all);
    // The second call finds all of them there already and adds no duplicates.
    m.AddCompetitorsToCollection(all);
    EXPECT_EQ(Numbers(all), (std::vector<int>{11, 12, 15, 13, 14}));
}

// ---- Competitor numbers ----

TEST_F(QueriesTest, ReplayedBoardSetIsNamedWithItsRound)
{
    struct Case {
        int setsPerRound;
        std::vector<int> sets;  // pair 4's board set in each slot at table 1
        QString refusal;
    };
    // The round in the message is worked out from the slot: with two sets a round the fourth slot
    // belongs to round 2. Set letters go on after Z, so 27 is AA and 28 is AB.
    const Case cases[] = {
        {1, {2, 1, 3, 4, 2}, "Competitor 4 replays board set B in round 5"},
        {2, {1, 2, 3, 2}, "Competitor 4 replays board set B in round 2"},
        {1, {28, 27, 28}, "Competitor 4 replays board set AB in round 3"},
    };
    for (const Case& c : cases) {
        cMovement& m = Make();
        MovementBuilder b(m);
        b.SetsPerRound(c.setsPerRound);
        for (int set : c.sets)
            b.Slot(1, {.set = set, .ns = 4, .ew = 1});
        // Pair 1 replays the same set from the EW seat, but the NS competitor is the one named.
        EXPECT_TRUE(ExpectError([&] { m.CheckValidity(); }, kUserError, c.refusal, kMovementSource));
    }
    // Empty seats and relays replay nothing.
    cMovement& m = Make();
    Build().Slot(1, {.set = 1, .ns = 1, .ew = 0}).Slot(1, {.set = 2, .ns = 2, .ew = 0});
    Build().Slot(2, {.set = 0, .ns = 3, .ew = 4}).Slot(2, {.set = 0, .ns = 3, .ew = 4});
    // A refusal is raised as an error and would fail the test, so the bare call is the check.
    m.CheckValidity();
}

TEST_F(QueriesTest, PlayerListAndHighestNumber)
{
    competition.SetUniqueNumbersAcrossSections(false);
    cMovement& m = Make();
    m.SetForcedMitchell(true);
    MovementBuilder b = Build();
    // The remainder of a negative number is negative in C++, so 7 is added before the second
    // remainder. Table 1 in round 3 gives -2, then 5, and so EW pair 6, on set 3.
    for (int r = 1; r <= 7; ++r)
        for (int t = 1; t <= 7; ++t)
            b.Slot(t, {.set = (t + r - 2) % 7 + 1, .ns = t, .ew = ((t - r) % 7 + 7) % 7 + 1});
    // Both sides use the numbers 1 to 7, so a forced Mitchell lists each direction separately.
    EXPECT_EQ(m.PlayerList(), "A1-7NS; 1-7EW");
    EXPECT_EQ(m.MaxPlayerNo(1, false), 7);
    EXPECT_EQ(Ints(m.PlayerNumberSet(2, false)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    cMovement& empty = Make();
    // Without a card the section letter is still shown when numbers repeat between sections, and
    // the highest number is 1, not 0.
    EXPECT_EQ(empty.PlayerList(), "A");
    EXPECT_EQ(empty.MaxPlayerNo(3, true), 1);
    competition.SetUniqueNumbersAcrossSections(true);
    EXPECT_EQ(empty.PlayerList(), "");
    EXPECT_TRUE(empty.PlayerNumberSet(3, false).IsEmpty());
}

TEST_F(QueriesTest, InvolvesCompetitor)
{
    cMovement& m = Make();
    MovementBuilder b = Build();
    Mitchell(b, 4, 4);
    EXPECT_TRUE(m.InvolvesCompetitor(3, false));
    EXPECT_FALSE(m.InvolvesCompetitor(9, false));
    // Eight pairs from 15 on are competitors 15 to 22, so 17 belongs to the movement and 3
    // doesn't.
    m.SetContiguousBlock(15);
    EXPECT_TRUE(m.InvolvesCompetitor(17, false));
    EXPECT_FALSE(m.InvolvesCompetitor(3, false)) << "outside the mapping";
    m.MissingPlayer(16, false, true);
    EXPECT_FALSE(m.InvolvesCompetitor(16, false));
    EXPECT_FALSE(m.PlayerNumberSet(3, true).Contains(16));
}

// ---- Board plays ----

TEST_F(QueriesTest, TablesSharingASetStartAtDifferentBoards)
{
    cMovement& m = Make();
    Build()
        .Slot(1, {.set = 1, .ns = 1, .ew = 3})
        .Slot(2, {.set = 1, .ns = 2, .ew = 4})
        .Slot(1, {.set = 2, .ns = 1, .ew = 4})
        .Slot(2, {.set = 2, .ns = 2, .ew = 3});
    m.BuildBoardSetGroups(8);
    ASSERT_EQ(RangeText(m), "N1S0 1-4, N2S0 5-8");
    EXPECT_EQ(Tables(m.GetBoardPlays(1, 0)), (std::vector<int>{1, 2}));
    // Two tables share the four boards: table 1 begins at board 1 and table 2 halfway, at board 3.
    // Board 3 is therefore played first at table 2. Barometer entry order drops this and lists the
    // tables by number.
    EXPECT_EQ(Tables(m.GetBoardPlays(3, 0)), (std::vector<int>{2, 1}));
    competition.BarometerEntryOrder = true;
    for (int board = 1; board <= 4; ++board)
        EXPECT_EQ(Tables(m.GetBoardPlays(board, 0)), (std::vector<int>{1, 2})) << board;
    EXPECT_TRUE(m.GetBoardPlays(1, 1).Plays.isEmpty()) << "another box";
}

TEST_F(QueriesTest, MissingRoundsDropTheLastRounds)
{
    cMovement& m = Make();
    MovementBuilder b = Build();
    Mitchell(b, 4, 4);
    m.BuildBoardSetGroups(8);
    // Set 1 is played at one table in each of the four rounds, giving four lines; leaving out the
    // last two rounds leaves two.
    EXPECT_EQ(m.SheetLineCount(1, 0), 4);
    m.MissingRounds = 2;
    EXPECT_EQ(m.SheetLineCount(1, 0), 2);
    EXPECT_EQ(m.ExpectedScores(1, 0), 2);
}

TEST_F(QueriesTest, TravellersLeaveOutMissingPairs)
{
    // Make has no scoring environment, so the movement is built here. It goes into the fixture's
    // list, which owns it, and movement is pointed at it so that Build fills this one.
    made.push_back(std::make_unique<cMovement>(ScoringContext()));
    movement = made.back().get();
    cMovement& m = *movement;
    MovementBuilder b = Build();
    Mitchell(b, 3, 3);  // set 1: table 1 round 1 (NS 1), table 3 round 2, table 2 round 3
    m.BuildBoardSetGroups(6);

    auto nsOf = [](const std::vector<ScoreLinePtr>& lines) {
        std::vector<int> numbers;
        for (const ScoreLinePtr& line : lines)
            numbers.push_back(line->NS());
        return numbers;
    };
    // With false as last argument the lines follow the rounds: NS 1, then 3, then 2. With true
    // they are sorted by NS number.
    EXPECT_EQ(nsOf(m.GetTravellerInfo(1, 0, false, false)), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(nsOf(m.GetTravellerInfo(1, 0, false, true)), (std::vector<int>{1, 2, 3}));
    const auto lines = m.GetTravellerInfo(1, 0, false, false);
    EXPECT_EQ(lines.front()->EW, 4);
    EXPECT_EQ(lines.front()->SessionNo, 1);

    b.Missing(3, false);
    // The sheet keeps a line for the play pair 3 misses, while the expected scores leave it out.
    // Passing true as third argument drops that line from the traveller too.
    EXPECT_EQ(m.SheetLineCount(1, 0), 3);
    EXPECT_EQ(m.ExpectedScores(1, 0), 2);
    EXPECT_EQ(nsOf(m.GetTravellerInfo(1, 0, true, true)), (std::vector<int>{1, 2}));
    EXPECT_FALSE(m.IncludesMissingPlayer(1, 0, 1));
    // Set 1 is at table 3 in round 2, where pair 3 should sit NS.
    EXPECT_TRUE(m.IncludesMissingPlayer(1, 0, 2));
    EXPECT_TRUE(m.IsValidRoundNo(1, 0, 3));
    EXPECT_FALSE(m.IsValidRoundNo(1, 0, 4));

    // A board in no set.
    EXPECT_EQ(m.SheetLineCount(99, 0), 0);
    EXPECT_EQ(m.ExpectedScores(99, 0), 0);
    EXPECT_TRUE(m.GetTravellerInfo(99, 0, false, false).empty());
    // A board in no set counts as including a missing player, so true doesn't prove that anyone is
    // marked.
    EXPECT_TRUE(m.IncludesMissingPlayer(99, 0, 1));
}

TEST_F(QueriesTest, TravellerKeepsTwoLinesWithOneNSNumber)
{
    made.push_back(std::make_unique<cMovement>(ScoringContext()));
    movement = made.back().get();
    cMovement& m = *movement;
    // The same set comes twice to table 1 with pair 1 NS both times. NS numbers may repeat on a
    // traveller, so sorting by them must not merge or drop lines.
    Build().Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 1, .ns = 1, .ew = 3});
    m.BuildBoardSetGroups(2);
    EXPECT_EQ(m.GetTravellerInfo(1, 0, false, true).size(), 2u);
    EXPECT_EQ(m.GetTravellerInfo(1, 0, false, false).size(), 2u);
}

TEST_F(QueriesTest, TravellerWithoutBoardsAndScoresIsRefused)
{
    cMovement& m = Make();
    Build().Slot(1, {.set = 1, .ns = 1, .ew = 2});
    m.BuildBoardSetGroups(2);
    // The card and its boards are complete; it is the scoring part of the context that Make leaves
    // out.
    const auto e = RaisedBy([&] { m.GetTravellerInfo(1, 0, false, false); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), err::ObjectNotSet);
}

TEST_F(QueriesTest, TableCardOfAnIndividualWithAMissingNorth)
{
    competition.SetFormat(true, false, 0, 0);
    cMovement& m = Make();
    Build().Slot(1, {.set = 1, .ns = 1, .ew = 2, .south = 3, .west = 4});
    int ns = 0, ew = 0, south = 0, west = 0;
    EXPECT_TRUE(m.GetTableCardInfo(1, 1, ns, ew, south, west));
    EXPECT_EQ((std::vector<int>{ns, ew, south, west}), (std::vector<int>{1, 2, 3, 4}));
    m.MissingPlayer(1, false, true);
    // False reports the missing North, but the other seats are still filled in, so callers can use
    // them.
    EXPECT_FALSE(m.GetTableCardInfo(1, 1, ns, ew, south, west));
    EXPECT_EQ(south, 3);
    EXPECT_TRUE(m.IsIndividual());
}

// ---- Boxes ----

TEST_F(QueriesTest, BoxesOfTablesAndCompetitors)
{
    cMovement& m = Make();
    MovementBuilder b = Build();
    // Tables 1 to 6 play from box 0 and tables 7 to 9 from box 1, with set numbers starting at 1
    // again in the second box. The next loop gives no box, and the tables keep the one they have.
    for (int t = 1; t <= 9; ++t)
        b.Slot(t, {.set = t <= 6 ? t : t - 6, .box = t <= 6 ? 0 : 1, .ns = t, .ew = t + 9});
    // Round 2: pair 7 stays in box 1; pair 2 moves to table 8.
    for (int t = 1; t <= 9; ++t)
        b.Slot(t, {.set = t <= 6 ? t % 6 + 1 : (t - 6) % 3 + 1, .ns = t == 8 ? 2 : t == 2 ? 8 : t, .ew = t + 9});
    EXPECT_EQ(m.MaxBoxNo(), 1);
    EXPECT_EQ(Ints(m.BoxesUsed()), (std::vector<int>{0, 1}));
    EXPECT_EQ(m.BoxNoAtTable(8), 1);
    // A table that isn't there answers box 0 and raises nothing, as does a pair that isn't in the
    // movement.
    EXPECT_EQ(m.BoxNoAtTable(10), 0);
    EXPECT_EQ(m.BoxPlayedBy(7, false), 1);
    EXPECT_EQ(m.BoxPlayedBy(2, false), 0) << "its lowest table's box";
    EXPECT_EQ(m.BoxPlayedBy(8, false), 0) << "table 2 comes before table 8";
    EXPECT_EQ(m.BoxPlayedBy(99, false), 0);
    // In round 2 tables 7, 8 and 9 play sets 2, 3 and 1, the same three sets as in round 1, and
    // each is listed once.
    EXPECT_EQ(Ints(m.BoardSetsUsedFromBox(1)), (std::vector<int>{1, 2, 3}));
}

TEST_F(QueriesTest, ForcedMitchellBoxLooksAtOneSide)
{
    cMovement& m = Make();
    m.SetForcedMitchell(true);
    // Competitor 3 is NS at table 1 with box 0 and, as another competitor, EW at table 2 with box
    // 1. Without the direction the first table would answer for both.
    Build().Slot(1, {.set = 1, .box = 0, .ns = 3, .ew = 1}).Slot(2, {.set = 1, .box = 1, .ns = 1, .ew = 3});
    EXPECT_EQ(m.BoxPlayedBy(3, false), 0);
    EXPECT_EQ(m.BoxPlayedBy(3, true), 1);
}

TEST_F(QueriesTest, MultipleBoxesAndBoxNumbers)
{
    cMovement& m = Make();
    m.SetBoardSetGroupsFromText("1;4;0;1-3;0;1");
    EXPECT_FALSE(m.UsesMultipleBoxes());
    cIntegerList boxes;
    m.AddBoxNos(boxes);
    EXPECT_EQ(Ints(boxes), (std::vector<int>{0}));

    // Only the fifth field differs from the text above: 2 in place of 0 brings in box 2 beside box
    // 0.
    m.SetBoardSetGroupsFromText("1;4;0;1-3;2;1");
    EXPECT_TRUE(m.UsesMultipleBoxes());
    // Emptied so that the second answer can't contain anything left from the first.
    boxes.Clear();
    m.AddBoxNos(boxes);
    EXPECT_EQ(Ints(boxes), (std::vector<int>{0, 2}));
}

TEST_F(QueriesTest, WhoDoesntPlayABoardSet)
{
    cMovement& m = TwoTables();
    // Pair 3 plays set 2 in both rounds, at table 2 and then at table 1, so set 1 never reaches
    // it.
    EXPECT_EQ(Numbers(m.WhoDoesntPlayBoardSet(1, 0)), (std::vector<int>{3}));
    EXPECT_TRUE(m.WhoDoesntPlayBoardSet(5, 0).isEmpty()) << "a set nobody plays";
    EXPECT_TRUE(m.WhoDoesntPlayBoardSet(1, 1).isEmpty()) << "another box";

    // The arguments are table and round. Set 2 is at table 1 in round 2, the last round, so nobody
    // needs it afterwards.
    EXPECT_TRUE(m.LastUseOfBoardSet(1, 2));
    EXPECT_FALSE(m.LastUseOfBoardSet(1, 1)) << "set 1 goes on to table 2";
    EXPECT_FALSE(m.LastUseOfBoardSet(1, 3)) << "beyond the table's rounds";
    EXPECT_FALSE(m.LastUseOfBoardSet(9, 1));

    // Table 2's boards from another box: its set 1 is not table 1's.
    MovementBuilder(m).Box(2, 1);
    EXPECT_TRUE(m.LastUseOfBoardSet(1, 1));
    EXPECT_TRUE(m.LastUseOfBoardSet(2, 1));
}

TEST_F(QueriesTest, ScoreSheetCardBoxes)
{
    cMovement& m = Make();
    // A score sheet card made for three sets still answers the box questions: everything lies in
    // box 0, and any other box has no sets.
    Build().ScoreSheet(3);
    EXPECT_EQ(Ints(m.BoxesUsed()), (std::vector<int>{0}));
    EXPECT_EQ(m.BoxPlayedBy(1, false), 0);
    EXPECT_EQ(m.MaxBoxNo(), 0);
    EXPECT_EQ(Ints(m.BoardSetsUsedFromBox(0)), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(m.BoardSetsUsedFromBox(1).IsEmpty());
}

}  // namespace
}  // namespace qm
