/*
 * Opens the set-up dialogs for the current event and turns what the user did in them into plain
 * return values. Short-lived dialogs are local objects that are initialised, run and then read,
 * while windows that must outlast a call sit in event-bound holders. The sections window gets a
 * service bundle pointing at the event, at a ProgramSectionDialogs for the dialogs it opens, and
 * back at MainSectionsWindow for files and printing. ProgramSectionDialogs prepares a dialog
 * without running it and records it in last_, by which later queries know whose answer is wanted.
 */
#include "program/mainwindow/windows/SetupWindows.h"

#include "platform/Error.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/AppContext.h"
#include "program/competition/windows/CheckMappingWindow.h"
#include "program/competition/windows/NumberingSchemeWindow.h"
#include "program/competition/windows/SectionsWindow.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/TeamsWindows.h"
#include "program/movements/Movement.h"
#include "program/movements/windows/ChooseBoardsWindow.h"
#include "program/movements/windows/MissingRoundsWindow.h"
#include "program/movements/windows/MovementDisplay.h"
#include "program/movements/windows/MovementNameWindow.h"
#include "program/movements/windows/NewBpmWindow.h"
#include "program/movements/windows/SetBsgSizesWindow.h"
#include "program/wizards/JeanieWizard.h"
#include "program/wizards/windows/MissingWindow.h"
#include "program/wizards/windows/MovementWizardWindow.h"
#include "program/wizards/windows/SeatAssignmentsWindow.h"

#include <QLineEdit>

