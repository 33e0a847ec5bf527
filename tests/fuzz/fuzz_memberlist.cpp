// The member-list import: parsed, then imported into text lists kept in memory.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "program/names/MemberListImport.h"
#include "program/names/TextListStore.h"

namespace qm::fuzz {

// Puts the same bytes through the parser alone and through the import into a fresh store, then
// checks the import's report against both the parsed list and the store's final contents.
int FuzzMemberList(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QByteArray bytes = Bytes(data, size);
        const MemberList list = ParseMemberList(bytes);
        TextListStore store(ScratchPath(QStringLiteral("members")), QByteArray(), QByteArray());
        const MemberImportReport report = ImportMemberList(store, bytes);
        Require(report.badLines == list.badLines, "the import lists other bad lines than the parse");
        Require(report.added + report.updated <= static_cast<int>(list.members.size()),
                "the import took more members than the list holds");
        // The count can be exact because the store is new for each input; members reported as
        // updated must not add to it.
        Require(store.AllMembers().size() == static_cast<size_t>(report.added), "added members are not all kept");
    });
}

}  // namespace qm::fuzz
