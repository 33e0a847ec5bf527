/*
 * Carries out the Movement menu's commands: a movement is read from a file, made by a wizard or
 * copied from the event, then stored in the competition by section and session. The commands that
 * change a movement first check that the wireless session permits it, then put their questions,
 * and tell the host once something was changed. Loading and the pairs wizard meet in
 * AssignMovementToSections, while the teams wizard stores its own result for one section. Printing
 * runs in two halves: PrintSection gathers the choices and PrintSectionOutput, reached through the
 * command registry, draws the pages.
 */
#include "program/mainwindow/MovementCommands.h"

#include "platform/AppContext.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/CommandContext.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/MovementDialogs.h"
#include "program/mainwindow/SectionPrinting.h"
#include "program/mainwindow/MainState.h"
#include "program/foundation/EventNotifier.h"
#include "program/movements/MovementHost.h"
#include "program/mainwindow/MenuModel.h"
#include "program/movements/Movement.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/FileOutputTarget.h"
#include "program/reports/OutputSink.h"
#include "program/reports/PrintRunner.h"

namespace qm {

namespace {

// Built through Add because the list is handed on as a cIntegerList, both as the sections to fill
// and as the sections to announce as changed.
cIntegerList SectionOneList()
{
    cIntegerList list;
    list.Add(1);
    return list;
}

}  // namespace

// Which commands exist depends on what the host offers at the time of this call: its dialogs,
// printing and wizard must be in place beforehand, or their items get no command and stay greyed.
// The lambdas keep this object's address, so it must outlive the registry's use of them.
void MovementCommands::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    // The empty braces are the predicate: commands added this way are always available as far as
    // the registry knows, and greying them is left to the item's own enabled flag.
    auto add = [&commands](const char* item, const char* title, std::function<void()> run) {
        commands.Register({QString::fromLatin1(item), QString::fromLatin1(title), {}, std::move(run)});
    };
    add("mnuMoveLoad", "Load", [this] { Load(); });
    add("mnuMoveCancel", "Cancel", [this] { Cancel(); });
    add("mnuMoveWho", "Who can stack boards", [this] { WhoCanStackBoards(); });
    // The list it shows is a report of the section shown: the same text, a line a set.
    commands.RegisterOutput(QStringLiteral("mnuMoveWho"), [this](OutputTarget& target, const OutputChoices&) {
        // Each line of the text ends in a line break, so splitting leaves an empty last piece,
        // which SkipEmptyParts drops. Without a movement the text is empty and nothing is printed.
        for (const QString& line : WhoCanStackBoardsText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            target.text.Print(line, true);
    });
    if (host_.DialogsConnected()) {
        add("mnuMoveDisplay", "Display Details", [this] { Display(); });
        add("mnuMoveIncomplete", "Missing Rounds", [this] { MissingRounds(); });
        add("mnuMoveMissing", "Missing Pair", [this] { MissingPair(); });
        add("mnuMoveMake", "Make", [this] { Make(); });
    }
    if (host_.Printing()) {
        // The selected section is asked for when the command runs, not now, so the print follows
        // the director's later selection.
        add("mnuMovePrint", "Print Travellers", [this] { PrintTravellersForSection(host_.SelectedSection()); });
        add("mnuMovePrintTableCards", "Print Table Cards",
            [this] { PrintTableCardsForSection(host_.SelectedSection()); });
        // Must come after the two commands are added, since RegisterOutput raises for an item
        // without one. The flag tells the shared function what to draw: false for travellers, true
        // for table cards.
        commands.RegisterOutput(
            QStringLiteral("mnuMovePrint"),
            [this](OutputTarget& target, const OutputChoices& choices) { PrintSectionOutput(false, target, choices); });
        commands.RegisterOutput(
            QStringLiteral("mnuMovePrintTableCards"),
            [this](OutputTarget& target, const OutputChoices& choices) { PrintSectionOutput(true, target, choices); });
    }
    if (host_.Wizard()) {
        // Unlike the plain commands this one has a predicate, so the item is greyed while no event
        // is open, whatever its own flag says.
        commands.Register({QStringLiteral("mnuMoveWizard"), QStringLiteral("Wizard"),
                           [this] { return context_.HasEvent(); }, [this] { RunMovementWizard(false); }});
        // HasEvent is tested first so that the event is not touched when there is none. The
        // argument true limits the wizard to the team members and leaves the movement itself in
        // place.
        commands.Register({QStringLiteral("mnuMoveTeamMembers"), QStringLiteral("Select Team Members"),
                           [this] { return context_.HasEvent() && context_.Event().competition.IsTeams(); },
                           [this] { RunTeamsMovementWizard(true); }});
        // A new competition, then its Swiss pairs movement; nothing when the
        // director keeps the old results after all.
        add("mnuNewSwiss", "New", [this] {
            if (context_.files().DoNewCompetition(false, false))
                RunMovementWizard(true);
        });
    }
}

// Without a wireless connection any session may be changed; with one, just the last. In an event
// of 3 sessions, connected, session 2 is refused with a warning (2 >= 3 is false) and session 3 is
// allowed. The warning is shown here, so callers simply stop on false.
bool MovementCommands::CheckOKForNewMovement()
{
    const EventModel& event = context_.Event();
    if (!host_.MovementsHost().ConnectedToBridgematePro()
        || event.result.CurrentSession() >= event.competition.NumberOfSessions())
        return true;
    context_.prompter().warn(
        QStringLiteral("Cannot change this session"),
        QStringLiteral("When movement information has already been programmed into the wireless scoring system "
                       "only the latest session's movement can be changed.  You cannot alter any movement "
                       "information for earlier sessions."));
    return false;
}

// Returns null when the director chooses no file, when reading raises an error and when the
// movement does not suit the event. In the last two cases the director has already been told why,
// so callers need not report anything. The movement returned is not yet part of the competition.
std::shared_ptr<cMovement> MovementCommands::PromptForNewMovement()
{
    const QString fileName = context_.files().GetMovementFileName(false, 0);
    if (fileName.isEmpty())
        return nullptr;
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    Prompter& prompter = context_.prompter();
    try {
        auto movement = std::make_shared<cMovement>(
            MovementContext{&competition, &context_.registry(), &host_.MovementsHost(), &event.env});
        // A false answer is not treated as a failure: the movement is kept and takes its default
        // total for the selected section and current session. Failures arrive as an Error and are
        // caught below.
        if (!movement->ReadMovementFile(fileName, prompter))
            movement->TakeDefaultTotal(host_.SelectedSection(), event.result.CurrentSession());
        // A movement that is not full is accepted in an event of one section and one session and
        // nowhere else. Two sections in the first session, or a second session, are each enough to
        // refuse it.
        if (!movement->IsFullMovement()
            && (competition.NumberOfSections(1) > 1 || competition.NumberOfSessions() > 1)) {
            prompter.warn(QStringLiteral("Invalid Movement"),
                          QStringLiteral("You cannot use score sheet only movement cards in a multi section or multi "
                                         "session competitions."));
            return nullptr;
        }
        return movement;
    } catch (const Error& e) {
        prompter.warn(QStringLiteral("Error Reading Movement"), e.description());
        return nullptr;
    }
}

// Checks the movement against the competition, lets the director pick sections if there are
// several, and stores it for the current session. The pointer is taken by reference because a
// refused movement in a teams event is replaced by the one the event already has. False means
// nothing was stored.
bool MovementCommands::AssignMovementToSections(std::shared_ptr<cMovement>& movement)
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    Prompter& prompter = context_.prompter();
    competition.clearOldMovements();
    // Null is an expected argument: Load and RequireFullCard pass on what PromptForNewMovement
    // gave them without testing it.
    if (!movement)
        return false;
    try {
        // Raises when the movement cannot serve this competition. It runs before any section is
        // asked for or filled, so a refusal leaves the stored movements as they were.
        movement->EnsureMatchesCompetition(movement->IsIndividual(), 0);
    } catch (const Error& e) {
        prompter.warn(QStringLiteral("Cannot use selected movement"), e.description());
        // After a refusal in a teams event the format is brought back in line with the movement of
        // section 1, session 1. If the event now has 4 pairs a team and that movement has 2, the
        // format is set to 2; with no such movement the number used is 0.
        if (competition.IsTeams()) {
            const auto first = std::dynamic_pointer_cast<cMovement>(competition.GetMovement(1, 1));
            const int pairsPerTeam = first ? first->PairsPerTeam() : 0;
            if (pairsPerTeam != competition.PairsPerTeam())
                competition.SetFormat(competition.Individual(), competition.ForcedMitchell(), pairsPerTeam, 0);
            movement = first;
        }
        return false;
    }

