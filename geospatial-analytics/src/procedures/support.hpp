// Procedure support shared by the native procedures of every topic.
//
// [SECTION] Angle constants, module constants and normalisers
// [SECTION] Work steps
// [SECTION] Input checks
// [SECTION] Reference ellipsoids
// [SECTION] Output rounding to twelve significant digits
// [SECTION] Integer ranges and straight-line regression
// [SECTION] Linear system solver
// [SECTION] Gauss-Legendre quadrature
// [SECTION] Small double-level maths shared by the bodies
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

#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/pymath_core.hpp"

#include <array>
#include <concepts>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace geo {

using qv::PyError;
using qv::PyResult;
using qv::PyResultOf;
using qv::PyStatus;
using qv::PyValue;

// ---------------------------------------------------------------------------
// [SECTION] Angle constants, module constants and normalisers
// ---------------------------------------------------------------------------

// pi/180 as the nearest double: degrees * DEG are radians, radians / DEG degrees.
inline constexpr double DEG = 0.017453292519943295;
inline constexpr double PI = 3.141592653589793;

// DEG as a runtime Float.
PyValue deg_constant();

// A module constant of procedure code (a table, an alphabet, a list of
// nodes): built by Build() on its first read in each thread and released when
// that thread ends, so worker threads never share one. A read gives a further
// reference to the thread's value; readers must not change it.
template <PyValue (*Build)()>
PyValue module_constant() {
    thread_local const PyValue value = Build();
    return value;
}

// x modulo 360 in (-180, 180]; -0.0 gives +0.0; NaN and infinities give NaN.
double wrap_longitude(double x);
// x modulo 360 in [0, 360); a tiny negative x gives 0.0, never 360.0.
double normalize_azimuth(double x);
// The same on runtime values: a non-number fails with Type "a number is required".
PyResult wrap_longitude(const PyValue& x);
PyResult normalize_azimuth(const PyValue& x);

// ---------------------------------------------------------------------------
// [SECTION] Work steps
// ---------------------------------------------------------------------------

// Counts n steps of the thread's work limit at once: the runtime operations
// (+, -, *, /, <, <=) that a stretch of double arithmetic stands for, so a
// governed run is cut off by computation done on doubles as by computation
// done on runtime values. Past the limit: Unsupported "work limit".
inline PyStatus charge_steps(std::uint64_t n) {
    qv::WorkLimitState& w = qv::work_limit_state();
    w.work_steps += n;
    if (w.work_steps > w.work_limit) [[unlikely]] {
        w.work_limit_hit = true;
        return qv::unsupported_error("work limit");
    }
    return qv::py_ok();
}

// ---------------------------------------------------------------------------
// [SECTION] Input checks
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// [SECTION] Reference ellipsoids
// ---------------------------------------------------------------------------

// The defining constants and derived quantities of a reference ellipsoid.
struct Ellipsoid {
    double a;    // semi-major axis (metres)
    double f;    // flattening
    double b;    // semi-minor axis (metres)
    double e2;   // first eccentricity squared
    double e;    // first eccentricity
    double ep2;  // second eccentricity squared
    double n;    // third flattening
};

// "WGS84" or "GRS80" exactly (byte for byte; any other value, of any kind,
// fails with "the ellipsoid must be WGS84 or GRS80").
PyResultOf<Ellipsoid> ellipsoid_by_name(const PyValue& name);
// A new dict with the keys a, f, b, e2, e, ep2, n in this order.
PyValue ellipsoid_dict(const Ellipsoid& E);
// ellipsoid_by_name then ellipsoid_dict: the Ellipsoid dict of the model.
PyResult ellipsoid_parameters(const PyValue& name);
// An Ellipsoid read back from such a dict (Key error for a missing key).
PyResultOf<Ellipsoid> ellipsoid_from_dict(const PyValue& E);

// The runtime form of a double-level function of (ellipsoid, number): E an
// Ellipsoid dict and x any runtime number, read in that order, then
// fn(ellipsoid, x) as a Float.
template <class Fn>
PyResult on_runtime_values(const PyValue& E, const PyValue& x, Fn fn) {
    QV_TRY(Ellipsoid ell, ellipsoid_from_dict(E));
    QV_TRY(double v, qv::to_float(x));
    return qv::py_float(fn(ell, v));
}

// ---------------------------------------------------------------------------
// [SECTION] Output rounding to twelve significant digits
// ---------------------------------------------------------------------------

// float(format(x, ".12g")): 0.1 + 0.2 gives 0.3; zeros give +0.0; infinities
// and NaN pass through.
double round_significant_12(double x);
// Bool, str, None and integers unchanged; lists and tuples as new lists tidied
// at every depth; numbers equal to 0 give 0.0; other non-numbers fail with
// Type "a number is required".
PyResult round_significant_12(const PyValue& x);
// A new dict with the same keys in order, each value tidied.
PyResult round_dict_significant_12(const PyValue& d);
// The output dict of a body whose outputs are all Floats, each tidied.
PyValue rounded_float_dict(std::initializer_list<std::pair<std::string_view, double>> entries);
// A new list of Floats, each tidied.
PyValue rounded_float_list(const std::vector<double>& xs);

