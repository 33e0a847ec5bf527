// Text movement files in either layout. A file that reads into a new pairs
// competition, every question answered OK, is written as a card, which must read
// back as the same card.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/MovementFuzz.h"

namespace qm::fuzz {

namespace {

class AgreeingPrompter : public Prompter {
public:
    using Prompter::ask;
    MsgAnswer ask(const Message&) override { return MsgAnswer::OK; }
};

}  // namespace

int FuzzMovementImport(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        MovementWorld world;
        AgreeingPrompter prompter;
        cMovement read = world.NewMovement();
        read.ImportBytes(Bytes(data, size), QStringLiteral("fuzz.txt"), false, nullptr, prompter);
        RequireCardReadsBack(world, read, prompter);
    });
}

}  // namespace qm::fuzz
