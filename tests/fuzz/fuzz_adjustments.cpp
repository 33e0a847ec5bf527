// The director's adjustments list of the results file. The first byte chooses the
// file version and a forced Mitchell; the rest is the list. A list that reads is
// written back, read into a fresh list and written again: the bytes must not change.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/scoring/Adjustments.h"
#include "tests/support/Teams.h"

namespace qm::fuzz {

namespace {

struct AdjustmentsWorld {
    explicit AdjustmentsWorld(bool forcedMitchell)
    {
        competition.AttachResults(&result);
        result.Clear(true);
        if (forcedMitchell)
            competition.SetFormat(false, true, 0, 0);
    }

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cAdjustments list;
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    cResult result{ResultServices{&competition, &registry, BoardFactory(), nullptr, nullptr, &list}};
};

QByteArray ReadAndArchive(bool forcedMitchell, int version, const QByteArray& bytes)
{
    AdjustmentsWorld world(forcedMitchell);
    world.list.Attach(world.result);
    BinaryReader in(bytes);
    QStringList warnings;
    world.list.Restore(in, version, warnings);
    BinaryWriter out;
    world.list.Archive(out, version);
    return out.take();
}

}  // namespace

int FuzzAdjustments(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static constexpr int kVersions[] = {38, 34, 33, 16, 15, 12, 11, 4};
    const int version = kVersions[data[0] & 7];
    const bool forcedMitchell = (data[0] & 8) != 0;
    return Guarded([&] {
        const QByteArray first = ReadAndArchive(forcedMitchell, version, Bytes(data + 1, size - 1));
        QByteArray second;
        try {
            second = ReadAndArchive(forcedMitchell, version, first);
        } catch (const Error& e) {
            throw FuzzFault("a written adjustments list cannot be read again: " + e.description().toStdString());
        }
        Require(second == first, "the adjustments list changes when written and read again");
    });
}

}  // namespace qm::fuzz
