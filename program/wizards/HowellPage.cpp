// The Howell page: its lists and texts, and the wizard's handlers of its controls.
#include "program/wizards/HowellPage.h"

#include "program/foundation/Text.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/TextFilters.h"
#include "program/wizards/MovementWizardState.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

// The full count is odd, so its half always ends in .5 and goes to the even neighbour. For 5
// tables, full is 9 and 4.5 gives 4, so the choices are 9, then 4 to 8. For 6 tables, full is 11
// and 5.5 gives 6, so they are 11, then 6 to 10.
std::vector<WizardListEntry> HowellRoundLimits(int tables)
{
    std::vector<WizardListEntry> entries;
    if (tables < 5)
        return entries;
    const int full = 2 * tables - 1;
    entries.push_back({QStringLiteral("Full Howell"), full});
    // Never more rounds than the full Howell has: the generator's tables hold no more.
    for (int k = static_cast<int>(RoundHalfEven(full / 2.0)); k <= full - 1; ++k)
        entries.push_back({QStringLiteral("\u00BE Howell: ") + QString::number(k) + QStringLiteral(" Rounds"), k});
    return entries;
}

std::vector<WizardListEntry> HowellTotalBoards(int rounds, int& chosen)
{
    std::vector<WizardListEntry> entries;
    chosen = -1;
    if (rounds < 1)
        return entries;
    // At least one multiple is offered however many rounds there are. The rounding can carry the
    // last total past 72: 13 rounds give 72 / 13 = 5.54, so 6 multiples, up to 78.
    const int multiples = std::max(static_cast<int>(RoundHalfEven(72.0 / rounds)), 1);
    for (int k = 1; k <= multiples; ++k) {
        const int total = rounds * k;
        entries.push_back({QString::number(total) + QStringLiteral(" boards"), total});
        // Totals rise, so the last one to pass this test is kept. With 9 rounds, 18 passes and 27
        // does not, leaving index 1. With 27 rounds none passes, and the first entry is chosen
        // below.
        if (total <= 26)
            chosen = k - 1;
    }
    if (chosen < 0)
        chosen = 0;
    return entries;
}

// ---- The wizard's handlers ------------------------------------------------------

void MovementWizardState::HowellTablesChanged(EditBox& box)
{
    HowellPage& page = howellPage_;
    page.tablesText = box.Text();
    page.tablesRefusal.clear();
    if (TrimBlanks(box.Text()).isEmpty()) {
        howell_.tables = 0;
        page.roverEnabled = false;
        Changed();
        return;
    }
    // The box keeps what is typed; a text that is no count of tables is no movement.
    const Figure<int> reading = ReadCount(box.Text(), 0, HowellPage::kMaximumTables);
    page.tablesRefusal = reading.reason;
    const int tables = reading.value.value_or(0);
    // An unchanged count returns before the resets below, so retyping the same number keeps the
    // rover and the round limit.
    if (tables == howell_.tables) {
        Changed();
        return;
    }
    howell_.tables = tables;
    if (tables < 3) {
        page.roverEnabled = false;
        Changed();
        return;
    }
    page.rover = false;
    howell_.roverTable = 0;
    page.roverEnabled = tables >= 4;
    page.roundLimits = HowellRoundLimits(tables);
    // Entry 0 is the full Howell. With 3 or 4 tables the list is empty and nothing is chosen.
    page.roundLimitChosen = page.roundLimits.empty() ? -1 : 0;
    howell_.rounds = 0;
    page.tableScroll = tables;
    page.threeTable = tables == 3;
    // RebuildHowellPage ends with Changed itself, so either branch reports the change once.
    if (tables == 3)
        Changed();
    else
        RebuildHowellPage();
}

// Goes through the same path as typed text, but also clears titleEdited_, which typing does not.
void MovementWizardState::HowellTablesScrolled(int tables)
{
    titleEdited_ = false;
    PlainEditBox box(QString::number(tables));
    HowellTablesChanged(box);
}

void MovementWizardState::RoundLimitChosen(int index)
{
    HowellPage& page = howellPage_;
    if (index < 0 || index >= static_cast<int>(page.roundLimits.size()))
        return;
    titleEdited_ = false;
    page.roundLimitChosen = index;
    howell_.rounds = page.roundLimits[static_cast<size_t>(index)].data;
    RebuildHowellPage();
}

