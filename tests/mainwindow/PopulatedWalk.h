#pragma once
// What the walk of WindowWalk.h adds to the empty events: events with sections,
// movements, results and names, whose windows show the boxes an empty event hides (the
// entry grid's editor, the handicaps editor), and the windows as a director leaves
// them after the one action that shows a box (AskBPS's More, the calculator's "b",
// the movement wizard's Howell page with a cell of its round-one grid open, a line's result
// cell and a new line's first pair in the entry window, a competitor's par in the
// handicaps window, a match's teams, tables or boards in the teams wizard's draw), and
// the windows opened through a command or a button (CommandWalk.h). A Swiss pairs
// event in its second session adds the windows that follow its state (the seats of the
// session, its sections, movement and competitors), and the Swiss pairs page of the
// movement wizard is walked as New Swiss Pairs opens it. The inventory of typed boxes
// and the typed-figure sweep walk the same list.

#include "CommandWalk.h"
#include "TwoSectionEvening.h"
#include "WindowWalk.h"

#include "program/entry/EntryController.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/entry/windows/ScoreCalculator.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/windows/AskBPSWindow.h"
#include "program/mainwindow/windows/SetupWindows.h"
#include "program/movements/Movement.h"
#include "program/movements/TeamMovementInitialiser.h"
#include "program/names/windows/HandicapsWindow.h"
#include "program/wizards/MovementWizardState.h"
#include "program/wizards/WizardPage.h"
#include "program/wizards/windows/MovementWizardWindow.h"
#include "program/wizards/windows/SeatAssignmentsWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"

#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <iterator>
#include <vector>

