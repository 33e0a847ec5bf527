// The seating of a Swiss pairs section over real movements: what Initialise refuses,
// the pool, the sit-out and triple tables, the two kinds of proposal and the map
// that OK hands to the movement.
#include "tests/wizards/SwissFixture.h"

#include "program/competition/CompetitorMap.h"
#include "tests/support/CodePageNames.h"
#include "tests/support/MovementBuilder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <set>

namespace qm {
namespace {

TEST_F(SwissSeatingTest, InitialiseRefusesWhatCannotBeSeated)
{
    SwissMatch(1, 4);
    SwissSeating seating(*result, *competition);
    EXPECT_TRUE(ExpectError([&] { seating.Initialise(1, 1); }, kUserError,
                            QStringLiteral("Seat assignments cannot be set for session 1"),
                            QStringLiteral("frmSeatAssignments")));

    const QString contiguous = QStringLiteral("Table numbers must be contiguous and start at one for Swiss pairs");
    for (const std::vector<int>& tables : {std::vector<int>{2, 3, 4, 5}, std::vector<int>{1, 2, 4}}) {
        SCOPED_TRACE(::testing::PrintToString(tables));
        const std::shared_ptr<cMovement> m = NewMovement();
        MovementBuilder b(*m);
        b.SwissFlags(1);
        for (int t : tables)
            b.Slot(t, {.set = 1, .ns = 2 * t - 1, .ew = 2 * t});
        competition->SetMovement(1, 2, m);
        EXPECT_TRUE(ExpectError([&] { seating.Initialise(1, 2); }, kUserError, contiguous));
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
    EXPECT_TRUE(ExpectError([&] { seating.Initialise(1, 2); }, kUserError,
                            QStringLiteral("Not enough competitors to populate movement")));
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

// Twelve pairs after two rounds in which each met its neighbours in the ranking:
// seated in ranking order, every table would be a replay. The nearest-scores
// proposal keeps as near the ranking as it can without one, as the fewest-replays
// proposal does; where no order avoids a replay, it keeps the ranking order.
TEST_F(SwissSeatingTest, NearestScoresReplaysNoPairWhereAnotherOrderAvoidsIt)
{
    SwissMatch(1, 6);
    SwissMatch(2, 6);
    SwissMatch(3, 6);
    const std::vector<CompetitorPtr> pool = PoolOf(12);
    for (int i = 0; i < 12; i += 4) {
        const auto pair = [&](int k) -> cCompetitor& { return *pool[size_t(i + k)]; };
        Meet(pair(0), pair(1), 1, {1, 2, 3, 4, 5, 6});
        Meet(pair(2), pair(3), 1, {1, 2, 3, 4, 5, 6});
        Meet(pair(0), pair(2), 2, {1, 2, 3, 4, 5, 6});
        Meet(pair(1), pair(3), 2, {1, 2, 3, 4, 5, 6});
    }
    Rank(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const auto replays = [](SwissSeating& seating) {
        int found = 0;
        for (int r = 1; r <= seating.NumberOfTables(); ++r)
            if (seating.Pairing(r).RawReplayCount() > 0 || !seating.CellText(r, 3).isEmpty())
                ++found;
        return found;
    };
    for (const bool fewest : {true, false}) {
        SCOPED_TRACE(fewest ? "fewest replays" : "nearest scores");
        result->SetSwissAvoidRematches(fewest);
        SwissSeating seating(*result, *competition);
        seating.Initialise(1, 3);
        seating.ReseatFrom(1, 1);
        EXPECT_EQ(replays(seating), 0) << Grid(seating);
        if (!fewest)
            EXPECT_EQ(Grid(seating), "1v4 2v3 5v8 6v7 9v12 10v11");
    }

    // Four pairs that have all met: no order avoids a replay.
    SwissMatch(3, 2);
    Meet(*pool[0], *pool[3], 1, {6});
    Meet(*pool[1], *pool[2], 1, {6});
    Rank(2, {1, 2, 3, 4});
    result->SetSwissAvoidRematches(false);
    SwissSeating four(*result, *competition);
    four.Initialise(1, 3);
    four.ReseatFrom(1, 1);
    EXPECT_EQ(Grid(four), "1v2 3v4");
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
    EXPECT_TRUE(ExpectError([&] { seating.Initialise(1, 2); }, kUserError,
                            QStringLiteral("The missing pair must sit at the last table for Swiss seating")));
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

// A field of twelve pairs numbered across two sections of three tables, reseated for
// session 2 section after section, as the sections window does: section B's pool
// leaves out the pairs section A has just seated, on either priority, so that every
// pair of the field sits once.
TEST_F(SwissSeatingTest, ASecondSectionSeatsOnlyThePairsTheFirstHasNot)
{
    competition->SetUniqueNumbersAcrossSections(true);
    competition->MakeSureSectionExists(2, 2);
    Rank(1, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    for (const bool fewestReplays : {false, true}) {
        SCOPED_TRACE(fewestReplays ? "fewest replays" : "nearest scores");
        result->SetSwissAvoidRematches(fewestReplays);
        cMovement& a = SwissMatch(2, 3, false, 1);
        cMovement& b = SwissMatch(2, 3, false, 2);
        SwissSeating seating(*result, *competition);
        seating.Initialise(1, 2);
        seating.ReseatFrom(1, 1);
        a.ApplyCompetitorMapping(*seating.BuildCompetitorMap());
        seating.Initialise(2, 2);
        EXPECT_EQ(PoolNumbers(seating), (std::vector<int>{6, 5, 4, 3, 2, 1}));
        seating.ReseatFrom(1, 1);
        b.ApplyCompetitorMapping(*seating.BuildCompetitorMap());
        std::set<int> seated;
        for (const cMovement* m : {&a, &b})
            for (int t = 1; t <= 3; ++t)
                seated.insert({m->NSAtTable(t, 1, false), m->EWAtTable(t, 1, false)});
        EXPECT_EQ(seated, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
}

// The same field after a session in which its sections played different boards:
// pairs 7 and 8 met on section B's boards 7 to 12, then both rank for section A. Their
// meeting is read from the section they played it in, so the proposal knows of it.
TEST_F(SwissSeatingTest, AMeetingInAnotherSectionCountsAsAReplay)
{
    competition->SetUniqueNumbersAcrossSections(true);
    competition->MakeSureSectionExists(1, 2);
    competition->MakeSureSectionExists(2, 2);
    SwissMatch(1, 3, false, 1);
    cMovement& b = SwissMatch(1, 3, false, 2);
    b.SetContiguousBlock(7);
    b.SetFirstBoardNo(7);
    ASSERT_EQ(Pair(8)->SectionNo(1), 2);
    Meet(*Pair(7), *Pair(8), 1, {7, 8, 9, 10, 11, 12});
    SwissMatch(2, 3, false, 1);
    SwissMatch(2, 3, false, 2);
    Rank(1, {7, 8, 1, 2, 3, 4, 9, 10, 11, 12, 5, 6});
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 2);
    EXPECT_EQ(seating.GetReplayCount(Pair(7).get(), Pair(8).get()), 6);
    seating.ReseatFrom(1, 1);
    EXPECT_NE(Grid(seating).substr(0, 3), "7v8") << "the leaders are kept apart, as another order allows";
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(seating.Pairing(r).RawReplayCount(), 0) << r;
}

TEST_F(SwissSeatingTest, ARestartAtTheSitOutTablesEastWestSeatsNoOne)
{
    // Seven pairs at four tables in ranking order; the director puts pair 5 at the
    // sit-out table, which frees pair 7. The sit-out table has no East-West seat, so
    // pair 7 stays unseated rather than being put there.
    SwissMatch(1, 4);
    SwissMatch(2, 4).MissingPlayer(8, true, true);
    Rank(1, {1, 2, 3, 4, 5, 6, 7});
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 2);
    seating.ReseatFrom(1, 1);
    ASSERT_EQ(Grid(seating), "1v2 3v4 5v6 7vSit-out");

    seating.ChooseSeat(4, 1, Pair(5));
    const auto [table, seat] = SwissSeating::ChoiceRestart(4, 1);
    ASSERT_EQ(std::pair(table, seat), std::pair(4, 2));
    seating.ReseatFrom(table, seat);
    EXPECT_EQ(Grid(seating), "1v2 3v4 5v6 5vSit-out");
    EXPECT_FALSE(seating.Pairing(4).EWPair());
    EXPECT_EQ(Pair(7)->SwissSeatCode, kSwissNotYetSeated);
}

// Eight pairs ranked 1 to 8 for session 2, where 3 met 8 on four boards in session 1.
class SwissChoicesTest : public SwissSeatingTest {
protected:
    std::unique_ptr<SwissSeating> seating;

    void SetUp() override
    {
        SwissSeatingTest::SetUp();
        seating = std::make_unique<SwissSeating>(*result, *competition);
    }

    void SeatEight(bool fewestReplays = false)
    {
        result->SetSwissAvoidRematches(fewestReplays);
        SwissMatch(1, 4);
        SwissMatch(2, 4);
        Meet(*Pair(3), *Pair(8), 1, {1, 2, 3, 4});
        Rank(1, {1, 2, 3, 4, 5, 6, 7, 8});
        seating->Initialise(1, 2);
        seating->ReseatFrom(1, 1);
    }

    std::vector<int> ChoiceNumbers(int row, int column) const
    {
        std::vector<int> out;
        for (const CompetitorPtr& c : seating->ChoicesFor(row, column))
            out.push_back(c->SectionAndNumber);
        return out;
    }

    void Choose(int row, int column, int pair)
    {
        seating->ChooseSeat(row, column, Pair(pair));
        const auto [table, seat] = SwissSeating::ChoiceRestart(row, column);
        seating->ReseatFrom(table, seat);
    }
};

TEST_F(SwissChoicesTest, ChoicesOfferLaterSeatsWithTheBoardsAlreadyMet)
{
    SeatEight();
    ASSERT_EQ(Grid(*seating), "1v2 3v4 5v6 7v8");
    EXPECT_EQ(ChoiceNumbers(2, 1), (std::vector<int>{3, 4, 5, 6, 7, 8})) << "the pair in the seat first";
    EXPECT_EQ(ChoiceNumbers(2, 2), (std::vector<int>{4, 5, 6, 7, 8})) << "never a pair seated earlier";
    EXPECT_FALSE(seating->ChooseSeat(2, 2, Pair(4))) << "keeping the pair in the seat proposes nothing again";
    EXPECT_EQ(Grid(*seating), "1v2 3v4 5v6 7v8");
    EXPECT_EQ(seating->ChoiceText(2, 2, *Pair(8)), Pair(8)->IDAndName() + QStringLiteral(" (4)"));
    EXPECT_EQ(seating->ChoiceText(2, 2, *Pair(5)), Pair(5)->IDAndName() + QStringLiteral(" (0)"));
    EXPECT_EQ(seating->ChoiceText(2, 1, *Pair(8)), Pair(8)->IDAndName()) << "NS entries carry no count";

    // The sit-out pair is offered at every seat.
    cMovement& odd = SwissMatch(2, 4);
    odd.MissingPlayer(8, true, true);
    result->SetSwissAvoidRematches(true);
    Rank(1, {1, 2, 3, 4, 5, 6, 7});
    seating->Initialise(1, 2);
    seating->ReseatFrom(1, 1);
    const int sitOut = seating->Pairing(4).NSPair()->SectionAndNumber;
    const std::vector<int> first = ChoiceNumbers(1, 2);
    EXPECT_NE(std::find(first.begin(), first.end(), sitOut), first.end());
}

TEST_F(SwissChoicesTest, AChoiceKeepsTheSeatsAboveAndReseatsTheRestInRankingOrder)
{
    SeatEight();
    Choose(2, 1, 8);
    EXPECT_EQ(Grid(*seating), "1v2 8v4 3v5 6v7") << "8 meets the best pair it has not met";
    Choose(2, 2, 3);
    EXPECT_EQ(Grid(*seating), "1v2 8v3 4v5 6v7") << "unless the director chooses otherwise";
    EXPECT_EQ(seating->CellText(2, 3), QStringLiteral("4")) << "8 and 3 met on four boards";
    Choose(3, 2, 7);
    EXPECT_EQ(Grid(*seating), "1v2 8v3 4v7 5v6");
    EXPECT_EQ(seating->CellText(3, 3), QString());
    EXPECT_EQ(seating->CheckSeatedOnce(), QString());
}

TEST_F(SwissChoicesTest, AChoiceWithFewestReplaysKeepsTheSeatsAbove)
{
    SeatEight(true);
    const std::string before = Grid(*seating);
    const int chosen = ChoiceNumbers(3, 1).back();
    Choose(3, 1, chosen);
    const std::string after = Grid(*seating);
    EXPECT_EQ(after.substr(0, 8), before.substr(0, 8)) << after;
    EXPECT_EQ(seating->Pairing(3).NSPair()->SectionAndNumber, chosen) << after;
    EXPECT_EQ(seating->CheckSeatedOnce(), QString()) << after;

    const CompetitorPtr ns3 = seating->Pairing(3).NSPair();
    const CompetitorPtr ns4 = seating->Pairing(4).NSPair();
    Choose(3, 2, ns4->SectionAndNumber);
    EXPECT_EQ(seating->Pairing(3).NSPair(), ns3);
    EXPECT_EQ(seating->Pairing(3).EWPair(), ns4);
    EXPECT_EQ(seating->CheckSeatedOnce(), QString()) << Grid(*seating);
}

TEST_F(SwissChoicesTest, CheckSeatedOnceNamesTheFirstFault)
{
    SeatEight();
    EXPECT_EQ(seating->CheckSeatedOnce(), QString());
    // A choice not yet followed by its proposal leaves pair 5 at two tables.
    seating->ChooseSeat(1, 2, Pair(5));
    EXPECT_EQ(seating->CheckSeatedOnce(), QStringLiteral("Duplicated: ") + Pair(5)->IDAndName());
    seating->ReseatFrom(2, 1);
    EXPECT_EQ(seating->CheckSeatedOnce(), QString());
    // A proposal that could not be made.
    seating->LeaveEmptyFrom(3);
    EXPECT_EQ(seating->CheckSeatedOnce(), QStringLiteral("No competitor at Table 3"));
}

TEST_F(SwissSeatingTest, CheckSeatedOnceLeavesTheThirdPairOut)
{
    SwissMatch(2, 4, true);
    Rank(1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 2);
    seating.ReseatFrom(1, 1);
    ASSERT_EQ(seating.CheckSeatedOnce(), QString());
    seating.Pairing(4).SetThirdPair(Pair(1));
    EXPECT_EQ(seating.CheckSeatedOnce(), QString());
}

// The printed page is Windows-1252: a pair's name with every character the code page
// holds in bytes 80 to 9F is written as those bytes.
TEST_F(SwissSeatingTest, ThePrintedPageWritesTheCodePagesOwnCharactersAsItsBytes)
{
    SwissMatch(3, 4, true);
    Rank(2, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    Pair(1)->PairName = codepage::DifferingName();
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 3);
    seating.ReseatFrom(1, 1);
    const QByteArray page = seating.AssignmentsPage();
    EXPECT_TRUE(page.contains(codepage::DifferingNameBytes())) << page.toHex(' ').toStdString();
}

TEST_F(SwissSeatingTest, ThePrintedPageHoldsTheGridEscaped)
{
    SwissMatch(3, 4, true);
    Rank(2, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    Pair(1)->PairName = QStringLiteral("Smith & Jones <Jr>");
    Pair(2)->PairName = QStringLiteral("\u0141ukasz");
    SwissSeating seating(*result, *competition);
    seating.Initialise(1, 3);
    seating.ReseatFrom(1, 1);
    const QByteArray page = seating.AssignmentsPage();
    ASSERT_TRUE(page.endsWith("</table>\r\n</body>\r\n</html>\r\n"));
    const QList<QByteArray> lines = page.chopped(1).split('\n');
    for (const QByteArray& line : lines)
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
    const QList<QByteArray> head{"<html>",
                                 "<head>",
                                 " <title>Seat Assignments</title>",
                                 "</head>",
                                 "<body>",
                                 "<h3>Seat assignments for session 3</h3>",
                                 "<table border=1>",
                                 "<tr><th>Table</th><th>NS</th><th>EW</th><th>Played</th></tr>"};
    ASSERT_EQ(lines.size(), 8 + 5 * 5 + 3);
    for (int i = 0; i < head.size(); ++i)
        EXPECT_EQ(lines[i].chopped(1), head[i]) << i;
    for (int block = 0; block < 5; ++block) {
        const int at = 8 + 5 * block;
        EXPECT_EQ(lines[at].chopped(1), "<tr><th>" + QByteArray::number(block + 1) + "</th>");
        for (int c = 1; c <= 3; ++c)
            EXPECT_TRUE(lines[at + c].startsWith("    <td>") && lines[at + c].endsWith("</td>\r")) << at + c;
        EXPECT_EQ(lines[at + 4].chopped(1), "</tr>");
    }
    EXPECT_EQ(lines[8 + 20 + 1].chopped(1), "    <td>" + seating.CellText(5, 1).toLatin1() + "</td>")
        << "the third pair";
    EXPECT_EQ(lines[8 + 20 + 2].chopped(1), "    <td></td>");
    EXPECT_TRUE(page.contains("1: Smith &amp; Jones &lt;Jr&gt;"));
    EXPECT_TRUE(page.contains("&#321;ukasz"));

    // The page passes an HTML checker with warnings at most; names written raw fail it.
    const auto tidyExit = [](const QByteArray& html) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("page.htm")));
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
            return -1;
        file.close();
        QProcess tidy;
        tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), file.fileName()});
        tidy.waitForFinished();
        return tidy.exitStatus() == QProcess::NormalExit ? tidy.exitCode() : -1;
    };
    if (!QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty()) {
        EXPECT_EQ(tidyExit(page), 1);
        QByteArray raw = page;
        raw.replace("Smith &amp; Jones &lt;Jr&gt;", "Smith & Jones <Jr>");
        EXPECT_EQ(tidyExit(raw), 2);
    }

    // A sit-out table's East-West cell.
    SwissMatch(3, 4).MissingPlayer(8, true, true);
    Rank(2, {1, 2, 3, 4, 5, 6, 7});
    seating.Initialise(1, 3);
    seating.ReseatFrom(1, 1);
    const QList<QByteArray> sitOut = seating.AssignmentsPage().split('\n');
    EXPECT_EQ(sitOut[8 + 15 + 2], "    <td>Sit-out</td>\r");
}

// The triple table's pairs as proposed from the first seat.
struct SeatedTriple {
    CompetitorPtr ns, ew, third;
};

SeatedTriple ProposeWithTriple(SwissSeating& seating)
{
    seating.Initialise(1, 2);
    seating.ReseatFrom(1, 1);
    cSwissPairing& triple = seating.Pairing(4);
    return {triple.NSPair(), triple.EWPair(), triple.thirdPair()};
}

TEST_F(SwissSeatingTest, TheDirectorsChoiceAtTheTripleTableStays)
{
    NinePairsWithATriple();
    SwissSeating seating(*result, *competition);
    const auto [ns, ew, third] = ProposeWithTriple(seating);
    ASSERT_TRUE(ns && ew && third);
    const std::string above = Grid(seating).substr(0, 12);

    seating.ChooseSeat(4, 1, third);
    const auto [table, seat] = SwissSeating::ChoiceRestart(4, 1);
    seating.ReseatFrom(table, seat);
    EXPECT_EQ(seating.Pairing(4).NSPair(), third);
    const std::set<CompetitorPtr> others{seating.Pairing(4).EWPair(), seating.Pairing(4).thirdPair()};
    EXPECT_EQ(others, (std::set<CompetitorPtr>{ns, ew}));
    EXPECT_EQ(Grid(seating).substr(0, 12), above);
    EXPECT_EQ(seating.CellText(4, 1), third->IDAndName());
    EXPECT_EQ(seating.CheckSeatedOnce(), QString());
}

// The third pair's row is the last seat: a choice there changes the triple alone
// and leaves nothing to propose again.
TEST_F(SwissSeatingTest, AChoiceOfTheThirdPairChangesOnlyTheTriple)
{
    // Fewest replays: the triple is picked first, so its three pairs are offered; the
    // one chosen swaps seats with the third pair.
    NinePairsWithATriple();
    SwissSeating seating(*result, *competition);
    const auto [ns, ew, third] = ProposeWithTriple(seating);
    ASSERT_TRUE(ns && ew && third);
    ASSERT_TRUE(seating.IsThirdPairRow(5));
    const std::vector<CompetitorPtr> choices = seating.ChoicesFor(5, 1);
    const std::set<CompetitorPtr> offered(choices.begin(), choices.end());
    EXPECT_EQ(offered, (std::set<CompetitorPtr>{ns, ew, third}));
    const std::string above = Grid(seating).substr(0, 11);

    EXPECT_FALSE(seating.ChooseSeat(5, 1, ns)) << "nothing below the third pair to propose again";
    EXPECT_EQ(seating.Pairing(4).thirdPair(), ns);
    EXPECT_EQ(seating.Pairing(4).NSPair(), third);
    EXPECT_EQ(seating.Pairing(4).EWPair(), ew);
    EXPECT_EQ(seating.CellText(5, 1), ns->IDAndName());
    EXPECT_EQ(seating.CellText(4, 1), third->IDAndName());
    EXPECT_EQ(Grid(seating).substr(0, 11), above);
    EXPECT_EQ(seating.CheckSeatedOnce(), QString());
    const std::shared_ptr<cCompetitorMap> map = seating.BuildCompetitorMap();
    const cMovement& movement = *std::dynamic_pointer_cast<cMovement>(competition->GetMovement(1, 2));
    const cCompetitorID thirdSeat(movement.SwissTriplesPair(false), false, false);
    const cCompetitorID* mapped = map->MappingFor(thirdSeat);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped->SectionAndNumber(), ns->SectionAndNumber) << "the map follows the grid";

    // Ranking order with a pair more than the movement seats: it alone is offered, and
    // the third pair it replaces sits nowhere.
    result->SetSwissAvoidRematches(false);
    Rank(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    seating.Initialise(1, 2);
    seating.ReseatFrom(1, 1);
    ASSERT_EQ(Grid(seating), "1v2 3v4 5v6 7v8 9v-");
    EXPECT_EQ(PoolNumbers(seating).back(), 10);
    const std::vector<CompetitorPtr> spare = seating.ChoicesFor(5, 1);
    ASSERT_EQ(spare.size(), 2u) << "pair 9 in the seat and pair 10";
    EXPECT_EQ(spare.front(), Pair(9));
    EXPECT_FALSE(seating.ChooseSeat(5, 1, spare.back()));
    EXPECT_EQ(Grid(seating), "1v2 3v4 5v6 7v8 10v-");
    EXPECT_EQ(Pair(9)->SwissSeatCode, kSwissNotYetSeated);
    EXPECT_EQ(seating.CheckSeatedOnce(), QString());
}

}  // namespace
}  // namespace qm
