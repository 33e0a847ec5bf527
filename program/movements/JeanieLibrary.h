#pragma once
// The outside movement wizard's library as the program reaches it: an object made
// by ProgID through the component registry and called by member name. Its movements
// are numbered from 1 within the library selected on it.

#include "program/movements/JeanieMovement.h"

#include <QString>

class QObject;

namespace qm {

class cMovement;
class Prompter;

inline const QString kJeanieLibraryProgId = QStringLiteral("Jeanie.Library");

class JeanieLibraryMovement : public JeanieMovement {
public:
    // Movement number of the library's selected library; the library outlives this.
    JeanieLibraryMovement(QObject* library, int number);

    int Tables() const override;
    int Rounds() const override;
    int MitchellFlag() const override;
    QString Name() const override;
    QString Description() const override;
    // Raises when the library cannot write the file.
    void WriteToFile(const QString& path) const override;

private:
    QObject* library_;
    int number_;
};

// The movement read from what the source writes to a temporary file of its own,
// removed afterwards; a file the director keeps is never written or removed. Raises
// when the source cannot write the file; false, after the message, when the file
// does not read (the movement is then left empty).
bool ReadJeanieThroughTemporaryFile(cMovement& movement, const JeanieMovement& source, Prompter& prompter);

}  // namespace qm
