// A board-result file the app drops into the shared folder, stored as a received
// result. Whatever it holds, the file is handled, logged and gone.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/TrickpostFuzz.h"

namespace qm::fuzz {

int FuzzTpBoard(const uint8_t* data, size_t size)
{
    return TrickpostFuzzWorld::Get().poll(QStringLiteral("tpBoard-FUZZ.txt"), Bytes(data, size));
}

}  // namespace qm::fuzz
