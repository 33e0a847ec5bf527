#pragma once
// The two scoring-method codes of the results container. They share names but not
// values (IMPs are 1 in one and 2 in the other), so each has its own scoped type: pass
// the enum, never the number, and convert only where a file or a setting holds it,
// through the functions below.

#include <optional>

namespace qm {

// The results container's Scoring: how boards are scored.
enum class ScoringMethod {
    kMatchPoints = 0,
    kImps = 1,
    kAggregate = 2,
};

// The results container's BasicScoringMethod, settled at each scoring pass: how the
// competitors are ranked. Other values rank as match points.
enum class BasicScoring {
    kMatchPoints = 0,
    kAggregate = 1,
    kPairsImps = 2,  // IMPs in a pairs event (Butler and cross-IMPs)
    kTeamsImps = 3,
    kTeamsVps = 4,  // teams ranked on victory points
};

// The number a results file stores for a scoring method; a value outside the three is
// stored as match points.
constexpr int StoredScoring(ScoringMethod scoring) noexcept
{
    switch (scoring) {
    case ScoringMethod::kImps:
        return 1;
    case ScoringMethod::kAggregate:
        return 2;
    case ScoringMethod::kMatchPoints:
        break;
    }
    return 0;
}

// The scoring method a stored number names, or nothing for a number that names none
// (the reader then keeps the method it has).
constexpr std::optional<ScoringMethod> ScoringFromStored(int stored) noexcept
{
    switch (stored) {
    case 0:
        return ScoringMethod::kMatchPoints;
    case 1:
        return ScoringMethod::kImps;
    case 2:
        return ScoringMethod::kAggregate;
    default:
        return std::nullopt;
    }
}

}  // namespace qm
