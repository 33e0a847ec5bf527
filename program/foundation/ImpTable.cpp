/*
 * Converts score differences to IMPs and back through two tables indexed by IMP count. Both
 * directions look up the size alone and restore the sign last.
 */
#include "program/foundation/ImpTable.h"

#include <array>
#include <cstdlib>

namespace qm {

namespace {
// The highest difference of each IMP count 0 to 23; anything beyond is 24.
constexpr std::array<int, 24> kUpperLimits{14,  44,  84,   124,  164,  214,  264,  314,  364,  424,  494,  594,
                                           744, 894, 1094, 1294, 1494, 1744, 1994, 2244, 2494, 2994, 3494, 3994};
// Each entry lies inside its own band, so turning a count from 0 to 24 into a difference and back
// gives the same count.
constexpr std::array<qint16, 25> kRepresentative{0,    30,   65,   105,  145,  190,  240,  290,  340,
                                                 395,  460,  545,  670,  820,  995,  1195, 1395, 1620,
                                                 1870, 2120, 2370, 2745, 3245, 3745, 4000};
}  // namespace

qint16 ScoreDiffToIMPs(int difference)
{
    const int size = std::abs(difference);
    qint16 imps = 24;
    // The limits ascend, so the first one not exceeded decides: 100 passes 14, 44 and 84, stops at
    // 124 and gives 3; -100 gives -3.
    for (size_t i = 0; i < kUpperLimits.size(); ++i) {
        if (size <= kUpperLimits[i]) {
            imps = static_cast<qint16>(i);
            break;
        }
    }
    return difference < 0 ? static_cast<qint16>(-imps) : imps;
}

qint16 IMPsToScoreDifference(int imps)
{
    const int size = std::abs(imps);
    const qint16 difference = kRepresentative[static_cast<size_t>(size > 24 ? 24 : size)];
    return imps < 0 ? static_cast<qint16>(-difference) : difference;
}

}  // namespace qm
