#include "geospatial-analytics/src/procedures/support.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"

#include "geospatial-analytics/src/procedures/support/exact_accumulator.hpp"

#include "qv-engine/src/py/pyfmt.hpp"
#include "qv-engine/src/py/pymath.hpp"

#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace geo {

using qv::PyTag;

// ---------------------------------------------------------------------------
// Angle constants and normalisers
// ---------------------------------------------------------------------------

PyValue deg_constant() { return PyValue::from_float(DEG); }

double wrap_longitude(double x) {
    double r = std::fmod(x, 360.0);  // exact, sign of x
    if (180.0 < r) {
        r = r - 360.0;
    } else if (r <= -180.0) {
        r = r + 360.0;
    }
    return r + 0.0;
}

double normalize_azimuth(double x) {
    double r = std::fmod(x, 360.0);
    if (r < 0) r = r + 360.0;
    // A tiny negative remainder lifted to exactly 360.0 belongs at 0.
    if (360.0 <= r) r = r - 360.0;
    return r + 0.0;
}

PyResult wrap_longitude(const PyValue& x) {
    QV_TRY(double v, qv::to_float(x));
    return PyValue::from_float(wrap_longitude(v));
}

PyResult normalize_azimuth(const PyValue& x) {
    QV_TRY(double v, qv::to_float(x));
    return PyValue::from_float(normalize_azimuth(v));
}

// ---------------------------------------------------------------------------
// Input checks
// ---------------------------------------------------------------------------

PyStatus require(bool condition, std::string_view message) {
    if (condition) return qv::py_ok();
    return qv::value_error(std::string(message));
}

PyStatus require(const PyValue& condition, const PyValue& message) {
    if (qv::value_truthy(condition)) return qv::py_ok();
    return qv::value_error(qv::value_str(message));
}

