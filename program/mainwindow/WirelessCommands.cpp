/*
 * Joins wireless scoring to the main window in both directions. Calls from the session arrive
 * through the host methods and are passed on to the event, the settings, the menus and the other
 * command groups, while its notifier signals end in guarded slots that update menus and progress.
 * InstallSession puts the real session into the program context, and the menu closures and most
 * host methods then reach it there. Because that session holds a reference to this object, the
 * destructor must replace it before the members go.
 */
#include "program/mainwindow/WirelessCommands.h"

#include "platform/AppContext.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/Registry.h"
#include "program/foundation/TypeOptions.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/FileOutputTarget.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MovementCommands.h"
#include "program/mainwindow/MovementDialogs.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/SessionCommands.h"
#include "program/movements/Movement.h"
#include "program/wireless/SeatmockFiles.h"
#include "program/wireless/WirelessSession.h"

#include <QTimer>

namespace qm {

WirelessCommands::WirelessCommands(MainState& state)
    : state_(state), progress_(state.program.app.clock(), &state.program.trace)
{
    // What the session says reaches the main window in slots: a failure is shown there
    // and goes no further.
    EventNotifier& notifier = state.program.notifier;
    // The body is copied into the returned slot because the slot runs long after this
    // constructor's locals are gone.
    const auto guarded = [this](auto body) {
        return [this, body] { RunGuarded(state_.program.app.prompter(), QStringLiteral("Wireless scoring"), body); };
    };
    QObject::connect(&notifier, &EventNotifier::wirelessChanged, &subscriber_,
                     guarded([this] { state_.SetWirelessMenuState(); }));
    QObject::connect(&notifier, &EventNotifier::wirelessSessionsAdded, &subscriber_, guarded([this] {
        state_.SetWirelessMenuState();
        InitialiseProgress();
    }));
    // Movements written for sections or sessions the event gained (a new session among
    // them) leave the database holding those sessions: the add-sessions item follows.
    QObject::connect(&notifier, &EventNotifier::wirelessMovementsWritten, &subscriber_, guarded([this] {
        state_.CheckBridgemateSessions();
        InitialiseProgress();
    }));
    QObject::connect(&notifier, &EventNotifier::wirelessSectionsRead, &subscriber_, guarded([this] {
        state_.SetSectionDependentMenus();
        state_.SetMovementDependentMenus();
    }));
    QObject::connect(&notifier, &EventNotifier::wirelessResultsComplete, &subscriber_,
                     guarded([this] { CheckPlayerMembership(); }));
    QObject::connect(&notifier, &EventNotifier::wirelessSessionFinished, &subscriber_,
                     guarded([this] { HideBoardList(); }));
}

// Only a session put there by InstallSession is replaced; a control placed by someone else stays.
// The swap is done in the body, while the windows, the timer pointer and the progress grid still
// exist for a session that calls back as it ends.
WirelessCommands::~WirelessCommands()
{
    // The session reaches the main window through this host: it goes first.
    if (installed_)
        state_.program.wireless = std::make_unique<NoWireless>();
}

void WirelessCommands::InstallSession()
{
    ProgramContext& program = state_.program;
    AppContext& app = program.app;
    // A context that can start no program has no wireless system either.
    if (!dynamic_cast<NoWireless*>(program.wireless.get()) || !app.services().launcher)
        return;
    // Tells the destructor that the control in the program context depends on this object.
    installed_ = true;
    auto session = std::make_unique<WirelessSession>(
        *this, WirelessServices{app.prompter(), program.trace, app.settings(), app.clock(), program.registry,
                                app.folders(), *app.services().launcher, program.notifier});
    // The files object needs a reference to the session, so it can be attached only after the
    // session is built. Moving the unique_ptr below hands over ownership without moving the
    // session itself, so that reference stays valid.
    session->SetSeatmock(std::make_unique<SeatmockFiles>(*this, *session, app.prompter()));
    program.wireless = std::move(session);
}

void WirelessCommands::RegisterCommands(MenuBarModel& menus)
{
    ProgramContext& program = state_.program;
    // The closures capture the program context and not the control, so the commands work on
    // whatever control is installed when they run, even if InstallSession comes after this
    // registration.
    menus.commands.Register(
        {QStringLiteral("mnuWirelessStart"), QStringLiteral("Start Wireless System"), {}, [&program] {
             program.wireless->StartNewSession();
         }});
    // The database and the app's files a start writes, the rows of the section shown:
    // the start writes its files through this output (WriteStartFiles).
    menus.commands.RegisterOutput(
        QStringLiteral("mnuWirelessStart"), [&program](OutputTarget& target, const OutputChoices& choices) {
            program.wireless->WriteStartOutput(
                target.folder, {program.Event().result.SectionFilter, choices.fileName, choices.wirelessStart});
        });
    menus.commands.Register(
        {QStringLiteral("mnuWirelessDisconnect"), QStringLiteral("Disconnect from Wireless System"), {}, [&program] {
             program.wireless->Disconnect();
         }});
}

// A start goes round through the registry: the session calls this, WriteOutput finds the output
// registered for the start item, and that output calls WriteStartOutput on the program's wireless
// control. The session argument is therefore not needed here.
void WirelessCommands::WriteStartFiles(WirelessControl&, const QString& folder, const WirelessStartChoices& choices)
{
    OutputChoices output;
    output.fileName = choices.fileName;
    output.wirelessStart = choices.options;
    output.director = true;
    // Must stay alive until WriteOutput returns, as the output writes through its target.
    FileOutputTarget files(folder);
    state_.Menus.commands.WriteOutput(QStringLiteral("mnuWirelessStart"), files.target, output);
}

EventModel& WirelessCommands::Event()
{
    return state_.program.Event();
}

Membership& WirelessCommands::Members()
{
    return *state_.program.membership;
}

// The folder belongs to the wireless control and no copy is kept here, so replacing the control
// can change the answer.
QString WirelessCommands::DatabaseFolder() const
{
    return state_.program.wireless->DatabaseFolder();
}

void WirelessCommands::SetDatabaseFolder(const QString& folder)
{
    state_.program.wireless->ChooseFolder(folder);
}

void WirelessCommands::SetServerPaths(const QString& bridgematePro, const QString& bridgepad)
{
    // The path getters read these copies and not the registry, so both places are written together
    // to keep them in step.
    state_.BridgemateProProgramPath = bridgematePro;
    state_.BridgepadProgramPath = bridgepad;
    const Registry& registry = state_.program.registry;
    registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Bridgemate Pro"), bridgematePro);
    registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Bridgepad"), bridgepad);
}

QString WirelessCommands::BridgemateProPath() const
{
    return state_.BridgemateProProgramPath;
}

QString WirelessCommands::BridgepadPath() const
{
    return state_.BridgepadProgramPath;
}

bool WirelessCommands::EnsureFullMovement()
{
    MovementCommands& movements = state_.Movements();
    // The movement type is tested again after each request, so a card that was accepted but did
    // not bring full cards leads to another request. An event that already has them passes
    // straight through with no prompt, and only a refused request gives false.
    while (Event().competition.MovementType() != MovementKind::kFullCards) {
        windows_->HideStartupLog();
        if (!movements.RequireFullCard(QStringLiteral("You must load a valid full movement card before scoring with ")
                                       + QStringLiteral("wireless scoring")))
            return false;
        // Who is missing from the card's movement.
        movements.MissingPair();
    }
    return true;
}

void WirelessCommands::CheckMapping(cCompetitorMap& map, int section)
{
    state_.movementDialogs->CheckMapping(map, section);
}

void WirelessCommands::AttachPollTimer(QTimer* timer)
{
    timer_ = timer;
}

void WirelessCommands::SetPollTimer(bool on)
{
    // The QPointer turns null when the window destroys its timer, so a late call does nothing.
    // During a tick the timer is left alone, because the window controls it then.
    if (!timer_ || tickRunning_)
        return;
    // Starting a timer that already runs restarts its interval, so the next tick comes a full
    // interval after this call.
    if (on)
        timer_->start(state_.TimerIntervalMs);
    else
        timer_->stop();
}

void WirelessCommands::RunTimerTick()
{
    state_.Commands().TimerTick();
}

void WirelessCommands::ResultNotStored(const QString& report)
{
    // Noted before the refresh, so that the window draws the new report.
    progress_.NoteNotStored(report);
    windows_->RefreshProgress();
}

void WirelessCommands::InitialiseProgress()
{
    // A grid that has not been set up yet is not set up by a notification; this only renews one
    // already in use.
    if (!progress_.hasBeenInitialised())
        return;
    // Without a connected link the grid keeps what it last held.
    if (Tabulink* bm = state_.program.wireless->ConnectedLink()) {
        progress_.Initialise(*bm, Event().competition);
        windows_->RefreshProgress();
    }
}

void WirelessCommands::CheckPlayerMembership()
{
    ProgramContext& program = state_.program;
    program.Event().result.CheckPlayerMembership(*program.membershipWindows, program.app.prompter(), false, false);
}

void WirelessCommands::AddSession()
{
    state_.Sessions().NewSession(state_.Menus);
}

void WirelessCommands::ShowProgressWindow()
{
    // Runs the same command as the menu item, and does nothing when no such item is registered.
    if (const MenuCommand* command = state_.Menus.commands.Find(QStringLiteral("mnuViewProgress")))
        command->run();
}

void WirelessCommands::ReconnectWireless()
{
    if (const MenuCommand* command = state_.Menus.commands.Find(QStringLiteral("mnuWirelessReconnect")))
        command->run();
}

const CredentialStore* WirelessCommands::Credentials() const
{
    // The program keeps ownership, and the pointer is null when it has no credential store.
    return state_.program.credentials.get();
}

void WirelessCommands::ServerProgramLocated(const QString& settingName, const QString& path)
{
    // The names are the ones SetServerPaths writes under, but here only the copies in memory
    // change. Another name is ignored.
    if (settingName == QLatin1String("Bridgemate Pro"))
        state_.BridgemateProProgramPath = path;
    else if (settingName == QLatin1String("Bridgepad"))
        state_.BridgepadProgramPath = path;
}

void WirelessCommands::HideBoardList()
{
    ProgramContext& program = state_.program;
    cCompTypeRegSettings type(program.registry, program.Event().result.CurrentCompType());
    // The options are read afresh before the test, so a change made during the session counts.
    type.RefreshExtendedOptions();
    if (!type.ExtendedOption(QStringLiteral("BH")))
        return;
    // Cleared before the signal, so that a listener reading the item's state finds it already off.
    state_.Menus.Item(QStringLiteral("mnuViewBoards")).checked = false;
    emit state_.program.notifier.resultsChanged();
}

}  // namespace qm
