#include "program/movements/TeamMeetings.h"

#include <cstddef>

namespace qm {

std::vector<int> DrawNextRound(const std::vector<int>& ranking, const TeamMeetings& met, int maxRematches)
{
    std::vector<int> draw;
    draw.reserve(ranking.size());
    std::vector<bool> taken(ranking.size(), false);
    size_t remaining = ranking.size();
    size_t next = 0;  // the best-ranked team still unpaired
    while (remaining > 3) {
        while (taken[next])
            ++next;
        const int leader = ranking[next];
        taken[next] = true;
        draw.push_back(leader);
        size_t best = ranking.size();
        size_t opponent = ranking.size();
        for (size_t i = next + 1; i < ranking.size(); ++i) {
            if (taken[i])
                continue;
            if (best == ranking.size())
                best = i;
            if (met.Count(leader, ranking[i]) <= maxRematches) {
                opponent = i;
                break;
            }
        }
        if (opponent == ranking.size())
            opponent = best;
        taken[opponent] = true;
        draw.push_back(ranking[opponent]);
        remaining -= 2;
    }
    for (size_t i = next; i < ranking.size(); ++i)
        if (!taken[i])
            draw.push_back(ranking[i]);
    return draw;
}

}  // namespace qm
