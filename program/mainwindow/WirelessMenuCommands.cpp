#include "program/mainwindow/WirelessMenuCommands.h"

#include "platform/AppContext.h"
#include "platform/Error.h"
#include "program/files/EventModel.h"
#include "program/foundation/CompetitionDate.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/movements/Movement.h"
#include "program/wireless/WirelessSession.h"

#include <QCoreApplication>

namespace qm {

void EventRoundStatus::InitialiseRoundStatus()
{
    const cCompetition& competition = state_.program.Event().competition;
    for (int s = 1; s <= competition.NumberOfSections(1); ++s)
        if (const auto movement = std::dynamic_pointer_cast<cMovement>(competition.GetMovement(s, 1)))
            movement->InitialiseRoundStatus();
}

void EventRoundStatus::noteRoundStatus(qint16 SectionNo, qint16 TableNo, qint16 RoundNo, int status)
{
    const cCompetition& competition = state_.program.Event().competition;
    if (SectionNo < 1 || SectionNo > competition.NumberOfSections(1))
        return;
    if (const auto movement = std::dynamic_pointer_cast<cMovement>(competition.GetMovement(SectionNo, 1)))
        movement->noteRoundStatus(TableNo, RoundNo, status);
}

WirelessMenuCommands::WirelessMenuCommands(MainState& state, WirelessMenuWindows& windows)
    : state_(state), windows_(windows), notes_(state),
      progress_(state.program.app.clock(), notes_, &state.program.trace),
      resume_(*this, state.program.app.prompter(), *state.program.app.services().fileChooser, state.program.registry,
              state.program.trace)
{}

void WirelessMenuCommands::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    commands.Register({QStringLiteral("mnuWirelessSetup"), QStringLiteral("Configure Wireless Scoring"), {}, [this] {
                           mnuWirelessSetup_Click();
                       }});
    commands.Register({QStringLiteral("mnuWirelessCheck"), QStringLiteral("Wireless Communications Information"),
                       [this] { return state_.program.wireless->Connected(); }, [this] { mnuWirelessCheck_Click(); }});
    commands.Register({QStringLiteral("mnuWirelessTidy"), QStringLiteral("Tidy unwanted files"), {}, [this] {
                           mnuWirelessTidy_Click();
                       }});
    commands.Register({QStringLiteral("mnuWirelessSeatmock"), QStringLiteral("Seatmock"),
                       [&menus] { return menus.commands.Available(QStringLiteral("mnuToolsSeatmock")); },
                       [&menus] {
                           if (const MenuCommand* seatmock = menus.commands.Find(QStringLiteral("mnuToolsSeatmock")))
                               seatmock->run();
                       }});
    commands.Register({QStringLiteral("mnuViewProgress"), QStringLiteral("Progress Window"), {}, [this] {
                           mnuViewProgress_Click();
                       }});
    commands.Register({QStringLiteral("mnuWirelessReconnect"), QStringLiteral("Reconnect to Wireless"), {}, [this] {
                           mnuWirelessReconnect_Click();
                       }});
    commands.Register({QStringLiteral("mnuWirelessConnect"), QStringLiteral("Connect to Wireless"), {}, [this] {
                           mnuWirelessConnect_Click();
                       }});
    commands.Register(
        {QStringLiteral("mnuAddSessionBridgemate"), QStringLiteral("Add Session to Wireless"), {}, [this] {
             mnuAddSessionBridgemate_Click();
         }});
}

void WirelessMenuCommands::mnuWirelessReconnect_Click()
{
    if (WirelessSession* session = SessionOf(*state_.program.wireless))
        resume_.Resume(*session);
}

void WirelessMenuCommands::mnuWirelessConnect_Click()
{
    if (WirelessSession* session = SessionOf(*state_.program.wireless))
        resume_.ConnectAnother(*session);
}

void WirelessMenuCommands::mnuAddSessionBridgemate_Click()
{
    if (WirelessSession* session = SessionOf(*state_.program.wireless))
        resume_.AddSessions(*session);
}

void WirelessMenuCommands::mnuWirelessSetup_Click()
{
    windows_.ShowConfiguration(*this, state_.DefaultBridgemateDirectory);
}

