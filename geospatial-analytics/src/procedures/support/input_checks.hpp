// Input checks of the procedure bodies.
//
// A procedure body checks its inputs first, in a fixed order, and the first
// failing check ends the call with a ValueError whose message the user reads
// as the invalid-input answer. The checks take runtime values as they arrived
// and give nothing back on success (a PyStatus for QV_CHECK); a body converts
// what it needs itself with qv::to_float.
//
//     QV_TRY(geo::Ellipsoid E, geo::ellipsoid_by_name(ellipsoid));
//     QV_CHECK(geo::check_latitude("lat1", lat1, false));
//     QV_CHECK(geo::check_positive("the distance", distance));
//     QV_CHECK(geo::require(s <= 15000000.0, "the distance must be at most 15000 km"));
//     return geo::rounded_float_dict({{"lat2", lat2}, {"lon2", lon2}});
//
// Angles are in degrees wherever a routine does not say radians. Arithmetic
// on Floats is done on doubles in the order the formulas give, which is the
// runtime's float arithmetic; hypot is the runtime's (qv::euclidean_norm) and
// every exact sum is qv::fsum_doubles.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <initializer_list>
#include <string_view>

namespace geo {

// ValueError(message) unless the condition holds.
PyStatus require(bool condition, std::string_view message);
// The runtime form: the condition by its truth value, the message by str().
PyStatus require(const PyValue& condition, const PyValue& message);

// True for an Int, big integer or Float (never a Bool) of finite value; an
// integer beyond the double range counts as infinite.
bool is_finite_number(const PyValue& v);

// "{name} must be a finite number" unless every value is a finite Int or Float.
PyStatus check_finite(std::string_view name, const PyValue& value);
PyStatus check_finite(std::string_view name, std::initializer_list<PyValue> values);
// As check_finite, and each value > 0: "{name} must be a positive number".
PyStatus check_positive(std::string_view name, const PyValue& value);
PyStatus check_positive(std::string_view name, std::initializer_list<PyValue> values);
// As check_finite, and each value >= 0: "{name} must be zero or positive".
PyStatus check_nonnegative(std::string_view name, const PyValue& value);
PyStatus check_nonnegative(std::string_view name, std::initializer_list<PyValue> values);
// The same checks over the items of a runtime iterable (a list or tuple read
// in order); a value that is not iterable fails with the runtime's Type error.
PyStatus check_finite_items(std::string_view name, const PyValue& iterable);
PyStatus check_positive_items(std::string_view name, const PyValue& iterable);
PyStatus check_nonnegative_items(std::string_view name, const PyValue& iterable);
// The same tests over doubles, as a list of Floats passes them.
PyStatus check_finite_items(std::string_view name, FloatList values);
PyStatus check_positive_items(std::string_view name, FloatList values);
PyStatus check_nonnegative_items(std::string_view name, FloatList values);

// Finite, then -540 <= value <= 540: "{name} must be a longitude in degrees (-540 to 540)".
PyStatus check_longitude(std::string_view name, const PyValue& value);
// Finite, then -90 <= value <= 90 ("{name} must lie between -90 and 90 degrees")
// when inclusive, else -90 < value < 90 ("{name} must lie strictly between -90
// and 90 degrees").
PyStatus check_latitude(std::string_view name, const PyValue& value, bool inclusive);
// The point check of the map projections: latitude "lat" strictly inside the
// poles, longitude "lon", then abs(lat) <= limit ("the latitude must lie
// within {limit formatted with "g"} degrees of the equator").
PyStatus check_lat_lon(const PyValue& lat, const PyValue& lon, const PyValue& limit);

}  // namespace geo
