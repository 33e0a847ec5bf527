#pragma once
// Tabulink: the wireless scoring database as the scoring program sees it. One object
// works on one ".bws" file through its own cDatabase: it remembers where the file is
// (per-user settings), registers this computer in it, builds a new one, brings its
// structure up to date, and creates and sizes the sections and their tables.
//
// Every member that reads or writes the file holds it open for its own duration;
// members call one another freely and the file stays open until the outermost ends.

#include "wirelessdb/CompetitorMap.h"
#include "wirelessdb/Database.h"
#include "wirelessdb/SectionInfo.h"

#include <optional>

#include <QSysInfo>
#include <QString>
#include <QtGlobal>

namespace qm {

class Clock;
class SettingsStore;
class Trace;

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

    // Builds a new, empty database at DatabaseFullPath (replacing a file there), then
    // checks its structure. A file that cannot be built leaves the old one as it was.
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

private:
    void setUpdateFromRound(qint16 SectionNo, qint16 Round, bool Swiss, qint16 TableNo);
    void updateSessionRound(qint16 SectionNo, qint16 SessionNo, qint16 FirstChangedRound, bool Swiss, qint16 TableNo);
    void writeMovementRows(const bmSectionInfo& SectionInfo);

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
};

}  // namespace qm
