/*
 * Opens one file of a shared folder and does all further work on its descriptor. Both constructors
 * end in open(), which gets the descriptor from SharedFolder and records the outcome, the error
 * and what was set aside. The read and write calls put a failure into error_, from which
 * errorText() makes its message. A writer should end with finish(), since only that reports a
 * failed flush or close; the destructor closes what is still open without a word.
 */
#include "program/wireless/SharedFolderFile.h"

#include "program/foundation/SetAside.h"
#include "program/foundation/SharedFolder.h"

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

SharedFolderFile::SharedFolderFile(SharedFolder& folder, const QString& name, Access access)
{
    open(folder, name, access);
}

SharedFolderFile::SharedFolderFile(const QString& path, Access access)
{
    SharedFolder folder(SharedFolder::FolderOf(path));
    open(folder, SharedFolder::NameOf(path), access);
}

SharedFolderFile::~SharedFolderFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void SharedFolderFile::open(SharedFolder& folder, const QString& name, Access access)
{
    const mode_t mode = static_cast<mode_t>(kFileMode);
    SharedFolder::Opened opened;
    switch (access) {
    case Access::kRead:
        // Refused and left: the reader decides what becomes of it.
        opened = folder.openExisting(name, O_RDONLY, false);
        break;
    case Access::kAppend:
        // A log of the program's own: a file of another user is set aside too.
        opened = folder.openExisting(name, O_WRONLY | O_APPEND, true, true);
        // The log is created in two cases: what stood there was refused and has been moved away,
        // or there was nothing (ENOENT). After any other failure, such as EACCES, or a refusal
        // that could not be set aside, the first answer stands.
        if (opened.fd < 0 && (opened.refused ? opened.kept.done() : opened.error == ENOENT)) {
            const SharedFolder::Opened first = opened;
            opened = folder.create(name, O_WRONLY | O_APPEND, mode, false);
            // If create() set nothing aside and met no error in doing so, the record of the first
            // open is carried over. Without this, setAsidePath() would be empty although the old
            // file had been moved.
            if (!opened.kept.done() && opened.kept.error == 0) {
                opened.kept = first.kept;
                opened.reason = first.reason;
            }
        }
        break;
    case Access::kCreateNew:
        opened = folder.create(name, O_WRONLY, mode, true);
        break;
    }
    fd_ = opened.fd;
    kept_ = opened.kept;
    refusal_ = opened.reason;
    if (fd_ >= 0) {
        // Owner and group whatever the umask.
        if (access != Access::kRead)
            ::fchmod(fd_, mode);
        outcome_ = Outcome::kOpened;
        error_ = 0;
    } else if (opened.refused) {
        outcome_ = Outcome::kRefused;
        error_ = kSharedFolderRefused;
    } else {
        // A failure without an errno becomes EIO, because 0 in error_ is kept for refusals and
        // would leave errorText() empty.
        error_ = opened.error == 0 ? EIO : opened.error;
        outcome_ = error_ == ENOENT ? Outcome::kMissing : Outcome::kFailed;
    }
}

QString SharedFolderFile::RefusalText()
{
    return SetAsideResult().what();
}

QString SharedFolderFile::refusalText() const
{
    return refusal_.isEmpty() ? RefusalText() : refusal_;
}

QString SharedFolderFile::errorText() const
{
    // 0 also stands for no error at all, so the outcome decides whether there is anything to say.
    if (error_ == kSharedFolderRefused) {
        if (outcome_ != Outcome::kRefused)
            return QString();
        // What could not be set aside reads as the folder's gateway said it.
        if (!kept_.done() && kept_.error != 0)
            return kept_.failureText();
        return refusalText();
    }
    return QString::fromLocal8Bit(std::strerror(error_));
}

bool SharedFolderFile::fail()
{
    // Must run directly after the failed call, before another one can change errno. The constant
    // false lets callers write "call succeeded || fail()".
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
        // The system may take fewer bytes than offered: if it takes 4 of 10, the next turn offers
        // the remaining 6. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so it is reported as a full disk; going on instead
            // could loop forever.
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
        // Asks for one byte beyond the limit to learn whether more follow. With a limit of 100, a
        // 250-byte file yields 101 bytes, overLimit becomes true and the extra byte is cut; a file
        // of exactly 100 ends on the empty read with overLimit false. When a read fails, overLimit
        // is not set.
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
    // Closes even after a failed flush, and fd_ is reset so that the destructor does not close the
    // same number again. The first failure is the one kept: a close error is recorded only when
    // the flush succeeded.
    const int closeError = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    if (synced && closeError != 0)
        error_ = closeError;
    return synced && closeError == 0;
}

bool SharedFolderFile::NarrowFolder(const QString& folder)
{
    // On the folder's own descriptor, never by name.
    // A sticky bit the folder was made with stays.
    SharedFolder shared(folder);
    struct stat info {};
    if (!shared.isOpen() || ::fstat(shared.descriptor(), &info) != 0)
        return false;
    return ::fchmod(shared.descriptor(), static_cast<mode_t>(kFolderMode) | (info.st_mode & S_ISVTX)) == 0;
}

}  // namespace qm
