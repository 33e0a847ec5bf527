#pragma once
// A second process (wirelessdb_locker) holding a database file locked until it is
// released: the exclusive lock, or a writer's lock with one uncommitted row (others may
// still read). The locker program's path comes from the test target (QM_LOCKER).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qm {

class DatabaseLocker {
public:
    DatabaseLocker(const QString& lockerProgram, const QString& path, bool writer = false)
    {
        process_.start(lockerProgram, writer ? QStringList{path, QStringLiteral("write")} : QStringList{path});
        if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(10000))
            return;
        locked_ = process_.readLine().trimmed() == "locked";
    }
    ~DatabaseLocker() { release(); }
    DatabaseLocker(const DatabaseLocker&) = delete;
    DatabaseLocker& operator=(const DatabaseLocker&) = delete;

    bool locked() const { return locked_; }
    void release()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    int exitCode() const { return process_.exitCode(); }

private:
    QProcess process_;
    bool locked_ = false;
};

}  // namespace qm
