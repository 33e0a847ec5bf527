#pragma once
// Reconnecting the program to a wireless database that outlived a session: the current
// one (chosen again when its file is gone), another one, or the one a results file
// names when it is read; and the event's later sessions added to the connected
// database. The movements the database holds are checked against the event's before
// anything is connected, and a terminal server that has another database open must be
// closed first.

#include "program/wireless/WirelessOptions.h"

#include <QString>

#include <optional>

namespace qm {

class FileChooser;
class Prompter;
class Registry;
class Trace;
class WirelessControl;
class WirelessHost;
class WirelessSession;

// The program's wireless control as a session, or null when it is none.
WirelessSession* SessionOf(WirelessControl& control);

class WirelessResume {
public:
    WirelessResume(WirelessHost& host, Prompter& prompter, FileChooser& files, Registry& registry, const Trace& trace)
        : host_(host), prompter_(prompter), files_(files), registry_(registry), trace_(trace)
    {}

    // "&Reconnect to Wireless": true when the session is connected at the end.
    bool Resume(WirelessSession& session);
    // "&Connect to a different wireless result set": another file chosen and resumed;
    // when none was chosen the current database stays.
    void ConnectAnother(WirelessSession& session);
    // "Add Session(s) to &Wireless": the event's sessions after the database's last.
    void AddSessions(WirelessSession& session);

    // The reconnect and connect captions for the database ("" when there is none).
    static QString ReconnectCaption(const QString& database);
    static QString ConnectCaption(const QString& database);
    // The add-sessions item for the database's last session and the event's sessions.
    struct AddSessionsItem {
        QString caption;
        bool enabled = false;
    };
    static AddSessionsItem AddSessionsCaption(int lastInDatabase, int sessions);
    // The message that shows why a database cannot be connected: where (a session -1
    // or a section 0 names none) and why.
    static QString WirelessMovementsMessage(const QString& message, int section, int session, int sessions,
                                            int sectionsInSession);

    // The number of sessions the Swiss last-round question was asked for.
    qint16 SwissLastRoundAsked = 0;

private:
    // The database file: the current one when it exists, else one the director chooses;
    // false when none.
    bool GetWirelessDatabaseForResume(WirelessSession& session);
    bool SelectWirelessDatabaseFile(WirelessSession& session);
    // The competition type and every session's movements read back and compared: the
    // database's first session; none after a message when they do not fit the event.
    std::optional<int> CheckDatabase(WirelessSession& session);
    void CheckWirelessMovements(const QString& message, int section, int session);
    // The terminal server checked and started on the database; false when the director
    // cancelled (the session is disconnected again).
    bool ResumeServer(WirelessSession& session);
    void TraceLine(const QString& text) const;

    WirelessHost& host_;
    Prompter& prompter_;
    FileChooser& files_;
    Registry& registry_;
    const Trace& trace_;
};

}  // namespace qm
