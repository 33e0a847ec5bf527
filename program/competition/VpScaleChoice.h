#pragma once
// What picks the victory-point set for a match in the event being scored: the teams
// flag, the teams scoring method and pairs per team of the competition, and the
// current competition type's option bits from the settings.

#include "program/foundation/StandardVpScales.h"

namespace qm {

class cResult;

VpScaleChoice VpScaleChoiceOf(cResult& results);

}  // namespace qm
