#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/exact_accumulator.hpp"
#include "qv-engine/src/py/pyfmt.hpp"
#include "qv-engine/src/py/pymath.hpp"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace geo {

using qv::PyTag;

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

}  // namespace geo
