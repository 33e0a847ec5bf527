// The menus and header controls that follow the competition: its format, its
// sessions and sections, and its movements.

#include "platform/AppContext.h"
#include "program/foundation/Keys.h"
#include "program/foundation/RecentFiles.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/movements/Movement.h"
#include "program/wireless/WirelessMovementChange.h"
#include "program/wireless/WirelessResume.h"
#include "program/wireless/WirelessSession.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

// Sets the menu items that depend on whether the session on show has exactly one section. A
// movement counts as loaded when its kind is not kNone. SetMovementDependentMenus sets some of the
// same items by its own rules, so where both run it must come second.
void MainState::SetSectionDependentMenus()
{
    EventModel& event = program.Event();
    const cCompetition& competition = event.competition;
    const int session = event.result.CurrentSession();
    const bool oneSection = competition.NumberOfSections(static_cast<qint16>(session)) == 1;
    const bool loaded = competition.MovementType() != MovementKind::kNone;
    auto item = [this](const char* name) -> MenuItem& { return Menus.Item(QString::fromLatin1(name)); };

    MenuItem& split = item("mnuGoMultiSection");
    split.visible = oneSection;
    // With a single section the item still shows from session 2 on, so an event that began with
    // several sections keeps it.
    item("mnuViewSections").visible = !oneSection || session > 1;
    item("mnuViewBySection").visible = !oneSection;
    item("mnuCompResultsBySection").enabled = !oneSection;
    item("mnuCompResults").caption =
        oneSection ? QStringLiteral("&Results") : QStringLiteral("&Results - all sections");
    item("mnuMoveMissing").caption = competition.Individual() ? QStringLiteral("&Missing Players")
                                     : oneSection             ? QStringLiteral("&Missing Pair")
                                                              : QStringLiteral("&Missing Pairs");
    if (oneSection) {
        split.enabled = loaded;
        item("mnuMovePrint").enabled = competition.MovementType() == MovementKind::kFullCards;
        item("mnuMoveDisplay").enabled = loaded;
        item("mnuMoveCancel").enabled = loaded;
        item("mnuMoveIncomplete").enabled = loaded;
        item("mnuMoveMake").enabled = true;
        // A single section needs no filter. Zero stands for no filter, and WhichSection_Click asks
        // for a rescore only when the value is not zero.
        event.result.SectionFilter = 0;
    } else {
        // With several sections these three are switched off. The print and display items keep
        // their state here and get it from SetMovementDependentMenus.
        item("mnuMoveCancel").enabled = false;
        item("mnuMoveIncomplete").enabled = false;
        item("mnuMoveMake").enabled = false;
    }
}

// Brings the caption, the movement items and the header row in line with the loaded movement of
// the session on show. It overrides what SetSectionDependentMenus chose for the print, display,
// cancel and incomplete items.
void MainState::SetMovementDependentMenus()
{
    EventModel& event = program.Event();
    const cCompetition& competition = event.competition;
    const int session = event.result.CurrentSession();
    const int sections = competition.NumberOfSections(static_cast<qint16>(session));
    const MovementKind type = competition.MovementType();
    const bool loaded = type != MovementKind::kNone;
    auto item = [this](const char* name) -> MenuItem& { return Menus.Item(QString::fromLatin1(name)); };

    // The caption carries the movement's description, so it is made again whenever the movement
    // may have changed.
    ResetFormCaption();
    // Starts true only for full cards and falls at the first section that has no full movement or
    // whose movement does not use Swiss triples. One ordinary section is thus enough to keep the
    // missing-pair item on.
    bool allTriples = type == MovementKind::kFullCards;
    for (int s = 1; allTriples && s <= sections; ++s) {
        const cMovement* movement = FullMovementOf(competition, s, session);
        allTriples = movement && movement->usesSwissTriples();
    }
    // Looks at the whole event, not just the session on show: one session of one section is "not
    // several", while a second session, or a split in any session, is. The split item is left as
    // it stands when there are several.
    const bool several = competition.NumberOfSessions() >= 2 || competition.MultiSectionInAnySession();
    if (!several)
        item("mnuGoMultiSection").enabled = type == MovementKind::kFullCards;
    item("mnuMoveCancel").enabled = loaded && !several;
    // A teams event's item says itself that it does not apply.
    item("mnuMoveMissing").enabled = loaded && !allTriples;
    for (const char* name :
         {"mnuMovePrint", "mnuMoveDisplay", "mnuMoveWho", "mnuMoveMakePersonal", "mnuExportPersonalMovement"})
        item(name).enabled = loaded;
    // The two frames take turns. GetDefaultTotalBoards reads this flag too and answers its default
    // of 26 while the total boards are hidden.
    Header.TotalBoardsFrameVisible = loaded;
    Header.BpsFrameVisible = !loaded;

    if (type != MovementKind::kFullCards) {
        item("mnuMovePrintTableCards").enabled = false;
        item("mnuMoveIncomplete").enabled = loaded;
        Header.sectionSelectorVisible = false;
        Header.nmlPromptVisible = false;
    } else {
        item("mnuMovePrintTableCards").enabled = true;
        item("mnuMoveIncomplete").enabled = sections == 1 && !competition.IsTeams();
        // The entries are rebuilt only when their number differs, so a refresh with the same
        // sections leaves the director's choice alone.
        if (Header.sectionEntries.size() != sections) {
            // Must be read before the list is cleared, because SelectedSection works from the
            // index that is reset below.
            const int kept = SelectedSection();
            // The window's change handlers return at once while this is set, so emptying and
            // refilling the list does not count as a choice.
            Header.PopulatingControls() = true;
            Header.sectionEntries.clear();
            Header.sectionIndex = -1;
            for (int s = 1; s <= sections; ++s)
                Header.sectionEntries << SectionLetter(s) + QStringLiteral(" Section");
            Header.PopulatingControls() = false;
            ShowSectionInSelector(std::min(kept, sections));
        }
        Header.sectionSelectorVisible = sections >= 2;
        const cMovement* first = FullMovementOf(competition, 1, session);
        Header.nmlPromptVisible =
            !Header.sectionSelectorVisible && first && first->MovementFormat() == SeatingFormat::kTeamMatches;
    }
    // The list shows the total of the movement a choice in it changes: the shown
    // section's in the session on show.
    if (loaded)
        Header.FillNoOfBoards(FullMovementOf(competition, SelectedSection(), session));
}

