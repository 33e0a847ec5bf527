#include "program/wireless/TrickpostLog.h"

#include "platform/Codec1252.h"
#include "platform/Interaction.h"
#include "program/foundation/SharedFolder.h"
#include "program/wireless/SharedFolderFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace qm {

QString TrickpostLog::DailyLogFileName()
{
    if (dailyName_.isEmpty()) {
        dailyName_ =
            QStringLiteral("tpLog") + clock_.now().date().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
        if (!folder_.isEmpty() && SharedFolder(folder_).kindOf(dailyName_) == SharedFolder::Kind::kMissing)
            DeleteOldDailyLogs();
    }
    return dailyName_;
}

void TrickpostLog::DeleteOldDailyLogs()
{
    const QDate today = clock_.now().date();
    SharedFolder folder(folder_);
    for (const QString& name : folder.list({QStringLiteral("tpLog*.txt")})) {
        if (name.size() < 14 || name.at(13) != u'.')
            continue;
        const QDate date = QDate::fromString(name.mid(5, 8), QStringLiteral("ddMMyyyy"));
        if (date.isValid() && date.daysTo(today) > 14 && folder.kindOf(name) == SharedFolder::Kind::kFile)
            folder.remove(name);
    }
}

void TrickpostLog::WriteLogLine(const QString& text, bool toTickLog)
{
    if (folder_.isEmpty())
        return;
    const QString name = toTickLog ? QStringLiteral("tpTickLog.txt") : DailyLogFileName();
    const std::optional<QString> refusal = AppendLine(name, text, toTickLog);
    if (!refusal || refused_.contains(name))
        return;
    // Said once a run, in the other log: a link planted under a log's name would
    // otherwise say it on every line.
    refused_.insert(name);
    AppendLine(toTickLog ? DailyLogFileName() : QStringLiteral("tpTickLog.txt"),
               QStringLiteral("Log file ") + name + QStringLiteral(" refused: ") + *refusal, !toTickLog);
}

std::optional<QString> TrickpostLog::AppendLine(const QString& name, const QString& text, bool toTickLog)
{
    SharedFolderFile file(QDir(folder_).filePath(name), SharedFolderFile::Access::kAppend);
    if (!file.isOpen()) {
        if (file.outcome() == SharedFolderFile::Outcome::kRefused)
            return file.errorText();
        return std::nullopt;
    }
    if (toTickLog && file.size() > kTickLogLimit)
        file.truncate();
    const QString time = clock_.now().time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ");
    QByteArray bytes;
    if (!file.setAsidePath().isEmpty())
        bytes =
            cp1252::Encode(time + QStringLiteral("Log file ") + name + QStringLiteral(" refused: ") + file.refusalText()
                           + QStringLiteral(". Kept as ") + QFileInfo(file.setAsidePath()).fileName())
            + "\r\n";
    file.write(bytes + cp1252::Encode(time + text) + "\r\n");
    return std::nullopt;
}

}  // namespace qm
