/*
 * Answers the questions of the Swiss seating by forwarding them to a movement held by reference,
 * which must outlive this object; nothing is cached, so a later change to the movement shows in
 * the next answer.
 */
#include "program/movements/SwissMovementQueries.h"

#include "program/movements/Movement.h"

namespace qm {

int MovementSwissQueries::CompWasAtTriplesTable(const cCompetitorID& id) const
{
    return movement_.CompWasAtTriplesTable(id);
}

bool MovementSwissQueries::SatOutInRound(const cCompetitorID& id, int round) const
{
    return movement_.SatOutInRound(id, round);
}

int MovementSwissQueries::TableFor(int sectionAndNumber, bool ew, int round) const
{
    // The call needs somewhere to put the seat it finds; only the table number is passed on.
    cMovement::SeatFound found;
    return movement_.FindTableFor(sectionAndNumber, ew, round, found, true);
}

int MovementSwissQueries::BoardCountAtTable(int table, int round) const
{
    return movement_.BoardsAtTable(table, round).Count();
}

int MovementSwissQueries::FirstBoardNo() const
{
    return movement_.FirstBoardNo();
}

int MovementSwissQueries::HighestBoard() const
{
    return movement_.HighestKnownBoard(-1);
}

void MovementSwissQueries::getTriplesPairs(int& ns, int& ew, int& third) const
{
    movement_.getTriplesPairs(ns, ew, third);
}

}  // namespace qm