namespace {

enum class Sign { any, positive, nonnegative };

// The value of a finite number, or nothing for a Bool, a non-number, NaN,
// an infinity or an integer beyond the double range.
std::optional<double> finite_value(const PyValue& v) {
    double x;
    switch (v.tag()) {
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

PyStatus check_values(std::string_view name, std::span<const PyValue> values, Sign sign) {
    if (sign != Sign::any) QV_CHECK(charge_steps(values.size()));  // one comparison with 0 each
    for (const PyValue& v : values) {
        if (!passes_number_test(v, sign)) return number_test_failure(name, sign);
    }
    return qv::py_ok();
}

PyStatus check_items(std::string_view name, const PyValue& iterable, Sign sign) {
    if (iterable.is(PyTag::List)) {
        // Read in place, as the runtime iterates a list.
        qv::ReadBorrow reading(iterable.as_list().borrow);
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

PyStatus check_lat_lon(const PyValue& lat, const PyValue& lon, const PyValue& limit) {
    QV_CHECK(check_latitude("lat", lat, false));
    QV_CHECK(check_longitude("lon", lon));
    QV_TRY(PyValue text, qv::builtin_format(limit, "g"));
    QV_TRY(double lat_value, qv::to_float(lat));
    QV_TRY(double limit_value, qv::to_float(limit));
    QV_CHECK(charge_steps(1));
    std::string message = "the latitude must lie within " + qv::value_str(text) + " degrees of the equator";
    return require(std::fabs(lat_value) <= limit_value, message);
}

// ---------------------------------------------------------------------------
// Reference ellipsoids
// ---------------------------------------------------------------------------

namespace {

// The flattening is the double quotient 1.0 / 298.257223563, one unit in the
// last place below the double nearest the exact decimal quotient; that is the
// value the model uses.
Ellipsoid derive_ellipsoid(double a, double f) {
    Ellipsoid E{};
    E.a = a;
    E.f = f;
    E.e2 = f * (2 - f);
    E.b = a * (1 - f);
    E.e = std::sqrt(E.e2);
    E.ep2 = E.e2 / (1 - E.e2);
    E.n = f / (2 - f);
    return E;
}

}  // namespace

PyResultOf<Ellipsoid> ellipsoid_by_name(const PyValue& name) {
    if (name.is(PyTag::Str)) {
        QV_CHECK(charge_steps(7));  // the derived quantities
        if (name.as_str() == "WGS84") return derive_ellipsoid(6378137.0, 1.0 / 298.257223563);
        if (name.as_str() == "GRS80") return derive_ellipsoid(6378137.0, 1.0 / 298.257222101);
    }
    return qv::value_error("the ellipsoid must be WGS84 or GRS80");
}

PyValue ellipsoid_dict(const Ellipsoid& E) {
    return qv::py_dict({
        {qv::py_str("a"), qv::py_float(E.a)},
        {qv::py_str("f"), qv::py_float(E.f)},
        {qv::py_str("b"), qv::py_float(E.b)},
        {qv::py_str("e2"), qv::py_float(E.e2)},
        {qv::py_str("e"), qv::py_float(E.e)},
        {qv::py_str("ep2"), qv::py_float(E.ep2)},
        {qv::py_str("n"), qv::py_float(E.n)},
    });
}

PyResult ellipsoid_parameters(const PyValue& name) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(name));
    return ellipsoid_dict(E);
}

PyResultOf<Ellipsoid> ellipsoid_from_dict(const PyValue& dict) {
    auto read = [&](std::string_view key) -> PyResultOf<double> {
        QV_TRY(PyValue v, qv::dict_get(dict, key));
        return qv::to_float(v);
    };
    Ellipsoid E{};
    QV_TRY(E.a, read("a"));
    QV_TRY(E.f, read("f"));
    QV_TRY(E.b, read("b"));
    QV_TRY(E.e2, read("e2"));
    QV_TRY(E.e, read("e"));
    QV_TRY(E.ep2, read("ep2"));
    QV_TRY(E.n, read("n"));
    return E;
}

// ---------------------------------------------------------------------------
// Output rounding to twelve significant digits
// ---------------------------------------------------------------------------

namespace {

constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The twelve digits of a positive x as the integer m in [1e11, 1e12] and the
// power p with m * 10^-p the correctly rounded (ties to even) twelve-digit
// value, while 10^|p| is an exact double. Nothing when x lies outside that
// reach or the digits sit too near a decade to settle cheaply.
struct TwelveDigits {
    double m;
    int p;
};

std::optional<TwelveDigits> twelve_digits(double x) {
    if (!(1e-11 <= x && x < 1e33)) return std::nullopt;
    const int binary_exponent = static_cast<int>(std::bit_cast<std::uint64_t>(x) >> 52) - 1023;
    // floor(log10 x) or one below it.
    const double decade = binary_exponent * 0.30102999566398120;
    int p = 11 - (static_cast<int>(decade) - (decade < 0 ? 1 : 0));
    if (p > 22 || p < -22) return std::nullopt;
    if (p >= 0) {
        // x 10^p = hi + lo exactly; hi below 2^40, so hi - floor(hi) is exact.
        ExactProduct scaled = two_product(x, kPowersOfTen[p]);
        if (scaled.prod > 1e12 || (scaled.prod == 1e12 && scaled.err >= 0)) {
            if (p == 0) return std::nullopt;
            --p;
            scaled = two_product(x, kPowersOfTen[p]);
        }
        if (scaled.prod < 1e11 || (scaled.prod == 1e11 && scaled.err < 0)) return std::nullopt;
        const auto digits = static_cast<std::int64_t>(scaled.prod);  // below 2^40: the floor
        const double whole = static_cast<double>(digits);
        const double part = scaled.prod - whole;
        const bool odd = (digits & 1) != 0;
        const bool up = part > 0.5 || (part == 0.5 && (scaled.err > 0 || (scaled.err == 0 && odd)));
        return TwelveDigits{up ? whole + 1 : whole, p};
    }
    // x / 10^k: its integer part from the rounded quotient, then the side of
    // the half-way point found exactly, x - (whole + 1/2) 10^k.
    double q = x / kPowersOfTen[-p];
    if (q >= 1e12 * (1 - 0x1p-40)) {
        if (p == -22) return std::nullopt;
        --p;
        q = x / kPowersOfTen[-p];
    }
    const double d = kPowersOfTen[-p];
    if (q < 1e11 * (1 + 0x1p-40)) return std::nullopt;
    const auto digits = static_cast<std::int64_t>(q);
    const double whole = static_cast<double>(digits);
    const ExactProduct half_way = two_product(whole + 0.5, d);
    // x - prod is exact (the two are within a factor of two).
    const double side = (x - half_way.prod) - half_way.err;
    const bool odd = (digits & 1) != 0;
    const bool up = side > 0 || (side == 0 && odd);
    return TwelveDigits{up ? whole + 1 : whole, p};
}

}  // namespace

double round_significant_12(double x) {
    if (x == 0) return 0.0;
    if (!std::isfinite(x)) return x;
    if (const std::optional<TwelveDigits> t = twelve_digits(std::fabs(x))) {
        // m and 10^|p| are exact, so one correctly rounded operation gives
        // the double nearest the decimal value.
        const double r = t->p >= 0 ? t->m / kPowersOfTen[t->p] : t->m * kPowersOfTen[-t->p];
        return std::copysign(r, x);
    }
    // "%.11e" writes the same twelve correctly rounded digits as ".12g";
    // strtod reads them back correctly rounded.
    char text[40];
    std::snprintf(text, sizeof text, "%.11e", x);
    return std::strtod(text, nullptr);
}

PyResult round_significant_12(const PyValue& x) {
    switch (x.tag()) {
    case PyTag::Bool:
    case PyTag::Str:
    case PyTag::None:
    case PyTag::Int:
    case PyTag::BigInt:
        return x;
    case PyTag::Float:
        return PyValue::from_float(round_significant_12(x.as_float()));
    case PyTag::List:
    case PyTag::Tuple: {
        QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(x));
        std::vector<PyValue> tidied;
        tidied.reserve(items.size());
        for (const PyValue& item : items) {
            QV_TRY(PyValue t, round_significant_12(item));
            tidied.push_back(std::move(t));
        }
        return qv::py_list(std::move(tidied));
    }
    default:
        break;
    }
    if (qv::value_eq(x, PyValue::from_int(0))) return PyValue::from_float(0.0);
    QV_TRY(PyValue finite, qv::math_function("isfinite", x));
    if (!qv::value_truthy(finite)) return x;
    QV_TRY(PyValue text, qv::builtin_format(x, ".12g"));
    return PyValue::from_float(std::strtod(std::string(text.as_str()).c_str(), nullptr));
}

PyResult round_dict_significant_12(const PyValue& d) {
    if (!d.is(PyTag::Dict)) {
        return qv::type_error("'" + std::string(qv::value_type_name(d)) + "' object has no attribute 'items'");
    }
    std::vector<std::pair<PyValue, PyValue>> entries;
    {
        qv::ReadBorrow reading(d.as_dict().borrow);
        entries = d.as_dict().entries;
    }
    for (auto& [key, value] : entries) {
        QV_TRY(PyValue t, round_significant_12(value));
        value = std::move(t);
    }
    return qv::dict_value_new(std::move(entries));
}

PyValue rounded_float_dict(std::initializer_list<std::pair<std::string_view, double>> entries) {
    std::vector<std::pair<PyValue, PyValue>> pairs;
    pairs.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        pairs.emplace_back(qv::py_str(key), qv::py_float(round_significant_12(value)));
    }
    return qv::dict_value_new(std::move(pairs));
}

PyValue rounded_float_list(const std::vector<double>& xs) {
    std::vector<double> tidied(xs.size());
    std::transform(xs.begin(), xs.end(), tidied.begin(), [](double x) { return round_significant_12(x); });
    return qv::py_float_list(tidied);
}

// ---------------------------------------------------------------------------
// Integer ranges and straight-line regression
// ---------------------------------------------------------------------------

std::vector<std::int64_t> integer_range(std::int64_t step, std::int64_t start, std::int64_t stop) {
    std::vector<std::int64_t> out;
    if (step > 0) {
        for (std::int64_t v = start; v < stop; v += step) {
            out.push_back(v);
            if (stop - v <= step) break;  // the next value would reach stop (or overflow)
        }
    } else if (step < 0) {
        for (std::int64_t v = start; v > stop; v += step) {
            out.push_back(v);
            if (v - stop <= -step) break;
        }
    }
    return out;
}

std::vector<PyValue> range_to_list(std::int64_t step, std::int64_t start, std::int64_t stop) {
    std::vector<PyValue> out;
    for (std::int64_t v : integer_range(step, start, stop)) out.push_back(PyValue::from_int(v));
    return out;
}

bool all_equal(std::span<const double> values) {
    return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) == values.end();
}

