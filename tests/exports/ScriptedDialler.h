#pragma once
// A dialler with connections and locations of the test's making: each Dial takes the
// next scripted failure (none left: it connects) and every call is recorded.

#include "platform/Error.h"
#include "program/exports/Dialler.h"

#include <deque>

namespace qm {

class ScriptedDialler : public Dialler {
public:
    QStringList ConnectionNames() override { return names; }
    void setConnection(const QString& name) override { connection = name; }
    QString Connection() const override { return connection; }
    QString ConnectionUserName() override { return userName; }
    qint32 Location() const override { return location; }
    void setLocation(qint32 id) override { location = id; }
    std::vector<DialLocation> ListLocations() override { return locations; }
    void Dial(DiallerStatus* status) override
    {
        dialled.push_back(connection + QStringLiteral("@") + QString::number(location));
        if (status)
            status->StatusChange(QStringLiteral("Connecting to ") + connection);
        if (!failures.empty()) {
            const Error failure = failures.front();
            failures.pop_front();
            throw failure;
        }
    }
    void HangUp() override { ++hangUps; }

    QStringList names;
    std::vector<DialLocation> locations;
    QString connection;
    QString userName;
    qint32 location = 0;
    std::deque<Error> failures;
    QStringList dialled;  // "connection@location" per Dial
    int hangUps = 0;
};

}  // namespace qm
