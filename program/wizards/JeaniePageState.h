#pragma once
// The wizard's Jeanie page without its window: the outside wizard's libraries, the
// movements of the library chosen and the movement chosen, which OK reads through a
// temporary file of the program's own.

#include "program/wizards/JeanieWizard.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qm {

class JeanieMovement;

class JeaniePageState {
public:
    JeaniePageState();
    ~JeaniePageState();

    // A new use of the wizard with the outside wizard made afresh (null: none). One
    // that says it is not installed, or fails while its libraries are listed, counts
    // as none. The movements and the choice are dropped.
    void Reset(std::unique_ptr<JeanieWizard> wizard);
    bool Detected() const { return wizard_ != nullptr; }
    const QStringList& Libraries() const { return libraries_; }
    // The movements of the library chosen, as the list shows them.
    const QStringList& Movements() const { return movements_; }
    // Rows of the two lists; -1 when none is chosen.
    int LibraryRow() const { return libraryRow_; }
    int MovementRow() const { return movementRow_; }

    // A library chosen: its movements listed afresh, no movement chosen. When the
    // outside wizard fails part way the list keeps the movements read so far and
    // the failure's description comes back ("" otherwise).
    QString ChooseLibrary(int row);
    // A movement chosen (-1: none): its name. Raises, changing nothing, when the
    // outside wizard fails.
    QString ChooseMovement(int row);
    // The movement chosen; null when none is.
    const JeanieMovement* Chosen() const { return chosen_.get(); }

    // "M: D 5 tables, 9 rounds. " for a movement named M described as D.
    static QString MovementItem(const JeanieMovement& movement);

private:
    std::unique_ptr<JeanieWizard> wizard_;
    QStringList libraries_;
    QStringList movements_;
    int libraryRow_ = -1;
    int movementRow_ = -1;
    std::unique_ptr<JeanieMovement> chosen_;
};

}  // namespace qm
