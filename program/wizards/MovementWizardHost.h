#pragma once
// What the movement wizard asks of the main window.

#include "program/wizards/JeanieWizard.h"

#include <QString>

#include <memory>

namespace qm {

struct FileRequest;

class MovementWizardHost {
public:
    virtual ~MovementWizardHost() = default;
    // The file name for a new movement card from the save dialog (no particular
    // section); "" when the director cancels.
    virtual QString GetMovementFileName() = 0;
    // The folder movement cards are kept in.
    virtual QString DefaultMovementDirectory() const = 0;
    // The file the director picks in the program's file dialog; "" when cancelled.
    virtual QString ChooseFile(const FileRequest& request) = 0;
    // The outside movement wizard, made afresh for each use of the wizard; null when
    // none is installed.
    virtual std::unique_ptr<JeanieWizard> CreateJeanieWizard() { return nullptr; }
};

}  // namespace qm
