// What follows the records of a results file: the texts in full and the captains. A
// block that reads is written again after the same records and must read back the same.
#include "tests/fuzz/FuzzTargets.h"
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

int FuzzResultsExtras(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    return Guarded([&] {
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

}  // namespace qm::fuzz
