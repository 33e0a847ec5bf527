/*
 * Runs one scoring of a result set through a driver and remembers the strata it produced, together
 * with which results they belong to.
 */
#include "program/scoring/EventScoringRun.h"

#include "program/competition/Result.h"
#include "program/competition/StrataInfo.h"

namespace qm {

bool EventScoringRun::ScoreUp(const ScoringEnv& env, cResult& results, cAdjustments* eventAdjustments, Given given)
{
    // The old strata go first, so a run that raises an error cannot leave them attached to the new
    // results.
    strata_.reset();
    scored_ = &results;
    ScoringDriverServices services;
    services.env = &env;
    services.results = &results;
    services.adjustments = given.adjustments ? given.adjustments : eventAdjustments;
    services.makeStrata = std::move(given.makeStrata);
    // The default maker also stores the strata in the results.
    if (!services.makeStrata)
        services.makeStrata = [&results, calculators = given.masterPoints] {
            auto strata = std::make_shared<cStrataInfo>(results, calculators);
            results.StrataInfo = strata;
            return strata;
        };
    services.masterPoints = given.masterPoints;
    services.trickpost = given.trickpost;
    cScoringDriver driver(std::move(services));
    const bool resultsExist = driver.ScoreUp();
    strata_ = driver.Strata();
    return resultsExist;
}

std::shared_ptr<StrataInfo> EventScoringRun::StrataOf(const cResult& results) const
{
    // Matches by address: other results, even equal ones, get null.
    return &results == scored_ ? strata_ : nullptr;
}

}  // namespace qm
