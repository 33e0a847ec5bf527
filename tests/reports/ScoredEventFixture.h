#pragma once
// A small real event scored on the reports' own floor: an event over a test
// context, the scoring run over it as the main window sets it up (the event's
// adjustments, no master-point calculators, no Trickpost files), and the queries,
// the ranking columns and the positions producer over that run.

#include "program/files/EventModel.h"
#include "program/files/LinDataStore.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Registry.h"
#include "program/foundation/StandardVpScales.h"
#include "program/reports/EventQueries.h"
#include "program/reports/Positions.h"
#include "program/reports/RankingTableColumns.h"
#include "program/scoring/EventScoringRun.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/TestContext.h"
#include "tests/support/TypedEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm {

// The scoring run over the event the owner holds, set up as the main window sets it up;
// the strata are those of the last run over the event held now.
class ScoringRun : public ScoredEvent {
public:
    explicit ScoringRun(const std::unique_ptr<EventModel>& event) : event_(event) {}

    // Scores every board and ranks every competitor; true when results exist.
    bool ScoreUp()
    {
        EventModel& event = Event();
        return run_.ScoreUp(event.env, event.result, event.Adjustments(), {});
    }
    void SetSectionFilter(int section) { Event().result.SectionFilter = section; }

    EventModel& Event() const override { return *event_; }
    std::shared_ptr<StrataInfo> Strata() const override { return run_.StrataOf(event_->result); }

private:
    const std::unique_ptr<EventModel>& event_;
    EventScoringRun run_;
};

class ScoredEventTest : public ::testing::Test {
protected:
    ScoredEventTest() { NewEvent(); }
    ~ScoredEventTest() override { t.prompter.verifyDone(); }

    EventModel& Event() { return *event_; }
    // A new, cleared event in place of the old one, built as the program builds its
    // current event apart from the main window.
    EventModel& NewEvent()
    {
        EventServices s;
        s.registry = &registry;
        s.prompter = &t.prompter;
        s.clock = &t.clock;
        s.anomalies = &anomalies;
        s.membership = &membership;
        s.notifier = &notifier;
        s.vpScales = &vpScales;
        event_.reset();
        event_ = std::make_unique<EventModel>(s);
        event_->env.playRecords = &playRecords;
        return *event_;
    }
    // Adds sessions up to n, each seated at three tables.
    void Sessions(int n) { SeatSessions(Event(), n); }

    TestContext t;
    Registry registry{t.app->folders(), t.app->settings()};
    Anomalies anomalies;
    EventNotifier notifier;
    const StandardVpScales vpScales;
    ClubMembers membership;
    LinDataStore linData;
    bool includePlayData = true;
    ReportPlayRecords playRecords{linData, includePlayData};
    std::unique_ptr<EventModel> event_;

    ScoringRun run{event_};
    EventPaneQueries queries{run};
    RankingTableColumns columns{queries};
    FakeMainWindow window;
    PositionsProducer positions{queries, columns, t.prompter, window, nullptr};
};

}  // namespace qm
