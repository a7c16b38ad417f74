/*
 * Checks the bit operators, the shifts and the set operators on values, along with dict_update and
 * builtin_set. Operator results are mostly compared as text through tables given to
 * check_binary_cases. The operators & and | serve two families, integers and containers, so the
 * operand kinds decide whether bits or members are combined. dict_update changes its first
 * argument in place, and its tests therefore inspect the target afterwards, even when the update
 * fails.
 */
#include "qv-engine/src/py/bitset.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace qv {
namespace {

using test::big;
using test::check_binary_cases;
using test::pow2;
using test::show;

// Error text for a left shift whose result would be too large. The bound the shift rows reach is
// 4,194,304 bits, not the 64 in the message.
const char* const kBeyond64 = "Unsupported(\"an integer beyond 64 bits\")";

PyValue set_of(std::vector<PyValue> members) { return set_value_new(std::move(members)); }

TEST(PyBitwise, AndOrOfTwosComplementIntegers) {
    // Two Bools give a Bool, but a Bool with an Int gives an Int. Negative integers behave as if
    // their sign bit were repeated without end: -8 has its low three bits clear, so -8 & (2^64 +
    // 5) drops the 5 and leaves 2^64. A result that fits in 64 bits is an Int even if an operand
    // was a BigInt.
    check_binary_cases({
        {"6 & 3", value_and, py_int(6), py_int(3), "Int 2"},
        {"True & True", value_and, py_bool(true), py_bool(true), "Bool True"},
        {"True & 3", value_and, py_bool(true), py_int(3), "Int 1"},
        {"6 | 3", value_or, py_int(6), py_int(3), "Int 7"},
        {"False | True", value_or, py_bool(false), py_bool(true), "Bool True"},
        {"-1 & 2^70", value_and, py_int(-1), big(pow2(70)), "BigInt 1180591620717411303424"},
        {"-8 & (2^64 + 5)", value_and, py_int(-8), big(pow2(64) + 5), "BigInt 18446744073709551616"},
        {"-(2^64) | 1", value_or, big(-pow2(64)), py_int(1), "BigInt -18446744073709551615"},
        {"(2^64 + 1) & 3 fits", value_and, big(pow2(64) + 1), py_int(3), "Int 1"},
        {"Float & Int", value_and, py_float(1.0), py_int(1), "Type(\"unsupported operand for &\")"},
        {"Dict & Dict", value_and, py_dict({}), py_dict({}), "Type(\"unsupported operand for &\")"},
        {"Str | Str", value_or, py_str("a"), py_str("b"), "Type(\"unsupported operand for |\")"},
    });
}

TEST(PyBitwise, Shifts) {
    // Left shifts widen to BigInt only when needed: 1 << 63 does, while -1 << 63 is the smallest
    // Int. Zero shifted by any count in range or beyond stays 0, so 0 << 2^70 succeeds where 1 <<
    // 2^70 is refused. Right shifts round down, not toward zero: -5 >> 1 is -3, and a huge count
    // leaves 0 for a positive number and -1 for a negative one. A negative count is a Value error,
    // even when it is a BigInt.
    check_binary_cases({
        {"1 << 63", value_lshift, py_int(1), py_int(63), "BigInt 9223372036854775808"},
        {"-1 << 63 fits", value_lshift, py_int(-1), py_int(63), "Int -9223372036854775808"},
        {"1 << True", value_lshift, py_int(1), py_bool(true), "Int 2"},
        {"3 << 62", value_lshift, py_int(3), py_int(62), "BigInt 13835058055282163712"},
        {"-3 << 62", value_lshift, py_int(-3), py_int(62), "BigInt -13835058055282163712"},
        {"-1 << 62", value_lshift, py_int(-1), py_int(62), "Int -4611686018427387904"},
        {"min >> 63", value_rshift, py_int(std::numeric_limits<std::int64_t>::min()), py_int(63), "Int -1"},
        {"max >> 62", value_rshift, py_int(std::numeric_limits<std::int64_t>::max()), py_int(62), "Int 1"},
        {"1 << 4194304", value_lshift, py_int(1), py_int(4194304), kBeyond64},
        {"3 << 4194303", value_lshift, py_int(3), py_int(4194303), kBeyond64},
        {"1 << 2^70", value_lshift, py_int(1), big(pow2(70)), kBeyond64},
        {"0 << 2^70", value_lshift, py_int(0), big(pow2(70)), "Int 0"},
        {"1 << -1", value_lshift, py_int(1), py_int(-1), "Value(\"negative shift count\")"},
        {"1 << -2^70", value_lshift, py_int(1), big(-pow2(70)), "Value(\"negative shift count\")"},
        {"1 << 1.0", value_lshift, py_int(1), py_float(1.0), "Type(\"unsupported operand for <<\")"},
        {"1.5 << 1", value_lshift, py_float(1.5), py_int(1), "Type(\"unsupported operand for <<\")"},
        {"5 >> 1", value_rshift, py_int(5), py_int(1), "Int 2"},
        {"-5 >> 1", value_rshift, py_int(-5), py_int(1), "Int -3"},
        {"-1 >> 100", value_rshift, py_int(-1), py_int(100), "Int -1"},
        {"7 >> 2^70", value_rshift, py_int(7), big(pow2(70)), "Int 0"},
        {"-7 >> 2^70", value_rshift, py_int(-7), big(pow2(70)), "Int -1"},
        {"-(2^70) >> 1", value_rshift, big(-pow2(70)), py_int(1), "BigInt -590295810358705651712"},
        {"-(2^70 + 1) >> 70 rounds down", value_rshift, big(-pow2(70) - 1), py_int(70), "Int -2"},
        {"1 >> -1", value_rshift, py_int(1), py_int(-1), "Value(\"negative shift count\")"},
        {"None >> 1", value_rshift, py_none(), py_int(1), "Type(\"unsupported operand for >>\")"},
    });
    // 1 << 4194303 has exactly 4,194,304 bits: the largest allowed.
    PyResult edge = value_lshift(py_int(1), py_int(4194303));
    ASSERT_TRUE(edge.ok());
    EXPECT_EQ(mpz_sizeinbase(edge.value().as_bigint().get_mpz_t(), 2), 4194304u);
}

TEST(PySetOps, ListsAndSetsAsSets) {
    // The result is a Set even when both operands are Lists, and duplicates within a List count
    // once. Since 1 equals 1.0, the union keeps whichever came first, here the Int of the left
    // operand.
    check_binary_cases({
        {"{1, 2} - {2}", value_sub, set_of({py_int(1), py_int(2)}), set_of({py_int(2)}), "Set {1}"},
        {"the first of equal members stays", value_or, set_of({py_int(1)}), set_of({py_float(1.0)}), "Set {1}"},
        {"union keeps first-seen order", value_or, set_of({py_int(3), py_int(1)}), py_list({py_int(2), py_int(3)}),
         "Set {3, 1, 2}"},
        {"lists are read as sets", value_and, py_list({py_int(1), py_int(2), py_int(2)}), py_list({py_int(2)}),
         "Set {2}"},
        {"list minus list", value_sub, py_list({py_int(1), py_int(1), py_int(2)}), py_list({py_int(2)}), "Set {1}"},
    });
    // Members found in exactly one operand remain: 1 from the left, then 3 from the right.
    EXPECT_EQ(show(set_operator(set_of({py_int(1), py_int(2)}), set_of({py_int(2), py_int(3)}), '^')), "Set {1, 3}");
    // Operands that do not suit the operator give "n/a", meaning no result at all, which is
    // distinct from an error; value_and turns the Dict case into a Type error.
    EXPECT_EQ(show(set_operator(py_str("ab"), set_of({}), '&')), "n/a");
    EXPECT_EQ(show(set_operator(py_dict({}), py_dict({}), '&')), "n/a");
}

TEST(PySetOps, DictUnionAndUpdate) {
    PyValue a = py_dict({{py_str("b"), py_int(0)}, {py_str("a"), py_int(1)}});
    PyValue b = py_dict({{py_str("a"), py_int(2)}, {py_str("c"), py_int(3)}});
    // A key present on both sides keeps its place from the left operand but takes the value from
    // the right: 'a' stays second and becomes 2.
    EXPECT_EQ(show(value_or(a, b)), "Dict {'b': 0, 'a': 2, 'c': 3}");
    EXPECT_EQ(show(value_or(a, b)), show(set_operator(a, b, '|')));
    EXPECT_EQ(value_repr(a), "{'b': 0, 'a': 1}");  // operands unchanged

    PyValue target = py_dict({});
    // An element is accepted when it yields exactly two items, a key and a value, so the Str "kv"
    // works as a pair. Key 1 occurs twice: the later 'y' replaces 'x', and the key keeps its first
    // position.
    PyValue pairs = py_list({py_tuple({py_int(1), py_str("x")}), py_str("kv"), py_tuple({py_int(1), py_str("y")})});
    ASSERT_TRUE(dict_update(target, pairs).ok());
    EXPECT_EQ(value_repr(target), "{1: 'y', 'k': 'v'}");

    // The first bad element stops the update; earlier assignments stay.
    PyValue partial = py_dict({});
    // The List [5, 6] is a valid pair and is stored before the three-item Tuple fails.
    PyStatus bad = dict_update(partial, py_tuple({py_list({py_int(5), py_int(6)}), py_tuple({py_int(1), py_int(2),
                                                                                          py_int(3)})}));
    ASSERT_TRUE(bad.is_error());
    EXPECT_EQ(error_debug(bad.error()),
              "Value(\"dictionary update sequence element has length 3; 2 is required\")");
    EXPECT_EQ(value_repr(partial), "{5: 6}");
    // A bad element and a bad argument are told apart: 7 inside a List cannot be iterated, while a
    // bare 1 is reported as not being a mapping.
    PyStatus not_iterable = dict_update(partial, py_list({py_int(7)}));
    ASSERT_TRUE(not_iterable.is_error());
    EXPECT_EQ(error_debug(not_iterable.error()), "Type(\"object is not iterable\")");
    PyStatus not_mapping = dict_update(partial, py_int(1));
    ASSERT_TRUE(not_mapping.is_error());
    EXPECT_EQ(error_debug(not_mapping.error()), "Type(\"'object' is not a mapping\")");
}

TEST(PySetOps, BuiltinSet) {
    EXPECT_EQ(show(builtin_set(py_str("abcab"))), "Set {'a', 'b', 'c'}");
    // 1 and True are equal, as are 2.0 and 2, so the first of each pair stays with its own kind.
    EXPECT_EQ(show(builtin_set(py_list({py_int(1), py_bool(true), py_float(2.0), py_int(2)}))), "Set {1, 2.0}");
    // Iterating a Dict yields its keys, so the value 2 does not appear.
    EXPECT_EQ(show(builtin_set(py_dict({{py_int(1), py_int(2)}}))), "Set {1}");
    EXPECT_EQ(show(builtin_set(py_int(5))), "Type(\"object is not iterable\")");
}

}  // namespace
}  // namespace qv
