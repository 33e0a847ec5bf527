#pragma once
// The File menu's results-file commands over the main window's state: Open, Recent
// results, Save and Save As with their file-name dialog, the save itself with its
// version questions, and the main window as the results file's reader sees it.
// A save writes the whole file to memory and then replaces the file atomically; the
// current file's name, the recent-files list and the caption change only after a
// successful write. Open chooses its file first and replaces the event only when
// the whole file was read.

#include "platform/Files.h"
#include "program/mainwindow/MainNeighbours.h"
#include "program/files/ResultsFile.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFileNeighbours.h"
#include "program/recovery/RecoveryStore.h"
#include "program/mainwindow/ResultLines.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Error;
class EventModel;
class MainState;
class Prompter;
struct FileRequest;
class cMovement;

// The main window as the results file asks it; it hears of the file read, the
// movements, the session deletion and the wireless database from the program's
// notifier.
class MainReaderHost : public ReaderHost {
public:
    explicit MainReaderHost(MainState& state);

    // Shows the board-conflict window; unset: the boards are merged.
    std::function<BoardConflictAnswer(const QString&)> askBoardConflict;

    EventModel& Event() override;
    std::unique_ptr<EventModel> NewEvent() override;
    void ReplaceEvent(std::unique_ptr<EventModel> event) override;
    // The players' ids by the file's club: 0 all guests, 1 matched by name in text
    // mode, 2 checked with the store; then the check for members twice (and, for a
    // file without numbers, the offer of a review).
    void SettleMembership(EventModel& event, int clubMode, bool oldFile) override;
    BoardConflictAnswer AskBoardConflict(const QString& caption) override;
    QString ConnectedWirelessDatabase() const override;
    QString GetCurrentBridgemateFile() const override;
    // Wireless > Reconnect, as from the menu.
    void ResumeWireless() override;

private:
    // The database a session of the file used becomes the one to reconnect to (not
    // while a session is connected).
    void SetWirelessDatabasePath(const QString& path);

    MainState& state_;
    QObject subscriber_;  // ends the notifier's connections with the host
};

// The pay-to-play report as the slave copy asks for it.
class P2PReportExport {
public:
    virtual ~P2PReportExport() = default;
    // Produces the report for the saved results file without asking for a folder:
    // the report's path, "" when none was produced.
    virtual QString ExportP2PReport(const QString& resultsFile) = 0;
    // The director cancelled the report's dialogs during the last export.
    virtual bool ExportCancelled() const = 0;
    // Writes the report straight to the target; shows its own confirmation.
    virtual void WriteP2PReport(const QString& target) = 0;
    // The pay-to-play information dialog, as from the Competition menu.
    virtual void ShowP2PSettings() = 0;
};

// Where no window asks for it: no report is produced, as when its dialogs are cancelled.
class NoP2PReports : public P2PReportExport {
public:
    QString ExportP2PReport(const QString&) override { return QString(); }
    bool ExportCancelled() const override { return true; }
    void WriteP2PReport(const QString&) override {}
    void ShowP2PSettings() override {}
};

// What New Teams Competition asks for: the players per team, then the teams wizard
// and the movement made from its draw.
class NewTeamsSetup {
public:
    struct PlayersPerTeam {
        int pairsPerTeam = 2;
        int teams = 0;
    };
    virtual ~NewTeamsSetup() = default;
    // The players-per-team dialog; nullopt when cancelled.
    virtual std::optional<PlayersPerTeam> AskPlayersPerTeam() = 0;
    // The teams wizard over a default draw for session 1, section 1, and the movement
    // made from the accepted draw (its boards per match as its total boards); null
    // when the wizard was cancelled. Raises when the movement cannot be made.
    virtual std::shared_ptr<cMovement> RunTeamsWizard(int totalBoards) = 0;
};

class NoNewTeamsSetup : public NewTeamsSetup {
public:
    std::optional<PlayersPerTeam> AskPlayersPerTeam() override { return std::nullopt; }
    std::shared_ptr<cMovement> RunTeamsWizard(int) override { return nullptr; }
};

class MainFileCommands : public ResultsFileCommands {
public:
    explicit MainFileCommands(MainState& state);

    enum class SaveKind {
        Interactive,  // Save and Save As: version questions, the file becomes current
        Automatic,    // autosave: latest version, nothing asked; a failure is raised to the tick
        Report,       // beside a report: latest version, nothing asked, nothing else changes
    };

