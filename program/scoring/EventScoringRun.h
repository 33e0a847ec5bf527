#pragma once
// The scoring run as the program sets it up over one event: the one place the driver's
// services are put together from the event's pieces, used by the result panes' run and
// by whatever else scores an event the same way.

#include "program/scoring/ScoringDriver.h"

#include <memory>

namespace qm {

class cAdjustments;
class cResult;
struct ScoringEnv;

// Runs the driver over the event's boards and results container, with the event's
// adjustments unless others are given and strata made over the results with the run's
// master-point calculators (kept as the results' own strata) unless another factory is
// given. It keeps the strata of its last run with the results they were made over.
class EventScoringRun {
public:
    // What a run uses in place of the event's own; null or empty for none.
    struct Given {
        cAdjustments* adjustments = nullptr;
        StrataFactory makeStrata;
        MasterPointHost* masterPoints = nullptr;
        TrickpostFiles* trickpost = nullptr;
    };

    // Scores every board and ranks every competitor; true when results exist. A failure
    // of the run raises, and leaves no strata.
    bool ScoreUp(const ScoringEnv& env, cResult& results, cAdjustments* eventAdjustments, Given given);
    // The strata of the last run when it was over these results; null when it was over
    // others (another event has been read since) or the event is not stratified.
    std::shared_ptr<StrataInfo> StrataOf(const cResult& results) const;

private:
    std::shared_ptr<StrataInfo> strata_;
    const cResult* scored_ = nullptr;
};

}  // namespace qm
