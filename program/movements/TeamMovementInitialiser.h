#pragma once
// The draw of a teams session, as the teams wizard hands it to the movement: its
// matches with their teams, tables and board sets, and whether the session is a
// round robin (perhaps a Thurner) instead.

#include <vector>

namespace qm {

// One match of the draw. Positions are numbered from 1; reading one the match does
// not hold raises "Subscript out of range".
struct cMatchInitialiser {
    std::vector<int> Teams;      // two teams, or three in a threesome
    std::vector<int> Tables;     // the table of each position (pair slot)
    std::vector<int> BoardSets;  // the set of each round of a two-team match, or of each position of a threesome

    int TeamNumber(int position) const { return At(Teams, position); }
    int tableNo(int position) const { return At(Tables, position); }
    int BoardSet(int position) const { return At(BoardSets, position); }
    bool HasPosition(int position) const { return position >= 1 && position <= static_cast<int>(Tables.size()); }
    int LargestTableNo() const;
    bool IsTeamsThreesome() const { return Teams.size() == 3; }

private:
    static int At(const std::vector<int>& items, int position);
};

struct cTeamMovementInitialiser {
    std::vector<cMatchInitialiser> Matches;  // in draw order
    int SectionNo = 1;
    int SessionNo = 1;
    bool RoundRobin = false;
    bool IsThurner = false;  // a round robin played as a Thurner
    int BoardsPerMatch = 0;
    int MaxBoardsPerBox = 24;
    // The teams the matches name.
    int NumberOfTeams() const;
};

}  // namespace qm
