// A device file the app drops into the shared folder: a table request and the players
// at the table, read into the wireless database. Whatever it holds, the file is
// handled, logged and gone, and nothing is written outside the folder.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/TrickpostFuzz.h"

#include <QDir>
#include <QFile>

namespace qm::fuzz {

int FuzzTpDevice(const uint8_t* data, size_t size)
{
    TrickpostFuzzWorld& world = TrickpostFuzzWorld::Get();
    world.drop(QStringLiteral("tpDevice-FUZZ-1.txt"), Bytes(data, size));
    const int result = Guarded([&] { world.trickpost().PollDeviceAndResultFiles(); });
    Require(!QFile::exists(QDir(world.folder()).filePath(QStringLiteral("tpDevice-FUZZ-1.txt"))),
            "a device file was left in the folder");
    return result;
}

}  // namespace qm::fuzz
