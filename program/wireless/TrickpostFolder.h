#pragma once
// The file operations of the Trickpost shared folder, behind one seam so that tests can
// fail any of them: a file written whole and flushed to disk, a rename over the final
// name, a delete, a listing, and the short pause between two tries of a rename. On the
// real disk every one goes through the folder's gateway (SharedFolder), which holds the
// folder's descriptor.

#include "program/foundation/SetAside.h"

#include <QByteArray>
#include <QString>

#include <QStringList>

#include <map>
#include <memory>

namespace qm {

class SharedFolder;

// A new file being written; destroying it unfinished closes it and leaves it.
class TrickpostTempFile {
public:
    virtual ~TrickpostTempFile() = default;
    // Raises an Error when the bytes could not be written.
    virtual void write(const QByteArray& bytes) = 0;
    // Flushes to disk and closes; raises an Error on failure.
    virtual void finish() = 0;
};

class TrickpostFolder {
public:
    // What a rename failed with: the target is taken or busy, the path cannot be
    // reached, or something else.
    enum class RenameResult { kDone, kTargetTaken, kAccess, kOther };

    virtual ~TrickpostFolder() = default;
    // Forgets the folders opened so far: the next use opens the folder its path names
    // then, not one removed since (each start of the exchange does).
    virtual void reopen() {}
    // Creates the file anew (a regular file of that name is replaced first), readable
    // and writable by the owner and the group; a link or anything else in the way is
    // never written through but kept as "<name>.bad" (the folder's gateway tells its
    // log so, see SharedFolder::SetFolderLog). Raises an Error whose
    // description is the system's.
    virtual std::unique_ptr<TrickpostTempFile> create(const QString& path) = 0;
    // Renames from over to (an existing file there is replaced in one step; anything
    // there that is not a regular file of one name is set aside first).
    virtual RenameResult rename(const QString& from, const QString& to, QString* why) = 0;
    // Renames from to to, never over anything that stands there but a link, a FIFO, a
    // folder or a file of other names, which is set aside first.
    virtual RenameResult renameNoReplace(const QString& from, const QString& to, QString* why) = 0;
    // The names of the folder matching any of the wildcard patterns, sorted; links and
    // anything else under such a name are listed too.
    virtual QStringList list(const QString& folder, const QStringList& patterns) = 0;
    // The modification time of a regular file of one name, in seconds since the epoch;
    // -1 for anything else.
    virtual qint64 modifiedSecs(const QString& path) = 0;
    // Keeps from as "<name>.bad" (or "<name>.bad.1", ... when that is taken), never
    // over anything: where it was kept, or empty with why set.
    virtual QString setAside(const QString& from, const QString& name, QString* why) = 0;
    // False when the file could not be deleted (a missing file counts as deleted).
    virtual bool remove(const QString& path) = 0;
    virtual void pause(int milliseconds) = 0;
    // kRefused: the name is not a regular file of one name, and nothing was read.
    enum class ReadResult { kRead, kFailed, kRefused };
    // Reads at most limit bytes of the file into bytes; overLimit tells whether more
    // follow.
    virtual ReadResult read(const QString& path, qint64 limit, QByteArray* bytes, bool* overLimit) = 0;
    // What the last read refused, as a refusal says it ("it is a FIFO").
    virtual QString readRefusal() const { return SetAsideResult().what(); }
};

// The real disk: one gateway for each folder named, opened at its first use after a
// start.
class DiskTrickpostFolder : public TrickpostFolder {
public:
    DiskTrickpostFolder();
    ~DiskTrickpostFolder() override;
    void reopen() override;
    std::unique_ptr<TrickpostTempFile> create(const QString& path) override;
    RenameResult rename(const QString& from, const QString& to, QString* why) override;
    RenameResult renameNoReplace(const QString& from, const QString& to, QString* why) override;
    QStringList list(const QString& folder, const QStringList& patterns) override;
    qint64 modifiedSecs(const QString& path) override;
    QString setAside(const QString& from, const QString& name, QString* why) override;
    bool remove(const QString& path) override;
    void pause(int milliseconds) override;
    ReadResult read(const QString& path, qint64 limit, QByteArray* bytes, bool* overLimit) override;
    QString readRefusal() const override { return readRefusal_; }

private:
    // The gateway of the folder a path lies in.
    SharedFolder& folderOf(const QString& path);
    RenameResult renameWith(const QString& from, const QString& to, bool replace, QString* why);

    std::map<QString, std::unique_ptr<SharedFolder>> folders_;
    QString readRefusal_;
};

}  // namespace qm
