/*
 * Wraps the shared numeric checks with the parameter wording used in error messages, and picks the
 * runtime type of a latitude limit.
 */
#include "geospatial-analytics/src/procedures/projections/frame.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"

#include <cmath>

namespace geo {

PyStatus check_false_origin(const PyValue& FE, const PyValue& FN) {
    return check_finite("the false easting and northing", {FE, FN});
}

PyStatus check_sphere_radius(const PyValue& R) { return check_positive("the radius R", R); }

PyValue latitude_limit(double degrees) {
    // The cast is exact since the floor test has passed.
    if (std::floor(degrees) == degrees) return qv::py_int(static_cast<std::int64_t>(degrees));
    return qv::py_float(degrees);
}

}  // namespace geo
