// The club's device list "AndroidDeviceList.txt": descriptions for device IDs.
// Whatever it holds, it loads, and a device's display name starts with its ID.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/TrickpostFuzz.h"

#include <QDir>

namespace qm::fuzz {

int FuzzDeviceList(const uint8_t* data, size_t size)
{
    TrickpostFuzzWorld& world = TrickpostFuzzWorld::Get();
    world.drop(QStringLiteral("AndroidDeviceList.txt"), Bytes(data, size));
    return Guarded([&] {
        TrickpostInterface& trickpost = world.trickpost();
        trickpost.LoadDeviceNameTable(QDir(world.folder()).filePath(QStringLiteral("AndroidDeviceList.txt")), true);
        for (const char* id : {"1F2E3D4C-5B6A-7980-A1B2-C3D4E5F60718", "0718", "", "----"}) {
            trickpost.LookupDeviceName(QLatin1StringView(id), true);
            Require(trickpost.DeviceDisplayName(QLatin1StringView(id)).startsWith(QLatin1StringView(id)),
                    "a display name lost its device ID");
        }
    });
}

}  // namespace qm::fuzz
