#pragma once
// The results file (".prs", ".pairs"): one binary, versioned frame around the
// pieces each class writes and reads itself. The writer produces any version from 0
// to 38 within that version's limits; the reader accepts every version, opens a file
// into a fresh event that replaces the current one only after the last piece, or
// merges it into a copy of the current event, and refuses bad input with a message
// naming the piece and the place, leaving what was loaded untouched.

#include "platform/Error.h"
#include "program/competition/EventLimits.h"
#include "program/foundation/Registry.h"
#include "program/files/ResultsFileNeighbours.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace qm {

class Anomalies;
class BinaryReader;
class EventModel;
class EventNotifier;
class LinDataStore;
class MasterPointHost;
class P2PReportInfo;
class Prompter;
class Registry;

// The format version written for a new competition, and the newest the reader knows.
inline constexpr int kResultsFileVersion = 38;

// The four signatures a results file may begin with: old pairs, pairs, individual,
// old individual. A reader tells them apart only because they have the same length.
inline constexpr std::string_view kResultsFileSignatures[] = {"PairsResult", "VurodEduris", "IndivScores",
                                                              "IndivResult"};
static_assert(kResultsFileSignatures[0].size() == kResultsFileSignatures[1].size()
                  && kResultsFileSignatures[0].size() == kResultsFileSignatures[2].size()
                  && kResultsFileSignatures[0].size() == kResultsFileSignatures[3].size(),
              "results-file signatures must have the same length");

// A count the results file holds, with the bounds its reader accepts. The writer
// checks each against the same bounds and refuses the event before anything is
// written, so that every file saved opens again; the bounds are the event's own
// (EventLimits.h), which the commands that make each part keep.
struct FiledCount {
    const char* what;  // as the messages name it
    int low;
    int high;
};
inline constexpr FiledCount kFiledSessionCount{"Session count", 1, kMaxSessions};
inline constexpr FiledCount kFiledSectionCount{"Section count", 1, kMaxSections};
inline constexpr FiledCount kFiledTeamCount{"Team count", 0, kMaxTeamsPerSection};
inline constexpr FiledCount kFiledPairsPerTeam{"Pairs per team", 0, kMaxPairsPerTeam};
inline constexpr FiledCount kFiledBoardBox{"Board box", 0, kMaxBoardBox};
// Every bounded count, for the tests that drive each to its bound.
inline constexpr FiledCount kFiledCounts[] = {kFiledSessionCount, kFiledSectionCount, kFiledTeamCount,
                                              kFiledPairsPerTeam, kFiledBoardBox};

// Files larger than this are not results files; the writer refuses to write one.
inline constexpr qint64 kMaxResultsFileBytes = 256LL * 1024 * 1024;

// What a read does with the current event: Open reads the file into a new event that
// replaces it; Merge merges the file into a copy of it.
enum class ReadMode { Open, Merge };

// Held while a read, merge, save, copy or export uses the results file; autosave
// waits while it is held.
class FileBusyFlag {
public:
    bool Busy() const { return holders_ > 0; }

    class Hold {
    public:
        explicit Hold(FileBusyFlag* flag) : flag_(flag)
        {
            if (flag_)
                ++flag_->holders_;
        }
        ~Hold()
        {
            if (flag_)
                --flag_->holders_;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        FileBusyFlag* flag_;
    };

private:
    int holders_ = 0;
};

struct ResultsFileServices {
    Registry* registry = nullptr;         // required: the competition type's settings
    Prompter* prompter = nullptr;         // required by the reader
    ReaderHost* host = nullptr;           // required
    P2PReportInfo* report = nullptr;      // required: the report information, from version 35
    LinDataStore* playRecords = nullptr;  // required: version 38 holds them, older files none
    Anomalies* anomalies = nullptr;  // emptied when the event is replaced; shown when settling noted something grave
    // None: nobody follows the read (the main window's file, menus and wireless database,
    // the board list, scoring, anomalies).
    EventNotifier* notifier = nullptr;
    MasterPointHost* masterPoints = nullptr;  // none: no calculator is installed
    FileBusyFlag* busy = nullptr;
    // Set: a read that fails puts its reason here and shows nothing, for a caller
    // that reports it in its own words; a read the director cancelled leaves it empty.
    std::optional<Error>* failure = nullptr;
};

// The whole file for the version, in memory. The version's limits and the reader's
// bounds (FiledCount, kMaxResultsFileBytes) are checked before anything is written;
// errors (source "frmMain" for the limits and bounds) are raised.
QByteArray WriteResultsFile(EventModel& event, int version, const ResultsFileServices& services);
// The same, then written to the path atomically: a failed save leaves the old file.
void SaveResultsFile(const QString& path, EventModel& event, int version, const ResultsFileServices& services);

// The version of a results file, asking and showing nothing: 38 when the file is
// missing, cannot be opened or is not a results file.
int ReadResultsFileVersion(const QString& fileName);

// Reads the file into the program as the mode says; an open never looks at the
// current event. Messages, questions and the after-read steps as the program shows
// them. True when the file was read; a read that fails changes nothing of the
// current event, its date or the changed flags.
bool ReadResultsFile(const QString& fileName, ReadMode mode, const ResultsFileServices& services);

// The club check a read left waiting while another program's update kept the club
// database busy (EventModel::clubCheck): run once the database answers a brief read,
// with its questions. True when none waits any longer.
bool RunWaitingClubCheck(const ResultsFileServices& services);

// The same over bytes already in memory (named fileName in messages).
bool ReadResultsBytes(const QByteArray& bytes, const QString& fileName, ReadMode mode,
                      const ResultsFileServices& services);

// Reads one section's movement record for one session and fits it into the event.
// True when the record replaced the section's movement. boardsPerBox: the user's
// setting (cMovement::BoardsPerBoxSetting) when the caller has read it already.
bool ReadResults(BinaryReader& in, int version, int session, int section, bool merging, int pairsPerTeam,
                 int boardsPerSet, int teams, QStringList& warnings, EventModel& event,
                 std::optional<qint16> boardsPerBox = std::nullopt);

}  // namespace qm
