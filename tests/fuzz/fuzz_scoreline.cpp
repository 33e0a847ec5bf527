// One score line's record in the results file. The first byte chooses the format
// number and (top bit) an individual event. A line that reads is written back and
// read again: the bytes must not change.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ScoringWorld.h"

#include "platform/Files.h"
#include "program/scoring/ScoreLine.h"

namespace qm::fuzz {

int FuzzScoreLine(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int format = FormatNumber(data[0]);
    const bool individual = (data[0] & 0x80) != 0;
    return Guarded([&] {
        ScoringWorld world(individual);
        BinaryReader in(Bytes(data + 1, size - 1));
        cScoreLine line(world.env);
        QStringList warnings;
        line.Recover(in, format, 1, warnings);
        BinaryWriter out;
        line.Archive(out, format);
        cScoreLine again(world.env);
        BinaryReader back(out.data());
        try {
            again.Recover(back, format, 1, warnings);
        } catch (const Error& e) {
            throw FuzzFault("a written score line cannot be read again: " + e.description().toStdString());
        }
        Require(back.atEnd(), "a written score line is not read to its end");
        BinaryWriter second;
        again.Archive(second, format);
        Require(second.data() == out.data(), "a score line changes when written and read again");
    });
}

}  // namespace qm::fuzz
