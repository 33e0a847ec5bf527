#pragma once
// The main window as a movement change while connected sees it: the event, the mapping
// review, the poll timer's tick and switch, the rescore.

#include "program/wireless/WirelessMovementChange.h"

namespace qm {

class MainState;

class MainMovementChange : public MovementChangeHost {
public:
    explicit MainMovementChange(MainState& state) : state_(state) {}

    EventModel& Event() override;
    bool DatabaseMode() const override;
    void CheckMapping(cCompetitorMap& map, int section) override;
    void RunTimerTick() override;
    void SetPollTimer(bool on) override;
    void ScoreUp() override;

private:
    MainState& state_;
};

}  // namespace qm
