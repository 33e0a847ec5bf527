// A board-result file the app drops into the shared folder, stored as a received
// result. Whatever it holds, the file is handled, logged and gone.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/TrickpostFuzz.h"

#include <QDir>
#include <QFile>

namespace qm::fuzz {

int FuzzTpBoard(const uint8_t* data, size_t size)
{
    TrickpostFuzzWorld& world = TrickpostFuzzWorld::Get();
    world.drop(QStringLiteral("tpBoard-FUZZ.txt"), Bytes(data, size));
    const int result = Guarded([&] { world.trickpost().PollDeviceAndResultFiles(); });
    Require(!QFile::exists(QDir(world.folder()).filePath(QStringLiteral("tpBoard-FUZZ.txt"))),
            "a board file was left in the folder");
    return result;
}

}  // namespace qm::fuzz
