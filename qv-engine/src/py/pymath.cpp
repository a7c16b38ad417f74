/*
 * Carries out the runtime's math calls on top of the C library and the numeric core. math_function
 * first settles integers and Fractions that a conversion to double would damage, then converts the
 * argument, looks up the name and lets apply_to_double compute. Most errors are found here by
 * testing arguments and results, while gamma and lgamma report a MathFailure that from_math_f64
 * turns into a runtime error. The other entry points convert their arguments, check them where
 * needed and hand over to a single routine.
 */
#include "qv-engine/src/py/pymath.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/pymath_core.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qv {

namespace {

// The table below gives each value its name and the switch in apply_to_double its behaviour, so a
// new function needs an entry in all three places.
enum class MathFn : std::uint8_t {
    exp, log, sin, cos, tan, erf,
    sqrt, log2, asin, acos, atan, sinh, cosh, tanh, fabs, ceil, erfc,
    expm1, log10, log1p, asinh, acosh, atanh, isnan, isinf, floor, trunc, gamma,
    lgamma,
    radians, degrees,
    isfinite,
};

struct NamedFn {
    std::string_view name;
    MathFn fn;
};

// The size must follow the list: a spare slot would be zero-filled and so map an empty name to
// exp.
constexpr std::array<NamedFn, 32> math_names = {{
    {"exp", MathFn::exp},       {"log", MathFn::log},         {"sin", MathFn::sin},
    {"cos", MathFn::cos},       {"tan", MathFn::tan},         {"erf", MathFn::erf},
    {"sqrt", MathFn::sqrt},     {"log2", MathFn::log2},       {"asin", MathFn::asin},
    {"acos", MathFn::acos},     {"atan", MathFn::atan},       {"sinh", MathFn::sinh},
    {"cosh", MathFn::cosh},     {"tanh", MathFn::tanh},       {"fabs", MathFn::fabs},
    {"ceil", MathFn::ceil},     {"erfc", MathFn::erfc},       {"expm1", MathFn::expm1},
    {"log10", MathFn::log10},   {"log1p", MathFn::log1p},     {"asinh", MathFn::asinh},
    {"acosh", MathFn::acosh},   {"atanh", MathFn::atanh},     {"isnan", MathFn::isnan},
    {"isinf", MathFn::isinf},   {"floor", MathFn::floor},     {"trunc", MathFn::trunc},
    {"gamma", MathFn::gamma},   {"lgamma", MathFn::lgamma},   {"radians", MathFn::radians},
    {"degrees", MathFn::degrees}, {"isfinite", MathFn::isfinite},
}};

std::optional<MathFn> find_math_fn(std::string_view name) {
    for (const NamedFn& entry : math_names) {
        if (entry.name == name) return entry.fn;
    }
    return std::nullopt;
}

PyError domain_error() { return value_error("math domain error"); }

// The value is read only when failure is none; otherwise it holds no result.
PyResult from_math_f64(MathF64 r) {
    switch (r.failure) {
        case MathFailure::domain: return domain_error();
        case MathFailure::range: return overflow_error();
        case MathFailure::none: break;
    }
    return PyValue::from_float(r.value);
}

// exp, expm1, sinh, cosh: NaN from a finite argument is a domain error, an
// infinity from a finite argument a range error.
PyResult range_checked(double x, double r) {
    // A non-finite argument passes its result through: exp(inf) is a true infinity, whereas
    // exp(1000) overflows and is an error.
    if (std::isfinite(x)) {
        if (std::isnan(r)) return domain_error();
        if (std::isinf(r)) return overflow_error();
    }
    return PyValue::from_float(r);
}

enum class Rounding : std::uint8_t { floor, ceil, trunc };

// Any function other than floor and ceil counts as trunc, so callers pass only the three rounding
// functions.
Rounding rounding_of(MathFn fn) {
    if (fn == MathFn::floor) return Rounding::floor;
    if (fn == MathFn::ceil) return Rounding::ceil;
    return Rounding::trunc;
}

bool is_rounding(std::string_view name) { return name == "floor" || name == "ceil" || name == "trunc"; }

// log1p is left out, so it takes the to_float route even for a BigInt.
std::optional<LogBase> log_base_of(std::string_view name) {
    if (name == "log") return LogBase::natural;
    if (name == "log2") return LogBase::base2;
    if (name == "log10") return LogBase::base10;
    return std::nullopt;
}

PyResult round_fraction(const mpq_class& q, Rounding how) {
    mpz_class r;
    // Integer division keeps the result exact, with no detour through double. The three calls
    // differ in direction: for -7/2, fdiv gives -4, while cdiv and tdiv give -3.
    switch (how) {
        case Rounding::floor: mpz_fdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
        case Rounding::ceil: mpz_cdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
        case Rounding::trunc: mpz_tdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
    }
    return int_value_from_bigint(std::move(r));
}

PyResult round_double(double x, Rounding how) {
    if (std::isnan(x)) return value_error("cannot convert float NaN to integer");
    if (std::isinf(x)) return overflow_error();
    double r = how == Rounding::floor ? std::floor(x) : how == Rounding::ceil ? std::ceil(x) : std::trunc(x);
    // The upper bound is exclusive because 2^63 is a double but not a signed 64-bit value, while
    // -2^63 is both. Casting a value outside this range would be undefined.
    if (r >= -9223372036854775808.0 && r < 9223372036854775808.0) {
        return PyValue::from_int(static_cast<std::int64_t>(r));
    }
    mpz_class n(r);  // an integral double converts exactly
    return int_value_from_bigint(std::move(n));
}

PyResult apply_to_double(MathFn fn, double x) {
    auto fl = [](double r) -> PyResult { return PyValue::from_float(r); };
    switch (fn) {
        case MathFn::exp: return range_checked(x, std::exp(x));
        case MathFn::expm1: return range_checked(x, std::expm1(x));
        case MathFn::sinh: return range_checked(x, std::sinh(x));
        case MathFn::cosh: return range_checked(x, std::cosh(x));
        case MathFn::log:
        case MathFn::log2:
        case MathFn::log10:
            // NaN fails this comparison and reaches its own test on the next line; both zeros and
            // negative values stop here.
            if (x <= 0.0) return domain_error();
            if (std::isnan(x)) return fl(x);
            // Infinity is its own logarithm and is kept away from log2_double_double.
            if (fn == MathFn::log2) return fl(std::isinf(x) ? x : log2_double_double(x));
            return fl(log_in_base(x, fn == MathFn::log ? LogBase::natural : LogBase::base10));
        case MathFn::log1p:
            if (x <= -1.0) return domain_error();
            return fl(std::log1p(x));
        case MathFn::sqrt:
            // The comparison is false for NaN and -0.0, so both pass through unchanged.
            if (x < 0.0) return domain_error();
            return fl(std::sqrt(x));
        case MathFn::sin:
        case MathFn::cos:
        case MathFn::tan:
            // Only infinities are refused; NaN flows through to a NaN result.
            if (std::isinf(x)) return domain_error();
            return fl(fn == MathFn::sin ? std::sin(x) : fn == MathFn::cos ? std::cos(x) : std::tan(x));
        case MathFn::asin:
        case MathFn::acos:
            if (std::isnan(x) || std::fabs(x) > 1.0) return domain_error();
            return fl(fn == MathFn::asin ? std::asin(x) : std::acos(x));
        case MathFn::acosh:
            if (x < 1.0) return domain_error();
            return fl(std::acosh(x));
        case MathFn::atanh:
            // The ends are excluded as well, since atanh(1) would be infinite.
            if (std::fabs(x) >= 1.0) return domain_error();
            return fl(std::atanh(x));
        case MathFn::atan: return fl(std::atan(x));
        case MathFn::tanh: return fl(std::tanh(x));
        case MathFn::asinh: return fl(std::asinh(x));
        case MathFn::erf: return fl(std::erf(x));
        case MathFn::erfc: return fl(std::erfc(x));
        case MathFn::fabs: return fl(std::fabs(x));
        case MathFn::radians: return fl(x * 0.017453292519943295);
        case MathFn::degrees: return fl(x * 57.29577951308232);
        case MathFn::isnan: return PyValue::from_bool(std::isnan(x));
        case MathFn::isinf: return PyValue::from_bool(std::isinf(x));
        case MathFn::isfinite: return PyValue::from_bool(std::isfinite(x));
        case MathFn::floor:
        case MathFn::ceil:
        case MathFn::trunc: return round_double(x, rounding_of(fn));
        case MathFn::gamma: return from_math_f64(gamma_f64(x));
        case MathFn::lgamma: return from_math_f64(lgamma_f64(x));
    }
    // Reached only by a value outside the enumeration: the switch has a returning case for each
    // member.
    return fl(x);
}

}  // namespace

