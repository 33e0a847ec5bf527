#pragma once
// What the movement wizard hands to the standard movement generators: the kind of
// movement and, for a Mitchell or a Howell, the choices made on its pages. The
// generators read nothing else of the wizard.

#include "program/movements/SwitchSchedule.h"

#include <map>
#include <vector>

namespace qm {

enum class WizardChoice { SwissPairs, TwoTableTeams, Mitchell, Howell };

// How the tables of a Swiss pairs match take their boards: every table the same
// duplicated set, different sets out of one box, or the same numbers from a box
// for each table group.
enum class SwissBoardUsage { CommonSet, SingleBox, BoxPerGroup };

struct SwissWizardSettings {
    int Tables = 0;
    int BoardsPerMatch = 0;
    int HighestBoard = 24;  // the highest board number in any one box
    SwissBoardUsage Usage = SwissBoardUsage::CommonSet;
    int GroupSize = 0;     // tables sharing boards in a round
    bool TwoRows = false;  // the group is laid out as two parallel rows
    bool Triple = false;   // the last table seats three pairs
    // The boards circulate round the group over several rounds, so that nobody
    // plays the set dealt at their own table.
    bool SkipOwnBoards = false;
};

struct MitchellWizardSettings {
    int Tables = 0;
    cSwitchSchedule Switches;
    bool SharedBoards = false;  // share boards rather than skip (even tables)
    bool Replay = false;        // with a skip: play the round-1 opponents again at the end
    bool SamePairNos = false;   // the EW pairs are numbered 1 .. Tables
    bool BoardsUp = false;      // boards up a table, EW pairs down
    int FirstEWPair = 0;        // raised to Tables + 1 when below it
    // The rover: its seat and, per round (index 0 is round 1), its table; no
    // tables means no rover.
    bool RoverNS = true;
    std::vector<int> RoverTables;
};

// One table of a Howell's round-1 grid.
// The rover's pair number in a Mitchell: Tables + 1 when both sides are numbered
// 1 .. Tables, else 2 x Tables + 1, unless an East-West pair holds that number; then the
// number after the last East-West pair, so that no two competitors share a number.
int MitchellRoverPair(const MitchellWizardSettings& settings);

struct HowellStart {
    int FirstBoard = 0;
    int NS = 0;
    int EW = 0;
};

struct HowellWizardSettings {
    int Tables = 0;
    std::vector<HowellStart> Grid;  // index 0 is table 1
    int RoundLimit = 0;             // 0: a full Howell of 2 x Tables - 1 rounds
    int TotalBoards = 0;
    // A Howell cut short, whose pairs FirstStationary .. LastStationary keep their
    // tables; each of them may have a switch schedule.
    bool ThreeQuarterHowell = false;
    int FirstStationary = 0;
    int LastStationary = 0;
    std::map<int, cSwitchSchedule> Switches;
    // The rover (pair 2 x Tables + 1): table 0 means none.
    int RoverTable = 0;
    bool RoverNS = true;
    int RoverStartRound = 1;
    // Three tables: table 2's NS pair (2 to 5), table 3's NS pair (one of the two
    // pairs left) and whether one board set is played a round.
    int Table2NS = 2;
    int Table3NS = 3;
    bool ContiguousBoards = true;
};

struct WizardSettings {
    WizardChoice Choice = WizardChoice::Mitchell;
    SwissWizardSettings Swiss;
    MitchellWizardSettings Mitchell;
    HowellWizardSettings Howell;
};

}  // namespace qm
