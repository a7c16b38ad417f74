// Bitwise and shift operators of integers, and the operators that treat lists
// and sets as sets (intersection, union, difference, symmetric difference)
// and merge dicts. None of them counts a step of the work limit.
//
// Integers act as unbounded two's-complement numbers (a negative number has
// infinitely many leading one bits). Sets and dicts keep first-seen order and
// decide membership with value_eq, never by hashing.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

PyResult value_and(const PyValue& a, const PyValue& b);     // a & b
PyResult value_or(const PyValue& a, const PyValue& b);      // a | b
PyResult value_lshift(const PyValue& a, const PyValue& n);  // a << n
PyResult value_rshift(const PyValue& a, const PyValue& n);  // a >> n

// The shifted integer and the count (a positive BigInt count saturates at
// 2^63 - 1). Type "unsupported operand for {op}" for a non-integer operand,
// Value "negative shift count" for a negative count.
struct ShiftOperands {
    mpz_class value;
    std::uint64_t count = 0;
};
PyResultOf<ShiftOperands> shift_operands(const PyValue& a, const PyValue& n, std::string_view op);

// The collection operators: op '&' intersection, '|' union (also of two
// dicts), '-' difference, any other character symmetric difference. Lists
// and sets in any mix give a new Set; not applicable for other kinds.
PyResult set_operator(const PyValue& a, const PyValue& b, char op);

// Assigns the pairs of a Dict, or of a List or Tuple of 2-item iterables,
// into `target` (a Dict) in order: an equal key keeps its place and takes the
// new value. The first error stops it; assignments made so far stay.
PyStatus dict_update(const PyValue& target, const PyValue& source);

// set(iterable): the distinct items in first-seen order.
PyResult builtin_set(const PyValue& iterable);

// The values without later duplicates (value_eq), first ones kept.
std::vector<PyValue> distinct_values(std::vector<PyValue> values);

}  // namespace qv