PyResultOf<LineFit> linear_regression(std::span<const double> xs, std::span<const double> ys) {
    const std::size_t n = xs.size();
    if (n == 0) return qv::zero_division_error();
    QV_CHECK(charge_steps(3 * xs.size() + 4 * ys.size() + 12));
    const double mx = exact_sum(xs) / static_cast<double>(n);
    const double my = exact_sum(ys) / static_cast<double>(n);
    std::vector<double> terms;
    terms.reserve(std::max(xs.size(), ys.size()));
    for (double x : xs) terms.push_back((x - mx) * (x - mx));
    const double Sxx = exact_sum(terms);
    terms.clear();
    for (double y : ys) terms.push_back((y - my) * (y - my));
    const double Syy = exact_sum(terms);
    terms.clear();
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) terms.push_back((xs[i] - mx) * (ys[i] - my));
    const double Sxy = exact_sum(terms);
    QV_CHECK(require(0 < Sxx && !all_equal(xs), "the x values must not all be equal"));
    LineFit fit{};
    fit.slope = Sxy / Sxx;
    fit.intercept = my - fit.slope * mx;
    fit.r_squared = 0 < Syy && !all_equal(ys) ? Sxy * Sxy / (Sxx * Syy) : 1.0;
    return fit;
}

PyResultOf<std::vector<std::vector<double>>> float_rows(const PyValue& rows) {
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(rows));
    std::vector<std::vector<double>> out;
    out.reserve(items.size());
    for (const PyValue& row : items) {
        QV_TRY(std::vector<double> r, float_items(row));
        out.push_back(std::move(r));
    }
    return out;
}

