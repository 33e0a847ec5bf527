/*
 * Holds what the director has chosen on the wizard's pages and turns it into a movement. Most
 * edits end in Changed(), which rechecks the settings and refreshes the title at once, or only
 * notes the change while coalesce_ is set. The check asks ValidatePage() first and then, except on
 * the Import and Jeanie pages, builds a throwaway movement from Settings() to catch what only a
 * build can show. OK() makes the movement the caller takes from NewMovement, offers to save it as
 * a card, and leaves NewMovement null when it returns false. A title typed by hand stands until an
 * action such as choosing a page hands it back to MovementDescription().
 */
#include "program/wizards/MovementWizardState.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Text.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/TextFilters.h"
#include "program/movements/JeanieLibrary.h"
#include "program/movements/Movement.h"
#include "program/wizards/MovementWizardHost.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {

// Read when the wizard is made, with 24 as the fallback, and written back only at the end of an OK
// that succeeded.
const QString kAvailableBoards = QStringLiteral("Available Boards");
const QString kAtLeastThree =
    QStringLiteral("Please select at least ") + QString::number(3) + QStringLiteral(" tables");
const QString kSwitchAll = QStringLiteral("You cannot arrow switch all rounds");
// Starts with two blanks because it is appended to the sentence from MitchellRoverFault.
const QString kNoRoverSequence = QStringLiteral(
    "  No rover sequence fits this Mitchell with these arrow switches: take the rover out or "
    "switch other rounds.");
const QString kMovementImportFolder = QStringLiteral("Movement Import Folder");
const QString kPairsMovementsOnly = QStringLiteral(
    "This is an individual competition and the wizard makes pairs movements.  For an individual movement card "
    "use Movement > Load, or the Import page.");

// Every page but Import makes a pairs movement, half of whose seats an individual
// would leave empty.
bool PairsMovementForAnIndividual(WizardPage page, const MovementContext& context)
{
    // Without a competition the answer is false. Both ValidatePage and OK ask this, so OK refuses
    // such a page even if it is called without a check before it.
    return page != WizardPage::Import && context.competition && context.competition->Individual();
}

}  // namespace

MovementWizardState::MovementWizardState(MovementWizardHost& host, const MovementContext& context,
                                         const cResult& result, Prompter& prompter)
    : host_(host), context_(context), result_(result), prompter_(prompter)
{
    if (context_.registry)
        swiss_.SetHighestBoard(context_.registry->GetRegLong(Hive::CurrentUser, kProgramKey, kAvailableBoards, 24));
    // The Howell page is built when its tables box first takes a number.
    howell_.tables = 0;
    // Section 0 stands for no section, so the caption names none.
    SetToDefaults(0, 0);
}

// ---- Callers ------------------------------------------------------------------

void MovementWizardState::SetToDefaults(int section, int tab)
{
    section_ = section;
    QString text = section != 0 ? QStringLiteral("Section ") + SectionLetter(section) : QString();
    // The round is named only when the competition has several sessions. Section 0 in the third of
    // them gives "Movement Wizard  (Round 3)"; with a section as well, a comma separates the two
    // parts.
    if (context_.competition->NumberOfSessions() > 1) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QStringLiteral("Round ") + QString::number(result_.CurrentSession());
    }
    caption_ = text.isEmpty() ? QStringLiteral("Movement Wizard")
                              : QStringLiteral("Movement Wizard") + QStringLiteral("  (") + text + u')';
    titleEdited_ = false;
    NewMovement.reset();

    // The starting counts go through the same handlers as typed ones, so the captions, the arrow
    // rounds and the first EW pair follow them. The Mitchell count must come before
    // SetSamePairNos(false): if same pair numbers were on, that call takes the first EW pair from
    // the count, 7 + 1 = 8.
    PlainEditBox tables(QStringLiteral("7"));
    MitchellTablesChanged(tables);
    PlainEditBox howellTables(QStringLiteral("5"));
    HowellTablesChanged(howellTables);
    howell_.contiguousBoards = true;
    SetSamePairNos(false);
    mitchell_.boardsUp = false;
    SetSkip(false);
    import_.Reset(context_.competition->BarometerEntryOrder);
    jeanie_.Reset(host_.CreateJeanieWizard());
    title_ = MovementDescription();
    // Only a tab within the range of pages is cast; for another value the page shown before stays.
    if (tab >= static_cast<int>(WizardPage::Mitchell) && tab <= static_cast<int>(WizardPage::Jeanie))
        SelectPage(static_cast<WizardPage>(tab));
}