    MainReaderHost host;
    FileBusyFlag busy;
    // The pieces the pay-to-play report owns (the program's, ProgramContext).
    P2PReportInfo& report;
    LinDataStore& playRecords;

    std::unique_ptr<P2PReportExport> reports = std::make_unique<NoP2PReports>();
    std::unique_ptr<NewTeamsSetup> teamsSetup = std::make_unique<NoNewTeamsSetup>();

    ResultsFileServices Services();

    bool ReadResultsFromFile(const QString& fileName) override;
    void Save() override;
    void SaveAs() override;

    // Where a saved file's bytes go: written atomically to the path unless a test
    // puts a failing store in the way.
    FileStore* fileStore = &atomicStore_;

    // Writes the event to the file; true when the whole file was written. An
    // interactive save shows its own failure; an automatic or report one raises it.
    bool DoSave(const QString& fileName, bool confirmOverwrite, SaveKind kind);
    // Posts the event to the club database before a save; false when that failed and
    // the director chose not to save. Cancel at the busy database's box skips the
    // posting and the save goes on.
    bool PostToClubDatabase(Prompter& prompter);
    // Before a save's posting: a competition with no name is asked its name, the box
    // proposing the weekday and kind of the event.
    void NameBeforePosting();

    // After a successful Save or Save As: the copy of the file in the slave folder
    // and of its pay-to-play report, with one message saying what was done.
    void MakeSlaveCopy(const QString& savedFile);

    // Open, and Open from the recent list (fileName given: no dialog). True when a
    // file was read. An auto-save or a kept file is read as a recovery, never taken as
    // the event's own file.
    bool OpenResultsFile(const QString& fileName = QString());
    // The recent-files item (1 to 10).
    void OpenRecentFile(int index);
    // Merges a chosen results file into the current event; the current file stays.
    bool Merge();
    // Recover Last Auto-save: each auto-save set aside after a run that never closed,
    // asked about in turn; without one, the last autosave ("Autosave File") read into
    // the event as a new competition with its default name, or merged into the
    // results present.
    bool RecoverLastAutosave();

    // ---- Auto-saves of runs that never closed ----
    // The recovery store keeps them (RecoveryStore); these are the questions about them.
    // The kept auto-saves not recovered into this run, newest first.
    QStringList UnrecoveredAutosaves() const;
    enum class RecoveryOffer {
        AtStart,   // Yes recovers; No (Esc, the close box) keeps the file to be offered
                   // again; Discard, confirmed, discards it
        FromMenu,  // Yes recovers; No discards (renamed, no longer offered); Cancel keeps
    };
    // A kept auto-save whose every line another one offered also holds (a run killed
    // after it recovered one: its auto-save holds the recovered file's results again)
    // is renamed as discarded, so that the same results are not offered twice; one whose
    // every line the event the start read from a kept file holds follows that file.
    void DropRepeatedOffers();
    // Asks about one kept auto-save; false when it was not recovered (and, from the
    // menu, when Cancel stopped the offers).
    bool OfferUnrecoveredAutosave(const QString& file, RecoveryOffer offer);
    // Reads an auto-save as Recover Last Auto-save does. A kept one becomes this run's
    // unsaved results, auto-saved at once; its file stays until they are saved. Over
    // results no saved file holds, it first offers to save them.
    bool RecoverAutosaveFile(const QString& file, bool kept);

    // New pairs, 2-winner Mitchell or individual competition: asks to save unsaved
    // results and whether to keep the names, then clears the event, the stored play
    // records and the report information, and gives today's default file name.
    // False when the director stopped it.
    // A teams competition asks for players per team and runs the teams wizard until
    // a draw is accepted; cancelling players per team gives the start-up format.
    bool DoNewCompetition(bool individual, bool forcedMitchell, bool teams = false);

    // ---- The poll timer and autosave ----
    // One tick of the poll timer: the autosave when the results changed since the
    // last one, autosave is on and no file is busy. A failed autosave turns autosave
    // off and asks once whether to choose another folder (chosen: it is tried there
    // at once); the rest of the tick goes on either way.
    void TimerTick();
    // The autosave file's name for the current session, in the autosave folder (this run's
    // own name beside it while another run holds it).
    QString AutosaveFilePath() const;
    // The auto-save's file in a folder, for the current session.
    QString AutosaveFileIn(const QString& folder) const;
    // Why the auto-save cannot be written at path: the event's own results file is there.
    static QString OwnFileIsAutosave(const QString& path);
    // Chooses the autosave folder; a chosen folder switches autosave on again.
    void SetAutosavePath();

