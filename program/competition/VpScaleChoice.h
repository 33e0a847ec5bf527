#pragma once
// What picks the victory-point set for a match in the event being scored: the teams
// flag, the teams scoring method and pairs per team of the competition, and the
// current competition type's option bits from the settings.

#include "program/foundation/StandardVpScales.h"

namespace qm {

class cResult;

VpScaleChoice VpScaleChoiceOf(cResult& results);

// The results container's victory-point lookup over the built-in sets: the choice of
// set is read afresh at every lookup, as the competition's format may change.
class StandardVictoryPoints {
public:
    StandardVictoryPoints(cResult& results, const StandardVpScales& scales) : results_(results), scales_(scales) {}
    // score: an IMP margin, or a match percentage in a pairs event.
    int GetVPScore(double score, int boards, bool threesome, bool forIMPPairs);
    // The victory points of a drawn match.
    int GetVPScoreForDraw(int boards, bool threesome, bool forIMPPairs);
    // "12 IMP (13-7)": an IMP margin with both sides' VPs over 24 boards.
    QString IMPAndVPText(int imps);

private:
    cResult& results_;
    const StandardVpScales& scales_;
};

}  // namespace qm
