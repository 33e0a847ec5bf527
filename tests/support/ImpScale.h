#pragma once
// The IMP scale as a test works it out for itself, to check the program's scoring.

#include <array>
#include <cstdlib>

namespace qm {

// The IMPs of a points difference, by the lower bound of each step.
inline int ImpsOf(int difference)
{
    static constexpr std::array<int, 24> kSteps{20,  50,  90,   130,  170,  220,  270,  320,  370,  430,  500,  600,
                                                750, 900, 1100, 1300, 1500, 1750, 2000, 2250, 2500, 3000, 3500, 4000};
    int imps = 0;
    for (const int step : kSteps)
        if (std::abs(difference) >= step)
            ++imps;
    return difference < 0 ? -imps : imps;
}

}  // namespace qm
