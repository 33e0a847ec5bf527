#include "program/wireless/TrickpostFolder.h"

#include "platform/Error.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qm {

namespace {

const QString kTrickpostFolderSource = QStringLiteral("Trickpost Interface");

QString TrickpostSystemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

class DiskTrickpostTempFile : public TrickpostTempFile {
public:
    DiskTrickpostTempFile(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    ~DiskTrickpostTempFile() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    DiskTrickpostTempFile(const DiskTrickpostTempFile&) = delete;
    DiskTrickpostTempFile& operator=(const DiskTrickpostTempFile&) = delete;

    void write(const QByteArray& bytes) override
    {
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw Error(err::DeviceIOError, kTrickpostFolderSource, TrickpostSystemText(n < 0 ? errno : ENOSPC));
            data += n;
            left -= n;
        }
    }
    void finish() override
    {
        const int synced = ::fsync(fd_);
        const int syncError = errno;
        const int closed = ::close(fd_);
        const int closeError = errno;
        fd_ = -1;
        if (synced != 0 || closed != 0)
            throw Error(err::DeviceIOError, kTrickpostFolderSource,
                        TrickpostSystemText(synced != 0 ? syncError : closeError));
    }

private:
    int fd_;
    QString path_;
};

}  // namespace

std::unique_ptr<TrickpostTempFile> DiskTrickpostFolder::create(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int code = errno;
        throw Error(code == ENOENT ? err::PathNotFound : err::PermissionDenied, kTrickpostFolderSource,
                    TrickpostSystemText(code));
    }
    return std::make_unique<DiskTrickpostTempFile>(fd, path);
}

TrickpostFolder::RenameResult DiskTrickpostFolder::rename(const QString& from, const QString& to, QString* why)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return RenameResult::kDone;
    const int code = errno;
    if (why)
        *why = TrickpostSystemText(code);
    switch (code) {
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
        return RenameResult::kTargetTaken;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return RenameResult::kAccess;
    default:
        return RenameResult::kOther;
    }
}

bool DiskTrickpostFolder::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

bool DiskTrickpostFolder::read(const QString& path, qint64 limit, QByteArray* bytes, bool* overLimit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.read(limit + 1);
    *overLimit = bytes->size() > limit;
    if (*overLimit)
        bytes->truncate(limit);
    return true;
}

void DiskTrickpostFolder::pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace qm
