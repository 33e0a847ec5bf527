#include "platform/TreeWriter.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

QString TreeClean(const QString& path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

QString TreeLinkTarget(const QString& path)
{
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, static_cast<qsizetype>(n))) : QString();
}

// Every part of a clean absolute path, the root's children first.
QStringList TreeParts(const QString& clean)
{
    QStringList parts;
    for (qsizetype at = clean.indexOf(QLatin1Char('/'), 1); at > 0; at = clean.indexOf(QLatin1Char('/'), at + 1))
        parts << clean.left(at);
    if (clean.size() > 1)
        parts << clean;
    return parts;
}

// Where a link's target lies, for a target read relative to the link's folder.
QString TreeTargetPath(const QString& link, const QString& target)
{
    return QDir::isAbsolutePath(target) ? QDir::cleanPath(target)
                                        : QDir::cleanPath(QFileInfo(link).path() + QLatin1Char('/') + target);
}

constexpr int kTreeMostLinks = 40;

QString TreeSystemText(int code)
{
    return QString::fromLocal8Bit(strerror(code));
}

QString TreeDeleteFailed(const QString& path, int code)
{
    return QStringLiteral("Cannot delete %1: %2").arg(path, TreeSystemText(code));
}

QString TreeFolderFailed(const QString& path, int code)
{
    return QStringLiteral("Cannot remove folder %1: %2").arg(path, TreeSystemText(code));
}

// The names in a folder, without "." and "..".
std::optional<QStringList> TreeFolderNames(const QString& folder)
{
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr)
        return std::nullopt;
    QStringList names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << QFile::decodeName(name);
    }
    ::closedir(listing);
    return names;
}

constexpr char kStagingPrefix[] = ".quillmark-removal-";

}  // namespace

// A removal's staging: the folders the files went to (one a file system, each made
// beside the first file of its file system removed), what went where, and the folders
// marked to go once all is done.
struct TreeWriter::Staging {
    struct Folder {
        QString path;
        int fd = -1;
        quint64 device = 0;
        quint64 inode = 0;
    };
    struct Entry {
        enum class Kind { Removed, Replaced, Made, MadeFolder };
        QString original;
        std::size_t folder = 0;
        QByteArray name;
        Kind kind = Kind::Removed;
    };
    std::vector<Folder> folders;
    std::vector<Entry> entries;
    QStringList marked;

