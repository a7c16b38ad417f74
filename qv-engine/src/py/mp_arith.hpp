// Arithmetic on multiprecision numbers: the facility's operations at a bit
// count, conversion of big integers, the power, functions by code of the
// symbolic module, and the operator paths the value runtime takes when an
// operand is an Mpf.
//
// Facility operations compute at the whole words serving the requested bits
// (mp_facility_bits), rounded to nearest with ties to even; results become
// runtime values through mpf_value_from_bigfloat, which rounds to the
// working precision.
#pragma once

#include "qv-engine/src/py/eval_failure.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>

#include <cstdint>
#include <string_view>
#include <variant>

namespace qv {

BigFloat mp_add(const BigFloat& a, const BigFloat& b, std::uint64_t bits);
BigFloat mp_sub(const BigFloat& a, const BigFloat& b, std::uint64_t bits);
BigFloat mp_mul(const BigFloat& a, const BigFloat& b, std::uint64_t bits);
BigFloat mp_div(const BigFloat& a, const BigFloat& b, std::uint64_t bits);
BigFloat mp_neg(BigFloat x);
BigFloat mp_abs(BigFloat x);
// The constant 1 the way the facility makes integers: NaN below 64 bits.
BigFloat mp_one(std::uint64_t bits);

// A big integer at p bits: exactly through the 64-bit conversion when it fits
// (NaN below 64 bits, as that conversion needs a whole word), otherwise its
// decimal text read at p bits.
BigFloat mp_from_bigint(const mpz_class& n, std::uint64_t p);
// The facility's x ** y at p bits.
BigFloat mp_pow(const BigFloat& x, const BigFloat& y, std::uint64_t p, MpConstants& constants);

// Function codes of the symbolic module's function nodes, 0 sin ... 14 Abs.
using MpApplied = std::variant<BigFloat, EvalFailure>;
MpApplied mp_apply_function(int code, const BigFloat& x, std::uint64_t p, MpConstants& constants);

// The multiprecision path of + - * / ** ("not applicable" unless an operand is
// an Mpf and neither is Complex). Computes at max(P, 53) + 64 bits.
PyResult mpf_binary_op(const PyValue& a, const PyValue& b, std::string_view op);
// -x and |x| of an Mpf, rounded to the working precision.
PyValue mpf_neg_value(const PyValue& a);
PyValue mpf_abs_value(const PyValue& a);

}  // namespace qv
