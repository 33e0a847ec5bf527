#pragma once
// The diagnostics trace: one line per noteworthy step, "HH:mm:ss: text", appended to
// Quillmark.txt in the diagnostics folder. The file stays open for appending between
// lines and each line goes out in one write of its own, with nothing held back in the
// program, so nothing already traced is lost when the program ends abruptly, and other
// writers (another trace of the same folder, another copy of the program) can append
// whole lines in between. After a restart the next line starts a new Quillmark.txt;
// when the file was removed or moved away by others, the first line of the next second
// does (the trace looks once a second, not at every line: a look-up of the path costs as
// much as the write). A line the system refuses is lost and the file opened anew for
// the next. Writing the trace never disturbs the caller: every failure is swallowed.

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>

#include <optional>

namespace qm {

class Clock;
class FolderMap;

class Trace {
public:
    Trace(QString folder, const Clock& clock);
    Trace(const FolderMap& folders, const Clock& clock);  // the folder map's diagnostics folder
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    const QString& folder() const { return folder_; }
    QString filePath() const;

    // Appends one line.
    void TraceLine(const QString& text) const;
    // Appends the text as one line with no time in front (the wireless library's lines).
    void TraceBareLine(const QString& text) const;

    // Once at start-up, before any other line of the run: the previous trace becomes
    // "Quillmark Archive ddmmyyyy.txt" by its last-modified date, or is appended to that
    // archive after an empty line and "Trace file restarted" when it already exists.
    // The old trace is deleted only once it has been copied completely.
    void RestartTraceFile() const;
    // After a restart that archived a trace, once start-up is done: the archives last
    // modified more than 14 days ago are deleted, all but the one the restart wrote.
    void RemoveOldArchives() const;

private:
    // The clock's second since 1970: cheap to ask for every line.
    qint64 EpochSecond() const;
    // The time in front of a line, read as local time and formatted once a second rather
    // than once a line (a busy step writes many lines a second); any thread may trace.
    QString LineTime(qint64 second) const;
    // Appends the bytes of one line with one write to the open trace file, opening it
    // first when it is not open or, looked at once a second, no longer the file the
    // folder names.
    void AppendLine(const QByteArray& bytes, qint64 second) const;
    void CloseFile() const;  // with fileMutex_ held

    QString folder_;
    QByteArray encodedPath_;  // the trace file as the system names it
    const Clock& clock_;
    mutable QMutex fileMutex_;
    mutable int fd_ = -1;             // the open trace file, or -1
    mutable quint64 fileDevice_ = 0;  // and the device and inode it was when opened
    mutable quint64 fileInode_ = 0;
    mutable qint64 fileCheckedSecond_ = 0;  // when it was last found to be the named file
    mutable QMutex lineTimeMutex_;
    mutable qint64 lineTimeSecond_ = 0;  // since 1970, of lineTime_
    mutable bool lineTimeValid_ = false;
    mutable QString lineTime_;
    mutable std::optional<QString> archived_;  // the archive the last restart wrote, until tidied
};

// Deletes the plain files of folder matching the wildcard pattern whose last-modified
// time lies more than days x 24 hours before now, except the one named kept. Failures to
// delete are ignored; a file that cannot be examined raises (before anything is deleted).
void DeleteOldFiles(const QString& folder, const QString& pattern, int days, const QDateTime& now,
                    const QString& kept = QString());

}  // namespace qm
