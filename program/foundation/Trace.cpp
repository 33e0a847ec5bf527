#include "program/foundation/Trace.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/foundation/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

const QString kTraceName = QStringLiteral("Quillmark.txt");
const QString kArchivePattern = QStringLiteral("Quillmark Archive *.txt");
constexpr int kArchiveDays = 14;

// Writes all of bytes to fd: one write, more only when the system takes part of it.
bool WriteTraceBytes(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Copies the old trace, piece by piece, after an empty line and "Trace file restarted";
// true only when all of it reached the archive.
bool AppendTraceToArchive(const QString& trace, const QString& archive)
{
    QFile in(trace);
    QFile out(archive);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray marker = "\r\nTrace file restarted\r\n";
    if (out.write(marker) != marker.size())
        return false;
    char last = '\n';
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(64 * 1024);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        last = chunk.back();
    }
    if (last != '\n' && last != '\r' && out.write("\r\n", 2) != 2)
        return false;
    return in.error() == QFileDevice::NoError && out.flush();
}

}  // namespace

Trace::Trace(QString folder, const Clock& clock)
    : folder_(std::move(folder)), encodedPath_(QFile::encodeName(JoinPath(folder_, kTraceName))), clock_(clock)
{}

Trace::Trace(const FolderMap& folders, const Clock& clock) : Trace(folders.path(Folder::Diagnostics), clock) {}

Trace::~Trace()
{
    CloseFile();
}

QString Trace::filePath() const
{
    return JoinPath(folder_, kTraceName);
}

void Trace::TraceLine(const QString& text) const
{
    if (folder_.isEmpty())
        return;
    const qint64 second = EpochSecond();
    const QString line = LineTime(second) + QStringLiteral(": ") + text;
    AppendLine(cp1252::Encode(line) + "\r\n", second);
}

void Trace::TraceBareLine(const QString& text) const
{
    if (folder_.isEmpty())
        return;
    AppendLine(cp1252::Encode(text) + "\r\n", EpochSecond());
}

qint64 Trace::EpochSecond() const
{
    const qint64 ms = clock_.epochMs();
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

QString Trace::LineTime(qint64 second) const
{
    QMutexLocker lock(&lineTimeMutex_);
    if (second != lineTimeSecond_ || !lineTimeValid_) {
        const QDateTime now = clock_.now();
        lineTime_ = DateTimeText(now, QStringLiteral("HH:mm:ss"));
        lineTimeSecond_ = second;
        lineTimeValid_ = now.time().isValid();
    }
    return lineTime_;
}

void Trace::AppendLine(const QByteArray& bytes, qint64 second) const
{
    QMutexLocker lock(&fileMutex_);
    // Once a second the open file is compared with the one the folder names: removed or
    // moved away since (a file of the same name made anew counts as moved), it is done
    // with. A line costs one write; the comparison costs a look-up of the path.
    if (fd_ >= 0 && second != fileCheckedSecond_) {
        struct stat named {};
        if (::stat(encodedPath_.constData(), &named) != 0 || static_cast<quint64>(named.st_ino) != fileInode_
            || static_cast<quint64>(named.st_dev) != fileDevice_)
            CloseFile();
        fileCheckedSecond_ = second;
    }
    if (fd_ < 0) {
        const int fd = ::open(encodedPath_.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;  // no folder, no right to write: no trace
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            ::close(fd);
            return;
        }
        fd_ = fd;
        fileDevice_ = static_cast<quint64>(opened.st_dev);
        fileInode_ = static_cast<quint64>(opened.st_ino);
        fileCheckedSecond_ = second;
    }
    if (!WriteTraceBytes(fd_, bytes))
        CloseFile();  // the line is lost; the next one opens the file anew
}

void Trace::CloseFile() const
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void Trace::RestartTraceFile() const
{
    if (folder_.isEmpty())
        return;
    {
        QMutexLocker lock(&fileMutex_);
        CloseFile();  // the next line starts the new trace
    }
    try {
        CreateHierarchy(folder_, true, false);
    } catch (const Error&) {
    }
    const QString trace = filePath();
    if (!FileExists(trace))
        return;

    const QDate written = QFileInfo(trace).lastModified().date();
    const QString archive =
        JoinPath(folder_, QString(kArchivePattern).replace(u'*', DateText(written, QStringLiteral("ddMMyyyy"))));
    archived_ = archive;
    if (!FileExists(archive)) {
        QFile::rename(trace, archive);
        return;
    }

    // The program already ran on that date: add this trace to the end of its archive.
    if (AppendTraceToArchive(trace, archive))
        QFile::remove(trace);
}

void Trace::RemoveOldArchives() const
{
    if (!archived_)
        return;
    const QString kept = QFileInfo(*archived_).fileName();
    archived_.reset();
    try {
        DeleteOldFiles(folder_, kArchivePattern, kArchiveDays, clock_.now(), kept);
    } catch (const Error&) {
    }
}

void DeleteOldFiles(const QString& folder, const QString& pattern, int days, const QDateTime& now, const QString& kept)
{
    const QDateTime cutoff = now.addDays(-days);
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({pattern}, QDir::Files | QDir::NoDotAndDotDot);
    QStringList old;
    for (const QFileInfo& info : files) {
        const QDateTime modified = info.lastModified();
        if (!modified.isValid())
            throw Error(err::PathFileAccessError, QStringLiteral("DeleteOldFiles"),
                        QStringLiteral("Cannot read the date of %1").arg(info.filePath()));
        if (modified < cutoff && info.fileName() != kept)
            old << JoinPath(folder, info.fileName());
    }
    for (const QString& path : old)
        QFile::remove(path);
}

}  // namespace qm
