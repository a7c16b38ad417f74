/*
 * Tests runtime values and plain doubles for finiteness, sign and degree range, and turns the
 * first failure into a ValueError. The checks that take runtime values, single or many, come
 * together in check_values, which puts each value through passes_number_test; the FloatList forms
 * loop over their doubles directly. The longitude and latitude checks run the finite test first,
 * because within relies on it when it reads the value. Comparisons are charged as work steps
 * before they are made, so a failed charge is returned ahead of the comparison's verdict.
 */
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"
#include "qv-engine/src/py/pyfmt.hpp"

#include <cmath>
#include <optional>
#include <span>

namespace geo {

using qv::PyTag;

PyStatus require(bool condition, std::string_view message) {
    if (condition) return qv::py_ok();
    return qv::value_error(std::string(message));
}

PyStatus require(const PyValue& condition, const PyValue& message) {
    if (qv::value_truthy(condition)) return qv::py_ok();
    return qv::value_error(qv::value_str(message));
}

namespace {

// Which comparison with 0 follows the finite test; with any there is none, and check_values then
// charges no steps.
enum class Sign { any, positive, nonnegative };

// The value of a finite number, or nothing for a Bool, a non-number, NaN,
// an infinity or an integer beyond the double range.
std::optional<double> finite_value(const PyValue& v) {
    double x;
    switch (v.tag()) {
    // Every 64-bit integer converts to a finite double, so this case returns ahead of the isfinite
    // test. Above 2^53 the result may be rounded, which does not change its sign.
    case PyTag::Int: return static_cast<double>(v.as_int());
    case PyTag::BigInt: x = qv::bigint_to_f64_nearest(v.as_bigint()); break;
    case PyTag::Float: x = v.as_float(); break;
    default: return std::nullopt;
    }
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

// The sign test is exact for integers: a big integer is never zero, and its
// sign is the sign of its nearest double.
bool passes_number_test(const PyValue& v, Sign sign) {
    auto x = finite_value(v);
    if (!x) return false;
    switch (sign) {
    case Sign::any: return true;
    case Sign::positive: return 0 < *x;
    case Sign::nonnegative: return 0 <= *x;
    }
    return false;
}

// The leading space joins the tail to the name: "the distance" with Sign::positive reads "the
// distance must be a positive number". NaN gets that same text, since the finite test and the sign
// test share one message.
std::string_view sign_tail(Sign sign) {
    switch (sign) {
    case Sign::any: return " must be a finite number";
    case Sign::positive: return " must be a positive number";
    case Sign::nonnegative: return " must be zero or positive";
    }
    return "";
}

PyStatus number_test_failure(std::string_view name, Sign sign) {
    std::string message(name);
    message += sign_tail(sign);
    return qv::value_error(std::move(message));
}

// Stops at the first failing value. The message carries the name but no position, so one name has
// to describe the whole span. An empty span passes.
PyStatus check_values(std::string_view name, std::span<const PyValue> values, Sign sign) {
    // Charged for the whole span up front: 1000 values cost 1000 steps even when the first one
    // fails.
    if (sign != Sign::any) QV_CHECK(charge_steps(values.size()));  // one comparison with 0 each
    for (const PyValue& v : values) {
        if (!passes_number_test(v, sign)) return number_test_failure(name, sign);
    }
    return qv::py_ok();
}

// A list is tested where it lies. Any other iterable is drained into a vector first, so an error
// raised while iterating comes before any verdict on its items.
PyStatus check_items(std::string_view name, const PyValue& iterable, Sign sign) {
    if (iterable.is(PyTag::List)) {
        // Read in place, as the runtime iterates a list.
        qv::ReadBorrow reading(iterable.as_list().borrow);
        // The span points into the list's own items, so the borrow has to last until check_values
        // has returned.
        return check_values(name, iterable.as_list().items, sign);
    }
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(iterable));
    return check_values(name, items, sign);
}

}  // namespace

bool is_finite_number(const PyValue& v) { return passes_number_test(v, Sign::any); }

PyStatus check_finite(std::string_view name, const PyValue& value) {
    return check_values(name, {&value, 1}, Sign::any);
}
PyStatus check_finite(std::string_view name, std::initializer_list<PyValue> values) {
    return check_values(name, {values.begin(), values.size()}, Sign::any);
}
PyStatus check_positive(std::string_view name, const PyValue& value) {
    return check_values(name, {&value, 1}, Sign::positive);
}
PyStatus check_positive(std::string_view name, std::initializer_list<PyValue> values) {
    return check_values(name, {values.begin(), values.size()}, Sign::positive);
}
PyStatus check_nonnegative(std::string_view name, const PyValue& value) {
    return check_values(name, {&value, 1}, Sign::nonnegative);
}
PyStatus check_nonnegative(std::string_view name, std::initializer_list<PyValue> values) {
    return check_values(name, {values.begin(), values.size()}, Sign::nonnegative);
}
// Doubles carry no tag to test, and as with Sign::any no steps are charged.
PyStatus check_finite_items(std::string_view name, FloatList values) {
    for (double x : values) {
        if (!std::isfinite(x)) return number_test_failure(name, Sign::any);
    }
    return qv::py_ok();
}
PyStatus check_positive_items(std::string_view name, FloatList values) {
    QV_CHECK(charge_steps(values.size()));  // one comparison with 0 each
    for (double x : values) {
        // The sign test alone would let positive infinity through, hence isfinite beside it.
        if (!(std::isfinite(x) && 0 < x)) return number_test_failure(name, Sign::positive);
    }
    return qv::py_ok();
}
PyStatus check_nonnegative_items(std::string_view name, FloatList values) {
    QV_CHECK(charge_steps(values.size()));  // one comparison with 0 each
    for (double x : values) {
        // Negative zero passes, since 0 <= -0.0 holds.
        if (!(std::isfinite(x) && 0 <= x)) return number_test_failure(name, Sign::nonnegative);
    }
    return qv::py_ok();
}
PyStatus check_finite_items(std::string_view name, const PyValue& iterable) {
    return check_items(name, iterable, Sign::any);
}
PyStatus check_positive_items(std::string_view name, const PyValue& iterable) {
    return check_items(name, iterable, Sign::positive);
}
PyStatus check_nonnegative_items(std::string_view name, const PyValue& iterable) {
    return check_items(name, iterable, Sign::nonnegative);
}

namespace {

// Chained comparison lo <= v <= hi (or lo < v < hi) of a number that passed
// the finite test against Int bounds, exact for integers of any size.
bool within(const PyValue& v, double lo, double hi, bool inclusive) {
    if (v.is(PyTag::Int)) {
        // Exact: the bounds are small integers.
        std::int64_t i = v.as_int();
        auto l = static_cast<std::int64_t>(lo), h = static_cast<std::int64_t>(hi);
        return inclusive ? (l <= i && i <= h) : (l < i && i < h);
    }
    if (v.is(PyTag::BigInt)) return false;  // beyond 64 bits: far outside
    double x = v.as_float();
    return inclusive ? (lo <= x && x <= hi) : (lo < x && x < hi);
}

PyStatus range_failure(std::string_view name, std::string_view tail) {
    std::string message(name);
    message += tail;
    return qv::value_error(std::move(message));
}

}  // namespace

PyStatus check_longitude(std::string_view name, const PyValue& value) {
    QV_CHECK(check_finite(name, value));
    // One step for each half of the chained comparison, whether or not the second half is
    // evaluated.
    QV_CHECK(charge_steps(2));
    if (!within(value, -540, 540, true)) return range_failure(name, " must be a longitude in degrees (-540 to 540)");
    return qv::py_ok();
}

PyStatus check_latitude(std::string_view name, const PyValue& value, bool inclusive) {
    QV_CHECK(check_finite(name, value));
    QV_CHECK(charge_steps(2));
    if (within(value, -90, 90, inclusive)) return qv::py_ok();
    return range_failure(name, inclusive ? " must lie between -90 and 90 degrees"
                                         : " must lie strictly between -90 and 90 degrees");
}

// The order decides which message a point with several faults gets: latitude, then longitude, then
// the limit. The poles are refused by the first check even if the limit is 90.
PyStatus check_lat_lon(const PyValue& lat, const PyValue& lon, const PyValue& limit) {
    QV_CHECK(check_latitude("lat", lat, false));
    QV_CHECK(check_longitude("lon", lon));
    // The limit is formatted and converted before the comparison, so a limit that fails either
    // step ends the call even for a latitude near the equator.
    QV_TRY(PyValue text, qv::builtin_format(limit, "g"));
    QV_TRY(double lat_value, qv::to_float(lat));
    QV_TRY(double limit_value, qv::to_float(limit));
    QV_CHECK(charge_steps(1));
    std::string message = "the latitude must lie within " + qv::value_str(text) + " degrees of the equator";
    // For lat -86 and limit 85 the test is 86 <= 85, which fails with "within 85 degrees of the
    // equator".
    return require(std::fabs(lat_value) <= limit_value, message);
}

}  // namespace geo