namespace qm {

namespace {

// A new set of missing competitors is a change still to be saved.
std::function<void()> MissingMarksChanged(MainState& state)
{
    // The callback holds a reference to the state, not a copy, so the state must outlive each
    // window that is given it.
    return [&state] { state.SetFileChanged(); };
}

}  // namespace

// ---- The movement dialogs ----

MainMovementDialogs::MainMovementDialogs(UiContext& ui, MainState& state, QWidget* owner)
    : ui_(ui), state_(state), owner_(owner), display_(state.program.notifier)
{}

// Defaulted here and not in the header, because the header only forward-declares the window class
// and destroying the held window needs its full definition.
MainMovementDialogs::~MainMovementDialogs() = default;

void MainMovementDialogs::ShowBoardSetSizes(cMovement& movement)
{
    frmSetBsgSizes window(&state_.program.trace, owner_);
    window.Initialise(movement);
    ui_.dialogs.run(window);
}

// Returns nullopt on cancel, so a caller can tell that from any number of boards, zero included.
std::optional<int> MainMovementDialogs::MatchLength(int boards)
{
    frmNewBpm window(owner_);
    window.Initialise(boards);
    ui_.dialogs.run(window);
    if (window.Cancelled)
        return std::nullopt;
    return window.BoardsPerMatch();
}

// Opens no window: the seeding reads the current event's result directly.
void MainMovementDialogs::SeedFromRanking(cMovement& movement)
{
    movement.SetByRanking(state_.program.Event().result);
}

// False means the dialog was cancelled; MissingCompetitors answers the same way.
bool MainMovementDialogs::MissingRounds(int section)
{
    frmMissingRounds window(state_.program.Event().competition, ui_.prompter(), owner_);
    window.Initialise(section);
    ui_.dialogs.run(window);
    return !window.Cancelled;
}

// Besides the answer, the window gets a callback that marks the file as changed, which
// MissingRounds does not pass to its own window.
bool MainMovementDialogs::MissingCompetitors()
{
    frmMissing window(state_.program.Event().competition, ui_.prompter(), MissingMarksChanged(state_), owner_);
    window.Initialise();
    ui_.dialogs.run(window);
    return !window.Cancelled;
}

std::optional<QString> MainMovementDialogs::MovementName()
{
    frmMovementName window(owner_);
    window.Initialise();
    ui_.dialogs.run(window);
    if (window.Cancelled)
        return std::nullopt;
    // The text is read from the edit field after the dialog has finished, while the local window
    // still exists, and is passed on unaltered.
    return window.mName->text();
}

void MainMovementDialogs::ShowMovementDisplay(int section)
{
    // A new window each time: the movement it shows may have changed since.
    display_.emplace(state_.program.Event().competition, ui_.prompter(), owner_);
    // This window is shown with ShowWindow and not through the dialog runner, so it lives in a
    // member: a local one would be destroyed as soon as this method returned.
    display_->Initialise(section);
    ShowWindow(*display_);
}

// Three outcomes share one value: nullopt for cancelled, otherwise true or false for ChoseUnique.
// Callers must test for a value first and then read it, since an optional holding false still
// counts as true in a condition.
std::optional<bool> MainMovementDialogs::NumberingScheme()
{
    frmNumberingScheme window(state_.program.Event().competition, state_.program.registry, owner_);
    window.Initialise();
    ui_.dialogs.run(window);
    if (window.Cancelled)
        return std::nullopt;
    return window.ChoseUnique;
}

// Cancelled is not read and nothing is returned; the map goes to the window by reference, so the
// caller's own object is the one being worked on.
void MainMovementDialogs::CheckMapping(cCompetitorMap& map, int section)
{
    EventModel& event = state_.program.Event();
    frmCheckMapping window(event.competition, event.result, state_.program.app.clock(), ui_.prompter(), owner_);
    window.Initialise(map, section);
    ui_.dialogs.run(window);
}

std::optional<cTeamMovementInitialiser> MainMovementWizard::RunTeamsWizard(const cTeamMovementInitialiser& draw,
                                                                           int session, int section, int totalBoards,
                                                                           bool namesOnly)
{
    // One teams wizard serves the main window, File > New as well.
    auto* teams = dynamic_cast<MainTeamsSetup*>(state_.Commands().teamsSetup.get());
    // The cast gives null both when no teams set-up is installed and when it is of another class.
    // The caller then gets nullopt, the same answer as when the wizard is cancelled.
    if (!teams)
        return std::nullopt;
    return teams->RunWizard(draw, session, section, totalBoards, namesOnly);
}

// ---- The sections window's dialogs ----

// ---- The movement wizard ----

MainMovementWizard::MainMovementWizard(UiContext& ui, MainState& state, QWidget* owner)
    : ui_(ui), state_(state), owner_(owner), window_(state.program.notifier)
{}

MainMovementWizard::~MainMovementWizard() = default;

// Creates the window on first use within an event and resets it to the section and tab on every
// call. The window is built with pointers into the current event, which is why it must not be
// carried over to another one. The reference returned stays owned by window_.
frmMovementWizard& MainMovementWizard::Prepare(int section, int tab)
{
    EventModel& event = state_.program.Event();
    if (!window_)
        window_.emplace(*this, MovementContext{&event.competition, &state_.program.registry, &state_, &event.env},
                        event.result, ui_.prompter(), ui_.dialogs, owner_);
    window_->SetToDefaults(section, tab);
    return *window_;
}

std::shared_ptr<cMovement> MainMovementWizard::RunWizard(int section, bool swiss)
{
    // The Swiss case starts on the tab the wizard state names for it; otherwise the first argument
    // pair is the section and tab 0.
    ui_.dialogs.run(Prepare(section, swiss ? MovementWizardState::SwissTabNo() : 0));
    return NewMovement();
}

// Safe to call before any Prepare, or once the event has taken the window with it: an empty holder
// gives null.
std::shared_ptr<cMovement> MainMovementWizard::NewMovement() const
{
    return window_ ? window_->NewMovement() : nullptr;
}

// Asks for a name to save under (true) and passes 0 as the section, because this host's interface
// carries no section number.
QString MainMovementWizard::GetMovementFileName()
{
    return state_.Commands().GetMovementFileName(true, 0);
}

QString MainMovementWizard::DefaultMovementDirectory() const
{
    return state_.DefaultMovementDirectory;
}

QString MainMovementWizard::ChooseFile(const FileRequest& request)
{
    return state_.program.app.services().fileChooser->choose(request);
}

std::unique_ptr<JeanieWizard> MainMovementWizard::CreateJeanieWizard()
{
    return JeanieComponentWizard::Create(state_.program.app.components());
}

ProgramSectionDialogs::ProgramSectionDialogs(UiContext& ui, MainState& state, QWidget* owner)
    : ui_(ui), state_(state), owner_(owner), display_(state.program.notifier), missingRounds_(state.program.notifier),
      missing_(state.program.notifier), boards_(state.program.notifier), seats_(state.program.notifier),
      wizard_(ui, state, owner)
{}

// The wizard is the one dialog here that is not rebuilt on each call, as wizard_ keeps its window.
// This wizard_ is an instance of its own, so its pages are not shared with another
// MainMovementWizard.
QDialog& ProgramSectionDialogs::PrepareMovementWizard(int section, int tab)
{
    last_ = &wizard_.Prepare(section, tab);
    return *last_;
}

// Follows the pattern of the other Prepare methods: replace the window, initialise it and point
// last_ at it. The caller runs the returned dialog and then asks Cancelled, so a second Prepare in
// between would change whose answer is given.
QDialog& ProgramSectionDialogs::PrepareMissingRounds(int section)
{
    missingRounds_.emplace(state_.program.Event().competition, ui_.prompter(), owner_);
    missingRounds_->Initialise(section);
    last_ = missingRounds_.get();
    return *missingRounds_;
}

QDialog& ProgramSectionDialogs::PrepareMissingPlayers()
{
    missing_.emplace(state_.program.Event().competition, ui_.prompter(), MissingMarksChanged(state_), owner_);
    missing_->Initialise();
    last_ = missing_.get();
    return *missing_;
}

QDialog& ProgramSectionDialogs::PrepareSeatAssignments(int section, int session)
{
    EventModel& event = state_.program.Event();
    seats_.emplace(ui_, event.result, event.competition, owner_);
    // The folder is a plain field of the window and is filled in before Initialise, so it is
    // already set while the window sets itself up.
    seats_->HtmlFolder = state_.DefaultHTMLDirectory;
    last_ = seats_.get();
    seats_->Initialise(section, session);
    return *seats_;
}

// Gives the map only if the seat assignments were the last dialog prepared and were not cancelled.
// If another dialog was prepared since, the result is null even though seats_ may still hold a
// map.
std::shared_ptr<cCompetitorMap> ProgramSectionDialogs::CompMap() const
{
    return seats_ && last_ == seats_.get() && !seats_->Cancelled ? seats_->CompMap : nullptr;
}

// Each holder is tested before its address is compared, and last_ is only compared here, never
// followed, because an event-bound window may have gone since it was recorded.
bool ProgramSectionDialogs::Cancelled() const
{
    // The missing rounds and players, the board choice and the seat assignments answer;
    // the other dialogs are read otherwise.
    if (boards_ && last_ == boards_.get())
        return boards_->Cancelled;
    if (missing_ && last_ == missing_.get())
        return missing_->Cancelled;
    if (seats_ && last_ == seats_.get())
        return seats_->Cancelled;
    // Reached when none of the three above was last. Only the missing rounds can give false here:
    // after the movement wizard or the display, or before any Prepare, the answer is true.
    return !missingRounds_ || last_ != missingRounds_.get() || missingRounds_->Cancelled;
}

QDialog& ProgramSectionDialogs::PrepareBoardChoice(MovementView& movement, int section, int session)
{
    // A movement of another class is refused before boards_ is replaced, so an earlier board
    // choice and last_ stay as they were.
    const auto* m = dynamic_cast<const cMovement*>(&movement);
    if (!m)
        return NoBoardChoice();
    boards_.emplace(owner_);
    boards_->Initialise(*m, section, session);
    last_ = boards_.get();
    return *boards_;
}

// Reads the latest board choice whether or not it was the last dialog prepared or was cancelled,
// so callers should check Cancelled first. Without a board window the answers are board 1 here and
// box 0 in boxNo.
int ProgramSectionDialogs::FirstBoard() const
{
    return boards_ ? boards_->FirstBoard : 1;
}

int ProgramSectionDialogs::boxNo() const
{
    return boards_ ? boards_->boxNo : 0;
}

MovementPtr ProgramSectionDialogs::NewMovement() const
{
    return wizard_.NewMovement();
}

ProgramSectionDialogs::~ProgramSectionDialogs() = default;

// Declared to return a reference so that PrepareBoardChoice can use it in a return statement;
// control never comes back from it.
QDialog& ProgramSectionDialogs::NoBoardChoice()
{
    throw Error::User(QStringLiteral("SectionDialogs"),
                      QStringLiteral("This window is not available for this movement."));
}

QDialog& ProgramSectionDialogs::PrepareMovementDisplay(int section)
{
    display_.emplace(state_.program.Event().competition, ui_.prompter(), owner_);
    display_->Initialise(section);
    last_ = display_.get();
    return *display_;
}

// ---- The sections window ----

MainSectionsWindow::MainSectionsWindow(UiContext& ui, MainState& state, QWidget* owner)
    : ui_(ui), state_(state), owner_(owner), dialogs_(ui, state, owner), window_(state.program.notifier)
{}

MainSectionsWindow::~MainSectionsWindow() = default;

// Replaces the former window, so a reference or a window() pointer obtained earlier must not be
// used after this call.
frmSections& MainSectionsWindow::Window()
{
    EventModel& event = state_.program.Event();
    SectionsWindowServices services;
    services.competition = &event.competition;
    services.movementContext = MovementContext{&event.competition, &state_.program.registry, &state_, &event.env};
    // The window keeps company with dialogs_ and this object by address. dialogs_ is declared
    // before window_ in the class, so on destruction the window goes first; keep that order.
    services.dialogs = &dialogs_;
    services.hooks = this;
    services.runner = &ui_.dialogs;
    services.prompter = &ui_.prompter();
    services.anomalies = &state_.program.anomalies;
    return window_.emplace(services, owner_);
}

// Needs a window that Window() has just made and one of the Init calls has set up, as it
// dereferences window_ without a test. The window stays in place afterwards, so window() can still
// return it.
std::optional<cIntegerList> MainSectionsWindow::Run()
{
    ui_.dialogs.run(*window_);
    if (window_->Cancelled)
        return std::nullopt;
    return window_->ChosenSections;
}

std::optional<cIntegerList> MainSectionsWindow::ChooseSeveral(const QString& caption)
{
    Window().InitForMultipleChoice(caption);
    return Run();
}

std::optional<int> MainSectionsWindow::ChooseOne(const QString& caption)
{
    Window().InitToChoseOne(caption);
    const std::optional<cIntegerList> chosen = Run();
    // An accepted but empty choice is treated like a cancelled one, which keeps Item(1) valid: the
    // list counts from 1, so that is its first entry.
    if (!chosen || chosen->IsEmpty())
        return std::nullopt;
    return chosen->Item(1);
}

std::optional<cIntegerList> MainSectionsWindow::Review(bool swissPairs, int session, bool force)
{
    frmSections& window = Window();
    window.InitForReview(swissPairs, session, true);
    // Set after InitForReview, so that nothing the call sets up can replace the caller's value.
    window.ForceReview = force;
    return Run();
}

QString MainSectionsWindow::GetMovementFileName(bool save, int section)
{
    return state_.Commands().GetMovementFileName(save, section);
}

// Printing is passed on to the main window's movement commands, so the sections window needs no
// knowledge of them.
void MainSectionsWindow::PrintTravellersForSection(int section)
{
    state_.Movements().PrintTravellersForSection(section);
}

void MainSectionsWindow::PrintTableCardsForSection(int section)
{
    state_.Movements().PrintTableCardsForSection(section);
}

bool MainSectionsWindow::ConnectedToBridgematePro() const
{
    return state_.ConnectedToBridgematePro();
}

}  // namespace qm
