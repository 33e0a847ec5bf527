#pragma once
// What boards and score lines reach: the competition itself (numbering, sections,
// movements, teams), and through narrow interfaces the results container that owns
// the boards and the competitors, the main window's changed flags and the wireless
// session's expected results, the Trickpost state and the stored play records. A
// section's movement answers boards through MovementQueries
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
class ExpectedResults;
class Prompter;
class Trace;

// The results container that keeps the boards and the competitor pools.
class ScoringResults {
public:
    virtual ~ScoringResults() = default;
    // 1 entry order (by section, then entry order); any other value by NS number.
    virtual int SortOrder() const = 0;
    // The section that displays and counts are limited to; 0 for all.
    virtual int SectionFilter() const = 0;
    // North-South and East-West ranked as separate fields.
    virtual bool Mitchell() const = 0;
    // How competitors are ranked (BasicScoring::kMatchPoints to BasicScoring::kTeamsVps).
    virtual BasicScoring BasicScoringMethod() const = 0;
    // Creates the competitor of that number and side when missing; 0 creates nothing.
    virtual void MakeSureCompetitorExists(int number, bool ew) = 0;
    // Records the side a competitor sat in a session; a missing competitor is skipped.
    virtual void SetCompetitorPole(int number, bool ew, int session, int pole) = 0;
    // The board of that key (session 0: the current one), created when asked.
    virtual cBoard* Board(int board, int box, int session, bool create) = 0;
    // Creates the board (or returns the one already under its key).
    virtual cBoard& NewBoard(int board, int box, int session) = 0;
    // The highest board number among the session's boards (0: the current session),
    // as (box, highest board) pairs for the boxes that have boards.
    virtual std::vector<std::pair<int, int>> MaxBoardNos(int session) const = 0;
    // Posts a seat's result to the competitor's score card for the current session;
    // nothing for number 0, and errors stay with the container. A pole other than 0
    // also records the side the competitor sat, as SetCompetitorPole does: the
    // competitor is looked up once for both.
    virtual void UpdateScoreCard(int number, bool ew, int board, qint16 resultType, double points, int opponent,
                                 int comparisons, qint32 pointsDifference, int pole) = 0;
    // The points the competitor holds for the board in the current session; none
    // when there is no such competitor.
    virtual std::optional<double> CompetitorPoints(int number, bool ew, int board) const = 0;
    // IMP scoring: the method (1 Field Butler, 2 Average Butler, 3 without extremes,
    // 4 Halfway Butler, 5 teams) and the results dropped at each end under 3.
    virtual int IMPCalculationMethod() const = 0;
    virtual int ExtremesToIgnore() const = 0;
    // The aggregate option that rounds every score to the nearest 10.
    virtual bool RoundAggregateAverages() const = 0;
    // Records the team the competitor met on the board in the current session; a
    // missing competitor is skipped.
    virtual void SetOpponents(int number, bool ew, int board, int opposingTeam) = 0;
    // Adds to the anomalies list (seriousness 10 to 40).
    virtual void AddAnomaly(const QString& text, int seriousness) = 0;
    // The competitor of that number and side; null when there is none. A container
    // that keeps no competitors (a test's) has none.
    virtual CompetitorPtr GetCompetitor(int /*number*/, bool /*ew*/) const { return nullptr; }
    // The competitor played some board of the current session with an ordinary result.
    virtual bool RealResultsFor(int number, bool ew) const { return GetCompetitor(number, ew) != nullptr; }
};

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
    ScoringResults* results = nullptr;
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
