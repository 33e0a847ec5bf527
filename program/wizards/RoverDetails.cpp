#include "program/wizards/RoverDetails.h"

#include "program/wizards/MovementWizardState.h"

namespace qm {

namespace {

RoverSeat Seat(int table, bool ns)
{
    return {QStringLiteral("Table ") + QString::number(table) + (ns ? QStringLiteral("NS") : QStringLiteral("EW")),
            ns ? -table : table};
}

// The moving pairs' seats of a Howell of four tables or more; the seat whose pair
// the rover follows (the next higher pair number, or pair 1 after the last mover)
// is chosen at first, the last such table winning.
void HowellSeats(const MovementWizardState& wizard, RoverDetailsChoices& choices)
{
    const RoundOneGrid& grid = wizard.Grid();
    const int rounds = choices.rounds;
    for (int t = 1; t <= wizard.Howell().tables; ++t) {
        const int ns = grid.GetFirstNS(t);
        const int ew = grid.GetFirstEW(t);
        // Pairs numbered above the rounds are stationary: their seats are not offered.
        if (ns > rounds || ew > rounds)
            continue;
        choices.seats.push_back(Seat(t, true));
        choices.seats.push_back(Seat(t, false));
        if (ns < 1 || ew < 1)
            continue;
        if (ns == ew + 1 || (ns == 1 && ew == rounds))
            choices.preselected = -t;
        else if (ew == ns + 1 || (ew == 1 && ns == rounds))
            choices.preselected = t;
    }
    if (choices.preselected == 0 && !choices.seats.empty())
        choices.preselected = choices.seats.front().data;
}

}  // namespace

RoverDetailsChoices RoverDetailsFor(const MovementWizardState& wizard)
{
    RoverDetailsChoices choices;
    if (wizard.ChoseMitchell()) {
        for (int t = 1; t <= wizard.Mitchell().tables; ++t)
            choices.seats.push_back(Seat(t, false));
        choices.rounds = wizard.ActualMitchellRounds();
        choices.preselected = 1;
    } else if (wizard.Howell().tables < 4) {
        choices.seats = {Seat(1, false), Seat(2, true), Seat(2, false), Seat(3, true), Seat(3, false)};
        choices.rounds = 5;
        choices.preselected = 1;
    } else {
        choices.rounds = wizard.ActualHowellRounds();
        HowellSeats(wizard, choices);
    }
    return choices;
}

}  // namespace qm