// ---- The frame ----------------------------------------------------------------

void MovementWizardState::SelectPage(WizardPage page)
{
    page_ = page;
    // The cell being edited is committed before its editor is hidden, and both before Changed(),
    // so the check works on the committed value.
    if (page == WizardPage::Mitchell || page == WizardPage::TwoTableRevolving) {
        grid_.CommitCellEdit();
        grid_.HideCellEditor();
    }
    // Choosing a page gives up a typed title, since that title described the movement of the page
    // before.
    titleEdited_ = false;
    Changed();
}

void MovementWizardState::TitleTyped(const QString& text)
{
    title_ = text;
    titleEdited_ = true;
}

void MovementWizardState::TitleLeft()
{
    // A title left blank goes back to the automatic one; one with text in it stays as typed.
    if (!TrimBlanks(title_).isEmpty())
        return;
    titleEdited_ = false;
    title_ = MovementDescription();
}

void MovementWizardState::Changed()
{
    // A check may build a whole movement, so while coalesce_ is set several changes only leave one
    // mark in pending_, which UpdateOKAndTitle clears.
    if (coalesce_)
        pending_ = true;
    else
        UpdateOKAndTitle();
}

void MovementWizardState::UpdateOKAndTitle()
{
    pending_ = false;
    // The check comes before the title: on the Import page the title is import_.ImportedName, read
    // after import_.Check has run.
    okEnabled_ = ValidateSettings();
    RefreshTitle();
}

void MovementWizardState::RefreshTitle()
{
    if (!titleEdited_)
        title_ = MovementDescription();
}

QString MovementWizardState::MitchellDescription() const
{
    // The words are put in by replacing "Mitchell" in turn, so each step must leave that word in
    // place for the next. For 8 tables with a skip and no arrow switch: "8 table Mitchell", then
    // "8 table two-winner Mitchell", then "8 table two-winner skip Mitchell". An odd count gets
    // neither "skip" nor "relay".
    const int tables = mitchell_.tables;
    QString text = QString::number(tables) + QStringLiteral(" table Mitchell");
    if (switches_.MitchellSwitches.Count() > 0)
        text += QStringLiteral(", arrow switch ") + switches_.MitchellSwitches.AsList(ActualMitchellRounds());
    else
        text.replace(QStringLiteral("Mitchell"), QStringLiteral("two-winner Mitchell"));
    if (tables % 2 == 0)
        text.replace(QStringLiteral("Mitchell"),
                     mitchell_.skip ? QStringLiteral("skip Mitchell") : QStringLiteral("relay Mitchell"));
    return text;
}

QString MovementWizardState::MovementDescription() const
{
    QString text;
    // Import and Jeanie return at once and so never get the rover ending; the other pages break
    // out to the rover test below.
    switch (page_) {
    case WizardPage::Import:
        return import_.ImportedName;
    case WizardPage::Jeanie:
        return QStringLiteral("Jeanie movement");
    case WizardPage::Mitchell:
        text = MitchellDescription();
        break;
    case WizardPage::TwoTableRevolving:
        text = QStringLiteral("2 table revolving teams");
        break;
    case WizardPage::SwissPairs:
        text = QString::number(swiss_.Tables()) + QStringLiteral(" table Swiss");
        if (swiss_.Triple())
            text += QStringLiteral(" with triple");
        break;
    case WizardPage::Howell:
        text = QString::number(howell_.tables) + QStringLiteral(" table Howell");
        // With 3 tables the title tells how the boards are split and leaves out the three-quarter
        // choice, which is named only for other counts.
        if (howell_.tables == 3)
            text += howell_.contiguousBoards ? QStringLiteral(" with contiguous boards")
                                             : QStringLiteral(" with split board sets");
        else if (howell_.threeQuarter)
            text.replace(QStringLiteral("Howell"), QStringLiteral("3/4 Howell"));
        break;
    }
    if (RoverOnPage())
        text += QStringLiteral(" with Rover");
    return text;
}

