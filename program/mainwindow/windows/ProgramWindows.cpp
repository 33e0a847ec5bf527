/*
 * Builds the list of the program's windows, each entry a name, a way of opening and a function
 * that makes the window over an owner. ProgramWindows() joins six part lists, and building them
 * opens nothing, since the makers run only when called. The makers work on the live ProgramContext
 * and may fill in its credentials and membership or initialise its report information again. State
 * that a window refers to but does not own is kept by function statics, by child ownership or by a
 * handler on the window's destroyed signal. Two functions beside the list bundle the current
 * event's parts for result entry and for adjustments.
 */
#include "program/mainwindow/windows/ProgramWindows.h"

#include "platform/AppContext.h"
#include "platform/ui/UiContext.h"
#include "program/competition/windows/NumberingSchemeWindow.h"
#include "program/competition/windows/SectionsWindow.h"
#include "program/entry/windows/ChooseBoxWindow.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/entry/windows/PercentagesWindow.h"
#include "program/entry/windows/WeightedScoresWindow.h"
#include "program/entry/windows/ScoreCalculator.h"
#include "program/foundation/DataFolders.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/foundation/windows/ErrorsWindow.h"
#include "program/foundation/windows/BoardAlreadyExistsWindow.h"
#include "program/foundation/windows/ProgramFilesWarningWindow.h"
#include "program/foundation/windows/AboutWindow.h"
#include "program/foundation/windows/YesNoYesallWindow.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/AskAboutRegistrationWindow.h"
#include "program/mainwindow/windows/AskBPSWindow.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ProgramOptionsDialog.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/movements/windows/ChooseBoardsWindow.h"
#include "program/movements/windows/MissingRoundsWindow.h"
#include "program/movements/windows/MovementNameWindow.h"
#include "program/movements/windows/NewBpmWindow.h"
#include "program/movements/windows/SetBsgSizesWindow.h"
#include "program/names/Membership.h"
#include "program/names/NamesWindows.h"
#include "program/names/windows/ChooseMemberWindow.h"
#include "program/names/windows/DbNamesUpdateWindow.h"
#include "program/names/windows/EvenwrightSettingsWindow.h"
#include "program/names/windows/GetNamesWindow.h"
#include "program/names/windows/HandicapsWindow.h"
#include "program/names/windows/StrataWindow.h"
#include "program/foundation/Credentials.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/windows/Bm2OptionsWindow.h"
#include "program/wireless/windows/BridgemateOptionsWindow.h"
#include "program/wireless/windows/ConfigureDBWindow.h"
#include "program/wireless/windows/DoubtfulResultWindow.h"
#include "program/wireless/windows/SelectWirelessTypeWindow.h"
#include "program/wireless/windows/TidyFilesWindow.h"
#include "program/wireless/windows/tpErrorWindow.h"
#include "program/names/windows/MembershipNumberMismatchWindow.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/TeamChooser.h"
#include "program/reports/windows/ChooseTeamWindow.h"
#include "program/exports/BridgewebsUpload.h"
#include "program/exports/EcatsSettings.h"
#include "program/exports/windows/BridgewebsWindow.h"
#include "program/exports/windows/EcatsWindow.h"
#include "program/exports/windows/P2PInfoWindow.h"
#include "program/exports/windows/EmailAddressesWindow.h"
#include "program/exports/windows/PlayerEBUNosWindow.h"
#include "program/exports/windows/UploadWindow.h"
#include "program/foundation/Credentials.h"
#include "program/reports/windows/HTMLInfoWindow.h"
#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/PrintTravellerWindow.h"
#include "program/reports/windows/SelectTablesWindow.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/windows/AdjustmentWindows.h"
#include "program/wizards/MovementWizardHost.h"
#include "program/wizards/windows/MissingWindow.h"
#include "program/wizards/windows/MitchellRoverMovementWindow.h"
#include "program/wizards/windows/MovementWizardWindow.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/RoverDetailsWindow.h"
#include "program/wizards/windows/SeatAssignmentsWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "program/wireless/windows/ForceLogoffWindow.h"
#include "wirelessdb/Tabulink.h"

#include <QLabel>
#include <QPointer>