    // The results file dialog of Save As: the chosen path, "" when cancelled.
    QString GetResultsFileName();

    // The report file dialog, starting with the default name in the report folder:
    // the chosen path, "" when cancelled.
    QString GetReportFileName(const QString& defaultName);
    // The movement file dialog: a save dialog when saving, an open dialog to load;
    // for a section (1 or more) always an open dialog titled with its letter. The
    // chosen path, "" when cancelled. Saving over a file that is there asks first; a No
    // is a cancel.
    QString GetMovementFileName(bool forSaving, int section);
    // Offers to keep a teams movement that is not match play as a movement file.
    void SaveTeamsMovementFile(const cMovement& movement);

    enum class DialogFolder { Results, Html, Movement };
    // Keeps the folder of a file chosen in a dialog as the next starting folder.
    void RememberDialogFolder(const QString& chosen, DialogFolder kind);

private:
    // Reads the file with the reader's own messages; with failure given, the reason a
    // read failed is put there instead and nothing is shown.
    bool ReadInto(const QString& fileName, ReadMode mode, std::optional<Error>* failure = nullptr);
    // An auto-save read, once the question about the results present was answered:
    // merged into them, or in their place; a kept one as RecoverAutosaveFile says.
    bool ReadAutosave(const QString& file, bool kept, bool merging, std::optional<FileBusyFlag::Hold>& hold);
    // The "Results already exist" question: nullopt on Cancel, else whether the
    // current results are to be overwritten (true) or merged into (false).
    std::optional<bool> AskOverwriteOrMerge();
    // Every file dialog of the commands, starting in the request's folder.
    QString ShowFileDialog(const FileRequest& request);
    // A results file from the Open dialog with the title, remembered as the last
    // folder and put first in the recent list; "" when cancelled.
    QString ChooseResultsFile(const QString& title);
    void Autosave(bool traced);
    // After a save to the file: each kept file recovered into the event goes when the
    // file, read back from the disc, holds every one of its lines.
    void KeepOrRemoveRecovered(const QString& savedFile);
    // Whether the event, as it is now, holds a file's every line or a correction in its place.
    RecoveryStore::HoldsFile EventHoldsOrReplaced() const;
    // What this run's auto-save holds, for the recovery store's record and offers.
    RecoveryStore::Contents AutosaveContents() const;
    // Before a kept auto-save is read over results no saved file holds: says so and
    // offers to save them; false when the director stopped.
    bool SaveBeforeRecovering(const QString& file);
    // Renames a kept auto-save as discarded (discarded, its new name), or says it could not.
    void DiscardKept(const QString& file);
    // Recovers a kept file (another home's through a copy of this home's own).
    bool RecoverKept(const QString& file);
    // The question after a failed autosave; true when a new folder was chosen.
    bool ReviewAutosaveFolder(const QString& path, const Error& failure);
    // While auto-save is off after a failed write, the home's own copy of the results goes on.
    void KeepCopyAfterFailure();
    // Says, once for each run of ticks whose copy of the results could not be written,
    // that the auto-save at autosave still holds them.
    void SayCopyFailure(const QString& autosave);
    // The slave folder when slave copies are on for this competition; "" otherwise.
    QString SlaveFolder() const;
    bool ReportsWanted() const;
    // Before an ordinary save: the report information, when a report will be made
    // and it has not been looked at.
    void OfferReportInfoBeforeSave();
    void TraceLine(const QString& text) const;

    AtomicFileStore atomicStore_;
    MainState& state_;
    // The results file a recovered event's auto-save was made from: proposed for its
    // save, and recorded with its auto-saves while it is still the name proposed.
    QString recoveredResultsFile_;
    // The lines of the results file this run last saved, as read back, and its name: an
    // event holding only those holds nothing unsaved, whatever brought it back (a
    // recovery of the run's own auto-save after the save).
    std::optional<ResultLines> savedLines_;
    QString savedFile_;
    QString failedAutosave_;  // the auto-save whose write failed, while auto-save is off
};

}  // namespace qm
