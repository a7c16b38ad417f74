// Tissot's indicatrix of five world projections of the unit sphere (central
// meridian 0) at a point: the scale factors along the meridian (h) and the
// parallel (k), the angle between them, the semi-axes a and b, the maximum
// angular distortion and the areal scale, from the projections' analytic
// partial derivatives.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <array>
#include <string_view>

namespace geo {

inline constexpr std::array<std::string_view, 5> TISSOT_PROJECTIONS = {
    "mercator", "equirectangular", "cylindrical_equal_area", "sinusoidal", "mollweide"};

// The partial derivatives of x and y with respect to longitude, then
// latitude (radians), on the unit sphere.
struct ProjectionPartials {
    double x_lambda, y_lambda, x_phi, y_phi;
};

// For one of TISSOT_PROJECTIONS; a name that is none of the first four is
// taken as "mollweide".
ProjectionPartials tissot_projection_partials(std::string_view projection, double phi, double lambda);

PyResult proc_geo_tissot_indicatrix(const PyValue& projection, const PyValue& lat, const PyValue& lon);

}  // namespace geo
