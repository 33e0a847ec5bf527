// The autosaves of runs that never closed: set aside at the next start, offered at
// each start and by Recover Last Auto-save until recovered or discarded.
#include "program/mainwindow/FileCommands.h"

#include "platform/AppContext.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Paths.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace qm {

namespace {

const QString kUnrecoveredPrefix = QStringLiteral("Autosave unrecovered ");
const QString kDiscardedPrefix = QStringLiteral("Autosave discarded ");
const QString kAutosaveSuffix = QStringLiteral(".pairs");

// A name in the folder that nothing holds yet: the prefix, the date and time, and a
// number when that is taken.
QString FreeAutosaveName(const QString& folder, const QString& prefix, const QDateTime& when)
{
    const QString stem = prefix + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString name = JoinPath(folder, stem + kAutosaveSuffix);
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = JoinPath(folder, stem + QStringLiteral(" (%1)").arg(n) + kAutosaveSuffix);
    return name;
}

QString WhenSaved(const QString& file)
{
    return QLocale::c().toString(QFileInfo(file).lastModified(), QStringLiteral("MMM d, yyyy 'at' hh:mm"));
}

}  // namespace

QString MainFileCommands::SetAsideUnsavedAutosave()
{
    Registry& registry = state_.program.registry;
    const QString autosave =
        registry.GetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave File"), QString());
    if (autosave.isEmpty() || !QFileInfo(autosave).isFile()
        || registry.GetRegLong(Hive::CurrentUser, kProgramKey, kAutosaveUnsaved, 0) == 0)
        return QString();
    const QFileInfo info(autosave);
    const QString aside = FreeAutosaveName(info.absolutePath(), kUnrecoveredPrefix, info.lastModified());
    if (!QFile::rename(autosave, aside)) {
        // Left where it is, it is still never written over this run.
        TraceLine(QStringLiteral("Unable to set aside the last autosave ") + autosave);
        unrecoveredInPlace_ = autosave;
        return QString();
    }
    TraceLine(QStringLiteral("Last autosave set aside as ") + aside);
    NoteAutosaveUnsaved(false);
    return aside;
}

QStringList MainFileCommands::UnrecoveredAutosaves() const
{
    QStringList files;
    if (!unrecoveredInPlace_.isEmpty() && QFileInfo(unrecoveredInPlace_).isFile())
        files << unrecoveredInPlace_;
    const QDir folder(state_.AutosavePath);
    const QStringList names = folder.entryList({kUnrecoveredPrefix + QLatin1Char('*') + kAutosaveSuffix},
                                               QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names)
        files << folder.filePath(name);
    return files;
}

bool MainFileCommands::OfferUnrecoveredAutosave(const QString& file, RecoveryOffer offer)
{
    Prompter& prompter = state_.program.app.prompter();
    const QString saved = WhenSaved(file);
    if (offer == RecoveryOffer::AtStart) {
        const MsgAnswer answer = prompter.ask(
            QStringLiteral("Recover Last Auto-save"),
            QStringLiteral("Quillmark did not close normally. Its auto-save of ") + saved
                + QStringLiteral(" holds results that were not saved to a results file. They are kept in:\n\n") + file
                + QStringLiteral("\n\nDo you want to recover them now?\n\nIf you answer No, the file stays as it "
                                 "is: File > Recover Last Auto-save offers it again, and so does each start of "
                                 "Quillmark, until you recover the results or discard them there."),
            MsgIcon::Question, MsgButtons::YesNo);
        return answer == MsgAnswer::Yes && RecoverAutosaveFile(file, true);
    }
    const QFileInfo info(file);
    const QString discarded = FreeAutosaveName(info.absolutePath(), kDiscardedPrefix, info.lastModified());
    const MsgAnswer answer = prompter.ask(
        QStringLiteral("Recover Last Auto-save"),
        QStringLiteral("An auto-save of ") + saved
            + QStringLiteral(" holds results of a run of Quillmark that did not close normally; they were not saved "
                             "to a results file:\n\n")
            + file
            + QStringLiteral("\n\nYes recovers them now.\n\nNo discards them: they are no longer offered, and the "
                             "file stays on disc as ")
            + discarded + QStringLiteral(".\n\nCancel keeps them, to be offered again."),
        MsgIcon::Question, MsgButtons::YesNoCancel, 3);
    if (answer == MsgAnswer::Yes)
        return RecoverAutosaveFile(file, true);
    if (answer == MsgAnswer::No) {
        if (QFile::rename(file, discarded)) {
            TraceLine(QStringLiteral("Unrecovered autosave discarded as ") + discarded);
            if (SamePath(file, unrecoveredInPlace_))
                unrecoveredInPlace_.clear();
        } else {
            prompter.warn(QStringLiteral("Auto-save Not Discarded"),
                          QStringLiteral("The file could not be renamed, and will be offered again:\n\n") + file);
        }
    }
    return false;
}

}  // namespace qm
