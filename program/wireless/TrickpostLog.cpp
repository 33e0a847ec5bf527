/*
 * Appends timed lines to the logs in the shared folder and untimed lines to the audit file,
 * opening the file anew for each write. SetFolder registers a callback with SharedFolder, so the
 * gateway's own messages come in through WriteLogLine as well. Such a message can arrive while a
 * log is being opened; opening_ then sends it to held_ instead of into a second opening, and the
 * caller of OpenForAppending writes it afterwards. With no folder set, nothing is written.
 */
#include "program/wireless/TrickpostLog.h"

#include "platform/Codec1252.h"
#include "platform/Interaction.h"
#include "program/foundation/SharedFolder.h"
#include "program/wireless/SharedFolderFile.h"

#include <QDateTime>

#include <utility>

namespace qm {

TrickpostLog::~TrickpostLog()
{
    if (!folder_.isEmpty())
        SharedFolder::UnsetFolderLog(folder_, this);
}

void TrickpostLog::SetFolder(const QString& folder)
{
    // The registration goes by the folder's name, so the old one is taken back before folder_
    // changes.
    if (!folder_.isEmpty())
        SharedFolder::UnsetFolderLog(folder_, this);
    folder_ = folder;
    if (!folder_.isEmpty())
        SharedFolder::SetFolderLog(folder_, this, [this](const QString& line) { WriteLogLine(line, false); });
}

QString TrickpostLog::DailyLogFileName()
{
    if (dailyName_.isEmpty()) {
        // Set before the folder is touched: a line logged during the clean-up finds the name here
        // and does not start another.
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
        // In "tpLog05032024.txt" the date takes positions 5 to 12 and the dot stands at 13;
        // "tpLogOld.txt" is too short and is left alone.
        if (name.size() < 14 || name.at(13) != u'.')
            continue;
        const QDate date = QDate::fromString(name.mid(5, 8), QStringLiteral("ddMMyyyy"));
        // On 16 March a log of 1 March is 15 days old and goes; one of 2 March, 14 days old,
        // stays.
        if (date.isValid() && date.daysTo(today) > 14 && folder.kindOf(name) == SharedFolder::Kind::kFile)
            folder.remove(name);
    }
}

void TrickpostLog::WriteLogLine(const QString& text, bool toTickLog)
{
    if (folder_.isEmpty())
        return;
    // Told by the gateway while a file is being opened: the caller writes it.
    if (opening_) {
        held_ << text;
        return;
    }
    const QString name = toTickLog ? QStringLiteral("tpTickLog.txt") : DailyLogFileName();
    QStringList unsaid;
    if (AppendLines(name, {text}, toTickLog, &unsaid) || unsaid.isEmpty() || refused_.contains(name))
        return;
    // Said once a run, in the other log: a link planted under a log's name would
    // otherwise say it on every line.
    refused_.insert(name);
    const bool other = !toTickLog;
    // The result is ignored, so two logs that both refuse cannot pass the message back and forth.
    AppendLines(other ? QStringLiteral("tpTickLog.txt") : DailyLogFileName(), unsaid, other, &unsaid);
}

std::unique_ptr<SharedFolderFile> TrickpostLog::OpenForAppending(const QString& name, QStringList* said)
{
    opening_ = true;
    SharedFolder folder(folder_);
    auto file = std::make_unique<SharedFolderFile>(folder, name, SharedFolderFile::Access::kAppend);
    opening_ = false;
    *said = std::exchange(held_, QStringList());
    return file;
}

bool TrickpostLog::AppendLines(const QString& name, QStringList lines, bool toTickLog, QStringList* unsaid)
{
    QStringList said;
    const std::unique_ptr<SharedFolderFile> file = OpenForAppending(name, &said);
    if (!file->isOpen()) {
        *unsaid = said;
        return false;
    }
    // The size is read before the append, so the log can pass the limit by one write and is
    // emptied at the next.
    if (toTickLog && file->size() > kTickLogLimit)
        file->truncate();
    const QString time = clock_.now().time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ");
    QByteArray bytes;
    for (const QString& line : said + lines)
        bytes += cp1252::Encode(time + line) + "\r\n";
    file->write(bytes);
    return true;
}

void TrickpostLog::WriteAuditLine(const QString& name, const QString& text)
{
    if (folder_.isEmpty())
        return;
    QStringList said;
    {
        // The inner block lets go of the audit file before the daily log is opened for what the
        // gateway said.
        const std::unique_ptr<SharedFolderFile> file = OpenForAppending(name, &said);
        if (file->isOpen())
            file->write((file->size() == 0 ? QByteArray("Section,Board,Received,Result\r\n") : QByteArray())
                        + cp1252::Encode(text) + "\r\n");
    }
    for (const QString& line : said)
        WriteLogLine(line, false);
}

}  // namespace qm
