#pragma once
// The logs of the Trickpost exchange in its shared folder: a daily log named after the
// day of the run's first line ("tpLog" + ddMMyyyy + ".txt"), whose first use deletes the
// daily logs more than 14 days old, and the tick log "tpTickLog.txt", which starts
// afresh once it has grown beyond 1 MiB. Each line is "HH:mm:ss: " and the text;
// a log that cannot be opened is skipped. A log's name that is a link or not a regular
// file of the program's own is never written through: it is kept as "<name>.bad" (or
// "<name>.bad.1", ... beside what was kept before) and the log started afresh, saying
// so. When even that fails, the other log says so, and why, once a run.

#include <QSet>
#include <QString>

#include <optional>

namespace qm {

class Clock;

class TrickpostLog {
public:
    static constexpr qint64 kTickLogLimit = 1024 * 1024;

    explicit TrickpostLog(const Clock& clock) : clock_(clock) {}

    void SetFolder(const QString& folder) { folder_ = folder; }
    const QString& Folder() const { return folder_; }

    void WriteLogLine(const QString& text, bool toTickLog);
    // Fixed at its first use in a run.
    QString DailyLogFileName();

private:
    void DeleteOldDailyLogs();
    // Appends the line to the log; why, when its name was refused.
    std::optional<QString> AppendLine(const QString& name, const QString& text, bool toTickLog);

    const Clock& clock_;
    QString folder_;
    QString dailyName_;
    QSet<QString> refused_;
};

}  // namespace qm
