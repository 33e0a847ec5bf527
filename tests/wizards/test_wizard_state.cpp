// The movement wizard without its window: caption, automatic title, the checks that
// enable OK, the Mitchell page, and the OK road through the real generator.
#include "tests/wizards/WizardFixture.h"

#include "tests/support/MovementChecker.h"

#include <QFile>
#include <QRegularExpression>

#include <set>

namespace qm {
namespace {

// Starts from the defaults (7 tables, no section, OK enabled) and then moves to session 3, because
// the round enters the caption once the event is past a single session. Section 2 shows as the
// letter B, and section 0 leaves the section out of the caption.
TEST_F(WizardTest, CaptionNamesTheSectionAndTheRoundOfAMultiSessionEvent)
{
    EXPECT_EQ(Wizard().Caption(), QStringLiteral("Movement Wizard"));
    EXPECT_EQ(Wizard().Mitchell().tables, 7);
    EXPECT_EQ(Wizard().Mitchell().tablesText, QStringLiteral("7"));
    EXPECT_EQ(Wizard().NewMovement, nullptr);
    EXPECT_TRUE(Wizard().OKEnabled());

    competition.MakeSureSectionExists(3, 2);
    results.SetCurrentSession(3);
    // A movement is planted so that SetToDefaults can be seen to drop it. Otherwise a wizard
    // opened a second time could hand back the movement of its previous run.
    Wizard().NewMovement = std::make_shared<cMovement>(Context());
    Wizard().SetToDefaults(2, 0);
    EXPECT_EQ(Wizard().Caption(), QStringLiteral("Movement Wizard  (Section B, Round 3)"));
    EXPECT_EQ(Wizard().NewMovement, nullptr);
    Wizard().SetToDefaults(0, MovementWizardState::SwissTabNo());
    EXPECT_EQ(Wizard().Caption(), QStringLiteral("Movement Wizard  (Round 3)"));
    EXPECT_EQ(Wizard().Page(), WizardPage::SwissPairs);
}

// The title is built anew after each choice. An even count without a skip is a relay Mitchell, and
// the skip takes the relay's place. A switched round removes "two-winner", since the two
// directions are then ranked together.
TEST_F(WizardTest, TitleFollowsTheMitchellChoices)
{
    EXPECT_EQ(Wizard().Title(), QStringLiteral("7 table two-winner Mitchell"));
    TypeTables(QStringLiteral("8"));
    EXPECT_EQ(Wizard().Title(), QStringLiteral("8 table two-winner relay Mitchell"));
    Wizard().SetSkip(true);
    EXPECT_EQ(Wizard().Title(), QStringLiteral("8 table two-winner skip Mitchell"));

    TypeTables(QStringLiteral("7"));
    Wizard().ArrowRoundClicked(7, true);
    EXPECT_EQ(Wizard().Title(), QStringLiteral("7 table Mitchell, arrow switch last round"));
    // One entry a round, holding the table the rover visits; 0 is a round sat out. Here the rover
    // sits out round 1 and plays table 1 in round 2, table 3 in round 3 and so on.
    Wizard().MitchellRoverChosen({0, 1, 3, 5, 7, 2, 4}, true);
    EXPECT_EQ(Wizard().Title(), QStringLiteral("7 table Mitchell, arrow switch last round with Rover"));
}

// A typed title outlives changes to the arrow switches, while a scrolled table count or a page
// selection brings the automatic one back. Selecting the page that is already current counts too.
TEST_F(WizardTest, TypedTitleSurvivesChangesButNotTheScrollerOrATab)
{
    Wizard().TitleTyped(QStringLiteral("Tuesday"));
    Wizard().ArrowRoundClicked(7, true);
    EXPECT_EQ(Wizard().Title(), QStringLiteral("Tuesday"));
    // A tick marks the round from which the direction turns, not a single switched round. The tick
    // at round 7 meant the last round of 7; with 9 rounds it covers rounds 7, 8 and 9, hence "last
    // 3 rounds".
    Wizard().TableScrolled(9);
    EXPECT_EQ(Wizard().Title(), QStringLiteral("9 table Mitchell, arrow switch last 3 rounds."));

    Wizard().TitleTyped(QStringLiteral("Tuesday"));
    Wizard().SelectPage(WizardPage::Mitchell);
    EXPECT_EQ(Wizard().Title(), QStringLiteral("9 table Mitchell, arrow switch last 3 rounds."));

    Wizard().TitleTyped(QStringLiteral("Tuesday"));
    Wizard().TitleLeft();
    EXPECT_EQ(Wizard().Title(), QStringLiteral("Tuesday"));
    // A title of blanks only counts as no title: leaving the box ends the edited state and the
    // automatic title returns. Leaving it with real text, as just before, keeps that text.
    Wizard().TitleTyped(QStringLiteral("   "));
    Wizard().TitleLeft();
    EXPECT_FALSE(Wizard().TitleEdited());
    EXPECT_EQ(Wizard().Title(), QStringLiteral("9 table Mitchell, arrow switch last 3 rounds."));
}

// Each refusal is followed by a valid value, to show that the error is cleared again and does not
// keep OK disabled. The empty text is treated like a count below 3, not as a number that cannot be
// read, so it gets the same message as 0, 1 and 2.
TEST_F(WizardTest, FewerThanThreeTablesOrSwitchingEveryRoundKeepOKDisabled)
{
    for (const char* text : {"", "0", "1", "2"}) {
        TypeTables(QString::fromLatin1(text));
        EXPECT_EQ(Wizard().ErrorMsg(), QStringLiteral("Please select at least 3 tables")) << text;
        EXPECT_FALSE(Wizard().OKEnabled()) << text;
        EXPECT_FALSE(Wizard().Mitchell().roverEnabled) << text;
    }
    // A count past the limit is refused as it stands, not read as 10.
    TypeTables(QStringLiteral("100"));
    EXPECT_EQ(Wizard().Mitchell().tablesText, QStringLiteral("100"));
    // The refused text stays in the box while the count used by the page falls to 0, so nothing
    // can be generated from the earlier count.
    EXPECT_EQ(Wizard().Mitchell().tables, 0);
    EXPECT_EQ(Wizard().ErrorMsg(), QStringLiteral("Type a number from 0 to 99"));
    EXPECT_FALSE(Wizard().OKEnabled());
    TypeTables(QStringLiteral("10"));
    EXPECT_EQ(Wizard().Mitchell().tables, 10);
    EXPECT_TRUE(Wizard().OKEnabled());

    TypeTables(QStringLiteral("7"));
    // A tick at round 1 alone turns the direction from the first round to the last, which is every
    // round. The further tick at round 3 turns it back, leaving only rounds 1 and 2 switched, and
    // the error goes.
    Wizard().ArrowRoundClicked(1, true);
    EXPECT_EQ(Wizard().ErrorMsg(), QStringLiteral("You cannot arrow switch all rounds"));
    EXPECT_FALSE(Wizard().OKEnabled());
    Wizard().ArrowRoundClicked(3, true);
    EXPECT_EQ(Wizard().ErrorMsg(), QString());
    EXPECT_TRUE(Wizard().OKEnabled());
}

// Each choice undoes the other, whichever comes last. Same pair numbers put the first East-West
// pair at 1 and lock its box; ticking a round unlocks it and goes back to 7 + 1 = 8.
TEST_F(WizardTest, SamePairNumbersAndArrowSwitchesExcludeEachOther)
{
    Wizard().SetSamePairNos(true);
    EXPECT_FALSE(Wizard().Mitchell().ewPairEnabled);
    EXPECT_EQ(Wizard().Mitchell().firstEWPair, 1);
    Wizard().ArrowRoundClicked(4, true);
    EXPECT_FALSE(Wizard().Mitchell().samePairNos);
    EXPECT_TRUE(Wizard().Mitchell().ewPairEnabled);
    EXPECT_EQ(Wizard().Mitchell().firstEWPair, 8);

    Wizard().ArrowRoundClicked(6, true);
    Wizard().SetSamePairNos(true);
    // The switches handed to the generator and the ticks on the page are two records of one
    // choice, so both must be empty. Clearing only one would leave the page showing something
    // other than what is generated.
    EXPECT_EQ(Wizard().Switches().MitchellSwitches.Count(), 0);
    for (const auto& [round, ticked] : Wizard().Mitchell().arrowList)
        EXPECT_FALSE(ticked) << round;
    EXPECT_EQ(Wizard().Title(), QStringLiteral("7 table two-winner Mitchell"));
}

// Checks the faults in the order in which the page would meet them: a board that is not first in
// its set, sets out of order, blank cells, a Howell with no layout, and finally a refusal that
// comes from the generator.
TEST_F(WizardTest, HowellGridFaultsAndTheGeneratorsRefusalsReachTheMessage)
{
    Wizard().SelectPage(WizardPage::Howell);
    // With 0 given for the rounds, 4 tables play 2 x 4 - 1 = 7 rounds, so 21 boards make sets of 3
    // starting at 1, 4, 7, 10, 13, 16 and 19.
    Wizard().SetHowell(4, 0, 21);
    EXPECT_TRUE(Wizard().OKEnabled()) << Wizard().ErrorMsg().toStdString();
    EXPECT_EQ(Wizard().Title(), QStringLiteral("4 table Howell"));

    // Board 5 lies inside the set 4-6, so it cannot be the first board at a table.
    Wizard().Grid().SetCell(2, RoundOneGrid::kFirstBoard, QStringLiteral("5"));
    Wizard().GridChanged();
    EXPECT_EQ(Wizard().ErrorMsg(), QStringLiteral("First board at table 2 is not first in set."));
    EXPECT_FALSE(Wizard().OKEnabled());

    // Boards 7 and 4 are both first in their sets, so the earlier check passes. Tables 2 and 3 now
    // have their sets the wrong way round, and only the sequence check can object.
    Wizard().Grid().SetCell(2, RoundOneGrid::kFirstBoard, QStringLiteral("7"));
    Wizard().Grid().SetCell(3, RoundOneGrid::kFirstBoard, QStringLiteral("4"));
    Wizard().GridChanged();
    EXPECT_EQ(Wizard().ErrorMsg(), QStringLiteral("Boards must visit the tables in sequence"));
    EXPECT_FALSE(Wizard().OKEnabled());

    const struct {
        int row, column;
        const char* message;
    } blanks[] = {{1, RoundOneGrid::kFirstBoard, "Please specify initial boards for table 1"},
                  {3, RoundOneGrid::kNS, "Please specify initial NS for table 3"},
                  {4, RoundOneGrid::kEW, "Please specify initial EW for table 4"}};
    for (const auto& blank : blanks) {
        // Lays the grid out afresh for each case. Without it the blank at table 1 would remain and
        // its message would hide the ones expected for tables 3 and 4.
        Wizard().SetHowell(4, 0, 21);
        // A pair cell counts as blank when it holds 0 as well as when it is empty: the North-South
        // case uses 0 and the other two use an empty string.
        Wizard().Grid().SetCell(blank.row, blank.column,
                                blank.column == RoundOneGrid::kNS ? QStringLiteral("0") : QString());
        Wizard().GridChanged();
        EXPECT_EQ(Wizard().ErrorMsg(), QString::fromLatin1(blank.message));
    }

    // There is no round-1 layout for 12 tables, so the grid comes up blank and the first complaint
    // is about table 1.
    Wizard().SetHowell(12, 0, 23);
    EXPECT_EQ(Wizard().ErrorMsg(), QStringLiteral("Please specify initial boards for table 1"));

    // Fewer boards than half the rounds make sets of no boards: the test build
    // refuses them.
    Wizard().SetHowell(4, 0, 3);
    EXPECT_FALSE(Wizard().OKEnabled());
    // Only the presence of a message is checked, because its wording comes from the generator's
    // refusal and not from the page's own checks.
    EXPECT_FALSE(Wizard().ErrorMsg().isEmpty());
}

// The rover takes one seat of a table, so the seat itself and the one opposite are both compared
// with the range of stationary pairs, here 9 to 10. The same table gives either message depending
// on the rover's direction.
TEST_F(WizardTest, HowellRoverMayNeitherDisplaceNorOpposeAStationaryPair)
{
    Wizard().SelectPage(WizardPage::Howell);
    Wizard().SetHowell(5, 8, 24);  // pairs 9 and 10 keep their tables
    HowellValues values = Wizard().Howell();
    values.threeQuarter = true;
    values.firstStationary = 9;
    values.lastStationary = 10;
    values.roverTable = 4;  // NS 9, EW 7
    Wizard().SetHowellValues(values);
    EXPECT_EQ(Wizard().ErrorMsg(), QStringLiteral("Rover pair cannot displace a stationary pair."));
    // Sitting East-West at table 4 the rover displaces pair 7, which moves, but now faces pair 9,
    // which does not. That is why the message changes from displacing to opposing.
    values.roverNS = false;
    Wizard().SetHowellValues(values);
    EXPECT_EQ(Wizard().ErrorMsg(), QStringLiteral("Rover pair cannot oppose a stationary pair."));
    values.roverTable = 1;  // not checked
    Wizard().SetHowellValues(values);
    EXPECT_NE(Wizard().ErrorMsg(), QStringLiteral("Rover pair cannot oppose a stationary pair."));
    // The title names the 3/4 Howell and its rover from the values set, whether or not the choice
    // is accepted.
    EXPECT_EQ(Wizard().Title(), QStringLiteral("5 table 3/4 Howell with Rover"));
}

// Goes from an even count to an odd one and checks that captions, enabled boxes and the round list
// follow. With 8 tables the halves are 4 and 4, so the skip comes after round 4, the relay stands
// between tables 4 and 5, and the East-West pairs start at 8 + 1 = 9.
TEST_F(WizardTest, MitchellPageFollowsTheTableCount)
{
    TypeTables(QStringLiteral("8"));
    // A reference to the live page and not a copy: the later checks read through it after each
    // change without asking for the page again.
    const MitchellPage& page = Wizard().Mitchell();
    EXPECT_TRUE(page.evenTablesEnabled);
    EXPECT_EQ(page.skipCaption, QStringLiteral("Moving pairs skip after 4 rounds"));
    EXPECT_EQ(page.sharedCaption, QStringLiteral("Tables 1 and 8 share boards,  relay table between tables 4 and 5"));
    EXPECT_EQ(page.arrowList.size(), 8u);
    EXPECT_EQ(page.firstEWPair, 9);
    // A skip costs a round, so 8 tables list only 7 rounds. The replay adds one and the list is
    // back to 8, which is what lets round 8 be ticked below.
    Wizard().SetSkip(true);
    EXPECT_TRUE(page.replayEnabled);
    EXPECT_EQ(page.arrowList.size(), 7u);
    EXPECT_EQ(Wizard().ActualMitchellRounds(), 7);
    Wizard().SetReplay(true);
    EXPECT_EQ(page.arrowList.size(), 8u);
    Wizard().ArrowRoundClicked(3, true);
    Wizard().ArrowRoundClicked(5, true);
    Wizard().ArrowRoundClicked(8, true);

    TypeTables(QStringLiteral("7"));
    EXPECT_FALSE(page.evenTablesEnabled);
    EXPECT_EQ(page.skipCaption, QStringLiteral("Moving pairs skip at half way stage"));
    EXPECT_EQ(page.sharedCaption, QStringLiteral("First and last tables  share boards,  relay table half way round"));
    ASSERT_EQ(page.arrowList.size(), 7u);
    // Ticks on rounds that still exist are kept when the count drops. Direction turns at round 3
    // and back at round 5, so the rounds played switched are 3 and 4, as the title says.
    for (const auto& [round, ticked] : page.arrowList)
        EXPECT_EQ(ticked, round == 3 || round == 5) << round;
    // Round 8 is gone with its list entry: the title names only the rounds there are.
    EXPECT_EQ(Wizard().Title(), QStringLiteral("7 table Mitchell, arrow switch rounds 3-4"));
}

// Carries the tests that take the wizard through to a finished movement. Its helper leaves
// ownership with the wizard: the reference it returns is good only while NewMovement holds that
// movement, so a test must not reset the wizard while still using it.
class WizardEveningTest : public WizardTest {
protected:
    // Tick round 7 and OK, the card saved where the host says.
    cMovement& SwitchedMitchell(const char* card)
    {
        Wizard().ArrowRoundClicked(7, true);
        // The name is queued before OK, because OK asks the host for it while it runs.
        wizardHost.fileNames << CardPath(card);
        EXPECT_TRUE(Wizard().OK()) << Wizard().ErrorMsg().toStdString();
        EXPECT_NE(Wizard().NewMovement, nullptr);
        return *Wizard().NewMovement;
    }
};

// Follows one Mitchell from the page to the file and back: name, players, switched rounds, the
// soundness of the movement, and the saved card.
TEST_F(WizardEveningTest, OKGeneratesNamesAndSavesTheMitchell)
{
    // Stored before the wizard runs and read again at the end, to show that making a 7-table
    // movement leaves the user's number of available boards at 30.
    registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"), 30);
    EXPECT_EQ(Wizard().Mitchell().firstEWPair, 8);
    cMovement& m = SwitchedMitchell("evening.mov");
    EXPECT_EQ(m.MovementName(), QStringLiteral("7 table Mitchell, arrow switch last round"));
    EXPECT_FALSE(m.ForcedMitchell());
    EXPECT_EQ(m.MaxRoundsPerTable(), 7);
    EXPECT_EQ(m.PlayerList(), QStringLiteral("1-14"));
    for (int t = 1; t <= 7; ++t) {
        EXPECT_EQ(m.Table(t).NSInstructions, QStringLiteral("#A%1~7").arg(t));
        // Round 6 is checked beside round 7, so a switch that began a round too early would be
        // noticed.
        EXPECT_TRUE(m.IsArrowSwitch(t, 7)) << t;
        EXPECT_FALSE(m.IsArrowSwitch(t, 6)) << t;
    }
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());

