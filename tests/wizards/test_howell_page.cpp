// The wizard's Howell page: the round limit, the assumptions, the totals offered,
// the arrow-switch controls of a three-quarter Howell, and Howells made through it.
#include "tests/wizards/WizardFixture.h"

#include "tests/support/MovementChecker.h"

namespace qm {
namespace {

// Drives the Howell page through the wizard's own handlers and reads back what the page would
// show, with no window involved.
class HowellPageTest : public WizardTest {
protected:
    const HowellPage& Page() { return Wizard().HowellShown(); }

    // The edit box lasts only for this call, so a test reads the text the page kept from
    // Page().tablesText.
    void TypeHowellTables(const QString& text)
    {
        PlainEditBox box(text);
        Wizard().HowellTablesChanged(box);
    }

    // Tables typed, then the round limit of the given rounds chosen (0: full).
    void Howell(int tables, int rounds)
    {
        Wizard().SelectPage(WizardPage::Howell);
        TypeHowellTables(QString::number(tables));
        const auto& limits = Page().roundLimits;
        // RoundLimitChosen takes the position in the list, not the round count: with 5 tables the
        // list runs full, 4, 5, 6, 7, 8, so 8 rounds is position 5. With rounds 0 the loop does
        // not run and the limit set by typing the tables stays. A round count that is not offered
        // changes nothing either, and does not fail here.
        for (int i = 0; i < static_cast<int>(limits.size()) && rounds > 0; ++i)
            if (limits[static_cast<size_t>(i)].data == rounds)
                Wizard().RoundLimitChosen(i);
    }

    static QStringList Texts(const std::vector<WizardListEntry>& entries)
    {
        QStringList texts;
        for (const WizardListEntry& e : entries)
            texts << e.text;
        return texts;
    }

    // A chosen index of -1 becomes a huge size_t, and at() then throws, so a page without a choice
    // fails the test instead of reading outside the list.
    QString ChosenTotal() { return Page().totalBoards.at(static_cast<size_t>(Page().totalBoardsChosen)).text; }

    // The rounds ticked in the arrow list, in list order. A ticked round is one where the
    // direction changes, not one played switched.
    std::vector<int> SelectedRounds()
    {
        std::vector<int> rounds;
        for (const auto& [round, on] : Page().arrows.Rounds)
            if (on)
                rounds.push_back(round);
        return rounds;
    }

