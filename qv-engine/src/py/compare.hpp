// Equality, order, truth and the numeric conversions of runtime values.
//
// Dict keys, set members, `in`, sorting, min and max all go through value_eq
// and value_cmp, so 1, 1.0 and True are one dict key.
#pragma once

#include "qv-engine/src/py/services.hpp"
#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>

#include <complex>
#include <optional>
#include <vector>

namespace qv {

enum class PyOrder : signed char { Less = -1, Equal = 0, Greater = 1 };

// An order, or nothing for "unordered" (a NaN took part, or a value could not
// be converted).
using PyPartialOrder = std::optional<PyOrder>;

// The == of two values. Never fails: a failed conversion makes them unequal.
bool value_eq(const PyValue& a, const PyValue& b);
// Three-way order, used by sorting, min, max and by < and <= for the pairs
// those operators do not order themselves.
PyResultOf<PyOrder> value_cmp(const PyValue& a, const PyValue& b);
// Exact order of integers, Fractions and Floats (infinities first handled).
PyResultOf<PyPartialOrder> value_cmp_exact(const PyValue& a, const PyValue& b);
// Order of two values converted to multiprecision numbers.
PyPartialOrder mpf_compare(const PyValue& a, const PyValue& b);

bool value_truthy(const PyValue& v);
PyResultOf<double> to_float(const PyValue& v);
// Complex parts, or (to_float, 0.0) for real numbers; nothing otherwise.
std::optional<std::complex<double>> value_to_complex(const PyValue& v);
// The value as a symbolic number node; null when it has none.
SymRef value_to_rational(const PyValue& v);
// Integers over 1 and Fractions; nothing for every other kind.
std::optional<mpq_class> value_to_exact_rational(const PyValue& v);
// The exact value of a double in lowest terms; NaN fails with Value
// "cannot convert NaN to integer ratio", infinities with Overflow.
PyResultOf<mpq_class> fraction_from_float(double x);
// The nearest double of an integer (rounded, not truncated); infinite when it
// is too large.
double bigint_to_f64_nearest(const mpz_class& n);
// The nearest double of a rational.
double rational_to_f64_nearest(const mpq_class& q);
// The items of an iterable as a new vector: code points of a Str, items of a
// List, Tuple or Set, keys of a Dict; Type "object is not iterable" otherwise.
PyResultOf<std::vector<PyValue>> value_iter_to_vec(const PyValue& v);

}  // namespace qv