// Gives the selected section counted from 1. An index of -1, nothing selected, counts as section
// 1. A choice beyond the session's sections is pulled back and the selector moved with it: index 2
// is section 3, and with two sections the answer is 2 and the index becomes 1.
int MainState::SelectedSection()
{
    const int sections = program.Event().competition.NumberOfSections(program.Event().result.CurrentSession());
    int section = Header.sectionIndex >= 0 ? Header.sectionIndex + 1 : 1;
    if (section > sections) {
        section = sections;
        ShowSectionInSelector(section);
    }
    return section;
}

// Takes a section counted from 1 and stores its index counted from 0. A section already shown, or
// one past the end of the entries, changes nothing, so the entries must be filled before this is
// called.
void MainState::ShowSectionInSelector(int section)
{
    const int index = section - 1;
    if (index == Header.sectionIndex || index >= Header.sectionEntries.size())
        return;
    Header.sectionIndex = index;
}

// Follows a change of section, and is also called by mnuSessionSelect_Click after a change of
// session. The board totals are refilled for the section. A rescore is asked for only while the
// results are filtered to one section, since otherwise the choice does not alter what is scored.
void MainState::WhichSection_Click()
{
    if (Header.PopulatingControls())
        return;
    const int section = SelectedSection();
    EventModel& event = program.Event();
    Header.FillNoOfBoards(FullMovementOf(event.competition, section, event.result.CurrentSession()));
    if (event.result.SectionFilter != 0) {
        event.result.SectionFilter = section;
        emit program.notifier.scoringWanted();
    }
}

// Takes the sections whose movement changed; an empty list means no change and leaves the file
// unmarked. The menus are renewed before the wireless side is told.
void MainState::NotifyMovementChange(const cIntegerList& sections)
{
    if (sections.IsEmpty())
        return;
    // The results file holds every section's movement.
    SetFileChanged();
    SetMovementDependentMenus();
    WirelessMovementsChanged(sections);
}

void MainState::WirelessMovementsChanged(const cIntegerList& sections)
{
    WirelessMovementChange(Wireless(), *program.wireless, program.notifier).WirelessMovementsChanged(sections);
}

// For a change in the sections themselves. Unlike NotifyMovementChange it does not mark the file
// as changed, which is left to the caller.
void MainState::MovementSectionsChanged()
{
    SetMovementDependentMenus();
    WirelessMovementChange(Wireless(), *program.wireless, program.notifier).MovementSectionsChanged();
}

// Shows another session, counted from 1. Choosing the session already on show does nothing at all,
// so a caller that needs the menus renewed in that case must do it itself, as
// CompetitionFormatChange does for the section items.
void MainState::mnuSessionSelect_Click(int session)
{
    EventModel& event = program.Event();
    if (session == event.result.CurrentSession())
        return;
    event.result.SetCurrentSession(session);
    // Sessions may differ in their sections (a later one split on its own): the menus,
    // the section selector and the caption follow the session on show.
    SetSectionDependentMenus();
    SetMovementDependentMenus();
    Menus.Item(QStringLiteral("mnuViewSections")).visible = event.competition.NumberOfSections(1) > 1 || session > 1;
    // While a results file is being read the scoring is only noted as owed, since the event is
    // still being filled.
    if (ReadingResultsFile)
        SessionScoringDeferred = true;
    else
        emit program.notifier.scoringWanted();
    // The selected section may have been pulled back to fit the new session, so an active section
    // filter has to be moved to it.
    WhichSection_Click();
}

