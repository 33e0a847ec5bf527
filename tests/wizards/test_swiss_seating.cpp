// The seating of a Swiss pairs section over real movements: what Initialise refuses,
// the pool, the sit-out and triple tables, the two kinds of proposal and the map
// that OK hands to the movement.
#include "tests/wizards/SwissFixture.h"

#include "program/competition/CompetitorMap.h"
#include "tests/support/MovementBuilder.h"

namespace qm {
namespace {

TEST_F(SwissSeatingTest, InitialiseRefusesWhatCannotBeSeated)
{
    SwissMatch(1, 4);
    SwissSeating seating(*result, *competition);
    ExpectError([&] { seating.Initialise(1, 1); }, kUserError,
                QStringLiteral("Seat assignments cannot be set for session 1"), QStringLiteral("frmSeatAssignments"));

    const QString contiguous = QStringLiteral("Table numbers must be contiguous and start at one for Swiss pairs");
    for (const std::vector<int>& tables : {std::vector<int>{2, 3, 4, 5}, std::vector<int>{1, 2, 4}}) {
        const std::shared_ptr<cMovement> m = NewMovement();
        MovementBuilder b(*m);
        b.SwissFlags(1);
        for (int t : tables)
            b.Slot(t, {.set = 1, .ns = 2 * t - 1, .ew = 2 * t});
        competition->SetMovement(1, 2, m);
        ExpectError([&] { seating.Initialise(1, 2); }, kUserError, contiguous);
    }

    // Two ranked pairs for eight seats: the movement's other competitors follow them.
    SwissMatch(2, 4);
    Rank(1, {1, 2});
    seating.Initialise(1, 2);
    EXPECT_EQ(PoolNumbers(seating), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "unranked pairs come last";

    // Two tables whose movement names only pairs 1 and 2.
    const std::shared_ptr<cMovement> small = NewMovement();
    MovementBuilder(*small).SwissFlags(1).Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(2, {.set = 1, .ns = 1, .ew = 2});
    competition->SetMovement(1, 2, small);
    ExpectError([&] { seating.Initialise(1, 2); }, kUserError,
                QStringLiteral("Not enough competitors to populate movement"));
}

TEST_F(SwissSeatingTest, PoolFollowsTheRankingAndCaptionNamesSessionAndSection)
{
    SwissMatch(2, 4);
    Rank(1, {5, 3, 8, 1, 2, 7, 4, 6});
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 2);
    EXPECT_EQ(PoolNumbers(seating), (std::vector<int>{5, 3, 8, 1, 2, 7, 4, 6}));
    EXPECT_EQ(seating.Caption(), QStringLiteral("Seat assignments in 2nd Session"));
    EXPECT_EQ(Grid(seating), "1v2 3v4 5v6 7v8") << "the grid starts as the movement seats it";

    competition->MakeSureSectionExists(3, 2);
    SwissMatch(3, 4, false, 2);
    Rank(2, {1});
    SwissSeating second(*result, *competition);
    second.Initialise(2, 3);
    EXPECT_EQ(second.Caption(), QStringLiteral("Seat assignments in 3rd Session, section B"));
}

TEST_F(SwissSeatingTest, RankingOrderSeatsNeighbours)
{
    SwissMatch(2, 4);
    Rank(1, {1, 2, 3, 4, 5, 6, 7, 8});
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 2);
    seating.ReseatFrom(1, 1);
    EXPECT_EQ(Grid(seating), "1v2 3v4 5v6 7v8");
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(seating.CellText(r, 3), QString()) << r;

