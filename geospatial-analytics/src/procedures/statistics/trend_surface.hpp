// Polynomial trend surfaces of the first or second order fitted to scattered
// samples by ordinary least squares:
//   z = b0 + b1 x + b2 y [+ b3 x^2 + b4 x y + b5 y^2]
// in the input coordinates, with the coefficient of determination.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_trend_surface: the coefficients b0.. and r_squared.
PyResult proc_geo_trend_surface(const PyValue& x, const PyValue& y, const PyValue& z, const PyValue& order);

}  // namespace geo
