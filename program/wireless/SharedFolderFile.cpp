#include "program/wireless/SharedFolderFile.h"

#include "program/foundation/SetAside.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// errno is never 0 after a failed call; 0 here marks a refusal of what the name is.
constexpr int kSharedFolderRefused = 0;

}  // namespace

SharedFolderFile::SharedFolderFile(const QString& path, Access access)
{
    open(path, access);
}

SharedFolderFile::~SharedFolderFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// What a name must be for the program to write through it: a regular file with no other
// name (a hard link would carry the bytes and the mode change to a file outside), and,
// for a log it appends to, one of its own.
bool SharedFolderFileIsOwn(const struct stat& info, SharedFolderFile::Access access)
{
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1)
        return false;
    return access != SharedFolderFile::Access::kAppend || info.st_uid == ::geteuid();
}

int SharedFolderFileOpen(const QByteArray& name, int flags)
{
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags, static_cast<mode_t>(SharedFolderFile::kFileMode));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

void SharedFolderFile::open(const QString& path, Access access)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK a FIFO planted under the name would hold the program until a
    // writer came; the descriptor is checked before anything is read from it.
    const int base = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    switch (access) {
    case Access::kRead:
        fd_ = SharedFolderFileOpen(name, base | O_RDONLY);
        break;
    case Access::kAppend:
        fd_ = SharedFolderFileOpen(name, base | O_WRONLY | O_APPEND);
        break;
    case Access::kCreateNew:
        fd_ = SharedFolderFileOpen(name, base | O_WRONLY | O_CREAT | O_EXCL);
        break;
    }
    error_ = fd_ < 0 ? errno : 0;
    struct stat found {};
    const bool opened = fd_ >= 0 && ::fstat(fd_, &found) == 0;
    if (opened && SharedFolderFileIsOwn(found, access)) {
        accept(access);
        return;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // What the name is, when the open did not say: a link, a FIFO, a folder or a file
    // the system refused for another reason.
    const bool named = !opened && ::lstat(name.constData(), &found) == 0;
    const bool inTheWay = opened || error_ == ELOOP || (named && !SharedFolderFileIsOwn(found, access));
    if (access == Access::kRead) {
        if (inTheWay)
            refuse();
        else
            outcome_ = error_ == ENOENT ? Outcome::kMissing : Outcome::kFailed;
        return;
    }
    if (access == Access::kAppend && !inTheWay && error_ != ENOENT) {
        outcome_ = Outcome::kFailed;
        return;
    }
    if (access == Access::kCreateNew && !inTheWay && error_ != EEXIST) {
        outcome_ = error_ == ENOENT ? Outcome::kMissing : Outcome::kFailed;
        return;
    }
    createAfresh(path, inTheWay, access);
}

void SharedFolderFile::createAfresh(const QString& path, bool inTheWay, Access access)
{
    const QByteArray name = QFile::encodeName(path);
    if (inTheWay) {
        // Kept for the director to look at, out of the program's way, beside whatever
        // was set aside before.
        const SetAsideResult kept = SetAside(path);
        if (!kept.done()) {
            refuse();
            setAsideError_ = kept.error;
            return;
        }
        setAside_ = kept.keptAs;
    } else if (access == Access::kCreateNew && ::unlink(name.constData()) != 0 && errno != ENOENT) {
        // A temporary file an earlier run left behind; unlink never follows.
        error_ = errno;
        outcome_ = Outcome::kFailed;
        return;
    }
    const int append = access == Access::kAppend ? O_APPEND : 0;
    fd_ = SharedFolderFileOpen(name, O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_WRONLY | O_CREAT | O_EXCL | append);
    if (fd_ < 0) {
        // Something was put under the name again meanwhile: it is left as it is.
        error_ = errno;
        if (error_ == EEXIST)
            refuse();
        else
            outcome_ = error_ == ENOENT ? Outcome::kMissing : Outcome::kFailed;
        return;
    }
    error_ = 0;
    accept(access);
}

void SharedFolderFile::accept(Access access)
{
    const int status = ::fcntl(fd_, F_GETFL);
    if (status >= 0)
        ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK);
    // Owner and group whatever the umask.
    if (access != Access::kRead)
        ::fchmod(fd_, static_cast<mode_t>(kFileMode));
    outcome_ = Outcome::kOpened;
}

void SharedFolderFile::refuse()
{
    outcome_ = Outcome::kRefused;
    error_ = kSharedFolderRefused;
}

QString SharedFolderFile::RefusalText()
{
    return QStringLiteral("it is a link or not a regular file");
}

QString SharedFolderFile::errorText() const
{
    if (error_ == kSharedFolderRefused) {
        if (outcome_ != Outcome::kRefused)
            return QString();
        if (setAsideError_ != 0)
            return RefusalText() + QStringLiteral(", and it could not be set aside: ")
                   + QString::fromLocal8Bit(std::strerror(setAsideError_));
        return RefusalText();
    }
    return QString::fromLocal8Bit(std::strerror(error_));
}

bool SharedFolderFile::fail()
{
    error_ = errno;
    return false;
}

qint64 SharedFolderFile::size() const
{
    struct stat opened {};
    return fd_ >= 0 && ::fstat(fd_, &opened) == 0 ? static_cast<qint64>(opened.st_size) : 0;
}

bool SharedFolderFile::truncate()
{
    return ::ftruncate(fd_, 0) == 0 || fail();
}

bool SharedFolderFile::write(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

bool SharedFolderFile::read(qint64 limit, QByteArray* bytes, bool* overLimit)
{
    bytes->clear();
    char buffer[16384];
    while (bytes->size() <= limit) {
        const qint64 want = std::min<qint64>(static_cast<qint64>(sizeof buffer), limit + 1 - bytes->size());
        const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(want));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail();
        if (n == 0)
            break;
        bytes->append(buffer, n);
    }
    *overLimit = bytes->size() > limit;
    if (*overLimit)
        bytes->truncate(limit);
    return true;
}

bool SharedFolderFile::finish()
{
    const bool synced = ::fsync(fd_) == 0 || fail();
    const int closeError = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    if (synced && closeError != 0)
        error_ = closeError;
    return synced && closeError == 0;
}

bool SharedFolderFile::NarrowFolder(const QString& folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(kFolderMode)) == 0;
}

}  // namespace qm
