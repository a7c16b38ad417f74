// Facility location on a road network: the p-median (Hakimi, "Optimum
// locations of switching centers and the absolute centers and medians of a
// graph", Operations Research 12, 1964), the maximal covering location
// problem (Church and ReVelle, "The maximal covering location problem",
// Papers of the Regional Science Association 32, 1974) and the closest
// facility of every node.
//
// Both location problems are solved exactly by enumerating the combinations
// of p candidates, at most 20000 of them, counted before any shortest path is
// computed. Notation: w_i the demand at node i, d_ij the network distance.
#pragma once

#include "geospatial-analytics/src/procedures/networks/network.hpp"

namespace geo {

inline constexpr std::int64_t kMaxCandidateCombinations = 20000;

// objective, facilities (ascending), mean_distance.
PyResult proc_geo_p_median(const PyValue& edges, const PyValue& demand, const PyValue& candidates, const PyValue& p);
// covered, fraction.
PyResult proc_geo_maximal_covering_location(const PyValue& edges, const PyValue& demand, const PyValue& candidates,
                                            const PyValue& p, const PyValue& coverage);
// nearest, distance (per node), mean_distance.
PyResult proc_geo_closest_facility(const PyValue& edges, const PyValue& facilities);

// C(m, k) exactly, or any value above `cap` once it exceeds it.
std::int64_t capped_combinations(std::int64_t m, std::int64_t k, std::int64_t cap);

// Calls visit(positions) for every k-combination of 0 .. m-1 in
// lexicographic order (the order of itertools.combinations).
template <class Visit>
PyStatus for_each_combination(std::size_t m, std::size_t k, Visit&& visit) {
    std::vector<std::size_t> pos(k);
    for (std::size_t i = 0; i < k; ++i) pos[i] = i;
    while (true) {
        QV_CHECK(visit(static_cast<const std::vector<std::size_t>&>(pos)));
        std::size_t i = k;
        while (i > 0 && pos[i - 1] == m - k + (i - 1)) --i;
        if (i == 0) return qv::py_ok();
        ++pos[i - 1];
        for (std::size_t j = i; j < k; ++j) pos[j] = pos[j - 1] + 1;
    }
}

}  // namespace geo