// Each page keeps its own rover: the Howell's chosen seat stays while another page is
// shown, but only the page whose movement is made may name a rover.
bool MovementWizardState::RoverOnPage() const
{
    if (page_ == WizardPage::Mitchell)
        return mitchell_.rover;
    if (page_ == WizardPage::Howell)
        return howell_.roverTable > 0;
    return false;
}

// ---- Checks -------------------------------------------------------------------

bool MovementWizardState::ValidateSettings()
{
    // An import is judged by its own check alone; no movement is built from Settings() for it.
    if (page_ == WizardPage::Import) {
        errorMsg_ = import_.Check(context_);
        return errorMsg_.isEmpty();
    }
    // The page's own checks come before the trial build, so the director gets a message about the
    // box at fault and the build starts from a table count that has been checked.
    errorMsg_ = ValidatePage();
    if (!errorMsg_.isEmpty())
        return false;
    // The outside wizard's movement is read only at OK.
    if (page_ == WizardPage::Jeanie)
        return true;
    // The scratch movement is built only to see whether it can be and is then dropped. An Error
    // thrown on the way becomes the message on the page.
    try {
        cMovement scratch(context_);
        scratch.InitialiseFromWizard(BoardSetsPerRound(), Settings());
        // A rover's sequence is the director's own: it must not make the rover meet
        // a pair again or play a board again.
        if (page_ == WizardPage::Mitchell && MitchellRoverRounds() > 0) {
            // Asked of the built movement, since only there can each round's opponents and boards
            // be looked up under the rover's pair number.
            errorMsg_ = MitchellRoverFault(scratch, MitchellRoverNumber());
            if (!errorMsg_.isEmpty()) {
                // The search has three outcomes. An empty text means that no sequence fits, and
                // only then is the advice added. A sequence means that another one would do, so
                // the message stands alone. When the Mitchell without a rover cannot be built
                // there is no answer, and the "-" put in its place keeps the advice out.
                if (FoundMitchellRoverSequence(roverSeat_ == 1).value_or(QStringLiteral("-")).isEmpty())
                    errorMsg_ += kNoRoverSequence;
                return false;
            }
        }
    } catch (const Error& e) {
        errorMsg_ = e.description();
        return false;
    }
    return true;
}

QString MovementWizardState::ValidatePage() const
{
    // Comes before the page's own checks, because no change of tables or switches on a pairs page
    // would help an individual competition.
    if (PairsMovementForAnIndividual(page_, context_))
        return kPairsMovementsOnly;
    switch (page_) {
    case WizardPage::Import:
        return QStringLiteral("You must specify a valid import file.");
    case WizardPage::Jeanie:
        return jeanie_.Chosen() ? QString() : QStringLiteral("Please select a movement");
    case WizardPage::Mitchell:
        // A count of tables that does not read says why.
        if (!mitchell_.tablesRefusal.isEmpty())
            return mitchell_.tablesRefusal;
        if (mitchell_.tables < 3)
            return kAtLeastThree;
        if (switches_.MitchellSwitches.SwitchAll())
            return kSwitchAll;
        return QString();
    case WizardPage::Howell:
        if (!howellPage_.tablesRefusal.isEmpty())
            return howellPage_.tablesRefusal;
        if (howell_.tables < 3)
            return kAtLeastThree;
        // A 3 table Howell does not use the round one grid, which Settings() also leaves out below
        // 4 tables, so its cells are not checked.
        return howell_.tables == 3 ? QString() : ValidateHowell();
    case WizardPage::SwissPairs:
    case WizardPage::TwoTableRevolving:
        return QString();
    }
    return QString();
}

