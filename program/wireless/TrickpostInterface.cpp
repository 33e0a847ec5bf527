/*
 * Starts and stops the exchange and holds what its other parts lean on: paths, the session played,
 * error reports and the two halves of a file write. StartInterface sets the folder, removes the
 * files of an earlier run, resets the failure counts and only then turns the mode on.
 * WriteExchangeFile calls OpenTempFile, fills and closes the file, and hands over to
 * CloseAndRenameTempFile. Failures of either half are raised as TrickpostWriteFailure with the
 * stage they happened in.
 */
#include "program/wireless/TrickpostInterface.h"

#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/files/EventModel.h"
#include "program/wireless/SharedFolderFile.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostText.h"
#include "wirelessdb/Tabulink.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace qm {

const QString TrickpostInterface::kSource = QStringLiteral("Trickpost Interface");

// The log takes the clock by dereferencing it, so the clock must be set when the object is made.
TrickpostInterface::TrickpostInterface(TrickpostServices services) : s_(services), log_(*services.clock) {}

void TrickpostInterface::Initialise(const QString& version)
{
    version_ = version;
    stateChanged_ = true;
    mode_ = false;
}

QString TrickpostInterface::PathOf(const QString& name) const
{
    return QDir(folder_).filePath(name);
}

void TrickpostInterface::StartInterface(const QString& databasePath, const QString& sharedFolder,
                                        bool bridgepadCompatibility, bool keepNationalNames)
{
    databasePath_ = databasePath;
    folder_ = sharedFolder;
    log_.SetFolder(sharedFolder);
    SharedFolderFile::NarrowFolder(sharedFolder);
    LoadDeviceNameTable(PathOf(QStringLiteral("AndroidDeviceList.txt")), true);
    // Counts as one failure outstanding, so that the tick writes the event file if nobody has done
    // so by then.
    movementRetries_ = 1;
    bridgepadCompatibility_ = bridgepadCompatibility;
    for (const char* name :
         {"tpInfo.xml", "tpNames.xml", "tpComps.xml", "tpCompState.xml", "tpHands.xml", "tpRanking.xml"})
        s_.folder->remove(PathOf(QLatin1StringView(name)));
    if (!keepNationalNames)
        s_.folder->remove(PathOf(QStringLiteral("tpEBUNames.xml")));
    DeleteMatchingFiles(QStringLiteral("tpResults-*.xml"));
    DeleteMatchingFiles(QStringLiteral("tpErr-*.txt"));
    clubListRetries_ = nationalListRetries_ = rankingFailures_ = competitorFailures_ = stateFailures_ = 0;
    clubListWritten_ = false;
    unreadable_.clear();
    MarkBoardsUnpublished();
    WriteLogLine(QStringLiteral("Android Trickpost interface initialised."));
    // Comes last: Poll does nothing while the mode is off, so it cannot meet files that are still
    // being cleared away.
    mode_ = true;
}

void TrickpostInterface::StopInterface()
{
    // Off before the delete, so that RewriteEventFile no longer writes the file.
    mode_ = false;
    // Before any start the folder is empty, and the bare name would be looked up in the working
    // directory.
    if (!folder_.isEmpty())
        s_.folder->remove(PathOf(QStringLiteral("tpInfo.xml")));
    WriteLogLine(QStringLiteral("Android interface stopped"));
}

void TrickpostInterface::DeleteMatchingFiles(const QString& pattern)
{
    for (const QString& name : s_.folder->list(folder_, {pattern}))
        s_.folder->remove(PathOf(name));
}

void TrickpostInterface::SetCompetitionID(const QDate& date, const QString& name)
{
    competitionID_ = trickpost::CompetitionID(date, name);
    WriteLogLine(QStringLiteral("Competition ID: ") + competitionID_);
}

Tabulink& TrickpostInterface::GetBridgeMateObject()
{
    return s_.host->WirelessObject(databasePath_);
}

int TrickpostInterface::PlayedSession() const
{
    const cCompetition& competition = s_.host->Event().competition;
    const int played = s_.host->PlayedSession();
    // A host's number counts only if the competition has that session: with 3 sessions, 0 or 4
    // falls back to the session shown.
    return played >= 1 && played <= competition.NumberOfSessions() ? played : competition.CurrentSession();
}

// The log gets both texts, the window only one: logText when there is one, otherwise the message.
void TrickpostInterface::ReportError(const QString& message, const QString& logText, bool display)
{
    QString shown = message;
    if (!logText.isEmpty()) {
        WriteLogLine(logText);
        shown = logText;
    }
    if (display) {
        WriteLogLine(QStringLiteral("Display Error: ") + message);
        s_.host->ShowTrickpostError(shown);
    } else {
        WriteLogLine(QStringLiteral("Error: ") + message);
    }
}

std::unique_ptr<TrickpostTempFile> TrickpostInterface::OpenTempFile(const QString& name)
{
    // A temporary file left by an earlier run is replaced; a link or anything else
    // planted under its name is never written through: it is kept aside, and the
    // folder's gateway tells the log so.
    const QString temp = PathOf(trickpost::TempFileName(name));
    try {
        return s_.folder->create(temp);
    } catch (const Error& e) {
        // Wrapped with its stage so that those who catch it can tell a file that never opened from
        // one that failed while being written.
        throw TrickpostWriteFailure{
            TrickpostWriteStage::kOpen,
            Error::User(kSource, QStringLiteral("Failed to create temporary file ") + QDir::toNativeSeparators(temp)
                                     + QStringLiteral("\r\n\r\n") + e.description())};
    }
}

// The temporary file must be finished and closed by now. If the rename fails for good, it stays in
// the folder under its temporary name and the old final file is not replaced.
void TrickpostInterface::CloseAndRenameTempFile(const QString& name)
{
    // The file is renamed over the old one in one step: the app finds either.
    const QString temp = PathOf(trickpost::TempFileName(name));
    QString why;
    for (int attempt = 1;; ++attempt) {
        const auto result = s_.folder->rename(temp, PathOf(name), &why);
        if (result == TrickpostFolder::RenameResult::kDone)
            break;
        const bool retry =
            result == TrickpostFolder::RenameResult::kTargetTaken || result == TrickpostFolder::RenameResult::kAccess;
        // A target that is taken or out of reach gets three tries with 100 ms between them, so the
        // caller is held up by 200 ms of pauses at most. Any other failure ends at the first try.
        if (!retry || attempt == 3) {
            WriteLogLine(QStringLiteral("Failed to rename temporary file as ") + name + QStringLiteral(": ") + why);
            throw TrickpostWriteFailure{TrickpostWriteStage::kRename, Error::User(kSource, why)};
        }
        s_.folder->pause(100);
    }
    WriteLogLine(QStringLiteral("File ") + name + QStringLiteral(" written OK."));
}

}  // namespace qm
