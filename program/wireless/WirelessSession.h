#pragma once
// A wireless scoring session from the scoring program's side: a new database for the
// event (named after the competition date, primed, filled with the club's members, the
// sections, the sessions' movements and the terminal options), the server programs
// started on it, the players' names written once connected, and on every tick of the
// main window's timer the results the tables sent taken in.

#include "program/foundation/FigureReaders.h"
#include "program/names/MembershipRecords.h"
#include "program/scoring/ExpectedResult.h"
#include "program/wireless/TabulinkResultLink.h"
#include "program/wireless/WirelessControl.h"
#include "program/wireless/WirelessServerHost.h"
#include "program/wireless/Wireless.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Clock;
class Error;
class EventNotifier;
class FolderMap;
class Prompter;
class Registry;
class SettingsStore;
class Tabulink;
class Trace;
class cCompetitor;
class cCompetition;
class ResultData;
class SessionTrickpostHost;
class TrickpostFolder;
class TrickpostInterface;
struct TrickpostEventOptions;

// The simulated-terminal exchange files in the database folder.
class SeatmockExchange {
public:
    virtual ~SeatmockExchange() = default;
    // Writes the movement file of the connected database's sessions into the folder,
    // under the plain date name (baseName, no extension).
    virtual void WriteSeatmockInfo(Tabulink& bm, const QString& folder, const QString& baseName) = 0;
    // Takes in the results files of the folder; true when any result was entered.
    virtual bool ReadSeatmockResults(Tabulink& bm, const QString& folder) = 0;
};

// The program's services a session works with.
struct WirelessServices {
    Prompter& prompter;
    const Trace& trace;
    SettingsStore& settings;  // the database library's per-user location
    const Clock& clock;
    Registry& registry;
    const FolderMap& folders;
    ProcessLauncher& launcher;
    EventNotifier& notifier;  // told of new results, the changed flag and the connection
};

class WirelessSession : public WirelessControl {
public:
    WirelessSession(WirelessHost& host, const WirelessServices& services);
    ~WirelessSession() override;

    // "mmm d, yyyy" of the date (7 March 2012: "Mar 7, 2012").
    static QString FormattedDate(const QDate& date);
    // The database file for the date in the folder: the date name with ".bws", else
    // with " A" to " Z", else " A1" to " A9974" before the extension; none when every
    // one of them exists.
    static std::optional<QString> NewDatabasePath(const QString& folder, const QDate& date);
    // A path the server's command line can carry: no "]" and no control characters.
    static bool PassableDatabasePath(const QString& path);
    // A path the servers' command line cannot carry: false and the director told; true
    // for a passable one.
    bool CheckServerDatabasePath(const QString& path);
    // The seats' awards of a received row's award ("A+/A-", "30%/70%"), read as the
    // same award typed into a result cell ("A30%/70%"), or the reason it does not read.
    // A seat the row gives nothing: East-West an average, South and West their partners'.
    static Figure<std::array<qint16, 4>> ReceivedAward(const QString& awardString, bool individual);

    // The server programs' host; the runtime records unless a test sets its own.
    void SetServerHost(std::unique_ptr<WirelessServerHost> host) { servers_ = std::move(host); }
    WirelessServerHost& Servers() { return *servers_; }
    // The simulated-terminal files; none until they are set.
    void SetSeatmock(std::unique_ptr<SeatmockExchange> seatmock) { seatmock_ = std::move(seatmock); }
    // The shared folder's file operations for the app's exchange; the disk unless a test
    // sets its own (before the exchange starts).
    void SetTrickpostFolder(std::unique_ptr<TrickpostFolder> folder);
    // The waits for the servers: after a launch (3000 ms), and for a server to close
    // five checks' time (1000 ms a check), looked at every twentieth of a check.
    int launchWaitMs = 3000;
    int closeCheckMs = 1000;

    // ---- WirelessControl
    void Initialise(const QString& version) override { version_ = version; }
    bool Connected() const override { return connected_; }
    void StopInterface() override { StopTrickpostExchange(); }
    QString DatabaseFolder() const override;
    void SetDatabaseFolder(const QString& folder) override;
    void StartNewSession() override;
    void Disconnect() override;
    void ProcessResults() override;
    QString ConnectedDatabase() const override;
    QString CurrentServerFile() override { return GetCurrentBridgemateFile(); }
    ExpectedResults* ExpectedResultList() override { return connected_ ? &ExpectedResults_ : nullptr; }
    WirelessResultLink* WirelessResults() override;
    Tabulink* ConnectedLink() override { return connected_ ? &Link() : nullptr; }
    QString DatabaseFullPath() const override { return ConnectedDatabase(); }
    TrickpostFiles* TrickpostExchange() override;
    void WriteTrickpostInfoFile() override;
    void OfferToStopServerAtExit() override;