    Staging() = default;
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    ~Staging()
    {
        for (const Folder& folder : folders)
            ::close(folder.fd);
    }
    bool IsStagingFolder(const QString& path) const
    {
        for (const Folder& folder : folders) {
            if (folder.path == path)
                return true;
        }
        return false;
    }
    // Each staging folder goes once it is empty, if it is still the one made.
    void RemoveFolders() const
    {
        for (const Folder& folder : folders) {
            struct stat info {};
            if (::lstat(QFile::encodeName(folder.path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
                && static_cast<quint64>(info.st_dev) == folder.device
                && static_cast<quint64>(info.st_ino) == folder.inode)
                ::rmdir(QFile::encodeName(folder.path).constData());
        }
    }
};

namespace {}  // namespace

QString LinkRefusedText(const QString& link)
{
    return QStringLiteral("Refused to write through the symbolic link ") + link;
}

TreeWriter::TreeWriter(QString home) : home_(QDir::cleanPath(home.isEmpty() ? QDir::homePath() : home)) {}

TreeWriter::~TreeWriter()
{
    PutBackStaged();
}

TreeWriter::TreeWriter(TreeWriter&&) noexcept = default;

TreeWriter& TreeWriter::operator=(TreeWriter&& other) noexcept
{
    if (this != &other) {
        PutBackStaged();
        home_ = std::move(other.home_);
        parts_ = std::move(other.parts_);
        trusted_ = std::move(other.trusted_);
        made_ = std::move(other.made_);
        error_ = std::move(other.error_);
        refused_ = std::move(other.refused_);
        code_ = other.code_;
        staging_ = std::move(other.staging_);
    }
    return *this;
}

bool TreeWriter::SystemLayout(const QString& part) const
{
    return part == home_ || home_.startsWith(part + QLatin1Char('/'));
}

void TreeWriter::Record(const QStringList& paths)
{
    QStringList pending;
    for (const QString& path : paths) {
        if (!path.isEmpty())
            pending << TreeClean(path);
    }
    for (int followed = 0; !pending.isEmpty() && followed < kTreeMostLinks * 16;) {
        const QString path = pending.takeFirst();
        for (const QString& part : TreeParts(path)) {
            if (parts_.contains(part)) {
                if (parts_[part].kind == Part::Kind::Missing)
                    break;
                continue;
            }
            struct stat info {};
            Part record;
            if (::lstat(QFile::encodeName(part).constData(), &info) != 0) {
                parts_.insert(part, record);
                break;  // nothing further along exists yet
            }
            record.device = static_cast<quint64>(info.st_dev);
            record.inode = static_cast<quint64>(info.st_ino);
            record.kind = S_ISLNK(info.st_mode)   ? Part::Kind::Link
                          : S_ISDIR(info.st_mode) ? Part::Kind::Folder
                          : S_ISREG(info.st_mode) ? Part::Kind::File
                                                  : Part::Kind::Other;
            if (record.kind == Part::Kind::Link) {
                record.target = TreeLinkTarget(part);
                // What the link points to is on the way too.
                pending << TreeTargetPath(part, record.target) + path.mid(part.size());
                ++followed;
            }
            parts_.insert(part, record);
        }
    }
}

void TreeWriter::TrustOnly(const QHash<QString, QString>& links)
{
    QHash<QString, QString> clean;
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        clean.insert(QDir::cleanPath(it.key()), it.value());
    trusted_ = clean;
}

QMap<QString, QString> TreeWriter::UserLinks() const
{
    QMap<QString, QString> links;
    for (auto it = parts_.cbegin(); it != parts_.cend(); ++it) {
        if (it->kind == Part::Kind::Link && !SystemLayout(it.key()))
            links.insert(it.key(), it->target);
    }
    return links;
}

bool TreeWriter::Trusted(const QString& part, const QString& target) const
{
    if (!trusted_)
        return true;
    const auto known = trusted_->constFind(part);
    return known != trusted_->constEnd() && (known->isEmpty() || *known == target);
}

QString TreeWriter::FirstUntrustedLink() const
{
    const QMap<QString, QString> links = UserLinks();
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        if (!Trusted(it.key(), it.value()))
            return it.key();
    }
    return QString();
}

QString TreeWriter::Refused(const QString& path, bool ownPlace) const
{
    const QString clean = TreeClean(path);
    for (const QString& part : TreeParts(clean)) {
        struct stat info {};
        if (::lstat(QFile::encodeName(part).constData(), &info) != 0)
            return QString();  // nothing further along exists yet
        if (!S_ISLNK(info.st_mode) || (!ownPlace && part.size() == clean.size()) || SystemLayout(part))
            continue;
        const auto known = parts_.constFind(part);
        const QString now = TreeLinkTarget(part);
        if (known == parts_.constEnd() || known->kind != Part::Kind::Link || known->target != now
            || !Trusted(part, now))
            return part;
    }
    return QString();
}

QString TreeWriter::Resolved(const QString& path) const
{
    QString resolved = TreeClean(path);
    for (int round = 0; round < kTreeMostLinks; ++round) {
        bool changed = false;
        for (const QString& part : TreeParts(resolved)) {
            const auto known = parts_.constFind(part);
            if (known != parts_.constEnd() && known->kind == Part::Kind::Link && !SystemLayout(part)) {
                resolved = TreeTargetPath(part, known->target) + resolved.mid(part.size());
                changed = true;
                break;
            }
        }
        if (!changed)
            break;
    }
    return resolved;
}

bool TreeWriter::Fail(const QString& message, int code) const
{
    error_ = message;
    code_ = code;
    return false;
}

bool TreeWriter::Check(const QString& path, bool ownPlace) const
{
    refused_ = Refused(path, ownPlace);
    if (refused_.isEmpty())
        return true;
    return Fail(LinkRefusedText(refused_), ELOOP);
}

bool TreeWriter::MakeFolders(const QString& folder, QStringList* made)
{
    const QString clean = TreeClean(folder);
    if (!Check(clean, true))
        return false;
    for (const QString& part : TreeParts(clean)) {
        struct stat info {};
        if (::stat(QFile::encodeName(part).constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return Fail(QStringLiteral("Not a folder: ") + part, ENOTDIR);
            continue;
        }
        // Each new part is checked as it is made: a link put in the way meanwhile stops here.
        if (!Check(part, true))
            return false;
        if (::mkdir(QFile::encodeName(part).constData(), 0755) != 0 && errno != EEXIST)
            return Fail(
                QStringLiteral("Cannot create folder %1: %2").arg(part, QString::fromLocal8Bit(strerror(errno))),
                errno);
        made_ << part;
        NoteMade(part, true);
        if (made)
            made->append(part);
    }
    return true;
}

std::optional<TreeWriter::StagedFile> TreeWriter::Stage(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, true))
        return std::nullopt;
    QString place = clean;
    const QString target = TreeLinkTarget(clean);
    if (!target.isEmpty()) {
        // The user's own link to a file: the file it points to is replaced, beside it.
        place = TreeTargetPath(clean, target);
        if (!Check(place, true))
            return std::nullopt;
    }
    StagedFile staged;
    staged.file_ = std::make_unique<QSaveFile>(place);
    staged.path_ = place;
    staged.existed_ = QFileInfo::exists(place);
    staged.writer_ = this;
    errno = 0;
    if (!staged.file_->open(QIODevice::WriteOnly)) {
        const int code = errno != 0 ? errno : EACCES;
        Fail(QStringLiteral("Cannot write %1: %2").arg(place, staged.file_->errorString()), code);
        return std::nullopt;
    }
    return staged;
}

