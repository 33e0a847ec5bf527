// The competitor map: candidates and their weights, forced mappings, the greedy
// settling with spare numbers, and its refusals.
#include "program/competition/CompetitorMap.h"
#include "tests/competition/CompetitionFixture.h"

#include <utility>
#include <vector>

namespace qm {
namespace {

// Checks how a competitor map turns weighted claims into a mapping from old pairs to new numbers.
// The settling tests initialise a map from a fake movement, add claims with AddPossibilityFor and
// then call Finalise, after which the outcome is read back old to new. Claims belong between those
// two calls: Initialise makes the old competitors known, and Finalise decides who gets which
// number. The mapping record of a single competitor is also tested alone, without a map.
class CompetitorMapTest : public CompetitionTest {
protected:
    void SetUp() override { Make(); }

    // Pairs 1..pairs seated North-South against the next one, in one round.
    std::shared_ptr<FakeMovement> Movement(int pairs, bool forcedMitchell = false)
    {
        std::vector<FakeSeating> seating;
        // With two winners both sides are numbered alike, so 3 pairs make the tables 1-1, 2-2 and
        // 3-3.
        if (forcedMitchell) {
            for (int t = 1; t <= pairs; ++t)
                seating.push_back({t, 1, t, t, 1, 2});
        } else {
            // Here 4 pairs make the tables 1-2 and 3-4. An odd count loses its last pair, as half
            // a table is not seated.
            for (int t = 1; 2 * t <= pairs; ++t)
                seating.push_back({t, 1, 2 * t - 1, 2 * t, 1, 2});
        }
        auto movement = std::make_shared<FakeMovement>(QStringLiteral("Old"), std::move(seating));
        movement->competition = competition.get();
        movement->forcedMitchell = forcedMitchell;
        return movement;
    }

    // Uses the competition's present setting, so SetForcedMitchell has to come before the first id
    // is made.
    cCompetitorID Id(int number, bool ew = false) const
    {
        return cCompetitorID(number, ew, competition->ForcedMitchell());
    }

