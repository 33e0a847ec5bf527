#pragma once
// What the results-file writer and reader ask of their neighbours: the main window
// (through ReaderHost: the current event and file, the questions, menus and wireless
// resume; the event's own main window hears of its format, and the notifier tells the
// board list, the panes and the anomalies window), the membership store, the
// master-point calculators, and the two pieces other subsystems own, the report
// information and the stored play records. Each piece reads into a staging area and
// hands back the action that makes what it read current, so that a read which fails
// later changes nothing.

#include "program/names/Membership.h"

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

// The pay-to-play report information carried in results files.
class ReportInformationPiece {
public:
    virtual ~ReportInformationPiece() = default;
    virtual void SaveP2PReportInfo(BinaryWriter& out, int version) const = 0;
    // Reads the piece; unless discard, the action puts it into the report information.
    virtual CommitAction ReadP2PReportInfo(BinaryReader& in, int version, bool discard) = 0;
    // The action that resets the report options (files without the piece).
    virtual CommitAction ResetP2POptions() = 0;
};

// The stored play records carried in results files.
class PlayRecordPiece {
public:
    virtual ~PlayRecordPiece() = default;
    virtual void SaveLinData(BinaryWriter& out) const = 0;
    // Reads the records; the action replaces the store with them, or with append adds
    // them, a record whose key is already held keeping the one held.
    virtual CommitAction RestoreLinData(BinaryReader& in, bool append) = 0;
    // The action that empties the store (an event read from a file without records).
    virtual CommitAction ClearLinData() = 0;
};

// The report information's piece until its window lands: the ten fields kept as read.
class HeldReportInformation : public ReportInformationPiece {
public:
    struct Fields {
        QString organisation, description, venue, contactName, contactPhone, contactEmail, clubName, clubId;
        qint16 rateable = 0;
        QString chargeCode;
        bool operator==(const Fields&) const = default;
    };
    Fields fields;
    bool optionsConfirmed = false;

    void SaveP2PReportInfo(BinaryWriter& out, int version) const override;
    CommitAction ReadP2PReportInfo(BinaryReader& in, int version, bool discard) override;
    CommitAction ResetP2POptions() override;
};

// The play-record store until its subsystem lands: the records in the order added.
class HeldPlayRecords : public PlayRecordPiece {
public:
    struct Record {
        qint16 session = 0, box = 0, board = 0, northSouth = 0;
        QString text;
        bool sameKey(const Record& o) const
        {
            return session == o.session && box == o.box && board == o.board && northSouth == o.northSouth;
        }
        bool operator==(const Record&) const = default;
    };
    std::vector<Record> records;

    void SaveLinData(BinaryWriter& out) const override;
    CommitAction RestoreLinData(BinaryReader& in, bool append) override;
    CommitAction ClearLinData() override;
};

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
    // The current results file's name and version after a successful read.
    virtual void SetResultsFile(const QString& fileName, int version) = 0;

    // ---- Membership store ----
    // The club membership gateway (the club's name and the names it had).
    virtual Membership& Members() = 0;
    // Membership numbers by club mode (0 all guests, 1 numbers from the store, 2 checked
    // against it), then the membership check of the event's players.
    virtual void SettleMembership(EventModel& event, int clubMode, bool oldFile) = 0;

    // ---- Questions and windows ----
    // Shows the board-conflict window with the caption, modally.
    virtual BoardConflictAnswer AskBoardConflict(const QString& caption) = 0;
    virtual void SetMovementDependentMenus() = 0;
    virtual void EnableSessionDelete(bool enabled) = 0;

    // ---- Wireless scoring ----
    // The database of the connected wireless session; "" when none is connected.
    virtual QString ConnectedWirelessDatabase() const = 0;
    // The database the wireless server program has open; "" when none runs.
    virtual QString GetCurrentBridgemateFile() const = 0;
    virtual void SetWirelessDatabasePath(const QString& path) = 0;
    virtual void ResumeWireless() = 0;
};

}  // namespace qm
