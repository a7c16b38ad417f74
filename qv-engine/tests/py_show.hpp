// A compact text of an operation's outcome for table-driven tests of the
// runtime: the kind and repr of a value ("BigInt 9223372036854775808",
// "Float -0.0"; a Fraction by its repr alone), the debug form of an error (ZeroDivision,
// Type("unsupported operand for +")), or "n/a" for a path that declines.
#pragma once

#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qv::test {

inline std::string tag_name(PyTag t) {
    static const char* const names[] = {"None", "Bool",  "Int",  "BigInt",   "Float",   "Complex",
                                        "Fraction", "Str", "List", "Tuple", "Dict",    "Set",
                                        "Function", "Pattern", "Match", "Sym", "Poly", "Mpf"};
    auto i = static_cast<unsigned>(t);
    return i < 18 ? names[i] : "NoValue";
}

inline std::string show(const PyResult& r) {
    if (r.is_not_applicable()) return "n/a";
    if (r.is_error()) return error_debug(r.error());
    if (r.value().is(PyTag::Fraction)) return value_repr(r.value());  // names its kind already
    return tag_name(r.value().tag()) + " " + value_repr(r.value());
}

inline mpz_class pow2(unsigned long e) {
    mpz_class n = 1;
    mpz_mul_2exp(n.get_mpz_t(), n.get_mpz_t(), e);
    return n;
}

inline PyValue big(const mpz_class& n) { return int_value_from_bigint(n); }
inline PyValue big(const char* decimal) { return int_value_from_bigint(mpz_class(decimal, 10)); }
inline PyValue frac(long n, long d) { return fraction_value_new(mpq_class(n, d)); }

// One row of a table of binary operations: show() of op(a, b) is `expected`.
struct BinaryCase {
    const char* what;
    std::function<PyResult(const PyValue&, const PyValue&)> op;
    PyValue a, b;
    const char* expected;
};

inline void check_binary_cases(const std::vector<BinaryCase>& cases) {
    for (const BinaryCase& c : cases) EXPECT_EQ(show(c.op(c.a, c.b)), c.expected) << c.what;
}

}  // namespace qv::test
