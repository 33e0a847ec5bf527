// Movement card files. A card that reads into a new one-section pairs competition
// is written back; the written card must read again and write the same bytes,
// but for the total of boards, which the board-set groups may round.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/MovementFuzz.h"

namespace qm::fuzz {

int FuzzMovementCard(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        MovementWorld world;
        QuietPrompter prompter;
        cMovement first = world.NewMovement();
        first.ParseMovementCard(Bytes(data, size), prompter);
        RequireCardReadsBack(world, first, prompter);
    });
}

}  // namespace qm::fuzz