    // ---- The app's exchange
    // Starts the app's shared-folder exchange on the session's database and writes its
    // first files (names, event, state, competitors, boards, ranking, hands); the rescore
    // and the boards then keep them up to date. False when it could not start (reported).
    bool StartTrickpostExchange();
    // Trickpost mode off, the event file gone; the rescore writes no more app files.
    void StopTrickpostExchange();
    // The exchange of the last start; null before one.
    TrickpostInterface* Trickpost() { return trickpost_.get(); }

    // ---- The parts of a start
    // The library present, the server programs found and the database folder there.
    bool WirelessInterfaceConfigured();
    // Tables, rounds and movements of the sessions First to Last; the tables play the last.
    void WriteSessionToWireless(Tabulink& bm, int FirstSession, int LastSession);
    // The competitor's players at its round-1 seats of the first wireless session (a
    // competitor sitting out: table minus its number, seats N and S); only while
    // connected.
    void SetBridgematePlayerName(const cCompetitor& competitor) override;
    // In membership database mode, every player's membership number written for the
    // seat the competitor takes in round one.
    void UpdateBridgematePlayerNos() override;
    // Every competitor's players.
    void WriteAllPlayerNames();
    // What a start writes, for the event as it stands, into folder: the one writer of the
    // start's files (WriteStartFiles), which the start runs through its host. Within a
    // start, on the start's own database (the choices' file name in the session's
    // folder), it writes through the session's link and exchange, and the hand records
    // for lead validation, whose file the start may ask for, between the movements and
    // the terminal options. Otherwise without a window or a question, the running
    // session (if any) left as it was: a new database (the date's name unless one is
    // chosen), its rows as text in "<date> rows.txt" (those of the section given, 0 every
    // section), and the app's first files over it unless the choices leave the app out.
    // Raises what stops it.
    void WriteStartOutput(const QString& folder, const WirelessStartChoices& choices) override;
    // The terminal options into the Settings table.
    void WriteTerminalOptions(Tabulink& bm, bool IncludesSession1);
    // False when a server was not started; the director's own Cancel or Abort at a
    // server still running is marked in launchDeclined_.
    bool LaunchWirelessServer(const QString& DatabasePath, bool UseBridgemate, bool Reconnecting,
                              bool SkipBridgematePro);
    // Closes both server programs; false when one had to be left running.
    bool StopWirelessServer();
    // The file the running Bridgemate Pro server has open (its caption after "-").
    QString GetCurrentBridgemateFile();
    // A configured path that no longer holds the program is replaced by the default
    // install location when the program is there (stored, and the program's settings
    // told at once); false when it is nowhere.
    bool LocateServerProgram(QString& path, const QString& settingName, const QString& defaultPath);
    // One keyed-in membership number taken into the competition; a seat with neither a
    // number nor a name holds no player and changes nothing.
    void ProcessBmMemberNo(qint16 Section, qint16 TableNo, bool IsEW, bool SecondPlayer, qint16 CompetitorNumber,
                           qint32 MembershipNumber, bool UpdateWireless, const QString& NonMemberName);

