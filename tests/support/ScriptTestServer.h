#pragma once
// A test server written in Python, run with the system's python3 (the first one on
// PATH may not see Debian's packages) as
//     python3 SCRIPT MODE ROOT [EXTRA...]
// over a fresh root folder: it prints its port on 127.0.0.1 on its first line and
// serves until the object goes.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

namespace qm {

class ScriptTestServer {
public:
    ScriptTestServer(const QString& script, const QString& mode, const QStringList& extra = {})
    {
        process_.start(QStringLiteral("/usr/bin/python3"), QStringList{script, mode, root_.path()} + extra);
        if (!process_.waitForStarted(10000))
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(15000)) {
        }
        bool ok = false;
        const uint port = QString::fromLatin1(process_.readLine()).trimmed().toUInt(&ok);
        if (ok && port > 0 && port < 65536)
            port_ = static_cast<std::uint16_t>(port);
    }
    ~ScriptTestServer()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    ScriptTestServer(const ScriptTestServer&) = delete;
    ScriptTestServer& operator=(const ScriptTestServer&) = delete;

    // 0 when the server did not start.
    std::uint16_t port() const { return port_; }
    QString root() const { return root_.path(); }
    QString errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

private:
    QTemporaryDir root_;
    QProcess process_;
    std::uint16_t port_ = 0;
};

}  // namespace qm
