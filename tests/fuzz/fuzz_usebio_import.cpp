// USEBIO results files as the import reads them: decoded, parsed and checked. A file
// is either refused with a reason or read into pairs and lines with valid numbers.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "program/exports/UsebioImport.h"

namespace qm::fuzz {

int FuzzUsebioImport(const uint8_t* data, size_t size)
{
    UsebioRefusal refusal;
    const UsebioEvent event = UsebioImport::Read(Bytes(data, size), refusal);
    if (!refusal.title.isEmpty()) {
        Require(!refusal.text.isEmpty(), "a refusal without its reason");
        Require(event.pairs.empty() && event.boards.empty(), "a refused file still gave pairs or boards");
        return 0;
    }
    for (const UsebioPair& pair : event.pairs)
        Require(pair.number >= 1 && pair.element, "a pair numbered below 1 or without its element");
    for (const UsebioBoard& board : event.boards) {
        Require(board.number >= 1, "a board numbered below 1");
        for (const UsebioLine& line : board.lines)
            Require(line.northSouth >= 1 && line.eastWest >= 1, "a line with a pair numbered below 1");
    }
    Require(event.masterPointsLevel >= 0 && event.masterPointsLevel <= 6, "a master-point level out of range");
    return 0;
}

}  // namespace qm::fuzz
