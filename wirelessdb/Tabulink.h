#pragma once
// Tabulink: the wireless scoring database as the scoring program sees it. One object
// works on one ".bws" file through its own cDatabase: it remembers where the file is
// (per-user settings), registers this computer in it, builds a new one, brings its
// structure up to date, and creates and sizes the sections and their tables.
//
// Every member that reads or writes the file holds it open for its own duration;
// members call one another freely and the file stays open until the outermost ends.

#include "wirelessdb/CompetitionState.h"
#include "wirelessdb/CompetitorMap.h"
#include "wirelessdb/Database.h"
#include "wirelessdb/ResultData.h"
#include "wirelessdb/HandRecords.h"
#include "wirelessdb/PlayerDetails.h"
#include "wirelessdb/SectionInfo.h"
#include "wirelessdb/TableOwnership.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QList>

#include <QSysInfo>
#include <QString>
#include <QtGlobal>

namespace qm {

class Clock;
class SettingsStore;
class Trace;

// The options the terminals read, as GetSettings returns them.
struct bmSettings {
    bool ShowResults = false;
    bool RepeatResults = false;
    bool LeadCard = false;
    bool ShowPercentage = false;
    QString BM2PINcode;
    bool BM2ConfirmNP = false;
    bool BM2ScoreRecap = false;
    bool BM2Ranking = false;
};

// An entry keyed in at a seat, as CheckPlayerNumbers reports it: the table (negative:
// a competitor's own entry), the side and player, the competitor sitting there (0 when
// that competitor is missing), the membership number (-1 for a seat it does not
// know) and the name entered with it ("" when none was).
using MembershipNumberInfoHandler =
    std::function<void(qint16 Section, qint16 TableNo, bool IsEW, bool SecondPlayer, qint16 CompetitorNumber,
                       qint32 MembershipNumber, const QString& NonMemberName)>;

// What a Tabulink object needs from the program around it.
struct TabulinkEnvironment {
    SettingsStore& settings;  // the per-user key of the database location
    const Clock& clock;       // stamps the rows it writes
    const Trace* trace = nullptr;
    QString computerName = QSysInfo::machineHostName();
    int busyTimeoutMs = wdb::kDefaultBusyTimeoutMs;
};

class Tabulink {
public:
    // Traces the library version, reads the database location from the settings and
    // checks the structure of the file there (silently: a missing or unusable file
    // shows itself at the first member that opens it). Raises "Error getting computer
    // name" when this computer has no name.
    explicit Tabulink(const TabulinkEnvironment& environment);
    Tabulink(const Tabulink&) = delete;
    Tabulink& operator=(const Tabulink&) = delete;

    // The per-user settings key and its values.
    static const QString kSettingsKey;
    static const QString kFolderValue;  // "Database Folder"
    static const QString kNameValue;    // "Database"

    // "major.minor.revision" of the library.
    static QString VersionText();
    // "A" to "Z" for 1 to 26; any other number raises "Illegal section number".
    static QString SectionLetter(qint16 SectionNo);

    cDatabase& Database() { return db_; }

    // ---- location and identity
    QString DatabaseName() const { return name_; }
    // Keeps the file-name part only; a name for another file runs the structure check.
    // The settings are not written.
    void SetDatabaseName(const QString& newName);
    // Folder and name joined.
    QString DatabaseFullPath() const;
    // Paths are compared as the file system does (canonical paths, letter case counts):
    // nothing happens when the path names the current file; otherwise the folder is
    // remembered in the settings and the structure check runs.
    void SetDatabaseFullPath(const QString& NewPath);
    QString DatabaseFolder() const { return folder_; }
    void SetDatabaseFolder(const QString& newFolder);

    qint16 ComputerID() const { return computerId_; }
    // Only 1 is allowed; registers this computer in the Clients table.
    void SetComputerID(qint16 NewComputer);
    QString ComputerName() const { return computerName_; }

