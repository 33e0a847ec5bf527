// A movement change applied to the results: names, ids and the players' numbers
// follow each old pair to its new number, and the lines of real boards and the
// director's adjustments are renumbered.
#include "program/competition/CompetitorMap.h"
#include "program/scoring/Adjustments.h"
#include "tests/scoring/DriverFixture.h"

#include <utility>
#include <vector>

namespace qm {
namespace {

// Four named pairs and three score lines are set up, a map of old to new numbers is applied to the
// container, and the outcome is read back through Names and Lines. The map starts with each pair
// keeping its number, and a test then forces only the moves it is about, so whatever it does not
// mention must come out unchanged. The adjustments list is handed to the container as a service,
// so that ProcessMapping renumbers it in the same call.
class ProcessMappingTest : public DriverFixture {
protected:
    ProcessMappingTest()
    {
        result.services().adjustments = &directorAdjustments;
        movement = FakeMovement::Pairs(1, 2);  // 1 v 2 and 3 v 4
        movement->competition = &competition;
        competition.SetMovement(1, 1, movement);
        // Every value is derived from the pair's number, so it shows where it came from wherever
        // it ends up: pair 3 has the ids 31 and 32, the names North 3 and South 3, and NAT31 and
        // NAT32.
        for (int n = 1; n <= 4; ++n) {
            std::optional<cIdentity> identity = cIdentity{.Player1ID = 10 * n + 1,
                                                          .Player2ID = 10 * n + 2,
                                                          .Player1Name = QStringLiteral("North %1").arg(n),
                                                          .Player2Name = QStringLiteral("South %1").arg(n),
                                                          .PartnershipName = QStringLiteral("Pair %1").arg(n)};
            const CompetitorPtr pair = result.MakeSureCompetitorExists(n, false);
            pair->SetIdentity(identity);
            // Typed national numbers: the store is never asked for them.
            pair->SetEBUNumber(false, QStringLiteral("NAT%1").arg(10 * n + 1));
            pair->SetEBUNumber(true, QStringLiteral("NAT%1").arg(10 * n + 2));
        }
        // Only pair 1 gets an unusual rate flag and stratum. Finding them at another number, with
        // the usual values back at number 1, proves that they moved and were not merely copied.
        result.GetCompetitor(1, false)->RatePlayer2 = false;
        result.GetCompetitor(1, false)->Player1Stratum = 3;
        // Pairs 1 and 2 meet on both boards and 3 and 4 on board 1 only, so a test can see that
        // renumbering goes beyond the first board.
        Add(Board(1), 1, 2, 420);
        Add(Board(1), 3, 4, 450);
        Add(Board(2), 1, 2, 100);
    }

    // The identity map with the given moves forced, applied to the results.
    void Apply(const std::vector<std::pair<int, int>>& moves)
    {
        // All moves are put in the map before it is applied once. Applied one after another, 1 to
        // 2 followed by 2 to 1 would bring both pairs to number 1 instead of exchanging them.
        cCompetitorMap map(competition);
        map.Initialise(*movement, 1, true);
        for (const auto& [from, to] : moves)
            map.ForceMapping(cCompetitorID(from, false, false), cCompetitorID(to, false, false));
        result.ProcessMapping(map);
    }

    // The pair name each competitor 1..5 holds ("-" for no competitor).
    std::vector<QString> Names() const
    {
        // Number 5 is included although the set-up never makes it: a mapping may create it. An
        // empty name means that the competitor exists but is blank, which is different from "-".
        std::vector<QString> names;
        for (int n = 1; n <= 5; ++n) {
            const CompetitorPtr c = result.GetCompetitor(n, false);
            names.push_back(c ? c->Identity().PartnershipName : QStringLiteral("-"));
        }
        return names;
    }

    std::vector<std::pair<int, int>> Lines(int boardNo)
    {
        // Seats are kept apart, North-South first, so a renumbered line also shows that nobody
        // changed direction.
        std::vector<std::pair<int, int>> lines;
        cBoard& board = Board(boardNo);
        for (int i = 1; i <= board.ScoreLines(); ++i)
            lines.emplace_back(board.ScoreLine(i)->NS(), board.ScoreLine(i)->EW);
        return lines;
    }

