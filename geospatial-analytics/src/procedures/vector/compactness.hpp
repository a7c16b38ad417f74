// Shape compactness of a simple polygon: its shoelace area A and perimeter P,
// and four indices that are 1 for a circle (convex hull ratio: 1 for any
// convex shape):
//   Polsby-Popper      4 pi A / P^2    (D. D. Polsby and R. D. Popper, Yale
//                                      Law & Policy Rev. 9 (1991))
//   Schwartzberg       P / (2 sqrt(pi A)) = 1 / sqrt(Polsby-Popper)
//   convex hull ratio  A / area of the convex hull
//   Reock              A / (pi r^2), r the minimum enclosing circle's radius
//                      (E. C. Reock, Midwest J. Polit. Sci. 5 (1961))
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_polygon_compactness: area, perimeter, polsby_popper,
// schwartzberg, convex_hull_ratio, reock.
PyResult proc_geo_polygon_compactness(PyValue x, PyValue y);

}  // namespace geo