    Tabulink& Link();
    const ExpectedResults& Expected() const { return ExpectedResults_; }
    // Where the session says what changed.
    EventNotifier& Notifier() { return services_.notifier; }
    // Connected to the database at the library's path: every score held written there,
    // the menus told, the players' names written.
    void Connect();
    // The connection given up without a rescore (a reconnection the director cancelled);
    // Disconnect also rescores.
    void DropConnection();
    // Every result the movements of the session the tables play expect (the session
    // shown before any is played); while connected, those the boards already hold are
    // marked received.
    void RebuildExpectedResults() override;
    qint16 FirstWirelessSession = 1;
    QString CurrentWirelessDatabase;
    // The session the tables play: the last one started, added or found in the database
    // reconnected to, whichever session the director shows; 0 before any.
    int PlayedSession() const { return playedSession_; }
    void SetPlayedSession(int session) { playedSession_ = session; }
    int TablesSession() const override;
    // The start-up log as the window shows it.
    const QString& StartupLog() const { return log_; }
    // A line of the diagnostics trace.
    void TraceLine(const QString& text) const;

private:
    // The event's date, which names the database and its files.
    QDate CompetitionDate();
    // New or moved results: the board list follows and the event is scored again.
    void ResultsArrived();
    // The current competition type's extended option, as stored now.
    bool ExtendedOption(const QString& code) const;
    // The director's PIN for the terminals and the app ("9153" unless one was set).
    QString DirectorPin() const;
    void Log(const QString& line);
    void ClearLog();
    // The two Swiss warnings; true to start a new database. Cancel at the first hands
    // over to the reconnection.
    bool ConfirmSwissStart();
    int ChooseFirstSession();
    // The first session a start writes: the first incomplete one of any section (a
    // Swiss event's and a one-session event's: the first).
    int FirstSessionToPlay() const;
    // The start's files written by its registered output, on the session's database
    // through its link and exchange; false when the start ends there (reported).
    bool WriteStartOfSession(const WirelessStartOptions& options, bool leadValidation);
    // The one writer of what a start writes: bm primed at its path and filled (members,
    // sections, the sessions' movements from firstSession on, the terminal options, the
    // players' names), the simulated terminals' movement file beside it, and, given the
    // app's exchange, the app's first files over it. handRecords runs after the
    // movements; false from it (the director ended the start) ends the writing there.
    bool WriteStartFiles(Tabulink& bm, int firstSession, TrickpostInterface* app,
                         const std::function<void(const QString&)>& log, const std::function<bool()>& handRecords);
    // An exchange for the app started on the database at path in folder: the event's
    // name and date and its options told.
    void StartExchangeOn(TrickpostInterface& app, const QString& path, const QString& folder);
    // The session's exchange made anew over the event as it is now, not yet started.
    void MakeTrickpostExchange();
    // The members, sections and sessions from firstSession on, each step told to log.
    void WriteEventRows(Tabulink& bm, int firstSession, const std::function<void(const QString&)>& log);
    // Tables, rounds and movements of the sessions First to Last.
    void WriteSessionRows(Tabulink& bm, int FirstSession, int LastSession) const;
    // The competitor's players at its round-1 seats of firstSession (see
    // SetBridgematePlayerName).
    void WritePlayerName(Tabulink& bm, int firstSession, const cCompetitor& competitor) const;
    // Every result the movements of the session expect, none received.
    ExpectedResults ExpectedIn(int session) const;
    // The app's event options, as the competition type's options stand.
    TrickpostEventOptions TrickpostOptions() const;
    // Going on without hand records: lead validation off for this start and after.
    void LeadValidationOff();
    // "Error accessing wireless scoring database", the log window hidden.
    void ReportDatabaseError(const Error& e);
    // False when no hands could be written and the director chose not to go on
    // without lead validation.
    bool WriteHandRecords(Tabulink& bm);
    // A running server of the kind closed: false when the director chose Cancel or Abort
    // (launchDeclined_ set).
    bool CloseServer(WirelessServerKind kind, bool askFirst, bool abortRetryIgnore);
    bool WaitForClose(WirelessServerKind kind);
    // The poll's parts.
    void CheckMembershipNumbers(cCompetition& c);
    enum class PollEnd { kContinue, kLeave };
    // The membership numbers taken in and the unread rows read, with no lock left held;
    // nothing when another program holds the database beyond the poll's short wait.
    std::optional<QList<ResultData>> ReadPollRows(cCompetition& c);
    PollEnd TakeResults(const QList<ResultData>& rows, int notedSession, bool& changed);
    PollEnd TakeResult(ResultData& record, int& answerState, int notedSession, bool& changed);
    // The rows taken in marked read; kept for a later tick when the database is busy.
    void MarkPolledRows();
    PollEnd CheckAllResultsReceived();
    QString BadScoreText(const ResultData& record, const QString& sectionWord) const;
    // A row the poll cannot take: the director is told why, naming its board and pairs,
    // and asked whether to suspend the session.
    PollEnd AskSuspendOver(const ResultData& record, const QString& why, int notedSession);

    WirelessHost& host_;
    WirelessServices services_;
    std::unique_ptr<WirelessServerHost> servers_;
    std::unique_ptr<SeatmockExchange> seatmock_;
    std::unique_ptr<Tabulink> link_;
    std::unique_ptr<TabulinkResultLink> resultLink_;
    std::unique_ptr<TrickpostFolder> trickpostFolder_;
    std::unique_ptr<SessionTrickpostHost> trickpostHost_;
    std::unique_ptr<TrickpostInterface> trickpost_;
    QString version_;
    ExpectedResults ExpectedResults_;
    bool connected_ = false;
    int playedSession_ = 0;
    bool serverStarted_ = false;   // a terminal server was started in this run
    bool launchDeclined_ = false;  // the last launch stopped at the director's answer
    // A start writing its files: its choices, and how far its writer came.
    struct StartInProgress {
        WirelessStartOptions options;
        bool leadValidation = false;
        bool primed = false;   // the database was primed
        bool stopped = false;  // the director ended the start at the hand records
    };
    std::optional<StartInProgress> start_;
    bool EndOfSessionAsked = false;
    QString log_;
    // The poll's membership findings.
    bool MembershipNamesChanged = false;
    QString UnrecognisedMembershipNumbers;
    bool SitOutNumberEntered = false;
    // The handicap options as they stood at the poll's start (none in text mode).
    std::optional<EvenwrightSettings> PollHandicapOptions;
    // Rows taken into the event whose read marks are not written yet.
    QList<qint64> pollMarks_;
};

}  // namespace qm