    // Builds a new, empty database at DatabaseFullPath (replacing a regular file there;
    // anything else there, or under its journal's name, is set aside and traced), then
    // checks its structure. A file that cannot be built leaves the old one as it was.
    // Every file goes through the folder's gateway and its file layer (FolderVfs.h).
    void PrimeDatabase();
    // True when every section has 2 or more tables and at least as many RoundData rows;
    // false without a section and on any error.
    bool isDatabasePrimed();

    bool BridgepadCompatibilityMode() const { return bridgepadMode_; }
    void SetBridgepadCompatibilityMode(bool newMode) { bridgepadMode_ = newMode; }

    // The terminal generation number, 2 for a new object. Below 2, SetMovement seats
    // no one at a table where a competitor is missing (those terminals know no half
    // sit-out). Stored as given.
    qint16 BridgemateVersion() const { return bridgemateVersion_; }
    void SetBridgemateVersion(qint16 NewVersion) { bridgemateVersion_ = NewVersion; }

    // Every row of the tables this library knows, a line each ("RoundData: Section =
    // Section A; Table = 3; ..."), sorted; a column naming a section shows its letter,
    // a round's boards their box ("LowBoard = Board A:4").
    // With SectionNo, only that section's rows of the tables that name one.
    QStringList RowsAsText(qint16 SectionNo = 0);

    // ---- sections and tables
    // The highest section number present; 0 when there is none.
    qint16 NumberOfSections();
    // The section's table count; 0 for a section that does not exist.
    qint16 NumberOfTables(qint16 SectionNo);
    // Creates the section, or raises its table count to NewCount; never lowers it.
    void SetMinimumTableCount(qint16 SectionNo, qint16 NewCount);
    // (Re)creates the section with its tables and seats afresh and without rounds;
    // its results stay. Raises "Illegal section number" outside 1 to 26.
    void CreateSection(qint16 SectionNo, qint16 NumberOfTables, const QString& Description = QString());
    // Adds the tables above the highest one up to NewTableCount, each with its four
    // seats; never removes one.
    void ResetNumberOfTables(qint16 SectionNo, qint16 NewTableCount);
    // "" for a section that does not exist.
    QString SectionDescription(qint16 SectionNo);
    void SetSectionDescription(qint16 SectionNo, const QString& NewDescription);
    void DeleteMovementsFrom(qint16 SessionNo, qint16 SectionNo);
    // Removes sections FirstToDelete and above with every row tied to them; the session
    // rows stay.
    void DeleteSectionsFrom(qint16 FirstToDelete);

    // The distinct numbers above 0 of a RoundData seat column ("NSPair" or "EWPair")
    // over the section's rows, ascending and joined by "&"; "" when there are none.
    QString DistinctRoundDataValues(qint16 SectionNo, const QString& column);

    // ---- sessions (the running rounds of every section's sessions)
    // One session per section, from 1 to the highest section of RoundData, holding all
    // its rounds. False on any failure, and then nothing has changed.
    bool ClearSessionTable();
    // Gives the session of the section nRounds rounds (cSessionTable::ResetSize).
    void SetRoundsInSectionInSession(qint16 SectionNo, qint16 SessionNo, qint16 nRounds);
    void SetRoundsInSessionInSection(qint16 SectionNo, qint16 SessionNo, qint16 nRounds)
    {
        SetRoundsInSectionInSession(SectionNo, SessionNo, nRounds);
    }
    // Always raises "Attempt to set RoundsInSession without specifying section".
    [[noreturn]] void SetRoundsInSession(qint16 SessionNo, qint16 nRounds);
    // The lowest and highest session of any section; 1 when there is none or on error.
    qint16 FirstSessionInDatabase();
    qint16 LastSessionInDatabase();
    // The section that GetSessionAndRound and SessionNo work on.
    void SetSelectedSection(qint16 SectionNo) { selectedSection_ = SectionNo; }
    // The session of a running round of the selected section, and the round within it.
    // Raises "Attempt to get session details without specifying section" while no
    // section is selected.
    qint16 GetSessionAndRound(qint16 BmProRoundNo, qint16& ActualRoundNo);
    qint16 SessionNo(qint16 BmProRoundNo);
    // The running round of a session's round in a section.
    qint16 BMRoundNumber(qint16 SectionNo, qint16 SessionNo, qint16 RoundNo);
    // The highest section of RoundData; 1 when it has none or cannot be read.
    qint16 HighestSectionInRoundData();

