#include "qv-engine/src/py/order_ops.hpp"

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/services.hpp"

#include <string>

namespace qv {

namespace {

std::vector<PyValue> set_members(const PyValue& s) {
    ReadBorrow read(s.as_set().borrow);
    return s.as_set().members;
}

// Every member of `inner` equals some member of `outer`.
bool all_within(const std::vector<PyValue>& inner, const std::vector<PyValue>& outer) {
    for (const PyValue& x : inner) {
        bool found = false;
        for (const PyValue& y : outer)
            if (value_eq(x, y)) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

bool is_plain_real(const PyValue& v) { return v.is_integer() || v.is(PyTag::Float); }

enum class How { Exact, Doubles, Other };

// How a numeric pair compares: exactly when a BigInt takes part or both are
// Bool or Int, as doubles otherwise (an Int is rounded before it meets a
// Float). `with_mpf` admits Mpf operands (for <=), which compare as doubles
// unless the other side is a BigInt.
How how_to_compare(const PyValue& a, const PyValue& b, bool with_mpf) {
    auto admitted = [&](const PyValue& v) { return is_plain_real(v) || (with_mpf && v.is(PyTag::Mpf)); };
    if (!admitted(a) || !admitted(b)) return How::Other;
    if (a.is(PyTag::BigInt) || b.is(PyTag::BigInt)) return How::Exact;
    if (a.is_small_int() && b.is_small_int()) return How::Exact;
    return How::Doubles;
}

// The doubles of a pair; conversion failures are passed on.
PyResultOf<std::pair<double, double>> doubles_of(const PyValue& a, const PyValue& b) {
    auto x = to_float(a);
    if (!x.ok()) return std::move(x).failure();
    auto y = to_float(b);
    if (!y.ok()) return std::move(y).failure();
    return std::pair<double, double>{x.value(), y.value()};
}

PyResult order_op(const PyValue& a, const PyValue& b, bool strict) {
    if (auto s = work_step(); !s.ok()) return std::move(s).failure();
    bool a_set = a.is(PyTag::Set), b_set = b.is(PyTag::Set);
    if (a_set && b_set) {
        std::vector<PyValue> xs = set_members(a);
        std::vector<PyValue> ys = set_members(b);
        bool subset = all_within(xs, ys);
        if (!strict) return PyValue::from_bool(subset);
        return PyValue::from_bool(subset && !all_within(ys, xs));
    }
    if (a_set || b_set) return type_error(std::string("unsupported operand for ") + (strict ? "<" : "<="));
    if (strict && (a.is(PyTag::Mpf) || b.is(PyTag::Mpf))) {
        std::optional<BigFloat> x = value_to_bigfloat(a);
        std::optional<BigFloat> y = value_to_bigfloat(b);
        if (!x || !y) return PyValue::from_bool(false);
        return PyValue::from_bool(mpfr_less_p(x->get(), y->get()) != 0);  // false when unordered
    }
    switch (how_to_compare(a, b, !strict)) {
    case How::Exact:
        if (a.is_small_int() && b.is_small_int()) {
            std::int64_t x = a.as_small_int(), y = b.as_small_int();
            return PyValue::from_bool(strict ? x < y : x <= y);
        }
        break;  // value_cmp orders a pair with a BigInt exactly
    case How::Doubles: {
        auto xy = doubles_of(a, b);
        if (!xy.ok()) return std::move(xy).failure();
        auto [x, y] = xy.value();
        return PyValue::from_bool(strict ? x < y : x <= y);
    }
    case How::Other:
        break;
    }
    auto order = value_cmp(a, b);
    if (!order.ok()) return std::move(order).failure();
    return PyValue::from_bool(strict ? order.value() == PyOrder::Less : order.value() != PyOrder::Greater);
}

}  // namespace

PyResult value_lt(const PyValue& a, const PyValue& b) { return order_op(a, b, true); }

PyResult value_le(const PyValue& a, const PyValue& b) { return order_op(a, b, false); }

}  // namespace qv