PyResult linear_regression(const PyValue& xs, const PyValue& ys) {
    QV_TRY(std::vector<double> x, float_items(xs));
    QV_TRY(std::vector<double> y, float_items(ys));
    QV_TRY(LineFit fit, linear_regression(x, y));
    return qv::py_tuple({qv::py_float(fit.intercept), qv::py_float(fit.slope), qv::py_float(fit.r_squared)});
}

// ---------------------------------------------------------------------------
// Linear system solver
// ---------------------------------------------------------------------------

PyResultOf<std::vector<double>> solve_least_squares(const std::vector<std::vector<double>>& A,
                                                    const std::vector<double>& b) {
    const std::size_t n = A.size();
    // The augmented matrix: each row of A followed by its right-hand side.
    std::vector<std::vector<double>> M;
    M.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= b.size()) return qv::index_error();
        std::vector<double> row = A[i];
        row.push_back(b[i]);
        M.push_back(std::move(row));
    }
    // The singularity threshold is relative to the largest input coefficient,
    // so a uniformly scaled system gets the same decision.
    double scale = 0.0;
    bool any = false;
    for (const auto& row : A) {
        for (double v : row) {
            double m = std::fabs(v);
            if (!any || scale < m) scale = m;
            any = true;
        }
    }
    if (!any || scale == 0.0) scale = 1.0;

    auto at = [&](std::size_t r, std::size_t c) -> PyResultOf<double> {
        if (c >= M[r].size()) return qv::index_error();
        return M[r][c];
    };
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t piv = col;
        QV_TRY(double best_value, at(col, col));
        double best = std::fabs(best_value);
        for (std::size_t r = col + 1; r < n; ++r) {
            QV_TRY(double v, at(r, col));
            if (best < std::fabs(v)) {
                best = std::fabs(v);
                piv = r;
            }
        }
        QV_CHECK(charge_steps(2 * (n - col) + 2 * (n - col) * (n + 1 - col)));
        QV_CHECK(require(1e-13 * scale < best, "the equations are singular (the data do not determine the parameters)"));
        std::swap(M[col], M[piv]);
        for (std::size_t r = col + 1; r < n; ++r) {
            QV_TRY(double below, at(r, col));
            const double factor = below / M[col][col];
            if (factor == 0) continue;
            if (M[col].size() <= n || M[r].size() <= n) return qv::index_error();
            for (std::size_t k = col; k <= n; ++k) M[r][k] = M[r][k] - factor * M[col][k];
        }
    }
    std::vector<double> x(n, 0.0);
    std::vector<double> products;
    for (std::size_t i = n; i-- > 0;) {
        if (M[i].size() <= n) return qv::index_error();
        QV_CHECK(charge_steps(2 * (n - i)));
        products.clear();
        for (std::size_t k = i + 1; k < n; ++k) products.push_back(M[i][k] * x[k]);
        const double s = exact_sum(products);
        x[i] = (M[i][n] - s) / M[i][i];
    }
    return x;
}

