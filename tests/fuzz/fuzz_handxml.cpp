// XML hand files: read, write back and read again.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/HandsFuzz.h"

#include "platform/Files.h"

namespace qm::fuzz {

int FuzzHandXml(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        cHandSet set;
        set.RestoreFromXML(Bytes(data, size), false);
        const QString fileName = ScratchPath(QStringLiteral("fuzz.xml"));
        set.SaveAsXML(fileName);
        // A fresh set, so that a deal lost in the file cannot be hidden by what the first read
        // left in set.
        cHandSet again;
        again.RestoreFromXML(ReadWholeFile(fileName), false);
        // Both sides must use the same Which, or the lists could differ without any loss.
        Require(DealsOf(again, Which::WithCards) == DealsOf(set, Which::WithCards),
                "XML deals change when written and read again");
    });
}

}  // namespace qm::fuzz