PyResult math_function(std::string_view name, const PyValue& arg) {
    if (arg.is(PyTag::BigInt)) {
        // A BigInt is already whole, so it is returned with its full precision.
        if (is_rounding(name)) return arg;
        if (std::optional<LogBase> base = log_base_of(name)) {
            const mpz_class& n = arg.as_bigint();
            // Integers too large for a double, say 10^400, take the special route; smaller ones
            // fall through to to_float and the ordinary logarithm. The sign is tested here because
            // log_of_huge_integer needs a positive number.
            if (bigint_to_double(n).overflow) {
                if (sgn(n) < 0) return domain_error();
                return PyValue::from_float(log_of_huge_integer(n, *base));
            }
        }
    }
    if (arg.is(PyTag::Fraction) && is_rounding(name)) {
        // The lookup cannot come back empty, since is_rounding accepts only names that are in the
        // table.
        return round_fraction(arg.as_fraction(), rounding_of(*find_math_fn(name)));
    }
    // Returned as is because a trip through double would alter large values such as 2^53 + 1.
    if (arg.is(PyTag::Int) && is_rounding(name)) return arg;

    QV_TRY(double x, to_float(arg));
    std::optional<MathFn> fn = find_math_fn(name);
    if (!fn) return unsupported_error("math." + std::string(name));
    return apply_to_double(*fn, x);
}

