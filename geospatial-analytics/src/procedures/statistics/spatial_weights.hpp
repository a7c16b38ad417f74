// Spatial weights built from planar points: k nearest neighbours and the
// distance band. Both give a 0/1 matrix with a zero diagonal that the
// autocorrelation statistics take as their weights input.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_knn_weights: row i marks the k points nearest to point i.
PyResult proc_geo_knn_weights(const PyValue& x, const PyValue& y, const PyValue& k);
// Body of geo_distance_band_weights: the other points within the threshold
// (inclusive), the neighbour counts, their total and the islands.
PyResult proc_geo_distance_band_weights(const PyValue& x, const PyValue& y, const PyValue& threshold);

}  // namespace geo
