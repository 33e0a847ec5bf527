/*
 * Lists the wireless folder's leftover files oldest first and deletes those up to a chosen day.
 * OpenTidyFolder supplies the folder and NamesInUse the names to spare; Find turns these into a
 * sorted list, and DeleteUpTo walks that list through a FileRemover. Find must run before
 * DeleteUpTo, because it sets both the folder pointer and the list that the deletion reads. The
 * object does not own the folder, so the caller keeps it alive until the deletion is over.
 */
#include "program/wireless/WirelessFileTidy.h"

#include "program/foundation/SharedFolder.h"
#include "platform/Error.h"
#include "program/foundation/Text.h"
#include "program/wireless/WirelessConfiguration.h"
#include "program/wireless/WirelessControl.h"

#include <QDateTime>

#include <algorithm>

namespace qm {

bool DiskFileRemover::Remove(SharedFolder& folder, const QString& name)
{
    // A link is removed as itself, a folder never.
    return folder.remove(name) == 0;
}

std::unique_ptr<SharedFolder> OpenTidyFolder(const WirelessControl& wireless)
{
    QString folder = wireless.FolderText();
    try {
        SharedFolder::MakeNamedFolder(folder);
    } catch (const Error&) {
        // Only an Error leads to the fallback. The folder is opened after the try block, so a
        // failure to open it reaches the caller.
        folder = ProgramWirelessFolder();
    }
    return std::make_unique<SharedFolder>(folder);
}

QSet<QString> NamesInUse(WirelessControl& wireless, const QString& dateText)
{
    QSet<QString> names;
    if (wireless.Connected()) {
        // Deleting them would pull the files from under the running session.
        names.insert(SharedFolder::NameOf(wireless.DatabaseFullPath()));
        names.insert(dateText + QStringLiteral(".skInf"));
    }
    // Asked whether or not a session is connected, since a server can hold its file without one;
    // an empty answer and "?" name no file and add nothing.
    const QString serving = wireless.CurrentServerFile();
    if (!serving.isEmpty() && serving != QLatin1String("?"))
        names.insert(SharedFolder::NameOf(serving));
    return names;
}

void WirelessFileTidy::Find(SharedFolder& shared, const QSet<QString>& protectedNames)
{
    folder_ = &shared;
    files_.clear();
    QSet<QString> keys;
    // Only a regular file of one name is the program's (a link, a FIFO or a folder
    // planted under such a name is neither dated by what it leads to nor removed).
    for (const char* type : {"bws", "skinf", "skres"}) {
        const QString extension = QString::fromLatin1(type);
        for (const QString& name : shared.list({QStringLiteral("*.") + extension})) {
            if (name.startsWith(u'.'))
                continue;
            if (extension == QLatin1String("bws") && name.startsWith(QLatin1String("empty"), Qt::CaseInsensitive))
                continue;  // the template database
            if (protectedNames.contains(name))
                continue;
            const qint64 modified = shared.modifiedSecs(name);
            if (modified < 0)
                continue;
            cFileDetails details;
            details.SetFrom(name, QDateTime::fromSecsSinceEpoch(modified).date());
            if (!details.FileDate().isValid() || keys.contains(details.Key()))
                continue;
            keys.insert(details.Key());
            // Inserting at the upper bound keeps the list in key order, day first, at every step;
            // DeleteUpTo relies on this when it stops at the first newer file.
            const auto after = std::upper_bound(
                files_.begin(), files_.end(), details.Key(),
                [](const QString& key, const cFileDetails& file) { return key.compare(file.Key()) < 0; });
            files_.insert(after, details);
        }
    }
}

QString WirelessFileTidy::DeleteUpTo(const QDate& cutoff, FileRemover& remover) const
{
    int deleted = 0;
    int failed = 0;
    // With files of 1, 2 and 5 March and a cut-off of 2 March, the first two are tried and the
    // third ends the loop. Before Find has run the list is empty, so the null folder pointer is
    // not followed.
    for (const cFileDetails& file : files_) {
        if (file.FileDate() > cutoff)
            break;  // every later file is newer
        if (remover.Remove(*folder_, file.Filename()))
            ++deleted;
        else
            ++failed;
    }
    QString report = deleted == 0 ? QStringLiteral("No files deleted.")
                                  : CountText(deleted, QStringLiteral("file"), QStringLiteral("files"), true)
                                        + QStringLiteral(" deleted.");
    if (failed > 0)
        report += QStringLiteral("\r\n\r\nFailed to delete ")
                  + CountText(failed, QStringLiteral("file"), QStringLiteral("files"), false)
                  + QStringLiteral(".  Failures could be because files are still in use or are marked as read-only.");
    return report;
}

}  // namespace qm
