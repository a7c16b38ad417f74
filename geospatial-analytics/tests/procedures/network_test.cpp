// The shared network reader, shortest paths, node-number inputs and the
// combination enumeration of the facility-location bodies, called directly
// with runtime values (some of which the engine never delivers, such as a
// NaN node number).
#include "geospatial-analytics/src/procedures/facility/facility_location.hpp"
#include "geospatial-analytics/src/procedures/networks/accessibility.hpp"
#include "geospatial-analytics/src/procedures/networks/network.hpp"
#include "geospatial-analytics/src/procedures/networks/structure.hpp"
#include "geospatial-analytics/src/procedures/support/exact_accumulator.hpp"
#include "geospatial-analytics/src/procedures/urban/interaction.hpp"
#include "geospatial-analytics/tests/procedures/body_results.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace geo {
namespace {

using body_results::F;
using body_results::outcome;
using body_results::S;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An edges input as the engine gives it: tuples of two node texts and a length.
qv::PyValue edges(std::vector<std::tuple<const char*, const char*, double>> list) {
    std::vector<qv::PyValue> items;
    // Every tuple gets three items here, so the test of a missing length has to build its own
    // two-item tuple.
    for (const auto& [a, b, w] : list) items.push_back(qv::py_tuple({S(a), S(b), F(w)}));
    return qv::py_list(std::move(items));
}

qv::PyValue floats(std::vector<double> xs) { return qv::py_float_list(xs); }

// No node count is given, so it follows from the highest number used, 3. Each edge is entered at
// both of its ends, and the text " 03" reads as node 3, which makes the last edge parallel to the
// one before it.
TEST(NetworkReader, AdjacencyInInputOrderWithParallelEdgesKept) {
    auto g = parse_network(edges({{"0", "1", 2}, {"1", "2", 3}, {"0", "2", 6}, {"2", "3", 1}, {" 03", "2", 5}}),
                           std::nullopt);
    ASSERT_TRUE(g.ok()) << outcome(g);
    using Adj = std::vector<std::pair<std::int64_t, double>>;
    EXPECT_EQ(g.value().adjacency[0], (Adj{{1, 2.0}, {2, 6.0}}));
    // Node 2 keeps the order in which its edges were given, not the order of node numbers, and
    // both edges to node 3 stay with their own lengths.
    EXPECT_EQ(g.value().adjacency[2], (Adj{{1, 3.0}, {0, 6.0}, {3, 1.0}, {3, 5.0}}));
    EXPECT_EQ(g.value().adjacency[3], (Adj{{2, 1.0}, {2, 5.0}}));
    // Node 2 is reached through node 1 at 2 + 3 = 5 and not directly at 6; node 3 then takes the
    // shorter parallel edge, 5 + 1 = 6.
    auto d = dijkstra(g.value(), 0);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.value(), (DistanceList{0.0, 2.0, 5.0, 6.0}));
}

TEST(NetworkReader, MessagesInTheirOrder) {
    struct Case {
        qv::PyValue edges;
        std::optional<std::int64_t> count;
        const char* message;
    };
    // Some rows hold more than one fault and pin which is reported first: the loop at node 2 wins
    // over the unreadable "x" in the following edge. The last row is the limit itself, as node 499
    // implies exactly 500 nodes.
    const Case cases[] = {
        {qv::py_list({}), std::nullopt, "give at least one edge"},
        // Both node texts are read before the length.
        {edges({{"0", "-1", -5}}), std::nullopt, "a node must be a whole number (nodes are numbered 0 .. n-1)"},
        {edges({{"0", "1", kNaN}}), std::nullopt, "edge lengths must be positive"},
        {edges({{"0", "1", kInf}}), std::nullopt, "edge lengths must be positive"},
        {edges({{"2", "2", 1}, {"x", "1", 1}}), std::nullopt, "an edge must join two different nodes"},
        {edges({{"0", "1", 2}, {"1", "4", 3}}), 3, "the edges use node 4, but only nodes 0 .. 2 exist"},
        {edges({{"0", "1", 2}}), 501, "the network may have at most 500 nodes"},
        {edges({{"0", "499", 2}}), std::nullopt, "ok"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(parse_network(c.edges, c.count)), c.message);
    }
    // A two-item tuple has no length at all, which gets its own message and not the one about
    // positive lengths.
    EXPECT_EQ(outcome(parse_network(qv::py_list({qv::py_tuple({S("0"), S("1")})}), std::nullopt)),
              "every edge needs a length ('0-1 4.5')");
}

