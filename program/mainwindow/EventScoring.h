#pragma once
// The result panes' scoring run over the program's current event (over the
// event's competition, results and boards). It reaches the event through the
// program context on every call, since reading a results file replaces the event
// whole; the grid, the board list and the positions read the scored event
// through it (EventQueries.h).

#include "program/reports/EventQueries.h"
#include "program/scoring/EventScoringRun.h"

#include <functional>
#include <memory>

namespace qm {

class EventModel;
class ProgramContext;
class cAdjustments;
class cResult;

// The scoring run over the current event, with the event's adjustments list unless
// another is set (the run takes a teams event's teams from the competition). The
// strata, master points and Trickpost files are the program's unless others are set.
class EventScoring : public ScoredEvent {
public:
    explicit EventScoring(ProgramContext& program) : program_(program) {}

    cAdjustments* adjustments = nullptr;
    StrataFactory makeStrata;
    MasterPointHost* masterPoints = nullptr;
    TrickpostFiles* trickpost = nullptr;

    // Scores every board and ranks every competitor, noting anomalies; true when
    // results exist. A failure of its own raises.
    bool ScoreUp();
    int CurrentSession() const;
    int SectionFilter() const;
    void SetSectionFilter(int section);
    // Every board's lines between North-South pair order and entry order; with
    // save the new order becomes the default.
    void ToggleSortOrder(bool save);

    // The strata of the last run over the current event; null when it was not
    // stratified or another event has been read since.
    std::shared_ptr<StrataInfo> Strata() const override;
    EventModel& Event() const override;

private:
    ProgramContext& program_;
    EventScoringRun run_;
};

// Before a document of the whole event is written: every session up to the last that
// holds results is scored (a later session entered but never scored would count with
// no points and its pairs unplaced), then the session shown is scored again, so that
// the window and the lists of the session shown stay as they were. score scores
// sessions 1 to the current one. Nothing is scored when no later session holds results.
void ScoreEveryHeldSession(cResult& result, const std::function<bool()>& score);

}  // namespace qm
