#pragma once
// The logs of the Trickpost exchange in its shared folder: a daily log named after the
// day of the run's first line ("tpLog" + ddMMyyyy + ".txt"), whose first use deletes the
// daily logs more than 14 days old, and the tick log "tpTickLog.txt", which starts
// afresh once it has grown beyond 1 MiB. Each line is "HH:mm:ss: " and the text;
// a log that cannot be opened is skipped. Also the competition's audit file of the
// results received. This class is the one writer of the files the program appends to in
// the shared folder, and the folder's log for its gateway: whatever the gateway sets
// aside in the folder, on any road, it tells here in its own words, and the daily log
// takes the line. A log's own name that is a link or not a regular file of the
// program's own is never written through: the gateway keeps it as "<name>.bad" (or
// "<name>.bad.1", ... beside what was kept before), and the log, started afresh, says so
// first. When even that fails, the other log says so, and why, once a run.

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace qm {

class Clock;
class SharedFolderFile;

class TrickpostLog {
public:
    static constexpr qint64 kTickLogLimit = 1024 * 1024;

    explicit TrickpostLog(const Clock& clock) : clock_(clock) {}
    ~TrickpostLog();
    TrickpostLog(const TrickpostLog&) = delete;
    TrickpostLog& operator=(const TrickpostLog&) = delete;

    // The folder, whose gateway tells this log of every set-aside there from now on.
    void SetFolder(const QString& folder);
    const QString& Folder() const { return folder_; }

    void WriteLogLine(const QString& text, bool toTickLog);
    // Fixed at its first use in a run.
    QString DailyLogFileName();
    // Appends the line to the audit file (its name in the folder), its heading first
    // when it is new.
    void WriteAuditLine(const QString& name, const QString& text);

private:
    void DeleteOldDailyLogs();
    // Opens the file of the folder for appending. What the gateway says meanwhile (what
    // stood under the name, set aside) is held for the caller.
    std::unique_ptr<SharedFolderFile> OpenForAppending(const QString& name, QStringList* said);
    // Appends the lines to the log, the time in front of each; false when it could not be
    // opened, with what the gateway said of its name meanwhile.
    bool AppendLines(const QString& name, QStringList lines, bool toTickLog, QStringList* unsaid);

    const Clock& clock_;
    QString folder_;
    QString dailyName_;
    QSet<QString> refused_;
    bool opening_ = false;  // a file of the folder is being opened for appending
    QStringList held_;      // what the gateway said meanwhile
};

}  // namespace qm
