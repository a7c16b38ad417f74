/*
 * Solves three facility problems on a road network, all through the same steps: parse the edges,
 * check the node lists, then run Dijkstra once from each candidate or facility to get a distance
 * matrix whose row k belongs to source k. The p-median and covering procedures count their
 * candidate sets before any shortest path runs, then score each set in a callback given to
 * for_each_combination. The closest-facility procedure scans the matrix column by column, one
 * column per node. Sums go through exact_sum and are checked for overflow before anything is
 * returned, and values are rounded to 12 significant digits only on output.
 */
#include "geospatial-analytics/src/procedures/facility/facility_location.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geo {

using qv::PyTag;

namespace {

// The candidate checks that the p-median and the covering problem share, in
// their order: candidates are nodes, none twice, then p from 1 to their number.
struct CandidateSet {
    std::vector<std::int64_t> nodes;  // input order
    std::int64_t p = 0;
};

// Checks run in a fixed order, so input with several faults reports the first: membership, then
// repeats, then p. A boolean p counts as a whole number, True as 1 and False as 0, and False then
// fails the range check.
PyResultOf<CandidateSet> read_candidates(const PyValue& candidates, const PyValue& p, std::int64_t n) {
    CandidateSet c;
    QV_TRY(c.nodes, node_list_input(candidates, n, "the candidates must be nodes of the network"));
    QV_CHECK(require(!has_repeated_node(c.nodes), "each candidate may be listed once"));
    const auto m = static_cast<std::int64_t>(c.nodes.size());
    const bool whole = p.is(PyTag::Int) || p.is(PyTag::Bool);
    // The 0 given to a p of another type is only a filler: whole is false in that case, so the
    // next check refuses it.
    c.p = whole ? (p.is(PyTag::Int) ? p.as_int() : static_cast<std::int64_t>(qv::value_truthy(p))) : 0;
    QV_CHECK(require(whole && 1 <= c.p && c.p <= m, "p must be a whole number from 1 to the number of candidates"));
    return c;
}

// With 20 candidates and p = 5 there are 15504 sets, which pass; with 21 there are 20349, for
// which capped_combinations returns 20001 and the check fails.
PyStatus check_combination_limit(const CandidateSet& c) {
    const std::int64_t count =
        capped_combinations(static_cast<std::int64_t>(c.nodes.size()), c.p, kMaxCandidateCombinations);
    return require(count <= kMaxCandidateCombinations, "too many candidate combinations (at most 20000)");
}

// The distance rows of the given sources.
PyResultOf<DistanceMatrix> distances_from(const NetworkGraph& graph, const std::vector<std::int64_t>& sources) {
    DistanceMatrix rows;
    rows.reserve(sources.size());
    for (std::int64_t s : sources) {
        // The first failing search ends the whole call. Rows are appended in source order, which
        // lets callers use a position in sources as a row index.
        QV_TRY(DistanceList row, dijkstra(graph, s));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Works up from 1 through C(m - k + i, i). For m = 5, k = 2 the values are 1 * 4 / 1 = 4 and 4 * 5
// / 2 = 10.
std::int64_t capped_combinations(std::int64_t m, std::int64_t k, std::int64_t cap) {
    if (k < 0 || k > m) return 0;
    k = std::min(k, m - k);
    // C(m - k + i, i) grows with i, so the count can stop once past the cap.
    __int128 c = 1;
    for (std::int64_t i = 1; i <= k; ++i) {
        // The division leaves no remainder, because c times (m - k + i) is i times the next
        // binomial. Multiplying first is what makes this true, and 128 bits hold the product since
        // c has not yet passed cap.
        c = c * (m - k + i) / i;
        if (c > cap) return cap + 1;
    }
    return static_cast<std::int64_t>(c);
}

PyResult proc_geo_p_median(const PyValue& edges, const PyValue& demand, const PyValue& candidates, const PyValue& p) {
    QV_TRY(std::vector<double> w, float_items(demand));
    const auto n = static_cast<std::int64_t>(w.size());
    QV_TRY(NetworkGraph graph, parse_network(edges, n));
    QV_CHECK(check_nonnegative_items("each demand", demand));
    QV_TRY(CandidateSet c, read_candidates(candidates, p, n));
    QV_CHECK(check_combination_limit(c));

    // Ascending candidates: every set comes out ascending, and the sets in
    // lexicographic order, which breaks ties of equal totals.
    std::vector<std::int64_t> sorted = c.nodes;
    std::sort(sorted.begin(), sorted.end());
    QV_TRY(DistanceMatrix D, distances_from(graph, sorted));
    // Undirected: every node reachable from every candidate exactly when the
    // network is connected.
    for (const DistanceList& row : D) {
        // Dijkstra's unreachable nodes show up as infinite distances. Refusing them here also
        // keeps a zero demand from being multiplied by infinity below, which would give NaN.
        const bool reaches_all = std::all_of(row.begin(), row.end(), [](double d) { return std::isfinite(d); });
        QV_CHECK(require(reaches_all, "the network must be connected"));
    }

    struct Ranked {
        double total = std::numeric_limits<double>::infinity();
        std::vector<std::size_t> set;
    };
    Ranked best, second;
    std::size_t evaluated = 0;
    std::vector<double> terms(w.size());
    const auto k = static_cast<std::size_t>(c.p);
    QV_CHECK(for_each_combination(sorted.size(), k, [&](const std::vector<std::size_t>& S) -> PyStatus {
        for (std::size_t i = 0; i < w.size(); ++i) {
            double nearest = D[S[0]][i];
            for (std::size_t j = 1; j < k; ++j) nearest = std::min(nearest, D[S[j]][i]);
            terms[i] = w[i] * nearest;
        }
        QV_CHECK(charge_steps(3 * w.size() * k + w.size()));
        const double total = exact_sum(terms);
        ++evaluated;
        // Sets arrive in lexicographic order, so among equal totals the earlier stays first.
        if (total < best.total) {
            // The old best is by definition the new second, so it must be moved out before best is
            // overwritten. A total equal to the best fails the first test and lands in second,
            // which is how a tie is noticed.
            second = std::move(best);
            best = Ranked{total, S};
        } else if (total < second.total) {
            second = Ranked{total, S};
        }
        return qv::py_ok();
    }));
    // An infinite best total is an overflow, not a tie: it is refused first.
    QV_CHECK(require_finite_results({{best.total}}, "the demands and edge lengths are too large to add up"));
    // The gap must exceed 1e-9 of the best total, or 1e-9 outright when that total is below 1: a
    // best of 5000 needs a lead of more than 0.000005. A single set has no rival and is unique.
    const bool unique = evaluated == 1 || 1e-9 * std::max(1.0, best.total) < second.total - best.total;
    QV_CHECK(require(unique, "two facility sets are equally good: the p-median is not unique"));

    std::vector<std::int64_t> chosen;
    // The set holds positions in sorted, not node numbers, and both ascend, so the facilities come
    // out ascending.
    for (std::size_t j : best.set) chosen.push_back(sorted[j]);
    const double total_demand = exact_sum(w);
    const double mean = 0 < total_demand ? round_significant_12(best.total / total_demand) : 0.0;
    return qv::py_dict({{qv::py_str("objective"), qv::py_float(round_significant_12(best.total))},
                        {qv::py_str("facilities"), node_float_list(chosen)},
                        {qv::py_str("mean_distance"), qv::py_float(mean)}});
}

PyResult proc_geo_maximal_covering_location(const PyValue& edges, const PyValue& demand, const PyValue& candidates,
                                            const PyValue& p, const PyValue& coverage) {
    QV_TRY(std::vector<double> w, float_items(demand));
    const auto n = static_cast<std::int64_t>(w.size());
    QV_TRY(NetworkGraph graph, parse_network(edges, n));
    QV_CHECK(check_nonnegative_items("each demand", demand));
    QV_TRY(CandidateSet c, read_candidates(candidates, p, n));
    QV_CHECK(check_positive("the coverage distance", coverage));
    QV_TRY(double s, qv::to_float(coverage));
    QV_CHECK(check_combination_limit(c));

    // Input order is enough here, since only the best sum is reported and not the set that reaches
    // it; ties need no check.
    QV_TRY(DistanceMatrix D, distances_from(graph, c.nodes));
    const auto k = static_cast<std::size_t>(c.p);
    double best = -std::numeric_limits<double>::infinity();
    std::vector<double> covered_terms;
    covered_terms.reserve(w.size());
    QV_CHECK(for_each_combination(c.nodes.size(), k, [&](const std::vector<std::size_t>& S) -> PyStatus {
        covered_terms.clear();
        for (std::size_t i = 0; i < w.size(); ++i) {
            // A node exactly at the coverage distance counts as covered. An unreachable node is
            // simply uncovered, so this problem accepts a disconnected network.
            const bool covered = std::any_of(S.begin(), S.end(), [&](std::size_t j) { return D[j][i] <= s; });
            if (covered) covered_terms.push_back(w[i]);
        }
        QV_CHECK(charge_steps(2 * w.size() * k + w.size()));
        best = std::max(best, exact_sum(covered_terms));
        return qv::py_ok();
    }));
    // Demands are nonnegative, so the total bounds every covered sum and testing it alone for
    // overflow is enough.
    const double total = exact_sum(w);
    QV_CHECK(require_finite_results({{total}}, "the demands are too large to add up"));
    return qv::py_dict({{qv::py_str("covered"), qv::py_float(round_significant_12(best))},
                        {qv::py_str("fraction"), qv::py_float(0 < total ? round_significant_12(best / total) : 0.0)}});
}

PyResult proc_geo_closest_facility(const PyValue& edges, const PyValue& facilities) {
    QV_TRY(NetworkGraph graph, parse_network(edges, std::nullopt));
    const std::int64_t n = graph.size();
    QV_TRY(std::vector<std::int64_t> F, node_list_input(facilities, n, "the facilities must be nodes of the network"));
    QV_CHECK(require(!has_repeated_node(F), "each facility may be listed once"));
    QV_TRY(DistanceMatrix D, distances_from(graph, F));

    std::vector<std::int64_t> nearest;
    std::vector<double> distance;
    for (std::int64_t i = 0; i < n; ++i) {
        const auto node = static_cast<std::size_t>(i);
        // The smallest (distance, facility node); the second smallest distance
        // tells a tie, compared exactly.
        std::size_t k = 0;
        double runner_up = std::numeric_limits<double>::infinity();
        for (std::size_t m = 1; m < F.size(); ++m) {
            const double dm = D[m][node], dk = D[k][node];
            if (dm < dk || (dm == dk && F[m] < F[k])) {
                // The displaced leader is never farther than the old runner-up, so no minimum is
                // needed. Distances 5, 3, 4 give runner-up 5 after the second facility and 4 after
                // the third.
                runner_up = dk;
                k = m;
            } else {
                runner_up = std::min(runner_up, dm);
            }
        }
        const double d = D[k][node];
        // This must come before the tie check: with several facilities, an unreachable node has
        // infinite d and runner_up, and would otherwise be reported as a tie.
        QV_CHECK(require(std::isfinite(d), "every node must be able to reach a facility"));
        QV_CHECK(require(F.size() == 1 || d < runner_up, "two facilities are equally near a node: the nearest is not unique"));
        nearest.push_back(F[k]);
        distance.push_back(d);
    }
    QV_CHECK(charge_steps(4 * static_cast<std::uint64_t>(n) * F.size()));
    const double mean = exact_sum(distance) / static_cast<double>(n);
    QV_CHECK(require_finite_results({{mean}}, "the edge lengths are too large to add up"));
    return qv::py_dict({{qv::py_str("nearest"), node_float_list(nearest)},
                        {qv::py_str("distance"), rounded_float_list(distance)},
                        {qv::py_str("mean_distance"), qv::py_float(round_significant_12(mean))}});
}

}  // namespace geo
