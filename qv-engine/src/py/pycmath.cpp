/*
 * Looks a function up by name in one table, turns the argument into a pair of doubles, and then
 * either answers a special case here or calls the function pointer of the table entry. The called
 * functions return an outcome record, which from_outcome turns into a Complex value or a runtime
 * error. The special cases also take infinite and NaN parts, which the called functions refuse.
 */
#include "qv-engine/src/py/pycmath.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/pycmath_core.hpp"
#include "qv-engine/src/py/pymath_core.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace qv {

namespace {

// Each kind but none marks an entry whose fn is null, so cmath_function must answer it before it
// reaches the call through fn.
enum class Special : std::uint8_t { none, phase, polar, isnan, isfinite };

struct CmathEntry {
    std::string_view name;
    CmathOutcome (*fn)(Complex64);
    Special special;
};

constexpr std::array<CmathEntry, 20> cmath_names = {{
    {"exp", cmath_exp, Special::none},     {"log", cmath_log, Special::none},
    {"cos", cmath_cos, Special::none},     {"sin", cmath_sin, Special::none},
    {"tan", cmath_tan, Special::none},     {"sqrt", cmath_sqrt, Special::none},
    {"cosh", cmath_cosh, Special::none},   {"sinh", cmath_sinh, Special::none},
    {"tanh", cmath_tanh, Special::none},   {"acos", cmath_acos, Special::none},
    {"asin", cmath_asin, Special::none},   {"atan", cmath_atan, Special::none},
    {"log10", cmath_log10, Special::none}, {"acosh", cmath_acosh, Special::none},
    {"asinh", cmath_asinh, Special::none}, {"atanh", cmath_atanh, Special::none},
    {"phase", nullptr, Special::phase},    {"polar", nullptr, Special::polar},
    {"isnan", nullptr, Special::isnan},    {"isfinite", nullptr, Special::isfinite},
}};

// |z| by the rules of the absolute value: an infinite part wins over a NaN,
// and finite parts whose norm overflows are an Overflow.
PyResultOf<double> modulus(Complex64 z) {
    // Infinity is tested before NaN, so (inf, nan) has modulus inf and not nan.
    if (std::isinf(z.re) || std::isinf(z.im)) return std::numeric_limits<double>::infinity();
    if (std::isnan(z.re) || std::isnan(z.im)) return std::numeric_limits<double>::quiet_NaN();
    const std::array<double, 2> parts = {std::fabs(z.re), std::fabs(z.im)};
    double r = euclidean_norm(parts, std::max(parts[0], parts[1]), false);
    // Both parts are finite here, so an infinite norm can only mean overflow: 1.5e308 in both
    // parts has a norm near 2.1e308, above the largest double.
    if (std::isinf(r)) return overflow_error();
    return r;
}

PyResult from_outcome(const CmathOutcome& r) {
    switch (r.failure) {
        case CmathFailure::none: return PyValue::from_complex(r.z.re, r.z.im);
        case CmathFailure::domain: return value_error("math domain error");
        case CmathFailure::range: return overflow_error();
        case CmathFailure::nonfinite:
            return unsupported_error("cmath." + std::string(r.tested_by) + " of an infinite or nan argument");
    }
    return overflow_error();
}

}  // namespace

PyResult cmath_function(std::string_view name, const PyValue& arg) {
    const CmathEntry* entry = nullptr;
    for (const CmathEntry& e : cmath_names) {
        if (e.name == name) entry = &e;
    }
    if (!entry) return unsupported_error("cmath." + std::string(name));
    std::optional<std::complex<double>> c = value_to_complex(arg);
    if (!c) return type_error("unsupported operand for " + std::string(name));
    const Complex64 z{c->real(), c->imag()};

    switch (entry->special) {
        // atan2 keeps the sign of a zero imaginary part: the phase of (-1, 0.0) is pi, that of
        // (-1, -0.0) is -pi.
        case Special::phase: return PyValue::from_float(std::atan2(z.im, z.re));
        case Special::polar: {
            PyResultOf<double> r = modulus(z);
            if (!r.ok()) return std::move(r).failure();
            return tuple_value_new({PyValue::from_float(r.value()), PyValue::from_float(std::atan2(z.im, z.re))});
        }
        case Special::isnan: return PyValue::from_bool(std::isnan(z.re) || std::isnan(z.im));
        case Special::isfinite: return PyValue::from_bool(std::isfinite(z.re) && std::isfinite(z.im));
        case Special::none: break;
    }
    // Only entries marked none get this far, and these have a non-null fn.
    return from_outcome(entry->fn(z));
}

}  // namespace qv
