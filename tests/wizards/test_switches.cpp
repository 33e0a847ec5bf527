// Arrow-switch schedules: the rounds in words, the schedule operations, the defaults
// a Howell starts from and which schedule the generator is given for a pair.
#include "program/wizards/WizardSwitches.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct AsListCase {
    // The rounds at which the arrow changes over, not the rounds played switched: each entry turns
    // switching on or off from that round onward.
    std::vector<int> rounds;
    int sessionRounds;
    // An empty string is expected when nothing is switched; a lone run to the end carries a
    // trailing full stop if it is longer than one round.
    const char* words;
};

TEST(SwitchSchedule, AsListPutsTheSwitchedRoundsInWords)
{
    // Entries pair up as start and first round back. {2, 3, 5} in 7 rounds switches round 2,
    // returns at 3, and switches again from 5 to the end, hence "rounds 2 & last 3". An unpaired
    // last entry runs to the session's end, so the wording depends on sessionRounds.
    const AsListCase cases[] = {
        {{}, 7, ""},
        {{3, 4}, 7, "round 3"},
        {{2, 4}, 7, "rounds 2-3"},
        {{2, 3, 5}, 7, "rounds 2 & last 3"},
        {{2, 3, 4, 5, 6, 7}, 7, "rounds 2, 4 & 6"},
        {{2, 3, 7}, 7, "rounds 2 & last"},
        {{5}, 7, "last 3 rounds."},
        {{7}, 7, "last round"},
        {{8, 9, 10}, 11, "rounds 8 & last 2"},
        {{11}, 11, "last round"},
        {{10}, 11, "last 2 rounds."},
        {{2, 4, 6, 8}, 11, "rounds 2-3 & 6-7"},
    };
    for (const AsListCase& c : cases) {
        cSwitchSchedule schedule;
        for (int round : c.rounds)
            schedule.SwitchRound(round, true);
        EXPECT_EQ(schedule.AsList(c.sessionRounds), QString::fromLatin1(c.words)) << c.words;
    }
}

TEST(SwitchSchedule, OperationsKeepOneOrderedSetOfRounds)
{
    cSwitchSchedule schedule;
    schedule.SwitchRound(5, true);
    // Marking a round twice must neither add a duplicate nor toggle it off.
    schedule.SwitchRound(5, true);
    EXPECT_EQ(schedule.Count(), 1);
    schedule.SwitchRound(2, true);
    // The search is strictly after the round given, so 2 leads to 5 rather than to itself, and 0
    // means no further switch.
    EXPECT_EQ(schedule.NextSwitch(0), 2);
    EXPECT_EQ(schedule.NextSwitch(2), 5);
    EXPECT_EQ(schedule.NextSwitch(5), 0);
    EXPECT_EQ(cSwitchSchedule().NextSwitch(0), 0);
    schedule.SwitchRound(2, false);
    // With one argument SwitchRound only asks; the two-argument form sets or removes the mark.
    EXPECT_FALSE(schedule.SwitchRound(2));
    EXPECT_TRUE(schedule.SwitchRound(5));

    // Switching throughout means changing at round 1 and never back; {1, 3} returns at round 3.
    EXPECT_TRUE(cSwitchSchedule({1}).SwitchAll());
    EXPECT_FALSE(cSwitchSchedule({1, 3}).SwitchAll());
    EXPECT_FALSE(cSwitchSchedule().SwitchAll());

    EXPECT_TRUE(cSwitchSchedule({2, 4}).SamePatternAs(cSwitchSchedule({4, 2})));
    EXPECT_FALSE(cSwitchSchedule({2, 4}).SamePatternAs(cSwitchSchedule({2})));

    cSwitchSchedule owned({3});
    owned.PairNo = 13;
    owned.AppliesToByDefault(QStringLiteral("1-3,5"));
    // Clone(-1) keeps the pair number of the source, while 0 replaces it.
    EXPECT_EQ(owned.Clone(-1).PairNo, 13);
    cSwitchSchedule shared = owned.Clone(0);
    EXPECT_EQ(shared.PairNo, 0);
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(shared.m_AppliesByDefaultTo.has_value());
    EXPECT_EQ(shared.m_AppliesByDefaultTo->ToPrettyString(), QStringLiteral("1-3, 5"));
    shared.SwitchRound(4, true);
    EXPECT_EQ(owned.Count(), 1);  // a clone is a separate schedule

    // Clear removes only the rounds; the owning pair and the default pair range survive.
    owned.Clear();
    EXPECT_EQ(owned.Count(), 0);
    EXPECT_EQ(owned.PairNo, 13);
    EXPECT_TRUE(owned.m_AppliesByDefaultTo.has_value());
    owned.FromRoundListString(QStringLiteral("8-10"));
    EXPECT_EQ(owned.ToIntegerList().ToString(), QStringLiteral("8&9&10"));
}

