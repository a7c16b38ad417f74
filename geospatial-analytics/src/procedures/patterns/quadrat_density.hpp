// Area-based summaries of a planar point pattern.
//
// Quadrat test (P. Greig-Smith, "Quantitative Plant Ecology", 1964): an nx by
// ny grid of equal cells over the bounding rectangle, the counts tested
// against complete spatial randomness by chi2 = sum (c - E)^2 / E with
// E = n / cells and cells - 1 degrees of freedom; the variance-to-mean ratio
// of the counts is chi2 / (cells - 1). Each cell holds its west and south
// edges; the east and north edges of the window go to the last column and row.
//
// Kernel density at one location (B. W. Silverman, "Density Estimation for
// Statistics and Data Analysis", 1986, sec. 4.2), u = d / h:
//   gaussian      K = exp(-u^2 / 2) / (2 pi h^2)
//   epanechnikov  K = 2 / (pi h^2) (1 - u^2)  for u < 1, else 0
//   uniform       K = 1 / (pi h^2)            for u < 1, else 0
// intensity = sum K over the events, density = intensity / n.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_quadrat_test: chi2, df, p_value, vmr, counts (row by row from
// the south-west cell).
PyResult proc_geo_quadrat_test(PyValue x, PyValue y, PyValue nx, PyValue ny);
// Body of geo_kernel_density: density and intensity at (px, py).
PyResult proc_geo_kernel_density(FloatList x, FloatList y, PyValue px, PyValue py, PyValue bandwidth,
                                 PyValue kernel);

}  // namespace geo
