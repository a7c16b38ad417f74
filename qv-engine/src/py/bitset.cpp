/*
 * Works out & and | on integers and on collections, the two shifts, and the merging and
 * deduplication behind sets and dicts. The & and | entry points share one dispatcher, which offers
 * the operands to the collection operator first and tries the integer cases only when that answers
 * not applicable. Shifts first reduce their operands to a big integer and an unsigned count, then
 * settle oversized counts before shifting. Collections are copied out and compared pairwise, so
 * the cost grows with the product of their sizes.
 */
#include "qv-engine/src/py/bitset.hpp"

#include "qv-engine/src/py/compare.hpp"

#include <limits>
#include <string>

namespace qv {

namespace {

PyError unsupported_operand(std::string_view op) {
    return type_error("unsupported operand for " + std::string(op));
}

// A Tuple does not qualify, so a Set combined with a Tuple is not applicable here and ends as a
// Type error in bitwise.
bool is_list_or_set(const PyValue& v) { return v.is(PyTag::List) || v.is(PyTag::Set); }

// Copies of the items of a List or Set, read under a shared borrow that ends
// before any comparison runs.
std::vector<PyValue> collection_items(const PyValue& v) {
    if (v.is(PyTag::List)) {
        ReadBorrow read(v.as_list().borrow);
        return v.as_list().items;
    }
    ReadBorrow read(v.as_set().borrow);
    return v.as_set().members;
}

bool contains(const std::vector<PyValue>& values, const PyValue& x) {
    for (const PyValue& v : values)
        if (value_eq(v, x)) return true;
    return false;
}

enum class BitOp { And, Or };

PyResult bitwise(const PyValue& a, const PyValue& b, BitOp op) {
    char op_char = op == BitOp::And ? '&' : '|';
    std::string_view text = op == BitOp::And ? "&" : "|";
    {
        // Any answer but not applicable is final, so a failure while merging dicts is returned as
        // it is and not replaced by the Type error below.
        PyResult r = set_operator(a, b, op_char);
        if (!r.is_not_applicable()) return r;
    }
    // Two Bools give a Bool: True & False is False, not 0. The integer cases below build integers,
    // so this test has to come before them.
    if (a.is(PyTag::Bool) && b.is(PyTag::Bool)) {
        bool x = a.as_bool(), y = b.as_bool();
        return PyValue::from_bool(op == BitOp::And ? (x && y) : (x || y));
    }
    // Both is_integer tests must hold before the conversions, whose optional results are
    // dereferenced without a check.
    if ((a.is(PyTag::BigInt) || b.is(PyTag::BigInt)) && a.is_integer() && b.is_integer()) {
        // GMP's logical operations act on the two's-complement form.
        mpz_class x = *value_to_bigint(a), y = *value_to_bigint(b), r;
        if (op == BitOp::And)
            mpz_and(r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        else
            mpz_ior(r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        // The result can be small although an operand was not: (2^70 + 5) & 7 is 5, which has to
        // become an Int again.
        return int_value_from_bigint(std::move(r));
    }
    // Two 64-bit operands cannot give a wider result, and the sign bit stands for the infinite
    // leading bits: -4 & 7 is 4.
    if (a.is_small_int() && b.is_small_int()) {
        std::int64_t x = a.as_small_int(), y = b.as_small_int();
        return PyValue::from_int(op == BitOp::And ? (x & y) : (x | y));
    }
    return unsupported_operand(text);
}

}  // namespace

PyResult value_and(const PyValue& a, const PyValue& b) { return bitwise(a, b, BitOp::And); }

PyResult value_or(const PyValue& a, const PyValue& b) { return bitwise(a, b, BitOp::Or); }

// The left operand is checked before the count, so a non-integer shifted by -1 reports the Type
// error, not the negative count.
PyResultOf<ShiftOperands> shift_operands(const PyValue& a, const PyValue& n, std::string_view op) {
    std::optional<mpz_class> value = value_to_bigint(a);
    if (!value) return unsupported_operand(op);
    std::uint64_t count;
    if (n.is_small_int()) {
        std::int64_t c = n.as_small_int();
        if (c < 0) return value_error("negative shift count");
        count = static_cast<std::uint64_t>(c);
    } else if (n.is(PyTag::BigInt)) {
        if (sgn(n.as_bigint()) < 0) return value_error("negative shift count");
        // The exact count no longer matters at this size: value_rshift only asks whether it
        // reaches the value's bit length, and value_lshift only feeds it to the size test.
        count = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    } else {
        return unsupported_operand(op);
    }
    return ShiftOperands{std::move(*value), count};
}

PyResult value_lshift(const PyValue& a, const PyValue& n) {
    auto operands = shift_operands(a, n, "<<");
    if (!operands.ok()) return std::move(operands).failure();
    const mpz_class& x = operands.value().value;
    std::uint64_t count = operands.value().count;
    // Zero stays zero under any count, so it must leave before the size test, which would refuse a
    // huge count.
    if (sgn(x) == 0) return PyValue::from_int(0);
    std::uint64_t bits = mpz_sizeinbase(x.get_mpz_t(), 2);
    // The sum saturates because a wrapped total would look small and pass the limit. For 5 << 3 it
    // is 3 + 3 = 6, the exact bit length of 40.
    std::uint64_t total = count > std::numeric_limits<std::uint64_t>::max() - bits
                              ? std::numeric_limits<std::uint64_t>::max()
                              : bits + count;
    // Tested before the shift, so a refused count never allocates the result.
    if (total > kMaxIntBits) return unsupported_error("an integer beyond 64 bits");
    mpz_class r;
    mpz_mul_2exp(r.get_mpz_t(), x.get_mpz_t(), static_cast<mp_bitcnt_t>(count));
    return int_value_from_bigint(std::move(r));
}

PyResult value_rshift(const PyValue& a, const PyValue& n) {
    auto operands = shift_operands(a, n, ">>");
    if (!operands.ok()) return std::move(operands).failure();
    const mpz_class& x = operands.value().value;
    std::uint64_t count = operands.value().count;
    // GMP reports one digit for zero, hence the separate case; with 0 bits every count takes the
    // early return below.
    std::uint64_t bits = sgn(x) == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2);
    // Once the count covers the whole magnitude, only the sign is left: -5 has 3 bits, and -5 >> 3
    // is the floor of -5/8, which is -1.
    if (count >= bits) return PyValue::from_int(sgn(x) < 0 ? -1 : 0);
    mpz_class r;
    // Floor division matches a two's-complement shift: -5 >> 1 is -3, where truncation would give
    // -2.
    mpz_fdiv_q_2exp(r.get_mpz_t(), x.get_mpz_t(), static_cast<mp_bitcnt_t>(count));
    return int_value_from_bigint(std::move(r));
}

PyResult set_operator(const PyValue& a, const PyValue& b, char op) {
    if (a.is(PyTag::Dict) && b.is(PyTag::Dict)) {
        if (op != '|') return py_not_applicable;
        PyValue merged = dict_value_new({});
        // The left dict goes in first and so sets the order; the right one then overrides values.
        // {1: a, 2: b} | {2: c} gives {1: a, 2: c}, and neither operand changes.
        if (auto s = dict_update(merged, a); !s.ok()) return std::move(s).failure();
        if (auto s = dict_update(merged, b); !s.ok()) return std::move(s).failure();
        return merged;
    }
    if (!is_list_or_set(a) || !is_list_or_set(b)) return py_not_applicable;
    std::vector<PyValue> xs = collection_items(a);
    std::vector<PyValue> ys = collection_items(b);
    std::vector<PyValue> r;
    switch (op) {
    case '&':
        for (const PyValue& x : xs)
            if (contains(ys, x)) r.push_back(x);
        break;
    case '|':
        r = xs;
        // Membership is tested against xs, not r, so an item repeated within ys is added twice
        // here and thinned out at the end.
        for (const PyValue& y : ys)
            if (!contains(xs, y)) r.push_back(y);
        break;
    case '-':
        for (const PyValue& x : xs)
            if (!contains(ys, x)) r.push_back(x);
        break;
    default:
        // Items found only on the left come first, then those only on the right: [1, 2] with [2,
        // 3] gives 1, 3.
        for (const PyValue& x : xs)
            if (!contains(ys, x)) r.push_back(x);
        for (const PyValue& y : ys)
            if (!contains(xs, y)) r.push_back(y);
        break;
    }
    // List operands may hold duplicates, so [1, 1, 2] - [2] is still 1, 1 at this point.
    return set_value_new(distinct_values(std::move(r)));
}

PyStatus dict_update(const PyValue& target, const PyValue& source) {
    if (source.is(PyTag::Dict)) {
        // Working from a copy means no read borrow on the source is held while the target is
        // written, even when both are the same dict.
        std::vector<std::pair<PyValue, PyValue>> entries;
        {
            ReadBorrow read(source.as_dict().borrow);
            entries = source.as_dict().entries;
        }
        for (auto& [k, v] : entries) dict_set_item(target, std::move(k), std::move(v));
        return py_ok();
    }
    if (source.is(PyTag::List) || source.is(PyTag::Tuple)) {
        std::vector<PyValue> elements;
        if (source.is(PyTag::List)) {
            ReadBorrow read(source.as_list().borrow);
            elements = source.as_list().items;
        } else {
            elements = source.as_tuple().items;
        }
        for (const PyValue& element : elements) {
            // Any iterable with two items counts as a pair, so the Str "ab" assigns 'b' to the key
            // 'a'.
            auto pair = value_iter_to_vec(element);
            if (!pair.ok()) return std::move(pair).failure();
            std::vector<PyValue>& kv = pair.value();
            if (kv.size() != 2)
                return value_error("dictionary update sequence element has length " + std::to_string(kv.size()) +
                                   "; 2 is required");
            dict_set_item(target, std::move(kv[0]), std::move(kv[1]));
        }
        return py_ok();
    }
    return type_error("'object' is not a mapping");
}

PyResult builtin_set(const PyValue& iterable) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    return set_value_new(distinct_values(items.take()));
}

std::vector<PyValue> distinct_values(std::vector<PyValue> values) {
    std::vector<PyValue> kept;
    kept.reserve(values.size());
    // Each value is compared with those already kept, so 3, 1, 3, 2 becomes 3, 1, 2.
    for (PyValue& v : values)
        if (!contains(kept, v)) kept.push_back(std::move(v));
    return kept;
}

}  // namespace qv
