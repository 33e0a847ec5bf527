#pragma once
// Fills a movement's tables slot by slot, as the card readers and generators do.
//
//   MovementBuilder b(movement);
//   b.Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 2, .ns = 1, .ew = 4});
//
// A slot is appended to every round array of its table that applies: South and
// West in an individual competition, the team pairs in teams. The table list grows
// to the table named, and the card's rounds to the most any table holds.

#include "program/movements/Movement.h"

namespace qm {

struct SlotFill {
    int set = 0;
    int box = -1;  // the table's box; -1 keeps it
    int ns = 0;
    int ew = 0;
    int south = 0;
    int west = 0;
    TeamPair nsTeam{};
    TeamPair ewTeam{};
};

class MovementBuilder {
public:
    explicit MovementBuilder(cMovement& movement) : m_(movement) {}

    // Tables 1..n, with nothing in their arrays.
    MovementBuilder& Tables(int n);
    MovementBuilder& Slot(int table, const SlotFill& slot);
    MovementBuilder& Box(int table, int box);
    MovementBuilder& SetsPerRound(int n);
    // The card's rounds as stored (0 makes a score-sheet-only card).
    MovementBuilder& Rounds(int n);
    MovementBuilder& SwissFlags(int flags);
    MovementBuilder& TableGroupSize(int n);
    // A score-sheet-only card with n board sets and no plays.
    MovementBuilder& ScoreSheet(int sets);
    MovementBuilder& Missing(int number, bool ew);
    MovementBuilder& BoardsPerBox(int n);

    TableRecord& Table(int table);

private:
    cMovement& m_;
};

}  // namespace qm
