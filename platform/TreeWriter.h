#pragma once
// TreeWriter: the one place that creates, writes, renames, chmods and deletes in the
// user's tree (the home and an install prefix) for the installer and the desktop's file
// types, and the one rule for symbolic links on the way there.
//
// At the start of a run the writer records every part of every path the run names:
// what it is (missing, folder, file, link), its device and inode, and where a link
// points. A link found then is the user's own (a dotfile manager's, say) and is followed
// as long as it points where it did; a link that appears later, or one that points
// elsewhere now, is refused before anything is written or deleted through it. A removal
// trusts only the links its install recorded, with where they pointed then. Links at or
// above the home folder are the system's layout, not the user's tree, and pass; so does
// /proc/self/fd/N, the name of a folder the program that started this one holds open.
//
// Every operation works from folder descriptors: the walk opens the root, then each
// folder from its parent's descriptor without following a link (a link there is
// followed only when the rule allows it, by walking its target the same way), makes a
// missing folder with mkdirat and opens what it made. A file is written as a temporary
// name made with O_EXCL in its folder's descriptor and published with renameat there;
// deletions are unlinkat from the folder's descriptor. What was checked is what is used:
// a link put in the tree after a folder was opened is never on the way.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <sys/types.h>

namespace qm {

class TreeWriter {
public:
    // An owned descriptor.
    class Descriptor {
    public:
        Descriptor() = default;
        explicit Descriptor(int fd) : fd_(fd) {}
        ~Descriptor();
        Descriptor(Descriptor&& other) noexcept;
        Descriptor& operator=(Descriptor&& other) noexcept;
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int get() const { return fd_; }
        explicit operator bool() const { return fd_ >= 0; }

    private:
        int fd_ = -1;
    };

    // What a part of a path was when it was recorded.
    struct Part {
        enum class Kind { Missing, Folder, File, Link, Other };
        Kind kind = Kind::Missing;
        quint64 device = 0;
        quint64 inode = 0;
        QString target;  // a link's target as it reads
    };

    // home: the user's home folder; it and the folders above it are not looked at.
    explicit TreeWriter(QString home = QString());
    // Whatever is still staged when the writer goes is put back.
    ~TreeWriter();
    TreeWriter(TreeWriter&&) noexcept;
    TreeWriter& operator=(TreeWriter&&) noexcept;

    // Records every part of each path that is not recorded yet (and the places the
    // links among them point to). Called before anything is written.
    void Record(const QStringList& paths);
    // A removal: only these links (path and where it pointed at the install; an empty
    // target when the entry does not say) are followed; every other link is refused.
    void TrustOnly(const QHash<QString, QString>& links);
    // The user's links recorded, with where each pointed.
    QMap<QString, QString> UserLinks() const;
    // The first recorded link a removal may not follow (not trusted, or pointing
    // elsewhere than the install recorded), empty when there is none.
    QString FirstUntrustedLink() const;

    // The first part of path a write may not pass: a link not recorded at the start,
    // one that points elsewhere now, or (a removal) one its install did not record.
    // With ownPlace false, the path's last part is not looked at: a deletion acts on a
    // link there itself, never on what it points to. Empty when the path is clear.
    QString Refused(const QString& path, bool ownPlace = true) const;
    // The path with the user's recorded links resolved as they pointed at the start:
    // what an outside tool is given, so it writes where the rule was checked.
    QString Resolved(const QString& path) const;

    // The folder opened by the writer's walk (never through a link the rule refuses),
    // its descriptor left open across exec: what an outside tool is given to write in.
    // Invalid with error() set when refused or missing.
    Descriptor Hold(const QString& folder);

    // A folder of the run's own for an outside tool to build in: made under a new name
    // beginning with prefix inside folder (never one that was there), held open with its
    // descriptor left open across exec, and locked (flock) while the descriptor lives, so
    // that a folder of the kind found unlocked was left by a run that was stopped. path
    // gets its name as the writer names it. Invalid with error() set when refused or failing.
    Descriptor MakeScratch(const QString& folder, const QByteArray& prefix, QString* path);
    // Writes a file at a path under a scratch folder held (relative to it, its folders
    // made), as a new file only (never over one, never through a link). Its bytes are a
    // copy for a tool, gone with the folder: they are not synced to the disc.
    // With data null, only the folder at relative is made.
    bool WriteScratchFile(const Descriptor& held, const QString& relative, const QByteArray& data);
    // Deletes a scratch folder with all that was put in it, never through a link in it (a
    // link there is deleted itself); held is its descriptor. False with error() set when
    // something stays.
    bool DiscardScratch(const QString& path, const Descriptor& held);
    // The scratch folders in folder (named as MakeScratch names them: prefix and the random
    // part, the user's) that no run holds locked: what stopped runs left. They go; returns
    // those deleted.
    QStringList DiscardLeftScratch(const QString& folder, const QByteArray& prefix);
    // Moves a file made in a scratch folder into its place (to), replacing the file there
    // (kept while a removal is staged, as a replaced file is); only a regular file moves.
    bool Publish(const QString& from, const QString& to);

