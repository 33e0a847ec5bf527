#pragma once
// Everything a results file holds, in one object: the competition, the results
// container with its boards, the links that let boards reach both, the contract
// object and the adjustments list. The program keeps the current event in its
// context (ProgramContext); reading a results file builds a new one and replaces
// the old one whole, so nothing may keep a pointer to it beyond one command.

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/VpScaleChoice.h"
#include "program/entry/ScoreText.h"
#include "program/scoring/Contract.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

class Anomalies;
class Clock;
class Prompter;
class Registry;
class Trace;

// The director's adjustments list, until its subsystem lands: always empty.
class NoAdjustments : public DirectorAdjustments {
public:
    int Count() const override { return 0; }
    void Clear() override {}
    bool AwardsExistFor(int, int, int, int) const override { return false; }
};

// What an event is built with. Registry and prompter are required.
struct EventServices {
    Registry* registry = nullptr;
    Prompter* prompter = nullptr;
    const Trace* trace = nullptr;
    const Clock* clock = nullptr;
    Anomalies* anomalies = nullptr;
    MainWindowHooks* mainWindow = nullptr;  // the competition date and format changes
    ScoringDesk* desk = nullptr;            // the changed flags
    MembershipView* membership = nullptr;
    TeamFactory makeTeam;                        // empty: the competition makes its own teams
    const StandardVpScales* vpScales = nullptr;  // none: the event has no victory points
};

class EventModel {
public:
    // A new, cleared pairs event (names cleared too).
    explicit EventModel(const EventServices& services);
    EventModel(const EventModel&) = delete;
    EventModel& operator=(const EventModel&) = delete;

    NoAdjustments adjustments;
    cCompetition competition;
    CompetitionForScoring competitionView{competition};
    ScoringEnv env;
    cResult result;
    ResultsForScoring resultsView{result};
    // The results container's victory-point lookup; none without the program's sets.
    std::unique_ptr<StandardVictoryPoints> victoryPoints;
    cContract contract;
    // The one reader of score texts for this event, over its contract object, with
    // the reason for the last refusal and the board the Score Calculator shows next.
    std::shared_ptr<ScoreTextParser> scoreText;
};

}  // namespace qm
