#pragma once
// What a wireless session asks of the main window and the program around it.

#include <QDate>
#include <QString>

namespace qm {

class CredentialStore;
class EventModel;
class Membership;
class TrickpostInterface;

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

class WirelessSessionHost {
public:
    virtual ~WirelessSessionHost() = default;
    virtual EventModel& Event() = 0;
    virtual Membership& Members() = 0;
    virtual QDate GetCompetitionDate() const = 0;
    // The paths of the two server programs; "" when that system is not used.
    virtual QString BridgemateProPath() const = 0;
    virtual QString BridgepadPath() const = 0;
    // The folder for the databases when the library has none remembered.
    virtual QString DefaultBridgemateDirectory() const = 0;

    // Until every section has a full movement card: the director is asked for one;
    // false when none was applied.
    virtual bool EnsureFullMovement() = 0;
    // The options dialog for a new session.
    virtual WirelessStartOptions AskStartOptions() = 0;
    // The start-up log window: shows the whole log (the last line in view), or hides it.
    virtual void ShowStartupLog(const QString& text) = 0;
    virtual void HideStartupLog() = 0;
    // The suspicious-result window over the text: true for Yes; repeat is ticked
    // "Repeat this answer for any further suspicious results".
    virtual bool AskSuspectResult(const QString& text, bool& repeat) = 0;
    // Waits so long, the window system's messages processed, the poll timer off.
    virtual void Wait(int milliseconds) = 0;

    // The poll timer.
    virtual void SetPollTimer(bool on) = 0;
    // The menus follow a connection made or dropped.
    virtual void SetWirelessMenuState(bool connected) = 0;
    // "&Delete last created session".
    virtual void EnableSessionDelete(bool enabled) = 0;
    // After new results: the board list, an open result-entry window's summary, the
    // rescore and the panes.
    virtual void ResultsArrived() = 0;
    // The main window's flags: the results changed since the last save.
    virtual void SetFileChanged() = 0;
    // The players' membership checked once every result is in.
    virtual void CheckPlayerMembership() = 0;
    // The result-entry window on the session at the board, for a review of averages.
    virtual void ReviewAwards(int session, int board) = 0;
    // The new-session command (the next Swiss round).
    virtual void AddSession() = 0;
    // "Hide board list at end of session": the board list is taken off the window.
    virtual void HideBoardList() = 0;

    // The keeper of the director's PIN; none: the PIN is read from the settings.
    virtual const CredentialStore* Credentials() const { return nullptr; }
    // The app's self-closing error window over the exchange, with the text.
    virtual void ShowTrickpostError(TrickpostInterface& trickpost, const QString& text)
    {
        Q_UNUSED(trickpost);
        Q_UNUSED(text);
    }
    // The exchange the error window shows goes: the window goes with it.
    virtual void CloseTrickpostError() {}
    // A server program found at another place than configured: the program's settings
    // take the path at once ("Bridgemate Pro" or "Bridgepad").
    virtual void ServerProgramLocated(const QString& settingName, const QString& path)
    {
        Q_UNUSED(settingName);
        Q_UNUSED(path);
    }
};

}  // namespace qm