    cMovement& back = Make();
    back.ReadMovementFile(CardPath("evening.mov"), prompter);
    // Comparing the card bytes of the movement read back with those of the one in memory covers
    // everything the card holds, not just the fields checked above.
    EXPECT_EQ(back.MovementCardBytes(), m.MovementCardBytes());
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"), 0), 30);
}

// The dash in the sequence is read as 0, a round sat out, so round 2 is the first with a table.
// Asking for round 8 of a 7-round sequence gives 0 instead of failing. The rover becomes the
// fifteenth player after the 14 pairs.
TEST_F(WizardEveningTest, RoverJoinsTheMitchellAndKeepsItSound)
{
    Wizard().MitchellRoverChosen(ProcessMitchellRovers(QStringLiteral("-,1,3,5,7,2,4")), true);
    EXPECT_EQ(Wizard().MitchellRoverRounds(), 7);
    EXPECT_EQ(Wizard().MitchellRoverTable(2), 1);
    EXPECT_EQ(Wizard().MitchellRoverTable(8), 0);
    cMovement& m = SwitchedMitchell("rover.mov");
    EXPECT_EQ(m.PlayerList(), QStringLiteral("1-15"));
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());

    // A new table count drops the rover.
    TypeTables(QStringLiteral("9"));
    EXPECT_EQ(Wizard().MitchellRoverRounds(), 0);
}

