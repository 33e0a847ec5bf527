#pragma once
// The result panes over the program's current event: the scoring driver they
// rescore with (the scoring run over the event's competition, results and boards)
// and the queries the grid, the board list and the positions read. Both reach the
// event through the program context on every call, since reading a results file
// replaces the event whole.

#include "program/mainwindow/BoardList.h"
#include "program/mainwindow/Positions.h"
#include "program/mainwindow/ResultViews.h"
#include "program/mainwindow/ScoreGrid.h"
#include "program/scoring/ScoringDriver.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace qm {

class EventModel;
class ProgramContext;
class cAdjustments;
class cCompetition;
class cResult;

// The scoring run over the current event, with the event's adjustments list unless
// another is set (the run takes a teams event's teams from the competition). The
// neighbours that have not landed (strata, master points, Trickpost) stay null until
// their subsystems set them.
class EventScoring : public ScoringDriver {
public:
    explicit EventScoring(ProgramContext& program) : program_(program) {}

    cAdjustments* adjustments = nullptr;
    StrataFactory makeStrata;
    MasterPointHost* masterPoints = nullptr;
    TrickpostFiles* trickpost = nullptr;

    bool ScoreUp() override;
    int CurrentSession() const override;
    int SectionFilter() const override;
    void SetSectionFilter(int section) override;
    void ToggleSortOrder(bool save) override;

    // The strata of the last run over the current event; null when it was not
    // stratified or another event has been read since.
    std::shared_ptr<StrataInfo> Strata() const;

private:
    ProgramContext& program_;
    std::shared_ptr<StrataInfo> strata_;
    const EventModel* strataEvent_ = nullptr;
};

// What the grid, the board list and the positions read of the scored event.
// Competitors come back by number and side; the cells and columns that follow
// find them again through the last set handed out, without a key lookup.
class EventPaneQueries : public PaneQueries {
public:
    EventPaneQueries(ProgramContext& program, const EventScoring& scoring) : program_(program), scoring_(scoring) {}

    // The competitor a set or list handed out holds; null when there is none.
    cCompetitor* Competitor(int number, bool ew) const;
    // The current event.
    EventModel& Event() const;

    // ---- The event ----
    bool IsSwiss() const override;
    int NumberOfSessions() const override;
    QString CompetitorTitle() const override;
    bool ScoredByMatchPoints() const override;
    int SectionFilter() const override;
    int CurrentSession() const override;

    // ---- The grid ----
    bool ForcedMitchell() const override;
    std::vector<GridBoard> Boards(int session) const override;
    std::vector<GridCompetitor> Competitors(int session) const override;
    QString IDString(const GridCompetitor& competitor, int flags, bool html) const override;
    QString ScoreForGrid(const GridCompetitor& competitor, int board, int session, bool bracketAwards) const override;

    // ---- The board list ----
    std::vector<GridBoard> BoardsForList(int session) const override;
    int TimesPlayed(const GridBoard& board, int section) const override;
    bool AllScoresPresent(const GridBoard& board, int mostLines) const override;

    // ---- The positions ----
    bool Mitchell() const override;
    bool IsTeams() const override;
    bool IsIndividual() const override;
    bool IsSwissPairs() const override;
    bool IsVPdSwissPairs() const override;
    BasicScoring BasicScoringMethod() const override;
    bool IsHandicapped() const override;
    void SetHandicapped(bool on) override;
    bool Stratified() const override;
    int MaxStratum() const override;
    int CompsInStratum(int stratum) const override;
    QString StratumDescription(int stratum) const override;
    int PairStratum(const RankedCompetitor& c) const override;
    std::vector<RankedCompetitor> RankingList(int session, bool cumulative, bool ew) const override;
    std::vector<RankedCompetitor> GetCompetitorSet(int section, int session) const override;
    QString TeamName(const RankedCompetitor& c) const override;
    QString MasterPointString(const RankedCompetitor& c, bool html) const override;
    bool LongThreesomes(int session) const override;
    int CumulativeMatchResults(const RankedCompetitor& c) const override;
    int TeamAdjustmentsCount(const RankedCompetitor& c) const override;
    bool HaveSessionMPs(int session, bool& perSession, bool& forRanking) const override;
    int MasterPointsLevel() const override;
    int DefaultMasterPointsColour() const override;
    bool EnoughBoardsForMasterPoints() const override;
    bool ValidMasterPointsIn(int session, int section) const override;
    bool SomeRankedOnHeadToHead() const override;
    int AdjustmentsCount() const override;
    bool AppliedOK(int index) const override;
    QString Reason(int index) const override;

private:
    cCompetition& Competition() const;
    cResult& Result() const;
    std::vector<GridBoard> WalkBoards(int session, bool ignoreEmergencyBoxes) const;
    // Remembers the competitor for Competitor().
    void Remember(const CompetitorPtr& c) const;

    ProgramContext& program_;
    const EventScoring& scoring_;
    mutable const EventModel* seenEvent_ = nullptr;
    mutable std::unordered_map<int, CompetitorPtr> seen_;  // by number * 2 + side
};

}  // namespace qm
