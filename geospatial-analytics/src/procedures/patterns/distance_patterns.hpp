// Distance-based tests of complete spatial randomness on a planar point
// pattern, without edge correction.
//
// Nearest-neighbour index (P. J. Clark and F. C. Evans, "Distance to nearest
// neighbor as a measure of spatial relationships in populations", Ecology
// 35 (1954)): R = d_obs / d_exp with d_exp = 0.5 / sqrt(n / A), and the
// z-score (d_obs - d_exp) / SE with SE = 0.26136 / sqrt(n^2 / A).
//
// Ripley's K (B. D. Ripley, "Modelling spatial patterns", J. R. Stat. Soc. B
// 39 (1977)): K(t) = A * #{ordered pairs i != j closer than t} / n^2 over the
// bounding rectangle of area A, and L(t) = sqrt(K(t) / pi).
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <vector>

namespace geo {

struct PointSet;

// The distance from each point to its nearest other point (hypot), in point
// order; the caller has at least two points.
std::vector<double> nearest_neighbour_distances(const PointSet& points);

// Body of geo_nearest_neighbour_index: d_obs, d_exp, R, z, p_value.
PyResult proc_geo_nearest_neighbour_index(FloatList x, FloatList y, PyValue area);
// Body of geo_ripley_k: K and L at each distance of d, and the window area.
PyResult proc_geo_ripley_k(PyValue x, PyValue y, PyValue d);

}  // namespace geo