    // Sets the table's reload round to the first round of the session whose results
    // have not all come in, as a running round; nothing when only the last round, or
    // none, lacks results.
    void ResetTable(const bmTableMovement& table, qint16 SessionNo);

    // ---- movements
    // Writes one section's movement for one session in one transaction: the competition
    // details, the movement row, every table's instructions and a RoundData row for each
    // table and round, at the session's running rounds (the session is added when
    // missing). Missing competitors sit in their seat columns as 0, their own numbers in
    // the Real columns. The session must hold MaxRounds rounds, else "Attempt to set
    // RoundsInSession without specifying section"; tables must run 1 to NumberOfTables.
    // Any failure writes nothing.
    void SetMovement(const bmSectionInfo& SectionInfo);
    // The competition details (the defaults when there is no row).
    bmSectionInfo GetCompetitionType();
    // The movement of a section's session as SetMovement wrote it, rounds within the
    // session; nothing when the session has no movement row.
    std::optional<bmSectionInfo> GetMovement(qint16 SectionNo, qint16 SessionNo);

    // The running round from which the terminals reload their movement: SectionNo below
    // 1 means every section, TableNo 0 every table. FirstChangedRound is a running round
    // here and a round within SessionNo in the other two; a Swiss round is written plus
    // 256.
    void UpdateMovementFromRound(qint16 SectionNo, qint16 FirstChangedRound, qint16 TableNo = 0);
    void UpdateMovementFromRoundEx(qint16 SectionNo, qint16 SessionNo, qint16 FirstChangedRound, qint16 TableNo = 0);
    void UpdateSwissMovementFromRound(qint16 SectionNo, qint16 SessionNo, qint16 FirstChangedRound, qint16 TableNo = 0);
    // Writes a changed movement, renumbers the session's received results through the
    // map (a result of a competitor it does not carry is dropped and traced) and resets
    // every table's reload round, all in one transaction.
    void ResetMovement(const bmSectionInfo& Movement, const wdb::CompetitorMap* Mapping);
    // Forgets the player numbers entered at the section's tables.
    void ClearCompetitorIDs(qint16 SectionNo);

    // ---- results read
    // The poll's read: the unread rows in the order they arrived, at most limit of them,
    // read in one pass that marks nothing (the caller marks them once it has stored them). Rows that carry neither a result nor an award, and rows that
    // cannot be decoded (traced), are not returned: their IDs go to passedOver, to be
    // marked with the rest.
    QList<ResultData> UnreadResults(QList<qint64>& passedOver, int limit = 4096);
    // Marks the rows read in one short transaction (rows gone or marked meanwhile are
    // left as they are).
    void MarkResultsRead(const QList<qint64>& ids);
    // Every row of a board (erased ones too), without regard to or change of the read
    // marks; an exclusion of 0 excludes nothing. In the order the rows arrived.
    QList<ResultData> GetBoardResults(qint16 SectionNo, qint16 BoardNo, qint16 ExcludeNS = 0, qint16 ExcludeEW = 0);
    // Makes every result and every player entry unread again.
    void ReprocessAll();
    // The non-erased result of a board at a running round between two pairs; the read
    // mark is left as it is.
    std::optional<ResultData> FindResult(qint16 SectionNo, qint16 BoardNo, qint16 BMRoundNo, qint16 NSPair,
                                         qint16 EWPair);
    // Every result the second reader has not seen yet, now marked seen by it (the read
    // mark of the poll is left as it is).
    QList<ResultData> ResultsReceived();
    void setAllResultsUnprocessed();
    // Every board of the movement rows, ascending and joined by "&".
    QString GetAllBoards();