QString MovementWizardState::ValidateHowell() const
{
    // Reached with at least 4 tables, so the count is at least 1 and the division below cannot be
    // by zero: with no rounds set, 4 tables give 2 * 4 - 1 = 7.
    const int rounds = ActualHowellRounds();
    // Boards in a set, rounded to the nearest whole number with halves going to the even one: 24
    // boards over 7 rounds give 3, and 10 over 4 give 2.
    const int perSet = static_cast<int>(RoundHalfEven(static_cast<double>(howell_.totalBoards) / rounds));
    for (int t = 1; t <= howell_.tables; ++t) {
        // Sets begin at 1, 1 + perSet and so on. With 3 boards a set, 7 gives (6 / 3) * 3 + 1 = 7
        // and passes, while 8 also gives 7 and is refused. The division drops the remainder, which
        // is what finds the start of the set.
        const int first = grid_.GetFirstBoard(t);
        if (first < 1)
            return QStringLiteral("Please specify initial boards for ") + QStringLiteral("table ") + QString::number(t);
        // Sets of no boards have no first board: the test build refuses them.
        if (perSet >= 1 && first != ((first - 1) / perSet) * perSet + 1)
            return QStringLiteral("First board at table %1 is not first in set.").arg(t);
        if (grid_.GetFirstNS(t) < 1)
            return QStringLiteral("Please specify initial NS for ") + QStringLiteral("table ") + QString::number(t);
        if (grid_.GetFirstEW(t) < 1)
            return QStringLiteral("Please specify initial EW for ") + QStringLiteral("table ") + QString::number(t);
    }
    // Looked at after the tables, so an unfilled grid is reported first. When the pairs switch
    // together the message names no pair, as the schedule is not one pair's own.
    for (const auto& [key, schedule] : switches_.SwitchSchedules)
        if (schedule.SwitchAll())
            return switches_.SwitchTogether ? kSwitchAll
                                            : QString::number(schedule.PairNo) + QStringLiteral(" is arrow ")
                                                  + QStringLiteral("switched throughout.");
    return HowellRoverFault();
}

QString MovementWizardState::HowellRoverFault() const
{
    const int table = howell_.roverTable;
    if (table < 2)
        return QString();
    // The rover takes one of the two seats at its table in round 1: the pair in that seat is
    // displaced and the other is its opponent.
    const int ns = grid_.GetFirstNS(table);
    const int ew = grid_.GetFirstEW(table);
    const int displaced = howell_.roverNS ? ns : ew;
    const int opponent = howell_.roverNS ? ew : ns;
    const int rounds = ActualHowellRounds();
    // A number above the count of rounds belongs to a stationary pair. With 5 tables and no rounds
    // set there are 9 rounds, so pair 10 is refused here and pair 9 is not.
    if (displaced > rounds)
        return QStringLiteral("Rover pair cannot displace a stationary pair.");
    if (opponent > rounds)
        return QStringLiteral("Rover pair cannot oppose a stationary pair.");
    return QString();
}

int MovementWizardState::BoardSetsPerRound() const
{
    // Two sets a round only for a 3 table Howell with split board sets.
    return page_ == WizardPage::Howell && howell_.tables == 3 && !howell_.contiguousBoards ? 2 : 1;
}