bool TreeWriter::StagedFile::Commit(mode_t mode)
{
    const int fd = file_->handle();
    if (fd >= 0)
        ::fchmod(fd, mode);
    // A link put on the way while the file was written stops it before it replaces anything.
    if (!writer_->Check(path_, true)) {
        file_->cancelWriting();
        return false;
    }
    // A removal keeps the old content until it has done all it does.
    if (existed_ && writer_->staging_ && !writer_->StageFile(path_, true)) {
        file_->cancelWriting();
        return false;
    }
    if (!file_->commit())
        return writer_->Fail(QStringLiteral("Write fail on file ") + path_, EIO);
    if (!existed_) {
        writer_->made_ << path_;
        writer_->NoteMade(path_, false);
    }
    return true;
}

bool TreeWriter::WriteFile(const QString& path, const QByteArray& data, mode_t mode)
{
    std::optional<StagedFile> staged = Stage(path);
    if (!staged)
        return false;
    // The mode holds from before the first byte: a file only its owner may read is never
    // readable by others on its way.
    if (const int fd = staged->file_->handle(); fd >= 0)
        ::fchmod(fd, mode);
    if (staged->device().write(data) != data.size()) {
        staged->Cancel();
        return Fail(QStringLiteral("Write fail on file ") + path, EIO);
    }
    return staged->Commit(mode);
}

bool TreeWriter::Open(QFile& file, const QString& path, bool append)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, true))
        return false;
    const int fd = ::open(QFile::encodeName(clean).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd < 0)
        return Fail(QStringLiteral("Cannot write %1: %2").arg(clean, QString::fromLocal8Bit(strerror(errno))), errno);
    file.close();
    file.setFileName(clean);
    if (!file.open(fd, QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate),
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(QStringLiteral("Cannot write ") + clean, EIO);
    }
    return true;
}

bool TreeWriter::SetMode(const QString& path, mode_t mode)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, true))
        return false;
    const int fd = ::open(QFile::encodeName(clean).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(QStringLiteral("Cannot open ") + clean, errno);
    const bool done = ::fchmod(fd, mode) == 0;
    const int code = errno;
    ::close(fd);
    return done || Fail(QStringLiteral("Cannot set the mode of ") + clean, code);
}

bool TreeWriter::SetTimes(const QString& path, qint64 seconds, long nanoseconds)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, true))
        return false;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    return ::utimensat(AT_FDCWD, QFile::encodeName(clean).constData(), times, AT_SYMLINK_NOFOLLOW) == 0
           || Fail(QStringLiteral("Cannot set the time of ") + clean, errno);
}

