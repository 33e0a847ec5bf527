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
#include "program/scoring/Adjustments.h"
#include "program/scoring/Contract.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Anomalies;
class Clock;
class EventNotifier;
class Prompter;
class Registry;
class Trace;

// What an event is built with. Registry and prompter are required.
struct EventServices {
    Registry* registry = nullptr;
    Prompter* prompter = nullptr;
    const Trace* trace = nullptr;
    const Clock* clock = nullptr;
    Anomalies* anomalies = nullptr;
    MainWindowHooks* mainWindow = nullptr;       // the date, the changes and the changed flags; none: kept apart
    ScoringDesk* desk = nullptr;                 // the wireless session's results; none: kept apart
    EventNotifier* notifier = nullptr;           // the type and scoring-method changes; none: kept apart
    Membership* membership = nullptr;            // the club membership gateway; none: no club
    MasterPointHost* calculators = nullptr;      // the master-point calculators; none installed
    const StandardVpScales* vpScales = nullptr;  // none: the event has no victory points
    // The decimals of scores and of IMP scores ("Rounding", "IMP rounding").
    qint16 roundingDecimals = 4;
    qint16 impRoundingDecimals = 0;
};

// The club check of the file an event was read from, left waiting because another
// program's update kept the club database busy: the club the file names, and whether
// the file is one without membership numbers. Until it runs, the players keep the
// file's numbers and a save records the file's club.
struct WaitingClubCheck {
    QString filedClub;
    bool oldFile = false;
};

class EventModel {
public:
    // A new, cleared pairs event (names cleared too).
    explicit EventModel(const EventServices& services);
    EventModel(const EventModel&) = delete;
    EventModel& operator=(const EventModel&) = delete;

    // Where the event reaches the main window (the competition date, the format changes,
    // the changed flags), the wireless session and the notifier (the type and scoring
    // method changes). An event being read is attached to none, so nothing of the program
    // changes until it becomes current.
    void Attach(MainWindowHooks* mainWindow, ScoringDesk* desk, EventNotifier* notifier);
    // Removes the last session's boards and the session (while there are two or more),
    // and nothing else; the session shown stays while it exists.
    void DropLastSession();

    // Made first so the results container can empty it; it reaches the container once
    // that exists.
    cAdjustments adjustments;
    cAdjustments* Adjustments() { return &adjustments; }
    const cAdjustments* Adjustments() const { return &adjustments; }
    cCompetition competition;
    ScoringEnv env;
    cResult result;
    // The results container's victory-point lookup; none without the program's sets.
    std::unique_ptr<StandardVictoryPoints> victoryPoints;
    cContract contract;
    // The one reader of score texts for this event, over its contract object, with
    // the reason for the last refusal and the board the Score Calculator shows next.
    std::shared_ptr<ScoreTextParser> scoreText;
    // None once the file's club check has run, or for an event made here.
    std::optional<WaitingClubCheck> clubCheck;
};

}  // namespace qm