    // An exclusive lock (flock) on the folder at path, made when missing, that lives with
    // the descriptor returned: one run at a time in the folder. Once taken, the folder
    // locked must still be the one at the path (a run that held it may have deleted it);
    // when it is not, the one there now is locked. Held by another: tried again for
    // waitMs, then invalid with errorCode() EWOULDBLOCK; invalid with error() set when
    // the folder cannot be made or opened. made receives the folders it made. With make
    // false, a folder missing (or deleted by the run that held it) is never made again:
    // invalid with errorCode() ENOENT.
    Descriptor LockFolder(const QString& folder, int waitMs, QStringList* made = nullptr, bool make = true);

    // The operations. Each checks its path first; false with error() set on failure or
    // refusal (refused() then names the link).
    bool MakeFolders(const QString& folder, QStringList* made = nullptr);
    // Writes a whole file atomically with mode, set on the new file's descriptor. Where
    // the path is the user's own link to a file, the file it points to is replaced (the
    // new one written beside it), so the link stays.
    bool WriteFile(const QString& path, const QByteArray& data, mode_t mode = 0644);
    // Opens a file for writing (appending or truncating), never through a link at its
    // own place.
    bool Open(QFile& file, const QString& path, bool append = false);
    // Sets a file's mode through a descriptor opened without following a link.
    bool SetMode(const QString& path, mode_t mode);
    bool SetTimes(const QString& path, qint64 seconds, long nanoseconds);
    bool Remove(const QString& path);
    // Removes a file other programs edit too (the desktop's list of default applications)
    // as Remove does; when a removal is put back and another program has made a new file
    // under the name meanwhile, that file stands and the old one is dropped, not named as
    // lost: the caller takes its own change back in it (OnPutBack, registered first).
    bool RemoveShared(const QString& path);
    bool RemoveFolder(const QString& path);
    bool Rename(const QString& from, const QString& to);
    // Deletes, at once, a file, link or empty folder that someone else put in the tree
    // where they had no business: also while a removal is staged, since it is nobody's
    // to put back.
    bool Discard(const QString& path);

    // A file written piece by piece under a temporary name in its folder, which
    // replaces its target only when committed; dropped uncommitted, it leaves nothing.
    class StagedFile {
    public:
        StagedFile() = default;
        ~StagedFile();
        StagedFile(StagedFile&&) noexcept = default;
        StagedFile& operator=(StagedFile&&) = delete;
        QIODevice& device() { return *file_; }
        // Sets the mode on the descriptor and puts what was written on the disc, so that
        // a check of the target made after it is followed by the rename alone.
        bool MakeDurable(mode_t mode);
        // Sets the mode on the descriptor (made durable first when it was not) and
        // replaces the target. While a removal is staged the old file is kept to be put
        // back, unless keepOld is false (the caller takes its change back itself: OnPutBack).
        bool Commit(mode_t mode, bool keepOld = true);
        void Cancel();

    private:
        friend class TreeWriter;
        std::unique_ptr<QFile> file_;
        Descriptor folder_;
        QString folderPath_;
        QByteArray temp_;
        QByteArray name_;
        QString path_;
        bool existed_ = false;
        bool durable_ = false;
        TreeWriter* writer_ = nullptr;
    };
    // Opens a staged file for path; empty with error() set when refused or failing.
    std::optional<StagedFile> Stage(const QString& path);

