// A device file the app drops into the shared folder: a table request and the players
// at the table, read into the wireless database. Whatever it holds, the file is
// handled, logged and gone.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/TrickpostFuzz.h"

namespace qm::fuzz {

int FuzzTpDevice(const uint8_t* data, size_t size)
{
    return TrickpostFuzzWorld::Get().poll(QStringLiteral("tpDevice-FUZZ-1.txt"), Bytes(data, size));
}

}  // namespace qm::fuzz