    const int session = event.result.CurrentSession();
    cIntegerList chosen;
    // With a single section there is nothing to choose, so the director is not asked. Otherwise
    // the sections ticked are used, and closing the chooser without an answer ends the assignment
    // with nothing stored.
    if (competition.NumberOfSections(static_cast<qint16>(session)) == 1) {
        chosen = SectionOneList();
    } else {
        const std::optional<cIntegerList> ticked = host_.Sections().ChooseSeveral(movement->MovementName());
        if (!ticked)
            return false;
        chosen = *ticked;
    }
    // Each section holds a movement of its own: a movement knows its section, its
    // missing pairs and whom its numbers stand for.
    for (int i = 1; i <= chosen.Count(); ++i)
        competition.SetMovement(chosen.Item(i), session, i == 1 ? movement : movement->CloneMovement());
    // With no section ticked nothing was stored, so nobody is notified and the file is not marked
    // as changed.
    if (!chosen.IsEmpty()) {
        host_.NotifyMovementChange(chosen);
        host_.SetFileChanged();
    }

    // The data entry order belongs to the whole competition, not to a section, so it is matched to
    // the movement just where one full-card movement makes up the whole event.
    if (competition.NumberOfSessions() == 1 && competition.NumberOfSections(1) == 1
        && competition.MovementType() == MovementKind::kFullCards) {
        const auto first = std::dynamic_pointer_cast<cMovement>(competition.GetMovement(1, 1));
        const QString title = QStringLiteral("Barometer Data Entry");
        // Equal settings need no message. If the movement is a barometer one, the order is
        // switched on and the director merely told; in the opposite case the director is asked,
        // and any answer but Yes keeps barometer entry.
        if (first && first->Barometer != competition.BarometerEntryOrder) {
            if (first->Barometer) {
                prompter.ask(title,
                             QStringLiteral("You have selected a Barometer movement so Barometer data entry has been "
                                            "automatically selected."),
                             MsgIcon::Information, MsgButtons::OK);
                competition.BarometerEntryOrder = true;
            } else if (prompter.ask(title,
                                    QStringLiteral("You have selected a movement which is not marked as a Barometer "
                                                   "movment.  Would you like to cancel Barometer data entry order?"),
                                    MsgIcon::Question, MsgButtons::YesNo)
                       == MsgAnswer::Yes) {
                competition.BarometerEntryOrder = false;
            }
        }
    }
    return true;
}

