// Movement card files. A card that reads into a new one-section pairs competition
// is written back; the written card must read again and write the same bytes.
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

}  // namespace

int FuzzMovementCard(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        CardWorld world;
        cMovement first = world.NewMovement();
        first.ParseMovementCard(Bytes(data, size), world.prompter);
        const QByteArray written = first.MovementCardBytes();
        cMovement second = world.NewMovement();
        second.ParseMovementCard(written, world.prompter);
        Require(second.MovementCardBytes() == written, "a written card does not read back the same");
    });
}

}  // namespace qm::fuzz