WizardSettings MovementWizardState::Settings() const
{
    // The Swiss, Mitchell and Howell parts are filled in whatever the page, and Choice tells which
    // is meant. That lets MitchellRoverNumber read the Mitchell part at any time.
    WizardSettings s;
    switch (page_) {
    case WizardPage::Howell:
        s.Choice = WizardChoice::Howell;
        break;
    case WizardPage::SwissPairs:
        s.Choice = WizardChoice::SwissPairs;
        break;
    case WizardPage::TwoTableRevolving:
        s.Choice = WizardChoice::TwoTableTeams;
        break;
    // Import and Jeanie would land here too, but ValidateSettings and OK deal with those pages
    // without asking for settings.
    default:
        s.Choice = WizardChoice::Mitchell;
        break;
    }
    s.Swiss = swiss_.Settings();
    MitchellWizardSettings& m = s.Mitchell;
    m.Tables = mitchell_.tables;
    // Without a schedule the switches keep the value they were made with.
    if (const cSwitchSchedule* schedule = switches_.GetSwitchList(0, WizardPage::Mitchell))
        m.Switches = *schedule;
    m.SharedBoards = !mitchell_.skip;
    m.Replay = mitchell_.replay;
    m.SamePairNos = mitchell_.samePairNos;
    m.BoardsUp = mitchell_.boardsUp;
    m.FirstEWPair = mitchell_.samePairNos ? 1 : mitchell_.firstEWPair;
    m.RoverNS = roverSeat_ != 2;
    // roverTables_ keeps the last sequence chosen even while the rover is off, so the count of
    // rover rounds decides whether it is passed on.
    if (MitchellRoverRounds() > 0)
        m.RoverTables = roverTables_;

    HowellWizardSettings& h = s.Howell;
    h.Tables = howell_.tables;
    // The condition on the table count leaves the grid empty below 4 tables.
    for (int t = 1; t <= howell_.tables && howell_.tables >= 4; ++t)
        h.Grid.push_back({grid_.GetFirstBoard(t), grid_.GetFirstNS(t), grid_.GetFirstEW(t)});
    h.RoundLimit = ActualHowellRounds();
    h.TotalBoards = howell_.totalBoards;
    h.ThreeQuarterHowell = howell_.threeQuarter;
    h.FirstStationary = howell_.firstStationary;
    h.LastStationary = howell_.lastStationary;
    // Only a three-quarter Howell has schedules for several stationary pairs, first to last
    // inclusive; a pair without one gets no entry.
    for (int pair = howell_.firstStationary; pair <= howell_.lastStationary && howell_.threeQuarter; ++pair)
        if (const cSwitchSchedule* schedule = switches_.GetSwitchList(pair, WizardPage::Howell))
            h.Switches[pair] = *schedule;
    h.RoverTable = howell_.roverTable;
    h.RoverNS = howell_.roverNS;
    h.RoverStartRound = howell_.roverStartRound;
    h.Table2NS = howell_.table2NS;
    h.Table3NS = howell_.table3NS;
    h.ContiguousBoards = howell_.contiguousBoards;
    return s;
}

// ---- OK -----------------------------------------------------------------------

bool MovementWizardState::OK()
{
    // Made before the settings are tried, so each way out with false below must reset it: a caller
    // that finds a movement here may use it.
    NewMovement = std::make_shared<cMovement>(context_);
    try {
        if (PairsMovementForAnIndividual(page_, context_))
            throw Error::User(QStringLiteral("frmMovementWizard"), kPairsMovementsOnly);
        if (page_ == WizardPage::Jeanie) {
            const JeanieMovement* chosen = jeanie_.Chosen();
            if (!chosen)
                throw Error::User(QStringLiteral("frmMovementWizard"), QStringLiteral("No movement selected"));
            // Read before the card's name is asked, through a file of the program's
            // own: a cancelled save dialog still gives the movement, as on every
            // other page, and no file of the director's is written or removed.
            if (!ReadJeanieThroughTemporaryFile(*NewMovement, *chosen, prompter_)) {
                NewMovement.reset();
                return false;
            }
        } else if (page_ == WizardPage::Import) {
            // The imported movement keeps the name its file gives it.
            import_.ImportInto(*NewMovement, prompter_);
        } else {
            NewMovement->InitialiseFromWizard(1, Settings());
            NewMovement->SetForcedMitchell(mitchell_.samePairNos && ChoseMitchell());
            NewMovement->SetMovementName(title_);
            if (!ChoseMitchell())
                NewMovement->CheckValidity();
        }
        // A cancelled dialog skips only the saving. A save that throws ends in the catch below,
        // which drops the movement as well.
        const QString fileName = host_.GetMovementFileName();
        if (!fileName.isEmpty())
            NewMovement->SaveAsMovementFile(fileName, prompter_);
        if (context_.registry)
            context_.registry->SetRegLong(Hive::CurrentUser, kProgramKey, kAvailableBoards, swiss_.HighestBoard());
        return true;
    } catch (const Error& e) {
        NewMovement.reset();
        errorMsg_ = e.description();
        return false;
    }
}

