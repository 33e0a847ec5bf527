#pragma once
// The diagnostics trace: one line per noteworthy step, "HH:mm:ss: text", appended to
// Quillmark.txt in the diagnostics folder. Each line opens, writes and closes the file,
// so nothing is lost when the program ends abruptly and the wireless library can append
// its own lines in between. Writing the trace never disturbs the caller: every failure
// is swallowed.

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>

namespace qm {

class Clock;
class FolderMap;

class Trace {
public:
    Trace(QString folder, const Clock& clock);
    Trace(const FolderMap& folders, const Clock& clock);  // the folder map's diagnostics folder

    const QString& folder() const { return folder_; }
    QString filePath() const;

    // Appends one line.
    void TraceLine(const QString& text) const;
    // Appends the text as one line with no time in front (the wireless library's lines).
    void TraceBareLine(const QString& text) const;

    // Once at start-up, before any other line of the run: the previous trace becomes
    // "Quillmark Archive ddmmyyyy.txt" by its last-modified date, or is appended to that
    // archive after an empty line and "Trace file restarted" when it already exists.
    // Archives last modified more than 14 days ago are deleted first. The old trace is
    // deleted only once it has been copied completely.
    void RestartTraceFile() const;

private:
    // The time in front of a line, formatted once a second rather than once a line (a
    // busy step writes many lines a second); any thread may trace.
    QString LineTime() const;

    QString folder_;
    QByteArray encodedPath_;  // the trace file as the system names it
    const Clock& clock_;
    mutable QMutex lineTimeMutex_;
    mutable int lineTimeSecond_ = -1;
    mutable QString lineTime_;
};

// Deletes the plain files of folder matching the wildcard pattern whose last-modified
// time lies more than days x 24 hours before now. Failures to delete are ignored; a
// file that cannot be examined raises (before anything is deleted).
void DeleteOldFiles(const QString& folder, const QString& pattern, int days, const QDateTime& now);

}  // namespace qm
