#pragma once
// The windows the walk of WindowWalk.h opens as the program's commands and buttons
// open them: the command's own opener is called (the one its menu item calls), or the
// button of the window that holds it is pressed, and the dialog it runs is looked at
// while it shows (the walk's runner). A command that opens nothing in an event of
// some kind (the team editor outside a teams event) is walked in the kinds where it
// opens. Beside them, the windows a command shows without running them (the
// adjustments list, the movement display, the wireless progress windows), built as
// their command builds them.

#include "WindowWalk.h"

#include "program/competition/CompetitorMap.h"
#include "program/competition/PlayerNamePushes.h"
#include "program/competition/windows/CheckMappingWindow.h"
#include "program/exports/PlayerNumbersCheck.h"
#include "program/exports/windows/PlayerEBUNosWindow.h"
#include "program/foundation/DataFolders.h"
#include "program/foundation/Registry.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/windows/MainReportWindows.h"
#include "program/mainwindow/windows/MainWirelessWindows.h"
#include "program/mainwindow/windows/ProgramWindows.h"
#include "program/mainwindow/windows/SetupWindows.h"
#include "program/movements/Movement.h"
#include "program/movements/windows/MovementDisplay.h"
#include "program/names/Membership.h"
#include "program/names/windows/ProgramMembershipWindows.h"
#include "program/names/windows/ProgramNamesWindows.h"
#include "program/scoring/windows/AdjustmentWindows.h"
#include "program/wireless/WirelessProgress.h"
#include "program/wireless/windows/ProgressWindow.h"
#include "program/wireless/windows/WirelessStartupProgressWindow.h"
#include "tests/support/Scripted.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <vector>

