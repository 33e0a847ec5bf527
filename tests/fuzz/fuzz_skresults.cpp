// Seatmock's results files, as the wireless poll reads them: a file read whole and
// written again reads back the same. The same bytes as a movement file, read the way
// the stand-in reads it, give records or a clean error.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "program/wireless/Seatmock.h"

namespace qm::fuzz {
namespace {

bool SameSkResults(const SeatmockResultsFile& a, const SeatmockResultsFile& b)
{
    if (a.version != b.version || a.section != b.section || a.table != b.table || a.ns != b.ns || a.ew != b.ew
        || a.members != b.members || a.results.size() != b.results.size())
        return false;
    for (size_t k = 0; k < a.results.size(); ++k) {
        const SeatmockResult& x = a.results[k];
        const SeatmockResult& y = b.results[k];
        if (x.board != y.board || x.ns != y.ns || x.ew != y.ew || x.result != y.result || x.lead != y.lead)
            return false;
    }
    return true;
}

}  // namespace

int FuzzSkResults(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    Guarded([&] {
        const SeatmockResultsFile file = ParseSeatmockResults(bytes);
        for (const SeatmockResult& result : file.results)
            Require(result.board >= 1, "a results record with a board below 1");
        Require(SameSkResults(ParseSeatmockResults(SeatmockResultsBytes(file)), file),
                "a results file written from what was read reads back differently");
    });
    return Guarded([&] {
        const SeatmockMovement movement = ReadSeatmockInfo(bytes);
        const SeatmockMovement again = ReadSeatmockInfo(SeatmockInfoBytes(movement));
        bool same = again.tableCount == movement.tableCount && again.roundCount == movement.roundCount
                    && again.tableRounds.size() == movement.tableRounds.size();
        for (size_t k = 0; same && k < again.tableRounds.size(); ++k)
            same = again.tableRounds[k].boards == movement.tableRounds[k].boards
                   && again.tableRounds[k].ns == movement.tableRounds[k].ns
                   && again.tableRounds[k].ew == movement.tableRounds[k].ew;
        Require(same, "a movement file written from what was read reads back differently");
    });
}

}  // namespace qm::fuzz
