#pragma once
// TrickpostInterface: the scoring program's side of the Android scoring app. The two
// never talk directly: they exchange files in one shared folder (the wireless
// database's), and the app's devices own tables in the wireless database. One object of
// the wireless session holds the exchange's state: the competition ID that binds every
// file to one event, the logs, the failure counts of the files it writes, and the
// club's list of device names.
//
// Every file it writes goes to its name + ".skTemp", is flushed to disk and renamed over
// the final name, so the app never reads half a file. Files the app drops into the
// folder are outside input: bounded, claimed by a rename before they are read, and
// named only after owner IDs fit for a file name.

#include "program/scoring/ScoringDriver.h"
#include "program/scoring/ScoringNeighbours.h"
#include "program/wireless/DeviceTableEntry.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostLines.h"
#include "program/wireless/TrickpostLog.h"
#include "wirelessdb/TableOwnership.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qm {

class Clock;
class Tabulink;
class TrickpostFolder;
class TrickpostHost;
class cMovement;
class bmHand;
class bmHandRecords;
class cResultEntryData;
class cCompetitorID;

struct TrickpostServices {
    const Clock* clock = nullptr;
    TrickpostFolder* folder = nullptr;
    TrickpostHost* host = nullptr;
};

// The options written into the event file, and the one used when results are stored.
struct TrickpostEventOptions {
    bool showResults = false;
    bool inputLead = false;
    bool validateLead = false;
    bool showRankings = false;
    bool noNotPlayed = false;
    QString directorKey;
    bool xForStar = false;
    int booWarning = 2;  // 0 never, 1 always, 2 unless the table shares its boards
};

class TrickpostInterface : public TrickpostFiles, public TrickpostState {
public:
    static const QString kSource;  // "Trickpost Interface"
    // Bounds of what the app's files may hold.
    static constexpr qint64 kDeviceFileLimit = 64 * 1024;
    static constexpr qint64 kBoardFileLimit = 4 * 1024;
    static constexpr qint64 kDeviceListLimit = 1024 * 1024;
    static constexpr int kLineLimit = 1024;
    static constexpr int kPlayerLineLimit = 16;
    // Polls a file of the app may fail to open before it is set aside as ".bad".
    static constexpr int kUnreadablePolls = 5;
    // What a file of the app is renamed to while it is read.
    static inline const QString kClaimedSuffix = QStringLiteral(".claimed");

    explicit TrickpostInterface(TrickpostServices services);

    // ---- start and stop
    void Initialise(const QString& version);
    void StartInterface(const QString& databasePath, const QString& sharedFolder, bool bridgepadCompatibility,
                        bool keepNationalNames);
    // Trickpost mode off; "tpInfo.xml" deleted so that the app sees no event running.
    void StopInterface();
    bool TrickpostMode() const override { return mode_; }
    QString SharedFolder() const { return folder_; }
    QString DatabasePath() const { return databasePath_; }
    QString HostID() const { return QStringLiteral("qm"); }
    QString VersionText() const { return version_; }

    // The first files of a session, after StartInterface, SetCompetitionID and
    // SetEventOptions: the names files (the national list when wanted), the event file,
    // the state, the competitors, every board's results, the ranking, and the hand
    // records when leads are validated and the database holds them.
    void WriteSessionStartFiles(bool nationalListWanted);

    // ---- the wireless session's tick, in this order: CheckIfNeedToRetryMovement,
    // PollDeviceAndResultFiles (first in the results poll), then
    // WriteCompetitionStateFile(true) and MakeSureCompetitorsFileExists. Poll runs the
    // four in that order; nothing while Trickpost mode is off.
    void Poll();
    // The app's files: stale temporary files finished, device files, then board files.
    void PollDeviceAndResultFiles();
    void RenameOldTempFiles();
    // What becomes of a file of the app once read: deleted (whatever befell it is
    // logged); kept for a later poll when it could not be opened (set aside at the
    // fifth), or while another program holds the database busy (as long as it does:
    // taking a file again changes nothing); set aside as ".bad" when it was a link or
    // not a regular file, or a board file holding no result that reads; set aside and
    // shown to the director when the database refused its result.
    enum class AppFile { kDone, kUnreadable, kBusy, kSetAside, kRefused };
    AppFile ProcessDeviceFile(const QString& path, const QString& deviceID);
    // refusal: for kRefused, what the director is told of the result not stored.
    AppFile ProcessResultFile(const QString& path, QString* refusal = nullptr);

