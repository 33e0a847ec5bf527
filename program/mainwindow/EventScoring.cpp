/*
 * Each member call fetches the event from the program context afresh and works on its results,
 * while the run object stays with this class, so strata from a scoring run can be asked for later.
 * ScoreEveryHeldSession stands apart: it moves a results container's current session forward and
 * back around the caller's scoring function.
 */
#include "program/mainwindow/EventScoring.h"

#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/reports/ReportSpan.h"
#include "program/wireless/WirelessControl.h"

namespace qm {

// ---- The scoring run ----------------------------------------------------------------------

bool EventScoring::ScoreUp()
{
    EventModel& event = program_.Event();
    // The program's master points, and the app's files of a running wireless session,
    // unless others were put in place.
    EventScoringRun::Given given{adjustments, makeStrata, masterPoints ? masterPoints : program_.masterPoints.get(),
                                 trickpost ? trickpost : program_.wireless->TrickpostExchange()};
    // The list set here, possibly null, travels in given; the event's own goes beside it.
    return run_.ScoreUp(event.env, event.result, event.Adjustments(), std::move(given));
}

int EventScoring::CurrentSession() const
{
    return program_.Event().result.CurrentSession();
}

int EventScoring::SectionFilter() const
{
    return program_.Event().result.SectionFilter;
}

void EventScoring::SetSectionFilter(int section)
{
    program_.Event().result.SectionFilter = section;
}

void EventScoring::ToggleSortOrder(bool save)
{
    program_.Event().result.ToggleSortOrder(save);
}

std::shared_ptr<StrataInfo> EventScoring::Strata() const
{
    return program_.HasEvent() ? run_.StrataOf(program_.Event().result) : nullptr;
}

EventModel& EventScoring::Event() const
{
    return program_.Event();
}

void ScoreEveryHeldSession(cResult& result, const std::function<bool()>& score)
{
    const int shown = result.CurrentSession();
    // With session 1 shown and results up to session 3, scoring runs at 3, then again at 1; with 3
    // shown it returns here.
    if (LastSessionHoldingResults(result) <= shown)
        return;
    result.SetCurrentSession(LastSessionHoldingResults(result));
    try {
        score();
    } catch (...) {
        // The session goes back before rescoring, so it is restored even if this second score
        // throws, in which case that error replaces the first.
        result.SetCurrentSession(shown);
        score();
        throw;
    }
    result.SetCurrentSession(shown);
    score();
}

}  // namespace qm
