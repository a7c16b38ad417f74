// The canonical builders of symbolic expressions: numbers, sums, products,
// powers and function applications. Every tree is made through them, so like
// terms are merged, powers of one base combined, numbers computed exactly and
// operands kept in compare_nodes order. They never fail: undefined results
// are the nodes nan and zoo.
//
// Exact powers of numbers are held to the runtime's integer size rule: a power
// whose exact value would pass kMaxIntBits bits stays an unevaluated power
// node, so no input can make a builder allocate without bound.
#pragma once

#include "qv-engine/src/sym/node.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace qv {

// n/d reduced (d != 0).
SymRef sym_rational(long n, unsigned long d);
SymRef sym_rational_q(const mpq_class& q);

SymRef sym_sum(std::vector<SymRef> terms);
SymRef sym_product(std::vector<SymRef> factors);
SymRef sym_sqrt(const SymRef& a);
// The exact power of two numbers, or nothing (the power then stays a node).
std::optional<SymRef> number_pow(const mpq_class& b, const mpq_class& e);
// (a, m) with n = a**q * m, a as large as the bounded search finds.
std::pair<mpz_class, mpz_class> perfect_power_split(mpz_class n, unsigned long q);
// c times t without re-sorting (t already canonical).
SymRef coefficient_times(const mpq_class& c, const SymRef& t);

// The function of that code applied to a, with exact values, parity and the
// exp/log and Abs rules.
SymRef sym_func(SymFunction f, const SymRef& a);
// sin(k*pi) exactly for k a multiple of 1/6 or 1/4, else nothing.
std::optional<SymRef> exact_sin_pi_multiple(const mpq_class& k);

}  // namespace qv