    // ---- the event file
    // Writes "tpInfo.xml" (the competition ID from the date and name); a failure is
    // counted, reported and retried by the tick.
    void WriteInfoFile(const QDate& date, const QString& name);
    // The same with the event's own date and name.
    void WriteEventInfoFile();
    // The tick's retry of the event file, and of the names files, while their last
    // write failed.
    void CheckIfNeedToRetryMovement();
    int WinnersCount() const;
    int MovementRetryCount() const { return movementRetries_; }

    // ---- names, competitors and hands
    // "tpNames.xml" once a run (unless national only), then "tpEBUNames.xml" when wanted.
    void WriteNamesFiles(bool nationalListWanted, bool nationalListOnly);
    void WriteCompetitorsFile();
    // Writes "tpComps.xml" again when it is missing.
    void MakeSureCompetitorsFileExists();
    void WriteHandsFile(const bmHandRecords& hands);
    int ClubListRetryCount() const { return clubListRetries_; }

    // ---- results, ranking and state (TrickpostFiles)
    // Raises an Error when the file cannot be written.
    void WriteBoardResultFile(cBoard& board);
    void WriteUnpublishedBoardResults() override;
    void WriteRankingFile() override;
    void WriteCompetitionStateFile(bool onlyIfChanged) override;

    // ---- competition ID and options
    void SetCompetitionID(const QDate& date, const QString& name);
    QString CompetitionID() const { return competitionID_; }
    void SetEventOptions(const TrickpostEventOptions& options) { options_ = options; }
    const TrickpostEventOptions& EventOptions() const { return options_; }
    void SetCompetitionStateChanged() override { stateChanged_ = true; }
    bool CompetitionStateChanged() const { return stateChanged_; }

    // ---- tables and devices
    Tabulink& GetBridgeMateObject();
    // The session the tables play, which every file and result of the exchange follows
    // whichever session the director shows: the host's, else the session shown.
    int PlayedSession() const;
    // Logs the table on for the owner (off for an empty one), or tells the requester
    // who holds it.
    void SetTableLogOn(qint16 SectionNo, qint16 TableNo, const QString& OwnerID);
    QString GetTableOwnerID(qint16 SectionNo, qint16 TableNo);
    // The one-line answer file of a device ("X", "T:" + name, "P:" + ...); nothing for
    // "BridgeMate", an empty owner or one unfit for a file name (logged).
    void WriteDeviceErrorFile(const QString& owner, const QString& text);
    void AppendAuditLine(const QString& text);
    QString AuditFilePath() const { return auditFile_.isEmpty() ? QString() : PathOf(auditFile_); }
    std::optional<std::vector<bmTableOwnership>> CopyTableOwners() const { return tableOwners_; }
    bool HaveTableOwnersChanged(const std::optional<std::vector<bmTableOwnership>>& previous);

    // ---- device names
    void LoadDeviceNameTable(const QString& path, bool force);
    QString LookupDeviceName(const QString& deviceID, bool defaultToID) const;
    QString DeviceDisplayName(const QString& deviceID) const;

    // ---- logs and errors
    void WriteLogLine(const QString& text, bool toTickLog = false) { log_.WriteLogLine(text, toTickLog); }
    void WriteTickLogLine(const QString& text) { log_.WriteLogLine(text, true); }
    QString DailyLogFileName() { return log_.DailyLogFileName(); }
    // Where the daily log is, as the desktop's viewer is given it.
    QString DailyLogPath() { return PathOf(DailyLogFileName()); }
    // Logs the failure; with display, shows the error window with the log text (or the
    // message when there is none).
    void ReportError(const QString& message, const QString& logText, bool display);

