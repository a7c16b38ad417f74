// The mpmath module's entry: choosing the multiprecision path or the table of
// names, reading arguments, and the elementary functions in doubles.
#include "qv-engine/src/py/pymp.hpp"

#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/pycmath.hpp"
#include "qv-engine/src/py/pymath.hpp"
#include "qv-engine/src/py/power.hpp"

#include <cmath>
#include <string>

namespace qv {

namespace {

// The names the module answers, in the order its table lists them.
enum class MpName : std::uint8_t {
    ln, log, sqrt,
    exp, sin, cos, tan, sinh, cosh, tanh, atan, asin, acos, expm1, log1p, log10,
    fabs, ceil, floor,
    sec, csc, cot,
    erf, erfc,
    gamma, factorial, beta, power, atan2, besselj, chebyt, legendre, polyval, linspace,
    taylor, re, im, mpc, mpf, zeta, findroot, e1, gammainc, quad, fsum, polyroots, diff,
};

// Ties one spelled name to its id. The view points at a string literal in kNames, so it stays
// valid for the life of the program.
struct NameEntry {
    std::string_view name;
    MpName id;
};

// find_name scans this table from the top and takes the first match. ln and log have separate ids
// here and meet again in the switch of mpmath_call.
constexpr NameEntry kNames[] = {
    {"ln", MpName::ln},           {"log", MpName::log},           {"sqrt", MpName::sqrt},
    {"exp", MpName::exp},         {"sin", MpName::sin},           {"cos", MpName::cos},
    {"tan", MpName::tan},         {"sinh", MpName::sinh},         {"cosh", MpName::cosh},
    {"tanh", MpName::tanh},       {"atan", MpName::atan},         {"asin", MpName::asin},
    {"acos", MpName::acos},       {"expm1", MpName::expm1},       {"log1p", MpName::log1p},
    {"log10", MpName::log10},     {"fabs", MpName::fabs},         {"ceil", MpName::ceil},
    {"floor", MpName::floor},     {"sec", MpName::sec},           {"csc", MpName::csc},
    {"cot", MpName::cot},         {"erf", MpName::erf},           {"erfc", MpName::erfc},
    {"gamma", MpName::gamma},     {"factorial", MpName::factorial}, {"beta", MpName::beta},
    {"power", MpName::power},     {"atan2", MpName::atan2},       {"besselj", MpName::besselj},
    {"chebyt", MpName::chebyt},   {"legendre", MpName::legendre}, {"polyval", MpName::polyval},
    {"linspace", MpName::linspace}, {"taylor", MpName::taylor},   {"re", MpName::re},
    {"im", MpName::im},           {"mpc", MpName::mpc},           {"mpf", MpName::mpf},
    {"zeta", MpName::zeta},       {"findroot", MpName::findroot}, {"e1", MpName::e1},
    {"gammainc", MpName::gammainc}, {"quad", MpName::quad},       {"fsum", MpName::fsum},
    {"polyroots", MpName::polyroots}, {"diff", MpName::diff},
};
// Checks the number of rows only. An enumerator added without a row still compiles, but find_name
// can never return it, so the enum, this table and the switch in mpmath_call must change together.
static_assert(std::size(kNames) == 47);

std::optional<MpName> find_name(std::string_view name) {
    for (const NameEntry& e : kNames) {
        if (e.name.size() == name.size() && e.name == name) return e.id;
    }
    return std::nullopt;
}

PyError missing_argument(std::string_view name) {
    return type_error(std::string(name) + "() missing an argument");
}

// Lifts a plain double result into a value. A failure is moved out unchanged, so the caller sees
// the error of the numeric routine itself.
PyResult float_result(PyResultOf<double> r) {
    if (!r.ok()) return std::move(r).failure();
    return PyValue::from_float(r.value());
}

// exp ... log10, fabs, ceil, floor in doubles.
PyResult elementary_f64(MpName id, std::string_view name, const PyValue& z) {
    // The Complex test has to come before to_float, which is meant for real arguments. It also
    // covers fabs, ceil and floor, whose names are then handed to cmath_function like the others.
    if (z.is(PyTag::Complex)) return cmath_function(name, z);
    auto converted = to_float(z);
    if (!converted.ok()) return std::move(converted).failure();
    double x = converted.value();
    switch (id) {
    case MpName::fabs: return PyValue::from_float(std::fabs(x));
    case MpName::ceil: return PyValue::from_float(std::ceil(x));
    case MpName::floor: return PyValue::from_float(std::floor(x));
    case MpName::asin:
    case MpName::acos:
        // Outside [-1, 1] the real functions have no value, so asin(2.0) takes the complex route
        // while asin(1.0) stays real. A NaN fails the comparison and goes to math_function.
        if (std::fabs(x) > 1) return cmath_function(name, PyValue::from_float(x));
        return math_function(name, PyValue::from_float(x));
    default: return math_function(name, PyValue::from_float(x));
    }
}

// log, ln and sqrt in doubles: negative arguments give Complex results.
PyResult log_sqrt_f64(bool is_sqrt, const PyValue& z) {
    std::string_view fn = is_sqrt ? "sqrt" : "log";
    if (z.is(PyTag::Complex)) return cmath_function(fn, z);
    auto converted = to_float(z);
    if (!converted.ok()) return std::move(converted).failure();
    double x = converted.value();
    // Negative zero is not below zero, so it passes this test: its log is caught by the next line
    // and its sqrt goes on to math_function.
    if (x < 0) return cmath_function(fn, PyValue::from_float(x));
    // The log of zero is answered here as minus infinity instead of being passed to math_function,
    // where zero lies outside the domain of log.
    if (!is_sqrt && x == 0) return PyValue::from_float(-HUGE_VAL);
    return math_function(fn, PyValue::from_float(x));
}

// Writes all three as one quotient: sec is 1/cos, csc is 1/sin and cot is cos/sin. At x = 0 the
// sine is exactly 0, so csc and cot fail while sec gives 1.
PyResult sec_csc_cot_f64(MpName id, const PyValue& z) {
    auto converted = to_float(z);
    if (!converted.ok()) return std::move(converted).failure();
    double x = converted.value();
    double s = std::sin(x), c = std::cos(x);
    double num = id == MpName::cot ? c : 1.0;
    double den = id == MpName::sec ? c : s;
    // Only an exact zero counts as a pole. The double nearest pi/2 has a cosine of about 6e-17, so
    // its sec is a huge finite number and no error.
    if (den == 0) return zero_division_error();
    return PyValue::from_float(num / den);
}

// The working precision decides the type of the result: from 54 bits on mpmath_mpf builds it,
// below that it is a Float. Text is read by builtin_float, other values by to_float.
PyResult mpf_by_name(const PyValue& z) {
    if (mp_precision() >= 54) return mpmath_mpf(z);
    if (z.is(PyTag::Str)) return builtin_float(z);
    auto converted = to_float(z);
    if (!converted.ok()) return std::move(converted).failure();
    return PyValue::from_float(converted.value());
}

// Reads args[0] without a check, relying on mpmath_call to have refused an empty argument list.
// Arguments are converted from left to right, so the first one that fails decides the error.
PyResult gammainc_by_name(const PyValue* args, std::size_t count, const KwArg* kwargs, std::size_t kwcount) {
    auto z = to_float(args[0]);
    if (!z.ok()) return std::move(z).failure();
    // With the limits left at 0 and infinity, a call with one argument integrates over the whole
    // half-line, which is the complete gamma function of z.
    double a = 0.0, b = HUGE_VAL;
    if (count >= 2) {
        auto ra = to_float(args[1]);
        if (!ra.ok()) return std::move(ra).failure();
        a = ra.value();
    }
    if (count == 3) {
        auto rb = to_float(args[2]);
        if (!rb.ok()) return std::move(rb).failure();
        b = rb.value();
    }
    // Without the keyword the integral is not regularized; when given, its value counts by
    // truthiness and need not be a Bool.
    const PyValue* regularized = find_kwarg(kwargs, kwcount, "regularized");
    return float_result(gammainc_eval(regularized != nullptr && value_truthy(*regularized), z.value(), a, b));
}

PyResult fsum_by_name(const PyValue& iterable) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    PyResult sum = mp_fsum(items.value());
    // Not applicable is a signal here and no error: mp_fsum gives it below 54 bits, and the sum is
    // then left to math_fsum. A real failure of mp_fsum is returned as it is.
    if (!sum.is_not_applicable()) return sum;
    return math_fsum(iterable);
}

// The base becomes a double first, so a base that cannot be converted is reported even when the
// exponent is absent too. The exponent reaches value_pow unconverted.
PyResult power_by_name(const PyValue* args, std::size_t count) {
    auto x = to_float(args[0]);
    if (!x.ok()) return std::move(x).failure();
    if (count < 2) return missing_argument("power");
    return value_pow(PyValue::from_float(x.value()), args[1]);
}

}  // namespace

