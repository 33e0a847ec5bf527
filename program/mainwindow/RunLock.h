#pragma once
// The lock a run of the program holds from start-up to its end, in the user's settings
// folder. The lock itself is an advisory lock on "quillmark.lock", which the system
// lets go when the process ends however it ends, so a process id given again to
// another program never holds it. Beside it, "quillmark.run" records the run that
// holds it (process id, boot id, the process's start time, when it started); a normal
// end removes the record, so a record found with the lock free names a run that never
// closed.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace qm {

class RunLock {
public:
    enum class Outcome {
        Taken,            // this run holds the lock; the last run closed normally
        TakenAfterCrash,  // this run holds the lock; the last run never closed
        HeldElsewhere,    // another run of the program holds it
        Unavailable,      // the folder cannot hold the lock (reason())
    };

    // The run as the record describes it.
    struct Holder {
        qint64 pid = 0;
        QString bootId;
        QString startTicks;  // the process's start, in clock ticks after boot
        QDateTime started;
    };

    explicit RunLock(const QString& folder);
    // A run that ends normally removes its record and lets the lock go.
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    Outcome Take(const QDateTime& now);
    bool Held() const { return fd_ >= 0; }
    // The run that holds the lock (HeldElsewhere) or held it last (TakenAfterCrash).
    const Holder& Other() const { return other_; }
    // Why the lock is unavailable.
    QString reason() const { return reason_; }

    QString LockPath() const;
    QString RecordPath() const;

    // This process as a record names it.
    static Holder ThisProcess(const QDateTime& now);
    // Whether the process the record names is still that run: alive, since the same
    // boot, started at the same tick.
    static bool StillRunning(const Holder& holder);

private:
    bool ReadRecord(Holder& holder) const;
    void Release();

    QString folder_;
    int fd_ = -1;
    Holder other_;
    QString reason_;
};

}  // namespace qm
