#include "platform/TreeWriter.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

}  // namespace

QString LinkRefusedText(const QString& link)
{
    return QStringLiteral("Refused to write through the symbolic link ") + link;
}

TreeWriter::TreeWriter(QString home) : home_(QDir::cleanPath(home.isEmpty() ? QDir::homePath() : home)) {}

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
    if (!file_->commit())
        return writer_->Fail(QStringLiteral("Write fail on file ") + path_, EIO);
    if (!existed_)
        writer_->made_ << path_;
    return true;
}

bool TreeWriter::WriteFile(const QString& path, const QByteArray& data, mode_t mode)
{
    std::optional<StagedFile> staged = Stage(path);
    if (!staged)
        return false;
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
    return ::unlink(QFile::encodeName(clean).constData()) == 0
           || Fail(QStringLiteral("Cannot delete %1: %2").arg(clean, QString::fromLocal8Bit(strerror(errno))), errno);
}

bool TreeWriter::RemoveFolder(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, false))
        return false;
    return ::rmdir(QFile::encodeName(clean).constData()) == 0
           || Fail(QStringLiteral("Cannot remove folder %1: %2").arg(clean, QString::fromLocal8Bit(strerror(errno))),
                   errno);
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

}  // namespace qm
