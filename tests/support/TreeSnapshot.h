#pragma once
// Every entry below a folder, not following links, one line each: path (from the
// folder), kind, and a file's mode and bytes or a link's target. Two listings are equal
// when nothing below the folder was written, deleted, renamed or re-pointed.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace qm {

inline QStringList TreeSnapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString line = info.filePath().mid(folder.size()) + QLatin1Char(' ');
        if (info.isSymLink()) {
            line += QStringLiteral("link ") + info.symLinkTarget();
        } else if (info.isDir()) {
            line += QStringLiteral("folder");
        } else {
            QFile file(info.filePath());
            line += QStringLiteral("file ") + QString::number(static_cast<int>(info.permissions()), 16)
                    + QLatin1Char(' ') + QString::fromUtf8(file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
        }
        entries << line;
    }
    entries.sort();
    return entries;
}

}  // namespace qm
