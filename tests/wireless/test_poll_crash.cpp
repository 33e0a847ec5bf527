// The poll over a real wireless database with either side killed (SIGKILL) at chosen
// moments and started again: the program from its autosave, reconnected as the file
// asks, the tables from where they got to. Nothing is lost and nothing doubled: each
// board's lines are those of the same evening without kills, and the database is sound.
// Both sides are programs of their own (wireless_crash_poller); each kills itself at a
// hand-over (after so many rows handed to the event, before their marks; after a
// tick that changed the event, before the autosave; after so many commits), so the
// moments are chosen, not timed.
#include "tests/support/TestContext.h"
#include "wirelessdb/FolderVfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace qm {
namespace {

struct Ended {
    bool killed = false;
    int exitCode = -1;
    QString output;
};

class PollCrashTest : public ::testing::Test {
protected:
    // A program of the evening in the folder, started; its process.
    std::unique_ptr<QProcess> Launch(const QString& dir, const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Whatever a killed program leaves in its temporary folder goes with the test's.
        QDir().mkpath(t.root() + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("TMPDIR"), t.root() + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(QM_CRASH_POLLER), QStringList{arguments.value(0), dir} + arguments.mid(1));
        return process;
    }
    static Ended Finish(QProcess& process)
    {
        Ended e;
        if (!process.waitForFinished(300000))
            process.kill();
        process.waitForFinished();
        e.killed = process.exitStatus() == QProcess::CrashExit;
        e.exitCode = process.exitCode();
        e.output = QString::fromLocal8Bit(process.readAll());
        return e;
    }
    Ended Run(const QString& dir, const QStringList& arguments) { return Finish(*Launch(dir, arguments)); }
    // A run ends by its own kill, or well: no question, no error.
    static void ExpectKilledOrDone(const Ended& e, const char* who)
    {
        EXPECT_TRUE(e.killed || e.exitCode == 0) << who << " exit " << e.exitCode << ": " << e.output.toStdString();
    }
    QString NewEvening(const QString& name)
    {
        const QString dir = t.root() + u'/' + name;
        QDir().mkpath(dir);
        const Ended started = Run(dir, {QStringLiteral("start")});
        EXPECT_EQ(started.exitCode, 0) << started.output.toStdString();
        return dir;
    }
    // Each board's lines in the autosave, one a line.
    std::string Lines(const QString& dir)
    {
        const Ended dumped = Run(dir, {QStringLiteral("dump")});
        EXPECT_EQ(dumped.exitCode, 0) << dumped.output.toStdString();
        QStringList lines = dumped.output.split(u'\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return !line.startsWith(QLatin1String("board ")); });
        return lines.join(u'\n').toStdString();
    }
    // The database after the evening: sound, and every row read.
    static void ExpectSound(const QString& dir)
    {
        QFile note(dir + QStringLiteral("/database"));
        ASSERT_TRUE(note.open(QIODevice::ReadOnly));
        const QString name = QStringLiteral("crash_check");
        {
            // Through the shared folder's gateway, as the program opens it.
            const wdb::GatewayName gateway(QString::fromUtf8(note.readAll()));
            QSqlDatabase db = wdb::AddConnection(name, gateway.path(), QString(), false);
            ASSERT_TRUE(db.open());
            QSqlQuery check(QStringLiteral("PRAGMA integrity_check"), db);
            ASSERT_TRUE(check.next());
            EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
            QSqlQuery unread(QStringLiteral("SELECT COUNT(*) FROM ReceivedData WHERE Processed1 = 0"), db);
            ASSERT_TRUE(unread.next());
            EXPECT_EQ(unread.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The program's kill at its launch: after rows handed to the event, before the
    // autosave, or none, in turn.
    static QStringList PollerKill(int launch, int applied)
    {
        switch (launch % 3) {
        case 0:
            return {QStringLiteral("applied"), QString::number(applied)};
        case 1:
            return {QStringLiteral("before-save")};
        default:
            return {};
        }
    }

    TestContext t;
};

TEST_F(PollCrashTest, EitherSideKilledAndStartedAgainLosesAndDoublesNothing)
{
    const QString reference = NewEvening(QStringLiteral("reference"));
    ASSERT_EQ(Run(reference, {QStringLiteral("write")}).exitCode, 0);
    const Ended polled = Run(reference, {QStringLiteral("poll"), QStringLiteral("drain")});
    ASSERT_EQ(polled.exitCode, 0) << polled.output.toStdString();
    const std::string expected = Lines(reference);
    ASSERT_GE(std::count(expected.begin(), expected.end(), '\n'), 17) << expected;

    // One side after the other: the tables send a few results and die after the fourth
    // commit; the program reads them and dies at its moment; both start again.
    int kills = 0;
    {
        const QString dir = NewEvening(QStringLiteral("turns"));
        bool writerDone = false;
        for (int launch = 0; !writerDone; ++launch) {
            const Ended wrote = Run(dir, {QStringLiteral("write"), QStringLiteral("4")});
            ExpectKilledOrDone(wrote, "writer");
            writerDone = !wrote.killed;
            kills += wrote.killed ? 1 : 0;
            const Ended read = Run(
                dir, QStringList{QStringLiteral("poll"), QStringLiteral("drain")} + PollerKill(launch, launch % 4 + 1));
            ExpectKilledOrDone(read, "poller");
            kills += read.killed ? 1 : 0;
            ASSERT_LT(launch, 40);
        }
        ASSERT_EQ(Run(dir, {QStringLiteral("poll"), QStringLiteral("drain")}).exitCode, 0);
        EXPECT_EQ(Lines(dir), expected);
        ExpectSound(dir);
    }

    // Both at once: each is killed while the other works, and started again at once.
    const QString dir = NewEvening(QStringLiteral("together"));
    std::unique_ptr<QProcess> writer = Launch(dir, {QStringLiteral("write"), QStringLiteral("5")});
    std::unique_ptr<QProcess> poller = Launch(
        dir, {QStringLiteral("poll"), QStringLiteral("until-done"), QStringLiteral("applied"), QStringLiteral("2")});
    int pollerLaunch = 0;
    bool writerDone = false;
    bool pollerDone = false;
    while (!writerDone || !pollerDone) {
        if (!writerDone && writer->waitForFinished(20)) {
            const Ended wrote = Finish(*writer);
            ExpectKilledOrDone(wrote, "writer");
            writerDone = !wrote.killed;
            kills += wrote.killed ? 1 : 0;
            if (!writerDone)
                writer = Launch(dir, {QStringLiteral("write"), QStringLiteral("5")});
        }
        if (!pollerDone && poller->waitForFinished(20)) {
            const Ended read = Finish(*poller);
            ExpectKilledOrDone(read, "poller");
            pollerDone = !read.killed;
            kills += read.killed ? 1 : 0;
            ++pollerLaunch;
            if (!pollerDone)
                poller = Launch(dir, QStringList{QStringLiteral("poll"), QStringLiteral("until-done")}
                                         + PollerKill(pollerLaunch, pollerLaunch % 3 + 1));
        }
        ASSERT_LT(pollerLaunch, 60);
    }
    EXPECT_EQ(Lines(dir), expected);
    ExpectSound(dir);
    EXPECT_GE(kills, 10);
}

}  // namespace
}  // namespace qm
