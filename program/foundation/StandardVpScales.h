#pragma once
// The five victory-point scale sets the program builds from fixed rows (the first time
// a set is asked for, so that a start without victory points never reads them), and the rule that picks the set for a match: the 25-VP set whenever the "Use
// EBL/WBF VP scale." option is on; for teams the 10-VP set for a three-team round,
// the large-margin set when three or more pairs a team add their IMPs against each
// opponent, else the standard 20-VP set; the percentage set for pairs events.

#include "program/foundation/TeamsScoring.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/foundation/VpScale.h"

#include <QString>
#include <QtGlobal>

#include <memory>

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
    // The five sets (BuildStandardVPScales) are built when one is first asked for.
    StandardVpScales();
    ~StandardVpScales();

    const cVpScaleSet& Standard() const { return Sets().standard; }
    const cVpScaleSet& Threesome() const { return Sets().threesome; }
    const cVpScaleSet& LargeMargin() const { return Sets().largeMargin; }
    const cVpScaleSet& Ebl25() const { return Sets().ebl25; }
    const cVpScaleSet& Percentage() const { return Sets().percentage; }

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
    struct Built {
        cVpScaleSet standard;
        cVpScaleSet threesome;
        cVpScaleSet largeMargin;
        cVpScaleSet ebl25;
        cVpScaleSet percentage;
    };
    const Built& Sets() const;

    mutable std::unique_ptr<const Built> sets_;
};

}  // namespace qm
