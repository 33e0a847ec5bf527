// Text mode's member lists: the bytes before the first NUL are Individuals.txt, the
// rest Pair Names.txt. Written and read again, the lists come back the same.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "program/names/TextListStore.h"

namespace qm::fuzz {

int FuzzTextLists(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QByteArray bytes = Bytes(data, size);
        const qsizetype split = bytes.indexOf('\0');
        const QByteArray individuals = split < 0 ? bytes : bytes.left(split);
        const QByteArray pairs = split < 0 ? QByteArray() : bytes.mid(split + 1);
        const QString folder = ScratchPath(QStringLiteral("lists"));
        TextListStore store(folder, individuals, pairs);
        TextListStore again(folder, store.IndividualsText(), store.PairNamesText());
        Require(again.IndividualsText() == store.IndividualsText(), "Individuals.txt changes when read again");
        Require(again.PairNamesText() == store.PairNamesText(), "Pair Names.txt changes when read again");
    });
}

}  // namespace qm::fuzz
