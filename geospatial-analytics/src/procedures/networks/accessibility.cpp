/*
 * Measures how well the nodes of a network are reached, with shortest-path distances as the common
 * basis. Each procedure parses the edges into a graph, validates the remaining inputs, runs the
 * searches it needs and combines the distances with node weights or a cutoff. Where weights are
 * given per node, the length of their list fixes the node count before the edges are parsed.
 * Selection and summing use unrounded values; rounding is applied only to the results. Sums that
 * overflow are turned into errors rather than returned.
 */
#include "geospatial-analytics/src/procedures/networks/accessibility.hpp"

#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>

namespace geo {

// The nodes come out in ascending number, and the source is among them at distance 0. With no
// other node inside the cutoff, count is 1 and farthest is 0.
PyResult proc_geo_service_area(const PyValue& edges, const PyValue& source, const PyValue& cutoff) {
    QV_TRY(NetworkGraph graph, parse_network(edges, std::nullopt));
    QV_TRY(std::int64_t s, node_input(source, graph.size(), "the source must be a node of the network"));
    QV_CHECK(check_positive("the cutoff", cutoff));
    QV_TRY(double limit, qv::to_float(cutoff));

    QV_TRY(DistanceList dist, dijkstra(graph, s));
    std::vector<std::int64_t> reached;
    double farthest = 0.0;
    for (std::int64_t v = 0; v < graph.size(); ++v) {
        const double d = dist[static_cast<std::size_t>(v)];
        // The cutoff is inclusive and is compared with the unrounded distance.
        if (d <= limit) {
            reached.push_back(v);
            farthest = std::max(farthest, d);
        }
    }
    return qv::py_dict({{qv::py_str("reachable"), node_float_list(reached)},
                        {qv::py_str("count"), qv::py_float(static_cast<double>(reached.size()))},
                        {qv::py_str("farthest"), qv::py_float(round_significant_12(farthest))}});
}

// Sums each row of the distance matrix; the smallest sum marks the most accessible node. For a
// path 0-1-2 with lengths 2 and 3 the sums are 7, 5 and 8, the total is 20 and node 1 wins.
PyResult proc_geo_shimbel_index(const PyValue& edges) {
    QV_TRY(NetworkGraph graph, parse_network(edges, std::nullopt));
    QV_TRY(DistanceMatrix D, all_pairs_shortest(graph));
    const bool connected = std::all_of(D.begin(), D.end(), [](const DistanceList& row) {
        return std::all_of(row.begin(), row.end(), [](double d) { return std::isfinite(d); });
    });
    // Must come before the sums: an infinite distance would otherwise surface below as edge
    // lengths too large to add up.
    QV_CHECK(require(connected, "the network must be connected (every node numbered 0 .. n-1 must be reachable)"));

    std::vector<double> S;
    S.reserve(D.size());
    for (const DistanceList& row : D) S.push_back(exact_sum(row));
    // The total joins the list for a moment so that one finiteness check covers it and the row
    // sums. It has to be popped again before the minimum is sought and the list returned.
    S.push_back(exact_sum(S));
    QV_CHECK(require_finite_results(S, "the edge lengths are too large to add up"));
    const double total = S.back();
    S.pop_back();
    // The unrounded sums decide; the lowest node number wins a tie.
    const auto most = std::min_element(S.begin(), S.end()) - S.begin();
    return qv::py_dict({{qv::py_str("shimbel"), rounded_float_list(S)},
                        {qv::py_str("total"), qv::py_float(round_significant_12(total))},
                        {qv::py_str("most_accessible"), qv::py_float(static_cast<double>(most))}});
}

// Step one divides each site's capacity by the population within the threshold of it; step two
// gives each node the sum of the ratios of the sites within the threshold. With populations 100
// and 300 both in reach of one site of capacity 8, the ratio is 8 / 400 = 0.02 and both nodes
// score 0.02.
PyResult proc_geo_two_step_floating_catchment(const PyValue& edges, const PyValue& population,
                                              const PyValue& supply_nodes, const PyValue& capacity,
                                              const PyValue& threshold) {
    QV_TRY(std::vector<double> pop, float_items(population));
    const auto n = static_cast<std::int64_t>(pop.size());
    QV_TRY(NetworkGraph graph, parse_network(edges, n));
    QV_CHECK(check_nonnegative_items("each population", population));
    QV_TRY(std::vector<std::int64_t> sites,
           node_list_input(supply_nodes, n, "the supply sites must be nodes of the network"));
    // Each listing gets its own row and ratio, so a repeated node would be counted as a further
    // site.
    QV_CHECK(require(!has_repeated_node(sites), "each supply node may be listed once"));
    QV_TRY(std::vector<double> supply, float_items(capacity));
    // Capacities pair with sites by position: index k means the same site in sites, supply, D and
    // ratios.
    QV_CHECK(require(supply.size() == sites.size(), "give one capacity per supply site"));
    QV_CHECK(check_nonnegative_items("each capacity", capacity));
    QV_CHECK(check_positive("the catchment threshold", threshold));
    QV_TRY(double d0, qv::to_float(threshold));

    // Row k: distances from site k, which serve both steps in an undirected network.
    DistanceMatrix D;
    D.reserve(sites.size());
    for (std::int64_t j : sites) {
        QV_TRY(DistanceList row, dijkstra(graph, j));
        D.push_back(std::move(row));
    }
    std::vector<double> ratios, terms;
    ratios.reserve(sites.size());
    for (std::size_t k = 0; k < sites.size(); ++k) {
        terms.clear();
        for (std::size_t i = 0; i < pop.size(); ++i) {
            if (D[k][i] <= d0) terms.push_back(pop[i]);
        }
        const double demand = exact_sum(terms);
        // A catchment without population gets a ratio of 0, which avoids the division by zero and
        // lets the site add nothing in step two.
        ratios.push_back(0 < demand ? supply[k] / demand : 0.0);
    }
    std::vector<double> accessibility;
    accessibility.reserve(pop.size());
    for (std::size_t i = 0; i < pop.size(); ++i) {
        terms.clear();
        for (std::size_t k = 0; k < sites.size(); ++k) {
            if (D[k][i] <= d0) terms.push_back(ratios[k]);
        }
        accessibility.push_back(exact_sum(terms));
    }
    // Four steps for each site and node pair, charged once for both sweeps.
    QV_CHECK(charge_steps(4 * sites.size() * pop.size()));
    // The ratios are checked first because an infinite ratio would also make the sums infinite,
    // and the message would then blame the wrong cause.
    QV_CHECK(require_finite_results(ratios, "a capacity is too large for the population in its site's catchment"));
    QV_CHECK(require_finite_results(accessibility, "the capacities are too large to add up"));
    return qv::py_dict({{qv::py_str("accessibility"), rounded_float_list(accessibility)},
                        {qv::py_str("ratios"), rounded_float_list(ratios)}});
}

// Scores each node by the opportunities at the other nodes it can reach, each weighted by a factor
// that falls with distance. With beta = 2, 8 opportunities at distance 2 add 8 * 2^-2 = 2 under
// power and 8 * exp(-4), about 0.147, under exponential.
PyResult proc_geo_gravity_accessibility(const PyValue& edges, const PyValue& opportunities, const PyValue& beta,
                                        const PyValue& impedance) {
    QV_TRY(std::vector<double> O, float_items(opportunities));
    const auto n = static_cast<std::int64_t>(O.size());
    QV_TRY(NetworkGraph graph, parse_network(edges, n));
    QV_CHECK(check_nonnegative_items("each opportunity", opportunities));
    QV_CHECK(check_positive("beta", beta));
    QV_TRY(double b, qv::to_float(beta));
    // A value that is not a string becomes an empty view, so it fails the next check with the same
    // message as an unknown name.
    const std::string_view kind = impedance.is(qv::PyTag::Str) ? impedance.as_str() : std::string_view();
    QV_CHECK(require(kind == "power" || kind == "exponential", "the impedance function must be power or exponential"));
    const bool power = kind == "power";

    std::vector<double> accessibility, parts;
    accessibility.reserve(O.size());
    for (std::int64_t i = 0; i < n; ++i) {
        // One search per origin, with its row used and dropped in the same pass, so no full
        // distance matrix is held.
        QV_TRY(DistanceList dist, dijkstra(graph, i));
        parts.clear();
        for (std::int64_t j = 0; j < n; ++j) {
            const double d = dist[static_cast<std::size_t>(j)];
            if (j == i || !std::isfinite(d)) continue;  // own opportunities and other components do not count
            double f;
            if (power) {
                // A very short distance with a large beta leaves the float range.
                QV_TRY(f, float_power(d, -b));
            } else {
                f = std::exp(-b * d);
            }
            parts.push_back(O[static_cast<std::size_t>(j)] * f);
        }
        // Charged per origin inside the loop, so a refused charge ends the work before the next
        // search.
        QV_CHECK(charge_steps(4 * static_cast<std::uint64_t>(n)));
        accessibility.push_back(exact_sum(parts));
    }
    QV_CHECK(require_finite_results(accessibility, "the opportunities are too large to add up"));
    return qv::py_dict({{qv::py_str("accessibility"), rounded_float_list(accessibility)}});
}

}  // namespace geo
