#pragma once
// What the director is told when a board refuses a typed line: which competitors
// clash, and the cell the editor moves to.

#include "program/competition/CompetitorID.h"
#include "program/entry/EntryColumns.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm {

class cCompetition;

// The competitors of a typed line; none for an empty or illegal cell.
struct LineCompetitors {
    std::optional<cCompetitorID> ns;  // North in an individual event
    std::optional<cCompetitorID> ew;  // East
    std::optional<cCompetitorID> south;
    std::optional<cCompetitorID> west;
};

struct LineMessage {
    QString text;     // "" when the code needs no message
    int column = -1;  // the cell the editor goes to
};

// The message of a board's answer (the codes of cBoard::AddScore) to a typed line.
LineMessage StoreCodeMessage(qint32 code, const EntryColumns& columns, const cCompetition& competition,
                             const LineCompetitors& line, bool westBeforeEast);

}  // namespace qm
