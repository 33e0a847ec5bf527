// Movement card files. A card that reads into a new one-section pairs competition
// is written back; the written card must read again and write the same bytes,
// but for the total of boards, which the board-set groups may round.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "tests/support/FakeTeam.h"

namespace qm::fuzz {

namespace {

struct CardWorld {
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr, FakeTeam::Factory()}};
    QuietPrompter prompter;

    cMovement NewMovement() { return cMovement(MovementContext{&competition, &registry}); }
};

QByteArray WithoutTotal(QByteArray card)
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

}  // namespace

int FuzzMovementCard(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        CardWorld world;
        cMovement first = world.NewMovement();
        first.ParseMovementCard(Bytes(data, size), world.prompter);
        const QByteArray written = first.MovementCardBytes();
        cMovement second = world.NewMovement();
        try {
            second.ParseMovementCard(written, world.prompter);
        } catch (const Error& e) {
            Require(false, "a written card does not read: " + e.description().toStdString());
        }
        Require(WithoutTotal(second.MovementCardBytes()) == WithoutTotal(written),
                "a written card does not read back the same");
    });
}

}  // namespace qm::fuzz
