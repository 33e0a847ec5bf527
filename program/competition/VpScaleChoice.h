#pragma once
// What picks the victory-point set for a match in the event being scored: the teams
// flag, the teams scoring method and pairs per team of the competition, and the
// current competition type's option bits from the settings.

#include "program/competition/ResultNeighbours.h"
#include "program/foundation/StandardVpScales.h"

namespace qm {

class cResult;

VpScaleChoice VpScaleChoiceOf(cResult& results);

// The results container's victory-point lookup over the built-in sets: the choice of
// set is read afresh at every lookup, as the competition's format may change.
class StandardVictoryPoints : public VictoryPointSource {
public:
    StandardVictoryPoints(cResult& results, const StandardVpScales& scales) : results_(results), scales_(scales) {}
    int GetVPScore(double score, int boards, bool threesome, bool forIMPPairs) override;
    int GetVPScoreForDraw(int boards, bool threesome, bool forIMPPairs) override;

private:
    cResult& results_;
    const StandardVpScales& scales_;
};

}  // namespace qm
