// A movement's record in the results file. The first byte chooses the version and
// (top bit) an individual event, the second the pairs per team; the rest is the
// record. A record that reads is written back in the same version, read into a
// fresh movement and written again: from version 20, which keeps the board-set
// groups, the bytes must not change; older versions build the groups again from
// the tables and may halve a threesome's boards, so they need only read again.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "tests/support/Teams.h"

namespace qm::fuzz {

namespace {

struct RecordWorld {
    explicit RecordWorld(bool individual, int pairsPerTeam)
    {
        competition.SetFormat(individual, false, individual ? 0 : pairsPerTeam, pairsPerTeam > 0 ? 4 : 0);
    }
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};

    QByteArray ReadAndSave(const QByteArray& bytes, int version)
    {
        cMovement m(MovementContext{&competition, &registry});
        BinaryReader in(bytes);
        QStringList warnings;
        m.RestoreMovementInfo(in, version, false, warnings, competition.PairsPerTeam(), 2);
        BinaryWriter out;
        m.SaveMovementInfo(out, version);
        return out.take();
    }
};

}  // namespace

int FuzzMovementRecord(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int version = (data[0] & 0x7F) % 39;
    const bool individual = (data[0] & 0x80) != 0;
    const int pairsPerTeam = (data[1] % 3) * 2;  // pairs, or teams of 2 or 4 pairs
    return Guarded([&] {
        RecordWorld world(individual, pairsPerTeam);
        const QByteArray first = world.ReadAndSave(Bytes(data + 2, size - 2), version);
        RecordWorld again(individual, pairsPerTeam);
        const QByteArray second = again.ReadAndSave(first, version);
        Require(version < 20 || second == first, "a written record does not read back the same");
    });
}

}  // namespace qm::fuzz
