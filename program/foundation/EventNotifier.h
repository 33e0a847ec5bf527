#pragma once
// The one place that says what changed in the current event. The entry controller,
// the results-file reader, the wireless session and the scoring run emit; the result
// panes, the board list, the caption and the menus subscribe. Windows only repaint
// when told.
// The program context owns it, so it outlives every event it speaks for.

#include <QObject>

namespace qm {

class EventNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The current event ends: a file read replaces it, or File > New begins another in
    // its place. Sent before any of it is cleared or destroyed; the windows made over
    // its parts close and go (windows/EventBoundWindow.h).
    void eventEnding();
    // Lines were stored or removed: the board list follows.
    void resultsChanged();
    // The event is to be scored again and every pane refreshed (after a read, a new
    // competition or the end of result entry).
    void scoringWanted();
    // The format, the sessions or the sections changed: the caption and the menus follow.
    void formatChanged();
    // The competition's type changed (pairs or individuals, sessions, sections): an open
    // entry window's columns and sections list follow.
    void typeChanged();
    // The scoring method changed: an open entry window's points headings follow.
    void scoringMethodChanged();
    // The event now differs from its file.
    void fileChanged();
    // A results file was opened: it is the current file, in that version.
    void resultsFileRead(const QString& fileName, int version);
    // A read brought other movements: the menus and the header that follow them follow.
    void movementsChanged();
    // Whether the last session may be deleted now (not once a result from the tables
    // was stored in it).
    void sessionDeleteAllowed(bool allowed);
    // A file read names the wireless database its session used: the one to reconnect to.
    void wirelessDatabaseRead(const QString& path);
    // Scoring or a read noted anomalies the director is to see.
    void anomaliesToShow();
    // Result entry has finished: the main window comes forward (scoring follows).
    void entryFinished();

    // ---- Wireless scoring
    // The connection was made or dropped, or another database was chosen: the wireless
    // menus follow.
    void wirelessChanged();
    // The event's later sessions were added to the connected database: the wireless
    // menus and the progress window follow.
    void wirelessSessionsAdded();
    // The connected database took changed sections or movements: the progress window
    // follows.
    void wirelessMovementsWritten();
    // Reconnecting read the database's competition type into the event: the menus that
    // follow the sections and movements follow.
    void wirelessSectionsRead();
    // Every result the session expects came in: the players' membership is checked.
    void wirelessResultsComplete();
    // The director disconnected once every result was in: the board list goes when the
    // competition type says so ("Hide board list at end of session").
    void wirelessSessionFinished();
};

}  // namespace qm
