#include "program/wireless/SharedFolderFile.h"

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

void SharedFolderFile::open(const QString& path, Access access)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK a FIFO planted under the name would hold the program until a
    // writer came; the descriptor is checked before anything is read from it.
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    switch (access) {
    case Access::kRead:
        flags |= O_RDONLY;
        break;
    case Access::kAppend:
        flags |= O_WRONLY | O_APPEND | O_CREAT;
        break;
    case Access::kCreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    }
    for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
        fd_ = ::open(name.constData(), flags, static_cast<mode_t>(kFileMode));
        if (fd_ >= 0)
            break;
        error_ = errno;
        if (error_ == EINTR)
            continue;
        struct stat named {};
        const bool inTheWay = ::lstat(name.constData(), &named) == 0 && !S_ISREG(named.st_mode);
        if (error_ == ELOOP || inTheWay) {
            outcome_ = Outcome::kRefused;
            error_ = kSharedFolderRefused;
            return;
        }
        // A temporary file an earlier run left behind is replaced; unlink never follows.
        if (access == Access::kCreateNew && error_ == EEXIST && attempt == 0 && ::unlink(name.constData()) == 0)
            continue;
        outcome_ = error_ == ENOENT ? Outcome::kMissing : Outcome::kFailed;
        return;
    }
    if (fd_ < 0) {
        outcome_ = Outcome::kFailed;
        return;
    }
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        outcome_ = Outcome::kRefused;
        error_ = kSharedFolderRefused;
        return;
    }
    const int status = ::fcntl(fd_, F_GETFL);
    if (status >= 0)
        ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK);
    // Owner and group whatever the umask; a file of another user keeps its mode.
    if (access != Access::kRead)
        ::fchmod(fd_, static_cast<mode_t>(kFileMode));
    outcome_ = Outcome::kOpened;
}

QString SharedFolderFile::RefusalText()
{
    return QStringLiteral("it is a link or not a regular file");
}

QString SharedFolderFile::errorText() const
{
    if (error_ == kSharedFolderRefused)
        return outcome_ == Outcome::kRefused ? RefusalText() : QString();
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
