#include "program/mainwindow/RunLock.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr qint64 kRunRecordLimit = 4096;

QString FirstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine(256)).trimmed();
}

QString BootId()
{
    return FirstLineOf(QStringLiteral("/proc/sys/kernel/random/boot_id"));
}

// Field 22 of the process's stat line: its start in clock ticks after boot. The name in
// parentheses may hold spaces, so the fields are counted from its closing parenthesis.
QString StartTicksOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = stat.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return QString();
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

bool ProcessLives(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

RunLock::RunLock(const QString& folder) : folder_(folder) {}

RunLock::~RunLock()
{
    if (Held())
        QFile::remove(RecordPath());
    Release();
}

QString RunLock::LockPath() const
{
    return QDir(folder_).filePath(QStringLiteral("quillmark.lock"));
}

QString RunLock::RecordPath() const
{
    return QDir(folder_).filePath(QStringLiteral("quillmark.run"));
}

RunLock::Holder RunLock::ThisProcess(const QDateTime& now)
{
    Holder me;
    me.pid = static_cast<qint64>(::getpid());
    me.bootId = BootId();
    me.startTicks = StartTicksOf(me.pid);
    me.started = now;
    return me;
}

bool RunLock::StillRunning(const Holder& holder)
{
    if (!ProcessLives(holder.pid) || holder.bootId.isEmpty() || holder.startTicks.isEmpty())
        return false;
    return holder.bootId == BootId() && holder.startTicks == StartTicksOf(holder.pid);
}

bool RunLock::ReadRecord(Holder& holder) const
{
    if (!QFileInfo(RecordPath()).isFile())
        return false;
    QJsonObject record;
    try {
        record = QJsonDocument::fromJson(ReadWholeFile(RecordPath(), kRunRecordLimit)).object();
    } catch (const Error&) {
        // A record that cannot be read still says that a run never closed.
        return true;
    }
    holder.pid = record.value(QStringLiteral("pid")).toInteger(0);
    holder.bootId = record.value(QStringLiteral("boot")).toString();
    holder.startTicks = record.value(QStringLiteral("start")).toString();
    holder.started = QDateTime::fromString(record.value(QStringLiteral("started")).toString(), Qt::ISODate);
    return true;
}

RunLock::Outcome RunLock::Take(const QDateTime& now)
{
    if (Held())
        return Outcome::Taken;
    if (!QDir().mkpath(folder_)) {
        reason_ = QStringLiteral("The folder cannot be made.");
        return Outcome::Unavailable;
    }
    const QByteArray path = QFile::encodeName(LockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        reason_ = QString::fromLocal8Bit(std::strerror(errno));
        return Outcome::Unavailable;
    }
    Holder last;
    // An earlier version kept its record in the lock file itself and removed the file
    // when it closed: one left with a record is a run of it that never closed.
    const bool earlierVersionLeft = QFileInfo(LockPath()).size() > 0;
    const bool recorded = ReadRecord(last) || earlierVersionLeft;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Where the file system keeps no such locks, the record alone tells a run
        // still going from one that has gone.
        if (error == EWOULDBLOCK || (recorded && StillRunning(last))) {
            ::close(fd);
            other_ = last;
            return Outcome::HeldElsewhere;
        }
    }
    fd_ = fd;
    if (earlierVersionLeft && ::ftruncate(fd, 0) != 0)
        reason_ = QString::fromLocal8Bit(std::strerror(errno));
    const Holder me = ThisProcess(now);
    QJsonObject record;
    record.insert(QStringLiteral("pid"), me.pid);
    record.insert(QStringLiteral("boot"), me.bootId);
    record.insert(QStringLiteral("start"), me.startTicks);
    record.insert(QStringLiteral("started"), me.started.toString(Qt::ISODate));
    try {
        WriteFileAtomically(RecordPath(), QJsonDocument(record).toJson(QJsonDocument::Compact));
    } catch (const Error& e) {
        // Without its record a crash of this run could not be told at the next start.
        Release();
        reason_ = e.description();
        return Outcome::Unavailable;
    }
    if (!recorded)
        return Outcome::Taken;
    other_ = last;
    return Outcome::TakenAfterCrash;
}

void RunLock::Release()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace qm
