// Centrography of a planar point pattern: the mean centre with the standard
// distance, its weighted form, and the standard deviational ellipse.
//
// Standard distance: sqrt(sum of squared distances from the centre / n), the
// population form; weighted, sqrt(sum w_i d_i^2 / W) about the weighted
// centre. The ellipse takes the eigenvalues lambda1 >= lambda2 of the
// population covariance matrix (sxx, sxy; sxy, syy) in closed form,
// tr/2 +- sqrt((sxx - syy)^2 / 4 + sxy^2), scales each by the small-sample
// factor k = 2n / (n - 2) (the convention of the ArcGIS tool), and reports
// the semi-axes sqrt(lambda k) and the bearing of the major axis clockwise
// from north in [0, 180) (D. W. Lefever, "Measuring geographic concentration
// by means of the standard deviational ellipse", Am. J. Sociol. 32 (1926);
// R. S. Yuill, "The standard deviational ellipse", Geogr. Ann. B 53 (1971)).
//
// Notation: n the point count, (mx, my) the centre, sxx, syy, sxy the
// population second moments about it, theta the angle of the major axis from
// the x axis (radians, counter-clockwise), phi its bearing (radians).
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_mean_center_standard_distance: mean_x, mean_y, std_distance.
PyResult proc_geo_mean_center_standard_distance(FloatList x, FloatList y);
// Body of geo_weighted_mean_center: wmean_x, wmean_y, weighted_std_distance.
PyResult proc_geo_weighted_mean_center(FloatList x, FloatList y, FloatList w);
// Body of geo_standard_deviational_ellipse: sx, sy, orientation (degrees).
PyResult proc_geo_standard_deviational_ellipse(FloatList x, FloatList y);

}  // namespace geo