// The wireless check comes before the file dialog, so the director is not asked to pick a file
// that could not be used. The result of the assignment is ignored because refusals have already
// been reported.
void MovementCommands::Load()
{
    if (!CheckOKForNewMovement())
        return;
    std::shared_ptr<cMovement> movement = PromptForNewMovement();
    AssignMovementToSections(movement);
}

// Stricter than CheckOKForNewMovement: any active wireless connection refuses it, even in the last
// session, since here the movement would vanish altogether.
void MovementCommands::Cancel()
{
    if (host_.MovementsHost().ConnectedToBridgematePro()) {
        context_.prompter().warn(
            QStringLiteral("Cannot Cancel Movement"),
            QStringLiteral("You cannot cancel the movement when you have an active wireless scoring session."));
        return;
    }
    EventModel& event = context_.Event();
    // Storing null removes the movement. Just section 1 of the current session is touched, which
    // fits the menu item being meant for events of one section and one session.
    event.competition.SetMovement(1, event.result.CurrentSession(), nullptr);
    host_.SetFileChanged();
    host_.SetMovementDependentMenus();
}

// The dialog works on section 1, and so that section alone is announced as changed. A dialog that
// answers false ends the command with no notification.
void MovementCommands::MissingRounds()
{
    cCompetition& competition = context_.Event().competition;
    if (competition.MovementType() == MovementKind::kNone || !CheckOKForNewMovement())
        return;
    if (!host_.Dialogs().MissingRounds(1))
        return;
    competition.clearOldMovements();
    host_.NotifyMovementChange(SectionOneList());
    emit context_.notifier().resultsChanged();
}

