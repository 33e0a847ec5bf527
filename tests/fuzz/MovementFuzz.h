#pragma once
// A new one-section pairs competition for the movement readers, and the check
// that a read movement's card reads back as the same card.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "tests/support/Teams.h"

namespace qm::fuzz {

struct MovementWorld {
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};

    cMovement NewMovement() { return cMovement(MovementContext{&competition, &registry}); }
};

// The card without its total of boards, which the board-set groups may round.
inline QByteArray CardWithoutTotal(QByteArray card)
{
    const qsizetype at = card.indexOf(";Tot=");
    if (at >= 0) {
        qsizetype end = at + 5;
        while (end < card.size() && card[end] >= '0' && card[end] <= '9')
            ++end;
        card.remove(at + 5, end - at - 5);
    }
    return card;
}

// The card of the read movement reads into another movement of the world and
// writes the same card, but for the total.
inline void RequireCardReadsBack(MovementWorld& world, const cMovement& read, Prompter& prompter)
{
    const QByteArray written = read.MovementCardBytes();
    cMovement second = world.NewMovement();
    try {
        second.ParseMovementCard(written, prompter);
    } catch (const Error& e) {
        Require(false, "a written card does not read: " + e.description().toStdString());
    }
    Require(CardWithoutTotal(second.MovementCardBytes()) == CardWithoutTotal(written),
            "a written card does not read back the same");
}

}  // namespace qm::fuzz