TEST(SwitchSchedule, DefaultsParseAndFallBackToTheStationaryDefault)
{
    EXPECT_TRUE(ParseSwitchDefaults(QStringLiteral(" none ")).empty());

    // The text is a pair range, a colon, then the switch rounds.
    const std::vector<cSwitchSchedule> parsed = ParseSwitchDefaults(QStringLiteral("12-16:8,9,10"));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].m_AppliesByDefaultTo->ToPrettyString(), QStringLiteral("12-16"));
    EXPECT_EQ(parsed[0].ToIntegerList().ToString(), QStringLiteral("8&9&10"));

    // 6 tables and 8 rounds have no registered default: pairs 9 to 12 are
    // stationary and all but the highest switch at round 6.
    const WizardSwitches holders;
    const std::vector<cSwitchSchedule> six = holders.DefaultsFor(6, 8, 9, 12);
    ASSERT_EQ(six.size(), 1u);
    EXPECT_EQ(six[0].m_AppliesByDefaultTo->ToPrettyString(), QStringLiteral("9-11"));
    // Three quarters of 8 rounds is 6, leaving rounds 6, 7 and 8 switched.
    EXPECT_EQ(six[0].ToIntegerList().ToString(), QStringLiteral("6"));
    EXPECT_EQ(six[0].AsList(8), QStringLiteral("last 3 rounds."));
    // Three quarters of the rounds, halves to even; never later than round 8.
    EXPECT_EQ(DefaultStationarySchedule(6, 7, 8).ToIntegerList().ToString(), QStringLiteral("4"));
    // The first argument is the round count: 6 gives 4.5 and so 4, 7 gives 5.25 and so 5, 10 gives
    // 7.5 and so 8.
    EXPECT_EQ(DefaultStationarySchedule(7, 8, 10).ToIntegerList().ToString(), QStringLiteral("5"));
    EXPECT_EQ(DefaultStationarySchedule(10, 11, 16).ToIntegerList().ToString(), QStringLiteral("8"));

    const std::vector<cSwitchSchedule> eight = holders.DefaultsFor(8, 11, 12, 16);
    ASSERT_EQ(eight.size(), 1u);
    // The stationary fallback would give 8.25, so a single switch at 8 and "last 4 rounds."; this
    // wording shows that another default was used.
    EXPECT_EQ(eight[0].AsList(11), QStringLiteral("rounds 8 & last 2"));
}

TEST(SwitchSchedule, TheGeneratorIsGivenThePagesSchedule)
{
    WizardSwitches holders;
    holders.MitchellSwitches.SwitchRound(7, true);
    // Addresses are compared, so the holder's own schedule must come back, not a copy, whatever
    // the pair number.
    EXPECT_EQ(holders.GetSwitchList(3, WizardPage::Mitchell), &holders.MitchellSwitches);
    EXPECT_EQ(holders.GetSwitchList(9, WizardPage::Mitchell), &holders.MitchellSwitches);
    const cSwitchSchedule* revolving = holders.GetSwitchList(1, WizardPage::TwoTableRevolving);
    ASSERT_NE(revolving, nullptr);
    // This page yields an empty schedule rather than a null pointer.
    EXPECT_EQ(revolving->Count(), 0);

    // Shared: the pairs selected in the stationary list take the one schedule.
    holders.SwitchSchedules.front().second.SwitchRound(8, true);
    // The flag is the selection: 12 is selected, 13 is listed but unselected, and 14 is absent, so
    // the last two get null.
    holders.StationaryPairs = {{12, true}, {13, false}};
    EXPECT_EQ(holders.GetSwitchList(12, WizardPage::Howell), &holders.SwitchSchedules.front().second);
    EXPECT_EQ(holders.GetSwitchList(13, WizardPage::Howell), nullptr);
    EXPECT_EQ(holders.GetSwitchList(14, WizardPage::Howell), nullptr);
    EXPECT_TRUE(holders.AnySchedule());

    // One a pair.
    holders.SwitchTogether = false;
    // Schedules are now looked up by pair key, so pair 12 gets null although it is still selected
    // above.
    holders.SwitchSchedules = {{SwitchInfoKey(13), cSwitchSchedule({5})}};
    ASSERT_NE(holders.GetSwitchList(13, WizardPage::Howell), nullptr);
    // A switch at round 5 of 10 covers rounds 5 to 10, which is six.
    EXPECT_EQ(holders.GetSwitchList(13, WizardPage::Howell)->AsList(10), QStringLiteral("last 6 rounds."));
    EXPECT_EQ(holders.GetSwitchList(12, WizardPage::Howell), nullptr);
    EXPECT_EQ(SwitchInfoKey(13), QStringLiteral("P13"));
    EXPECT_EQ(SwitchDefaultsKey(8, 11), QStringLiteral("T8R11"));
}

}  // namespace
}  // namespace qm