// ---- The Mitchell page --------------------------------------------------------

void MovementWizardState::MitchellTablesChanged(EditBox& box)
{
    // A rover's sequence belongs to one count of tables, so a change of the count takes the rover
    // out.
    mitchell_.rover = false;
    mitchell_.tablesText = box.Text();
    mitchell_.tablesRefusal.clear();
    // An empty box is no misreading: it gives no reason of its own, and the page then asks for at
    // least 3 tables.
    if (TrimBlanks(box.Text()).isEmpty()) {
        mitchell_.tables = 0;
        mitchell_.roverEnabled = false;
        Changed();
        return;
    }
    // The box keeps what is typed; a text that is no count of tables is no movement.
    const Figure<int> reading = ReadCount(box.Text(), 0, 99);
    // A text that does not read leaves its reason here and counts as 0 tables below. ValidatePage
    // shows the reason before it looks at the count.
    mitchell_.tablesRefusal = reading.reason;
    const int tables = reading.value.value_or(0);
    mitchell_.tables = tables;
    if (tables >= 3) {
        // EW numbers start after the table count, with 7 tables at 8. With same pair numbers on,
        // the first EW pair stays at 1.
        if (!mitchell_.samePairNos) {
            mitchell_.ewPairMinimum = tables + 1;
            mitchell_.firstEWPair = tables + 1;
        }
        mitchell_.roverEnabled = true;
        mitchell_.tableScroll = tables;
        mitchell_.evenTablesEnabled = tables % 2 == 0;
        MitchellCaptions();
        RoundListRefresh();
    } else {
        mitchell_.roverEnabled = false;
    }
    Changed();
}

void MovementWizardState::MitchellCaptions()
{
    const int tables = mitchell_.tables;
    // For 8 tables half is 4: pairs skip after 4 rounds, or the relay table stands between tables
    // 4 and 5. Each arg call fills its own piece of text before the pieces are joined, so %1 is
    // the table count in one and half of it in the next.
    if (tables % 2 == 0) {
        const int half = tables / 2;
        mitchell_.skipCaption = QStringLiteral("Moving pairs skip ") + QStringLiteral("after %1 rounds").arg(half);
        mitchell_.sharedCaption = QStringLiteral("Tables 1 and %1 share boards,  relay table ").arg(tables)
                                  + QStringLiteral("between tables %1 and %2").arg(half).arg(half + 1);
    } else {
        mitchell_.skipCaption = QStringLiteral("Moving pairs skip ") + QStringLiteral("at half way stage");
        mitchell_.sharedCaption = QStringLiteral("First and last tables ")
                                  + QStringLiteral(" share boards,  relay table ") + QStringLiteral("half way round");
    }
}

void MovementWizardState::TableScrolled(int tables)
{
    // The automatic title follows the scroller again.
    titleEdited_ = false;
    // The scroller's number goes through a box so that it is read just as a typed one.
    PlainEditBox box(QString::number(tables));
    MitchellTablesChanged(box);
}

void MovementWizardState::EWPairScrolled(int pair)
{
    // The lower bound must not exceed 1000. It is set to one more than the tables, which read as
    // 99 at most.
    mitchell_.firstEWPair = std::clamp(pair, mitchell_.ewPairMinimum, 1000);
    Changed();
}

void MovementWizardState::SetSamePairNos(bool on)
{
    // Without a change nothing is touched. ArrowRoundClicked calls this with false after a click
    // that leaves switches, and a first EW pair already scrolled to must survive that.
    if (mitchell_.samePairNos == on)
        return;
    mitchell_.samePairNos = on;
    if (on) {
        // Same pair numbers and arrow switches exclude each other. The ticks are reread from the
        // emptied schedule because ReadSwitchSchedule copies ticks back into it: one left ticked
        // would bring its switch back.
        switches_.MitchellSwitches.Clear();
        for (auto& item : mitchell_.arrowList)
            item.second = switches_.MitchellSwitches.SwitchRound(item.first);
        mitchell_.ewPairEnabled = false;
        mitchell_.firstEWPair = 1;
    } else {
        mitchell_.ewPairEnabled = true;
        mitchell_.ewPairMinimum = mitchell_.tables + 1;
        mitchell_.firstEWPair = mitchell_.tables + 1;
    }
    Changed();
}