bool TreeWriter::Remove(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, false))
        return false;
    if (staging_)
        return StageFile(clean);
    return ::unlink(QFile::encodeName(clean).constData()) == 0 || Fail(TreeDeleteFailed(clean, errno), errno);
}

bool TreeWriter::RemoveFolder(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, false))
        return false;
    if (staging_)
        return MarkFolder(clean);
    return ::rmdir(QFile::encodeName(clean).constData()) == 0 || Fail(TreeFolderFailed(clean, errno), errno);
}

bool TreeWriter::Rename(const QString& from, const QString& to)
{
    const QString source = TreeClean(from);
    const QString target = TreeClean(to);
    if (!Check(source, false) || !Check(target, false))
        return false;
    return ::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0
           || Fail(QStringLiteral("Cannot rename %1: %2").arg(source, QString::fromLocal8Bit(strerror(errno))), errno);
}

bool TreeWriter::Discard(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, false))
        return false;
    struct stat info {};
    if (::lstat(QFile::encodeName(clean).constData(), &info) != 0)
        return Fail(TreeDeleteFailed(clean, errno), errno);
    const int done = S_ISDIR(info.st_mode) ? ::rmdir(QFile::encodeName(clean).constData())
                                           : ::unlink(QFile::encodeName(clean).constData());
    return done == 0 || Fail(TreeDeleteFailed(clean, errno), errno);
}

void TreeWriter::NoteMade(const QString& path, bool folder)
{
    using Kind = Staging::Entry::Kind;
    if (staging_)
        staging_->entries.push_back({path, 0, QByteArray(), folder ? Kind::MadeFolder : Kind::Made});
}

void TreeWriter::BeginStaging()
{
    if (!staging_)
        staging_ = std::make_unique<Staging>();
}

bool TreeWriter::StagedAny() const
{
    return staging_ && (!staging_->entries.empty() || !staging_->marked.isEmpty());
}

bool TreeWriter::Gone(const QString& path) const
{
    if (!staging_)
        return false;
    const QString clean = TreeClean(path);
    if (staging_->marked.contains(clean))
        return true;
    return std::any_of(staging_->entries.cbegin(), staging_->entries.cend(), [&clean](const Staging::Entry& entry) {
        return entry.kind == Staging::Entry::Kind::Removed && entry.original == clean;
    });
}

// The staging folder for a file on device: the one made for the device, or (beside,
// or none made yet) a new one in the file's own folder, which is on its file system.
int TreeWriter::StagingFolderFor(const QString& clean, quint64 device, bool beside)
{
    for (std::size_t at = 0; !beside && at < staging_->folders.size(); ++at) {
        if (staging_->folders[at].device == device)
            return static_cast<int>(at);
    }
    QByteArray pattern = QFile::encodeName(QFileInfo(clean).path() + QLatin1Char('/')) + kStagingPrefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        const int code = errno;
        Fail(TreeDeleteFailed(clean, code), code);
        return -1;
    }
    Staging::Folder folder;
    folder.path = QFile::decodeName(pattern);
    folder.fd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (folder.fd < 0 || ::fstat(folder.fd, &info) != 0) {
        const int code = errno;
        if (folder.fd >= 0)
            ::close(folder.fd);
        ::rmdir(pattern.constData());
        Fail(TreeDeleteFailed(clean, code), code);
        return -1;
    }
    folder.device = static_cast<quint64>(info.st_dev);
    folder.inode = static_cast<quint64>(info.st_ino);
    staging_->folders.push_back(folder);
    return static_cast<int>(staging_->folders.size() - 1);
}

