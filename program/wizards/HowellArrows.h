#pragma once
// The arrow-switch controls of a three-quarter Howell: one schedule shared by the
// stationary pairs chosen, or a schedule for each stationary pair, edited through
// a list of rounds; with the texts that describe the choice. The schedules live in
// the wizard's WizardSwitches; this holds what the controls show.

#include "program/wizards/WizardSwitches.h"

#include <QString>

#include <utility>
#include <vector>

namespace qm {

class HowellArrows {
public:
    // "Pair", "Pairs", "Pair:" or "".
    QString PairsCaption;
    // The chosen pairs ("12-16", "12, 13, 15 & 16", "No pairs"), or, a pair at a
    // time, the pair shown.
    QString ArrowPairs;
    // "Switch " and the schedule shown in words, or "No switches".
    QString Tip;
    // A schedule a pair: the pair scroller shows instead of the list of pairs.
    bool PerPair = false;
    // The pair the scroller shows.
    int PairShown = 0;
    // "Arrow switch at start of rounds": round 2 to the last, selected when the
    // schedule shown switches there.
    std::vector<std::pair<int, bool>> Rounds;

    // Sets the controls and the schedules up afresh for a Howell of the tables and
    // rounds whose stationary pairs are first to last, from the defaults.
    void Setup(WizardSwitches& switches, int tables, int rounds, int firstStationary, int lastStationary);
    // A stationary pair chosen or left out of the shared schedule.
    void SetPairSelected(WizardSwitches& switches, int pair, bool selected);
    // The chosen pairs in words; nothing a pair at a time.
    void SummariseArrowPairs(const WizardSwitches& switches);
    // A round of the list selected or cleared: the schedule shown follows.
    void RoundClicked(WizardSwitches& switches, int round, bool selected, int rounds);
    // The scroller moved to a pair (a pair at a time only).
    void PairScrolled(WizardSwitches& switches, int pair, int rounds);
    // Shared (on) or a schedule a pair; the schedules are converted.
    void SetSwitchTogether(WizardSwitches& switches, bool on, int rounds);

private:
    void ShowSwitchSchedule(const cSwitchSchedule* schedule);
    void ShowSwitchTip(const cSwitchSchedule* schedule, int rounds);
    void ShowPairScroller(WizardSwitches& switches, int rounds);
    cSwitchSchedule* Shown(WizardSwitches& switches) const;
};

}  // namespace qm
