#include "program/wireless/WirelessServerHost.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/types.h>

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

ServerProcessIdentity ServerIdentityOf(qint64 pid)
{
    ServerProcessIdentity identity;
    if (pid <= 0)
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

}  // namespace

QString RuntimeServerHost::RecordFolder()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime + QStringLiteral("/quillmark/wireless");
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
    QDir().mkpath(RecordFolder());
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
    const QString path = RecordPath(kind);
    if (!QFile::exists(path))
        return std::nullopt;
    QJsonObject record;
    try {
        record = QJsonDocument::fromJson(ReadWholeFile(path, kServerRecordLimit)).object();
    } catch (const Error&) {
        return std::nullopt;
    }
    const qint64 pid = record.value(QStringLiteral("pid")).toInteger(0);
    // A record counts only while its process is the one that wrote it: a crashed
    // server's id may since have gone to an unrelated process.
    const QString start = record.value(QStringLiteral("start")).toString();
    const ServerProcessIdentity identity = ServerIdentityOf(pid);
    if (!ServerProcessLives(pid) || start.isEmpty() || identity.start != start
        || identity.executable != record.value(QStringLiteral("executable")).toString()) {
        QFile::remove(path);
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
