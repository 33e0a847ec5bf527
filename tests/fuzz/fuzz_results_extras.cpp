// What follows the records of a results file: the texts in full and the captains. A
// block that reads is written again after the same records and must read back the same.
// The fuzzer's bytes are read twice: as a whole file, for the trailer, and sealed as
// the program writes a block (SealResultsExtras), so that a mutation of the entries
// reaches their reader instead of failing the block's check.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ResultsExtrasFuzz.h"
#include "tests/fuzz/FuzzSupport.h"

#include "program/files/ResultsFileExtras.h"

#include <algorithm>

namespace qm::fuzz {

namespace {

bool SameCaptains(const std::vector<TeamCaptain>& a, const std::vector<TeamCaptain>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TeamCaptain& x, const TeamCaptain& y) {
        return x.team == y.team && x.captain == y.captain;
    });
}

}  // namespace

QByteArray SealResultsExtras(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return bytes;
    const quint64 check = ResultsFileBlockCheck(QByteArrayView(bytes).first(bytes.size() - 4));
    BinaryWriter trailer;
    trailer.writeU32(static_cast<quint32>(check));
    trailer.writeU32(static_cast<quint32>(check >> 32));
    trailer.writeBytes(QByteArrayLiteral("QmExtra1"));
    return bytes + trailer.data();
}

QByteArray WithBlockCheckMended(const QByteArray& file)
{
    constexpr qsizetype kTrailer = 4 + 8 + 8;
    if (file.size() < kTrailer || !file.endsWith("QmExtra1"))
        return file;
    return SealResultsExtras(file.first(file.size() - 16));
}

namespace {

void ReadBack(const QByteArray& bytes)
{
    Guarded([&] {
        const SplitResultsFile split = SplitResultsFileExtras(bytes);
        Require(split.recordsSize >= 0 && split.recordsSize <= bytes.size(), "the records lie outside the file");
        if (split.blockRefused || split.extras.empty())
            return;
        const QByteArray again = AppendResultsFileExtras(bytes.left(split.recordsSize), split.extras);
        const SplitResultsFile back = SplitResultsFileExtras(again);
        Require(back.recordsSize == split.recordsSize && !back.blockRefused, "a written block is not found again");
        Require(back.extras.texts == split.extras.texts, "the texts do not read back");
        Require(SameCaptains(back.extras.captains, split.extras.captains), "the captains do not read back");
    });
}

}  // namespace

int FuzzResultsExtras(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    ReadBack(bytes);
    ReadBack(SealResultsExtras(bytes));
    return 0;
}

}  // namespace qm::fuzz
