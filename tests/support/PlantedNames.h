#pragma once
// What others may plant under a name of a shared folder, for the tests that show the
// program never follows, writes through or waits on it: a symbolic link or a hard link
// to a file outside the folder, a link to a file outside that does not exist yet, a
// FIFO, or a folder.
// Every name of a shared folder is reached here as the program's gateway reaches it:
// relative to a descriptor of the folder (opened by the folder's own path), never by a
// path. In a run traced by scripts/trace-files --shared, a file of the folder named by
// a path is then always the program's, never the test's own plant or look.

#include "program/foundation/SharedFolder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

// The name of a path in its folder, the folder held open by its descriptor.
class InFolder {
public:
    explicit InFolder(const QString& path)
        : folder_(SharedFolder::FolderOf(path)), name_(QFile::encodeName(SharedFolder::NameOf(path)))
    {}
    int fd() const { return folder_.descriptor(); }
    const char* name() const { return name_.constData(); }

private:
    SharedFolder folder_;
    QByteArray name_;
};

// Opens the file relative to its folder's descriptor, whatever stands there (flags as
// openat's; a write refuses a link with O_NOFOLLOW).
inline bool OpenInFolder(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode)
{
    const InFolder at(path);
    const int fd = at.fd() >= 0 ? ::openat(at.fd(), at.name(), flags | O_CLOEXEC, 0666) : -1;
    if (fd < 0)
        return false;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// The bytes of the file; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile f;
    return OpenInFolder(f, path, O_RDONLY, QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file anew with the bytes (never through a link); false when it could not.
// newOnly: only when nothing stands under the name.
inline bool PutFileBytes(const QString& path, const QByteArray& bytes, bool newOnly = false)
{
    QFile f;
    return OpenInFolder(f, path, O_WRONLY | O_CREAT | (newOnly ? O_EXCL : O_TRUNC) | O_NOFOLLOW, QIODevice::WriteOnly)
           && f.write(bytes) == bytes.size() && f.flush();
}

// True when anything stands under the name (a link is not followed).
inline bool NameExists(const QString& path)
{
    const InFolder at(path);
    struct stat info {};
    return ::fstatat(at.fd(), at.name(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Gives what stands under the name (a link itself) the modification time; true when set.
inline bool SetModified(const QString& path, const QDateTime& when)
{
    const InFolder at(path);
    const qint64 ms = when.toMSecsSinceEpoch();
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000}};
    return ::utimensat(at.fd(), at.name(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Makes a folder under the name; true when made.
inline bool MakeFolderIn(const QString& path)
{
    const InFolder at(path);
    return ::mkdirat(at.fd(), at.name(), 0770) == 0;
}

// Every name of the folder (hidden ones too), sorted.
inline QStringList NamesIn(const QString& folder)
{
    return SharedFolder(folder).list({QStringLiteral("*")});
}

enum class Planted { kSymbolicLink, kHardLink, kFifo, kDanglingLink, kFolder };

inline constexpr Planted kEveryPlant[] = {Planted::kSymbolicLink, Planted::kDanglingLink, Planted::kHardLink,
                                          Planted::kFifo, Planted::kFolder};

inline const char* PlantedName(Planted kind)
{
    switch (kind) {
    case Planted::kSymbolicLink:
        return "symbolic link";
    case Planted::kHardLink:
        return "hard link";
    case Planted::kFifo:
        return "FIFO";
    case Planted::kDanglingLink:
        return "dangling link";
    case Planted::kFolder:
        return "folder";
    }
    return "";
}

// What the program's refusal says of the plant.
inline QString PlantedReason(Planted kind)
{
    switch (kind) {
    case Planted::kSymbolicLink:
    case Planted::kDanglingLink:
        return QStringLiteral("it is a symbolic link");
    case Planted::kHardLink:
        return QStringLiteral("it is a file with other names (hard links)");
    case Planted::kFifo:
        return QStringLiteral("it is a FIFO");
    case Planted::kFolder:
        return QStringLiteral("it is a folder");
    }
    return QString();
}

// True when the mode (of the name itself) is what was planted.
inline bool IsPlantedKind(Planted kind, mode_t mode)
{
    switch (kind) {
    case Planted::kSymbolicLink:
    case Planted::kDanglingLink:
        return S_ISLNK(mode);
    case Planted::kHardLink:
        return S_ISREG(mode);
    case Planted::kFifo:
        return S_ISFIFO(mode);
    case Planted::kFolder:
        return S_ISDIR(mode);
    }
    return false;
}

// Removes whatever stands under the name (a folder too, when empty); true when removed.
inline bool Unplant(const QString& path)
{
    const InFolder at(path);
    return ::unlinkat(at.fd(), at.name(), 0) == 0 || ::unlinkat(at.fd(), at.name(), AT_REMOVEDIR) == 0;
}

// The mode of the name itself (a link is not followed); 0 when there is nothing.
inline mode_t PlantedMode(const QString& path)
{
    const InFolder at(path);
    struct stat info {};
    return ::fstatat(at.fd(), at.name(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? info.st_mode : 0;
}

// Plants the kind under planted: a link to outsideFile, made first with the bytes and
// mode 0604 (on the same file system, for a hard link), a dangling link to outsideFile
// (which must stay missing), or a FIFO or a folder, which have none (empty path).
// Whatever stood under either name goes first.
inline QString PlantName(Planted kind, const QString& planted, const QString& outsideFile, const QByteArray& bytes)
{
    Unplant(planted);
    const InFolder at(planted);
    if (kind == Planted::kFifo) {
        EXPECT_EQ(::mkfifoat(at.fd(), at.name(), 0660), 0);
        return QString();
    }
    if (kind == Planted::kFolder) {
        EXPECT_EQ(::mkdirat(at.fd(), at.name(), 0770), 0);
        return QString();
    }
    QFile::remove(outsideFile);
    const QByteArray outside = QFile::encodeName(outsideFile);
    if (kind == Planted::kDanglingLink) {
        EXPECT_EQ(::symlinkat(outside.constData(), at.fd(), at.name()), 0);
        return outsideFile;
    }
    QFile file(outsideFile);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_EQ(::chmod(QFile::encodeName(outsideFile).constData(), 0604), 0);
    if (kind == Planted::kSymbolicLink)
        EXPECT_EQ(::symlinkat(outside.constData(), at.fd(), at.name()), 0);
    else
        EXPECT_EQ(::linkat(AT_FDCWD, outside.constData(), at.fd(), at.name(), 0), 0);
    return outsideFile;
}

// The end of the trace's line for what the folder's gateway set aside (the line starts
// with its time).
inline QString SetAsideLine(const QString& folder, const QString& name, const QString& reason, const QString& keptName)
{
    return QStringLiteral("File ") + name + QStringLiteral(" in ") + folder + QStringLiteral(" refused: ") + reason
           + QStringLiteral(". Kept as ") + keptName;
}

}  // namespace qm
