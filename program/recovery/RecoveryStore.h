#pragma once
// The one place that keeps results a run has not saved on disc until they are saved or
// discarded: the run lock, this run's auto-saves, the auto-saves set aside after a run
// that never closed, and the record that tells the next start about them. Nothing else
// writes, renames or deletes any of those files (scripts/check-recovery-files checks it).
//
// What it holds to: every result that was in an auto-save at its last completed write,
// and every result of an earlier run not yet saved or discarded, is on disc and offered
// at the next start. Such a file is never written over or deleted; it is only renamed
// to a free name (never copied and removed) until a results file saved since, read back
// from the disc, holds every one of its lines. It decides by what is on the disc: a file
// is taken as one this home wrote only when it is what was written (its device, inode,
// size, time and checksum, as recorded at the write), never by its name, so another
// home writing to the same folder (two laptops on one network folder) is set aside, not
// written over; an auto-save it does not know to hold nothing unsaved is set aside
// before it is written over, and after a run that never closed; a file that could not
// be set aside (a read-only folder) is tried again at each start and tick; an auto-save
// whose folder is away stays in the record until the folder is back; a results file the
// director saved under an auto-save's name is never renamed; and without a record that
// can be written, no auto-save is written at all.
//
// The lock is a socket in the abstract namespace named from the user and the settings
// folder, made close-on-exec: the system lets it go however the run ends, it needs no
// file, and a deleted or unwritable settings folder does not let a second run in. Where
// no such socket can be made, an advisory lock on a file beside the record serves.
//
// The record lives in the default auto-save folder (the user's Bridge documents
// folder), not in the settings: which run holds the home, whether it closed, each
// auto-save it wrote and whether that holds results no saved file does (with those of
// earlier runs known to hold nothing unsaved), the auto-saves of a run that never
// closed whose folders could not be reached, every auto-save folder used, and what each
// set-aside file holds.
//
// A home keeps its own evening. Beside each auto-save holding unsaved results, the store
// keeps a copy in the home's own copies folder (private to the user, never shared): one
// per auto-save name and event, written at each tick, removed once a saved file holds
// its lines. After a run that never closed, what the start offers is that copy, whatever
// became of the auto-save folder (another home set the file aside or discarded it, a
// stick was pulled and a folder made at its path), unless the record knows a later
// tick's copy failed while the folder took that tick: then the folder's file is newer
// and is offered, the copy following it. Every copy in the folder is this home's: one no
// record names is offered too. The copies are named after the run
// that writes them, so two machines sharing one network home never write over each
// other's. A file another home left in an auto-save folder is still set aside before
// this home writes its own there, and offered as that home's: recovering it takes a copy
// and leaves the file; discarding it hides it from this home only. The live auto-save of
// another home's run going now is left alone: this run writes its own beside it.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace qm {

class FileStore;
class Registry;

class RecoveryStore {
public:
    // A run as the record names it.
    struct Holder {
        qint64 pid = 0;
        QString bootId;
        QString startTicks;  // the process's start, in clock ticks after boot
        QDateTime started;
    };
    // This process as a record names it.
    static Holder ThisProcess(const QDateTime& now);
    // Whether the process a record names is still that run: alive, since the same
    // boot, started at the same tick.
    static bool StillRunning(const Holder& holder);

    // An auto-save kept for recovery.
    struct Kept {
        QString file;
        QDateTime saved;           // when its run wrote it
        QString event;             // the competition's name; "" when not known
        int results = -1;          // score lines; -1 when not known
        bool fromLastRun = false;  // set aside at this start, from the run before
        QString resultsFile;       // the results file its event was saved to; "" when none
        bool another = false;      // left by another home using the folder: offered here, not this home's
        bool takenIn = false;      // read whole into the event of the run that last wrote the record
    };
    // What an auto-save holds, as the tick tells the store.
    struct Contents {
        QString event;
        int results = 0;
        bool unsaved = false;  // results no saved results file holds
        QString resultsFile;   // the event's own results file; "" when it has none
    };

