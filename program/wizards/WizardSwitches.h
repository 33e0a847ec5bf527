#pragma once
// The arrow-switch schedules the movement wizard holds: the Mitchell's, the Howell
// stationary pairs' (one shared by the chosen pairs, or one a pair), and the default
// schedules of a Howell by tables and rounds; with the answer to the generator's
// question which schedule applies to a pair.

#include "program/movements/SwitchSchedule.h"
#include "program/wizards/WizardPage.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace qm {

// "P" & pair.
QString SwitchInfoKey(int pair);
// "T" & tables & "R" & rounds.
QString SwitchDefaultsKey(int tables, int rounds);
// Schedules from "pairs:rounds" pieces separated by ";" ("12-16:8,9,10"); none for
// "None" (any case, blanks around it ignored). A piece without ":" applies to no pair.
std::vector<cSwitchSchedule> ParseSwitchDefaults(const QString& text);
// The schedule every stationary pair but the highest takes by default: one switch,
// at round 8 when there are more than 8 rounds, else three quarters of the way.
cSwitchSchedule DefaultStationarySchedule(int rounds, int firstStationary, int lastStationary);

// One entry of the Howell page's list of stationary pairs.
struct StationaryPairEntry {
    int pair = 0;
    bool selected = false;
};

class WizardSwitches {
public:
    // An empty shared schedule under "P0", and the defaults of 8 tables and 11 rounds.
    WizardSwitches();

    cSwitchSchedule MitchellSwitches;
    // Under "P0" when the stationary pairs switch together, else one under
    // SwitchInfoKey of each pair; in order.
    std::vector<std::pair<QString, cSwitchSchedule>> SwitchSchedules;
    std::map<QString, std::vector<cSwitchSchedule>> SwitchDefaults;
    bool SwitchTogether = true;
    std::vector<StationaryPairEntry> StationaryPairs;

    // The schedule applying to a pair on the page; null when none does (the pair
    // never switches). The objects stay the holder's.
    const cSwitchSchedule* GetSwitchList(int pair, WizardPage page) const;
    // The default schedules of a Howell of the given tables and rounds.
    std::vector<cSwitchSchedule> DefaultsFor(int tables, int rounds, int firstStationary, int lastStationary) const;
    // Some Howell pair's schedule holds a switch.
    bool AnySchedule() const;

private:
    cSwitchSchedule none_;  // what a two-table revolving teams event switches
};

}  // namespace qm