// A teams event gets an explanation, while an event without a movement is passed over in silence,
// as the menu item is greyed then. The order matters: the teams test comes first, so teams get the
// message with or without a movement.
void MovementCommands::MissingPair()
{
    EventModel& event = context_.Event();
    if (event.competition.IsTeams()) {
        context_.NotSupported(
            QStringLiteral("Missing pairs are not supported in Teams competitions.\n\n"
                           "A team's pairs are chosen in the teams wizard (Movement, Wizard)."));
        return;
    }
    if (event.competition.MovementType() == MovementKind::kNone || !CheckOKForNewMovement())
        return;
    event.competition.clearOldMovements();
    if (!host_.Dialogs().MissingCompetitors())
        return;
    // The dialog is not tied to one section, so every section of the current session is announced.
    // With 3 sections the list is 1, 2, 3.
    cIntegerList all;
    for (int s = 1; s <= event.competition.NumberOfSections(static_cast<qint16>(event.result.CurrentSession())); ++s)
        all.Add(static_cast<qint16>(s));
    host_.NotifyMovementChange(all);
    emit context_.notifier().resultsChanged();
}

// Writes a movement file from what the event has; it never stores anything in the competition, so
// the event need not be marked as changed or notified.
void MovementCommands::Make()
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    Prompter& prompter = context_.prompter();
    std::shared_ptr<cMovement> movement;
    // The event's movement is cloned because the name and barometer flag are set further down;
    // working on the original would alter the event even if the director then cancelled the save.
    if (competition.MovementType() != MovementKind::kNone) {
        const auto* current =
            dynamic_cast<const cMovement*>(competition.GetMovement(1, event.result.CurrentSession()).get());
        if (current)
            movement = current->CloneMovement();
    }
    // Reached when there is no movement to copy, or the one found is not a cMovement. The movement
    // is then derived from the results as they stand, which can fail; the director is told and no
    // name is asked for.
    if (!movement) {
        try {
            movement = std::make_shared<cMovement>(
                MovementContext{&competition, &context_.registry(), &host_.MovementsHost(), &event.env});
            movement->InitialiseFromCurrentResult();
        } catch (const Error& e) {
            prompter.warn(QStringLiteral("Failed to make movement"), e.description());
            return;
        }
    }
    const std::optional<QString> name = host_.Dialogs().MovementName();
    if (!name)
        return;
    movement->SetMovementName(*name);
    // The file records the entry order the event uses now, which may differ from the flag the
    // copied movement brought along.
    movement->Barometer = competition.BarometerEntryOrder;
    // The argument is true here for saving, where PromptForNewMovement passes false for opening.
    // An empty name means the director cancelled, and nothing is written.
    const QString fileName = context_.files().GetMovementFileName(true, 0);
    if (!fileName.isEmpty())
        movement->SaveAsMovementFile(fileName, prompter);
}

void MovementCommands::Display()
{
    host_.Dialogs().ShowMovementDisplay(host_.SelectedSection());
}

// Goes through the boxes used and, within each, its board sets, making one line for each set.
// Returns an empty string when the selected section has no movement. The message box and the
// registered output both take their text from here, so a change in the line breaks must suit the
// splitting done in RegisterCommands.
QString MovementCommands::WhoCanStackBoardsText() const
{
    EventModel& event = context_.Event();
    const auto* movement = dynamic_cast<const cMovement*>(
        event.competition.GetMovement(host_.SelectedSection(), event.result.CurrentSession()).get());
    if (!movement)
        return QString();
    QString text;
    const cIntegerList boxes = movement->BoxesUsed();
    for (int b = 1; b <= boxes.Count(); ++b) {
        const int box = boxes.Item(b);
        const cIntegerList sets = movement->BoardSetsUsedFromBox(box);
        for (int s = 1; s <= sets.Count(); ++s) {
            const int set = sets.Item(s);
            text += movement->BoardSetToBoardString(set, box, true);
            const CompetitorIDCollection missing = movement->WhoDoesntPlayBoardSet(set, box);
            if (missing.size() == 0) {
                text += QStringLiteral(" is played by everyone");
            } else {
                text += QStringLiteral(" not played by:");
                // The first competitor is preceded by a space and the later ones by a comma, so
                // three of them read "not played by: A,B,C" with no comma left over at the end.
                QString separator = QStringLiteral(" ");
                for (const cCompetitorID& id : missing) {
                    text += separator + id.ToString(event.competition);
                    separator = QStringLiteral(",");
                }
            }
            text += QStringLiteral("\r\n");
        }
    }
    return text;
}

