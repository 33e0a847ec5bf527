#pragma once
// What the set-up commands (movements, sessions and sections) ask of the main
// window: the section selector, the menus that follow the competition, the
// changed flags, and the windows and dialogs they show.

#include "program/foundation/IntegerList.h"

namespace qm {

class MovementDialogs;
class MovementHost;
class MovementWizard;
class SectionPrinting;
class SectionsWindow;

class SetupHost {
public:
    virtual ~SetupHost() = default;
    // The section chosen in the selector (1 when none).
    virtual int SelectedSection() = 0;
    virtual void ShowSectionInSelector(int section) = 0;
    virtual void SetSectionDependentMenus() = 0;
    virtual void SetMovementDependentMenus() = 0;
    virtual void CompetitionFormatChange() = 0;
    // After the movements of these sections of the current session changed.
    virtual void NotifyMovementChange(const cIntegerList& sections) = 0;
    // Both changed flags.
    virtual void SetFileChanged() = 0;
    // "Delete last created session" is offered.
    virtual void EnableSessionDelete(bool enabled) = 0;
    // The sections of the current session changed in number or movement.
    virtual void MovementSectionsChanged() = 0;
    // Shows a session.
    virtual void mnuSessionSelect_Click(int session) = 0;
    // What a movement made by a command is built with.
    virtual MovementHost& MovementsHost() = 0;
    virtual MovementDialogs& Dialogs() = 0;
    virtual SectionsWindow& Sections() = 0;
    // The movement wizard; null until it is connected.
    virtual MovementWizard* Wizard() = 0;
    // Travellers and table cards; null until they are connected.
    virtual SectionPrinting* Printing() = 0;
};

}  // namespace qm
