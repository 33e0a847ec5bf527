#pragma once
// The exchange files of Seatmock, the simulated-terminal program, in the wireless
// database folder:
//   - the movement file "<date>.skInf", written when a wireless session starts, which
//     tells Seatmock who plays which boards at each table;
//   - the results files "<date>_<section>_<table>.skResults", one per table Seatmock
//     plays, which each poll reads, enters and deletes.
// Both are little-endian binary records without padding: 16- and 32-bit signed values
// and archive strings (16-bit length, then one Windows-1252 byte per character).
//
// The movement file:    0, 2, section count (1), then section 1: table count, round
//                       count, and a record per table-round played (table order, then
//                       round order): boards ("1&2&3"), NS pair, EW pair.
// A results file:       first value (negative: a marker, then version and section
//                       follow; otherwise the section, version 1), table, NS pair, EW
//                       pair, the four membership numbers (32-bit: N, S, E, W), then
//                       result records (board, NS, EW, result text, and from version 2
//                       the lead) up to a board below 1 or the end of the file.

#include "program/foundation/IntegerList.h"
#include "program/foundation/SetAside.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace qm {

class SharedFolder;
class Tabulink;
class cCompetition;

// ---- The movement file ----

// One table-round of the movement file; table and round are where the writer took it
// from (a reader of the file cannot know them: left-out positions leave no trace).
struct SeatmockTableRound {
    int table = 0;
    int round = 0;
    cIntegerList boards;
    qint16 ns = 0;  // numbers within the section
    qint16 ew = 0;
};

struct SeatmockMovement {
    qint16 tableCount = 0;
    qint16 roundCount = 0;
    std::vector<SeatmockTableRound> tableRounds;  // table order, then round order
};

// Section 1's movement in the session as the movement file gives it: the table-rounds
// within each table's rounds where both sides have a pair that is present. Empty (no
// tables) when section 1 has no full movement in the session.
SeatmockMovement SeatmockMovementOf(const cCompetition& competition, int session);

QByteArray SeatmockInfoBytes(const SeatmockMovement& movement);
// What a reader of the movement file finds: the counts and the records in file order
// (their table and round left 0). Raises InputPastEndOfFile for a cut-off record.
SeatmockMovement ReadSeatmockInfo(const QByteArray& bytes);

inline const QString kSeatmockInfoWarningTitle = QStringLiteral("Warning: Cannot create Seatmock movement file");
// "<date>" ("Mar 7, 2012") as the movement file and results files are named.
QString SeatmockDateName(const QDate& date);

// Writes basePath + ".skInf" (basePath: the folder joined with the date name): an
// old one is deleted, the records go to basePath + ".skTemp", which is then renamed.
// Returns "" or the message to show under kSeatmockInfoWarningTitle; the session
// start goes on either way. Whatever stood under the temporary name other than a file
// of an earlier run (a link, a FIFO, a file with other links) is kept as "<name>.bad",
// where and what it was put in setAside, and the file written afresh.
QString WriteSeatmockInfoFile(const QString& basePath, const SeatmockMovement& movement,
                              SetAsideResult* setAside = nullptr);
// The same in the folder, through its gateway, under baseName.
QString WriteSeatmockInfoFile(SharedFolder& folder, const QString& baseName, const SeatmockMovement& movement,
                              SetAsideResult* setAside = nullptr);

// ---- Results files ----

struct SeatmockResult {
    qint16 board = 0;
    qint16 ns = 0;  // numbers within the section
    qint16 ew = 0;
    QString result;  // result-entry syntax
    QString lead;    // "" before version 2
};

struct SeatmockResultsFile {
    qint16 version = 1;
    qint16 section = 0;
    qint16 table = 0;
    qint16 ns = 0;
    qint16 ew = 0;
    std::array<qint32, 4> members{};  // North, South, East, West
    std::vector<SeatmockResult> results;
};

// The largest results file read; a bigger one is refused as unreadable.
inline constexpr qint64 kSeatmockResultsMaxBytes = 1024 * 1024;
// Polls a results file may fail before it is put aside as "<name>.bad".
inline constexpr int kSeatmockFailedPollLimit = 5;

// The whole file, or InputPastEndOfFile when it ends inside the header or a record.
SeatmockResultsFile ParseSeatmockResults(const QByteArray& bytes);
QByteArray SeatmockResultsBytes(const SeatmockResultsFile& file);

// The section and table of a results file's name ("Mar 7, 2012_1_3.skResults": 1, 3):
// the digits after the first "_" and, after a further "_", the table's. 0 for one
// that is missing; false for a number above 16 bits.
bool SeatmockFileTable(const QString& fileName, int& section, int& table);

// One results file of a poll: read whole, or put aside after failing
// kSeatmockFailedPollLimit polls running (renamed to badPath; empty when even that
// failed).
struct SeatmockPolledFile {
    QString path;
    std::optional<SeatmockResultsFile> contents;  // none: put aside
    QString badPath;
    QString reason;  // why it could not be read
};

// Reads the results files of the connected session's date, poll by poll. It remembers
// how often each file failed to read: a file that is being written, or is damaged, stays
// for the next poll, and after kSeatmockFailedPollLimit failures is renamed and handed
// back as put aside, once. A file read whole is left where it is: its reader takes it in
// and then deletes it.
class SeatmockResultsReader {
public:
    // Every results file of the date waiting in the folder whose table is one of its
    // section's tables in the database, in name order.
    std::vector<SeatmockPolledFile> NextSeatmockResultsFiles(Tabulink& bm, const QString& folder, const QDate& date);
    // One file; none while it fails to read below the limit.
    std::optional<SeatmockPolledFile> ReadSeatmockResultsFile(const QString& path);

private:
    std::optional<SeatmockPolledFile> ReadFailed(const QString& path, const Error& error);

    std::map<QString, int> failures_;
};

}  // namespace qm
