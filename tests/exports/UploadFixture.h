#pragma once
// The upload's settings for a test: the "LAN" connection pointing at a test FTP
// server on 127.0.0.1, its passwords in an in-memory keyring, and a report's files.

#include "program/exports/UploadController.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/MemorySecretBackend.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <memory>

namespace qm {

class UploadFixture {
public:
    UploadFixture() : credentials(t.app->folders(), t.settings, std::make_unique<MemorySecretBackend>(secrets)) {}

    const QString lanKey = kProgramKey + QStringLiteral("\\Connections\\LAN");

    // "LAN" as the last used connection, with the server's address and log-in.
    void StoreLan(const QString& user, const QString& password, const QString& folder = QStringLiteral("www"))
    {
        SetTypeSettingString(registry, CompType{}, QStringLiteral("Last Used Connection"), QStringLiteral("LAN"));
        registry.SetRegString(Hive::CurrentUser, lanKey, QStringLiteral("FTP Target"), QStringLiteral("127.0.0.1"));
        registry.SetRegString(Hive::CurrentUser, lanKey, QStringLiteral("FTP User Name"), user);
        registry.SetRegString(Hive::CurrentUser, lanKey, QStringLiteral("FTP Remote Folder"), folder);
        credentials.SetCredential(lanKey, QStringLiteral("FTP Password"), password);
    }

    // The HTML report's page, its board details page and the results file's copy.
    QStringList ReportFiles()
    {
        QDir(t.root()).mkpath(QStringLiteral("html"));
        QStringList files;
        const char* const names[] = {"Club.htm", "Club_boards.htm", "Club.prs"};
        for (const char* name : names) {
            const QString path = t.root() + QStringLiteral("/html/") + QLatin1String(name);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(Content(name));
            files << path;
        }
        return files;
    }
    static QByteArray Content(const char* name)
    {
        QByteArray bytes = QByteArray("<html>") + name + "</html>\r\n";
        for (int i = 0; i < 256; ++i)
            bytes.append(static_cast<char>(i));
        return bytes;
    }
    static QByteArray Arrived(const FtpTestServer& server, const QString& name)
    {
        QFile file(QDir(server.root()).filePath(QStringLiteral("www/") + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TestContext t;
    Registry registry{t.app->folders(), t.settings};
    std::map<QString, QString> secrets;
    CredentialStore credentials;
    NoDialler dialler;
};

}  // namespace qm
