// The integer-set texts ("1&2&3" and "1-3, 5"): both forms written from what was
// read must read back to the same set.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "program/foundation/IntegerList.h"

namespace qm::fuzz {

int FuzzIntegerList(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        cIntegerList list;
        list.SetTo(Text1252(data, size));
        cIntegerList stored;
        stored.SetTo(list.ToString());
        Require(stored == list, "the stored form of an integer set does not read back");
        const QString pretty = list.ToPrettyString();
        if (!pretty.isEmpty()) {
            cIntegerList shown;
            shown.SetTo(pretty);
            Require(shown == list, "the shown form of an integer set does not read back");
        }
    });
}

}  // namespace qm::fuzz