void MovementWizardState::SetSkip(bool skip)
{
    mitchell_.skip = skip;
    // The skip can change the number of rounds, so the list is brought into step before Changed()
    // runs the check.
    RoundListRefresh();
    Changed();
}

void MovementWizardState::SetReplay(bool on)
{
    mitchell_.replay = on;
    RoundListRefresh();
    Changed();
}

void MovementWizardState::RoundListRefresh()
{
    mitchell_.replayEnabled = mitchell_.skip;
    const int rounds = ActualMitchellRounds();
    auto& list = mitchell_.arrowList;
    // Rounds added start unticked and those already listed keep their ticks. Going from 8 rounds
    // to 7 drops round 8 together with its tick.
    for (int r = static_cast<int>(list.size()) + 1; r <= rounds; ++r)
        list.emplace_back(r, false);
    if (static_cast<int>(list.size()) > rounds)
        list.resize(static_cast<size_t>(std::max(rounds, 0)));
    // A switch at a round the Mitchell no longer has would only garble the title.
    for (int r = switches_.MitchellSwitches.NextSwitch(rounds); r != 0; r = switches_.MitchellSwitches.NextSwitch(r))
        switches_.MitchellSwitches.SwitchRound(r, false);
    ReadSwitchSchedule();
}

void MovementWizardState::ReadSwitchSchedule()
{
    // The ticks decide: unticked rounds are written too, so a switch taken off in the list is also
    // taken off in the schedule.
    for (const auto& [round, ticked] : mitchell_.arrowList)
        switches_.MitchellSwitches.SwitchRound(round, ticked);
}

void MovementWizardState::ArrowRoundClicked(int round, bool ticked)
{
    for (auto& item : mitchell_.arrowList)
        if (item.first == round)
            item.second = ticked;
    // The schedule must be read before its switches are counted, or the click just made would be
    // missed.
    ReadSwitchSchedule();
    if (switches_.MitchellSwitches.Count() > 0)
        SetSamePairNos(false);
    Changed();
}

void MovementWizardState::SetMitchellRover(bool on)
{
    mitchell_.rover = on;
    Changed();
}

void MovementWizardState::MitchellRoverChosen(const std::vector<int>& tables, bool sitsNS)
{
    // The sequence and the seat are stored first, because SetMitchellRover can run the check,
    // which reads both.
    roverTables_ = tables;
    roverSeat_ = sitsNS ? 1 : 2;
    SetMitchellRover(true);
}

int MovementWizardState::ActualMitchellRounds() const
{
    const int tables = mitchell_.tables;
    // A skip with an even count loses one round unless there is a replay: 8 tables give 7 rounds,
    // or 8 with the replay. An odd count such as 7 keeps its 7 rounds either way.
    return tables % 2 == 0 && mitchell_.skip && !mitchell_.replay ? tables - 1 : tables;
}

int MovementWizardState::MitchellRoverNumber() const
{
    // The number the generator gives the rover.
    return MitchellRoverPair(Settings().Mitchell);
}

std::optional<QString> MovementWizardState::FoundMitchellRoverSequence(bool sitsNS) const
{
    // The search needs the Mitchell as it is before a rover joins, so the sequence is taken out of
    // this copy. The choice is set as well, since another page may be showing.
    WizardSettings settings = Settings();
    settings.Choice = WizardChoice::Mitchell;
    settings.Mitchell.RoverTables.clear();
    try {
        cMovement mitchell(context_);
        mitchell.InitialiseFromWizard(1, settings);
        // The memo outlives the call, so a repeated question, such as one from a later check of
        // the same Mitchell, is answered without a new search.
        return FindSoundRoverSequence(mitchell, sitsNS, &roverSequences_);
    } catch (const Error&) {
        // No answer is not the same as "", which says that the search ran and nothing fits;
        // ValidateSettings relies on the difference.
        return std::nullopt;
    }
}