namespace qm {

namespace {

// Makes a window and returns it as the base type that the list's makers must return. It suits
// windows that need nothing after their constructor; the others keep the concrete type in a local
// so that Initialise can be called before the pointer is converted.
template <class W, class... Args>
std::unique_ptr<QWidget> Make(Args&&... args)
{
    return std::make_unique<W>(std::forward<Args>(args)...);
}

// The warning window with the settling state it shows, which lives as long as it.
class WarningWithState {
public:
    // The settling state is built first and the window is then made over it, so the order of the
    // members below matters.
    WarningWithState(ProgramContext& program, QWidget* owner)
        : warning_(program.app.folders(), program.app.settings(), program.app.prompter()),
          window_(std::make_unique<frmProgramFilesWarning>(warning_, owner))
    {}
    // Hands the window to the caller and leaves window_ null. Deleting this object from the
    // window's destroyed handler therefore does not delete the window a second time.
    std::unique_ptr<QWidget> Release() { return std::move(window_); }

private:
    ProgramFilesWarning warning_;
    std::unique_ptr<frmProgramFilesWarning> window_;
};

// The options dialog with the main window's state it reads and stores, which live as
// long as its window.
class OptionsWithState {
public:
    // dialog_ refers to main_ and names_, which are declared before it and so are built earlier
    // and destroyed later. The null pointer says that no master-point calculator is installed.
    OptionsWithState(UiContext& ui, ProgramContext& program, QWidget* owner)
        : main_(program), dialog_(ui, main_, names_, nullptr, owner)
    {}
    // Does what ProgramOptionsDialog::Run() does up to showing the dialog: the state is
    // initialised, then the window refreshed from it. The window returned still belongs to dialog_
    // until its destroyed handler clears that pointer.
    frmCompetitionOptions& Opened()
    {
        dialog_.State().Initialise();
        dialog_.Window().Refresh();
        return dialog_.Window();
    }

private:
    MainState main_;
    NoNamesWindows names_;
    ProgramOptionsDialog dialog_;
};

// The wizard's main window as the list builds it: no file is chosen. It lives as
// long as the wizard it serves.
class WizardHostForList : public QObject, public MovementWizardHost {
public:
    // No file dialog is opened: ChooseFile answers at once without looking at the request.
    QString GetMovementFileName() override { return QString(); }
    QString DefaultMovementDirectory() const override { return QString(); }
    QString ChooseFile(const FileRequest&) override { return QString(); }
};

std::unique_ptr<QWidget> MakeMovementWizard(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    EventModel& event = program.Event();
    // The wizard takes the host by reference, so a local object would be gone as soon as the
    // window was returned.
    auto* host = new WizardHostForList;
    auto window = std::make_unique<frmMovementWizard>(
        *host, MovementContext{&event.competition, &program.registry, nullptr, &event.env}, event.result, ui.prompter(),
        ui.dialogs, owner);
    // As a child of the window the host is deleted by QObject ownership, after frmMovementWizard's
    // own destructor has run. Without this line nothing would free it.
    host->setParent(window.get());
    window->SetToDefaults(0, 0);
    return window;
}

// The Howell rover dialog over a wizard set to a four-table Howell; the wizard
// lives as long as the dialog.
std::unique_ptr<QWidget> MakeRoverDetails(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    std::unique_ptr<QWidget> wizardWindow = MakeMovementWizard(ui, program, owner);
    // The cast is valid because MakeMovementWizard always puts a frmMovementWizard behind its
    // QWidget pointer.
    MovementWizardState& wizard = static_cast<frmMovementWizard&>(*wizardWindow).State();
    // Both calls come before the rover dialog is made, so it starts from a Howell wizard and not
    // from the defaults MakeMovementWizard set.
    wizard.SelectPage(WizardPage::Howell);
    wizard.SetHowell(4, 0, MovementWizardState::DefaultTotalBoards(7));
    auto window = std::make_unique<frmRoverDetails>(wizard, owner);
    window->Initialise();
    // release() passes the wizard from the unique_ptr to this handler. The wizard was made over
    // the same owner, which may destroy it first; the QPointer then reads null and the delete does
    // nothing.
    QObject::connect(window.get(), &QObject::destroyed,
                     [kept = QPointer<QWidget>(wizardWindow.release())] { delete kept.data(); });
    return window;
}

// The traveller or table-card print window over a movement of one table.
std::unique_ptr<QWidget> MakeCardPrint(ProgramContext& program, QWidget* owner, bool tableCards)
{
    EventModel& event = program.Event();
    // The movement is a local and ends with this function, so Initialise must take from it
    // whatever the window shows later.
    cMovement movement(MovementContext{&event.competition, &program.registry, nullptr, &event.env});
    movement.SetMovementName(QStringLiteral("3-Table Mitchell"));
    auto window = std::make_unique<PrintTravellerWindow>(program.registry, event.result.CurrentCompType(),
                                                         program.printSettings, owner);
    // tableCards separates the list's two entries for this window: false for travellers, true for
    // table cards.
    window->Initialise(event.competition, movement, tableCards);
    return window;
}

// The awards dialog and the weighted scores of a new line of board 1, which lives as
// long as the window.
std::unique_ptr<QWidget> MakeAwards(UiContext& ui, ProgramContext& program, QWidget* owner, bool weighted)
{
    EventModel& event = program.Event();
    // The score line is reached through a new board 1 in the event's own results container, so the
    // sample works on the live event and not on a copy.
    const ScoreLinePtr line = NewBoardIn(*event.env.results, 1, 0, 1).FindScoreObject(1, 2, 0, 0);
    std::unique_ptr<QWidget> window;
    if (weighted) {
        auto scores = std::make_unique<frmWeightedScores>(event.result, *event.scoreText, owner);
        // The award given to the window is the same one the weighted scores are fetched for, so
        // the scores it edits match the award it is told of. The numbers 1, 2, 0, 0 repeat those
        // used to find the line above.
        scores->Initialise(1, {award::kWeightedFirst, award::kWeightedFirst, 0, 0}, 1, {1, 2, 0, 0},
                           line->GetOrCreateWeightedScoresForAward(award::kWeightedFirst, 1));
        window = std::move(scores);
    } else {
        auto awards =
            std::make_unique<frmPercentages>(event.competition, event.result, *event.scoreText, ui.dialogs, owner);
        awards->Initialise(1, QStringLiteral("A"), 1, 2, 0, 0, *line);
        window = std::move(awards);
    }
    // The handler has nothing to do when it runs. Its captured copy of line is the point: the
    // connection holds it until the window is destroyed, while the local copy ends with this
    // function.
    QObject::connect(window.get(), &QObject::destroyed, [line] {});
    return window;
}

// A 7-table Mitchell of 21 boards in the current event, for the board dialogs.
std::shared_ptr<cMovement> SampleMovement(ProgramContext& program)
{
    EventModel& event = program.Event();
    auto movement =
        std::make_shared<cMovement>(MovementContext{&event.competition, &program.registry, nullptr, &event.env});
    WizardSettings settings;
    settings.Mitchell.Tables = 7;
    movement->InitialiseFromWizard(1, settings);
    // Set once the movement exists from the wizard's settings; 21 boards over 7 tables make sets
    // of three.
    movement->SetTotalBoards(21);
    // Shared ownership lets each caller decide how long the movement lives: frmChooseBoards drops
    // it after Initialise, frmSetBsgSizes holds it until its window goes.
    return movement;
}

// The club's members as start-up makes them; text mode's lists when none are made yet.
Membership& ProgramMembership(ProgramContext& program)
{
    // The first window that needs members makes the lists and stores them in the program, so the
    // names windows share one Membership. An existing one is returned as it is, and the folder is
    // looked up only when one is made.
    if (!program.membership)
        program.membership =
            std::make_unique<Membership>(program.registry, program.trace, ClubDataFolder(program.app.folders()), true);
    return *program.membership;
}

std::unique_ptr<QWidget> MakeNamesWindow(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    // One static object serves every names window made here, so it is still there after the maker
    // returns.
    static NoPlayerNamePushes pushes;
    auto window =
        std::make_unique<GetNames>(program.Event().result, ProgramMembership(program), ui.prompter(), pushes, owner);
    window->Initialise();
    return window;
}

std::unique_ptr<QWidget> MakeReviewWindow(UiContext& ui, ProgramContext& program, QWidget* owner)
{
    auto window = std::make_unique<frmDbNamesUpdate>(program.Event().result, ProgramMembership(program), ui.prompter(),
                                                     ui.dialogs, owner);
    window->Initialise();
    return window;
}

}  // namespace

// Gathers pointers for the result entry window and owns none of them. They refer to the event
// returned by program.Event() at this moment, so the bundle must not be used once that event is
// gone; the beeper belongs to whoever passed it in.
EntryServices ResultEntryServices(ProgramContext& program, Beeper* beeper)
{
    EventModel& event = program.Event();
    EntryServices services;
    services.competition = &event.competition;
    services.result = &event.result;
    services.env = &event.env;
    services.scoreText = event.scoreText.get();
    services.registry = &program.registry;
    services.beeper = beeper;
    services.notifier = &program.notifier;
    return services;
}

// Bundles what the adjustment windows need from the current event and the UI context. The results,
// environment, prompter and runner go in as addresses, so the event and the UI context must
// outlive every window opened with the bundle.
AdjustmentWindowContext AdjustmentServices(UiContext& ui, ProgramContext& program)
{
    EventModel& event = program.Event();
    AdjustmentWindowContext context;
    context.list = event.Adjustments();
    context.results = &event.result;
    context.env = &event.env;
    context.prompter = &ui.prompter();
    context.dialogs = &ui.dialogs;
    return context;
}

namespace {

// The main window and the set-up windows: sections, movements and their dialogs.
std::vector<ProgramWindow> MainAndSetupWindows()
{
    using Opens = ProgramWindow::Opens;
    // Listing a window runs nothing; each maker runs when its entry is called and then reads the
    // program as it is at that moment. The makers here capture nothing, so an entry can be kept or
    // copied after this function returns.
    return {
        {QStringLiteral("frmMain"), Opens::Maximised,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) { return Make<MainWindow>(ui, program, owner); }},
        {QStringLiteral("frmSections"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The services point into the live event and contexts, so the window reviews the
             // program's own competition and anomalies, not a sample.
             EventModel& event = program.Event();
             SectionsWindowServices services;
             services.competition = &event.competition;
             services.movementContext = MovementContext{&event.competition, &program.registry, nullptr, &event.env};
             services.runner = &ui.dialogs;
             services.prompter = &ui.prompter();
             services.anomalies = &program.anomalies;
             auto window = std::make_unique<frmSections>(services, owner);
             // As the sections command reviews them: a Swiss pairs field as one.
             window->InitForReview(event.competition.IsSwissPairs(), 0, true);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmNumberingScheme"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmNumberingScheme>(program.Event().competition, program.registry, owner);
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmPrintInfo"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             // A fixed date text makes this entry independent of the day it is opened.
             return Make<frmPrintInfo>(program.registry, program.Event().result.CurrentCompType(),
                                       program.printSettings, QStringLiteral("Mar 5, 2012"), owner);
         }},
        {QStringLiteral("frmAskBPS"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmAskBPS>(owner);
             // This entry and the next make the same window with different arguments: false,
             // false, 0 here and true, true, 2 for the form with the box. The entry names differ
             // so that the two can be told apart.
             window->Initialise(false, false, 0);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmAskBPS with the box"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmAskBPS>(owner);
             window->Initialise(true, true, 2);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmMovementName"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmMovementName>(owner);
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmMissingRounds"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmMissingRounds>(program.Event().competition, ui.prompter(), owner);
             window->Initialise(1);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmMissing"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmMissing>(program.Event().competition, ui.prompter(), nullptr, owner);
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmPlayersPerTeam"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmPlayersPerTeam>(ui.prompter(), owner);
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmTeamWizard"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // Static, so it is still there after this maker returns the window it was handed to.
             static NoNamesWindows noNames;
             auto window = std::make_unique<frmTeamWizard>(program.Event().competition, program.registry, ui.prompter(),
                                                           noNames, nullptr, owner);
             window->Initialise(cTeamMovementInitialiser{}, 1, 1, 24, true, true);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmNewBpm"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmNewBpm>(owner);
             window->Initialise(12);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmChooseBoards"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmChooseBoards>(owner);
             // The temporary shared_ptr lives to the end of this statement, so the movement exists
             // during Initialise and is freed straight after. frmSetBsgSizes below needs it longer
             // and therefore keeps a copy of the pointer.
             window->Initialise(*SampleMovement(program), 2, 2);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmSetBsgSizes"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmSetBsgSizes>(&program.trace, owner);
             // The dialog edits the movement until it goes.
             std::shared_ptr<cMovement> movement = SampleMovement(program);
             window->Initialise(*movement);
             // Capturing the shared_ptr by value is what keeps the movement: this copy remains
             // when the local one ends, and goes with the connection when the window is destroyed.
             QObject::connect(window.get(), &QObject::destroyed, [movement] {});
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmRoverDetails"), Opens::OverOwner, MakeRoverDetails},
        // Before Initialise: the sample event has no second session to seat.
        {QStringLiteral("frmSeatAssignments"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             EventModel& event = program.Event();
             return std::unique_ptr<QWidget>(
                 std::make_unique<frmSeatAssignments>(ui, event.result, event.competition, owner));
         }},
        {QStringLiteral("frmCalculatingSeats"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             return std::unique_ptr<QWidget>(std::make_unique<frmCalculatingSeats>(owner));
         }},
    };
}

// Result entry, options, messages, reports and printing.
std::vector<ProgramWindow> EntryAndOutputWindows()
{
    using Opens = ProgramWindow::Opens;
    return {
        {QStringLiteral("Enter Scores"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The beeper goes in as a plain pointer that the UI services keep owning; the
             // calculator opener is a default-made one.
             return Make<EnterResultsWindow>(ResultEntryServices(program, ui.services().beeper.get()), ui.prompter(),
                                             EnterResultsWindow::CalculatorOpener(), owner);
         }},
        {QStringLiteral("frmChooseBox"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmChooseBox>(owner);
             // The braces fill the argument by position, so the order of the values must follow
             // the order in which Initialise's argument declares them.
             window->Initialise({QStringLiteral("Board box for 3 v. 5:"),
                                 {QStringLiteral("default"), QStringLiteral("A")},
                                 {0, 1},
                                 1,
                                 false});
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmPercentages"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) { return MakeAwards(ui, program, owner, false); }},
        {QStringLiteral("frmWeightedScores"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) { return MakeAwards(ui, program, owner, true); }},
        {QStringLiteral("ScoreCalculator"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) { return Make<ScoreCalculator>(owner); }},
        {QStringLiteral("BoardAlreadyExists"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) { return Make<BoardAlreadyExists>(owner); }},
        {QStringLiteral("frmProgramFilesWarning"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             // The window keeps a reference to the state: both go together.
             auto* both = new WarningWithState(program, owner);
             // After Release the window belongs to this unique_ptr while the state still belongs
             // to both, so the handler below must be connected before the window is handed on.
             std::unique_ptr<QWidget> window = both->Release();
             // destroyed is emitted by QObject's destructor, after the window's own class
             // destructors, so nothing in them can still need the state when it is deleted.
             QObject::connect(window.get(), &QObject::destroyed, [both] { delete both; });
             return window;
         }},
        {QStringLiteral("frmCompetitionOptions"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             auto* both = new OptionsWithState(ui, program, owner);
             // The unique_ptr takes over a window that ProgramOptionsDialog also counts as its
             // own. The two claims are settled in the window's destroyed handlers.
             std::unique_ptr<QWidget> window(&both->Opened());
             // Qt runs handlers in the order they were connected. ProgramOptionsDialog::Window()
             // connected first and sets window_ to null; this one then deletes the dialog, whose
             // destructor finds null and does not delete the window again. In the opposite order
             // the window would be deleted twice.
             QObject::connect(window.get(), &QObject::destroyed, [both] { delete both; });
             return window;
         }},
        {QStringLiteral("frmYesNoYesall"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) { return Make<frmYesNoYesall>(owner); }},
        {QStringLiteral("AnomaliesWindow"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<AnomaliesWindow>(program.anomalies, owner);
             // As in PaneWindows::ShowAnomalies(), the display list is made in a step of its own
             // after the constructor and before the window is shown.
             window->MakeDisplayList();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("HTMLInfo"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The dialog edits options it does not own: both go together.
             auto* options = new HtmlReportOptions(program.registry, CompType{});
             options->ResetTexts(QString(), QString());
             auto window = std::make_unique<HTMLInfo>(*options, ui, HTMLInfo::Places{}, owner);
             QObject::connect(window.get(), &QObject::destroyed, [options] { delete options; });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmP2PInfo"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             P2PInfoSources sources;
             sources.registry = &program.registry;
             sources.competition = &program.Event().competition;
             // This works on the program's own report information, not on a sample, so each
             // opening initialises it afresh for everyone who uses it. It runs before the window
             // is made over the same object.
             program.p2pReport.Initialise(sources, true, false, QString(), false);
             // The targets carry this string's address, so it must outlive the maker. Being
             // static, it also keeps its value from one opening to the next.
             static QString p2pFolder;
             const frmP2PInfo::Targets targets{&program.registry, &program.Event().competition, &p2pFolder};
             return std::unique_ptr<QWidget>(std::make_unique<frmP2PInfo>(program.p2pReport, ui, targets, owner));
         }},
        {QStringLiteral("frmPlayerEBUNos"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The window edits a check it does not own: both go together.
             auto* check = new PlayerNumbersCheck;
             // The check is given its sources before the window is made over it. ProgramMembership
             // makes the member lists here if there are none yet, and the call below returns the
             // same object.
             check->Initialise(
                 {&program.Event().result, &ProgramMembership(program), &ui.prompter(), &program.trace, {}}, true,
                 true);
             auto window = std::make_unique<frmPlayerEBUNos>(*check, ProgramMembership(program), ui,
                                                             program.Event().competition.Individual(), nullptr, owner);
             QObject::connect(window.get(), &QObject::destroyed, [check] { delete check; });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmChooseTeam"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The window shows a chooser it does not own: both go together.
             auto owned =
                 std::make_unique<TeamChooser>(program.Event().result, program.Event().competition, program.registry);
             owned->Initialise(false, false, true, true, QStringLiteral("/tmp"));
             auto window = std::make_unique<frmChooseTeam>(*owned, ui, owner);
             // Until the window exists a unique_ptr guards the chooser, so a throwing constructor
             // does not leak it. release() leaves the object where it is, so the window's
             // reference stays good while the handler takes over deleting it.
             TeamChooser* chooser = owned.release();
             QObject::connect(window.get(), &QObject::destroyed, [chooser] { delete chooser; });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmErrors"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmErrors>(owner);
             // A bridge hand has 13 cards, so the 14 in this sample message is one too many.
             window->Initialise(QStringLiteral("Board 1: North holds 14 cards"));
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmPrintTraveller"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) { return MakeCardPrint(program, owner, false); }},
        {QStringLiteral("frmPrintTraveller for table cards"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) { return MakeCardPrint(program, owner, true); }},
        {QStringLiteral("frmSelectTables"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             EventModel& event = program.Event();
             cMovement movement(MovementContext{&event.competition, &program.registry, nullptr, &event.env});
             WizardSettings eightTables;
             eightTables.Mitchell.Tables = 8;
             movement.InitialiseFromWizard(1, eightTables);
             auto window = std::make_unique<SelectTablesWindow>(owner);
             // The movement is a local, so Initialise is the window's only chance to read its
             // eight tables.
             window->Initialise(movement);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
    };
}

// The movement wizard, the names windows and the About box.
std::vector<ProgramWindow> WizardAndNamesWindows()
{
    using Opens = ProgramWindow::Opens;
    // MakeMovementWizard, MakeNamesWindow and MakeReviewWindow already have a maker's signature
    // and are listed directly. The rover details entry also builds on MakeMovementWizard, so a
    // change to it reaches both windows.
    return {
        {QStringLiteral("frmMovementWizard"), Opens::OverOwner, MakeMovementWizard},
        {QStringLiteral("frmMitchellRoverMovement"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmMitchellRoverMovement>(owner);
             window->Initialise(7);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("GetNames"), Opens::OverOwner, MakeNamesWindow},
        {QStringLiteral("frmDbNamesUpdate"), Opens::OverOwner, MakeReviewWindow},
        {QStringLiteral("frmEvenwrightSettings"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // Filled only in database mode; the layout is the same either way.
             return std::unique_ptr<QWidget>(std::make_unique<frmEvenwrightSettings>(
                 ProgramMembership(program), program.Event().result, ui.prompter(), owner));
         }},
        {QStringLiteral("frmHandicaps"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The window takes the event's results and the shared member lists; opening it makes
             // those lists if nothing has yet.
             auto window = std::make_unique<frmHandicaps>(program.Event().result, ProgramMembership(program),
                                                          ui.prompter(), ui.dialogs, owner);
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmStrata"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmStrata>(program.Event().result, owner);
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmChooseMember"), Opens::OverOwner,
         [](UiContext&, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmChooseMember>(ProgramMembership(program), owner);
             window->Initialise(QStringLiteral("Ann Le"), {}, true);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmMembershipNumberMismatch"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmMembershipNumberMismatch>(owner);
             // The two numbers differ, 1234 and 12, which gives the window a mismatch to show.
             window->Initialise(QStringLiteral("Ann Lee"), 1234, 12);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("About"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) { return Make<About>(19, 10, 21, owner); }},
        {QStringLiteral("frmAskAboutRegistration"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) { return Make<frmAskAboutRegistration>(owner); }},
        {QStringLiteral("frmForceLogoff"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The window works through a link to the database it does not own: all go together.
             auto* link = new Tabulink(TabulinkEnvironment{program.app.settings(), program.app.clock()});
             // TableLogoff works through the link, and the window through the logoff, so they are
             // made in that order: link, logoff, window.
             auto* logoff = new TableLogoff(*link, {});
             auto window = std::make_unique<frmForceLogoff>(*logoff, ui.prompter(), owner);
             QObject::connect(window.get(), &QObject::destroyed, [link, logoff] {
                 // Taken down in the reverse of the order they were made: the logoff goes while
                 // its link still exists.
                 delete logoff;
                 delete link;
             });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
    };
}

// The windows that send results off the computer.
std::vector<ProgramWindow> SendingWindows()
{
    using Opens = ProgramWindow::Opens;
    return {
        {QStringLiteral("frmUpload"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The window's constructor dereferences the store, so one must exist first. It is
             // kept in the program, and a store already there is left in place with whatever it
             // holds.
             if (!program.credentials)
                 program.credentials = std::make_unique<CredentialStore>(ui.app.folders(), ui.app.settings(), nullptr);
             auto window =
                 std::make_unique<frmUpload>(program.registry, *program.credentials, ui, CompType{}, nullptr, owner);
             // The message and the file names are samples; nothing in this maker writes the files
             // they name.
             window->Initialise(QStringLiteral("Result summary saved as HTML in /tmp/Club.htm"),
                                {QStringLiteral("/tmp/Club.htm"), QStringLiteral("/tmp/Club.prs")});
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmEmailAddresses"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             if (!program.credentials)
                 program.credentials = std::make_unique<CredentialStore>(ui.app.folders(), ui.app.settings(), nullptr);
             // The window edits addresses it does not own: they go together.
             auto* dialler = new NoDialler;
             // EmailAddresses is built over the dialler, so the dialler is made first and, in the
             // handler below, deleted last.
             auto* addresses = new EmailAddresses({program.registry, *program.credentials, ui.prompter(), *dialler,
                                                   nullptr, nullptr, CompType{}, QString()});
             addresses->Initialise();
             auto window = std::make_unique<frmEmailAddresses>(*addresses, ui, owner);
             QObject::connect(window.get(), &QObject::destroyed, [addresses, dialler] {
                 delete addresses;
                 delete dialler;
             });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
    };
}

// The returns' windows: the eCats settings and the results service's upload.
std::vector<ProgramWindow> ExportReturnWindows()
{
    using Opens = ProgramWindow::Opens;
    return {
        {QStringLiteral("frmEcats"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The window edits settings it does not own: both go together.
             auto* settings = new EcatsSettings;
             auto window = std::make_unique<frmEcats>(*settings, ui, program.registry, QStringLiteral("/tmp"), owner);
             window->Initialise();
             QObject::connect(window.get(), &QObject::destroyed, [settings] { delete settings; });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmBridgewebs"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The window posts an upload it does not own: both go together.
             auto* upload = new BridgewebsUpload({&program.registry, nullptr, &ui.prompter(), &program.trace});
             // Club and results file are filled in before the window's constructor and Initialise,
             // so both can use them.
             upload->club = QStringLiteral("1234");
             upload->resultsFile = QStringLiteral("/tmp/Anytown Pairs.xml");
             // A class without a name serves here because just one object of it is needed.
             // ChooseHandsFile answers nullopt at once, so no file dialog opens, and being static
             // the object outlasts the maker.
             static class : public BridgewebsHandsChooser {
                 std::optional<QString> ChooseHandsFile() override { return std::nullopt; }
             } noHands;
             auto window = std::make_unique<frmBridgewebs>(*upload, ui, noHands, owner);
             window->Initialise();
             QObject::connect(window.get(), &QObject::destroyed, [upload] { delete upload; });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
    };
}

// Settings that stand still for the wireless configuration shown alone.
class FixedWirelessConfiguration : public WirelessConfigurationStore {
public:
    // Every read gives the same value and both setters drop what they are given, so accepting the
    // dialog stores nothing through this object. One object can therefore serve each opening.
    QString DatabaseFolder() const override { return QStringLiteral("/srv/wireless"); }
    void SetDatabaseFolder(const QString&) override {}
    QString BridgemateProPath() const override { return QString(); }
    QString BridgepadPath() const override { return QString(); }
    void SetServerPaths(const QString&, const QString&) override {}
};

// The wireless windows opened over the main window (the progress window opens at the
// screen's corner instead).
std::vector<ProgramWindow> WirelessProgramWindows()
{
    using Opens = ProgramWindow::Opens;
    // Builds the context that three of the dialogs below share, making the credential store first
    // if the program has none. It uses a default CompType instead of the event's, and no trace,
    // unlike MainWirelessWindows::DialogContext().
    const auto context = [](UiContext& ui, ProgramContext& program, QWidget* owner) {
        if (!program.credentials)
            program.credentials =
                std::make_unique<CredentialStore>(program.app.folders(), program.app.settings(), nullptr);
        return WirelessDialogContext{ui, program.registry, CompType{}, *program.credentials, nullptr, owner, {}};
    };
    return {
        {QStringLiteral("frmConfigureDB"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext&, QWidget* owner) {
             // Static, because the window is given the store itself and may use it after the maker
             // has returned.
             static FixedWirelessConfiguration store;
             return std::unique_ptr<QWidget>(
                 std::make_unique<frmConfigureDB>(ui, store, QString(), QString(), QString(), QString(), owner));
         }},
        {QStringLiteral("frmTidyFiles"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext&, QWidget* owner) {
             // Initialise is not called, so this entry names no folder to the window;
             // MainWirelessWindows::ShowTidy() is where a folder is given. The remover is static
             // so that it outlasts the maker.
             static DiskFileRemover remover;
             return std::unique_ptr<QWidget>(std::make_unique<frmTidyFiles>(ui, remover, owner));
         }},
        {QStringLiteral("frmBridgemateOptions"), Opens::OverOwner,
         [context](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // [context] copies the lambda into the maker. A reference would dangle, as the local
             // is gone by the time the list is used.
             auto window = std::make_unique<frmBridgemateOptions>(context(ui, program, owner));
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmBm2Options"), Opens::OverOwner,
         [context](UiContext& ui, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmBm2Options>(context(ui, program, owner));
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmSelectWirelessType"), Opens::OverOwner,
         [context](UiContext& ui, ProgramContext& program, QWidget* owner) {
             auto window = std::make_unique<frmSelectWirelessType>(context(ui, program, owner));
             window->Initialise();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmSuspectResult"), Opens::OverOwner,
         [](UiContext&, ProgramContext&, QWidget* owner) {
             auto window = std::make_unique<frmSuspectResult>(owner);
             window->Initialise(QStringLiteral("Board 5, Table 2: NS=1, EW=2"));
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmtpError"), Opens::OverOwner,
         [](UiContext& ui, ProgramContext& program, QWidget* owner) {
             // The window offers the log of an exchange it does not own: both go together.
             auto* folder = new DiskTrickpostFolder;
             // The exchange gets the folder and the program's clock as plain pointers, so the
             // folder must outlive it: made before, deleted after.
             auto* trickpost = new TrickpostInterface(TrickpostServices{&program.app.clock(), folder, nullptr});
             auto window = std::make_unique<frmtpError>(*trickpost, *ui.services().opener, owner);
             window->errorBox()->setText(QStringLiteral("Table A3 already started by Ann; Bob; Cy; Di"));
             QObject::connect(window.get(), &QObject::destroyed, [trickpost, folder] {
                 delete trickpost;
                 delete folder;
             });
             return std::unique_ptr<QWidget>(std::move(window));
         }},
    };
}

}  // namespace

// Joins the parts in a fixed order: main and set-up, entry and output, wizard and names, sending,
// returns, wireless. A window added to a part's list appears without a change here; a new part
// must be added to the loop.
std::vector<ProgramWindow> ProgramWindows()
{
    std::vector<ProgramWindow> windows = MainAndSetupWindows();
    // The elements of an initializer list are const, so auto makes part a copy of each. The move
    // iterators then move the entries out of that copy into windows, which saves copying them a
    // second time.
    for (auto part : {EntryAndOutputWindows(), WizardAndNamesWindows(), SendingWindows(), ExportReturnWindows(),
                      WirelessProgramWindows()})
        windows.insert(windows.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    return windows;
}

}  // namespace qm
