#pragma once
// The file operations of the Trickpost shared folder, behind one seam so that tests can
// fail any of them: a file written whole and flushed to disk, a rename over the final
// name, a delete, and the short pause between two tries of a rename.

#include <QByteArray>
#include <QString>

#include <memory>

namespace qm {

// A new file being written; destroying it unfinished closes it and leaves it.
class TrickpostTempFile {
public:
    virtual ~TrickpostTempFile() = default;
    // Raises an Error when the bytes could not be written.
    virtual void write(const QByteArray& bytes) = 0;
    // Flushes to disk and closes; raises an Error on failure.
    virtual void finish() = 0;
    // Where what stood under the name when it was created was kept; empty when nothing
    // was set aside.
    virtual QString setAside() const { return {}; }
};

class TrickpostFolder {
public:
    // What a rename failed with: the target is taken or busy, the path cannot be
    // reached, or something else.
    enum class RenameResult { kDone, kTargetTaken, kAccess, kOther };

    virtual ~TrickpostFolder() = default;
    // Creates the file anew (a regular file of that name is replaced first), readable
    // and writable by the owner and the group; a link or anything else in the way is
    // never written through but kept as "<name>.bad". Raises an Error whose
    // description is the system's.
    virtual std::unique_ptr<TrickpostTempFile> create(const QString& path) = 0;
    // Renames from over to (an existing file there is replaced in one step).
    virtual RenameResult rename(const QString& from, const QString& to, QString* why) = 0;
    // Keeps from as "<name>.bad" (or "<name>.bad.1", ... when that is taken), never
    // over anything: where it was kept, or empty with why set.
    virtual QString setAside(const QString& from, const QString& name, QString* why) = 0;
    // False when the file could not be deleted (a missing file counts as deleted).
    virtual bool remove(const QString& path) = 0;
    virtual void pause(int milliseconds) = 0;
    // kRefused: the name is a link or not a regular file, and nothing was read.
    enum class ReadResult { kRead, kFailed, kRefused };
    // Reads at most limit bytes of the file into bytes; overLimit tells whether more
    // follow.
    virtual ReadResult read(const QString& path, qint64 limit, QByteArray* bytes, bool* overLimit) = 0;
};

// The real disk.
class DiskTrickpostFolder : public TrickpostFolder {
public:
    std::unique_ptr<TrickpostTempFile> create(const QString& path) override;
    RenameResult rename(const QString& from, const QString& to, QString* why) override;
    QString setAside(const QString& from, const QString& name, QString* why) override;
    bool remove(const QString& path) override;
    void pause(int milliseconds) override;
    ReadResult read(const QString& path, qint64 limit, QByteArray* bytes, bool* overLimit) override;
};

}  // namespace qm