// The items of a runtime iterable (a list or tuple of numbers) as doubles;
// the runtime's Type error for an item that is no number.
PyResultOf<std::vector<double>> float_items(const PyValue& sequence);
// The rows of a matrix input (a list of lists of numbers) as doubles.
PyResultOf<std::vector<std::vector<double>>> float_rows(const PyValue& rows);

// ---------------------------------------------------------------------------
// [SECTION] Integer ranges and straight-line regression
// ---------------------------------------------------------------------------

// start, start + step, ... while below stop (step > 0) or above stop
// (step < 0); empty for step 0.
std::vector<std::int64_t> integer_range(std::int64_t step, std::int64_t start, std::int64_t stop);
// The same as runtime Ints.
std::vector<PyValue> range_to_list(std::int64_t step, std::int64_t start, std::int64_t stop);

// Whether every value equals the first (an empty list counts as equal).
// Spreads such as a sum of squared deviations cannot tell this: the mean of
// equal values can round off them and leave a spread of rounding noise.
bool all_equal(std::span<const double> values);

struct LineFit {
    double intercept;
    double slope;
    double r_squared;  // 1.0 when every y is equal; not clamped
};

// Least-squares line y = intercept + slope x with exactly rounded sums.
// Empty input: ZeroDivision; all x equal: "the x values must not all be equal".
PyResultOf<LineFit> linear_regression(std::span<const double> xs, std::span<const double> ys);
// The runtime form: sequences of numbers in, the tuple (intercept, slope,
// r_squared) out.
PyResult linear_regression(const PyValue& xs, const PyValue& ys);

// ---------------------------------------------------------------------------
// [SECTION] Linear system solver
// ---------------------------------------------------------------------------

// A x = b by Gaussian elimination with partial pivoting (the lowest row wins
// a tie) and back substitution with exactly rounded row sums. A pivot of at
// most 1e-13 times the largest |A[i][j]| is refused with "the equations are
// singular (the data do not determine the parameters)". A short row or b
// fails with the runtime's Index error.
PyResultOf<std::vector<double>> solve_least_squares(const std::vector<std::vector<double>>& A,
                                                    const std::vector<double>& b);
// The runtime form: A a list of row lists of numbers, b a list of numbers; the
// result a new list of Floats.
PyResult solve_least_squares(const PyValue& A, const PyValue& b);

// ---------------------------------------------------------------------------
// [SECTION] Gauss-Legendre quadrature
// ---------------------------------------------------------------------------

// The 16 abscissae on [-1, 1] in descending order and their weights, as
// stored (the weights sum to 2.0000000000000004).
extern const std::array<double, 16> kGaussLegendreNodes;
extern const std::array<double, 16> kGaussLegendreWeights;

// Panels of at most pi/4 radians: max(1, ceil(|b - a| / (pi/4))).
std::int64_t gauss_legendre_panels(double a, double b);

// Integral of fn from a to b by the composite 16-point rule on equal panels,
// the 16n terms (w * half) * fn(mid + half * x) summed exactly once. Equal
// bounds give 0.0 without calling fn; a non-finite bound is a ValueError.
// fn maps a double to a double, or to a PyResultOf<double> whose first error
// ends the integration. `value_steps` is the work of one value of fn on
// doubles, counted with the rule's own steps before the integration.
template <class Fn>
    requires std::invocable<Fn&, double>
PyResultOf<double> gauss_legendre_integral(Fn&& fn, double a, double b, std::uint64_t value_steps = 0);

// The same rule for an integrand of sin and cos of its argument: fn(s, c)
// gets the sine and cosine of two nodes at once, as DoublePairs, and gives
// the two values, each lane computed as for one node. The sines and cosines
// come by angle addition from those of each panel's midpoint and of the node
// offsets (the same in every panel), 8 + n sincos pairs in place of 16n
// sines; each may differ from the library sine of the rounded node in its
// last bit.
template <class Fn>
    requires std::invocable<Fn&, DoublePair, DoublePair>
PyResultOf<double> gauss_legendre_integral_sin_cos(Fn&& fn, double a, double b, std::uint64_t value_steps = 0);

// The runtime form: fn a function value called with one Float.
PyResultOf<double> gauss_legendre_integral(const PyValue& fn, double a, double b);

// ---------------------------------------------------------------------------
// [SECTION] Small double-level maths shared by the bodies
// ---------------------------------------------------------------------------

// The runtime's math.hypot: the overflow-safe norm, rounded as the runtime
// rounds it.
double hypot2(double x, double y);
// Nearest integer, a half going to the even one (the runtime's round()).
double round_half_even(double x);
// math.fsum: the exactly rounded sum, whatever the order of the terms. A
// compensated sum with an error bound answers when the bound proves its
// rounding; the rare undecided sum goes to qv::fsum_doubles.
double exact_sum(std::span<const double> xs);
double fsum(std::initializer_list<double> xs);

// ---------------------------------------------------------------------------
// Template definitions
// ---------------------------------------------------------------------------

PyError integration_bounds_error();