    std::shared_ptr<FakeMovement> movement;
    // Built over the fixture's container, which belongs to the base class and therefore exists
    // before this member is initialised.
    cAdjustments directorAdjustments{result};
};

const QString p1 = QStringLiteral("Pair 1"), p2 = QStringLiteral("Pair 2"), p3 = QStringLiteral("Pair 3"),
              p4 = QStringLiteral("Pair 4"), unnamed = QString(), absent = QStringLiteral("-");

TEST_F(ProcessMappingTest, ASwapExchangesNamesAndLines)
{
    Apply({{1, 2}, {2, 1}});
    EXPECT_EQ(Names(), (std::vector<QString>{p2, p1, p3, p4, absent}));
    EXPECT_EQ(Lines(1), (std::vector<std::pair<int, int>>{{2, 1}, {3, 4}}));
}

TEST_F(ProcessMappingTest, ARotationGivesEachNewNumberTheNamesOfThePairThatMovedThere)
{
    // Pair 3's name lands at 1, pair 1's at 2 and pair 2's at 3. Names written straight over one
    // another would lose one of them in such a cycle. The lines follow: 1 against 2 turns into 2
    // against 3, and 3 against 4 into 1 against 4.
    Apply({{1, 2}, {2, 3}, {3, 1}});
    EXPECT_EQ(Names(), (std::vector<QString>{p3, p1, p2, p4, absent}));
    EXPECT_EQ(Lines(1), (std::vector<std::pair<int, int>>{{2, 3}, {1, 4}}));
}

TEST_F(ProcessMappingTest, ANumberNoOldPairHeldIsMadeAndTheOldOneLeftUnnamed)
{
    // Number 1 stays in the pool without a name, since nobody moves into it, while competitor 5 is
    // made to receive pair 1.
    Apply({{1, 5}});
    EXPECT_EQ(Names(), (std::vector<QString>{unnamed, p2, p3, p4, p1}));
    EXPECT_EQ(Lines(1), (std::vector<std::pair<int, int>>{{5, 2}, {3, 4}}));
}

TEST_F(ProcessMappingTest, IdsAndPlayerNamesMoveWithThePair)
{
    Apply({{1, 2}, {2, 1}});
    const cIdentity two = result.GetCompetitor(2, false)->Identity();
    // 11 is 10 x 1 + 1, the first player of the old pair 1.
    EXPECT_EQ(two.Player1ID, 11);
    EXPECT_EQ(two.Player2ID, 12);
    EXPECT_EQ(two.Player1Name, "North 1");
    EXPECT_EQ(two.Player2Name, "South 1");
    EXPECT_EQ(Lines(2), (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(ProcessMappingTest, NationalNumbersRateFlagsAndStrataMoveWithThePlayers)
{
    // A swap and a move to an unused number in one map: 1 and 2 trade details, while 3 has nobody
    // coming in and must end up blank.
    Apply({{1, 2}, {2, 1}, {3, 5}});
    const CompetitorPtr two = result.GetCompetitor(2, false);
    EXPECT_EQ(two->EBUNumber(false), QStringLiteral("NAT11"));
    EXPECT_EQ(two->EBUNumber(true), QStringLiteral("NAT12"));
    EXPECT_FALSE(two->RatePlayer2);
    EXPECT_EQ(two->Player1Stratum, 3);
    const CompetitorPtr one = result.GetCompetitor(1, false);
    EXPECT_EQ(one->Player1NationalNumber, QStringLiteral("NAT21"));
    EXPECT_TRUE(one->RatePlayer2);
    EXPECT_EQ(one->Player1Stratum, 0);
    EXPECT_EQ(result.GetCompetitor(5, false)->Player2NationalNumber, QStringLiteral("NAT32"));
    EXPECT_EQ(result.GetCompetitor(3, false)->Player1NationalNumber, QString()) << "the number left behind is blank";
}

TEST_F(ProcessMappingTest, TheDirectorsAdjustmentsFollowThePairsAndGoWithAnUnplacedOne)
{
    cAdjustments& list = directorAdjustments;
    // Adjustments for pairs 1, 3 and 4 cover the three outcomes: one follows its pair to a new
    // number, one goes, and one stays as it is.
    list.AddOrUpdate(-1, adjustkind::kTotal, *result.GetCompetitor(1, false), false, 0, 1, 2.5, QStringLiteral("a"));
    list.AddOrUpdate(-1, adjustkind::kOverrule, *result.GetCompetitor(3, false), false, 1, 1, 60, QStringLiteral("b"));
    list.AddOrUpdate(-1, adjustkind::kTotal, *result.GetCompetitor(4, false), false, 0, 1, -1, QStringLiteral("c"));
    // Apply takes only moves from number to number, so the map is built by hand here to leave a
    // pair without a place.
    cCompetitorMap map(competition);
    map.Initialise(*movement, 1, true);
    map.ForceMapping(cCompetitorID(1, false, false), cCompetitorID(2, false, false));
    map.ForceMapping(cCompetitorID(2, false, false), cCompetitorID(1, false, false));
    // An empty target means that the old pair gets no new number at all.
    std::optional<cCompetitorID> nobody;
    map.ForceMapping(cCompetitorID(3, false, false), nobody);
    result.ProcessMapping(map);
    // The entry for pair 3 is removed and the list closes up: pair 4's entry, which was third, is
    // now second and keeps its number 4.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Adjustment(1)->SectionAndNumber, 2);
    EXPECT_EQ(list.Adjustment(1)->Reason, QStringLiteral("a"));
    EXPECT_EQ(list.Adjustment(2)->SectionAndNumber, 4);
}

TEST_F(ProcessMappingTest, AnUnmappedPairLosesItsLines)
{
    cCompetitorMap map(competition);
    map.Initialise(*movement, 1, true);
    std::optional<cCompetitorID> nobody;
    map.ForceMapping(cCompetitorID(3, false, false), nobody);
    result.ProcessMapping(map);
    EXPECT_EQ(Lines(1), (std::vector<std::pair<int, int>>{{1, 2}}));
    // Index 2 is pair number 3. The competitor is still in the pool with a blank name; otherwise
    // the entry would be "-".
    EXPECT_EQ(Names()[2], QString());
}

}  // namespace
}  // namespace qm