    // Seven pairs at four tables: the seventh sits out at the last.
    cMovement& odd = SwissMatch(2, 4);
    odd.MissingPlayer(8, true, true);
    Rank(1, {1, 2, 3, 4, 5, 6, 7});
    seating.Initialise(1, 2);
    seating.ReseatFrom(1, 1);
    EXPECT_EQ(Grid(seating), "1v2 3v4 5v6 7vSit-out");
    EXPECT_EQ(seating.SpecialTable(), 4);
    EXPECT_EQ(seating.NumberOfStandardTables(), 3);
}

TEST_F(SwissSeatingTest, FewestReplaysPicksWhoSitsOutAndTheTriple)
{
    result->SetSwissAvoidRematches(true);
    // Session 1: pair 7 sat out; the others met their neighbours.
    cMovement& first = SwissMatch(1, 4);
    first.MissingPlayer(8, true, true);
    cMovement& second = SwissMatch(2, 4);
    second.MissingPlayer(8, true, true);
    Rank(1, {1, 2, 3, 4, 5, 6, 7});
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 2);
    seating.ReseatFrom(1, 1);
    EXPECT_EQ(seating.Replays().Replays(QStringLiteral("R7V0")), 6);
    EXPECT_EQ(seating.CellText(4, 1).section(u':', 0), QStringLiteral("6"))
        << "the lowest-ranked pair that never sat out";
    EXPECT_EQ(seating.CellText(4, 2), QStringLiteral("Sit-out"));

    // Opened again, and for a later session: the sit-outs are counted once.
    SwissMatch(3, 4).MissingPlayer(8, true, true);
    Rank(2, {1, 2, 3, 4, 5, 6, 7});
    seating.Initialise(1, 2);
    seating.Initialise(1, 3);
    const int afterBoth = seating.Pool()[6]->SwissSitOutCount;
    SwissSeating alone(*result, *competition);
    alone.Initialise(1, 3);
    EXPECT_EQ(alone.Pool()[6]->SwissSitOutCount, afterBoth);
    EXPECT_EQ(afterBoth, 12) << "pair 7 sat out 6 boards in each session";
}

TEST_F(SwissSeatingTest, TripleGoesToThoseWhoSatOutLeast)
{
    result->SetSwissAvoidRematches(true);
    cMovement& first = SwissMatch(1, 5);
    first.MissingPlayer(10, true, true);
    SwissMatch(2, 4, true);
    Rank(1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 2);
    ASSERT_EQ(seating.Pool()[8]->SwissSitOutCount, 6) << "only pair 9 sat out";
    seating.ReseatFrom(1, 1);
    EXPECT_EQ(seating.SpecialTable(), 4);
    const cSwissPairing& triple = seating.Pairing(4);
    EXPECT_EQ(triple.NSPair()->SectionAndNumber, 6);
    EXPECT_EQ(triple.EWPair()->SectionAndNumber, 8);
    EXPECT_EQ(triple.thirdPair()->SectionAndNumber, 7);
    EXPECT_EQ(seating.CellText(5, 0), QStringLiteral("3rd Pair"));
    EXPECT_EQ(seating.CellText(5, 1).section(u':', 0), QStringLiteral("7"));
}

TEST_F(SwissSeatingTest, AMissingPairAwayFromTheLastTableIsRefused)
{
    SwissMatch(2, 4).MissingPlayer(2, true, true);
    Rank(1, {1, 3, 4, 5, 6, 7, 8});
    SwissSeating seating(*result, *competition);
    ExpectError([&] { seating.Initialise(1, 2); }, kUserError,
                QStringLiteral("The missing pair must sit at the last table for Swiss seating"));
}

TEST_F(SwissSeatingTest, TheMapSeatsTheProposal)
{
    cMovement& m = SwissMatch(2, 4);
    Rank(1, {8, 7, 6, 5, 4, 3, 2, 1});
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 2);
    seating.ReseatFrom(1, 1);
    ASSERT_EQ(Grid(seating), "8v7 6v5 4v3 2v1");
    m.ApplyCompetitorMapping(*seating.BuildCompetitorMap());
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(m.NSAtTable(t, 1, false), 10 - 2 * t) << t;
        EXPECT_EQ(m.EWAtTable(t, 1, false), 9 - 2 * t) << t;
    }
}

}  // namespace
}  // namespace qm
