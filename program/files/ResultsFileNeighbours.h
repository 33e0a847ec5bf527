#pragma once
// What the results-file writer and reader ask of their neighbours: the main window
// through ReaderHost (the current event, the membership settling, the questions and
// wireless resume); the event's own main window hears of its format, and the notifier
// tells the main window of the file read, the menus, the board list, the panes and
// the anomalies window. The club comes from the event's membership gateway. The
// pieces read into a staging area and hand back the action that makes what they read
// current, so that a read which fails later changes nothing.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;
class EventModel;

// Makes what a piece read current; empty when there is nothing to do.
using CommitAction = std::function<void()>;

// The board-conflict window's answer.
struct BoardConflictAnswer {
    enum Choice { Merge = 0, Overwrite = 1, Ignore = 2 };
    Choice choice = Merge;
    bool sameEveryTime = false;
};

// The main window and its neighbours, as the results file asks them.
class ReaderHost {
public:
    virtual ~ReaderHost() = default;

    // ---- The event and the current file ----
    virtual EventModel& Event() = 0;
    // A new, cleared event kept apart from the program until it becomes current: its
    // date, format changes and changed flags reach nothing else.
    virtual std::unique_ptr<EventModel> NewEvent() = 0;
    // Makes a fully read event current, attached to the main window.
    virtual void ReplaceEvent(std::unique_ptr<EventModel> event) = 0;

    // ---- Membership ----
    // Membership numbers by club mode (0 all guests, 1 numbers from the store, 2 checked
    // against it), then the membership check of the event's players.
    virtual void SettleMembership(EventModel& event, int clubMode, bool oldFile) = 0;

    // ---- Questions and windows ----
    // Shows the board-conflict window with the caption, modally.
    virtual BoardConflictAnswer AskBoardConflict(const QString& caption) = 0;

    // ---- Wireless scoring ----
    // The database of the connected wireless session; "" when none is connected.
    virtual QString ConnectedWirelessDatabase() const = 0;
    // The database the wireless server program has open; "" when none runs.
    virtual QString GetCurrentBridgemateFile() const = 0;
    virtual void ResumeWireless() = 0;
};

}  // namespace qm