    // ---- writing an exchange file: lines into the temporary file, then the rename.
    // Raises TrickpostWriteFailure.
    template <typename Body>
    void WriteExchangeFile(const QString& name, Body&& body)
    {
        auto file = OpenTempFile(name);
        try {
            TrickpostLines lines(*file);
            body(lines);
            lines.finish();
        } catch (const Error& e) {
            throw TrickpostWriteFailure{TrickpostWriteStage::kWrite, e};
        }
        file.reset();
        CloseAndRenameTempFile(name);
    }
    QString PathOf(const QString& name) const;

private:
    std::unique_ptr<TrickpostTempFile> OpenTempFile(const QString& name);
    void CloseAndRenameTempFile(const QString& name);
    // Deletes the files of the shared folder that match the pattern (errors ignored).
    void DeleteMatchingFiles(const QString& pattern);
    // The app's files of the pattern: those a stopped poll left claimed, then the new.
    void PollAppFiles(const QString& pattern, bool devices);
    void HandleAppFile(const QString& name, const QString& claimed, bool device);
    // Reads a file of the app; what becomes of it when it could not be read (logged).
    std::optional<AppFile> ReadAppFile(const QString& path, const QString& kind, qint64 limit, QByteArray* bytes,
                                       bool* overLimit);
    // A file of the app claimed under a private name; "" when it could not be.
    QString ClaimAppFile(const QString& path);
    // Renames a claimed file to its name + ".bad" (".bad.1", ... beside earlier ones),
    // out of the polls' way: where it was kept, or empty when it could not be.
    QString SetAside(const QString& original, const QString& claimed);
    // A claimed file that could not be read: kept for later polls, set aside at the fifth.
    void KeepUnreadable(const QString& original, const QString& claimed);
    bool ReadDeviceVersion(const QString& line, const QString& deviceID, const QString& display);
    void ReadTableRequest(const QStringList& lines, const QString& deviceID, const QString& display);
    void ReadPlayerEntry(const QString& line, qint16 section, qint16 table, const QString& deviceID);
    void TellOtherTablesOfMember(qint32 member, qint16 section, qint16 table, const QString& seat, const QString& name,
                                 const QString& deviceID);
    void AllocateTable(qint16 section, qint16 table, const QString& flags, const QString& deviceID);
    void ReleaseTable(const QString& deviceID, const QString& display);
    // One result of a board file of the app: read from its fields (raises on a field
    // that does not read), then stored (raises what the database raises).
    struct AppResult;
    AppResult ReadAppResult(const QStringList& fields) const;
    void StoreAppResult(const AppResult& result);
    // The result of a board file read: stored, or what becomes of the file.
    AppFile TakeAppResult(const QString& path, const QString& competitionID, const QStringList& fields,
                          QString* refusal);
    QString TableLabel(qint16 section, qint16 table) const;
    void RewriteEventFile();
    void DeleteOldAuditFiles();
    void WriteNationalNamesFile();
    void CheckIfNeedToRetryNames();
    void WriteCompetitorLines(TrickpostLines& out, const cCompetitorID& seated, int players, bool forcedMitchell);
    static void WriteHand(TrickpostLines& out, int indent, const QString& seat, const bmHand& hand);
    void MarkBoardsUnpublished();
    QString ResultLine(const cResultEntryData& line) const;
    void RetryBoardRename(const QString& name, QString failure);
    // A failed write of a file with a failure count: an open or rename failure counts,
    // and is shown (the count starting again) beyond the eighth; a write failure is shown.
    void CountedFileFailed(const TrickpostWriteFailure& failure, const QString& title, int& failures,
                           const QString& writeFailure);
    void WriteEventLines(TrickpostLines& out, const QDate& date);
    void WriteEventTable(TrickpostLines& out, Tabulink& link, int section, int table, const cMovement& movement);
    // One session's rounds of a table, numbered on from the app's first round of it.
    void WriteEventRounds(TrickpostLines& out, int table, cMovement& played, int firstRound);

    TrickpostServices s_;
    TrickpostLog log_;
    bool mode_ = false;
    QString version_;
    QString folder_;
    QString databasePath_;
    QString competitionID_;
    QString auditFile_;  // its name in the folder
    bool bridgepadCompatibility_ = false;
    TrickpostEventOptions options_;
    bool stateChanged_ = true;
    int movementRetries_ = 0;
    int clubListRetries_ = 0;
    int nationalListRetries_ = 0;
    int rankingFailures_ = 0;
    int competitorFailures_ = 0;
    int stateFailures_ = 0;
    bool clubListWritten_ = false;
    std::optional<std::vector<bmTableOwnership>> tableOwners_;
    std::optional<std::vector<cDeviceTableEntry>> deviceNames_;
    QHash<QString, int> unreadable_;  // file name -> polls it could not be read
    bool databaseBusy_ = false;       // this poll found the database held by another program
};

}  // namespace qm