PyResult solve_least_squares(const PyValue& A, const PyValue& b) {
    QV_TRY(std::vector<std::vector<double>> matrix, float_rows(A));
    QV_TRY(std::vector<double> rhs, float_items(b));
    QV_TRY(std::vector<double> x, solve_least_squares(matrix, rhs));
    return qv::py_float_list(x);
}

// ---------------------------------------------------------------------------
// Gauss-Legendre quadrature
// ---------------------------------------------------------------------------

// The nodes are the correctly rounded abscissae; the weights are kept as
// stored, a few units off in their last digits, because results depend on them.
const std::array<double, 16> kGaussLegendreNodes = {
    0.9894009349916499,   0.9445750230732326,   0.8656312023878318,   0.755404408355003,
    0.6178762444026438,   0.45801677765722737,  0.2816035507792589,   0.09501250983763744,
    -0.09501250983763744, -0.2816035507792589,  -0.45801677765722737, -0.6178762444026438,
    -0.755404408355003,   -0.8656312023878318,  -0.9445750230732326,  -0.9894009349916499,
};
const std::array<double, 16> kGaussLegendreWeights = {
    0.027152459411754058, 0.062253523938647776, 0.0951585116824929,  0.12462897125553395,
    0.14959598881657682,  0.16915651939500256,  0.1826034150449236,  0.18945061045506847,
    0.18945061045506847,  0.1826034150449236,   0.16915651939500256, 0.14959598881657682,
    0.12462897125553395,  0.0951585116824929,   0.062253523938647776, 0.027152459411754058,
};

std::int64_t gauss_legendre_panels(double a, double b) {
    const double quarter_turns = std::fabs(b - a) / (PI / 4);
    if (quarter_turns < 0x1p62) {
        // The ceiling by truncation: no library call for the common arcs.
        const auto whole = static_cast<std::int64_t>(quarter_turns);
        return std::max<std::int64_t>(1, static_cast<double>(whole) < quarter_turns ? whole + 1 : whole);
    }
    const double panels = std::ceil(quarter_turns);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(panels));
}

PyError integration_bounds_error() { return qv::value_error("the integration bounds must be finite"); }

PyResultOf<double> gauss_legendre_integral(const PyValue& fn, double a, double b) {
    if (!fn.is(PyTag::Function)) return qv::type_error("object is not callable");
    const qv::PyCallable& call = fn.as_function().call;
    return gauss_legendre_integral(
        [&](double t) -> PyResultOf<double> {
            PyValue arg = PyValue::from_float(t);
            QV_TRY(PyValue y, call(&arg, 1));
            return qv::to_float(y);
        },
        a, b);
}

// ---------------------------------------------------------------------------
// Small double-level maths
// ---------------------------------------------------------------------------

namespace {

// The runtime's norm of two values, step for step, with exact squares from
// two_product in place of its fused multiply-add calls (the same values,
// without a library call each). Taken where no square can underflow and the
// scale is a normal power of two; nothing otherwise.
template <bool Fused>
[[gnu::always_inline]] inline std::optional<double> norm_of_two(double ax, double ay) {
    const double larger = std::max(ax, ay), smaller = std::min(ax, ay);
    if (!(0x1p-1000 <= larger && larger <= 0x1p+1000) || std::isnan(ax) || std::isnan(ay)) return std::nullopt;
    const int e = static_cast<int>(std::bit_cast<std::uint64_t>(larger) >> 52) - 1022;  // larger = f 2^e, f in [0.5, 1)
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - e) << 52);
    if (!(smaller == 0 || 0x1p-480 <= smaller * scale)) return std::nullopt;
    double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
    for (double v : {ax, ay}) {
        const ExactProduct sq = two_product<Fused>(v * scale, v * scale);
        const double old = csum;
        csum += sq.prod;
        frac1 += sq.err;
        frac2 += (old - csum) + sq.prod;
    }
    double h = square_root(csum - 1.0 + (frac1 + frac2));
    const ExactProduct sq = two_product<Fused>(-h, h);
    const double old = csum;
    csum += sq.prod;
    frac1 += sq.err;
    frac2 += (old - csum) + sq.prod;
    h += (csum - 1.0 + (frac1 + frac2)) / (2.0 * h);
    return h / scale;
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("fma")]] std::optional<double> norm_of_two_fused(double ax, double ay) {
    return norm_of_two<true>(ax, ay);
}
#else
std::optional<double> norm_of_two_fused(double ax, double ay) { return norm_of_two<false>(ax, ay); }
#endif

