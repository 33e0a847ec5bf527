#pragma once
// What wireless scoring asks of the main window: the windows it opens over it
// (WirelessWindows) and the main window itself (WirelessHost: the event, the program's
// settings it needs, the poll timer, the movement card and the next Swiss round). The
// main window answers both once; a session, a reconnection and a movement change all
// ask the same host. What the main window only needs to hear about (new results, the
// changed flag, the connection and the database's sessions and sections for its menus,
// every result in, the session's end) goes through the event notifier.

#include "program/wireless/WirelessConfiguration.h"
#include "program/wireless/WirelessOptions.h"

#include <QSet>
#include <QString>

#include <optional>

namespace qm {

class CredentialStore;
class EventModel;
class Membership;
class SharedFolder;
class TrickpostInterface;
class WirelessControl;
class WirelessProgress;
class cCompetitorMap;
struct WirelessStartChoices;

// The choices of the wireless options dialog for a new session.
struct WirelessStartOptions {
    bool cancelled = true;
    // The table terminals' server programs are started.
    bool UseBridgemate = true;
    // The Android app's shared folder is served.
    bool UseAndroidTrickpost = false;
    // 0 none (the app only), 1 Bridgemate Pro, 2 Bridgemate 2.
    qint16 SelectedBridgemateVersion = 2;
};

// The windows wireless scoring opens over the main window.
class WirelessWindows {
public:
    virtual ~WirelessWindows() = default;

    // ---- A session
    // The options of a new session; cancelled when the director cancels.
    virtual WirelessStartOptions AskStartOptions() = 0;
    // The start-up log window, on top: the whole log, the last line in view; or hidden.
    virtual void ShowStartupLog(const QString& text) = 0;
    virtual void HideStartupLog() = 0;
    // "Suspicious Result Read" until one of its buttons closes it: true for Yes; repeat
    // is ticked "Repeat this answer for any further suspicious results".
    virtual bool AskSuspectResult(const QString& text, bool& repeat) = 0;
    // "Select hands file" over the start-up log, when lead validation found no hand
    // records of the day: the file chosen; "" when cancelled.
    virtual QString AskHandsFile() { return QString(); }
    // Waits so long with the window system's messages processed.
    virtual void Wait(int milliseconds) = 0;
    // true: the busy pointer over the program's windows while a session starts (a box or
    // the hands file chooser shown meanwhile has the ordinary one); false: as before.
    virtual void ShowBusyPointer(bool busy) { Q_UNUSED(busy); }
    // The result-entry window on the session at the board, for a review of averages.
    virtual void ReviewAwards(int session, int board) = 0;
    // The app's self-closing error window over the exchange, with the text; the
    // exchange the window shows goes: the window goes with it.
    virtual void ShowTrickpostError(TrickpostInterface& trickpost, const QString& text)
    {
        Q_UNUSED(trickpost);
        Q_UNUSED(text);
    }
    virtual void CloseTrickpostError() {}

    // ---- The wireless commands
    // The configuration dialog, modal; true when OK kept it. reason, when given, says
    // above the boxes why it was opened.
    virtual bool ShowConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder,
                                   const QString& reason) = 0;
    // The tidy-up of folder, modal when it lists files; the names in protectedNames are
    // not offered.
    virtual void ShowTidy(SharedFolder& folder, const QSet<QString>& protectedNames) = 0;
    // The progress window, modeless, showing progress; its grid again and put away,
    // when it has been shown.
    virtual void ShowProgress(const WirelessProgress& progress) = 0;
    virtual void RefreshProgress() = 0;
    virtual void HideProgress() = 0;
    // The systems in use for a reconnected session; none when cancelled.
    virtual std::optional<WirelessSystemChoice> AskWirelessType() = 0;
};

// No windows (until the main window sets its own): a new session uses the terminals of
// the configured servers, not the app; nothing is shown and nothing is waited for.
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
    bool ShowConfiguration(WirelessConfigurationStore&, const QString&, const QString&) override { return false; }
    void ShowTidy(SharedFolder&, const QSet<QString>&) override {}
    void ShowProgress(const WirelessProgress&) override {}
    void RefreshProgress() override {}
    void HideProgress() override {}
    std::optional<WirelessSystemChoice> AskWirelessType() override { return std::nullopt; }
};

// The main window as wireless scoring sees it; the configuration (the database folder
// and the server programs' paths) is the program's settings.
class WirelessHost : public WirelessConfigurationStore {
public:
    // The current event (a read replaces it: asked each time; its competition has the
    // date) and the club's members.
    virtual EventModel& Event() = 0;
    virtual Membership& Members() = 0;
    // The windows opened over the main window.
    virtual WirelessWindows& Windows() = 0;

    // A server program found at another place than configured: the program's settings
    // take the path at once ("Bridgemate Pro" or "Bridgepad").
    virtual void ServerProgramLocated(const QString& settingName, const QString& path)
    {
        Q_UNUSED(settingName);
        Q_UNUSED(path);
    }
    // The keeper of the director's PIN; none: the PIN is read from the settings.
    virtual const CredentialStore* Credentials() const { return nullptr; }

    // Until every section has a full movement card: the director is asked for one;
    // false when none was applied.
    virtual bool EnsureFullMovement() = 0;
    // The director reviews (and may change) the map of the section's competitors onto
    // a new movement.
    virtual void CheckMapping(cCompetitorMap& map, int section) = 0;

    // The poll timer switched; one tick of it run at once.
    virtual void SetPollTimer(bool on) = 0;
    virtual void RunTimerTick() = 0;

    // The new-session command (the next Swiss round).
    virtual void AddSession() = 0;
    // View > Progress Window, as its menu item runs it.
    virtual void ShowProgressWindow() {}
    // "&Reconnect to Wireless", as its menu item runs it.
    virtual void ReconnectWireless() {}
    // A result the poll did not store, named by its report: the progress window lists it.
    virtual void ResultNotStored(const QString& report) { Q_UNUSED(report); }
    // The files a start writes, written by the start's registered output (their one
    // writer) into folder with the start's choices; raises what stopped it. A host
    // without menus runs the session's own output (WirelessControl::WriteStartOutput).
    virtual void WriteStartFiles(WirelessControl& session, const QString& folder, const WirelessStartChoices& choices);
};

}  // namespace qm
