// Built-in functions of the value runtime and the generic operations procedure
// code uses around them.
//
// [SECTION] Calling, indexing and assignment      (builtins_access.cpp)
// [SECTION] Identity                              (builtins_access.cpp)
// [SECTION] Minimum, maximum and sorting          (builtins_order.cpp)
// [SECTION] Conversions and arithmetic            (builtins_numbers.cpp)
// [SECTION] Sequence builders and constructors    (builtins_seq.cpp)
//
// Every built-in that accepts an iterable takes its items with
// value_iter_to_vec, so it accepts exactly a Str, List, Tuple, Set or Dict and
// fails with Type "object is not iterable" otherwise. Containers made here are
// new; the values put into them are copies (value_clone) of those read.
// Operands are never changed unless a function says so; nothing throws.
//
// The order operators value_lt and value_le, which min and max compare with,
// live beside the arithmetic operators with the work limit.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Calling, indexing and assignment
// ---------------------------------------------------------------------------

// The function's own result; any other kind fails with Type
// "object is not callable".
PyResult value_call(const PyValue& function, const PyValue* args, std::size_t count);

// Str (one code point), List, Tuple (negative indexes count from the end; out
// of range is Index), Dict (value_eq lookup; Key with the key's repr) and
// Match (a group). An index is a Bool or an Int.
PyResult value_getitem(const PyValue& container, const PyValue& key);

// List item or Dict entry (an equal key keeps its stored key); another kind
// fails with Type "object does not support item assignment".
PyStatus value_setitem(const PyValue& container, const PyValue& key, PyValue value);

// Items start up to stop, with the negative and clamping rules of slices and
// no step. A Str gives a Str, a Tuple a Tuple, anything else a List.
PyResult value_getslice(const PyValue& value, std::optional<std::int64_t> start,
                        std::optional<std::int64_t> stop);

// The `in` test as a Bool: substring for a Str (the item must be a Str), key
// for a Dict, equal item for every other iterable.
PyResult value_contains(const PyValue& container, const PyValue& item);

// A List is iterated in place (appended items are visited); every other
// iterable over an owned vector of its items.
PyResultOf<PyIter> value_iter(const PyValue& value);

// The `real` and `imag` attributes of Bool, Int, BigInt, Float and Complex.
PyResult value_attr_real(const PyValue& value);
PyResult value_attr_imag(const PyValue& value);

// The text of a Str, or the empty text for any other kind.
std::string_view str_text_or_empty(const PyValue& value);

// ---------------------------------------------------------------------------
// [SECTION] Identity
// ---------------------------------------------------------------------------

// `a is b`: two Nones, equal Bools, equal Ints in -5..256 (the cached small
// integers), and Str, List, Tuple, Dict or Set values sharing one box.
bool value_is(const PyValue& a, const PyValue& b);

// ---------------------------------------------------------------------------
// [SECTION] Minimum, maximum and sorting
// ---------------------------------------------------------------------------

enum class MinMax : std::uint8_t { Min = 0, Max = 1 };

// With one argument its items are the candidates, with more the arguments
// themselves. Compared with value_lt (one work step each); ties keep the
// earliest. No candidates: Value "min() arg is an empty sequence" (also for
// the maximum).
PyResult builtin_min_max(const PyValue* args, std::size_t count, MinMax which);

// The item whose key (key function called on each item in order) is smallest
// or largest; the empty error comes before the key is looked at.
PyResult builtin_min_max_key(const PyValue& iterable, const PyValue& key, MinMax which);

// A new list of the items in stable ascending value_cmp order, then reversed
// whole when `reverse` is set. A failing comparison counts as not less and
// the last failure is returned after the sort.
PyResult builtin_sorted(const PyValue& iterable, bool reverse);

// As builtin_sorted, ordering the items by key(item): the key function is
// called on every item first, in order, and its first failure is returned.
PyResult builtin_sorted_key(const PyValue& iterable, const PyValue& key, bool reverse);

// Sorts a List in place (ascending, as builtin_sorted) and gives None; the
// list is unchanged on a comparison error. Another kind fails with Type
// "sort of a non-list".
PyResult list_sort(const PyValue& list);

// ---------------------------------------------------------------------------
// [SECTION] Conversions and arithmetic
// ---------------------------------------------------------------------------

// A Str through the float-text reader (Value "could not convert string to
// float: {}" with the str's repr); anything else through to_float.
PyResult builtin_float(const PyValue& value);

// Truncation toward zero of numbers and base-10 reading of texts (white space
// trimmed, one sign, "_" between digits, at most 4300 digits).
PyResult builtin_int(const PyValue& value);

// The magnitude: an Int, BigInt, Float (Complex modulus), Fraction or Mpf.
PyResult builtin_abs(const PyValue& value);

// The nearest integer, ties to even; exact for Fractions.
PyResult builtin_round(const PyValue& value);

// Code points of a Str, items of a List, Tuple or Set, entries of a Dict;
// Type "object has no len()" otherwise.
PyResult builtin_len(const PyValue& value);

// The sum of the items from `start` (the no-value marker for the Int 0):
// integers exactly, then a run of plain numbers as compensated doubles, and
// anything else through value_add.
PyResult builtin_sum(const PyValue& iterable, PyValue start = PyValue::no_value());

// a += b: a List extended in place by a List or Tuple (the result is the same
// list), any other pair value_add.
PyResult value_iadd(const PyValue& a, const PyValue& b);

// The overflow-safe Euclidean norm of n non-negative doubles given their
// maximum and whether any was NaN (an infinity wins over a NaN).
double vector_norm(const double* values, std::size_t n, double max, bool found_nan);

// ---------------------------------------------------------------------------
// [SECTION] Sequence builders and constructors
// ---------------------------------------------------------------------------

// The function's results over the items, in order; the function is tested at
// each item, so an empty iterable gives [] whatever it is.
PyResult builtin_map(const PyValue& function, const PyValue& iterable);

// Tuples of the i-th items of every argument, as many as the shortest has.
PyResult builtin_zip(const PyValue* args, std::size_t count);

PyResult builtin_reversed(const PyValue& iterable);

// (Int start + i, item i) tuples.
PyResult builtin_enumerate(const PyValue& iterable, std::int64_t start = 0);

// A new dict from a Dict or from an iterable of two-item iterables, then the
// extra pairs; later equal keys replace the value in the first position.
PyResult builtin_dict(const PyValue& source,
                      std::vector<std::pair<PyValue, PyValue>> extra = {});

// list() and tuple() of an iterable: new containers of its items. (set() is
// builtin_set, beside the set operators.)
PyResult builtin_list(const PyValue& iterable);
PyResult builtin_tuple(const PyValue& iterable);

// The Ints from start while below stop (above it for a negative step); a step
// of 0 fails with Value "range() arg 3 must not be zero".
PyResult builtin_range(std::int64_t start, std::int64_t stop, std::int64_t step = 1);

// any() and all() of the truth of the items, as a Bool.
PyResult builtin_any(const PyValue& iterable);
PyResult builtin_all(const PyValue& iterable);

// (a // b, a % b) as a Tuple.
PyResult builtin_divmod(const PyValue& a, const PyValue& b);

}  // namespace qv
