/*
 * Carries out the exchange's file operations on the real disk. Each path is split into folder and
 * name; folderOf finds or opens the gateway of the folder, and the gateway then works on the bare
 * name. The gateways are shared by all operations and stay in the map until reopen clears it.
 * Creating and writing a file report failure by raising an Error, while renames, reads and deletes
 * return a result the caller must look at.
 */
#include "program/wireless/TrickpostFolder.h"

#include "platform/Error.h"
#include "program/foundation/SharedFolder.h"
#include "program/wireless/SharedFolderFile.h"

#include <QDir>
#include <QThread>

#include <cerrno>
#include <utility>

namespace qm {

namespace {

const QString kTrickpostFolderSource = QStringLiteral("Trickpost Interface");

class DiskTrickpostTempFile : public TrickpostTempFile {
public:
    explicit DiskTrickpostTempFile(std::unique_ptr<SharedFolderFile> file) : file_(std::move(file)) {}

    void write(const QByteArray& bytes) override
    {
        // The file reports failure by returning false; it is raised as an Error here so that
        // WriteExchangeFile stops before the rename and the final file keeps its old content.
        if (!file_->write(bytes))
            throw Error(err::DeviceIOError, kTrickpostFolderSource, file_->errorText());
    }
    void finish() override
    {
        if (!file_->finish())
            throw Error(err::DeviceIOError, kTrickpostFolderSource, file_->errorText());
    }

private:
    std::unique_ptr<SharedFolderFile> file_;
};

}  // namespace

DiskTrickpostFolder::DiskTrickpostFolder() = default;
DiskTrickpostFolder::~DiskTrickpostFolder() = default;

void DiskTrickpostFolder::reopen()
{
    // Destroys the gateways, so a reference got from folderOf earlier must not be used after this.
    folders_.clear();
}

SharedFolder& DiskTrickpostFolder::folderOf(const QString& path)
{
    const QString folder = SharedFolder::FolderOf(path);
    // The first use of a folder inserts a null pointer, which the test below replaces with a
    // gateway. The result may still not be open; the operation that uses it then has to fail by
    // itself.
    std::unique_ptr<SharedFolder>& gateway = folders_[folder];
    // A folder that could not be opened (not made yet) is tried again at the next use.
    if (!gateway || !gateway->isOpen())
        gateway = std::make_unique<SharedFolder>(folder);
    return *gateway;
}

std::unique_ptr<TrickpostTempFile> DiskTrickpostFolder::create(const QString& path)
{
    auto file = std::make_unique<SharedFolderFile>(folderOf(path), SharedFolder::NameOf(path),
                                                   SharedFolderFile::Access::kCreateNew);
    // Only a missing file or folder becomes PathNotFound; every other reason for not opening is
    // raised as PermissionDenied, with the system's text telling them apart.
    if (!file->isOpen())
        throw Error(file->outcome() == SharedFolderFile::Outcome::kMissing ? err::PathNotFound : err::PermissionDenied,
                    kTrickpostFolderSource, file->errorText());
    return std::make_unique<DiskTrickpostTempFile>(std::move(file));
}

TrickpostFolder::RenameResult DiskTrickpostFolder::renameWith(const QString& from, const QString& to, bool replace,
                                                              QString* why)
{
    SharedFolder& folder = folderOf(to);
    SetAsideResult kept;
    // One gateway renames within its own folder only. When the two paths lie in different folders
    // nothing is tried and EXDEV stands for the failure, which ends as kOther.
    const int code = SharedFolder::FolderOf(from) == folder.path()
                         ? folder.rename(SharedFolder::NameOf(from), SharedFolder::NameOf(to), replace, &kept)
                         : EXDEV;
    if (code == 0)
        return RenameResult::kDone;
    if (why)
        *why = RenameFailureText(code, kept);
    // The classes decide about another try: CloseAndRenameTempFile repeats a rename after
    // kTargetTaken or kAccess, which may pass, and gives up at once on kOther.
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

TrickpostFolder::RenameResult DiskTrickpostFolder::rename(const QString& from, const QString& to, QString* why)
{
    return renameWith(from, to, true, why);
}

TrickpostFolder::RenameResult DiskTrickpostFolder::renameNoReplace(const QString& from, const QString& to, QString* why)
{
    return renameWith(from, to, false, why);
}

QStringList DiskTrickpostFolder::list(const QString& folder, const QStringList& patterns)
{
    // folderOf drops the last part of a path, so a dummy name is added to make it arrive at the
    // folder itself. No file "x" is touched.
    return folderOf(QDir(folder).filePath(QStringLiteral("x"))).list(patterns);
}

qint64 DiskTrickpostFolder::modifiedSecs(const QString& path)
{
    return folderOf(path).modifiedSecs(SharedFolder::NameOf(path));
}

QString DiskTrickpostFolder::setAside(const QString& from, const QString& name, QString* why)
{
    // Only the last part of name is used: the file is kept in the folder it is already in,
    // whatever folder name gives.
    SharedFolder& folder = folderOf(from);
    const SetAsideResult kept = folder.setAside(SharedFolder::NameOf(from), SharedFolder::NameOf(name));
    if (!kept.done() && why)
        *why = kept.errorText();
    return kept.keptAs;
}

bool DiskTrickpostFolder::remove(const QString& path)
{
    return folderOf(path).remove(SharedFolder::NameOf(path)) == 0;
}

TrickpostFolder::ReadResult DiskTrickpostFolder::read(const QString& path, qint64 limit, QByteArray* bytes,
                                                      bool* overLimit)
{
    SharedFolderFile file(folderOf(path), SharedFolder::NameOf(path), SharedFolderFile::Access::kRead);
    // Asked before isOpen, so that a refused name is not reported as a plain failure. The refusal
    // text is not cleared by later reads, so it belongs to this read only after kRefused.
    if (file.outcome() == SharedFolderFile::Outcome::kRefused) {
        readRefusal_ = file.refusalText();
        return ReadResult::kRefused;
    }
    if (!file.isOpen() || !file.read(limit, bytes, overLimit))
        return ReadResult::kFailed;
    return ReadResult::kRead;
}

void DiskTrickpostFolder::pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace qm
