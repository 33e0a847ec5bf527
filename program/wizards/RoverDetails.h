#pragma once
// What the rover pair dialog offers: the seats a rover pair may take (a Howell's
// moving pairs' seats, or a Mitchell's East-West seats), the rounds it may start
// from and the seat chosen at first.

#include <QString>

#include <vector>

namespace qm {

class MovementWizardState;

struct RoverSeat {
    QString text;  // "Table 2NS"
    int data = 0;  // -table for North-South, table for East-West
};

struct RoverDetailsChoices {
    std::vector<RoverSeat> seats;
    int rounds = 0;       // the rover may start from round 1 to this
    int preselected = 0;  // the data of the seat chosen at first; 0 when none
};

// The choices for the wizard's current page and settings.
RoverDetailsChoices RoverDetailsFor(const MovementWizardState& wizard);

}  // namespace qm