namespace qm {

// Does what the director does in a dialog as it opens, then runs it as the runner
// it is given does.
class ActingRunner : public DialogRunner {
public:
    ActingRunner(DialogRunner& next, std::function<void(QDialog&)> act) : next_(next), act_(std::move(act)) {}
    int run(QDialog& dialog) override
    {
        act_(dialog);
        return next_.run(dialog);
    }

private:
    DialogRunner& next_;
    std::function<void(QDialog&)> act_;
};

// The window as the walk opens it over the events where it has something to show:
// over the others it is not opened, which saves the walk's time.
inline ProgramWindow OnlyOver(ProgramWindow window, bool (*shows)(ProgramContext& program))
{
    window.make = [make = std::move(window.make), shows](UiContext& ui, ProgramContext& program,
                                                         QWidget* owner) -> std::unique_ptr<QWidget> {
        return shows(program) ? make(ui, program, owner) : nullptr;
    };
    return window;
}

// An event with competitors: what a director adjusts.
inline bool HasCompetitors(ProgramContext& program)
{
    return !program.Event().result.IsEmpty(true);
}

// The club's members, as start-up makes them; text mode's lists when none are made yet.
inline Membership& WalkMembership(ProgramContext& program)
{
    if (!program.membership)
        program.membership =
            std::make_unique<Membership>(program.registry, program.trace, ClubDataFolder(program.app.folders()), true);
    return *program.membership;
}

// The program's current event and members, as the names windows open over them.
class WalkNamesEvent : public NamesWindowsEvent {
public:
    explicit WalkNamesEvent(ProgramContext& program) : program_(program) {}
    cResult& Results() override { return program_.Event().result; }
    Membership& Members() override { return WalkMembership(program_); }

private:
    ProgramContext& program_;
};

// A names command as its menu item runs it, through the program's names windows.
inline ProgramWindow NamesCommand(const QString& name,
                                  const std::function<void(NamesWindows&, ProgramContext&)>& command)
{
    return {name, ProgramWindow::Opens::OverOwner,
            [command](UiContext& ui, ProgramContext& program, QWidget* owner) -> std::unique_ptr<QWidget> {
                WalkNamesEvent event(program);
                NoPlayerNamePushes pushes;
                ProgramMembershipWindows checks(event, pushes, ui.prompter(), ui.dialogs, owner);
                ProgramNamesWindows names(event, checks, pushes, ui.prompter(), ui.dialogs, owner);
                command(names, program);
                return nullptr;
            }};
}

// The competitor-mapping check as a movement changed under a played section opens it:
// each of the section's competitors mapped onto itself, then a row's "Now" cell
// clicked, as the director retypes it.
inline std::unique_ptr<QWidget> RunMappingCheck(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    EventModel& event = program.Event();
    const auto* movement = dynamic_cast<const cMovement*>(event.competition.GetMovement(1, 1).get());
    if (!movement || !movement->IsFullMovement() || event.result.IsEmpty(true))
        return nullptr;
    // The window takes no click in its first tenth of a second: the director's comes later.
    ActingRunner clickRow(ui.dialogs, [&program](QDialog& dialog) {
        if (auto* clock = dynamic_cast<FakeClock*>(&program.app.clock()))
            clock->advanceMs(500);
        static_cast<frmCheckMapping&>(dialog).ClickRow(1);
    });
    UiContext acting{ui.app, clickRow};
    MainState state(program);
    MainMovementDialogs dialogs(acting, state, owner);
    cCompetitorMap map(event.competition);
    map.Initialise(*movement, 1, true);
    dialogs.CheckMapping(map, 1);
    return nullptr;
}

// A dealing machine's folder with one session's hand records, as the program's
// setting names it.
inline void DealingMachineFolder(ProgramContext& program)
{
    static const QTemporaryDir folder;
    const QString session = folder.filePath(QStringLiteral("261216 Tuesday/DATA"));
    QDir().mkpath(session);
    QFile hands(session + QStringLiteral("/Tuesday.dlm"));
    if (!hands.exists() && hands.open(QIODevice::WriteOnly))
        hands.write("1");
    program.registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Duplimate Folder"), folder.path());
}

// The adjustments list as the main window's command shows it.
inline std::unique_ptr<QWidget> MakeAdjustments(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    AdjustmentWindowContext context = AdjustmentServices(ui, program);
    context.scoreUp = [] {};
    auto window = std::make_unique<AdjustmentsWindow>(context, owner);
    window->RefreshList();
    return window;
}

// The membership-number search as a player's row of the players' numbers check opens
// it (its right button). The check lists the players who played: the event is scored
// first, as the returns' commands score it.
inline std::unique_ptr<QWidget> RunNumberLookUp(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    EventModel& event = program.Event();
    if (event.result.IsEmpty(true))
        return nullptr;
    EventScoring(program).ScoreUp();
    PlayerNumbersCheck check;
    check.Initialise({&event.result, &WalkMembership(program), &ui.prompter(), &program.trace, {}}, false, true);
    frmPlayerEBUNos window(check, WalkMembership(program), ui, event.competition.Individual(), {}, owner);
    QTableWidget& grid = *window.grid();
    if (grid.rowCount() > 0 && grid.item(0, 1))
        emit grid.customContextMenuRequested(grid.visualItemRect(grid.item(0, 1)).center());
    return nullptr;
}

// Every window the walk opens through a command or a button, or builds as a command
// shows it.
inline std::vector<ProgramWindow> CommandWindows()
{
    using Opens = ProgramWindow::Opens;
    return {
        NamesCommand(QStringLiteral("frmCompName"),
                     [](NamesWindows& names, ProgramContext&) { names.EditCompetitionName(); }),
        NamesCommand(QStringLiteral("frmEditTeam"),
                     [](NamesWindows& names, ProgramContext& program) {
                         if (program.Event().competition.IsTeams() && !program.Event().result.IsEmpty(true))
                             names.EditTeam(1, 1, 1, false);
                     }),
        {QStringLiteral("frmCheckMapping after a row's Now cell"), Opens::OverOwner, RunMappingCheck},
        {QStringLiteral("frmDuplimate"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) -> std::unique_ptr<QWidget> {
             DealingMachineFolder(program);
             MainState state(program);
             MainReportWindows(ui, state, owner).ChooseDuplimateSession();
             return nullptr;
         }},
        {QStringLiteral("frmBrowseForHands"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) -> std::unique_ptr<QWidget> {
             MainWirelessWindows(ui, program, owner).AskHandsFile();
             return nullptr;
         }},
        {QStringLiteral("AdjustmentsWindow"), Opens::OverOwner, MakeAdjustments},
        OnlyOver({QStringLiteral("AdjustmentsWindow after New"), Opens::OverOwner,
                  [](UiContext& ui, ProgramContext& program, QWidget* owner) {
                      std::unique_ptr<QWidget> window = MakeAdjustments(ui, program, owner);
                      static_cast<AdjustmentsWindow&>(*window).mnuBarNew->trigger();
                      return window;
                  }},
                 HasCompetitors),
        {QStringLiteral("frmMovementDisplay"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) -> std::unique_ptr<QWidget> {
             cCompetition& competition = program.Event().competition;
             if (!competition.GetMovement(1, program.Event().result.CurrentSession()))
                 return nullptr;
             auto window = std::make_unique<frmMovementDisplay>(competition, ui.prompter(), owner);
             window->Initialise(1);
             return window;
         }},
        {QStringLiteral("frmProgress"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             // The window shows a state it does not own: both go together.
             auto* progress = new WirelessProgress(program.app.clock());
             auto window = std::make_unique<frmProgress>(*progress, owner);
             QObject::connect(window.get(), &QObject::destroyed, [progress] { delete progress; });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmWirelessStartupProgress"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             return std::unique_ptr<QWidget>(std::make_unique<frmWirelessStartupProgress>(owner));
         }},
        // Last: it scores the event, as a director does before the check.
        {QStringLiteral("frmPlayerEBUNos after a player's look-up"), Opens::OverOwner, RunNumberLookUp},
    };
}

}  // namespace qm