QString MovementWizardState::MitchellRoverDefault(bool sitsNS) const
{
    // Where the page cannot make its Mitchell yet, or no sequence fits it, the usual
    // sequence for the tables; the page then says why it refuses it.
    const QString found = FoundMitchellRoverSequence(sitsNS).value_or(QString());
    return found.isEmpty() ? DefaultRoverSequence(mitchell_.tables) : found;
}

int MovementWizardState::MitchellRoverRounds() const
{
    // Serves as the test for a rover in use: 0 when it is off, even though a sequence is still
    // kept.
    return mitchell_.rover ? static_cast<int>(roverTables_.size()) : 0;
}

int MovementWizardState::MitchellRoverTable(int round) const
{
    // Rounds count from 1, the vector from 0. A round outside the sequence gives 0, the same as a
    // sit-out.
    return round >= 1 && round <= static_cast<int>(roverTables_.size()) ? roverTables_[static_cast<size_t>(round - 1)]
                                                                        : 0;
}

// ---- The Howell values and the grid -------------------------------------------

void MovementWizardState::SetHowellValues(const HowellValues& values)
{
    howell_ = values;
    Changed();
}

void MovementWizardState::SetTotalBoards(int totalBoards)
{
    howell_.totalBoards = totalBoards;
    grid_.TotalBoardsChosen(totalBoards, ActualHowellRounds());
    Changed();
}

int MovementWizardState::ActualHowellRounds() const
{
    // With no rounds set, each pair can meet every other once: 5 tables seat 10 pairs, which takes
    // 9 rounds.
    return howell_.rounds >= 1 ? howell_.rounds : 2 * howell_.tables - 1;
}

int MovementWizardState::GridEditorBound(int column) const
{
    // A first board may be any up to the total, and a pair number any up to two a table, such as
    // 12 for 6 tables.
    return column == RoundOneGrid::kFirstBoard ? howell_.totalBoards : 2 * howell_.tables;
}

bool MovementWizardState::BrowseImportFile()
{
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = QStringLiteral("Select movement import file");
    request.filter = QStringLiteral("Text Files (*.txt)|All Files (*)");
    request.defaultExtension = QStringLiteral("txt");
    request.folder = host_.DefaultMovementDirectory();
    // The folder of the last import is offered, or the movement folder when none is stored.
    if (context_.registry)
        request.folder =
            context_.registry->GetRegString(Hive::CurrentUser, kProgramKey, kMovementImportFolder, request.folder);
    request.mustExist = true;
    const QString chosen = host_.ChooseFile(request);
    // Cancelling returns before anything is stored, so the file chosen earlier and the remembered
    // folder both stay.
    if (chosen.isEmpty())
        return false;
    if (context_.registry)
        context_.registry->SetRegString(Hive::CurrentUser, kProgramKey, kMovementImportFolder, FolderOf(chosen));
    import_.FileName = chosen;
    Changed();
    return true;
}

// ---- The Jeanie page ----------------------------------------------------------

void MovementWizardState::JeanieLibraryChosen(int row)
{
    if (!jeanie_.Detected() || row < 0)
        return;
    // An empty title marked as edited keeps RefreshTitle from writing "Jeanie movement" into it;
    // the name comes when a movement is chosen.
    title_.clear();
    titleEdited_ = true;
    const QString failure = jeanie_.ChooseLibrary(row);
    // A failure is told to the director, but Changed() still follows, so that OK is rechecked
    // against what is now chosen.
    if (!failure.isEmpty())
        prompter_.warn(QStringLiteral("Failed to get movements"), failure);
    Changed();
}

void MovementWizardState::JeanieMovementChosen(int row)
{
    if (!jeanie_.Detected() || row < 0)
        return;
    title_ = jeanie_.ChooseMovement(row);
    // Marked as edited so that the chosen movement's name is not overwritten by the page's general
    // title.
    titleEdited_ = true;
    Changed();
}

}  // namespace qm
