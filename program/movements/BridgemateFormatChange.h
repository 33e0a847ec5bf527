#pragma once
// What the competition must become for a movement read back from the wireless scoring
// database: its format (individual, forced Mitchell, pairs per team, number of teams)
// and a smaller number of teams in the movement's session and section. The movement
// only says so; the caller applies it once the movement has been accepted.

#include <optional>

namespace qm {

class cCompetition;

struct BridgemateFormatChange {
    struct Format {
        bool individual = false;
        bool forcedMitchell = false;
        int pairsPerTeam = 0;
        int numberOfTeams = 0;
        bool operator==(const Format&) const = default;
    };
    std::optional<Format> format;      // none: the format suits
    std::optional<int> numberOfTeams;  // none: the number of teams stays
    int session = 1;
    int section = 1;

    bool IsEmpty() const { return !format && !numberOfTeams; }
    // The format first, then the number of teams.
    void ApplyTo(cCompetition& competition) const;
};

}  // namespace qm
