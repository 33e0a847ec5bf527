// Both answers come from the blossom algorithms of the graph library, over a graph
// built in the order the edges are given.
#include "program/wizards/matching/Matching.h"

#include <lemon/matching.h>
#include <lemon/smart_graph.h>

namespace qm::matching {

namespace {

// Node i of the caller becomes the i-th node added, and byNumber keeps that link. Edge ends index
// byNumber unchecked, so they must lie in 0 to nodes - 1.
void BuildMatchingGraph(lemon::SmartGraph& graph, int nodes, const std::vector<WeightedEdge>& edges,
                        std::vector<lemon::SmartGraph::Node>& byNumber)
{
    graph.reserveNode(nodes);
    graph.reserveEdge(static_cast<int>(edges.size()));
    byNumber.clear();
    for (int i = 0; i < nodes; ++i)
        byNumber.push_back(graph.addNode());
    for (const WeightedEdge& e : edges)
        graph.addEdge(byNumber[static_cast<size_t>(e.u)], byNumber[static_cast<size_t>(e.v)]);
}

}  // namespace

bool HasPerfectMatching(int nodes, const std::vector<WeightedEdge>& edges)
{
    if (nodes % 2 != 0)
        return false;
    if (nodes == 0)
        return true;
    lemon::SmartGraph graph;
    std::vector<lemon::SmartGraph::Node> byNumber;
    BuildMatchingGraph(graph, nodes, edges, byNumber);
    lemon::MaxMatching<lemon::SmartGraph> matcher(graph);
    matcher.run();
    // A matched edge covers two nodes, so 3 edges are needed for 6 nodes.
    return matcher.matchingSize() * 2 == nodes;
}

std::optional<std::vector<int>> MaxWeightPerfectMatching(int nodes, const std::vector<WeightedEdge>& edges)
{
    if (nodes % 2 != 0)
        return std::nullopt;
    // No nodes is a success with an empty list, distinct from the nullopt that means no perfect
    // matching.
    if (nodes == 0)
        return std::vector<int>();
    lemon::SmartGraph graph;
    std::vector<lemon::SmartGraph::Node> byNumber;
    BuildMatchingGraph(graph, nodes, edges, byNumber);
    lemon::SmartGraph::EdgeMap<std::int64_t> weights(graph);
    // The graph numbers its edges in the order they were added.
    int index = 0;
    // Walking the edges in the order BuildMatchingGraph added them pairs id 0 with the first
    // weight, so parallel edges keep their own weights.
    for (const WeightedEdge& edge : edges)
        weights[graph.edgeFromId(index++)] = edge.weight;
    lemon::MaxWeightedPerfectMatching<lemon::SmartGraph, lemon::SmartGraph::EdgeMap<std::int64_t>> matcher(graph,
                                                                                                           weights);
    if (!matcher.run())
        return std::nullopt;
    std::vector<int> mates(static_cast<size_t>(nodes), -1);
    for (int i = 0; i < nodes; ++i) {
        const lemon::SmartGraph::Node mate = matcher.mate(byNumber[static_cast<size_t>(i)]);
        // Graph ids equal the caller's numbers because nodes were added from 0 up. With edges 0-1
        // of weight 5, 2-3 of 1, 0-2 of 2 and 1-3 of 2, the totals are 6 and 4, so mates is {1, 0,
        // 3, 2}.
        mates[static_cast<size_t>(i)] = mate == lemon::INVALID ? -1 : graph.id(mate);
    }
    return mates;
}

}  // namespace qm::matching
