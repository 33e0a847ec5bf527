#pragma once
// How often pairs of teams have met so far, and the Swiss draw of the next round that
// follows from the ranking and those meetings.

#include <QtGlobal>

#include <unordered_map>
#include <utility>
#include <vector>

namespace qm {

// How often pairs of teams have met so far, counted once for a draw, and how often
// each team has sat in a threesome.
class TeamMeetings {
public:
    void Add(int teamA, int teamB) { ++counts_[Key(teamA, teamB)]; }
    int Count(int teamA, int teamB) const
    {
        const auto it = counts_.find(Key(teamA, teamB));
        return it == counts_.end() ? 0 : it->second;
    }
    void AddThreesome(int team) { ++threesomes_[team]; }
    int Threesomes(int team) const
    {
        const auto it = threesomes_.find(team);
        return it == threesomes_.end() ? 0 : it->second;
    }

private:
    static quint32 Key(int a, int b)
    {
        const auto low = static_cast<quint32>(a < b ? a : b) & 0xFFFFu;
        const auto high = static_cast<quint32>(a < b ? b : a) & 0xFFFFu;
        return (high << 16) | low;
    }
    std::unordered_map<quint32, int> counts_;
    std::unordered_map<int, int> threesomes_;
};

// The order of the next round's draw from the teams in ranking order: the first two
// meet, then the next two, and so on; with an odd number the last three form a
// threesome. Of all draws it is one with the fewest meetings beyond maxRematches (the
// threesome's three included), then with a threesome of teams that sat in one least
// often (each team's earlier threesomes weighing their square); among those the
// best-ranked team meets the best-ranked team it may, and so on down the ranking.
std::vector<int> DrawNextRound(const std::vector<int>& ranking, const TeamMeetings& met, int maxRematches);
// The meetings of a draw in that order that go beyond maxRematches.
std::vector<std::pair<int, int>> DrawRematches(const std::vector<int>& draw, const TeamMeetings& met, int maxRematches);

}  // namespace qm
