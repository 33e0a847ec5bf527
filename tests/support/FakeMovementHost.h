#pragma once
// The main window as a movement sees it: a default total of boards, the wireless
// connection flag, and a record of the board-set size dialogs it was asked to open.

#include "program/movements/MovementHost.h"

namespace qm {

class FakeMovementHost : public MovementHost {
public:
    int defaultTotalBoards = 26;
    bool connected = false;
    int sizeDialogs = 0;
    const cMovement* lastMovement = nullptr;

    int GetDefaultTotalBoards() const override { return defaultTotalBoards; }
    bool ConnectedToBridgematePro() const override { return connected; }
    void ShowBoardSetSizes(cMovement& movement) override
    {
        ++sizeDialogs;
        lastMovement = &movement;
    }
};

}  // namespace qm