    // A removal's deletions held back until it has done all it does. From BeginStaging
    // on, Remove moves the file (or link) into a staging folder on its own file system
    // (a rename, never a copy) and RemoveFolder marks an empty folder, or one that holds
    // only what is already removed, to go. CommitStaged then deletes them for good;
    // PutBackStaged moves every file back where it was, last first, and keeps the folders.
    void BeginStaging();
    bool IsStaging() const { return staging_ != nullptr; }
    bool StagedAny() const;
    // Whether path was removed while staging (moved away or marked to go).
    bool Gone(const QString& path) const;
    // Deletes what was staged; the paths that could not be deleted, each with why.
    QStringList CommitStaged();
    // Puts back what was staged; the paths that could not be put back (their place is
    // taken or barred now): those are deleted, so nothing stays in a staging folder. A
    // file the run wrote (replacing one, or new) is taken back only while it is still
    // the file the run wrote (device, inode, checksum); one another program wrote since
    // stays as it is, in TakeLeftChanged().
    QStringList PutBackStaged();
    // A change the caller takes back its own way when the staging is put back, in its
    // turn (last first): undo returns false when it could not (path is then named in
    // TakeLeftChanged()).
    void OnPutBack(std::function<bool()> undo, const QString& path);
    // The files the last put back left as another program wrote them. Taken once.
    QStringList TakeLeftChanged();
    // Deletes the staging folders in folder that a removal killed part way left behind,
    // with the files in them (what it was removing); returns the folders deleted.
    QStringList DiscardLeftStaging(const QString& folder);

    // The install's own files, as a package manager keeps its configuration files. Once
    // a manifest is set (the checksums of the files an earlier install under the same
    // entry made; strict: an entry that records them, or none), WriteOwnFile never
    // replaces a file that is not in it with its checksum: it refuses, naming the file
    // (foreign()), and each file it writes joins the manifest. A removal's Remove of a
    // file the manifest names deletes it only while its checksum is still the one
    // recorded; one changed since is left in place and listed in kept().
    // folders: those the installs under the entry made.
    void SetManifest(const QHash<QString, QByteArray>& sums, bool strict, const QStringList& folders = {});
    // Whether a folder is the install's to delete once empty: one its installs (or this
    // run) made; without a strict manifest, any.
    bool FolderOfTheInstall(const QString& folder) const;
    const QHash<QString, QByteArray>& manifest() const { return manifest_; }
    // Checksums another record keeps of files it made under these names (the program's
    // own registration, an install's entry): a file with one of them counts as the
    // writer's own too, so WriteOwnFile replaces it and a removal deletes it.
    void AlsoOwn(const QHash<QString, QByteArray>& sums);
    // For an entry that does not record its files (one an earlier release wrote): the
    // checksums the known releases' files have under these names. From then on a file
    // under one of the names the writer keeps as its own (WriteOwnFile, RemoveOwnFile) is
    // replaced or deleted only when one of them proves it the writer's, as with a strict
    // manifest; any other stays, in kept().
    void RequireProof(const QMultiHash<QString, QByteArray>& known);
    // Whether WriteOwnFile may put data at path: nothing is there, or the file there is
    // one the manifest or another record names with its checksum, or holds data already.
    // False with foreign() and error() set otherwise.
    bool MayWriteOwn(const QString& path, const QByteArray& data);
    bool WriteOwnFile(const QString& path, const QByteArray& data, mode_t mode = 0644);
    // Called by WriteOwnFile with each own file and its new checksum before it is written
    // (an upgrade's journal). Null: none.
    using OwnFileJournal = std::function<void(const QString& path, const QByteArray& sum)>;
    void JournalOwnFilesTo(OwnFileJournal journal) { journal_ = std::move(journal); }
    // The temporaries a writer killed while it wrote path left beside it: the regular
    // files of this user named as the writer names them (".<name>.<random>") in its
    // folder, once their writer is gone (a writer keeps its temporary locked, flock,
    // while it lives; one still locked stays). They go at once; returns those deleted.
    QStringList DiscardLeftTemporaries(const QString& path);
    // Whether the file at path is one an earlier install under the entry made (a strict
    // manifest names it) that has been changed since: its checksum is neither the one
    // recorded nor one another record names, nor coming (the checksum of what is about
    // to be written there: a file that already holds it is no change of the user's).
    bool ChangedSinceInstalled(const QString& path, const QByteArray& coming = QByteArray());
    // The file at path as it is now (one the run put there by other means) joins the
    // manifest, once a manifest is set.
    void NoteOwn(const QString& path);
    // Deletes one of the install's own files: with a strict manifest, only while the
    // manifest names it with the checksum it still has; any other file under the name
    // is left in place and listed in kept() (true: nothing failed).
    bool RemoveOwnFile(const QString& path);
    const QStringList& kept() const { return kept_; }
    // The file the last refusal of WriteOwnFile named.
    QString foreign() const { return foreign_; }

    // A change of a file that was there before (the caller's own edit of it) that
    // TakeBackMade takes back its own way, first and last first: undo returns false when it
    // could not (path is then among what stays).
    void OnTakeBack(std::function<bool()> undo, const QString& path);