void MainState::EnableSessionDelete(bool enabled)
{
    Menus.Item(QStringLiteral("mnuDeleteSession")).enabled = enabled;
}

bool MainState::ConnectedToBridgematePro() const
{
    return program.wireless->Connected();
}

// Sets the menus by whether the wireless system is connected. Opening, recovering or starting
// another event is off during a connection, in keeping with CanLoadNewResults.
void MainState::SetWirelessMenuState()
{
    const bool connected = program.wireless->Connected();
    const WirelessSession* session = SessionOf(*program.wireless);
    auto item = [this](const QString& name) -> MenuItem& { return Menus.Item(name); };
    for (const char* name : {"mnuWirelessStart", "mnuWirelessConnect", "mnuFileNew", "mnuOpen", "mnuAutoRecover",
                             "mnuMoveCancel", "mnuWirelessSetup"})
        item(QString::fromLatin1(name)).enabled = !connected;
    for (int i = 1; i <= RecentFileList::kSlots; ++i)
        item(QStringLiteral("mnuRecentFile%1").arg(i)).enabled = !connected;
    // Reconnecting needs a database remembered from an earlier connection as well as no connection
    // now; without a session object the item is off.
    item(QStringLiteral("mnuWirelessReconnect")).enabled =
        !connected && session && !session->CurrentWirelessDatabase.isEmpty();
    for (const char* name : {"mnuWirelessDisconnect", "mnuWirelessCheck"})
        item(QString::fromLatin1(name)).enabled = connected;
    // The progress window's item stays enabled: while nothing is connected it says so.
    item(QStringLiteral("mnuViewProgress")).enabled = true;
    // Only the tick is taken away here; a connection does not set it by itself.
    if (!connected)
        item(QStringLiteral("mnuViewProgress")).checked = false;
    UpdateWirelessMenuCaptions();
    CheckBridgemateSessions();
}

void MainState::UpdateWirelessMenuCaptions()
{
    const WirelessSession* session = SessionOf(*program.wireless);
    const QString database = session ? session->CurrentWirelessDatabase : QString();
    Menus.Item(QStringLiteral("mnuWirelessReconnect")).caption = WirelessResume::ReconnectCaption(database);
    Menus.Item(QStringLiteral("mnuWirelessConnect")).caption = WirelessResume::ConnectCaption(database);
}

// Compares the last session in the wireless database with the event's sessions. While not
// connected the event's own count stands in for both: three sessions give 3 and 3. Connected to a
// database that ends at session 2, the same event gives 2 and 3.
void MainState::CheckBridgemateSessions()
{
    const int sessions = program.Event().competition.NumberOfSessions();
    WirelessSession* session = SessionOf(*program.wireless);
    const int last = session && session->Connected() ? session->Link().LastSessionInDatabase() : sessions;
    const WirelessResume::AddSessionsItem shown = WirelessResume::AddSessionsCaption(last, sessions);
    MenuItem& add = Menus.Item(QStringLiteral("mnuAddSessionBridgemate"));
    add.caption = shown.caption;
    add.enabled = shown.enabled;
}

// Answers whether another event may replace this one, and warns the director when a connection
// stands in the way. Nothing is disconnected here.
bool MainState::CanLoadNewResults()
{
    if (!program.wireless->Connected())
        return true;
    program.app.prompter().warn(
        QStringLiteral("Wireless Scoring Active"),
        QStringLiteral("You may not load a new results set while you still have an active Wireless Scoring ")
            + QStringLiteral("connection. Please disconnect from the wireless system (click on Scoring then ")
            + QStringLiteral("Wireless scoring then Disconnect from Wireless System) before attempting to ")
            + QStringLiteral("load a new results set"));
    return false;
}

// Opens the sizes dialog on the movement itself. HeaderControls compares the sizes before and
// after the call to learn whether the file changed.
void MainState::ShowBoardSetSizes(cMovement& movement)
{
    movementDialogs->ShowBoardSetSizes(movement);
}

// Sets the stored date and the shown one together. It does not mark the file as changed, so it
// suits start-up; a date typed by the director goes through CompetitionDate_LostFocus instead.
void MainState::SetCompetitionDate(const QDate& date)
{
    Date.Set(date);
    Header.ShowCompetitionDate(date);
}

}  // namespace qm