namespace qm {

// The evening of the dialog walk: two sections of seven-table Mitchells, played.
inline void PopulatePairs(ProgramContext& program)
{
    TwoSectionEvening(program.Event(), program.registry, nullptr);
}

// The teams of the dialog walk: five teams in match play, played.
inline void PopulateTeams(ProgramContext& program)
{
    FiveTeamsInMatchPlay(program.Event(), program.registry, nullptr);
}

// Eight named players, as a director begins an individual.
inline void PopulateIndividual(ProgramContext& program)
{
    for (int player = 1; player <= 8; ++player)
        program.Event()
            .result.MakeSureCompetitorExists(player, false)
            ->CompetitorName(QStringLiteral("Player ") + QString::number(player));
}

// A seven-table Mitchell played with its directions forced, so numbers carry NS or EW.
inline void PopulateForcedMitchell(ProgramContext& program)
{
    EventModel& event = program.Event();
    event.competition.SetMovement(1, 1, SevenTableMitchell(event, program.registry, nullptr));
    PlayedAndNamed(event, 1, 1, 17);
}

// Swiss pairs of six tables, both sessions played, the second current: the one whose
// seats are assigned from the ranking after the first.
inline void PopulateSwissPairs(ProgramContext& program)
{
    SwissPairsTwoSessions(program.Event(), program.registry, nullptr);
}

// The windows whose contents follow a Swiss pairs event's own state: the sections
// reviewed as a Swiss field, the seats of its next session, and the windows over its
// movement of the session and its competitors. Every other window shows over it what
// it shows over a pairs event walked before, and is not walked again.
inline const QSet<QString>& SwissPairsWindows()
{
    static const QSet<QString> windows{
        QStringLiteral("frmSections"),
        QStringLiteral("frmMissing"),
        QStringLiteral("frmMissingRounds"),
        QStringLiteral("frmSeatAssignments after a seat's click"),
        QStringLiteral("Enter Scores"),
        QStringLiteral("Enter Scores after a line's result"),
        QStringLiteral("Enter Scores after a new line"),
        QStringLiteral("frmMovementDisplay"),
        QStringLiteral("frmCheckMapping after a row's Now cell"),
        QStringLiteral("AdjustmentsWindow after New"),
    };
    return windows;
}

inline bool WalkedOverSwissPairs(const QString& window)
{
    return SwissPairsWindows().contains(window);
}

// The teams in match play are a Swiss teams event (more than two teams meeting in
// matches): the windows of its later sessions are those of its first.
inline constexpr EventKind kPopulatedEventKinds[] = {
    {"pairs of two sections, played", false, false, 0, 0, PopulatePairs, 'B'},
    {"teams in match play, played", false, false, 2, 5, PopulateTeams},
    {"individual, named", true, false, 0, 0, PopulateIndividual},
    {"forced Mitchell, played", false, true, 0, 0, PopulateForcedMitchell},
    {"Swiss pairs, second session", false, false, 0, 0, PopulateSwissPairs, 'A', WalkedOverSwissPairs},
};

// Every event the walk opens its windows over: the empty ones first.
inline std::vector<const EventKind*> WalkedEventKinds()
{
    std::vector<const EventKind*> kinds;
    for (const EventKind& kind : kEventKinds)
        kinds.push_back(&kind);
    for (const EventKind& kind : kPopulatedEventKinds)
        kinds.push_back(&kind);
    return kinds;
}

// A window of ProgramWindows as it stands after the director's action, named by both.
inline ProgramWindow AfterAction(const ProgramWindow& window, const QString& action,
                                 const std::function<void(QWidget&)>& act)
{
    ProgramWindow after = window;
    after.name = window.name + QStringLiteral(" after ") + action;
    after.make = [make = window.make, act](UiContext& ui, ProgramContext& program, QWidget* owner) {
        std::unique_ptr<QWidget> made = make(ui, program, owner);
        if (made)
            act(*made);
        return made;
    };
    return after;
}

// The teams wizard as its menu opens it in a teams event that has its movement (the
// first section, the draw its teams make, the boards of the first movement), then a
// cell of the draw's column clicked, as a director retypes it: its teams, tables or boards.
inline ProgramWindow TeamWizardDrawCell(const ProgramWindow& window, const QString& action, int column)
{
    ProgramWindow after = window;
    after.name = window.name + QStringLiteral(" after ") + action;
    after.make = [make = window.make, column](UiContext& ui, ProgramContext& program, QWidget* owner) {
        std::unique_ptr<QWidget> made = make(ui, program, owner);
        cCompetition& competition = program.Event().competition;
        const auto* first = dynamic_cast<const cMovement*>(competition.GetMovement(1, 1).get());
        if (!made || !competition.IsTeams() || !first)
            return made;
        auto& wizard = static_cast<frmTeamWizard&>(*made);
        cTeamMovementInitialiser draw;
        draw.SectionNo = 1;
        draw.SessionNo = 1;
        draw.SetToDefault(competition, competition.DefaultRoundsPerMatch(-1), false);
        wizard.Initialise(draw, 1, 1, first->TotalBoards(), false, true);
        if (wizard.MovementInfo->rowCount() > 0)
            emit wizard.MovementInfo->cellClicked(0, column);  // as a click on the first match's cell
        return made;
    };
    return after;
}

// The seats of a later session of a Swiss pairs event, as the sections window
// prepares them for its first section, with a seat's cell clicked as the director
// changes who sits there: the list of the pairs that may.
inline std::unique_ptr<QWidget> RunSeatAssignments(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    EventModel& event = program.Event();
    const int session = event.result.CurrentSession();
    if (!event.competition.IsSwissPairs() || session < 2)
        return nullptr;
    MainState state(program);
    ProgramSectionDialogs dialogs(ui, state, owner);
    auto& seats = static_cast<frmSeatAssignments&>(dialogs.PrepareSeatAssignments(1, session));
    emit seats.Seats->cellClicked(1, 2);
    ui.dialogs.run(seats);
    return nullptr;
}

// The movement wizard on its Swiss pairs page, as New Swiss Pairs opens it over the
// new pairs event it makes.
inline std::unique_ptr<QWidget> RunSwissWizard(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    const cCompetition& competition = program.Event().competition;
    if (!program.Event().result.IsEmpty(true) || competition.Individual() || competition.IsTeams()
        || competition.ForcedMitchell())
        return nullptr;
    MainState state(program);
    MainMovementWizard(ui, state, owner).RunWizard(0, true);
    return nullptr;
}

// Every window the walk opens: those of ProgramWindows, then those that show a box
// only after an action, then those opened through a command or a button.
inline std::vector<ProgramWindow> WalkedWindows()
{
    std::vector<ProgramWindow> windows = ProgramWindows();
    std::vector<ProgramWindow> after;
    for (const ProgramWindow& window : windows) {
        if (window.name == QLatin1String("frmAskBPS"))
            after.push_back(AfterAction(window, QStringLiteral("More"),
                                        [](QWidget& w) { static_cast<frmAskBPS&>(w).OK->click(); }));
        else if (window.name == QLatin1String("ScoreCalculator"))
            after.push_back(
                AfterAction(window, QStringLiteral("b"), [](QWidget& w) { QTest::keyClick(&w, Qt::Key_B); }));
        else if (window.name == QLatin1String("Enter Scores"))
            after.push_back(AfterAction(window, QStringLiteral("a line's result"), [](QWidget& w) {
                // The editor opens only in the window shown, as the main window shows it.
                auto& entry = static_cast<EnterResultsWindow&>(w);
                entry.show();
                EntryController& c = entry.controller();
                c.Initialise(0);
                c.SetBoardNo(1, true);
                // Only a stored line has a result to type over; elsewhere the editor closes.
                const bool stored =
                    c.grid.RowCount() > 1
                    && !(c.grid.CellText(1, c.columns.NSScoreCol) + c.grid.CellText(1, c.columns.EWScoreCol))
                            .trimmed()
                            .isEmpty();
                c.GoToCell(stored ? 1 : 0, c.columns.ResultCol);
                entry.Sync();
            }));
        if (window.name == QLatin1String("Enter Scores"))
            after.push_back(AfterAction(window, QStringLiteral("a new line"), [](QWidget& w) {
                auto& entry = static_cast<EnterResultsWindow&>(w);
                entry.show();
                entry.controller().Initialise(0);
                entry.controller().SetBoardNo(1, true);
                entry.Sync();
            }));
        else if (window.name == QLatin1String("frmHandicaps"))
            after.push_back(AfterAction(window, QStringLiteral("a competitor's par"), [](QWidget& w) {
                QTableWidget& list = *static_cast<frmHandicaps&>(w).HandicapList;
                if (list.rowCount() > 0)
                    list.setCurrentCell(0, list.columnCount() - 1);
            }));
        else if (window.name == QLatin1String("frmTeamWizard")) {
            after.push_back(TeamWizardDrawCell(window, QStringLiteral("a match's teams"), 0));
            after.push_back(TeamWizardDrawCell(window, QStringLiteral("a match's tables"), 1));
            after.push_back(TeamWizardDrawCell(window, QStringLiteral("a match's boards"), 2));
        } else if (window.name == QLatin1String("frmMovementWizard")) {
            // The Howell page of four tables, with its round-one grid's editor open on
            // the first table's first board, as a click on the cell opens it.
            after.push_back(AfterAction(window, QStringLiteral("Howell"), [](QWidget& w) {
                auto& wizard = static_cast<frmMovementWizard&>(w);
                wizard.State().SelectPage(WizardPage::Howell);
                wizard.State().SetHowell(4, 0, MovementWizardState::DefaultTotalBoards(7));
                wizard.ShowState();
                wizard.BoardInitData->setCurrentCell(0, RoundOneGrid::kFirstBoard);
            }));
        }
    }
    windows.insert(windows.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
    windows.push_back({QStringLiteral("frmSeatAssignments after a seat's click"), ProgramWindow::Opens::OverOwner,
                       RunSeatAssignments});
    windows.push_back(
        {QStringLiteral("frmMovementWizard on the Swiss page"), ProgramWindow::Opens::OverOwner, RunSwissWizard});
    for (ProgramWindow& window : CommandWindows())
        windows.push_back(std::move(window));
    return windows;
}

}  // namespace qm