// The rover of a 7-table Mitchell whatever the East-West pairs' first number: 15 (two
// tables' pairs and one), unless an East-West pair holds that number; then the number
// after the last East-West pair. The sequence the page offers is taken and the
// movement holds together, every competitor with a number of its own.
TEST_F(WizardEveningTest, TheMitchellRoverHasANumberOfItsOwnWhereverTheEastWestPairsStart)
{
    // With 7 tables, East-West pairs from 9 run to 15 and take the rover's usual number, so it
    // moves to 16; from 15 they run to 21 and it gets 22. From 16 they begin above 15, which is
    // free again.
    const struct {
        int firstEW;
        int rover;
    } cases[] = {{8, 15}, {9, 16}, {12, 19}, {15, 22}, {16, 15}, {21, 15}};
    for (const auto& c : cases)
        for (const bool ns : {true, false}) {
            SCOPED_TRACE(testing::Message() << "EW from " << c.firstEW << (ns ? ", NS rover" : ", EW rover"));
            // The rover of the previous case is taken off before the numbering changes, so that
            // neither the new numbers nor the sequence offered is judged with an old rover in
            // place.
            Wizard().SetMitchellRover(false);
            Wizard().EWPairScrolled(c.firstEW);
            const QString offered = Wizard().MitchellRoverDefault(ns);
            Wizard().MitchellRoverChosen(ProcessMitchellRovers(offered), ns);
            ASSERT_TRUE(Wizard().OKEnabled()) << offered.toStdString() << ": " << Wizard().ErrorMsg().toStdString();
            wizardHost.fileNames << CardPath("rover.mov");
            ASSERT_TRUE(Wizard().OK()) << Wizard().ErrorMsg().toStdString();
            cMovement& m = *Wizard().NewMovement;
            // Collects the numbers that really sit down at any table in any round. A rover sharing
            // a number with a pair would leave the set one short of the 7 + 7 + 1 expected, and a
            // stray number would make it too large.
            std::set<int> seated;
            for (int t = 1; t <= m.MaxTableNo(); ++t)
                for (int r = 1; r <= m.RoundsAtTable(t); ++r) {
                    seated.insert(m.NSAtTable(t, r, true));
                    seated.insert(m.EWAtTable(t, r, true));
                }
            std::set<int> expected{c.rover};
            for (int pair = 1; pair <= 7; ++pair) {
                expected.insert(pair);
                expected.insert(c.firstEW + pair - 1);
            }
            EXPECT_EQ(seated, expected);
            EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::AtMostOnce}), QStringList());
        }
}