const bool kFusedMultiplyAdd = processor_has_fused_multiply_add();

}  // namespace

double hypot2(double x, double y) {
    const std::array<double, 2> m{std::fabs(x), std::fabs(y)};
    const std::optional<double> fast =
        kFusedMultiplyAdd ? norm_of_two_fused(m[0], m[1]) : norm_of_two<false>(m[0], m[1]);
    if (fast) return *fast;
    const bool nan = std::isnan(m[0]) || std::isnan(m[1]);
    double max = 0.0;
    for (double v : m) {
        if (v > max) max = v;
    }
    return qv::euclidean_norm(m, max, nan);
}

double round_half_even(double x) {
    // Below 2^52 adding and taking away 2^52 rounds to a whole number, a
    // half to the even one, as nearbyint does; larger numbers are whole.
    const double ax = std::fabs(x);
    if (!(ax < 0x1p52)) return x;
    return std::copysign((ax + 0x1p52) - 0x1p52, x);
}

namespace {

// Four doubles side by side (two two-lane instructions where the machine has
// them); each lane rounds as one double does.
using DoubleQuad = double __attribute__((vector_size(4 * sizeof(double))));
using BitsQuad = std::uint64_t __attribute__((vector_size(4 * sizeof(double))));

}  // namespace

double exact_sum(std::span<const double> xs) {
    const std::size_t n = xs.size();
    if (n == 0) return 0.0;
    // Sum2 of Ogita, Rump and Oishi ("Accurate sum and dot product", SIAM J.
    // Sci. Comput. 26, 2005): p + sigma is the sum to within
    // gamma(n)^2 * sum |x| (gamma(n) = n eps / (1 - n eps)).
    // The terms go in turn to four running sums, four independent chains of
    // error-free additions joined at the end: the bound holds for any order
    // of the additions, and additions of a zero start add no error, so r
    // below is the same number whatever the order.
    DoubleQuad p{}, sigma{}, magnitude{};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        DoubleQuad x;
        std::memcpy(&x, xs.data() + i, sizeof x);
        const DoubleQuad s = p + x;
        const DoubleQuad bb = s - p;
        sigma += (p - (s - bb)) + (x - bb);
        p = s;
        magnitude += reinterpret_cast<DoubleQuad>(reinterpret_cast<BitsQuad>(x) & ~(BitsQuad{} + (std::uint64_t{1} << 63)));
    }
    for (std::size_t lane = 0; i < n; ++i, ++lane) {
        const ExactSum t = two_sum(p[lane], xs[i]);
        p[lane] = t.sum;
        sigma[lane] += t.err;
        magnitude[lane] += std::fabs(xs[i]);
    }
    const ExactSum low = two_sum(p[0], p[1]);
    const ExactSum high = two_sum(p[2], p[3]);
    const ExactSum joined = two_sum(low.sum, high.sum);
    const double p_all = joined.sum;
    const double sigma_all = ((sigma[0] + sigma[1]) + (sigma[2] + sigma[3])) + ((low.err + high.err) + joined.err);
    const double magnitude_all = (magnitude[0] + magnitude[1]) + (magnitude[2] + magnitude[3]);
    // Four more additions for the zero starts of the chains and the joins.
    if (const std::optional<double> r = proven_rounded_sum(p_all, sigma_all, magnitude_all, static_cast<double>(n + 4))) {
        return *r;
    }
    return qv::fsum_doubles(xs);
}

double fsum(std::initializer_list<double> xs) { return exact_sum({xs.begin(), xs.size()}); }

}  // namespace geo
