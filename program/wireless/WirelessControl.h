#pragma once
// The wireless scoring control as the rest of the program reaches it: the session with
// the table terminals' database, the Trickpost exchange, the results poll on the main
// window's timer.

#include "program/competition/PlayerNamePushes.h"

#include <QString>

namespace qm {

class ExpectedResults;
class FolderMap;
class Tabulink;
class TrickpostFiles;
class WirelessResultLink;

// The names and membership windows tell the connected session of names and membership
// numbers through it; without a connection nothing happens.
struct WirelessStartOptions;

// What a start's files are written with.
struct WirelessStartChoices {
    // The section whose database rows are also given as text; 0: every section.
    int section = 0;
    // The database's file in the folder; empty: the competition date's name.
    QString fileName;
    // The start window's choices; none: the app's files written too, on the terminals'
    // version the database library starts with.
    const WirelessStartOptions* options = nullptr;
};

class WirelessControl : public PlayerNamePushes {
public:
    ~WirelessControl() override = default;
    void SetBridgematePlayerName(const cCompetitor&) override {}
    void UpdateBridgematePlayerNos() override {}
    // Prepares the Trickpost exchange with the program's version.
    virtual void Initialise(const QString& version) = 0;
    // A wireless session is connected.
    virtual bool Connected() const = 0;
    // Stops the Trickpost exchange.
    virtual void StopInterface() = 0;
    // The folder of the wireless database files; "" when not set.
    virtual QString DatabaseFolder() const = 0;
    virtual void SetDatabaseFolder(const QString& folder) = 0;

    // ---- The wireless folder as the director sees and chooses it
    // The folder set (DatabaseFolder), else the one chosen in this run, else the
    // default ("Bridgemate" in the program's shared data folder). A text to show and to
    // offer: the folder itself is reached through its gateway (OpenTidyFolder).
    QString FolderText() const;
    // The default taken from the program's folders (once, at start).
    void SettleFolder(const FolderMap& folders);
    // The folder offered while none is set.
    void SetDefaultFolder(const QString& folder) { chosen_ = folder; }
    // The director chose the folder (Setup's OK, a data folder moved at start): it is
    // set (SetDatabaseFolder, which may raise) and kept for this run.
    void ChooseFolder(const QString& folder);

    // ---- The session (none of these does anything without a wireless system)
    // "&Start Wireless System": a new database for the event, the server programs
    // started on it, connected.
    virtual void StartNewSession() {}
    // What "&Start Wireless System" writes for the event as it stands (see
    // WirelessSession::WriteStartOutput), into folder; without a wireless system it
    // raises. The start's registered output, which the start itself runs.
    virtual void WriteStartOutput(const QString& folder, const WirelessStartChoices& choices);
    // "&Disconnect from Wireless System".
    virtual void Disconnect() {}
    // One poll of the connected database (the main window's timer tick).
    virtual void ProcessResults() {}
    // The database of the connected session; "" when none is connected.
    virtual QString ConnectedDatabase() const { return QString(); }
    // The database the running terminal server has open; "" when none runs, "?" when
    // its caption names none.
    virtual QString CurrentServerFile() { return QString(); }
    // The session the tables play (the played session while the event holds it, else
    // the session shown); 0 without a wireless system.
    virtual int TablesSession() const { return 0; }
    // The list of expected results built again from the movements as they stand.
    virtual void RebuildExpectedResults() {}
    // The results the movements expect in the connected session; nullptr when none.
    virtual ExpectedResults* ExpectedResultList() { return nullptr; }
    // The connected database as boards write their results into it; nullptr when none.
    virtual WirelessResultLink* WirelessResults() { return nullptr; }
    // The database of the connected session; nullptr when none is connected.
    virtual Tabulink* ConnectedLink() { return nullptr; }
    // The connected database file's full path; "" when not connected.
    virtual QString DatabaseFullPath() const { return QString(); }
    // While the Android app is served: its information file written again with the
    // competition's date and name.
    virtual void WriteTrickpostInfoFile() {}
    // The app's exchange files a rescore writes; nullptr while the app is not served.
    virtual TrickpostFiles* TrickpostExchange() { return nullptr; }
    // The program is closing: a terminal server still running that this run started, or
    // that the event is connected to, is offered to be stopped (Disconnect keeps it for a
    // later reconnection).
    virtual void OfferToStopServerAtExit() {}

private:
    QString chosen_;
};

// No wireless system: never connected, no folder of its own.
class NoWireless : public WirelessControl {
public:
    void Initialise(const QString&) override {}
    bool Connected() const override { return false; }
    void StopInterface() override {}
    QString DatabaseFolder() const override { return QString(); }
    void SetDatabaseFolder(const QString&) override {}
};

}  // namespace qm
