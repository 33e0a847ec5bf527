/*
 * Passes the requests of a movement change on to the main window's state and keeps nothing but a
 * reference to it, so that state must outlive it. A rescore goes out through the notifier, which
 * MainPanes answers.
 */
#include "program/mainwindow/MainMovementChange.h"

#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/PollTimer.h"
#include "program/mainwindow/ProgramContext.h"

namespace qm {

EventModel& MainMovementChange::Event()
{
    return state_.program.Event();
}

bool MainMovementChange::DatabaseMode() const
{
    return state_.DatabaseMode();
}

void MainMovementChange::CheckMapping(cCompetitorMap& map, int section)
{
    state_.movementDialogs->CheckMapping(map, section);
}

void MainMovementChange::RunTimerTick()
{
    state_.Commands().TimerTick();
}

void MainMovementChange::SetPollTimer(bool on)
{
    // Without a poll timer the switch does nothing.
    if (state_.pollTimer)
        state_.pollTimer->SetPollTimer(on);
}

void MainMovementChange::ScoreUp()
{
    emit state_.program.notifier.scoringWanted();
}

}  // namespace qm