    // Reads the wizard's switch data, not the page's text, so it shows which stationary pairs are
    // selected however the page describes them.
    std::vector<int> SelectedPairs()
    {
        std::vector<int> pairs;
        for (const StationaryPairEntry& e : Wizard().Switches().StationaryPairs)
            if (e.selected)
                pairs.push_back(e.pair);
        return pairs;
    }
};

TEST_F(HowellPageTest, TheTableCountGivesRoundLimitsAssumptionsAndTotals)
{
    // Four tables are 8 pairs and 7 rounds. The totals run from one board a round (7) to ten (70),
    // and the one chosen is three a round, 21.
    Howell(4, 0);
    EXPECT_TRUE(Page().roundLimits.empty());
    EXPECT_EQ(Page().assume1, "Pairs 1-7 follow next lower pair number.");
    EXPECT_EQ(Page().assume2, "Pair 8 remains stationary.");
    EXPECT_FALSE(Page().arrowsShown);
    EXPECT_TRUE(Page().roverEnabled);
    ASSERT_EQ(Page().totalBoards.size(), 10u);
    EXPECT_EQ(Page().totalBoards.front().text, "7 boards");
    EXPECT_EQ(Page().totalBoards.back().text, "70 boards");
    EXPECT_EQ(ChosenTotal(), "21 boards");
    EXPECT_EQ(Wizard().GetTotalBoards(), 21);
    EXPECT_EQ(Wizard().Title(), "4 table Howell");

    // The full Howell has 2 x 5 - 1 = 9 rounds. The shorter ones run from one less than the
    // tables, 4, to one less than the full Howell, 8.
    Howell(5, 0);
    EXPECT_EQ(Texts(Page().roundLimits),
              (QStringList{"Full Howell", "\u00BE Howell: 4 Rounds", "\u00BE Howell: 5 Rounds",
                           "\u00BE Howell: 6 Rounds", "\u00BE Howell: 7 Rounds", "\u00BE Howell: 8 Rounds"}));
    EXPECT_EQ(Page().roundLimitChosen, 0);
    EXPECT_EQ(Wizard().ActualHowellRounds(), 9);
    // As many pairs move as there are rounds, and the rest stay: of 10 pairs over 8 rounds, 9 and
    // 10 are stationary.
    Howell(5, 8);
    EXPECT_EQ(Page().assume2, "Pairs 9&10 remain stationary.");
    EXPECT_TRUE(Wizard().Howell().threeQuarter);
    EXPECT_EQ(Wizard().Howell().firstStationary, 9);
    EXPECT_EQ(Wizard().Howell().lastStationary, 10);
    EXPECT_EQ(Wizard().Title(), "5 table 3/4 Howell");

    // Of 12 pairs 8 move, which leaves four stationary. At 8 rounds the largest total is nine
    // boards a round, 72, and the chosen one is again three a round, 24.
    Howell(6, 8);
    EXPECT_EQ(Page().assume1, "Pairs 1-8 follow next lower pair number.");
    EXPECT_EQ(Page().assume2, "Pairs 9-12 remain stationary.");
    EXPECT_EQ(Page().totalBoards.front().text, "8 boards");
    EXPECT_EQ(Page().totalBoards.back().text, "72 boards");
    EXPECT_EQ(ChosenTotal(), "24 boards");
    EXPECT_TRUE(Page().arrowsShown);
}

TEST_F(HowellPageTest, TheBoxRefusesMoreThanSixteenTablesAndThreeTablesShowTheirOwnOptions)
{
    Wizard().SelectPage(WizardPage::Howell);
    // Past sixteen tables the count is refused as typed, not read as 1.
    TypeHowellTables(QStringLiteral("17"));
    EXPECT_EQ(Page().tablesText, "17");
    // The refused count leaves no table number behind, while the box keeps what was typed.
    EXPECT_EQ(Wizard().Howell().tables, 0);
    EXPECT_FALSE(Page().roverEnabled);
    EXPECT_EQ(Wizard().ErrorMsg(), "Type a number from 0 to 16");
    // 1 lies within the 0 to 16 that the box takes, so it gets past that check and meets the
    // minimum of three tables instead.
    TypeHowellTables(QStringLiteral("1"));
    EXPECT_EQ(Wizard().ErrorMsg(), "Please select at least 3 tables");

    TypeHowellTables(QStringLiteral("3"));
    EXPECT_TRUE(Page().threeTable);
    EXPECT_FALSE(Page().roverEnabled);
    EXPECT_EQ(Wizard().Title(), "3 table Howell with contiguous boards");
    EXPECT_TRUE(Wizard().OKEnabled()) << Wizard().ErrorMsg().toStdString();
    Wizard().SetContiguousBoards(false);
    EXPECT_EQ(Wizard().Title(), "3 table Howell with split board sets");
    // Table 3's choices follow table 2's North-South pair.
    EXPECT_EQ(Page().table3NSChoices, (std::vector<int>{3, 4}));
    Wizard().Table2NSChosen(3);
    EXPECT_EQ(Page().table3NSChoices, (std::vector<int>{2, 5}));
    // The setting must be one of the choices now offered. Neither 2 nor 5 was on the list before
    // table 2 changed, and the first of them is taken.
    EXPECT_EQ(Wizard().Settings().Howell.Table3NS, 2);

    // Back to 5 tables: the page is built from its layout again.
    TypeHowellTables(QStringLiteral("5"));
    EXPECT_FALSE(Page().threeTable);
    EXPECT_EQ(Wizard().Grid().Cell(1, RoundOneGrid::kNS), "2");
}

TEST_F(HowellPageTest, NoRoundLimitOfferedExceedsTheFullHowell)
{
    for (int tables = 3; tables <= 16; ++tables) {
        Howell(tables, 0);
        // Each entry carries its round count as data, the full Howell included, so both bounds
        // hold for the whole list: 4 to 9 for five tables. With four tables the list is empty and
        // there is nothing to check.
        for (const WizardListEntry& limit : Page().roundLimits) {
            EXPECT_LE(limit.data, 2 * tables - 1) << tables;
            EXPECT_GE(limit.data, tables - 1) << tables;
        }
        // Every total offered is a whole number of boards a round (three tables
        // keep the totals of the last rebuild).
        if (tables == 3)
            continue;
        for (const WizardListEntry& total : Page().totalBoards)
            EXPECT_EQ(total.data % Wizard().ActualHowellRounds(), 0) << tables;
    }
}

// Each selected round turns the direction over. With rounds 8, 9 and 10 of 11 selected, a pair is
// switched in 8, back in 9 and switched again in 10 and 11, hence "rounds 8 & last 2". With round
// 6 of 8 alone, it stays switched for 6, 7 and 8. Where the stationary pairs are even in number,
// 9-12 or 9-10, the last one starts unselected; the five pairs 12-16 all start selected.
TEST_F(HowellPageTest, ArrowControlsStartFromTheDefaults)
{
    const struct {
        int tables, rounds;
        const char* pairs;
        std::vector<int> selectedPairs;
        std::vector<int> rounds_;
        const char* tip;
    } cases[] = {
        {8, 11, "12-16", {12, 13, 14, 15, 16}, {8, 9, 10}, "Switch rounds 8 & last 2"},
        {6, 8, "9-11", {9, 10, 11}, {6}, "Switch last 3 rounds."},
        {5, 8, "9", {9}, {6}, "Switch last 3 rounds."},
    };
    for (const auto& c : cases) {
        Howell(c.tables, c.rounds);
        EXPECT_TRUE(Wizard().Switches().SwitchTogether) << c.tables;
        EXPECT_FALSE(Page().arrows.PerPair);
        EXPECT_EQ(Page().arrows.ArrowPairs, QString::fromLatin1(c.pairs));
        EXPECT_EQ(Page().arrows.PairsCaption, c.selectedPairs.size() == 1 ? "Pair" : "Pairs");
        EXPECT_EQ(SelectedPairs(), c.selectedPairs);
        EXPECT_EQ(SelectedRounds(), c.rounds_);
        EXPECT_EQ(Page().arrows.Tip, QString::fromLatin1(c.tip));
        // A change at round 1 would switch the pair for the whole movement, so the list starts at
        // round 2 and ends at the last round.
        EXPECT_EQ(Page().arrows.Rounds.front().first, 2);
        EXPECT_EQ(Page().arrows.Rounds.back().first, c.rounds);
    }
}

TEST_F(HowellPageTest, ChosenPairsAreDescribedInRuns)
{
    Howell(8, 11);  // stationary pairs 12 to 16
    // The defaults select all of 12 to 16, so this one click makes the gap. The text is read after
    // the list is closed.
    Wizard().StationaryPairClicked(14, false);
    Wizard().StationaryPairsClosed();
    // Two neighbours are written out, while three or more are joined by a dash, as in 10-12
    // further down.
    EXPECT_EQ(Page().arrows.ArrowPairs, "12, 13, 15 & 16");
    EXPECT_EQ(Page().arrows.PairsCaption, "Pairs");
    // Pair 14 no longer switches; the others still do.
    EXPECT_EQ(Wizard().GetSwitchList(14), nullptr);
    ASSERT_NE(Wizard().GetSwitchList(15), nullptr);
    EXPECT_EQ(Wizard().GetSwitchList(15)->Count(), 3);

    for (int pair : {12, 13, 15, 16})
        Wizard().StationaryPairClicked(pair, false);
    Wizard().StationaryPairsClosed();
    EXPECT_EQ(Page().arrows.ArrowPairs, "No pairs");
    EXPECT_EQ(Page().arrows.PairsCaption, "");

    Howell(6, 11);  // a full Howell: no arrow controls
    Howell(6, 7);   // pairs 8 to 12
    // Sets all five stationary pairs one way or the other, so the text does not depend on which of
    // them the defaults select.
    for (int pair : {8, 10, 11, 12})
        Wizard().StationaryPairClicked(pair, true);
    Wizard().StationaryPairClicked(9, false);
    Wizard().StationaryPairsClosed();
    EXPECT_EQ(Page().arrows.ArrowPairs, "8 & 10-12");
}

TEST_F(HowellPageTest, SwitchingAPairAtATimeAndBackConvertsTheSchedules)
{
    Howell(8, 11);
    // Leaves 12 and 13 selected, so the conversion below has both switching and non-switching
    // pairs to carry over.
    Wizard().StationaryPairClicked(14, false);
    Wizard().StationaryPairClicked(15, false);
    Wizard().StationaryPairClicked(16, false);
    Wizard().StationaryPairsClosed();
    // With 9 and 10 cleared, the single change at round 8 holds to round 11, which makes the last
    // four rounds.
    for (int round : {9, 10})
        Wizard().HowellArrowRoundClicked(round, false);
    EXPECT_EQ(Page().arrows.Tip, "Switch last 4 rounds.");

    // Splitting gives each stationary pair a schedule of its own: 12 and 13 take a copy of the
    // shared rounds, and 14 to 16 get an empty one. The list is therefore not null even for a pair
    // that does not switch.
    Wizard().SetSwitchTogether(false);
    EXPECT_TRUE(Page().arrows.PerPair);
    EXPECT_EQ(Page().arrows.PairsCaption, "Pair:");
    EXPECT_EQ(Page().arrows.PairShown, 12);
    EXPECT_EQ(Page().arrows.ArrowPairs, "12");
    EXPECT_EQ(SelectedRounds(), (std::vector<int>{8}));
    for (int pair = 12; pair <= 16; ++pair) {
        const cSwitchSchedule* schedule = Wizard().GetSwitchList(pair);
        ASSERT_NE(schedule, nullptr) << pair;
        EXPECT_EQ(schedule->PairNo, pair);
        EXPECT_EQ(schedule->ToIntegerList().ToPrettyString(), pair <= 13 ? "8" : "") << pair;
    }

    // Edit pair by pair: pair 14 switches at round 5, 12 and 13 no longer.
    for (int pair : {12, 13}) {
        // A round click edits the pair shown, so the scroll has to come first.
        Wizard().HowellPairScrolled(pair);
        Wizard().HowellArrowRoundClicked(8, false);
    }
    Wizard().HowellPairScrolled(14);
    EXPECT_EQ(Page().arrows.Tip, "No switches");
    Wizard().HowellArrowRoundClicked(5, true);
    EXPECT_EQ(Page().arrows.Tip, "Switch last 7 rounds.");
    // The edit is also found in the wizard's settings, under the pair's own number.
    EXPECT_EQ(Wizard().Settings().Howell.Switches.at(14).ToIntegerList().ToPrettyString(), "5");

    // Joining selects the pairs whose own schedule has a round, here 14 alone, and makes that
    // schedule the shared one.
    Wizard().SetSwitchTogether(true);
    EXPECT_FALSE(Page().arrows.PerPair);
    EXPECT_EQ(SelectedPairs(), (std::vector<int>{14}));
    EXPECT_EQ(Page().arrows.ArrowPairs, "14");
    EXPECT_EQ(SelectedRounds(), (std::vector<int>{5}));
    ASSERT_EQ(Wizard().Switches().SwitchSchedules.size(), 1u);
    // Pair number 0 marks a schedule that belongs to no single pair.
    EXPECT_EQ(Wizard().Switches().SwitchSchedules.front().second.PairNo, 0);
}

TEST_F(HowellPageTest, ASchedulesSwitchingThroughoutIsRefused)
{
    Howell(5, 8);  // pairs 9 and 10
    ASSERT_TRUE(Wizard().OKEnabled()) << Wizard().ErrorMsg().toStdString();
    Wizard().SetSwitchTogether(false);
    // Round 1 is not in the list: only a schedule made elsewhere switches there.
    Wizard().Switches().SwitchSchedules[1].second = cSwitchSchedule{1};
    // The new schedule was built from a round alone, so the pair is set on it separately. Entry 1
    // is pair 10's, since the stationary pairs start at 9.
    Wizard().Switches().SwitchSchedules[1].second.PairNo = 10;
    // Pair 9 is the one shown, and round 6 was its default. Once it is cleared, pair 10 has the
    // only schedule with a round in it, and joining below must pick that one.
    Wizard().HowellArrowRoundClicked(6, false);  // pair 9 no longer switches
    EXPECT_EQ(Wizard().ErrorMsg(), "10 is arrow switched throughout.");
    EXPECT_FALSE(Wizard().OKEnabled());

    // Shared, the schedule is pair 10's.
    Wizard().SetSwitchTogether(true);
    EXPECT_EQ(SelectedPairs(), (std::vector<int>{10}));
    EXPECT_EQ(Wizard().ErrorMsg(), "You cannot arrow switch all rounds");
}

class HowellEveningTest : public HowellPageTest {};

TEST_F(HowellEveningTest, AFourTableHowellIsMadeSavedAndReadBack)
{
    Howell(4, 0);
    // The host's answer is queued before OK, which asks for the file to save to.
    wizardHost.fileNames << CardPath("howell.mov");
    ASSERT_TRUE(Wizard().OKEnabled()) << Wizard().ErrorMsg().toStdString();
    ASSERT_TRUE(Wizard().OK()) << Wizard().ErrorMsg().toStdString();
    cMovement& m = *Wizard().NewMovement;
    EXPECT_EQ(m.MovementName(), "4 table Howell");
    EXPECT_EQ(m.MaxRoundsPerTable(), 7);
    EXPECT_EQ(m.PlayerList(), "1-8");
    EXPECT_NO_THROW(m.CheckValidity());
    // Four tables over seven rounds give 28 meetings, exactly the number of different pairings of
    // 8 pairs.
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::ExactlyOnce}), QStringList());
    // Pair 8 is the stationary pair named on the page, so it holds the same seat in all seven
    // rounds.
    for (int round = 1; round <= 7; ++round)
        EXPECT_EQ(m.Table(1).NS.at(round), 8) << round;
    EXPECT_EQ(m.Table(1).BoardInstructions, "#4,1");

    // Reads the card into a second movement and compares the bytes of both, so anything lost in
    // writing or reading shows up.
    cMovement& back = Make();
    back.ReadMovementFile(CardPath("howell.mov"), prompter);
    EXPECT_EQ(back.MovementCardBytes(), m.MovementCardBytes());
}

TEST_F(HowellEveningTest, AThreeQuarterHowellSwitchesItsStationaryPair)
{
    Howell(5, 8);  // pair 9 switched from round 6 by default
    // An empty name stands for no file chosen; the movement is still made.
    wizardHost.fileNames << QString();
    ASSERT_TRUE(Wizard().OK()) << Wizard().ErrorMsg().toStdString();
    cMovement& m = *Wizard().NewMovement;
    EXPECT_EQ(m.MovementName(), "5 table 3/4 Howell");
    EXPECT_EQ(m.MaxRoundsPerTable(), 8);
    // Five tables over eight rounds give 40 of the 45 possible meetings, so some pairs do not meet
    // and only repeats can be ruled out.
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());
    // Pair 9 keeps table 4 and changes direction once, at round 6.
    for (int t = 1; t <= 5; ++t)
        for (int round = 2; round <= 8; ++round)
            EXPECT_EQ(m.IsArrowSwitch(t, round), t == 4 && round == 6) << t << "," << round;
    EXPECT_EQ(m.Table(4).NS.at(5), 9);
    EXPECT_EQ(m.Table(4).EW.at(6), 9);
}

}  // namespace
}  // namespace qm
