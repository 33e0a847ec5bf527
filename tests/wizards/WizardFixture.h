/*
 * Builds the wizard on the first call of Wizard() and returns the same object from then on, so a
 * test can script the host and prompter before it exists. TypeTables hands text to the Mitchell
 * page through a temporary edit box, and CardPath names files in a folder that is deleted with the
 * fixture.
 */
#pragma once
// A movement wizard over a real competition and movements, with a scripted main
// window and prompter.

#include "program/foundation/TextFilters.h"
#include "program/wizards/MovementWizardState.h"
#include "tests/movements/MovementFixture.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/Scripted.h"

#include <QTemporaryDir>

#include <memory>

namespace qm {

class WizardTest : public MovementTest {
protected:
    AttachedResults results{competition, registry};
    FakeWizardHost wizardHost;
    ScriptedPrompter prompter;
    QTemporaryDir folder;
    // Declared after the members it is built over, so it is destroyed before them.
    std::unique_ptr<MovementWizardState> state;

    MovementWizardState& Wizard()
    {
        if (!state)
            state = std::make_unique<MovementWizardState>(wizardHost, Context(), results, prompter);
        return *state;
    }

    void TypeTables(const QString& text)
    {
        PlainEditBox box(text);
        Wizard().MitchellTablesChanged(box);
    }

    QString CardPath(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
};

}  // namespace qm
