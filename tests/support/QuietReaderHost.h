#pragma once
// A program without windows, as the results file sees it: its own event, no
// wireless session, a club called "Hill Club", and board conflicts merged. For the results file's fuzz target and benchmark.

#include "program/files/EventModel.h"
#include "program/files/ResultsFileNeighbours.h"
#include "tests/support/ClubMembers.h"

#include <memory>

namespace qm {

class QuietReaderHost : public ReaderHost {
public:
    explicit QuietReaderHost(EventServices services) : services_(std::move(services))
    {
        event_ = NewEvent();
        club_.SetClubName(QStringLiteral("Hill Club"));
    }

    int version = -1;  // the version of the last file opened

    EventModel& Event() override { return *event_; }
    std::unique_ptr<EventModel> NewEvent() override { return std::make_unique<EventModel>(services_); }
    void ReplaceEvent(std::unique_ptr<EventModel> event) override
    {
        event->Attach(services_.mainWindow, services_.desk, services_.notifier);
        event_ = std::move(event);
    }
    void SetResultsFile(const QString&, int v) override { version = v; }
    Membership& Members() override { return club_; }
    void SettleMembership(EventModel&, int, bool) override {}
    BoardConflictAnswer AskBoardConflict(const QString&) override { return {BoardConflictAnswer::Merge, false}; }
    void SetMovementDependentMenus() override {}
    void EnableSessionDelete(bool) override {}
    QString ConnectedWirelessDatabase() const override { return QString(); }
    QString GetCurrentBridgemateFile() const override { return QString(); }
    void SetWirelessDatabasePath(const QString&) override {}
    void ResumeWireless() override {}

private:
    EventServices services_;
    std::unique_ptr<EventModel> event_;
    ClubMembers club_;
};

}  // namespace qm