// A rover sequence that makes the rover meet a pair again, or play a board again, is
// refused before OK.
TEST_F(WizardEveningTest, ARoverSequenceThatMeetsAPairOrABoardAgainIsRefused)
{
    // In the 9-table case the East-West pair starting at table 7 has number 9 + 7 = 16 and moves
    // up one table a round. It is at table 2 in round 5 and at table 6 in round 9, and the
    // sequence sends the rover to both. The 7-table sequence has no such clash.
    const struct {
        const char* tables;
        const char* sequence;
        const char* fault;
    } cases[] = {
        {"9", "-,1,5,9,2,4,7,3,6", "With this rover sequence the rover meets pair 16 twice."},
        {"7", "-,1,3,5,7,2,4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        TypeTables(QString::fromLatin1(c.tables));
        Wizard().MitchellRoverChosen(ProcessMitchellRovers(QString::fromLatin1(c.sequence)), true);
        EXPECT_EQ(Wizard().ErrorMsg(), QString::fromLatin1(c.fault));
        // An empty fault text stands for a sequence that is accepted, so OK must be enabled
        // exactly when no message is expected.
        EXPECT_EQ(Wizard().OKEnabled(), !*c.fault);
    }
}

// With an arrow switch the page refuses a North-South rover that plays round 1 and
// then leaves its table, and says why; the same sequence without a switch, or a rover
// that stays for round 2, is taken.
TEST_F(WizardEveningTest, AnArrowSwitchedRoverThatLeavesItsRoundOneTableIsRefused)
{
    // Three tables give three rounds, and the tick at round 2 switches rounds 2 and 3. The first
    // and last cases have the same sequence, so the switch alone decides; the first two have the
    // same switch, so staying for round 2 alone decides.
    const struct {
        bool switched;
        const char* sequence;
        bool refused;
    } cases[] = {
        {true, "1,-,1", true},
        {true, "1,1,-", false},
        {false, "1,-,1", false},
    };
    TypeTables(QStringLiteral("3"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sequence) + (c.switched ? " switched" : ""));
        Wizard().SetMitchellRover(false);
        // Called in the unswitched case too, where it takes off the tick that the earlier cases
        // left on the page.
        Wizard().ArrowRoundClicked(2, c.switched);
        Wizard().MitchellRoverChosen(ProcessMitchellRovers(QString::fromLatin1(c.sequence)), true);
        EXPECT_EQ(Wizard().OKEnabled(), !c.refused);
        // Compares the message with the expectation both ways: a refused case must be refused for
        // this reason, and an accepted one must not show it.
        EXPECT_EQ(Wizard().ErrorMsg().startsWith(QStringLiteral("With an arrow switch, a North-South rover")),
                  c.refused)
            << Wizard().ErrorMsg().toStdString();
    }
}