namespace detail {

// sin u = u + u z sine_tail(z) and cos u = 1 + z cosine_tail(z) with z = u^2,
// by Taylor's series to within 1e-20 for |u| <= pi/8, the largest node offset
// of a panel of at most pi/4: each about as accurate as the library's, for a
// fraction of its time.
template <class T>
inline T sine_tail(T z) {
    return -1.0 / 6 +
           z * (1.0 / 120 +
                z * (-1.0 / 5040 +
                     z * (1.0 / 362880 + z * (-1.0 / 39916800 + z * (1.0 / 6227020800 - z * (1.0 / 1307674368000))))));
}
template <class T>
inline T cosine_tail(T z) {
    return -0.5 +
           z * (1.0 / 24 +
                z * (-1.0 / 720 +
                     z * (1.0 / 40320 +
                          z * (-1.0 / 3628800 + z * (1.0 / 479001600 + z * (-1.0 / 87178291200 + z / 20922789888000))))));
}

// The frame of the composite rule: the bounds checked, the work counted, n
// equal panels of half width `half`, and the 16n terms summed exactly once.
// make_panel(half) gives the callable that writes one panel's 16 terms from
// its midpoint and returns the first error of the integrand.
template <class MakePanel>
PyResultOf<double> gauss_legendre_sum(double a, double b, std::uint64_t value_steps, MakePanel&& make_panel) {
    if (a == b) return 0.0;
    if (!std::isfinite(a) || !std::isfinite(b)) return integration_bounds_error();
    const std::int64_t n = gauss_legendre_panels(a, b);
    // Panel count and width 4, each panel 5, each node 4 and fn's own.
    QV_CHECK(charge_steps(4 + static_cast<std::uint64_t>(n) * (5 + 16 * (4 + value_steps))));
    const double h = (b - a) / static_cast<double>(n);
    const double half = h / 2;
    // Geodesic arcs need at most eight panels: keep their terms on the stack.
    std::array<double, 128> small;
    std::vector<double> large;
    const std::size_t count = static_cast<std::size_t>(n) * 16;
    if (count > small.size()) large.resize(count);
    double* terms = count > small.size() ? large.data() : small.data();
    auto panel = make_panel(half);
    for (std::int64_t i = 0; i < n; ++i) {
        const double mid = (a + static_cast<double>(i) * h) + h / 2;
        QV_CHECK(panel(mid, terms + 16 * i));
    }
    return exact_sum({terms, count});
}

}  // namespace detail

template <class Fn>
    requires std::invocable<Fn&, double>
PyResultOf<double> gauss_legendre_integral(Fn&& fn, double a, double b, std::uint64_t value_steps) {
    return detail::gauss_legendre_sum(a, b, value_steps, [&fn](double half) {
        return [&fn, half](double mid, double* terms) -> PyStatus {
            for (std::size_t j = 0; j < 16; ++j) {
                const double t = mid + half * kGaussLegendreNodes[j];
                double value;
                if constexpr (std::is_same_v<std::invoke_result_t<Fn&, double>, PyResultOf<double>>) {
                    QV_TRY(value, fn(t));
                } else {
                    value = fn(t);
                }
                terms[j] = (kGaussLegendreWeights[j] * half) * value;
            }
            return qv::py_ok();
        };
    });
}

template <class Fn>
    requires std::invocable<Fn&, DoublePair, DoublePair>
PyResultOf<double> gauss_legendre_integral_sin_cos(Fn&& fn, double a, double b, std::uint64_t value_steps) {
    return detail::gauss_legendre_sum(a, b, value_steps, [&fn](double half) {
        // The nodes are symmetric: node 15 - j is -node j, with equal weights.
        // Offsets j and j + 1 share a pair; each lane is the scalar series.
        struct Offsets {
            DoublePair s, c, weight;
        };
        std::array<Offsets, 4> offsets;
        for (std::size_t j = 0; j < 8; j += 2) {
            const DoublePair u = half * DoublePair{kGaussLegendreNodes[j], kGaussLegendreNodes[j + 1]};
            const DoublePair z = u * u;
            offsets[j / 2] = {u + u * (z * detail::sine_tail(z)), 1 + z * detail::cosine_tail(z),
                              DoublePair{kGaussLegendreWeights[j], kGaussLegendreWeights[j + 1]} * half};
        }
        return [&fn, offsets](double mid, double* terms) -> PyStatus {
            const double sm = std::sin(mid), cm = std::cos(mid);
            for (const Offsets& o : offsets) {
                const DoublePair sc = sm * o.c, cs = cm * o.s, cc = cm * o.c, ss = sm * o.s;
                // Nodes j, j + 1 (mid + offset) and 15 - j, 14 - j (mid - offset).
                const DoublePair ahead = o.weight * fn(sc + cs, cc - ss);
                const DoublePair behind = o.weight * fn(sc - cs, cc + ss);
                const std::size_t j = static_cast<std::size_t>(&o - offsets.data()) * 2;
                terms[j] = ahead[0];
                terms[j + 1] = ahead[1];
                terms[15 - j] = behind[0];
                terms[14 - j] = behind[1];
            }
            return qv::py_ok();
        };
    });
}

}  // namespace geo
