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
#include <QTime>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace qm {

namespace {

const QString kTraceName = QStringLiteral("Quillmark.txt");
const QString kArchivePattern = QStringLiteral("Quillmark Archive *.txt");
constexpr int kArchiveDays = 14;

// Appends bytes to a file, creating it; false when it cannot be opened or written.
// Plain system calls: a line costs one open, one write and one close, no file object.
bool AppendTraceBytes(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    ::close(fd);
    return written == bytes.size();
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

QString Trace::filePath() const
{
    return JoinPath(folder_, kTraceName);
}

void Trace::TraceLine(const QString& text) const
{
    if (folder_.isEmpty())
        return;
    const QString line = LineTime() + QStringLiteral(": ") + text;
    AppendTraceBytes(encodedPath_, cp1252::Encode(line) + "\r\n");
}

QString Trace::LineTime() const
{
    const QDateTime now = clock_.now();
    const QString format = QStringLiteral("HH:mm:ss");
    const QTime time = now.time();
    if (!time.isValid())
        return DateTimeText(now, format);
    const int second = time.msecsSinceStartOfDay() / 1000;
    QMutexLocker lock(&lineTimeMutex_);
    if (second != lineTimeSecond_) {
        lineTime_ = DateTimeText(now, format);
        lineTimeSecond_ = second;
    }
    return lineTime_;
}

void Trace::TraceBareLine(const QString& text) const
{
    if (folder_.isEmpty())
        return;
    AppendTraceBytes(encodedPath_, cp1252::Encode(text) + "\r\n");
}

void Trace::RestartTraceFile() const
{
    if (folder_.isEmpty())
        return;
    try {
        CreateHierarchy(folder_, true, false);
    } catch (const Error&) {
    }
    const QString trace = filePath();
    if (!FileExists(trace))
        return;
    try {
        DeleteOldFiles(folder_, kArchivePattern, kArchiveDays, clock_.now());
    } catch (const Error&) {
    }

    const QDate written = QFileInfo(trace).lastModified().date();
    const QString archive =
        JoinPath(folder_, QString(kArchivePattern).replace(u'*', DateText(written, QStringLiteral("ddMMyyyy"))));
    if (!FileExists(archive)) {
        QFile::rename(trace, archive);
        return;
    }

    // The program already ran on that date: add this trace to the end of its archive.
    if (AppendTraceToArchive(trace, archive))
        QFile::remove(trace);
}

void DeleteOldFiles(const QString& folder, const QString& pattern, int days, const QDateTime& now)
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
        if (modified < cutoff)
            old << JoinPath(folder, info.fileName());
    }
    for (const QString& path : old)
        QFile::remove(path);
}

}  // namespace qm
