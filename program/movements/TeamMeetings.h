#pragma once
// How often pairs of teams have met so far, and the Swiss draw of the next round that
// follows from the ranking and those meetings.

#include <QtGlobal>

#include <unordered_map>
#include <vector>

namespace qm {

// How often pairs of teams have met so far, counted once for a draw.
class TeamMeetings {
public:
    void Add(int teamA, int teamB) { ++counts_[Key(teamA, teamB)]; }
    int Count(int teamA, int teamB) const
    {
        const auto it = counts_.find(Key(teamA, teamB));
        return it == counts_.end() ? 0 : it->second;
    }

private:
    static quint32 Key(int a, int b)
    {
        const auto low = static_cast<quint32>(a < b ? a : b) & 0xFFFFu;
        const auto high = static_cast<quint32>(a < b ? b : a) & 0xFFFFu;
        return (high << 16) | low;
    }
    std::unordered_map<quint32, int> counts_;
};

// The order of the next round's draw from the teams in ranking order: the first two
// meet, then the next two, and so on; three left at the end form a threesome. Each
// leader meets the best-ranked team it has met no more than maxRematches times, or
// the best remaining team when there is none.
std::vector<int> DrawNextRound(const std::vector<int>& ranking, const TeamMeetings& met, int maxRematches);

}  // namespace qm