// Every rover Mitchell the page can make, without arrow switches and, for the plain
// Mitchell, with switched rounds, and the sequence the rover
// dialog offers for it: where the wizard accepts the offer, the movement holds
// together (the rover meets no pair twice and plays no board twice, and the round-1
// codes send every pair where it plays next, the pair the rover displaces
// included); where it refuses it, it says that no sequence fits, and the search
// found none.
TEST_F(WizardEveningTest, TheOfferedRoverSequenceFitsEveryMitchell)
{
    // Faults are gathered and compared with an empty list at the end, so one run names every
    // arrangement that fails and not just the first.
    QStringList unsound;
    int made = 0;
    int refused = 0;
    // Replaces the ticks on the page by the given rounds. It walks over a copy of the list because
    // each click changes the list itself.
    const auto setSwitches = [&](const std::vector<int>& rounds) {
        for (const auto& [round, ticked] : std::vector<std::pair<int, bool>>(Wizard().Mitchell().arrowList))
            if (ticked)
                Wizard().ArrowRoundClicked(round, false);
        for (const int round : rounds)
            Wizard().ArrowRoundClicked(round, true);
    };
    // Takes the offered sequence for the Mitchell now on the page and sorts the outcome into
    // accepted, properly refused or unsound. It relies on the caller having taken off the old
    // rover and set the switches first.
    const auto tryRover = [&](const QString& arrangement, bool ns, bool replay) {
        const QString offered = Wizard().MitchellRoverDefault(ns);
        Wizard().MitchellRoverChosen(ProcessMitchellRovers(offered), ns);
        ++made;
        const QString where = arrangement + QStringLiteral(", rover %1: %2").arg(ns ? "NS" : "EW", offered);
        if (!Wizard().OKEnabled()) {
            ++refused;
            // A refusal passes only when it says that no sequence fits. Any other message means
            // that a sequence was offered which the page itself then rejects.
            if (!Wizard().ErrorMsg().contains(QStringLiteral("No rover sequence fits this Mitchell")))
                unsound << where + QStringLiteral(" refused: ") + Wizard().ErrorMsg();
            return;
        }
        cMovement m(Context());
        // Builds the movement straight from the settings instead of through OK, so no file name is
        // asked for in the many arrangements tried.
        m.InitialiseFromWizard(1, Wizard().Settings());
        // A replay Mitchell meets its round-1 opponents again by design.
        const MovementCheckOptions options{.meetings = replay ? Meetings::Any : Meetings::AtMostOnce};
        QStringList problems = CheckMovement(m, options);
        if (problems.isEmpty())
            return;
        // Only what the rover brings: the Mitchell's own faults are not the sequence's.
        WizardSettings alone = Wizard().Settings();
        alone.Mitchell.RoverTables.clear();
        cMovement without(Context());
        without.InitialiseFromWizard(1, alone);
        // Faults are matched by their text: one reported for the same Mitchell without the rover
        // is struck out, and what remains is laid at the sequence's door.
        for (const QString& own : CheckMovement(without, options))
            problems.removeAll(own);
        if (!problems.isEmpty())
            unsound << where + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
    };
    // Replay is tried only together with a skip, which leaves three kinds of Mitchell for each
    // table count, each with boards moving up or not.
    for (int tables = 3; tables <= 15; ++tables)
        for (const bool skip : {false, true})
            for (const bool replay : {false, true})
                for (const bool boardsUp : {false, true}) {
                    if (replay && !skip)
                        continue;
                    TypeTables(QString::number(tables));
                    Wizard().SetSkip(skip);
                    Wizard().SetReplay(replay);
                    Wizard().SetBoardsUp(boardsUp);
                    // Switched rounds on the plain Mitchell of the tables: each round
                    // alone, and rounds r and r + 2 for every third r.
                    const int rounds = Wizard().ActualMitchellRounds();
                    // The first entry is the empty list, so the Mitchell without any switch is
                    // always tried.
                    std::vector<std::vector<int>> switches{{}};
                    if (!skip && !boardsUp) {
                        for (int r = 1; r <= rounds; ++r)
                            switches.push_back({r});
                        // For 7 rounds this gives the ticks 2 and 4, then 5 and 7. As a tick turns
                        // the direction, the first pair switches rounds 2 and 3, and the second
                        // rounds 5 and 6.
                        for (int r = 2; r + 2 <= rounds; r += 3)
                            switches.push_back({r, r + 2});
                    }
                    for (const std::vector<int>& switched : switches) {
                        QStringList named;
                        for (const int r : switched)
                            named << QString::number(r);
                        const QString arrangement = QStringLiteral("%1 tables%2%3%4, switched [%5]")
                                                        .arg(tables)
                                                        .arg(skip ? " skip" : "", replay ? " replay" : "",
                                                             boardsUp ? " boards up" : "", named.join(u','));
                        for (const bool ns : {true, false}) {
                            // The order matters: with the rover off and the switches set, the
                            // refreshed OK state speaks for the Mitchell alone. A tick at round 1
                            // by itself, for instance, switches every round and is passed over
                            // here, not counted as a refused rover.
                            Wizard().SetMitchellRover(false);
                            setSwitches(switched);
                            Wizard().UpdateOKAndTitle();
                            if (!Wizard().OKEnabled())
                                continue;  // the page makes no such Mitchell
                            tryRover(arrangement, ns, replay);
                        }
                    }
                }
    // Guards the sweep itself. If most arrangements were skipped or refused, the list of unsound
    // ones would be empty without having proved anything.
    EXPECT_GT(made, 400);
    EXPECT_LT(refused, made / 10) << "a sequence fits most arrangements";
    EXPECT_EQ(unsound, QStringList());
}

