#pragma once
// The wizard's Howell page as it shows: the tables box, the round limit, the
// three-table options, the total boards offered, the assumptions in words, the
// rover box and the arrow-switch controls of a three-quarter Howell. The values
// the generator takes are the wizard's HowellValues; the wizard's state keeps both
// in step.

#include "program/wizards/HowellArrows.h"

#include <QString>

#include <vector>

namespace qm {

// An entry of a drop-down list: its text and the number it carries.
struct WizardListEntry {
    QString text;
    int data = 0;
};

struct HowellPage {
    static constexpr int kMaximumTables = 16;

    QString tablesText;
    QString tablesRefusal;  // why tablesText is no count of tables; empty when it is
    int tableScroll = 5;
    // "Full Howell" and the three-quarter choices; empty (hidden) below 5 tables.
    std::vector<WizardListEntry> roundLimits;
    int roundLimitChosen = -1;
    // The totals offered, multiples of the rounds.
    std::vector<WizardListEntry> totalBoards;
    int totalBoardsChosen = -1;
    // Three tables: only the three-table options show.
    bool threeTable = false;
    // Table 3's North-South choices, following table 2's.
    std::vector<int> table3NSChoices{3, 4};
    QString assume1;
    QString assume2;
    bool rover = false;
    bool roverEnabled = false;
    // A three-quarter Howell: the arrow-switch controls show.
    bool arrowsShown = false;
    HowellArrows arrows;
};

// The round-limit entries of a Howell of the given tables: "Full Howell" (2n - 1
// rounds), then "¾ Howell: k Rounds" from about half that up to 2n - 2; none below
// 5 tables.
std::vector<WizardListEntry> HowellRoundLimits(int tables);
// The totals offered for the rounds (r, 2r, ... up to about 72 boards) and the one
// chosen at first: the last of 26 or fewer, else the first.
std::vector<WizardListEntry> HowellTotalBoards(int rounds, int& chosen);

}  // namespace qm