PyResult math_comb(const PyValue& n_value, const PyValue& k_value) {
    QV_TRY(std::int64_t n, value_to_i64(n_value));
    QV_TRY(std::int64_t k, value_to_i64(k_value));
    // comb_exact converts n to unsigned types and relies on these two checks.
    if (n < 0) return value_error("n must be a non-negative integer");
    if (k < 0) return value_error("k must be a non-negative integer");
    CombResult r = comb_exact(n, k);
    if (r.status == CombStatus::too_large) return unsupported_error("an integer beyond 64 bits");
    return int_value_bounded(std::move(r.value));
}

PyResult math_fmod(const PyValue& x_value, const PyValue& y_value) {
    QV_TRY(double x, to_float(x_value));
    QV_TRY(double y, to_float(y_value));
    // Catches -0.0 as well, since it compares equal to 0.0.
    if (y == 0.0) return domain_error();
    return PyValue::from_float(std::fmod(x, y));
}

PyResult math_fsum(const PyValue& iterable) {
    // Items are converted in order before any summing, so the first one that to_float refuses ends
    // the call. An empty iterable gives 0.0.
    QV_TRY(std::vector<PyValue> items, value_iter_to_vec(iterable));
    std::vector<double> xs;
    xs.reserve(items.size());
    for (const PyValue& item : items) {
        QV_TRY(double x, to_float(item));
        xs.push_back(x);
    }
    return PyValue::from_float(fsum_doubles(xs));
}

PyResult math_atan2(const PyValue& y_value, const PyValue& x_value) {
    QV_TRY(double y, to_float(y_value));
    QV_TRY(double x, to_float(x_value));
    // The origin is not an error: for two zeros std::atan2 gives a zero or pi, chosen by their
    // signs.
    return PyValue::from_float(std::atan2(y, x));
}

PyResult math_hypot(std::array<PyValue, 2> values) {
    std::array<double, 2> magnitudes{};
    double max = 0.0;
    bool found_nan = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        QV_TRY(double x, to_float(values[i]));
        // euclidean_norm wants absolute values, their maximum and a NaN flag, all gathered in this
        // one pass. With NaN kept out of max, an infinity still shows, so hypot(inf, NaN) is inf.
        double m = std::fabs(x);
        magnitudes[i] = m;
        found_nan |= std::isnan(m);
        if (m > max) max = m;  // NaN never compares greater
    }
    return PyValue::from_float(euclidean_norm(magnitudes, max, found_nan));
}

PyResult math_copysign(const PyValue& x_value, const PyValue& y_value) {
    QV_TRY(double x, to_float(x_value));
    QV_TRY(double y, to_float(y_value));
    return PyValue::from_float(std::copysign(x, y));
}

}  // namespace qv
