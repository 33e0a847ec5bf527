#pragma once
// How the recovery store reaches the disc. Every file of its own (the auto-saves, the
// files kept for recovery, their record and the lock) is named relative to a descriptor
// of its folder: the folder is opened by its path, once for each act of the store on it,
// and the file by its plain name in it, never by a path of the file itself. A trace of
// the program's calls so tells the store's acts on those files from anyone else's
// without a call stack: a recovery file changed by its path was not changed here.
// The descriptor is not kept between acts: a folder on a stick stays free to be taken
// out, and a folder made anew under the same path is the one reached.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/stat.h>

namespace qm {

class FileStore;

class RecoveryFolder {
public:
    // Opens the folder by its path (a link to it is followed: the path is the
    // director's choice); not open when it is not there.
    explicit RecoveryFolder(const QString& folder);
    // The folder a file's path names.
    static RecoveryFolder Of(const QString& file);
    // A folder of the user's alone (0700), made when missing with its parents.
    static RecoveryFolder MakePrivate(const QString& folder);
    // A file's name in its folder.
    static QString NameOf(const QString& file);
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;
    RecoveryFolder(RecoveryFolder&& other) noexcept;
    RecoveryFolder& operator=(RecoveryFolder&&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Each name below is one plain component of the folder.
    // What stands under the name, a link followed; false when nothing can be seen there.
    bool Stat(const QString& name, struct stat& st) const;
    // The whole file, refusing one larger than limit; raises as ReadWholeFile does.
    QByteArray Read(const QString& name, qint64 limit) const;
    // The regular files (not links) whose names start with prefix and end with suffix,
    // letter case aside, sorted as a folder listing is (letter case aside).
    QStringList List(const QString& prefix, const QString& suffix) const;
    // Renames within the folder, never replacing what stands under to: 0 or the errno.
    int Rename(const QString& from, const QString& to) const;
    // Removes the name: 0 when it is gone or was never there, else the errno.
    int Remove(const QString& name) const;
    // Writes the file whole and atomically, through the store given or the program's own
    // atomic writer; raises when it was not written.
    void Write(const QString& name, const QByteArray& bytes) const;
    void Write(const QString& name, const QByteArray& bytes, FileStore& store) const;
    // Writes the file whole and atomically, readable by the user alone (0600).
    void WritePrivate(const QString& name, const QByteArray& bytes) const;
    // Opens (made when missing) a file to lock, never through a link; -1 when it cannot.
    int OpenLock(const QString& name) const;
    // Holds a shared lock on the file a run just wrote, for as long as the descriptor
    // returned is open (the run's end lets it go, however it ends); -1 when it cannot.
    int HoldLive(const QString& name) const;
    // Whether a running program holds such a lock on the file.
    bool HeldLive(const QString& name) const;

private:
    QString path_;
    int fd_ = -1;
    int openError_ = 0;
};

}  // namespace qm
