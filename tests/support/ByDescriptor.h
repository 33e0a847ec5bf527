#pragma once
// A test's own changes beside the program's files, made as the program's gateways make
// theirs: a file is named by its plain name relative to a descriptor of its folder, never
// by its path. A run traced by scripts/trace-files so tells what a test plants, takes away
// or moves (an auto-save written over, a record removed, a file put back as a backup
// would) from what the program does: any change by a path is the program's. Reads are
// free: a test looks at files as it likes. ScratchFolder (the same header's neighbour)
// cleans up the same way.

#include "tests/support/ScratchFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::bydescriptor {

// The folder a path lies in, opened by its own path: the descriptor the file's name is
// relative to.
class FolderOf {
public:
    explicit FolderOf(const QString& path)
        : fd(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
          name(QFile::encodeName(QFileInfo(path).fileName()))
    {}
    ~FolderOf()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FolderOf(const FolderOf&) = delete;
    FolderOf& operator=(const FolderOf&) = delete;

    const int fd;
    const QByteArray name;
};

// Makes the folder and any of its parents missing; true when it is there.
inline bool MakeFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    if (clean == QStringLiteral("/") || !MakeFolder(QFileInfo(clean).absolutePath()))
        return false;
    const FolderOf folder(clean);
    return folder.fd >= 0 && (::mkdirat(folder.fd, folder.name.constData(), 0777) == 0 || errno == EEXIST);
}

// Writes the file whole, made when missing (its folder too), never through a link put
// under its name; given a time, the file is left modified then (as a backup restores
// it). False when it could not be written.
inline bool Write(const QString& path, const QByteArray& bytes, const QDateTime& modified = QDateTime())
{
    if (!MakeFolder(QFileInfo(path).absolutePath()))
        return false;
    const FolderOf folder(path);
    const int fd = folder.fd < 0 ? -1
                                 : ::openat(folder.fd, folder.name.constData(),
                                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    QFile file;
    bool written = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
                   && file.write(bytes) == bytes.size() && file.flush();
    if (written && modified.isValid())
        written = file.setFileTime(modified, QFileDevice::FileModificationTime);
    if (!file.isOpen())
        ::close(fd);
    return written;
}

// Removes the file, or the folder with all it holds; true when nothing is left under the
// name.
inline bool Remove(const QString& path)
{
    const FolderOf folder(path);
    if (folder.fd < 0)
        return errno == ENOENT;
    ScratchFolder::RemoveTree(folder.fd, folder.name.constData());
    struct stat st {};
    return ::fstatat(folder.fd, folder.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// Gives the file (or folder) a new name, replacing what stands under it as rename(2)
// does; true when it was renamed.
inline bool Rename(const QString& from, const QString& to)
{
    const FolderOf source(from);
    const FolderOf target(to);
    return source.fd >= 0 && target.fd >= 0
           && ::renameat(source.fd, source.name.constData(), target.fd, target.name.constData()) == 0;
}

}  // namespace qm::bydescriptor
