#pragma once
// What the grid (ScoreGrid.h), the board list and the positions lists
// (Positions.h) read of the scored event. The queries reach the event through
// ScoredEvent on every call, since reading a results file replaces the event
// whole.

#include "program/competition/Competitor.h"
#include "program/foundation/ScoringMethods.h"
#include "program/competition/StrataInfo.h"

#include <QList>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace qm {

class EventModel;
class cBoard;
class cCompetition;
class cResult;

// A board as the grid and the board list ask it: where it lies, the section of
// each of its score lines (0 for a line without one) and the room its scores need
// beyond the usual.
struct GridBoard {
    int session = 0;
    int box = 0;
    int number = 0;
    int extraSpace = 0;
    QList<int> lineSections;
    const cBoard* board = nullptr;  // the board itself

    int ScoreLines(int sectionFilter) const;
};

// The record's matches are a short threesome's, their IMPs doubled: the matches as
// scored say it, not their number (a round robin of three teams is no threesome).
bool HoldsShortThreesome(const cRankingData& ranking);
// The competitor's team played a short threesome, its IMPs doubled, in some session
// from firstSession to lastSession (from 1 when not given).
bool TeamPlayedShortThreesome(const cCompetition& competition, const cCompetitor& competitor, int lastSession,
                              int firstSession = 1);

// A competitor of the session's competitor set.
struct GridCompetitor {
    int number = 0;
    bool ew = false;
};

// A team's name as the standings show it: a team withdrawn by the session in view
// (it played before and has left the event since) is marked " (withdrawn)".
QString RankedTeamName(const cCompetition& competition, const cCompetitor& member, int session);

// A competitor of a ranking list.
struct RankedCompetitor {
    int number = 0;
    bool ew = false;
    // In a stratum's list: the place among the competitors listed (0 when not set),
    // and whether another competitor listed shares it.
    int placeInList = 0;
    bool placeShared = false;
};

// The event the queries read: the current one, and the strata of its last
// scoring run (null when it was not stratified or another event has been read since).
class ScoredEvent {
public:
    virtual ~ScoredEvent() = default;
    virtual EventModel& Event() const = 0;
    virtual std::shared_ptr<StrataInfo> Strata() const = 0;
};

// What the grid, the board list and the positions read of the scored event.
// Competitors come back by number and side; the cells and columns that follow
// find them again through the last set handed out, without a key lookup.
class EventPaneQueries {
public:
    explicit EventPaneQueries(const ScoredEvent& scored) : scored_(scored) {}

    // The competitor a set or list handed out holds; null when there is none.
    cCompetitor* Competitor(int number, bool ew) const;
    // The current event.
    EventModel& Event() const;

    // ---- The event ----
    bool IsSwiss() const;
    int NumberOfSessions() const;
    // "Pair", or "Plyr" in an individual event.
    QString CompetitorTitle() const;
    bool ScoredByMatchPoints() const;
    int SectionFilter() const;
    int CurrentSession() const;

    // ---- The grid ----
    bool ForcedMitchell() const;
    // Every board of the session (-1: every session) in walking order: by
    // session, box and board number.
    std::vector<GridBoard> Boards(int session) const;
    // Every competitor that played in the session, of every section.
    std::vector<GridCompetitor> Competitors(int session) const;
    // The competitor's identity text; flags as the competitor's IDString takes them
    // (0 plain, 2 bare number, 4 number with its direction letter).
    QString IDString(const GridCompetitor& competitor, int flags, bool html) const;
    // The competitor's score on the board, or "" when it has none.
    QString ScoreForGrid(const GridCompetitor& competitor, int board, int session, bool bracketAwards) const;

    // ---- The board list ----
    // Every board that exists in the session (-1: every session), in box 0 and
    // the movements' boxes, whatever its lines, by session, box and number.
    std::vector<GridBoard> BoardsForList(int session) const;
    // The first board of the box in the session, from the movements that play it.
    int FirstBoardOfBox(int session, int box) const;
    // Lines of the section that hold a result.
    int TimesPlayed(const GridBoard& board, int section) const;
    bool AllScoresPresent(const GridBoard& board, int mostLines) const;

    // ---- The positions ----
    // The session's lists stand in two halves, North-South and East-West: the layout
    // its own scoring run ranked them in, whichever session is shown.
    bool Mitchell(int session) const;
    bool IsTeams() const;
    bool IsIndividual() const;
    bool IsSwissPairs() const;
    bool IsVPdSwissPairs() const;
    BasicScoring BasicScoringMethod() const;
    bool IsHandicapped() const;
    void SetHandicapped(bool on);
    bool Stratified() const;
    int MaxStratum() const;
    int CompsInStratum(int stratum) const;
    QString StratumDescription(int stratum) const;
    int PairStratum(const RankedCompetitor& c) const;
    // session -1: all sessions.
    std::vector<RankedCompetitor> RankingList(int session, bool cumulative, bool ew) const;
    std::vector<RankedCompetitor> GetCompetitorSet(int section, int session) const;
    // The name of a list's row: a team by its own name, marked withdrawn by the list's
    // session (listSession from 1: that session's own list; else the standings to the
    // session in view).
    QString TeamName(const RankedCompetitor& c, int listSession) const;
    QString MasterPointString(const RankedCompetitor& c, bool html) const;
    // The competitor's team played a short threesome, its IMPs doubled, in some
    // session from firstSession (1 when not given) to lastSession.
    bool PlayedShortThreesome(const cCompetitor& competitor, int lastSession, int firstSession = 1) const;
    // A total adjustment of the team that holds the competitor is among the figures of
    // the session's list (cumulative: the standings after it).
    bool TeamAdjustedInList(const RankedCompetitor& c, int session, bool cumulative) const;
    // Whether the session has session awards; the flags tell which kinds exist.
    bool HaveSessionMPs(int session, bool& perSession, bool& forRanking) const;
    int MasterPointsLevel() const;
    int DefaultMasterPointsColour() const;
    bool EnoughBoardsForMasterPoints() const;
    bool ValidMasterPointsIn(int session, int section) const;
    bool SomeRankedOnHeadToHead() const;
    // The director's adjustments, numbered from 1, as the notes under the lists
    // read them.
    int AdjustmentsCount() const;
    bool AppliedOK(int index) const;
    // The adjustment is among the figures of the session's list (cumulative: the
    // standings after it); a list notes only those.
    bool InListOf(int index, int session, bool cumulative) const;
    QString Reason(int index) const;

private:
    cCompetition& Competition() const;
    cResult& Result() const;
    std::vector<GridBoard> WalkBoards(int session, bool ignoreEmergencyBoxes) const;
    // Remembers the competitor for Competitor().
    void Remember(const CompetitorPtr& c) const;

    const ScoredEvent& scored_;
    mutable const EventModel* seenEvent_ = nullptr;
    mutable std::unordered_map<int, CompetitorPtr> seen_;  // by number * 2 + side
};

}  // namespace qm