// The sequence offered is the first the search comes to, whatever the wizard asked
// before: a deep search (14 tables), a rover that sits out round 2, one that visits a
// table twice, and Mitchells asked again after others or with a switched round that
// changes none of the rover's seats.
TEST_F(WizardEveningTest, TheOfferedRoverSequenceIsTheFirstFoundWhateverWasAskedBefore)
{
    // The order of the rows is part of the test. The 8-table boards-up row comes twice with others
    // between, and the 14-table row returns with a tick at round 3; both must give their earlier
    // answer. The two 9-table rows differ only in the rover's direction, yet the sequences part at
    // round 7.
    const struct {
        int tables;
        bool skip;
        bool replay;
        bool boardsUp;
        bool ns;
        int switched;  // 0: none
        const char* offered;
    } cases[] = {
        {14, false, false, false, true, 0, "-,1,5,9,6,13,2,12,3,8,7,4,10,14"},
        {8, false, false, true, false, 0, "-,1,7,5,3,8,6,4"},
        {4, true, true, false, true, 0, "1,-,2,4"},
        {9, false, false, false, true, 0, "-,1,5,9,2,4,8,3,9"},
        {9, false, false, false, false, 0, "-,1,5,9,2,4,7,3,6"},
        {14, false, false, false, true, 3, "-,1,5,9,6,13,2,12,3,8,7,4,10,14"},
        {8, false, false, true, false, 0, "-,1,7,5,3,8,6,4"},
        {8, true, true, false, true, 0, "-,1,6,2,7,4,8,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        TypeTables(QString::number(c.tables));
        Wizard().SetSkip(c.skip);
        Wizard().SetReplay(c.replay);
        Wizard().SetBoardsUp(c.boardsUp);
        Wizard().SetMitchellRover(false);
        // Ticks from the previous row survive a change of table count where the round still
        // exists, so they are cleared by hand. The copy is needed because clicking alters the list
        // being walked.
        for (const auto& [round, ticked] : std::vector<std::pair<int, bool>>(Wizard().Mitchell().arrowList))
            if (ticked)
                Wizard().ArrowRoundClicked(round, false);
        if (c.switched != 0)
            Wizard().ArrowRoundClicked(c.switched, true);
        EXPECT_EQ(Wizard().MitchellRoverDefault(c.ns), QString::fromLatin1(c.offered));
        // Asked a second time with nothing changed, so that an answer kept from the first call has
        // to equal the one just worked out.
        EXPECT_EQ(Wizard().MitchellRoverDefault(c.ns), QString::fromLatin1(c.offered));
    }
}

// Declining to save is not a failure: OK succeeds, the host has been asked once, and the movement
// is there to be used. SetToDefaults then clears it, and Cancel leaves nothing behind.
TEST_F(WizardEveningTest, CancelledSaveReturnsTheMovementUnsavedAndCancelReturnsNone)
{
    wizardHost.fileNames << QString();
    ASSERT_TRUE(Wizard().OK());
    ASSERT_NE(Wizard().NewMovement, nullptr);
    EXPECT_EQ(Wizard().NewMovement->MovementName(), QStringLiteral("7 table two-winner Mitchell"));
    EXPECT_EQ(wizardHost.asked, 1);

    Wizard().SetToDefaults(0, 0);
    Wizard().Cancel();
    EXPECT_EQ(Wizard().NewMovement, nullptr);
}

TEST_F(WizardEveningTest, FailedOKShowsTheErrorAndKeepsNoMovement)
{
    // A Howell without a round-1 layout: the generator refuses it.
    Wizard().SelectPage(WizardPage::Howell);
    Wizard().SetHowell(12, 0, 23);
    EXPECT_EQ(Wizard().Title(), QStringLiteral("12 table Howell"));
    EXPECT_FALSE(Wizard().OKEnabled());
    // OK is called on the state directly, past the disabled button, to show that it refuses by
    // itself. It returns false, keeps no movement and leaves a message to show.
    EXPECT_FALSE(Wizard().OK());
    EXPECT_EQ(Wizard().NewMovement, nullptr);
    EXPECT_FALSE(Wizard().ErrorMsg().isEmpty());
    // The refusal comes before the host is asked for a file name, so the user is never asked where
    // to save a movement that does not exist.
    EXPECT_EQ(wizardHost.asked, 0);
}

}  // namespace
}  // namespace qm