    // ---- results written
    // A result of a table at a running round, replacing the table's row of the board
    // within the round's session. Contract texts: a played contract ("4S", "3NTX",
    // "" too), "P" passed out, "T" or "W" a director's entry, "X" or "N" not played, "E"
    // erased, and "A" followed by the NS and EW awards ("AA+/A-", "A60%/50%"). An award
    // without "/" raises "Illegal director award " and the text, writing nothing.
    void SetResult(qint16 Section, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                   qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract, const QString& Result,
                   const QString& Lead);
    // The same, written as already read (results entered in the scoring program).
    void SetProcessedResult(qint16 Section, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                            qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract,
                            const QString& Result, const QString& Lead);
    // SetResult with a round within a session.
    void SetResultEx(qint16 Section, qint16 Session, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                     qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract, const QString& Result,
                     const QString& Lead);
    // Adds or updates the row of a board at a table, round and NS pair with the values
    // as given.
    void WriteResultToDatabase(qint16 SectionNo, qint16 TableNo, qint16 RoundNo, qint16 BoardNo, qint16 NS, qint16 EW,
                               const QString& Contract, qint16 Declarer, const QString& DeclarerSeat,
                               const QString& ResultAsString, const QString& LeadCard, bool isErased,
                               bool MarkAsProcessed);
    // A made-up unread result, 3NT by North: one down, made or one over by NS mod 3
    // (1, 2, 0); for trying the terminals out.
    void WriteSampleResult(qint16 Section, qint16 table, qint16 round, qint16 Board, qint16 NS, qint16 EW);
    // The score to North-South of a played contract ("4S", "3NTXX") by a seat on a
    // board, with the tricks against it ("=", "+1", "-2"); 0 for anything unreadable.
    static qint16 ContractScore(qint16 Board, const QString& DeclarerSeat, const QString& Contract,
                                const QString& Result);

    // ---- completeness (no row or read mark changes)
    // Every section's movement rows have their results (erased rows do not count).
    bool AllResultsReceived();
    // A result for every board of every movement row of the section in which no
    // competitor is missing, by session, pairs and board (at whichever table and round
    // of the session).
    bool AllResultsReceivedForSection(qint16 SectionNo);
    // A non-erased row of the board at the table and running round.
    bool ResultReceivedFor(qint16 Section, qint16 table, qint16 BMRoundNo, qint16 Board);

    // ---- players at the tables
    // Called synchronously by CheckPlayerNumbers; the handler may call back in.
    void SetMembershipNumberInfo(MembershipNumberInfoHandler handler) { membershipHandler_ = std::move(handler); }
    // Reports every entry not yet reported, seat by seat in section and table order,
    // and marks it reported. An entry whose number is no whole number, or whose movement
    // row cannot be read, stays unreported for the next call; one whose table has no
    // round-1 movement row is marked without a report.
    void CheckPlayerNumbers();
    // Writes the name (its first 18 characters) and number of a seat, unreported; nothing
    // when the name is already stored, the seat is empty or the table 0. Failures go to
    // the trace only.
    void SetPlayerName(qint16 Section, qint16 table, const QString& seat, const QString& PlayerName,
                       qint32 MembershipNumber);
    // Writes a number of 1 or more into a seat's entry.
    void SetMemberNumber(qint16 Section, qint16 table, const QString& seat, qint32 MembershipNumber);
    // Writes MemberID (below 0: 0, no number) into the seat where the competitor starts
    // round 1; nothing when it starts nowhere. Failures go to the trace only.
    void ResetMembershipNumber(qint16 Section, qint16 Competitor, bool EW, bool SecondPlayer, qint32 MemberID);
    // The seat's number; 0 without an entry or a number.
    qint32 MembershipNumber(qint16 Section, qint16 table, const QString& seat);
    // True when the competitor starts round 1 East-West (or West).
    bool EWAtRound1(qint16 Section, qint16 CompNumber);

    // ---- progress
    // The state tree from the movement rows (sections, then tables, then rounds), its
    // boards with results marked. Raises only when the file cannot be opened; a later
    // failure returns the tree as far as it was built (traced).
    bmCompState getCompetitionState();
    // Marks in cState every board with a ReceivedData row (erased and read rows too),
    // by table name; rows of tables it lacks, and of sections without a letter in a
    // tree of several sections, are skipped.
    void updateCompetitionState(bmCompState& cState);

