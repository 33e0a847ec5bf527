#pragma once
// What the sections list opens of other subsystems: their modal dialogs (board
// choice, movement display, missing players and rounds, the movement wizard, seat
// assignments) and a few main-window services. Each dialog is prepared here (its
// own set-up operation), run through the DialogRunner, and then read back.

#include "program/competition/Neighbours.h"

#include <QString>
#include <memory>

class QDialog;

namespace qm {

class cCompetitorMap;

class SectionDialogs {
public:
    virtual ~SectionDialogs() = default;

    // The board choice for a section's movement in a session.
    virtual QDialog& PrepareBoardChoice(MovementView& movement, int section, int session) = 0;
    // The movement display of a section of the results' current session.
    virtual QDialog& PrepareMovementDisplay(int section) = 0;
    // Missing competitors of the results' current session.
    virtual QDialog& PrepareMissingPlayers() = 0;
    // Rounds not played at the end, for a section of the current session.
    virtual QDialog& PrepareMissingRounds(int section) = 0;
    // The movement wizard set to its defaults for a section (tab 0: the default tab).
    virtual QDialog& PrepareMovementWizard(int section, int tab) = 0;
    // Seat assignments of a section in a session; raises when they cannot be set.
    virtual QDialog& PrepareSeatAssignments(int section, int session) = 0;

    // The public fields of the dialog last run: whether it was cancelled, the
    // board choice's first board and box, the wizard's movement (null when it
    // built none) and the seat assignment's map.
    virtual bool Cancelled() const = 0;
    virtual int FirstBoard() const = 0;
    virtual int boxNo() const = 0;
    virtual MovementPtr NewMovement() const = 0;
    virtual std::shared_ptr<cCompetitorMap> CompMap() const = 0;
};

// What the sections list asks of the main window and the wireless scoring control.
class SectionsWindowHooks {
public:
    virtual ~SectionsWindowHooks() = default;
    // A movement file to open or save for a section; "" when the director cancels.
    virtual QString GetMovementFileName(bool save, int section) = 0;
    virtual void PrintTravellersForSection(int section) = 0;
    virtual void PrintTableCardsForSection(int section) = 0;
    // A wireless scoring session is connected.
    virtual bool ConnectedToBridgematePro() const = 0;
};

}  // namespace qm
