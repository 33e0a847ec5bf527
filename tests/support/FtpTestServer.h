#pragma once
// The Python FTP test server (tests/support/ftp_test_server.py, Debian's python3 with
// its FTP server package) in one of its modes on 127.0.0.1, started for the test and
// stopped when the object goes. A test program using it defines QM_FTP_TEST_SERVER as
// the script's path.
//
//   FtpTestServer server(QStringLiteral("standard"));
//   client.setPort(server.port());   // 0: the server did not start

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

namespace qm {

inline const char kWriterPassword[] = "writer-pw-7781";
inline const char kReaderPassword[] = "reader-pw-7781";

class FtpTestServer {
public:
    // Starts the server in a mode over a fresh root folder; "refuse" refuses to
    // store a file named refusedName.
    explicit FtpTestServer(const QString& mode, const QString& refusedName = QString())
    {
        // The system's python3: the first one on PATH may not see the Debian FTP package.
        QStringList arguments{QStringLiteral(QM_FTP_TEST_SERVER), mode, root_.path()};
        if (!refusedName.isEmpty())
            arguments << refusedName;
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!process_.waitForStarted(10000))
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(15000)) {
        }
        bool ok = false;
        const uint port = QString::fromLatin1(process_.readLine()).trimmed().toUInt(&ok);
        if (ok && port > 0 && port < 65536)
            port_ = static_cast<std::uint16_t>(port);
    }
    ~FtpTestServer()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    std::uint16_t port() const { return port_; }
    QString root() const { return root_.path(); }
    QString errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

private:
    QTemporaryDir root_;
    QProcess process_;
    std::uint16_t port_ = 0;
};

}  // namespace qm
