#pragma once
// The two scoring-method codes of the results container. They share names but not
// values (IMPs are 1 in one and 2 in the other), so each has its own type: pass the
// enum, never the number, and convert only where a file or a setting holds it.

namespace qm {

// The results container's Scoring: how boards are scored.
enum ScoringMethod : int {
    kMatchPoints = 0,
    kImps = 1,
    kAggregate = 2,
};

// The results container's BasicScoringMethod, settled at each scoring pass: how the
// competitors are ranked. Other values rank as match points.
enum BasicScoring : int {
    kBasicMatchPoints = 0,
    kBasicAggregate = 1,
    kBasicPairsImps = 2,  // IMPs in a pairs event (Butler and cross-IMPs)
    kBasicTeamsImps = 3,
    kBasicTeamsVps = 4,  // teams ranked on victory points
};

}  // namespace qm
