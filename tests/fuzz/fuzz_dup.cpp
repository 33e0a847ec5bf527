// The dealing machine's DUP files (read only).
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/HandsFuzz.h"

namespace qm::fuzz {

int FuzzDup(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        cHandSet set;
        set.RestoreFromDUP(Bytes(data, size), 0, 1, false);
        DealsOf(set, Which::WithCards);
    });
}

}  // namespace qm::fuzz
