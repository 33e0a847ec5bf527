#pragma once
// The five victory-point scale sets the program builds from fixed rows at start-up,
// and the rule that picks the set for a match: the 25-VP set whenever the "Use
// EBL/WBF VP scale." option is on; for teams the 10-VP set for a three-team round,
// the large-margin set when three or more pairs a team add their IMPs against each
// opponent, else the standard 20-VP set; the percentage set for pairs events.

#include "program/foundation/TeamsScoring.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/foundation/VpScale.h"

#include <QString>
#include <QtGlobal>

namespace qm {

// What the choice of a set depends on.
struct VpScaleChoice {
    bool teams = false;  // a teams event
    TeamsScoring teamsScoringMethod = TeamsScoring::kAddThenImp;
    int pairsPerTeam = 0;
    qint32 typeOptions = 0;  // the current competition type's option bits
};

class StandardVpScales {
public:
    // Builds the five sets (BuildStandardVPScales).
    StandardVpScales();

    const cVpScaleSet& Standard() const { return standard_; }
    const cVpScaleSet& Threesome() const { return threesome_; }
    const cVpScaleSet& LargeMargin() const { return largeMargin_; }
    const cVpScaleSet& Ebl25() const { return ebl25_; }
    const cVpScaleSet& Percentage() const { return percentage_; }

    // forIMPPairs: IMP-scored pairs converted to VPs.
    const cVpScaleSet& CurrentVpScaleSet(const VpScaleChoice& choice, bool threesome, bool forIMPPairs) const;
    // score: an IMP margin, or a match percentage for the percentage set.
    int GetVPScore(const VpScaleChoice& choice, double score, int boards, bool threesome, bool forIMPPairs) const;
    int GetVPScoreForDraw(const VpScaleChoice& choice, int boards, bool threesome, bool forIMPPairs) const;
    // Both sides' VPs of an IMP margin, "13-7"; a pairs event raises.
    QString GetVPScoreString(const VpScaleChoice& choice, int imps, int boards, bool threesome) const;
    // "12 IMP (13-7)": the margin with its VPs over 24 boards (a pairs event's on
    // the IMP pairs scale).
    QString IMPAndVPText(const VpScaleChoice& choice, int imps) const;

private:
    cVpScaleSet standard_;
    cVpScaleSet threesome_;
    cVpScaleSet largeMargin_;
    cVpScaleSet ebl25_;
    cVpScaleSet percentage_;
};

}  // namespace qm
