#pragma once
// The mail test server (tests/exports/smtp_test_server.py on Debian's python3 with
// aiosmtpd) in one of its modes on 127.0.0.1, started for the test and stopped when
// the object goes: what it received is read back from its folder.

#include "program/exports/SmtpSender.h"
#include "tests/support/ScriptTestServer.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>

namespace qm {

inline const char kSmtpTestUser[] = "club";
inline const char kSmtpTestPassword[] = "mail-pw-5521";

class SmtpTestServer : public ScriptTestServer {
public:
    explicit SmtpTestServer(const QString& mode) : ScriptTestServer(QStringLiteral(QM_SMTP_TEST_SERVER), mode) {}

    QString address() const { return QStringLiteral("127.0.0.1:") + QString::number(port()); }
    // The verbs received, in order.
    QStringList commands() const { return Read(QStringLiteral("commands.log")).split(u'\n', Qt::SkipEmptyParts); }
    QByteArray message(int n) const { return ReadBytes(QStringLiteral("message-%1.eml").arg(n)); }
    QStringList envelope(int n) const
    {
        return Read(QStringLiteral("envelope-%1.txt").arg(n)).split(u'\n', Qt::SkipEmptyParts);
    }
    // A sender that trusts the server's certificate.
    static void Trust(SmtpSender& sender)
    {
        sender.extraCertificates = QSslCertificate::fromPath(QStringLiteral(QM_SMTP_TEST_CERT));
    }

private:
    QByteArray ReadBytes(const QString& name) const
    {
        QFile file(QDir(root()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Read(const QString& name) const { return QString::fromUtf8(ReadBytes(name)); }
};

}  // namespace qm