void WirelessMenuCommands::mnuWirelessCheck_Click()
{
    state_.program.app.prompter().ask(
        QStringLiteral("Wireless Communications Information"),
        QStringLiteral("Communications folder is\r\n\r\n") + state_.program.wireless->DatabaseFullPath()
            + QStringLiteral("\r\n\r\nTrickpost communications files, if used, will be in the same folder."),
        MsgIcon::Information);
}

QString WirelessMenuCommands::TidyFolder() const
{
    try {
        QString folder = state_.program.wireless->DatabaseFolder();
        if (folder.isEmpty())
            folder = state_.DefaultBridgemateDirectory;
        CreateHierarchy(folder);
        return folder;
    } catch (const Error&) {
        return JoinPath(QCoreApplication::applicationDirPath(), QStringLiteral("Bridgemate"));
    }
}

void WirelessMenuCommands::mnuWirelessTidy_Click()
{
    const QString folder = TidyFolder();
    QSet<QString> inUse;
    WirelessControl& wireless = *state_.program.wireless;
    if (wireless.Connected()) {
        // Deleting them would pull the files from under the running session.
        const QString database = wireless.DatabaseFullPath();
        inUse.insert(JoinPath(folder, FileNameOf(database)));
        inUse.insert(JoinPath(FolderOf(database), state_.Date.Text() + QStringLiteral(".skInf")));
        inUse.insert(JoinPath(folder, state_.Date.Text() + QStringLiteral(".skInf")));
    }
    windows_.ShowTidy(folder, inUse);
}

void WirelessMenuCommands::mnuViewProgress_Click()
{
    if (!progress_.hasBeenInitialised()) {
        ProgressSource* source = state_.program.wireless->Progress();
        if (!source) {
            state_.program.app.prompter().ask(
                QStringLiteral("Wireless scoring not started"),
                QStringLiteral("You need to start wireless scoring before you can monitor the competition state."),
                MsgIcon::Information);
            return;
        }
        progress_.Initialise(*source);
    }
    windows_.ShowProgress(progress_);
}

void WirelessMenuCommands::UpdateProgress(bool verbose)
{
    ProgressSource* source = state_.program.wireless->Progress();
    if (source && progress_.Update(*source, verbose))
        windows_.RefreshProgress();
}

void WirelessMenuCommands::FollowConnection()
{
    if (!state_.program.wireless->Connected())
        windows_.HideProgress();
}

EventModel& WirelessMenuCommands::Event()
{
    return state_.program.Event();
}

void WirelessMenuCommands::SetSectionDependentMenus()
{
    state_.SetSectionDependentMenus();
}

void WirelessMenuCommands::MovementSectionsChanged()
{
    state_.MovementSectionsChanged();
}

void WirelessMenuCommands::SetWirelessMenuState()
{
    state_.SetWirelessMenuState();
}

void WirelessMenuCommands::HideStartupLog()
{
    state_.Wireless().HideStartupLog();
}

void WirelessMenuCommands::InitialiseProgress()
{
    if (!progress_.hasBeenInitialised())
        return;
    if (ProgressSource* source = state_.program.wireless->Progress()) {
        progress_.Initialise(*source);
        windows_.RefreshProgress();
    }
}

QString WirelessMenuCommands::DatabaseFolder() const
{
    return state_.program.wireless->DatabaseFolder();
}

void WirelessMenuCommands::SetDatabaseFolder(const QString& folder)
{
    state_.program.wireless->SetDatabaseFolder(folder);
    state_.DefaultBridgemateDirectory = folder;
}

QString WirelessMenuCommands::BridgemateProPath() const
{
    return state_.BridgemateProProgramPath;
}

QString WirelessMenuCommands::BridgepadPath() const
{
    return state_.BridgepadProgramPath;
}

void WirelessMenuCommands::SetServerPaths(const QString& bridgematePro, const QString& bridgepad)
{
    state_.BridgemateProProgramPath = bridgematePro;
    state_.BridgepadProgramPath = bridgepad;
    const Registry& registry = state_.program.registry;
    registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Bridgemate Pro"), bridgematePro);
    registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Bridgepad"), bridgepad);
}

}  // namespace qm
