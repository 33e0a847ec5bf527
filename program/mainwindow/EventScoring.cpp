#include "program/mainwindow/EventScoring.h"

#include "program/competition/Result.h"
#include "program/competition/StrataInfo.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/wireless/WirelessControl.h"

namespace qm {

// ---- The scoring run ----------------------------------------------------------------------

bool EventScoring::ScoreUp()
{
    EventModel& event = program_.Event();
    strata_.reset();
    strataEvent_ = &event;
    ScoringDriverServices services;
    services.env = &event.env;
    services.results = &event.result;
    // The event's own list unless one was put in its place.
    services.adjustments = adjustments ? adjustments : event.Adjustments();
    services.makeStrata = makeStrata;
    if (!services.makeStrata)
        services.makeStrata = [&event, this] {
            auto strata = std::make_shared<cStrataInfo>(event.result, program_.masterPoints.get());
            event.result.StrataInfo = strata;
            return strata;
        };
    services.masterPoints = masterPoints ? masterPoints : program_.masterPoints.get();
    // The app's files of a running wireless session unless others were put in place.
    services.trickpost = trickpost ? trickpost : program_.wireless->TrickpostExchange();
    cScoringDriver driver(std::move(services));
    const bool resultsExist = driver.ScoreUp();
    strata_ = driver.Strata();
    return resultsExist;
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
    if (!program_.HasEvent() || &program_.Event() != strataEvent_)
        return nullptr;
    return strata_;
}

EventModel& EventScoring::Event() const
{
    return program_.Event();
}

}  // namespace qm
