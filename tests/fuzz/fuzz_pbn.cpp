// PBN hand files: read, write back and read again.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/HandsFuzz.h"

#include "platform/Files.h"

namespace qm::fuzz {

// The written file is read back from disk into a second, empty set, so the comparison covers what
// WriteToPBN really stored.
int FuzzPbn(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        cHandSet set;
        set.RestoreFromPBN(Bytes(data, size), 0, 1, false, nullptr);
        QString fileName = ScratchPath(QStringLiteral("fuzz.pbn"));
        QuietPrompter prompter;
        set.WriteToPBN(fileName, prompter);
        cHandSet again;
        again.RestoreFromPBN(ReadWholeFile(ScratchPath(QStringLiteral("fuzz.pbn"))), 0, 1, false, nullptr);
        // Both sides select Which::Complete, so a difference confined to other deals does not fail
        // the run.
        Require(DealsOf(again, Which::Complete) == DealsOf(set, Which::Complete),
                "PBN deals change when written and read again");
    });
}

}  // namespace qm::fuzz