    // The table's rounds as running rounds 1 to the highest it has (a round without a
    // row gives an empty record); none when the table has no rows. An empty seat shows
    // the competitor who would sit there unless the section's missing list names them.
    std::vector<bmProRound> GetRoundInfo(qint16 Section, qint16 TableNo);
    // The records of GetRoundInfo of one session, in the same order.
    std::vector<bmProRound> GetRoundInfoEx(qint16 Section, qint16 SessionNo, qint16 TableNo);
    // The first round with a board still without a result (CustomBoards, or LowBoard to
    // HighBoard either way round), and the first round without any result (LowBoard up
    // to HighBoard only): a round within SessionNo, or a running round for SessionNo 0
    // or below; 0 for none.
    qint16 FirstIncompleteRound(qint16 Section, qint16 table, qint16 SessionNo = 0);
    qint16 FirstUnscoredRound(qint16 Section, qint16 table, qint16 SessionNo = 0);

    // ---- table log-on and owners
    // The owner of every table that is no device's: "Scoring program".
    static const QString kScoringProgramOwner;
    static QString ownerIDScoringProgram() { return kScoringProgramOwner; }
    // Logs the table on for the owner (an empty or blank one: the scoring program), or
    // off; whatever owner it had is replaced. A table without a row is left alone.
    void LogOnTableEx(qint16 SectionNo, qint16 TableNo, bool LogOn, const QString& OwnerID);
    void LogOnTable(qint16 SectionNo, qint16 TableNo, bool LogOn) { LogOnTableEx(SectionNo, TableNo, LogOn, {}); }
    // The section's logged-on tables, "1&3"; "" for none.
    QString LoggedOnTables(qint16 SectionNo);
    // The owner of a logged-on table (an empty owner reads as the scoring program); ""
    // for a table not logged on or without a row.
    QString getTableOwnerID(qint16 SectionNo, qint16 TableNo);
    bmTableOwnership getTableOwnerObject(qint16 SectionNo, qint16 TableNo);
    // "B7" for the first table the device owns; "" for the scoring program, for an empty
    // owner (a table logged off is nobody's), for none, and for a table outside sections
    // 1 to 26.
    QString getTableOwnedBy(const QString& GUID);
    // Every table, by section and table, with the owner as stored when it is logged on
    // ("" otherwise); the first row of a section and table only.
    std::vector<bmTableOwnership> getTableOwnersList();
    // True when a table of the earlier list has another owner now or is gone, or a
    // table has come; the earlier list is not changed.
    bool haveTableOwnersChanged(const std::vector<bmTableOwnership>& previousTableOwners);
    // The logged-on tables that a device owns.
    qint16 getCountOfAndroidLogins();

    // ---- competitors and the club's membership list
    // What was entered for the competitor's seat at its round-1 table in the section:
    // ClubNumber -1 when it starts nowhere or the seat has no entry or no number. With
    // DuplicateNumbers the side is EW; otherwise North-South first, then East-West.
    bmPlayerDetails GetCompetitorInfo(qint16 Section, qint16 CompetitorNo, bool DuplicateNumbers, bool EW,
                                      bool Player2);
    // Every seat entry with a name or a number at a table of 1 or more whose round-1
    // competitor is above 0, the name trimmed.
    std::vector<bmPlayerDetails> CompetitorList();
    // The names entered at the table's seats, "N;S;E;W".
    QString getLoggedOnPlayerNames(qint16 Section, qint16 table);
    // Blanks the number and name of every entry of the table, unreported again.
    void ClearPlayerData(qint16 SectionNo, qint16 TableNo);
    QString GetNSPlayersInSection(qint16 SectionNo)
    {
        return DistinctRoundDataValues(SectionNo, QStringLiteral("NSPair"));
    }
    QString GetEWPlayersInSection(qint16 SectionNo)
    {
        return DistinctRoundDataValues(SectionNo, QStringLiteral("EWPair"));
    }
    // The section of the first movement row seating the number; 1 when none does.
    qint16 GetPlayersSection(qint16 PlayerNo);
    // Empties the list; never fails (a failure is traced).
    void ClearMembershipList() noexcept;
    // Adds the member, or renames the member already listed with that number; the name
    // is cut to 18 characters.
    void AddPlayerToMembershipList(qint32 MembershipNo, const QString& PlayerName);
    // The listed members; when EBUMemberListDb names a membership file, each with the
    // national number of the first member of that name there. A file that cannot be read
    // leaves the numbers found so far (traced).
    std::vector<bmPlayerDetails> getClubMembershipList(const QString& EBUMemberListDb = QString());