// Moves the file into a staging folder or (keep: a file about to be replaced) puts a
// second name for it there.
bool TreeWriter::StageFile(const QString& clean, bool keep)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(clean).constData(), &info) != 0)
        return Fail(TreeDeleteFailed(clean, errno), errno);
    if (S_ISDIR(info.st_mode))
        return Fail(TreeDeleteFailed(clean, EISDIR), EISDIR);
    for (const bool beside : {false, true}) {
        const int at = StagingFolderFor(clean, static_cast<quint64>(info.st_dev), beside);
        if (at < 0)
            return false;
        const std::size_t folder = static_cast<std::size_t>(at);
        const QByteArray name = QByteArray::number(static_cast<qulonglong>(staging_->entries.size() + 1));
        const int code =
            keep ? (::linkat(AT_FDCWD, QFile::encodeName(clean).constData(), staging_->folders[folder].fd,
                             name.constData(), 0)
                            == 0
                        ? 0
                        : errno)
                 : RenameWithoutReplacing(AT_FDCWD, QFile::encodeName(clean), staging_->folders[folder].fd, name);
        if (code == 0) {
            using Kind = Staging::Entry::Kind;
            staging_->entries.push_back({clean, folder, name, keep ? Kind::Replaced : Kind::Removed});
            return true;
        }
        // Another file system under the same device number (a bind mount): one beside it.
        if (code != EXDEV || beside)
            return Fail(TreeDeleteFailed(clean, code), code);
    }
    return false;
}

bool TreeWriter::MarkFolder(const QString& clean)
{
    if (staging_->marked.contains(clean) || staging_->IsStagingFolder(clean))
        return Fail(TreeFolderFailed(clean, ENOENT), ENOENT);
    struct stat info {};
    if (::lstat(QFile::encodeName(clean).constData(), &info) != 0)
        return Fail(TreeFolderFailed(clean, errno), errno);
    if (!S_ISDIR(info.st_mode))
        return Fail(TreeFolderFailed(clean, ENOTDIR), ENOTDIR);
    const std::optional<QStringList> names = TreeFolderNames(clean);
    if (!names)
        return Fail(TreeFolderFailed(clean, errno), errno);
    for (const QString& name : *names) {
        const QString inside = clean + QLatin1Char('/') + name;
        if (!staging_->marked.contains(inside) && !staging_->IsStagingFolder(inside))
            return Fail(TreeFolderFailed(clean, ENOTEMPTY), ENOTEMPTY);
    }
    staging_->marked << clean;
    return true;
}

QStringList TreeWriter::CommitStaged()
{
    QStringList failed;
    if (!staging_)
        return failed;
    const std::unique_ptr<Staging> staging = std::move(staging_);
    for (const Staging::Entry& entry : staging->entries) {
        if (entry.kind != Staging::Entry::Kind::Removed && entry.kind != Staging::Entry::Kind::Replaced)
            continue;
        if (::unlinkat(staging->folders[entry.folder].fd, entry.name.constData(), 0) != 0)
            failed << TreeDeleteFailed(entry.original, errno);
    }
    staging->RemoveFolders();
    // The folders marked went after what was in them: innermost first, as marked.
    for (const QString& folder : std::as_const(staging->marked)) {
        if (!RemoveFolder(folder))
            failed << error_;
    }
    return failed;
}

// One thing the staging did, undone: a file moved back (never over one that took its
// place), a replaced file's old content back over the new, a file or folder made taken
// away (as far as it can be: what others put in it stays). False when a file removed
// could not go back.
bool TreeWriter::PutBack(const Staging& staging, std::size_t at)
{
    const Staging::Entry& entry = staging.entries[at];
    using Kind = Staging::Entry::Kind;
    const QByteArray original = QFile::encodeName(entry.original);
    if (entry.kind == Kind::Made || entry.kind == Kind::MadeFolder) {
        if (Check(entry.original, false))
            entry.kind == Kind::Made ? ::unlink(original.constData()) : ::rmdir(original.constData());
        return true;
    }
    const int folder = staging.folders[entry.folder].fd;
    const bool back = Check(entry.original, false)
                      && (entry.kind == Kind::Replaced
                              ? ::renameat(folder, entry.name.constData(), AT_FDCWD, original.constData()) == 0
                              : RenameWithoutReplacing(folder, entry.name, AT_FDCWD, original) == 0);
    if (!back)
        ::unlinkat(folder, entry.name.constData(), 0);
    return back;
}

QStringList TreeWriter::PutBackStaged()
{
    QStringList lost;
    if (!staging_)
        return lost;
    const std::unique_ptr<Staging> staging = std::move(staging_);
    for (std::size_t at = staging->entries.size(); at-- > 0;) {
        if (!PutBack(*staging, at))
            lost << staging->entries[at].original;
    }
    staging->RemoveFolders();
    return lost;
}

}  // namespace qm
