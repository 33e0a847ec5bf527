#include "program/movements/TeamMeetings.h"

#include <array>
#include <cstddef>
#include <limits>

namespace qm {

namespace {

// A rematch beyond the limit weighs more than any number of teams sitting in a
// threesome again.
constexpr long kRematchWeight = 1'000'000;
// Draws looked at before the best found so far is taken.
constexpr long kDrawSearchLimit = 200'000;

// The next round's draw: each pairing is tried in ranking order, the best-ranked team
// left meeting the best-ranked team it may; an odd field puts three teams in a
// threesome. Of all draws the first with the fewest rematches beyond the limit, and
// then the threesome of teams that sat in one least often before, is kept.
class NextRoundSearch {
public:
    NextRoundSearch(const std::vector<int>& ranking, const TeamMeetings& met, int maxRematches)
        : ranking_(ranking), met_(met), maxRematches_(maxRematches), taken_(ranking.size(), false)
    {}

    std::vector<int> Run()
    {
        threesomeNeeded_ = ranking_.size() % 2 != 0 && ranking_.size() >= 3;
        Place(0, ranking_.size());
        return best_;
    }

private:
    long Excess(int a, int b) const
    {
        const int count = met_.Count(a, b);
        return count > maxRematches_ ? kRematchWeight * (count - maxRematches_) : 0;
    }

    // A team's earlier threesomes weigh their square: two teams sitting in a second
    // threesome weigh less than one in a third.
    long Again(int team) const
    {
        const long times = met_.Threesomes(team);
        return times * times;
    }

    long ThreesomeCost(size_t i, size_t j, size_t k) const
    {
        const int a = ranking_[i];
        const int b = ranking_[j];
        const int c = ranking_[k];
        return Excess(a, b) + Excess(a, c) + Excess(b, c) + Again(a) + Again(b) + Again(c);
    }

    void Keep(long cost)
    {
        if (cost >= bestCost_)
            return;
        bestCost_ = cost;
        best_ = pairs_;
        if (haveThreesome_)
            for (const size_t i : threesome_)
                best_.push_back(ranking_[i]);
    }

    bool Done() const { return bestCost_ == 0 || nodes_ > kDrawSearchLimit; }

    // The teams not yet drawn number `left`; cost is what the draw so far weighs.
    void Place(long cost, size_t left)
    {
        if (cost >= bestCost_ || Done())
            return;
        ++nodes_;
        if (left == 0)
            return Keep(cost);
        size_t leader = 0;
        while (taken_[leader])
            ++leader;
        taken_[leader] = true;
        const bool threesomeOpen = threesomeNeeded_ && !haveThreesome_;
        // Three teams left of an odd field make the threesome; otherwise the leader
        // meets a team, or (while the threesome is still open) sits in it.
        if (!(threesomeOpen && left == 3))
            for (size_t j = leader + 1; j < ranking_.size() && !Done(); ++j)
                if (!taken_[j])
                    TryPair(cost, left, leader, j);
        for (size_t j = leader + 1; threesomeOpen && j < ranking_.size() && !Done(); ++j)
            for (size_t k = j + 1; !taken_[j] && k < ranking_.size() && !Done(); ++k)
                if (!taken_[k])
                    TryThreesome(cost, left, leader, j, k);
        taken_[leader] = false;
    }

    void TryPair(long cost, size_t left, size_t leader, size_t j)
    {
        taken_[j] = true;
        pairs_.push_back(ranking_[leader]);
        pairs_.push_back(ranking_[j]);
        Place(cost + Excess(ranking_[leader], ranking_[j]), left - 2);
        pairs_.resize(pairs_.size() - 2);
        taken_[j] = false;
    }

    void TryThreesome(long cost, size_t left, size_t leader, size_t j, size_t k)
    {
        taken_[j] = taken_[k] = true;
        haveThreesome_ = true;
        threesome_ = {leader, j, k};
        Place(cost + ThreesomeCost(leader, j, k), left - 3);
        haveThreesome_ = false;
        taken_[j] = taken_[k] = false;
    }

    const std::vector<int>& ranking_;
    const TeamMeetings& met_;
    int maxRematches_;
    std::vector<bool> taken_;
    std::vector<int> pairs_;
    std::array<size_t, 3> threesome_{};
    bool threesomeNeeded_ = false;
    bool haveThreesome_ = false;
    std::vector<int> best_;
    long bestCost_ = std::numeric_limits<long>::max();
    long nodes_ = 0;
};

}  // namespace

std::vector<int> DrawNextRound(const std::vector<int>& ranking, const TeamMeetings& met, int maxRematches)
{
    if (ranking.size() < 2)
        return ranking;
    return NextRoundSearch(ranking, met, maxRematches).Run();
}

std::vector<std::pair<int, int>> DrawRematches(const std::vector<int>& draw, const TeamMeetings& met, int maxRematches)
{
    std::vector<std::pair<int, int>> rematches;
    const auto check = [&](int a, int b) {
        if (met.Count(a, b) > maxRematches)
            rematches.emplace_back(a, b);
    };
    const bool threesome = draw.size() % 2 != 0 && draw.size() >= 3;
    const size_t paired = threesome ? draw.size() - 3 : draw.size() - draw.size() % 2;
    for (size_t i = 0; i < paired; i += 2)
        check(draw[i], draw[i + 1]);
    if (threesome) {
        check(draw[paired], draw[paired + 1]);
        check(draw[paired], draw[paired + 2]);
        check(draw[paired + 1], draw[paired + 2]);
    }
    return rematches;
}

}  // namespace qm
