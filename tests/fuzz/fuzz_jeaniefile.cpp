// The outside wizard's movement file. The first three bytes give the movement's
// tables, rounds and Mitchell flag, the rest is the file; a file that reads into
// a new pairs competition is written as a card, which must read back as the same
// card.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/MovementFuzz.h"

#include "program/movements/JeanieMovement.h"

namespace qm::fuzz {

namespace {

class FuzzJeanieMovement : public JeanieMovement {
public:
    int tables = 0;
    int rounds = 0;
    int mitchell = 0;
    int Tables() const override { return tables; }
    int Rounds() const override { return rounds; }
    int MitchellFlag() const override { return mitchell; }
    QString Name() const override { return QStringLiteral("Outside"); }
    void WriteToFile(const QString&) const override {}
};

}  // namespace

int FuzzJeanieFile(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    return Guarded([&] {
        MovementWorld world;
        QuietPrompter prompter;
        FuzzJeanieMovement source;
        source.tables = data[0];
        source.rounds = data[1];
        source.mitchell = data[2];
        cMovement read = world.NewMovement();
        read.ReadJeanieBytes(Bytes(data + 3, size - 3), source);
        RequireCardReadsBack(world, read, prompter);
    });
}

}  // namespace qm::fuzz