// A node number that is not finite is refused with the node message, never
// with the runtime's conversion message or an internal error.
TEST(NetworkNodeInputs, NonFiniteNodeNumbersGetTheNodeMessage) {
    // The network itself is valid, with nodes 0 to 2, so a refusal below comes from the node
    // number.
    const qv::PyValue net = edges({{"0", "1", 2}, {"1", "2", 3}});
    for (double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(outcome(proc_geo_service_area(net, F(bad), F(6))), "the source must be a node of the network");
        EXPECT_EQ(outcome(proc_geo_huff_model(net, F(bad), floats({1}), floats({1}), F(1), F(2))),
                  "the origin must be a node of the network");
        // The origin is valid and the bad store follows a good one, so the check has to reach
        // beyond the first entry of the list.
        EXPECT_EQ(outcome(proc_geo_huff_model(net, F(0), floats({1, bad}), floats({1, 1}), F(1), F(2))),
                  "the stores must be nodes of the network");
        EXPECT_EQ(outcome(proc_geo_closest_facility(net, floats({bad}))), "the facilities must be nodes of the network");
        EXPECT_EQ(outcome(proc_geo_p_median(net, floats({1, 1, 1}), floats({0, bad}), qv::py_int(1))),
                  "the candidates must be nodes of the network");
        EXPECT_EQ(outcome(proc_geo_two_step_floating_catchment(net, floats({1, 1, 1}), floats({bad}), floats({1}), F(3))),
                  "the supply sites must be nodes of the network");
        // The three points match nodes 0 to 2 and the origin is valid, which leaves the
        // destination as the only bad node.
        EXPECT_EQ(outcome(proc_geo_detour_index(qv::py_list({floats({0, 0}), floats({1, 0}), floats({1, 1})}),
                                                edges({{"0", "1", 0}, {"1", "2", 0}}), F(0), F(bad))),
                  "the origin and destination must be two different nodes");
    }
}

TEST(FacilityCombinations, LexicographicOrderAndCappedCount) {
    std::vector<std::vector<std::size_t>> seen;
    // The set arrives by reference and push_back copies it, so the record does not depend on what
    // the enumeration does with its buffer afterwards. The callback must return an ok result.
    ASSERT_TRUE(for_each_combination(4, 2, [&](const std::vector<std::size_t>& s) {
                    seen.push_back(s);
                    return qv::py_ok();
                }).ok());
    EXPECT_EQ(seen, (std::vector<std::vector<std::size_t>>{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
    // 50 * 49 * 48 / 6 = 19600 lies under the cap and is returned as it is. For 51 the count is
    // 20825, so the answer is the cap plus one, which tells a caller "too many" without giving the
    // true count.
    EXPECT_EQ(capped_combinations(50, 3, 20000), 19600);
    EXPECT_EQ(capped_combinations(51, 3, 20000), 20001);
    // The true count is about 1.18e17; it must still come back as the cap plus one.
    EXPECT_EQ(capped_combinations(60, 30, 20000), 20001);
    EXPECT_EQ(capped_combinations(7, 7, 20000), 1);
}

// The running exact sum agrees with the runtime's fsum on sums whose naive
// value loses every digit.
TEST(ExactAccumulator, AgreesWithFsum) {
    // The fixed seed repeats the same trials on every run, so a failure can be reproduced.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-60, 60);
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<double> xs;
        ExactAccumulator acc;
        for (int i = 0; i < 300; ++i) {
            // Exponents from -60 to 60 spread the terms over far more than the 53 bits of a
            // double, so plain addition would drop the small ones.
            const double x = std::ldexp(mantissa(rng), exponent(rng));
            xs.push_back(x);
            // Halving is exact, so each pair leaves precisely half of x while its terms partly
            // cancel.
            xs.push_back(-x * 0.5);
        }
        for (double x : xs) acc.add(x);
        // Exact equality is right here: both sides must be the true sum rounded once, whatever the
        // order of the terms.
        EXPECT_EQ(acc.value(), qv::fsum_doubles(xs));
    }
}

}  // namespace
}  // namespace geo
