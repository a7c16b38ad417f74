// The exponential, sine and cosine of multiprecision numbers by fixed-point
// series on integers, for working precisions up to 1024 bits; everything
// outside that range, or a series that cannot finish within its limits, goes
// to MPFR's function of the same name.
//
// Fixed point: a signed integer V stands for V x 2^-w. Products are floored
// (rounded toward minus infinity), divisions by a machine integer truncate
// toward zero, sums are exact. Small precisions run on Fixed256 (four words
// and a sign, no allocation per term); the rest on GMP integers. Both give the
// same results while no Fixed256 product outgrows 256 bits.
#pragma once

#include "qv-engine/src/py/mp_constants.hpp"
#include "qv-engine/src/py/mp_number.hpp"

#include <gmpxx.h>

#include <array>
#include <cstdint>
#include <optional>

namespace qv {

// A fixed-point magnitude of at most 256 bits (least significant word first)
// and its sign; zero is never negative.
struct Fixed256 {
    std::array<std::uint64_t, 4> m{};
    bool negative = false;
};

// floor(a * b / 2^w); nothing when the magnitude needs more than 256 bits.
std::optional<Fixed256> fixed256_mul_shift(const Fixed256& a, const Fixed256& b, unsigned w);
Fixed256 fixed256_add(const Fixed256& a, const Fixed256& b);
// Nothing when the magnitude has more than four words.
std::optional<Fixed256> fixed256_from_bigint(const mpz_class& v);
mpz_class fixed256_to_bigint(const Fixed256& v);

// sign(x) trunc(|x| 2^w); zero for a zero; nothing for NaN and infinities.
std::optional<MpFixed> mp_number_to_fixed(const BigFloat& x, std::uint64_t w);
// V x 2^(k - w) rounded to nearest at p bits. Nothing when the exponent would
// pass 2^28 in magnitude; a zero V is a zero (NaN below 64 bits).
std::optional<BigFloat> mp_fixed_to_number(const MpFixed& v, std::uint64_t w, std::int64_t k, std::uint64_t p);

// Which integers the series run on: chosen by precision and size, or forced
// to GMP integers (to check that both give the same numbers).
enum class MpSeriesPath : std::uint8_t { automatic, big_integers };

BigFloat mp_exp(const BigFloat& x, std::uint64_t p, MpConstants& constants,
                MpSeriesPath path = MpSeriesPath::automatic);
BigFloat mp_sin(const BigFloat& x, std::uint64_t p, MpConstants& constants);
BigFloat mp_cos(const BigFloat& x, std::uint64_t p, MpConstants& constants);
// The series core of sine (c = 0) and cosine (c = 1): nothing when it does not
// apply (precision above 1024 bits, a zero, special or huge argument, too many
// terms, a reduction that loses too many bits).
std::optional<BigFloat> mp_sincos_core(const BigFloat& x, std::uint64_t p, int c, MpConstants& constants,
                                       MpSeriesPath path = MpSeriesPath::automatic);
// x - k pi/2 with w fractional bits; pi/2 carries 64 more bits when `big`.
std::optional<MpFixed> mp_reduce_half_pi(const BigFloat& x, std::int64_t k, std::uint64_t w, bool big,
                                         MpConstants& constants);

}  // namespace qv
