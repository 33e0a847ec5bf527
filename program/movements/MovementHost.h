#pragma once
// What a movement asks of the main window, and the context a movement is built with.

namespace qm {

class cCompetition;
class cMovement;
class Registry;
struct ScoringEnv;

class MovementHost {
public:
    virtual ~MovementHost() = default;
    // The total boards chosen in the main window's board-count list; 26 without one.
    virtual int GetDefaultTotalBoards() const = 0;
    // True while a wireless scoring session is connected.
    virtual bool ConnectedToBridgematePro() const = 0;
    // Opens the board-set size dialog on the movement, modally; the dialog sets the
    // groups' sizes itself when it is confirmed.
    virtual void ShowBoardSetSizes(cMovement& movement) = 0;
};

// Given to a movement when it is built; a copy keeps its source's context.
struct MovementContext {
    cCompetition* competition = nullptr;  // required
    const Registry* registry = nullptr;   // the per-user settings; absent: the defaults
    MovementHost* host = nullptr;         // absent: no main window
    const ScoringEnv* scoring = nullptr;  // boards and score lines; travellers need it
};

}  // namespace qm
