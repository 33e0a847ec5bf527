#pragma once
// Checks that a movement holds together, through its public queries only:
//
//   - nobody is seated twice in a round;
//   - nobody plays a board (of a box) twice;
//   - a set at two tables in one round is marked shared: the queries say so and
//     one of the tables sends its boards on with a "#=" or "#S" board code;
//   - pairs meet at most once, or exactly once, when the options promise it;
//   - the round-1 codes agree with round 2: "#u" boards reach table u, "#a,b"
//     boards reach no table, "#uN" / "#uE" pairs arrive in that seat of table u
//     (the other seat when round 2 is arrow-switched).
//
// Seats are movement numbers; with forced Mitchell numbering NS n and EW n are two
// competitors. The Swiss triple table is left out: its sub-rounds are not rounds of
// the other tables.
//
//   EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::ExactlyOnce}), QStringList());

#include <QStringList>

namespace qm {

class cMovement;

enum class Meetings { Any, AtMostOnce, ExactlyOnce };

struct MovementCheckOptions {
    Meetings meetings = Meetings::Any;
};

// Every problem found, one line each; empty when the movement is sound.
QStringList CheckMovement(cMovement& movement, const MovementCheckOptions& options = {});

// A Swiss pairs match whose boards circulate round each table group (the groups
// all full): the S sets in play in a group are dealt at its first S tables, and a
// later row of S tables shares them, so the table at position p deals set p, or
// p - S in a second row. No table plays the set dealt at its own table, no table
// plays a set twice, and within a row no two tables play the same set in a round.
QStringList CheckSwissRounds(const cMovement& movement);

}  // namespace qm
