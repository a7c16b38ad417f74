// The shape of a network: Kansky's connectivity indices (K. J. Kansky,
// "Structure of transportation networks", University of Chicago, 1963) and
// the detour index (circuity) between two nodes placed by their coordinates.
//
// Notation: v vertices, e distinct edges, p connected components,
// mu = e - v + p the cyclomatic number; alpha = mu/(2v - 5), beta = e/v and
// gamma = e/(3(v - 2)) take the planar maxima as denominators.
#pragma once

#include "geospatial-analytics/src/procedures/networks/network.hpp"

namespace geo {

// vertices, edges, components, cyclomatic (whole Floats), alpha, beta, gamma.
PyResult proc_geo_network_connectivity_indices(const PyValue& edges);
// network_distance, euclidean_distance, detour_index; edge lengths are the
// straight lines between the coordinates of their ends.
PyResult proc_geo_detour_index(const PyValue& coords, const PyValue& edges, const PyValue& origin,
                               const PyValue& destination);

}  // namespace geo
