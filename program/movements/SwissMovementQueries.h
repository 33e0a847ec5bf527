#pragma once
// What the Swiss seating asks of an earlier session's movement to learn who met whom
// and who sat out, and the answer over a real movement.

#include "program/competition/CompetitorID.h"

namespace qm {

class cMovement;

class SwissMovementQueries {
public:
    virtual ~SwissMovementQueries() = default;
    // The boards the competitor sat out at the triple table; -1 when it was not there.
    virtual int CompWasAtTriplesTable(const cCompetitorID& id) const = 0;
    virtual bool SatOutInRound(const cCompetitorID& id, int round) const = 0;
    // The table of the competitor's seat in the round, missing seats included; 0: none.
    virtual int TableFor(int sectionAndNumber, bool ew, int round) const = 0;
    // The number of boards played at the table in the round.
    virtual int BoardCountAtTable(int table, int round) const = 0;
    virtual int FirstBoardNo() const = 0;
    // The highest board of any box.
    virtual int HighestBoard() const = 0;
    // The three pairs of the triple table; left as they are without one.
    virtual void getTriplesPairs(int& ns, int& ew, int& third) const = 0;
};

class MovementSwissQueries final : public SwissMovementQueries {
public:
    explicit MovementSwissQueries(const cMovement& movement) : movement_(movement) {}
    int CompWasAtTriplesTable(const cCompetitorID& id) const override;
    bool SatOutInRound(const cCompetitorID& id, int round) const override;
    int TableFor(int sectionAndNumber, bool ew, int round) const override;
    int BoardCountAtTable(int table, int round) const override;
    int FirstBoardNo() const override;
    int HighestBoard() const override;
    void getTriplesPairs(int& ns, int& ew, int& third) const override;

private:
    const cMovement& movement_;
};

}  // namespace qm
