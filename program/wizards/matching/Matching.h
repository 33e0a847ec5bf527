#pragma once
// Matchings on undirected graphs whose nodes are numbered 0 to nodes - 1: whether a
// perfect matching exists, and a perfect matching of the greatest total weight.
// Only standard types cross this header.

#include <cstdint>
#include <optional>
#include <vector>

namespace qm::matching {

struct WeightedEdge {
    int u = 0;
    int v = 0;
    std::int64_t weight = 0;
};

// Whether some set of the edges covers every node exactly once.
bool HasPerfectMatching(int nodes, const std::vector<WeightedEdge>& edges);

// The partner of every node in a perfect matching of the greatest total weight, or
// nothing when the edges admit no perfect matching. The answer depends only on the
// nodes and the edges in the order given.
std::optional<std::vector<int>> MaxWeightPerfectMatching(int nodes, const std::vector<WeightedEdge>& edges);

}  // namespace qm::matching
