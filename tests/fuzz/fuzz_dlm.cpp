// The dealing machine's DLM files: read, write back and read again.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/HandsFuzz.h"

#include "platform/Files.h"

namespace qm::fuzz {

int FuzzDlm(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        cHandSet set;
        set.RestoreFromDLM(Bytes(data, size), 0, 1, false, nullptr);
        const QString fileName = ScratchPath(QStringLiteral("fuzz.dlm"));
        set.SaveAsDLM(fileName, nullptr);
        cHandSet again;
        // Takes the same 0, 1 and false as the first read, so that both sets are read on the same
        // terms.
        again.RestoreFromDLM(ReadWholeFile(fileName), 0, 1, false, nullptr);
        // Deals are compared, not bytes, so the written file may be laid out differently from the
        // input.
        Require(DealsOf(again, Which::Complete) == DealsOf(set, Which::Complete),
                "DLM deals change when written and read again");
    });
}

}  // namespace qm::fuzz