void MovementCommands::WhoCanStackBoards()
{
    context_.prompter().ask(QStringLiteral("Quillmark"), WhoCanStackBoardsText(), MsgIcon::None, MsgButtons::OK);
}

// A teams event is sent to the teams wizard, where the swiss flag has no part. Otherwise the
// session check comes first, so its warning is shown before the wizard opens.
void MovementCommands::RunMovementWizard(bool swiss)
{
    if (context_.Event().competition.IsTeams()) {
        RunTeamsMovementWizard(false);
        return;
    }
    if (!CheckOKForNewMovement() || !host_.Wizard())
        return;
    std::shared_ptr<cMovement> movement = host_.Wizard()->RunWizard(0, swiss);
    // The test for null keeps a cancelled wizard from reaching AssignMovementToSections, which
    // clears old movements before it looks at its argument.
    if (movement)
        AssignMovementToSections(movement);
}

// Works on one section of the current session. With namesOnly the stored movement stays and its
// pair numbers are renewed; without it a new movement takes its place. The draw is prepared from
// the competition's defaults, offered to the wizard and used only if accepted.
void MovementCommands::RunTeamsMovementWizard(bool namesOnly)
{
    if (!CheckOKForNewMovement() || !host_.Wizard())
        return;
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    const int session = event.result.CurrentSession();
    int section = 1;
    // Section 1 is taken without asking unless the session has several. Closing the chooser ends
    // the command before anything is changed.
    if (competition.NumberOfSections(static_cast<qint16>(session)) > 1) {
        const std::optional<int> chosen = host_.Sections().ChooseOne(QStringLiteral("for the Wizard"));
        if (!chosen)
            return;
        section = *chosen;
    }
    auto* current = dynamic_cast<cMovement*>(competition.GetMovement(section, session).get());
    cTeamMovementInitialiser draw;
    draw.SectionNo = section;
    draw.SessionNo = session;
    // The last argument is true only if the section has a movement that is not match play; a
    // section without a movement gives false.
    draw.SetToDefault(competition, competition.DefaultRoundsPerMatch(-1), current && !current->MatchPlay());
    // The boards per match offered come from section 1 even when another section is being drawn,
    // and are 0 when section 1 has no movement.
    const auto* first = dynamic_cast<const cMovement*>(competition.GetMovement(1, session).get());
    const std::optional<cTeamMovementInitialiser> accepted =
        host_.Wizard()->RunTeamsWizard(draw, session, section, first ? first->DrawBoardsPerMatch() : 0, namesOnly);
    // A wireless session may have been connected meanwhile.
    if (!accepted || !CheckOKForNewMovement())
        return;
    // Fetched again because the earlier pointer owns nothing: if the movement was replaced while
    // the wizard was open, the old pointer would lead to a deleted object.
    current = dynamic_cast<cMovement*>(competition.GetMovement(section, session).get());
    if (namesOnly) {
        if (current)
            current->PairNosFromTeamPairs();
    } else {
        competition.SetMovement(section, session, MovementFromDraw(*accepted));
    }
    // The other sections keep their movements, so just this one is announced.
    cIntegerList changed;
    changed.Add(static_cast<qint16>(section));
    host_.NotifyMovementChange(changed);
    host_.SetFileChanged();
    emit context_.notifier().resultsChanged();
}

// Turns an accepted draw into a movement that is not yet stored; the caller puts it into the
// competition. It holds pointers to the event's competition and environment, so it must not
// outlive the event.
std::shared_ptr<cMovement> MovementCommands::MovementFromDraw(const cTeamMovementInitialiser& draw)
{
    EventModel& event = context_.Event();
    auto made = std::make_shared<cMovement>(
        MovementContext{&event.competition, &context_.registry(), &host_.MovementsHost(), &event.env});
    made->MakeFromTeamMoveInitialiser(draw, 26);
    // A draw with fewer than 1 board per match leaves the total as the line above made it. With 8
    // boards per match the total is set to 8.
    if (draw.BoardsPerMatch >= 1)
        made->SetTotalBoards(draw.BoardsPerMatch);
    return made;
}

