#include "geospatial-analytics/src/procedures/networks/structure.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>
#include <numeric>
#include <set>
#include <unordered_map>
#include <utility>

namespace geo {

namespace {

// The two node texts of an edge tuple (a length, if any, is not read).
PyResultOf<std::vector<PyValue>> edge_parts(const PyValue& edge) {
    QV_TRY(std::vector<PyValue> parts, qv::value_iter_to_vec(edge));
    if (parts.size() < 2) return qv::index_error();
    return parts;
}

// Union-find over 0 .. size-1 with path halving.
struct DisjointSets {
    std::vector<std::size_t> parent;
    explicit DisjointSets(std::size_t size) : parent(size) { std::iota(parent.begin(), parent.end(), 0); }
    std::size_t find(std::size_t x) {
        while (parent[x] != x) {
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    }
};

}  // namespace

PyResult proc_geo_network_connectivity_indices(const PyValue& edges) {
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(edges));
    // Nodes are told apart by their digits: no node count bounds them here.
    std::unordered_map<std::string, std::size_t> index_of;
    std::set<std::pair<std::size_t, std::size_t>> links;
    auto vertex = [&](const NodeNumber& node) {
        return index_of.emplace(node.digits, index_of.size()).first->second;
    };
    for (const PyValue& item : items) {
        QV_TRY(std::vector<PyValue> parts, edge_parts(item));
        QV_TRY(NodeNumber a, parse_node_number(parts[0], "a node"));
        QV_TRY(NodeNumber b, parse_node_number(parts[1], "a node"));
        QV_CHECK(require(a.digits != b.digits, "an edge must join two different nodes"));
        const std::size_t ia = vertex(a), ib = vertex(b);
        links.emplace(std::min(ia, ib), std::max(ia, ib));  // a repeated or reversed edge is one link
    }
    const auto v = static_cast<std::int64_t>(index_of.size());
    const auto e = static_cast<std::int64_t>(links.size());
    QV_CHECK(require(3 <= v, "the network needs at least 3 nodes"));

    DisjointSets sets(index_of.size());
    for (const auto& [a, b] : links) {
        const std::size_t ra = sets.find(a);
        const std::size_t rb = sets.find(b);
        sets.parent[ra] = rb;
    }
    std::int64_t p = 0;
    for (std::size_t x = 0; x < sets.parent.size(); ++x) p += sets.find(x) == x;
    QV_CHECK(charge_steps(6 * static_cast<std::uint64_t>(items.size() + index_of.size())));

    const std::int64_t mu = (e - v) + p;
    auto ratio = [](std::int64_t num, std::int64_t den) {
        return round_significant_12(static_cast<double>(num) / static_cast<double>(den));
    };
    return qv::py_dict({{qv::py_str("vertices"), qv::py_float(static_cast<double>(v))},
                        {qv::py_str("edges"), qv::py_float(static_cast<double>(e))},
                        {qv::py_str("components"), qv::py_float(static_cast<double>(p))},
                        {qv::py_str("cyclomatic"), qv::py_float(static_cast<double>(mu))},
                        {qv::py_str("alpha"), qv::py_float(ratio(mu, 2 * v - 5))},
                        {qv::py_str("beta"), qv::py_float(ratio(e, v))},
                        {qv::py_str("gamma"), qv::py_float(ratio(e, 3 * (v - 2)))}});
}

PyResult proc_geo_detour_index(const PyValue& coords, const PyValue& edges, const PyValue& origin,
                               const PyValue& destination) {
    QV_TRY(std::vector<std::vector<double>> xy, float_rows(coords));
    const auto n = static_cast<std::int64_t>(xy.size());
    const bool shaped = 2 <= n && std::all_of(xy.begin(), xy.end(), [](const auto& r) { return r.size() == 2; });
    QV_CHECK(require(shaped, "give the x and y of every node (an n x 2 matrix)"));

    // Every edge is read before any is refused for its range; a node text that
    // is no number is refused as soon as it is read, and the second end of an
    // edge whose first end lies out of range is not read.
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(edges));
    std::vector<NetworkEdge> weighted;
    bool all_in_range = true;
    for (const PyValue& item : items) {
        QV_TRY(std::vector<PyValue> parts, edge_parts(item));
        QV_TRY(NodeNumber a, parse_node_number(parts[0], "a node"));
        if (a.value >= n) {
            all_in_range = false;
            continue;
        }
        QV_TRY(NodeNumber b, parse_node_number(parts[1], "a node"));
        if (b.value >= n) {
            all_in_range = false;
            continue;
        }
        const auto& pa = xy[static_cast<std::size_t>(a.value)];
        const auto& pb = xy[static_cast<std::size_t>(b.value)];
        weighted.push_back(NetworkEdge{std::move(a), std::move(b), hypot2(pa[0] - pb[0], pa[1] - pb[1])});
    }
    QV_CHECK(require(all_in_range, "every edge must join nodes that have coordinates"));
    // Every path is shorter than all edges together: when their sum is finite
    // no path length overflows and "not reachable" keeps its meaning.
    std::vector<double> lengths;
    lengths.reserve(weighted.size());
    for (const NetworkEdge& edge : weighted) lengths.push_back(edge.length);
    QV_CHECK(require(std::isfinite(exact_sum(lengths)), "the coordinates are too large to compute"));
    QV_TRY(NetworkGraph graph, network_from_edges(weighted, n));

    // A NaN or infinite node number is refused with the same message as 0.5.
    constexpr std::string_view kPairMessage = "the origin and destination must be two different nodes";
    QV_TRY(std::int64_t o, node_input(origin, n, kPairMessage));
    QV_TRY(std::int64_t t, node_input(destination, n, kPairMessage));
    QV_CHECK(require(o != t, kPairMessage));

    QV_TRY(DistanceList dist, dijkstra(graph, o));
    const double d = dist[static_cast<std::size_t>(t)];
    QV_CHECK(require(std::isfinite(d), "the destination is not reachable from the origin"));
    const auto& po = xy[static_cast<std::size_t>(o)];
    const auto& pt = xy[static_cast<std::size_t>(t)];
    const double e = hypot2(po[0] - pt[0], po[1] - pt[1]);
    QV_CHECK(require(0 < e, "the origin and destination coincide in space"));
    QV_CHECK(require_finite_results({{d / e}}, "the coordinates are too large for the detour index"));
    return rounded_float_dict({{"network_distance", d}, {"euclidean_distance", e}, {"detour_index", d / e}});
}

}  // namespace geo
