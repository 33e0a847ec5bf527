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
// above the home folder are the system's layout, not the user's tree, and pass.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <sys/types.h>

namespace qm {

class TreeWriter {
public:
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
    bool RemoveFolder(const QString& path);
    bool Rename(const QString& from, const QString& to);
    // Deletes, at once, a file, link or empty folder that someone else put in the tree
    // where they had no business: also while a removal is staged, since it is nobody's
    // to put back.
    bool Discard(const QString& path);

    // A file written piece by piece, which replaces its target only when committed.
    class StagedFile {
    public:
        QIODevice& device() { return *file_; }
        // Sets the mode on the descriptor and replaces the target.
        bool Commit(mode_t mode);
        void Cancel() { file_->cancelWriting(); }

    private:
        friend class TreeWriter;
        std::unique_ptr<QSaveFile> file_;
        QString path_;
        bool existed_ = false;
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
    bool StagedAny() const;
    // Whether path was removed while staging (moved away or marked to go).
    bool Gone(const QString& path) const;
    // Deletes what was staged; the paths that could not be deleted, each with why.
    QStringList CommitStaged();
    // Puts back what was staged; the paths that could not be put back (their place is
    // taken or barred now): those are deleted, so nothing stays in a staging folder.
    QStringList PutBackStaged();

    // What the writer made that was not there before, in the order made.
    const QStringList& made() const { return made_; }

    QString error() const { return error_; }
    QString refused() const { return refused_; }
    int errorCode() const { return code_; }

private:
    bool Check(const QString& path, bool ownPlace) const;
    bool Fail(const QString& message, int code) const;
    bool SystemLayout(const QString& part) const;
    bool Trusted(const QString& part, const QString& target) const;
    bool StageFile(const QString& clean, bool keep = false);
    void NoteMade(const QString& path, bool folder);
    bool MarkFolder(const QString& clean);
    int StagingFolderFor(const QString& clean, quint64 device, bool beside);

    struct Staging;
    bool PutBack(const Staging& staging, std::size_t entry);
    std::unique_ptr<Staging> staging_;

    QString home_;
    QHash<QString, Part> parts_;
    std::optional<QHash<QString, QString>> trusted_;
    QStringList made_;
    mutable QString error_;
    mutable QString refused_;
    mutable int code_ = 0;
};

// "Refused to write through the symbolic link " and the link.
QString LinkRefusedText(const QString& link);

}  // namespace qm
