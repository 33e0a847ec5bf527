// The record a running wireless server leaves under the runtime folder: its process
// id and window caption, as JSON. A server is only found when the record names one
// living process; the same record is what closing the server signals.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Files.h"
#include "platform/Interaction.h"
#include "program/wireless/WirelessServerHost.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>
#include <sys/types.h>

namespace qm::fuzz {
namespace {

// Starts nothing: the target only looks for a server.
class ServerrecordLauncher : public ProcessLauncher {
public:
    bool start(const QString&, const QStringList&, const QString&, qint64*) override { return false; }
};

}  // namespace

int FuzzServerRecord(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        qputenv("XDG_RUNTIME_DIR", ScratchPath(QStringLiteral("runtime")).toUtf8());
        const QByteArray record = Bytes(data, size);
        ServerrecordLauncher launcher;
        RuntimeServerHost host(launcher);
        for (WirelessServerKind kind : {WirelessServerKind::kBridgematePro, WirelessServerKind::kBridgepad}) {
            QDir().mkpath(RuntimeServerHost::RecordFolder());
            WriteFileAtomically(RuntimeServerHost::RecordPath(kind), record);
            if (!host.Find(kind))
                continue;
            const qint64 pid = QJsonDocument::fromJson(record).object().value(QStringLiteral("pid")).toInteger(0);
            Require(pid > 0 && pid <= std::numeric_limits<pid_t>::max(),
                    "a server record found whose number is no single process");
        }
    });
}

}  // namespace qm::fuzz
