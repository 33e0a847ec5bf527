#pragma once
// Scoring > Wireless scoring's session commands ("&Start Wireless System", "&Disconnect
// from Wireless System") and the main window as wireless scoring sees it (the one
// WirelessHost of the program): the event, the wireless configuration in the program's
// settings, the poll timer, the progress window's grid, and the windows wireless opens
// (through WirelessWindows, which the main window sets). What the session says through
// the event notifier reaches the menus and the progress window here.

#include "program/wireless/Wireless.h"
#include "program/wireless/WirelessProgress.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QTimer;

namespace qm {

class MainState;
class MenuBarModel;
class TrickpostInterface;
class WirelessSession;

class WirelessCommands : public WirelessHost {
public:
    explicit WirelessCommands(MainState& state);
    ~WirelessCommands() override;

    void RegisterCommands(MenuBarModel& menus);
    void SetWindows(std::unique_ptr<WirelessWindows> windows) { windows_ = std::move(windows); }
    // The program's wireless control becomes a session over this host, unless a test
    // put its own there.
    void InstallSession();
    // The main window's poll timer. The window keeps it off for the length of each of
    // its ticks (tickRunning): a switch asked during one waits for the tick's end.
    void AttachPollTimer(QTimer* timer);
    void PollTickRunning(bool running) { tickRunning_ = running; }
    // The progress window's grid over the connected session.
    WirelessProgress& Progress() { return progress_; }

    // ---- WirelessConfigurationStore: the program's settings
    QString DatabaseFolder() const override;
    void SetDatabaseFolder(const QString& folder) override;
    QString BridgemateProPath() const override;
    QString BridgepadPath() const override;
    void SetServerPaths(const QString& bridgematePro, const QString& bridgepad) override;

    // ---- WirelessHost
    EventModel& Event() override;
    Membership& Members() override;
    WirelessWindows& Windows() override { return *windows_; }
    void ServerProgramLocated(const QString& settingName, const QString& path) override;
    const CredentialStore* Credentials() const override;
    bool EnsureFullMovement() override;
    void CheckMapping(cCompetitorMap& map, int section) override;
    void SetPollTimer(bool on) override;
    void RunTimerTick() override;
    void AddSession() override;
    void ShowProgressWindow() override;
    void ReconnectWireless() override;
    void ResultNotStored(const QString& report) override;
    // Through the registry: the start's registered output, as the tests run it.
    void WriteStartFiles(WirelessControl& session, const QString& folder, const WirelessStartChoices& choices) override;

private:
    // The progress window starts again over the connected database's sessions.
    void InitialiseProgress();
    // The players' membership checked once every result is in.
    void CheckPlayerMembership();
    // At the session's end, "Hide board list at end of session" of the competition type
    // takes the board list off the window.
    void HideBoardList();

    MainState& state_;
    bool installed_ = false;
    std::unique_ptr<WirelessWindows> windows_ = std::make_unique<NoWirelessWindows>();
    QPointer<QTimer> timer_;
    bool tickRunning_ = false;
    WirelessProgress progress_;
    // Holds the notifier's connections for as long as the commands live.
    QObject subscriber_;
};

}  // namespace qm
