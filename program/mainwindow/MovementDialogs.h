#pragma once
// The dialogs the movement and session commands show that belong to other
// subsystems: board-set sizes, missing rounds and competitors, the movement's name,
// the next session's match length, the movement display and the movement wizard;
// and the Swiss pairs seeding of a new session's movement. Each is shown modally
// over the main window. The commands that open them are registered once the main
// window connects them; until then their menu items stay disabled.

#include "program/movements/TeamMovementInitialiser.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class cCompetitorMap;
class cMovement;

class MovementDialogs {
public:
    virtual ~MovementDialogs() = default;
    // The sizes of the movement's board-set groups; the dialog sets them itself when
    // it is confirmed.
    virtual void ShowBoardSetSizes(cMovement& movement) = 0;
    // The final rounds of the section's movement (current session) that were not
    // played; false when cancelled.
    virtual bool MissingRounds(int section) = 0;
    // The missing pairs or players of the current session; false when cancelled.
    virtual bool MissingCompetitors() = 0;
    // The name of a movement being made (the box starts empty); none when cancelled.
    virtual std::optional<QString> MovementName() = 0;
    // "Match Length for Next Session", starting at a count; none when cancelled.
    virtual std::optional<int> MatchLength(int boards) = 0;
    // The movement of a section of the current session, shown without waiting.
    virtual void ShowMovementDisplay(int section) = 0;
    // A Swiss pairs movement of a new session renumbers its pairs from the ranking.
    virtual void SeedFromRanking(cMovement& movement) = 0;
    // "Select Competitor Numbering Scheme": true for numbers unique across the
    // sections; none when cancelled.
    virtual std::optional<bool> NumberingScheme() = 0;
    // The map of a section's competitors from its previous movement onto its new one,
    // shown for review; the director may change it.
    virtual void CheckMapping(cCompetitorMap& map, int section) = 0;
};

// Until the main window connects its dialogs: none is shown, each is cancelled.
class NoMovementDialogs : public MovementDialogs {
public:
    void ShowBoardSetSizes(cMovement&) override {}
    bool MissingRounds(int) override { return false; }
    bool MissingCompetitors() override { return false; }
    std::optional<QString> MovementName() override { return std::nullopt; }
    std::optional<int> MatchLength(int) override { return std::nullopt; }
    void ShowMovementDisplay(int) override {}
    void SeedFromRanking(cMovement&) override {}
    std::optional<bool> NumberingScheme() override { return std::nullopt; }
    void CheckMapping(cCompetitorMap&, int) override {}
};

// The movement wizard: builds a movement for a section (0: none in particular),
// starting at a page (0 the first, or the Swiss page); null when the director
// cancels or builds none.
class MovementWizard {
public:
    virtual ~MovementWizard() = default;
    virtual std::shared_ptr<cMovement> RunWizard(int section, bool swiss) = 0;
    // The teams wizard over a draw of a section: the draw as the director accepted
    // it, none when cancelled. namesOnly shows the team list alone.
    virtual std::optional<cTeamMovementInitialiser> RunTeamsWizard(const cTeamMovementInitialiser&, int, int, int, bool)
    {
        return std::nullopt;
    }
};

}  // namespace qm