// For callers that cannot go on without a movement: raises instead of returning null. The
// reference is to the object the competition holds, so it is good only until that section's
// movement is replaced.
const cMovement& MovementCommands::SectionMovement(int section) const
{
    const EventModel& event = context_.Event();
    const auto* movement =
        dynamic_cast<const cMovement*>(event.competition.GetMovement(section, event.result.CurrentSession()).get());
    if (!movement)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("MovementCommands"));
    return *movement;
}

// Asks the director for everything the print needs and then hands over to the registered output,
// so the menu and other users of the registry print through the same code. A missing movement is
// raised from here uncaught, since the try block covers just the printing itself.
void MovementCommands::PrintSection(int section, bool tableCards)
{
    SectionPrinting* printing = host_.Printing();
    if (!printing)
        return;
    const cMovement& movement = SectionMovement(section);
    const std::optional<SectionPrintSettings> settings = printing->AskSettings(movement, tableCards);
    if (!settings)
        return;
    // Left without a value it stands for every table. The director is asked for tables only for
    // table cards and only after ticking that option; cancelling that question cancels the print.
    std::optional<cIntegerList> tables;
    if (tableCards && settings->selectedTablesOnly) {
        tables = printing->SelectTables(movement);
        if (!tables)
            return;
    }
    OutputChoices choices;
    // The choices hold plain pointers to the local settings and tables, so both must stay alive
    // and unmoved until the print below has returned.
    choices.sectionPrint = &*settings;
    choices.tables = tables ? &*tables : nullptr;
    choices.section = section;
    choices.director = true;
    // The name must be one under which RegisterCommands registered an output, as the job is found
    // by it. These two names and the flags given there have to be kept in step.
    OutputPrintJob job(host_.Menus.commands,
                       tableCards ? QStringLiteral("mnuMovePrintTableCards") : QStringLiteral("mnuMovePrint"), choices);
    try {
        printing->Print(job);
    } catch (const Error& e) {
        context_.prompter().warn(QStringLiteral("Print failed"), e.description());
    }
}

// Draws the pages from the choices alone and asks nothing, so it also works when no window was
// opened: each choice left out is replaced by a default. Raises when the section has no movement.
void MovementCommands::PrintSectionOutput(bool tableCards, OutputTarget& target, const OutputChoices& choices) const
{
    // Section numbers start at 1, so 0, the value choices begin with, means the section selected
    // at the moment.
    const int section = choices.section > 0 ? choices.section : host_.SelectedSection();
    const cMovement& movement = SectionMovement(section);
    ProgramContext& program = host_.program;
    const EventModel& event = program.Event();
    const SectionPrintSettings settings =
        choices.sectionPrint ? *choices.sectionPrint
                             : DefaultSectionPrintSettings(program.registry, event, movement, tableCards);
    const std::optional<cIntegerList> tables =
        choices.tables ? std::optional<cIntegerList>(*choices.tables) : std::nullopt;
    // Table cards need the tables chosen, while travellers need the session and section instead; a
    // list of tables given for travellers is therefore ignored.
    const auto job =
        tableCards ? SectionTableCardsJob(program.printSettings, event, settings, movement, tables, host_.PrintFontName)
                   : SectionTravellersJob(program.printSettings, event, settings, movement,
                                          event.result.CurrentSession(), section, host_.PrintFontName);
    job->Print(target.print);
}

void MovementCommands::PrintTravellersForSection(int section)
{
    PrintSection(section, false);
}

void MovementCommands::PrintTableCardsForSection(int section)
{
    PrintSection(section, true);
}

// For operations that need full movement cards. If the event has them nothing is shown; otherwise
// the caller's text explains the need and the director may pick a movement at once. False comes
// back when no file was chosen or the movement was refused, and the caller should then give up its
// operation.
bool MovementCommands::RequireFullCard(const QString& text)
{
    if (context_.Event().competition.MovementType() == MovementKind::kFullCards)
        return true;
    context_.prompter().warn(QStringLiteral("Movement Card Needed"), text);
    std::shared_ptr<cMovement> movement = PromptForNewMovement();
    return AssignMovementToSections(movement);
}

}  // namespace qm
