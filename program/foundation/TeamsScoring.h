#pragma once
// The competition's teams scoring method: how a teams board's scores become the
// team's IMPs. Pass the enum, never the number; a results file and the "Teams
// Scoring" setting hold it as a number, converted through the functions below.

namespace qm {

enum class TeamsScoring {
    kAddThenImp = 0,      // the team's scores added, then the total turned into IMPs
    kOppositeNumber = 1,  // IMPs against the opposite number only
    kCrossImp = 2,        // IMPs against each opponent, then added
};

// The number a results file or the setting stores for the method.
constexpr int StoredTeamsScoring(TeamsScoring method) noexcept
{
    return static_cast<int>(method);
}

// The method a stored number names; any number but 1 and 2 adds, then turns into IMPs.
constexpr TeamsScoring TeamsScoringFromStored(int stored) noexcept
{
    switch (stored) {
    case 1:
        return TeamsScoring::kOppositeNumber;
    case 2:
        return TeamsScoring::kCrossImp;
    default:
        return TeamsScoring::kAddThenImp;
    }
}

}  // namespace qm
