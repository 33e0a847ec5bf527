#include "program/wireless/TrickpostFolder.h"

#include "platform/Error.h"
#include "program/foundation/SetAside.h"
#include "program/wireless/SharedFolderFile.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    explicit DiskTrickpostTempFile(std::unique_ptr<SharedFolderFile> file) : file_(std::move(file)) {}

    void write(const QByteArray& bytes) override
    {
        if (!file_->write(bytes))
            throw Error(err::DeviceIOError, kTrickpostFolderSource, file_->errorText());
    }
    void finish() override
    {
        if (!file_->finish())
            throw Error(err::DeviceIOError, kTrickpostFolderSource, file_->errorText());
    }
    QString setAside() const override { return file_->setAsidePath(); }

private:
    std::unique_ptr<SharedFolderFile> file_;
};

}  // namespace

std::unique_ptr<TrickpostTempFile> DiskTrickpostFolder::create(const QString& path)
{
    auto file = std::make_unique<SharedFolderFile>(path, SharedFolderFile::Access::kCreateNew);
    if (!file->isOpen())
        throw Error(file->outcome() == SharedFolderFile::Outcome::kMissing ? err::PathNotFound : err::PermissionDenied,
                    kTrickpostFolderSource, file->errorText());
    return std::make_unique<DiskTrickpostTempFile>(std::move(file));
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

QString DiskTrickpostFolder::setAside(const QString& from, const QString& name, QString* why)
{
    const SetAsideResult kept = SetAsideAs(from, name);
    if (!kept.done() && why)
        *why = kept.errorText();
    return kept.keptAs;
}

bool DiskTrickpostFolder::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

TrickpostFolder::ReadResult DiskTrickpostFolder::read(const QString& path, qint64 limit, QByteArray* bytes,
                                                      bool* overLimit)
{
    SharedFolderFile file(path, SharedFolderFile::Access::kRead);
    if (file.outcome() == SharedFolderFile::Outcome::kRefused)
        return ReadResult::kRefused;
    if (!file.isOpen() || !file.read(limit, bytes, overLimit))
        return ReadResult::kFailed;
    return ReadResult::kRead;
}

void DiskTrickpostFolder::pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace qm
