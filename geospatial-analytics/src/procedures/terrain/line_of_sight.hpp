// Line of sight along a terrain profile from an observer at its first point.
// A target (ground + target height) is visible when every ground point in
// between lies strictly below the straight sight line from the eye; a point
// exactly on the line blocks. With "earth_refraction" each ground elevation
// is first lowered by d^2 (1 - k) / (2 R), R = 6371 km and k = 0.13, the
// combined drop of the Earth's curvature and standard atmospheric refraction.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

inline constexpr double EARTH_RADIUS = 6371000.0;  // metres
inline constexpr double REFRACTION_K = 0.13;

// The two constants as the thread's runtime Floats.
PyValue earth_radius_constant();
PyValue refraction_constant();

// Body of geo_line_of_sight_profile: visible (1.0 or 0.0 per point, the
// observer's own 1.0) and n_visible, both unrounded.
PyResult proc_geo_line_of_sight_profile(const PyValue& d, const PyValue& z, const PyValue& observer_height,
                                        const PyValue& target_height, const PyValue& curvature);

}  // namespace geo
