#pragma once
// One rover of an imported movement: the competitor added to the movement who
// starts at a table and seat in a round and moves on every third round.

#include <QString>
#include <QtGlobal>

namespace qm {

struct cRoverDef {
    qint16 tableNo = 1;        // the starting table
    QString Seat;              // "N", "E", "S" or "W"
    qint16 StartRound = 1;     // in an individual in triples, the triple
    qint16 MoveUpnTables = 0;  // tables moved up after every third round
    bool operator==(const cRoverDef&) const = default;
};

}  // namespace qm
