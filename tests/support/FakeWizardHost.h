#pragma once
// The main window as the movement wizard sees it: the save dialog answers from a
// queue the test fills (an unexpected dialog fails the test and is cancelled); the
// file dialog is the test's scripted chooser, or cancels when none is given; the
// outside movement wizard is the test's, or none.

#include "program/wizards/JeanieWizard.h"
#include "program/wizards/MovementWizardHost.h"
#include "platform/Interaction.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace qm {

class FakeWizardHost : public MovementWizardHost {
public:
    QStringList fileNames;  // the save dialog's answers, in order; "" cancels
    int asked = 0;
    QString folder = QStringLiteral("/movements");
    FileChooser* chooser = nullptr;
    // Makes the outside movement wizard for each use of the wizard; none: not installed.
    std::function<std::unique_ptr<JeanieWizard>()> jeanie;

    QString GetMovementFileName() override
    {
        ++asked;
        if (fileNames.isEmpty()) {
            ADD_FAILURE() << "the wizard asked for a movement file name the test did not expect";
            return QString();
        }
        return fileNames.takeFirst();
    }
    QString DefaultMovementDirectory() const override { return folder; }
    QString ChooseFile(const FileRequest& request) override { return chooser ? chooser->choose(request) : QString(); }
    std::unique_ptr<JeanieWizard> CreateJeanieWizard() override { return jeanie ? jeanie() : nullptr; }
};

}  // namespace qm
