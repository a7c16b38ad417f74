// The road network that the network, facility-location and Huff bodies share:
// the edges input as a body receives it, its reading into adjacency lists,
// node numbers given as number inputs, and Dijkstra's shortest paths.
//
// An edges input reaches a body as a list of tuples (node a text, node b
// text[, length]) in the order written. Nodes are numbered 0 .. n-1; n is the
// caller's node count (the length of a per-node input such as a population
// list) or, without one, the largest node number used plus 1. Every edge is
// undirected and enters the adjacency lists of both ends, list a before list
// b, in input order; parallel edges are all kept.
//
// Distances are float sums accumulated edge by edge from the source, so two
// paths of equal exact length may differ in their last bits: 0.1 + 0.2 from
// node 0 is slightly more than a direct edge of 0.3.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace geo {

inline constexpr std::int64_t kMaxNetworkNodes = 500;

// A node text read as a whole number. Numbers beyond 10^18 keep only their
// digits (value saturated): they exceed every node count.
struct NodeNumber {
    std::int64_t value = 0;
    std::string digits;  // decimal, no leading zeros
};

// One edge with both ends read: a and b are node numbers below the network's
// node count once the network is built.
struct NetworkEdge {
    NodeNumber a;
    NodeNumber b;
    double length = 0.0;
};

// Adjacency list u holds (v, length) for every edge end at u.
struct NetworkGraph {
    std::vector<std::vector<std::pair<std::int64_t, double>>> adjacency;
    std::int64_t size() const { return static_cast<std::int64_t>(adjacency.size()); }
};

// Entry v: the shortest distance from the source, infinity when unreachable.
using DistanceList = std::vector<double>;
using DistanceMatrix = std::vector<DistanceList>;

// str(value).strip() as a run of ASCII digits; otherwise "{label} must be a
// whole number (nodes are numbered 0 .. n-1)". 007 is node 7.
PyResultOf<NodeNumber> parse_node_number(const PyValue& value, std::string_view label);

// The edges input read and checked, edge by edge in input order: both node
// texts, then a length ("every edge needs a length ('0-1 4.5')"), then the
// length finite and > 0 ("edge lengths must be positive"), then two different
// ends ("an edge must join two different nodes"); "give at least one edge"
// for none. Then the node range against node_count ("the edges use node {},
// but only nodes 0 .. {} exist") and the size ("the network may have at most
// 500 nodes").
PyResultOf<NetworkGraph> parse_network(const PyValue& edges, std::optional<std::int64_t> node_count);

// The per-edge length and loop checks and the network built from edges whose
// ends are already read (the detour index gives lengths of its own).
PyResultOf<NetworkGraph> network_from_edges(const std::vector<NetworkEdge>& edges,
                                            std::optional<std::int64_t> node_count);

// Dijkstra with a lazy-deletion heap of (distance, node), from a source in
// 0 .. n-1; the search runs until the heap is empty.
PyResultOf<DistanceList> dijkstra(const NetworkGraph& graph, std::int64_t source);
// Row i: dijkstra from node i.
PyResultOf<DistanceMatrix> all_pairs_shortest(const NetworkGraph& graph);

// A node number given as a number input (a source, an origin): a finite,
// whole value in 0 .. n-1, else `message`. NaN and infinities get the same
// message as 2.5 or -1.
PyResultOf<std::int64_t> node_input(const PyValue& value, std::int64_t n, std::string_view message);
// A list of node numbers (sites, stores, candidates): at least one, each as
// node_input, else `message`.
PyResultOf<std::vector<std::int64_t>> node_list_input(const PyValue& values, std::int64_t n,
                                                      std::string_view message);
// True when some node number occurs twice.
bool has_repeated_node(const std::vector<std::int64_t>& nodes);

// Sums and ratios of finite inputs can still leave the float range; an
// answer never shows such a value: `message` names the input that made it.
PyStatus require_finite_results(std::span<const double> xs, std::string_view message);

// Node numbers as the Floats of an output list (2.0, not 2).
PyValue node_float_list(const std::vector<std::int64_t>& nodes);

}  // namespace geo