    // settingsFolder names the home (the lock); recordFolder keeps the record; copiesFolder
    // keeps the home's own copies of unsaved results ("": none kept).
    RecoveryStore(Registry& registry, const QString& settingsFolder, const QString& recordFolder,
                  const QString& copiesFolder = QString());
    // A normal end: the record says this run closed, and the lock goes.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    enum class Start {
        Fresh,       // this run holds the home; the last run closed normally
        AfterCrash,  // this run holds the home; the last run never closed
        Refused,     // another run holds the home
    };
    // Whether the results file's reader reads a file whole.
    using ReadsWhole = std::function<bool(const QString& file)>;
    // Takes the lock; after a run that never closed, each of its auto-saves that holds
    // results no saved file does is set aside under a dated name, and at every start so
    // is each auto-save in the folders used that the record does not know to be clean.
    // The temporary file of an auto-save's write that never finished (where the system
    // names it) is set aside too when readsWhole reads it and the record does not know
    // it to hold nothing owed, and removed otherwise; without readsWhole it is left.
    // The record is written at once after a run that never closed, or when the start
    // set anything aside; otherwise only this run's entry is owed (WriteOwedRecord).
    Start Open(const QDateTime& now, const ReadsWhole& readsWhole = {});
    // Writes the record when Open left it owed (once the window is up); any other write
    // of the record pays it too.
    void WriteOwedRecord();
    bool Held() const { return socket_ >= 0 || lockFile_ >= 0; }
    // The run ends normally: the record says so, and the lock goes.
    void Close();
    // The run that holds the home (Refused).
    const Holder& Other() const { return other_; }
    // Why the record cannot be kept ("" when it can): the results are then not
    // offered after a crash.
    QString RecordProblem() const { return recordProblem_; }
    // Why the settings folder cannot be written ("" when it can).
    QString SettingsProblem() const;

    // ---- Auto-save ----
    // Remembers a folder auto-saves go to, in the record and in the settings.
    void UseFolder(const QString& folder);
    // Every auto-save folder the program has used, the default one first.
    QStringList Folders() const;
    // A folder auto-saves went to in an earlier run that is not there now (a stick taken
    // out, a network folder away). A start does not make it anew: the real one, back,
    // would be hidden under the one made, or would find a file where it goes.
    bool Vanished(const QString& folder) const;
    // The auto-save folders found at this start that are not the folder last used at their
    // path (a disc put back over a folder made in its place, or the other way round): an
    // auto-save folder is known by the mark the store leaves in it, not by its path nor
    // its device (a stick gets a new one at each mount). Results kept in either are offered.
    QStringList ReplacedFolders() const { return replacedFolders_; }
    // The file this run auto-saves to where path names a folder's auto-save: path itself
    // while no other run going now holds it; otherwise a name of this run's own beside it,
    // " (2)" before ".pairs" (the first number no live run holds), kept for the rest of
    // the run, so that two homes auto-saving to one folder at once never write over or
    // set aside each other's live file.
    QString OwnAutosave(const QString& path);
    // Writes this run's auto-save. Raises when it was not written; a file kept for
    // recovery, or the live auto-save of another run, is never the target.
    void WriteAutosave(const QString& path, const QByteArray& bytes, const Contents& contents, FileStore& store,
                       const QDateTime& now);
    // Whether a file's results are all elsewhere (in a saved file, in the event), as read
    // from the disc.
    using HoldsFile = std::function<bool(const QString& file)>;
    // Whether a file's lines are all in the saved file; with replacedCount, a line whose
    // place (board, session and competitors) the saved file holds with another result
    // counts too: it was corrected in this run after the file was recovered.
    using SavedHolds = std::function<bool(const QString& file, bool replacedCount)>;
    // An interactive save wrote every result of the event to savedFile: this run's
    // auto-saves hold nothing unsaved, and each kept file recovered into it (or one of
    // this run's auto-saves that another home set aside) goes when savedHolds finds
    // every one of its lines in the saved file; the others are offered again. So does any
    // file of this home offered whose every line the saved file holds.
    void NoteSaved(const QString& savedFile, const SavedHolds& savedHolds);
    // A results file the director saved under an auto-save's name: never renamed, never
    // written over by an auto-save. Known by this home's record, or, saved by another home
    // using the folder, by the folder's note of it while the file holds what was saved.
    bool DirectorsFile(const QString& path) const;
    // Writes a results file the director saved (or a report's copy of the results), once
    // the caller has found it not Protected: one named as an auto-save is written as the
    // store writes its own files, through its folder, and named in the folder's note of the
    // directors' files there; any other through the file store by its path. Raises when it
    // was not written.
    void WriteSaved(const QString& path, const QByteArray& bytes, FileStore& store) const;
    // Copies a results file the director saved to target (its copy in the slave folder),
    // once the caller has found target not Protected: as WriteSaved writes it when target
    // is named as an auto-save, any other copied by its path. Raises when it was not written.
    void CopySaved(const QString& source, const QString& target, FileStore& store) const;
    // The director discarded the event's results by an answer: the kept files
    // recovered into it are renamed as discarded.
    void NoteDiscarded();
    // The event was replaced by the file read: the kept files recovered into it are
    // offered again, and this run's auto-save of its unsaved results is kept like an
    // earlier run's (unless it is the file read).
    // Read back from this run's own auto-save, a kept file recovered into the event stays so
    // where eventHolds finds its lines, or corrections in their places, in the event read;
    // an auto-save of the event replaced whose lines eventHolds finds so is not kept.
    void NoteReplaced(const QString& fileRead, const HoldsFile& eventHolds = {});
    // A file only the store may write: an auto-save or a kept file.
    bool Protected(const QString& path) const;
    // A file kept for recovery (set aside, or left in place when it could not be).
    bool IsKept(const QString& path) const;
    // Whether this run's last auto-save holds results no saved file does.
    bool HoldsUnsaved() const;

    // ---- Recovery ----
    // The kept files not recovered into this run: those of the last run first, then the
    // newest first.
    QList<Kept> Offers() const;
    // A kept file as offered, or this run's auto-save as written.
    Kept Describe(const QString& file) const;
    // The results file the event of a kept file or an auto-save (this run's, or an
    // earlier run's the record knows) was saved to; "" when none is known.
    QString SavedTo(const QString& file) const;
    // The file was read into this run's event. Each file recovered into it is offered
    // again unless eventHolds finds all its lines in the event (a merge may keep some
    // out, or put another line in place of one).
    void TakenIn(const QString& file, const HoldsFile& eventHolds);
    // The auto-save folders holding results of a run that never closed that this
    // start could not reach (a stick taken out, a network folder away); without a
    // record to read, every folder used that it cannot reach.
    QStringList Unreachable() const;
    // Renames a kept file of this home as discarded (another home's is only no longer
    // offered here, and keeps its name); the name it has now, nullopt when it could not be.
    std::optional<QString> Discard(const QString& file);
    // A file offered beside heldBy, which holds every one of its lines, is offered no more.
    // Another home's file holding heldBy's very bytes, heldBy another home's too, follows it
    // as its twin (hidden by its bytes, it would hide heldBy with it); any other is
    // discarded as Discard does. The name it has now, nullopt when it is still offered.
    std::optional<QString> DropRepeated(const QString& file, const QString& heldBy);
    // A file offered whose every line the event holds, read at this start from a kept file:
    // it follows that file as its twin (offered again when a save of the event lacks any of
    // its lines). nullopt when no kept file was read into the event.
    std::optional<QString> FollowTakenIn(const QString& file);
    // Another home's file, about to be recovered: this home's own copy of it, kept and
    // offered as this home's from now on, and the file no longer offered here. The file
    // itself when it is this home's, or no copy can be made.
    QString Adopt(const QString& file);
    // Why the last copy of unsaved results could not be written, or the copies folder
    // cannot be written at the start ("" when it can).
    QString CopyProblem() const { return copyProblem_; }
    // Why the copy of this tick could not be written, once for each run of ticks whose
    // copy failed (the first of them; again only after a copy was written): "" otherwise.
    QString CopyFailureToSay();
    // The home's copies folder.
    const QString& CopiesFolder() const { return copiesFolder_; }
    // The auto-save at path could not be written (its folder away, a stick pulled): this
    // home's own copy of its results goes on being written. False when there is none.
    bool KeepCopy(const QString& path, const QByteArray& bytes, const Contents& contents, const QDateTime& now);
    // This home keeps a copy of the auto-save at path's unsaved results.
    bool KeepsCopyOf(const QString& path) const;
    // The home's own copies the record names as written whole that this start found gone.
    QStringList MissingCopies() const { return missingCopies_; }
    // A file named at start-up that is a kept file, or the auto-save this start set
    // aside: the kept file; "" otherwise.
    QString KeptFileFor(const QString& named) const;

    // The dated name a kept or discarded file gets; the time as a file name holds it.
    static QString DatedName(const QString& folder, const QString& prefix, const QDateTime& when, int n);

    // What identifies a file as written: where it is on its disc, its size and time, and
    // a checksum of its bytes.
    struct Identity {
        qint64 size = -1;  // -1: not known (a record of an older version)
        qint64 modifiedNs = 0;
        quint64 device = 0;
        quint64 inode = 0;
        QByteArray sum;  // hex SHA-256
        bool Known() const { return size >= 0 && !sum.isEmpty(); }
    };
    // The file at path, as it is on disc now; not Known when it is not there.
    static Identity IdentityOf(const QString& path);

