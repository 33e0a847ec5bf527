// A board's record in the results file. The first byte chooses the format number
// and (top bit) an individual event; the rest is the record. A record that reads
// is written back, read into a fresh board and written again: the bytes must not
// change.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ScoringWorld.h"

#include "platform/Files.h"

namespace qm::fuzz {

namespace {

QByteArray ReadAndArchive(ScoringWorld& world, const QByteArray& bytes, int format)
{
    BinaryReader in(bytes);
    const BoardRecordKey key = cBoard::RecoverKey(in, format);
    if (key.boardNo < 1)
        return QByteArray();
    cBoard& board = NewBoardIn(world.results, key.boardNo, key.boxNo, key.sessionNo);
    QStringList warnings;
    board.Recover(in, false, format, warnings);
    BinaryWriter out;
    board.Archive(out, format);
    return out.data();
}

}  // namespace

int FuzzBoardRecord(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int format = FormatNumber(data[0]);
    const bool individual = (data[0] & 0x80) != 0;
    return Guarded([&] {
        QByteArray first;
        {
            ScoringWorld world(individual);
            first = ReadAndArchive(world, Bytes(data + 1, size - 1), format);
        }
        if (first.isEmpty())
            return;
        ScoringWorld fresh(individual);
        QByteArray second;
        try {
            second = ReadAndArchive(fresh, first, format);
        } catch (const Error& e) {
            throw FuzzFault("a written board record cannot be read again: " + e.description().toStdString());
        }
        Require(second == first, "a board record changes when written and read again");
    });
}

}  // namespace qm::fuzz
