// The native hands archive: read, write back and read again.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/HandsFuzz.h"

#include "platform/Files.h"

namespace qm::fuzz {

int FuzzHandArchive(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        cHandSet set;
        set.Restore(Bytes(data, size), QStringLiteral("fuzz.hands"), false);
        const QString fileName = ScratchPath(QStringLiteral("fuzz.hands"));
        set.Archive(fileName);
        cHandSet again;
        again.Restore(ReadWholeFile(fileName), fileName, false);
        Require(DealsOf(again, Which::WithCards) == DealsOf(set, Which::WithCards),
                "archived deals change when written and read again");
        Require(again.CalculateWest() == set.CalculateWest(), "the calculated seat changes in the archive");
        // What the archive holds must also survive the program's own XML file.
        const QString xmlName = ScratchPath(QStringLiteral("fuzz-archive.xml"));
        set.SaveAsXML(xmlName);
        cHandSet fromXml;
        fromXml.RestoreFromXML(ReadWholeFile(xmlName), false);
        Require(DealsOf(fromXml, Which::Valid) == DealsOf(set, Which::Valid),
                "archived deals do not survive the XML file");
    });
}

}  // namespace qm::fuzz
