/*
 * Reads edge tuples into an undirected adjacency-list graph and finds shortest distances over it.
 * parse_network reads the node texts with parse_node_number and passes the edges to
 * network_from_edges, which settles the node count before it fills the lists; dijkstra and
 * all_pairs_shortest then work on the finished graph. Node numbers index the lists without a
 * further test, so the range and size checks must come before the graph is built, and a source
 * must be brought into range, as node_input does, before a search. The first refused input ends
 * the call with its message.
 */
#include "geospatial-analytics/src/procedures/networks/network.hpp"

#include "qv-engine/src/py/text.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_set>

namespace geo {

using qv::PyTag;

namespace {

// Marks a number too long for the value field. At most 18 digits are ever converted, so a
// converted value stays below 10^18 and equality with this constant identifies a saturated node
// without ambiguity.
constexpr std::int64_t kSaturatedNode = std::numeric_limits<std::int64_t>::max();

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Larger node number first by value, and among saturated ones by digits.
bool node_less(const NodeNumber& x, const NodeNumber& y) {
    if (x.value != y.value) return x.value < y.value;
    // The digits carry no leading zeros, so the longer text is the larger number, and texts of
    // equal length compare by character as they do by value.
    if (x.digits.size() != y.digits.size()) return x.digits.size() < y.digits.size();
    return x.digits < y.digits;
}

PyStatus check_edge_length_and_ends(const NetworkEdge& e) {
    // NaN fails both tests, while an infinity passes 0 < length and is stopped only by isfinite.
    QV_CHECK(require(std::isfinite(e.length) && 0 < e.length, "edge lengths must be positive"));
    // The digits are compared, not the values, because two different saturated numbers share one
    // value and would look like a loop.
    return require(e.a.digits != e.b.digits, "an edge must join two different nodes");
}

// Work steps of one heap pop and of one edge relaxation.
constexpr std::uint64_t kPopSteps = 3;
constexpr std::uint64_t kRelaxSteps = 3;

}  // namespace

PyResultOf<NodeNumber> parse_node_number(const PyValue& value, std::string_view label) {
    const std::string text = value.is(PyTag::Str) ? std::string(value.as_str()) : qv::value_str(value);
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    const std::string_view t(text.data() + begin, end - begin);
    // A sign, a point or an inner blank is refused along with the empty text, so "-1" and "2.0"
    // are not node numbers.
    const bool digits_only = !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return '0' <= c && c <= '9'; });
    if (!digits_only) {
        return qv::value_error(std::string(label) + " must be a whole number (nodes are numbered 0 .. n-1)");
    }
    NodeNumber node;
    // For "007" the first nonzero digit is at 2 and "7" remains. For "000" the search finds
    // nothing and the minimum picks the last position, so "0" remains. The text is not empty here,
    // so size() - 1 cannot wrap.
    const std::size_t first = std::min(t.find_first_not_of('0'), t.size() - 1);
    node.digits = std::string(t.substr(first));
    // Any 18-digit number fits in 64 bits, so the loop below cannot overflow.
    if (node.digits.size() > 18) {
        node.value = kSaturatedNode;
    } else {
        for (char c : node.digits) node.value = node.value * 10 + (c - '0');
    }
    return node;
}

PyResultOf<NetworkGraph> network_from_edges(const std::vector<NetworkEdge>& edges,
                                            std::optional<std::int64_t> node_count) {
    QV_CHECK(require(!edges.empty(), "give at least one edge"));
    for (const NetworkEdge& e : edges) QV_CHECK(check_edge_length_and_ends(e));
    // Points into the caller's edges; it is set by the first end visited, since the list is not
    // empty.
    const NodeNumber* largest = nullptr;
    for (const NetworkEdge& e : edges) {
        for (const NodeNumber* end : {&e.a, &e.b}) {
            if (!largest || node_less(*largest, *end)) largest = end;
        }
    }
    const bool saturated = largest->value == kSaturatedNode;
    if (node_count && (saturated || largest->value >= *node_count)) {
        return qv::value_error("the edges use node " + largest->digits + ", but only nodes 0 .. " +
                               std::to_string(*node_count - 1) + " exist");
    }
    // The node count: the caller's, or the largest node number plus 1.
    const std::int64_t count = node_count ? *node_count : (saturated ? kSaturatedNode : largest->value + 1);
    // A saturated count is stopped here, before resize could ask for that many lists. Without a
    // caller's count, edges 0-1 and 1-4 give 5 nodes, and nodes 2 and 3 stay as empty lists.
    QV_CHECK(require(count <= kMaxNetworkNodes, "the network may have at most 500 nodes"));

    NetworkGraph graph;
    graph.adjacency.resize(static_cast<std::size_t>(count));
    for (const NetworkEdge& e : edges) {
        graph.adjacency[static_cast<std::size_t>(e.a.value)].emplace_back(e.b.value, e.length);
        graph.adjacency[static_cast<std::size_t>(e.b.value)].emplace_back(e.a.value, e.length);
    }
    return graph;
}

