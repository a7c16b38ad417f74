// Polylines in the plane: Douglas-Peucker simplification and the discrete
// Frechet distance between two polylines.
//
// Douglas-Peucker (D. H. Douglas and T. K. Peucker, "Algorithms for the
// reduction of the number of points required to represent a digitized line
// or its caricature", Cartographica 10 (1973)): within each run (s, e) the
// vertex farthest from the segment s-e is kept when it lies farther than the
// tolerance, and the run is split there. Distances are to the segment, not
// to the infinite line; runs are kept on an explicit stack.
//
// Discrete Frechet distance (T. Eiter and H. Mannila, "Computing discrete
// Frechet distance", TU Wien CD-TR 94/64, 1994): c[i][j] = max(min(c[i-1][j],
// c[i-1][j-1], c[i][j-1]), |P_i Q_j|) over the full n by m table.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Distance from (px, py) to the segment from (xa, ya) to (xb, yb): to the
// nearest point of the segment, the projection clamped to its ends.
double point_segment_distance(double px, double py, double xa, double ya, double xb, double yb);

// Body of geo_douglas_peucker_simplification: kept (indices as Floats,
// ascending) and n_kept (Int).
PyResult proc_geo_douglas_peucker_simplification(PyValue x, PyValue y, PyValue tolerance);
// Body of geo_discrete_frechet_distance: distance (unrounded).
PyResult proc_geo_discrete_frechet_distance(PyValue x1, PyValue y1, PyValue x2, PyValue y2);

}  // namespace geo