    // Old number -> new number, North-South and then East-West in the map's order.
    std::vector<std::pair<int, int>> Mapped(const cCompetitorMap& map) const
    {
        // Holds numbers without directions, and -1 where the map has no entry; the two-winner test
        // therefore reads the map in its own way.
        std::vector<std::pair<int, int>> out;
        for (const cCompetitorID& id : map.Competitors) {
            const cCompetitorID* m = map.MappingFor(id);
            out.emplace_back(id.SectionAndNumber(), m ? m->SectionAndNumber() : -1);
        }
        return out;
    }
};

TEST_F(CompetitorMapTest, FinaliseSettlesOnTheHeaviestCandidatesAndSpareNumbers)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> proposals;  // old -> new, weak
        std::vector<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases{
        {"no proposals: the identity", {}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"a swap", {{1, 2}, {2, 1}}, {{1, 2}, {2, 1}, {3, 3}, {4, 4}}},
        {"one claim: the loser takes the spare", {{1, 2}}, {{1, 2}, {2, 1}, {3, 3}, {4, 4}}},
        {"a rotation", {{1, 2}, {2, 3}, {3, 1}}, {{1, 2}, {2, 3}, {3, 1}, {4, 4}}},
        {"a claim on a number beyond the old: spares skip it", {{1, 5}, {2, 1}}, {{1, 5}, {2, 1}, {3, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each case, so claims do not pile up from one case to the next.
        cCompetitorMap map(*competition);
        map.Initialise(*Movement(4), 1, false);
        for (const auto& [from, to] : c.proposals)
            map.AddPossibilityFor(Id(from), Id(to), false);
        // With the single claim of 1 on 2, the claim outweighs pair 2's own identity, and pair 2
        // is left with 1. In the last case no pair loses a number it still wanted, so 2 simply
        // stays unused.
        map.Finalise();
        EXPECT_EQ(Mapped(map), c.expected);
    }
}

TEST_F(CompetitorMapTest, AClaimedNumberLeavesItsOwnerTheLowestFreeNumber)
{
    // Pairs 1 and 3 both lose their numbers; the spares run upward from the
    // section's first number, skipping every number chosen.
    cCompetitorMap map(*competition);
    map.Initialise(*Movement(4), 1, false);
    map.AddPossibilityFor(Id(2), Id(1), true);
    map.AddPossibilityFor(Id(4), Id(3), true);
    // Pair 2 has claimed number 1, but a claim is not yet a mapping; that comes with Finalise.
    EXPECT_FALSE(map.AlreadyMapsTo(1, false));
    map.Finalise();
    // Numbers 1 and 3 are taken, so the free ones are 2 and 4: pair 1 gets 2 and pair 3 gets 4.
    EXPECT_EQ(Mapped(map), (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 4}, {4, 3}}));
    EXPECT_TRUE(map.AlreadyMapsTo(4, false));
    EXPECT_FALSE(map.AlreadyMapsTo(5, false));
}

// With numbers running on across sections, a later section's spare numbers are its
// own: a pair of section B that loses its number takes B's lowest free number, never
// section A's pair 1.
TEST_F(CompetitorMapTest, ALaterSectionsSparesAreItsOwnNumbers)
{
    // The rest has meaning only while numbers run on from section to section, so the test stops
    // here if they do not.
    ASSERT_TRUE(competition->UniqueNumbersAcrossSections());
    auto sectionB = FakeMovement::Pairs(9, 2);  // pairs 9 to 12
    sectionB->competition = competition.get();
    cCompetitorMap map(*competition);
    map.Initialise(*sectionB, 2, false);
    // Pair 10 loses its number to pair 9 and must get 9, the lowest number free in section B.
    map.AddPossibilityFor(Id(9), Id(10), false);
    map.Finalise();
    EXPECT_EQ(Mapped(map), (std::vector<std::pair<int, int>>{{9, 10}, {10, 9}, {11, 11}, {12, 12}}));
}

TEST_F(CompetitorMapTest, IdentityFirstAndForcedMappingsAreKept)
{
    cCompetitorMap map(*competition);
    // With true as the last argument the identity wins even against the strong claim added next.
    map.Initialise(*Movement(4), 1, true);
    map.AddPossibilityFor(Id(1), Id(2), true);
    map.Finalise();
    EXPECT_EQ(Mapped(map), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    std::optional<cCompetitorID> none;
    // Pair 5 is not in the movement, yet forcing gives it an entry. The empty target is taken by
    // reference and comes back as number 0, which stands for nobody.
    map.ForceMapping(Id(5), none);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->SectionAndNumber(), 0);
    ASSERT_NE(map.MappingFor(Id(5)), nullptr);
    EXPECT_EQ(map.MappingFor(Id(5))->SectionAndNumber(), 0);
    EXPECT_FALSE(map.MappingFor(Id(5))->EW());
}

TEST_F(CompetitorMapTest, ForcedMitchellMapsEachDirectionApart)
{
    // Has to precede Initialise and the first Id, as both depend on the setting.
    competition->SetForcedMitchell(true);
    cCompetitorMap map(*competition);
    map.Initialise(*Movement(3, true), 1, false);
    ASSERT_TRUE(map.SeparateDirections());
    // Pair 1 of each direction claims number 3 of its own direction: each 3 takes
    // the spare 1 of its own direction.
    map.AddPossibilityFor(Id(1), Id(3), true);
    map.AddPossibilityFor(Id(1, true), Id(3, true), true);
    map.Finalise();
    // Gives the direction with the number, so a pair sent to the right number on the wrong side
    // would be caught.
    auto at = [&](int number, bool ew) {
        const cCompetitorID* m = map.MappingFor(Id(number, ew));
        return m ? std::pair(m->SectionAndNumber(), m->EW()) : std::pair(-1, false);
    };
    for (const bool ew : {false, true}) {
        SCOPED_TRACE(ew ? "East-West" : "North-South");
        EXPECT_EQ(at(1, ew), std::pair(3, ew));
        EXPECT_EQ(at(2, ew), std::pair(2, ew));
        EXPECT_EQ(at(3, ew), std::pair(1, ew));
    }

    // A forced mapping across directions is refused and changes nothing.
    EXPECT_TRUE(ExpectError([&] { map.ForceMapping(Id(1), Id(4, true)); }, kUserError,
                            "You cannot map a competitor into a different seat in a two winner Mitchell",
                            QStringLiteral("CCompetitorMap")));
    // The mapping settled before the refused call must still stand.
    EXPECT_EQ(at(1, false), std::pair(3, false));
}

TEST_F(CompetitorMapTest, ProposalsAccumulateAndUnknownCompetitorsAreRefused)
{
    cCompetitorMap map(*competition);
    map.Initialise(*Movement(4), 1, false);
    map.AddPossibilityFor(Id(3), Id(4), false);
    // Repeating a claim adds weight to the same candidate and makes no second one, so the list
    // stays at two: itself with 1 and number 4 with 4.
    map.AddPossibilityFor(Id(3), Id(4), false);
    const cMapping* three = map.Find(Id(3));
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->Possibilities().size(), 2u);
    EXPECT_EQ(three->Possibilities()[0].weight, 1);  // itself
    EXPECT_EQ(three->Possibilities()[1].weight, 4);
    EXPECT_EQ(three->BiggestWeighting(), 4);
    EXPECT_EQ(three->Best()->CompID.SectionAndNumber(), 4);

