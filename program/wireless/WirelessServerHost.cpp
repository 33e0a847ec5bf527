#include "program/wireless/WirelessServerHost.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr qint64 kServerRecordLimit = 64 * 1024;

bool ServerProcessLives(qint64 pid)
{
    // Only one process: a number that does not fit a process id could name a group or
    // every process once narrowed.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    return errno == EPERM;
}

// What tells a process apart from a later one given the same id: its start time (clock
// ticks after boot) and its executable. Empty texts where they cannot be read (a
// process gone, or another user's executable).
struct ServerProcessIdentity {
    QString start;
    QString executable;
};

// A process of this user's: another user's is never this program's server, and its
// executable cannot be read.
bool OwnProcess(qint64 pid)
{
    struct stat st {};
    return ::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &st) == 0 && st.st_uid == ::getuid();
}

ServerProcessIdentity ServerIdentityOf(qint64 pid)
{
    ServerProcessIdentity identity;
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || !OwnProcess(pid))
        return identity;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.read(4096);
        // The name in parentheses may hold spaces; the fields after it start with the
        // state (field 3), so the start time (field 22) is the twentieth.
        const qsizetype close = text.lastIndexOf(')');
        if (close >= 0) {
            const QList<QByteArray> fields = text.mid(close + 2).split(' ');
            if (fields.size() > 19)
                identity.start = QString::fromLatin1(fields.at(19));
        }
    }
    identity.executable = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return identity;
}

// A folder of this user's own that no one else can write to: a real folder, not a link,
// owned by the user, without write permission for group or others.
bool OwnFolder(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The record folder and the two folders above it that the program makes, each the
// user's own; made private where missing.
bool OwnRecordFolder(const QString& base, bool make)
{
    if (!OwnFolder(base))
        return false;
    QString path = base;
    for (const char* part : {"quillmark", "wireless"}) {
        path += QLatin1Char('/') + QLatin1String(part);
        if (make && ::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (!OwnFolder(path))
            return false;
    }
    return true;
}

// The record's bytes, read only from a regular file of the user's with one link that no
// one else can write, opened without following a link and never blocking; none otherwise.
std::optional<QByteArray> ReadOwnRecord(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && st.st_nlink == 1
        && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && st.st_size <= kServerRecordLimit) {
        QByteArray read(static_cast<qsizetype>(st.st_size), '\0');
        const ssize_t n = ::read(fd, read.data(), static_cast<size_t>(read.size()));
        if (n == static_cast<ssize_t>(read.size()))
            bytes = read;
    }
    ::close(fd);
    return bytes;
}

// The user's runtime folder, else the user's cache folder: never a folder others can
// write to, where anyone could leave a record naming a process to be signalled.
QString RecordBase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (OwnFolder(runtime))
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

}  // namespace

QString RuntimeServerHost::RecordFolder()
{
    return RecordBase() + QStringLiteral("/quillmark/wireless");
}

QString RuntimeServerHost::KindName(WirelessServerKind kind)
{
    return kind == WirelessServerKind::kBridgematePro ? QStringLiteral("bridgematepro") : QStringLiteral("bridgepad");
}

QString RuntimeServerHost::RecordPath(WirelessServerKind kind)
{
    return RecordFolder() + QLatin1Char('/') + KindName(kind) + QStringLiteral(".json");
}

bool RuntimeServerHost::CaptionMatches(WirelessServerKind kind, const QString& caption)
{
    if (kind == WirelessServerKind::kBridgematePro)
        return caption.startsWith(QStringLiteral("Bridgemate\u00AE Control Software"));
    return caption.endsWith(QStringLiteral("(BridgePad UI)"));
}

void RuntimeServerHost::WriteRecord(WirelessServerKind kind, qint64 pid, const QString& caption)
{
    const QString base = RecordBase();
    QDir().mkpath(base);
    if (!OwnRecordFolder(base, true))
        throw Error::User(
            QStringLiteral("RuntimeServerHost"),
            QStringLiteral("The folder for the server's record is not the user's own: ") + RecordFolder());
    QJsonObject record;
    record.insert(QStringLiteral("pid"), pid);
    record.insert(QStringLiteral("caption"), caption);
    const ServerProcessIdentity identity = ServerIdentityOf(pid);
    record.insert(QStringLiteral("start"), identity.start);
    record.insert(QStringLiteral("executable"), identity.executable);
    WriteFileAtomically(RecordPath(kind), QJsonDocument(record).toJson(QJsonDocument::Compact));
}

std::optional<qint64> RuntimeServerHost::LivingPid(WirelessServerKind kind, QString* caption)
{
    // Only a record in the user's own folder, in a file of the user's, is believed.
    if (!OwnRecordFolder(RecordBase(), false))
        return std::nullopt;
    const QString path = RecordPath(kind);
    const std::optional<QByteArray> bytes = ReadOwnRecord(path);
    if (!bytes)
        return std::nullopt;
    const QJsonObject record = QJsonDocument::fromJson(*bytes).object();
    const qint64 pid = record.value(QStringLiteral("pid")).toInteger(0);
    // A record counts only while its process is the one that wrote it: a crashed
    // server's id may since have gone to an unrelated process. The process is the user's,
    // started at the time the record gives, running the program it names.
    const QString start = record.value(QStringLiteral("start")).toString();
    const QString executable = record.value(QStringLiteral("executable")).toString();
    const ServerProcessIdentity identity = ServerIdentityOf(pid);
    if (!ServerProcessLives(pid) || start.isEmpty() || executable.isEmpty() || identity.start != start
        || identity.executable != executable) {
        ::unlink(QFile::encodeName(path).constData());
        return std::nullopt;
    }
    if (caption)
        *caption = record.value(QStringLiteral("caption")).toString();
    return pid;
}

std::optional<QString> RuntimeServerHost::Find(WirelessServerKind kind)
{
    QString caption;
    if (!LivingPid(kind, &caption) || !CaptionMatches(kind, caption))
        return std::nullopt;
    return caption;
}

void RuntimeServerHost::Close(WirelessServerKind kind)
{
    QString caption;
    if (const std::optional<qint64> pid = LivingPid(kind, &caption); pid && CaptionMatches(kind, caption))
        ::kill(static_cast<pid_t>(*pid), SIGTERM);
}

bool RuntimeServerHost::Start(const QString& program, const QStringList& arguments)
{
    return launcher_.start(program, arguments, QString());
}

}  // namespace qm
