/*
 * Carries out file operations inside one folder through a descriptor opened in the constructor and
 * closed in the destructor. A folder that fails to open raises nothing at once: the errno is kept,
 * and each later call reports it in its own way, as an exception, an error number, -1, false or an
 * empty list. Reads and writes throw Error, while renames and removals return an errno. The lock
 * calls hand out descriptors that the caller must close.
 */
#include "program/recovery/RecoveryFolder.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qm {

namespace {

const QString kSource = QStringLiteral("RecoveryStore");

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

RecoveryFolder::RecoveryFolder(const QString& folder) : path_(QDir::cleanPath(folder))
{
    // O_PATH gives a descriptor that serves only as a base for the calls ending in "at", and needs
    // no read permission on the folder. List has to open the folder again to read it.
    fd_ = ::open(QFile::encodeName(path_).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Saved at once, because later calls may overwrite errno before a method reports it.
    openError_ = fd_ < 0 ? errno : 0;
}

RecoveryFolder RecoveryFolder::Of(const QString& file)
{
    return RecoveryFolder(QFileInfo(file).absolutePath());
}

RecoveryFolder RecoveryFolder::MakePrivate(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    // Makes only the parents, with ordinary permissions; the mkdir after it makes the last folder
    // with 0700. Its failure on an existing folder is ignored, and the check below deals with the
    // mode.
    QDir().mkpath(QFileInfo(clean).absolutePath());
    ::mkdir(QFile::encodeName(clean).constData(), 0700);
    // O_RDONLY rather than O_PATH, since fchmod refuses an O_PATH descriptor; O_NOFOLLOW keeps the
    // mode change from reaching a link's target.
    const int fd = ::open(QFile::encodeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        // Narrows the mode only of the user's own folder, and only when group or others have some
        // right: 0755 & 077 is 055, so it becomes 0700, while 0700 gives 0 and is left.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::fchmod(fd, 0700);
        ::close(fd);
    }
    return RecoveryFolder(clean);
}

QString RecoveryFolder::NameOf(const QString& file)
{
    return QFileInfo(file).fileName();
}

RecoveryFolder::~RecoveryFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

RecoveryFolder::RecoveryFolder(RecoveryFolder&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), openError_(other.openError_)
{
    // Leaves the moved-from object closed, so that the descriptor is closed once.
    other.fd_ = -1;
}

bool RecoveryFolder::Stat(const QString& name, struct stat& st) const
{
    return fd_ >= 0 && !name.isEmpty() && ::fstatat(fd_, QFile::encodeName(name).constData(), &st, 0) == 0;
}

QByteArray RecoveryFolder::Read(const QString& name, qint64 limit) const
{
    const QString path = QDir(path_).filePath(name);
    const int fd =
        fd_ < 0 || name.isEmpty() ? -1 : ::openat(fd_, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    const int error = fd_ < 0 ? openError_ : errno;
    if (fd < 0)
        throw Error(error == ENOENT ? err::FileNotFound : err::PermissionDenied, QStringLiteral("ReadWholeFile"),
                    error == ENOENT ? QStringLiteral("File not found: %1").arg(path)
                                    : QStringLiteral("Cannot read the file %1: %2").arg(path, ErrorText(error)));
    QFile file;
    // From here the QFile owns the descriptor and closes it on each return or throw; only a failed
    // open leaves it to be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Error(err::PermissionDenied, QStringLiteral("ReadWholeFile"),
                    QStringLiteral("Cannot read the file %1: %2").arg(path, file.errorString()));
    }
    QByteArray data;
    std::array<char, 64 * 1024> piece;
    for (;;) {
        const qint64 n = file.read(piece.data(), static_cast<qint64>(piece.size()));
        if (n < 0)
            throw Error(err::DeviceIOError, QStringLiteral("ReadWholeFile"),
                        QStringLiteral("Cannot read the file %1: %2").arg(path, file.errorString()));
        if (n == 0)
            return data;
        // Checked on the bytes read, not on a size asked beforehand, so a file growing meanwhile
        // is caught too. With a limit of 256, 256 bytes pass and 257 raise.
        if (data.size() + n > limit)
            throw Error(err::PathFileAccessError, QStringLiteral("ReadWholeFile"),
                        QStringLiteral("The file %1 is too large to be read").arg(path));
        data.append(piece.data(), n);
    }
}

// A folder that cannot be opened or read gives an empty list, the same as one without matches.
QStringList RecoveryFolder::List(const QString& prefix, const QString& suffix) const
{
    QStringList names;
    const int listed = fd_ < 0 ? -1 : ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return names;
    // On success dir takes over the descriptor and closedir closes it.
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        struct stat st {};
        // The length test keeps prefix and suffix from sharing letters: "aba" does not match
        // prefix "aba" with suffix "ba". The type is asked with the raw entry name, without
        // following links, so a link fails S_ISREG.
        if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix, Qt::CaseInsensitive)
            && name.endsWith(suffix, Qt::CaseInsensitive)
            && ::fstatat(fd_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            names << name;
    }
    ::closedir(dir);
    names.sort(Qt::CaseInsensitive);
    return names;
}

int RecoveryFolder::Rename(const QString& from, const QString& to) const
{
    if (fd_ < 0)
        return openError_;
    return RenameWithoutReplacing(fd_, QFile::encodeName(from), fd_, QFile::encodeName(to));
}

int RecoveryFolder::Remove(const QString& name) const
{
    // A folder that is not there counts as the file being gone; any other reason it did not open
    // is returned.
    if (fd_ < 0)
        return openError_ == ENOENT ? 0 : openError_;
    if (::unlinkat(fd_, QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

void RecoveryFolder::Write(const QString& name, const QByteArray& bytes) const
{
    AtomicFileStore store;
    Write(name, bytes, store);
}

void RecoveryFolder::Write(const QString& name, const QByteArray& bytes, FileStore& store) const
{
    const QString path = QDir(path_).filePath(name);
    if (fd_ < 0)
        throw Error(err::PathFileAccessError, kSource,
                    QStringLiteral("Cannot write the file %1: %2").arg(path, ErrorText(openError_)));
    store.WriteWholeAt(fd_, name, path, bytes);
}

// Goes straight to the atomic writer with mode 0600, not through a FileStore.
void RecoveryFolder::WritePrivate(const QString& name, const QByteArray& bytes) const
{
    const QString path = QDir(path_).filePath(name);
    if (fd_ < 0)
        throw Error(err::PathFileAccessError, kSource,
                    QStringLiteral("Cannot write the file %1: %2").arg(path, ErrorText(openError_)));
    WriteFileAtomicallyAt(fd_, name, path, bytes, 0600);
}

int RecoveryFolder::HoldLive(const QString& name) const
{
    if (fd_ < 0)
        return -1;
    // O_NONBLOCK keeps the open from waiting should the name be a pipe, and LOCK_NB keeps the lock
    // from waiting for another holder.
    const int fd = ::openat(fd_, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool RecoveryFolder::HeldLive(const QString& name) const
{
    if (fd_ < 0)
        return false;
    const int fd = ::openat(fd_, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // An exclusive lock is refused while anyone holds the shared one, even this same process
    // through another descriptor; RecoveryStore::HeldByAnotherRun sorts out its own. A failure
    // other than EWOULDBLOCK counts as not held.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // the lock, if taken, goes with it
    return held;
}

// Only opens the file; the caller takes the lock on the descriptor and closes it.
int RecoveryFolder::OpenLock(const QString& name) const
{
    if (fd_ < 0)
        return -1;
    return ::openat(fd_, QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                    0600);
}

}  // namespace qm