    EXPECT_TRUE(ExpectError([&] { map.AddPossibilityFor(Id(9), Id(1), true); }, kUserError,
                            "9 not found in old movement", kCompetitorMapSource));
    // The refusal must not leave an empty entry for pair 9 behind.
    EXPECT_EQ(map.Find(Id(9)), nullptr);
}

TEST_F(CompetitorMapTest, RemovingTheBestFallsBackToTheFirstHeaviest)
{
    cMapping mapping(false);
    mapping.AddPossibility(1, false, 1);
    mapping.AddPossibility(2, false, 3);
    mapping.AddPossibility(3, false, 3);  // equal: the earlier best stays
    EXPECT_EQ(mapping.Best()->CompID.SectionAndNumber(), 2);
    // Leaves 1 with weight 1 and 3 with weight 3, so the best has to be worked out anew.
    mapping.RemovePossibility(2, false);
    EXPECT_EQ(mapping.Best()->CompID.SectionAndNumber(), 3);
    mapping.RemovePossibility(7, false);  // not a candidate: ignored
    mapping.RemovePossibility(3, false);
    mapping.RemovePossibility(1, false);
    EXPECT_EQ(mapping.Best(), nullptr);
    EXPECT_EQ(mapping.BiggestWeighting(), 0);

    cMapping heavy(false);
    // 32767 is the largest signed 16-bit value; one more must raise an error and not wrap round to
    // a negative weight.
    heavy.AddPossibility(1, false, 32767);
    EXPECT_TRUE(ExpectError([&] { heavy.AddPossibility(1, false, 1); }, err::Overflow, "Overflow"));
}

TEST_F(CompetitorMapTest, ANewIdentityForACompetitorWithoutMappingIsAnObjectError)
{
    cCompetitorMap map(*competition);
    // Finalise is left out on purpose, so pair 1 is known but has no settled mapping to give an
    // identity from.
    map.Initialise(*Movement(2), 1, false);
    EXPECT_TRUE(ExpectError([&] { map.GetNewIdentityFor(Id(1)); }, err::ObjectNotSet,
                            "Object variable or With block variable not set"));
}

}  // namespace
}  // namespace qm
