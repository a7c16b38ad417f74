// Temporary stand-in: see standin_ops.hpp.
#include "qv-engine/src/py/standin_ops.hpp"

#include "qv-engine/src/py/compare.hpp"

#include <cmath>

namespace qv {

// Tries the operand kinds from exact to inexact: integers, sequences of one kind, fractions,
// complex numbers, then floats. The order matters, because an integer pair that reached the float
// case would lose digits.
PyResult value_add(const PyValue& a, const PyValue& b) {
    // Counts the step before any work, so a spent limit stops the addition before it allocates.
    if (auto s = work_step(); !s.ok()) return std::move(s).failure();
    // Adding as big integers means the sum cannot overflow.
    if (a.is_integer() && b.is_integer()) return int_value_from_bigint(*value_to_bigint(a) + *value_to_bigint(b));
    if (a.is(PyTag::Str) && b.is(PyTag::Str)) return str_value_new(std::string(a.as_str()) + std::string(b.as_str()));
    if (a.is(PyTag::List) && b.is(PyTag::List)) {
        // Works on a copy, so neither operand changes.
        std::vector<PyValue> items = a.as_list().items;
        items.insert(items.end(), b.as_list().items.begin(), b.as_list().items.end());
        return list_value_new(std::move(items));
    }
    if (a.is(PyTag::Tuple) && b.is(PyTag::Tuple)) {
        std::vector<PyValue> items = a.as_tuple().items;
        items.insert(items.end(), b.as_tuple().items.begin(), b.as_tuple().items.end());
        return tuple_value_new(std::move(items));
    }
    // When the other operand has no exact rational value, the pair falls through to the cases
    // below.
    if (a.is(PyTag::Fraction) || b.is(PyTag::Fraction)) {
        auto x = value_to_exact_rational(a);
        auto y = value_to_exact_rational(b);
        if (x && y) return fraction_value_new(*x + *y);
    }
    auto complex_a = value_to_complex(a);
    auto complex_b = value_to_complex(b);
    if ((a.is(PyTag::Complex) || b.is(PyTag::Complex)) && complex_a && complex_b) {
        auto c = *complex_a + *complex_b;
        return PyValue::from_complex(c.real(), c.imag());
    }
    auto x = to_float(a);
    auto y = to_float(b);
    if (x.ok() && y.ok() && !a.is(PyTag::Complex) && !b.is(PyTag::Complex))
        return PyValue::from_float(x.value() + y.value());
    return type_error("unsupported operand for +");
}

namespace {

bool both_sets(const PyValue& a, const PyValue& b) { return a.is(PyTag::Set) && b.is(PyTag::Set); }

// Compares members pairwise, so the cost is the product of the two sizes. An empty a is a subset
// of any set.
bool subset(const PyValue& a, const PyValue& b) {
    for (const PyValue& m : a.as_set().members) {
        bool found = false;
        for (const PyValue& n : b.as_set().members) found = found || value_eq(m, n);
        if (!found) return false;
    }
    return true;
}

PyResult order(const PyValue& a, const PyValue& b, bool strict) {
    if (auto s = work_step(); !s.ok()) return std::move(s).failure();
    // For sets, < means a proper subset: {1} < {1, 2} holds, while equal sets satisfy only <=.
    if (both_sets(a, b)) return PyValue::from_bool(strict ? subset(a, b) && !subset(b, a) : subset(a, b));
    if (a.is(PyTag::Set) || b.is(PyTag::Set)) return type_error(strict ? "unsupported operand for <" : "unsupported operand for <=");
    auto plain = [](const PyValue& v) { return v.is_integer() || v.is(PyTag::Float); };
    // Doubles hold every integer only up to 2^53; beyond that 9007199254740992 and
    // 9007199254740993 would compare equal, so these pairs go to value_cmp.
    bool exact = (a.is_small_int() && b.is_small_int()) || a.is(PyTag::BigInt) || b.is(PyTag::BigInt);
    if (plain(a) && plain(b) && !exact) {
        double x = to_float(a).value();
        double y = to_float(b).value();
        // With a NaN on either side both < and <= are false.
        return PyValue::from_bool(strict ? x < y : x <= y);
    }
    auto c = value_cmp(a, b);
    if (!c.ok()) return std::move(c).failure();
    return PyValue::from_bool(strict ? c.value() == PyOrder::Less : c.value() != PyOrder::Greater);
}

}  // namespace

PyResult value_lt(const PyValue& a, const PyValue& b) { return order(a, b, true); }
PyResult value_le(const PyValue& a, const PyValue& b) { return order(a, b, false); }

}  // namespace qv
