/*
 * Walks an outside wizard from libraries to movements to one chosen movement, keeping list rows
 * and objects in step. Reset comes first, then ChooseLibrary, then ChooseMovement; each drops the
 * choices that depend on it. Without a wizard, the two choosing calls return empty text.
 */
#include "program/wizards/JeaniePageState.h"

#include "program/movements/JeanieMovement.h"
#include "platform/Error.h"

namespace qm {

JeaniePageState::JeaniePageState() = default;

// Defined here because the header only declares JeanieMovement, and destroying chosen_ needs the
// full type.
JeaniePageState::~JeaniePageState() = default;

void JeaniePageState::Reset(std::unique_ptr<JeanieWizard> wizard)
{
    // The chosen movement stands for one of the old object's: it goes first.
    chosen_.reset();
    movements_.clear();
    movementRow_ = -1;
    libraries_.clear();
    libraryRow_ = -1;
    wizard_.reset();
    if (!wizard)
        return;
    // Gathered aside, so a failure half way leaves no libraries and no wizard.
    QStringList names;
    try {
        if (wizard->Present() == 0)
            return;
        const int count = wizard->LibraryCount();
        for (int i = 1; i <= count; ++i)
            names << wizard->LibraryName(i);
    } catch (const Error&) {
        return;
    }
    libraries_ = names;
    wizard_ = std::move(wizard);
}

QString JeaniePageState::ChooseLibrary(int row)
{
    if (!wizard_ || row < 0 || row >= libraries_.size())
        return QString();
    chosen_.reset();
    movements_.clear();
    movementRow_ = -1;
    libraryRow_ = row;
    // Names are added one by one, so those read before a failure stay listed.
    try {
        wizard_->SelectLibrary(libraries_.at(row));
        const int count = wizard_->MovementCount();
        for (int i = 1; i <= count; ++i)
            movements_ << MovementItem(*wizard_->Movement(i));
    } catch (const Error& e) {
        return e.description();
    }
    return QString();
}

QString JeaniePageState::ChooseMovement(int row)
{
    if (!wizard_ || row < 0 || row >= movements_.size()) {
        chosen_.reset();
        movementRow_ = -1;
        return QString();
    }
    // Rows count from 0, the wizard's movements from 1.
    std::unique_ptr<JeanieMovement> movement = wizard_->Movement(row + 1);
    // Asked first: a wizard that fails here leaves the choice as it was.
    const QString name = movement->Name();
    chosen_ = std::move(movement);
    movementRow_ = row;
    return name;
}

QString JeaniePageState::MovementItem(const JeanieMovement& movement)
{
    return movement.Name() + QStringLiteral(": ") + movement.Description() + u' ' + QString::number(movement.Tables())
           + QStringLiteral(" tables, ") + QString::number(movement.Rounds()) + QStringLiteral(" rounds. ");
}

}  // namespace qm
