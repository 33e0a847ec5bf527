#pragma once
// A membership gateway over a fresh test home: the settings, the trace, the data
// folder, and a gateway in database mode with members added by name.

#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"
#include "platform/Files.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

namespace qm {

class MembersTest : public ::testing::Test {
protected:
    TestContext t;
    Trace trace{t.root() + QStringLiteral("/trace"), t.clock};
    Registry registry{t.app->folders(), t.settings, &trace};

    MembersTest() { QDir().mkpath(trace.folder()); }

    QString DataFolder() const { return t.root() + QStringLiteral("/data"); }
    std::unique_ptr<Membership> Start(bool noClubDatabase, const QString& folder = QString())
    {
        return std::make_unique<Membership>(registry, trace, folder.isEmpty() ? DataFolder() : folder, noClubDatabase);
    }
    QString TraceText() const
    {
        QFile f(trace.filePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A member from "First [Middle] Last".
    static qint32 Add(Membership& m, const QString& first, const QString& middle, const QString& last)
    {
        return m.AddNewMember(first, middle, last, -1.0);
    }
};

}  // namespace qm