private:
    struct Written {
        QString file;
        QString copy;  // this home's own copy of it, while it holds unsaved results
        Contents contents;
        QDateTime saved;
        bool superseded = false;  // a later auto-save of this run holds its results
        Identity identity;        // what was written there
        // A write recorded before it was made: the file then at its name, which holds
        // nothing owed. While the disc still holds it, the write never happened.
        Identity replaces;
        // What the copy holds when it was written whole with this entry's newest results
        // (their checksum); "" when the copy of a later write could not be written.
        QByteArray copySum;
    };
    // A new name for a copy, this run's own.
    QString NewCopyName();
    // Writes the entry's copy; false when it could not be (why in copyProblem_).
    bool WriteCopy(const Written& w, const QByteArray& bytes);
    void RemoveCopy(Written& w);
    // Marks this run's auto-saves but the one at path superseded; true when one was not.
    bool SupersedeOthers(const QString& path);
    // Keeps w's results as this home's own from its copy: the copy set aside is what is
    // offered, and the auto-save, where it still holds what was written, goes aside beside
    // it and follows it. False when w has no copy.
    bool KeepOwnCopy(const Written& w, bool fromLastRun);
    // The folder's file of w holds a newer write than w's copy, whose sum is copySum.
    bool CopyIsOlder(const Written& w, const QByteArray& copySum) const;
    // The checksums of what this home wrote and keeps: a file holding one is its own.
    std::set<QByteArray> OwnSums() const;
    // Files in the auto-save folders set aside (by any home) that hold what this home wrote.
    QStringList OwnSetAside() const;
    // A kept file's twin (a file of the same run set aside beside it) goes with it once the
    // saved file holds every one of its lines, and is offered otherwise; a discarded kept
    // file's twin is renamed as discarded.
    void RemoveTwin(const QString& kept, const SavedHolds& savedHolds, bool replacedCount);
    // The file follows kept as its twin, no longer offered on its own; its name.
    QString FollowAsTwin(const QString& file, const QString& kept);
    void DiscardTwin(const QString& kept, const QDateTime& when);
    bool InCopies(const QString& path) const;
    // The mark of an auto-save folder: "" when it has none (or is not there).
    static QString MarkOf(const QString& folder);
    // Leaves a mark in the folder when it has none, and records the one it has.
    void MarkFolder(const QString& folder);
    void FindReplacedFolders();
    // The file at path holds the bytes id describes, wherever it is on the disc.
    static bool HoldsBytes(const QString& path, const Identity& id);
    // The file at w.file is the one w describes, by what is on the disc.
    static bool IsWhatWasWritten(const Written& w);
    // The file at path is the one id describes.
    static bool OnDisc(const QString& path, const Identity& id);
    // A write of w recorded as coming never happened: the disc still holds the file it
    // was to replace.
    static bool NeverWritten(const Written& w);
    bool TakeSocket();
    bool TakeLockFile();
    void ReadRecord();
    void WriteRecord();
    QJsonObject RecordJson() const;
    void SetAsideLastRun();
    // A file this run has not written, at the path it is about to write: set aside
    // unless the record knows it holds nothing unsaved; raises when it stays.
    void SetAsideBeforeWriting(const QString& path);
    // Every auto-save in the folders used that the record does not know to hold
    // nothing unsaved, set aside.
    void SetAsideUnknown();
    // The temporary files left by auto-saves' and copies' writes that never finished, in the
    // auto-save folders and the copies folder.
    void TakeUnfinishedWrites(const ReadsWhole& readsWhole, bool crashed);
    // The auto-save or copy a temporary file (a plain name) was written for; "" when it is
    // not one.
    static QString TargetOfUnfinishedWrite(const QString& name);
    // The file set aside at this start from the auto-save named autosave (its copy, or the
    // file itself) holds an older write of its run than newer does: it follows newer.
    void Supersede(const QString& autosave, const QString& newer);
    // Every copy in the home's copies folder is this home's: one the record does not name
    // (the record lost, a home restored from a backup) is set aside and offered.
    void OfferUnnamedCopies(bool crashed);
    // The entries of earlier runs whose folders could not be reached, tried again.
    void RetryUnreachable();
    // The kept files another home set aside that hold what this home's record knows to
    // be clean (cleanSums, their checksums): renamed as discarded, not offered.
    void DiscardOwnClean(const std::set<QByteArray>& cleanSums);
    // A kept file this home's record names.
    bool IsKnownKept(const QString& path) const;
    // The kept files left under their own names (their folder refused the rename),
    // set aside where the folder now allows it.
    void RetryLeftInPlace();
    bool KnownClean(const QString& path) const;
    // Renames the file to a kept name and keeps it; false when it stays where it is.
    bool SetAside(const QString& file, const Written* known, bool fromLastRun);
    // Renames to a free dated name; the new name, nullopt when the file stays.
    std::optional<QString> RenameFree(const QString& file, const QString& prefix, const QDateTime& when);
    void Release();
    // This run holds its auto-save at path as live (a start of another home leaves it).
    void HoldLive(const QString& path);
    // Another run going now holds the file at path as its live auto-save (this run's own
    // file there is not another's).
    bool HeldByAnotherRun(const QString& path) const;
    // Removes a kept file a saved file holds whole; one that cannot be removed (its folder
    // read-only) is known by its bytes and never offered again. False when it is still there
    // and its bytes could not be read.
    bool RemoveSaved(const QString& file);
    // The last run's auto-save another home set aside in its folder (found by its bytes).
    QString SetAsideByAnother(const Written& w);
    void KeepSetAsideByAnother(const Written& w, const QString& file);
    bool HeldBySave(const QString& file) const;

    Registry& registry_;
    QString settingsFolder_;
    QString recordFolder_;
    QString copiesFolder_;
    QString runId_;  // names this run's copies
    int copies_ = 0;
    QString copyProblem_;
    bool copyFailing_ = false;  // the last copy written failed (or the folder could not be written at the start)
    QString copyFailureToSay_;  // the first failure of a run of them, until said
    QByteArray copySum_;        // the checksum of the last copy written
    std::map<QString, QStringList> twins_;  // a kept file and the files of its run set aside beside it
    std::map<QString, QString> marks_;      // each auto-save folder used, and its mark when last written
    QStringList replacedFolders_;
    QStringList missingCopies_;        // the copies this start found gone
    std::set<QByteArray> hidden_;      // other homes' files no longer offered here, by checksum
    QList<QByteArray> ownSums_;        // checksums of earlier runs' auto-saves, the newest last
    QList<QByteArray> savedSums_;      // kept files a saved file held whole, left where they lay, the newest last
    QList<QByteArray> discardedSums_;  // this home's kept files discarded where they lay, the newest last
    int socket_ = -1;
    std::map<QString, int> live_;          // this run's auto-saves and the descriptors holding them live
    std::map<QString, QString> ownNames_;  // a folder's auto-save another run held, and this run's name beside it
    int lockFile_ = -1;
    bool open_ = false;
    Holder me_;
    Holder other_;
    bool lastRunClosed_ = true;
    QList<Written> lastRun_;  // the last run's auto-saves, as its record names them
    QList<Written> written_;  // this run's auto-saves
    QList<Kept> kept_;        // the kept files the record describes
    QStringList folders_;
    QList<Written> clean_;         // earlier runs' auto-saves known to hold nothing unsaved
    QList<Written> unreachable_;   // a run's unsaved auto-saves in folders not reached
    std::set<QString> recovered_;  // the kept files read into this run's event
    std::set<QString> takenIn_;    // those of them whose every line the event held when read
    std::set<QByteArray> sums_;    // the checksums of this run's auto-saves
    QStringList directorsFiles_;   // results files saved under an auto-save's name
    QStringList setAsideFrom_;     // the auto-saves this start set aside, by their old names
    QString recordProblem_;
    bool recordRead_ = false;   // a record was read at this start
    QJsonObject recordOnDisc_;  // as read at this start, until Open compares it
    bool recordOwed_ = false;   // Open left this run's entry unwritten
};

}  // namespace qm
