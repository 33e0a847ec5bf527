#pragma once
// A movement of the outside movement wizard, as the program's movement wizard
// reaches it: its size, whether its NS and EW pairs are numbered apart, its name
// and description, and the writing of its movement to a file, a line a round of
// two-character fields (NS, EW, board set) for each table in turn.

#include <QString>

namespace qm {

class JeanieMovement {
public:
    virtual ~JeanieMovement() = default;
    virtual int Tables() const = 0;
    virtual int Rounds() const = 0;
    // Not 0: NS and EW pairs are numbered apart.
    virtual int MitchellFlag() const = 0;
    virtual QString Name() const = 0;
    // What the outside wizard says of it; "" when it says nothing.
    virtual QString Description() const { return QString(); }
    // Writes the movement to the file, replacing it; raises on failure.
    virtual void WriteToFile(const QString& path) const = 0;
};

}  // namespace qm
