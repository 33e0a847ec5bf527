// The record a run of the program leaves beside its lock in the settings folder: its
// process id, boot id and start, as JSON. Whatever it holds, a start whose lock is
// free takes it, treats the record as a run that never closed and writes its own.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Files.h"
#include "program/mainwindow/RunLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace qm::fuzz {

int FuzzRunRecord(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QString folder = ScratchPath(QStringLiteral("runlock"));
        QDir().mkpath(folder);
        RunLock lock(folder);
        WriteFileAtomically(lock.RecordPath(), Bytes(data, size));
        const RunLock::Outcome outcome = lock.Take(QDateTime(QDate(2012, 3, 5), QTime(19, 30)));
        Require(outcome == RunLock::Outcome::TakenAfterCrash, "a free lock with a record left is a crashed run's");
        // Whatever process it names is only looked at, never signalled.
        static_cast<void>(RunLock::StillRunning(lock.Other()));
        Require(lock.Held(), "the lock is held once taken");
    });
}

}  // namespace qm::fuzz