// The result points into the caller's array and must not be kept longer than that array lives.
const PyValue* find_kwarg(const KwArg* kwargs, std::size_t kwcount, std::string_view key) {
    for (std::size_t i = 0; i < kwcount; ++i) {
        if (kwargs[i].name.size() == key.size() && kwargs[i].name == key) return &kwargs[i].value;
    }
    return nullptr;
}

bool polyroots_keywords_known(const KwArg* kwargs, std::size_t kwcount) {
    for (std::size_t i = 0; i < kwcount; ++i) {
        const std::string& n = kwargs[i].name;
        if (n != "error" && n != "extraprec" && n != "maxsteps") return false;
    }
    return true;
}

PyResult mpmath_call(std::string_view name, const PyValue* args, std::size_t count,
                     const KwArg* kwargs, std::size_t kwcount) {
    std::uint64_t p = mp_precision();
    // A double carries 53 bits, so 54 is the first precision at which it no longer suffices. This
    // test runs before the name table, which would otherwise send the same names to the double
    // versions.
    if (count == 1 && p >= 54 && mpmath_is_unary_mp(name)) {
        const PyValue& z = args[0];
        if (z.is(PyTag::Mpf)) return mpmath_unary_mp(name, z.as_mpf().value.number, p);
        // A value without a BigFloat form is not an error at this point: control falls through to
        // the table below and the double functions decide.
        if (std::optional<BigFloat> x = value_to_bigfloat(z)) return mpmath_unary_mp(name, *x, p);
    }
    // The name is looked up before arguments are counted, so an unknown name called with nothing
    // reports Unsupported and not an absent argument.
    std::optional<MpName> found = find_name(name);
    if (!found) return unsupported_error("mpmath." + std::string(name));
    MpName id = *found;
    // mpc and polyval receive the count and deal with an empty list themselves. For the other
    // names this check is what makes reading args[0] valid.
    if (count == 0 && id != MpName::mpc && id != MpName::polyval) return missing_argument(name);
    // Gives z something to refer to when there are no arguments. Only mpc and polyval get past the
    // check above in that case, and their branches use args and count instead of z.
    const PyValue none;
    const PyValue& z = count > 0 ? args[0] : none;

    switch (id) {
    case MpName::ln:
    case MpName::log: return log_sqrt_f64(false, z);
    case MpName::sqrt: return log_sqrt_f64(true, z);
    case MpName::exp: case MpName::sin: case MpName::cos: case MpName::tan:
    case MpName::sinh: case MpName::cosh: case MpName::tanh: case MpName::atan:
    case MpName::asin: case MpName::acos: case MpName::expm1: case MpName::log1p:
    case MpName::log10: case MpName::fabs: case MpName::ceil: case MpName::floor:
        return elementary_f64(id, name, z);
    case MpName::sec:
    case MpName::csc:
    case MpName::cot: return sec_csc_cot_f64(id, z);
    case MpName::erf:
    case MpName::erfc: {
        auto x = to_float(z);
        if (!x.ok()) return std::move(x).failure();
        return PyValue::from_float(id == MpName::erf ? std::erf(x.value()) : std::erfc(x.value()));
    }
    case MpName::power: return power_by_name(args, count);
    case MpName::atan2:
        // The check at the top guarantees one argument only, so a branch that needs args[1] must
        // test the count again, as quad and findroot also do.
        if (count < 2) return missing_argument(name);
        return math_atan2(args[0], args[1]);
    case MpName::re: return value_attr_real(z);
    case MpName::im: return value_attr_imag(z);
    case MpName::mpc: return mpmath_mpc(args, count);
    case MpName::mpf: return mpf_by_name(z);
    case MpName::e1: return mpmath_e1(z);
    case MpName::gammainc: return gammainc_by_name(args, count, kwargs, kwcount);
    case MpName::quad:
        if (count < 2) return missing_argument(name);
        return mpmath_quad(args, count, kwargs, kwcount);
    case MpName::fsum: return fsum_by_name(z);
    case MpName::gamma: case MpName::factorial: case MpName::beta: case MpName::besselj:
    case MpName::chebyt: case MpName::legendre: case MpName::polyval: case MpName::linspace:
        return mpmath_special(name, args, count);
    case MpName::taylor: return mpmath_taylor(args, count);
    case MpName::zeta: {
        auto s = to_float(z);
        if (!s.ok()) return std::move(s).failure();
        return float_result(zeta_real(s.value()));
    }
    case MpName::findroot:
        if (count < 2) return missing_argument(name);
        return mpmath_findroot(args[0], args[1]);
    case MpName::polyroots: return mpmath_polyroots(z, kwargs, kwcount);
    case MpName::diff: return mpmath_diff(args, count, kwargs, kwcount);
    }
    // Each case above returns, so only an id without a case would arrive here. The switch has no
    // default, which lets a compiler warn about such an id.
    return unsupported_error("mpmath." + std::string(name));
}

}  // namespace qv
