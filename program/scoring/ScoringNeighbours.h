#pragma once
// What boards and score lines reach: the competition itself (numbering, sections,
// movements, teams) and the results container that owns the boards and the
// competitors, and through narrow interfaces the main window's changed flags, the
// wireless session's expected results, the Trickpost state and the stored play
// records. A section's movement answers boards through MovementQueries
// (program/competition/Neighbours.h).

#include "program/competition/Competitor.h"
#include "program/competition/Neighbours.h"
#include "program/foundation/CompetitionView.h"
#include "program/foundation/IntegerList.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace qm {

class cBoard;
class cCompetition;
class cResult;
class ExpectedResults;
class Prompter;
class Trace;

// A result as a board sends it to the wireless database: numbers within the section,
// the round within the session. Contract "E" erases the table's result, "TD" is a
// director's entry, "N" not played, "A" and two award codes an award ("AA+/A-").
struct WirelessResult {
    int section = 0;
    int session = 0;
    int round = 0;
    int table = 0;
    int board = 0;
    int ns = 0;
    int ew = 0;
    int declarerPair = 0;
    QString declarerSeat;
    QString contract;
    QString result;  // "=", "+1", "-2"
    QString lead;
};

// The connected wireless database, as boards write their results into it.
class WirelessResultLink {
public:
    virtual ~WirelessResultLink() = default;
    // Writes the result as already read; nothing when the database holds no movement
    // row of that table and round.
    virtual void SendProcessedResult(const WirelessResult& result) = 0;
};

// The wireless scoring control, as far as boards ask it (the main window answers).
class ScoringDesk {
public:
    virtual ~ScoringDesk() = default;
    // The wireless session's expected results; nullptr outside a wireless session.
    virtual ExpectedResults* ExpectedResultList() = 0;
    // The connected wireless database; nullptr while none is connected.
    virtual WirelessResultLink* WirelessResults() { return nullptr; }
};

// The Trickpost exchange, as far as boards ask it.
class TrickpostState {
public:
    virtual ~TrickpostState() = default;
    virtual void SetCompetitionStateChanged() = 0;
};

// The stored play records of the pay-to-play return.
class PlayRecords {
public:
    virtual ~PlayRecords() = default;
    // The "Include play data" choice of the return.
    virtual bool IncludePlayData() const = 0;
    // The play record (LIN text) of a result line; "" when none.
    virtual QString GetLinData(int session, int box, int board, int northSouthNumber) const = 0;
};

// Everything a board and its lines reach. The competition and the results are
// required; the others may be null (no trace, no Trickpost, no play records).
struct ScoringEnv {
    const cCompetition* competition = nullptr;
    cResult* results = nullptr;
    MainWindowHooks* window = nullptr;  // the changed flags
    ScoringDesk* desk = nullptr;
    TrickpostState* trickpost = nullptr;
    const PlayRecords* playRecords = nullptr;
    Prompter* prompter = nullptr;
    const Trace* trace = nullptr;

    void TraceLine(const QString& text) const;
    // 4 in an individual event, else 2.
    int MaxSeatNo() const;
};

}  // namespace qm
