#pragma once
// What the result panes read of the scored event: the grid (ScoreGrid.h), the
// board list (BoardList.h) and the positions lists (Positions.h) ask one interface,
// answered over the program's current event by EventPaneQueries (EventPanes.h).

#include "program/foundation/ScoringMethods.h"

#include <QList>
#include <QString>

#include <vector>

namespace qm {

class cBoard;

// A board as the grid asks it: where it lies, the section of each of its score
// lines (0 for a line without one) and the room its scores need beyond the usual.
struct GridBoard {
    int session = 0;
    int box = 0;
    int number = 0;
    int extraSpace = 0;
    QList<int> lineSections;
    // The board itself, when the queries read real boards.
    const cBoard* board = nullptr;

    int ScoreLines(int sectionFilter) const;
};

// A competitor of the session's competitor set.
struct GridCompetitor {
    int number = 0;
    bool ew = false;
};

// A competitor of a ranking list.
struct RankedCompetitor {
    int number = 0;
    bool ew = false;
};

class PaneQueries {
public:
    virtual ~PaneQueries() = default;

    // ---- The event ----
    virtual int NumberOfSessions() const = 0;
    virtual int CurrentSession() const = 0;
    virtual int SectionFilter() const = 0;
    // "Pair", or "Plyr" in an individual event.
    virtual QString CompetitorTitle() const = 0;
    virtual bool IsSwiss() const = 0;
    virtual bool ScoredByMatchPoints() const = 0;

    // ---- The grid ----
    virtual bool ForcedMitchell() const = 0;
    // Every board of the session (-1: every session) in walking order: by
    // session, box and board number.
    virtual std::vector<GridBoard> Boards(int session) const = 0;
    // Every competitor that played in the session, of every section.
    virtual std::vector<GridCompetitor> Competitors(int session) const = 0;
    // The competitor's identity text; flags as the competitor's IDString takes them
    // (0 plain, 2 bare number, 4 number with its direction letter).
    virtual QString IDString(const GridCompetitor& competitor, int flags, bool html) const = 0;
    // The competitor's score on the board, or "" when it has none.
    virtual QString ScoreForGrid(const GridCompetitor& competitor, int board, int session,
                                 bool bracketAwards) const = 0;

    // ---- The board list ----
    // Every board that exists in the session (-1: every session), in box 0 and
    // the movements' boxes, whatever its lines, by session, box and number.
    virtual std::vector<GridBoard> BoardsForList(int session) const = 0;
    // Lines of the section that hold a result.
    virtual int TimesPlayed(const GridBoard& board, int section) const = 0;
    virtual bool AllScoresPresent(const GridBoard& board, int mostLines) const = 0;

    // ---- The positions ----
    virtual bool Mitchell() const = 0;
    virtual bool IsTeams() const = 0;
    virtual bool IsIndividual() const = 0;
    virtual bool IsSwissPairs() const = 0;
    virtual bool IsVPdSwissPairs() const = 0;
    virtual BasicScoring BasicScoringMethod() const = 0;

    virtual bool IsHandicapped() const = 0;
    virtual void SetHandicapped(bool on) = 0;

    virtual bool Stratified() const = 0;
    virtual int MaxStratum() const = 0;
    virtual int CompsInStratum(int stratum) const = 0;
    virtual QString StratumDescription(int stratum) const = 0;
    virtual int PairStratum(const RankedCompetitor& c) const = 0;

    // session -1: all sessions.
    virtual std::vector<RankedCompetitor> RankingList(int session, bool cumulative, bool ew) const = 0;
    virtual std::vector<RankedCompetitor> GetCompetitorSet(int section, int session) const = 0;
    virtual QString TeamName(const RankedCompetitor& c) const = 0;
    virtual QString MasterPointString(const RankedCompetitor& c, bool html) const = 0;
    virtual bool LongThreesomes(int session) const = 0;  // the movement of section 1
    virtual int CumulativeMatchResults(const RankedCompetitor& c) const = 0;
    // The team adjustments of the team that holds the competitor.
    virtual int TeamAdjustmentsCount(const RankedCompetitor& c) const = 0;

    // Whether the session has session awards; the flags tell which kinds exist.
    virtual bool HaveSessionMPs(int session, bool& perSession, bool& forRanking) const = 0;
    virtual int MasterPointsLevel() const = 0;
    virtual int DefaultMasterPointsColour() const = 0;
    virtual bool EnoughBoardsForMasterPoints() const = 0;
    virtual bool ValidMasterPointsIn(int session, int section) const = 0;
    virtual bool SomeRankedOnHeadToHead() const = 0;

    // The director's adjustments, numbered from 1, as the notes under the lists
    // read them.
    virtual int AdjustmentsCount() const = 0;
    virtual bool AppliedOK(int index) const = 0;
    virtual QString Reason(int index) const = 0;
};

}  // namespace qm