PyResultOf<NetworkGraph> parse_network(const PyValue& edges, std::optional<std::int64_t> node_count) {
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(edges));
    QV_CHECK(require(!items.empty(), "give at least one edge"));
    std::vector<NetworkEdge> parsed;
    parsed.reserve(items.size());
    for (const PyValue& item : items) {
        QV_TRY(std::vector<PyValue> parts, qv::value_iter_to_vec(item));
        if (parts.size() < 2) return qv::index_error();
        NetworkEdge e;
        QV_TRY(e.a, parse_node_number(parts[0], "a node"));
        QV_TRY(e.b, parse_node_number(parts[1], "a node"));
        QV_CHECK(require(parts.size() == 3, "every edge needs a length ('0-1 4.5')"));
        QV_TRY(e.length, qv::to_float(parts[2]));
        // network_from_edges repeats this check, but doing it here reports a bad edge before any
        // later edge is read: a zero length in the first edge wins over an unreadable node in the
        // second.
        QV_CHECK(check_edge_length_and_ends(e));
        parsed.push_back(std::move(e));
    }
    return network_from_edges(parsed, node_count);
}

PyResultOf<DistanceList> dijkstra(const NetworkGraph& graph, std::int64_t source) {
    DistanceList dist(graph.adjacency.size(), std::numeric_limits<double>::infinity());
    dist[static_cast<std::size_t>(source)] = 0.0;
    using Entry = std::pair<double, std::int64_t>;  // ordered as the tuple (distance, node)
    // std::greater turns the default max-heap into a min-heap; equal distances come out by
    // ascending node number.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    heap.emplace(0.0, source);
    std::uint64_t steps = 0;
    // Nodes that a path reached only by a sum past the double range: left
    // infinite, they would read as unreachable.
    std::vector<bool> overflowed(graph.adjacency.size(), false);
    while (!heap.empty()) {
        const auto [d, u] = heap.top();
        heap.pop();
        steps += kPopSteps;
        // A node is pushed again at each improvement and old entries stay in the heap. If node 2
        // was pushed at 5 and then at 3, the entry 3 is expanded and the later 5 is skipped.
        if (dist[static_cast<std::size_t>(u)] < d) continue;  // stale entry
        for (const auto& [v, w] : graph.adjacency[static_cast<std::size_t>(u)]) {
            steps += kRelaxSteps;
            const double nd = d + w;
            // An infinite nd can never be smaller than a stored distance, so it is not pushed and
            // d stays finite; an infinite sum here is therefore an overflow.
            if (std::isinf(nd) && std::isfinite(w)) overflowed[static_cast<std::size_t>(v)] = true;
            if (nd < dist[static_cast<std::size_t>(v)]) {
                dist[static_cast<std::size_t>(v)] = nd;
                heap.emplace(nd, v);
            }
        }
    }
    QV_CHECK(charge_steps(steps));
    for (std::size_t v = 0; v < dist.size(); ++v) {
        // Both conditions are needed: a node flagged by one overflowing path may still have a
        // finite distance by another, and an infinite distance without the flag means unreachable.
        QV_CHECK(require(!(overflowed[v] && std::isinf(dist[v])), "the edge lengths are too large to compute"));
    }
    return dist;
}

// Rows i and j sum the same path from opposite ends, so the matrix may be asymmetric in the last
// bits: lengths 0.1, 0.2, 0.3 add to 0.6000000000000001 one way and 0.6 the other.
PyResultOf<DistanceMatrix> all_pairs_shortest(const NetworkGraph& graph) {
    DistanceMatrix rows;
    rows.reserve(graph.adjacency.size());
    for (std::int64_t i = 0; i < graph.size(); ++i) {
        QV_TRY(DistanceList row, dijkstra(graph, i));
        rows.push_back(std::move(row));
    }
    return rows;
}

PyResultOf<std::int64_t> node_input(const PyValue& value, std::int64_t n, std::string_view message) {
    if (value.is(PyTag::Int)) {
        const std::int64_t k = value.as_int();
        QV_CHECK(require(0 <= k && k < n, message));
        return k;
    }
    QV_TRY(double x, qv::to_float(value));
    // A NaN or an infinity is no node: refused here with the node message,
    // before any conversion to an integer is attempted.
    const bool whole = std::isfinite(x) && x == std::trunc(x);
    // The range test must precede the cast, which is undefined for a double outside the integer
    // range. -0.0 passes and becomes node 0.
    QV_CHECK(require(whole && 0 <= x && x < static_cast<double>(n), message));
    return static_cast<std::int64_t>(x);
}

PyResultOf<std::vector<std::int64_t>> node_list_input(const PyValue& values, std::int64_t n,
                                                      std::string_view message) {
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(values));
    QV_CHECK(require(!items.empty(), message));
    std::vector<std::int64_t> nodes;
    nodes.reserve(items.size());
    for (const PyValue& item : items) {
        QV_TRY(std::int64_t k, node_input(item, n, message));
        nodes.push_back(k);
    }
    return nodes;
}

bool has_repeated_node(const std::vector<std::int64_t>& nodes) {
    std::unordered_set<std::int64_t> seen;
    for (std::int64_t k : nodes) {
        if (!seen.insert(k).second) return true;
    }
    return false;
}

PyStatus require_finite_results(std::span<const double> xs, std::string_view message) {
    return require(std::all_of(xs.begin(), xs.end(), [](double x) { return std::isfinite(x); }), message);
}

PyValue node_float_list(const std::vector<std::int64_t>& nodes) {
    std::vector<double> xs(nodes.begin(), nodes.end());
    return qv::py_float_list(xs);
}

}  // namespace geo
