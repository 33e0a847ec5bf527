#pragma once
// The international match point table: a score difference on a board as IMPs, and
// an IMP count back as the difference it stands for.

#include <QtGlobal>

namespace qm {

// IMPs of a score difference, with the difference's sign. Band limits lie half way
// between the multiples of 10 of the published scale, so a difference from an
// averaged datum falls into the nearer band.
qint16 ScoreDiffToIMPs(int difference);
// The middle of the published band of an IMP count, with its sign; 24 or more
// gives 4000.
qint16 IMPsToScoreDifference(int imps);

}  // namespace qm