// Derives everything that depends on the tables and rounds. Pairs above the number of rounds are
// stationary: 7 tables and 9 rounds leave pairs 10 to 14, while the full 13 rounds leave only pair
// 14.
void MovementWizardState::RebuildHowellPage()
{
    HowellPage& page = howellPage_;
    const int tables = howell_.tables;
    const int full = 2 * tables - 1;
    const int rounds = ActualHowellRounds();
    howell_.threeQuarter = rounds < full;
    howell_.lastStationary = 2 * tables;
    howell_.firstStationary = rounds + 1;
    page.assume1 =
        QStringLiteral("Pairs 1-") + QString::number(rounds) + QStringLiteral(" follow next lower pair number.");
    if (rounds == full)
        page.assume2 = QStringLiteral("Pair ") + QString::number(rounds + 1) + QStringLiteral(" remains stationary.");
    else if (rounds == full - 1)
        page.assume2 = QStringLiteral("Pairs ") + QString::number(rounds + 1) + u'&' + QString::number(2 * tables)
                       + QStringLiteral(" remain stationary.");
    else
        page.assume2 = QStringLiteral("Pairs ") + QString::number(rounds + 1) + u'-' + QString::number(2 * tables)
                       + QStringLiteral(" remain stationary.");
    page.arrowsShown = howell_.threeQuarter;
    // Setup starts the schedules afresh from the defaults, so each rebuild of a three-quarter
    // Howell discards the switches edited before.
    if (howell_.threeQuarter)
        page.arrows.Setup(switches_, tables, rounds, howell_.firstStationary, howell_.lastStationary);
    page.totalBoards = HowellTotalBoards(rounds, page.totalBoardsChosen);
    grid_.Fill(tables, rounds);
    // Relies on at least one round, for which HowellTotalBoards always gives an entry and a valid
    // index.
    howell_.totalBoards = page.totalBoards[static_cast<size_t>(page.totalBoardsChosen)].data;
    grid_.TotalBoardsChosen(howell_.totalBoards, rounds);
    Changed();
}

void MovementWizardState::TotalBoardsChosen(int index)
{
    HowellPage& page = howellPage_;
    if (index < 0 || index >= static_cast<int>(page.totalBoards.size()))
        return;
    page.totalBoardsChosen = index;
    SetTotalBoards(page.totalBoards[static_cast<size_t>(index)].data);
}

// Puts a known Howell on the page by running the same handlers as the controls: tables first, then
// rounds, then boards, since each step resets the ones after it.
void MovementWizardState::SetHowell(int tables, int rounds, int totalBoards)
{
    // Rebuilt even for the count already there.
    howell_.tables = 0;
    PlainEditBox box(QString::number(tables));
    HowellTablesChanged(box);
    const auto& limits = howellPage_.roundLimits;
    // The full Howell is already chosen by the tables step, so asking for it causes no second
    // rebuild.
    for (int i = 0; i < static_cast<int>(limits.size()) && rounds >= 1; ++i)
        if (limits[static_cast<size_t>(i)].data == rounds && i != howellPage_.roundLimitChosen)
            RoundLimitChosen(i);
    if (tables < 4)
        howell_.rounds = rounds;
    const auto& totals = howellPage_.totalBoards;
    const auto offered = std::find_if(totals.begin(), totals.end(),
                                      [totalBoards](const WizardListEntry& e) { return e.data == totalBoards; });
    // A total that is not offered, such as 20 boards for 9 rounds, leaves no entry chosen but is
    // still set below.
    howellPage_.totalBoardsChosen = offered == totals.end() ? -1 : static_cast<int>(offered - totals.begin());
    SetTotalBoards(totalBoards);
}

void MovementWizardState::SetContiguousBoards(bool on)
{
    howell_.contiguousBoards = on;
    Changed();
}

// Keeps the two tables' choices apart: 2 or 5 at table 2 leaves 3 and 4 for table 3, and otherwise
// 2 and 5 are left. Table 3 is put back to the first of these, so Table3NSChosen has to come
// afterwards.
void MovementWizardState::Table2NSChosen(int pair)
{
    howell_.table2NS = pair;
    howellPage_.table3NSChoices = pair == 2 || pair == 5 ? std::vector<int>{3, 4} : std::vector<int>{2, 5};
    howell_.table3NS = howellPage_.table3NSChoices.front();
    Changed();
}

void MovementWizardState::Table3NSChosen(int pair)
{
    howell_.table3NS = pair;
    Changed();
}

// Turning the rover off also forgets its table; turning it on leaves the table as it is.
void MovementWizardState::SetHowellRover(bool on)
{
    howellPage_.rover = on;
    if (!on)
        howell_.roverTable = 0;
    Changed();
}

void MovementWizardState::HowellRoverChosen(int table, bool ns, int startRound)
{
    howell_.roverTable = table;
    howell_.roverNS = ns;
    howell_.roverStartRound = startRound;
    // Table 0 therefore turns the rover off. The fields are set first, because this call reports
    // the change.
    SetHowellRover(table > 0);
}

void MovementWizardState::SetSwitchTogether(bool on)
{
    howellPage_.arrows.SetSwitchTogether(switches_, on, ActualHowellRounds());
    Changed();
}

void MovementWizardState::StationaryPairClicked(int pair, bool selected)
{
    howellPage_.arrows.SetPairSelected(switches_, pair, selected);
    Changed();
}

// The clicks only set marks; the words for the chosen pairs are renewed once, here.
void MovementWizardState::StationaryPairsClosed()
{
    howellPage_.arrows.SummariseArrowPairs(switches_);
}

void MovementWizardState::HowellArrowRoundClicked(int round, bool selected)
{
    howellPage_.arrows.RoundClicked(switches_, round, selected, ActualHowellRounds());
    Changed();
}

// Only moves the view to another pair and alters no schedule, so Changed is not called.
void MovementWizardState::HowellPairScrolled(int pair)
{
    howellPage_.arrows.PairScrolled(switches_, pair, ActualHowellRounds());
}

}  // namespace qm