    // What the writer made that was not there before, in the order made.
    const QStringList& made() const { return made_; }
    // Takes back what this writer made, last first: a file or folder only while it is
    // still the one made (a folder once it is empty). What stands in its place that
    // another program put there stays; those paths are returned, each with why.
    QStringList TakeBackMade();

    // For tests: called with each folder's path once the writer has opened it and before
    // it writes in it (a test swaps the folder for a link there). Null: none.
    using FolderHook = std::function<void(const QString& folder)>;
    static void SetFolderHook(FolderHook hook);
    // For tests: called with a staged file's target once its copy is on the disc, before
    // the caller's last check of the target and the rename (another program edits the
    // target there). Null: none.
    static void SetDurableHook(FolderHook hook);
    // For tests: called with a temporary's path once the writer has made it (locked), before
    // anything is written to it (a test holds or kills the run there). Null: none.
    static void SetTemporaryHook(FolderHook hook);

    QString error() const { return error_; }
    QString refused() const { return refused_; }
    int errorCode() const { return code_; }

private:
    // A name in a folder opened by the walk.
    struct Place {
        Descriptor folder;
        QString folderPath;  // the folder's path, the user's links resolved
        QByteArray name;
        QString path;  // the clean path asked for (a followed link at its end: its target)
    };
    // The folder at a clean absolute path, opened part by part from the root; with make,
    // missing folders are made. Invalid with error() set when refused or failing.
    Descriptor OpenFolder(const QString& clean, bool make, QString* resolved = nullptr);
    // The folder of a path and its last name; with follow, the user's recorded link to a
    // file at the end is followed to the file.
    std::optional<Place> OpenPlace(const QString& clean, bool follow, bool make = false);
    bool LinkAllowed(const QString& part, const QString& target) const;
    bool StillThere(const QString& folderPath, const Descriptor& folder);
    bool Check(const QString& path, bool ownPlace) const;
    bool Fail(const QString& message, int code) const;
    bool SystemLayout(const QString& part) const;
    bool Trusted(const QString& part, const QString& target) const;
    bool StageFile(const Place& place, bool keep = false);
    void NoteMade(const QString& path, bool folder, int parent, const QByteArray& name);
    void NoteWritten(const QString& path, int folder, const QByteArray& name);
    bool MarkFolder(const QString& clean);
    int StagingFolderFor(const Place& place, quint64 device, bool beside);

    struct Staging;
    bool PutBack(const Staging& staging, std::size_t entry);
    std::unique_ptr<Staging> staging_;

    QString home_;
    QHash<QString, Part> parts_;
    std::optional<QHash<QString, QString>> trusted_;
    QStringList made_;
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        bool folder = false;
    };
    QHash<QString, Identity> madeIdentity_;
    bool manifestSet_ = false;
    bool strict_ = false;
    bool proofRequired_ = false;
    // A file under a name the writer keeps as its own must be proved so: strict, or by proof.
    bool Proving() const { return manifestSet_ && (strict_ || proofRequired_); }
    QHash<QString, QByteArray> manifest_;
    QMultiHash<QString, QByteArray> alsoOwn_;
    QStringList installedFolders_;
    QStringList kept_;
    QStringList leftChanged_;
    OwnFileJournal journal_;
    std::vector<std::pair<QString, std::function<bool()>>> takeBack_;
    QString foreign_;
    // The checksum of the file at a place, empty when it is not a regular file there.
    static QByteArray SumAt(const Place& place);
    mutable QString error_;
    mutable QString refused_;
    mutable int code_ = 0;
};

// Whether a path is /proc/self/fd/N (a folder a program's caller holds open for it) or
// one of the folders above it: the writer walks through them as the system's layout.
bool HeldFolderName(const QString& part);

// "Refused to write through the symbolic link " and the link.
QString LinkRefusedText(const QString& link);

// A record of own files with their checksums, as an uninstall entry and the program's
// record of its desktop files keep it: an "OwnFiles=<count>" line, then one
// "OwnFile=<sha-256> <path>" line a file. said tells whether the file holds the record
// (an OwnFiles= line); a missing or unreadable file holds none. Read bounded; a line
// whose checksum is not 64 hex digits records nothing.
QHash<QString, QByteArray> OwnFilesOf(const QString& path, bool* said = nullptr);
// The same record read from its text.
QHash<QString, QByteArray> OwnFilesIn(const QByteArray& text, bool* said = nullptr);
// The record's lines, paths sorted.
QString OwnFileLines(const QHash<QString, QByteArray>& files);

}  // namespace qm
