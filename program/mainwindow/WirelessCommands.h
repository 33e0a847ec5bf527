#pragma once
// Scoring > Wireless scoring's session commands ("&Start Wireless System", "&Disconnect
// from Wireless System") and the main window as a wireless session sees it: the event,
// the menus that follow the connection, the panes after new results, and the windows
// the session opens (through WirelessWindows, which the main window sets).

#include "program/wireless/WirelessSessionHost.h"

#include <memory>

namespace qm {

class MainState;
class MenuBarModel;
class TrickpostInterface;
class WirelessSession;

// The windows a session opens over the main window.
class WirelessWindows {
public:
    virtual ~WirelessWindows() = default;
    // The options of a new session; cancelled when the director cancels.
    virtual WirelessStartOptions AskStartOptions() = 0;
    // The start-up log window, on top: the whole log, the last line in view.
    virtual void ShowStartupLog(const QString& text) = 0;
    virtual void HideStartupLog() = 0;
    // "Suspicious Result Read" until one of its buttons closes it: true for Yes.
    virtual bool AskSuspectResult(const QString& text, bool& repeat) = 0;
    // Waits so long with the window system's messages processed.
    virtual void Wait(int milliseconds) = 0;
    // The result-entry window on the session at the board.
    virtual void ReviewAwards(int session, int board) = 0;
    // The app's self-closing error window over the exchange, with the text; closed.
    virtual void ShowTrickpostError(TrickpostInterface& trickpost, const QString& text)
    {
        Q_UNUSED(trickpost);
        Q_UNUSED(text);
    }
    virtual void CloseTrickpostError() {}
};

// Until the options dialog lands: the terminals of the configured servers, not the app.
class NoWirelessWindows : public WirelessWindows {
public:
    WirelessStartOptions AskStartOptions() override { return WirelessStartOptions{false, true, false, 2}; }
    void ShowStartupLog(const QString&) override {}
    void HideStartupLog() override {}
    bool AskSuspectResult(const QString&, bool& repeat) override
    {
        repeat = false;
        return false;
    }
    void Wait(int) override {}
    void ReviewAwards(int, int) override {}
};

class WirelessCommands : public WirelessSessionHost {
public:
    explicit WirelessCommands(MainState& state);
    ~WirelessCommands() override;

    void RegisterCommands(MenuBarModel& menus);
    void SetWindows(std::unique_ptr<WirelessWindows> windows) { windows_ = std::move(windows); }
    // The program's wireless control becomes a session over this host, unless a test
    // put its own there.
    void InstallSession();

    EventModel& Event() override;
    Membership& Members() override;
    QDate GetCompetitionDate() const override;
    QString BridgemateProPath() const override;
    QString BridgepadPath() const override;
    QString DefaultBridgemateDirectory() const override;
    bool EnsureFullMovement() override;
    WirelessStartOptions AskStartOptions() override { return windows_->AskStartOptions(); }
    void ShowStartupLog(const QString& text) override { windows_->ShowStartupLog(text); }
    void HideStartupLog() override { windows_->HideStartupLog(); }
    bool AskSuspectResult(const QString& text, bool& repeat) override
    {
        return windows_->AskSuspectResult(text, repeat);
    }
    void Wait(int milliseconds) override { windows_->Wait(milliseconds); }
    // The main window stops its timer for the length of every tick.
    void SetPollTimer(bool) override {}
    void SetWirelessMenuState(bool connected) override;
    void EnableSessionDelete(bool enabled) override;
    void ResultsArrived() override;
    void SetFileChanged() override;
    void ReviewAwards(int session, int board) override { windows_->ReviewAwards(session, board); }
    void AddSession() override;
    void CheckPlayerMembership() override;
    void HideBoardList() override;
    const CredentialStore* Credentials() const override;
    void ShowTrickpostError(TrickpostInterface& trickpost, const QString& text) override
    {
        windows_->ShowTrickpostError(trickpost, text);
    }
    void CloseTrickpostError() override { windows_->CloseTrickpostError(); }
    void ServerProgramLocated(const QString& settingName, const QString& path) override;

private:
    MainState& state_;
    bool installed_ = false;
    std::unique_ptr<WirelessWindows> windows_ = std::make_unique<NoWirelessWindows>();
};

}  // namespace qm
