#pragma once
// The wireless commands of the main window beside a session's start and end: Wireless >
// "Set &Up" (the configuration), "Check DB and  Comms &Folder" (while connected), "&Tidy
// unwanted files" and "Run &Seatmock", View > "P&rogress Window" over the connected
// session, and reconnecting: "&Reconnect to Wireless", "&Connect to a different wireless
// result set" and Session > "Add Session(s) to &Wireless". The windows are reached
// through WirelessMenuWindows.

#include "program/wireless/WirelessConfiguration.h"
#include "program/wireless/WirelessProgress.h"
#include "program/wireless/WirelessResume.h"

#include <QSet>
#include <QString>

#include <optional>

namespace qm {

class MainState;
class MenuBarModel;

// The windows the commands open.
class WirelessMenuWindows {
public:
    virtual ~WirelessMenuWindows() = default;
    // The configuration dialog, modal; true when OK kept it.
    virtual bool ShowConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder) = 0;
    // The tidy-up of folder, modal when it lists files.
    virtual void ShowTidy(const QString& folder, const QSet<QString>& protectedPaths) = 0;
    // The progress window, modeless, showing progress.
    virtual void ShowProgress(const WirelessProgress& progress) = 0;
    // The progress window's grid again, when it has been shown.
    virtual void RefreshProgress() = 0;
    // The progress window put away, when it has been shown.
    virtual void HideProgress() = 0;
    // The systems in use for a reconnected session; none when cancelled.
    virtual std::optional<WirelessSystemChoice> AskWirelessType() = 0;
};

// The round statuses of the current event's movements of session 1.
class EventRoundStatus : public RoundStatusNotes {
public:
    explicit EventRoundStatus(MainState& state) : state_(state) {}
    void InitialiseRoundStatus() override;
    void noteRoundStatus(qint16 SectionNo, qint16 TableNo, qint16 RoundNo, int status) override;

private:
    MainState& state_;
};

class WirelessMenuCommands : public WirelessConfigurationStore, public WirelessResumeHost {
public:
    WirelessMenuCommands(MainState& state, WirelessMenuWindows& windows);

    void RegisterCommands(MenuBarModel& menus);

    void mnuWirelessSetup_Click();
    void mnuWirelessCheck_Click();
    void mnuWirelessTidy_Click();
    void mnuViewProgress_Click();
    void mnuWirelessReconnect_Click();
    void mnuWirelessConnect_Click();
    void mnuAddSessionBridgemate_Click();
    // The timer's refresh of the progress window while connected.
    void UpdateProgress(bool verbose = false);
    // Not connected: the progress window is put away.
    void FollowConnection();
    WirelessProgress& Progress() { return progress_; }
    WirelessResume& Resume() { return resume_; }

    // ---- WirelessConfigurationStore: the program's settings
    QString DatabaseFolder() const override;
    void SetDatabaseFolder(const QString& folder) override;
    QString BridgemateProPath() const override;
    QString BridgepadPath() const override;
    void SetServerPaths(const QString& bridgematePro, const QString& bridgepad) override;

    // ---- WirelessResumeHost: the main window
    EventModel& Event() override;
    std::optional<WirelessSystemChoice> AskWirelessType() override { return windows_.AskWirelessType(); }
    void SetSectionDependentMenus() override;
    void MovementSectionsChanged() override;
    void SetWirelessMenuState() override;
    void HideStartupLog() override;
    void InitialiseProgress() override;

private:
    // The wireless folder, made when missing; the program's own "Bridgemate" folder
    // when it cannot be found or made.
    QString TidyFolder() const;

    MainState& state_;
    WirelessMenuWindows& windows_;
    EventRoundStatus notes_;
    WirelessProgress progress_;
    WirelessResume resume_;
};

}  // namespace qm
