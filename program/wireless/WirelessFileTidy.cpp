#include "program/wireless/WirelessFileTidy.h"

#include "program/foundation/SharedFolder.h"
#include "program/foundation/Text.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

namespace qm {

bool DiskFileRemover::Remove(const QString& path)
{
    // Through the folder's gateway: a link is removed as itself, a folder never.
    SharedFolder folder(SharedFolder::FolderOf(path));
    return folder.remove(SharedFolder::NameOf(path)) == 0;
}

void WirelessFileTidy::Find(const QString& folder, const QSet<QString>& protectedPaths)
{
    files_.clear();
    QSet<QString> keys;
    // Through the folder's gateway: only a regular file of one name is the program's
    // (a link, a FIFO or a folder planted under such a name is neither dated by what it
    // leads to nor removed).
    const SharedFolder shared(folder);
    const QDir dir(folder);
    for (const char* type : {"bws", "skinf", "skres"}) {
        const QString extension = QString::fromLatin1(type);
        for (const QString& name : shared.list({QStringLiteral("*.") + extension})) {
            if (name.startsWith(u'.'))
                continue;
            if (extension == QLatin1String("bws") && name.startsWith(QLatin1String("empty"), Qt::CaseInsensitive))
                continue;  // the template database
            const QString path = dir.filePath(name);
            if (protectedPaths.contains(path))
                continue;
            const qint64 modified = shared.modifiedSecs(name);
            if (modified < 0)
                continue;
            cFileDetails details;
            details.SetFrom(path, QDateTime::fromSecsSinceEpoch(modified).date());
            if (!details.FileDate().isValid() || keys.contains(details.Key()))
                continue;
            keys.insert(details.Key());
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
    for (const cFileDetails& file : files_) {
        if (file.FileDate() > cutoff)
            break;  // every later file is newer
        if (remover.Remove(file.FilePath()))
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
