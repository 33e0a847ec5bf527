#pragma once
// A board's neighbours for the fuzz targets of the results-file records, with a
// prompter that declines.

#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ScoringWorld.h"

namespace qm::fuzz {

struct ScoringWorld : qm::ScoringWorld {
    explicit ScoringWorld(bool individual)
    {
        competition.SetFormat(individual, false, 0, 0);
        competition.SetUniqueNumbersAcrossSections(false);
        env.prompter = &prompter;
    }

    QuietPrompter prompter;
};

// The results-file format numbers the records know, from the first byte.
inline int FormatNumber(uint8_t byte)
{
    static constexpr int kFormats[] = {38, 33, 20, 16, 12, 11, 8, 4, 2, 1, 0};
    return kFormats[(byte & 0x7F) % (sizeof kFormats / sizeof kFormats[0])];
}

}  // namespace qm::fuzz
