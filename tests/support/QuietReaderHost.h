#pragma once
// A program without windows, as the results file sees it: its own event, no
// wireless session, a club called "Hill Club", and board conflicts merged. For the results file's fuzz target and benchmark.

#include "program/files/EventModel.h"
#include "program/files/DetachedReaderHost.h"
#include "tests/support/ClubMembers.h"

#include <memory>

namespace qm {

class QuietReaderHost : public DetachedReaderHost {
public:
    explicit QuietReaderHost(EventServices services) : services_(std::move(services))
    {
        services_.membership = &club_;
        club_.SetClubName(QStringLiteral("Hill Club"));
        event_ = NewEvent();
    }

    EventModel& Event() override { return *event_; }
    std::unique_ptr<EventModel> NewEvent() override { return std::make_unique<EventModel>(services_); }
    void ReplaceEvent(std::unique_ptr<EventModel> event) override
    {
        event->Attach(services_.mainWindow, services_.desk, services_.notifier);
        event_ = std::move(event);
    }

private:
    ClubMembers club_;
    EventServices services_;
    std::unique_ptr<EventModel> event_;
};

}  // namespace qm
