// What the map projection bodies share around their formulas: the false
// origin check, the sphere radius check and reading checked inputs as doubles.
//
// A body runs, in this order: the ellipsoid lookup (where it has one), its
// input checks, the conversion of degrees with DEG (longitude differences
// through wrap_longitude first), the computation, the false easting and
// northing, and the output dict rounded to twelve significant digits.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <array>

namespace geo {

// "the false easting and northing must be a finite number" unless FE, then
// FN, is a finite number.
PyStatus check_false_origin(const PyValue& FE, const PyValue& FN);

// The spherical projections' radius: "the radius R must be a positive number".
PyStatus check_sphere_radius(const PyValue& R);

// Checked numeric inputs as doubles, in the order given.
template <class... Values>
PyResultOf<std::array<double, sizeof...(Values)>> input_doubles(const Values&... values) {
    std::array<double, sizeof...(Values)> out{};
    std::size_t i = 0;
    for (const PyValue* v : {&values...}) {
        QV_TRY(out[i++], qv::to_float(*v));
    }
    return out;
}

// The latitude limit of check_lat_lon as the runtime value whose "g" text the
// message shows: a whole number of degrees as an Int (89), any other as a
// Float (85.06).
PyValue latitude_limit(double degrees);

}  // namespace geo
