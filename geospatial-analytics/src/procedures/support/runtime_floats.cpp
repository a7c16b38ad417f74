/*
 * Conversions and arithmetic on doubles that report failure as a runtime error instead of
 * returning a bad number. The power and quotient functions try a direct computation first and take
 * a longer route only where it cannot serve. The list readers share one item-by-item conversion,
 * and the first item that fails ends the whole read.
 */
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"

#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"
#include "qv-engine/src/py/power.hpp"

#include <bit>
#include <cstdint>

namespace geo {

namespace {

PyResultOf<std::vector<double>> floats_of_items(const std::vector<PyValue>& items) {
    std::vector<double> out;
    out.reserve(items.size());
    for (const PyValue& item : items) {
        QV_TRY(double x, qv::to_float(item));
        out.push_back(x);
    }
    return out;
}

}  // namespace

PyResultOf<double> float_power(double x, double y) {
    // x ** 2 of a finite x is pow's square; the runtime adds nothing but the
    // overflow of a finite x.
    if (y == 2.0 && std::isfinite(x)) {
        const double s = pow_square(x);
        // x is finite here, so an infinite square can only mean overflow, as for x = 1e200.
        if (std::isinf(s)) return qv::overflow_error();
        return s;
    }
    QV_TRY(PyValue r, qv::float_pow(x, y));
    if (!r.is(qv::PyTag::Float)) return qv::value_error("math domain error");
    return r.as_float();
}

PyResultOf<double> product_quotient(double a, double b, double c) {
    const double plain = (a * b) / c;
    // The product is tested too, because a subnormal one has already lost digits: 1e-160 * 1e-160
    // / 1e-300 gives a normal quotient from a damaged product.
    if (std::isnormal(plain) && std::isnormal(a * b)) return plain;
    int ea = 0, eb = 0, ec = 0;
    const double m = std::frexp(a, &ea) * std::frexp(b, &eb) / std::frexp(c, &ec);  // within 1/4 .. 2
    // Exponents are added as integers, so 1e200 * 1e200 / 1e300 reaches 1e100 although the plain
    // product is infinite.
    const double q = std::ldexp(m, ea + eb - ec);
    if (!std::isnormal(q)) return qv::overflow_error();
    return q;
}

PyResultOf<std::vector<double>> float_items(const PyValue& sequence) {
    // Lists and tuples are read in place; other iterables item by item.
    if (sequence.is(qv::PyTag::List)) return floats_of_items(sequence.as_list().items);
    if (sequence.is(qv::PyTag::Tuple)) return floats_of_items(sequence.as_tuple().items);
    QV_TRY(std::vector<PyValue> items, qv::value_iter_to_vec(sequence));
    return floats_of_items(items);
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

}  // namespace geo