    // ---- hand records
    // Makes sure the HandRecord table and its columns exist.
    void createHandRecordTable();
    // Every row of HandRecord as deals; nothing when it has none or any row cannot be
    // read (a missing value, an illegal card, a section and board twice): never part.
    std::optional<bmHandRecords> getHandRecords() noexcept;

    // ---- trying the system out
    // A sample result (WriteSampleResult) for every board of every movement row that
    // has no ReceivedData row, an erased one included; in one transaction.
    void Diag();
    // Kept only to refuse: both raise "LockSessionTable should never be called".
    [[noreturn]] static void LockSessionTable();
    [[noreturn]] static void UnlockSessionTable();

    // ---- terminal settings
    // Set a column of Settings; a name that is no column of it raises "Unknown setting".
    // True is stored as 1.
    void SetBooleanOption(const QString& FieldName, bool NewValue);
    void SetIntegerOption(const QString& FieldName, qint16 NewValue);
    void SetStringOption(const QString& FieldName, const QString& NewValue);
    bmSettings GetSettings();
    // Rebuilds the competition details and every section's movement row with neutral
    // values from RoundData, and one session of all its rounds (12 without rows), in one
    // transaction. Returns the highest section of RoundData, 1 without rows.
    qint16 PrimeZelTables(bool Individual, bool Teams);

private:
    void setUpdateFromRound(qint16 SectionNo, qint16 Round, bool Swiss, qint16 TableNo);
    void updateSessionRound(qint16 SectionNo, qint16 SessionNo, qint16 FirstChangedRound, bool Swiss, qint16 TableNo);
    void writeMovementRows(const bmSectionInfo& SectionInfo);
    void WriteResultRow(qint16 Section, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                        qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract,
                        const QString& Result, const QString& Lead, bool processed);
    void writeSeatNumber(qint16 Section, qint16 table, const QString& seat, const QString& number);
    void setOption(const QString& FieldName, const QVariant& NewValue);
    // The section's missing list as its first session's movement row holds it.
    bmSectionInfo missingPairsOf(qint16 Section, bool individual);
    // Round and columns of the table's RoundData rows, ascending, within the session
    // (all when SessionNo is 0 or below); firstRound is the session's first running
    // round (1 for all).
    Recordset sessionRoundRows(const QString& columns, qint16 Section, qint16 table, qint16 SessionNo,
                               qint16& firstRound);
    // DateLog and TimeLog of a row written now.
    std::pair<QString, QString> WrittenAt() const;
    // The Remarks of an award row ("AA+/A-" gives "60%-40%"); raises "Illegal director
    // award" (traced) unless the contract gives a percentage each way.
    QString AwardRemarks(const QString& contract) const;

    // Brings the file at DatabaseFullPath to the current design. Never raises.
    void CheckDatabaseStructure() noexcept;
    void rememberFolder();

    SettingsStore& settings_;
    const Clock& clock_;
    const Trace* trace_;
    cDatabase db_;
    QString folder_;
    QString name_;
    QString computerName_;
    qint16 computerId_ = 0;
    qint16 selectedSection_ = 0;
    qint16 bridgemateVersion_ = 2;
    bool bridgepadMode_ = false;
    MembershipNumberInfoHandler membershipHandler_;
};

}  // namespace qm
