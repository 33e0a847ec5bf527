// The record the recovery store keeps in the default auto-save folder: which run holds
// the home, whether it closed, its auto-saves and the files kept for recovery, as JSON.
// Whatever it holds, a start takes the home, treats a record that does not say it
// closed as a run that never did, and writes its own; nothing it names outside the
// folder is touched. The same bytes serve as the folder's note of the results files
// directors saved under an auto-save's name (another home's to write): whatever it says,
// a file is one of them only while it holds the bytes the note gives for its name.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/foundation/Registry.h"
#include "program/recovery/RecoveryStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace qm::fuzz {

int FuzzRunRecord(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QString folder = ScratchPath(QStringLiteral("recovery"));
        QDir().mkpath(folder);
        SettingsStore settings;
        Registry registry{FolderMap::UnderRoot(folder), settings};
        WriteFileAtomically(QDir(folder).filePath(QStringLiteral(".quillmark-recovery")), Bytes(data, size));
        const QString notes = QDir(folder).filePath(QStringLiteral("notes.txt"));
        WriteFileAtomically(notes, "the director's notes");
        WriteFileAtomically(QDir(folder).filePath(QStringLiteral(".quillmark-saved")), Bytes(data, size));
        const QString autosave = QDir(folder).filePath(QStringLiteral("Autosave session 2.pairs"));
        WriteFileAtomically(autosave, "not what the note gives");
        RecoveryStore store(registry, QDir(folder).filePath(QStringLiteral("config")), folder);
        Require(!store.DirectorsFile(autosave), "a note's name without the file's bytes names no director's file");
        const RecoveryStore::Start start = store.Open(QDateTime(QDate(2012, 3, 5), QTime(19, 30)));
        Require(start != RecoveryStore::Start::Refused, "no run holds a scratch home");
        Require(store.Held(), "the lock is held once taken");
        static_cast<void>(store.Offers());
        Require(QFile::exists(notes), "a file that is no auto-save is never renamed, whatever the record names");
    });
}

}  // namespace qm::fuzz
